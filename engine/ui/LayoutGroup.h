#pragma once
// Automatic layout: horizontal, vertical and grid groups place their active children (inactive ones
// and those whose LayoutElement ignores layout take no room), ContentSizeFitter sizes an object to
// its preferred size. Layouts apply every LateUpdate and at once through
// LayoutRebuilder::ForceRebuildLayoutImmediate. Children are placed from the top-left corner of the
// group's rect, inside its padding.
#include "engine/core/Component.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Math.h"
#include "engine/ui/Text.h"

namespace engine::ui {

class RectTransform;

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
  static void Describe(StructSchema<RectOffset>& s) {
    s.Field("left", &RectOffset::left);
    s.Field("right", &RectOffset::right);
    s.Field("top", &RectOffset::top);
    s.Field("bottom", &RectOffset::bottom);
  }
};

// Per-child layout overrides; negative values mean "not set".
class LayoutElement : public Behaviour {
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
};

struct LayoutSizes {
  float min = 0, preferred = 0, flexible = 0;
};

class LayoutUtility {
 public:
  // Sizes an element asks for along an axis (0 horizontal, 1 vertical), from its layout element, its
  // layout group and its graphic.
  static LayoutSizes GetSizes(const RectTransform& rt, int axis);
  static float GetPreferredSize(const RectTransform& rt, int axis) { return GetSizes(rt, axis).preferred; }
  static bool IgnoresLayout(const RectTransform& rt);
};

class LayoutGroup : public Behaviour {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // Sizes this group asks for.
  virtual LayoutSizes CalculateSizes(int axis) const = 0;
  // Places the children now.
  virtual void SetLayout() = 0;
  void LateUpdate() override { SetLayout(); }

 protected:
  RectTransform& rectTransform() const;
  std::vector<RectTransform*> LayoutChildren() const;
  // Fraction of spare room placed before the children along an axis, from the alignment.
  float AlignmentFraction(int axis) const;
  // Puts a child at `pos` from the group's top-left (x right, y down) with `size` along the axis.
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, bool setSize);
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool reverseArrangement = false;

  LayoutSizes CalculateSizes(int axis) const override;
  void SetLayout() override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  LayoutSizes ChildSizes(RectTransform& child, int axis) const;
  bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  LayoutSizes CalculateSizes(int axis) const override;
  void SetLayout() override;
  // Columns and rows used for `childCount` children at the current width.
  Vec2 GridShape(int childCount) const;
};

class ContentSizeFitter : public Behaviour {
 public:
  enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void SetLayout();
  void LateUpdate() override { SetLayout(); }
};

class LayoutRebuilder {
 public:
  // Applies every fitter and layout group in the subtree now, parents before children, so that sizes
  // and positions are final when the call returns.
  static void ForceRebuildLayoutImmediate(RectTransform& root);
};

}  // namespace engine::ui
