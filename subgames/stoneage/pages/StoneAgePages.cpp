#include "subgames/stoneage/pages/StoneAgePages.h"

#include "engine/core/TypeBuilder.h"
#include "framework/kernel/GameComponentEntry.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/ProcedureComponent.h"
#include "framework/sound/Sound.h"
#include "subgames/stoneage/models/PVPDataModel.h"
#include "subgames/stoneage/pages/StoneAgeProcedures.h"
#include "subgames/stoneage/shell/HuxGameUtility.h"
#include "subgames/stoneage/shell/TimeToolkit.h"

namespace orvo::stoneage {

namespace {

using OrvoFramework::UIType;

std::string TemplateOf(const std::string& name) { return std::string(kTemplates) + name + ".template"; }

template <class P>
void Open(const OrvoFramework::UIArgs& args = {}) {
  if (auto* ui = OrvoFramework::GameMain::UI()) ui->OpenUI<P>(args);
}

// Destroys each page that is open, in order.
template <class... P>
void DestroyOpen() {
  auto* ui = OrvoFramework::GameMain::UI();
  if (ui == nullptr) return;
  ((ui->GetUI<P>() != nullptr ? ui->DestroyUI<P>() : void()), ...);
}

template <class T>
void SwitchTo() {
  if (auto* procedures = OrvoFramework::GameComponentEntry::GetComponent<OrvoFramework::ProcedureComponent>()) {
    procedures->SwitchProcedure<T>();
  }
}

}  // namespace

const std::vector<PageEntry>& AllPages() {
  static const std::vector<PageEntry> pages = {
      {"StartPage", TemplateOf("StartPage"), UIType::RootUILayer},
      {"StartPage1", TemplateOf("StartPage1"), UIType::RootUILayer},
      {"ContinuePage", TemplateOf("ContinuePage"), UIType::RootUILayer},
      {"HomelandPage", TemplateOf("Homeland/HomelandPage"), UIType::RootUILayer},
      {"GMAddItemPage", TemplateOf("Homeland/GMAddItemPage"), UIType::RootUILayer},
      {"GMAddBagItemPage", TemplateOf("Homeland/GMAddBagItemPage"), UIType::RootUILayer},
      {"HLTaskPage", TemplateOf("Homeland/HLTaskPage"), UIType::PopupUILayer},
      {"HLWinPage", TemplateOf("Homeland/HLWinPage"), UIType::WatchUILayer},
      {"HLToolsPage", TemplateOf("Homeland/HLToolsPage"), UIType::PopupUILayer},
      {"ExchangePage", TemplateOf("Homeland/ExchangePage"), UIType::RootUILayer},
      {"ExchangeRulePage", TemplateOf("Homeland/ExchangeRulePage"), UIType::RootUILayer},
      {"GetBonePage", TemplateOf("Homeland/GetBonePage"), UIType::RootUILayer},
      {"FeedDogPage", TemplateOf("Homeland/FeedDogPage"), UIType::PopupUILayer},
      {"HuntingPage", TemplateOf("Homeland/Hunting/HuntingPage"), UIType::RootUILayer},
      {"PVPSelectPage", TemplateOf("PVP/Select/PVPSelectPage"), UIType::RootUILayer},
      {"PVPMainPage", TemplateOf("PVP/Play/PVPMainPage"), UIType::RootUILayer},
      {"PVPWinPage", TemplateOf("PVP/Win/PVPWinPage"), UIType::PopupUILayer},
      {"PVPExchangePage", TemplateOf("PVP/Exchange/PVPExchangePage"), UIType::PopupUILayer},
  };
  return pages;
}

void StopStartSound() {
  OrvoFramework::Sound::StopBackgroundMusic();
  OrvoFramework::Sound::StopSingleSound();
  OrvoFramework::Sound::StopAllMultipleSound();
  TimeToolkit::ClearAllTimer();
}

void StartPage::OnOpen(const OrvoFramework::UIArgs& args) {
  UILogicBase::OnOpen(args);
  AddButtonClick("mHomelandBtn", [] { SwitchTo<StoneAgeHomelandProcedure>(); });
  AddButtonClick("mPvpBtn", [] { SwitchTo<StoneAgePVPProcedure>(); });
  StartRoutine(PlayMusic());
}

engine::Routine StartPage::PlayMusic() {
  engine::Ref<StartPage> self(this);
  std::function<void(OrvoFramework::HuxGameUtility::AudioClipPtr)> keep = [self](auto clip) {
    if (self) self->bgm = std::move(clip);
  };
  co_await OrvoFramework::HuxGameUtility::GetAudioClipByResources(kStartBgm, std::move(keep));
  if (self && bgm) OrvoFramework::Sound::PlayBackgroundMusic(bgm, true, 1.0f);
}

void StartPage::OnClose() {
  UILogicBase::OnClose();
  StopStartSound();
}

void StartPage1::OnInit() {
  UILogicBase::OnInit();
  StartRoutine(StartMusic());
}

engine::Routine StartPage1::StartMusic() {
  OrvoFramework::HuxGameUtility::AudioClipPtr clip;
  std::function<void(OrvoFramework::HuxGameUtility::AudioClipPtr)> keep = [&clip](auto delivered) {
    clip = std::move(delivered);
  };
  co_await OrvoFramework::HuxGameUtility::GetAudioClipByResources(kStartBgm, std::move(keep));
  // Without a clip the page still hands over after its 20 s.
  if (clip) OrvoFramework::Sound::PlaySingleSound(clip, false, 1.0f);
  co_await engine::Seconds(20.0);
  Open<ContinuePage>();
}

void StartPage1::OnClose() {
  UILogicBase::OnClose();
  StopStartSound();
  CurrentProcedure = DefaultProcedure;
}

void StoneAgeStartProcedure::OnEnter(OrvoFramework::ProcedureBase* last) {
  ProcedureBase::OnEnter(last);
  Open<StartPage>();
}
void StoneAgeStartProcedure::OnLeave(OrvoFramework::ProcedureBase* next) {
  DestroyOpen<StartPage>();
  ProcedureBase::OnLeave(next);
}

void StoneAgeHomelandProcedure::OnEnter(OrvoFramework::ProcedureBase* last) {
  ProcedureBase::OnEnter(last);
  Open<HomelandPage>();
  // The quota overview shows over the homeland and closes itself.
  Open<HLTaskPage>({std::any(true)});
}
void StoneAgeHomelandProcedure::OnLeave(OrvoFramework::ProcedureBase* next) {
  DestroyOpen<HomelandPage, HLTaskPage, HLToolsPage, HuntingPage, ExchangePage, ExchangeRulePage, FeedDogPage,
              HLWinPage>();
  ProcedureBase::OnLeave(next);
}

void StoneAgePVPProcedure::OnEnter(OrvoFramework::ProcedureBase* last) {
  ProcedureBase::OnEnter(last);
  auto* models = OrvoFramework::GameMain::DataModel();
  auto* game = models == nullptr ? nullptr : models->GetGlobalControl<PVPDataModel>();
  // A saved game that cannot be read (damaged, or null) starts a new one.
  if (game != nullptr && !PVPDataModel::IsNewGame() && game->LoadGame()) Open<PVPMainPage>();
  else Open<PVPSelectPage>();
}
void StoneAgePVPProcedure::OnLeave(OrvoFramework::ProcedureBase* next) {
  DestroyOpen<PVPSelectPage, PVPMainPage, PVPWinPage, PVPExchangePage>();
  ProcedureBase::OnLeave(next);
}

}  // namespace orvo::stoneage

