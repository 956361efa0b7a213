#include "foundation/store/StorageChunks.h"

#include "engine/ui/Unicode.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string_view>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/storage/FileLayer.h"
#include "engine/storage/StoredSettings.h"

namespace Dox44::Utils::WXStorage {

namespace {

// The chunk texts keep a value's bytes as they are; the settings file checks them when it is written.
void AppendText(std::string& out, const std::string& text) { engine::storage::AppendJsonString(out, text, true); }
void AppendValue(std::string& out, const std::string& v) { AppendText(out, v); }
void AppendValue(std::string& out, int32_t v) { out += std::to_string(v); }
void AppendValue(std::string& out, bool v) { out += v ? "true" : "false"; }
void AppendValue(std::string& out, float v) {
  // JSON has no text for infinities and NaN; they are stored as 0.
  out += std::isfinite(v) ? FloatText(v) : "0";
}

template <class V>
std::string InnerText(const std::map<std::string, V>& map, const std::vector<Dox44WXCKeptEntry>& kept) {
  std::string out = "{\"keys\":[";
  bool first = true;
  auto comma = [&] {
    if (!first) out += ',';
    first = false;
  };
  for (auto& [k, v] : map) {
    comma();
    AppendText(out, k);
  }
  for (auto& e : kept) {
    comma();
    out += e.keyJson;
  }
  out += "],\"values\":[";
  first = true;
  for (auto& [k, v] : map) {
    comma();
    AppendValue(out, v);
  }
  for (auto& e : kept) {
    comma();
    out += e.valueJson;
  }
  out += "]}";
  return out;
}

// Reads a JSON string starting at text[i] == '"' into out; i ends after the closing quote.
bool ReadJsonString(const std::string& text, size_t& i, std::string& out) {
  out.clear();
  if (i >= text.size() || text[i] != '"') return false;
  ++i;
  auto hex4 = [&](size_t at, uint32_t& cp) {
    if (at + 4 > text.size()) return false;
    cp = 0;
    for (size_t k = at; k < at + 4; ++k) {
      const char c = text[k];
      cp <<= 4;
      if (c >= '0' && c <= '9') cp |= static_cast<uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') cp |= static_cast<uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') cp |= static_cast<uint32_t>(c - 'A' + 10);
      else return false;
    }
    return true;
  };
  while (i < text.size()) {
    const size_t run = i + engine::storage::JsonStringRun(std::string_view(text).substr(i), engine::storage::JsonRunEnd::Quote);
    if (run == text.size()) return false;
    out.append(text, i, run - i);
    i = run;
    if (text[i] == '"') {
      ++i;
      return true;
    }
    if (++i >= text.size()) return false;
    switch (text[i++]) {
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case '/': out += '/'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        uint32_t cp;
        if (!hex4(i, cp)) return false;
        i += 4;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
          uint32_t low;
          if (i + 6 > text.size() || text[i] != '\\' || text[i + 1] != 'u' || !hex4(i + 2, low) || low < 0xDC00 ||
              low > 0xDFFF)
            return false;
          i += 6;
          cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
          return false;
        }
        engine::ui::AppendUtf8(out, static_cast<char32_t>(cp));
        break;
      }
      default: return false;
    }
  }
  return false;
}

bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
void SkipSpace(const std::string& t, size_t& i) {
  while (i < t.size() && IsSpace(t[i])) ++i;
}

// Advances i past a JSON number (grammar checked).
bool SkipNumber(const std::string& t, size_t& i) {
  auto digits = [&] {
    const size_t from = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    return i > from;
  };
  if (i < t.size() && t[i] == '-') ++i;
  if (i < t.size() && t[i] == '0') {
    ++i;
  } else if (!digits()) {
    return false;
  }
  if (i < t.size() && t[i] == '.') {
    ++i;
    if (!digits()) return false;
  }
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (!digits()) return false;
  }
  return true;
}

