/*
 * Connects the buttons and slider of both views to the one MainTVUI they point at. Awake hooks up
 * the slider's drag events and calls the virtual WireButtons, where each view adds its own
 * buttons. While the video plays, Update copies its position to the slider and label; a drag
 * suspends that, and its end turns the slider value into a seek. Whether the video is paused is
 * kept in the television, not in the view, so the two views cannot disagree. A view without a
 * television does nothing.
 */
#include "shell/tv/VideoModelUI.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"

namespace orvo::shell {

void VideoModelUIBase::Awake() {
  if (auto* bar = slider.get()) {
    auto* notifier = bar->GetComponent<SliderDragNotifier>();
    // The notifier has to sit on the slider's own object to hear its drags, so one is added there
    // when the template brings none.
    if (!notifier) notifier = bar->object().AddComponent<SliderDragNotifier>();
    notifier->onDrag.Add(engine::Delegate<void()>::Bind(this, &VideoModelUIBase::OnDragEvent));
    notifier->onEndDrag.Add(engine::Delegate<void()>::Bind(this, &VideoModelUIBase::OnEndDragEvent));
  }
  SetPlayBtnShow();
  WireButtons();
}

void VideoModelUIBase::WireButtons() {
  if (auto* play = mPlayBtn.get())
    play->onClick.AddListener([self = engine::Ref<VideoModelUIBase>(this)] {
      if (self) self->SetPauseVideo(false);
    });
  if (auto* pause = mPauseBtn.get())
    pause->onClick.AddListener([self = engine::Ref<VideoModelUIBase>(this)] {
      if (self) self->SetPauseVideo(true);
    });
}

// Shows the button for the opposite action: play when CurState is 1, pause when it is 0. Call it
// after each change of CurState, as nothing else updates the buttons.
void VideoModelUIBase::SetPlayBtnShow() {
  auto* tv = mainWindow.get();
  if (!tv) return;
  if (auto* play = mPlayBtn.get()) play->object().SetActive(tv->CurState == 1);
  if (auto* pause = mPauseBtn.get()) pause->object().SetActive(tv->CurState == 0);
  tv->RefreshSlider(slider.get());
}

void VideoModelUIBase::SetPauseVideo(bool isPause) {
  auto* tv = mainWindow.get();
  if (!tv) return;
  // Set before SetPlayBtnShow, which reads it to choose the button.
  tv->CurState = isPause ? 1 : 0;
  SetPlayBtnShow();
  if (auto* video = tv->player.get()) {
    if (isPause)
      video->Pause();
    else
      video->Play();
  }
}

void VideoModelUIBase::Update() {
  auto* tv = mainWindow.get();
  if (!tv) return;
  auto* video = tv->player.get();
  // During a drag the bar belongs to the pointer; following the video then would pull the handle
  // back each frame.
  if (video && video->isPlaying() && tv->CurState == 0 && !IsDragging) {
    tv->RefreshSlider(slider.get());
    tv->SetSliderTime(sliderTime.get());
  }
}

void VideoModelUIBase::OnDragEvent() { IsDragging = true; }

void VideoModelUIBase::OnEndDragEvent() {
  // Cleared before the checks below, so an early return cannot leave the bar frozen.
  IsDragging = false;
  auto* tv = mainWindow.get();
  auto* bar = slider.get();
  if (!tv || !bar) return;
  auto* video = tv->player.get();
  // Without a positive length there is nowhere to seek to, and a zero maxValue would divide by
  // zero.
  if (!video || !(video->length() > 0) || !(bar->maxValue > 0)) return;
  // The inverse of RefreshSlider: value 0.25 of maxValue 1 in a 200 s clip seeks to 50 s. Both
  // count the bar from 0.
  video->Seek(video->length() * bar->value() / bar->maxValue);
}

void VideoNormalModelUI::WireButtons() {
  VideoModelUIBase::WireButtons();
  const engine::Ref<VideoNormalModelUI> self(this);
  // The listener outlives this function, so it copies self and the action instead of referring to
  // locals.
  auto wire = [&](const engine::Ref<engine::ui::Button>& button, std::function<void(VideoNormalModelUI&)> action) {
    if (auto* b = button.get())
      b->onClick.AddListener([self, action] {
        if (auto* view = self.get()) action(*view);
      });
  };
  wire(fullScreenBtn, [](VideoNormalModelUI& view) {
    if (auto* tv = view.mainWindow.get()) tv->SetFullWindow(true);
  });
  wire(leftBtn, [](VideoNormalModelUI& view) { view.SwitchVideo(0); });
  wire(rightBtn, [](VideoNormalModelUI& view) { view.SwitchVideo(1); });
  wire(type1Btn, [](VideoNormalModelUI& view) { view.SwitchVideoByType(VideoType::type1); });
  wire(type2Btn, [](VideoNormalModelUI& view) { view.SwitchVideoByType(VideoType::type2); });
  wire(type3Btn, [](VideoNormalModelUI& view) { view.SwitchVideoByType(VideoType::type3); });
  wire(type4Btn, [](VideoNormalModelUI& view) { view.SwitchVideoByType(VideoType::type4); });
}

// Starts another channel in a fresh random order. The current channel, or one without rows, is
// ignored and leaves the clip running.
void VideoNormalModelUI::SwitchVideoByType(VideoType type) {
  auto* tv = mainWindow.get();
  if (!tv || type == tv->VideoType) return;
  auto it = tv->dic.find(type);
  if (it == tv->dic.end() || it->second.empty()) return;
  // Shuffles the television's own list in place, so SwitchVideo later steps through this same
  // order; Index must restart at 0 with it.
  MainTVUI::Shuffle(it->second);
  Index = 0;
  tv->VideoType = type;
  tv->SetVideoUrl(it->second.front().Url);
  if (auto* bar = slider.get()) bar->SetValue(0);
  SetPlayBtnShow();
}

// Steps within the current channel without wrapping: with three rows, next at Index 2 and previous
// at Index 0 do nothing.
void VideoNormalModelUI::SwitchVideo(int direction) {
  auto* tv = mainWindow.get();
  if (!tv) return;
  auto it = tv->dic.find(tv->VideoType);
  if (it == tv->dic.end() || it->second.empty()) return;
  const auto& list = it->second;
  if (direction == 1) {
    if (static_cast<size_t>(Index) + 1 >= list.size()) return;
    ++Index;
  } else if (direction == 0) {
    if (Index <= 0) return;
    --Index;
  }
  // Index lives in the view but the list in the television, so an Index beyond the list falls back
  // to the first row.
  if (Index < 0 || static_cast<size_t>(Index) >= list.size()) Index = 0;
  if (auto* video = tv->player.get()) video->Pause();
  tv->SetVideoUrl(list[static_cast<size_t>(Index)].Url);
  // RefreshSlider moves the bar only while the video plays with a known length, so the old clip's
  // position would linger without this reset.
  if (auto* bar = slider.get()) bar->SetValue(0);
  SetPlayBtnShow();
}

// The base call comes along because the override replaces it; without it, play and pause would not
// respond in full screen.
void VideoFulllModelUI::WireButtons() {
  VideoModelUIBase::WireButtons();
  if (auto* revert = revertBtn.get())
    revert->onClick.AddListener([self = engine::Ref<VideoFulllModelUI>(this)] {
      if (auto* view = self.get())
        if (auto* tv = view->mainWindow.get()) tv->SetFullWindow(false);
    });
}

}  // namespace orvo::shell

