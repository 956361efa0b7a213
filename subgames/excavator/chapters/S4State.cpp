/*
 * Runs the fourth site as a chain in which each step opens the next. Init fills the pile and opens
 * the bucket tap; ClickBucket starts Pour, and EndPour switches the stage, after which
 * AfterSoundPlayIE opens the two wall taps. ClickCement and ClickBrick then work through
 * _bricksIndexList, the bricks still to lay, while bricks laid dry collect in _nocementBrickList.
 * An empty list starts CatDogAni, whose JudgeAllWEllDone either marks the site done or has
 * ResetBricks refill the list for another round. _isReady is lowered during a pour, a cement drop
 * and the closing chase, so taps cannot overlap them.
 */
#include "subgames/excavator/chapters/S4State.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/Cancellation.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/SpriteRenderer.h"
#include "subgames/excavator/chapters/ChapterKit.h"
#include "subgames/excavator/rig/Player.h"
#include "subgames/excavator/story/CanvasMgr.h"
#include "subgames/excavator/story/FadeTool.h"
#include "subgames/excavator/story/Helpers.h"
#include "subgames/excavator/story/ItmeEvent.h"

namespace orvo::excavator {

namespace tw = engine::tween;
using chapter::PlaySound;
using chapter::Show;

namespace {
constexpr float kVolume = 0.8f;
// The droplet starts this far above its place and falls for kDropTime. Taps are ignored during the
// fall, so a longer time also slows the laying.
constexpr float kDropHeight = 0.6f;
constexpr double kDropTime = 0.5;

void Play(const engine::Ref<engine::ui::ParticleSystem>& effect) {
  if (auto* e = effect.get()) {
    e->object().SetActive(true);
    e->Play();
  }
}

void SetJump(const engine::Ref<engine::anim::Animator>& animator, bool jump) {
  if (auto* a = animator.get()) a->SetBool(S4State::kJump, jump);
}

bool Contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}
}  // namespace

void S4State::Start() {
  if (!IsRegistered()) return;
  chapter::OpenSite(_stage, "orvo_game_screen_10", true, true, kMusic);
  _init = Init(engine::CancelOnDestroy(this));
}

// Left by the back arrow the chapter is only hidden: what it raised to the scene's root goes off the
// screen with it.
void S4State::OnDisable() { chapter::HideStage(_stage, _buckets); }

// The override replaces the base version, so the singleton's own clean-up runs only through the
// explicit call at the end.
void S4State::OnDestroy() {
  chapter::DropStage(_stage);
  Singleton<S4State>::OnDestroy();
}

// Gives null for an index outside the list, which curcementIndex reaches after the last place (15
// with a full wall), so callers check the result.
engine::SceneObject* S4State::Place(int index) const {
  return index >= 0 && static_cast<size_t>(index) < _bricksTips.size() ? _bricksTips[static_cast<size_t>(index)].get() : nullptr;
}

// The cement blob is the first child of its place. Whether it is active is the only record that
// the place has cement: ClickCement shows it, ClickBrick reads it and ResetBricks hides it.
engine::SceneObject* S4State::Cement(int index) const {
  auto* place = Place(index);
  return place != nullptr ? place->GetChild(0) : nullptr;
}

engine::SceneObject* S4State::BrickAt(int index) const {
  return index >= 0 && static_cast<size_t>(index) < _bricks.size() ? _bricks[static_cast<size_t>(index)].get() : nullptr;
}

// The tip is positioned in screen coordinates, hence the conversion from the world point. Without
// a main camera it still opens, at the position it already has.
void S4State::TipAt(engine::Vec3 world, float seconds) {
  auto* tip = ActionTip::Instance();
  if (tip == nullptr) return;
  if (auto* camera = engine::Camera::main()) tip->transform().SetPosition(camera->WorldToScreenPoint(world));
  tip->OpenTip(seconds);
}

