#pragma once
// The start page plays the opening video, the end page the closing video, the white star and the closing
// voice; each records its key and presses "next" when it is over. Neither has a play or an event.
//
// A video that cannot be loaded or played counts as ended, so the visit goes on. The player is stopped
// and its handler dropped before "next", which destroys the page inside that call.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Routine.h"
#include "engine/video/VideoPlayer.h"
#include "framework/pages/UILogicBase.h"

namespace orvo::rubbish {

class RubbishCarMainTaskStart : public OrvoFramework::UILogicBase {
 public:
  static constexpr const char* kKey = "start";
  engine::Ref<engine::video::VideoPlayer> video;

  void OnOpen(const OrvoFramework::UIArgs& args) override;
  void OnVideoEnd(engine::video::VideoPlayer& player);

 private:
  void OnClipArrived(std::shared_ptr<engine::video::VideoClip> clip);
  void Release(engine::video::VideoPlayer& player);
  bool ended_ = false;
};

class RubbishCarMainTaskEnd : public OrvoFramework::UILogicBase {
 public:
  static constexpr const char* kKey = "end";
  engine::Ref<engine::SceneObject> whiteStar;
  engine::Ref<engine::video::VideoPlayer> video;
  std::shared_ptr<engine::audio::AudioClip> BGMStart;

  void OnOpen(const OrvoFramework::UIArgs& args) override;
  void OnClose() override;
  void OnVideoEnd(engine::video::VideoPlayer& player);

 private:
  engine::Routine LoadVoice();
  engine::Routine EndEff();
  void Release(engine::video::VideoPlayer& player);
  bool voiceLoaded_ = false;  // the voice's load is over, with a clip or without
  bool ended_ = false;
};

}  // namespace orvo::rubbish
