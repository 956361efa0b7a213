#pragma once
// The layout rules every shipped page and scene keeps on the 1920 x 1080 screen, for the content checks
// of any package: each finding names the node that breaks a rule (its path from the checked root), so a
// failing check says what to move. Only what is shown counts: active nodes outside fully transparent
// canvas groups, and texts with something to draw.
//   - every button and every drawn text lies on the screen;
//   - no two buttons of one page overlap, unless one lies inside the other's own node;
//   - no two drawn texts of one page overlap, unless one lies inside the other's own node;
//   - no text is drawn over by a visible picture that comes after it and is not one of its ancestors;
//   - a close button that sits on a panel (a picture several times its size, not the whole screen)
//     lies within that panel;
//   - a button drawn as a plain colour stands out from the plain colour it sits on, so that it reads as
//     something to tap (a fully transparent button is a link and is left to its text), and a drawn text
//     stands out from the plain colour it sits on.
// Glyphs: the code points of texts that a font face has no glyph for, in a page's texts as shown, or in
// every text component of the templates and scenes of a content folder.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/camera/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/camera/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FontFace.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui::testing {

struct ScreenBox {
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  bool Overlaps(const ScreenBox& o, float slack) const {
    return std::min(xMax, o.xMax) - std::max(xMin, o.xMin) > slack &&
           std::min(yMax, o.yMax) - std::max(yMin, o.yMin) > slack;
  }
  bool Inside(const ScreenBox& o, float slack) const {
    return xMin >= o.xMin - slack && yMin >= o.yMin - slack && xMax <= o.xMax + slack && yMax <= o.yMax + slack;
  }
  float Area() const { return std::max(0.0f, xMax - xMin) * std::max(0.0f, yMax - yMin); }
  std::string Describe() const {
    auto n = [](float v) { return std::to_string(static_cast<int>(v + (v < 0 ? -0.5f : 0.5f))); };
    return "[" + n(xMin) + ", " + n(yMin) + "] - [" + n(xMax) + ", " + n(yMax) + "]";
  }
};