// Binds a tap area to a member function. The callback holds a Ref and looks the site up again at
// each tap, so a tap that comes after the site is gone does nothing.
void S4State::Register(const engine::Ref<ItmeEvent>& area, void (S4State::*handler)(engine::ui::PointerEventData&),
                       const char* what) {
  auto* event = area.get();
  if (event == nullptr) {
    engine::Log::Error(std::string("[excavator] site 4: no tap area on the ") + what);
    return;
  }
  engine::Ref<S4State> self(this);
  event->RegiestItemEvent(
      [self, handler](engine::ui::PointerEventData& data) {
        if (auto* state = self.get()) (state->*handler)(data);
      },
      ItmeEvent::Kind::PointerClick);
}

// Sets up the pile and the laying order, then waits a second after the voice starts before it
// accepts taps.
engine::Task<> S4State::Init(engine::CancellationToken token) {
  (void)token;
  for (int i = 0; i < S4Points::kBricks; ++i) {
    if (auto* brick = BrickAt(i)) {
      // BrickOgPos runs from the top of the pile to its bottom, so laying bricks in index order
      // takes them off the top.
      brick->transform().SetLocalPosition(S4Points::BrickOgPos[static_cast<size_t>(i)]);
      brick->transform().SetLocalScale({1, 1, 1});
    }
  }
  for (auto& place : _bricksTips) Show(place, false);
  if (_bricks.size() != S4Points::kBricks || _bricksTips.size() != S4Points::kBricks)
    engine::Log::Error("[excavator] site 4: no full wall: " + std::to_string(_bricks.size()) + " bricks, " +
                       std::to_string(_bricksTips.size()) + " places");
  // The order 0 to 14 is also the building order: 0-3 are the lowest course, 4-8 the middle one
  // and 9-14 the top one. The limits 3 and 8 in the methods below rest on this numbering.
  for (int i = 0; i < S4Points::kBricks; ++i) _bricksIndexList.push_back(i);
  chapter::PlayVoice(kOpening);
  co_await engine::RealSeconds(1);
  try {
    _isReady = true;
    // The tip goes over the parent of the first bucket, which stands for the table. With no bucket
    // or no parent the tip is left out and the tap is still registered.
    auto* bucket = _buckets.empty() ? nullptr : _buckets[0].get();
    auto* table = bucket ? bucket->transform().parent() : nullptr;
    if (table != nullptr) TipAt(table->position(), 2);
    Register(_bucketEvent, &S4State::ClickBucket, "bucket");
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[excavator] site 4: the set-up failed: ") + e.what());
  }
}

// Accepts one tap per pour: _isReady drops here and comes back in EndPour, so a second tap cannot
// start another pour over the running one.
void S4State::ClickBucket(engine::ui::PointerEventData&) {
  if (!_isReady || _curStage != Stage::Bucket) return;
  if (_curBucketIndex < 0 || static_cast<size_t>(_curBucketIndex) >= _buckets.size() || !_buckets[static_cast<size_t>(_curBucketIndex)]) {
    engine::Log::Error("[excavator] site 4: no bucket " + std::to_string(_curBucketIndex));
    return;
  }
  _isReady = false;
  engine::Log::Info("[excavator] site 4: pour bucket " + std::to_string(_curBucketIndex));
  _pour = Pour(_buckets[static_cast<size_t>(_curBucketIndex)], engine::CancelOnDestroy(this));
}

