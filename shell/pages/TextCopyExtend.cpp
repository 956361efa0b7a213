/*
 * Measures how long the pointer is held on the text and copies copyString once the hold is long
 * enough. Pressing starts a routine that adds up frame times, and releasing stops it and clears
 * the time.
 */
#include "shell/pages/TextCopyExtend.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/platform/Platform.h"
#include "shell/hubpages/HubToast.h"

namespace orvo::shell {

namespace {
constexpr const char* kCopiedToast = "复制成功，快去粘贴吧！";
// Frame times summed in float fall a hair short of whole seconds.
constexpr float kHoldTolerance = 1e-4f;
}  // namespace

void TextCopyExtend::OnPointerDown(engine::ui::PointerEventData&) {
  isDown = true;
  // Ends a count left from an earlier press, so two routines never add to pressedTime together.
  StopRoutine(pressCount_);
  pressCount_ = StartRoutine(CountPress());
}

void TextCopyExtend::OnPointerUp(engine::ui::PointerEventData&) {
  isDown = false;
  pressedTime = 0;
  StopRoutine(pressCount_);
}

engine::Routine TextCopyExtend::CountPress() {
  while (isDown) {
    co_await engine::NextFrame();
    if (!isDown) co_return;
    pressedTime += engine::Time::deltaTime();
    // If the frame times of one second add up to 0.99995, the tolerance lifts the sum to 1.00005
    // and the hold counts.
    if (pressedTime + kHoldTolerance >= HoldSeconds) {
      ShowHubToast(kCopiedToast);  // never the copied text: the toast may be logged
      engine::platform::Platform::SetClipboardText(copyString);
      engine::Log::Info("[ui] copied to the clipboard");
      // Ends the loop, so holding on does not copy again until a new press.
      isDown = false;
    }
  }
}

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::TextCopyExtend, "TextCopyExtend") {
  t.Base<engine::ui::Text>();
  t.Field("copyString", &orvo::shell::TextCopyExtend::copyString);
}
