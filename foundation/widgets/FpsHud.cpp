#include "foundation/widgets/FpsHud.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Text.h"

namespace Dox44::Utils {

void FpsHud::CommandOpenFPS(bool isOpen) {
  if (auto* hud = engine::SceneObject::FindObjectOfType<FpsHud>()) hud->SetEnabled(isOpen);
}

// The engine's font metrics are computed, not rasterised on demand, so the glyphs need no warm-up.
void FpsHud::Awake() { m_FpsNextPeriod = engine::Time::realtimeSinceStartup() + kMeasurePeriod; }

void FpsHud::OnEnable() { ShowText(true); }
void FpsHud::OnDisable() { ShowText(false); }

void FpsHud::ShowText(bool visible) {
  auto* text = _text.get();
  // A text on the hud's own object stays put: hiding it would switch the hud itself off.
  if (!text || &text->object() == &object()) return;
  if (text->object().activeSelf() != visible) text->object().SetActive(visible);
}

void FpsHud::Update() {
  ++m_FpsAccumulator;
  if (engine::Time::realtimeSinceStartup() > m_FpsNextPeriod) {
    m_CurrentFps = static_cast<int>(static_cast<float>(m_FpsAccumulator) / kMeasurePeriod);
    m_FpsAccumulator = 0;
    m_FpsNextPeriod += kMeasurePeriod;
    shown_ = std::to_string(m_CurrentFps) + " FPS";
    if (auto* text = _text.get()) text->text = shown_;
  }
  color_ = m_CurrentFps >= kGreenFrom ? engine::Color::Green() : engine::Color::Yellow();
  if (auto* text = _text.get()) text->color = color_;
}

}  // namespace Dox44::Utils

ENGINE_REGISTER_TYPE(Dox44::Utils::FpsHud, "Dox44.Utils.FpsHud") {
  t.Base<engine::Behaviour>();
  t.Field("_text", &Dox44::Utils::FpsHud::_text);
}
