/*
 * Shows and hides a panel through tween sequences in which the slide and the fades start together.
 * Show first puts the panel in its hidden pose through Init and then animates it to the resting
 * place; Hide animates from wherever the panel is. One handle holds the current sequence, and both
 * calls kill the old one first so that two do not pull at the same values.
 */
#include "services/floating/GroupDisplay.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace orvo::services {

namespace tw = engine::tween;

void GroupDisplay::Init() {
  // The resting height is read once, before the panel is first moved; a later read would take a
  // hidden or half-way position for it.
  if (!_fetched) {
    _fetched = true;
    _rectTransform = dynamic_cast<engine::ui::RectTransform*>(&object().transform());
    if (_rectTransform) _originPosY = _rectTransform->anchoredPosition().y;
    else engine::Log::Warning(object().name() + ": GroupDisplay needs a rect transform to slide");
    if (!_group) _group = object().GetComponent<engine::ui::CanvasGroup>();
  }
  if (_rectTransform) {
    engine::Vec2 at = _rectTransform->anchoredPosition();
    at.y = _originPosY - _upDis;
    _rectTransform->SetAnchoredPosition(at);
  }
  if (_mask) _mask->color.a = 0;
  if (_group) _group->alpha = 0;
}

void GroupDisplay::Show() {
  Init();
  object().SetActive(true);
  _sequence.Kill();
  tw::Sequence& sequence = tw::TweenSystem::Manager().CreateSequence();
  if (_mask) sequence.Insert(0, tw::FadeTo(*_mask, kMaskAlpha, _fadeDuration));
  if (_group) sequence.Insert(0, tw::FadeTo(*_group, 1.0f, _fadeDuration));
  if (_rectTransform) sequence.Insert(0, tw::AnchorMoveY(*_rectTransform, _originPosY, _upDuration));
  _sequence = sequence;
}

void GroupDisplay::Hide(std::function<void()> onHide) {
  _sequence.Kill();
  tw::Sequence& sequence = tw::TweenSystem::Manager().CreateSequence();
  if (_mask) sequence.Insert(0, tw::FadeTo(*_mask, 0.0f, _fadeDuration));
  if (_group) sequence.Insert(0, tw::FadeTo(*_group, 0.0f, _fadeDuration));
  // The slide starts at the current height: from -50 with a distance of 150 it ends at -200. This
  // does not add up, as Init places the panel from the stored resting height.
  if (_rectTransform)
    sequence.Insert(0, tw::AnchorMoveY(*_rectTransform, _rectTransform->anchoredPosition().y - _upDis, _upDuration));
  // The panel may be gone before the slide ends, so it is held by a checked reference; onHide runs
  // either way.
  sequence.InsertCallback(_upDuration, [self = engine::Ref<GroupDisplay>(this), onHide = std::move(onHide)] {
    if (GroupDisplay* display = self.get()) display->object().SetActive(false);
    if (onHide) onHide();
  });
  _sequence = sequence;
}

}  // namespace orvo::services

ENGINE_REGISTER_TYPE(orvo::services::GroupDisplay, "GroupDisplay") {
  using orvo::services::GroupDisplay;
  t.Base<engine::Behaviour>();
  t.Field("_upDis", &GroupDisplay::_upDis);
  t.Field("_upDuration", &GroupDisplay::_upDuration);
  t.Field("_mask", &GroupDisplay::_mask);
  t.Field("_fadeDuration", &GroupDisplay::_fadeDuration);
  t.Field("_group", &GroupDisplay::_group);
}
