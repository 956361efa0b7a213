#pragma once
// A scratch-off cover over ScratchMaskModel: pointer presses and drags over the element erase the mask
// (no drag threshold), mapped from the rect to mask pixels. onProgress gets each threshold once, in
// ascending order, when the erased fraction first reaches it. While `CanScartch` is clear the pointer
// erases nothing (a stroke in progress ends there; a drag that goes on after it is set starts afresh).
//
// Paint-in (`paintIn`): the surface is used the other way round. `Fill` makes the cover fully transparent
// (progress 1), strokes bring the cover back where the pointer passes, `ResetMask` shows the whole cover
// (progress 0). `progress()` is the transparent share; onProgress gets the new value after every change
// (a fill, a stroke that changed a pixel), never while nothing changes; onPaintInThreshold gets each of
// `paintInThresholds` once, in descending order, when the progress first falls to or below it after a
// fill.
//
// Every pointer (`readsEveryPointer`): instead of the pointer events that land on it, the cover takes
// every pointer of the frame in the input phase, right after the UI's events: each pointer that is down
// erases along its path since its last event, wherever it was pressed, so a finger that comes onto the
// cover from beside it rubs too. The switch and the thresholds work as above.
#include <map>
#include <memory>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/ListenerEvent.h"
#include "engine/input/Input.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScratchMaskModel.h"

namespace engine::ui {

class ScratchMask : public Graphic,
                    public IPointerDownHandler,
                    public IDragHandler,
                    public IPointerUpHandler,
                    public IInitializePotentialDragHandler {
 public:
  // Mask resolution; 0 takes the rect size.
  int maskWidth = 0;
  int maskHeight = 0;
  float brushRadius = ScratchMaskModel::kDefaultBrushRadius;
  std::vector<float> thresholds{0.9f};
  // The on/off switch of scratching (the spelling is the content's field name).
  bool CanScartch = true;
  ListenerEvent<float> onProgress;
  bool paintIn = false;
  std::vector<float> paintInThresholds;
  ListenerEvent<float> onPaintInThreshold;
  bool readsEveryPointer = false;

  // The input phase hands the frame's pointer events to every enabled cover that reads every pointer.
  static void TakePointerEvents(std::span<const PointerEvent> events);

  ScratchMaskModel& model();
  float erasedFraction() { return model().ErasedFraction(); }
  // The transparent share of the cover (the erased fraction).
  float progress() { return erasedFraction(); }
  void ResetMask();
  // The whole cover transparent.
  void Fill();
  // Mask pixel under a local point of the rect.
  Vec2 LocalToMask(Vec2 local) const;

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void TakePointerEvent(const PointerEvent& e);
  // The pointer's point on the mask through the canvas's camera; false when it misses the cover's plane.
  bool ScreenToMask(Vec2 screen, Vec2& maskPoint);
  // Extends the pointer's stroke to the point (a new stroke starts with a disc).
  void StrokeTo(int pointerId, Vec2 maskPoint);
  bool ToMask(const PointerEventData& e, Vec2& maskPoint);
  void Stroke(std::span<const Vec2> points);
  // The model's size, or the size it will be made with.
  std::pair<int, int> MaskSize() const;
  std::unique_ptr<ScratchMaskModel> model_;
  // Last mask point of every pointer that is scratching: each finger draws its own stroke.
  std::map<int, Vec2> strokes_;
  // Pointers held down, while the cover reads every pointer.
  std::set<int> held_;
};

}  // namespace engine::ui
