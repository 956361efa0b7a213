#pragma once
// The homeland's three data models (the dog, the animal quotas, the hunting tools) and their save files.
// Each reads its file once when the scene is ready and writes it when the scene is left or the
// application is paused; a model that never read its file writes nothing.
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/kernel/GlobalControlBase.h"
#include "framework/utility/UtilityJson.h"
#include "subgames/stoneage/models/Constants.h"

namespace orvo::stoneage {

struct HLDogShareData {
  bool hasDog = false;
  int dogFoodNum = 0;
  int dogEnergy = 0;
  ORVO_JSON_RECORD(HLDogShareData, hasDog, dogFoodNum, dogEnergy)
};

struct HLTaskData {
  int id = 0;
  int curNum = 0;
  int targetNum = 0;
  ORVO_JSON_RECORD(HLTaskData, id, curNum, targetNum)
};
struct HLTaskShareData {
  std::vector<HLTaskData> allTasks;
  ORVO_JSON_RECORD(HLTaskShareData, allTasks)
};

struct HLToolData {
  int id = 0;
  int num = 0;
  ORVO_JSON_RECORD(HLToolData, id, num)
};
struct HLToolShareData {
  std::vector<HLToolData> allTools;
  ORVO_JSON_RECORD(HLToolShareData, allTools)
};

// A save file's value that may be the JSON null; wrong types raise, so the file is set aside.
template <class Record>
struct Nullable {
  std::optional<Record> value;
  friend void from_json(const nlohmann::json& json, Nullable& out) {
    if (!json.is_null()) out.value = json.get<Record>();
  }
};

// Reading and writing one record file; `ready` says whether the file was read this visit.
template <class Record>
class HomelandModelBase : public OrvoFramework::GlobalControlBase {
 public:
  void OnShutdown() override { Save(); }
  void OnApplicationPause(bool paused) override {
    if (paused) Save();
  }
  bool IsReady() const { return ready_; }

 protected:
  virtual std::string Path() const = 0;
  virtual const char* SavedText() const = 0;
  virtual const Record& Data() const = 0;
  // The record in the file: none when the file is missing, holds null, or was damaged (set aside).
  std::optional<Record> Load();
  void MarkReady() { ready_ = true; }

 private:
  void Save();
  bool ready_ = false;
  bool mayWrite_ = true;
};

class HLDogDataModel : public HomelandModelBase<HLDogShareData> {
 public:
  static constexpr int DogMaxEnergy = 4;
  HLDogShareData dogShareData;

  void OnReady() override;
  void InitNewTasks();
  bool HasDog() const { return dogShareData.hasDog; }
  bool HasDogFood() const { return dogShareData.dogFoodNum > 0; }
  int GetDogEnergy() const { return dogShareData.dogEnergy; }
  int GetDogFoodNum() const { return dogShareData.dogFoodNum; }
  void AddDogEnergy(int num);
  void SubDogEnergy(int num);
  void AddDogFoodNum(int num);
  void SubDogFoodNum(int num);
  void GetDog();

 protected:
  std::string Path() const override { return Constants::HLDogDataPath(); }
  const char* SavedText() const override { return "保存狗数据成功"; }
  const HLDogShareData& Data() const override { return dogShareData; }
};

class HLTaskDataModel : public HomelandModelBase<HLTaskShareData> {
 public:
  // The quota range [min, max] of each animal, in rolling order.
  const std::vector<std::pair<ItemID, std::array<int, 2>>> mRandomSource = {
      {ItemID::Chicken, {5, 10}}, {ItemID::Sheep, {3, 5}}, {ItemID::Pig, {2, 3}}, {ItemID::Row, {1, 2}}};
  HLTaskShareData taskShareDta;

  void OnReady() override;
  void InitNewTasks();
  int GetCurItemNum(int id) const;
  bool IsAllTaskComplete() const;
  bool AddTaskNum(ItemID id, int num);
  bool SubTaskNum(ItemID id, int num);
  bool SubTaskAllNum(ItemID id);
  static bool VerifyItemValidity(ItemID id);

 protected:
  std::string Path() const override { return Constants::HLTaskDataPath(); }
  const char* SavedText() const override { return "保存任务数据成功"; }
  const HLTaskShareData& Data() const override { return taskShareDta; }

 private:
  HLTaskData* Find(ItemID id);
};

class HLToolDataModel : public HomelandModelBase<HLToolShareData> {
 public:
  HLToolShareData toolShareDta;

  void OnReady() override;
  // 0 for an id without a record.
  int GetToolNum(int toolID) const;
  int GetToolNum(ItemID toolID) const { return GetToolNum(static_cast<int>(toolID)); }
  static int GetToolDamage(int toolID, int animalID);
  bool AddToolNum(ItemID id, int num);
  bool SubToolNum(ItemID id, int num);
  bool SubToolAllNum(ItemID id);
  static bool VerifyItemValidity(ItemID id);

 protected:
  std::string Path() const override { return Constants::HLToolDataPath(); }
  const char* SavedText() const override { return "保存工具数据成功"; }
  const HLToolShareData& Data() const override { return toolShareDta; }

 private:
  HLToolData* Find(ItemID id);
};

}  // namespace orvo::stoneage
