#pragma once
// The work-clothes chapter: for each body part in turn a wardrobe panel offers four garments in places
// drawn anew at every start; a garment dropped on its part stays on with a sparkle when right, or is
// shown for its narration's length and taken off again when wrong. After the last part the driver
// walks off and the chapter ends.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/physics/Collision2D.h"
#include "engine/ui/EventInterfaces.h"
#include "subgames/excavator/core/Singleton.h"

namespace engine::audio {
class AudioSource;
}
namespace engine::ui {
class Image;
class Sprite;
}  // namespace engine::ui

namespace orvo::excavator {

class ChooseClothesState : public Singleton<ChooseClothesState> {
 public:
  static constexpr std::string_view kTypeName = "ChooseClothesState";
  static constexpr const char* kMusic = "bgm-场景4";
  static constexpr const char* kOpening = "4、场景4_换工装_开场白_voice";
  static constexpr const char* kSteps = "脚步声01";
  static constexpr std::array<engine::Vec3, 4> _ogPos{{{1.1f, 2.6f, 0}, {6.25f, 2.6f, 0}, {1.1f, -1.94f, 0}, {6.25f, -1.94f, 0}}};
  static constexpr std::array<engine::Vec3, 5> _limbOgPos{
      {{0.74f, 2.93f, 0}, {1.3f, 1.09f, 0}, {0.3f, -2.03f, 0}, {0.32f, -0.501f, 0}, {0.62f, -5.84f, 0}}};
  // Where the walking driver ends, in its parent's units.
  static constexpr float kWalkEndX = 23;
  static constexpr float kWalkSeconds = 6;

  int _curLimbIndex = -1;
  engine::Ref<engine::SceneObject> _man;
  engine::Ref<engine::SceneObject> _manWalk;
  std::vector<engine::Ref<engine::SceneObject>> _panels;
  std::vector<engine::Ref<engine::ui::Image>> _limb;
  std::vector<std::shared_ptr<engine::ui::Sprite>> _ogSprites;
  engine::Ref<engine::SceneObject> _curShowPanel;
  engine::Ref<engine::SceneObject> _chair;
  std::vector<engine::Ref<engine::SceneObject>> _doorsSprites;
  bool m_isReady = true;

  void Start() override;

  bool m_isOpen() const { return _isOpen; }
  void SetIsOpen(bool open);

  void Init();
  static std::array<int, 4> Shuffle();
  void NextPanel();
  void InitCurLimb();
  void ShowPar();
  void HidePar();

 private:
  engine::Routine Doors();
  void WalkOff();
  void SetPar(bool shown);
  engine::Ref<engine::audio::AudioSource> walkSound_;
  bool _isOpen = true;
};

// One garment on a wardrobe panel.
class ClothItem : public engine::Behaviour,
                  public engine::ui::IPointerDownHandler,
                  public engine::ui::IDragHandler,
                  public engine::ui::IPointerUpHandler,
                  public engine::physics::ITriggerEnter2D,
                  public engine::physics::ITriggerExit2D {
 public:
  static constexpr const char* kRightSound = "正确的拖动穿戴上后";
  static constexpr const char* kWrongSound = "拖放失败松手后";

  engine::Vec3 m_ogPos{0, 0, 0};
  engine::Ref<engine::ui::Image> _aim;
  bool _rightAnswer = false;
  engine::Vec3 _showPos{0, 0, 0};
  bool _isTrigger = false;
  std::shared_ptr<engine::ui::Sprite> m_showSprite;
  std::string _audioName;

  void MouseDown();
  void MouseDrag(const engine::ui::PointerEventData& eventData);
  void MouseUp();

  void OnPointerDown(engine::ui::PointerEventData&) override { MouseDown(); }
  void OnDrag(engine::ui::PointerEventData& eventData) override { MouseDrag(eventData); }
  void OnPointerUp(engine::ui::PointerEventData&) override { MouseUp(); }
  void OnTriggerEnter2D(engine::physics::Collider2D* other) override;
  void OnTriggerExit2D(engine::physics::Collider2D* other) override;

 private:
  bool IsMyPart(engine::physics::Collider2D* other) const;
  void SetDrawOrder(int order);
  engine::Routine WaitEnd();
};

}  // namespace orvo::excavator
