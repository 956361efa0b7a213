/*
 * Steps the story through an ordered list of chapter templates and swaps the parts of the
 * excavator shown with them. Start asks for the current chapter and the one after it; NextState
 * then activates the one already loaded and asks for another, while LastState has to load the
 * earlier chapter anew. Loads answer through callbacks, so each kind of request carries a counter,
 * and an object whose number is no longer the latest is destroyed. Steps and callbacks share the
 * chapter index, the chapter references and the waiting flags.
 */
#include "subgames/excavator/story/CanvasMgr.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/TweenSystem.h"
#include "subgames/excavator/core/ExcavatorPathHelper.h"
#include "subgames/excavator/core/SceneMgr.h"
#include "subgames/excavator/rig/Player.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "subgames/excavator/story/AudioManager.h"
#include "subgames/kit/shellapi/OrvolandMiddleWare.h"

namespace orvo::excavator {

namespace {

void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (auto* o = object.get()) o->SetActive(shown);
}

// The reference is emptied along with the object, so later tests such as those on Car or
// CurPlayerBase find nothing there straight away.
void DestroyObject(engine::Ref<engine::SceneObject>& object) {
  if (auto* o = object.get()) engine::Object::Destroy(o);
  object = {};
}

void StopAudio() {
  if (auto* audio = AudioManager::Instance()) {
    audio->StopAll();
    audio->UnloadAllUsedAudioClip();
  }
}

}  // namespace

void CanvasMgr::Start() {
  // An instance that is not registered must not load a second set of chapters.
  if (!IsRegistered()) return;
  // The scene's own bucket serves until assembly chooses one.
  if (auto* player = Rig(); player && CurPlayerShovel) player->TakeBucket(CurPlayerShovel.get());
  // The record is set up before the refresh below reads it for the front arrow.
  RecordManager.Init();
  FirstEnter();
  RefreshLeftAndRightBtnActive(false);
}

void CanvasMgr::OnDestroy() {
  // Read before the base call, which may end the registration. An unregistered instance never set
  // up its record in Start, so it has none to release.
  const bool registered = IsRegistered();
  Singleton::OnDestroy();
  if (registered) RecordManager.Release();
}

// The number taken here is compared again on arrival: if two requests on one counter take 4 and 5,
// the object for 4 finds 5 and is destroyed. `token` points into the manager, so it is read only
// after `self` has shown that the manager still exists; the `this` held by the callers' callbacks
// relies on the same check. The index must already be in range.
void CanvasMgr::Request(int index, int* token, std::function<void(engine::SceneObject*)> arrived) {
  const int mine = ++*token;
  const std::string name = _stateCanvasLocation[static_cast<size_t>(index)];
  engine::Ref<CanvasMgr> self(this);
  kit::OrvolandMiddleWare::InstantiateSceneObjectAsync(
      ExcavatorPathHelper::GetMainStoryTemplatesPath(name),
      [self, token, mine, index, name, arrived = std::move(arrived)](engine::SceneObject* chapter) {
        CanvasMgr* mgr = self.get();
        if (mgr == nullptr || *token != mine) {
          if (chapter != nullptr) engine::Object::Destroy(chapter);
          return;
        }
        // A failed load that is still wanted is passed on as null, so that RequestNext can clear
        // its waiting state.
        if (chapter == nullptr) {
          engine::Log::Error("[excavator] chapter " + std::to_string(index) + " " + name + " did not load");
          arrived(nullptr);
          return;
        }
        chapter->SetParent(&mgr->object(), false);
        engine::Log::Info("[excavator] chapter " + std::to_string(index) + " " + name + " instantiated");
        arrived(chapter);
      });
}

// A chapter loaded ahead comes through here twice: first inactive, to be kept as _nextStory, then
// from NextState with `active` set, to become CurStory.
void CanvasMgr::Arrived(engine::SceneObject* chapter, int index, bool active) {
  chapter->SetActive(active);
  if (active) {
    CurStory = chapter;
    engine::Log::Info("[excavator] chapter " + std::to_string(index) + " activated");
  } else {
    _nextStory = chapter;
  }
}

