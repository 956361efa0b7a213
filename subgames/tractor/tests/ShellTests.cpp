// The sub-game's shell on the shipped entrance scene with stub pages for tasks 3 to 14: task 2 comes
// first whatever the record holds, finished tasks are recorded and move on, the buttons follow the
// record, the background track restarts on every move, the last task's finish ends the visit once.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/TypeBuilder.h"
#include "framework/kernel/GameComponentEntry.h"
#include "framework/kernel/ProcedureComponent.h"
#include "framework/pages/UIType.h"
#include "subgames/kit/glue/TimeToolkit.h"
#include "framework/testing/SceneJson.h"
#include "subgames/tractor/task2/Task2PlayerAndDogPage.h"
#include "subgames/tractor/tests/TractorWorld.h"

namespace orvo::tractor {
namespace {

template <int N>
class StubTaskPage : public TaskPage {
 public:
  StubTaskPage() : TaskPage(N) {}
};

std::string StubName(int task) { return "TractorStubTask" + std::to_string(task) + "Page"; }

}  // namespace
}  // namespace orvo::tractor

// One registration per line: the registration macro names its variable by line.
#define TRACTOR_STUB_PAGE(N) ENGINE_REGISTER_TYPE(orvo::tractor::StubTaskPage<N>, "TractorStubTask" #N "Page") { t.Base<orvo::tractor::TaskPage>(); OrvoFramework::UIResource::Register(t.info(), orvo::tractor::Constants::TemplateOf("TractorStubTask" #N "Page"), OrvoFramework::UIType::RootUILayer); }
TRACTOR_STUB_PAGE(3)
TRACTOR_STUB_PAGE(4)
TRACTOR_STUB_PAGE(5)
TRACTOR_STUB_PAGE(6)
TRACTOR_STUB_PAGE(7)
TRACTOR_STUB_PAGE(8)
TRACTOR_STUB_PAGE(9)
TRACTOR_STUB_PAGE(10)
TRACTOR_STUB_PAGE(11)
TRACTOR_STUB_PAGE(12)
TRACTOR_STUB_PAGE(13)
TRACTOR_STUB_PAGE(14)

namespace orvo::tractor {
namespace {

namespace fs = std::filesystem;
using OrvoFramework::Testing::TemplateFrom;

template <int... N>
void AddStubs(MainTaskHelperPage::PageTable& table, std::integer_sequence<int, N...>) {
  ((table[N + 3] = engine::TypeCatalogue::Instance().Find<StubTaskPage<N + 3>>()), ...);
}

std::string RecordOf(std::initializer_list<int> tasks) {
  std::string text = "[";
  for (int task : tasks) {
    if (text.size() > 1) text += ",";
    text += R"({"SceneID":)" + std::to_string(task) + R"(,"Finished":true})";
  }
  return text + "]";
}

class TractorShellTest : public testing::TractorVisit {
 protected:
  void SetUp() override {
    TractorVisit::SetUp();
    auto table = MainTaskHelperPage::Tasks();
    AddStubs(table, std::make_integer_sequence<int, 12>());
    ASSERT_EQ(table.size(), 14u);
    MainTaskHelperPage::UseTasks(table);
    for (int task = 3; task <= 14; ++task) {
      const std::string address = Constants::TemplateOf(StubName(task));
      shell->assets[address] = TemplateFrom(
          address, R"({"name": "Stub", "components": [{"type": "RectTransform"}, {"type": ")" + StubName(task) +
                       R"("}, {"type": "OrvoFramework.KvTemplate", "Variables": []}]})");
    }
  }

  // Finishes the open task as its page does, and waits for the next one.
  void Finish() {
    auto* page = Open();
    ASSERT_NE(page, nullptr);
    page->EnterNextTask();
    Settle();
  }
  // Log lines that say the navigator moved to `task`.
  long Moves(int task) {
    const auto entries = world.log().Entries();
    return std::count_if(entries.begin(), entries.end(),
                         [&](const engine::LogEntry& e) { return e.text == "[tractor] task " + std::to_string(task); });
  }
  size_t BgmStarts() { return world.log().Count("[sound] background " + testing::ClipName(Constants::BGMTask)); }
};

