/*
 * Animates the hole of a guide overlay: tweens change a controller's centre and radius fields, and
 * a routine copies those fields to the image frame by frame. Each motion creates its tweens, takes
 * an end flag from one of them and returns the routine that redraws until the flag is set, then
 * runs the caller's action. The motions are plain functions, so the tweens are created at the
 * call, while redrawing and the action depend on the returned routine being run.
 */
#include "subgames/kit/guide/GuideControl.h"

#include <memory>
#include <utility>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "subgames/kit/KitModule.h"
#include "engine/tween/ObjectTweens.h"
#include "subgames/kit/glue/UICamera.h"
#include "subgames/kit/guide/CGuideImage.h"

namespace orvo::kit {

namespace {

// Serves both as the overlay's centre and as a hole size with equal shares of width and height.
const engine::Vec2 kMiddle(0.5f, 0.5f);
// A hole size twice as large in its share of the height as of the width.
const engine::Vec2 kTall(0.5f, 1.0f);

// Redraws through `draw` at once and then every frame until `ended` is set (seen at the step after the
// tween completed), then runs `action`. `alive` false ends it quietly.
engine::Routine FollowTween(std::function<bool()> alive, std::function<void()> draw, std::shared_ptr<bool> ended,
                            std::function<void()> action) {
  while (!*ended) {
    if (!alive()) co_return;
    draw();
    co_await engine::NextFrame();
  }
  // Needed besides the check in the loop: the controller may have gone during the last wait, and
  // the loop ends on the flag without asking.
  if (!alive()) co_return;
  if (action) action();
}

// `field` must belong to `owner`, because the lambdas keep the bare pointer for as long as the
// tween runs.
engine::tween::Tween& TweenRadius(engine::Behaviour& owner, float* field, float end) {
  return engine::tween::To<float>(
      &owner, [field] { return *field; }, [field](float value) { *field = value; }, end, GuideMotion::kSeconds);
}

std::shared_ptr<bool> EndFlag(engine::tween::Tween& tween) {
  // Shared between the tween's callback and the routine, so the flag outlives whichever of them
  // goes first.
  auto ended = std::make_shared<bool>(false);
  tween.OnComplete([ended] { *ended = true; });
  return ended;
}

// A missing or destroyed image is skipped, so a controller without an overlay still runs its
// motions and actions.
void Place(const engine::Ref<CGuideImage>& image, engine::Vec2 pos, engine::Vec2 size, float r) {
  if (auto* i = image.get()) i->changePlace(pos, size, r);
}

// Gives callers a routine to run even when there is nothing to animate; it ends without waiting
// for a frame.
engine::Routine RunAction(std::function<void()> action) {
  if (action) action();
  co_return;
}

void TakeImage(engine::Behaviour& owner, engine::Ref<CGuideImage>& image) {
  // An image assigned beforehand wins; the owner's own component is only the fallback.
  if (!image) image = owner.GetComponent<CGuideImage>();
  if (!image) engine::Log::Warning("'" + owner.objectName() + "' has no guide overlay image");
}

// FollowTween for a controller held weakly: `draw(controller)` while it lives.
template <class C, class Draw>
engine::Routine FollowFor(C& controller, std::shared_ptr<bool> ended, Draw draw, std::function<void()> action) {
  // The reference is looked up again at each step, since the controller can be destroyed between
  // two frames.
  engine::Ref<C> self(&controller);
  return FollowTween([self] { return static_cast<bool>(self); },
                     [self, draw] {
                       if (C* c = self.get()) draw(*c);
                     },
                     std::move(ended), std::move(action));
}

}  // namespace

engine::Camera* GuideControl::ViewCamera() {
  auto* holder = UICamera::Instance();
  return holder ? holder->Camera.get() : nullptr;
}

void GuideControl::Awake() { TakeImage(*this, GuideImage); }
void GuideControl::OnEnable() { Redraw(); }
void GuideControl::Start() { Redraw(); }
// Uses the tall shape, whereas both motions below draw with kMiddle; enabling the object again
// therefore brings the tall shape back.
void GuideControl::Redraw() { Place(GuideImage, myVector, kTall, myR); }

engine::Routine GuideControl::CricleMove(engine::SceneObject* point, std::function<void()> drfAction) {
  engine::Camera* camera = ViewCamera();
  if (!camera || !point) {
    // The flow of the caller goes on without the motion.
    engine::Log::Warning("GuideControl on '" + objectName() + "': no UI camera or no target to move onto");
    return RunAction(std::move(drfAction));
  }
  // Viewport height is counted from the bottom and the hole's from the top, so a target at (0.3,
  // 0.8) moves the centre to (0.3, 0.2). The target is read once, and later movement of it is not
  // followed.
  const engine::Vec3 vp = camera->WorldToViewportPoint(point->transform().position());
  // Tweens die with this controller; the routine checks it before every step.
  auto ended = EndFlag(engine::tween::To<engine::Vec2>(
      this, [this] { return myVector; }, [this](engine::Vec2 v) { myVector = v; }, engine::Vec2(vp.x, 1 - vp.y),
      GuideMotion::kSeconds));
  // Runs for the same time as the centre's tween, which is why only that one carries the end flag.
  TweenRadius(*this, &myR, GuideMotion::kTargetRadius);
  return FollowFor(
      *this, std::move(ended), [](GuideControl& g) { Place(g.GuideImage, g.myVector, kMiddle, g.myR); },
      std::move(drfAction));
}

// The hole is drawn around the middle of the overlay, but myVector keeps its value, and a later
// Redraw goes back to it.
engine::Routine GuideControl::SmallTiBig(std::function<void()> drfAction) {
  auto ended = EndFlag(TweenRadius(*this, &myR, GuideMotion::kOpenRadius));
  return FollowFor(
      *this, std::move(ended), [](GuideControl& g) { Place(g.GuideImage, kMiddle, kMiddle, g.myR); },
      std::move(drfAction));
}

void BigToSmallGuideControl::Awake() { TakeImage(*this, GuideImage); }

// myR is left alone, so an opening already under way carries on from its own radius at its next
// redraw.
void BigToSmallGuideControl::Start() { Place(GuideImage, kMiddle, kTall, 0.0f); }

void BigToSmallGuideControl::OnEnable() { Close(); }

// Resetting myR along with the picture makes the next SmallToBig grow from 0, as its tween reads
// the field for its start value.
void BigToSmallGuideControl::Close() {
  Place(GuideImage, kMiddle, kTall, 0.0f);
  myR = 0.0f;
}

engine::Routine BigToSmallGuideControl::SmallToBig(std::function<void()> drfAction) {
  auto ended = EndFlag(TweenRadius(*this, &myR, GuideMotion::kOpenRadius));
  return FollowFor(
      *this, std::move(ended), [](BigToSmallGuideControl& g) { Place(g.GuideImage, kMiddle, kTall, g.myR); },
      std::move(drfAction));
}

}  // namespace orvo::kit

ENGINE_REGISTER_TYPE(orvo::kit::GuideControl, "GuideControl") {
  t.Module(std::string(orvo::kit::kKitModule));
  using orvo::kit::GuideControl;
  t.Base<engine::Behaviour>();
  t.Field("GuideImage", &GuideControl::GuideImage);
  t.Field("myVector", &GuideControl::myVector);
  t.Field("myR", &GuideControl::myR);
}

ENGINE_REGISTER_TYPE(orvo::kit::BigToSmallGuideControl, "BigToSmallGuideControl") {
  t.Module(std::string(orvo::kit::kKitModule));
  using orvo::kit::BigToSmallGuideControl;
  t.Base<engine::Behaviour>();
  // myR is not registered as a field; OnEnable sets it to 0 through Close in any case.
  t.Field("GuideImage", &BigToSmallGuideControl::GuideImage);
}
