#include "foundation/store/StorageChunks.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"

namespace Dox44::Utils::WXStorage {

namespace {

using Json = nlohmann::json;

void AppendEscaped(std::string& out, const std::string& s) {
  out += '"';
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20) {
          static const char* hex = "0123456789abcdef";
          out += "\\u00";
          out += hex[c >> 4];
          out += hex[c & 15];
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

void AppendValue(std::string& out, const std::string& v) { AppendEscaped(out, v); }
void AppendValue(std::string& out, int32_t v) { out += std::to_string(v); }
void AppendValue(std::string& out, bool v) { out += v ? "true" : "false"; }
void AppendValue(std::string& out, float v) {
  // JSON has no text for infinities and NaN; they are stored as 0.
  out += std::isfinite(v) ? FloatText(v) : "0";
}

template <class V>
std::string InnerText(const std::map<std::string, V>& map) {
  std::string out = "{\"keys\":[";
  bool first = true;
  for (auto& [k, v] : map) {
    if (!first) out += ',';
    first = false;
    AppendEscaped(out, k);
  }
  out += "],\"values\":[";
  first = true;
  for (auto& [k, v] : map) {
    if (!first) out += ',';
    first = false;
    AppendValue(out, v);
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
    const size_t run = text.find_first_of("\\\"", i);
    if (run == std::string::npos) return false;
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
        if (cp < 0x80) {
          out += static_cast<char>(cp);
        } else if (cp < 0x800) {
          out += static_cast<char>(0xC0 | (cp >> 6));
          out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
          out += static_cast<char>(0xE0 | (cp >> 12));
          out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
          out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
          out += static_cast<char>(0xF0 | (cp >> 18));
          out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
          out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
          out += static_cast<char>(0x80 | (cp & 0x3F));
        }
        break;
      }
      default: return false;
    }
  }
  return false;
}

// {"a": "text", ...} with string members only; false for anything else (the caller falls back).
bool ReadStringObject(const std::string& text, std::map<std::string, std::string>& out) {
  size_t i = 0;
  auto skip = [&] {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\n' || text[i] == '\r' || text[i] == '\t')) ++i;
  };
  skip();
  if (i >= text.size() || text[i] != '{') return false;
  ++i;
  skip();
  if (i < text.size() && text[i] == '}') {
    ++i;
    skip();
    return i == text.size();
  }
  std::string key, value;
  for (;;) {
    skip();
    if (!ReadJsonString(text, i, key)) return false;
    skip();
    if (i >= text.size() || text[i] != ':') return false;
    ++i;
    skip();
    if (!ReadJsonString(text, i, value)) return false;
    out[key] = std::move(value);
    skip();
    if (i >= text.size()) return false;
    if (text[i] == ',') {
      ++i;
      continue;
    }
    if (text[i] != '}') return false;
    ++i;
    skip();
    return i == text.size();
  }
}

// Reads {"keys": [...], "values": [...]} straight into lists, without building a document: the store
// loads megabytes of these at start.
template <class V>
class InnerReader : public nlohmann::json_sax<Json> {
 public:
  std::vector<std::string> keys;
  std::vector<V> values;
  std::vector<bool> valid;  // per value: of this map's kind
  bool failed = false;

