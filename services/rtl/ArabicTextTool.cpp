/*
 * Prepares Arabic text with rich-text tags for a renderer that draws characters from left to
 * right. Convert replaces Arabic letters by their joined forms and keeps their order; Reverse
 * produces the visual order for given line lengths. Reverse cuts the text into lines, balances the
 * tags per line, splits a line into tags and script runs, regroups these into sentences, and then
 * writes sentences, sections and blocks in reverse order. The steps share the process-wide
 * TagList, so custom tags must be added before text that uses them is processed.
 */
#include "services/rtl/ArabicTextTool.h"

#include <fribidi.h>

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/ui/Unicode.h"

namespace ArabicTool {

namespace {

bool IsBlank(char16_t c) { return c == u' '; }
bool IsWhiteSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

void LogError(const std::u16string& text) { engine::Log::Error(ToUtf8(text)); }

std::u16string Builder() {
  std::u16string s;
  // The clamp keeps a negative setting from becoming a huge size_t.
  s.reserve(static_cast<size_t>(std::max(0, ArabicTextTool::INIT_STRING_LENGTH)));
  return s;
}

// `pos` must not exceed the text's size, or compare throws. An empty pattern counts as no match,
// as it would otherwise match everywhere.
bool StartsAt(const std::u16string& text, size_t pos, const std::u16string& what) {
  return !what.empty() && text.compare(pos, what.size(), what) == 0;
}

// Joins the half-open range [from, to), so from == to gives an empty string.
std::u16string Join(const std::vector<std::u16string>& parts, size_t from, size_t to) {
  std::u16string out = Builder();
  for (size_t i = from; i < to; ++i) out += parts[i];
  return out;
}

// Shapes one Arabic run: joining, presentation forms and mandatory ligatures; the ligatures' second
// letters come back as fill characters, which are dropped.
std::u16string Shape(const std::u16string& run) {
  // FriBidi works on whole code points, so the run goes from UTF-16 through UTF-8 to UTF-32, and
  // back again at the end.
  std::u32string chars = engine::ui::DecodeUtf8(ToUtf8(run));
  const auto len = static_cast<FriBidiStrIndex>(chars.size());
  std::vector<FriBidiChar> str(chars.begin(), chars.end());
  std::vector<FriBidiCharType> types(str.size());
  // Odd levels mean right to left. The caller has already picked out an Arabic run, so the level
  // is set to 1 throughout instead of being computed.
  std::vector<FriBidiLevel> levels(str.size(), 1);
  std::vector<FriBidiArabicProp> props(str.size());
  // The order matters: bidi types and joining types feed fribidi_join_arabic, which turns props
  // into the final joining state, and fribidi_shape_arabic then uses that to rewrite str in place.
  fribidi_get_bidi_types(str.data(), len, types.data());
  fribidi_get_joining_types(str.data(), len, props.data());
  fribidi_join_arabic(types.data(), len, levels.data(), props.data());
  fribidi_shape_arabic(FRIBIDI_FLAGS_ARABIC, levels.data(), len, props.data(), str.data());
  std::u32string shaped;
  for (FriBidiChar c : str)
    if (c != FRIBIDI_CHAR_FILL) shaped += static_cast<char32_t>(c);
  return ToUtf16(engine::ui::EncodeUtf8(shaped));
}

}  // namespace

std::u16string ToUtf16(const std::string& utf8) {
  std::u16string out;
  for (char32_t c : engine::ui::DecodeUtf8(utf8)) {
    // Code points above the 16-bit range become a surrogate pair. For U+1F600 the rest is 0xF600:
    // its upper bits 0x3D give 0xD83D and its lower ten bits 0x200 give 0xDE00.
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

std::string ToUtf8(const std::u16string& utf16) {
  std::string out;
  for (size_t i = 0; i < utf16.size(); ++i) {
    char32_t c = utf16[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] < 0xE000) {
      // The inverse of ToUtf16: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra
      // increment steps over the low half.
      c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;  // a lone surrogate
    }
    engine::ui::AppendUtf8(out, c);
  }
  return out;
}

// The last two ranges hold presentation forms, so text that has been through Convert is still
// recognised as Arabic when it is reversed.
bool ArabicTextTool::IsArabicChar(char16_t c) {
  return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0xFB50 && c <= 0xFDFF) ||
         (c >= 0xFE70 && c <= 0xFEFF);
}

bool ArabicTextTool::HasArabicChar(const std::u16string& str) {
  return std::any_of(str.begin(), str.end(), [](char16_t c) { return IsArabicChar(c); });
}

// A start entry is a prefix: "<size=" has no closing bracket because a value follows, while "<b>"
// is complete. The list is returned by reference and AddCustomTag appends to it, which can
// invalidate pointers to its elements.
std::vector<TagMark>& ArabicTextTool::TagList() {
  static std::vector<TagMark> tags = [] {
    std::vector<TagMark> list;
    for (auto [s, e] : {std::pair{u"<size=", u"</size>"}, {u"<color=", u"</color>"}, {u"<b>", u"</b>"},
                        {u"<i>", u"</i>"}}) {
      TagMark mark;
      mark.start = s;
      mark.end = e;
      list.push_back(mark);
    }
    return list;
  }();
  return tags;
}

bool ArabicTextTool::AddCustomTag(const std::u16string& startTag, const std::u16string& endTag) {
  if (startTag.empty() || startTag[0] != u'<' || endTag.size() < 3 || endTag.compare(0, 2, u"</") != 0 ||
      endTag.back() != u'>') {
    engine::Log::Error("[ArabicTool]Wrong tag style.");
    return false;
  }
  for (const auto& tag : TagList()) {
    // Containment is tested, not equality: a new start tag "<b" is refused because the existing
    // "<b>" contains it.
    if (tag.end.find(endTag) != std::u16string::npos) {
      engine::Log::Error("[ArabicTool]The end tag already exist.");
      return false;
    }
    if (tag.start.find(startTag) != std::u16string::npos) {
      engine::Log::Error("[ArabicTool]The start tag already exist.");
      return false;
    }
  }
  TagMark mark;
  mark.start = startTag;
  mark.end = endTag;
  TagList().push_back(mark);
  return true;
}

std::u16string ArabicTextTool::ReverseString(const std::u16string& text) {
  // By code points, so that a surrogate pair stays in order.
  std::u16string out = Builder();
  size_t i = text.size();
  while (i > 0) {
    if (i >= 2 && text[i - 1] >= 0xDC00 && text[i - 1] < 0xE000 && text[i - 2] >= 0xD800 && text[i - 2] < 0xDC00) {
      out += text[i - 2];
      out += text[i - 1];
      i -= 2;
    } else {
      out += text[--i];
    }
  }
  return out;
}

// Straight quotes are in this set and in the one below, since the same character opens and closes;
// the neighbouring characters decide which set applies.
bool ArabicTextTool::IsBeforePunctuation(char16_t c) {
  return c == u'"' || c == u'\'' || c == u'(' || c == u'[' || c == u'{';
}

bool ArabicTextTool::IsAfterPunctuation(char16_t c) {
  return c == u'"' || c == u'\'' || c == u')' || c == u':' || c == u']' || c == u'}';
}

// A bracket inside a reversed run would face the wrong way, so it is exchanged for its mirror
// image. Quotes and other characters come back unchanged.
char16_t ArabicTextTool::ConvertPunctuation(char16_t c) {
  switch (c) {
    case u'(': return u')';
    case u')': return u'(';
    case u'[': return u']';
    case u']': return u'[';
    case u'{': return u'}';
    case u'}': return u'{';
    default: return c;
  }
}

// Skips spaces but not tabs or line breaks, and gives false when the text ends first.
bool ArabicTextTool::IsArabicCharAfterSpace(const std::u16string& text, size_t i) {
  while (i < text.size() && IsBlank(text[i])) ++i;
  return i < text.size() && IsArabicChar(text[i]);
}

// The whole string must be one tag: its first ">" has to be its last character, so "<b>x" does not
// count.
bool ArabicTextTool::IsStartTag(const std::u16string& s) {
  for (const auto& tag : TagList())
    if (StartsAt(s, 0, tag.start) && s.find(u'>') == s.size() - 1) return true;
  return false;
}

bool ArabicTextTool::IsEndTag(const std::u16string& s) {
  for (const auto& tag : TagList())
    if (s == tag.end) return true;
  return false;
}

// Finds the next known tag at or after startPos. For a start tag, tag.start is the full text with
// its value; for an end tag it is the prefix from the list. In "a<size=20>b" the result is start
// "<size=20>", end "</size>", pos 1 and len 9. tag.line is left alone, and with a false result the
// outputs are untouched.
bool ArabicTextTool::FindNextTag(const std::u16string& str, size_t startPos, TagMark& tag, TagType& tagType) {
  size_t from = startPos;
  while (true) {
    const size_t lt = str.find(u'<', from);
    if (lt == std::u16string::npos) return false;
    const size_t gt = str.find(u'>', lt);
    if (gt == std::u16string::npos) return false;
    const TagMark* startDef = nullptr;
    const TagMark* endDef = nullptr;
    for (const auto& def : TagList())
      if (!startDef && StartsAt(str, lt, def.start)) startDef = &def;
    // End definitions are tried after no start definition has matched; within both passes the
    // first entry in the list wins.
    if (!startDef)
      for (const auto& def : TagList())
        if (!endDef && StartsAt(str, lt, def.end)) endDef = &def;
    if (startDef || endDef) {
      tag.start = startDef ? str.substr(lt, gt - lt + 1) : endDef->start;
      tag.end = startDef ? startDef->end : endDef->end;
      tagType = startDef ? TagType::TAG_TYPE_START : TagType::TAG_TYPE_END;
      tag.pos = static_cast<int>(lt);
      tag.len = static_cast<int>(gt - lt + 1);
      return true;
    }
    from = gt + 1;
  }
}

// Picks the definition whose first occurrence lies furthest left. One with no ">" after it is
// passed over, so a later complete tag can still win.
bool ArabicTextTool::FindFirstStartTagInLine(const std::u16string& str, size_t startPos, TagMark& outTag) {
  size_t best = std::u16string::npos, bestEnd = 0;
  const TagMark* bestDef = nullptr;
  for (const auto& def : TagList()) {
    const size_t p = str.find(def.start, startPos);
    if (p == std::u16string::npos || p >= best) continue;
    const size_t gt = str.find(u'>', p);
    if (gt == std::u16string::npos) continue;
    best = p;
    bestEnd = gt;
    bestDef = &def;
  }
  if (!bestDef) return false;
  outTag.start = str.substr(best, bestEnd - best + 1);
  outTag.end = bestDef->end;
  outTag.pos = static_cast<int>(best);
  outTag.len = static_cast<int>(bestEnd - best + 1);
  return true;
}

// `tag` is input and output: tag.end is searched for from tag.pos on the start line and from the
// beginning on later lines, then pos, line and len are overwritten with the place found. Without a
// match the result tells whether tag.line had been set before.
bool ArabicTextTool::FindMatchEndTag(const std::vector<std::u16string>& lineList, TagMark& tag, int startLine) {
  for (size_t line = static_cast<size_t>(std::max(0, startLine)); line < lineList.size(); ++line) {
    const size_t from = static_cast<int>(line) == startLine ? static_cast<size_t>(std::max(0, tag.pos)) : 0;
    const size_t p = lineList[line].find(tag.end, from);
    if (p != std::u16string::npos && !tag.end.empty()) {
      tag.pos = static_cast<int>(p);
      tag.line = static_cast<int>(line);
      tag.len = static_cast<int>(tag.end.size());
      return true;
    }
  }
  return tag.line >= 0;
}

// Appends alternating Arabic and other runs to retList. Spaces and punctuation have no script of
// their own and are assigned by their neighbours; the tests look at the original character, while
// `written` holds what goes into the run.
void ArabicTextTool::GenerateBlockList(const std::u16string& text, std::vector<std::u16string>& retList,
                                       bool /*needSpacial*/, bool isLinkPunction, bool isConvertPunctuation) {
  std::u16string run = Builder();
  bool runArabic = false;
  bool previousArabic = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    char16_t written = c;
    bool arabic;
    // A space belongs to the Arabic text that follows it. With A for an Arabic letter, "x A"
    // splits into "x" and " A", and "A x" into "A" and " x".
    if (IsBlank(c) && IsArabicCharAfterSpace(text, i + 1)) {
      arabic = true;
    } else if (isLinkPunction && i > 0 && previousArabic && IsAfterPunctuation(c)) {
      arabic = true;
      if (isConvertPunctuation) written = ConvertPunctuation(c);
    } else if (isLinkPunction && IsBeforePunctuation(c) && i + 1 < text.size() && IsArabicChar(text[i + 1])) {
      arabic = true;
      if (isConvertPunctuation) written = ConvertPunctuation(c);
    } else {
      arabic = IsArabicChar(c);
    }
    if (!run.empty() && arabic != runArabic) {
      retList.push_back(run);
      run = Builder();
    }
    runArabic = arabic;
    previousArabic = arabic;
    run += written;
    // A NUL ends the text: it is kept in its run and what follows it is left out.
    if (c == u'\0') break;
  }
  if (!run.empty()) retList.push_back(run);
}

