/*
 * Collects helpers for scene objects, text, colours, dates, files, tweens and sounds; the calls
 * keep little state, chiefly a shared clip map and the random source behind new ids. Folder
 * listings, the two hardware address lookups included, go through Below, and folder removal goes
 * through DeleteDirectory, which asks DeleteDirectoryRefusal first. The file helpers report
 * trouble as false or an empty optional, mostly with a log entry, so callers must test the result.
 * Time stamps come from UnixMillis, which follows the running game's clock. The coroutines check
 * their object again after each wait, because it can be destroyed meanwhile.
 */
#include "subgames/stoneage/shell/HuxGameUtility.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <system_error>

#include "engine/assets/AssetSystem.h"
#include "engine/camera/Camera.h"
#include "engine/core/Base64.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/storage/DataFolders.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "framework/kernel/GameMain.h"
#include "subgames/kit/glue/Expand.h"

#include "framework/assets/GameUtility.h"
#include "framework/kernel/Log.h"
#include "subgames/kit/records/FileToolkit.h"

namespace OrvoFramework {

namespace fs = std::filesystem;

namespace {

// Pads only 0 to 9, so 7 gives "07" while 123 and -5 come out as "123" and "-5".
std::string TwoDigits(int value) { return value < 10 && value >= 0 ? "0" + std::to_string(value) : std::to_string(value); }

// The fields of a duration in seconds as the two time formatters pick them (mode 1 hours, 2 minutes,
// 3 seconds, 5 hours and minutes, 6 minutes and seconds, else all three).
std::string TimeFields(int seconds, int mode, const char* const (&units)[3], const std::string& separator) {
  // Hours are not wrapped at 24, while minutes and seconds are what remains below the next larger
  // unit. For 3725 s the fields are 01, 02 and 05, so mode 2 gives the 02 within the hour and not
  // 62 minutes.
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

// Takes both letter cases; -1 marks any other character, and callers must test for it before they
// combine digits.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The search resumes behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, since an empty search text matches at every position
// and the loop would not end.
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
  // The error code overload keeps a missing or unreadable path from throwing; it simply counts as
  // no folder.
  if (!fs::is_directory(folder, ec)) return std::nullopt;
  std::vector<std::string> found;
  // Links to folders are not entered, as the iterator does not follow them by default, yet
  // is_directory looks through a link, so the link itself is listed as a folder. The
  // /sys/class/net lookups depend on this, because the interfaces there are links. increment()
  // sets `ec` anew, so an error from testing one entry does not end the walk, but a folder that
  // cannot be opened does.
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const bool isFolder = it->is_directory(ec);
    const bool isFile = !isFolder && it->is_regular_file(ec);
    if ((folders ? isFolder : isFile) && keep(it->path())) found.push_back(it->path().string());
  }
  // A walk that broke off gives no list at all, not the part found so far.
  if (ec) {
    Log::Error("GetFilesInFolder failed! path = {0} with err = {1}", folder, ec.message());
    return std::nullopt;
  }
  // The file system gives entries in no fixed order; sorting makes the result repeatable, and with
  // it which interface the address lookups meet first.
  std::sort(found.begin(), found.end());
  return found;
}

// One line of text per line of the file, without the line ends ("\r\n" too).
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A final line end adds no empty line: "a\r\nb\n" gives "a" and "b", and empty text gives no
  // lines.
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

// A file that cannot be opened gives an empty string, the same as an empty first line.
std::string FirstLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// Every descendant of `obj` and the object itself, inactive ones included.
void EachInTree(engine::SceneObject* obj, const std::function<void(engine::SceneObject&)>& visit) {
  // Parents are visited before their children; a null object is simply skipped, which lets the
  // callers pass one without a test of their own.
  if (obj == nullptr) return;
  visit(*obj);
  for (engine::SceneObject* child : obj->children()) EachInTree(child, visit);
}

// The running game's wall clock (a test's settable one), else the system's.
int64_t UnixMillis() {
  if (engine::Runtime* runtime = engine::Runtime::TryCurrent()) return runtime->wallClock().UnixMillis();
  return engine::SystemWallClock().UnixMillis();
}

}  // namespace

engine::SceneObject* HuxGameUtility::Clone(const engine::SceneObject* source) { return Clone(source, nullptr, false); }
engine::SceneObject* HuxGameUtility::Clone(const engine::SceneObject* source, engine::SceneObject* parent) {
  return Clone(source, parent, false);
}
// The other overloads end up here, so this one null test covers them all.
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
  // The pose is applied after the copy has its parent, so it replaces whatever placement came from
  // the source.
  engine::SceneObject* copy = Clone(source, parent, false);
  if (copy != nullptr) {
    copy->transform().SetPosition(position);
    copy->transform().SetRotation(rotation);
  }
  return copy;
}

