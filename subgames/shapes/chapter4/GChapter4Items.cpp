/*
 * Lets the player drag strips between the cells of one column. Starting a drag hides the strip's
 * cell and has the level hide the other strips. On release the strip picks a touched cell of its
 * own column and returns to its home position, and that cell then swaps identity and picture with
 * the cell the strip came from. Strips and cells are paired by equal uuid strings looked up
 * through the level, so a swap has to update both sides together. The physics callbacks maintain
 * the list of touched cells that the release reads.
 */
#include "subgames/shapes/chapter4/GChapter4Items.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "subgames/kit/drag/DragPiece.h"
#include "subgames/kit/shellapi/OrvolandMiddleWare.h"
#include "subgames/shapes/chapter4/GChapter4LevelPlay.h"
#include "subgames/shapes/shell/GraphConstants.h"

namespace orvo::shapes {

// The load finishes later, so the callback holds a Ref and tests it before touching the image.
// SetNativeSize follows the sprite assignment because it takes its size from the sprite. A failed
// load leaves the previous picture in place.
void LoadStripPicture(engine::ui::Image* image, const std::string& url) {
  if (image == nullptr) return;
  engine::Ref<engine::ui::Image> target(image);
  kit::OrvolandMiddleWare::LoadAsync<engine::ui::Sprite>(
      url, [target, url](std::shared_ptr<engine::ui::Sprite> sprite) {
        if (!target) return;
        if (!sprite) {
          engine::Log::Warning("[shapes] no strip picture at " + url);
          return;
        }
        target->sprite = std::move(sprite);
        target->SetNativeSize();
        target->object().SetActive(true);
      });
}

// --- cells -------------------------------------------------------------------------------------------

void GChapter4TriggerItem::Awake() {
  if (engine::SceneObject* child = object().FindChild("Img")) {
    img = child->GetComponent<engine::ui::Image>();
    canvasGroup = child->GetComponent<engine::ui::CanvasGroup>();
  }
}

// The identity changes at once while the picture arrives later, so uuid lookups and the completion
// check do not wait for loading.
void GChapter4TriggerItem::SetImg(const GChapter4EleData& data) {
  uuid = data.uuid;
  url = data.url;
  LoadStripPicture(img.get(), url);
}

void GChapter4TriggerItem::SetCanvasGroup(bool value) {
  if (canvasGroup) canvasGroup->alpha = value ? 1.0f : 0.0f;
}

float GChapter4TriggerItem::Alpha() const { return canvasGroup ? canvasGroup->alpha : 1.0f; }

// With this cell on "0_4_1" and a strip from "0_2_1", this cell and the strip over it become
// "0_2_1", while the source cell and the dragged strip become "0_4_1". Both values are copied
// first because each SetImg overwrites one. The strip over this cell is looked up before the
// dragged one takes the same uuid, or the lookup could return the wrong strip. OnEndDrag passes
// the strip's own uuid by reference, so sourceUuid must not be read after dragItem changes.
// Dropping on the source cell itself changes nothing.
void GChapter4TriggerItem::Succ(const std::string& sourceUuid, GChapter4DragItem* dragItem) {
  if (!levelPlay) return;
  GChapter4TriggerItem* source = levelPlay->GetTriggerItemByUUID(sourceUuid);
  if (source == nullptr) return;
  const GChapter4EleData target(uuid, url);
  const GChapter4EleData moved(source->uuid, source->url);
  if (GChapter4DragItem* over = levelPlay->GetDragItemByUUID(target.uuid))
    over->SetImg(moved.url, moved.uuid);
  if (dragItem != nullptr) dragItem->SetImg(target.url, target.uuid);
  SetImg(moved);
  source->SetImg(target);
  levelPlay->CheckCompleteAll();
}

// --- rows --------------------------------------------------------------------------------------------

void GChapter4ResponseItem::Awake() {
  engine::Ref<GChapter4TriggerItem>* cells[] = {&leftTriggerItem, &middleTriggerItem, &rightTriggerItem};
  for (size_t i = 0; i < 3; ++i) {
    engine::SceneObject* child = object().GetChild(i);
    *cells[i] = child != nullptr ? child->GetComponent<GChapter4TriggerItem>() : nullptr;
    // The row's level overwrites the one in the cell, so the row must have its levelPlay before
    // this runs.
    if (*cells[i]) (*cells[i])->Init(levelPlay.get());
  }
}

// --- strips ------------------------------------------------------------------------------------------

void GChapter4DragItem::Awake() {
  m_rt = dynamic_cast<engine::ui::RectTransform*>(&transform());
  if (!image) image = GetComponent<engine::ui::Image>();
  // This is the home position that OnEndDrag returns to. Swaps exchange pictures, not positions,
  // so it stays valid for the whole level.
  if (m_rt) StartPos = m_rt->anchoredPosition();
}

void GChapter4DragItem::SetImg(const std::string& url, const std::string& id) {
  uuid = id;
  LoadStripPicture(image.get(), url);
}

void GChapter4DragItem::OnBeginDrag(engine::ui::PointerEventData& eventData) {
  if (!CanDrag() || !m_rt) return;
  dragging_ = true;
  if (levelPlay) {
    levelPlay->StartDrag(uuid);
    // The strip lies over a cell with the same picture; without this the picture would be seen
    // twice during the drag.
    if (GChapter4TriggerItem* cell = levelPlay->GetTriggerItemByUUID(uuid)) cell->SetCanvasGroup(false);
  }
  object().SetActive(true);
  // Grabbed at the point where the finger went down: a drag only begins some pixels later, and the strip
  // should not lag behind by them.
  m_offset = kit::DragPiece::GrabOffset(*m_rt, eventData, m_isPrecision);
  transform().SetAsLastSibling();
}

void GChapter4DragItem::OnDrag(engine::ui::PointerEventData& eventData) {
  if (!CanDrag() || !dragging_ || !m_rt) return;
  kit::DragPiece::Follow(*m_rt, eventData, m_offset);
}

void GChapter4DragItem::OnEndDrag(engine::ui::PointerEventData& eventData) {
  if (!CanDrag() || !dragging_) return;
  // Applies the final pointer position, which must happen while dragging_ is still true because
  // OnDrag ignores the call otherwise.
  OnDrag(eventData);
  dragging_ = false;
  // Taken where the strip was let go; the contacts would only see it back home a step later.
  GChapter4TriggerItem* target = DropTarget();
  if (m_rt) m_rt->SetAnchoredPosition(StartPos);
  if (!levelPlay) return;
  levelPlay->StopDrag();
  GChapter4TriggerItem* source = levelPlay->GetTriggerItemByUUID(uuid);
  // Succ can run the whole end-of-level path, so the cell is tested again through a Ref before its
  // alpha is restored. The restore also happens when the drop missed.
  engine::Ref<GChapter4TriggerItem> sourceRef(source);
  levelPlay->PlayClip(target != nullptr ? GraphConstants::GChapter4DragVoice : GraphConstants::ErrorVoice);
  if (target != nullptr) target->Succ(uuid, this);
  if (sourceRef) sourceRef->SetCanvasGroup(true);
}

namespace {
// Whether two box colliders overlap where their objects are now (the UI does not rotate them).
bool OverlapsNow(const engine::physics::BoxCollider2D& a, const engine::physics::BoxCollider2D& b) {
  auto box = [](const engine::physics::BoxCollider2D& c, engine::Vec2& centre, engine::Vec2& half) {
    const engine::Vec3 scale = c.transform().lossyScale();
    centre = engine::Vec2(c.transform().position()) + c.offset() * engine::Vec2(scale);
    // A mirrored object has a negative scale, which would give a negative half size, hence the
    // absolute values.
    half = 0.5f * c.size() * engine::Vec2(std::fabs(scale.x), std::fabs(scale.y));
  };
  engine::Vec2 ca, ha, cb, hb;
  box(a, ca, ha);
  box(b, cb, hb);
  // The comparison is strict, so boxes that merely share an edge do not overlap: with half widths
  // of 50 each, centres 100 apart fail and 99 apart pass.
  return std::fabs(ca.x - cb.x) < ha.x + hb.x && std::fabs(ca.y - cb.y) < ha.y + hb.y;
}
}  // namespace

GChapter4TriggerItem* GChapter4DragItem::DropTarget() {
  // The contacts are those of the last physics step; a quick last move may not have reached it yet. So
  // the cells are checked against where the strip is now, in their order of first contact, and a cell
  // of the column it has just reached counts as touched last.
  auto* own = GetComponent<engine::physics::BoxCollider2D>();
  auto touchingNow = [&](GChapter4TriggerItem* cell) {
    auto* other = cell != nullptr ? cell->GetComponent<engine::physics::BoxCollider2D>() : nullptr;
    // Without both boxes no overlap can be computed, so the contact reported by physics is kept.
    return own == nullptr || other == nullptr || OverlapsNow(*own, *other);
  };
  if (own != nullptr) {
    std::erase_if(TriggrtObj, [&](const auto& c) { return !c || !touchingNow(c.get()); });
    for (const auto& cell : Posobj) {
      if (cell && touchingNow(cell.get())) Touch(cell->GetComponent<engine::physics::Collider2D>());
    }
  }
  // Touched cells of other columns are skipped. The column includes the strip's home cell, so if
  // that was touched first and still overlaps, it is returned and the swap has no effect.
  for (const auto& cell : TriggrtObj) {
    if (!cell) continue;
    const bool ownColumn =
        std::any_of(Posobj.begin(), Posobj.end(), [&](const auto& p) { return p.get() == cell.get(); });
    if (ownColumn) return cell.get();
  }
  return nullptr;
}

void GChapter4DragItem::Touch(engine::physics::Collider2D* other) {
  if (other == nullptr) return;
  auto* cell = other->GetComponent<GChapter4TriggerItem>();
  if (cell == nullptr) return;
  // Enter, stay and DropTarget all report here; ignoring known cells keeps the order of first
  // contact.
  const bool known =
      std::any_of(TriggrtObj.begin(), TriggrtObj.end(), [&](const auto& c) { return c.get() == cell; });
  if (!known) TriggrtObj.emplace_back(cell);
}

void GChapter4DragItem::OnTriggerExit2D(engine::physics::Collider2D* other) {
  // A destroyed cell leaves a dead handle; drop those too.
  GChapter4TriggerItem* cell = other != nullptr ? other->GetComponent<GChapter4TriggerItem>() : nullptr;
  std::erase_if(TriggrtObj, [&](const auto& c) { return !c || c.get() == cell; });
}

}  // namespace orvo::shapes

namespace S = orvo::shapes;

ENGINE_REGISTER_TYPE(S::GChapter4TriggerItem, "GChapter4TriggerItem") {
  t.Base<engine::Behaviour>();
  t.Field("levelPlay", &S::GChapter4TriggerItem::levelPlay);
}
ENGINE_REGISTER_TYPE(S::GChapter4ResponseItem, "GChapter4ResponseItem") {
  t.Base<engine::Behaviour>();
  t.Field("levelPlay", &S::GChapter4ResponseItem::levelPlay);
}
// Posobj and StartPos are not registered because GameStart and Awake fill them at run time.
ENGINE_REGISTER_TYPE(S::GChapter4DragItem, "GChapter4DragItem") {
  t.Base<engine::Behaviour>();
  t.Field("m_isPrecision", &S::GChapter4DragItem::m_isPrecision);
  t.Field("levelPlay", &S::GChapter4DragItem::levelPlay);
  t.Field("image", &S::GChapter4DragItem::image);
}