void CanvasMgr::FirstEnter() {
  // With five chapters, 0 to 4 pass. A refused index loads nothing, not even the chapter after it.
  if (_curStateIndex < 0 || _curStateIndex >= ChapterCount()) {
    engine::Log::Error("[excavator] no chapter " + std::to_string(_curStateIndex) + " among " +
                       std::to_string(ChapterCount()));
    return;
  }
  const int index = _curStateIndex;
  Request(index, &currentToken_, [this, index](engine::SceneObject* chapter) {
    if (chapter != nullptr) Arrived(chapter, index, true);
  });
  RequestNext();
}

void CanvasMgr::RequestNext() {
  // Dropping the reference is enough: NextState has already taken the object over and LastState
  // has destroyed it. With three chapters, a current index of 1 asks for 2, while 2 gives 3 and
  // ends the loading.
  _nextStory = {};
  const int index = _curStateIndex + 1;
  if (index >= ChapterCount()) {
    nextLoading_ = false;
    return;
  }
  nextLoading_ = true;
  Request(index, &nextToken_, [this, index](engine::SceneObject* chapter) {
    nextLoading_ = false;
    if (chapter == nullptr) {
      // The flow stays on its chapter: nothing to step on to.
      stepWaiting_ = false;
      return;
    }
    Arrived(chapter, index, false);
    // The stored flag keeps the back arrow through this refresh after a step back, and keeps it
    // hidden after a step forward.
    RefreshLeftAndRightBtnActive(refreshLeft_);
    if (stepWaiting_) {
      // Cleared because the step starts another load, and a flag still set at that arrival would
      // step on again.
      stepWaiting_ = false;
      NextState(false);
    }
  });
}

void CanvasMgr::StopEverything() {
  StopAudio();
  StopAllRoutines();
  engine::tween::KillAllTweens(false);
}

// Moves on to the chapter loaded ahead. Calls made while it is still loading set one flag, so
// several of them add up to a single step.
void CanvasMgr::NextState(bool) {
  if (_curStateIndex >= ChapterCount() || IsLastProcedure()) return;
  if (!_nextStory) {
    // The following chapter is on its way: the step is taken when it arrives.
    if (nextLoading_) stepWaiting_ = true;
    return;
  }
  // Recorded before the index moves, so that the mark goes to the chapter being left.
  RecordManager.SetMainTaskSceneFinished(_curStateIndex, true);
  if (auto* story = CurStory.get()) {
    // Runs while the chapter's objects still exist. Only the behaviour that GetComponent returns
    // is tested, so that one has to implement IStateExit.
    if (auto* exit = dynamic_cast<IStateExit*>(story->GetComponent<engine::Behaviour>())) exit->ExitHandle();
    engine::Log::Info("[excavator] chapter " + std::to_string(_curStateIndex) + " destroyed");
  }
  DestroyObject(CurStory);
  // Comes before the next chapter is activated; later, it would cut off the sounds and tweens
  // which that chapter starts on activation.
  StopEverything();
  ++currentToken_;  // a chapter still coming from a step back is not shown any more
  ++_curStateIndex;
  engine::SceneObject* next = _nextStory.get();
  _nextStory = {};
  Arrived(next, _curStateIndex, true);
  ShowArrows(false, false);
  refreshLeft_ = false;
  RequestNext();
  if (auto* player = Rig()) player->Init();
}

// Goes back one chapter. The chapter being left stays CurStory until the earlier one arrives, and
// is then hidden and kept as _preStory. Audio stops even on the first chapter, where the step
// itself is refused.
void CanvasMgr::LastState(bool) {
  StopAudio();
  if (_curStateIndex <= 0) return;
  engine::tween::KillAllTweens(false);
  StopAllRoutines();
  engine::Ref<engine::SceneObject> left = CurStory;
  --_curStateIndex;
  ShowArrows(false, false);
  // The chapter loaded ahead would now be two ahead: the one after the new current chapter comes again.
  DestroyObject(_nextStory);
  stepWaiting_ = false;
  const int index = _curStateIndex;
  Request(index, &currentToken_, [this, left, index](engine::SceneObject* chapter) {
    if (chapter == nullptr) return;
    // At most one left chapter is kept: the one from the previous step back goes before this one
    // takes its place.
    DestroyObject(_preStory);
    _preStory = left;
    Show(left, false);
    Arrived(chapter, index, true);
    refreshLeft_ = true;
    RefreshLeftAndRightBtnActive(true);
  });
  RequestNext();
}

