// The homeland models and the two-player model over their save files: what a fresh visit writes, what
// damaged or hand-edited files load as, the operations' results, logs and events, and the two-player
// game's events and save.
#include <functional>
#include <typeindex>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "subgames/stoneage/models/HomelandEvents.h"
#include "subgames/stoneage/tests/StoneAgeWorld.h"

namespace orvo::stoneage {
namespace {

using testing::ReadFile;
using testing::WriteFile;

// Records the names of the events published while it lives.
class EventLog {
 public:
  // Registers one listener per event type and pairs it with the name at the same position: the
  // comma fold runs left to right, so i++ gives the first type names[0], the second names[1]. The
  // array size is tied to the number of types, so a missing name does not compile.
  template <class... E>
  static EventLog Of(const char* const (&names)[sizeof...(E)]) {
    EventLog log;
    size_t i = 0;
    (log.Listen<E>(names[i++]), ...);
    return log;
  }
  // Takes the listeners off again, so a log made inside a loop body stops recording at the end of
  // its iteration. The null check covers a log that outlives the event component.
  ~EventLog() {
    if (auto* events = OrvoFramework::GameMain::Event()) {
      for (auto& [type, handler] : handlers_) events->RemoveListener(type, handler);
    }
  }
  // Clearing the source's handlers leaves its destructor nothing to remove. Otherwise destroying
  // the moved-from log would unregister the listeners that the new log now owns.
  EventLog(EventLog&& other) noexcept : seen_(std::move(other.seen_)), handlers_(std::move(other.handlers_)) {
    other.handlers_.clear();
  }
  // Must not be called on a log that has been moved from, because its seen_ is null then.
  const std::vector<std::string>& seen() const { return *seen_; }

