/*
 * Adapts rectangles to the screen when their components are enabled, with the size and safe area
 * asked from the engine at each call. The device class is the exception: Type keeps it in static
 * state, shared by all users, until the runtime changes or Reset is called. The components write
 * absolute values worked out from their settings and not from the rectangle's current ones, so
 * enabling them again does not add the insets twice.
 */
#include "services/fitting/ScreenSizeFitter.h"

#include "engine/camera/Screen.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/RectTransform.h"

namespace orvo::services {

namespace {
engine::ui::RectTransform* OwnRect(engine::Behaviour& component) {
  auto* rect = dynamic_cast<engine::ui::RectTransform*>(&component.object().transform());
  if (!rect) engine::Log::Warning(component.object().name() + ": screen fitting needs a rect transform");
  return rect;
}
}  // namespace

float ScreenSizeFitter::ScreenWidth() { return static_cast<float>(engine::Screen::width()); }
float ScreenSizeFitter::ScreenHeight() { return static_cast<float>(engine::Screen::height()); }
float ScreenSizeFitter::SafeAreaLeft() { return engine::Screen::safeArea().xMin(); }
float ScreenSizeFitter::SafeAreaRight() { return engine::Screen::safeArea().xMax(); }
float ScreenSizeFitter::SafeAreaBottom() { return engine::Screen::safeArea().yMin(); }
float ScreenSizeFitter::SafeAreaTop() { return engine::Screen::safeArea().yMax(); }
float ScreenSizeFitter::SafeAreaWidth() { return engine::Screen::safeArea().width; }
float ScreenSizeFitter::SafeAreaHeight() { return engine::Screen::safeArea().height; }

ScreenSizeFitter::DeviceType ScreenSizeFitter::TypeOf(float width, float height) {
  // A screen 1080 wide and 1920 high gives 1.78 and is Other; 1536 by 2048 gives 1.33 and is IPad.
  // In landscape the ratio is below 1, so the answer is IPad.
  return height / width > kTallRatio ? DeviceType::Other : DeviceType::IPad;
}

ScreenSizeFitter::DeviceType ScreenSizeFitter::GetDeviceType() { return TypeOf(ScreenWidth(), ScreenHeight()); }

ScreenSizeFitter::DeviceType ScreenSizeFitter::Type() {
  const void* run = engine::Runtime::TryCurrent();
  // The runtime's address is only compared, never followed; a different one means the kept class
  // belongs to an earlier run.
  if (!_hasInit || run != _run) {
    _type = GetDeviceType();
    _hasInit = true;
    _run = run;
  }
  return _type;
}

void ScreenSizeFitter::Reset() { _hasInit = false; }

void IpadScaler::OnEnable() {
  if (ScreenSizeFitter::Type() != ScreenSizeFitter::DeviceType::IPad) return;
  // Any transform scales; the rect transform is only looked up for rectangles.
  object().transform().SetLocalScale(engine::Vec3(_scaleTo));
}

void SafeAreaFitSize::OnEnable() {
  engine::ui::RectTransform* rect = OwnRect(*this);
  if (!rect) return;
  const float topInset =
      ScreenSizeFitter::ScreenHeight() - ScreenSizeFitter::SafeAreaBottom() - ScreenSizeFitter::SafeAreaHeight();
  // On a screen 2400 high with a safe area from 60 to 2280, the top inset is 2400 - 60 - 2220 =
  // 120; with _originTop at 20 the top edge moves down by 140.
  rect->SetOffsetMax(engine::Vec2(0, -(topInset + _originTop)));
  rect->SetOffsetMin(engine::Vec2(0, ScreenSizeFitter::SafeAreaBottom() + _originBottom));
}

void SafeAreaFitStretch::OnEnable() {
  engine::ui::RectTransform* rect = OwnRect(*this);
  if (!rect) return;
  const float inset = IsBottom ? ScreenSizeFitter::SafeAreaBottom()
                               : (_addWxStatusBarHeight ? 0.0f : ScreenSizeFitter::ScreenHeight() - ScreenSizeFitter::SafeAreaTop());
  const float height = _originHeight + inset;
  rect->SetSizeDelta(engine::Vec2(0, height));
  // Moving by half the height keeps a rectangle with a centred pivot against its anchored edge
  // while it grows inward: a bottom bar of 100 with an inset of 60 becomes 160 high and sits at
  // 80.
  rect->SetAnchoredPosition(engine::Vec2(0, IsBottom ? height / 2 : -height / 2));
}

void SafeAreaFitStretchAll::Set() {
  engine::ui::RectTransform* rect = OwnRect(*this);
  if (!rect) return;
  // The flag drops the top inset only; the bottom one still applies.
  const float top = _addWxStatusBarHeight ? 0.0f : ScreenSizeFitter::ScreenHeight() - ScreenSizeFitter::SafeAreaTop();
  rect->SetOffsetMin(engine::Vec2(0, ScreenSizeFitter::SafeAreaBottom()));
  rect->SetOffsetMax(engine::Vec2(0, -top));
}

}  // namespace orvo::services

using namespace orvo::services;

ENGINE_REGISTER_TYPE(IpadScaler, "IpadScaler") {
  t.Base<engine::Behaviour>();
  t.Field("_scaleTo", &IpadScaler::_scaleTo);
}
ENGINE_REGISTER_TYPE(SafeAreaFitSize, "SafeAreaFitSize") {
  t.Base<engine::Behaviour>();
  t.Field("_originTop", &SafeAreaFitSize::_originTop);
  t.Field("_originBottom", &SafeAreaFitSize::_originBottom);
}
ENGINE_REGISTER_TYPE(SafeAreaFitStretch, "SafeAreaFitStretch") {
  t.Base<engine::Behaviour>();
  t.Field("IsBottom", &SafeAreaFitStretch::IsBottom);
  t.Field("_addWxStatusBarHeight", &SafeAreaFitStretch::_addWxStatusBarHeight);
  t.Field("_originHeight", &SafeAreaFitStretch::_originHeight);
}
ENGINE_REGISTER_TYPE(SafeAreaFitStretchAll, "SafeAreaFitStretchAll") {
  t.Base<engine::Behaviour>();
  t.Field("_addWxStatusBarHeight", &SafeAreaFitStretchAll::_addWxStatusBarHeight);
}
