/*
 * Turns a request for a floating number into a view that animates itself. ShowText picks the style
 * for the hit type and asks the host's create callback for a view; the view's Show sets the start
 * values, and Update then moves, scales and fades it until the scale curve ends. Hide passes the
 * view to the host's other callback or, without one, deactivates it. Requests are dropped until
 * SetDelegate has supplied a create callback and the routine started by Init has loaded the
 * styles.
 */
#include "services/effects/PopupText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "engine/anim/FieldTraits.h"
#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "services/config/ConfigAssetAddress.h"

namespace Dox44::PopupText {

// ---- configuration ----

float DX44PopupTextAssetConfig::EndTime() const {
  if (!HasScaleCurve()) throw std::logic_error("ScaleCurve is null.");
  return ScaleCurve.keys().back().time;
}

float DX44PopupTextAssetConfig::EvaluateScale(float t) const { return HasScaleCurve() ? ScaleCurve.Evaluate(t) : 0.0f; }

float DX44PopupTextAssetConfig::EvaluateVertical(float t) const { return VertialCurve.Evaluate(t); }

float DX44PopupTextAssetConfig::EvaluateHorizontal(float t) const {
  return HasScaleCurve() ? HorizontalCurve.Evaluate(t) : VertialCurve.Evaluate(t);
}

float DX44PopupTextAssetConfig::EvaluateAlpha(float t) const {
  const float alpha = AlphaCurve.Evaluate(t);
  return HasScaleCurve() ? alpha : std::clamp(alpha, 0.0f, 1.0f);
}

const std::shared_ptr<DX44PopupTextAssetConfig>& DX44PopupTextConfigGroup::GetByType(ViewType type) const {
  // The default branch serves Normal and also a value outside the enum, so there is a member to
  // refer to in each case.
  switch (type) {
    case ViewType::CritPhysic: return CritPhysicHeart;
    case ViewType::CritMagic: return CritMagicHeart;
    default: return NormalHeart;
  }
}

// ---- views ----

void DX44PopupTextSubPanel::Show(int value, const DX44PopupTextAssetConfig& config) {
  if (engine::ui::Text* label = _text.get()) {
    label->text = std::to_string(value);
    label->color = config.FontColor;
    label->fontSize = config.FontSize;
  }
  object().SetActive(true);
}

float DX44PopupTextView::InitialScaleFor(int damage, float commonScale) {
  // The logarithm of 0 is minus infinity, so zero takes the common scale, and does so without the
  // clamp below.
  if (damage == 0) return commonScale;
  // A negative value (a heal shown as a loss) scales by its size rather than giving no number at all.
  const float scale = 0.35f * std::log10(static_cast<float>(std::abs(static_cast<long long>(damage)))) + 1.0f;
  // The scale grows by 0.35 for each factor of ten: 1 gives 1.0, 10 gives 1.35, and 100 would give
  // 1.7 but is held at 1.4, a limit reached from 14 up. Widening to long long first keeps the
  // absolute value of the smallest int from overflowing.
  return std::clamp(scale, 0.5f, 1.4f);
}

void DX44PopupTextView::Show(const DX44PopupTextViewData& data) {
  _assetConfig = data.ConfigData;
  _elapseTime = 0;
  _initialScale = InitialScaleFor(data.DamageValue, _commonTextScale);
  // The counter is static and grows with each Show, so a reused view also moves in front of those
  // shown earlier.
  ++_sortingOrderHere;
  if (_canvas) _canvas->sortingOrder = _sortingOrderHere;

  if (_moveTransform) _moveTransform->SetPosition(data.Position);
  _horizontalRandPos = engine::Random::Range(_horizontalRandRange.x, _horizontalRandRange.y);
  // The drawn amount is the factor for the horizontal curve. A left label keeps its sign and the
  // other side flips it: a draw of 1.5 becomes -1.5 when IsLeft is false.
  if (!data.IsLeft) _horizontalRandPos = -_horizontalRandPos;
  _verticalRandPos = engine::Random::Range(_verticalRandRange.x, _verticalRandRange.y);

  engine::Vec3 offset(engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f), 0.0f);
  const float length = glm::length(offset);
  // Bringing the random vector to length 1 puts the start on a circle of radius
  // _startPosOffsetLength, so numbers for the same spot do not all start on one point: (0.3, 0.4)
  // becomes (0.6, 0.8) and, with a radius of 0.3, an offset of (0.18, 0.24). A vector too short to
  // divide by gives no offset.
  offset = length > 1e-5f ? offset / length : engine::Vec3(0);
  _startPosition = data.Position + _startPosOffsetLength * offset;

