/*
 * Lets the real CanvasMgr run over thirteen tiny chapters, so that the chapter flow can be tested
 * without any real content. SetUp puts one template per chapter into the shell's assets, and the
 * controller turns them into stubs that log their start and exit in static lists. A test sets
 * endAtOnce or writes a record first, then calls MakeCanvas, and steps the world. It reads the
 * outcome through Current, NextLoaded and RecordText, of which the first two need the canvas to
 * exist.
 */
#pragma once
// The story scene's controller over thirteen stub chapters served by the fake shell: each stub notes
// its start and exit and, when told, reports its end at once. Arrows and the audio manager are plain
// objects under the controller's world.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Template.h"
#include "subgames/excavator/core/ExcavatorPathHelper.h"
#include "subgames/excavator/story/AudioManager.h"
#include "subgames/excavator/story/CanvasMgr.h"
#include "subgames/excavator/tests/ExcavatorWorld.h"

namespace orvo::excavator::testing {

// A chapter stand-in (registered in StoryTests.cpp).
class StubChapter : public engine::Behaviour, public IStateExit {
 public:
  int Index = -1;
  // The stubs are made from templates, so a test holds no pointer to them; the lists are static to
  // be readable after a stub is gone. SetUp must clear them, or one test would see the chapters of
  // another.
  static inline std::vector<int> started;
  static inline std::vector<int> exited;
  static inline bool endAtOnce = false;

  void Start() override {
    started.push_back(Index);
    // The end is reported while the chapter is still inside its own Start, the earliest moment the
    // controller can be asked to move on.
    if (endAtOnce) CanvasMgr::Instance()->EndAni(false);
  }
  void ExitHandle() override { exited.push_back(Index); }
};

class StoryWorld : public ExcavatorWorld {
 protected:
  static constexpr int kChapters = 13;

  void SetUp() override {
    // The base comes first because the world and the shell used below belong to it.
    ExcavatorWorld::SetUp();
    StubChapter::started.clear();
    StubChapter::exited.clear();
    StubChapter::endAtOnce = false;
    for (int i = 0; i < kChapters; ++i) {
      auto asset = std::make_shared<engine::TemplateAsset>();
      // For i = 3 this gives {"name": "Chapter3", "components": [{"type": "StubChapter", "Index":
      // 3}]}. The name must match the one MakeCanvas lists, as both come from Name().
      asset->root = nlohmann::json::parse(R"({"name": ")" + Name(i) + R"(", "components": [{"type": "StubChapter", "Index": )" +
                                          std::to_string(i) + "}]}");
      asset->file = Name(i) + ".template";
      shell->assets[ExcavatorPathHelper::GetMainStoryTemplatesPath(Name(i))] = asset;
    }
    auto* audioRoot = world.Create("AudioManager");
    // Both source children are made before the manager is added, so they are there whenever it
    // looks for them.
    world.CreateWith<engine::audio::AudioSource>("Bgm", audioRoot);
    world.CreateWith<engine::audio::AudioSource>("Voice", audioRoot);
    audio = audioRoot->AddComponent<AudioManager>();
    front = world.Create("FrontArrow");
    back = world.Create("BackArrow");
  }

  static std::string Name(int index) { return "Chapter" + std::to_string(index); }

  // The controller; it starts on the next frame.
  CanvasMgr* MakeCanvas(int startIndex = 0) {
    canvas = world.CreateWith<CanvasMgr>("CanvasMgr");
    // These fields are filled before the first frame, when the controller starts and needs them.
    for (int i = 0; i < kChapters; ++i) canvas->_stateCanvasLocation.push_back(Name(i));
    canvas->_curStateIndex = startIndex;
    canvas->_frontButton = front;
    canvas->_backButton = back;
    return canvas;
  }

  // The index of the chapter on show, -1 for none.
  int Current() const {
    auto* story = canvas->CurStory.get();
    auto* stub = story ? story->GetComponent<StubChapter>() : nullptr;
    // A chapter that exists but is switched off counts as not on show, so it also gives -1.
    return stub && story->activeSelf() ? stub->Index : -1;
  }
  bool NextLoaded() const { return static_cast<bool>(canvas->_nextStory); }

  static std::string RecordPath() { return ExcavatorRecordManager::MainTaskRecordPath(); }
  static std::string RecordText() {
    std::ifstream in(RecordPath());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static std::string FinishedUpTo(int last) {
    // FinishedUpTo(1) gives [{"SceneID":0,"Finished":true},{"SceneID":1,"Finished":true}], and -1
    // gives []. Tests compare it with the file as plain text, so key order and the lack of spaces
    // matter.
    std::string text = "[";
    for (int i = 0; i <= last; ++i)
      text += (i ? "," : "") + std::string(R"({"SceneID":)") + std::to_string(i) + R"(,"Finished":true})";
    return text + "]";
  }
  static void WriteRecord(const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(RecordPath()).parent_path());
    // The stream is a temporary, so the file is flushed and closed by the end of this statement.
    // The directory is created first because an ofstream does not create one.
    std::ofstream(RecordPath()) << text;
  }

  AudioManager* audio = nullptr;
  CanvasMgr* canvas = nullptr;
  engine::SceneObject* front = nullptr;
  engine::SceneObject* back = nullptr;
};

}  // namespace orvo::excavator::testing
