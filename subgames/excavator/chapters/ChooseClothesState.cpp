/*
 * Runs the dressing chapter, where garments are dragged from a panel onto the driver, one body
 * part at a time. Init resets the limbs, deals each panel's garments to shuffled places and opens
 * the first panel through NextPanel. A ClothItem dropped on its limb shows its picture there, and
 * its WaitEnd routine waits out the voice clip, then either calls NextPanel or puts the bare limb
 * back. _curLimbIndex picks both the panel and the limb, so the two lists must match in order, and
 * m_isReady blocks dragging while an answer plays. After the last panel WalkOff ends the chapter.
 */
#include "subgames/excavator/chapters/ChooseClothesState.h"

#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Renderer.h"
#include "subgames/excavator/chapters/ChapterKit.h"
#include "subgames/excavator/core/ConnectMgr.h"
#include "subgames/excavator/story/AudioManager.h"
#include "subgames/excavator/story/CanvasMgr.h"

namespace orvo::excavator {

using chapter::Show;

namespace {

// In front of its siblings: a world picture by its drawing layer or order, a UI picture by its place.
void BringForward(engine::SceneObject& object, const char* layer, int order) {
  // A UI picture has no order to lower, so order 0 without a layer leaves it where it is; a world
  // picture goes back to order 0.
  if (auto* renderer = object.GetComponent<engine::ui::Renderer>()) {
    if (layer != nullptr) renderer->sortingLayerName = layer;
    renderer->sortingOrder = order;
  } else if (order > 0 || layer != nullptr) {
    object.transform().SetAsLastSibling();
  }
}

}  // namespace

void ChooseClothesState::Start() {
  if (!IsRegistered()) return;
  if (auto* connect = ConnectMgr::Instance()) connect->PostGameNode("orvo_game_screen_04");
  if (auto* audio = AudioManager::Instance()) {
    audio->PlayBGM(kMusic, 0.8f, true);
    audio->PlayVoice(kOpening, 1, false, false);
  }
  Init();
}

// The first door picture is the open one and the second the closed one, so exactly one of them is
// asked to show.
void ChooseClothesState::SetIsOpen(bool open) {
  _isOpen = open;
  if (_doorsSprites.size() > 0) Show(_doorsSprites[0], open);
  if (_doorsSprites.size() > 1) Show(_doorsSprites[1], !open);
}

// Only swaps entries, so the result is always a permutation and no two garments share a place. If
// the first draw for i = 0 is 2, the order becomes 2, 1, 0, 3. The drawn index must stay below 4.
std::array<int, 4> ChooseClothesState::Shuffle() {
  std::array<int, 4> order{0, 1, 2, 3};
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < 4; ++i) std::swap(order[i], order[engine::Random::Range(i, 4)]);
  }
  return order;
}

void ChooseClothesState::Init() {
  m_isReady = true;
  // InitCurLimb works on _curLimbIndex, so the loop borrows it to reset each limb; it is set to -1
  // below before the first NextPanel.
  for (size_t i = 0; i < _limb.size(); ++i) {
    _curLimbIndex = static_cast<int>(i);
    InitCurLimb();
  }
  for (auto& panel : _panels) Show(panel, false);
  for (auto& panel : _panels) {
    auto* p = panel.get();
    if (p == nullptr) continue;
    const auto order = Shuffle();
    for (size_t j = 0; j < 4 && j < p->transform().childCount(); ++j) {
      auto& garment = p->transform().GetChild(j)->object();
      auto* item = garment.GetComponent<ClothItem>();
      // A garment worn as a right answer was made transparent in WaitEnd, so its colour is
      // restored here.
      if (auto* image = garment.GetComponent<engine::ui::Image>()) image->color = engine::Color::White();
      const engine::Vec3 place = _ogPos[static_cast<size_t>(order[j])];
      garment.transform().SetLocalPosition(place);
      // MouseUp sends the garment back to m_ogPos, so this must be the shuffled place and not the
      // template's.
      if (item != nullptr) item->m_ogPos = place;
    }
  }
  _curLimbIndex = -1;
  NextPanel();
}