// Differs from GenerateBlockList in that spaces count as non-Arabic, and in that attached
// punctuation is mirrored whenever onlyForConvert is false. With onlyForConvert the split goes by
// IsArabicChar alone.
void ArabicTextTool::GenerateBlockListOld(const std::u16string& text, std::vector<std::u16string>& retList,
                                          bool onlyForConvert) {
  std::u16string run = Builder();
  bool runArabic = false;
  auto flush = [&] {
    if (!run.empty()) retList.push_back(run);
    run = Builder();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    char16_t written = c;
    bool arabic = IsArabicChar(c);
    if (!onlyForConvert) {
      const bool arabicNext = i + 1 < text.size() && IsArabicChar(text[i + 1]);
      const bool arabicAfterBlank = i + 2 < text.size() && IsBlank(text[i + 1]) && IsArabicChar(text[i + 2]);
      const bool inArabicRun = !run.empty() && runArabic;
      // A full stop that leads into Arabic becomes a block of its own: "1.A" gives "1", "." and
      // "A". Inside an Arabic run it just ends that run like other non-Arabic characters.
      if (c == u'.' && !inArabicRun && (arabicNext || arabicAfterBlank)) {
        flush();
        retList.push_back(u".");
        runArabic = false;
        continue;
      }
      if (IsBeforePunctuation(c) && arabicNext) {
        arabic = true;
        written = ConvertPunctuation(c);
      } else if (IsAfterPunctuation(c) && inArabicRun) {
        arabic = true;
        written = ConvertPunctuation(c);
      }
    }
    if (!run.empty() && arabic != runArabic) flush();
    runArabic = arabic;
    run += written;
  }
  flush();
}

