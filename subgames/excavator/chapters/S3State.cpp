/*
 * Runs a matching game in which shuffled buckets are dragged to their options. S3State::Update
 * picks the bucket under the pointer and has it draw a line to the pointer; on release
 * Bucket::JudgeEnd asks the site for the nearest option and lets the rig carry the bucket there.
 * JudgeAim then compares that option with the bucket's own target, and JudgeIE waits out the
 * spoken answer before JudgeContinue reopens the game or ends the chapter. IsReady is the shared
 * gate, closed from an accepted drop until JudgeContinue, and LastNums counts the buckets still to
 * be placed.
 */
#include "subgames/excavator/chapters/S3State.h"

#include <string>
#include <utility>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/LineRenderer.h"
#include "engine/ui/Material.h"
#include "engine/ui/SpriteRenderer.h"
#include "subgames/excavator/chapters/ChapterKit.h"
#include "subgames/excavator/rig/Player.h"
#include "subgames/excavator/story/AudioManager.h"
#include "subgames/excavator/story/CanvasMgr.h"
#include "subgames/excavator/story/FadeTool.h"

namespace orvo::excavator {

using chapter::PlaySound;

namespace {
constexpr float kVolume = 0.8f;
constexpr engine::Color kLineColor{0.923f, 0.293f, 0.293f, 0};
constexpr float kLineWidth = 0.1f;

engine::ui::SpriteRenderer* SpriteOf(const engine::Ref<engine::SceneObject>& object) {
  auto* o = object.get();
  return o ? o->GetComponent<engine::ui::SpriteRenderer>() : nullptr;
}

void PlayVoice(const char* clip) {
  if (auto* audio = AudioManager::Instance()) audio->PlayVoice(clip, 1, false, false);
}
}  // namespace

void S3State::Start() {
  if (!IsRegistered()) return;
  chapter::OpenSite(_stage, "orvo_game_screen_09", true, true, kMusic);
  IsReady = false;
  for (auto& cover : _covers) {
    // The covers stay transparent until ShowNums turns them white, so the buckets can be seen
    // first.
    if (auto* sprite = SpriteOf(cover)) sprite->color = {1, 1, 1, 0};
  }
  StartRoutine(ShowNums());
}

// Left by the back arrow the chapter is only hidden: what it raised to the scene's root goes off the
// screen with it.
void S3State::OnDisable() { chapter::HideStage(_stage, _buckets); }

void S3State::OnDestroy() {
  chapter::DropStage(_stage);
  Singleton<S3State>::OnDestroy();
}

// Swaps positions and list entries together, so each index keeps its place on the site while the
// bucket there changes. With A at x = 1 and B at x = 2, a swap puts B at 1 and A at 2, and the
// list becomes B, A.
void S3State::Shuffle() {
  const int count = static_cast<int>(_buckets.size());
  for (int i = 0; i < count; ++i) {
    // Drawing from i upward leaves the places already settled alone. The result is used as an
    // index, so this relies on Range excluding count.
    const int b = engine::Random::Range(i, count);
    auto* first = _buckets[static_cast<size_t>(i)].get();
    auto* second = _buckets[static_cast<size_t>(b)].get();
    if (first == nullptr || second == nullptr) continue;
    const engine::Vec3 at = first->transform().position();
    first->transform().SetPosition(second->transform().position());
    second->transform().SetPosition(at);
    for (auto* object : {first, second}) {
      // Taken after both moves, so it records the new place. A draw of b equal to i still writes
      // it, which gives an unmoved bucket its home too.
      if (auto* bucket = object->GetComponent<Bucket>()) bucket->OgPos = object->transform().position();
    }
    std::swap(_buckets[static_cast<size_t>(i)], _buckets[static_cast<size_t>(b)]);
  }
}

// Dragging opens 12 s after the start: 4 s for the glow, 5 s for the options and 3 s after the
// covers appear.
engine::Routine S3State::ShowNums() {
  PlayVoice(kOpening1);
  Shuffle();
  Shuffle();
  // Runs beside this routine: three blinks of 1 s each fit into the 4 s wait below.
  StartRoutine(MaterialShining(3));
  co_await engine::Seconds(4);
  for (size_t i = 0; i < 5 && i < _options.size(); ++i)
    FadeTool::SpriteRendererFadeInNOut(SpriteOf(_options[i]), 0.3f, 0.5f, 0, 1, 0.5f, 3);
  co_await engine::Seconds(5);
  PlayVoice(kOpening2);
  for (auto& cover : _covers) {
    auto* sprite = SpriteOf(cover);
    if (sprite == nullptr) continue;
    sprite->color = engine::Color::White();
    FadeTool::SpriteRendererFadeInNOut(sprite, 0.3f, 0.5f, 0.5f, 1, 0.5f, 8);
  }
  co_await engine::Seconds(3);
  IsReady = true;
  engine::Log::Info("[excavator] site 3: the buckets are covered, drag one to its number");
}

// One blink is half a second on and half a second off, and the keyword is always left off at the
// end. The material is looked up again after each wait, as it may have gone meanwhile.
engine::Routine S3State::MaterialShining(int times) {
  while (times > 0) {
    if (auto* m = _shiningMat.get()) m->EnableKeyword(kGlow);
    co_await engine::Seconds(0.5);
    if (auto* m = _shiningMat.get()) m->DisableKeyword(kGlow);
    co_await engine::Seconds(0.5);
    --times;
  }
}

void S3State::Update() {
  if (!IsRegistered()) return;
  // Stands before the IsReady test, so the key ends the chapter even during the opening or while a
  // bucket is being carried.
  if (engine::Input::GetKeyDown(kFinishKey)) {
    LastNums = 0;
    StartRoutine(JudgeContinue(0.1f));
  }
  if (!IsReady) return;
  const engine::Vec2 at = chapter::PointerWorld(engine::Camera::main());
  if (engine::Input::GetMouseButtonDown(0)) {
    auto* hit = engine::physics::Physics2D::OverlapPoint(at);
    // A press on empty ground or on something that isn't a bucket clears the drag, and the rest of
    // the frame is skipped.
    _dragging = hit ? hit->GetComponent<Bucket>() : nullptr;
  }
  auto* bucket = _dragging.get();
  if (bucket == nullptr) return;
  if (engine::Input::GetMouseButton(0)) {
    _endPos = {at.x, at.y, -1};
    bucket->DrawLine(_endPos, kLineColor, kLineWidth);
  }
  if (engine::Input::GetMouseButtonUp(0)) {
    _dragging = nullptr;
    // Judged at the last point stored while the button was held, which is also where the drawn
    // line ended.
    bucket->JudgeEnd(_endPos);
  }
}

// On a tie the earlier option wins, and a distance of exactly MaxDistance still counts. For
// distances 3, 1 and 1 the second option is returned if MaxDistance is at least 1; with no option
// in reach the result is null.
engine::SceneObject* S3State::JudgeEndPos(const engine::Vec3& endPos) const {
  engine::SceneObject* nearest = nullptr;
  float best = 0;
  for (const auto& option : _options) {
    auto* spot = option.get();
    if (spot == nullptr) continue;
    const float d = Distance(spot->transform().position(), endPos);
    if (nearest == nullptr || d < best) {
      nearest = spot;
      best = d;
    }
  }
  return nearest != nullptr && best <= MaxDistance ? nearest : nullptr;
}

// LastNums is read after the wait, not when the routine starts. Only a count other than 0 reopens
// dragging.
engine::Routine S3State::JudgeContinue(float time) {
  co_await engine::Seconds(time);
  engine::Log::Info("当前剩余" + std::to_string(LastNums));
  if (LastNums != 0) {
    IsReady = true;
  } else if (auto* canvas = CanvasMgr::Instance()) {
    canvas->EndAni(false);
  }
}

// Asks the rope itself instead of keeping a flag, so a rope under an inactive parent counts as
// hidden, as does a missing rig or rope.
bool S3State::IsShowRope() const {
  auto* rig = Player::Instance();
  auto* rope = rig ? rig->Rope.get() : nullptr;
  return rope != nullptr && rope->activeInHierarchy();
}

void S3State::SetIsShowRope(bool shown) {
  auto* rig = Player::Instance();
  if (auto* rope = rig ? rig->Rope.get() : nullptr) rope->SetActive(shown);
}

void Bucket::Awake() { _lineRenderer = GetComponent<engine::ui::LineRenderer>(); }

void Bucket::DrawLine(const engine::Vec3& endPos, const engine::Color& color, float width) {
  // Taken on first use: Awake may run before the template's components after it are added.
  if (!_lineRenderer) _lineRenderer = GetComponent<engine::ui::LineRenderer>();
  auto* line = _lineRenderer.get();
  if (line == nullptr) return;
  // Both points are world positions, so the line must not be placed relative to the bucket.
  line->useWorldSpace = true;
  line->startColor = line->endColor = color;
  line->startWidth = line->endWidth = width;
  line->SetPositions({transform().position(), endPos});
}

void Bucket::ClearLine() {
  if (auto* line = _lineRenderer.get()) line->SetPositionCount(0);
}

void Bucket::JudgeEnd(const engine::Vec3& endPos) {
  auto* site = S3State::Instance();
  if (site == nullptr || !site->IsReady) return;
  _curObj = site->JudgeEndPos(endPos);
  // Cleared before the miss is handled, so a drop out of reach leaves no line behind. IsReady is
  // still true then, and the child can try again at once.
  ClearLine();
  auto* spot = _curObj.get();
  if (spot == nullptr) return;
  // Closed while the rig carries the bucket and the answer is spoken, so no second bucket can be
  // dragged meanwhile.
  site->IsReady = false;
  engine::Log::Info("[excavator] site 3: " + object().name() + " dropped on " + spot->name());
  auto* rig = Player::Instance();
  if (rig == nullptr) {
    // Without the rig the bucket is judged where it was dropped, so the site still goes on.
    engine::Log::Error("[excavator] site 3: no rig to carry the bucket");
    JudgeAim();
    return;
  }
  engine::Ref<Bucket> self(this);
  rig->CatchBucket(
      &object(), spot,
      [self] {
        if (auto* bucket = self.get()) bucket->JudgeAim();
      },
      [](bool shown) {
        if (auto* state = S3State::Instance()) state->SetIsShowRope(shown);
      });
}

void Bucket::JudgeAim() {
  const bool right = _curObj && _curObj.get() == _aimObj.get();
  auto* site = S3State::Instance();
  if (right) {
    // Lowered before JudgeIE starts, so JudgeContinue sees the new count: the last bucket takes it
    // from 1 to 0 and the chapter ends.
    if (site != nullptr) --site->LastNums;
    PlaySound(S3State::kRightSound, kVolume);
    PlayVoice(S3State::kRightVoice);
    StartRoutine(JudgeIE(S3State::kRightVoice));
    // The number, the bucket's first child, is sorted one step above the bucket so that it stays
    // readable on it.
    if (auto* sprite = GetComponent<engine::ui::SpriteRenderer>()) sprite->sortingOrder = -2;
    auto* number = object().GetChild(0);
    if (auto* sprite = number ? number->GetComponent<engine::ui::SpriteRenderer>() : nullptr) sprite->sortingOrder = -1;
    // Placed for good: it can no longer be picked up.
    if (auto* collider = GetComponent<engine::physics::Collider2D>()) collider->SetEnabled(false);
  } else {
    PlaySound(S3State::kWrongSound, kVolume);
    PlayVoice(S3State::kWrongVoice);
    StartRoutine(JudgeIE(S3State::kWrongVoice));
    transform().SetLocalPosition(OgPos);
  }
  engine::Log::Info(std::string("[excavator] site 3: ") + object().name() + (right ? " is on its number" : " goes home"));
}

// The name is taken by value because the routine outlives the call: callers pass a literal, and a
// reference to the temporary string would dangle after the first suspension. Without an
// AudioManager the length is 0 and the game goes on without a pause.
engine::Routine Bucket::JudgeIE(std::string voiceName) {
  float length = 0;
  if (auto* audio = AudioManager::Instance()) co_await audio->GetAudioLength(voiceName, [&length](float l) { length = l; });
  if (auto* site = S3State::Instance()) site->StartRoutine(site->JudgeContinue(length));
}

}  // namespace orvo::excavator

// LastNums is registered with the references, so the scene data can set it. It must equal the
// number of buckets to place: each correct drop takes off one, and only exactly 0 ends the
// chapter.
ENGINE_REGISTER_TYPE(orvo::excavator::S3State, "S3State") {
  using C = orvo::excavator::S3State;
  t.Base<engine::Behaviour>();
  t.Field("_options", &C::_options);
  t.Field("_buckets", &C::_buckets);
  t.Field("_covers", &C::_covers);
  t.Field("_shiningMat", &C::_shiningMat);
  t.Field("_stage", &C::_stage);
  t.Field("LastNums", &C::LastNums);
}

ENGINE_REGISTER_TYPE(orvo::excavator::Bucket, "Bucket") {
  using C = orvo::excavator::Bucket;
  t.Base<engine::Behaviour>();
  t.Field("_aimObj", &C::_aimObj);
}