namespace S = orvo::stoneage;
namespace {
// Registers a page class with its template and layer from the page table.
template <class P>
void RegisterPage(engine::TypeBuilder<P>& t, const std::string& name) {
  t.template Base<OrvoFramework::UILogicBase>();
  for (const auto& page : S::AllPages()) {
    if (name == page.type) OrvoFramework::UIResource::Register(t.info(), page.address, page.layer);
  }
}
}  // namespace

// One registration per line: the registration macro names its variable by line.
ENGINE_REGISTER_TYPE(S::StartPage, "StartPage") { RegisterPage(t, "StartPage"); }
ENGINE_REGISTER_TYPE(S::StartPage1, "StartPage1") { RegisterPage(t, "StartPage1"); }
ENGINE_REGISTER_TYPE(S::ContinuePage, "ContinuePage") { RegisterPage(t, "ContinuePage"); }
ENGINE_REGISTER_TYPE(S::HomelandPage, "HomelandPage") { RegisterPage(t, "HomelandPage"); }
ENGINE_REGISTER_TYPE(S::GMAddItemPage, "GMAddItemPage") { RegisterPage(t, "GMAddItemPage"); }
ENGINE_REGISTER_TYPE(S::GMAddBagItemPage, "GMAddBagItemPage") { RegisterPage(t, "GMAddBagItemPage"); }
ENGINE_REGISTER_TYPE(S::HLTaskPage, "HLTaskPage") { RegisterPage(t, "HLTaskPage"); }
ENGINE_REGISTER_TYPE(S::HLWinPage, "HLWinPage") { RegisterPage(t, "HLWinPage"); }
ENGINE_REGISTER_TYPE(S::HLToolsPage, "HLToolsPage") { RegisterPage(t, "HLToolsPage"); }
ENGINE_REGISTER_TYPE(S::ExchangePage, "ExchangePage") { RegisterPage(t, "ExchangePage"); }
ENGINE_REGISTER_TYPE(S::ExchangeRulePage, "ExchangeRulePage") { RegisterPage(t, "ExchangeRulePage"); }
ENGINE_REGISTER_TYPE(S::GetBonePage, "GetBonePage") { RegisterPage(t, "GetBonePage"); }
ENGINE_REGISTER_TYPE(S::FeedDogPage, "FeedDogPage") { RegisterPage(t, "FeedDogPage"); }
ENGINE_REGISTER_TYPE(S::HuntingPage, "HuntingPage") { RegisterPage(t, "HuntingPage"); }
ENGINE_REGISTER_TYPE(S::PVPSelectPage, "PVPSelectPage") { RegisterPage(t, "PVPSelectPage"); }
ENGINE_REGISTER_TYPE(S::PVPMainPage, "PVPMainPage") { RegisterPage(t, "PVPMainPage"); }
ENGINE_REGISTER_TYPE(S::PVPWinPage, "PVPWinPage") { RegisterPage(t, "PVPWinPage"); }
ENGINE_REGISTER_TYPE(S::PVPExchangePage, "PVPExchangePage") { RegisterPage(t, "PVPExchangePage"); }
ENGINE_REGISTER_TYPE(S::StoneAgeStartProcedure, "StoneAgeStartProcedure") { t.Base<OrvoFramework::ProcedureBase>(); }
ENGINE_REGISTER_TYPE(S::StoneAgeHomelandProcedure, "StoneAgeHomelandProcedure") { t.Base<OrvoFramework::ProcedureBase>(); }
ENGINE_REGISTER_TYPE(S::StoneAgePVPProcedure, "StoneAgePVPProcedure") { t.Base<OrvoFramework::ProcedureBase>(); }
