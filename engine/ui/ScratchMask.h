#pragma once
// A scratch-off cover over ScratchMaskModel: pointer presses and drags over the element erase the mask
// (no drag threshold), mapped from the rect to mask pixels. onProgress gets each threshold once, in
// ascending order, when the erased fraction first reaches it.
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/ListenerEvent.h"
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
  ListenerEvent<float> onProgress;

  ScratchMaskModel& model();
  float erasedFraction() { return model().ErasedFraction(); }
  void ResetMask();
  // Mask pixel under a local point of the rect.
  Vec2 LocalToMask(Vec2 local) const;

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;

 private:
  bool ToMask(const PointerEventData& e, Vec2& maskPoint);
  // The model's size, or the size it will be made with.
  std::pair<int, int> MaskSize() const;
  std::unique_ptr<ScratchMaskModel> model_;
};

}  // namespace engine::ui