// Carries the bucket to the pouring point, tips it, waits and hands over to EndPour. The bucket is
// looked up again after the waits because it may be destroyed while the coroutine is suspended.
engine::Task<> S4State::Pour(engine::Ref<engine::SceneObject> bucket, engine::CancellationToken token) {
  (void)token;
  engine::Ref<Player> rig(Player::Instance());
  auto showRope = [&rig](bool shown) {
    if (auto* rope = rig ? rig->Rope.get() : nullptr) rope->SetActive(shown);
  };
  if (!rig) {
    // Without the rig the bucket pours where it stands, so the site still goes on.
    engine::Log::Error("[excavator] site 4: no rig to carry the bucket");
  } else {
    // First the rig goes to the bucket at BucketOffset from it; the rope appears only once it has
    // arrived.
    co_await engine::Until(tw::WaitForCompletion(
        rig->MoveToAim(bucket->transform().position() + S4Points::BucketOffset, 1, {}, {})));
    showRope(true);
    if (auto* b = bucket.get(); b && rig) {
      // The bucket is not attached to the rig; two moves of 2 s run side by side instead. The
      // rig's goal is the bucket's goal plus the same offset, (5.7 + 2.3, 3.85 + 4.4) = (8, 8.25),
      // so change both times and both goals together.
      tw::Move(b->transform(), S4Points::BucketAimPos, 2);
      co_await engine::Until(tw::WaitForCompletion(rig->MoveToAim(S4Points::BucketAimPos + S4Points::BucketOffset, 2, {}, {})));
    }
    showRope(false);
  }
  auto* b = bucket.get();
  if (b == nullptr) co_return;
  try {
    Play(_pourEffect);
    PlaySound(kPourSound, kVolume);
    b->transform().SetLocalEulerAngles(S4Points::BucketAimRot);
    // The bucket's first child is its sand, hidden as the bucket tips so that it looks empty.
    if (auto* sand = b->GetChild(0)) sand->SetActive(false);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[excavator] site 4: the pour failed: ") + e.what());
  }
  co_await engine::RealSeconds(3);
  try {
    EndPour(bucket.get());
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[excavator] site 4: the pour failed: ") + e.what());
  }
}

// Accepts a null bucket, so the stage still moves on if the bucket vanished during the wait.
void S4State::EndPour(engine::SceneObject* bucket) {
  if (bucket != nullptr) bucket->SetActive(false);
  if (auto* rig = Player::Instance()) {
    engine::Ref<Player> player(rig);
    rig->ReturnOgPos(1, [player] {
      if (auto* p = player.get()) p->StopArmMoveAudio();
    });
  }
  // The index starts at 4 by default, so with five buckets 4 + 1 equals the size and the first
  // pour already ends the stage. From a lower index each pour moves on by one bucket until the
  // last.
  if (static_cast<size_t>(_curBucketIndex) + 1 == _buckets.size()) {
    _curStage = Stage::Brick;
    engine::Log::Info("桶结束");
    Play(_bucketDoneEffect);
    Show(_noSandCement, false);
    Show(_sandCement, true);
    engine::Ref<S4State> self(this);
    // The end of the magic sound opens the wall. Without an audio manager that callback would
    // never come, so the next step is called directly.
    if (auto* audio = AudioManager::Instance()) {
      audio->PlaySound(kMagicSound, kVolume, false, {}, [self] {
        if (auto* state = self.get()) state->PlaySoundCompleted();
      });
    } else {
      PlaySoundCompleted();
    }
  } else {
    ++_curBucketIndex;
  }
  // In the brick stage this alone opens nothing: the bucket tap is stopped by _curStage, and the
  // two piles are not registered until AfterSoundPlayIE.
  _isReady = true;
}

void S4State::PlaySoundCompleted() { StartRoutine(AfterSoundPlayIE()); }

// Shows the places and registers both piles half a second after the sound, so no cement or brick
// can be placed before the wall's outline is visible.
engine::Routine S4State::AfterSoundPlayIE() {
  co_await engine::Seconds(0.5);
  for (auto& place : _bricksTips) Show(place, true);
  chapter::PlayVoice(kWallVoice);
  if (auto* place = Place(6)) TipAt(place->transform().position(), 3);
  Register(_brickEvent, &S4State::ClickBrick, "brick pile");
  Register(_cementEvent, &S4State::ClickCement, "cement pile");
  engine::Log::Info("[excavator] site 4: the wall can be laid");
}