  // A view can be shown again with another type, so the panel of the last showing must go off
  // before one is chosen.
  for (DX44PopupTextSubPanel* panel : {_normalPanel.get(), _critPhysicPanel.get(), _critMagicPanel.get()})
    if (panel) panel->object().SetActive(false);
  DX44PopupTextSubPanel* shown = nullptr;
  switch (data.Type) {
    case ViewType::Normal: shown = _normalPanel.get(); break;
    case ViewType::CritPhysic: shown = _critPhysicPanel.get(); break;
    case ViewType::CritMagic: shown = _critMagicPanel.get(); break;
  }
  if (shown && _assetConfig) shown->Show(data.DamageValue, *_assetConfig);
}

void DX44PopupTextView::Update() {
  if (!_assetConfig) return;
  const DX44PopupTextAssetConfig& config = *_assetConfig;
  _elapseTime += engine::Time::deltaTime();
  const float t = _elapseTime;
  if (_moveTransform)
    _moveTransform->SetPosition(engine::Vec3(_startPosition.x + config.EvaluateHorizontal(t) * _horizontalRandPos,
                                             _startPosition.y + config.EvaluateVertical(t) * _verticalRandPos,
                                             _startPosition.z));
  // The scale curve holds a change around 1, so a value of 0 leaves the initial scale as it is:
  // 0.2 with an initial scale of 1.35 gives 1.2 * 1.35 = 1.62.
  const float scale = (config.HasScaleCurve() ? config.ScaleCurve.Evaluate(t) + 1.0f : 1.0f) * _initialScale;
  if (_moveTransform) _moveTransform->SetLocalScale(engine::Vec3(scale));
  if (_canvasGroup) _canvasGroup->alpha = config.EvaluateAlpha(t);
  if (!config.HasScaleCurve()) {
    // Without its scale curve a style has no end: hide the label now instead of failing every frame.
    engine::Log::Error(object().name() + ": popup number style has no ScaleCurve; hidden");
    // Hide drops the view's hold on the style that config refers to, so config must not be read
    // after it. Returning here also keeps EndTime from throwing.
    Hide();
    return;
  }
  // The scale curve alone sets the lifetime; keys of the other curves after its end are not
  // played. A frame exactly at the end time is still shown.
  if (_elapseTime > config.EndTime()) Hide();
}

void DX44PopupTextView::Hide() {
  _assetConfig.reset();  // a hidden view stops moving until it is shown again
  DX44PopupTextManager* manager = DX44PopupTextManager::IsInited() ? DX44PopupTextManager::Instance() : nullptr;
  if (manager && manager->HidePopupViewFunc) {
    manager->HidePopupViewFunc(this);
    return;
  }
  object().SetActive(false);
}

// ---- manager ----

void DX44PopupTextManager::SetDelegate(std::function<void(ViewCallback)> funcCreate, ViewCallback funcHide) {
  CreatePopupViewFunc = std::move(funcCreate);
  HidePopupViewFunc = std::move(funcHide);
}

void DX44PopupTextManager::Init() { StartRoutine(LoadConfigGroup()); }

engine::Routine DX44PopupTextManager::LoadConfigGroup() {
  // The load may outlast the manager, so the routine keeps a checked reference and goes through
  // self after the wait.
  engine::Ref<DX44PopupTextManager> self(this);
  const std::string address = Dox44::Utils::ConfigAssetAddress::PackageAddress(typeid(DX44PopupTextConfigGroup));
  auto handle = engine::assets::AssetSystem::Current().LoadAssetAsync<DX44PopupTextConfigGroup>(address);
  co_await handle;
  if (!self) co_return;
  auto group = handle->GetAsset<DX44PopupTextConfigGroup>();
  if (!group) {
    engine::Log::Error("popup number styles cannot be loaded from '" + address + "': " + handle->error());
    co_return;
  }
  self->_configGroup = std::move(group);
}