engine::SceneObject* HuxGameUtility::CloneSceneObject(const engine::SceneObject* original, bool isUI) {
  // The copy becomes a sibling of the original. A null original gives a null copy, so once past
  // the next test `original` can be used.
  engine::SceneObject* copy = Clone(original, original ? original->parent() : nullptr, true);
  if (copy == nullptr) return nullptr;
  auto* from = dynamic_cast<const engine::ui::RectTransform*>(&original->transform());
  auto* to = dynamic_cast<engine::ui::RectTransform*>(&copy->transform());
  // The rectangle's layout is carried over only when the caller asks for it and both transforms
  // are RectTransforms; otherwise the local position alone is copied.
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
  // Rotation and scale are copied as local values in both cases, which match the original's
  // because both objects share one parent.
  copy->transform().SetLocalRotation(original->transform().localRotation());
  copy->transform().SetLocalScale(original->transform().localScale());
  // The copy is switched on even when the original is a hidden model object.
  copy->SetActive(true);
  return copy;
}

engine::SceneObject* HuxGameUtility::FindChildren(const engine::SceneObject* obj, const std::string& name) {
  return obj == nullptr || name.empty() ? nullptr : obj->FindChild(name);
}
engine::SceneObject* HuxGameUtility::FindBrother(const engine::SceneObject* obj, const std::string& name) {
  return obj == nullptr ? nullptr : orvo::kit::Expand::FindBrother(obj->transform(), name);
}
// A root object has no parent, and FindChildren turns that null into a null result.
engine::SceneObject* HuxGameUtility::Peer(const engine::SceneObject* go, const std::string& subnode) {
  return go == nullptr ? nullptr : FindChildren(go->parent(), subnode);
}
std::string HuxGameUtility::FullName(const engine::SceneObject* obj) { return obj == nullptr ? "" : obj->Path(); }

void HuxGameUtility::ClearChild(engine::SceneObject* go) {
  if (go == nullptr) return;
  // The list is taken once before the loop, and the children are then destroyed from last to
  // first.
  const auto children = go->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) engine::Object::Destroy(*it);
}
// Flips the object's own flag, so under an inactive parent the flag changes although the object
// stays hidden.
void HuxGameUtility::SetActiveInverse(engine::SceneObject* obj) {
  if (obj != nullptr) obj->SetActive(!obj->activeSelf());
}

std::string HuxGameUtility::Encode(const std::string& message) { return engine::Base64::Encode(message); }
std::optional<std::string> HuxGameUtility::Decode(const std::string& message) {
  return engine::Base64::Decode(message);
}

// One map for the whole process, made on first use and never deleted, so no clip in it is released
// by static destructors at exit. GetAudioClipByResources hands this map to GameUtility on each
// call.
HuxGameUtility::ClipMap& HuxGameUtility::AudioClips() {
  static ClipMap* clips = new ClipMap();
  return *clips;
}

engine::Routine HuxGameUtility::GetAudioClipByResources(std::string resourcesPath,
                                                        std::function<void(AudioClipPtr)> audio) {
  return GameUtility::GetAudioClipByResources(AudioClips(), std::move(resourcesPath), std::move(audio));
}

// Turns the written marker for a line break into a real one, for texts whose source cannot hold a
// newline.
std::string HuxGameUtility::ReplaceN(const std::string& str) { return ReplaceAll(str, "(换行)", "\n"); }

std::vector<std::string> HuxGameUtility::DivisionStr(const std::string& str, char a) {
  // Starting with one empty part means n separators always give n + 1 parts: "a,,b" split at ','
  // gives "a", "" and "b", and an empty string gives one empty part.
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
  // A length of 0 or less means the whole vector, and one beyond the end is cut to the vector's
  // size.
  const size_t count = length <= 0 ? bytes->size() : std::min(bytes->size(), static_cast<size_t>(length));
  std::string text;
  // Holds two digits, a space and the terminator. The space follows the last byte too, so 0A FF
  // gives "0A FF " with a trailing blank.
  char pair[4];
  for (size_t i = 0; i < count; ++i) {
    std::snprintf(pair, sizeof pair, "%02X ", (*bytes)[i]);
    text += pair;
  }
  return text;
}