namespace layout_detail {

// The camera a screen-space camera canvas is drawn through, or null where world units are screen pixels
// (an overlay canvas, or a camera canvas without its camera).
inline const Camera* ScreenCamera(const RectTransform& rect) {
  const Canvas* canvas = rect.object().GetComponentInParent<Canvas>(true);
  const Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
  return root && root->renderMode == RenderMode::ScreenSpaceCamera ? root->worldCamera.get() : nullptr;
}

inline ScreenBox BoxOf(const RectTransform& rect, const Rect& local) {
  ScreenBox box{1e9f, 1e9f, -1e9f, -1e9f};
  const Camera* camera = ScreenCamera(rect);
  const Vec2 corners[] = {{local.x, local.y}, {local.xMax(), local.y}, {local.x, local.yMax()}, {local.xMax(), local.yMax()}};
  for (const Vec2& c : corners) {
    const Vec3 at = rect.TransformPoint(Vec3(c, 0.0f));
    const Vec2 screen = camera ? RectTransformUtility::WorldToScreenPoint(camera, at) : Vec2(at.x, at.y);
    box.xMin = std::min(box.xMin, screen.x);
    box.yMin = std::min(box.yMin, screen.y);
    box.xMax = std::max(box.xMax, screen.x);
    box.yMax = std::max(box.yMax, screen.y);
  }
  return box;
}

inline bool Shown(const SceneObject& object) {
  return object.activeInHierarchy() && CanvasGroup::EffectiveAlpha(object) > 0.0f;
}

// The box the text's visible lines cover, or false when it draws nothing.
inline bool DrawnBox(const Text& text, ScreenBox& out) {
  const TextLayout& layout = text.layout();
  const int lines = std::min(text.visibleLineCount(), layout.lineCount());
  bool any = false;
  Rect local;
  for (int i = 0; i < lines; ++i) {
    const TextLine& line = layout.lines()[static_cast<size_t>(i)];
    if (line.width <= 0.0f) continue;
    const Vec2 origin = text.LineOrigin(i);
    const Rect r(origin.x, origin.y - line.height, line.width, line.height);
    if (!any) {
      local = r;
    } else {
      const float x0 = std::min(local.x, r.x), y0 = std::min(local.y, r.y);
      const float x1 = std::max(local.xMax(), r.xMax()), y1 = std::max(local.yMax(), r.yMax());
      local = Rect(x0, y0, x1 - x0, y1 - y0);
    }
    any = true;
  }
  if (any) out = BoxOf(text.rectTransform(), local);
  return any;
}

inline bool IsCloseButton(const SceneObject& object) {
  std::string name = object.name();
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name.find("close") != std::string::npos;
}

// Pictures (images and raw images) that are drawn: shown, enabled and not fully transparent.
inline std::vector<const Graphic*> Pictures(const SceneObject& root) {
  std::vector<const Graphic*> out;
  auto add = [&](const Graphic* g) {
    if (g->enabled() && g->color.a > 0.0f && Shown(g->object())) out.push_back(g);
  };
  for (const Image* image : root.GetComponentsInChildren<Image>()) add(image);
  for (const RawImage* image : root.GetComponentsInChildren<RawImage>()) add(image);
  return out;
}

// The nearest visible image at or above `object` (from its parent up when `self` is false) within `root`,
// when it is a plain colour; null when it is a picture or there is none. With `drawnAt`, an image that
// does not hold that box is passed over: a name drawn beside its icon stands on what lies beyond the icon.
inline const Image* PlainPictureUnder(const SceneObject& object, const SceneObject& root, bool self,
                                      const ScreenBox* drawnAt = nullptr) {
  for (const Transform* up = self ? &object.transform() : object.transform().parent(); up; up = up->parent()) {
    const auto* image = up->object().GetComponent<Image>();
    if (image && image->enabled() && image->color.a > 0.0f && drawnAt &&
        !drawnAt->Inside(BoxOf(image->rectTransform(), image->rectTransform().rect()), 0.5f)) {
      if (&up->object() == &root) break;
      continue;
    }
    if (image && image->enabled() && image->color.a > 0.0f) return image->activeSprite() ? nullptr : image;
    if (&up->object() == &root) break;
  }
  return nullptr;
}

// How far a colour drawn over another stands out: the largest channel difference, times its alpha.
inline float Contrast(const Color& over, const Color& under) {
  return std::max({std::abs(over.r - under.r), std::abs(over.g - under.g), std::abs(over.b - under.b)}) * over.a;
}

// Depth-first order of the subtree: what comes later is drawn later.
inline void Order(const SceneObject& object, std::vector<const SceneObject*>& out) {
  out.push_back(&object);
  for (size_t i = 0; i < object.transform().childCount(); ++i) Order(object.transform().GetChild(i)->object(), out);
}

}  // namespace layout_detail

