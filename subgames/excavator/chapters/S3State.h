#pragma once
// The third building site, a memory game: numbered sand buckets are shuffled and shown, then covered.
// The child drags from a bucket to the material table's spot with its number; the rig carries it there.
// A bucket on its own spot stays; one on another spot goes home. All placed, the chapter ends.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "subgames/excavator/core/Singleton.h"

namespace engine::ui {
class LineRenderer;
class Material;
}  // namespace engine::ui

namespace orvo::excavator {

class Bucket;

class S3State : public Singleton<S3State> {
 public:
  static constexpr std::string_view kTypeName = "S3State";
  static constexpr const char* kMusic = "场景09：数沙桶_bgm";
  static constexpr const char* kOpening1 =
      "【人声】【开场播放1】小朋友，盖房子需要沙子，把装满沙子的蓝色沙桶全部都摆放到物料台上吧。_voice";
  static constexpr const char* kOpening2 =
      "【人声】【开场播放2】糟糕，沙桶被杂物挡住了，还记得沙桶上的数字吗，好好想一想，把正确数字的沙桶拖动到物料台上对应的数字位置吧。_voice";
  static constexpr const char* kRightSound = "沙桶摆放到上方正确位置时的音效_sound";
  static constexpr const char* kRightVoice = "（桶选对了）选对了，你真棒！_voice";
  static constexpr const char* kWrongSound = "沙桶摆放到上方错误位置时的音效_sound";
  static constexpr const char* kWrongVoice = "（桶选错了）不是这个，再想一想，换一个桶试试_voice";
  static constexpr const char* kGlow = "GLOW_ON";
  static constexpr const char* kFinishKey = "L";
  static constexpr float MaxDistance = 1.18f;

  std::vector<engine::Ref<engine::SceneObject>> _options;
  std::vector<engine::Ref<engine::SceneObject>> _buckets;
  std::vector<engine::Ref<engine::SceneObject>> _covers;
  std::shared_ptr<engine::ui::Material> _shiningMat;
  // The site's world objects, raised to the scene's root when the chapter starts.
  engine::Ref<engine::SceneObject> _stage;
  int LastNums = 5;
  bool IsReady = false;
  engine::Ref<Bucket> _dragging;
  engine::Vec3 _endPos{0, 0, -1};

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The spot nearest to endPos, if it lies within MaxDistance; else none.
  engine::SceneObject* JudgeEndPos(const engine::Vec3& endPos) const;
  engine::Routine JudgeContinue(float time);
  engine::Routine MaterialShining(int times);
  // The rig's rope, shown while it carries a bucket.
  bool IsShowRope() const;
  void SetIsShowRope(bool shown);

 private:
  engine::Routine ShowNums();
  void Shuffle();
};

class Bucket : public engine::Behaviour {
 public:
  static constexpr std::string_view kTypeName = "Bucket";
  engine::Vec3 OgPos{0, 0, 0};
  engine::Ref<engine::SceneObject> _curObj;
  engine::Ref<engine::SceneObject> _aimObj;

  void Awake() override;
  void DrawLine(const engine::Vec3& endPos, const engine::Color& color, float width);
  void JudgeEnd(const engine::Vec3& endPos);
  void JudgeAim();
  engine::Routine JudgeIE(std::string voiceName);

 private:
  void ClearLine();
  engine::Ref<engine::ui::LineRenderer> _lineRenderer;
};

}  // namespace orvo::excavator