 private:
  EventLog() = default;
  template <class E>
  void Listen(const char* name) {
    auto* events = OrvoFramework::GameMain::Event();
    // Without an event component nothing is registered and seen() stays empty.
    if (events == nullptr) return;
    // The handler holds its own reference to the vector instead of capturing this, so it stays
    // valid when the log is moved. It keeps only the name's pointer, so the text has to outlive
    // the log; the callers pass string literals.
    OrvoFramework::EventObjectCallback handler([seen = seen_, name](OrvoFramework::EventHandlerBase&) { seen->push_back(name); });
    events->AddListener(std::type_index(typeid(E)), handler);
    handlers_.emplace_back(std::type_index(typeid(E)), handler);
  }
  // Shared with each registered handler, which is why names pushed after a move still show up in
  // seen().
  std::shared_ptr<std::vector<std::string>> seen_ = std::make_shared<std::vector<std::string>>();
  // The type and callback of each registration, kept because the destructor needs both to remove
  // it.
  std::vector<std::pair<std::type_index, OrvoFramework::EventObjectCallback>> handlers_;
};

class HomelandModelTest : public testing::StoneAgeWorld {};

// Covers two visits: the first must leave exact default files, and the second must load the random
// quotas from disk instead of rolling them again.
TEST_F(HomelandModelTest, AFreshVisitWritesNothingUntilItIsLeftThenTheDefaultsAndARestartReadsThem) {
  Enter();
  EXPECT_FALSE(testing::fs::exists(DogFile()));
  EXPECT_FALSE(testing::fs::exists(TaskFile()));
  EXPECT_FALSE(testing::fs::exists(ToolFile()));
  Leave();
  EXPECT_EQ(ReadFile(DogFile()), R"({"hasDog":false,"dogFoodNum":0,"dogEnergy":0})");
  EXPECT_EQ(ReadFile(ToolFile()), R"({"allTools":[{"id":2,"num":1},{"id":3,"num":1},{"id":4,"num":1},{"id":5,"num":1}]})");
  const auto tasks = nlohmann::ordered_json::parse(ReadFile(TaskFile()));
  // Inclusive bounds for the rolled targets of ids 101 to 104, in that order.
  const std::pair<int, int> ranges[] = {{5, 10}, {3, 5}, {2, 3}, {1, 2}};
  ASSERT_EQ(tasks["allTasks"].size(), 4u);
  // The targets are random, so the expected text is rebuilt from the parsed values once they have
  // passed the range check. The final comparison then still fixes key order, spacing and the zero
  // counts: a first target of 7 gives {"id":101,"curNum":0,"targetNum":7}.
  std::string expected = R"({"allTasks":[)";
  for (int i = 0; i < 4; ++i) {
    const int target = tasks["allTasks"][i]["targetNum"].get<int>();
    EXPECT_GE(target, ranges[i].first) << i;
    EXPECT_LE(target, ranges[i].second) << i;
    expected += std::string(i ? "," : "") + R"({"id":)" + std::to_string(101 + i) + R"(,"curNum":0,"targetNum":)" +
                std::to_string(target) + "}";
  }
  EXPECT_EQ(ReadFile(TaskFile()), expected + "]}");
  for (const char* saved : {"保存狗数据成功", "保存任务数据成功", "保存工具数据成功"}) EXPECT_TRUE(world.log().Contains(saved)) << saved;

  // Taken before the second visit because leaving it writes the file again.
  const std::string taskBytes = ReadFile(TaskFile());
  Enter();
  auto* task = Model<HLTaskDataModel>();
  ASSERT_NE(task, nullptr);
  // Compares with the value parsed after the first visit; a new roll could land on another number
  // within 5 to 10.
  EXPECT_EQ(task->taskShareDta.allTasks.at(0).targetNum, tasks["allTasks"][0]["targetNum"].get<int>());
  EXPECT_TRUE(world.log().Contains("成功读取对象"));
  Leave();
  EXPECT_EQ(ReadFile(TaskFile()), taskBytes) << "the restart read the quotas back and kept them";
}

// The first half uses a model that was built directly and never went through a visit, so neither
// shutting it down nor pausing it may create a file. The second half uses the visit's own model.
TEST_F(HomelandModelTest, AModelThatNeverGotReadyWritesNothingAndAPauseSaves) {
  HLDogDataModel dog;
  dog.OnShutdown();
  dog.OnApplicationPause(true);
  EXPECT_FALSE(testing::fs::exists(DogFile()));

  Enter();
  // Changes the record, so the pause below has something other than the defaults to write: hasDog
  // becomes true and the energy goes from 0 to 4.
  Model<HLDogDataModel>()->GetDog();
  Model<HLDogDataModel>()->OnApplicationPause(false);
  EXPECT_FALSE(testing::fs::exists(DogFile())) << "resuming writes nothing";
  Model<HLDogDataModel>()->OnApplicationPause(true);
  EXPECT_EQ(ReadFile(DogFile()), R"({"hasDog":true,"dogFoodNum":0,"dogEnergy":4})");
}

// Each row puts one file in place, enters, compares the restart events and the loaded record, then
// leaves and expects valid JSON at the same path.
TEST_F(HomelandModelTest, DamagedNullEmptyOrHandEditedFilesLoadAsSafeRecords) {
  struct Row {
    const char* name;
    // Takes the fixture as an argument, so the table's lambdas need not capture the running test.
    std::function<testing::fs::path(HomelandModelTest&)> file;
    const char* text;  // nullptr: no file
    const char* event;  // the restart event published while loading, or ""
    // True when the unreadable text must survive under the same path with ".corrupt" added. A
    // literal null is valid JSON, so it leads to a fresh record but is not set aside.
    bool setAside;
    std::function<void(HomelandModelTest&)> check;
  };
  auto dog = [](HomelandModelTest& t) { return t.DogFile(); };
  auto task = [](HomelandModelTest& t) { return t.TaskFile(); };
  auto tool = [](HomelandModelTest& t) { return t.ToolFile(); };
  // Builds a check for one dog record. The returned lambda copies the three values, since it runs
  // long after dogIs has returned.
  auto dogIs = [](bool has, int food, int energy) {
    return [=](HomelandModelTest& t) {
      const auto& d = t.Model<HLDogDataModel>()->dogShareData;
      EXPECT_EQ(d.hasDog, has);
      EXPECT_EQ(d.dogFoodNum, food);
      EXPECT_EQ(d.dogEnergy, energy);
    };
  };
  // Only the number of quotas and their zero progress can be fixed here, as the targets are
  // rolled. A failed ASSERT leaves just this lambda, not the test.
  auto freshQuotas = [](HomelandModelTest& t) {
    const auto& tasks = t.Model<HLTaskDataModel>()->taskShareDta.allTasks;
    ASSERT_EQ(tasks.size(), 4u);
    for (const auto& q : tasks) EXPECT_EQ(q.curNum, 0);
  };
  // Expects the counts for ids 2 to 5 in order, so id 2 is nums[0]. With {3, 0, 1, 2}, id 3 was
  // clamped from -1 to 0 and id 4, absent from the file, got its default of 1.
  auto toolsAre = [](std::vector<int> nums) {
    return [=](HomelandModelTest& t) {
      for (int id = 2; id <= 5; ++id) EXPECT_EQ(t.Model<HLToolDataModel>()->GetToolNum(id), nums[id - 2]) << id;
    };
  };
  // A missing dog file and an unusable one differ: the first gives energy 0 without an event, the
  // second energy 4 with the restart event. Out-of-range numbers are repaired in place without
  // either, so food -3 loads as 0 and energy 9 as 4.
  const Row rows[] = {
      {"dog missing", dog, nullptr, "", false, dogIs(false, 0, 0)},
      {"dog null", dog, "null", "EventHomeLandDogRestart", false, dogIs(false, 0, 4)},
      {"dog corrupt", dog, "{\"hasDog\":tru", "EventHomeLandDogRestart", true, dogIs(false, 0, 4)},
      {"dog wrong types", dog, R"({"hasDog":"yes","dogFoodNum":2,"dogEnergy":1})", "EventHomeLandDogRestart", true,
       dogIs(false, 0, 4)},
      {"dog negative and too much", dog, R"({"hasDog":true,"dogFoodNum":-3,"dogEnergy":9})", "", false, dogIs(true, 0, 4)},
      {"dog escapes", dog, R"({"has\u0044og":true,"dogFoodNum":2,"dogEnergy":3})", "", false, dogIs(true, 2, 3)},
      {"tasks empty", task, R"({"allTasks":[]})", "EventHomeLandTaskRestart", false, freshQuotas},
      {"tasks null", task, "null", "EventHomeLandTaskRestart", false, freshQuotas},
      {"tasks corrupt", task, "[[[", "EventHomeLandTaskRestart", true, freshQuotas},
      {"tasks negative", task, R"({"allTasks":[{"id":101,"curNum":-2,"targetNum":5}]})", "", false,
       [](HomelandModelTest& t) { EXPECT_EQ(t.Model<HLTaskDataModel>()->GetCurItemNum(101), 0); }},
      {"tools missing one", tool, R"({"allTools":[{"id":2,"num":3},{"id":3,"num":-1},{"id":5,"num":2}]})", "", false,
       toolsAre({3, 0, 1, 2})},
      {"tools corrupt", tool, "{\"allTools\":5}", "", true, toolsAre({1, 1, 1, 1})},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Removes all that the row before left behind, set-aside copies included. A stale ".corrupt"
    // file would fail the next row that expects none.
    testing::fs::remove_all(testing::fs::path(world.dataDir().path()) / "GameFiles");
    const auto path = row.file(*this);
    if (row.text != nullptr) WriteFile(path, row.text);
    // Listening from the moment the scene exists, before the models read their files.
    std::vector<std::string> seen;
    // The callback runs inside Enter, because listeners added after it returned would miss events
    // published while loading. The handlers write to seen by reference; it is declared before the
    // visit and lasts until after Leave in the same iteration.
    Enter([&seen] {
      auto* events = OrvoFramework::GameMain::Event();
      ASSERT_NE(events, nullptr);
      events->AddListener<EventHomeLandDogRestart>(
          OrvoFramework::EventObjectCallback([&seen](OrvoFramework::EventHandlerBase&) { seen.push_back("EventHomeLandDogRestart"); }));
      events->AddListener<EventHomeLandTaskRestart>(
          OrvoFramework::EventObjectCallback([&seen](OrvoFramework::EventHandlerBase&) { seen.push_back("EventHomeLandTaskRestart"); }));
    });
    // Decides whether the quota restart is a side effect or the thing under test. Rows for the dog
    // and the tools have no task file, so they expect that event on top of their own.
    const bool fileIsTasks = path == TaskFile();
    std::vector<std::string> want;
    // A quota model without quotas always rolls new ones.
    if (!fileIsTasks) want.push_back("EventHomeLandTaskRestart");
    // A dog row adds its own event here. For "dog corrupt" the list becomes the task restart plus
    // the dog restart; a task row is left to the next condition.
    if (*row.event != 0 && std::string(row.event) != "EventHomeLandTaskRestart") want.push_back(row.event);
    if (fileIsTasks && *row.event != 0) want.push_back(row.event);
    // Both lists are sorted because the order in which the models load is not part of the
    // expectation. Duplicates still count, so a restart published twice fails.
    std::sort(want.begin(), want.end());
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, want);
    row.check(*this);
    // Compared both ways: a repaired or valid file must not leave a set-aside copy either.
    EXPECT_EQ(testing::fs::exists(path.string() + ".corrupt"), row.setAside);
    if (row.setAside) {
      EXPECT_EQ(ReadFile(path.string() + ".corrupt"), row.text) << "the damaged file is kept aside";
    }
    Leave();
    ASSERT_TRUE(testing::fs::exists(path)) << "the safe record is written on leaving";
    // accept only parses and reports true or false, so broken text fails the expectation without
    // throwing.
    EXPECT_TRUE(nlohmann::json::accept(ReadFile(path)));
  }
}

// The rows share one visit, so counts carry over from row to row unless setUp changes them. "get
// the dog" starts from the energy 0 left by the row before it and ends at 4.
TEST_F(HomelandModelTest, OperationsGiveTheirResultLogAndEvent) {
  Enter();
  auto* dog = Model<HLDogDataModel>();
  auto* task = Model<HLTaskDataModel>();
  auto* tool = Model<HLToolDataModel>();
  ASSERT_TRUE(dog && task && tool);
  struct Row {
    const char* name;
    std::function<void()> setUp;
    // Calls whose outcome is not a number or bool end in ", 1", which makes the result check pass;
    // for them the log, the event and the after value decide.
    std::function<int()> call;  // the result (a bool as 0 or 1)
    int result;
    const char* log;     // an error line, or ""
    const char* event;   // the event published, or ""
    std::function<int()> after;
    int afterValue;
  };
  // Writes the count straight into the record, past AddTaskNum, so preparing a row cannot meet a
  // quota or publish anything.
  auto setPig = [task](int n) {
    for (auto& q : task->taskShareDta.allTasks) {
      if (q.id == 103) q.curNum = n;
    }
  };
  // Refusing and clamping are told apart. Taking two pigs or two sticks from one returns 0 and
  // leaves 1, while taking two bones from one clamps to 0. Neither publishes an event. Adding 3 to
  // energy 3 stops at 4 and does publish one.
  const Row rows[] = {
      {"dog is no quota", [] {}, [=] { return int(task->AddTaskNum(ItemID::Dog, 1)); }, 0, "无效的任务ItemID Dog", "", [] { return 0; }, 0},
      {"no chicken count", [] {}, [=] { return int(task->AddTaskNum(ItemID::Chicken, 0)); }, 0, "添加动物的数量不能小于0 Chicken", "",
       [=] { return task->GetCurItemNum(101); }, 0},
      {"unnamed id by number", [] {}, [=] { return int(task->AddTaskNum(static_cast<ItemID>(201), 1)); }, 0, "无效的任务ItemID 201", "",
       [] { return 0; }, 0},
      {"two pigs of one", [=] { setPig(1); }, [=] { return int(task->SubTaskNum(ItemID::Pig, 2)); }, 0, "", "",
       [=] { return task->GetCurItemNum(103); }, 1},
      {"one pig of one", [=] { setPig(1); }, [=] { return int(task->SubTaskNum(ItemID::Pig, 1)); }, 1, "", "",
       [=] { return task->GetCurItemNum(103); }, 0},
      {"subtract no pig", [] {}, [=] { return int(task->SubTaskNum(ItemID::Pig, 0)); }, 0, "减少动物的数量不能小于0 Pig", "", [] { return 0; }, 0},
      {"two bones of one", [=] { dog->dogShareData.dogFoodNum = 1; }, [=] { return dog->SubDogFoodNum(2), 1; }, 1, "", "",
       [=] { return dog->GetDogFoodNum(); }, 0},
      {"one bone of two", [=] { dog->dogShareData.dogFoodNum = 2; }, [=] { return dog->SubDogFoodNum(1), 1; }, 1, "",
       "EventDogFoodNumChanged", [=] { return dog->GetDogFoodNum(); }, 1},
      {"energy 3 plus 3", [=] { dog->dogShareData.dogEnergy = 3; }, [=] { return dog->AddDogEnergy(3), 1; }, 1, "",
       "EventDogEnergyChanged", [=] { return dog->GetDogEnergy(); }, 4},
      {"energy 1 minus 2", [=] { dog->dogShareData.dogEnergy = 1; }, [=] { return dog->SubDogEnergy(2), 1; }, 1, "", "",
       [=] { return dog->GetDogEnergy(); }, 0},
      {"get the dog", [] {}, [=] { return dog->GetDog(), int(dog->HasDog()); }, 1, "", "EventGetDogChanged",
       [=] { return dog->GetDogEnergy(); }, 4},
      {"bone tool", [] {}, [=] { return int(tool->AddToolNum(ItemID::Bone, 1)); }, 0, "无效的工具ItemID Bone", "", [] { return 0; }, 0},
      {"add a spear", [] {}, [=] { return int(tool->AddToolNum(ItemID::Spear, 2)); }, 1, "", "EventToolsNumChange",
       [=] { return tool->GetToolNum(ItemID::Spear); }, 3},
      {"two sticks of one", [] {}, [=] { return int(tool->SubToolNum(ItemID::Stick, 2)); }, 0, "", "",
       [=] { return tool->GetToolNum(ItemID::Stick); }, 1},
      {"no stick", [] {}, [=] { return int(tool->SubToolNum(ItemID::Stick, 0)); }, 0, "减少的工具不能小于0 Stick", "", [] { return 0; }, 0},
      {"axe damage", [] {}, [] { return HLToolDataModel::GetToolDamage(3, 201); }, 2, "", "", [] { return 0; }, 0},
      {"stick damage", [] {}, [] { return HLToolDataModel::GetToolDamage(4, 202); }, 1, "", "", [] { return 0; }, 0},
      {"spear damage", [] {}, [] { return HLToolDataModel::GetToolDamage(5, 201); }, 4, "", "", [] { return 0; }, 0},
      {"arrow damage", [] {}, [] { return HLToolDataModel::GetToolDamage(2, 201); }, 0, "", "", [] { return 0; }, 0},
  };
  // Must stay in the order of the event types given to EventLog::Of below, or the rows would
  // compare with the wrong names.
  const char* const names[] = {"EventDogEnergyChanged", "EventDogFoodNumChanged", "EventGetDogChanged", "EventToolsNumChange",
                               "EventHomeLandTaskRestart"};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Runs before the log is cleared and the listeners are added, so only what the call itself
    // does is judged.
    row.setUp();
    world.log().Clear();
    auto events = EventLog::Of<EventDogEnergyChanged, EventDogFoodNumChanged, EventGetDogChanged, EventToolsNumChange,
                               EventHomeLandTaskRestart>(names);
    EXPECT_EQ(row.call(), row.result);
    if (*row.log != 0) {
      EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, row.log)) << world.log().Joined();
    } else {
      EXPECT_FALSE(world.log().Contains(engine::LogLevel::Error, "")) << world.log().Joined();
    }
    // The whole list is compared, so an extra or repeated event fails as well. No row expects
    // EventHomeLandTaskRestart; listening for it shows that none of these operations rolls new
    // quotas.
    EXPECT_EQ(events.seen(), *row.event != 0 ? std::vector<std::string>{row.event} : std::vector<std::string>{});
    EXPECT_EQ(row.after(), row.afterValue);
  }
}