  bool null() override { return Value(std::nullopt); }
  bool boolean(bool v) override {
    if constexpr (std::is_same_v<V, bool>) return Value(v);
    return Value(std::nullopt);
  }
  bool number_integer(number_integer_t v) override { return Number(static_cast<double>(v), v); }
  bool number_unsigned(number_unsigned_t v) override {
    return Number(static_cast<double>(v), v > static_cast<number_unsigned_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(v));
  }
  bool number_float(number_float_t v, const string_t&) override { return Number(v, static_cast<int64_t>(v)); }
  bool string(string_t& v) override {
    if (depth_ == 2 && member_ == Member::Keys) {
      keys.push_back(std::move(v));
      return true;
    }
    if constexpr (std::is_same_v<V, std::string>) return Value(std::move(v));
    return Value(std::nullopt);
  }
  bool binary(binary_t&) override { return Value(std::nullopt); }
  bool start_object(std::size_t) override {
    ++depth_;
    return true;
  }
  bool key(string_t& k) override {
    if (depth_ == 1) member_ = k == "keys" ? Member::Keys : k == "values" ? Member::Values : Member::Other;
    return true;
  }
  bool end_object() override {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override {
    ++depth_;
    return true;
  }
  bool end_array() override {
    --depth_;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    failed = true;
    return false;
  }

 private:
  enum class Member { Other, Keys, Values };
  bool Number(double d, int64_t i) {
    if constexpr (std::is_same_v<V, int32_t>) {
      if (d < INT32_MIN || d > INT32_MAX) return Value(std::nullopt);
      return Value(static_cast<int32_t>(i));
    } else if constexpr (std::is_same_v<V, float>) {
      return Value(static_cast<float>(d));
    }
    return Value(std::nullopt);
  }
  bool Value(std::optional<V> v) {
    if (depth_ == 2 && member_ == Member::Values) {
      valid.push_back(v.has_value());
      values.push_back(v ? std::move(*v) : V{});
    } else if (depth_ == 2 && member_ == Member::Keys) {
      keys.emplace_back();  // a key that is no string: the pair is skipped
      badKeys_.push_back(keys.size() - 1);
    }
    return true;
  }
  int depth_ = 0;
  Member member_ = Member::Other;

 public:
  std::vector<size_t> badKeys_;
};

// Fast path for the inner texts the store writes; false for any other shape (the SAX reader then runs).
template <class V>
bool ReadInnerFast(const std::string& text, std::map<std::string, V>& map) {
  size_t i = 0;
  auto skip = [&] {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\n' || text[i] == '\r' || text[i] == '\t')) ++i;
  };
  auto expect = [&](char c) {
    skip();
    if (i >= text.size() || text[i] != c) return false;
    ++i;
    return true;
  };
  auto literal = [&](const char* lit) {
    const size_t n = std::char_traits<char>::length(lit);
    if (text.compare(i, n, lit) != 0) return false;
    i += n;
    return true;
  };
  std::vector<std::string> keys;
  std::vector<V> values;
  std::string member;
  if (!expect('{')) return false;
  for (int m = 0; m < 2; ++m) {
    skip();
    if (!ReadJsonString(text, i, member) || member != (m == 0 ? "keys" : "values") || !expect(':') || !expect('['))
      return false;
    skip();
    if (i < text.size() && text[i] == ']') {
      ++i;
    } else {
      for (;;) {
        skip();
        if (m == 0) {
          if (!ReadJsonString(text, i, keys.emplace_back())) return false;
        } else if constexpr (std::is_same_v<V, std::string>) {
          if (!ReadJsonString(text, i, values.emplace_back())) return false;
        } else if constexpr (std::is_same_v<V, bool>) {
          if (literal("true")) values.push_back(true);
          else if (literal("false")) values.push_back(false);
          else return false;
        } else {
          V v{};
          const char* begin = text.data() + i;
          auto res = std::from_chars(begin, text.data() + text.size(), v);
          if (res.ec != std::errc() || (*res.ptr == '.' || *res.ptr == 'e' || *res.ptr == 'E')) return false;
          i += static_cast<size_t>(res.ptr - begin);
          values.push_back(v);
        }
        skip();
        if (i < text.size() && text[i] == ',') {
          ++i;
          continue;
        }
        if (!expect(']')) return false;
        break;
      }
    }
    if (m == 0 && !expect(',')) return false;
  }
  if (!expect('}')) return false;
  skip();
  if (i != text.size()) return false;
  const size_t n = std::min(keys.size(), values.size());
  for (size_t k = 0; k < n; ++k) map.insert_or_assign(map.end(), std::move(keys[k]), std::move(values[k]));
  return true;
}

template <class V>
bool ReadInner(const std::string& text, const char* kind, std::map<std::string, V>& map) {
  map.clear();
  if (text.empty()) return true;
  if (ReadInnerFast(text, map)) return true;
  map.clear();
  InnerReader<V> reader;
  const bool parsed = Json::sax_parse(text, &reader);
  if (!parsed || reader.failed) {
    engine::Log::Error(std::string("Storage: the ") + kind + " entries of a chunk are not valid JSON; they are ignored");
    return false;
  }
  std::vector<bool> badKey(reader.keys.size(), false);
  for (size_t i : reader.badKeys_) badKey[i] = true;
  const size_t n = std::min(reader.keys.size(), reader.values.size());
  bool clean = true;
  for (size_t i = 0; i < n; ++i) {
    if (badKey[i] || !reader.valid[i]) {
      clean = false;
      continue;
    }
    map.insert_or_assign(map.end(), std::move(reader.keys[i]), std::move(reader.values[i]));
  }
  if (!clean) engine::Log::Error(std::string("Storage: some ") + kind + " entries of a chunk had the wrong kind and were skipped");
  return clean;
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
  StringStorageStr = InnerText(StringStorages);
  IntStorageStr = InnerText(IntStorages);
  FloatStorageStr = InnerText(FloatStorages);
  BoolStorageStr = InnerText(BoolStorages);
}

bool Dox44WXCDetailData::ReadStorage() {
  bool ok = ReadInner(StringStorageStr, "string", StringStorages);
  ok = ReadInner(IntStorageStr, "int", IntStorages) && ok;
  ok = ReadInner(FloatStorageStr, "float", FloatStorages) && ok;
  ok = ReadInner(BoolStorageStr, "bool", BoolStorages) && ok;
  return ok;
}

std::string Dox44WXCDetailData::ToChunkJson() const {
  std::string out;
  out.reserve(StringStorageStr.size() + IntStorageStr.size() + FloatStorageStr.size() + BoolStorageStr.size() + 256);
  out += "{\"StringStorageStr\":";
  AppendEscaped(out, StringStorageStr);
  out += ",\"IntStorageStr\":";
  AppendEscaped(out, IntStorageStr);
  out += ",\"FloatStorageStr\":";
  AppendEscaped(out, FloatStorageStr);
  out += ",\"BoolStorageStr\":";
  AppendEscaped(out, BoolStorageStr);
  out += '}';
  return out;
}

bool Dox44WXCDetailData::FromChunkJson(const std::string& text) {
  // Fast path for the layout the store writes: an object whose members are all strings.
  std::map<std::string, std::string> members;
  if (!ReadStringObject(text, members)) {
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return false;
    members.clear();
    for (auto& [k, v] : doc.items())
      if (v.is_string()) members[k] = v.get<std::string>();
  }
  auto take = [&](const char* name) {
    auto it = members.find(name);
    return it == members.end() ? std::string() : std::move(it->second);
  };
  StringStorageStr = take("StringStorageStr");
  IntStorageStr = take("IntStorageStr");
  FloatStorageStr = take("FloatStorageStr");
  BoolStorageStr = take("BoolStorageStr");
  return true;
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
  int count = 1;  // a first run has no count yet: chunk 0 then reads as empty
  if (auto v = settings.Get(LenghtKey)) {
    if (auto* i = std::get_if<int>(&*v)) {
      count = *i;
    } else {
      engine::Log::Error(std::string("Storage: the chunk count \"") + LenghtKey + "\" is not an integer; the store starts empty");
      count = 0;
    }
  }
  for (int i = 0; i < count; ++i) {
    Dox44WXCDetailData chunk;
    const std::string key = GetDetailDataKey(i);
    std::string text;
    if (auto v = settings.Get(key))
      if (auto* s = std::get_if<std::string>(&*v)) text = *s;
    if (!text.empty()) {
      if (!chunk.FromChunkJson(text))
        engine::Log::Error("Storage: chunk \"" + key + "\" is not valid JSON; its entries are lost");
      else
        chunk.ReadStorage();
    }
    DetailDataSplit.push_back(std::move(chunk));
  }
}

void Dox44WXCGrowableData::SaveToStorage(engine::storage::SettingsBackend& settings) {
  settings.Set(LenghtKey, static_cast<int>(DetailDataSplit.size()));
  for (size_t i = 0; i < DetailDataSplit.size(); ++i) {
    auto& chunk = DetailDataSplit[i];
    chunk.FillToString();
    settings.Set(GetDetailDataKey(static_cast<int>(i)), chunk.ToChunkJson());
    chunk.StringStorageStr.clear();
    chunk.IntStorageStr.clear();
    chunk.FloatStorageStr.clear();
    chunk.BoolStorageStr.clear();
  }
}

Dox44WXCGrowableData Dox44WXCDataHandler::SplitData(const Dox44WXCDetailData& detail) {
  Dox44WXCGrowableData out;
  auto place = [&](const auto& map, auto member) {
    for (const auto& entry : map) {
      const int length = Dox44WXCLengthWatch::GetDataLength(entry);
      auto& chunk = out.GetLastAvailableDataSet(length);
      chunk.TotalSize += length;
      (chunk.*member).insert(entry);
    }
  };
  place(detail.StringStorages, &Dox44WXCDetailData::StringStorages);
  place(detail.IntStorages, &Dox44WXCDetailData::IntStorages);
  place(detail.FloatStorages, &Dox44WXCDetailData::FloatStorages);
  place(detail.BoolStorages, &Dox44WXCDetailData::BoolStorages);
  return out;
}

Dox44WXCDetailData Dox44WXCDataHandler::MergeData(const Dox44WXCGrowableData& growable) {
  Dox44WXCDetailData out;
  for (const auto& chunk : growable.DetailDataSplit) {
    out.StringStorages.insert(chunk.StringStorages.begin(), chunk.StringStorages.end());
    out.IntStorages.insert(chunk.IntStorages.begin(), chunk.IntStorages.end());
    out.FloatStorages.insert(chunk.FloatStorages.begin(), chunk.FloatStorages.end());
    out.BoolStorages.insert(chunk.BoolStorages.begin(), chunk.BoolStorages.end());
  }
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
