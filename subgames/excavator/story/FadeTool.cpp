/*
 * Builds fade-in, hold, fade-out sequences for sounds and pictures. The four public fades share
 * one template that sets the order and the loops, and each hands it a small function making a
 * single fade for its own type. Each returns the target it was given, not the sequence.
 */
#include "subgames/excavator/story/FadeTool.h"

#include "engine/audio/AudioSource.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/SpriteRenderer.h"

namespace orvo::excavator {

namespace tw = engine::tween;

namespace {

// In, hold, out on `target`, with `fade(to, duration)` making one fade.
template <class T, class Fade>
T* InHoldOut(T* target, float inValue, float inDuration, float interval, float outValue, float outDuration, int loop,
             Fade fade) {
  // A null target starts nothing and comes back as null, so callers may pass on a look-up that
  // failed.
  if (target == nullptr) return nullptr;
  auto& sequence = tw::CreateSequence(target);
  // The parts run one after another. With durations 2 and 2, an interval of 3 and `loop` 2, one
  // round takes 7 and the whole sequence 14.
  sequence.Append(fade(*target, inValue, inDuration));
  sequence.AppendInterval(interval);
  sequence.Append(fade(*target, outValue, outDuration));
  sequence.SetLoops(loop);
  return target;
}

}  // namespace

// The tween reads and writes the sprite's whole colour through these two functions, while `alpha`
// is the value it fades to. It holds the sprite by an engine reference, not a bare pointer.
tw::Tween& FadeTool::SpriteAlpha(engine::ui::SpriteRenderer& sprite, float alpha, double duration) {
  return tw::FadeAlpha(
      engine::Ref<engine::ui::SpriteRenderer>(&sprite), [](engine::ui::SpriteRenderer& r) { return r.color; },
      [](engine::ui::SpriteRenderer& r, engine::Color c) { r.color = c; }, alpha, duration);
}

engine::audio::AudioSource* FadeTool::AudioFadeInNOut(engine::audio::AudioSource* source, float inValue, float inDuration,
                                                      float interval, float outValue, float outDuration, int loop) {
  // The return type is spelled out because a lambda otherwise returns by value, which would give
  // the sequence a copy instead of the tween that was made. The same holds for the three fades
  // below.
  return InHoldOut(source, inValue, inDuration, interval, outValue, outDuration, loop,
                   [](engine::audio::AudioSource& s, float to, float d) -> tw::Tween& { return tw::VolumeTo(s, to, d); });
}

engine::ui::Image* FadeTool::ImageFadeInNOut(engine::ui::Image* image, float inValue, float inDuration, float interval,
                                             float outValue, float outDuration, int loop) {
  return InHoldOut(image, inValue, inDuration, interval, outValue, outDuration, loop,
                   [](engine::ui::Image& i, float to, float d) -> tw::Tween& { return tw::FadeTo(i, to, d); });
}

engine::ui::RawImage* FadeTool::RawImageFadeInNOut(engine::ui::RawImage* rawImage, float inValue, float inDuration,
                                                   float interval, float outValue, float outDuration, int loop) {
  return InHoldOut(rawImage, inValue, inDuration, interval, outValue, outDuration, loop,
                   [](engine::ui::RawImage& i, float to, float d) -> tw::Tween& { return tw::FadeTo(i, to, d); });
}

engine::ui::SpriteRenderer* FadeTool::SpriteRendererFadeInNOut(engine::ui::SpriteRenderer* spriteRenderer, float inValue,
                                                               float inDuration, float interval, float outValue,
                                                               float outDuration, int loop) {
  // Goes through SpriteAlpha, where the image types use the library's FadeTo directly.
  return InHoldOut(spriteRenderer, inValue, inDuration, interval, outValue, outDuration, loop,
                   [](engine::ui::SpriteRenderer& s, float to, float d) -> tw::Tween& { return SpriteAlpha(s, to, d); });
}

}  // namespace orvo::excavator
