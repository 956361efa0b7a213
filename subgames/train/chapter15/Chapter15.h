#pragma once
// Chapter 15: the city tour. The page shows the map scene (drawn through a render texture) and a row of
// five city icons; the child drives the train to the cities in the icons' order, four in a random order
// and Lanzhou last. Each city reached lights its icon; 4 s after the fifth the chapter completes. Two
// buttons switch the view between following the train and looking around the map.
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "framework/pages/UILogicBase.h"
#include "subgames/train/chapter15/Chapter15Scene.h"
#include "subgames/train/shell/TdChapterEvents.h"
#include "subgames/train/shell/TdChapterPage.h"

namespace engine::anim {
class Animator;
}  // namespace engine::anim
namespace engine::ui {
class Button;
class Image;
class RawImage;
}  // namespace engine::ui

namespace orvo::train {

class Chapter15LevelPlay;

enum class ECityType : int32_t { ShangHai = 0, XiAn = 1, WuHan = 2, ChengDu = 3, LanZhou = 4 };

class Chapter15MainUI : public TdChapterPageOf<Chapter15CompleteEvent> {
 public:
  Chapter15MainUI() : TdChapterPageOf(15, "mMask") {}
  Chapter15LevelPlay* Play() const;
  Chapter15SceneManager* SceneManager() const { return sceneManager.get(); }

  engine::Ref<engine::SceneObject> sceneTemplate;
  engine::Ref<Chapter15SceneManager> sceneManager;
  engine::Ref<engine::anim::Animator> guideClick;
  engine::Ref<engine::ui::RawImage> rawImg;

  void LoadeScene();

 protected:
  void ResolveNodes() override;
  void StartPlay() override;
  engine::Routine StartGame() override;
  void OnChapterClosed() override;

 private:
  bool open_ = false;
  bool sceneFailed_ = false;
};

// One city of the icon row: its picture before and after arrival, and the mark leading to the next icon.
class Chapter15ShowIconItem : public engine::Behaviour {
 public:
  static constexpr const char* kPlaceAnim = "Chapter15PlaceAnim";

  ECityType type = ECityType::ShangHai;
  engine::Ref<engine::SceneObject> progress;
  engine::Ref<engine::ui::Image> selectedImg;
  engine::Ref<engine::ui::Image> unSelectedImg;
  bool isComplete = false;
  engine::Ref<engine::anim::Animator> animator;

  // The icon pictures of a city, before and after arrival; empty for a type outside the table.
  static std::pair<std::string, std::string> IconsOf(ECityType city);

  void Awake() override;
  void SetType(ECityType city);
  void LoadRes();
  void SetRes(const std::string& url, engine::Ref<engine::ui::Image> image, std::function<void()> cb);
  void SetComplete();
  void SetCompleteState();
};

class Chapter15LevelPlay : public OrvoFramework::UILogicBase {
 public:
  static constexpr int kIcons = 5;
  static constexpr double kEndAfter = 4.0;
  // No city to drive to: no cell carries this value.
  static constexpr int kNoTarget = -1;

  std::vector<engine::Ref<Chapter15ShowIconItem>> showIconItems;
  engine::Ref<engine::ui::Button> LockBtn;
  engine::Ref<engine::ui::Button> UnLockBtn;
  engine::Ref<Chapter15MainUI> mainUI;
  std::vector<ECityType> availableCities;
  int completeProgress = 0;
  bool isLocked = true;
  std::map<ECityType, int> dic;

  void GameStart();
  void SetLockBtnShow(bool locked);
  void RandomPlace();
  // Fisher-Yates with a freshly seeded generator: every order is possible.
  template <class M>
  static void Shuffle(std::vector<M>& list) {
    std::mt19937 generator = engine::Random::MakeGenerator();
    int n = static_cast<int>(list.size());
    while (n > 1) {
      const int k = std::uniform_int_distribution<int>(0, n - 1)(generator);
      --n;
      std::swap(list[static_cast<size_t>(n)], list[static_cast<size_t>(k)]);
    }
  }
  engine::Routine PlayClickVoice();
  void InitSceneTarget();
  ECityType GetCurTargetCityType() const;
  void CompleteProgress();
  engine::Routine PlayCompleteEff();

 private:
  void TargetScene();
  Chapter15SceneManager* Scene() const;
};

}  // namespace orvo::train
