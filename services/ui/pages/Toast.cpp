#include "services/ui/pages/Toast.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/ui/forms/UIForm.h"
#include "services/ui/manager/UIManager.h"

namespace UI::Framework {

void Toast::OnInit(const std::any& userData) {
  UIFormLogic::OnInit(userData);
  if (engine::ui::Text* label = text.get()) label->text.clear();
  _stayTime = 0;
}

void Toast::OnOpen(const std::any& userData) {
  UIFormLogic::OnOpen(userData);
  if (const auto* data = std::any_cast<ToastData>(&userData)) {
    if (engine::ui::Text* label = text.get()) label->text = data->text;
    _stayTime = data->time;
  }
  auto* rect = dynamic_cast<engine::ui::RectTransform*>(&transform());
  if (!rect) return;
  auto& tweens = engine::tween::TweenSystem::Manager();
  engine::tween::Sequence& show = tweens.CreateSequence();
  show.Append(engine::tween::AnchorMoveY(*rect, ShownY, SlideSeconds).SetEase(engine::tween::Ease::OutQuad));
  show.AppendInterval(_stayTime);
  show.Append(engine::tween::AnchorMoveY(*rect, 0.0f, SlideSeconds).SetEase(engine::tween::Ease::InQuad));
  show.AppendInterval(TailSeconds);
  show.AppendCallback([self = engine::Ref<Toast>(this)] {
    Toast* toast = self.get();
    if (!toast) return;
    UIForm* form = toast->GetUIForm();
    UIManager* manager = UIManager::Instance();
    if (form && manager && manager->IsValidUIForm(form)) manager->CloseUIForm(form, true, std::any{});
  });
  show.SetTarget(this, [self = engine::Ref<Toast>(this)] { return static_cast<bool>(self); });
  _showAnim = show;
}

void Toast::OnClose(bool isShutdown, const std::any& userData) {
  UIFormLogic::OnClose(isShutdown, userData);
  // A toast closed early must not close itself once more when its show would have ended.
  if (_showAnim.IsActive() && !_showAnim.IsComplete()) _showAnim.Kill(false);
  _showAnim = {};
}

void Toast::OnPause() {
  SetVisible(false);
  _showAnim.Pause();
}

void Toast::OnResume() {
  SetVisible(true);
  _showAnim.Play();
}

void Toast::OnCover() {
  UIFormLogic::OnCover();
  _showAnim.Pause();
}

void Toast::OnReveal() {
  UIFormLogic::OnReveal();
  _showAnim.Play();
}

}  // namespace UI::Framework

ENGINE_REGISTER_TYPE(UI::Framework::Toast, "UI.Framework.Toast") {
  t.Base<UI::Framework::UIFormLogic>();
  t.Field("text", &UI::Framework::Toast::text);
}
