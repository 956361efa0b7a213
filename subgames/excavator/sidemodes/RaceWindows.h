#pragma once
// The racer's small windows: their common root (shown and hidden with their set-up and tidy-up, and the
// show/hide and text helpers), the tip strip, which shows queued tips one after another (queued from any
// thread), and the loading bar.
#include <deque>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/anim/Animation.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace orvo::excavator {

class ResSvc;
class AudioSvc;

class WindowRoot : public engine::Behaviour {
 public:
  engine::Ref<ResSvc> resSvc;
  engine::Ref<AudioSvc> audioSvc;

  // Takes the services.
  virtual void InitWnd();
  virtual void ClearWnd() {}

  // Shows or hides the window, set up when shown and tidied when hidden.
  void SetWndState(bool active = true);

  static void SetActive(engine::SceneObject* object, bool active = true);
  static void SetActive(engine::Transform* transform, bool active = true);
  static void SetActive(engine::ui::Image* image, bool active = true);
  static void SetActive(engine::ui::Text* text, bool active = true);
  static void SetText(engine::ui::Text* text, const std::string& value);
  static void SetText(engine::ui::Text* text, int value) { SetText(text, std::to_string(value)); }
  // Through the text on the transform's object.
  static void SetText(engine::Transform* transform, const std::string& value);
  static void SetText(engine::Transform* transform, int value) { SetText(transform, std::to_string(value)); }
};

class DynamicWnd : public WindowRoot {
 public:
  static constexpr std::string_view kShowClip = "TipsShowAni";

  engine::Ref<engine::anim::Animation> tipsAni;
  engine::Ref<engine::ui::Text> txtTips;
  bool isTipsShow = false;

  // Safe from any thread.
  void AddTips(std::string text);
  void Update() override;

 private:
  std::mutex tipsLock_;
  std::deque<std::string> tipsQue_;
};

class LoadingWnd : public WindowRoot {
 public:
  engine::Ref<engine::ui::Text> txtTips;
  engine::Ref<engine::ui::Image> imgFG;
  engine::Ref<engine::ui::Image> imgPoint;
  engine::Ref<engine::ui::Text> txtPrg;
  float fgWidth = 0;

  void InitWnd() override;
  void SetProgress(float fraction);
};

}  // namespace orvo::excavator
