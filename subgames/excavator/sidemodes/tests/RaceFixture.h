/*
 * Puts a runnable racer world under the tests, from content files on disk to the objects that play
 * and show things. SetUp prepares the content root and the common clips; a test then calls
 * BuildRace, and AddPool or TipWindow only after it, because both hang objects on the root it
 * creates and write through pointers that are null until then. The raw pointers are the test's own
 * view of objects made through the world, and several are wired into the services in the same
 * statement. Tests move time by stepping the world and read results through helpers such as
 * Playing and ShownTip.
 */
#pragma once
// The racer's test world: a built-in content root of the test's own (clip descriptors and templates
// written into it), the root object with its services and channels, and the race flow's objects.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/anim/AnimAssets.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/assets/AssetSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/testing/TempDir.h"
#include "engine/ui/Text.h"
#include "subgames/excavator/sidemodes/GameProcess.h"
#include "subgames/excavator/sidemodes/LoginWnd.h"
#include "subgames/excavator/sidemodes/RaceConstants.h"
#include "subgames/excavator/tests/ExcavatorWorld.h"

namespace orvo::excavator::testing {

namespace fs = std::filesystem;
using engine::audio::AudioSource;

// The clip bears the name DynamicWnd plays, so tests can ask the animation for it by kShowClip.
// Wrapping once makes it end after length seconds, which is what frees the strip for the next tip.
inline std::shared_ptr<engine::anim::AnimationClipAsset> ShowClip(float length) {
  auto clip = std::make_shared<engine::anim::AnimationClip>();
  clip->name = std::string(DynamicWnd::kShowClip);
  clip->length = length;
  clip->wrapMode = engine::anim::ClipWrapMode::Once;
  engine::anim::AnimationCurve curve;
  curve.AddKey(0.0f, 0.0f);
  curve.AddKey(length, 1.0f);
  clip->AddCurve({"", "", "localPosition.x"}, curve);
  return engine::anim::MakeClipAsset(clip);
}

class RaceTest : public testing::ExcavatorWorld {
 protected:
  void SetUp() override {
    ExcavatorWorld::SetUp();
    // A quarter is exact in binary, so summed frames carry no rounding and tests may compare times
    // with equality: four frames are 1.0.
    world.SetDt(0.25);  // frames land on the whole seconds of the countdown
    engine::assets::AssetSystem::Current().SetContentRoot(content_.path());
    for (std::string_view name : {Constants::BGMGameReadyToStart, Constants::BGMgame, Constants::voice_digger_running,
                                  Constants::BGMWin, Constants::voice_eat_gemstone})
      AddClip(std::string(AudioSvc::kAudioFolder) + std::string(name));
  }

  void AddClip(const std::string& path) {
    // The path comes without its extension, and the folders are made first because an ofstream
    // does not create them. The stream is a temporary, so the file is closed before the function
    // returns.
    const fs::path file = content_.path() / "builtin" / (path + ".clip");
    fs::create_directories(file.parent_path());
    std::ofstream(file) << R"({ "length": 30 })";
  }
  // Takes the same path as AddClip; removing a file that is not there is no error.
  void RemoveClip(const std::string& path) { fs::remove(content_.path() / "builtin" / (path + ".clip")); }
  void AddFile(const std::string& path, const std::string& text) {
    // Unlike AddClip, the path here must carry its extension.
    const fs::path file = content_.path() / "builtin" / path;
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  // Overlap pool sources on the root.
  void AddPool(int sources) {
    for (int i = 0; i < sources; ++i)
      audio->OverlapAudioArr.push_back(world.CreateWith<AudioSource>("overlap" + std::to_string(i), root));
  }
  // How many sounds of that name the overlap pool started (the sources still holding it).
  int PoolPlaying(std::string_view name) const {
    int count = 0;
    for (const auto& source : audio->OverlapAudioArr)
      if (Playing(source.get(), name)) ++count;
    return count;
  }

  // The racer's root object with its services and channels, and the race flow's objects.
  void BuildRace() {
    root = world.Create("GameRoot");
    res = root->AddComponent<ResSvc>();
    audio = root->AddComponent<AudioSvc>();
    time = root->AddComponent<TimeSvc>();
    login = root->AddComponent<LoginSys>();
    gameRoot = root->AddComponent<GameRoot>();
    audio->bgAudio = bg = world.CreateWith<AudioSource>("bgAudio", root);
    audio->uiAudio = ui = world.CreateWith<AudioSource>("uiAudio", root);
    audio->wordAudio = world.CreateWith<AudioSource>("wordAudio", root);
    audio->diggerAudio = digger = world.CreateWith<AudioSource>("diggerAudio", root);
    process = world.CreateWith<GameProcess>("GameProcess");
    process->startBtn = startBtn = world.Create("startBtn");
    process->number321 = number321 = world.Create("number321");
    // The countdown starts hidden, and the digit is its child, so showing or hiding this object
    // does the same to the digit.
    number321->SetActive(false);
    process->textNumber = digit = world.CreateWith<engine::ui::Text>("textNumber", number321);
    process->RewardWind = reward = world.Create("RewardWind");
    reward->SetActive(false);
    // One frame passes with the fields wired, before the test acts.
    world.Step();
  }

  // The tip strip on the root, its tips showing for 1 s each.
  DynamicWnd* TipWindow() {
    auto* window = world.CreateWith<DynamicWnd>("DynamicWnd", root);
    window->txtTips = world.CreateWith<engine::ui::Text>("txtTips", window->sceneObject());
    window->txtTips->sceneObject()->SetActive(false);
    auto* ani = window->sceneObject()->AddComponent<engine::anim::Animation>();
    // Without this the clip could start on its own before a tip is queued.
    ani->playAutomatically = false;
    ani->clip = ShowClip(1.0f);
    ani->AddClip(ani->clip);
    window->tipsAni = ani;
    gameRoot->dynamicWnd = window;
    return window;
  }
  static std::string ShownTip(const DynamicWnd& window) {
    // A hidden text counts as no tip, even if its string still holds the last one.
    return window.txtTips->sceneObject()->activeSelf() ? window.txtTips->text : std::string();
  }

  static std::string ClipName(const AudioSource* source) { return source->clip() ? source->clip()->name() : ""; }
  bool Playing(const AudioSource* source, std::string_view name) const {
    // Both halves matter: a stopped source can still hold its clip, and a playing one may hold
    // another.
    return source->isPlaying() && ClipName(source) == name;
  }
  // The start must be a reading of the same clock.
  double Since(double start) const { return TimeSvc::GetRealtimeSinceStartup() - start; }

  engine::testing::TempDir content_;
  engine::SceneObject* root = nullptr;
  ResSvc* res = nullptr;
  AudioSvc* audio = nullptr;
  TimeSvc* time = nullptr;
  GameRoot* gameRoot = nullptr;
  LoginSys* login = nullptr;
  AudioSource* bg = nullptr;
  AudioSource* ui = nullptr;
  AudioSource* digger = nullptr;
  GameProcess* process = nullptr;
  engine::SceneObject* startBtn = nullptr;
  engine::SceneObject* number321 = nullptr;
  engine::ui::Text* digit = nullptr;
  engine::SceneObject* reward = nullptr;
};

}  // namespace orvo::excavator::testing
