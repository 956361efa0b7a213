#pragma once
// The celebration between the last building site and the car wash: a prepared animation plays over the
// finished house; when it is nearly over an iris closes over the scene, the music fades out, and the
// sentence that sends the child on to the wash is typed while it is spoken. Nothing here takes input.
#include <string_view>

#include "engine/anim/Animation.h"
#include "engine/core/Object.h"
#include "subgames/excavator/core/Singleton.h"

namespace engine::ui {
class Text;
}

namespace orvo::excavator {

class S8State : public Singleton<S8State> {
 public:
  static constexpr std::string_view kTypeName = "S8State";
  static constexpr const char* kMusic = "14庆祝完工bgm_bgm";
  static constexpr const char* kVoice = "房子盖好了，让我们把车车洗干净吧_voice";
  static constexpr const char* kTyping = "打字声_Sound";
  static constexpr const char* kClip = "S8Animation";
  static constexpr const char* kSentence = "房子盖好了，让我们把车车洗干净吧。";
  // Share of the animation after which the ending starts.
  static constexpr float kEndAt = 0.98f;
  static constexpr double kIrisSeconds = 2;
  static constexpr double kTypingSeconds = 5;

  engine::Ref<engine::anim::Animation> _ani;
  engine::Ref<engine::SceneObject> _circle;
  engine::Ref<engine::SceneObject> _blackCurtain;
  engine::Ref<engine::ui::Text> _text;
  engine::anim::AnimationClipState state;
  bool _isDone = false;

  void Start() override;
  void Update() override;
  void End();

 private:
  void Speak();
  // The clip was seen running: a clip that stops without showing 98 % (a short one-shot clip can end
  // between two frames) has still been played through.
  bool _seenPlaying = false;
};

}  // namespace orvo::excavator
