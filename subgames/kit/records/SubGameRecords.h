#pragma once
// The progress records of the framework-based sub-games, each under the names its own code uses: the
// entry class, the record data model with its load/query/record operations, and its file path.
#include <string>

#include "subgames/kit/records/MainTaskRecordControl.h"
#include "subgames/kit/records/MainTaskRecordList.h"
#include "subgames/kit/records/ProgressFiles.h"

namespace orvo::bus {

struct BusMainTaskRecord : kit::SceneIdEntry {};

// Acts 1 to 15.
class BusMainTaskRecordGlobalControl : public kit::MainTaskRecordControl<BusMainTaskRecord> {
 public:
  static constexpr const char* kRelativePath = "/BusData/BusMainTaskRecord.json";
  static std::string BusMainTaskRecordPath() { return kit::ProgressFiles::WritablePath() + kRelativePath; }
  std::string RecordPath() const override { return BusMainTaskRecordPath(); }
  void LoadBusMainTaskRecord() { LoadRecord(); }
  bool GetBusMainTaskSceneFinished(int32_t sceneID) const { return IsSceneFinished(sceneID); }
  void SetBusMainTaskSceneFinished(int32_t sceneID, bool finished) { SetSceneFinished(sceneID, finished); }
};

}  // namespace orvo::bus

namespace orvo::train {

struct TdMainTaskRecord : kit::SceneIdEntry {};

// 1 for the start page, N + 1 for chapter N.
class TdMainTaskRecordGlobalControl : public kit::MainTaskRecordControl<TdMainTaskRecord> {
 public:
  static constexpr const char* kRelativePath = "/TdData/TdMainTaskRecord.json";
  static std::string TdMainTaskRecordPath() { return kit::ProgressFiles::WritablePath() + kRelativePath; }
  std::string RecordPath() const override { return TdMainTaskRecordPath(); }
  void LoadBusMainTaskRecord() { LoadRecord(); }
  bool GetBusMainTaskSceneFinished(int32_t sceneID) const { return IsSceneFinished(sceneID); }
  void SetBusMainTaskSceneFinished(int32_t sceneID, bool finished) { SetSceneFinished(sceneID, finished); }
};

}  // namespace orvo::train

namespace orvo::rubbish {

struct RubbishMainTaskRecord : kit::SceneNameEntry {};

// Keyed by page key: "start", "rChapter1" to "rChapter5", the route pages' keys and "end"; keys compare
// case-sensitively.
class RubbishMainTaskRecordGlobalControl : public kit::MainTaskRecordControl<RubbishMainTaskRecord> {
 public:
  static constexpr const char* kRelativePath = "/RubbishData/RubbishMainTaskRecord.json";
  static std::string RubbishMainTaskRecordPath() { return kit::ProgressFiles::WritablePath() + kRelativePath; }
  std::string RecordPath() const override { return RubbishMainTaskRecordPath(); }
  void LoadBusMainTaskRecord() { LoadRecord(); }
  bool GetBusMainTaskSceneFinished(const std::string& sceneName) const { return IsSceneFinished(sceneName); }
  void SetBusMainTaskSceneFinished(const std::string& sceneName, bool finished) {
    SetSceneFinished(sceneName, finished);
  }
};

}  // namespace orvo::rubbish

namespace orvo::tractor {

struct TractorBusMainTaskRecord : kit::SceneIdEntry {};

// Tasks 2 to 14.
class TractorMainTaskRecordGlobalControl : public kit::MainTaskRecordControl<TractorBusMainTaskRecord> {
 public:
  static constexpr const char* kRelativePath = "/TractorData/TractorMainTaskRecord.json";
  static std::string MainTaskRecordPath() { return kit::ProgressFiles::WritablePath() + kRelativePath; }
  std::string RecordPath() const override { return MainTaskRecordPath(); }
  void LoadTractorMainTaskRecord() { LoadRecord(); }
  bool GetTractorMainTaskSceneFinished(int32_t sceneID) const { return IsSceneFinished(sceneID); }
  void SetTractorMainTaskSceneFinished(int32_t sceneID, bool finished) { SetSceneFinished(sceneID, finished); }
};

}  // namespace orvo::tractor

namespace orvo::shapes {

struct GraphMainTaskRecord : kit::SceneIdEntry {};

// Chapter pages 1 to 6.
class GraphMainTaskRecordGlobalControl : public kit::MainTaskRecordControl<GraphMainTaskRecord> {
 public:
  static constexpr const char* kRelativePath = "/GraphData/GraphMainTaskRecord.json";
  static std::string GraphMainTaskRecordPath() { return kit::ProgressFiles::WritablePath() + kRelativePath; }
  std::string RecordPath() const override { return GraphMainTaskRecordPath(); }
  void LoadBusMainTaskRecord() { LoadRecord(); }
  bool GetGraphMainTaskSceneFinished(int32_t sceneID) const { return IsSceneFinished(sceneID); }
  void SetGraphMainTaskSceneFinished(int32_t sceneID, bool finished) { SetSceneFinished(sceneID, finished); }
};

}  // namespace orvo::shapes

namespace orvo::excavator {

struct ExcavatorMainTaskRecord : kit::SceneIdEntry {};

// The excavator story's record, owned by its chapter controller (chapters counted from 0): loaded in
// Init, saved at every record and in Release. It logs nothing but its failures.
class ExcavatorRecordManager {
 public:
  static constexpr const char* kRelativePath = "/ExcavatorData/ExcavatorMainTaskRecord.json";
  static std::string MainTaskRecordPath() { return kit::ProgressFiles::WritablePath() + kRelativePath; }
  void Init() { list_.Load(MainTaskRecordPath(), true); }
  bool GetMainTaskSceneFinished(int32_t sceneID) const { return list_.IsFinished(sceneID); }
  void SetMainTaskSceneFinished(int32_t sceneID, bool finished) {
    list_.SetFinished(MainTaskRecordPath(), sceneID, finished, true);
  }
  void Release() {
    if (list_.IsLoaded()) list_.Save(MainTaskRecordPath(), true);
  }
  const std::vector<ExcavatorMainTaskRecord>& MainTaskRecord() const { return list_.Entries(); }

 private:
  kit::MainTaskRecordList<ExcavatorMainTaskRecord> list_;
};

}  // namespace orvo::excavator
