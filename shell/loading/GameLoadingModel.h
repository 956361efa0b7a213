#pragma once
// The progress model of the loading scene: the bar's target, the value it held before, how fast the bar
// should move, and the info line the child reads.
#include <string>

#include "foundation/elements/ElementParts.h"
#include "foundation/runtime/SafeEvent.h"
#include "foundation/store/PersistenceData.h"

namespace orvo::shell {

enum class ProgressSpeed { Slow = 0, Middle = 1, Fast = 2 };

class GameLoadingModel : public Dox44::SElement::ElementModel {
 public:
  float LoadProgress = 0.0f;
  float PreviousProgress = 0.0f;
  ProgressSpeed Speed = ProgressSpeed::Middle;
  Dox44::Utils::WrapperData<std::string> LoadingText{std::string()};
  // Raised by every SetLoadProgress, with the stored value and speed.
  Dox44::Utils::SafeEvent<float, ProgressSpeed> OnLoadProgressSet;

  // Keeps the old value in PreviousProgress, stores the value clamped to 0..1 and the speed.
  void SetLoadProgress(float value, ProgressSpeed speed);
  // Observers hear of it only when the text differs.
  void SetLoadingText(const std::string& text) { LoadingText.SetValue(text); }
};

}  // namespace orvo::shell
