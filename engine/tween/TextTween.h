#pragma once
// Typing: a text written out character by character over the tween, from nothing to the whole `end`.
// Characters are code points; with rich text, markup tags (the ones the UI text renders) are not
// typed: each shown prefix carries the tags before its last character whole, so a partly typed
// "<color=red>红色</color>" shows "<color=red>红" (an open tag applies to the end). The number of
// characters shown is the eased progress times the count, rounded down; a completed tween leaves
// exactly `end`, closing tags included.
#include <functional>
#include <string>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine::tween {

class TextTween : public Tween {
 public:
  using Setter = std::function<void(const std::string&)>;

  TextTween(Setter setter, std::string end, bool richText, double duration);

  // Characters that are typed (tags excluded).
  int CharacterCount() const { return static_cast<int>(cuts_.size()) - 1; }
  // What the text shows with `count` characters typed.
  std::string Shown(int count) const;

 protected:
  void Apply(float eased, int increments) override;

 private:
  Setter setter_;
  std::string end_;
  std::vector<size_t> cuts_;  // cuts_[n]: the bytes of `end_` that show its first n characters
};

}  // namespace engine::tween