// Reads back what ByteToHexStr writes, since blanks are dropped before the digits are paired.
std::vector<uint8_t> HuxGameUtility::StrToHexByte(const std::string& hexString) {
  std::string digits;
  for (char c : hexString) {
    if (c != ' ') digits += c;
  }
  // Padding keeps digits[i + 1] in range for the last pair. "A1 F" becomes "A1F " and yields 0xA1
  // and 0x0F.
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
  // Clamping keeps each channel to two digits, and the cast cuts off the fraction: 0.5 gives 127.5
  // and so 7f.
  auto channel = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
  // Nine characters, '#' and four pairs, plus the terminator.
  char text[10];
  std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", channel(color.r), channel(color.g), channel(color.b),
                channel(color.a));
  return text;
}

std::optional<engine::Color> HuxGameUtility::HexSystemStringToColor(const std::string& hex) {
  // Expects exactly eight digits in the order red, green, blue, alpha and no leading '#', so text
  // from ToHexSystemString has to lose its '#' first. "ff000080" gives red 1, green 0, blue 0 and
  // alpha 128/255, about 0.5.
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

// Scales channels given as 0 to 255 down to 0 to 1 without clamping, so larger inputs stay above
// 1.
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
  // The part of a second left over is dropped. 3725999 ms leaves 125999 after one hour, which is 2
  // minutes and 5999 ms, shown as "01:02:05".
  const int rest = value % 3600000;
  return TwoDigits(hours) + ":" + TwoDigits(rest / 60000) + ":" + TwoDigits(rest % 60000 / 1000);
}

// With the default mode 3725 s reads "01:02:05", and mode 6 gives "02:05".
std::string HuxGameUtility::Sec2vtm(int seconds, int mode) {
  static const char* const units[3] = {"", "", ""};
  return TimeFields(seconds, mode, units, ":");
}

// The unit words already divide the fields, so the separator is empty: 3725 s reads "01时02分05秒".
std::string HuxGameUtility::Sec2vtm2(int seconds, int mode) {
  static const char* const units[3] = {"时", "分", "秒"};
  return TimeFields(seconds, mode, units, "");
}

engine::Vec3 HuxGameUtility::Parabola(const engine::Vec3& start, const engine::Vec3& end, float height, float t) {
  const float clamped = std::clamp(t, 0.0f, 1.0f);
  engine::Vec3 point = start + (end - start) * clamped;
  // The factor 4 makes `height` the lift at the middle, as t - t * t is 0.25 at t = 0.5; at 0 and
  // 1 the lift is zero. This term takes the unclamped t, so past 1 the point holds the end's x and
  // z while y goes on falling.
  point.y += 4.0f * height * (t - t * t);
  return point;
}

std::string HuxGameUtility::FormatToEnginePath(const std::string& path) { return FileToolkit::FormatToEnginePath(path); }
std::string HuxGameUtility::FormatToSysFilePath(const std::string& path) { return FileToolkit::FormatToSysFilePath(path); }
std::string HuxGameUtility::Combine(const std::string& a, const std::string& b) { return FileToolkit::Combine(a, b); }

// The result keeps its dot and is lower case, ".PNG" becoming ".png", so extension lists compared
// with it must be written that way.
std::string HuxGameUtility::GetFileExtension(const std::string& path) {
  std::string extension = fs::path(path).extension().string();
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which
  // bytes of non-ASCII names can be.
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
  // An empty extension list accepts every file, even with `exclude` set. Otherwise `exclude` turns
  // the list from the wanted kinds into the unwanted ones.
  return Below(path, false, [&](const fs::path& file) {
    if (extensions.empty()) return true;
    const bool listed = Contains(extensions, GetFileExtension(file.string()));
    return exclude ? !listed : listed;
  });
}
std::optional<std::vector<std::string>> HuxGameUtility::GetSpecifyFilesInFolder(const std::string& path,
                                                                               const std::string& pattern) {
  // The pattern is held against the file name alone, not against the folders leading to it.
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
  // A file that is not there is no error for fs::remove, so deleting twice succeeds both times.
  // The call also removes an empty folder.
  fs::remove(filePath, ec);
  return !ec || Failed("SafeDeleteFile failed! path = {0} with err: {1}", filePath, ec.message());
}

bool HuxGameUtility::SafeRenameFile(const std::string& sourceFileName, const std::string& destFileName) {
  if (sourceFileName.empty()) return false;
  std::error_code ec;
  // A missing source counts as done, so true does not prove that the target exists.
  if (!fs::exists(sourceFileName, ec)) return true;
  fs::rename(sourceFileName, destFileName, ec);
  return !ec || Failed("SafeRenameFile failed! path = {0} with err: {1}", sourceFileName, ec.message());
}