// The findings for the page (or scene canvas) under `root`; empty when it keeps every rule.
inline std::vector<std::string> CheckLayout(const SceneObject& root) {
  using namespace layout_detail;
  constexpr float kSlack = 0.5f;
  constexpr float kPlainContrast = 0.08f;  // of a colour channel's range
  constexpr float kTextContrast = 0.3f;
  const ScreenBox screen{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  std::vector<std::string> findings;
  auto name = [&](const SceneObject& o) {
    const std::string path = o.PathFrom(&root);
    return "'" + (path.empty() ? root.name() : root.name() + "/" + path) + "'";
  };

  std::vector<const SceneObject*> order;
  Order(root, order);
  auto rank = [&](const SceneObject& o) {
    return static_cast<size_t>(std::find(order.begin(), order.end(), &o) - order.begin());
  };

  for (const Button* button : root.GetComponentsInChildren<Button>()) {
    if (!button->enabled() || !Shown(button->object())) continue;
    const auto* rect = dynamic_cast<const RectTransform*>(&button->transform());
    if (!rect) continue;
    const ScreenBox box = BoxOf(*rect, rect->rect());
    if (!box.Inside(screen, kSlack))
      findings.push_back("button " + name(button->object()) + " at " + box.Describe() + " is not on the screen");
  }

  std::vector<std::pair<const SceneObject*, ScreenBox>> buttons;
  for (const Button* button : root.GetComponentsInChildren<Button>()) {
    const auto* rect = dynamic_cast<const RectTransform*>(&button->transform());
    if (button->enabled() && Shown(button->object()) && rect) buttons.emplace_back(&button->object(), BoxOf(*rect, rect->rect()));
  }
  for (size_t i = 0; i < buttons.size(); ++i) {
    for (size_t j = i + 1; j < buttons.size(); ++j) {
      const SceneObject& a = *buttons[i].first;
      const SceneObject& b = *buttons[j].first;
      if (a.IsChildOf(&b) || b.IsChildOf(&a) || !buttons[i].second.Overlaps(buttons[j].second, kSlack)) continue;
      findings.push_back("buttons " + name(a) + " at " + buttons[i].second.Describe() + " and " + name(b) + " at " +
                         buttons[j].second.Describe() + " overlap");
    }
  }

  struct Drawn {
    const Text* text;
    ScreenBox box;
  };
  std::vector<Drawn> texts;
  for (const Text* text : root.GetComponentsInChildren<Text>()) {
    ScreenBox box;
    if (!text->enabled() || !Shown(text->object()) || !DrawnBox(*text, box)) continue;
    if (!box.Inside(screen, kSlack))
      findings.push_back("text " + name(text->object()) + " at " + box.Describe() + " is not on the screen");
    texts.push_back({text, box});
  }
  for (size_t i = 0; i < texts.size(); ++i) {
    for (size_t j = i + 1; j < texts.size(); ++j) {
      const SceneObject& a = texts[i].text->object();
      const SceneObject& b = texts[j].text->object();
      if (a.IsChildOf(&b) || b.IsChildOf(&a) || !texts[i].box.Overlaps(texts[j].box, kSlack)) continue;
      findings.push_back("texts " + name(a) + " at " + texts[i].box.Describe() + " and " + name(b) + " at " +
                         texts[j].box.Describe() + " overlap");
    }
  }

  const std::vector<const Graphic*> pictures = Pictures(root);
  for (const Drawn& drawn : texts) {
    const SceneObject& text = drawn.text->object();
    for (const Graphic* picture : pictures) {
      const SceneObject& over = picture->object();
      if (text.IsChildOf(&over) || rank(over) < rank(text)) continue;
      const ScreenBox box = BoxOf(picture->rectTransform(), picture->rectTransform().rect());
      if (drawn.box.Overlaps(box, kSlack))
        findings.push_back("text " + name(text) + " at " + drawn.box.Describe() + " is drawn over by " + name(over) +
                           " at " + box.Describe());
    }
  }

  for (const Button* button : root.GetComponentsInChildren<Button>()) {
    const SceneObject& object = button->object();
    if (!button->enabled() || !Shown(object) || !IsCloseButton(object)) continue;
    const auto* rect = dynamic_cast<const RectTransform*>(&button->transform());
    if (!rect) continue;
    const ScreenBox box = BoxOf(*rect, rect->rect());
    std::vector<ScreenBox> panels;
    for (const Graphic* picture : pictures) {
      if (picture->object().IsChildOf(&object)) continue;
      const ScreenBox panel = BoxOf(picture->rectTransform(), picture->rectTransform().rect());
      if (screen.Inside(panel, kSlack) || panel.Area() < 4.0f * box.Area() || !panel.Overlaps(box, kSlack)) continue;
      panels.push_back(panel);
    }
    const bool within = std::any_of(panels.begin(), panels.end(), [&](const ScreenBox& p) { return box.Inside(p, kSlack); });
    if (!panels.empty() && !within)
      findings.push_back("close button " + name(object) + " at " + box.Describe() + " sticks out of its panel at " +
                         panels.front().Describe());
  }
  for (const Drawn& drawn : texts) {
    const Image* under = PlainPictureUnder(drawn.text->object(), root, true, &drawn.box);
    // Over a see-through colour the text stands on whatever shows through it; only opaque ones count.
    if (under && under->color.a >= 0.9f && Contrast(drawn.text->color, under->color) < kTextContrast)
      findings.push_back("text " + name(drawn.text->object()) + " is drawn in the colour of " + name(under->object()) +
                         " under it");
  }

  for (const Button* button : root.GetComponentsInChildren<Button>()) {
    const SceneObject& object = button->object();
    const auto* face = object.GetComponent<Image>();
    if (!button->enabled() || !Shown(object) || !face || !face->enabled() || face->activeSprite() || face->color.a <= 0.0f)
      continue;
    const Image* under = PlainPictureUnder(object, root, false);
    if (under && Contrast(face->color, under->color) < kPlainContrast)
      findings.push_back("button " + name(object) + " is drawn in the colour of " + name(under->object()) +
                         " under it");
  }
  return findings;
}

namespace layout_detail {
// " U+XXXX" for each code point of `text` that draws a glyph the face lacks; blanks draw none.
inline std::string LackedGlyphs(const std::u32string& text, const FontFace& face) {
  std::set<char32_t> missing;
  for (char32_t c : text)
    if (c > U' ' && c != U'\u3000' && !face.HasGlyph(c)) missing.insert(c);
  std::string codes;
  for (char32_t c : missing) {
    char hex[16];
    std::snprintf(hex, sizeof hex, " U+%04X", static_cast<unsigned>(c));
    codes += hex;
  }
  return codes;
}

inline void TextsOfNode(const nlohmann::json& node, const std::string& parent, const std::string& file,
                        const FontFace& face, std::vector<std::string>& findings) {
  if (!node.is_object()) return;
  const std::string path = parent.empty() ? node.value("name", std::string("?")) : parent + "/" + node.value("name", std::string("?"));
  for (const auto& component : node.value("components", nlohmann::json::array())) {
    if (!component.is_object() || component.value("type", std::string()) != "Text") continue;
    const std::string text = component.value("text", std::string());
    TextLayoutSettings settings;
    settings.richText = component.value("supportRichText", true);
    const std::string codes = LackedGlyphs(TextLayout::Build(text, settings, face).text(), face);
    if (!codes.empty())
      findings.push_back(file + ": text '" + path + "' (\"" + text + "\") has no glyph in " + face.familyName() + " for" + codes);
  }
  for (const auto& child : node.value("children", nlohmann::json::array())) TextsOfNode(child, path, file, face, findings);
}
}  // namespace layout_detail

// The texts under `root` that hold code points `face` has no glyph for, one finding per text, naming it and
// the code points (U+XXXX).
inline std::vector<std::string> MissingGlyphs(const SceneObject& root, const FontFace& face, bool includeInactive = true) {
  std::vector<std::string> findings;
  for (const Text* text : root.GetComponentsInChildren<Text>(includeInactive)) {
    const std::string codes = layout_detail::LackedGlyphs(text->layout().text(), face);
    if (codes.empty()) continue;
    const std::string path = text->object().PathFrom(&root);
    findings.push_back("text '" + (path.empty() ? root.name() : root.name() + "/" + path) + "' (\"" + text->text +
                       "\") has no glyph in " + face.familyName() + " for" + codes);
  }
  return findings;
}

// The same for every text component of every template ("*.template") and scene ("*.engine") below `folder`,
// shown or not, named by file and node path; a file that does not parse is a finding too.
inline std::vector<std::string> MissingGlyphsInContent(const std::filesystem::path& folder, const FontFace& face) {
  std::vector<std::string> findings;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const auto ext = entry.path().extension();
    if (entry.is_regular_file() && (ext == ".template" || ext == ".engine")) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    const std::string name = std::filesystem::relative(file, folder).generic_string();
    std::ifstream in(file);
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
      findings.push_back(name + ": does not parse");
      continue;
    }
    if (doc.contains("roots"))
      for (const auto& root : doc["roots"]) layout_detail::TextsOfNode(root, "", name, face, findings);
    else
      layout_detail::TextsOfNode(doc, "", name, face, findings);
  }
  return findings;
}

}  // namespace engine::ui::testing