void DX44PopupTextManager::ShowText(int damage, engine::Vec3 position, ViewType type, bool isLeft) {
  if (!CreatePopupViewFunc || !_configGroup) {
    engine::Log::Warning("popup number " + std::to_string(damage) + " not shown: " +
                         (!CreatePopupViewFunc ? "no view factory set" : "styles not loaded yet"));
    return;
  }
  // The continuation holds copies of the request, since the host may call it after ShowText has
  // returned; the shared pointer keeps the style alive until then.
  std::shared_ptr<DX44PopupTextAssetConfig> config = _configGroup->GetByType(type);
  CreatePopupViewFunc([config, damage, position, type, isLeft](DX44PopupTextView* view) {
    if (!view) return;
    DX44PopupTextViewData data(position, isLeft, config, type);
    data.SetDamageValue(damage);
    view->Show(data);
  });
}

}  // namespace Dox44::PopupText

using namespace Dox44::PopupText;

ENGINE_REGISTER_TYPE(DX44PopupTextAssetConfig, "DX44PopupTextAssetConfig") {
  t.Base<engine::ConfigAsset>();
  t.Field("FontColor", &DX44PopupTextAssetConfig::FontColor);
  t.Field("FontSize", &DX44PopupTextAssetConfig::FontSize);
  t.Field("ScaleCurve", &DX44PopupTextAssetConfig::ScaleCurve);
  t.Field("VertialCurve", &DX44PopupTextAssetConfig::VertialCurve);
  t.Field("HorizontalCurve", &DX44PopupTextAssetConfig::HorizontalCurve);
  t.Field("AlphaCurve", &DX44PopupTextAssetConfig::AlphaCurve);
  t.Field("Icon", &DX44PopupTextAssetConfig::Icon);
}
ENGINE_REGISTER_TYPE(DX44PopupTextConfigGroup, "DX44PopupTextConfigGroup") {
  t.Base<engine::ConfigAsset>();
  t.Field("NormalHeart", &DX44PopupTextConfigGroup::NormalHeart);
  t.Field("CritPhysicHeart", &DX44PopupTextConfigGroup::CritPhysicHeart);
  t.Field("CritMagicHeart", &DX44PopupTextConfigGroup::CritMagicHeart);
}
ENGINE_REGISTER_TYPE(DX44PopupTextSubPanel, "DX44PopupTextSubPanel") {
  t.Base<engine::Behaviour>();
  t.Field("_text", &DX44PopupTextSubPanel::_text);
}
// The running state, such as the elapsed time and start position, is not registered, because Show
// sets it afresh.
ENGINE_REGISTER_TYPE(DX44PopupTextView, "DX44PopupTextView") {
  t.Base<engine::Behaviour>();
  t.Field("_moveTransform", &DX44PopupTextView::_moveTransform);
  t.Field("_canvas", &DX44PopupTextView::_canvas);
  t.Field("_canvasGroup", &DX44PopupTextView::_canvasGroup);
  t.Field("_commonTextScale", &DX44PopupTextView::_commonTextScale);
  t.Field("_horizontalRandRange", &DX44PopupTextView::_horizontalRandRange);
  t.Field("_verticalRandRange", &DX44PopupTextView::_verticalRandRange);
  t.Field("_startPosOffsetLength", &DX44PopupTextView::_startPosOffsetLength);
  t.Field("_normalPanel", &DX44PopupTextView::_normalPanel);
  t.Field("_critPhysicPanel", &DX44PopupTextView::_critPhysicPanel);
  t.Field("_critMagicPanel", &DX44PopupTextView::_critMagicPanel);
}
ENGINE_REGISTER_TYPE(DX44PopupTextManager, "DX44PopupTextManager") {
  t.Base<engine::Behaviour>();
  t.Field("_configGroupLocator", &DX44PopupTextManager::_configGroupLocator);
}
