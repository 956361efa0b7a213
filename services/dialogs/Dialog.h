#pragma once
// Base of the lighter dialogs beside the form manager: one instance per dialog class, shown and hidden
// with an optional animator ("Show" and "Hide" triggers). Shown dialogs are stacked by the sorting
// order of their canvas, newest on top.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
namespace anim {
class Animator;
}
namespace ui {
class Button;
}
}  // namespace engine

namespace Fenrow::Dialog {

class Dialog : public engine::Behaviour {
 public:
  static constexpr int SortingOrderBase = 100;
  static constexpr float HideSeconds = 0.15f;

  engine::Ref<engine::Camera> Camera;
  std::function<void()> OnOpen = [] {};
  std::function<void()> OnClose = [] {};
  engine::Ref<engine::ui::Button> _closeButton;
  engine::Ref<engine::anim::Animator> _animator;

  virtual void Deactivate();
  virtual void Activate();
  virtual void CreatedHandle() {}

  void SetCamera(engine::Camera* camera);
  std::string GetDialogName() const;
  // The sorting order given at the last Activate (0 before).
  int SortingOrder() const { return sortingOrder_; }

  void Awake() override;

  // The dialogs currently shown, in the order they were shown.
  static std::vector<engine::Ref<Dialog>>& ListActiveDialog();
  static bool IsShown(const Dialog* dialog);

 private:
  int sortingOrder_ = 0;
};

}  // namespace Fenrow::Dialog
