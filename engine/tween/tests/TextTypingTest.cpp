// Typing a text out character by character, markup typed as whole tags.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/testing/TestWorld.h"
#include "engine/tween/TextTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/UiTweens.h"
#include "engine/tween/tests/TweenTestSupport.h"
#include "engine/ui/Text.h"

namespace engine::tween {
namespace {

// Compares every prefix a typing tween can show. Recognised tags do not count as characters:
// opening tags arrive with the character after them, and closing tags wait for the next character
// too, so "<color=red>红色" stands without its closing tag until "的" is typed.
TEST(TextTyping, EachPrefixEndsOnACharacterAndCarriesItsTagsWhole) {
  struct Case {
    std::string what;
    std::string end;
    bool richText;
    std::vector<std::string> shown;  // with 0, 1, 2, ... characters typed
  };
  const std::vector<Case> cases = {
      {"Chinese, three bytes a character",
       "房子好了。",
       true,
       {"", "房", "房子", "房子好", "房子好了", "房子好了。"}},
      {"a coloured word: the open tag comes with its first character",
       "<color=red>红色</color>的",
       true,
       {"", "<color=red>红", "<color=red>红色", "<color=red>红色</color>的"}},
      {"nested tags", "a<b><i>b</i></b>c", true, {"", "a", "a<b><i>b", "a<b><i>b</i></b>c"}},
      {"an unknown tag is typed as it stands", "<u>x", true, {"", "<", "<u", "<u>", "<u>x"}},
      {"rich text off: tags are typed too", "<b>x", false, {"", "<", "<b", "<b>", "<b>x"}},
      {"mixed scripts and a space", "Hi 你", true, {"", "H", "Hi", "Hi ", "Hi 你"}},
      {"nothing to type", "", true, {""}},
  };
  for (const Case& c : cases) {
    std::string text;
    TextTween tween([&](const std::string& s) { text = s; }, c.end, c.richText, 1.0);
    // One more entry than characters, because the list begins with nothing typed. Asserted, not
    // just expected, since the loop below uses the list's size as its range for Shown.
    ASSERT_EQ(tween.CharacterCount() + 1, static_cast<int>(c.shown.size())) << c.what;
    for (int n = 0; n < static_cast<int>(c.shown.size()); ++n)
      EXPECT_EQ(tween.Shown(n), c.shown[static_cast<size_t>(n)]) << c.what << ", " << n << " typed";
  }
}

class TypingOverTime : public testing::TweenFixture {};

TEST_F(TypingOverTime, CharactersAppearAtEvenStepsOfTheEasedProgress) {
  std::string text = "old words";
  std::vector<std::string> seen;
  manager.Create<TextTween>([&](const std::string& s) { text = s; }, std::string("一二三四五"), true, 5.0)
      .SetEase(Ease::Linear)
      .OnUpdate([&] {
        // OnUpdate runs each frame but a new character comes only every 30 frames, so repeats are
        // dropped and the list holds just the changes.
        if (seen.empty() || seen.back() != text) seen.push_back(text);
      });
  Frames(1);
  EXPECT_EQ(text, "") << "the old text is replaced at the start";
  // With the first frame this makes 30. Five characters in 5 s is one a second.
  Frames(29);  // 1 s: one character of five
  EXPECT_EQ(text, "一");
  Frames(60);  // 3 s
  EXPECT_EQ(text, "一二三");
  Frames(60);
  EXPECT_EQ(text, "一二三四五");
  EXPECT_EQ(seen, (std::vector<std::string>{"", "一", "一二", "一二三", "一二三四", "一二三四五"}));
  EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(TypingOverTime, AnEaseBeyondTheEndsShowsAllOrNothing) {
  struct Case {
    const char* what;
    float eased;
    std::string expected;
  };
  for (const Case& c :
       {Case{"overshoot", 1.6f, "一二三"}, Case{"undershoot", -0.4f, ""}, Case{"not a number", NAN, ""}}) {
    std::string text = "old";
    // Copied into the ease function by value, so the function depends on nothing but itself.
    const float eased = c.eased;
    manager.Create<TextTween>([&](const std::string& s) { text = s; }, std::string("一二三"), true, 1.0)
        .SetEase([eased](float) { return eased; });
    // Far from the end of the 1 s, so what is shown comes from the eased value alone. Starting
    // from "old" proves that showing nothing really clears the text.
    Frames(3);
    EXPECT_EQ(text, c.expected) << c.what;
    // The setter refers to this round's text, so the tween must be gone before that string is.
    manager.KillAll();
  }
}

class TypeTextWorld : public engine::testing::WorldTest {};

TEST_F(TypeTextWorld, TypesIntoATextAndFollowsItsRichTextSwitch) {
  SceneObject* object = world.Create("caption");
  auto* caption = object->AddComponent<ui::Text>();
  const std::string sentence = "<color=#FF0000>房子</color>盖好了";
  TypeText(*caption, sentence, 1.0).SetEase(Ease::Linear);
  // Half of five characters is 2.5, and only whole characters are shown, so two.
  world.Step(15);
  EXPECT_EQ(caption->text, "<color=#FF0000>房子") << "two of five characters, the closing tag not yet";
  world.Step(15);
  EXPECT_EQ(caption->text, sentence);

  // A text that shows tags as they stand gets them typed like any other characters.
  auto* plain = world.Create("plain")->AddComponent<ui::Text>();
  plain->supportRichText = false;
  // With tags counted there are 3 + 1 + 4 = 8 characters.
  TypeText(*plain, "<b>好</b>", 1.0).SetEase(Ease::Linear);
  world.Step(8);  // 8 characters over 30 frames: two after 8 frames
  EXPECT_EQ(plain->text, "<b");

  // The tween dies with its text.
  TypeText(*caption, "再来一次", 1.0);
  world.Step(3);
  Object::DestroyImmediate(object);
  world.Step(2);
  // The plain text has had 8 + 3 + 2 = 13 of its 30 frames, so its tween is still running, while
  // the one on the destroyed caption has been dropped.
  EXPECT_EQ(TweenSystem::Manager().ActiveCount(), 1) << "only the plain text's typing is left";
}

}  // namespace
}  // namespace engine::tween
