#include "subgames/stoneage/shell/HuxGameUtility.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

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

}  // namespace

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

}  // namespace OrvoFramework
