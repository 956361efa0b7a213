#pragma once
// Right-to-left layout for a renderer that only lays characters out from left to right: Arabic runs are
// shaped into their presentation forms, and each wrapped line is rearranged so that, drawn left to right,
// it reads right to left (Arabic runs reversed, runs and sentences in reverse order, brackets mirrored,
// rich-text tags balanced on every line). Texts are UTF-16, as the line lengths are counted in UTF-16
// units. Problems with tags or line lengths are logged and the layout goes on with what it has.
#include <string>
#include <vector>

namespace ArabicTool {

enum class TagType { TAG_TYPE_UNKNOW = -1, TAG_TYPE_START = 0, TAG_TYPE_END = 1 };

// A tag definition (start prefix and end tag) or an occurrence in a text (whole start tag and its end).
struct TagMark {
  std::u16string start;
  std::u16string end;
  int pos = -1;
  int len = 0;
  int line = -1;
};

class ArabicTextTool {
 public:
  static inline int INIT_STRING_LENGTH = 128;
  static void SetNewStringCapacity(int capacity) { INIT_STRING_LENGTH = capacity; }

  static bool IsArabicChar(char16_t code);
  static bool HasArabicChar(const std::u16string& str);

  // Each Arabic run through the platform's letter shaping (presentation forms, vowel marks and Western
  // digits kept, no reordering); other text unchanged.
  static std::u16string Convert(const std::u16string& text);
  // The lines of `text` (lengths in `lineinfo`, UTF-16 units) rearranged; joined by line feeds.
  static std::u16string Reverse(const std::u16string& text, const std::vector<int>& lineinfo, bool rtl);
  // Lines split at the text's line feeds.
  static std::u16string ReverseOnly(const std::u16string& orgStr);
  // Lines of the "|"-separated lengths (a piece that is not a number counts 0).
  static std::u16string ReverseOnly(const std::u16string& orgStr, const std::string& lineInfo);

  static bool AddCustomTag(const std::u16string& startTag, const std::u16string& endTag);
  static std::vector<TagMark>& TagList();

  // Helpers of the layout, each usable on its own.
  static std::u16string ReverseString(const std::u16string& text);
  static std::u16string ReverseBlock(const std::u16string& block) { return ReverseString(block); }
  static bool IsBeforePunctuation(char16_t c);
  static bool IsAfterPunctuation(char16_t c);
  static char16_t ConvertPunctuation(char16_t c);
  static bool IsArabicCharAfterSpace(const std::u16string& text, size_t i);
  static bool IsStartTag(const std::u16string& s);
  static bool IsEndTag(const std::u16string& s);
  static bool FindNextTag(const std::u16string& str, size_t startPos, TagMark& tag, TagType& tagType);
  static bool FindFirstStartTagInLine(const std::u16string& str, size_t startPos, TagMark& outTag);
  static bool FindMatchEndTag(const std::vector<std::u16string>& lineList, TagMark& tag, int startLine);
  static void GenerateBlockList(const std::u16string& text, std::vector<std::u16string>& retList, bool needSpacial,
                                bool isLinkPunction, bool isConvertPunctuation);
  static void GenerateBlockListOld(const std::u16string& text, std::vector<std::u16string>& retList,
                                   bool onlyForConvert);
  static void GenerateSectionList(const std::u16string& text, std::vector<std::u16string>& retList);
  static void GenerateNodeList(const std::u16string& text, std::vector<std::u16string>& nodeList);
  static void GenerateSentenceListByNodeList(const std::vector<std::u16string>& nodeList,
                                             std::vector<std::u16string>& sentenceList);
  static void PreDealTag(std::vector<std::u16string>& lineList);
  static void SwapTag(std::vector<std::u16string>& list);
  static std::u16string ReverseSection(const std::u16string& section, bool rtl);
  static std::u16string DealSpacialLine(const std::u16string& text);
};

// UTF-8 <-> UTF-16 for the callers that hold UTF-8 texts.
std::u16string ToUtf16(const std::string& utf8);
std::string ToUtf8(const std::u16string& utf16);

}  // namespace ArabicTool
