/*
 * Saves the registered store keys as a named JSON snapshot and writes such snapshots back into the
 * store. Keys arrive through the recorder that Init installs, or directly through RegisterKey, and
 * collect in one process-wide head list. Save walks that list and turns each stored value into
 * text; Load reads a file and leaves the rest to LoadByJson, which parses the text by the type
 * number beside it. Loading does not consult the head list, so a snapshot can also set keys that
 * are not registered.
 */
#include "services/snapshots/PowerSchedule.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/DataFolders.h"
#include "engine/storage/FileLayer.h"
#include "foundation/store/DataFormater.h"
#include "foundation/store/Storage.h"

namespace orvo::services {

namespace fs = std::filesystem;
using Dox44::Utils::WXStorage::Storage;

namespace {

PowerScheduleHeadList& Heads() {
  // Built on first use, so keys can be registered even while other static objects are still being
  // initialised.
  static PowerScheduleHeadList list;
  return list;
}

PSPersistenceDataConstructor& Recorder() {
  // Static because Init hands out its address, which must stay valid after Init returns.
  static PSPersistenceDataConstructor recorder;
  return recorder;
}

// A key without a stored value is saved with the default given here: empty text, "0" or "False".
// Loading the snapshot later writes that default into the store.
std::string ValueText(const std::string& key, PowerScheduleDataType type) {
  Storage& store = Storage::Instance();
  switch (type) {
    case PowerScheduleDataType::String:
      return store.GetString(key, "");
    case PowerScheduleDataType::Float:
      return PowerSchedule::FloatText(store.GetFloat(key, 0.0f));
    case PowerScheduleDataType::Int:
      return std::to_string(store.GetInt(key, 0));
    case PowerScheduleDataType::Bool:
      return store.GetBool(key, false) ? "True" : "False";
  }
  return "";
}

template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // The whole text must be a number that fits the type: "12x", " 12", "+5", an empty text and an
  // out-of-range value are all refused.
  return ec == std::errc() && ptr == end && !text.empty();
}

bool ParseBool(std::string text, bool& out) {
  // Takes unsigned char because std::isspace is undefined for negative char values. With trimming
  // and lower-casing, " True " reads as true, and so does the "True" that ValueText writes.
  const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
  text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
  text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  if (text == "true") out = true;
  else if (text == "false") out = false;
  else return false;
  return true;
}

// Writes one entry into the store; false when its value does not read as its type.
bool Apply(const std::string& key, int type, const std::string& value) {
  Storage& store = Storage::Instance();
  // The type is the raw number from the JSON; one that matches no case reaches the final return
  // and writes nothing.
  switch (type) {
    case static_cast<int>(PowerScheduleDataType::String):
      store.SetString(key, value);
      return true;
    case static_cast<int>(PowerScheduleDataType::Float): {
      float f = 0;
      if (!ParseNumber(value, f)) return false;
      store.SetFloat(key, f);
      return true;
    }
    case static_cast<int>(PowerScheduleDataType::Int): {
      int32_t i = 0;
      if (!ParseNumber(value, i)) return false;
      store.SetInt(key, i);
      return true;
    }
    case static_cast<int>(PowerScheduleDataType::Bool): {
      bool b = false;
      if (!ParseBool(value, b)) return false;
      store.SetBool(key, b);
      return true;
    }
  }
  return false;
}

std::string ShortDate(int32_t timeStamp) {
  const engine::DateTime date = Dox44::Utils::DataFormater::ConvertTimeStampToDateTime(timeStamp);
  return Dox44::Utils::detail::Digits(date.month, 2) + "/" + Dox44::Utils::detail::Digits(date.day, 2) + "/" +
         Dox44::Utils::detail::Digits(date.year, 4);
}

}  // namespace

bool PowerScheduleHeadList::Add(const std::string& key, PowerScheduleDataType type) {
  // The first registration wins: the same key with another type is refused and keeps its old type.
  if (_keyToHead.count(key)) return false;
  // The index is taken before the push, so the third key gets 2, its position in the vector.
  // Swapping the two steps would put each index one too high.
  _keyToHead.emplace(key, Heads.size());
  Heads.push_back({key, type});
  return true;
}

void PowerScheduleHeadList::Clear() {
  // The map holds positions in the vector, so the two must be emptied together.
  Heads.clear();
  _keyToHead.clear();
}

void PSPersistenceDataConstructor::DoConstructor(const std::string& key, std::type_index type) {
  PowerSchedule::RegisterKey(key, GetType(type));
}

PowerScheduleDataType PSPersistenceDataConstructor::GetType(std::type_index type) {
  if (type == typeid(int32_t)) return PowerScheduleDataType::Int;
  if (type == typeid(bool)) return PowerScheduleDataType::Bool;
  if (type == typeid(float)) return PowerScheduleDataType::Float;
  // Types other than these exact three, such as double or int64_t, are recorded as String.
  return PowerScheduleDataType::String;
}

