/*
 * Checks composite formatting by comparing what Text::Format returns, or the exception it raises,
 * with a fixed expectation. The case table and the malformed items run both with no helper
 * installed and with DefaultTextHelper, so the two routes have to agree. The helper is set through
 * a static call and shared by the whole process, so a test installs the one it needs and the
 * fixture removes it afterwards. The last tests look for state that could survive a call: a
 * composition that failed halfway, a very long text, and two threads formatting at once.
 */
#include <gtest/gtest.h>

#include <barrier>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/testing/TestWorld.h"
#include "framework/kernel/DefaultTextHelper.h"
#include "framework/kernel/TypeNamePair.h"
#include "framework/kernel/ProcedureComponent.h"
#include "framework/kernel/GameFrameworkException.h"
#include "framework/kernel/UtilityText.h"

namespace OrvoFramework {
namespace {

using Utility::Text;

class TextFormatTest : public ::testing::Test {
 protected:
  // A helper left installed would answer in later tests too, including the plain TEST below that
  // has no fixture to reset it.
  void TearDown() override { Text::SetTextHelper(nullptr); }
};

// The C++ type of each braced value selects how it is formatted, so the casts in the table matter:
// int -1 in hex gives ffffffff, while int8_t -1 gives ff.
struct FormatCase {
  const char* format;
  std::vector<FormatArg> args;
  std::string expected;
};

// The single-digit fields show padding: MM prints 03 where M prints 3, and 45 milliseconds must
// come out as .045, not .45.
const DateTime kMorning{2024, 3, 5, 7, 8, 9, 45};  // a Tuesday
// Hour 19 exercises the 12-hour clock (07 PM), and 300 milliseconds shows FFF dropping trailing
// zeros, giving .3.
const DateTime kEvening{1999, 12, 31, 19, 0, 5, 300};

// The less obvious rows fix these rules: a width pads but never cuts (12345 in width 2 stays
// whole) and counts characters, not bytes, so the two Chinese characters get two spaces in width
// 4. Exact ties round away from zero (2.5 gives 3, 0.125 gives 0.13), and a negative value that
// rounds to zero loses its sign. Null prints as empty text but is still padded.
std::vector<FormatCase> Cases() {
  return {
      {"{0}", {5}, "5"},
      {"{1}-{0}", {"a", "b"}, "b-a"},
      {"{0}{0}", {7}, "77"},
      {"{0,5}|", {42}, "   42|"},
      {"{0,-5}|", {42}, "42   |"},
      {"{0,2}", {12345}, "12345"},
      {"{0,4}|", {"中文"}, "  中文|"},
      {"{0,6:F1}", {3.14159}, "   3.1"},
      {"{0:x2}", {255}, "ff"},
      {"{0:X2}", {10}, "0A"},
      {"{0:x}", {-1}, "ffffffff"},
      {"{0:x2}", {static_cast<int8_t>(-1)}, "ff"},
      {"{0:X8}", {uint64_t{0xBEEF}}, "0000BEEF"},
      {"{0:D2}", {7}, "07"},
      {"{0:D3}", {-7}, "-007"},
      {"{0:D2}", {123}, "123"},
      {"{0:F2}", {3.14159}, "3.14"},
      {"{0:F2}", {2.5f}, "2.50"},
      {"{0:F0}", {2.5}, "3"},
      {"{0:F2}", {0.125}, "0.13"},
      {"{0:F2}", {2.675}, "2.67"},  // the double just below 2.675
      {"{0:F1}", {-0.04}, "0.0"},
      {"{0:F2}", {12}, "12.00"},
      {"{0:F}", {1.0}, "1.00"},
      {"{0:N0}", {1234567}, "1,234,567"},
      {"{0:N0}", {-1234}, "-1,234"},
      {"{0:N2}", {1234.5}, "1,234.50"},
      {"{0:N0}", {999.6}, "1,000"},
      {"{0:N}", {12}, "12.00"},
      {"{0:P1}", {0.256}, "25.6 %"},
      {"{0:E2}", {12345.678}, "1.23E+004"},
      {"{0:0.00}", {3.14159}, "3.14"},
      {"{0:#,##0}", {1234567}, "1,234,567"},
      {"{0:0.#}", {2.0}, "2"},
      {"{0:000}", {7}, "007"},
      {"{0:0.0'%'}", {12.34}, "12.3%"},
      {"{0}", {0.1f}, "0.1"},
      {"{0}", {1.5}, "1.5"},
      {"{0}", {1e20}, "1E+20"},
      {"{0}", {-2.25f}, "-2.25"},
      {"{0}", {INT64_MIN}, "-9223372036854775808"},
      {"{0}", {UINT64_MAX}, "18446744073709551615"},
      {"{0}", {true}, "True"},
      {"{0}", {'x'}, "x"},
      {"{0:HH:mm:ss.fff}", {kMorning}, "07:08:09.045"},
      {"{0:yyyy-MM-dd HH:mm:ss}", {kMorning}, "2024-03-05 07:08:09"},
      {"{0:yyyy/M/d}", {kMorning}, "2024/3/5"},
      {"{0:dddd, MMM d}", {kMorning}, "Tuesday, Mar 5"},
      {"{0:hh:mm tt}", {kEvening}, "07:00 PM"},
      {"{0:ss.FFF}", {kEvening}, "05.3"},
      {"{0:ss.FFF}", {kMorning}, "09.045"},
      {"{0}", {kEvening}, "1999-12-31 19:00:05"},
      {"{0,10:HH:mm}|", {kEvening}, "     19:00|"},
      {"{{0}}", {1}, "{0}"},
      {"a{{b}}c {0}", {1}, "a{b}c 1"},
      {"{{{0}}}", {1}, "{1}"},
      {"[{0}]", {nullptr}, "[]"},
      {"[{0}]", {static_cast<const char*>(nullptr)}, "[]"},
      {"[{0,3}]", {nullptr}, "[   ]"},
      {"{0}{1}{2}{3}{4}{5}{6}{7}{8}{9}{10}{11}{12}{13}{14}{15}",
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
       "0123456789101112131415"},
  };
}

TEST_F(TextFormatTest, CaseTableGivesTheSameTextWithAndWithoutHelper) {
  for (const FormatCase& c : Cases()) {
    SCOPED_TRACE(c.format);
    // Needed on each pass, because the previous row left DefaultTextHelper installed.
    Text::SetTextHelper(nullptr);
    EXPECT_EQ(Text::Format(c.format, c.args), c.expected);
    Text::SetTextHelper(std::make_shared<DefaultTextHelper>());
    EXPECT_EQ(Text::Format(c.format, c.args), c.expected);
  }
}

// Passes the arguments directly instead of as a prepared list. An enum prints as its number, so
// Small::A gives 3, and 1.25f is an exact tie that rounds up to 1.3.
TEST_F(TextFormatTest, TypedFormsKeepEachArgumentsKind) {
  enum class Small : uint8_t { A = 3 };
  const std::string owned = "text";
  EXPECT_EQ(Text::Format("{0}|{1:x2}|{2:F1}|{3}|{4}|{5:D2}", owned, 255u, 1.25f, std::string_view("v"),
                         Small::A, 4L),
            "text|ff|1.3|v|3|04");
}

// Name pairs, vectors, classes and scene objects reach the composition in their own kinds.
TEST(TextFormatKinds, PairsVectorsClassesAndObjectsHaveTheirTextForms) {
  engine::testing::TestWorld world;
  const TypeNamePair plain(typeid(ProcedureComponent));
  const TypeNamePair named(typeid(ProcedureComponent), "main");
  EXPECT_EQ(Text::Format("{0}|{1}", plain, named),
            "OrvoFramework.ProcedureComponent|OrvoFramework.ProcedureComponent.main");
  // The number format applies to each component, while the width applies to the finished text:
  // "(0.5, 1)" has 8 characters, so width 12 adds four spaces after the literal one.
  EXPECT_EQ(Text::Format("{0:F1} {1} {2,12}", glm::vec2(1.25f, -2.0f), glm::vec3(1.0f, 2.5f, 3.0f), glm::vec2(0.5f, 1.0f)),
            "(1.3, -2.0) (1, 2.5, 3)     (0.5, 1)");
  EXPECT_EQ(Text::Format("{0}", std::type_index(typeid(ProcedureComponent))), "OrvoFramework.ProcedureComponent");
  engine::SceneObject* root = world.Create("Root");
  engine::Ref<engine::SceneObject> ref(root);
  const std::string text = "Root (" + root->TypeName() + ")";
  EXPECT_EQ(Text::Format("{0}/{1}", root, ref), text + "/" + text);
  // From here root dangles and only the Ref may be used; it notices the destruction and formats as
  // empty text, like a null object pointer.
  engine::Object::DestroyImmediate(root);
  EXPECT_EQ(Text::Format("[{0}]", ref), "[]");
  EXPECT_EQ(Text::Format("[{0}]", static_cast<const engine::Object*>(nullptr)), "[]");
}

// Even without arguments the text is still composed, so doubled braces shrink to single ones
// instead of being returned as written.
TEST_F(TextFormatTest, FormatWithoutItemsComesBackWithSingleBraces) {
  EXPECT_EQ(Text::Format("plain {{text}}", {}), "plain {text}");
  EXPECT_EQ(Text::Format("", {}), "");
}

TEST_F(TextFormatTest, MissingFormatIsRefusedBeforeAnyHelper) {
  // The constant answer makes it visible whether a text came from this helper or from the built-in
  // composition.
  struct CountingHelper : Text::ITextHelper {
    int calls = 0;
    std::string Format(FormatString, std::span<const FormatArg>) override {
      ++calls;
      return "helper";
    }
  };
  auto helper = std::make_shared<CountingHelper>();
  Text::SetTextHelper(helper);
  try {
    Text::Format(nullptr, 1);
    // Reached only if nothing was thrown; without it a missing exception would pass unnoticed.
    FAIL() << "no exception";
  } catch (const GameFrameworkException& e) {
    EXPECT_STREQ(e.what(), "Format is invalid.");
  }
  EXPECT_EQ(helper->calls, 0);
  // With a format, the installed helper composes.
  EXPECT_EQ(Text::Format("{0}", 1), "helper");
  EXPECT_EQ(helper->calls, 1);

  // Called directly, the helper bypasses the check in Text::Format, so it has to refuse a null
  // format itself.
  DefaultTextHelper direct;
  EXPECT_THROW(direct.Format(nullptr, {}), GameFrameworkException);
}

TEST_F(TextFormatTest, MalformedItemsAndIndexesOutOfRangeRaise) {
  // Only one argument is supplied, so {1} is out of range; the others break the item syntax, down
  // to a space before the index.
  const char* bad[] = {"{1}", "{0", "x}", "{a}", "{0,}", "{0,x}", "{-1}", "{0:x2", "{0:{}}", "{ 0}"};
  for (const char* format : bad) {
    SCOPED_TRACE(format);
    Text::SetTextHelper(nullptr);
    EXPECT_THROW(Text::Format(format, 5), GameFrameworkException);
    Text::SetTextHelper(std::make_shared<DefaultTextHelper>());
    EXPECT_THROW(Text::Format(format, 5), GameFrameworkException);
  }
  // These items are well formed, but the specifier is unknown or does not fit the value: hex is
  // refused for a floating-point argument. DefaultTextHelper is still installed from the last pass
  // of the loop.
  EXPECT_THROW(Text::Format("{0:Q}", 5), GameFrameworkException);
  EXPECT_THROW(Text::Format("{0:X2}", 1.5), GameFrameworkException);
}

TEST_F(TextFormatTest, FailedCompositionLeavesNothingForTheNextCall) {
  Text::SetTextHelper(std::make_shared<DefaultTextHelper>());
  // The literal text precedes the bad item, so it may already have been composed when index 3
  // fails; the next result must not begin with it.
  EXPECT_THROW(Text::Format("partial text {3}", 1), GameFrameworkException);
  EXPECT_EQ(Text::Format("{0}", "next"), "next");
}

TEST_F(TextFormatTest, LongTextsComeBackWholeAndLaterTextsCarryNothingOfThem) {
  Text::SetTextHelper(std::make_shared<DefaultTextHelper>());
  const std::string head(1500, 'h');
  const std::string tail(2000, 't');
  const std::string first = Text::Format(head + "{0}", tail);
  ASSERT_EQ(first.size(), 3500u);
  EXPECT_EQ(first, head + tail);
  const std::string second = Text::Format("{0}", "short");
  EXPECT_EQ(second, "short");
  // A text returned earlier is a copy, untouched by later calls.
  EXPECT_EQ(first, head + tail);
}

TEST_F(TextFormatTest, TwoThreadsEachReceiveTheirOwnTexts) {
  Text::SetTextHelper(std::make_shared<DefaultTextHelper>());
  constexpr int kRounds = 2000;
  // Holds both threads until each has built its filler, so that their loops overlap.
  std::barrier start(2);
  // Each thread writes only its own counter, and the counters are read after both joins, so they
  // need no lock. The helper is installed before the threads start for the same reason.
  auto work = [&start](char letter, int* mismatches) {
    const std::string filler(1100, letter);
    start.arrive_and_wait();
    for (int i = 0; i < kRounds; ++i) {
      const std::string text = Text::Format("{0}:{1,6}:{2}", letter, i, filler);
      // The inner Format call runs while text is still held, so this also catches a result
      // overwritten by a later call on the same thread. For i = 7 the expected text is the letter,
      // a colon, 7 padded to six characters, a colon and the filler.
      if (text != std::string(1, letter) + ":" + Text::Format("{0,6}", i) + ":" + filler) ++*mismatches;
    }
  };
  int mismatchesA = 0;
  int mismatchesB = 0;
  std::thread a(work, 'a', &mismatchesA);
  std::thread b(work, 'b', &mismatchesB);
  a.join();
  b.join();
  EXPECT_EQ(mismatchesA, 0);
  EXPECT_EQ(mismatchesB, 0);
}

}  // namespace
}  // namespace OrvoFramework
