/*
 * Finds the hub's activity services and turns activities into shared posters or texts. Each lookup
 * asks the game manager first and falls back to the loaded scenes, so the calls also work where no
 * game manager is set up. Awake must run before ActivityInit, which starts the sign-in activity
 * through the reference Awake stored. The poster form of ActivityShare encodes each matching
 * poster and hands the bytes to the share service; the text form goes straight to that service.
 */
#include "shell/activity/ActivityManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/platform/JpegEncoder.h"
#include "engine/ui/Texture2D.h"
#include "shell/account/AccountServices.h"
#include "shell/activity/SigninActivity.h"
#include "shell/config/ConfigObjectManager.h"
#include "shell/gamebox/OrvoGameManager.h"

namespace orvo::shell {
namespace {

using engine::Log;
using PosterKind = ActivityAssetsConfigAsset::ActivityType;

// The poster configuration has its own enum, so kinds are matched by name: this text must equal
// what ActivityTypeName gives for the same kind, or its posters are not shared.
std::string PosterKindName(PosterKind kind) {
  switch (kind) {
    case PosterKind::Signin: return "Signin";
  }
  return "";
}

// The poster's whole texture as an opaque copy, encoded; empty (logged) when the sprite has no pixels.
std::vector<uint8_t> PosterJpeg(const ActivityAssetsConfigAsset::ActivityAssetConfig& poster, int quality) {
  const engine::ui::Texture2D* texture = poster.image ? poster.image->texture.get() : nullptr;
  if (!texture || texture->empty()) {
    Log::Warning("活动海报没有图片：" + poster.imagePath);
    return {};
  }
  std::vector<uint8_t> jpeg;
  {
    // RGB24 has no alpha channel, which makes the copy opaque. The block ends the copy's life as
    // soon as the JPEG exists.
    engine::ui::Texture2D copy(texture->width(), texture->height(), engine::ui::TextureFormat::RGB24);
    copy.SetPixelData(texture->width(), texture->height(), texture->pixels());
    jpeg = engine::platform::JpegEncoder::Encode(copy.pixels().data(), copy.width(), copy.height(), quality,
                                                 engine::platform::RowOrder::BottomUp);
  }
  return jpeg;
}

}  // namespace

ActivityManager* ActivityManager::Find() {
  // A game manager that holds no activity manager also falls through to the scene search.
  if (OrvoGameManager::IsInited())
    if (auto* manager = OrvoGameManager::Instance()->activityManager.get()) return manager;
  return engine::SceneObject::FindObjectOfType<ActivityManager>();
}

ConfigObjectManager* ActivityManager::ConfigObjects() {
  if (OrvoGameManager::IsInited())
    if (auto* manager = OrvoGameManager::Instance()->configObjectManager.get()) return manager;
  return engine::SceneObject::FindObjectOfType<ConfigObjectManager>();
}

ShareManager* ActivityManager::Sharing() {
  if (OrvoGameManager::IsInited())
    if (auto* manager = OrvoGameManager::Instance()->shareManager.get()) return manager;
  return engine::SceneObject::FindObjectOfType<ShareManager>();
}

void ActivityManager::Awake() {
  auto* activity = GetComponent<shell::SigninActivity>();
  // A component already on the object is reused, so its own isActive and MaxSigninDayNum stay in
  // force.
  if (!activity) activity = object().AddComponent<shell::SigninActivity>();
  SigninActivity = activity;
}

void ActivityManager::ActivityInit() {
  // activityStatus is left as it is here, so IsActivityOpen still answers true for an open kind on
  // this channel.
  if (CurrentAccountBuild().channel == ChannelType::GOOGLE) return;
  for (const auto& [type, open] : activityStatus) {
    if (!open) continue;
    switch (type) {
      case ActivityType::Signin:
        if (auto* activity = SigninActivity.get()) activity->Init();
        break;
    }
  }
}

std::vector<ActivityType> ActivityManager::GetAllOpenActivities() const {
  std::vector<ActivityType> open;
  for (const auto& [type, isOpen] : activityStatus)
    if (isOpen) open.push_back(type);
  return open;
}

bool ActivityManager::IsActivityOpen(ActivityType type) const {
  auto found = activityStatus.find(type);
  // A kind missing from the map counts as closed.
  return found != activityStatus.end() && found->second;
}

void ActivityManager::ActivityShare(ActivityType type, SharePlatformType platform, const std::string& text, bool) {
  auto* configObjects = ConfigObjects();
  const auto* posters = configObjects ? configObjects->ActivityAssetsConfigAsset.get() : nullptr;
  if (!posters) return;
  const std::string kind = ActivityTypeName(type);
  for (const auto& poster : posters->ActivityAssets) {
    if (PosterKindName(poster.activityType) != kind) continue;
    const auto jpeg = PosterJpeg(poster, kPosterJpegQuality);
    // A poster without pixels is skipped and the rest still go out; two usable posters mean two
    // Share calls.
    if (jpeg.empty()) continue;
    auto* share = Sharing();
    if (!share) {
      Log::Error("分享失败：没有分享服务");
      // Ends the whole loop, since later posters would need the same service.
      return;
    }
    share->Share(platform, jpeg, text);
  }
}

void ActivityManager::ActivityShare(ActivityType type, SharePlatformType platform, const std::string& text) {
  Log::Info(ActivityTypeName(type) + "--" + SharePlatformName(platform) + "--" + text);
  auto* share = Sharing();
  if (!share) {
    Log::Error("分享失败：没有分享服务");
    return;
  }
  share->Share(platform, text);
}

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::ActivityManager, "ActivityManager") {
  using orvo::shell::ActivityManager;
  t.Base<engine::Behaviour>();
  t.Field("SigninActivity", &ActivityManager::SigninActivity);
}