void PowerSchedule::Init() { Dox44::Utils::PersistenceDataConstructor::SetConstructor(&Recorder()); }

void PowerSchedule::RegisterKey(const std::string& key, PowerScheduleDataType type) { Heads().Add(key, type); }

const PowerScheduleHeadList& PowerSchedule::HeadList() { return Heads(); }

void PowerSchedule::ClearHeads() { Heads().Clear(); }

fs::path PowerSchedule::Folder() { return engine::storage::DataFolders::PersistentData() / FolderName; }

bool PowerSchedule::IsValidName(const std::string& name) {
  // The name becomes a file name inside Folder(), so it must not lead to another directory. Two
  // dots are refused anywhere, even in "a..b", while "v1.2" passes. Bytes of non-ASCII UTF-8
  // letters pass too, as they compare as unsigned.
  if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
  return std::none_of(name.begin(), name.end(),
                      [](unsigned char c) { return c == '/' || c == '\\' || c == ':' || c < 0x20; });
}

std::string PowerSchedule::FloatText(float value) {
  char buffer[32];
  // Gives the shortest text that reads back as the same float, such as "0.1" for 0.1f, whatever
  // the locale; ParseNumber relies on this form.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::vector<std::string> PowerSchedule::GetAllSchedule() {
  std::vector<std::string> names;
  std::error_code ec;
  fs::create_directories(Folder(), ec);
  // A folder that cannot be opened gives an empty list, and an error while stepping ends the list
  // with the names found so far.
  for (auto it = fs::directory_iterator(Folder(), ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    std::string name = it->path().filename().string();
    for (size_t at; (at = name.find(".json")) != std::string::npos;) name.erase(at, 5);
    names.push_back(std::move(name));
  }
  return names;
}

std::string PowerSchedule::Save(const std::string& scheduleName) {
  if (!IsValidName(scheduleName)) {
    engine::Log::Error("schedule name refused: " + scheduleName);
    return "";
  }
  const fs::path path = Folder() / (scheduleName + ".json");
  engine::Log::Info("start Open or Create schedule file :" + path.string());
  // The ordered form keeps the fields in the order they are added; the plain json type would sort
  // them by name.
  nlohmann::ordered_json root;
  root["Name"] = scheduleName;
  root["Timestamp"] = Dox44::Utils::DataFormater::NowTimeStamp();
  root["Schedule"] = nlohmann::ordered_json::array();
  for (const auto& head : Heads().Heads) {
    nlohmann::ordered_json entry;
    entry["Key"] = head.Key;
    entry["Type"] = static_cast<int>(head.Type);
    // Stored as text for every type, because LoadByJson reads the value as a string and a bare
    // JSON number would throw there.
    entry["Value"] = ValueText(head.Key, head.Type);
    root["Schedule"].push_back(std::move(entry));
  }
  // Compact output. Invalid UTF-8 in a value becomes the replacement character; the default
  // handler would throw instead, so such bytes do not come back unchanged on load.
  const std::string text = root.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::string error;
  if (!engine::storage::FileLayer::Default().WriteAtomically(path, text, 0644, &error)) {
    engine::Log::Error("save schedule " + scheduleName + " failed: " + error);
    return "";
  }
  engine::Log::Info("save to " + scheduleName + " success.");
  return text;
}

bool PowerSchedule::Load(const std::string& scheduleName) {
  if (!IsValidName(scheduleName)) {
    engine::Log::Error("schedule name refused: " + scheduleName);
    return false;
  }
  const auto read = engine::storage::FileLayer::Default().Read(Folder() / (scheduleName + ".json"));
  if (read.status != engine::storage::ReadStatus::Ok) {
    engine::Log::Error("Load schedule use external json string failed msg:no schedule " + scheduleName +
                       (read.error.empty() ? "" : ": " + read.error));
    return false;
  }
  return LoadByJson(read.bytes);
}

bool PowerSchedule::LoadByJson(const std::string& jsonValue) {
  try {
    const auto root = nlohmann::json::parse(jsonValue);
    // Name and Timestamp are read before the loop, so a snapshot lacking either fails before the
    // store is touched.
    const std::string name = root.at("Name").get<std::string>();
    const int32_t timeStamp = root.at("Timestamp").get<int32_t>();
    for (const auto& entry : root.at("Schedule")) {
      // Entries take effect one by one. A value that does not read as its type leaves its key as
      // it was and the loop goes on, but a missing or wrongly typed field throws: if the third
      // entry does so, the first two stay written and the result is false.
      Apply(entry.at("Key").get<std::string>(), entry.at("Type").get<int>(), entry.at("Value").get<std::string>());
    }
    engine::Log::Info("Load schedule " + name + " CreateTime:" + ShortDate(timeStamp) + " success");
    return true;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Load schedule use external json string failed msg:") + e.what());
    return false;
  }
}

}  // namespace orvo::services