// Drops cement on place curcementIndex and moves the index on. Cement may run ahead of the bricks
// within a course but not into the next one: with places 0-3 cemented and only two bricks laid,
// the index is 4 and the tap is ignored.
void S4State::ClickCement(engine::ui::PointerEventData&) {
  if (!_isReady || _curStage != Stage::Brick) return;
  // A course takes cement only once the course below it is laid.
  if (!firstFloorDone && curcementIndex > 3) return;
  if (!secondFloorDone && curcementIndex > 8) return;
  if (!thirdFloorDone && curcementIndex >= S4Points::kBricks) return;
  auto* place = Place(curcementIndex);
  if (place == nullptr) return;
  _isReady = false;
  const int index = curcementIndex;
  engine::Log::Info("[excavator] site 4: cement on place " + std::to_string(index));
  engine::Ref<S4State> self(this);
  // The blob is looked up now because curcementIndex moves on below, before the drop lands and the
  // callback shows it.
  engine::Ref<engine::SceneObject> blob(Cement(index));
  auto done = [self, blob] {
    auto* state = self.get();
    if (state == nullptr) return;
    // Taps return only when the blob is shown, so a brick cannot be laid during the fall and be
    // judged dry although its cement is on the way.
    state->_isReady = true;
    Show(state->_cementDroplet, false);
    Show(blob, true);
  };
  const engine::Vec3 at = place->transform().position();
  PlaySound(kDropSound, kVolume);
  if (auto* drop = _cementDroplet.get()) {
    drop->transform().SetPosition({at.x, at.y + kDropHeight, at.z});
    drop->SetActive(true);
    tw::MoveY(drop->transform(), at.y, kDropTime).SetEase(tw::Ease::Linear).OnComplete(done);
  } else {
    engine::Log::Error("[excavator] site 4: no cement droplet");
    done();
  }
  if (curcementIndex == S4Points::kBricks - 1) {
    curcementIndex = S4Points::kBricks;
    return;
  }
  // The next place comes from the list, not from adding one, because a repair round has gaps: with
  // 0, 4, 5, 9, 10, 11 to lay, cement goes from 0 to 4.
  const auto it = std::find(_bricksIndexList.begin(), _bricksIndexList.end(), curcementIndex);
  if (it != _bricksIndexList.end() && it + 1 != _bricksIndexList.end()) curcementIndex = *(it + 1);
}

// Lays the brick at the front of the list. A missing blob does not stop it; the brick goes into
// place all the same and is only noted for JudgeAllWEllDone.
void S4State::ClickBrick(engine::ui::PointerEventData&) {
  if (!_isReady || _curStage != Stage::Brick || curbrickIndex > S4Points::kBricks - 1 || _bricksIndexList.empty()) return;
  PlaySound(kBrickSound, kVolume);
  if (auto* brick = BrickAt(curbrickIndex)) brick->transform().SetLocalPosition(S4Points::BrickAimPos[static_cast<size_t>(curbrickIndex)]);
  auto* blob = Cement(curbrickIndex);
  const bool cemented = blob != nullptr && blob->activeSelf();
  engine::Log::Info("[excavator] site 4: brick " + std::to_string(curbrickIndex) + (cemented ? " laid" : " laid without cement"));
  if (!cemented) _nocementBrickList.push_back(_bricksIndexList.front());
  _bricksIndexList.erase(_bricksIndexList.begin());
  if (_bricksIndexList.empty()) {
    // Taps stay off from the last brick until the chase has judged the wall and the cat has run
    // out of the picture.
    _isReady = false;
    thirdFloorDone = true;
    ++curbrickIndex;
    CatDogAni();
    return;
  }
  const int next = _bricksIndexList.front();
  curbrickIndex = next;
  // Cement never falls behind the bricks. If brick 0 is laid dry, cement moves from 0 to 1 and
  // place 0 can get none until the wall has been judged.
  if (curcementIndex < next) curcementIndex = next;
  // A course counts as done when the next brick lies above it. This also holds for repair rounds
  // that skip bricks: after 2 comes 6, and 6 >= 4 opens the middle course.
  if (next >= 4) firstFloorDone = true;
  if (next > 8) secondFloorDone = true;
}

