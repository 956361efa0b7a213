#pragma once
// Tweens of UI and audio components, bound to the component's lifetime like every scene tween. Texts are
// graphics, so ColorTo and FadeTo cover images and texts alike.
#include <string>

#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace engine::audio {
class AudioSource;
}

namespace engine::tween {

Tween& ColorTo(ui::Graphic& target, Color end, double duration);
// The colour's alpha only.
Tween& FadeTo(ui::Graphic& target, float endAlpha, double duration);
Tween& FadeTo(ui::CanvasGroup& target, float endAlpha, double duration);
Tween& FillTo(ui::Image& target, float endAmount, double duration);

// anchoredPosition (keyed by the rect transform, so killing by its object reaches them).
Tween& AnchorMove(ui::RectTransform& target, Vec2 end, double duration);
Tween& AnchorMoveX(ui::RectTransform& target, float end, double duration);
Tween& AnchorMoveY(ui::RectTransform& target, float end, double duration);
Tween& SizeTo(ui::RectTransform& target, Vec2 end, double duration);

// Types `end` into the text over `duration` (see TextTween): the text shows nothing at the start and
// `end` at the end. Tags are typed as units when `richText` is set and the text renders rich text.
Tween& TypeText(ui::Text& target, std::string end, double duration, bool richText = true);

Tween& VolumeTo(audio::AudioSource& target, float end, double duration);

}  // namespace engine::tween
