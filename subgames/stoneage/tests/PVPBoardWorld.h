#pragma once
// The two-player board on the shipped package for tests: a new game from the selection page, each side's
// controls, the die made to roll a given number, a side put before a cell with a given herd, and a record
// of the round events.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/ui/Sprite.h"
#include "subgames/stoneage/pages/PVPPages.h"
#include "subgames/stoneage/tests/StoneAgeWorld.h"

namespace orvo::stoneage::testing {

inline constexpr int kCells = 20;
inline const char* const kPlay = "Assets/ProjectSpace/StoneEra/BundlePacks/Textures/PVP/Play/";
inline const char* const kSelect = "Assets/ProjectSpace/StoneEra/BundlePacks/Textures/PVP/Select/";

// The shipped ring: the kind of each cell by index.
inline constexpr std::array<int, kCells> kRing = {101, 102, 905, 103, 101, 907, 104, 102, 906, 101,
                                           103, 102, 905, 104, 101, 907, 103, 102, 906, 104};

inline std::string SpriteOf(const engine::Ref<engine::ui::Image>& image) {
  return image && image->sprite ? image->sprite->address : "<none>";
}

class PVPBoardWorld : public StoneEraPackageWorld {
 public:
  void SetUp() override {
    StoneEraPackageWorld::SetUp();
    for (auto* list : {&starts_, &ends_}) list->clear();
  }
  void TearDown() override {
    if (auto* events = OrvoFramework::GameMain::Event()) {
      events->RemoveListener<EventPVPRoundStart>(onStart_);
      events->RemoveListener<EventPVPRoundEnd>(onEnd_);
    }
    StoneEraPackageWorld::TearDown();
  }
  // From the start page to the selection page and on to a new game's board.
  PVPMainPage* NewGame() {
    Click("mPvpBtn");
    if (Page<PVPSelectPage>() == nullptr) return nullptr;
    Click<PVPSelectPage>("mGoBtn");
    world.Step(2);
    Listen();
    return Page<PVPMainPage>();
  }
  // Records every round start and end from now on.
  void Listen() {
    auto* events = OrvoFramework::GameMain::Event();
    events->RemoveListener<EventPVPRoundStart>(onStart_);
    events->RemoveListener<EventPVPRoundEnd>(onEnd_);
    onStart_ = OrvoFramework::EventObjectCallback([this](OrvoFramework::EventHandlerBase& e) {
      starts_.push_back(static_cast<EventPVPRoundStart&>(e).PlayerID);
    });
    onEnd_ = OrvoFramework::EventObjectCallback([this](OrvoFramework::EventHandlerBase& e) {
      ends_.push_back(static_cast<EventPVPRoundEnd&>(e).PlayerID);
    });
    events->AddListener<EventPVPRoundStart>(onStart_);
    events->AddListener<EventPVPRoundEnd>(onEnd_);
  }
  PVPDataModel& Game() { return *Model<PVPDataModel>(); }
  PVPMainPage& Board() { return *Page<PVPMainPage>(); }
  PVPPlayerControl& Side(int id) { return id == 1 ? *Board().mPlayer1 : *Board().mPlayer2; }
  bool Masked(int id) { return Side(id).mMask->activeSelf(); }
  float DieScale(int id) { return Side(id).mDiceBtn->transform().localScale().x; }
  // The next die draw gives `n`.
  void NextRoll(int n) {
    for (uint64_t seed = 1;; ++seed) {
      engine::Random::InitState(seed);
      if (engine::Random::Range(1, 7) == n) {
        engine::Random::InitState(seed);
        return;
      }
    }
  }
  void PressDie(int id) { Side(id).mDiceBtn->onClick.Invoke(); }
  void PressBack(int id) { Side(id).mBackBtn->onClick.Invoke(); }
  // Side `id` has the turn (as a turn start gives it), stands `n` cells before `cell` and owns `herd`.
  void Prepare(int id, int cell, int n, std::array<int, 4> herd) {
    Game().SetCurPlayer(id);
    Game().SetStep(id, (cell - n + kCells) % kCells);
    SetHerd(id, herd);
    OrvoFramework::GameMain::Event()->Publish(EventPVPRoundStart::Create(id));
    starts_.clear();
    ends_.clear();
  }
  void SetHerd(int id, std::array<int, 4> herd) {
    auto& items = Game().GetPlayerData(id).Items;
    for (size_t i = 0; i < 4; ++i) items[i].curNum = herd[i];
  }
  std::array<int, 4> Herd(int id) {
    std::array<int, 4> herd{};
    for (int i = 0; i < 4; ++i) herd[static_cast<size_t>(i)] = Game().GetItemNum(id, 101 + i);
    return herd;
  }
  // How long a move of `n` takes until its effect: the roll, the walk, the arrival and for an animal
  // the reward window (its animal grows during its 3 s show) and the counter's stars.
  static double MoveSeconds(int n, bool animal) { return 1.333 + n + 1 + (animal ? 3 + 0.4 + 0.2 + 3 : 0); }

  std::vector<int> starts_, ends_;
  OrvoFramework::EventObjectCallback onStart_, onEnd_;
};

}  // namespace orvo::stoneage::testing
