#pragma once
// The task navigator of a framework-based sub-game: a page that owns the sub-game's numbered chapter
// pages, shows one at a time and offers "mBtnPre" and "mBtnNext"; "next" on the last page ends the
// visit through the hub's game manager.
//
// A sub-game derives its navigator from TaskNavigator<RecordControl> (its progress data model), passes
// its TaskNavigatorConfig and fills MainTaskProcedureDic in RegisterPages. String-keyed records (the
// rubbish truck) also fill MainTaskStrDic and may list page numbers to skip in selectedChapterKey.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/TypeCatalogue.h"
#include "framework/kernel/GameMain.h"
#include "framework/pages/UILogicBase.h"
#include "subgames/kit/maintask/TaskNavigatorConfig.h"

namespace orvo::kit {

class TaskNavigatorBase : public OrvoFramework::UILogicBase {
 public:
  using PageType = const engine::TypeInfo*;

  explicit TaskNavigatorBase(TaskNavigatorConfig config);

  std::map<int, PageType> MainTaskProcedureDic;
  int32_t CurrentProcedure = 1;
  int32_t DefaultProcedure = 1;

  void OnInit() override;
  void OnOpen(const OrvoFramework::UIArgs& args) override;
  void OnClose() override;

  void EnterProcedure();
  void BtnNextClicked();
  void BtnPreClicked();
  // The move of "next" short of the last page (the bus pages call it directly).
  void NextPage();
  void CloseCurPage();
  void OpenCurPage();
  void RefreshLeftAndRightBtnActive();
  bool IsLastProcedure() const;
  virtual bool IsFristProcedure() const;
  void ShowUIItem();
  void HideUIItem();

  const TaskNavigatorConfig& Config() const { return config_; }

 protected:
  virtual void RegisterPages() = 0;
  virtual void FetchRecord() = 0;
  virtual bool IsCurrentPageFinished() const = 0;
  // Whether "mBtnNext" may show on the current page (apart from the last-page rule).
  virtual bool MayShowNext() const { return IsCurrentPageFinished(); }
  virtual int NextNumber() const { return CurrentProcedure + 1; }
  virtual int PreviousNumber() const { return CurrentProcedure - 1; }
  // After EnterProcedure opened the current page (the tractor shows its task-2 background here).
  virtual void OnProcedureEntered() {}
  // After "next" or "previous" moved to another page and refreshed the buttons.
  virtual void OnPageMoved() {}

 private:
  PageType CurrentPage() const;
  bool IsCurrentPageLoading() const;
  void PlayCurrentMusic();

  TaskNavigatorConfig config_;
  bool ended_ = false;        // SubTaskOver sent during this open
  uint64_t musicTicket_ = 0;  // a clip that arrives for an older ticket is not played
};

template <class RecordControl>
class TaskNavigator : public TaskNavigatorBase {
 public:
  using Key = typename RecordControl::Key;
  static constexpr bool kStringKeys = std::is_same_v<Key, std::string>;

  explicit TaskNavigator(TaskNavigatorConfig config) : TaskNavigatorBase(std::move(config)) {}

  RecordControl* mMainTaskRecordGlobalControl = nullptr;
  // String keys: page number -> record key; page numbers "next" and "previous" step over.
  std::map<int, std::string> MainTaskStrDic;
  std::vector<int> selectedChapterKey;

  bool IsFristProcedure() const override {
    if constexpr (kStringKeys) return CurrentKey() == "start";
    return TaskNavigatorBase::IsFristProcedure();
  }

 protected:
  void FetchRecord() override {
    auto* models = OrvoFramework::GameMain::DataModel();
    mMainTaskRecordGlobalControl = models == nullptr ? nullptr : models->template GetGlobalControl<RecordControl>();
  }
  bool IsCurrentPageFinished() const override {
    if (mMainTaskRecordGlobalControl == nullptr) return false;
    if constexpr (kStringKeys) {
      return mMainTaskRecordGlobalControl->IsSceneFinished(CurrentKey());
    } else {
      return mMainTaskRecordGlobalControl->IsSceneFinished(CurrentProcedure);
    }
  }
  bool MayShowNext() const override {
    // The route hub never records itself, so it always offers "next".
    if constexpr (kStringKeys) {
      if (CurrentKey() == "rChapter5") return true;
    }
    return IsCurrentPageFinished();
  }
  int NextNumber() const override {
    int next = CurrentProcedure + 1;
    if (kStringKeys && Skipped(next)) ++next;
    return next;
  }
  int PreviousNumber() const override {
    int previous = CurrentProcedure - 1;
    if (kStringKeys && Skipped(previous)) --previous;
    return previous;
  }

  std::string CurrentKey() const {
    auto it = MainTaskStrDic.find(CurrentProcedure);
    return it == MainTaskStrDic.end() ? std::string() : it->second;
  }

 private:
  bool Skipped(int number) const {
    return std::find(selectedChapterKey.begin(), selectedChapterKey.end(), number) != selectedChapterKey.end();
  }
};

}  // namespace orvo::kit
