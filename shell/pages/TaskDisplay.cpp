/*
 * Shows a sub-game's texts and steps through its pictures, by timer or by toggle. OnOpen loads the
 * entry, checks that toggles and pictures match in number, wires the toggles and starts AutoPlay.
 * Timer and taps both go through ShowImage, which also switches the toggles and so triggers their
 * listeners. The listeners stop the page's routines and start the wait again, which ties the timer
 * to the toggles.
 */
#include "shell/pages/TaskDisplay.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "services/ui/forms/UIForm.h"
#include "services/ui/manager/UIManager.h"
#include "shell/pages/SubTaskContent.h"

namespace orvo::shell {

void TaskDisplay::OnOpen(const std::any& userData) {
  UIFormLogic::OnOpen(userData);
  const auto* name = std::any_cast<std::string>(&userData);
  PageLog(name ? "subTaskMain_TaskInfo open: " + *name : std::string("subTaskMain_TaskInfo open"));
  if (!name) return;
  SetContent(*name);
  if (imageInfos.empty()) {
    engine::Log::Warning("没有任务图片数据！");
    return;
  }
  // Toggle i stands for picture i, so with unequal counts, or no toggles, neither listeners nor
  // the timer are set up.
  if (!TogglesMatchPictures()) {
    engine::Log::Warning("Toggle 数量应与图片数量一致！");
    return;
  }
  InitToggles();
  ShowImage(0);
  // ShowImage(0) switches toggle 0 on, and its listener may already have started RestartAutoPlay.
  // Stopping everything here leaves AutoPlay as the single running timer.
  StopAllRoutines();
  StartRoutine(AutoPlay());
}

void TaskDisplay::OnClose(bool isShutdown, const std::any& userData) {
  UIFormLogic::OnClose(isShutdown, userData);
  PageLog("subTaskMain_TaskInfo closed");
}

void TaskDisplay::SetContent(const std::string& subTaskName) {
  const SubTaskData* data = FindSubTaskData(subTaskName);
  if (!data) return;
  FillSubTaskTexts(*data, m_TaskNameText.get(), m_TaskInfoText.get());
  imageInfos = data->Images;
  if (!TogglesMatchPictures())
    engine::Log::Warning("Toggle 数量和图片数量不一致，Toggle:" + (toggles.empty() ? std::string() : std::to_string(toggles.size())) +
                         " 图片:" + std::to_string(imageInfos.size()));
  currentIndex = 0;
}

void TaskDisplay::InitToggles() {
  engine::Ref<TaskDisplay> self(this);
  for (size_t i = 0; i < toggles.size(); ++i) {
    engine::ui::Toggle* toggle = toggles[i].get();
    if (!toggle) continue;
    // This runs on each successful opening of the page, so without the removal a toggle would
    // collect one more listener every time.
    toggle->onValueChanged.RemoveAllListeners();
    toggle->onValueChanged.AddListener([self, index = static_cast<int>(i)](bool on) {
      TaskDisplay* page = self.get();
      // Selecting one picture also switches the other toggles off, and those changes must not
      // select anything.
      if (!on || !page) return;
      page->ShowImage(index);
      page->StopAllRoutines();
      page->StartRoutine(page->RestartAutoPlay());
    });
  }
}

void TaskDisplay::ShowImage(int index) {
  if (index < 0 || index >= static_cast<int>(imageInfos.size())) return;
  // The listener of the toggle switched on below shows the same picture again; it is already shown.
  if (switchingToggles_ && index == currentIndex) return;
  // Set before the toggles are switched, because the guard above compares the listener's index
  // with it.
  currentIndex = index;
  const SubTaskImageData& picture = imageInfos[static_cast<size_t>(index)];
  if (auto* image = displayImage.get()) image->sprite = picture.image;
  if (auto* caption = m_ImageInfoText.get()) caption->text = picture.content;
  PageLog("subTaskMain_TaskInfo picture " + std::to_string(index + 1) + "/" + std::to_string(imageInfos.size()) +
          (picture.content.empty() ? std::string() : ": " + picture.content));
  // Switching a toggle on runs its listener as a tap would.
  switchingToggles_ = true;
  for (size_t i = 0; i < toggles.size(); ++i)
    if (auto* toggle = toggles[i].get()) toggle->SetIsOn(static_cast<int>(i) == index);
  switchingToggles_ = false;
}

engine::Routine TaskDisplay::AutoPlay() {
  while (true) {
    // The lower bound keeps a zero or negative interval from turning the loop into one without a
    // real wait: an interval of 0 waits 0.1 seconds.
    co_await engine::Seconds(std::max(MinInterval, interval));
    if (imageInfos.empty()) co_return;
    // Wraps after the last picture: with three pictures, index 2 gives (2 + 1) % 3 = 0.
    currentIndex = (currentIndex + 1) % static_cast<int>(imageInfos.size());
    // When this switches a toggle on, the toggle's listener stops this routine and starts
    // RestartAutoPlay, which takes over the timing.
    ShowImage(currentIndex);
  }
}

engine::Routine TaskDisplay::RestartAutoPlay() {
  co_await engine::Seconds(std::max(MinInterval, interval));
  // AutoPlay begins with a wait of its own, so with an interval of 3 the next picture comes 3 + 3
  // = 6 seconds after a tap.
  StartRoutine(AutoPlay());
}

void TaskDisplay::Close() {
  UI::Framework::UIForm* form = GetUIForm();
  auto* manager = UI::Framework::UIManager::Instance();
  if (form && manager && manager->IsValidUIForm(form)) manager->CloseUIForm(form, true, std::any{});
}

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::TaskDisplay, "TaskDisplay") {
  using orvo::shell::TaskDisplay;
  t.Base<UI::Framework::UIFormLogic>();
  t.Field("toggles", &TaskDisplay::toggles);
  t.Field("displayImage", &TaskDisplay::displayImage);
  t.Field("m_ImageInfoText", &TaskDisplay::m_ImageInfoText);
  t.Field("m_TaskNameText", &TaskDisplay::m_TaskNameText);
  t.Field("m_TaskInfoText", &TaskDisplay::m_TaskInfoText);
  t.Field("interval", &TaskDisplay::interval);
  t.Method("Close", &TaskDisplay::Close);
}
