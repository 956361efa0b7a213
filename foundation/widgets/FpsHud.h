#pragma once
// Frame-rate display: counts frames over half-second periods of real time and shows "<n> FPS" in a
// text, green at 30 frames per second or more, yellow below. The measured rate and the shown line stay
// readable as state; nothing is logged per frame.
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine::ui {
class Text;
}

namespace Dox44::Utils {

class FpsHud : public engine::Behaviour {
 public:
  static constexpr float kMeasurePeriod = 0.5f;
  static constexpr int kGreenFrom = 30;

  engine::Ref<engine::ui::Text> _text;

  // Switches the scene's hud on or off; nothing when the scene has none.
  static void CommandOpenFPS(bool isOpen);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  int currentFps() const { return m_CurrentFps; }
  // The last line shown ("" before the first period ends), also kept when no text is set.
  const std::string& shownText() const { return shown_; }
  const engine::Color& shownColor() const { return color_; }

 private:
  void ShowText(bool visible);

  int m_FpsAccumulator = 0;
  float m_FpsNextPeriod = 0.0f;
  int m_CurrentFps = 0;
  std::string shown_;
  engine::Color color_ = engine::Color::Yellow();
};

}  // namespace Dox44::Utils