// The page depends on the change from unmet to met, not on the state after an addition. Both sides
// of that are checked: one quota still open, and all quotas already met.
TEST_F(HomelandModelTest, OnlyTheAdditionThatMeetsTheLastQuotaOpensTheWinPage) {
  Enter();
  auto* task = Model<HLTaskDataModel>();
  // Replaces the rolled quotas with two known ones, given as id, current count and target. Five
  // chickens then pass the target of 2 while the sheep are still at 0 of 1.
  task->taskShareDta.allTasks = {{101, 0, 2}, {102, 0, 1}};
  EXPECT_TRUE(task->AddTaskNum(ItemID::Chicken, 5));
  // Gives a page the frames it may need to open, so that finding none means something.
  world.Step(2);
  EXPECT_EQ(Page<HLWinPage>(), nullptr) << "a passed target with another unmet opens nothing";
  EXPECT_FALSE(task->AddTaskNum(ItemID::Pig, 1)) << "no quota for pigs";
  EXPECT_TRUE(task->AddTaskNum(ItemID::Sheep, 1));
  world.Step(2);
  ASSERT_NE(Page<HLWinPage>(), nullptr);
  // Closed by hand, since the last check looks for a page that must not open again.
  OrvoFramework::GameMain::UI()->DestroyUI<HLWinPage>();
  world.Step(2);
  // The win page rolled new quotas; put the met ones back.
  task->taskShareDta.allTasks = {{101, 5, 2}, {102, 1, 1}};
  // The sheep go from 1 to 2 with a target of 1. The addition succeeds, but it completes nothing.
  EXPECT_TRUE(task->AddTaskNum(ItemID::Sheep, 1));
  world.Step(2);
  EXPECT_EQ(Page<HLWinPage>(), nullptr) << "additions after the quotas were met open nothing";
}

