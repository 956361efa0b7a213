// Text, object and collection extensions: the case tables of the texts, line reading, the two-way map,
// the lazy distinct filter and the per-thread generators.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <thread>
#include <unordered_map>

#include "framework/utility/BidirectionalDictionary.h"
#include "framework/utility/CollectionExtensions.h"
#include "framework/utility/DistinctHelper.h"
#include "framework/utility/ObjectExtension.h"
#include "framework/utility/StringExtension.h"

namespace OrvoFramework::Tests {
namespace {

using Text = std::optional<std::string_view>;

// A missing text and an empty one are kept apart by EqualsFast, while the blank checks below
// accept both.
TEST(StringExtensionTexts, EqualityAndEmptinessTables) {
  struct Case {
    Text a, b;
    bool equal;
  };
  // A missing text equals only another missing text, whichever side it stands on. The unequal
  // pairs differ at the last character, in length and at the first character, so a comparison that
  // skips an end or ignores the length fails here.
  const Case equality[] = {
      {std::nullopt, std::nullopt, true},
      {std::nullopt, "", false},
      {"", std::nullopt, false},
      {"abc", "abc", true},
      {"abc", "abd", false},
      {"abc", "ab", false},
      {"", "", true},
      {"xbc", "abc", false},
  };
  for (const auto& c : equality) EXPECT_EQ(StringExtension::EqualsFast(c.a, c.b), c.equal);

  struct Blank {
    Text text;
    bool nullOrWhiteSpace, nullOrEmpty;
  };
  // The literal text "null" counts as white space but not as empty, and only in lower case: "NULL"
  // is ordinary text. White space alone is blank without being empty.
  const Blank blanks[] = {
      {std::nullopt, true, true}, {"", true, true},       {" \t\r\n", true, false},
      {"null", true, false},      {"NULL", false, false}, {" a ", false, false},
  };
  for (const auto& c : blanks) {
    EXPECT_EQ(StringExtension::IsNullOrWhiteSpace(c.text), c.nullOrWhiteSpace)
        << c.text.value_or("(missing)");
    EXPECT_EQ(StringExtension::IsNotNullOrWhiteSpace(c.text), !c.nullOrWhiteSpace);
    EXPECT_EQ(StringExtension::IsNullOrEmpty(c.text), c.nullOrEmpty);
    EXPECT_EQ(StringExtension::IsNotNullOrEmpty(c.text), !c.nullOrEmpty);
  }
  EXPECT_TRUE(StringExtension::StartsWithFast("abc", ""));
  EXPECT_TRUE(StringExtension::StartsWithFast("abc", "ab"));
  // A prefix longer than the text has to give false instead of comparing past its end.
  EXPECT_FALSE(StringExtension::StartsWithFast("abc", "abcd"));
  EXPECT_FALSE(StringExtension::StartsWithFast("abc", "b"));
}

TEST(StringExtensionTexts, TrimmingSplittingAndHex) {
  // White space goes from the middle as well as the ends, line breaks included.
  EXPECT_EQ(StringExtension::TrimEmpty(" a\tb\r\nc d "), "abcd");
  // The Chinese characters go, but the full-width exclamation mark stays, so being multi-byte is
  // not by itself a reason for removal.
  EXPECT_EQ(StringExtension::TrimZhCn("a小b朋友c！"), "abc！");
  EXPECT_EQ(StringExtension::TrimZhCn("\xE4\xB8"), "\xE4\xB8");  // a cut sequence stays as it is

  // An empty or unreadable piece becomes 0 and keeps its place, so later numbers do not change
  // index.
  EXPECT_EQ(StringExtension::SplitToIntArray("1,,x,3", ','), (std::vector<int>{1, 0, 0, 3}));
  // Spaces around a number and a leading sign are accepted. 99999999999 does not fit an int and
  // gives 0, neither clamped nor wrapped.
  EXPECT_EQ(StringExtension::SplitToIntArray("-4, 5 ,+6,99999999999", ','), (std::vector<int>{-4, 5, 6, 0}));
  // Empty text gives no elements at all, although an empty piece between separators counts as 0.
  EXPECT_TRUE(StringExtension::SplitToIntArray("", ',').empty());
  EXPECT_TRUE(StringExtension::SplitToIntArray(std::nullopt, ',').empty());
  // The first separator cuts rows and the second cuts cells: "1,2;3" becomes the row 1, 2 and the
  // row 3.
  EXPECT_EQ(StringExtension::SplitTo2IntArray("1,2;3", ';', ','),
            (std::vector<std::vector<int>>{{1, 2}, {3}}));
  // A trailing row separator leaves an empty row at the end, not a row holding 0.
  EXPECT_EQ(StringExtension::SplitTo2IntArray("1;", ';', ','), (std::vector<std::vector<int>>{{1}, {}}));

  EXPECT_EQ(StringExtension::HexToBytes("00fFa5"), (std::vector<uint8_t>{0x00, 0xFF, 0xA5}));
  EXPECT_TRUE(StringExtension::HexToBytes("").empty());
  // Caught by hand because the message matters too: it must quote the rejected text.
  try {
    StringExtension::HexToBytes("abc");
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "The binary key cannot have an odd number of digits: abc");
  }
  // Two characters pass the even-length rule, so this reaches the check of the digits themselves.
  EXPECT_THROW(StringExtension::HexToBytes("zz"), std::invalid_argument);
  EXPECT_EQ(StringExtension::ToUtf8("é"), (std::vector<uint8_t>{0xC3, 0xA9}));
  EXPECT_EQ(StringExtension::Format("{0}-{1}", 1, "b"), "1-b");
}

TEST(StringExtensionTexts, ReadLineSkipsBlankLinesAndEndsWithNothing) {
  const std::string text = "\r\nfirst\r\nsecond";
  int position = 0;
  EXPECT_EQ(StringExtension::ReadLine(text, position), "first");
  // The leading break takes indices 0 and 1, "first" 2 to 6 and its break 7 and 8, so the position
  // rests on 9, the start of "second".
  EXPECT_EQ(position, 9);
  EXPECT_EQ(StringExtension::ReadLine(text, position), "second");
  // A last line without a break ends at the text's length, from where the next read reports
  // nothing.
  EXPECT_EQ(position, static_cast<int>(text.size()));
  EXPECT_EQ(StringExtension::ReadLine(text, position), std::nullopt);

  // After "a" only line breaks are left; skipping them reaches the end, which gives nothing and
  // not an empty line.
  const std::string trailing = "a\n\n\r";
  position = 0;
  EXPECT_EQ(StringExtension::ReadLine(trailing, position), "a");
  EXPECT_EQ(StringExtension::ReadLine(trailing, position), std::nullopt);
  // A negative position is answered with nothing, not used as an index.
  position = -1;
  EXPECT_EQ(StringExtension::ReadLine(trailing, position), std::nullopt);
}

TEST(StringExtensionTexts, CreateAsDirectoryMakesMissingAncestors) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running side by side out of each other's directory.
  const fs::path root = fs::temp_directory_path() / ("orvo_create_dir_" + std::to_string(::getpid()));
  fs::remove_all(root);
  // With true the last part is a file name: its parents are made, the file itself is not. With
  // false, as below, the whole path becomes directories.
  StringExtension::CreateAsDirectory((root / "a/b/file.txt").string(), true);
  EXPECT_TRUE(fs::is_directory(root / "a/b"));
  EXPECT_FALSE(fs::exists(root / "a/b/file.txt"));
  StringExtension::CreateAsDirectory((root / "c/d").string(), false);
  EXPECT_TRUE(fs::is_directory(root / "c/d"));
  // The checks above are EXPECT and not ASSERT, so a failed one still reaches this removal.
  fs::remove_all(root);
}