// Cuts the text into known tags and the stretches between them: "a<b>c</b>" gives "a", "<b>", "c"
// and "</b>". Empty stretches are not added, and the pieces joined in order give the text again.
void ArabicTextTool::GenerateSectionList(const std::u16string& text, std::vector<std::u16string>& retList) {
  size_t pos = 0;
  size_t search = 0;
  while (true) {
    size_t lt = std::u16string::npos, gt = std::u16string::npos;
    while (true) {
      lt = text.find(u'<', search);
      if (lt == std::u16string::npos) break;
      gt = text.find(u'>', lt);
      // A "<" without a later ">" is ordinary text, and so is the rest of the string after it.
      if (gt == std::u16string::npos) {
        lt = std::u16string::npos;
        break;
      }
      const bool known = std::any_of(TagList().begin(), TagList().end(), [&](const TagMark& def) {
        return StartsAt(text, lt, def.start) || StartsAt(text, lt, def.end);
      });
      if (known) break;
      // The search resumes just past this "<", not past the ">", so the known tag in "1 < <b>" is
      // still found. `pos` stays, keeping the skipped part in the next stretch.
      search = lt + 1;
    }
    if (lt == std::u16string::npos) break;
    if (lt > pos) retList.push_back(text.substr(pos, lt - pos));
    retList.push_back(text.substr(lt, gt - lt + 1));
    pos = search = gt + 1;
  }
  if (pos < text.size()) retList.push_back(text.substr(pos));
}