// The size is cast to int before 1 is taken off, so that an empty list gives -1 and goes straight
// to WalkOff. With four panels the index runs from 0 to 3 and the next call walks off.
void ChooseClothesState::NextPanel() {
  if (_curLimbIndex < static_cast<int>(_panels.size()) - 1) {
    StartRoutine(Doors());
    ++_curLimbIndex;
    Show(_curShowPanel, false);
    _curShowPanel = _panels[static_cast<size_t>(_curLimbIndex)];
    Show(_curShowPanel, true);
    engine::Log::Info("[excavator] clothes: part " + std::to_string(_curLimbIndex));
    return;
  }
  WalkOff();
}

engine::Routine ChooseClothesState::Doors() {
  SetIsOpen(false);
  co_await engine::Seconds(0.5);
  SetIsOpen(true);
}

// The seated driver is swapped for the walking one and the chair is brought forward. The chapter
// ends when the walk does, or at once if there is no walker to wait for.
void ChooseClothesState::WalkOff() {
  engine::Log::Info("[excavator] clothes: every part dressed, the driver walks off");
  Show(_man, false);
  Show(_manWalk, true);
  if (auto* chair = _chair.get()) BringForward(*chair, "UI", 0);
  engine::Ref<ChooseClothesState> self(this);
  if (auto* audio = AudioManager::Instance()) {
    audio->PlaySound(kSteps, 0.8f, true, [self](engine::audio::AudioSource* source) {
      if (auto* chapter = self.get()) chapter->walkSound_ = source;
    });
  }
  auto* walker = _manWalk.get();
  if (walker == nullptr) {
    engine::Log::Error("[excavator] clothes: no walking driver");
    if (auto* canvas = CanvasMgr::Instance()) canvas->EndAni(false);
    return;
  }
  engine::tween::LocalMoveX(walker->transform(), kWalkEndX, kWalkSeconds).OnComplete([self] {
    auto* chapter = self.get();
    if (chapter == nullptr) return;
    if (auto* audio = AudioManager::Instance(); audio && chapter->walkSound_) audio->StopAudio(chapter->walkSound_.get());
    if (auto* canvas = CanvasMgr::Instance()) canvas->EndAni(false);
  });
}

// Takes off whatever MouseUp put on the current limb, restoring both picture and position. An
// index of -1 casts to a huge value, but the sign test returns before it is used.
void ChooseClothesState::InitCurLimb() {
  const auto index = static_cast<size_t>(_curLimbIndex);
  if (_curLimbIndex < 0 || index >= _limb.size() || !_limb[index]) return;
  auto* limb = _limb[index].get();
  if (index < _ogSprites.size()) limb->sprite = _ogSprites[index];
  if (index < _limbOgPos.size()) limb->transform().SetLocalPosition(_limbOgPos[index]);
}

void ChooseClothesState::SetPar(bool shown) {
  const auto index = static_cast<size_t>(_curLimbIndex);
  if (_curLimbIndex < 0 || index >= _limb.size() || !_limb[index]) return;
  if (auto* par = _limb[index]->transform().Find("par")) par->object().SetActive(shown);
}

void ChooseClothesState::ShowPar() { SetPar(true); }
void ChooseClothesState::HidePar() { SetPar(false); }

void ClothItem::SetDrawOrder(int order) { BringForward(object(), nullptr, order); }

void ClothItem::MouseDown() { SetDrawOrder(1); }

void ClothItem::MouseDrag(const engine::ui::PointerEventData& eventData) {
  auto* chapter = ChooseClothesState::Instance();
  if (chapter == nullptr || !chapter->m_isReady) return;
  engine::Vec3 at{eventData.position.x, eventData.position.y, 0};
  if (auto* camera = eventData.pressEventCamera.get()) {
    // The depth is the camera's distance from the z = 0 plane: a camera at z -10 gives 10. Without
    // a press camera the screen position is used as it is.
    at = camera->ScreenToWorldPoint({eventData.position.x, eventData.position.y, -camera->transform().position().z});
  }
  transform().SetPosition({at.x, at.y, 0});
}