TEST(ObjectExtensionTests, NullChecksAndSwap) {
  int value = 1;
  int* missing = nullptr;
  EXPECT_TRUE(ObjectExtension::IsNull(missing));
  EXPECT_TRUE(ObjectExtension::IsNotNull(&value));
  try {
    ObjectExtension::CheckNull(std::shared_ptr<int>(), "target");
    FAIL();
  } catch (const ArgumentNullException& e) {
    // The parameter's name travels in ParamName; the message does not contain it.
    EXPECT_EQ(e.ParamName(), "target");
    EXPECT_STREQ(e.what(), " can not be null.");
  }
  EXPECT_NO_THROW(ObjectExtension::CheckNull(&value, "value"));
  std::string a = "a", b = "b";
  ObjectHelper::Swap(a, b);
  EXPECT_EQ(a, "b");
  // The second helper undoes the first swap, so "a" is back where it began.
  Utility::Object::Swap(a, b);
  EXPECT_EQ(a, "a");
}

TEST(CollectionExtensionsMaps, MergeGetOrAddAndRemoveIf) {
  std::map<std::string, int> counts{{"a", 1}};
  // "a" exists, so the function combines 1 and 5 into 6; "b" is absent and ends up as the given 2.
  CollectionExtensions::Merge(counts, "a", 5, [](int old, int v) { return old + v; });
  CollectionExtensions::Merge(counts, "b", 2, [](int old, int v) { return old + v; });
  EXPECT_EQ(counts, (std::map<std::string, int>{{"a", 6}, {"b", 2}}));
  EXPECT_EQ(CollectionExtensions::GetOrAdd(counts, "c",
                                           [](const std::string& k) { return static_cast<int>(k.size()); }),
            1);
  // An existing entry wins: the factory's 100 is not stored.
  EXPECT_EQ(CollectionExtensions::GetOrAdd(counts, "a", [](const std::string&) { return 100; }), 6);
  // Without a factory the new entry gets the default value, 0 for int, and is inserted, which
  // makes the size 4.
  EXPECT_EQ(CollectionExtensions::GetOrAdd(counts, "d"), 0);
  EXPECT_EQ(counts.size(), 4u);

  std::unordered_map<int, int> numbers;
  for (int i = 0; i < 100; ++i) numbers[i] = i % 3;
  // The multiples of 3 from 0 to 99 number 34, so 66 entries remain. The map is erased from while
  // it is walked, hence the look at what is left.
  EXPECT_EQ(CollectionExtensions::RemoveIf(numbers, [](int, int v) { return v == 0; }), 34);
  EXPECT_EQ(numbers.size(), 66u);
  for (const auto& [k, v] : numbers) EXPECT_NE(v, 0) << k;

  std::vector<int> list = {1, 2, 3, 2, 4};
  CollectionExtensions::RemoveIf(list, [](int v) { return v == 2; });
  EXPECT_EQ(list, (std::vector<int>{1, 3, 4}));
  // The separator follows every element, the last one included.
  EXPECT_EQ(CollectionExtensions::ListToString(std::vector<int>{1, 2, 3}, ","), "1,2,3,");
  std::set<int> set = {1};
  CollectionExtensions::AddRange(set, std::vector<int>{1, 2, 2, 3});
  EXPECT_EQ(set, (std::set<int>{1, 2, 3}));
  const std::vector<int>* none = nullptr;
  EXPECT_TRUE(CollectionExtensions::IsNullOrEmpty(none));
  EXPECT_FALSE(CollectionExtensions::IsNullOrEmpty(&list));
  // 1.0000001f is the float right after 1, close enough to count as equal, while 0.00001f is
  // already too far from zero.
  EXPECT_TRUE(CollectionExtensions::Approximately(1.0f, 1.0000001f));
  EXPECT_FALSE(CollectionExtensions::Approximately(0.0f, 0.00001f));
}