void ArabicTextTool::GenerateNodeList(const std::u16string& text, std::vector<std::u16string>& nodeList) {
  std::vector<std::u16string> sections;
  GenerateSectionList(text, sections);
  // Brackets are not mirrored here because ReverseSection splits the text again and mirrors them
  // then; doing both would turn them back. A tag without Arabic letters comes through as one node.
  for (const auto& section : sections) GenerateBlockList(section, nodeList, false, true, false);
}

// Groups an Arabic node with the start tags directly before it and the end tags directly after it;
// what lies between such groups is joined into sentences of its own. Nodes "x", "<b>", "A",
// "</b>", "y" give "x", "<b>A</b>" and "y".
void ArabicTextTool::GenerateSentenceListByNodeList(const std::vector<std::u16string>& nodeList,
                                                    std::vector<std::u16string>& sentenceList) {
  size_t taken = 0;  // nodes before this index belong to a sentence already
  size_t i = 0;
  while (i < nodeList.size()) {
    if (!HasArabicChar(nodeList[i])) {
      ++i;
      continue;
    }
    // Stepping back stops at `taken`, so a tag already given to the previous sentence is not used
    // twice.
    size_t first = i;
    while (first > taken && IsStartTag(nodeList[first - 1])) --first;
    size_t last = i;
    while (last + 1 < nodeList.size() && IsEndTag(nodeList[last + 1])) ++last;
    if (first > taken) sentenceList.push_back(Join(nodeList, taken, first));
    sentenceList.push_back(Join(nodeList, first, last + 1));
    taken = i = last + 1;
  }
  if (taken < nodeList.size()) sentenceList.push_back(Join(nodeList, taken, nodeList.size()));
}

