#pragma once
// The stone-age sub-game's static helpers: its save files (over the kit's progress files), its own clip
// cache, and small stateless text, time, colour and path operations.
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Math.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/DateTime.h"
#include "framework/pages/ConvertAll.h"
#include "subgames/stoneage/shell/EnumMember.h"
#include "subgames/kit/glue/Expand.h"
#include "subgames/kit/glue/Utility.h"
#include "subgames/kit/records/ProgressFiles.h"

namespace engine::tween {
class Sequence;
class Tween;
}  // namespace engine::tween
namespace engine::ui {
class RectTransform;
class Sprite;
class Text;
}  // namespace engine::ui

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
  // The first wireless interface that is up ("Current MAC address: …"; each one passed over logs
  // "没网的 MAC address: …"); empty when there is none.
  static std::string GetMacAddress2();
  // This machine's identifier (the system's machine id); empty when it cannot be read.
  static std::string GetDevicelID();

  // Components.
  template <class T>
  static T* GetComponentByChild(const engine::SceneObject* obj, const std::string& name) {
    engine::SceneObject* child = FindChildren(obj, name);
    return child == nullptr ? nullptr : child->GetComponent<T>();
  }
  // Empties `result`, then adds the T of each direct child that has one, in child order, skipping
  // inactive children unless `includeInactive`.
  template <class T>
  static void GetComponentsInSons(const engine::SceneObject* obj, std::vector<T*>& result, bool includeInactive) {
    result.clear();
    if (obj == nullptr) return;
    for (engine::SceneObject* child : obj->children()) {
      if (!includeInactive && !child->activeSelf()) continue;
      if (T* component = child->GetComponent<T>()) result.push_back(component);
    }
  }
  // Empties `Result`, then adds every T under each root of the active scene, inactive ones included.
  template <class T>
  static void FindObjectsOfType(std::vector<T*>& Result) {
    Result.clear();
    for (engine::SceneObject* root : ActiveSceneRoots()) {
      for (T* found : root->GetComponentsInChildren<T>(true)) Result.push_back(found);
    }
  }
  // Empties `Result`, then adds the roots of every loaded scene, scene by scene.
  static void GetRootSceneObjectsInAllScene(std::vector<engine::SceneObject*>& Result);

  // Creating and destroying. A built-in template by its path under `parent`; null (and a log line)
  // when there is none.
  static engine::SceneObject* CreateSceneObject(const std::string& name, engine::SceneObject* parent);
  template <class T>
  static T* CreateSceneObject(const std::string& name, engine::SceneObject* parent) {
    engine::SceneObject* made = CreateSceneObject(name, parent);
    return made == nullptr ? nullptr : made->GetComponent<T>();
  }
  static engine::SceneObject* CreateSceneObject(const engine::SceneObject* target, engine::SceneObject* parent) {
    return Clone(target, parent);
  }
  // At the end of the frame, or at once.
  static void Kill(engine::Object* obj) { GameUtility::Kill(obj); }
  static void KillImmediate(engine::Object* obj);
  // Destroys the object of every component of the list, then empties the list.
  template <class T>
  static void KillBehaviours(std::vector<T*>& objs) {
    for (T* component : objs) {
      if (component != nullptr) Kill(component->sceneObject());
    }
    objs.clear();
  }
  template <class T>
  static void Kills(std::vector<T*>& objs) {
    for (T* obj : objs) Kill(obj);
    objs.clear();
  }
  template <class T, size_t N>
  static void Kills(T* (&objs)[N]) {
    for (T* obj : objs) Kill(obj);
  }

  // Activation and layout.
  static void SetSceneObjectGroupActive(const std::vector<engine::SceneObject*>& objs, bool active) {
    orvo::kit::Utility::SetSceneObjectGroupActive(objs, active);
  }
  template <class T>
  static void SetGroupActive(const std::vector<T*>& objs, bool active) {
    orvo::kit::Utility::SetGroupActive(objs, active);
  }
  // The object and every descendant, inactive ones included.
  static void SetLayerIncludeChildren(engine::SceneObject* obj, int layer);
  // Turns every collider of the object and its descendants (inactive ones included) on or off.
  static void ActivateCollider(engine::SceneObject* obj, bool on);
  // Under `parentTrs`, filling it: anchors 0..1, no offsets, scale 1, local position 0.
  static void SetUIParent(engine::ui::RectTransform* rect, engine::SceneObject* parentTrs) {
    GameUtility::SetUIParent(rect, parentTrs);
  }
  static void SetRectTransformXIncrement(engine::ui::RectTransform* rect, int increment);
  static void SetRectTransformYIncrement(engine::ui::RectTransform* rect, int increment);
  // The screen point of the object's world position through the main camera; none without either.
  static std::optional<engine::Vec3> WorldPointToScenePoint(const engine::SceneObject* position1);
  // Whether a UI element is under the pointer's current position.
  static bool IsPointerOverUIObject();

  // Tweens. Empties the label, then types `endValue` into it over `duration` seconds (markup kept).
  static engine::tween::Tween& DoTextBeginsNull(engine::ui::Text& target, const std::string& endValue, float duration);
  // The callback then a pause of `interval` seconds, or the pause first; the sequence itself.
  static engine::tween::Sequence& AppendAction(engine::tween::Sequence& s, std::function<void()> callback,
                                               float interval);
  static engine::tween::Sequence& AppendAction(engine::tween::Sequence& s, float interval,
                                               std::function<void()> callback);
  // Shows `obj` and flashes its image three times (scale to 0.6, alpha to 0.5, there and back six
  // times) to the common flash sound looped; then hides it at scale 1, white and clear, stops the sound
  // and ends. An object without an image shows, waits as long, and hides.
  static engine::Routine BtnShining(engine::Ref<engine::SceneObject> obj);
  static constexpr const char* kFlashSound =
      "Assets/ProjectSpace/Tractor/BundlePacks/Music/Common/公共音效：闪动3次音效.mp3";

  // Collections, types and enumerations.
  template <class T>
  static T* Cast(engine::Object* target) {
    return orvo::kit::Expand::Cast<T>(target);
  }
  // Each element as a T, null where it is none; none for no list.
  template <class T, class E>
  static std::optional<std::vector<T*>> ConvertAllAS(const std::vector<E*>* list) {
    if (list == nullptr) return std::nullopt;
    return ConvertAll::ConvertAllAS<T>(*list);
  }
  template <class T>
  static void Disrupt(std::vector<T>& list) {
    GameUtility::Disrupt(list);
  }
  template <class T, size_t N>
  static void Disrupt(T (&array)[N]) {
    GameUtility::Disrupt(array);
  }
  template <class T>
  static void Foreach(std::vector<T>& list, const std::function<void(T&, int)>& action) {
    orvo::kit::Expand::Foreach(list, action);
  }
  template <class T>
  static std::optional<std::vector<T>> GetRandomElement(const std::vector<T>& list, int count) {
    return GameUtility::GetRandomElement(list, count);
  }
  // The member of exactly that name; none for a name that is not one.
  template <class T>
  static std::optional<T> StringToEnum(std::string_view str) {
    for (const EnumMember<T>& member : EnumMembers(T{})) {
      if (member.name == str) return member.value;
    }
    return std::nullopt;
  }

  // The catalogued type of that name (engine types go by their plain names, others with their
  // namespace, "OrvoFramework.KvTemplate"); null for none.
  static const engine::TypeInfo* GetTypeByName(std::string_view typeName);

  // Colours and identifiers: an opaque colour of random red, green and blue; a new random unique id
  // "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx" (lower-case hexadecimal).
  static engine::Color RandomColor();
  static std::string CreatSoleStr();

  // Dates: "yyyy/MM/dd HH:mm:ss"; later-than; the same for two such texts (false, with a log line, when
  // either is not one).
  static std::string ToDefaultDateString(const DateTime& time);
  static bool CompareDate(const DateTime& date1, const DateTime& date2);
  static bool CompareDateStr(const std::string& date1, const std::string& date2);
  static std::optional<DateTime> ParseDate(const std::string& text);
  // Since 1970-01-01 00:00 universal time: whole seconds and milliseconds (rounded), nanoseconds (the
  // milliseconds × 1,000,000), and milliseconds truncated.
  static int64_t GetTimeStampSecond();
  static int64_t GetTimeStampMilliSecond();
  static int64_t GetTimeStampNanos();
  static int64_t GetTime();

  // A path inside the app's content folder as "Assets" followed by the rest; none for any other.
  static std::optional<std::string> FullPathToAssetPath(const std::string& full_path);
  // Deletes the folder and everything in it, never following links out of it. Refuses (false, with a
  // log line) an empty path, the file system's root, and a path that is not a folder.
  static bool DeleteDirectory(const std::string& dirPath);
  // Why DeleteDirectory would refuse the path, or null when it would go ahead.
  static const char* DeleteDirectoryRefusal(const std::string& dirPath);
  static bool SafeDeleteDir(const std::string& folderPath);
  static bool SafeWriteAllBytes(const std::string& outFile, const std::vector<uint8_t>& outBytes);
  static bool SafeWriteAllLines(const std::string& outFile, const std::vector<std::string>& outLines);
  static std::optional<std::vector<uint8_t>> SafeReadAllBytes(const std::string& inFile);
  static std::optional<std::vector<std::string>> SafeReadAllLines(const std::string& inFile);
  // Every byte of the file; none when it cannot be read.
  static std::optional<std::vector<uint8_t>> ReadTexture(const std::string& path);
  // The picture file as a sprite over the whole image, pivot at the centre; null for a missing or
  // undecodable file.
  static std::shared_ptr<engine::ui::Sprite> LoadSprite(const std::string& path);

  // Binary files (CBOR of the same members the JSON files carry), written like SaveJson; a missing
  // file reads as a new T, a damaged one is logged and reads as a new T, left in place.
  template <class T>
  static bool SaveBin(const std::string& path, const T& data) {
    std::vector<uint8_t> bytes;
    try {
      bytes = nlohmann::json::to_cbor(nlohmann::ordered_json(data));
    } catch (const std::exception& e) {
      return BinFailed(e.what());
    }
    return WriteBin(path, bytes);
  }
  template <class T>
  static T OpenBin(const std::string& path) {
    T value{};
    const auto bytes = SafeReadAllBytes(path);
    if (!bytes) return value;
    try {
      nlohmann::json::from_cbor(*bytes).get_to(value);
    } catch (const std::exception& e) {
      BinUnreadable(path, e.what());
      return T{};
    }
    return value;
  }
  // An independent copy through the same serialisation; none for none.
  template <class T>
  static std::optional<T> DeepClone(const T* obj) {
    if (obj == nullptr) return std::nullopt;
    T copy{};
    nlohmann::json::from_cbor(nlohmann::json::to_cbor(nlohmann::ordered_json(*obj))).get_to(copy);
    return copy;
  }

  // Sound. Loads the WAV file at `path` from the disk and hands it over; a failure logs
  // "uwrERROR:…" and hands over nothing.
  static engine::Routine GetAudioClip(std::string path, std::function<void(AudioClipPtr)> callBack);
  // Once on the multiple-sound channel at speed 1.
  static void PlayBtnClickMusic(const AudioClipPtr& vClip);
  static float GetAudioClipLength(const AudioClipPtr& clip) { return GameUtility::GetAudioClipLength(clip); }

 private:
  static std::vector<engine::SceneObject*> ActiveSceneRoots();
  static bool WriteBin(const std::string& path, const std::vector<uint8_t>& bytes);
  static bool BinFailed(const std::string& why);
  static void BinUnreadable(const std::string& path, const std::string& why);
};

}  // namespace OrvoFramework