// Sends both animals across and judges the wall as the cat jumps off it, 2.8 s in (2 + 0.6 + 0.2).
// The finish step follows at 5.3 s and reads the _isDone that the judging set, so that order must
// stay. Earlier runs are killed first, so two chases never move the same animals.
void S4State::CatDogAni() {
  _runSeq.Kill();
  _dogTweener.Kill();
  auto* cat = _catAni ? &_catAni->object() : nullptr;
  auto* dog = _dogAni ? &_dogAni->object() : nullptr;
  PlaySound(kChaseSound, kVolume);
  engine::Log::Info("[excavator] site 4: the dog chases the cat");
  if (dog != nullptr) {
    dog->transform().SetPosition({31.1f, -0.57f, 0});
    _dogTweener = tw::MoveX(dog->transform(), -24, 8).SetEase(tw::Ease::Linear);
  }
  engine::Ref<S4State> self(this);
  auto finish = [self] {
    auto* state = self.get();
    if (state == nullptr) return;
    // The wall fell: the bricks are already back on the pile, and the child may tap again.
    if (!state->_isDone) {
      state->_isReady = true;
      return;
    }
    Play(state->_brickDoneEffect);
    PlaySound(kHouseSound, kVolume);
    if (auto* house = state->_doneHouse.get()) {
      if (auto* sprite = house->GetComponent<engine::ui::SpriteRenderer>()) FadeTool::SpriteAlpha(*sprite, 1, 1);
    }
    auto& end = tw::CreateSequence(state);
    end.AppendInterval(2);
    end.AppendCallback([] {
      if (auto* canvas = CanvasMgr::Instance()) canvas->EndAni(false);
    });
  };
  if (cat == nullptr) {
    // Without the cat the wall is judged at once.
    engine::Log::Error("[excavator] site 4: no cat");
    JudgeAllWEllDone();
    finish();
    return;
  }
  auto& t = cat->transform();
  t.SetPosition({24, -0.57f, 0});
  auto& run = tw::CreateSequence(this);
  run.Append(tw::MoveX(t, 2.75f, 2).SetEase(tw::Ease::Linear));
  engine::Ref<engine::SceneObject> runner(cat);
  auto tilt = [runner](float z) {
    return [runner, z] {
      if (auto* c = runner.get()) c->transform().SetLocalEulerAngles({0, 0, z});
    };
  };
  run.AppendCallback(tilt(-45));
  run.Append(tw::Move(t, {-1.8f, 4.1f, 0}, 0.6).SetEase(tw::Ease::Linear));
  run.AppendCallback(tilt(0));
  run.Append(tw::Move(t, {-5.14f, 5.17f, 0}, 0.2).SetEase(tw::Ease::Linear));
  run.AppendCallback([self] {
    if (auto* state = self.get()) {
      SetJump(state->_catAni, true);
      state->JudgeAllWEllDone();
    }
  });
  run.Append(tw::Move(t, {-10.57f, -0.57f, 0}, 0.5).SetEase(tw::Ease::Linear));
  run.AppendCallback([self] {
    if (auto* state = self.get()) SetJump(state->_catAni, false);
  });
  run.Append(tw::MoveX(t, -24, 2));
  run.AppendCallback(finish);
  _runSeq = run;
}