// With `stop` set, a chapter's end silences just the music and the chapter stays; otherwise it
// leads to the next one, except on the last chapter.
void CanvasMgr::EndAni(bool stop) {
  if (stop) {
    if (auto* audio = AudioManager::Instance()) audio->StopAudio(audio->BgmAudioSource.get());
    return;
  }
  if (!IsLastProcedure()) NextState(false);
}

void CanvasMgr::ShowArrows(bool front, bool back) {
  Show(_frontButton, front);
  Show(_backButton, back);
}

// The front arrow needs a finished chapter with another after it. The back arrow stays hidden at
// index 0 whatever the flag says.
void CanvasMgr::RefreshLeftAndRightBtnActive(bool refreshLeft) {
  ShowArrows(RecordManager.GetMainTaskSceneFinished(_curStateIndex) && !IsLastProcedure(),
             refreshLeft && _curStateIndex != 0);
}

Player* CanvasMgr::Rig() const {
  // The rig may be hidden, where a look-up does not find it.
  auto* rig = _player.get();
  auto* player = rig ? rig->GetComponent<Player>() : nullptr;
  return player ? player : Player::Instance();
}

void CanvasMgr::SetPlayerActive(bool baseActive, bool armActive, bool isLeft) {
  Show(_playerCanvas, baseActive);
  Show(_player, armActive);
  // The turn about the vertical axis is absolute, 0 or 180 degrees, so repeated calls do not add
  // up. It is set on a hidden rig too.
  if (auto* rig = _player.get()) rig->transform().SetEulerAngles(isLeft ? engine::Vec3{0, 0, 0} : engine::Vec3{0, 180, 0});
}

void CanvasMgr::ResetPlayerBase(int index) {
  if (CurPlayerBase) {
    DestroyObject(CurPlayerBase);
    kit::OrvolandMiddleWare::Unload();
  }
  // Counted before the range check, so that a refused index also cancels a bar still loading.
  const int mine = ++barToken_;
  if (index < 0 || index >= static_cast<int>(_playerBarsLocation.size())) {
    engine::Log::Error("[excavator] no player bar " + std::to_string(index) + " among " +
                       std::to_string(_playerBarsLocation.size()));
    return;
  }
  const std::string name = _playerBarsLocation[static_cast<size_t>(index)];
  engine::Ref<CanvasMgr> self(this);
  kit::OrvolandMiddleWare::InstantiateSceneObjectAsync(
      ExcavatorPathHelper::PlayerBarTemplatesPath(name), [self, mine, name](engine::SceneObject* bar) {
        CanvasMgr* mgr = self.get();
        // A bar asked for before the latest request would be a second bar on the canvas.
        if (mgr == nullptr || mgr->barToken_ != mine) {
          if (bar != nullptr) engine::Object::Destroy(bar);
          return;
        }
        if (bar == nullptr) {
          engine::Log::Error("[excavator] player bar " + name + " did not load");
          return;
        }
        // Placed by its anchors on the canvas, as the template lays it out.
        auto* rect = dynamic_cast<engine::ui::RectTransform*>(&bar->transform());
        // Read before the change of parent and written back after it, since SetParent may shift
        // the position.
        const engine::Vec2 anchored = rect ? rect->anchoredPosition() : engine::Vec2{0, 0};
        bar->SetParent(mgr->_playerCanvas.get(), false);
        if (rect != nullptr) rect->SetAnchoredPosition(anchored);
        bar->transform().SetLocalScale({1, 1, 1});
        bar->transform().SetAsFirstSibling();
        mgr->CurPlayerBase = bar;
        auto* lever = bar->transform().Find("GreenBtn");
        auto* button = lever ? lever->object().GetComponent<engine::ui::Button>() : nullptr;
        if (button == nullptr) engine::Log::Error("[excavator] player bar " + name + " has no GreenBtn button");
        // The canvas may be hidden (its lever not registered yet): its own component takes the lever.
        auto* control = mgr->_playerCanvas ? mgr->_playerCanvas->GetComponent<ControlButton>() : nullptr;
        if (control == nullptr) control = ControlButton::Instance();
        // A bar without the button hands on null, which replaces the lever of the bar before it.
        if (control != nullptr) control->GreenBtn = button;
      });
}

