#pragma once
// The toast page: a short text that slides in, stays for its time and closes itself. A toast covered
// by a newer one freezes mid-show and goes on from there once it is on top again.
#include <any>
#include <string>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "services/ui/forms/UIFormLogic.h"

namespace engine::ui {
class Text;
}

namespace UI::Framework {

struct ToastData {
  std::string text;
  float time = 2.0f;
};

class Toast : public UIFormLogic {
 public:
  static constexpr float ShownY = 100.0f;
  static constexpr double SlideSeconds = 0.15;
  static constexpr double TailSeconds = 0.1;

  engine::Ref<engine::ui::Text> text;

  float StayTime() const { return _stayTime; }
  bool IsShowing() const { return _showAnim.IsActive() && !_showAnim.IsComplete(); }

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;
  void OnPause() override;
  void OnResume() override;
  void OnCover() override;
  void OnReveal() override;

 private:
  float _stayTime = 0;
  engine::tween::TweenHandle _showAnim;
};

}  // namespace UI::Framework
