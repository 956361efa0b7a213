#pragma once
// What every chapter page does: it listens for its chapter's completion event from open to close,
// covers the page with its mask while a sequence plays, and when its chapter is complete records its
// page number (chapter + 1) and moves the navigator on.
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "framework/kernel/IEventManager.h"
#include "framework/pages/UILogicBase.h"

namespace orvo::train {

class TdChapterPage : public OrvoFramework::UILogicBase {
 public:
  TdChapterPage(int chapter, std::string maskName) : chapter_(chapter), maskName_(std::move(maskName)) {}

  void OnOpen(const OrvoFramework::UIArgs& args) override;
  void OnClose() override;

  void SetMaskActive(bool active);
  bool MaskActive() const;
  // Records this page finished and presses "next" on the open navigator.
  void AutoNextTask();
  void OnChapterPartResultEvent(OrvoFramework::EventHandlerBase& event);

  int Chapter() const { return chapter_; }
  int PageId() const { return chapter_ + 1; }

  engine::SceneObject* mainPlay = nullptr;

  // The chapter's play script on "mMainPlay".
  template <class Play>
  Play* MainPlayAs() const {
    return mainPlay != nullptr ? mainPlay->GetComponent<Play>() : nullptr;
  }
  engine::SceneObject* mask = nullptr;

 protected:
  virtual std::type_index CompleteEventType() const = 0;
  virtual bool IsComplete(OrvoFramework::EventHandlerBase& event) const = 0;
  // The chapter's nodes, then its play, then its opening (mask shown in between).
  virtual void ResolveNodes() {}
  virtual void StartPlay() {}
  virtual engine::Routine StartGame();
  // What a complete chapter does: records itself and moves on at once.
  virtual void OnChapterComplete() { AutoNextTask(); }
  // The chapter's own close steps, after the handler is gone.
  virtual void OnChapterClosed() {}

  // The ending that waits for a closing narration: plays the clip, shows the node, waits the clip's
  // length and 3 s more, then records and moves on. Runs once per open.
  void StartDelayedEnd(std::string clip, std::string nodeName);
  // An opening of narrations, one after another to their ends; then the mask goes.
  engine::Routine NarrateThenUnmask(std::vector<std::string> clips);

 private:
  engine::Routine DelayedEnd(std::string clip, std::string nodeName);
  OrvoFramework::EventObjectCallback handler_;
  int chapter_;
  std::string maskName_;
  bool ending_ = false;
};

template <class Event>
class TdChapterPageOf : public TdChapterPage {
 public:
  using TdChapterPage::TdChapterPage;

 protected:
  std::type_index CompleteEventType() const override { return typeid(Event); }
  bool IsComplete(OrvoFramework::EventHandlerBase& event) const override {
    auto* e = dynamic_cast<Event*>(&event);
    return e != nullptr && e->isComplete;
  }
};

}  // namespace orvo::train
