#pragma once
// What every chapter page does, in this order on open: it listens for its chapter's completion event,
// takes its play node "mMainPlay" and its mask "mMask", makes the play's entry call, raises the mask and
// runs its opening narration, whose end lowers the mask. A completion event with isComplete true records
// the page's key (the route hub records none) and presses the navigator's "next" inside Publish. On close
// the page stops what its chapter says (data), stops listening and goes quiet at once.
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Routine.h"
#include "framework/kernel/IEventManager.h"
#include "framework/pages/UILogicBase.h"

namespace orvo::rubbish {

// What a chapter page stops when it closes.
enum RCloseStep : unsigned {
  kCloseNothing = 0,
  kStopSingleSound = 1u << 0,
  kStopAllMultipleSound = 1u << 1,
  kClearAllTimers = 1u << 2,
};

struct RChapterSpec {
  int chapter = 0;
  std::string key;                     // recorded on completion; empty: record nothing
  std::vector<std::string> narration;  // the opening clips, played one after another
  unsigned closeSteps = kCloseNothing;
};

class RChapterPage : public OrvoFramework::UILogicBase {
 public:
  explicit RChapterPage(RChapterSpec spec) : spec_(std::move(spec)) {}

  void OnOpen(const OrvoFramework::UIArgs& args) override;
  void OnClose() override;

  void SetMaskActive(bool isActive);
  void SetMask(bool active) { SetMaskActive(active); }
  void AutoNextTask();
  void OnChapterPartDragResultEvent(OrvoFramework::EventHandlerBase& e);

  const RChapterSpec& Spec() const { return spec_; }
  engine::SceneObject* mainPlay = nullptr;
  engine::SceneObject* mask = nullptr;

 protected:
  virtual std::type_index CompleteEventType() const = 0;
  virtual bool IsComplete(OrvoFramework::EventHandlerBase& e) const = 0;
  // The play's entry call (most chapters: GameStart); none by default.
  virtual void StartPlay() {}
  // The opening narration; its end lowers the mask. A clip that cannot load is skipped.
  virtual engine::Routine StartGame();
  // The narration clips one after another, each waited for its length.
  engine::Routine PlayNarration();
  // For a page whose key depends on what it opens for (set before the page opens its play).
  void SetSpec(RChapterSpec spec) { spec_ = std::move(spec); }
  // The chapter's own steps on close beyond its data.
  virtual void OnChapterClosed() {}

 private:
  OrvoFramework::EventObjectCallback handler_;
  RChapterSpec spec_;
};

template <class Event>
class RChapterPageOf : public RChapterPage {
 public:
  using RChapterPage::RChapterPage;

 protected:
  std::type_index CompleteEventType() const override { return typeid(Event); }
  bool IsComplete(OrvoFramework::EventHandlerBase& e) const override {
    auto* event = dynamic_cast<Event*>(&e);
    return event != nullptr && event->isComplete;
  }
};

// Records `key` finished (when not empty) and presses "next" on the navigator, as a completed page does.
void RecordAndPressNext(const std::string& key);

}  // namespace orvo::rubbish