// Makes the entries independent of each other, so that they can be reversed or reordered
// separately: a tag still open at the end of an entry is closed there and opened again in the
// next. {"<b>x", "y</b>"} becomes {"<b>x</b>", "<b>y</b>"}. An end tag that matches no open start
// tag is logged and stays in the text.
void ArabicTextTool::PreDealTag(std::vector<std::u16string>& lineList) {
  std::vector<TagMark> stack;
  for (size_t n = 0; n < lineList.size(); ++n) {
    std::u16string& text = lineList[n];
    std::u16string front;
    TagMark tag;
    TagType type = TagType::TAG_TYPE_UNKNOW;
    size_t from = 0;
    while (FindNextTag(text, from, tag, type)) {
      from = static_cast<size_t>(tag.pos + tag.len);
      if (type == TagType::TAG_TYPE_START) {
        tag.line = static_cast<int>(n);
        stack.push_back(tag);
      } else if (type == TagType::TAG_TYPE_END) {
        if (stack.empty()) {
          LogError(u"[ArabicTool]The end tag[" + tag.end + u"] do not have start tag.\n");
        } else if (stack.back().end == tag.end) {
          // Inner tags close first, so putting the later, outer one in front restores the nesting
          // order.
          if (stack.back().line < static_cast<int>(n)) front = stack.back().start + front;
          stack.pop_back();
        } else {
          LogError(u"[ArabicTool]The start tag " + stack.back().start + u" do not match end tag " + tag.end + u".\n");
        }
      } else {
        LogError(u"[ArabicTool]Unknow error when find next tag.\n");
      }
    }
    if (!stack.empty()) {
      std::u16string carried, closing;
      // Tags opened in this entry are in its text already; those from earlier entries must be
      // written again. They enclose the ones in `front` and therefore go before them.
      for (const auto& open : stack)
        if (open.line < static_cast<int>(n)) carried += open.start;
      // Closes from the top of the stack down, so the innermost tag ends first.
      for (auto it = stack.rbegin(); it != stack.rend(); ++it) closing += it->end;
      front = carried + front;
      text += closing;
    }
    text = front + text;
  }
  // What remains never met its end tag. The entries have been closed above, so this just reports
  // it.
  if (!stack.empty()) {
    engine::Log::Error("[ArabicTool]There have " + std::to_string(stack.size()) + " tag not match.");
    stack.clear();
  }
}

