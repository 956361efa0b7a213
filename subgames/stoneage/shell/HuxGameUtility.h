#pragma once
// The stone-age sub-game's static helpers: its save files (over the kit's progress files), its own clip
// cache, and small stateless text, time, colour and path operations.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "subgames/kit/records/ProgressFiles.h"

namespace OrvoFramework {

class HuxGameUtility {
 public:
  HuxGameUtility() = delete;

  static constexpr const char* AssetsFolderName = "Assets";

  using AudioClipPtr = std::shared_ptr<engine::audio::AudioClip>;
  using ClipMap = std::unordered_map<std::string, AudioClipPtr>;

  // The sub-game's clips by address, kept apart from the framework's cache for the whole process.
  static ClipMap& AudioClips();

  // Replaces the file atomically with the compact UTF-8 JSON of `data` ("成功存储对象 …"); a failed write
  // keeps the old file and logs "存储失败----". True when the file now holds `data`.
  template <class T>
  static bool SaveJson(const std::string& path, const T& data) {
    return orvo::kit::ProgressFiles::SaveJson(path, data);
  }
  // A new default T for a missing file; a damaged one is logged, set aside as "<name>.corrupt" and read
  // as absent.
  template <class T>
  static T OpenJson(const std::string& path, orvo::kit::ProgressFileState* state = nullptr) {
    return orvo::kit::ProgressFiles::OpenJson<T>(path, state);
  }

  // Delivers the clip at `resourcesPath` to `audio`, from the cache when it is there; a missing clip
  // logs "未找到音频 {0}" and delivers none, so a waiting caller always goes on.
  static engine::Routine GetAudioClipByResources(std::string resourcesPath, std::function<void(AudioClipPtr)> audio);

  // Copies of scene objects, placed as the arguments say (null for a null source).
  static engine::SceneObject* Clone(const engine::SceneObject* source);
  static engine::SceneObject* Clone(const engine::SceneObject* source, engine::SceneObject* parent);
  static engine::SceneObject* Clone(const engine::SceneObject* source, engine::SceneObject* parent,
                                    bool worldPositionStays);
  static engine::SceneObject* Clone(const engine::SceneObject* source, const engine::Vec3& position,
                                    const engine::Quat& rotation);
  static engine::SceneObject* Clone(const engine::SceneObject* source, const engine::Vec3& position,
                                    const engine::Quat& rotation, engine::SceneObject* parent);
  // A copy beside the original (same parent, world position kept) with the original's local layout:
  // the rectangle's anchors, offsets, size and pivot for a UI element, else the local position; then
  // its local rotation and scale. The copy is active.
  static engine::SceneObject* CloneSceneObject(const engine::SceneObject* original, bool isUI);

  // Scene queries (null when nothing answers).
  static engine::SceneObject* FindChildren(const engine::SceneObject* obj, const std::string& name);
  static engine::SceneObject* FindBrother(const engine::SceneObject* obj, const std::string& name);
  static engine::SceneObject* Peer(const engine::SceneObject* go, const std::string& subnode);
  static std::string FullName(const engine::SceneObject* obj);
  // Destroys every child, last first; null does nothing.
  static void ClearChild(engine::SceneObject* go);
  static void SetActiveInverse(engine::SceneObject* obj);

  // Text.
  static std::string ReplaceN(const std::string& str);
  static std::vector<std::string> DivisionStr(const std::string& str, char a);
  static std::string CloneName(const std::string& name);
  static std::string ByteToHexStr(const std::vector<uint8_t>* bytes, int length);
  static std::vector<uint8_t> StrToHexByte(const std::string& hexString);
  static std::string ToHexSystemString(const engine::Color& color);
  // None unless the text is eight hexadecimal digits.
  static std::optional<engine::Color> HexSystemStringToColor(const std::string& hex);
  static engine::Color EngineFloatToColor(float r, float g, float b, float a);
  static std::string Encode(const std::string& message);
  // None unless `message` is strict Base64.
  static std::optional<std::string> Decode(const std::string& message);
  static bool Contains(const std::vector<std::string>& array, const std::string& value);
  static bool Contains(const std::vector<int>& array, int value);

  // Time.
  static std::string GetTimeByMSeconds(int64_t ms);
  static std::string Sec2vtm(int seconds, int mode);
  static std::string Sec2vtm2(int seconds, int mode);

  // Motion.
  static engine::Vec3 Parabola(const engine::Vec3& start, const engine::Vec3& end, float height, float t);

  // Paths and files (empty paths are answered without touching the disk).
  static std::string FormatToEnginePath(const std::string& path);
  static std::string FormatToSysFilePath(const std::string& path);
  static std::string Combine(const std::string& a, const std::string& b);
  static std::string GetFileExtension(const std::string& path);
  static std::string GetFileName(const std::string& path);
  static std::string GetFileNameWithoutExtension(const std::string& path);
  // Files (or folders) below `path` at all depths, sorted; an empty or missing path gives none.
  // `extensions` are lower-case with their dot; with `exclude` they name the files left out.
  static std::optional<std::vector<std::string>> GetSpecifyFilesInFolder(
      const std::string& path, const std::vector<std::string>& extensions = {}, bool exclude = false);
  static std::optional<std::vector<std::string>> GetSpecifyFilesInFolder(const std::string& path,
                                                                        const std::string& pattern);
  static std::optional<std::vector<std::string>> GetAllFilesInFolder(const std::string& path);
  static std::optional<std::vector<std::string>> GetAllDirsInFolder(const std::string& path);
  static bool SafeWriteAllText(const std::string& outFile, const std::string& text);
  static std::optional<std::string> SafeReadAllText(const std::string& inFile);
  static bool SafeDeleteFile(const std::string& filePath);
  static bool SafeRenameFile(const std::string& sourceFileName, const std::string& destFileName);
  static bool SafeCopyFile(const std::string& fromFile, const std::string& toFile);
  static bool SafeClearDir(const std::string& folderPath);

  // Device: the hardware address of the first network interface that has a non-zero one, as
  // "aa:bb:cc:dd:ee:ff"; empty when there is none or it cannot be read.
  static std::string GetMacAddress();
};

}  // namespace OrvoFramework
