#pragma once
// A ticker: the text moves left through its parent band and re-enters beyond the band's right edge once
// it has left on the left. LinkWalkingText also carries a link ("text||address") opened by the button on
// the band.
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine::ui {
class Button;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace orvo::kit {

class WalkingText : public engine::Behaviour {
 public:
  float moveSpeed = 50.0f;
  engine::Ref<engine::ui::Text> textContent;

  // The wrap positions stay those measured at start.
  virtual void SetText(const std::string& text);

  void Start() override;
  void Update() override;

  engine::Vec2 startPos() const { return startPos_; }
  engine::Vec2 endPos() const { return endPos_; }

 protected:
  engine::Ref<engine::ui::RectTransform> textRect;
  float textWidth = 0.0f;

 private:
  engine::Vec2 startPos_{0, 0};
  engine::Vec2 endPos_{0, 0};
};

class LinkWalkingText : public WalkingText {
 public:
  static constexpr const char* kSeparator = "||";

  // Splits at "||", dropping empty pieces: one piece shows the whole text with the link button disabled;
  // two or more show the first and keep the second as the link (further pieces are ignored).
  void SetText(const std::string& text) override;
  // Opens the link in the system browser; only http and https links are opened.
  void OpenUrl();

  void Start() override;

  const std::string& url() const { return _url; }
  engine::ui::Button* openUrlButton() const { return OpenUrlBtn.get(); }

 private:
  void SetButtonEnabled(bool enabled);

  engine::Ref<engine::ui::Button> OpenUrlBtn;
  std::string _url;
  bool buttonEnabled_ = false;
  bool buttonChosen_ = false;  // SetText before Start: applied when the button is taken
};

}  // namespace orvo::kit