namespace {
// Registers the fields both views inherit. Each names engine::Behaviour as its registered base,
// not VideoModelUIBase, so a new shared field has to be added here to reach both.
template <class T>
void DescribeView(engine::TypeBuilder<T>& t) {
  t.Field("mPlayBtn", &T::mPlayBtn);
  t.Field("mPauseBtn", &T::mPauseBtn);
  t.Field("slider", &T::slider);
  t.Field("sliderTime", &T::sliderTime);
  t.Field("mainWindow", &T::mainWindow);
}
}  // namespace

ENGINE_REGISTER_TYPE(orvo::shell::SliderDragNotifier, "SliderDragNotifier") { t.Base<engine::Behaviour>(); }
ENGINE_REGISTER_TYPE(orvo::shell::VideoNormalModelUI, "VideoNormalModelUI") {
  using orvo::shell::VideoNormalModelUI;
  t.Base<engine::Behaviour>();
  DescribeView(t);
  t.Field("fullScreenBtn", &VideoNormalModelUI::fullScreenBtn);
  t.Field("leftBtn", &VideoNormalModelUI::leftBtn);
  t.Field("rightBtn", &VideoNormalModelUI::rightBtn);
  t.Field("type1Btn", &VideoNormalModelUI::type1Btn);
  t.Field("type2Btn", &VideoNormalModelUI::type2Btn);
  t.Field("type3Btn", &VideoNormalModelUI::type3Btn);
  t.Field("type4Btn", &VideoNormalModelUI::type4Btn);
}
ENGINE_REGISTER_TYPE(orvo::shell::VideoFulllModelUI, "VideoFulllModelUI") {
  t.Base<engine::Behaviour>();
  DescribeView(t);
  t.Field("revertBtn", &orvo::shell::VideoFulllModelUI::revertBtn);
}