// Exchanges the texts of matching start and end tags, because the caller then writes the list back
// to front. "<b>", "A", "</b>" becomes "</b>", "A", "<b>", and prepending these one by one gives
// "<b>A</b>". Tags without a partner keep their place.
void ArabicTextTool::SwapTag(std::vector<std::u16string>& list) {
  struct Open {
    TagMark tag;
    size_t index;
  };
  std::vector<Open> stack;
  for (size_t i = 0; i < list.size(); ++i) {
    TagMark tag;
    TagType type = TagType::TAG_TYPE_UNKNOW;
    if (FindNextTag(list[i], 0, tag, type) && tag.pos == 0) {
      if (type == TagType::TAG_TYPE_START) {
        stack.push_back({tag, i});
      } else if (type == TagType::TAG_TYPE_END) {
        if (stack.empty()) {
          LogError(u"[ArabicTool][SwapTag]The end tag[" + tag.end + u"] do not have start tag.\n");
        } else if (stack.back().tag.end == tag.end) {
          std::swap(list[stack.back().index], list[i]);
          stack.pop_back();
        } else {
          LogError(u"[ArabicTool][SwapTag]The start tag " + stack.back().tag.start + u" do not match end tag " +
                   tag.end + u".\n");
        }
      } else {
        LogError(u"[ArabicTool][SwapTag]Unknow error when find next tag.\n");
      }
    }
    // The input should hold one tag or one stretch of text per item. Searching from index 1 finds
    // a tag that breaks this rule, which is logged without changing the item.
    TagMark inner;
    if (!list[i].empty() && FindNextTag(list[i], 1, inner, type))
      engine::Log::Error("[ArabicTool][SwapTag]There have tag in block.\n");
  }
  if (!stack.empty()) {
    engine::Log::Error("[ArabicTool]There have " + std::to_string(stack.size()) + " tag not match.");
    stack.clear();
  }
}

// Reorders one stretch between tags. Arabic blocks are reversed inside while others keep their
// character order; with rtl, the blocks are also prepended, so the first one ends up on the right.
// A tag without Arabic letters is one block and comes back unchanged.
std::u16string ArabicTextTool::ReverseSection(const std::u16string& section, bool rtl) {
  std::vector<std::u16string> blocks;
  GenerateBlockList(section, blocks, false, true, true);
  std::u16string out = Builder();
  for (auto& block : blocks) {
    if (HasArabicChar(block)) block = ReverseBlock(block);
    out = rtl ? block + out : out + block;
  }
  return out;
}

