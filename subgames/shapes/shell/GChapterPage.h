#pragma once
// What every chapter page does: it listens for its chapter's completion event from open to close,
// covers the play area with "mMask" until its intro has run, and when its chapter is complete records
// itself and moves the navigator on.
#include <typeindex>

#include "engine/core/Routine.h"
#include "framework/kernel/IEventManager.h"
#include "framework/pages/UILogicBase.h"

namespace orvo::shapes {

class GChapterPage : public OrvoFramework::UILogicBase {
 public:
  explicit GChapterPage(int chapter) : chapter_(chapter) {}

  void OnOpen(const OrvoFramework::UIArgs& args) override;
  void OnClose() override;

  void SetMaskActive(bool active);
  void AutoNextTask();
  void OnChapterPartDragResultEvent(OrvoFramework::EventHandlerBase& event);

  int Chapter() const { return chapter_; }
  engine::SceneObject* mainPlay = nullptr;
  engine::SceneObject* mask = nullptr;

 protected:
  virtual std::type_index CompleteEventType() const = 0;
  virtual bool IsComplete(OrvoFramework::EventHandlerBase& event) const = 0;
  // The chapter's extra nodes, then its play; called before the intro starts.
  virtual void ResolveNodes() {}
  virtual void StartPlay() {}
  // The intro routine; its end hides the mask unless the chapter says otherwise.
  virtual engine::Routine StartGame();
  virtual bool ClearsTimersOnClose() const { return true; }
  virtual void OnChapterClosed() {}

 private:
  OrvoFramework::EventObjectCallback handler_;
  int chapter_;
};

template <class Event>
class GChapterPageOf : public GChapterPage {
 public:
  using GChapterPage::GChapterPage;

 protected:
  std::type_index CompleteEventType() const override { return typeid(Event); }
  bool IsComplete(OrvoFramework::EventHandlerBase& event) const override {
    auto* e = dynamic_cast<Event*>(&event);
    return e != nullptr && e->isComplete;
  }
};

}  // namespace orvo::shapes
