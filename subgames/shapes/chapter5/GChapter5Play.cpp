/*
 * Builds the part lists of the levels, draws the missing parts and decoys for a level, and moves
 * the chapter from one level to the next. GameStart must come first, as it fills dic and
 * subscribes to the switch event; the page calls StartLevel once its map scene is placed.
 * StartLevel hands a fresh draw to the scene, which publishes the switch event when the level's
 * star is done. OnSwitchLevel then starts the next level or runs GameEnd.
 */
#include "subgames/shapes/chapter5/GChapter5Play.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeBuilder.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/Log.h"
#include "subgames/shapes/chapter5/GChapter5MainUI.h"
#include "subgames/shapes/chapter5/GChapter5Scene.h"
#include "subgames/shapes/play/ChapterEnd.h"
#include "subgames/shapes/shell/GChapterEvents.h"
#include "subgames/shapes/shell/GraphConstants.h"

namespace orvo::shapes {

namespace {
// Indexed by level ID minus one, so the 3 belongs to level 4.
constexpr int kPartsPerLevel[GChapter5Play::kLevels] = {4, 4, 4, 3, 4};

std::string PartAddress(int level, int part) {
  return "Assets/ProjectSpace/Graph/Artworks/Texture/GChapter5/Lv" + std::to_string(level) + "/lv" +
         std::to_string(level) + "Part" + std::to_string(part) + ".png";
}

// `count` entries of `from` (at most its size), without repetition, in pick order.
std::vector<GChapter5GraphResData> Pick(const std::vector<GChapter5GraphResData>& from, int count) {
  return OrvoFramework::GameUtility::GetRandomElement(from, count).value_or(std::vector<GChapter5GraphResData>{});
}
}  // namespace

void GChapter5Play::GameStart() {
  dic.clear();
  order_.clear();
  for (int level = 1; level <= kLevels; ++level) SetDataByLevelID(level);
  // listening_ keeps a repeated GameStart from subscribing twice. The callback is stored so that
  // OnClose can pass the same one to RemoveListener.
  if (auto* events = OrvoFramework::GameMain::Event(); events != nullptr && !listening_) {
    switchHandler_ = OrvoFramework::EventObjectCallback(this, &GChapter5Play::OnSwitchLevel);
    events->AddListener(typeid(GChapter5SwitchLevelEvent), switchHandler_);
    listening_ = true;
  }
}

void GChapter5Play::OnClose() {
  if (auto* events = OrvoFramework::GameMain::Event(); events != nullptr && listening_) {
    events->RemoveListener(typeid(GChapter5SwitchLevelEvent), switchHandler_);
  }
  listening_ = false;
  UILogicBase::OnClose();
}

void GChapter5Play::SetDataByLevelID(int levelID) {
  // Returning early for a known level keeps order_ free of duplicates, which would otherwise put
  // that level's parts in the decoy pool twice.
  if (dic.contains(levelID)) return;
  std::vector<GChapter5GraphResData> parts;
  if (levelID >= 1 && levelID <= kLevels) {
    for (int p = 1; p <= kPartsPerLevel[levelID - 1]; ++p)
      parts.emplace_back(levelID, p, 3 + p, PartAddress(levelID, p));
  } else {
    OrvoFramework::Log::Warning("未定义的关卡ID: {0}", levelID);
  }
  // An unknown ID is still recorded, with an empty list, and GetDataByLevelID answers such a level
  // with nullopt.
  dic.emplace(levelID, std::move(parts));
  order_.push_back(levelID);
}

std::optional<LevelDataResult> GChapter5Play::GetDataByLevelID(int levelID) const {
  const auto found = dic.find(levelID);
  if (found == dic.end()) {
    OrvoFramework::Log::Warning("关卡ID {0} 不存在数据", levelID);
    return std::nullopt;
  }
  const std::vector<GChapter5GraphResData>& parts = found->second;
  if (parts.empty()) return std::nullopt;

  LevelDataResult result;
  result.displayElements = parts;
  // Range leaves out its upper bound, as the shuffle below also relies on, so a level misses one
  // or two parts; level 4 misses just one.
  int missing = levelID == 4 ? 1 : engine::Random::Range(1, 3);
  missing = std::min(missing, static_cast<int>(parts.size()));
  const std::vector<GChapter5GraphResData> missingParts = Pick(parts, missing);
  for (const auto& part : missingParts) result.missingPartIDs.push_back(part.part);

  std::vector<GChapter5GraphResData> pool;
  // Decoys come from the other levels alone, which lets InitLevel tell a missing part from a decoy
  // by its level ID. For level 1 the pool holds 4 + 4 + 3 + 4 = 15 parts.
  for (int level : order_) {
    if (level == levelID) continue;
    const auto& others = dic.at(level);
    pool.insert(pool.end(), others.begin(), others.end());
  }
  // The decoys fill the slots that the missing parts leave: with two missing, 4 - 2 = 2 are drawn
  // and mixedList has four entries.
  const int decoys = std::min(kSlots - missing, static_cast<int>(pool.size()));
  const std::vector<GChapter5GraphResData> decoyParts = Pick(pool, decoys);

  result.mixedList = missingParts;
  result.mixedList.insert(result.mixedList.end(), decoyParts.begin(), decoyParts.end());
  const int size = static_cast<int>(result.mixedList.size());
  // Swaps each position with a random one from i to the end; j may equal i, which leaves the entry
  // in place. Without this the missing parts would sit in the first slots.
  for (int i = 0; i < size; ++i) {
    const int j = engine::Random::Range(i, size);
    std::swap(result.mixedList[static_cast<size_t>(i)], result.mixedList[static_cast<size_t>(j)]);
  }
  return result;
}

void GChapter5Play::StartLevel(int levelID) {
  // The ID is recorded even when no scene is found, and OnSwitchLevel counts on from it.
  curLevelID = levelID;
  std::optional<LevelDataResult> data = GetDataByLevelID(levelID);
  GChapter5Scene* scene = mainUI ? mainUI->GetSceneManager() : nullptr;
  if (scene == nullptr) {
    engine::Log::Warning("[shapes] chapter 5: no map scene to start level " + std::to_string(levelID));
    return;
  }
  scene->StartLevel(levelID, std::move(data));
}

void GChapter5Play::OnSwitchLevel(OrvoFramework::EventHandlerBase&) {
  GChapter5Scene* scene = mainUI ? mainUI->GetSceneManager() : nullptr;
  if (scene == nullptr) return;
  // The end depends on how many level plays the scene lists, not on kLevels: with five entries,
  // finishing level 5 ends the chapter.
  if (curLevelID == scene->GetLvCount()) {
    StartRoutine(GameEnd());
  } else {
    StartLevel(curLevelID + 1);
  }
}

engine::Routine GChapter5Play::GameEnd() {
  engine::Log::Info("[shapes] chapter 5 done");
  engine::Routine end = ChapterEnd::Play<GChapter5CompleteEvent>(
      [this] {
        if (GChapter5Scene* scene = mainUI ? mainUI->GetSceneManager() : nullptr) scene->ShowSuccess();
      },
      GraphConstants::GChapter5EndVoice);
  co_await end;
}

}  // namespace orvo::shapes

namespace S = orvo::shapes;

ENGINE_REGISTER_TYPE(S::GChapter5Play, "GChapter5Play") {
  t.Base<OrvoFramework::UILogicBase>();
  t.Field("mainUI", &S::GChapter5Play::mainUI);
}
