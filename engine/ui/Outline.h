#pragma once
// An outline around a graphic: a mesh modifier that puts four copies of the graphic's mesh behind it, in
// `effectColor`, moved by `effectDistance` to each diagonal (+x+y, +x-y, -x+y, -x-y, in that order). With
// `useGraphicAlpha` each copy's vertex keeps the share of alpha the graphic's vertex has, so a faded or
// transparent part outlines as faded or not at all.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class Outline : public Behaviour, public IMeshModifier {
 public:
  Color effectColor{0, 0, 0, 0.5f};
  // Local units; negative values are allowed (and mean the same outline).
  Vec2 effectDistance{1, -1};
  bool useGraphicAlpha = true;

  void ModifyMesh(std::vector<UIVertex>& stream) override;
};

}  // namespace engine::ui
