// Animatable properties of the UI components, in the spellings clips use ("m_Color.a" or "color.a").
#include <memory>
#include <string>

#include "engine/anim/AnimatedProperties.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace engine::anim {

namespace {

// Registers one setter under both spellings, so either name in a clip has the same effect. The
// cast to C has no run-time check: the type name passed in must stand for components that really
// are a C.
template <class C, class F>
void Both(const char* type, const std::string& serializedName, const std::string& plainName, F setter) {
  auto typed = [setter](Component& c, float v) { setter(static_cast<C&>(c), v); };
  AnimatedProperties::Register(type, serializedName, typed);
  AnimatedProperties::Register(type, plainName, typed);
}

// The constant exists for its initialiser: running the lambda during static initialisation
// performs the registrations, with no explicit call.
[[maybe_unused]] const bool kRegistered = [] {
  using ui::CanvasGroup;
  using ui::Graphic;
  using ui::Image;
  using ui::RectTransform;
  const char* channels[] = {"r", "g", "b", "a"};
  for (int i = 0; i < 4; ++i) {
    const std::string channel = channels[i];
    // The index is captured by value because the setter runs long after the loop has ended. Each
    // setter writes one channel and leaves the other three alone, so a clip can fade "a" without
    // touching the colour.
    Both<Graphic>("Graphic", "m_Color." + channel, "color." + channel, [i](Graphic& g, float v) {
      float* parts[] = {&g.color.r, &g.color.g, &g.color.b, &g.color.a};
      *parts[i] = v;
    });
  }
  Both<CanvasGroup>("CanvasGroup", "m_Alpha", "alpha", [](CanvasGroup& g, float v) { g.alpha = v; });
  Both<Image>("Image", "m_FillAmount", "fillAmount", [](Image& image, float v) { image.SetFillAmount(v); });
  for (int axis = 0; axis < 2; ++axis) {
    const std::string name = axis == 0 ? "x" : "y";
    Both<RectTransform>("RectTransform", "m_AnchoredPosition." + name, "anchoredPosition." + name,
                        [axis](RectTransform& r, float v) {
                          // The position is set as a whole, so the current value is read first and
                          // one axis replaced; a curve on x alone keeps y as it was.
                          Vec2 p = r.anchoredPosition();
                          p[axis] = v;
                          r.SetAnchoredPosition(p);
                        });
    Both<RectTransform>("RectTransform", "m_SizeDelta." + name, "sizeDelta." + name,
                        [axis](RectTransform& r, float v) {
                          Vec2 s = r.sizeDelta();
                          s[axis] = v;
                          r.SetSizeDelta(s);
                        });
  }
  // An empty address clears the sprite. A failed load only logs a warning and leaves the previous
  // sprite in place.
  auto sprite = [](Component& c, const std::string& address) {
    auto& image = static_cast<Image&>(c);
    if (address.empty()) {
      image.sprite.reset();
      return;
    }
    std::string error;
    auto loaded = Runtime::Current().assets().LoadAs<ui::Sprite>(address, &error);
    if (!loaded) {
      Log::Warning("animation: sprite '" + address + "' not loaded: " + error);
      return;
    }
    image.sprite = std::move(loaded);
  };
  AnimatedProperties::RegisterReference("Image", "m_Sprite", sprite);
  AnimatedProperties::RegisterReference("Image", "sprite", sprite);
  return true;
}();

}  // namespace

}  // namespace engine::anim