TEST_F(TractorShellTest, AFreshFolderStartsAtTaskTwoAndRecordsWhatIsFinished) {
  world.runtime().scenes().LoadScene(testing::kEntrance);
  // The backdrop shows from the navigator's open until task 2's page has loaded.
  bool backdropWhileLoading = false;
  ASSERT_TRUE(world.RunUntil(
      [&] {
        if (Nav() != nullptr && OpenTask() == 0) backdropWhileLoading = BackdropShown();
        return OpenTask() == 2;
      },
      5.0));
  EXPECT_TRUE(backdropWhileLoading);
  Settle();
  EXPECT_FALSE(BackdropShown()) << "task 2 hides it once open";
  EXPECT_FALSE(PreShown());
  EXPECT_FALSE(NextShown()) << "a task never finished must be played through";
  EXPECT_FALSE(fs::exists(RecordPath()));

  Finish();
  EXPECT_EQ(RecordFile(), RecordOf({2}));
  EXPECT_TRUE(world.log().Contains(R"(成功存储对象 )" + RecordPath().string() + " " + RecordOf({2})));
  ASSERT_EQ(OpenTask(), 3);
  EXPECT_TRUE(PreShown());
  EXPECT_FALSE(NextShown());

  Nav()->BtnPreClicked();
  Settle();
  ASSERT_EQ(OpenTask(), 2);
  EXPECT_TRUE(NextShown()) << "task 2 is recorded finished";
  EXPECT_FALSE(PreShown());
  EXPECT_FALSE(BackdropShown()) << "only entering the navigator shows the backdrop";

  // Recording task 2 again keeps one entry and writes the file again.
  const size_t saves = Saves();
  Finish();
  EXPECT_EQ(RecordFile(), RecordOf({2}));
  EXPECT_EQ(Saves(), saves + 1);
  EXPECT_EQ(OpenTask(), 3);

  // A new visit starts at task 2 again, now with "next".
  Leave();
  Enter();
  Settle();
  EXPECT_TRUE(world.log().Contains("成功读取对象 " + RecordPath().string()));
  EXPECT_TRUE(NextShown());
  EXPECT_FALSE(PreShown());
  Nav()->BtnNextClicked();
  Settle();
  EXPECT_EQ(OpenTask(), 3) << "a finished task may be skipped";
}

TEST_F(TractorShellTest, StubPagesWalkToTheLastTaskWhoseFinishEndsTheVisitOnce) {
  Enter();
  const size_t bgmAtStart = BgmStarts();
  EXPECT_GE(bgmAtStart, 1u);
  for (int task = 2; task < 14; ++task) {
    SCOPED_TRACE(task);
    ASSERT_EQ(OpenTask(), task);
    EXPECT_EQ(Moves(task), 1) << "each move is logged with its task";
    EXPECT_FALSE(NextShown());
    Finish();
    EXPECT_EQ(BgmStarts(), bgmAtStart + static_cast<size_t>(task - 1)) << "the track restarts on every move";
    EXPECT_EQ(shell->subTaskOverCalls, 0);
  }
  ASSERT_EQ(OpenTask(), 14);
  EXPECT_TRUE(PreShown());
  // Even recorded finished, the last task offers no "next"; its finish ends the visit, once.
  Finish();
  EXPECT_EQ(shell->subTaskOverCalls, 1);
  EXPECT_EQ(OpenTask(), 14) << "the last page stays until the hub unloads the scene";
  Nav()->RefreshLeftAndRightBtnActive();
  EXPECT_FALSE(NextShown());
  Open()->EnterNextTask();
  Settle();
  EXPECT_EQ(shell->subTaskOverCalls, 1);
  EXPECT_EQ(RecordFile(), RecordOf({2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
}

TEST_F(TractorShellTest, ACorruptRecordIsSetAsideAndTheVisitStartsEmpty) {
  testing::WriteFile(RecordPath(), "[{\"SceneID\":2,");
  Enter();
  Settle();
  EXPECT_FALSE(NextShown());
  EXPECT_TRUE(fs::exists(RecordPath().string() + ".corrupt"));
  EXPECT_EQ(testing::ReadFile(RecordPath().string() + ".corrupt"), "[{\"SceneID\":2,");
  Finish();
  EXPECT_EQ(RecordFile(), RecordOf({2}));
  EXPECT_EQ(OpenTask(), 3);
}

TEST_F(TractorShellTest, ClosingTheNavigatorEndsItsPageSoundsAndTimersAndReopeningStartsAtTwo) {
  Enter();
  Finish();
  ASSERT_EQ(OpenTask(), 3);
  bool fired = false;
  kit::TimeToolkit::SetTimeout(5.0f, [&] { fired = true; });
  auto* procedures = OrvoFramework::GameComponentEntry::GetComponent<OrvoFramework::ProcedureComponent>();
  ASSERT_NE(procedures, nullptr);
  procedures->SwitchProcedure<TractorEmptyProcedure>();
  world.Step(1);
  EXPECT_TRUE(world.log().Contains("[page] destroy TractorStubTask3Page"));
  EXPECT_TRUE(world.log().Contains("[sound] background stopped"));
  // The empty procedure switches back at once: the navigator opens again at task 2.
  ASSERT_TRUE(world.RunUntil([&] { return OpenTask() == 2; }, 5.0));
  world.RunFor(6.0);
  EXPECT_FALSE(fired) << "the kit's timers were cancelled";
  Settle();
  // One action per button: "next" moves one task.
  Nav()->BtnNextClicked();
  Settle();
  EXPECT_EQ(OpenTask(), 3);
}

}  // namespace
}  // namespace orvo::tractor