bool HuxGameUtility::SafeCopyFile(const std::string& fromFile, const std::string& toFile) {
  if (fromFile.empty() || toFile.empty()) return false;
  std::error_code ec;
  // copy_file does not create folders, so the target's folder has to be there before the copy
  // starts.
  FileToolkit::CheckFileAndCreateDirWhenNeeded(toFile);
  fs::copy_file(fromFile, toFile, fs::copy_options::overwrite_existing, ec);
  if (!ec) return true;
  Log::Error("SafeCopyFile failed! formFile = {0}, toFile = {1}, with err = {2}", fromFile, toFile, ec.message());
  return false;
}

bool HuxGameUtility::SafeClearDir(const std::string& folderPath) {
  if (folderPath.empty()) return true;
  std::error_code ec;
  // Clearing means deleting the whole folder and making it again. A folder that does not exist
  // skips the deletion and is just created, so success leaves an empty folder in either case.
  if (fs::is_directory(folderPath, ec) && !DeleteDirectory(folderPath)) {
    return Failed("SafeClearDir failed! path = {0} with err = {1}", folderPath, "the folder was not deleted");
  }
  fs::create_directories(folderPath, ec);
  return !ec || Failed("SafeClearDir failed! path = {0} with err = {1}", folderPath, ec.message());
}

bool HuxGameUtility::SafeDeleteDir(const std::string& folderPath) {
  if (folderPath.empty()) return true;
  std::error_code ec;
  // Looks at the entry itself and not at what a link points to, so a dangling link still counts as
  // present and goes on to DeleteDirectory. An absent path is a success.
  if (!fs::exists(fs::symlink_status(folderPath, ec))) return true;
  return DeleteDirectory(folderPath) ||
         Failed("SafeDeleteDir failed! path = {0} with err: {1}", folderPath, "the folder was not deleted");
}

// Gives the reason for the log when a path must not be deleted, or null when deletion may go
// ahead.
const char* HuxGameUtility::DeleteDirectoryRefusal(const std::string& dirPath) {
  if (dirPath.empty()) return "an empty path";
  std::error_code ec;
  // Resolving links and ".." first lets the root test catch a path such as "/home/..", which does
  // not look like the root as written.
  const fs::path folder = fs::weakly_canonical(fs::absolute(dirPath, ec), ec);
  if (ec) return "a path that cannot be resolved";
  if (folder == folder.root_path()) return "the root folder";
  // Tests the path as given without following a link, so a link to a folder is refused and its
  // target stays. A missing path ends here as well.
  if (!fs::is_directory(fs::symlink_status(dirPath, ec))) return "not a folder";
  return nullptr;
}

bool HuxGameUtility::DeleteDirectory(const std::string& dirPath) {
  // The refusal test must stay ahead of the removal, which works recursively. SafeClearDir and
  // SafeDeleteDir rely on it and do not repeat it.
  if (const char* refusal = DeleteDirectoryRefusal(dirPath)) {
    engine::Log::Error("DeleteDirectory refused " + dirPath + ": " + refusal);
    return false;
  }
  try {
    // Links inside are removed as links, so nothing outside the folder is touched.
    FileToolkit::DeleteDirectory(dirPath);
    return true;
  } catch (const std::exception& e) {
    // An exception becomes a log entry and false, since the callers handle only a bool.
    engine::Log::Error("DeleteDirectory failed! path = " + dirPath + " with err = " + e.what());
    return false;
  }
}

bool HuxGameUtility::SafeWriteAllBytes(const std::string& outFile, const std::vector<uint8_t>& outBytes) {
  // std::string holds zero bytes like any others, so the text writer can carry binary data.
  return !outFile.empty() && FileToolkit::SafeWriteAllText(outFile, std::string(outBytes.begin(), outBytes.end()));
}

bool HuxGameUtility::SafeWriteAllLines(const std::string& outFile, const std::vector<std::string>& outLines) {
  std::string text;
  // The last line is ended as well, which SafeReadAllLines reads back without an extra empty line.
  for (const std::string& line : outLines) text += line + "\n";
  return FileToolkit::SafeWriteAllText(outFile, text);
}

std::optional<std::vector<uint8_t>> HuxGameUtility::SafeReadAllBytes(const std::string& inFile) {
  if (inFile.empty()) return std::nullopt;
  std::ifstream in(inFile, std::ios::binary);
  std::vector<uint8_t> bytes;
  if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // A file that could not be opened has its fail state set without end of file and ends up here.
  // An empty file opens normally and gives an empty vector, so callers can tell the two apart.
  if (!in && !in.eof()) {
    Failed("SafeReadAllBytes failed! path = {0} with err = {1}", inFile, "cannot be read");
    return std::nullopt;
  }
  return bytes;
}