// Advances i past one JSON value, checking it. Iterative, so that deep nesting cannot exhaust the stack.
bool SkipValue(const std::string& t, size_t& i) {
  std::vector<char> open;  // '{' or '[' of the containers entered
  std::string scratch;
  for (;;) {
    // A value starts here.
    SkipSpace(t, i);
    if (i >= t.size()) return false;
    const char c = t[i];
    bool scalarDone = true;
    if (c == '"') {
      if (!ReadJsonString(t, i, scratch)) return false;
    } else if (c == '{' || c == '[') {
      ++i;
      SkipSpace(t, i);
      if (i < t.size() && t[i] == (c == '{' ? '}' : ']')) {
        ++i;
      } else {
        open.push_back(c);
        if (c == '{') {
          if (!ReadJsonString(t, i, scratch)) return false;
          SkipSpace(t, i);
          if (i >= t.size() || t[i] != ':') return false;
          ++i;
        }
        scalarDone = false;
      }
    } else if (t.compare(i, 4, "true") == 0 || t.compare(i, 4, "null") == 0) {
      i += 4;
    } else if (t.compare(i, 5, "false") == 0) {
      i += 5;
    } else if (!SkipNumber(t, i)) {
      return false;
    }
    if (!scalarDone) continue;
    // After a value: close containers or go on to the next element.
    for (;;) {
      if (open.empty()) return true;
      SkipSpace(t, i);
      if (i >= t.size()) return false;
      if (t[i] == ',') {
        ++i;
        if (open.back() == '{') {
          SkipSpace(t, i);
          if (!ReadJsonString(t, i, scratch)) return false;
          SkipSpace(t, i);
          if (i >= t.size() || t[i] != ':') return false;
          ++i;
        }
        break;
      }
      if (t[i] != (open.back() == '{' ? '}' : ']')) return false;
      ++i;
      open.pop_back();
    }
  }
}

// Walks a JSON object: calls member(name, i) with i at the member's value, which must advance i past it.
// False when the text is not one object (surrounding spaces allowed) or member returned false.
template <class F>
bool ReadObject(const std::string& t, F&& member) {
  size_t i = 0;
  SkipSpace(t, i);
  if (i >= t.size() || t[i] != '{') return false;
  ++i;
  SkipSpace(t, i);
  if (i < t.size() && t[i] == '}') {
    ++i;
  } else {
    std::string name;
    for (;;) {
      SkipSpace(t, i);
      if (!ReadJsonString(t, i, name)) return false;
      SkipSpace(t, i);
      if (i >= t.size() || t[i] != ':') return false;
      ++i;
      SkipSpace(t, i);
      if (!member(name, i)) return false;
      SkipSpace(t, i);
      if (i >= t.size()) return false;
      if (t[i] == ',') {
        ++i;
        continue;
      }
      if (t[i] != '}') return false;
      ++i;
      break;
    }
  }
  SkipSpace(t, i);
  return i == t.size();
}

// The place of one element's text in the inner text.
struct Span {
  size_t begin, end;
  size_t decoded;  // for a string: its index in the decoded texts
  std::string_view In(const std::string& t) const { return std::string_view(t).substr(begin, end - begin); }
};

// Reads a JSON array at i into the places of its elements.
bool ReadArrayElements(const std::string& t, size_t& i, std::vector<Span>& out, std::vector<std::string>& strings) {
  out.clear();
  if (i >= t.size() || t[i] != '[') return false;
  ++i;
  SkipSpace(t, i);
  if (i < t.size() && t[i] == ']') {
    ++i;
    return true;
  }
  for (;;) {
    SkipSpace(t, i);
    const size_t from = i;
    if (i < t.size() && t[i] == '"') {
      // Strings are decoded once, here; the entries take them from `strings`.
      if (!ReadJsonString(t, i, strings.emplace_back())) return false;
      out.push_back({from, i, strings.size() - 1});
    } else {
      if (!SkipValue(t, i)) return false;
      out.push_back({from, i, 0});
    }
    SkipSpace(t, i);
    if (i >= t.size()) return false;
    if (t[i] == ',') {
      ++i;
      continue;
    }
    if (t[i] != ']') return false;
    ++i;
    return true;
  }
}

