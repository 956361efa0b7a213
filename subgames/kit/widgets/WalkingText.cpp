/*
 * Moves a text leftwards across its parent band and puts it back on the right once it has left; a
 * variant also takes a link out of the text and opens it from a button. Start measures the text
 * and band once, and Update then uses those two positions, so later texts keep the first text's
 * bounds. SetText may come before Start in the variant, which stores the button state until the
 * button is known.
 */
#include "subgames/kit/widgets/WalkingText.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "subgames/kit/KitModule.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace orvo::kit {

void WalkingText::Start() {
  textRect = GetComponent<engine::ui::RectTransform>();
  // The width comes from the Text on this object, while SetText writes to textContent, which is
  // assigned separately.
  auto* own = GetComponent<engine::ui::Text>();
  textWidth = own ? own->preferredWidth() : 0.0f;
  auto* rect = textRect.get();
  // Without a rect transform Update also does nothing, since it checks the same reference.
  if (!rect) {
    engine::Log::Warning("WalkingText on '" + objectName() + "' has no rect transform");
    return;
  }
  auto* band = rect->parentRectTransform();
  const float parentWidth = band ? band->rect().width : 0.0f;
  const float y = rect->anchoredPosition().y;
  // With a band of 400 and a text of 100 the positions are 250 and -250.
  startPos_ = {parentWidth / 2 + textWidth / 2, y};
  endPos_ = {-(parentWidth / 2 + textWidth / 2), y};
}

void WalkingText::Update() {
  auto* rect = textRect.get();
  if (!rect) return;
  engine::Vec3 p = rect->localPosition();
  p.x -= moveSpeed * engine::Time::deltaTime();
  rect->SetLocalPosition(p);
  if (rect->anchoredPosition().x < endPos_.x) rect->SetAnchoredPosition(startPos_);
}

void WalkingText::SetText(const std::string& text) {
  if (auto* t = textContent.get()) t->text = text;
}

namespace {

// In "a||||b" the second separator starts where the first one ended, so the piece between them is
// empty and is skipped; the result is a and b.
std::vector<std::string> SplitDroppingEmpty(const std::string& text, const std::string& separator) {
  std::vector<std::string> pieces;
  size_t from = 0;
  while (from <= text.size()) {
    const size_t at = text.find(separator, from);
    const size_t end = at == std::string::npos ? text.size() : at;
    if (end > from) pieces.push_back(text.substr(from, end - from));
    if (at == std::string::npos) break;
    from = at + separator.size();
  }
  return pieces;
}

bool IsWebLink(const std::string& url) {
  // rfind with position 0 can match only at the start, which makes this a prefix test. It is
  // case-sensitive.
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

void LinkWalkingText::Start() {
  WalkingText::Start();
  if (auto* parent = object().parent()) OpenUrlBtn = parent->GetComponent<engine::ui::Button>();
  // Applies a state chosen before Start; if SetText was never called, the button keeps its own
  // state.
  if (buttonChosen_) SetButtonEnabled(buttonEnabled_);
}

void LinkWalkingText::SetText(const std::string& text) {
  const auto pieces = SplitDroppingEmpty(text, kSeparator);
  if (pieces.size() >= 2) {
    WalkingText::SetText(pieces[0]);
    _url = pieces[1];
    SetButtonEnabled(true);
    return;
  }
  // One piece, or none at all ("||" only): the text as given, without a link.
  WalkingText::SetText(text);
  _url.clear();
  SetButtonEnabled(false);
}

void LinkWalkingText::SetButtonEnabled(bool enabled) {
  buttonEnabled_ = enabled;
  buttonChosen_ = true;
  if (auto* button = OpenUrlBtn.get()) button->SetEnabled(enabled);
}

void LinkWalkingText::OpenUrl() {
  if (_url.empty()) return;
  if (!IsWebLink(_url)) {
    engine::Log::Warning("WalkingText: refused to open a link that is not http or https: " + _url);
    return;
  }
  if (!engine::platform::Platform::OpenUrl(_url)) engine::Log::Warning("WalkingText: could not open " + _url);
}

}  // namespace orvo::kit

ENGINE_REGISTER_TYPE(orvo::kit::WalkingText, "WalkingText") {
  t.Module(std::string(orvo::kit::kKitModule));
  t.Base<engine::Behaviour>();
  t.Field("moveSpeed", &orvo::kit::WalkingText::moveSpeed);
  t.Field("textContent", &orvo::kit::WalkingText::textContent);
}

ENGINE_REGISTER_TYPE(orvo::kit::LinkWalkingText, "LinkWalkingText") {
  t.Module(std::string(orvo::kit::kKitModule));
  t.Base<orvo::kit::WalkingText>();
  t.Method("OpenUrl", &orvo::kit::LinkWalkingText::OpenUrl);
}
