#pragma once
// The garden picture: moved a step per frame when a dragged item asks (near a screen edge), kept
// covering the screen frame (back to its last position when an edge marker falls more than 0.1 inside the
// frame, back to its start beyond 0.3), and held by its position constraint within limits that grow with
// its zoom.
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Gestures.h"
#include "subgames/excavator/core/Singleton.h"

namespace orvo::excavator {

class BGSceneControl : public Singleton<BGSceneControl> {
 public:
  static constexpr std::string_view kTypeName = "BGSceneControl";
  // Half the horizontal range of the constraint at scale 1, in constraint units.
  static constexpr float kHalfRange = 6.0f;
  static constexpr float kBackToLast = 0.1f;
  static constexpr float kBackToStart = 0.3f;

  engine::Ref<engine::Transform> UpInBG, DownInBG, LeftInBG, RightInBG;
  engine::Ref<engine::Transform> UpInUI, DownInUI, LeftInUI, RightInUI;
  engine::Vec3 BGLastPos{0, 0, 0};
  engine::Vec3 BGInitPos{0, 0, 0};
  bool ToMoveRight = false;
  bool ToMoveLeft = false;
  bool ToMoveUp = false;
  bool ToMoveDown = false;
  int speed = 100;
  float speedRatio = 3;
  engine::Ref<engine::ui::AnchoredPositionConstraint> positionConstraint;
  engine::Ref<engine::ui::SelectGesture> fingerSelection;
  // Canvas units per constraint unit: the picture's scene sets how far its limits reach on screen.
  float constraintUnit = 1;

  void Start() override;
  void Update() override;

  void SetToMoveRight() { ToMoveRight = true; }
  void SetToMoveLeft() { ToMoveLeft = true; }
  void SetToMoveUp() { ToMoveUp = true; }
  void SetToMoveDown() { ToMoveDown = true; }
  void SetTapfySelected() { SetSelection(true); }
  void DisableSetTapfySelected() { SetSelection(false); }

  struct Gaps {
    float up = 0, down = 0, right = 0, left = 0;
    bool Vertical(float limit) const { return up > limit || down > limit; }
    bool Horizontal(float limit) const { return right > limit || left > limit; }
  };
  // How far each edge marker of the picture lies inside the frame (positive: the frame shows past it).
  Gaps FrameGaps() const;

 private:
  void SetSelection(bool on);
};

}  // namespace orvo::excavator
