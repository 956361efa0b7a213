#pragma once
// The racer's small windows: the tip strip, which shows queued tips one after another (queued from any
// thread), and the loading bar.
#include <deque>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/anim/Animation.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace orvo::excavator {

class DynamicWnd : public engine::Behaviour {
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

class LoadingWnd : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Text> txtTips;
  engine::Ref<engine::ui::Image> imgFG;
  engine::Ref<engine::ui::Image> imgPoint;
  engine::Ref<engine::ui::Text> txtPrg;
  float fgWidth = 0;

  void InitWnd();
  void SetProgress(float fraction);
};

}  // namespace orvo::excavator