std::optional<std::vector<std::string>> HuxGameUtility::SafeReadAllLines(const std::string& inFile) {
  if (inFile.empty()) return std::nullopt;
  std::error_code ec;
  // Testing for the file first lets the log separate a missing file from one that exists but
  // cannot be read.
  if (!fs::is_regular_file(inFile, ec)) {
    Failed("SafeReadAllLines failed! path = {0} with err = {1}", inFile, "no such file");
    return std::nullopt;
  }
  const auto text = orvo::kit::ProgressFiles::SafeReadAllText(inFile, true);
  if (!text) {
    Failed("SafeReadAllLines failed! path = {0} with err = {1}", inFile, "cannot be read");
    return std::nullopt;
  }
  return Lines(*text);
}

std::optional<std::vector<uint8_t>> HuxGameUtility::ReadTexture(const std::string& path) {
  std::error_code ec;
  // A missing image gives nothing without a log entry, whereas SafeReadAllBytes would report it.
  // The bytes returned are still encoded; LoadSprite does the decoding.
  if (path.empty() || !fs::is_regular_file(path, ec)) return std::nullopt;
  return SafeReadAllBytes(path);
}

std::shared_ptr<engine::ui::Sprite> HuxGameUtility::LoadSprite(const std::string& path) {
  const auto bytes = ReadTexture(path);
  if (!bytes) return nullptr;
  auto texture = engine::ui::Texture2D::DecodeImage(*bytes, path);
  if (!texture) return nullptr;
  // The decoded texture is moved into shared ownership, so the sprite can keep it after this call
  // returns.
  return engine::ui::Sprite::Create(std::make_shared<engine::ui::Texture2D>(std::move(*texture)));
}

std::optional<std::string> HuxGameUtility::FullPathToAssetPath(const std::string& full_path) {
  // Both paths go through the same normalisation, because the prefix test below compares them
  // character by character.
  const std::string content = FormatToEnginePath(engine::storage::DataFolders::Content().string());
  const std::string path = FormatToEnginePath(full_path);
  if (content.empty() || path.compare(0, content.size(), content) != 0) return std::nullopt;
  const std::string rest = path.substr(content.size());
  // Only the folder itself or a path inside it, not a sibling that merely starts with the same letters.
  if (!rest.empty() && rest.front() != '/' && content.back() != '/') return std::nullopt;
  // With content folder "/game/content", "/game/content/ui/a.png" leaves "/ui/a.png" to follow the
  // assets folder name, while "/game/content2/a.png" has been turned away above. The slash is
  // added only when the content path itself ended in one and took it from the rest.
  return std::string(AssetsFolderName) + (rest.empty() || rest.front() == '/' ? "" : "/") + rest;
}

bool HuxGameUtility::WriteBin(const std::string& path, const std::vector<uint8_t>& bytes) {
  if (!SafeWriteAllBytes(path, bytes)) return BinFailed("the file could not be written: " + path);
  Log::Info("成功存储对象 {0}", path);
  return true;
}
// Returns false so that a failing writer can log and return in one statement.
bool HuxGameUtility::BinFailed(const std::string& why) {
  engine::Log::Error("存储失败----" + why);
  return false;
}
void HuxGameUtility::BinUnreadable(const std::string& path, const std::string& why) {
  Log::Error("OpenBin failed! path = {0} with err = {1}", path, why);
}

std::string HuxGameUtility::GetMacAddress2() {
  auto found = Below("/sys/class/net", true, [](const fs::path&) { return true; });
  if (!found) return "";
  for (const std::string& dir : *found) {
    const std::string address = FirstLine(fs::path(dir) / "address");
    std::error_code ec;
    // Only a wireless interface whose state reads "up" is returned, the first one in name order.
    // Other addresses are merely logged, and with no match the result is empty.
    if (fs::exists(fs::path(dir) / "wireless", ec) && FirstLine(fs::path(dir) / "operstate") == "up") {
      Log::Info("Current MAC address: " + address);
      return address;
    }
    if (!address.empty()) Log::Info("没网的 MAC address: " + address);
  }
  return "";
}

std::string HuxGameUtility::GetDevicelID() {
  // The second file is tried only when the first is missing or starts with an empty line; if
  // neither helps, the id is empty and callers have to allow for that.
  for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    if (std::string id = FirstLine(file); !id.empty()) return id;
  }
  return "";
}

