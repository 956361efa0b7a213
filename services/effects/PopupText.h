#pragma once
// Floating number labels (damage numbers) that rise, scale and fade along curves of a configuration
// asset, in three styles. The host makes and hides the label objects through two callbacks.
#include <functional>
#include <memory>
#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/math/Math.h"
#include "foundation/runtime/BehaviourSingleton.h"

namespace engine {
class Transform;
}
namespace engine::ui {
class Canvas;
class CanvasGroup;
class Text;
}  // namespace engine::ui

namespace Dox44::PopupText {

enum class ViewType { Normal = 0, CritPhysic = 1, CritMagic = 2 };

// One style's look and motion. A curve without keys counts as not set.
class DX44PopupTextAssetConfig : public engine::ConfigAsset {
 public:
  engine::Color FontColor;
  int FontSize = 14;
  engine::anim::AnimationCurve ScaleCurve;
  engine::anim::AnimationCurve VertialCurve;
  engine::anim::AnimationCurve HorizontalCurve;
  engine::anim::AnimationCurve AlphaCurve;
  std::string Icon;  // not read

  bool HasScaleCurve() const { return ScaleCurve.length() > 0; }
  // Time of the scale curve's last key; throws "ScaleCurve is null." without one.
  float EndTime() const;
  float EvaluateScale(float t) const;
  float EvaluateVertical(float t) const;
  float EvaluateHorizontal(float t) const;
  float EvaluateAlpha(float t) const;
};

class DX44PopupTextConfigGroup : public engine::ConfigAsset {
 public:
  std::shared_ptr<DX44PopupTextAssetConfig> NormalHeart;
  std::shared_ptr<DX44PopupTextAssetConfig> CritPhysicHeart;
  std::shared_ptr<DX44PopupTextAssetConfig> CritMagicHeart;

  const std::shared_ptr<DX44PopupTextAssetConfig>& GetByType(ViewType type) const;
};

struct DX44PopupTextViewData {
  std::shared_ptr<DX44PopupTextAssetConfig> ConfigData;
  ViewType Type = ViewType::Normal;
  engine::Vec3 Position{0, 0, 0};
  bool IsLeft = false;
  int DamageValue = 0;

  DX44PopupTextViewData(engine::Vec3 position, bool isLeft, std::shared_ptr<DX44PopupTextAssetConfig> config,
                        ViewType type)
      : ConfigData(std::move(config)), Type(type), Position(position), IsLeft(isLeft) {}
  void SetDamageValue(int value) { DamageValue = value; }
};

class DX44PopupTextSubPanel : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Text> _text;

  // Shows the value as decimal text in the style's colour and size, and switches the panel on.
  void Show(int value, const DX44PopupTextAssetConfig& config);
};

class DX44PopupTextView : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> _moveTransform;
  engine::Ref<engine::ui::Canvas> _canvas;
  engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
  float _commonTextScale = 1;
  engine::Vec2 _horizontalRandRange{0, 0};  // minimum, maximum
  engine::Vec2 _verticalRandRange{0, 0};
  float _startPosOffsetLength = 0.3f;
  engine::Ref<DX44PopupTextSubPanel> _normalPanel;
  engine::Ref<DX44PopupTextSubPanel> _critPhysicPanel;
  engine::Ref<DX44PopupTextSubPanel> _critMagicPanel;

  // Sorting order of the view shown last, for the whole run: each new view draws above the others.
  static int SortingOrderHere() { return _sortingOrderHere; }
  // The scale a damage value starts at.
  static float InitialScaleFor(int damage, float commonScale);

  void Show(const DX44PopupTextViewData& data);
  void Hide();
  void Update() override;

  float elapseTime() const { return _elapseTime; }
  float initialScale() const { return _initialScale; }
  engine::Vec3 startPosition() const { return _startPosition; }
  float horizontalRandPos() const { return _horizontalRandPos; }

 private:
  float _elapseTime = 0;
  float _initialScale = 1;
  engine::Vec3 _startPosition{0, 0, 0};
  float _horizontalRandPos = 1;
  float _verticalRandPos = 1;
  std::shared_ptr<DX44PopupTextAssetConfig> _assetConfig;
  static inline int _sortingOrderHere = 0;
};

class DX44PopupTextManager : public Dox44::Utils::BehaviourSingleton<DX44PopupTextManager> {
 public:
  using ViewCallback = std::function<void(DX44PopupTextView*)>;
  // Given a continuation, the host makes or takes a view and passes it on.
  std::function<void(ViewCallback)> CreatePopupViewFunc;
  // The host hides or takes back a view.
  ViewCallback HidePopupViewFunc;
  std::string _configGroupLocator;  // not read

  void SetDelegate(std::function<void(ViewCallback)> funcCreate, ViewCallback funcHide);
  // Starts loading the style table from the default package.
  void Init();
  void ShowText(int damage, engine::Vec3 position, ViewType type, bool isLeft);

  const std::shared_ptr<DX44PopupTextConfigGroup>& configGroup() const { return _configGroup; }

 private:
  engine::Routine LoadConfigGroup();
  std::shared_ptr<DX44PopupTextConfigGroup> _configGroup;
};

}  // namespace Dox44::PopupText