// With no dry brick the site is done. Otherwise the dry bricks and those above them fall and are
// queued again.
void S4State::JudgeAllWEllDone() {
  if (_nocementBrickList.empty()) {
    engine::Log::Info("well done");
    _isDone = true;
    return;
  }
  PlaySound(kFallSound, kVolume);
  std::vector<int> fallen;
  // A brick without cement brings down the bricks it carries in the courses above.
  auto knock = [&](int index) {
    if (Contains(_nocementBrickList, index) || Contains(fallen, index)) return;
    if (auto* brick = BrickAt(index)) brick->SetActive(false);
    fallen.push_back(index);
  };
  for (const int c : _nocementBrickList) {
    engine::Log::Info("before:" + std::to_string(c));
    if (auto* brick = BrickAt(c)) brick->SetActive(false);
    if (c <= 3) {
      firstFloorDone = secondFloorDone = thirdFloorDone = false;
      // Each brick rests across two below it, so the damage widens upwards: brick 1 brings down 5
      // and 6, then 10, 11 and 12. From the middle course, brick 4 brings down 9 and 10.
      for (const int above : {c + 4, c + 5, c + 9, c + 10, c + 11}) knock(above);
    } else if (c <= 8) {
      secondFloorDone = thirdFloorDone = false;
      for (const int above : {c + 5, c + 6}) knock(above);
    } else {
      thirdFloorDone = false;
    }
  }
  for (const int f : fallen) engine::Log::Info("add:" + std::to_string(f));
  _nocementBrickList.insert(_nocementBrickList.end(), fallen.begin(), fallen.end());
  // Ascending order puts lower courses first, so the repair is built from the bottom up as the
  // course checks require.
  std::sort(_nocementBrickList.begin(), _nocementBrickList.end());
  _nocementBrickList.erase(std::unique(_nocementBrickList.begin(), _nocementBrickList.end()), _nocementBrickList.end());
  ResetBricks();
}

// Refills the laying order and returns those bricks to the pile. Their cement is hidden too, so
// bricks that had cement but were knocked down need it again.
void S4State::ResetBricks() {
  _bricksIndexList.insert(_bricksIndexList.end(), _nocementBrickList.begin(), _nocementBrickList.end());
  _nocementBrickList.clear();
  const int n = static_cast<int>(_bricksIndexList.size());
  for (int k = 0; k < n; ++k) {
    const int b = _bricksIndexList[static_cast<size_t>(k)];
    Show(Cement(b), false);
    if (auto* brick = BrickAt(b)) {
      brick->SetActive(true);
      // The n bricks take the last n spots, the bottom of the pile. With six bricks the first gets
      // spot 15 - 6 + 0 = 9 and the last spot 14, so the first one to lay is again on top.
      const int pile = std::clamp(S4Points::kBricks - n + k, 0, S4Points::kBricks - 1);
      brick->transform().SetLocalPosition(S4Points::BrickOgPos[static_cast<size_t>(pile)]);
    }
  }
  if (!_bricksIndexList.empty()) curbrickIndex = curcementIndex = _bricksIndexList.front();
}

// The key starts the chase at any stage. If no dry brick is noted at that moment, the judging
// marks the site done and the chapter ends.
void S4State::Update() {
  if (!IsRegistered()) return;
  if (engine::Input::GetKeyDown(kChaseKey)) CatDogAni();
}

}  // namespace orvo::excavator

// The three indexes are registered beside the object references, while run state such as _isReady
// and the course flags is not.
ENGINE_REGISTER_TYPE(orvo::excavator::S4State, "S4State") {
  using C = orvo::excavator::S4State;
  t.Base<engine::Behaviour>();
  t.Field("_bricksTips", &C::_bricksTips);
  t.Field("_doneHouse", &C::_doneHouse);
  t.Field("_bricks", &C::_bricks);
  t.Field("_buckets", &C::_buckets);
  t.Field("_cementDroplet", &C::_cementDroplet);
  t.Field("_noSandCement", &C::_noSandCement);
  t.Field("_sandCement", &C::_sandCement);
  t.Field("_bucketEvent", &C::_bucketEvent);
  t.Field("_brickEvent", &C::_brickEvent);
  t.Field("_cementEvent", &C::_cementEvent);
  t.Field("_pourEffect", &C::_pourEffect);
  t.Field("_bucketDoneEffect", &C::_bucketDoneEffect);
  t.Field("_brickDoneEffect", &C::_brickDoneEffect);
  t.Field("_catAni", &C::_catAni);
  t.Field("_dogAni", &C::_dogAni);
  t.Field("_stage", &C::_stage);
  t.Field("_curBucketIndex", &C::_curBucketIndex);
  t.Field("curbrickIndex", &C::curbrickIndex);
  t.Field("curcementIndex", &C::curcementIndex);
}

ENGINE_REGISTER_TYPE(orvo::excavator::Brick, "Brick") {
  t.Base<engine::Behaviour>();
}