void HuxGameUtility::GetRootSceneObjectsInAllScene(std::vector<engine::SceneObject*>& Result) {
  // Emptied before the runtime test, so a reused vector never keeps objects from an earlier call.
  Result.clear();
  engine::Runtime* runtime = engine::Runtime::TryCurrent();
  if (runtime == nullptr) return;
  for (size_t i = 0; i < runtime->scenes().sceneCount(); ++i) {
    engine::Scene* scene = runtime->scenes().GetSceneAt(i);
    // Scenes that are not fully loaded are passed over, so their roots appear only in a later
    // call.
    if (scene == nullptr || !scene->isLoaded()) continue;
    for (engine::SceneObject* root : scene->GetRootGameObjects()) Result.push_back(root);
  }
}

std::vector<engine::SceneObject*> HuxGameUtility::ActiveSceneRoots() {
  engine::Runtime* runtime = engine::Runtime::TryCurrent();
  engine::Scene* scene = runtime == nullptr ? nullptr : runtime->scenes().activeScene();
  return scene == nullptr ? std::vector<engine::SceneObject*>{} : scene->GetRootGameObjects();
}

engine::SceneObject* HuxGameUtility::CreateSceneObject(const std::string& name, engine::SceneObject* parent) {
  std::string error;
  // The asset system is asked only while a runtime exists. Without one `error` stays empty, and
  // the log names just the template.
  auto asset = engine::Runtime::TryCurrent() == nullptr
                   ? nullptr
                   : engine::assets::AssetSystem::Current().LoadBuiltin<engine::TemplateAsset>(name, &error);
  if (asset == nullptr) {
    engine::Log::Error("CreateSceneObject: no built-in template " + name + (error.empty() ? "" : ": " + error));
    return nullptr;
  }
  return engine::Instantiate(*asset, parent);
}

// Uses DestroyImmediate where ClearChild uses Destroy, so the caller must not touch the object
// after this returns.
void HuxGameUtility::KillImmediate(engine::Object* obj) {
  if (obj != nullptr) engine::Object::DestroyImmediate(obj);
}

void HuxGameUtility::SetLayerIncludeChildren(engine::SceneObject* obj, int layer) {
  EachInTree(obj, [layer](engine::SceneObject& each) { each.SetLayer(layer); });
}

void HuxGameUtility::ActivateCollider(engine::SceneObject* obj, bool on) {
  // The engine's colliders are its 2D ones.
  EachInTree(obj, [on](engine::SceneObject& each) {
    for (auto* collider : each.GetComponents<engine::physics::Collider2D>()) collider->SetEnabled(on);
  });
}

// Moves relative to the present position, so repeated calls add up; the y coordinate is left as it
// is.
void HuxGameUtility::SetRectTransformXIncrement(engine::ui::RectTransform* rect, int increment) {
  if (rect != nullptr) rect->SetAnchoredPosition(rect->anchoredPosition() + engine::Vec2(static_cast<float>(increment), 0));
}
void HuxGameUtility::SetRectTransformYIncrement(engine::ui::RectTransform* rect, int increment) {
  if (rect != nullptr) rect->SetAnchoredPosition(rect->anchoredPosition() + engine::Vec2(0, static_cast<float>(increment)));
}

std::optional<engine::Vec3> HuxGameUtility::WorldPointToScenePoint(const engine::SceneObject* position1) {
  // The main camera is looked up only with a runtime present; without a camera or an object there
  // is no point to give, rather than a zero one.
  engine::Camera* camera = engine::Runtime::TryCurrent() == nullptr ? nullptr : engine::Camera::main();
  if (position1 == nullptr || camera == nullptr) return std::nullopt;
  return camera->WorldToScreenPoint(position1->transform().position());
}

bool HuxGameUtility::IsPointerOverUIObject() {
  engine::ui::UISystem* ui = engine::ui::UISystem::Current();
  return ui != nullptr && ui->IsPointerOverUIAt(engine::Input::mousePosition());
}

engine::tween::Tween& HuxGameUtility::DoTextBeginsNull(engine::ui::Text& target, const std::string& endValue,
                                                       float duration) {
  // The text is emptied at the call itself, so the old words vanish even if the returned tween has
  // yet to make its first step.
  target.text.clear();
  return engine::tween::TypeText(target, endValue, duration, true);
}

// Runs the callback first and waits afterwards; the overload below waits first. With an interval
// of 0.5 what is appended next comes 0.5 s after the callback here, but directly after it there.
engine::tween::Sequence& HuxGameUtility::AppendAction(engine::tween::Sequence& s, std::function<void()> callback,
                                                      float interval) {
  return s.AppendCallback(std::move(callback)).AppendInterval(interval);
}
engine::tween::Sequence& HuxGameUtility::AppendAction(engine::tween::Sequence& s, float interval,
                                                      std::function<void()> callback) {
  return s.AppendInterval(interval).AppendCallback(std::move(callback));
}

