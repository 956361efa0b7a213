#pragma once
// The progress record data model of a framework-based sub-game: loads its list in the ready hook, saves
// it at every record and again at shutdown (and when the app is paused), but never a list that has not
// been loaded, so a scene that ends before its first ready hook leaves the file as it was.
#include <string>
#include <vector>

#include "framework/kernel/GlobalControlBase.h"
#include "subgames/kit/records/MainTaskRecordList.h"

namespace orvo::kit {

template <class Entry>
class MainTaskRecordControl : public OrvoFramework::GlobalControlBase {
 public:
  using Key = typename Entry::KeyType;

  void OnReady() override { LoadRecord(); }
  void OnShutdown() override {
    GlobalControlBase::OnShutdown();
    if (list_.IsLoaded()) list_.Save(RecordPath());
  }
  void OnApplicationPause(bool paused) override {
    if (paused && list_.IsLoaded()) list_.Save(RecordPath());
  }

  // The record file: WritablePath followed by the sub-game's relative path.
  virtual std::string RecordPath() const = 0;

  void LoadRecord() { list_.Load(RecordPath()); }
  bool IsSceneFinished(const Key& key) const { return list_.IsFinished(key); }
  void SetSceneFinished(const Key& key, bool finished) { list_.SetFinished(RecordPath(), key, finished); }
  bool IsLoaded() const { return list_.IsLoaded(); }
  const std::vector<Entry>& Records() const { return list_.Entries(); }

 private:
  MainTaskRecordList<Entry> list_;
};

}  // namespace orvo::kit
