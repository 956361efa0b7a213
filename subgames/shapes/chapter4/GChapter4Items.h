#pragma once
// The pieces of one chapter-4 level: a row of three cells, a cell showing one strip, and a draggable
// strip lying over the cell that shows the same strip.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/Collision2D.h"
#include "engine/ui/EventInterfaces.h"

namespace engine::ui {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace engine::ui

namespace orvo::shapes {

class GChapter4LevelPlay;
class GChapter4DragItem;

// One strip: its identity "<level>_<picture>_<1 left | 2 middle | 3 right>" and its picture's address.
struct GChapter4EleData {
  std::string uuid;
  std::string url;
  GChapter4EleData() = default;
  GChapter4EleData(std::string uuid, std::string url) : uuid(std::move(uuid)), url(std::move(url)) {}
};

// Loads the picture as a sprite and shows it at its own size on `image` (dropped once `image` is gone).
void LoadStripPicture(engine::ui::Image* image, const std::string& url);

class GChapter4TriggerItem : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Image> img;
  std::string uuid;
  std::string url;
  engine::Ref<engine::ui::CanvasGroup> canvasGroup;
  engine::Ref<GChapter4LevelPlay> levelPlay;

  void Awake() override;
  void Init(GChapter4LevelPlay* play) { levelPlay = play; }
  void SetImg(const GChapter4EleData& data);
  // Alpha 1 for true, 0 for false.
  void SetCanvasGroup(bool value);
  // The cell alpha (1 when the cell has no group).
  float Alpha() const;
  // Swaps the strip shown here with the cell showing `sourceUuid`, strips over both cells included.
  void Succ(const std::string& sourceUuid, GChapter4DragItem* dragItem);
  const std::string& GetUuid() const { return uuid; }
};

class GChapter4ResponseItem : public engine::Behaviour {
 public:
  engine::Ref<GChapter4LevelPlay> levelPlay;
  engine::Ref<GChapter4TriggerItem> leftTriggerItem;
  engine::Ref<GChapter4TriggerItem> middleTriggerItem;
  engine::Ref<GChapter4TriggerItem> rightTriggerItem;

  // Takes the cells from children 0, 1 and 2 and gives them the level.
  void Awake() override;
  GChapter4TriggerItem* GetLeftTriggerItem() const { return leftTriggerItem.get(); }
  GChapter4TriggerItem* GetMiddleTriggerItem() const { return middleTriggerItem.get(); }
  GChapter4TriggerItem* GetRightTriggerItem() const { return rightTriggerItem.get(); }
  void SetCellSprite(int /*type*/, const std::string& /*url*/) {}
};

class GChapter4DragItem : public engine::Behaviour,
                          public engine::ui::IBeginDragHandler,
                          public engine::ui::IDragHandler,
                          public engine::ui::IEndDragHandler,
                          public engine::physics::ITriggerEnter2D,
                          public engine::physics::ITriggerStay2D,
                          public engine::physics::ITriggerExit2D {
 public:
  bool m_isPrecision = false;
  engine::Vec3 m_offset{0};
  engine::Ref<engine::ui::RectTransform> m_rt;
  engine::Vec2 StartPos{0};
  bool isDrag = true;
  bool _isTrigger = false;
  std::string uuid;
  engine::Ref<engine::ui::Image> image;
  engine::Ref<GChapter4LevelPlay> levelPlay;
  std::vector<engine::Ref<GChapter4TriggerItem>> Posobj;
  bool IsSucc = false;
  std::vector<engine::Ref<GChapter4TriggerItem>> TriggrtObj;

  void Awake() override;
  void SetImg(const std::string& url, const std::string& uuid);
  void SetPosObj(std::vector<engine::Ref<GChapter4TriggerItem>> list) { Posobj = std::move(list); }

  void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
  void OnDrag(engine::ui::PointerEventData& eventData) override;
  void OnEndDrag(engine::ui::PointerEventData& eventData) override;
  void OnTriggerEnter2D(engine::physics::Collider2D* other) override { Touch(other); }
  void OnTriggerStay2D(engine::physics::Collider2D* other) override { Touch(other); }
  void OnTriggerExit2D(engine::physics::Collider2D* other) override;

  // The first touched cell of the strip's own column, or none.
  GChapter4TriggerItem* DropTarget();

 private:
  void Touch(engine::physics::Collider2D* other);
  bool CanDrag() const { return isDrag && !IsSucc; }
  bool dragging_ = false;
};

}  // namespace orvo::shapes
