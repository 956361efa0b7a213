#include "subgames/kit/maintask/TaskNavigator.h"

#include "framework/assets/GameUtility.h"
#include "framework/kernel/Log.h"
#include "framework/pages/DefaultUIManager.h"
#include "subgames/kit/glue/TimeToolkit.h"
#include "subgames/kit/shellapi/OrvoGameManager.h"

namespace orvo::kit {

TaskNavigatorBase::TaskNavigatorBase(TaskNavigatorConfig config) : config_(std::move(config)) {
  DefaultProcedure = config_.defaultProcedure;
  CurrentProcedure = 1;
}

void TaskNavigatorBase::OnInit() {
  UILogicBase::OnInit();
  if (!config_.fetchRecordOnOpen) FetchRecord();
  RegisterPages();
  if (config_.refreshOnInit) RefreshLeftAndRightBtnActive();
}

void TaskNavigatorBase::OnOpen(const OrvoFramework::UIArgs&) {
  UILogicBase::OnOpen({});
  if (config_.fetchRecordOnOpen) FetchRecord();
  ended_ = false;
  CurrentProcedure = DefaultProcedure;
  AddButtonClick("mBtnPre", Action::Bind(this, &TaskNavigatorBase::BtnPreClicked));
  AddButtonClick("mBtnNext", Action::Bind(this, &TaskNavigatorBase::BtnNextClicked));
  EnterProcedure();
}

void TaskNavigatorBase::OnClose() {
  UILogicBase::OnClose();
  if (auto* ui = OrvoFramework::GameMain::UI()) {
    for (const auto& [number, page] : MainTaskProcedureDic) ui->DestroyUI(page);
  }
  if (auto* audio = OrvoFramework::GameMain::Audio()) {
    audio->StopBackgroundMusic();
    audio->StopSingleSound();
    audio->StopAllMultipleSound();
  }
  TimeToolkit::ClearAllTimer();
  CurrentProcedure = DefaultProcedure;
  ++musicTicket_;
}

TaskNavigatorBase::PageType TaskNavigatorBase::CurrentPage() const {
  auto it = MainTaskProcedureDic.find(CurrentProcedure);
  return it == MainTaskProcedureDic.end() ? nullptr : it->second;
}

bool TaskNavigatorBase::IsCurrentPageLoading() const {
  auto* ui = OrvoFramework::GameMain::UI();
  PageType page = CurrentPage();
  if (ui == nullptr || page == nullptr) return false;
  auto* manager = dynamic_cast<OrvoFramework::DefaultUIManager*>(ui->Manager());
  return manager != nullptr && manager->IsLoading(page);
}

void TaskNavigatorBase::EnterProcedure() {
  if (PageType page = CurrentPage()) {
    if (auto* ui = OrvoFramework::GameMain::UI()) ui->OpenUI(page, {});
    if (config_.refreshOnEnter) RefreshLeftAndRightBtnActive();
    PlayCurrentMusic();
  }
  OnProcedureEntered();
}

void TaskNavigatorBase::BtnNextClicked() {
  // A second press while the page is still loading would skip it.
  if (IsCurrentPageLoading()) return;
  if (IsLastProcedure()) {
    if (ended_) return;
    ended_ = true;
    OrvoGameManager::Instance().SubTaskOver();
    return;
  }
  NextPage();
}

void TaskNavigatorBase::NextPage() {
  if (IsCurrentPageLoading() || IsLastProcedure()) return;
  CloseCurPage();
  CurrentProcedure = NextNumber();
  OpenCurPage();
  RefreshLeftAndRightBtnActive();
  OnPageMoved();
}

void TaskNavigatorBase::BtnPreClicked() {
  if (IsFristProcedure() || IsCurrentPageLoading()) return;
  CloseCurPage();
  CurrentProcedure = PreviousNumber();
  OpenCurPage();
  RefreshLeftAndRightBtnActive();
  OnPageMoved();
}

void TaskNavigatorBase::CloseCurPage() {
  PageType page = CurrentPage();
  auto* ui = OrvoFramework::GameMain::UI();
  if (page != nullptr && ui != nullptr) ui->DestroyUI(page);
}

void TaskNavigatorBase::OpenCurPage() {
  PageType page = CurrentPage();
  auto* ui = OrvoFramework::GameMain::UI();
  if (page == nullptr || ui == nullptr) return;
  ui->OpenUI(page, {});
  PlayCurrentMusic();
}

void TaskNavigatorBase::PlayCurrentMusic() {
  ++musicTicket_;
  if (!config_.musicPath) return;
  const uint64_t ticket = musicTicket_;
  engine::Ref<TaskNavigatorBase> self(this);
  StartRoutine(OrvoFramework::GameUtility::GetAudioClipByResources(
      config_.musicPath(CurrentProcedure), [self, ticket](OrvoFramework::GameUtility::AudioClipPtr clip) {
        // A clip that arrives after the child moved on (or the navigator closed) belongs to no page.
        if (!self || self->musicTicket_ != ticket || !clip) return;
        if (auto* audio = OrvoFramework::GameMain::Audio()) audio->PlayBackgroundMusic(clip, true, 1.0f);
      }));
}

void TaskNavigatorBase::RefreshLeftAndRightBtnActive() {
  SetNodeActive("mBtnNext", MayShowNext() && !IsLastProcedure());
  SetNodeActive("mBtnPre", !IsFristProcedure());
}

bool TaskNavigatorBase::IsLastProcedure() const {
  return CurrentProcedure == static_cast<int32_t>(MainTaskProcedureDic.size());
}

bool TaskNavigatorBase::IsFristProcedure() const { return CurrentProcedure == DefaultProcedure; }

void TaskNavigatorBase::ShowUIItem() {
  SetNodeActive("mBtnPre", true);
  SetNodeActive("mBtnNext", !IsLastProcedure());
}

void TaskNavigatorBase::HideUIItem() {
  SetNodeActive("mBtnPre", false);
  SetNodeActive("mBtnNext", false);
}

}  // namespace orvo::kit

