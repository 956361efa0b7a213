#pragma once
// Fade-in, hold, fade-out sequences on one target (an audio source's volume or a picture's alpha),
// repeated `loop` times in all (-1: forever). The sequence is not kept; a chapter step ends it with the
// other tweens.
namespace engine::audio {
class AudioSource;
}
namespace engine::ui {
class Image;
class RawImage;
class SpriteRenderer;
}  // namespace engine::ui

namespace engine::tween {
class Tween;
}

namespace orvo::excavator {

class FadeTool {
 public:
  // One fade of a sprite's alpha, bound to the sprite.
  static engine::tween::Tween& SpriteAlpha(engine::ui::SpriteRenderer& sprite, float alpha, double duration);
  static engine::audio::AudioSource* AudioFadeInNOut(engine::audio::AudioSource* source, float inValue, float inDuration,
                                                     float interval, float outValue, float outDuration, int loop);
  static engine::ui::Image* ImageFadeInNOut(engine::ui::Image* image, float inValue, float inDuration, float interval,
                                            float outValue, float outDuration, int loop);
  static engine::ui::RawImage* RawImageFadeInNOut(engine::ui::RawImage* rawImage, float inValue, float inDuration,
                                                  float interval, float outValue, float outDuration, int loop);
  static engine::ui::SpriteRenderer* SpriteRendererFadeInNOut(engine::ui::SpriteRenderer* spriteRenderer, float inValue,
                                                              float inDuration, float interval, float outValue,
                                                              float outDuration, int loop);
};

}  // namespace orvo::excavator