namespace {

// Swaps the rig's part of one kind for the variant `index`.
engine::SceneObject* SwapRigPart(const std::vector<std::shared_ptr<engine::TemplateAsset>>& variants, int index,
                                 engine::Ref<engine::SceneObject>& current, engine::SceneObject* rig,
                                 const char* kind) {
  // Checked before the current part is removed: with three variants, index 3 is refused and the
  // old part stays on the rig. The instantiation below comes after the removal, so its failure
  // leaves `current` empty.
  if (index < 0 || index >= static_cast<int>(variants.size()) || !variants[static_cast<size_t>(index)] || !rig) {
    engine::Log::Error(std::string("[excavator] no ") + kind + " " + std::to_string(index) + " for the rig");
    return nullptr;
  }
  if (current) {
    DestroyObject(current);
    kit::OrvolandMiddleWare::Unload();
  }
  std::string error;
  auto* part = engine::Instantiate(*variants[static_cast<size_t>(index)], rig, &error);
  if (part == nullptr) {
    engine::Log::Error(std::string("[excavator] ") + kind + " " + std::to_string(index) + " did not load: " + error);
    return nullptr;
  }
  part->SetActive(true);
  current = part;
  return part;
}

}  // namespace

void CanvasMgr::UpdatePlayerDownArm(int index) { SwapRigPart(_playerArms, index, CurPlayerArm, _player.get(), "arm"); }

// Unlike an arm, a new bucket is also handed to the rig's script, as Start does with the scene's
// own.
void CanvasMgr::UpdatePlayerBasket(int index) {
  auto* bucket = SwapRigPart(_playerShovels, index, CurPlayerShovel, _player.get(), "bucket");
  if (bucket == nullptr) return;
  if (auto* player = Rig()) player->TakeBucket(bucket);
}

void CanvasMgr::UpdateCar(engine::SceneObject* car) {
  // Passing the car already held keeps it; passing null destroys it and leaves none.
  if (Car && Car.get() != car) DestroyObject(Car);
  Car = car;
}

void CanvasMgr::ReturnStartScene() {
  if (auto* scenes = SceneMgr::Instance()) {
    scenes->ChangeScene("StartScene");
    scenes->SetLastSceneName("StartScene");
  }
}

}  // namespace orvo::excavator

ENGINE_REGISTER_TYPE(orvo::excavator::CanvasMgr, "CanvasMgr") {
  using C = orvo::excavator::CanvasMgr;
  t.Base<engine::Behaviour>();
  t.Field("_stateCanvasLocation", &C::_stateCanvasLocation);
  t.Field("_curStateIndex", &C::_curStateIndex);
  t.Field("_frontButton", &C::_frontButton);
  t.Field("_backButton", &C::_backButton);
  t.Field("_playerBarsLocation", &C::_playerBarsLocation);
  t.Field("_playerArms", &C::_playerArms);
  t.Field("_playerShovels", &C::_playerShovels);
  t.Field("_player", &C::_player);
  t.Field("_playerCanvas", &C::_playerCanvas);
  t.Field("CurPlayerArm", &C::CurPlayerArm);
  t.Field("CurPlayerShovel", &C::CurPlayerShovel);
  // Registered under the step's name but bound to the wrapper without arguments, as NextState
  // itself takes a bool; the same goes for LastState.
  t.Method("NextState", &C::OnFrontArrow);
  t.Method("LastState", &C::OnBackArrow);
  t.Method("ReturnStartScene", &C::ReturnStartScene);
}
