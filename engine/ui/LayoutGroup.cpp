/*
 * Measures and places rect transforms for rows, columns, grids and objects fitted to their
 * content. Measuring goes upwards: LayoutUtility::GetSizes asks an object's groups, which ask it
 * about their children in turn. Placing goes downwards: LayoutRebuilder runs fitters, then groups,
 * then the children, since a group works inside its own rect and may set its children's sizes.
 * Axis 0 is horizontal and axis 1 vertical, and positions are counted from the left and top edges
 * until SetChildAlongAxis turns them into anchored positions.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// ---- utility ----

bool LayoutUtility::IgnoresLayout(const RectTransform& rt) {
  for (LayoutElement* e : rt.object().GetComponents<LayoutElement>())
    if (e->enabled() && e->ignoreLayout) return true;
  return false;
}

// Groups and graphics on the object compete by the largest value, and then layout elements
// override the result. A graphic that prefers 120 beside an element with preferredWidth 80 gives
// 80, and if the element also has minWidth 100, the preferred size is raised to 100.
LayoutSizes LayoutUtility::GetSizes(const RectTransform& rt, int axis) {
  LayoutSizes s;
  for (auto& c : rt.object().components()) {
    if (!c->IsEnabledFlag() || c->IsDestroyPending()) continue;
    if (auto* g = dynamic_cast<LayoutGroup*>(c.get())) {
      // A group measures its controlled children through GetSizes again, so nested groups are
      // measured all the way down.
      const LayoutSizes gs = g->CalculateSizes(axis);
      s.min = std::max(s.min, gs.min);
      s.preferred = std::max(s.preferred, gs.preferred);
      s.flexible = std::max(s.flexible, gs.flexible);
    } else if (auto* gr = dynamic_cast<Graphic*>(c.get())) {
      s.preferred = std::max(s.preferred, axis == 0 ? gr->preferredWidth() : gr->preferredHeight());
    }
  }
  for (LayoutElement* e : rt.object().GetComponents<LayoutElement>()) {
    if (!e->enabled()) continue;
    const float mn = axis == 0 ? e->minWidth : e->minHeight;
    const float pr = axis == 0 ? e->preferredWidth : e->preferredHeight;
    const float fl = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
    // A negative value means not set, so 0 is a real override. With several enabled elements, the
    // last one that sets a value wins.
    if (mn >= 0) s.min = mn;
    if (pr >= 0) s.preferred = pr;
    if (fl >= 0) s.flexible = fl;
  }
  s.preferred = std::max(s.preferred, s.min);
  return s;
}

// ---- base ----

RectTransform& LayoutGroup::rectTransform() const {
  if (auto* rt = dynamic_cast<RectTransform*>(&transform())) return *rt;
  // Asking for the rect transform adds one when the object's transform is of another kind, so this
  // call can change the object.
  return *object().AddComponent<RectTransform>();
}

// Measuring and placing both take their children from here, so they agree on which ones count.
// Inactive children, those without a rect transform and those that ignore layout take no room.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  for (SceneObject* child : object().children()) {
    if (!child->activeSelf()) continue;
    auto* rt = dynamic_cast<RectTransform*>(&child->transform());
    if (rt && !LayoutUtility::IgnoresLayout(*rt)) out.push_back(rt);
  }
  return out;
}

float LayoutGroup::AlignmentFraction(int axis) const {
  // The alignments are numbered row by row, three to a row. Value 5 gives 5 % 3 = 2, so 1.0
  // across, and 5 / 3 = 1, so 0.5 down.
  const int a = static_cast<int>(childAlignment);
  return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// Places a child `pos` units in from the parent's left or top edge. Both anchors are pinned to
// that edge, which is 1 on the vertical axis because y points up, and this also makes the size
// delta equal the size. With pos 10, size 40 and a centred pivot, the anchored position is 30
// horizontally and -30 vertically.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, bool setSize) {
  Vec2 amin = child.anchorMin(), amax = child.anchorMax();
  amin[axis] = amax[axis] = axis == 0 ? 0.0f : 1.0f;
  child.SetAnchors(amin, amax);
  if (setSize) {
    Vec2 sd = child.sizeDelta();
    sd[axis] = size;
    child.SetSizeDelta(sd);
  } else {
    // Without setSize the passed size is ignored. The rect is read after the anchors have moved,
    // because the pivot offset below must match the size the child has now.
    size = child.rect().size()[axis];
  }
  Vec2 ap = child.anchoredPosition();
  const Vec2 pivot = child.pivot();
  ap[axis] = axis == 0 ? pos + size * pivot.x : -pos - size * (1 - pivot.y);
  child.SetAnchoredPosition(ap);
}

// ---- horizontal / vertical ----

LayoutSizes HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform& child, int axis) const {
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  LayoutSizes s;
  // A controlled child reports what its content asks for. An uncontrolled one reports its present
  // size as both minimum and preferred, so it can't be squeezed.
  if (control) {
    s = LayoutUtility::GetSizes(child, axis);
  } else {
    const float size = child.rect().size()[axis];
    s.min = s.preferred = size;
  }
  // Forced expansion gives the child a weight of at least 1, so it shares spare room even if its
  // content asks for none. A larger weight is kept.
  if (expand) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}

LayoutSizes HorizontalOrVerticalLayoutGroup::CalculateSizes(int axis) const {
  const auto children = LayoutChildren();
  // True on the axis the children are lined up on, where sizes add up; on the other axis the
  // largest child decides. A row of children preferring 50 and 70, with spacing 10 and padding of
  // 5 on both sides, prefers 140.
  const bool along = (axis == 1) == vertical_;
  const float pad = axis == 0 ? padding.horizontal() : padding.vertical();
  LayoutSizes total;
  for (size_t i = 0; i < children.size(); ++i) {
    const LayoutSizes c = ChildSizes(*children[i], axis);
    if (along) {
      total.min += c.min;
      total.preferred += c.preferred;
      total.flexible += c.flexible;
    } else {
      total.min = std::max(total.min, c.min);
      total.preferred = std::max(total.preferred, c.preferred);
      total.flexible = std::max(total.flexible, c.flexible);
    }
  }
  // The size is unsigned, so without this check an empty group would wrap around when 1 is
  // subtracted.
  if (along && children.size() > 1) {
    total.min += spacing * (children.size() - 1);
    total.preferred += spacing * (children.size() - 1);
  }
  total.min += pad;
  total.preferred += pad;
  return total;
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
  auto children = LayoutChildren();
  // Reversing affects just the placing; the totals do not depend on order.
  if (reverseArrangement) std::reverse(children.begin(), children.end());
  const Vec2 size = rectTransform().rect().size();
  for (int axis = 0; axis < 2; ++axis) {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const float padStart = axis == 0 ? padding.left : padding.top;
    const float inner = size[axis] - (axis == 0 ? padding.horizontal() : padding.vertical());
    const bool along = (axis == 1) == vertical_;
    if (!along) {
      for (RectTransform* c : children) {
        const LayoutSizes s = ChildSizes(*c, axis);
        // Across the line, a flexible child fills the inner room and others take their preferred
        // size up to that room. The minimum wins over both, so a child may stick out of the group.
        const float childSize = control ? std::max(s.min, s.flexible > 0 ? inner : std::min(inner, s.preferred))
                                        : c->rect().size()[axis];
        SetChildAlongAxis(*c, axis, padStart + (inner - childSize) * AlignmentFraction(axis), childSize, control);
      }
      continue;
    }
    const LayoutSizes total = CalculateSizes(axis);
    const float padTotal = axis == 0 ? padding.horizontal() : padding.vertical();
    // CalculateSizes includes padding but `inner` does not, so it is taken off before comparing.
    // Spacing stays in the totals.
    const float totalMin = total.min - padTotal, totalPref = total.preferred - padTotal;
    float minToPref = 0, flexMultiplier = 0;
    const float surplus = inner - totalPref;
    // Says how far children grow from minimum towards preferred size. With minimum 100, preferred
    // 200 and inner room 150 it is 0.5, so children end halfway. When the two totals are equal
    // there is nothing to blend, and the check avoids dividing by zero.
    if (inner < totalPref && totalPref > totalMin) minToPref = std::clamp((inner - totalMin) / (totalPref - totalMin), 0.0f, 1.0f);
    else if (inner >= totalPref) minToPref = 1;
    float pos = padStart;
    // Alignment shifts the whole line when no child is flexible; otherwise the flexible children
    // use up the surplus.
    if (total.flexible == 0 && surplus > 0) pos += surplus * AlignmentFraction(axis);
    // A surplus of 60 over weights 1 and 2 gives a multiplier of 20, so those children gain 20 and
    // 40.
    if (surplus > 0 && total.flexible > 0) flexMultiplier = surplus / total.flexible;
    for (RectTransform* c : children) {
      const LayoutSizes s = ChildSizes(*c, axis);
      float childSize = s.min + (s.preferred - s.min) * minToPref + s.flexible * flexMultiplier;
      if (!control) {
        // Uncontrolled children keep their size; flexible room goes around them.
        const float own = c->rect().size()[axis];
        SetChildAlongAxis(*c, axis, pos + (childSize - own) * AlignmentFraction(axis), own, false);
      } else {
        SetChildAlongAxis(*c, axis, pos, childSize, true);
      }
      // Moves on by the slot rather than the child's own size, so the room around an uncontrolled
      // child is kept.
      pos += childSize + spacing;
    }
  }
}

// ---- grid ----

Vec2 GridLayoutGroup::GridShape(int n) const {
  if (n <= 0) return {0, 0};
  int cols = 1, rows = 1;
  if (constraint == Constraint::FixedColumnCount) {
    cols = std::max(1, constraintCount);
    // Rounds up so that a part-filled row counts: 7 children in 3 columns need (7 + 2) / 3 = 3
    // rows.
    rows = (n + cols - 1) / cols;
  } else if (constraint == Constraint::FixedRowCount) {
    rows = std::max(1, constraintCount);
    cols = (n + rows - 1) / rows;
  } else {
    const float width = rectTransform().rect().width - padding.horizontal();
    // A row has one gap fewer than it has cells, so one spacing is added to the width before
    // dividing. Width 320 with cells of 100 and spacing 10 gives 330 / 110 = 3 columns. The small
    // extra term keeps float rounding from losing a column that just fits.
    cols = std::max(1, static_cast<int>(std::floor((width + spacing.x + 1e-3f) / (cellSize.x + spacing.x))));
    // Counts no more columns than children, so alignment works on the block really used.
    cols = std::min(cols, n);
    rows = (n + cols - 1) / cols;
  }
  return {static_cast<float>(cols), static_cast<float>(rows)};
}

LayoutSizes GridLayoutGroup::CalculateSizes(int axis) const {
  const int n = static_cast<int>(LayoutChildren().size());
  const Vec2 shape = GridShape(n);
  const float count = shape[axis];
  LayoutSizes s;
  const float pad = axis == 0 ? padding.horizontal() : padding.vertical();
  // An empty grid has a count of 0, and the clamp keeps it from subtracting a gap, leaving the
  // padding alone.
  s.preferred = pad + count * cellSize[axis] + std::max(0.0f, count - 1) * spacing[axis];
  // A flexible grid can wrap down to one column, so its minimum width is a single cell. Otherwise
  // the minimum equals the preferred size.
  s.min = axis == 0 && constraint == Constraint::Flexible ? pad + cellSize.x : s.preferred;
  return s;
}

void GridLayoutGroup::SetLayout() {
  const auto children = LayoutChildren();
  const int n = static_cast<int>(children.size());
  if (n == 0) return;
  const Vec2 shape = GridShape(n);
  const int cols = static_cast<int>(shape.x), rows = static_cast<int>(shape.y);
  const Vec2 size = rectTransform().rect().size();
  const Vec2 block(cols * cellSize.x + (cols - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y);
  // Aligns the block of cells as a whole; a part-filled last row or column is not aligned on its
  // own.
  const Vec2 start(padding.left + (size.x - padding.horizontal() - block.x) * AlignmentFraction(0),
                   padding.top + (size.y - padding.vertical() - block.y) * AlignmentFraction(1));
  const bool right = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  const bool lower = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
  for (int i = 0; i < n; ++i) {
    // Fills along the start axis first. With 3 columns and a horizontal start, child 3 lands in
    // column 0 of row 1. A right-hand start corner then mirrors that to column 2, and a lower
    // corner mirrors the row in the same way.
    int col = startAxis == Axis::Horizontal ? i % cols : i / rows;
    int row = startAxis == Axis::Horizontal ? i / cols : i % rows;
    if (right) col = cols - 1 - col;
    if (lower) row = rows - 1 - row;
    SetChildAlongAxis(*children[i], 0, start.x + col * (cellSize.x + spacing.x), cellSize.x, true);
    SetChildAlongAxis(*children[i], 1, start.y + row * (cellSize.y + spacing.y), cellSize.y, true);
  }
}

// ---- fitter and rebuilder ----

void ContentSizeFitter::SetLayout() {
  auto* rt = dynamic_cast<RectTransform*>(&transform());
  if (!rt) return;
  const FitMode modes[2] = {horizontalFit, verticalFit};
  // The width is set before the height is measured, and that order matters: a flexible grid works
  // out its rows from its current width.
  for (int axis = 0; axis < 2; ++axis) {
    if (modes[axis] == FitMode::Unconstrained) continue;
    const LayoutSizes s = LayoutUtility::GetSizes(*rt, axis);
    // Both casts to an axis go by number, so RectTransform::Axis must have horizontal as 0 and
    // vertical as 1.
    rt->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis),
                                  modes[axis] == FitMode::MinSize ? s.min : s.preferred);
  }
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
  SceneObject& o = root.object();
  // The fitters run first because they resize this object, and the groups below divide up that
  // size.
  for (ContentSizeFitter* f : o.GetComponents<ContentSizeFitter>())
    if (f->enabled()) f->SetLayout();
  // Placing comes before the descent, so that children lay out their own content in the sizes
  // given to them here.
  for (LayoutGroup* g : o.GetComponents<LayoutGroup>())
    if (g->enabled()) g->SetLayout();
  for (SceneObject* child : o.children()) {
    if (!child->activeSelf()) continue;
    if (auto* rt = dynamic_cast<RectTransform*>(&child->transform())) ForceRebuildLayoutImmediate(*rt);
  }
  // A child fitter may have changed a size this level's group depends on: place once more.
  for (LayoutGroup* g : o.GetComponents<LayoutGroup>())
    if (g->enabled()) g->SetLayout();
}

ENGINE_REGISTER_TYPE(LayoutElement, "LayoutElement") {
  t.Base<Behaviour>();
  t.Field("ignoreLayout", &LayoutElement::ignoreLayout);
  t.Field("minWidth", &LayoutElement::minWidth);
  t.Field("minHeight", &LayoutElement::minHeight);
  t.Field("preferredWidth", &LayoutElement::preferredWidth);
  t.Field("preferredHeight", &LayoutElement::preferredHeight);
  t.Field("flexibleWidth", &LayoutElement::flexibleWidth);
  t.Field("flexibleHeight", &LayoutElement::flexibleHeight);
}

ENGINE_REGISTER_TYPE(LayoutGroup, "LayoutGroup") {
  t.Base<Behaviour>();
  t.Field("padding", &LayoutGroup::padding);
  t.Field("childAlignment", &LayoutGroup::childAlignment);
}

// Spacing, expansion and control settings are registered on this shared base, so the horizontal
// and vertical types below add no fields of their own.
ENGINE_REGISTER_TYPE(HorizontalOrVerticalLayoutGroup, "HorizontalOrVerticalLayoutGroup") {
  t.Base<LayoutGroup>();
  t.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
  t.Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
  t.Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
  t.Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
  t.Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
  t.Field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
}

ENGINE_REGISTER_TYPE(HorizontalLayoutGroup, "HorizontalLayoutGroup") { t.Base<HorizontalOrVerticalLayoutGroup>(); }
ENGINE_REGISTER_TYPE(VerticalLayoutGroup, "VerticalLayoutGroup") { t.Base<HorizontalOrVerticalLayoutGroup>(); }

ENGINE_REGISTER_TYPE(GridLayoutGroup, "GridLayoutGroup") {
  t.Base<LayoutGroup>();
  t.Field("cellSize", &GridLayoutGroup::cellSize);
  t.Field("spacing", &GridLayoutGroup::spacing);
  t.Field("startCorner", &GridLayoutGroup::startCorner);
  t.Field("startAxis", &GridLayoutGroup::startAxis);
  t.Field("constraint", &GridLayoutGroup::constraint);
  t.Field("constraintCount", &GridLayoutGroup::constraintCount);
}

ENGINE_REGISTER_TYPE(ContentSizeFitter, "ContentSizeFitter") {
  t.Base<Behaviour>();
  t.Field("horizontalFit", &ContentSizeFitter::horizontalFit);
  t.Field("verticalFit", &ContentSizeFitter::verticalFit);
}

}  // namespace engine::ui
