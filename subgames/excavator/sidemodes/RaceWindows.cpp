/*
 * Shows and hides the racer's windows, plays queued tips one at a time and draws loading progress.
 * SetWndState drives a window's life: it switches the object and then calls the virtual InitWnd or
 * ClearWnd, so a derived window adds its own set-up there. The static helpers accept null and do
 * nothing with it, which lets windows run with some references unset. Tips pass from AddTips
 * through a locked queue to Update, which holds the next one back until the current one has been
 * hidden.
 */
#include "subgames/excavator/sidemodes/RaceWindows.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/RectTransform.h"
#include "subgames/excavator/sidemodes/RaceServices.h"

namespace orvo::excavator {

void WindowRoot::InitWnd() {
  resSvc = ResSvc::Instance();
  audioSvc = AudioSvc::Instance();
}

// InitWnd runs on every showing, not just the first, so a LoadingWnd starts again from 0% each
// time.
void WindowRoot::SetWndState(bool active) {
  SetActive(sceneObject(), active);
  if (active) {
    InitWnd();
  } else {
    ClearWnd();
  }
}

void WindowRoot::SetActive(engine::SceneObject* object, bool active) {
  if (object != nullptr) object->SetActive(active);
}
void WindowRoot::SetActive(engine::Transform* transform, bool active) {
  if (transform != nullptr) SetActive(transform->sceneObject(), active);
}
void WindowRoot::SetActive(engine::ui::Image* image, bool active) {
  if (image != nullptr) SetActive(image->sceneObject(), active);
}
void WindowRoot::SetActive(engine::ui::Text* text, bool active) {
  if (text != nullptr) SetActive(text->sceneObject(), active);
}
void WindowRoot::SetText(engine::ui::Text* text, const std::string& value) {
  if (text != nullptr) text->text = value;
}
void WindowRoot::SetText(engine::Transform* transform, const std::string& value) {
  // The component found goes through the null-checking overload above.
  if (transform != nullptr) SetText(transform->sceneObject()->GetComponent<engine::ui::Text>(), value);
}

// Only the queue is touched here; the text and animation are left to Update, so a calling thread
// never reaches the scene objects.
void DynamicWnd::AddTips(std::string text) {
  std::lock_guard lock(tipsLock_);
  tipsQue_.push_back(std::move(text));
}

void DynamicWnd::Update() {
  // One tip at a time: the flag stays set until the delayed call below clears it, and later tips
  // wait in the queue in order.
  if (isTipsShow) return;
  std::string tip;
  {
    // The lock covers only taking the tip, so AddTips is not held up while the text and animation
    // are handled.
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
  // The tip stays up for the length of its clip; with no animation the delay is 0 and it is hidden
  // as soon as the delayed call runs.
  float length = 0;
  if (auto* ani = tipsAni.get()) {
    ani->Play();
    length = ani->GetClipLength(kShowClip);
  }
  InvokeLater(length, [this] {
    if (auto* shown = txtTips.get()) shown->sceneObject()->SetActive(false);
    // Cleared even when there is no text to hide, or the queue would never move on.
    isTipsShow = false;
  });
}

void LoadingWnd::InitWnd() {
  WindowRoot::InitWnd();
  if (auto* bar = imgFG.get()) {
    // SetProgress places the head from this width, so InitWnd has to run before it.
    fgWidth = bar->rectTransform().rect().width;
    bar->SetFillAmount(0);
  }
  if (auto* text = txtTips.get()) text->text = "这是一条游戏Tips";
  if (auto* text = txtPrg.get()) text->text = "0%";
  if (auto* head = imgPoint.get()) head->rectTransform().SetLocalPosition({-545, 0, 0});
}

// The fraction runs from 0 to 1 and is not clamped here.
void LoadingWnd::SetProgress(float fraction) {
  // The whole percent, not rounded: 0.999 is still 99 %.
  if (auto* text = txtPrg.get()) text->text = std::to_string(static_cast<int>(std::floor(fraction * 100.0f))) + "%";
  if (auto* bar = imgFG.get()) bar->SetFillAmount(fraction);
  // Position 0 is the middle of the bar: with a width of 1000, a fraction of 0.25 gives 250 - 500
  // = -250, and 1 gives +500.
  if (auto* head = imgPoint.get()) head->rectTransform().SetAnchoredPosition({fgWidth * fraction - fgWidth * 0.5f, 0});
}

}  // namespace orvo::excavator

ENGINE_REGISTER_TYPE(orvo::excavator::WindowRoot, "WindowRoot") {
  using M = orvo::excavator::WindowRoot;
  t.Base<engine::Behaviour>();
  t.Field("resSvc", &M::resSvc);
  t.Field("audioSvc", &M::audioSvc);
  t.Method("SetWndState", &M::SetWndState);
}

ENGINE_REGISTER_TYPE(orvo::excavator::DynamicWnd, "DynamicWnd") {
  using M = orvo::excavator::DynamicWnd;
  t.Base<orvo::excavator::WindowRoot>();
  t.Field("tipsAni", &M::tipsAni);
  t.Field("txtTips", &M::txtTips);
  t.Field("isTipsShow", &M::isTipsShow);
}

ENGINE_REGISTER_TYPE(orvo::excavator::LoadingWnd, "LoadingWnd") {
  using M = orvo::excavator::LoadingWnd;
  t.Base<orvo::excavator::WindowRoot>();
  t.Field("txtTips", &M::txtTips);
  t.Field("imgFG", &M::imgFG);
  t.Field("imgPoint", &M::imgPoint);
  t.Field("txtPrg", &M::txtPrg);
  t.Field("fgWidth", &M::fgWidth);
}