// The value of a checked element as the map's kind, or nothing when it is of another kind or out of range.
std::optional<std::string> AsKind(const std::string& t, Span e, std::vector<std::string>& strings, std::string*) {
  if (t[e.begin] != '"') return std::nullopt;
  return std::move(strings[e.decoded]);
}
std::optional<bool> AsKind(const std::string& t, Span e, std::vector<std::string>&, bool*) {
  const std::string_view v = e.In(t);
  if (v == "true") return true;
  if (v == "false") return false;
  return std::nullopt;
}
std::optional<double> NumberOf(std::string_view v) {
  if (v.empty() || !(v[0] == '-' || (v[0] >= '0' && v[0] <= '9'))) return std::nullopt;
  double d = 0;
  auto res = std::from_chars(v.data(), v.data() + v.size(), d);
  if (res.ec != std::errc() || res.ptr != v.data() + v.size() || !std::isfinite(d)) return std::nullopt;
  return d;
}
std::optional<int32_t> AsKind(const std::string& t, Span e, std::vector<std::string>&, int32_t*) {
  const std::string_view v = e.In(t);
  int64_t n = 0;
  auto res = std::from_chars(v.data(), v.data() + v.size(), n);
  if (res.ec == std::errc() && res.ptr == v.data() + v.size())
    return n >= INT32_MIN && n <= INT32_MAX ? std::optional<int32_t>(static_cast<int32_t>(n)) : std::nullopt;
  // Another writer may write whole numbers as floats ("2.0"); anything else is no integer.
  auto d = NumberOf(v);
  if (!d || *d != std::floor(*d) || *d < INT32_MIN || *d > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(*d);
}
std::optional<float> AsKind(const std::string& t, Span e, std::vector<std::string>&, float*) {
  auto d = NumberOf(e.In(t));
  if (!d || std::fabs(*d) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(*d);
}

template <class V>
bool ReadInner(const std::string& text, const char* kind, const std::string& where, std::map<std::string, V>& map,
               std::vector<Dox44WXCKeptEntry>& kept) {
  map.clear();
  kept.clear();
  if (text.empty()) return true;
  std::vector<Span> keys, values, elements;
  std::vector<std::string> strings;
  const bool parsed = ReadObject(text, [&](const std::string& name, size_t& i) {
    if (name != "keys" && name != "values") return SkipValue(text, i);
    if (!ReadArrayElements(text, i, elements, strings)) return false;  // not an array: the layout is broken
    (name == "keys" ? keys : values) = elements;
    return true;
  });
  if (!parsed) {
    engine::Log::Error(std::string("Storage: the ") + kind + " entries of " + where + " are not valid JSON");
    return false;
  }
  const size_t n = std::min(keys.size(), values.size());
  for (size_t k = 0; k < n; ++k) {
    std::optional<std::string> name = AsKind(text, keys[k], strings, static_cast<std::string*>(nullptr));
    std::optional<V> value = name ? AsKind(text, values[k], strings, static_cast<V*>(nullptr)) : std::nullopt;
    // A later pair of one key replaces an earlier one, usable or not.
    if (name && !kept.empty())
      kept.erase(std::remove_if(kept.begin(), kept.end(), [&](const auto& e) { return e.key == name; }), kept.end());
    if (value) {
      // Keys come sorted from every writer of the store: the end is the place, found at once.
      map.insert_or_assign(map.end(), std::move(*name), std::move(*value));
    } else {
      if (name) map.erase(*name);
      kept.push_back({name, std::string(keys[k].In(text)), std::string(values[k].In(text))});
    }
  }
  if (!kept.empty())
    engine::Log::Error("Storage: " + std::to_string(kept.size()) + " " + kind + " entries of " + where +
                       " are of the wrong kind or out of range; they are kept as they are");
  return true;
}

int Utf8Bytes(const std::string& s) { return static_cast<int>(s.size()); }

}  // namespace

std::string FloatText(float value) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

bool Dox44WXCDetailData::HasKey(const std::string& key) const {
  return StringStorages.count(key) || IntStorages.count(key) || FloatStorages.count(key) || BoolStorages.count(key);
}

bool Dox44WXCDetailData::DeleteKey(const std::string& key) {
  if (StringStorages.erase(key)) return true;
  if (IntStorages.erase(key)) return true;
  if (FloatStorages.erase(key)) return true;
  return BoolStorages.erase(key) > 0;
}

size_t Dox44WXCDetailData::GetTotalRowCount() const {
  return StringStorages.size() + IntStorages.size() + FloatStorages.size() + BoolStorages.size();
}

void Dox44WXCDetailData::FillToString() {
  StringStorageStr = InnerText(StringStorages, StringKept);
  IntStorageStr = InnerText(IntStorages, IntKept);
  FloatStorageStr = InnerText(FloatStorages, FloatKept);
  BoolStorageStr = InnerText(BoolStorages, BoolKept);
}

bool Dox44WXCDetailData::ReadStorage(const std::string& where) {
  bool ok = ReadInner(StringStorageStr, "string", where, StringStorages, StringKept);
  ok = ReadInner(IntStorageStr, "int", where, IntStorages, IntKept) && ok;
  ok = ReadInner(FloatStorageStr, "float", where, FloatStorages, FloatKept) && ok;
  ok = ReadInner(BoolStorageStr, "bool", where, BoolStorages, BoolKept) && ok;
  return ok;
}

std::string Dox44WXCDetailData::ToChunkJson() const {
  std::string out;
  out.reserve(StringStorageStr.size() + IntStorageStr.size() + FloatStorageStr.size() + BoolStorageStr.size() + 256);
  out += "{\"StringStorageStr\":";
  AppendText(out, StringStorageStr);
  out += ",\"IntStorageStr\":";
  AppendText(out, IntStorageStr);
  out += ",\"FloatStorageStr\":";
  AppendText(out, FloatStorageStr);
  out += ",\"BoolStorageStr\":";
  AppendText(out, BoolStorageStr);
  out += '}';
  return out;
}

bool Dox44WXCDetailData::FromChunkJson(const std::string& text) {
  std::string* const slots[] = {&StringStorageStr, &IntStorageStr, &FloatStorageStr, &BoolStorageStr};
  const char* const names[] = {"StringStorageStr", "IntStorageStr", "FloatStorageStr", "BoolStorageStr"};
  for (auto* slot : slots) slot->clear();
  // Other members are read past; one of the four that is no string means the chunk cannot be kept as read.
  return ReadObject(text, [&](const std::string& name, size_t& i) {
    for (size_t k = 0; k < 4; ++k)
      if (name == names[k]) return ReadJsonString(text, i, *slots[k]);
    return SkipValue(text, i);
  });
}

Dox44WXCDetailData& Dox44WXCGrowableData::GetLastAvailableDataSet(int length) {
  if (DetailDataSplit.empty() || static_cast<int64_t>(DetailDataSplit.back().TotalSize) + length >= MaxLength)
    DetailDataSplit.emplace_back();
  return DetailDataSplit.back();
}

std::string Dox44WXCGrowableData::GetDetailDataKey(int index) {
  return "Dox44WXCGrowableData_DetailData_" + std::to_string(index);
}

void Dox44WXCGrowableData::ReadFormStorage(engine::storage::SettingsBackend& settings) {
  DetailDataSplit.clear();
  setAside = false;
  std::string damage;     // why the store cannot be read as a whole
  bool loadNone = false;  // a count out of range: no chunk can be trusted to belong to the store
  int64_t count = 1;      // a first run has no count yet: chunk 0 then reads as empty
  if (auto v = settings.Get(LenghtKey)) {
    if (auto* i = std::get_if<int>(&*v)) {
      count = *i;
      if (count < 0) damage = "the chunk count " + std::to_string(count) + " is negative";
      if (count == 0 && settings.Holds(GetDetailDataKey(0))) {
        // An emptied store writes chunk 0 as an empty text; data beside a count of 0 is damage.
        auto chunk0 = settings.Get(GetDetailDataKey(0));
        auto* text = chunk0 ? std::get_if<std::string>(&*chunk0) : nullptr;
        if (!text || !text->empty()) damage = "the chunk count is 0 but chunk 0 is present";
      }
      if (!damage.empty()) loadNone = true;
    } else {
      damage = "the chunk count is not an integer";
    }
  } else if (settings.Holds(LenghtKey)) {
    damage = "the chunk count cannot be read";
  }
  // A count of the wrong kind says nothing of how many chunks there are: every chunk present is read.
  const bool countUnknown = !damage.empty() && !loadNone;
  // Chunks are written from 0 without gaps: the count cannot exceed the chunks present. A chunk the
  // settings keep unread is present too (it then reads as damage).
  int present = 0;
  while (present < std::numeric_limits<int>::max() && settings.Holds(GetDetailDataKey(present)) &&
         (loadNone || countUnknown || present < count))
    ++present;
  if (damage.empty() && count > present && settings.Get(LenghtKey))
    engine::Log::Warning("Storage: the chunk count is " + std::to_string(count) + " but " + std::to_string(present) +
                         " chunks are present; reading those");
  if (!loadNone) {
    for (int i = 0; i < present; ++i) {
      Dox44WXCDetailData chunk;
      const std::string key = GetDetailDataKey(i);
      auto v = settings.Get(key);
      auto* text = v ? std::get_if<std::string>(&*v) : nullptr;
      if (!text) {
        damage = "chunk \"" + key + "\" is not a text";
      } else if (!text->empty() && (!chunk.FromChunkJson(*text) || !chunk.ReadStorage("chunk \"" + key + "\""))) {
        damage = "chunk \"" + key + "\" is not valid JSON";
        chunk = Dox44WXCDetailData();
      }
      DetailDataSplit.push_back(std::move(chunk));
    }
  }
  if (damage.empty()) return;

  // Set aside like a damaged file: every key of the store moves to "<key>.corrupt" (replacing an older
  // copy), so that the next save cannot overwrite what could not be read.
  std::vector<std::string> keys{LenghtKey};
  for (int i = 0; i < present; ++i) keys.push_back(GetDetailDataKey(i));
  for (const auto& key : keys) settings.Rename(key, key + ".corrupt");
  setAside = true;
  engine::Log::Error("Storage: the stored data cannot be read as a whole (" + damage + "); its " +
                     std::to_string(keys.size()) + " keys are renamed to \"<key>.corrupt\" and " +
                     (loadNone ? std::string("the store starts empty") : std::string("the readable chunks are loaded")));
}

namespace {
// Writes the count and the chunk texts; `chunkText(i)` gives chunk i's JSON.
template <class ChunkText>
void WriteChunks(engine::storage::SettingsBackend& settings, size_t count, ChunkText&& chunkText) {
  settings.Set(Dox44WXCGrowableData::LenghtKey, static_cast<int>(count));
  // An emptied store leaves chunk 0 as an empty text, so that a count of 0 beside a chunk with data can
  // only mean damage.
  if (count == 0 && settings.Has(Dox44WXCGrowableData::GetDetailDataKey(0)))
    settings.Set(Dox44WXCGrowableData::GetDetailDataKey(0), std::string());
  for (size_t i = 0; i < count; ++i) settings.Set(Dox44WXCGrowableData::GetDetailDataKey(static_cast<int>(i)), chunkText(i));
}
}  // namespace

void Dox44WXCGrowableData::SaveToStorage(engine::storage::SettingsBackend& settings) {
  WriteChunks(settings, DetailDataSplit.size(), [&](size_t i) {
    auto& chunk = DetailDataSplit[i];
    chunk.FillToString();
    std::string text = chunk.ToChunkJson();
    chunk.StringStorageStr.clear();
    chunk.IntStorageStr.clear();
    chunk.FloatStorageStr.clear();
    chunk.BoolStorageStr.clear();
    return text;
  });
}

namespace {
int KeptLength(const Dox44WXCKeptEntry& e) {
  return static_cast<int>((e.key ? e.key->size() : e.keyJson.size()) + e.valueJson.size());
}
std::set<std::string> KeptKeys(const std::vector<Dox44WXCKeptEntry>& kept) {
  std::set<std::string> keys;
  for (const auto& e : kept)
    if (e.key) keys.insert(*e.key);
  return keys;
}

// The chunk layout: per kind (string, int, float, bool), the map's entries in key order (less those a kept
// entry shadows), then the kept ones; each goes into the last chunk while that has room for it. Calls
// visit(chunk index, kind index, entry, entry measure) in that order.
template <class Visit>
void PlaceEntries(const Dox44WXCDetailData& detail, Visit&& visit) {
  std::vector<int64_t> sizes;  // entry measure held by each chunk
  auto chunkFor = [&](int length) {
    if (sizes.empty() || sizes.back() + length >= Dox44WXCGrowableData::MaxLength) sizes.push_back(0);
    sizes.back() += length;
    return sizes.size() - 1;
  };
  auto place = [&](int kind, const auto& map, const std::vector<Dox44WXCKeptEntry>& kept) {
    // A key kept as read and also in the map got there only as a getter's default: the kept entry stays.
    const std::set<std::string> shadowed = KeptKeys(kept);
    for (const auto& entry : map) {
      if (!shadowed.empty() && shadowed.count(entry.first)) continue;
      const int length = Dox44WXCLengthWatch::GetDataLength(entry);
      visit(chunkFor(length), kind, entry, length);
    }
    for (const auto& entry : kept) {
      const int length = KeptLength(entry);
      visit(chunkFor(length), kind, entry, length);
    }
  };
  place(0, detail.StringStorages, detail.StringKept);
  place(1, detail.IntStorages, detail.IntKept);
  place(2, detail.FloatStorages, detail.FloatKept);
  place(3, detail.BoolStorages, detail.BoolKept);
}

std::vector<Dox44WXCKeptEntry>& KeptOfKind(Dox44WXCDetailData& chunk, int kind) {
  std::vector<Dox44WXCKeptEntry>* const kept[] = {&chunk.StringKept, &chunk.IntKept, &chunk.FloatKept, &chunk.BoolKept};
  return *kept[kind];
}
auto& MapOf(Dox44WXCDetailData& c, const std::pair<const std::string, std::string>&) { return c.StringStorages; }
auto& MapOf(Dox44WXCDetailData& c, const std::pair<const std::string, int32_t>&) { return c.IntStorages; }
auto& MapOf(Dox44WXCDetailData& c, const std::pair<const std::string, float>&) { return c.FloatStorages; }
auto& MapOf(Dox44WXCDetailData& c, const std::pair<const std::string, bool>&) { return c.BoolStorages; }
}  // namespace

Dox44WXCGrowableData Dox44WXCDataHandler::SplitData(const Dox44WXCDetailData& detail) {
  Dox44WXCGrowableData out;
  PlaceEntries(detail, [&](size_t index, int kind, const auto& entry, int length) {
    if (index == out.DetailDataSplit.size()) out.DetailDataSplit.emplace_back();
    auto& chunk = out.DetailDataSplit[index];
    chunk.TotalSize += length;
    if constexpr (std::is_same_v<std::decay_t<decltype(entry)>, Dox44WXCKeptEntry>) {
      KeptOfKind(chunk, kind).push_back(entry);
    } else {
      auto& map = MapOf(chunk, entry);
      map.insert(map.end(), entry);  // in key order: each goes at the end
    }
  });
  return out;
}

void Dox44WXCDataHandler::SaveSplit(const Dox44WXCDetailData& detail, engine::storage::SettingsBackend& settings) {
  // Per chunk and kind, the key and value lists as they are built (without their brackets).
  struct Lists {
    std::string keys[4], values[4];
  };
  std::vector<Lists> chunks;
  PlaceEntries(detail, [&](size_t index, int kind, const auto& entry, int) {
    if (index == chunks.size()) chunks.emplace_back();
    std::string& keys = chunks[index].keys[kind];
    std::string& values = chunks[index].values[kind];
    if (!keys.empty()) keys += ',';
    if (!values.empty()) values += ',';
    if constexpr (std::is_same_v<std::decay_t<decltype(entry)>, Dox44WXCKeptEntry>) {
      keys += entry.keyJson;
      values += entry.valueJson;
    } else {
      AppendText(keys, entry.first);
      AppendValue(values, entry.second);
    }
  });
  WriteChunks(settings, chunks.size(), [&](size_t i) {
    Dox44WXCDetailData texts;
    std::string* const inner[] = {&texts.StringStorageStr, &texts.IntStorageStr, &texts.FloatStorageStr,
                                  &texts.BoolStorageStr};
    for (int kind = 0; kind < 4; ++kind) {
      std::string& out = *inner[kind];
      out.reserve(chunks[i].keys[kind].size() + chunks[i].values[kind].size() + 24);
      out += "{\"keys\":[";
      out += chunks[i].keys[kind];
      out += "],\"values\":[";
      out += chunks[i].values[kind];
      out += "]}";
      chunks[i].keys[kind] = std::string();
      chunks[i].values[kind] = std::string();
    }
    return texts.ToChunkJson();
  });
}

Dox44WXCDetailData Dox44WXCDataHandler::MergeData(const Dox44WXCGrowableData& growable) {
  return MergeData(Dox44WXCGrowableData(growable));
}

Dox44WXCDetailData Dox44WXCDataHandler::MergeData(Dox44WXCGrowableData&& growable) {
  Dox44WXCDetailData out;
  // The entries move over (a key already merged stays, as an insert would keep it).
  auto merge = [](auto& map, auto& kept, auto& chunkMap, auto& chunkKept) {
    // Chunks hold later keys than those before them: each node goes in at the end, found at once.
    while (!chunkMap.empty()) map.insert(map.end(), chunkMap.extract(chunkMap.begin()));
    kept.insert(kept.end(), std::make_move_iterator(chunkKept.begin()), std::make_move_iterator(chunkKept.end()));
  };
  for (auto& chunk : growable.DetailDataSplit) {
    merge(out.StringStorages, out.StringKept, chunk.StringStorages, chunk.StringKept);
    merge(out.IntStorages, out.IntKept, chunk.IntStorages, chunk.IntKept);
    merge(out.FloatStorages, out.FloatKept, chunk.FloatStorages, chunk.FloatKept);
    merge(out.BoolStorages, out.BoolKept, chunk.BoolStorages, chunk.BoolKept);
  }
  // The same key in two chunks (never written so): a usable value wins over a kept one.
  auto prune = [](const auto& map, auto& kept) {
    kept.erase(std::remove_if(kept.begin(), kept.end(), [&](const auto& e) { return e.key && map.count(*e.key); }),
               kept.end());
  };
  prune(out.StringStorages, out.StringKept);
  prune(out.IntStorages, out.IntKept);
  prune(out.FloatStorages, out.FloatKept);
  prune(out.BoolStorages, out.BoolKept);
  return out;
}

int Dox44WXCLengthWatch::GetDataLength(const std::pair<const std::string, std::string>& e) {
  return Utf8Bytes(e.first) + Utf8Bytes(e.second);
}
int Dox44WXCLengthWatch::GetDataLength(const std::pair<const std::string, int32_t>& e) {
  return Utf8Bytes(e.first) + static_cast<int>(std::to_string(e.second).size());
}
int Dox44WXCLengthWatch::GetDataLength(const std::pair<const std::string, float>& e) {
  return Utf8Bytes(e.first) + static_cast<int>(FloatText(e.second).size());
}
int Dox44WXCLengthWatch::GetDataLength(const std::pair<const std::string, bool>& e) {
  return Utf8Bytes(e.first) + (e.second ? 4 : 5);  // "True" / "False"
}

}  // namespace Dox44::Utils::WXStorage