TEST(CollectionExtensionsMaps, ShuffleKeepsTheElementsAndMovesThem) {
  std::vector<int> list(50);
  for (int i = 0; i < 50; ++i) list[i] = i;
  const auto original = list;
  CollectionExtensions::Shuffer(list);
  // A uniform shuffle leaves 50 distinct elements in order once in 50! runs, so this does not fail
  // by chance in practice. The sorted copy below shows that nothing was lost or doubled.
  EXPECT_NE(list, original);
  std::vector<int> sorted = list;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, original);
  std::vector<int> empty;
  CollectionExtensions::Shuffer(empty);

  // Each thread has its own generator, the same one on every request.
  std::mt19937* here = &ThreadLocalRandom::Current();
  EXPECT_EQ(here, &ThreadLocalRandom::Current());
  std::mt19937* there = nullptr;
  // join() makes the write to `there` visible here. The pointer is only compared, never followed,
  // since its thread has already ended.
  std::thread([&] { there = &ThreadLocalRandom::Current(); }).join();
  EXPECT_NE(here, there);
}

TEST(BidirectionalDictionaryTests, KeysAndValuesStayUniqueInBothDirections) {
  BidirectionalDictionary<std::string, int> map(4);
  EXPECT_TRUE(map.TryAdd("one", 1));
  EXPECT_TRUE(map.TryAdd("two", 2));
  EXPECT_FALSE(map.TryAdd("one", 3));
  // Uniqueness holds for values too, so a new key cannot take over a value already in use.
  EXPECT_FALSE(map.TryAdd("uno", 1));  // the value is taken
  EXPECT_EQ(map.Count(), 2);
  int value = 0;
  std::string key;
  EXPECT_TRUE(map.TryGetValue("two", value));
  EXPECT_EQ(value, 2);
  EXPECT_TRUE(map.TryGetKey(1, key));
  EXPECT_EQ(key, "one");
  // The refused pair "one", 3 must not have left its value behind in the reverse direction.
  EXPECT_FALSE(map.TryGetKey(3, key));
  EXPECT_FALSE(map.TryRemoveByValue(9));
  EXPECT_TRUE(map.TryRemoveByValue(1));
  // Removing by value has to drop the key's side as well; the removal by key below checks the
  // opposite case.
  EXPECT_FALSE(map.TryGetValue("one", value));
  EXPECT_TRUE(map.TryRemoveByKey("two"));
  EXPECT_FALSE(map.TryGetKey(2, key));
  EXPECT_EQ(map.Count(), 0);
  // Adding the same pair again succeeds only if the removals left nothing on either side.
  EXPECT_TRUE(map.TryAdd("one", 1));
  map.Clear();
  EXPECT_EQ(map.Count(), 0);
  EXPECT_FALSE(map.TryGetKey(1, key));
}

TEST(DistinctHelperTests, KeepsTheFirstPerKeyLazilyAndAfreshOnEveryWalk) {
  std::vector<std::string> words = {"apple", "avocado", "banana", "blueberry", "cherry"};
  // Counts calls of the key function; it is still 0 after the filter is built, as no element is
  // read before a walk.
  int reads = 0;
  auto firstLetters = DistinctHelper::DistinctBy(words, [&](const std::string& w) {
    ++reads;
    return w[0];
  });
  EXPECT_EQ(reads, 0);
  std::vector<std::string> first(firstLetters.begin(), firstLetters.end());
  EXPECT_EQ(first, (std::vector<std::string>{"apple", "banana", "cherry"}));
  // The filter reads the vector itself and not a copy, so "date" shows up in the next walk.
  // "apple" is kept again because the keys seen are not carried over between walks. The vector
  // must therefore outlive the filter.
  words.push_back("date");
  std::vector<std::string> second(firstLetters.begin(), firstLetters.end());
  EXPECT_EQ(second, (std::vector<std::string>{"apple", "banana", "cherry", "date"}));
}

}  // namespace
}  // namespace OrvoFramework::Tests