const engine::TypeInfo* HuxGameUtility::GetTypeByName(std::string_view typeName) {
  return typeName.empty() ? nullptr : engine::TypeCatalogue::Instance().FindByName(typeName);
}

// Draws three values from engine::Random on each call; alpha stays 1, so the colour is opaque.
engine::Color HuxGameUtility::RandomColor() {
  const float r = engine::Random::value();
  const float g = engine::Random::value();
  const float b = engine::Random::value();
  return {r, g, b, 1.0f};
}

std::string HuxGameUtility::CreatSoleStr() {
  // From the system's entropy, not the seeded game source: two runs with one seed still get new ids.
  static std::mt19937_64 source{std::random_device{}()};
  uint8_t bytes[16];
  // Two 64-bit words fill the 16 bytes, eight from each, lowest byte first.
  for (int i = 0; i < 16; i += 8) {
    const uint64_t word = source();
    for (int k = 0; k < 8; ++k) bytes[i + k] = static_cast<uint8_t>(word >> (8 * k));
  }
  // Keeps the low four bits and fixes the high ones, so 0xA7 becomes 0x47 and the third group
  // starts with 4.
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  // Keeps six random bits, so 0xFF becomes 0xBF and the fourth group starts with 8, 9, a or b.
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // the standard variant
  std::string text;
  char pair[3];
  for (int i = 0; i < 16; ++i) {
    // Dashes before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 digits, 36 characters in
    // all.
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
    text += pair;
  }
  return text;
}

// ParseDate reads this form back, but the milliseconds are not written and so are lost on the way.
std::string HuxGameUtility::ToDefaultDateString(const DateTime& time) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", time.Year, time.Month, time.Day, time.Hour,
                time.Minute, time.Second);
  return text;
}

bool HuxGameUtility::CompareDate(const DateTime& date1, const DateTime& date2) {
  // Tuples compare from the first field on, so a later year decides before the month is looked at.
  // The test is strict: two equal dates give false.
  auto key = [](const DateTime& d) {
    return std::make_tuple(d.Year, d.Month, d.Day, d.Hour, d.Minute, d.Second, d.Millisecond);
  };
  return key(date1) > key(date2);
}

std::optional<DateTime> HuxGameUtility::ParseDate(const std::string& text) {
  DateTime d;
  char tail = 0;
  // The extra %c catches text after the seconds: it raises the count to 7, which is refused below.
  // "2024/1/5" gives 3 and counts as a date alone, while "2024/1/5 10:30" gives 5 and is refused.
  const int read = std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d%c", &d.Year, &d.Month, &d.Day, &d.Hour, &d.Minute,
                               &d.Second, &tail);
  const bool dateOnly = read == 3;
  if (read != 6 && !dateOnly) return std::nullopt;
  // A date without a time stands for the start of that day.
  if (dateOnly) d.Hour = d.Minute = d.Second = 0;
  // Each field is held against its own fixed range, the day against 1 to 31 whatever the month.
  const bool valid = d.Year >= 1 && d.Month >= 1 && d.Month <= 12 && d.Day >= 1 && d.Day <= 31 && d.Hour >= 0 &&
                     d.Hour <= 23 && d.Minute >= 0 && d.Minute <= 59 && d.Second >= 0 && d.Second <= 59;
  return valid ? std::optional<DateTime>(d) : std::nullopt;
}

bool HuxGameUtility::CompareDateStr(const std::string& date1, const std::string& date2) {
  const auto a = ParseDate(date1);
  const auto b = ParseDate(date2);
  if (!a || !b) {
    // False means "not later" as well as "unreadable"; only the log tells them apart, and it names
    // the first text that failed.
    Log::Error("CompareDateStr: not a date: {0}", !a ? date1 : date2);
    return false;
  }
  return CompareDate(*a, *b);
}

int64_t HuxGameUtility::GetTimeStampSecond() {
  const int64_t ms = UnixMillis();
  // Rounds to the nearest second, so 1499 ms gives 1 and 1500 ms gives 2. Integer division cuts
  // toward zero, so times before 1970 need -500 to round alike: -1500 gives -2.
  return (ms + (ms >= 0 ? 500 : -500)) / 1000;
}
int64_t HuxGameUtility::GetTimeStampMilliSecond() { return UnixMillis(); }
// The value has only millisecond precision; the last six digits are always zero.
int64_t HuxGameUtility::GetTimeStampNanos() { return GetTimeStampMilliSecond() * 1000000; }
int64_t HuxGameUtility::GetTime() { return UnixMillis(); }

