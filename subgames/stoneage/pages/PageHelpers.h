#pragma once
// What the stone-age page sources share: opening, destroying and switching pages, the data models, the
// single-sound channel, the pointer in a page's rectangle, and the registration of a page class.
#include <any>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/kernel/GameComponentEntry.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/ProcedureComponent.h"
#include "framework/pages/UILogicBase.h"
#include "framework/sound/Sound.h"
#include "subgames/stoneage/pages/StoneAgePages.h"

namespace orvo::stoneage::detail {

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

template <class M>
M* Model() {
  auto* models = OrvoFramework::GameMain::DataModel();
  return models == nullptr ? nullptr : models->GetGlobalControl<M>();
}

inline void PlaySingle(const std::shared_ptr<engine::audio::AudioClip>& clip) {
  if (clip) OrvoFramework::Sound::PlaySingleSound(clip, false, 1.0f);
}

// The pointer in the page's own rectangle (press camera); false when it does not convert.
inline bool PointerInPage(const OrvoFramework::UILogicBase& page, const engine::ui::PointerEventData& eventData,
                          engine::Vec2& point) {
  auto* rect = page.object().GetComponent<engine::ui::RectTransform>();
  return rect != nullptr && engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                                *rect, eventData.position, eventData.pressEventCamera.get(), point);
}

// Whether the first page argument is the bool true.
inline bool FirstArgIsTrue(const OrvoFramework::UIArgs& args) {
  return !args.empty() && args[0].type() == typeid(bool) && std::any_cast<bool>(args[0]);
}

// Registers a page class with its template and layer from the page table.
template <class P>
void RegisterPage(engine::TypeBuilder<P>& t, const std::string& name) {
  t.template Base<OrvoFramework::UILogicBase>();
  for (const auto& page : AllPages()) {
    if (name == page.type) OrvoFramework::UIResource::Register(t.info(), page.address, page.layer);
  }
}

}  // namespace orvo::stoneage::detail
