#pragma once
// One level of the strip puzzle: six pictures cut into left, middle and right strips, each column
// shuffled on its own; dropping a strip on another cell of its column swaps the two. When every row
// shows one picture the stars play and the play moves on.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "subgames/shapes/chapter4/GChapter4Items.h"

namespace engine::anim {
class SkeletonGraphic;
}

namespace orvo::shapes {

class GChapter4Play;

class GChapter4LevelPlay : public engine::Behaviour {
 public:
  static constexpr int kLevelCount = 2;
  static constexpr int kPictures = 6;
  using Table = std::array<std::array<const char*, kPictures>, kLevelCount>;
  static const Table LeftResources;
  static const Table MiddleResources;
  static const Table RightResources;
  static constexpr const char* kStarAnimation = "animation";

  std::vector<engine::Ref<GChapter4ResponseItem>> items;
  std::vector<engine::Ref<GChapter4DragItem>> dragItems;
  engine::Ref<GChapter4Play> play;
  std::vector<engine::Ref<engine::anim::SkeletonGraphic>> stars;
  engine::Ref<engine::SceneObject> dragRoot;
  int completedCount = 0;
  std::vector<GChapter4EleData> leftImgs;
  std::vector<GChapter4EleData> middleImgs;
  std::vector<GChapter4EleData> rightImgs;

  void GameStart(int level);
  // Hides every strip of the level but the one showing `uuid`.
  void StartDrag(const std::string& uuid);
  void StopDrag();
  GChapter4TriggerItem* GetTriggerItemByUUID(const std::string& uuid) const;
  GChapter4DragItem* GetDragItemByUUID(const std::string& uuid) const;
  void CheckCompleteAll();
  void CheckCompleteState();

  // Starts the clip once on the single-sound channel.
  void PlayClip(const char* address);

  int level() const { return level_; }
  // The picture number of a strip identity ("1_4_2" -> 4); -1 for a malformed one.
  static int PictureOf(const std::string& uuid);

 private:
  void InitList(int level);
  void SetMask(bool active) const;
  void LogLayout() const;
  void PlayStars();
  void OnStarComplete(size_t star);

  int level_ = 0;
  std::vector<int> starHandlers_;
};

}  // namespace orvo::shapes