engine::Routine HuxGameUtility::BtnShining(engine::Ref<engine::SceneObject> obj) {
  if (!obj) co_return;
  obj->SetActive(true);
  AudioClipPtr clip;
  // Captures `clip` by reference, which holds because `clip` lives in this coroutine's frame and
  // the load is awaited before the frame moves on.
  std::function<void(AudioClipPtr)> take = [&clip](AudioClipPtr c) { clip = std::move(c); };
  engine::Routine load = GetAudioClipByResources(kFlashSound, take);
  co_await load;
  // The object may have been destroyed while the sound was loading.
  if (!obj) co_return;
  auto* sound = GameMain::Audio();
  if (clip && sound != nullptr) sound->PlayMultipleSound(clip, true, 1.0f);
  constexpr double kHalf = 0.5;
  constexpr int kLoops = 6;
  auto* image = obj->GetComponent<engine::ui::Image>();
  if (image == nullptr) {
    // Without an image there is nothing to fade, but the sound and the object still stay for the
    // same 0.5 * 6 = 3 seconds.
    co_await engine::Seconds(kHalf * kLoops);
  } else {
    image->color = engine::Color(1, 1, 1, 1);
    // Shared with the tween's callback, so the flag stays valid even if the callback runs after
    // this coroutine has gone.
    auto done = std::make_shared<bool>(false);
    // Yoyo runs there and back, and six is even, so the scale ends where it began and the fade
    // returns to full alpha.
    engine::tween::Scale(obj->transform(), 0.6f, kHalf).SetLoops(kLoops, engine::tween::LoopType::Yoyo);
    engine::tween::FadeTo(*image, 0.5f, kHalf).SetLoops(kLoops, engine::tween::LoopType::Yoyo).OnComplete([done] {
      *done = true;
    });
    // Waiting for the flag alone could last forever if the object went away before the fade
    // completed, so its loss ends the wait too.
    std::function<bool()> over = [done, obj] { return *done || !obj; };
    co_await engine::Until(over);
  }
  // The sound is stopped before the object is tested, otherwise it would go on playing for a
  // destroyed button. The audio service is fetched again as it may have gone during the wait.
  if (clip && (sound = GameMain::Audio()) != nullptr) sound->StopMultipleSound(clip);
  if (!obj) co_return;
  // The image is looked up afresh after the wait instead of using the earlier pointer. It is left
  // transparent, and the next run sets its alpha back to 1.
  if (auto* shown = obj->GetComponent<engine::ui::Image>()) shown->color = engine::Color(1, 1, 1, 0);
  obj->transform().SetLocalScale(engine::Vec3(1, 1, 1));
  obj->SetActive(false);
}

// Nothing is awaited inside, so reading and decoding happen in one go. The callback runs only on
// success; a failure is logged, and a caller waiting for the callback gets no other sign.
engine::Routine HuxGameUtility::GetAudioClip(std::string path, std::function<void(AudioClipPtr)> callBack) {
  const std::string url = "file://" + path;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    engine::Log::Error("uwrERROR:cannot open " + url);
    co_return;
  }
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  AudioClipPtr clip = engine::audio::AudioClip::Decode(engine::audio::AudioClip::NameFromAddress(path), bytes);
  if (clip == nullptr) {
    engine::Log::Error("uwrERROR:not a sound " + url);
    co_return;
  }
  if (callBack) callBack(std::move(clip));
}

// A missing clip or audio service makes the click silent without an error.
void HuxGameUtility::PlayBtnClickMusic(const AudioClipPtr& vClip) {
  auto* sound = GameMain::Audio();
  if (vClip && sound != nullptr) sound->PlayMultipleSound(vClip, false, 1.0f);
}

std::string HuxGameUtility::GetMacAddress() {
  // Linux lists each interface's hardware address under /sys/class/net; the loopback's is all zeros.
  auto found = Below("/sys/class/net", true, [](const fs::path&) { return true; });
  if (!found) return "";
  for (const std::string& dir : *found) {
    std::ifstream in(fs::path(dir) / "address");
    std::string address;
    if (!std::getline(in, address)) continue;
    // An address made only of zeros and colons is passed over. Unlike GetMacAddress2 this does not
    // ask whether the interface is wireless or up, so it takes the first real address in name
    // order.
    if (!address.empty() && address.find_first_not_of("0:") != std::string::npos) return address;
  }
  return "";
}

}  // namespace OrvoFramework
