#pragma once
// A page-curl book over BookViewModel: dragging from the right half turns forward, from the left half
// back; the drag's horizontal travel over the book's width is the turn progress. Automatic turns and
// the auto-flip helper advance in Update (scaled time).
#include "engine/core/ListenerEvent.h"
#include "engine/ui/BookViewModel.h"
#include "engine/ui/EventInterfaces.h"

#include "engine/core/Component.h"

namespace engine::ui {

class BookView : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  BookView();

  ListenerEvent<int> onFlipStart;
  ListenerEvent<int> onFlipComplete;
  ListenerEvent<int> onFlipCancelled;

  BookViewModel& model() { return model_; }
  int paperCount() const { return model_.paperCount(); }
  void SetPaperCount(int n) { model_.SetPaperCount(n); }
  int currentPaper() const { return model_.currentPaper(); }
  bool JumpTo(int paper) { return model_.JumpTo(paper); }
  void JumpToPaper(int paper) { model_.JumpTo(paper); }
  bool SetPaperSilently(int paper) { return model_.SetPaperSilently(paper); }
  void TurnNext() { model_.TurnNext(); }
  void TurnPrevious() { model_.TurnPrevious(); }
  void StartAutoFlip(float interval) { model_.StartAutoFlip(interval); }
  void StopAutoFlip() { model_.StopAutoFlip(); }

  void Update() override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;

 private:
  float Width() const;
  BookViewModel model_;
  bool dragging_ = false;
};

}  // namespace engine::ui
