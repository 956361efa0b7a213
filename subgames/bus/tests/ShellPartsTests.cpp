// The shell's smaller parts: the message box and its two styles, pooled events, the cab choice, the
// sound routines of a task node when a clip is missing.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/SceneObject.h"
#include "subgames/bus/shell/BusEvents.h"
#include "subgames/bus/shell/BusMessageBoxPage.h"
#include "subgames/bus/shell/CabControl.h"
#include "subgames/bus/shell/TaskNodeBase.h"
#include "subgames/bus/tests/BusWorld.h"
#include "subgames/kit/cockpit/CabBase.h"

namespace orvo::bus {
namespace {

// Fixture for the box tests. The two callbacks handed to the box capture the fixture and only
// count, so a test reads from the counters which action ran and how often.
class MessageBoxTest : public testing::BusVisit {
 protected:
  // The arguments go by position: style, title, message, then label and action for sure, then
  // label and action for cancel. Each is wrapped in its exact type, so a literal goes in as a
  // std::string and a lambda as a std::function<void()>. The wait uses EXPECT, so a box that
  // doesn't open within 3 seconds gives null here and the caller has to check.
  BusMessageBoxPage* Open(int style) {
    OrvoFramework::UIArgs args = {style,
                                  std::string("Title ") + std::to_string(style),
                                  std::string("Message"),
                                  std::string("OK"),
                                  std::function<void()>([this] { ++sure; }),
                                  std::string("No"),
                                  std::function<void()>([this] { ++cancel; })};
    OrvoFramework::GameMain::UI()->OpenUI<BusMessageBoxPage>(args);
    EXPECT_TRUE(world.RunUntil([&] { return Page<BusMessageBoxPage>() != nullptr; }, 3.0));
    return Page<BusMessageBoxPage>();
  }
  // Runs of each action since the last reset; opening a box does not clear them.
  int sure = 0;
  int cancel = 0;
};

TEST_F(MessageBoxTest, EachStyleShowsItsButtonsAndAPressRunsOneActionAndHidesTheBox) {
  Enter();
  struct Row {
    int style;
    const char* press;
    bool cancelShown;
    int sure;
    int cancel;
  };
  // Style 0 offers sure and cancel. Style 1 hides cancel, and its close button runs the cancel
  // action instead, so the last row expects sure 0 and cancel 1.
  const Row rows[] = {{0, "mBtnSure", true, 1, 0},
                      {0, "mBtnCancel", true, 0, 1},
                      {1, "mBtnSure", false, 1, 0},
                      {1, "mBtnClose", false, 0, 1}};
  BusMessageBoxPage* first = nullptr;
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.press) + " style " + std::to_string(row.style));
    sure = cancel = 0;
    BusMessageBoxPage* box = Open(row.style);
    ASSERT_NE(box, nullptr);
    if (first == nullptr) first = box;
    EXPECT_EQ(box, first) << "the box is reused from the page cache";
    EXPECT_EQ(box->GetLabelText("mTitle"), "Title " + std::to_string(row.style));
    EXPECT_EQ(box->GetLabelText("mSureBtnTxt"), "OK");
    EXPECT_EQ(box->GetNodeActive("mBtnCancel"), row.cancelShown);
    EXPECT_TRUE(box->GetNodeActive("mBtnSure"));
    // The second tap lands after the first has hidden the box and must not run the action again:
    // the expected counts stay at 1, not 2.
    Tap(box->GetVariable(row.press));
    Tap(box->GetVariable(row.press));
    EXPECT_EQ(sure, row.sure);
    EXPECT_EQ(cancel, row.cancel);
    EXPECT_EQ(Page<BusMessageBoxPage>(), nullptr);
    // The box object outlives its closing because it is cached, so it can still be read here. Its
    // title and action must be emptied, or the next opening could start with the old ones.
    EXPECT_TRUE(box->Title.empty());
    EXPECT_FALSE(box->SureBtnAction);
  }
}

using ShellPartsTest = testing::BusVisit;

// Reuse is proved by address: each Create after a Publish must hand back the very object that was
// just published.
TEST_F(ShellPartsTest, AnEventGoesBackToThePoolAfterPublishingWithOrWithoutAHandler) {
  Enter();
  auto* events = OrvoFramework::GameMain::Event();
  auto* first = Task3TimeEvent::Create(true);
  events->Publish(first);
  auto* again = Task3TimeEvent::Create(false);
  EXPECT_EQ(again, first) << "published without a handler, and reused";
  events->Publish(again);
  bool seen = false;
  // The handler copies the flag out during the call, because the event is back in the pool once
  // Publish returns. The same handler object is kept for the removal below.
  OrvoFramework::EventObjectCallback handler(
      [&seen](OrvoFramework::EventHandlerBase& e) { seen = dynamic_cast<Task3TimeEvent&>(e).IsTimeOver; });
  events->AddListener<Task3TimeEvent>(handler);
  auto* second = Task3TimeEvent::Create(true);
  EXPECT_EQ(second, first);
  events->Publish(second);
  EXPECT_TRUE(seen);
  events->RemoveListener<Task3TimeEvent>(handler);
  auto* third = Task3TimeEvent::Create(false);
  EXPECT_EQ(third, first);
  events->Publish(third);
}

// A cab view with five cabs, each with the clock light at the path the acts look for.
struct CabView {
  engine::SceneObject* root = nullptr;
  CabControlBase* control = nullptr;
  std::vector<engine::SceneObject*> cabs;
};

