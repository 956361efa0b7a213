#include "subgames/stoneage/shell/HuxGameUtility.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/Base64.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "subgames/kit/glue/Expand.h"

#include "framework/assets/GameUtility.h"
#include "framework/kernel/Log.h"
#include "subgames/kit/records/FileToolkit.h"

namespace OrvoFramework {

namespace fs = std::filesystem;

namespace {

std::string TwoDigits(int value) { return value < 10 && value >= 0 ? "0" + std::to_string(value) : std::to_string(value); }

// The fields of a duration in seconds as the two time formatters pick them (mode 1 hours, 2 minutes,
// 3 seconds, 5 hours and minutes, 6 minutes and seconds, else all three).
std::string TimeFields(int seconds, int mode, const char* const (&units)[3], const std::string& separator) {
  const std::string h = TwoDigits(seconds / 3600) + units[0];
  const std::string m = TwoDigits(seconds % 3600 / 60) + units[1];
  const std::string s = TwoDigits(seconds % 60) + units[2];
  switch (mode) {
    case 1: return h;
    case 2: return m;
    case 3: return s;
    case 5: return h + separator + m;
    case 6: return m + separator + s;
    default: return h + separator + m + separator + s;
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Logs a failed file operation at Error level and gives false.
bool Failed(const char* format, const std::string& path, const std::string& why) {
  Log::Error(format, path, why);
  return false;
}

// Every regular file (or every folder) below `folder` at all depths that `keep` accepts, sorted; none
// for an empty path or one that is not a readable folder.
std::optional<std::vector<std::string>> Below(const std::string& folder, bool folders,
                                              const std::function<bool(const fs::path&)>& keep) {
  if (folder.empty()) return std::nullopt;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return std::nullopt;
  std::vector<std::string> found;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const bool isFolder = it->is_directory(ec);
    const bool isFile = !isFolder && it->is_regular_file(ec);
    if ((folders ? isFolder : isFile) && keep(it->path())) found.push_back(it->path().string());
  }
  if (ec) {
    Log::Error("GetFilesInFolder failed! path = {0} with err = {1}", folder, ec.message());
    return std::nullopt;
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

engine::SceneObject* HuxGameUtility::Clone(const engine::SceneObject* source) { return Clone(source, nullptr, false); }
engine::SceneObject* HuxGameUtility::Clone(const engine::SceneObject* source, engine::SceneObject* parent) {
  return Clone(source, parent, false);
}
engine::SceneObject* HuxGameUtility::Clone(const engine::SceneObject* source, engine::SceneObject* parent,
                                           bool worldPositionStays) {
  return source == nullptr ? nullptr : engine::Instantiate(*source, parent, worldPositionStays);
}
engine::SceneObject* HuxGameUtility::Clone(const engine::SceneObject* source, const engine::Vec3& position,
                                           const engine::Quat& rotation) {
  return Clone(source, position, rotation, nullptr);
}
engine::SceneObject* HuxGameUtility::Clone(const engine::SceneObject* source, const engine::Vec3& position,
                                           const engine::Quat& rotation, engine::SceneObject* parent) {
  engine::SceneObject* copy = Clone(source, parent, false);
  if (copy != nullptr) {
    copy->transform().SetPosition(position);
    copy->transform().SetRotation(rotation);
  }
  return copy;
}

engine::SceneObject* HuxGameUtility::CloneSceneObject(const engine::SceneObject* original, bool isUI) {
  engine::SceneObject* copy = Clone(original, original ? original->parent() : nullptr, true);
  if (copy == nullptr) return nullptr;
  auto* from = dynamic_cast<const engine::ui::RectTransform*>(&original->transform());
  auto* to = dynamic_cast<engine::ui::RectTransform*>(&copy->transform());
  if (isUI && from != nullptr && to != nullptr) {
    to->SetAnchoredPosition3D(from->anchoredPosition3D());
    to->SetSizeDelta(from->sizeDelta());
    to->SetOffsetMin(from->offsetMin());
    to->SetOffsetMax(from->offsetMax());
    to->SetAnchorMin(from->anchorMin());
    to->SetAnchorMax(from->anchorMax());
    to->SetPivot(from->pivot());
  } else {
    copy->transform().SetLocalPosition(original->transform().localPosition());
  }
  copy->transform().SetLocalRotation(original->transform().localRotation());
  copy->transform().SetLocalScale(original->transform().localScale());
  copy->SetActive(true);
  return copy;
}

engine::SceneObject* HuxGameUtility::FindChildren(const engine::SceneObject* obj, const std::string& name) {
  return obj == nullptr || name.empty() ? nullptr : obj->FindChild(name);
}
engine::SceneObject* HuxGameUtility::FindBrother(const engine::SceneObject* obj, const std::string& name) {
  return obj == nullptr ? nullptr : orvo::kit::Expand::FindBrother(obj->transform(), name);
}
engine::SceneObject* HuxGameUtility::Peer(const engine::SceneObject* go, const std::string& subnode) {
  return go == nullptr ? nullptr : FindChildren(go->parent(), subnode);
}
std::string HuxGameUtility::FullName(const engine::SceneObject* obj) { return obj == nullptr ? "" : obj->Path(); }

void HuxGameUtility::ClearChild(engine::SceneObject* go) {
  if (go == nullptr) return;
  const auto children = go->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) engine::Object::Destroy(*it);
}
void HuxGameUtility::SetActiveInverse(engine::SceneObject* obj) {
  if (obj != nullptr) obj->SetActive(!obj->activeSelf());
}

std::string HuxGameUtility::Encode(const std::string& message) { return engine::Base64::Encode(message); }
std::optional<std::string> HuxGameUtility::Decode(const std::string& message) {
  return engine::Base64::Decode(message);
}

HuxGameUtility::ClipMap& HuxGameUtility::AudioClips() {
  static ClipMap* clips = new ClipMap();
  return *clips;
}

engine::Routine HuxGameUtility::GetAudioClipByResources(std::string resourcesPath,
                                                        std::function<void(AudioClipPtr)> audio) {
  return GameUtility::GetAudioClipByResources(AudioClips(), std::move(resourcesPath), std::move(audio));
}

std::string HuxGameUtility::ReplaceN(const std::string& str) { return ReplaceAll(str, "(换行)", "\n"); }

std::vector<std::string> HuxGameUtility::DivisionStr(const std::string& str, char a) {
  std::vector<std::string> parts(1);
  for (char c : str) {
    if (c == a) parts.emplace_back();
    else parts.back() += c;
  }
  return parts;
}

std::string HuxGameUtility::CloneName(const std::string& name) { return ReplaceAll(name, "(Clone)", ""); }

std::string HuxGameUtility::ByteToHexStr(const std::vector<uint8_t>* bytes, int length) {
  if (bytes == nullptr) return "";
  const size_t count = length <= 0 ? bytes->size() : std::min(bytes->size(), static_cast<size_t>(length));
  std::string text;
  char pair[4];
  for (size_t i = 0; i < count; ++i) {
    std::snprintf(pair, sizeof pair, "%02X ", (*bytes)[i]);
    text += pair;
  }
  return text;
}

std::vector<uint8_t> HuxGameUtility::StrToHexByte(const std::string& hexString) {
  std::string digits;
  for (char c : hexString) {
    if (c != ' ') digits += c;
  }
  if (digits.size() % 2 != 0) digits += ' ';
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < digits.size(); i += 2) {
    const int high = HexDigit(digits[i]);
    const int low = HexDigit(digits[i + 1]);
    // A lone last digit reads as its own value; anything that is not hexadecimal reads as 0.
    if (high < 0) bytes.push_back(0);
    else if (low < 0) bytes.push_back(static_cast<uint8_t>(high));
    else bytes.push_back(static_cast<uint8_t>(high * 16 + low));
  }
  return bytes;
}

std::string HuxGameUtility::ToHexSystemString(const engine::Color& color) {
  auto channel = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
  char text[10];
  std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", channel(color.r), channel(color.g), channel(color.b),
                channel(color.a));
  return text;
}

std::optional<engine::Color> HuxGameUtility::HexSystemStringToColor(const std::string& hex) {
  if (hex.size() != 8) return std::nullopt;
  float channels[4];
  for (int i = 0; i < 4; ++i) {
    const int high = HexDigit(hex[2 * i]);
    const int low = HexDigit(hex[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return engine::Color(channels[0], channels[1], channels[2], channels[3]);
}

engine::Color HuxGameUtility::EngineFloatToColor(float r, float g, float b, float a) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

bool HuxGameUtility::Contains(const std::vector<std::string>& array, const std::string& value) {
  return std::find(array.begin(), array.end(), value) != array.end();
}
bool HuxGameUtility::Contains(const std::vector<int>& array, int value) {
  return std::find(array.begin(), array.end(), value) != array.end();
}

std::string HuxGameUtility::GetTimeByMSeconds(int64_t ms) {
  // The count is read as a 32-bit signed number, as the saved durations are.
  const int value = static_cast<int>(static_cast<int32_t>(ms));
  const int hours = value / 3600000;
  const int rest = value % 3600000;
  return TwoDigits(hours) + ":" + TwoDigits(rest / 60000) + ":" + TwoDigits(rest % 60000 / 1000);
}

std::string HuxGameUtility::Sec2vtm(int seconds, int mode) {
  static const char* const units[3] = {"", "", ""};
  return TimeFields(seconds, mode, units, ":");
}

std::string HuxGameUtility::Sec2vtm2(int seconds, int mode) {
  static const char* const units[3] = {"时", "分", "秒"};
  return TimeFields(seconds, mode, units, "");
}

engine::Vec3 HuxGameUtility::Parabola(const engine::Vec3& start, const engine::Vec3& end, float height, float t) {
  const float clamped = std::clamp(t, 0.0f, 1.0f);
  engine::Vec3 point = start + (end - start) * clamped;
  point.y += 4.0f * height * (t - t * t);
  return point;
}

std::string HuxGameUtility::FormatToEnginePath(const std::string& path) { return FileToolkit::FormatToEnginePath(path); }
std::string HuxGameUtility::FormatToSysFilePath(const std::string& path) { return FileToolkit::FormatToSysFilePath(path); }
std::string HuxGameUtility::Combine(const std::string& a, const std::string& b) { return FileToolkit::Combine(a, b); }

std::string HuxGameUtility::GetFileExtension(const std::string& path) {
  std::string extension = fs::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}
std::string HuxGameUtility::GetFileName(const std::string& path) { return fs::path(path).filename().string(); }
std::string HuxGameUtility::GetFileNameWithoutExtension(const std::string& path) {
  return FileToolkit::GetFileNameWithoutExtension(path);
}

std::optional<std::vector<std::string>> HuxGameUtility::GetSpecifyFilesInFolder(
    const std::string& path, const std::vector<std::string>& extensions, bool exclude) {
  return Below(path, false, [&](const fs::path& file) {
    if (extensions.empty()) return true;
    const bool listed = Contains(extensions, GetFileExtension(file.string()));
    return exclude ? !listed : listed;
  });
}
std::optional<std::vector<std::string>> HuxGameUtility::GetSpecifyFilesInFolder(const std::string& path,
                                                                               const std::string& pattern) {
  return Below(path, false,
               [&](const fs::path& file) { return FileToolkit::MatchesPattern(file.filename().string(), pattern); });
}
std::optional<std::vector<std::string>> HuxGameUtility::GetAllFilesInFolder(const std::string& path) {
  return GetSpecifyFilesInFolder(path);
}
std::optional<std::vector<std::string>> HuxGameUtility::GetAllDirsInFolder(const std::string& path) {
  return Below(path, true, [](const fs::path&) { return true; });
}

bool HuxGameUtility::SafeWriteAllText(const std::string& outFile, const std::string& text) {
  return FileToolkit::SafeWriteAllText(outFile, text);
}
std::optional<std::string> HuxGameUtility::SafeReadAllText(const std::string& inFile) {
  return orvo::kit::ProgressFiles::SafeReadAllText(inFile);
}

bool HuxGameUtility::SafeDeleteFile(const std::string& filePath) {
  if (filePath.empty()) return true;
  std::error_code ec;
  fs::remove(filePath, ec);
  return !ec || Failed("SafeDeleteFile failed! path = {0} with err: {1}", filePath, ec.message());
}

bool HuxGameUtility::SafeRenameFile(const std::string& sourceFileName, const std::string& destFileName) {
  if (sourceFileName.empty()) return false;
  std::error_code ec;
  if (!fs::exists(sourceFileName, ec)) return true;
  fs::rename(sourceFileName, destFileName, ec);
  return !ec || Failed("SafeRenameFile failed! path = {0} with err: {1}", sourceFileName, ec.message());
}

bool HuxGameUtility::SafeCopyFile(const std::string& fromFile, const std::string& toFile) {
  if (fromFile.empty() || toFile.empty()) return false;
  std::error_code ec;
  FileToolkit::CheckFileAndCreateDirWhenNeeded(toFile);
  fs::copy_file(fromFile, toFile, fs::copy_options::overwrite_existing, ec);
  if (!ec) return true;
  Log::Error("SafeCopyFile failed! formFile = {0}, toFile = {1}, with err = {2}", fromFile, toFile, ec.message());
  return false;
}

bool HuxGameUtility::SafeClearDir(const std::string& folderPath) { return FileToolkit::SafeClearDir(folderPath); }

std::string HuxGameUtility::GetMacAddress() {
  // Linux lists each interface's hardware address under /sys/class/net; the loopback's is all zeros.
  auto found = Below("/sys/class/net", true, [](const fs::path&) { return true; });
  if (!found) return "";
  for (const std::string& dir : *found) {
    std::ifstream in(fs::path(dir) / "address");
    std::string address;
    if (!std::getline(in, address)) continue;
    if (!address.empty() && address.find_first_not_of("0:") != std::string::npos) return address;
  }
  return "";
}

}  // namespace OrvoFramework
