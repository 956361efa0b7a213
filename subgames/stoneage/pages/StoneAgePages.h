#pragma once
// The stone-age sub-game's pages. The start pages are complete here; the homeland and two-player pages
// are declared with their templates and layers and only open and close so far.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Routine.h"
#include "framework/pages/UILogicBase.h"
#include "framework/pages/UIType.h"

namespace orvo::stoneage {

inline constexpr const char* kTemplates = "Assets/ProjectSpace/StoneEra/BundlePacks/Templates/";
inline constexpr const char* kStartBgm = "Assets/ProjectSpace/StoneEra/BundlePacks/Audio/startBgm.mp3";

// One page class: its catalogue name, template address (with ".template") and layer.
struct PageEntry {
  const char* type;
  std::string address;
  OrvoFramework::UIType layer;
};
// Every page of the sub-game, in declaration order (for the content checks).
const std::vector<PageEntry>& AllPages();

// The two big buttons: "mHomelandBtn" to the homeland, "mPvpBtn" to the two-player game; plays the
// start music while open.
class StartPage : public OrvoFramework::UILogicBase {
 public:
  std::shared_ptr<engine::audio::AudioClip> bgm;
  void OnOpen(const OrvoFramework::UIArgs& args) override;
  void OnClose() override;

 private:
  engine::Routine PlayMusic();
};

// A second start page: its music once, then after 20 s the continue page.
class StartPage1 : public OrvoFramework::UILogicBase {
 public:
  int CurrentProcedure = 1;
  int DefaultProcedure = 2;
  void OnInit() override;
  void OnClose() override;

 private:
  engine::Routine StartMusic();
};

class ContinuePage : public OrvoFramework::UILogicBase {};

// Pages of the homeland and the two-player game.
class HomelandPage : public OrvoFramework::UILogicBase {};
class GMAddItemPage : public OrvoFramework::UILogicBase {};
class GMAddBagItemPage : public OrvoFramework::UILogicBase {};
class HLTaskPage : public OrvoFramework::UILogicBase {};
class HLWinPage : public OrvoFramework::UILogicBase {};
class HLToolsPage : public OrvoFramework::UILogicBase {};
class ExchangePage : public OrvoFramework::UILogicBase {};
class ExchangeRulePage : public OrvoFramework::UILogicBase {};
class GetBonePage : public OrvoFramework::UILogicBase {};
class FeedDogPage : public OrvoFramework::UILogicBase {};
class HuntingPage : public OrvoFramework::UILogicBase {};
class PVPSelectPage : public OrvoFramework::UILogicBase {};
class PVPMainPage : public OrvoFramework::UILogicBase {};
class PVPWinPage : public OrvoFramework::UILogicBase {};
class PVPExchangePage : public OrvoFramework::UILogicBase {};

// Stops the start music, the single channel and every multiple-sound source, and the interval timers.
void StopStartSound();

}  // namespace orvo::stoneage
