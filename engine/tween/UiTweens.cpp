/*
 * Builds tweens that take a property of a UI or audio component to a given end. The property
 * functions pass a Ref to the component, a getter and a setter to To or FadeAlpha; their lambdas
 * get the component as an argument and capture nothing. TypeText instead creates a TextTween on
 * the current manager and binds it to the text itself.
 */
#include "engine/tween/UiTweens.h"

#include "engine/audio/AudioSource.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/tween/TextTween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::tween {

Tween& ColorTo(ui::Graphic& target, Color end, double duration) {
  return To<Color>(
      Ref<ui::Graphic>(&target), [](ui::Graphic& g) { return g.color; },
      [](ui::Graphic& g, Color c) { g.color = c; }, end, duration);
}

Tween& FadeTo(ui::Graphic& target, float endAlpha, double duration) {
  return FadeAlpha(
      Ref<ui::Graphic>(&target), [](ui::Graphic& g) { return g.color; },
      [](ui::Graphic& g, Color c) { g.color = c; }, endAlpha, duration);
}

Tween& FadeTo(ui::CanvasGroup& target, float endAlpha, double duration) {
  return To<float>(
      Ref<ui::CanvasGroup>(&target), [](ui::CanvasGroup& g) { return g.alpha; },
      [](ui::CanvasGroup& g, float a) { g.alpha = a; }, endAlpha, duration);
}

Tween& FillTo(ui::Image& target, float endAmount, double duration) {
  return To<float>(
      Ref<ui::Image>(&target), [](ui::Image& i) { return i.fillAmount(); },
      [](ui::Image& i, float v) { i.SetFillAmount(v); }, endAmount, duration);
}

Tween& AnchorMove(ui::RectTransform& target, Vec2 end, double duration) {
  return To<Vec2>(
      Ref<ui::RectTransform>(&target), [](ui::RectTransform& r) { return r.anchoredPosition(); },
      [](ui::RectTransform& r, Vec2 v) { r.SetAnchoredPosition(v); }, end, duration);
}

Tween& AnchorMoveX(ui::RectTransform& target, float end, double duration) {
  // The setter reads the current y at each write instead of keeping the one from the start, so an
  // AnchorMoveY running at the same time is not undone.
  return To<float>(
      Ref<ui::RectTransform>(&target), [](ui::RectTransform& r) { return r.anchoredPosition().x; },
      [](ui::RectTransform& r, float x) { r.SetAnchoredPosition({x, r.anchoredPosition().y}); }, end, duration);
}

Tween& AnchorMoveY(ui::RectTransform& target, float end, double duration) {
  // Mirror of AnchorMoveX: with x just moved to 30 by another tween, writing y = -60 gives (30,
  // -60).
  return To<float>(
      Ref<ui::RectTransform>(&target), [](ui::RectTransform& r) { return r.anchoredPosition().y; },
      [](ui::RectTransform& r, float y) { r.SetAnchoredPosition({r.anchoredPosition().x, y}); }, end, duration);
}

Tween& SizeTo(ui::RectTransform& target, Vec2 end, double duration) {
  return To<Vec2>(
      Ref<ui::RectTransform>(&target), [](ui::RectTransform& r) { return r.sizeDelta(); },
      [](ui::RectTransform& r, Vec2 v) { r.SetSizeDelta(v); }, end, duration);
}

Tween& TypeText(ui::Text& target, std::string end, double duration, bool richText) {
  Ref<ui::Text> ref(&target);
  // The tween calls this on later frames, so it holds a Ref and tests it before each write instead
  // of capturing the text by reference.
  auto write = [ref](const std::string& shown) {
    if (ref) ref->text = shown;
  };
  // The two flags are combined once, here, so changing supportRichText later does not alter a
  // tween already created.
  Tween& tween = TweenSystem::Manager().Create<TextTween>(std::move(write), std::move(end),
                                                          richText && target.supportRichText, duration);
  // Create is given only a write function, not the target, so the tie to the text comes from
  // BindTo.
  return BindTo(tween, &target);
}

Tween& VolumeTo(audio::AudioSource& target, float end, double duration) {
  return To<float>(
      Ref<audio::AudioSource>(&target), [](audio::AudioSource& s) { return s.volume(); },
      [](audio::AudioSource& s, float v) { s.SetVolume(v); }, end, duration);
}

}  // namespace engine::tween
