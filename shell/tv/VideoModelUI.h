#pragma once
// The two views of the television corner. Both show play or pause, follow the video with the slider and
// its time label, and seek when a drag of the slider ends.
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/ui/EventInterfaces.h"
#include "shell/tv/MainTVUI.h"

namespace orvo::shell {

// Tells its listeners about drags on the slider it sits beside.
class SliderDragNotifier : public engine::Behaviour, public engine::ui::IDragHandler, public engine::ui::IEndDragHandler {
 public:
  engine::MulticastDelegate<void()> onDrag;
  engine::MulticastDelegate<void()> onEndDrag;
  void OnDrag(engine::ui::PointerEventData&) override { onDrag.Invoke(); }
  void OnEndDrag(engine::ui::PointerEventData&) override { onEndDrag.Invoke(); }
};

class VideoModelUIBase : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Button> mPlayBtn;
  engine::Ref<engine::ui::Button> mPauseBtn;
  engine::Ref<engine::ui::Slider> slider;
  engine::Ref<engine::ui::Text> sliderTime;
  engine::Ref<MainTVUI> mainWindow;
  bool IsDragging = false;

  void Awake() override;
  void Update() override;

  void SetPlayBtnShow();
  void SetPauseVideo(bool isPause);
  void OnDragEvent();
  void OnEndDragEvent();

 protected:
  virtual void WireButtons();
};

class VideoNormalModelUI : public VideoModelUIBase {
 public:
  engine::Ref<engine::ui::Button> fullScreenBtn;
  engine::Ref<engine::ui::Button> leftBtn;
  engine::Ref<engine::ui::Button> rightBtn;
  engine::Ref<engine::ui::Button> type1Btn;
  engine::Ref<engine::ui::Button> type2Btn;
  engine::Ref<engine::ui::Button> type3Btn;
  engine::Ref<engine::ui::Button> type4Btn;
  int Index = 0;

  void SwitchVideoByType(VideoType type);
  // 1 next, 0 previous, anything else the current video again.
  void SwitchVideo(int direction);

 protected:
  void WireButtons() override;
};

class VideoFulllModelUI : public VideoModelUIBase {
 public:
  engine::Ref<engine::ui::Button> revertBtn;

 protected:
  void WireButtons() override;
};

}  // namespace orvo::shell