// Handles a line that ends in Arabic text, a number and a full stop by moving the stop in front of
// the number: "A 12." becomes "A .12". White space from the end of the line goes between the text
// and the stop.
std::u16string ArabicTextTool::DealSpacialLine(const std::u16string& text) {
  size_t end = text.size();
  while (end > 0 && IsWhiteSpace(text[end - 1])) --end;
  const std::u16string t = text.substr(0, end);
  const std::u16string trailing = text.substr(end);
  if (t.size() <= 1 || t.back() != u'.') return text;
  size_t k = t.size() - 1;  // the "."
  size_t digitsFrom = k;
  // Turns false at the first space to the left of the number, so digits further left are passed
  // over but not moved: "A 3 12." becomes "A 3 .12".
  bool collecting = true;
  while (k > 0) {
    const char16_t c = t[k - 1];
    if (IsDigit(c)) {
      if (collecting) digitsFrom = k - 1;
    } else if (IsBlank(c)) {
      collecting = false;
    } else {
      break;
    }
    --k;
  }
  const size_t dot = t.size() - 1;
  // The line stays as it is when no digits stand before the stop, when the walk reaches the start
  // of the line, or when it ends at something other than an Arabic character.
  if (digitsFrom == dot || k == 0 || !IsArabicChar(t[k - 1])) return text;
  return t.substr(0, digitsFrom) + trailing + u"." + t.substr(digitsFrom, dot - digitsFrom);
}

// `lineinfo` holds the length of each line in UTF-16 units, including its line break. Text beyond
// the sum of the lengths is not part of the result.
std::u16string ArabicTextTool::Reverse(const std::u16string& text, const std::vector<int>& lineinfo, bool rtl) {
  if (text.empty() || lineinfo.empty()) return u"";
  std::vector<std::u16string> lines;
  size_t pos = 0;
  for (int length : lineinfo) {
    size_t len = static_cast<size_t>(std::max(0, length));
    const size_t left = text.size() - pos;
    // Cutting the length to what is left keeps `pos` within the text, so later lines come out
    // empty and substr does not throw.
    if (len > left) {
      engine::Log::Error("[ArabicTool]length is big:" + std::to_string(len) + " text.Length:" + std::to_string(left) +
                         " text total: " + std::to_string(text.size()));
      len = left;
    }
    std::u16string line = text.substr(pos, len);
    pos += len;
    // The line break is taken off because the loop below writes one between lines.
    if (line.size() > 1 && line.back() == u'\n') line.pop_back();
    lines.push_back(std::move(line));
  }

  // The tags are balanced on a copy, so an exception halfway leaves `lines` as it was and the
  // reversal goes on with unbalanced tags.
  std::vector<std::u16string> balanced = lines;
  try {
    PreDealTag(balanced);
    lines = std::move(balanced);
  } catch (const std::exception&) {
    engine::Log::Error("[ArabicTool]PreDealTag exception.\n");
  }

  std::u16string result = Builder();
  for (size_t l = 0; l < lines.size(); ++l) {
    std::vector<std::u16string> nodes, sentences;
    GenerateNodeList(lines[l], nodes);
    GenerateSentenceListByNodeList(nodes, sentences);
    std::vector<std::u16string> balancedSentences = sentences;
    try {
      // The lines are balanced already, but a tag can span several sentences. Balancing again
      // gives each sentence its own pair, so reversing their order cannot pull a pair apart.
      PreDealTag(balancedSentences);
      sentences = std::move(balancedSentences);
    } catch (const std::exception&) {
      engine::Log::Error("[ArabicTool]PreDealTag exception when for sentence list.\n");
    }
    std::u16string line = Builder();
    bool afterArabic = false;
    for (const auto& sentence : sentences) {
      std::u16string written;
      const bool arabic = HasArabicChar(sentence);
      if (arabic) {
        std::vector<std::u16string> sections;
        GenerateSectionList(sentence, sections);
        // Without rtl the sections are written front to back and the tags already stand in the
        // right order.
        if (rtl) {
          std::vector<std::u16string> swapped = sections;
          try {
            SwapTag(swapped);
            sections = std::move(swapped);
          } catch (const std::exception&) {
            engine::Log::Error("[ArabicTool]SwapTag exception when for sentence list.\n");
          }
        }
        written = Builder();
        for (const auto& section : sections) {
          const std::u16string reversed = ReverseSection(section, rtl);
          written = rtl ? reversed + written : written + reversed;
        }
      } else if (rtl && afterArabic) {
        size_t a = 0, b = sentence.size();
        while (a < b && IsBlank(sentence[a])) ++a;
        while (b > a && IsBlank(sentence[b - 1])) --b;
        const std::u16string leading = sentence.substr(0, a), trailingBlanks = sentence.substr(b);
        size_t ta = 0, tb = sentence.size();
        while (ta < tb && IsWhiteSpace(sentence[ta])) ++ta;
        while (tb > ta && IsWhiteSpace(sentence[tb - 1])) --tb;
        std::u16string trimmed = sentence.substr(ta, tb - ta);
        if (!trimmed.empty() && (trimmed.back() == u'.' || trimmed.back() == u'!'))
          trimmed = trimmed.back() + trimmed.substr(0, trimmed.size() - 1);
        written = trailingBlanks + trimmed + leading;
      } else {
        written = sentence;
      }
      afterArabic = arabic;
      // Prepending puts the first sentence at the right end of the line.
      line = rtl ? written + line : line + written;
    }
    result += DealSpacialLine(line);
    if (lines.size() > 1 && l + 1 < lines.size()) result += u'\n';
  }
  return result;
}

