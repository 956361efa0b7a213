#include "subgames/kit/maintask/TaskNavigatorConfig.h"

#include <array>

namespace orvo::kit {
namespace {

constexpr const char* kBusBgm = "Assets/ProjectSpace/Bus/BundlePacks/Music/BGM/";
constexpr std::array<const char*, 15> kActNames = {"第一幕", "第二幕", "第三幕", "第四幕", "第五幕",
                                                   "第六幕", "第七幕", "第八幕", "第九幕", "第十幕",
                                                   "第十一幕", "第十二幕", "第十三幕", "第十四幕", "第十五幕"};

}  // namespace

TaskNavigatorConfig TaskNavigatorConfig::Bus() {
  TaskNavigatorConfig c;
  c.refreshOnEnter = true;
  c.musicPath = [](int act) {
    const int index = act >= 2 && act <= 15 ? act - 1 : 0;
    return std::string(kBusBgm) + kActNames[static_cast<size_t>(index)] + ".mp3";
  };
  return c;
}

TaskNavigatorConfig TaskNavigatorConfig::Train() {
  TaskNavigatorConfig c;
  c.refreshOnInit = true;
  return c;
}

TaskNavigatorConfig TaskNavigatorConfig::Rubbish() {
  TaskNavigatorConfig c;
  c.refreshOnInit = true;
  return c;
}

TaskNavigatorConfig TaskNavigatorConfig::Tractor() {
  TaskNavigatorConfig c;
  c.defaultProcedure = 2;
  c.fetchRecordOnOpen = true;
  c.refreshOnEnter = true;
  c.musicPath = [](int) { return std::string("Assets/ProjectSpace/Tractor/BundlePacks/Music/BGM/03.bgm主线故事.mp3"); };
  return c;
}

TaskNavigatorConfig TaskNavigatorConfig::Shapes() {
  TaskNavigatorConfig c;
  c.refreshOnInit = true;
  c.musicPath = [](int page) {
    return std::string(page >= 4 && page <= 6 ? "Assets/ProjectSpace/Graph/BundlePacks/Audio/BGM/10(1).mp3"
                                              : "Assets/ProjectSpace/Graph/BundlePacks/Audio/BGM/徜徉麦田中欢愉配乐(1).mp3");
  };
  return c;
}

}  // namespace orvo::kit