// Builds each cab as CabArea/Cab/TimeBG/TimeLight below its own root. With asDefault the control
// picks its cab once the world steps; otherwise the test calls RunCab itself.
CabView MakeCabView(bool asDefault) {
  CabView view;
  view.root = engine::SceneObject::Create("CabView");
  for (int i = 0; i < 5; ++i) {
    auto* cab = engine::SceneObject::Create("Cab" + std::to_string(i));
    cab->SetParent(view.root, false);
    auto* light = engine::SceneObject::Create("TimeLight");
    engine::SceneObject* at = cab;
    for (const char* name : {"CabArea", "Cab", "TimeBG"}) {
      auto* child = engine::SceneObject::Create(name);
      child->SetParent(at, false);
      at = child;
    }
    light->SetParent(at, false);
    view.cabs.push_back(cab);
  }
  if (asDefault) {
    view.control = view.root->AddComponent<DefaultCabControl>();
  } else {
    view.control = view.root->AddComponent<CabControlBase>();
  }
  // The list is filled only after the control was added, so it is still empty while AddComponent
  // runs.
  for (auto* cab : view.cabs) view.control->Cabs.emplace_back(cab->AddComponent<kit::CabBase>());
  return view;
}

TEST_F(ShellPartsTest, EveryCabViewShowsTheOneCabOfTheVisitAndAnIndexPastTheListShowsNone) {
  Enter();
  auto* model = OrvoFramework::GameMain::DataModel()->GetGlobalControl<CabDataModel>();
  ASSERT_NE(model, nullptr);
  // The visit's own choice is checked against its range and the log before the loop below
  // overwrites it.
  EXPECT_GE(model->GetCabIndex(), 0);
  EXPECT_LT(model->GetCabIndex(), 5);
  EXPECT_TRUE(world.log().Contains("[bus] cab " + std::to_string(model->GetCabIndex())));
  CabView a = MakeCabView(false);
  // 0 and 4 are the ends of the list and 5 is the first index past it. For 3 only cab 3 stays
  // active; for 5 no cab matches, so all are hidden and the light is null.
  for (int index : {0, 3, 4, 5}) {
    SCOPED_TRACE(index);
    model->CabIndex = index;
    a.control->RunCab();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a.cabs[static_cast<size_t>(i)]->activeSelf(), i == index) << i;
    engine::SceneObject* light = a.control->GetTimeLight();
    if (index < 5) {
      ASSERT_NE(light, nullptr);
      EXPECT_EQ(light->name(), "TimeLight");
      // All five lights share one name, so the parent check is what tells that this one belongs to
      // the chosen cab.
      EXPECT_TRUE(light->transform().IsChildOf(&a.cabs[static_cast<size_t>(index)]->transform()));
    } else {
      EXPECT_EQ(light, nullptr);
      EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "[bus] cab 5 is not among the 5 cabs"));
    }
  }
  // Two default views started in the same visit show the same cab.
  model->CabIndex = 2;
  // The index is set before the views exist, and RunCab is not called on them: two steps of the
  // world must be enough for both to show cab 2.
  CabView b = MakeCabView(true);
  CabView c = MakeCabView(true);
  world.Step(2);
  for (const CabView* view : {&b, &c}) {
    for (int i = 0; i < 5; ++i) EXPECT_EQ(view->cabs[static_cast<size_t>(i)]->activeSelf(), i == 2) << i;
  }
}

TEST_F(ShellPartsTest, ATaskNodesSoundsGoOnWhenAClipIsMissing) {
  Enter();
  // The clip has to be gone before the routines below ask for it.
  RemoveClip(Constants::CommonLaBa);
  auto* node = engine::SceneObject::Create("Scene")->AddComponent<TaskNodeBase>();
  std::vector<float> lengths;
  // Both routines append to the same list, so the order they are started in decides the index: 0
  // is the missing clip, 1 the one that is present.
  node->StartRoutine(
      node->PlaySingleAudioClip(Constants::CommonLaBa, [&](float s) { lengths.push_back(s); }));
  node->StartRoutine(
      node->PlayMultipleAudioClip(Constants::CommonSucc, [&](float s) { lengths.push_back(s); }));
  bool waited = false;
  // Node and flag come in as parameters, not captures: a coroutine keeps its parameters in its own
  // frame, while captures stay in the lambda object.
  auto wait = [](TaskNodeBase* n, bool* done) -> engine::Routine {
    engine::Routine play = n->PlayAndWaitAudioClip(Constants::CommonLaBa);
    co_await play;
    *done = true;
  };
  node->StartRoutine(wait(node, &waited));
  // Few steps on purpose: a wait that lasted as long as a real clip would not be over yet.
  world.Step(3);
  // Stops the test here if a callback did not run, as the lines below index the list.
  ASSERT_EQ(lengths.size(), 2u);
  EXPECT_FLOAT_EQ(lengths[0], 0.0f) << "a missing clip gives 0";
  EXPECT_GE(lengths[1], 1.0f);
  EXPECT_TRUE(waited) << "a wait on a missing clip ends at once";
  EXPECT_TRUE(
      world.log().Contains(engine::LogLevel::Error, "未找到音频 " + std::string(Constants::CommonLaBa)));
  EXPECT_EQ(Multiple(Constants::CommonSucc), 1u);
  EXPECT_FALSE(node->EndGame());
}

}  // namespace
}  // namespace orvo::bus
