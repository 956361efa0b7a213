#pragma once
// The hub's activities: which kinds are open, the sign-in activity (on the manager's own object), and
// sharing an activity's poster or a text.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "shell/activity/ActivityType.h"
#include "shell/android/ShareManager.h"

namespace orvo::shell {

class ConfigObjectManager;
class SigninActivity;

class ActivityManager : public engine::Behaviour {
 public:
  static constexpr int kPosterJpegQuality = 85;

  engine::Ref<shell::SigninActivity> SigninActivity;
  std::map<ActivityType, bool> activityStatus{{ActivityType::Signin, true}};

  // The game manager's, else the first in the loaded scenes; none when there is neither.
  static ActivityManager* Find();

  // Adds the sign-in activity to this object when it has none.
  void Awake() override;

  // Run by the hub at start: every open activity becomes active (not on the GOOGLE channel).
  void ActivityInit();
  std::vector<ActivityType> GetAllOpenActivities() const;
  bool IsActivityOpen(ActivityType type) const;

  // Shares each poster of the kind as a JPEG with the text; nothing without a poster configuration.
  // `HasImage` does not change what is sent.
  void ActivityShare(ActivityType type, SharePlatformType platform, const std::string& text, bool HasImage);
  // Shares the text alone.
  void ActivityShare(ActivityType type, SharePlatformType platform, const std::string& text);

 private:
  static ConfigObjectManager* ConfigObjects();
  static ShareManager* Sharing();
};

}  // namespace orvo::shell
