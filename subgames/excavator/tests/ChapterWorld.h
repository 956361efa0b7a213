#pragma once
// The story's controller over stub chapters, with the rig, the services a chapter posts to, and one
// chapter made real by a template given as text; clips are placeholders of given lengths.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "subgames/excavator/core/ConnectMgr.h"
#include "subgames/excavator/core/TotalMgr.h"
#include "subgames/excavator/tests/RigWorld.h"

namespace orvo::excavator::testing {

class ChapterWorld : public RigWorld {
 protected:
  void SetUp() override {
    RigWorld::SetUp();
    world.CreateWith<ConnectMgr>("ConnectMgr");
    world.CreateWith<TotalMgr>("TotalMgr");
  }
  // Chapter `index` becomes the given template (the others stay stubs).
  void UseChapter(int index, const std::string& json) {
    shell->assets[ExcavatorPathHelper::GetMainStoryTemplatesPath(Name(index))] = Template(json);
  }
  // The controller and the rig, the story started at chapter `index` made from the given template.
  void StartAt(int index, const std::string& json) {
    UseChapter(index, json);
    MakeCanvas(index);
    WireRigVariants();
  }
  // One step on by the front arrow; the chapter then shown.
  int StepOn() {
    canvas->NextState(true);
    world.Step(3);
    return Current();
  }
  void Clip(const std::string& name, double seconds) {
    shell->assets[ExcavatorPathHelper::AudiosDirectoryPath(name)] = engine::audio::AudioClip::Placeholder(name, seconds);
  }
};

}  // namespace orvo::excavator::testing
