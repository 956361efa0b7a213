/*
 * Loads, repairs, changes and saves the homeland's dog, quota and tool records. OnReady has to
 * come first: it takes what Load found, fills gaps, clamps the counts and ends with MarkReady,
 * without which Save does nothing. The other methods then work on the record in memory, and many
 * publish an event so that listeners can read the new state. They do not touch the file; Save
 * writes it on shutdown or pause. The quota and tool methods reject a wrong id or amount by
 * returning false.
 */
#include "subgames/stoneage/models/HomelandModels.h"

#include <algorithm>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeBuilder.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/Log.h"
#include "subgames/stoneage/models/HomelandEvents.h"
#include "subgames/stoneage/shell/HuxGameUtility.h"
#include "subgames/stoneage/pages/StoneAgePages.h"

namespace orvo::stoneage {

namespace {

// Raises a hand-edited count below `min` (or above `max`) to the nearest allowed value, with a log line.
void Bound(int& value, int min, int max, const char* what, const std::string& path) {
  // With dogEnergy allowed from 0 to 4, a 9 becomes 4 and a -2 becomes 0; a value already in range
  // leaves without a log line.
  const int bounded = std::clamp(value, min, max);
  if (bounded == value) return;
  engine::Log::Error(std::string(what) + " " + std::to_string(value) + " in " + path + " is out of range; using " +
                     std::to_string(bounded));
  value = bounded;
}

// Relies on the four animals having adjacent numbers. Dog (100) and the prey 201 and 202 fall
// outside, so they can hold no quota.
bool IsAnimal(ItemID id) { return static_cast<int>(id) >= 101 && static_cast<int>(id) <= 104; }
// Bone (1) is an item but no tool. HLToolDataModel::OnReady loops over the same 2 to 5, so the two
// ranges must change together.
bool IsTool(ItemID id) { return static_cast<int>(id) >= 2 && static_cast<int>(id) <= 5; }

// Returns false in every case, which lets a caller log and reject in one return statement.
bool Refuse(const char* text, ItemID id) {
  engine::Log::Error(text + ItemName(id));
  return false;
}

// Applied to counts as they are loaded, which leaves wide room for later additions before an int
// overflows.
constexpr int kMaxCount = 1000000;

// The row of that id in a list of counts (quotas or tools), or none.
template <class Row>
Row* FindRow(std::vector<Row>& rows, ItemID id) {
  // The first match wins if an id occurs twice. The pointer leads into the vector, so it must not
  // be kept across a push_back.
  const auto it = std::find_if(rows.begin(), rows.end(), [id](const Row& r) { return r.id == static_cast<int>(id); });
  return it == rows.end() ? nullptr : &*it;
}

}  // namespace

// A missing file gives a default-built record, not none, so a caller's none branch handles the
// JSON null and a file that could not be read. The file state also settles mayWrite_, which Save
// checks later.
template <class Record>
std::optional<Record> HomelandModelBase<Record>::Load() {
  kit::ProgressFileState state = kit::ProgressFileState::Missing;
  auto read = OrvoFramework::HuxGameUtility::OpenJson<Nullable<Record>>(Path(), &state);
  mayWrite_ = kit::MayWriteAfter(state);
  if (state == kit::ProgressFileState::Missing) return Record{};
  return read.value;
}

template <class Record>
void HomelandModelBase<Record>::Save() {
  // A visit that never read the file must not replace it with an empty record.
  if (!ready_ || !mayWrite_) return;
  // The success text is logged only when SaveJson reports that the write worked.
  if (OrvoFramework::HuxGameUtility::SaveJson(Path(), Data())) OrvoFramework::Log::Info(SavedText());
}

// The template bodies live in this source file, so each record type must be instantiated here; a
// new model without such a line would fail to link.
template class HomelandModelBase<HLDogShareData>;
template class HomelandModelBase<HLTaskShareData>;
template class HomelandModelBase<HLToolShareData>;

void HLDogDataModel::OnReady() {
  const auto read = Load();
  // A missing file comes in as the default record: no dog, no food, energy 0. Null or damaged
  // content goes through InitNewTasks instead, which sets energy 4 and publishes the restart
  // event.
  if (!read) InitNewTasks();
  else dogShareData = *read;
  Bound(dogShareData.dogFoodNum, 0, kMaxCount, "dogFoodNum", Path());
  Bound(dogShareData.dogEnergy, 0, DogMaxEnergy, "dogEnergy", Path());
  MarkReady();
}

void HLDogDataModel::InitNewTasks() {
  dogShareData = HLDogShareData{};
  dogShareData.dogEnergy = DogMaxEnergy;
  // Published after the record is replaced, so a listener that reads the model finds the new
  // values.
  PublishEvent<EventHomeLandDogRestart>();
}

void HLDogDataModel::AddDogEnergy(int num) {
  // Energy 3 plus 2 is held at 4. The event goes out even if the energy was full already.
  dogShareData.dogEnergy = std::min(dogShareData.dogEnergy + num, DogMaxEnergy);
  PublishEvent<EventDogEnergyChanged>();
}

void HLDogDataModel::SubDogEnergy(int num) {
  if (dogShareData.dogEnergy >= num) {
    dogShareData.dogEnergy -= num;
    PublishEvent<EventDogEnergyChanged>();
  } else {
    dogShareData.dogEnergy = 0;
  }
}

void HLDogDataModel::AddDogFoodNum(int num) {
  dogShareData.dogFoodNum += num;
  PublishEvent<EventDogFoodNumChanged>();
}

void HLDogDataModel::SubDogFoodNum(int num) {
  if (dogShareData.dogFoodNum >= num) {
    dogShareData.dogFoodNum -= num;
    PublishEvent<EventDogFoodNumChanged>();
  } else {
    dogShareData.dogFoodNum = 0;
  }
}

// Changes the record despite the getter-like name: the dog becomes owned and its energy full,
// while the food count stays.
void HLDogDataModel::GetDog() {
  dogShareData.hasDog = true;
  dogShareData.dogEnergy = DogMaxEnergy;
  PublishEvent<EventGetDogChanged>();
}

void HLTaskDataModel::OnReady() {
  const auto read = Load();
  // An empty list counts as no save, because IsAllTaskComplete is true for an empty list and the
  // game would begin already won. A missing file takes this path too.
  if (read && !read->allTasks.empty()) {
    taskShareDta = *read;
    for (auto& task : taskShareDta.allTasks) {
      Bound(task.curNum, 0, kMaxCount, "curNum", Path());
      Bound(task.targetNum, 0, kMaxCount, "targetNum", Path());
    }
  } else {
    InitNewTasks();
  }
  MarkReady();
}

void HLTaskDataModel::InitNewTasks() {
  std::mt19937 generator = engine::Random::MakeGenerator();
  HLTaskShareData fresh;
  for (const auto& [id, range] : mRandomSource) {
    // Both ends are included: Chicken with {5, 10} can roll 5, 10 or anything between, and starts
    // with a count of 0.
    std::uniform_int_distribution<int> roll(range[0], range[1]);
    fresh.allTasks.push_back(HLTaskData{static_cast<int>(id), 0, roll(generator)});
  }
  taskShareDta = std::move(fresh);
  PublishEvent<EventHomeLandTaskRestart>();
}

HLTaskData* HLTaskDataModel::Find(ItemID id) { return FindRow(taskShareDta.allTasks, id); }

int HLTaskDataModel::GetCurItemNum(int id) const {
  for (const auto& task : taskShareDta.allTasks) {
    if (task.id == id) return task.curNum;
  }
  return 0;
}

bool HLTaskDataModel::IsAllTaskComplete() const {
  // A surplus still counts as met, for example 7 chickens against a target of 5.
  return std::all_of(taskShareDta.allTasks.begin(), taskShareDta.allTasks.end(),
                     [](const HLTaskData& t) { return t.curNum >= t.targetNum; });
}

bool HLTaskDataModel::AddTaskNum(ItemID id, int num) {
  if (!IsAnimal(id)) return Refuse("无效的任务ItemID ", id);
  if (num <= 0) return Refuse("添加动物的数量不能小于0 ", id);
  HLTaskData* task = Find(id);
  if (task == nullptr) return false;
  // Must be read before the count changes. With one quota open at 2 of 3, adding 1 turns false
  // into true and opens the page. If SubTaskNum later breaks a quota, meeting it again opens the
  // page again.
  const bool wasComplete = IsAllTaskComplete();
  task->curNum += num;
  // Only the addition that meets the last quota opens the win page, not every later one.
  if (!wasComplete && IsAllTaskComplete()) {
    if (auto* ui = OrvoFramework::GameMain::UI()) ui->OpenUI<HLWinPage>();
  }
  return true;
}

bool HLTaskDataModel::SubTaskNum(ItemID id, int num) {
  if (!IsAnimal(id)) return Refuse("无效的任务ItemID ", id);
  if (num <= 0) return Refuse("减少动物的数量不能小于0 ", id);
  HLTaskData* task = Find(id);
  // Takes the full amount or nothing: with 2 held, a request for 3 returns false and leaves the 2.
  if (task == nullptr || task->curNum < num) return false;
  task->curNum -= num;
  return true;
}

bool HLTaskDataModel::SubTaskAllNum(ItemID id) {
  if (!IsAnimal(id)) return Refuse("无效的任务ItemID ", id);
  HLTaskData* task = Find(id);
  if (task == nullptr) return false;
  task->curNum = 0;
  return true;
}

bool HLTaskDataModel::VerifyItemValidity(ItemID id) { return IsAnimal(id); }

void HLToolDataModel::OnReady() {
  const auto read = Load();
  const bool fromFile = read && !read->allTools.empty();
  // A missing file, null and an empty list all start from an empty record, which the loop below
  // fills without logging.
  toolShareDta = fromFile ? *read : HLToolShareData{};
  // Every tool has a record, also when a hand-edited file left one out.
  for (int id = 2; id <= 5; ++id) {
    // A file with only tools 2 and 4 gains 3 and 5 with one piece each. A tool present with count
    // 0 is kept as it is.
    if (Find(static_cast<ItemID>(id)) == nullptr) {
      if (fromFile) engine::Log::Error("Tool " + std::to_string(id) + " missing in " + Path() + "; one is given");
      toolShareDta.allTools.push_back(HLToolData{id, 1});
    }
  }
  for (auto& tool : toolShareDta.allTools) Bound(tool.num, 0, kMaxCount, "num", Path());
  MarkReady();
}

HLToolData* HLToolDataModel::Find(ItemID id) { return FindRow(toolShareDta.allTools, id); }

int HLToolDataModel::GetToolNum(int toolID) const {
  for (const auto& tool : toolShareDta.allTools) {
    if (tool.id == toolID) return tool.num;
  }
  return 0;
}

int HLToolDataModel::GetToolDamage(int toolID, int animalID) {
  (void)animalID;  // every prey takes the same damage from a tool
  switch (static_cast<ItemID>(toolID)) {
    case ItemID::StoneAxe: return 2;
    case ItemID::Stick: return 1;
    case ItemID::Spear: return 4;
    default: return 0;
  }
}

bool HLToolDataModel::AddToolNum(ItemID id, int num) {
  if (!IsTool(id)) return Refuse("无效的工具ItemID ", id);
  HLToolData* tool = Find(id);
  if (tool == nullptr) return false;
  // A negative num is accepted here and stops at zero: 2 plus -5 gives 0.
  tool->num = std::max(0, tool->num + num);
  PublishEvent<EventToolsNumChange>();
  return true;
}

bool HLToolDataModel::SubToolNum(ItemID id, int num) {
  if (!IsTool(id)) return Refuse("无效的工具ItemID ", id);
  if (num <= 0) return Refuse("减少的工具不能小于0 ", id);
  HLToolData* tool = Find(id);
  if (tool == nullptr || tool->num < num) return false;
  tool->num -= num;
  PublishEvent<EventToolsNumChange>();
  return true;
}

bool HLToolDataModel::SubToolAllNum(ItemID id) {
  if (!IsTool(id)) return Refuse("无效的工具ItemID ", id);
  HLToolData* tool = Find(id);
  if (tool == nullptr) return false;
  tool->num = 0;
  return true;
}

bool HLToolDataModel::VerifyItemValidity(ItemID id) { return IsTool(id); }

}  // namespace orvo::stoneage

namespace S = orvo::stoneage;
// These name GlobalControlBase as the direct base, passing over the HomelandModelBase template
// that lies between.
ENGINE_REGISTER_TYPE(S::HLDogDataModel, "HLDogDataModel") { t.Base<OrvoFramework::GlobalControlBase>(); }
ENGINE_REGISTER_TYPE(S::HLTaskDataModel, "HLTaskDataModel") { t.Base<OrvoFramework::GlobalControlBase>(); }
ENGINE_REGISTER_TYPE(S::HLToolDataModel, "HLToolDataModel") { t.Base<OrvoFramework::GlobalControlBase>(); }