class PVPModelTest : public testing::StoneAgeWorld {
 protected:
  // Fetches the model on each call, so it is still right after a test has left and entered again.
  // A stored pointer would belong to the earlier visit.
  PVPDataModel* Game() { return Model<PVPDataModel>(); }
  // Sets one side's counts directly, without events or a save. counts needs an entry for each
  // item, in the order chicken, sheep, pig, cow.
  void Own(int player, std::vector<int> counts) {
    auto& items = Game()->GetPlayerData(player).Items;
    for (size_t i = 0; i < items.size(); ++i) items[i].curNum = counts[i];
  }
};

TEST_F(PVPModelTest, ANewGameIsSavedAtOnceWithRawChineseAvatars) {
  Enter();
  EXPECT_FALSE(testing::fs::exists(PVPFile()));
  Game()->InitNewGame("头像2.png", "头像4.png");
  // Both sides start with the same four items, so the text is written once and used twice.
  const std::string items = R"([{"id":101,"curNum":0,"targetNum":1},{"id":102,"curNum":0,"targetNum":1},)"
                            R"({"id":103,"curNum":0,"targetNum":1},{"id":104,"curNum":0,"targetNum":1}])";
  EXPECT_EQ(ReadFile(PVPFile()), R"({"CurrentPlayer":1,"Player1":{"Avatar":"头像2.png","Step":0,"ExchangeProgress":false,"Items":)" +
                                     items + R"(},"Player2":{"Avatar":"头像4.png","Step":0,"ExchangeProgress":false,"Items":)" +
                                     items + "}}");
}

