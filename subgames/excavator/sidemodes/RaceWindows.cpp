#include "subgames/excavator/sidemodes/RaceWindows.h"

#include <cmath>

#include "engine/core/TypeBuilder.h"
#include "engine/ui/RectTransform.h"

namespace orvo::excavator {

void DynamicWnd::AddTips(std::string text) {
  std::lock_guard lock(tipsLock_);
  tipsQue_.push_back(std::move(text));
}

void DynamicWnd::Update() {
  if (isTipsShow) return;
  std::string tip;
  {
    std::lock_guard lock(tipsLock_);
    if (tipsQue_.empty()) return;
    tip = std::move(tipsQue_.front());
    tipsQue_.pop_front();
  }
  isTipsShow = true;
  auto* text = txtTips.get();
  if (text != nullptr) {
    text->sceneObject()->SetActive(true);
    text->text = tip;
  }
  float length = 0;
  if (auto* ani = tipsAni.get()) {
    ani->Play();
    length = ani->GetClipLength(kShowClip);
  }
  InvokeLater(length, [this] {
    if (auto* shown = txtTips.get()) shown->sceneObject()->SetActive(false);
    isTipsShow = false;
  });
}

void LoadingWnd::InitWnd() {
  if (auto* bar = imgFG.get()) {
    fgWidth = bar->rectTransform().rect().width;
    bar->SetFillAmount(0);
  }
  if (auto* text = txtTips.get()) text->text = "这是一条游戏Tips";
  if (auto* text = txtPrg.get()) text->text = "0%";
  if (auto* head = imgPoint.get()) head->rectTransform().SetLocalPosition({-545, 0, 0});
}

void LoadingWnd::SetProgress(float fraction) {
  // The whole percent, not rounded: 0.999 is still 99 %.
  if (auto* text = txtPrg.get()) text->text = std::to_string(static_cast<int>(std::floor(fraction * 100.0f))) + "%";
  if (auto* bar = imgFG.get()) bar->SetFillAmount(fraction);
  if (auto* head = imgPoint.get()) head->rectTransform().SetAnchoredPosition({fgWidth * fraction - fgWidth * 0.5f, 0});
}

}  // namespace orvo::excavator

ENGINE_REGISTER_TYPE(orvo::excavator::DynamicWnd, "DynamicWnd") {
  using M = orvo::excavator::DynamicWnd;
  t.Base<engine::Behaviour>();
  t.Field("tipsAni", &M::tipsAni);
  t.Field("txtTips", &M::txtTips);
  t.Field("isTipsShow", &M::isTipsShow);
}

ENGINE_REGISTER_TYPE(orvo::excavator::LoadingWnd, "LoadingWnd") {
  using M = orvo::excavator::LoadingWnd;
  t.Base<engine::Behaviour>();
  t.Field("txtTips", &M::txtTips);
  t.Field("imgFG", &M::imgFG);
  t.Field("imgPoint", &M::imgPoint);
  t.Field("txtPrg", &M::txtPrg);
  t.Field("fgWidth", &M::fgWidth);
}