// Takes the line lengths from the line breaks in the text, counting each break with its line:
// "ab\ncd" gives 3 and 2. A text that ends in a break gets a last length of 0, and that empty line
// is what brings the final break back.
std::u16string ArabicTextTool::ReverseOnly(const std::u16string& orgStr) {
  std::vector<int> lengths;
  size_t from = 0;
  while (true) {
    const size_t lf = orgStr.find(u'\n', from);
    if (lf == std::u16string::npos) {
      lengths.push_back(static_cast<int>(orgStr.size() - from));
      break;
    }
    lengths.push_back(static_cast<int>(lf - from + 1));
    from = lf + 1;
  }
  return Reverse(orgStr, lengths, true);
}

// The lengths come as decimal numbers separated by "|", as in "12|8".
std::u16string ArabicTextTool::ReverseOnly(const std::u16string& orgStr, const std::string& lineInfo) {
  std::vector<int> lengths;
  size_t from = 0;
  // The comparison includes the end of the string, so "12|" gives 12 and 0, and an empty string
  // gives a single 0.
  while (from <= lineInfo.size()) {
    size_t bar = lineInfo.find('|', from);
    if (bar == std::string::npos) bar = lineInfo.size();
    int value = 0;
    const char* b = lineInfo.data() + from;
    const char* e = lineInfo.data() + bar;
    auto [end, ec] = std::from_chars(b, e, value);
    // A part has to be a number from end to end; an empty part, "12x" or an overflowing value
    // counts as 0, which makes an empty line.
    if (ec != std::errc() || end != e) value = 0;
    lengths.push_back(value);
    from = bar + 1;
  }
  return Reverse(orgStr, lengths, true);
}

// Shapes the Arabic blocks and copies the rest, leaving the order of blocks as it is. Joining
// depends on the letters' logical neighbours, so this has to run before the text is reversed.
std::u16string ArabicTextTool::Convert(const std::u16string& text) {
  if (!HasArabicChar(text)) return text;
  std::vector<std::u16string> blocks;
  // Punctuation is left outside the Arabic runs, while spaces before Arabic stay in; a space does
  // not join, so the words beside it are shaped separately.
  GenerateBlockList(text, blocks, false, false, false);
  std::u16string out = Builder();
  for (const auto& block : blocks) out += HasArabicChar(block) ? Shape(block) : block;
  return out;
}

}  // namespace ArabicTool