// The order matters here: the item change is published before the win, so listeners hear of the
// new count first.
TEST_F(PVPModelTest, AddingGivesItemsThenWinEventsAndSubtractingClampsAtZero) {
  Enter();
  Game()->InitNewGame("头像1.png", "头像3.png");
  const char* const names[] = {"items", "win"};
  struct Row {
    const char* name;
    std::vector<int> owned;
    EPVPCellType cell;
    std::vector<std::string> events;
  };
  // The win is judged after each call, not only after a gain. With one of each animal already
  // owned, the exchange centre adds nothing but still reports the win; with an empty herd it
  // reports nothing.
  const Row rows[] = {
      {"the last sheep", {1, 0, 1, 1}, EPVPCellType::Sheep, {"items", "win"}},
      {"a sheep without a cow", {1, 0, 1, 0}, EPVPCellType::Sheep, {"items"}},
      {"the exchange centre after winning", {1, 1, 1, 1}, EPVPCellType::ExchangeCenter, {"win"}},
      {"the exchange centre", {0, 0, 0, 0}, EPVPCellType::ExchangeCenter, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Own(1, row.owned);
    auto events = EventLog::Of<EventPVPItemsChange, EventPVPPlayerWin>(names);
    Game()->AddTaskNum(1, row.cell, 1);
    EXPECT_EQ(events.seen(), row.events);
  }
  // Taking 3 pigs from 2 would give -1. Here the count becomes 0, an error is logged and the item
  // event is still published, unlike the homeland quotas, where such a call is refused.
  Own(2, {0, 0, 2, 0});
  world.log().Clear();
  auto events = EventLog::Of<EventPVPItemsChange, EventPVPPlayerWin>(names);
  Game()->SubTaskNum(2, EPVPCellType::Pig, 3);
  EXPECT_EQ(Game()->GetItemNum(2, 103), 0);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "SubTaskNum curCount < 0"));
  EXPECT_EQ(events.seen(), std::vector<std::string>{"items"});
  // Compares addresses, so the call must hand out the held record and not a copy. Ids other than
  // 1, such as 0 and 7, lead to the second player.
  for (int id : {0, 7, 2}) EXPECT_EQ(&Game()->GetPlayerData(id), &Game()->mPVPData->Player2) << id;
  EXPECT_EQ(&Game()->GetPlayerData(1), &Game()->mPVPData->Player1);
}