// A right and a wrong garment are both put on the limb; WaitEnd later undoes the wrong one. The
// limb shows the garment's picture, so the garment itself returns to its place in either case, as
// it does after a miss.
void ClothItem::MouseUp() {
  SetDrawOrder(0);
  engine::Log::Info(std::string("_isTrigger") + (_isTrigger ? "True" : "False"));
  auto* chapter = ChooseClothesState::Instance();
  if (_isTrigger && chapter != nullptr) {
    chapter->m_isReady = false;
    if (auto* aim = _aim.get()) {
      aim->sprite = m_showSprite;
      aim->transform().SetLocalPosition(_showPos);
    }
    engine::Log::Info(std::string("[excavator] clothes: ") + (_rightAnswer ? "right" : "wrong") + " garment " +
                      object().name() + " on part " + std::to_string(chapter->_curLimbIndex));
    if (auto* audio = AudioManager::Instance()) {
      audio->PlaySound(_rightAnswer ? kRightSound : kWrongSound, 0.8f, false);
      audio->PlayVoice(_audioName, 1, false, false);
    }
    StartRoutine(WaitEnd());
  }
  transform().SetLocalPosition(m_ogPos);
}

// Matches by tag and name, not by object, so the limbs need names that differ from one another.
bool ClothItem::IsMyPart(engine::physics::Collider2D* other) const {
  return other != nullptr && _aim && other->object().CompareTag("Aim") && other->object().name() == _aim->object().name();
}

void ClothItem::OnTriggerEnter2D(engine::physics::Collider2D* other) {
  engine::Log::Info("碰到" + (other ? other->object().name() : std::string()));
  if (IsMyPart(other)) _isTrigger = true;
}

void ClothItem::OnTriggerExit2D(engine::physics::Collider2D* other) {
  if (IsMyPart(other)) _isTrigger = false;
}

// Waits for the length of the voice clip that MouseUp started: a clip of 2.5 seconds keeps the
// answer on show for 2.5 seconds.
engine::Routine ClothItem::WaitEnd() {
  float length = 0;  // a missing clip has length 0, so the wait ends at once
  if (auto* audio = AudioManager::Instance()) co_await audio->GetAudioLength(_audioName, [&length](float l) { length = l; });
  engine::Log::Info("等待时间：" + std::to_string(length));
  auto* chapter = ChooseClothesState::Instance();
  if (_rightAnswer) {
    if (chapter != nullptr) chapter->ShowPar();
    if (auto* image = GetComponent<engine::ui::Image>()) image->color.a = 0;
    co_await engine::Seconds(length);
    // Fetched again because the chapter may have gone during the wait.
    chapter = ChooseClothesState::Instance();
    if (chapter != nullptr) {
      // Must come before NextPanel, since HidePar acts on the current limb and NextPanel moves the
      // index on.
      chapter->HidePar();
      chapter->NextPanel();
    }
  } else {
    co_await engine::Seconds(length);
    chapter = ChooseClothesState::Instance();
    if (chapter != nullptr) chapter->InitCurLimb();
  }
  // Dragging opens again only here, after the next panel is up or the limb is restored.
  if (chapter != nullptr) chapter->m_isReady = true;
}

}  // namespace orvo::excavator

// _limb and _ogSprites are matched by index; a limb without an entry in _ogSprites keeps the
// picture it has.
ENGINE_REGISTER_TYPE(orvo::excavator::ChooseClothesState, "ChooseClothesState") {
  using C = orvo::excavator::ChooseClothesState;
  t.Base<engine::Behaviour>();
  t.Field("_man", &C::_man);
  t.Field("_manWalk", &C::_manWalk);
  t.Field("_panels", &C::_panels);
  t.Field("_limb", &C::_limb);
  t.Field("_ogSprites", &C::_ogSprites);
  t.Field("_chair", &C::_chair);
  t.Field("_doorsSprites", &C::_doorsSprites);
}

// _showPos is applied as the limb's local position, so it is measured from the limb's parent and
// not from the panel.
ENGINE_REGISTER_TYPE(orvo::excavator::ClothItem, "ClothItem") {
  using C = orvo::excavator::ClothItem;
  t.Base<engine::Behaviour>();
  t.Field("_aim", &C::_aim);
  t.Field("_rightAnswer", &C::_rightAnswer);
  t.Field("_showPos", &C::_showPos);
  t.Field("m_showSprite", &C::m_showSprite);
  t.Field("_audioName", &C::_audioName);
}