// First a game with different values for each side goes through the file, so that swapped sides
// would show. Then every way of saving used here is tried after the deletion.
TEST_F(PVPModelTest, LoadingRestoresTheGameAndADeletedGameIsNeverWrittenAgain) {
  Enter();
  Game()->InitNewGame("头像1.png", "头像2.png");
  Game()->SetCurPlayer(2);
  Game()->SetStep(1, 5);
  Game()->SetStep(2, 9);
  Game()->SetExchangeProgress(2, true);
  // Written into the held game only; it reaches the file when the visit ends.
  Own(1, {3, 0, 1, 0});
  Leave();
  Enter();
  ASSERT_TRUE(Game()->LoadGame());
  EXPECT_EQ(Game()->GetCurPlayer(), 2);
  EXPECT_EQ(Game()->GetPlayerStep(1), 5);
  EXPECT_EQ(Game()->GetPlayerStep(2), 9);
  EXPECT_FALSE(Game()->GetExchangeProgress(1));
  EXPECT_TRUE(Game()->GetExchangeProgress(2));
  EXPECT_EQ(Game()->GetItemNum(1, 101), 3);
  EXPECT_EQ(Game()->GetItemNum(1, 103), 1);
  EXPECT_EQ(Game()->GetPlayerData(2).Avatar, "头像2.png");

  Game()->DeleteGame();
  EXPECT_FALSE(testing::fs::exists(PVPFile()));
  // Changing a step, saving, pausing and leaving must each leave the file absent, or a finished
  // game could be resumed.
  Game()->SetStep(1, 6);
  Game()->SaveGame();
  Game()->OnApplicationPause(true);
  Leave();
  EXPECT_FALSE(testing::fs::exists(PVPFile())) << "a won game stays deleted";
}

TEST_F(PVPModelTest, APauseWritesTheHeldGame) {
  Enter();
  Game()->InitNewGame("头像1.png", "头像2.png");
  Game()->SetStep(1, 4);
  Game()->OnApplicationPause(true);
  // InitNewGame wrote the file with step 0, so a 4 shows that the file was written again after
  // that.
  EXPECT_EQ(nlohmann::json::parse(ReadFile(PVPFile()))["Player1"]["Step"], 4);
}

}  // namespace
}  // namespace orvo::stoneage
