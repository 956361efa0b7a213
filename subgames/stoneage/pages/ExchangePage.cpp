// The balance-scale exchange page, its store items and its rule page.
#include <map>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "framework/kernel/Log.h"
#include "subgames/stoneage/models/HomelandEvents.h"
#include "subgames/stoneage/pages/PageHelpers.h"
#include "subgames/stoneage/play/AnimalItem.h"
#include "subgames/stoneage/shell/HuxGameUtility.h"

namespace orvo::stoneage {

using namespace detail;

namespace {
// An item view's anchored position in its area (views always carry a rectangle).
engine::Vec2 AnchoredOf(const AnimalItem& view) {
  auto* rect = view.GetComponent<engine::ui::RectTransform>();
  return rect == nullptr ? engine::Vec2(0, 0) : rect->anchoredPosition();
}
// The position is measured against the current parent, so a move between areas must change the
// parent first and then call this; Place keeps that order.
void SetAnchored(AnimalItem& view, engine::Vec2 at) {
  if (auto* rect = view.GetComponent<engine::ui::RectTransform>()) rect->SetAnchoredPosition(at);
}
}  // namespace

void ExchangePage::OnInit() {
  UILogicBase::OnInit();
  _taskDataModel = Model<HLTaskDataModel>();
  _dogDataModel = Model<HLDogDataModel>();
}

void ExchangePage::OnOpen(const OrvoFramework::UIArgs& args) {
  UILogicBase::OnOpen(args);
  // Each callback holds a Ref and tests it before use, so a click or event that comes after the
  // page is gone does nothing.
  engine::Ref<ExchangePage> self(this);
  AddButtonClick("mRuleBtn", [self] {
    if (self) self->RuleBtnClicked();
  });
  AddButtonClick("mBackBtn", [self] {
    if (self) self->ClosePage();
  });
  AddButtonClick("mTaskBtn", [self] {
    if (self) self->TaskBtnClicked();
  });
  AddButtonClick("mExchangeBtn", [self] {
    if (self) self->OnClickExchange();
  });
  // Both weights must be zero before the herd is built, because a new herd stands off the scale
  // and OnPointerUp only adds or subtracts single moves from these totals.
  leftWeight = rightWeight = 0;
  // Stopping the old handle first keeps a repeated open from leaving two per-frame loops running.
  StopRoutine(diaphragm_);
  diaphragm_ = StartRoutine(DiaphragmControl());
  CreateAllHaveAnimalItems();
  if (startBgmAudio) OrvoFramework::Sound::PlayBackgroundMusic(startBgmAudio, true, 1.0f);
  PlaySingle(exchangeStartAudio);
  // New quotas or a new dog outdate the herd shown here: it is built again and the pans emptied, so
  // nothing stale can be traded.
  onTaskRestart_ = OrvoFramework::EventObjectCallback([self](OrvoFramework::EventHandlerBase&) {
    if (self) self->Rebuild();
  });
  onDogRestart_ = OrvoFramework::EventObjectCallback([self](OrvoFramework::EventHandlerBase&) {
    if (self) self->Rebuild();
  });
  // The two callbacks are kept in members so that OnClose can hand the same objects to
  // RemoveListener.
  if (auto* events = OrvoFramework::GameMain::Event()) {
    events->AddListener<EventHomeLandTaskRestart>(onTaskRestart_);
    events->AddListener<EventHomeLandDogRestart>(onDogRestart_);
  }
}

void ExchangePage::OnClose() {
  UILogicBase::OnClose();
  if (auto* events = OrvoFramework::GameMain::Event()) {
    events->RemoveListener<EventHomeLandTaskRestart>(onTaskRestart_);
    events->RemoveListener<EventHomeLandDogRestart>(onDogRestart_);
  }
  StopRoutine(diaphragm_);
  diaphragm_ = {};
  // A hint due later must not act on a closed page.
  StopRoutine(sequence_);
  sequence_ = {};
  // CreateAllHaveAnimalItems only adds views. Without emptying the areas here, a page opened again
  // could show the old herd beside the new one.
  for (auto& area : {allAnimalsNode, leftAnimalsNode, rightAnimalsNode}) {
    if (area) OrvoFramework::HuxGameUtility::ClearChild(area->sceneObject());
  }
}

// Connects an item view to the page's three drag handlers. Herd animals and copies taken from the
// store both pass through here, so from then on they are dragged by the same code.
void ExchangePage::Wire(AnimalItem& view) {
  engine::Ref<ExchangePage> self(this);
  view.pointerDownAction = [self](engine::ui::PointerEventData& e, ItemID id, AnimalItem* item) {
    if (self) self->OnPointerDown(e, id, item);
  };
  view.pointerUpAction = [self](engine::ui::PointerEventData& e, ItemID id) {
    if (self) self->OnPointerUp(e, id);
  };
  view.dragAction = [self](engine::ui::PointerEventData& e, ItemID id) {
    if (self) self->OnDrag(e, id);
  };
}

// Builds one view per owned animal and scatters them over the herd area. With chicken at curNum 3
// and sheep at 1, four views appear. It neither clears old views nor touches the weights, so the
// caller does both beforehand.
void ExchangePage::CreateAllHaveAnimalItems() {
  if (_taskDataModel == nullptr || animalItem == nullptr || !allAnimalsNode || !leftAnimalsNode) return;
  for (const auto& task : _taskDataModel->taskShareDta.allTasks) {
    for (int i = 0; i < task.curNum; ++i) {
      engine::SceneObject* object = engine::Instantiate(*animalItem, leftAnimalsNode->sceneObject());
      auto* view = object == nullptr ? nullptr : object->GetComponent<AnimalItem>();
      if (view == nullptr) return;
      object->SetActive(true);
      object->SetParent(allAnimalsNode->sceneObject(), true);
      // This has to follow the change of parent, since the random point is meant as an offset
      // inside the herd area.
      SetAnchored(*view, GetRandomPosition(*allAnimalsNode));
      view->SetData(static_cast<ItemID>(task.id), true);
      Wire(*view);
      OrvoFramework::Log::Info("CreateAllHaveAnimalItems: " + std::to_string(task.id));
    }
  }
}

// Picks a point spread evenly around zero. A rectangle 400 wide and 200 high gives x from -200 to
// 200 and y from -100 to 100. The size of the animal is not taken into account, so one may overlap
// the edge.
engine::Vec2 ExchangePage::GetRandomPosition(const engine::ui::RectTransform& rect) {
  const float w = rect.rect().width;
  const float h = rect.rect().height;
  const float x = engine::Random::Range(-w / 2, w / 2);
  const float y = engine::Random::Range(-h / 2, h / 2);
  return {x, y};
}

// Turns the release point into a place inside the given area. Only x is kept, so dropped animals
// stand in one row: a local point of (120, -35) becomes (120, 0). If the screen point cannot be
// converted, the animal lands at the origin of the area.
engine::Vec2 ExchangePage::GetPointerUpPosition(const engine::ui::PointerEventData& pointer,
                                                const engine::ui::RectTransform& rect) {
  engine::Vec2 point;
  if (!engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, pointer.position,
                                                                          pointer.pressEventCamera.get(), point)) {
    return {0, 0};
  }
  return {point.x, 0};
}

void ExchangePage::RuleBtnClicked() {
  CheckAndTimer();
  PlaySingle(ruleClickAudio);
  Open<ExchangeRulePage>();
}

void ExchangePage::TaskBtnClicked() {
  CheckAndTimer();
  PlaySingle(btnClickAudio);
  Open<HLTaskPage>();
}

// The sound and music calls come first because DestroyOpen takes this page down; nothing after it
// uses a member.
void ExchangePage::ClosePage() {
  PlaySingle(btnClickAudio);
  OrvoFramework::Sound::StopBackgroundMusic();
  DestroyOpen<ExchangePage>();
  Open<HomelandPage>();
}

// Finds the store slot a paid animal flies back to. An id without a slot, such as Bone, yields
// null, and OnClickExchange then removes the view without a flight.
engine::ui::RectTransform* ExchangePage::GetStoreAnimal(ItemID id) const {
  switch (id) {
    case ItemID::Dog: return storeDog.get();
    case ItemID::Chicken: return storeChicken.get();
    case ItemID::Sheep: return storeSheep.get();
    case ItemID::Pig: return storePig.get();
    case ItemID::Row: return storeRow.get();
    default: return nullptr;
  }
}

// Takes an item off the page for good. Moving it under poolNode first means that code walking the
// children of a pan no longer meets it, whenever the destruction itself takes effect. Nothing is
// handed back for reuse, so callers must not touch the item afterwards.
void ExchangePage::EnqueuePool(AnimalItem& item) {
  if (poolNode) item.object().SetParent(poolNode->sceneObject(), false);
  item.transform().SetLocalPosition({0, 0, 0});
  engine::Object::Destroy(&item.object());
}

// Without the config table every item weighs 0. The scale then never gets above zero and no
// exchange can start.
int ExchangePage::WeightOf(ItemID id) const {
  auto* table = Model<SAStaticConfigGlobalControl>();
  return table == nullptr ? 0 : table->GetItemTableData(static_cast<int>(id)).weight;
}

void ExchangePage::Place(AnimalItem& item, engine::ui::RectTransform& area, engine::Vec2 at) {
  item.object().SetParent(area.sceneObject(), true);
  SetAnchored(item, at);
}

// Begins a drag. A null view means the press came from a store item: the page makes a fresh copy
// to drag, and the store item itself stays where it is. Otherwise the pressed view is moved. In
// both cases the item ends up under dragNode, and operateType records where it came from for
// OnPointerUp to judge the drop.
void ExchangePage::OnPointerDown(engine::ui::PointerEventData& eventData, ItemID id, AnimalItem* view) {
  if (!dragNode) return;
  if (view == nullptr) {
    engine::SceneObject* object = animalItem == nullptr ? nullptr : engine::Instantiate(*animalItem, dragNode->sceneObject());
    view = object == nullptr ? nullptr : object->GetComponent<AnimalItem>();
    if (view == nullptr) return;
    object->SetActive(true);
    Wire(*view);
    view->SetData(id, true);
    operateType = OperateType::Store;
    isStoreDrag = true;
  } else {
    // The origin is read from the current parent, so this must run before the view moves to
    // dragNode; afterwards the three areas could not be told apart.
    engine::SceneObject* parent = view->object().parent();
    if (leftAnimalsNode && parent == leftAnimalsNode->sceneObject()) operateType = OperateType::Left;
    else if (rightAnimalsNode && parent == rightAnimalsNode->sceneObject()) operateType = OperateType::Right;
    else if (allAnimalsNode && parent == allAnimalsNode->sceneObject()) operateType = OperateType::All;
  }
  dragItem = view;
  // Also taken before the change of parent, so a refused drop can put the item back exactly where
  // it stood in its old area.
  pointDownPos = AnchoredOf(*view);
  view->object().SetParent(dragNode->sceneObject(), true);
  engine::Vec2 point;
  if (engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*dragNode, eventData.position,
                                                                         eventData.pressEventCamera.get(), point)) {
    SetAnchored(*view, point);
  }
  view->AnimatorStopPlay(true);
}

// Moves the dragged item to the pointer on the plane of its canvas. The canvas is searched among
// the item's parents, which works because OnPointerDown has already placed it under dragNode. With
// no drag in progress the event is ignored.
void ExchangePage::OnDrag(engine::ui::PointerEventData& eventData, ItemID) {
  if (dragItem == nullptr) return;
  auto* canvas = dragItem->object().GetComponentInParent<engine::ui::Canvas>();
  auto* canvasRect = canvas == nullptr ? nullptr : canvas->object().GetComponent<engine::ui::RectTransform>();
  if (canvasRect == nullptr) return;
  engine::Vec3 world;
  if (engine::ui::RectTransformUtility::ScreenPointToWorldPointInRectangle(*canvasRect, eventData.position,
                                                                         canvas->worldCamera.get(), world)) {
    dragItem->transform().SetPosition(world);
  }
}

// Ends a drag and decides what the drop means. Herd animals may go to the left pan and back, store
// copies to the right pan and back; any other crossing is refused. The weights change only when an
// item really enters or leaves a pan, so they stay equal to what lies on the scale.
void ExchangePage::OnPointerUp(engine::ui::PointerEventData& eventData, ItemID) {
  AnimalItem* item = dragItem;
  if (item == nullptr) return;
  // The areas are tested in the order left pan, right pan, herd, store. Where two overlap on
  // screen, the earlier one takes the drop.
  const auto over = [&](const engine::Ref<engine::ui::RectTransform>& area) {
    return area && engine::ui::RectTransformUtility::RectangleContainsScreenPoint(*area, eventData.position,
                                                                                  eventData.pressEventCamera.get());
  };
  const OperateType from = operateType;
  const int weight = WeightOf(item->id);
  bool back = false;
  if (over(leftAnimalsNode)) {
    if (from == OperateType::All || from == OperateType::Left) {
      PlaySingle(operaSuccessAudio);
      Place(*item, *leftAnimalsNode, GetPointerUpPosition(eventData, *leftAnimalsNode));
      // Moving an animal within the same pan only changes its place. Adding the weight again would
      // count it twice: an animal of weight 2 shifted twice would weigh 6.
      if (from == OperateType::All) leftWeight += weight;
    } else {
      PlaySingle(operaErrorAudio);
      // The guide is shown only for a store item dropped on the left pan, the mistake it can
      // explain; an item from the right pan is simply sent back.
      if (from == OperateType::Store) StartRoutine(ShowOperaGuide(false));
      back = true;
    }
  } else if (over(rightAnimalsNode)) {
    if (from == OperateType::Right || from == OperateType::Store) {
      PlaySingle(operaSuccessAudio);
      Place(*item, *rightAnimalsNode, GetPointerUpPosition(eventData, *rightAnimalsNode));
      if (from == OperateType::Store) rightWeight += weight;
    } else {
      PlaySingle(operaErrorAudio);
      if (from == OperateType::All) StartRoutine(ShowOperaGuide(true));
      back = true;
    }
  } else if (over(allAnimalsNode)) {
    if (from == OperateType::All || from == OperateType::Left) {
      Place(*item, *allAnimalsNode, GetPointerUpPosition(eventData, *allAnimalsNode));
      if (from == OperateType::Left) leftWeight -= weight;
      // Animation was stopped when the animal was picked up. Animals in the herd move again, while
      // those on a pan stay still.
      item->AnimatorStopPlay(false);
    } else {
      PlaySingle(operaErrorAudio);
      back = true;
    }
  } else if (over(storeNode)) {
    // Dropping an item from the right pan on the store cancels that choice, so the view is removed
    // and its weight taken off.
    if (from == OperateType::Right) {
      EnqueuePool(*item);
      rightWeight -= weight;
    } else {
      PlaySingle(operaErrorAudio);
      back = true;
    }
  } else {
    back = true;
  }
  // A refused drop leaves the weights alone. A store copy has no earlier place to return to and is
  // destroyed, while any other item goes back to its old area at the position saved on pointer
  // down.
  if (back) {
    if (from == OperateType::Store) {
      EnqueuePool(*item);
    } else {
      auto& area = from == OperateType::Right ? rightAnimalsNode : from == OperateType::Left ? leftAnimalsNode : allAnimalsNode;
      if (area) Place(*item, *area, pointDownPos);
      if (area == allAnimalsNode) item->AnimatorStopPlay(false);
    }
  }
  // Runs after every drop, including refused ones, where the unchanged weights give the same angle
  // as before.
  TurnBeam();
  dragItem = nullptr;
  isStoreDrag = false;
  operateType = OperateType::None;
  CheckAndTimer();
}

// Only the direction of the difference counts, not its size: 5 against 4 and 5 against 1 both tilt
// by kBeamDegrees. Equal weights, including two empty pans, level the beam.
void ExchangePage::TurnBeam() {
  if (!seesaw) return;
  const float angle = leftWeight > rightWeight ? kBeamDegrees : rightWeight > leftWeight ? -kBeamDegrees : 0.0f;
  engine::tween::LocalRotateZ(*seesaw, angle, kBeamSeconds);
}

// Shows the correct move after a wrong one. With isLeft the guide travels from the herd to the
// left pan, otherwise from the store to the right pan, each with its own voice clip.
engine::Routine ExchangePage::ShowOperaGuide(bool isLeft) {
  const auto& from = isLeft ? allAnimalsNode : storeNode;
  const auto& to = isLeft ? leftAnimalsNode : rightAnimalsNode;
  if (!operaGuide || !from || !to) co_return;
  operaGuide->SetActive(true);
  operaGuide->transform().SetPosition(from->position());
  engine::tween::Move(operaGuide->transform(), to->position(), kGuideSeconds).SetEase(engine::tween::Ease::OutQuad);
  PlaySingle(isLeft ? animalErrAudio : storeErrAudio);
  co_await engine::Seconds(kGuideSeconds);
  // The guide is tested again because it may have been destroyed during the wait.
  if (operaGuide) operaGuide->SetActive(false);
}

// Restarts the idle countdown. Each click or finished drag that calls this drops the pending hint,
// so the waiting time counts from the last action. A new hint starts only for a balanced scale
// with something on it; the test for more than zero keeps 0 against 0 from counting as balanced.
void ExchangePage::CheckAndTimer() {
  StopRoutine(sequence_);
  sequence_ = {};
  isNothingClick = true;
  if (leftWeight > 0 && leftWeight == rightWeight) sequence_ = StartRoutine(Hint());
}

// An idle, balanced scale points at the exchange button after 5 s and then every 7 s.
engine::Routine ExchangePage::Hint() {
  while (leftWeight > 0 && leftWeight == rightWeight) {
    co_await engine::Seconds(kHintWaitSeconds);
    auto* button = GetVariable("mExchangeBtn");
    if (operaGuide && button != nullptr) {
      operaGuide->SetActive(true);
      operaGuide->transform().SetPosition(button->transform().position());
    }
    PlaySingle(exchangeAudio);
    co_await engine::Seconds(kGuideSeconds);
    if (operaGuide) operaGuide->SetActive(false);
    isNothingClick = true;
  }
}

// Checks the balance on every frame, so code that changes a weight need not tell the diaphragm. It
// loops without end and relies on OnClose to stop it.
engine::Routine ExchangePage::DiaphragmControl() {
  for (;;) {
    SetNodeActive("mDiaphragm", leftWeight >= 1 && leftWeight == rightWeight);
    co_await engine::NextFrame();
  }
}

// Looks at the views on the pan instead of keeping a flag, so taking the dog off the pan makes it
// available again at once.
bool ExchangePage::DogOnRightPan() const {
  if (!rightAnimalsNode) return false;
  for (size_t i = 0; i < rightAnimalsNode->sceneObject()->childCount(); ++i) {
    auto* view = rightAnimalsNode->sceneObject()->GetChild(i)->GetComponent<AnimalItem>();
    if (view != nullptr && view->id == ItemID::Dog) return true;
  }
  return false;
}

// Counts the animals on the left pan by kind and compares each count with what is owned now. Three
// chickens on the pan with two owned fail the whole trade. An empty pan passes, which is why
// OnClickExchange also asks for a weight above zero.
bool ExchangePage::LeftPanPayable() const {
  if (!leftAnimalsNode || _taskDataModel == nullptr) return false;
  std::map<ItemID, int> paid;
  for (size_t i = 0; i < leftAnimalsNode->sceneObject()->childCount(); ++i) {
    if (auto* view = leftAnimalsNode->sceneObject()->GetChild(i)->GetComponent<AnimalItem>()) ++paid[view->id];
  }
  for (const auto& [id, count] : paid) {
    if (!HLTaskDataModel::VerifyItemValidity(id) || _taskDataModel->GetCurItemNum(static_cast<int>(id)) < count) return false;
  }
  return true;
}

void ExchangePage::OnClickExchange() {
  CheckAndTimer();
  PlaySingle(btnClickAudio);
  // A left pan that cannot be paid in full (a dog from the herd, animals no longer owned) is refused
  // like an unbalanced scale, before anything changes.
  if (leftWeight <= 0 || leftWeight != rightWeight || !LeftPanPayable()) {
    PlaySingle(operaErrorAudio);
    Open<ExchangeRulePage>({std::any(true)});
    return;
  }
  PlaySingle(exchangeSuccessAudio);
  // Collects the views of a pan before any is moved. The loops below take items out of the pan,
  // and walking its children by index at the same time would skip some of them.
  auto views = [](const engine::Ref<engine::ui::RectTransform>& area) {
    std::vector<engine::Ref<AnimalItem>> out;
    for (size_t i = 0; area && i < area->sceneObject()->childCount(); ++i) {
      if (auto* view = area->sceneObject()->GetChild(i)->GetComponent<AnimalItem>()) out.emplace_back(view);
    }
    return out;
  };
  for (const auto& view : views(leftAnimalsNode)) {
    // The model cannot be null here, because LeftPanPayable returns false without one and the
    // trade would have been refused.
    _taskDataModel->SubTaskNum(view->id, 1);
    // Out of the pan at once, so the flight is not taken for part of the next trade.
    view->object().SetParent(dragNode ? dragNode->sceneObject() : &object(), true);
    if (auto* slot = GetStoreAnimal(view->id)) {
      view->FlyAnimal(*slot, false, [view] {
        if (view) engine::Object::Destroy(&view->object());
      });
    } else {
      EnqueuePool(*view);
    }
  }
  // Bones are counted so that one reward page opens for the whole trade: three bones give a single
  // page with the number 3.
  int bones = 0;
  for (const auto& view : views(rightAnimalsNode)) {
    // A Ref turns empty when its item is destroyed, so a view lost while an earlier one was
    // handled is skipped.
    if (!view) continue;
    const auto walkOn = [view] {
      if (view) view->AnimatorStopPlay(false);
    };
    if (view->id == ItemID::Dog) {
      if (_dogDataModel != nullptr) _dogDataModel->GetDog();
      // As on the left side, the view leaves the pan before it flies. DogOnRightPan and the next
      // trade then no longer see it.
      view->object().SetParent(dragNode ? dragNode->sceneObject() : &object(), true);
      if (allAnimalsNode) view->FlyAnimal(*allAnimalsNode, true, walkOn);
    } else if (view->id == ItemID::Bone) {
      if (_dogDataModel != nullptr) _dogDataModel->AddDogFoodNum(1);
      EnqueuePool(*view);
      ++bones;
    } else {
      if (_taskDataModel->IsAllTaskComplete()) return;
      _taskDataModel->AddTaskNum(view->id, 1);
      view->object().SetParent(dragNode ? dragNode->sceneObject() : &object(), true);
      if (allAnimalsNode) view->FlyAnimal(*allAnimalsNode, true, walkOn);
    }
  }
  // The pans are empty now, so the totals return to zero. The beam needs no turn: the weights were
  // equal before the trade and are equal again.
  rightWeight = 0;
  leftWeight = 0;
  if (bones > 0) Open<GetBonePage>({std::any(bones)});
}

// Brings the page back to its state just after opening, using the current task data. An unfinished
// drag is dropped without being judged.
void ExchangePage::Rebuild() {
  // A dragged item hangs under dragNode, outside the three areas cleared below, so it has to be
  // removed separately. With dragItem null, the release that follows is ignored by OnPointerUp.
  if (dragItem != nullptr) {
    engine::Object::Destroy(&dragItem->object());
    dragItem = nullptr;
  }
  for (auto& area : {allAnimalsNode, leftAnimalsNode, rightAnimalsNode}) {
    if (area) OrvoFramework::HuxGameUtility::ClearChild(area->sceneObject());
  }
  leftWeight = rightWeight = 0;
  operateType = OperateType::None;
  TurnBeam();
  // With both weights at zero this only cancels a waiting hint.
  CheckAndTimer();
  CreateAllHaveAnimalItems();
}

// Forwards the store item's pointer events to the page. The null view passed on pointer down is
// what tells the page to create a copy.
void StoreAnimalItem::Awake() {
  engine::Ref<StoreAnimalItem> self(this);
  pointerDownAction = [self](engine::ui::PointerEventData& e, ItemID id) {
    if (self && self->exchangePage) self->exchangePage->OnPointerDown(e, id, nullptr);
  };
  pointerUpAction = [self](engine::ui::PointerEventData& e, ItemID id) {
    if (self && self->exchangePage) self->exchangePage->OnPointerUp(e, id);
  };
  dragAction = [self](engine::ui::PointerEventData& e, ItemID id) {
    if (self && self->exchangePage) self->exchangePage->OnDrag(e, id);
  };
}

// The dog can be bought once: not while the child owns it, and not a second time onto the pan.
bool StoreAnimalItem::Locked() const {
  if (id != ItemID::Dog) return false;
  auto* dog = Model<HLDogDataModel>();
  // Ownership is recorded only when the exchange goes through, so a dog waiting on the pan needs
  // its own test. While the dog is still being dragged neither test holds, and its drag and
  // release get through.
  return (dog != nullptr && dog->HasDog()) || (exchangePage && exchangePage->DogOnRightPan());
}

void StoreAnimalItem::OnPointerDown(engine::ui::PointerEventData& eventData) {
  if (!Locked() && pointerDownAction) pointerDownAction(eventData, id);
}
void StoreAnimalItem::OnPointerUp(engine::ui::PointerEventData& eventData) {
  if (!Locked() && pointerUpAction) pointerUpAction(eventData, id);
}
void StoreAnimalItem::OnDrag(engine::ui::PointerEventData& eventData) {
  if (!Locked() && dragAction) dragAction(eventData, id);
}

void ExchangeRulePage::OnOpen(const OrvoFramework::UIArgs& args) {
  UILogicBase::OnOpen(args);
  engine::Ref<ExchangeRulePage> self(this);
  for (const char* close : {"mCloseBtn", "mCloseBgBtn"}) {
    AddButtonClick(close, [self] {
      if (self) self->ClosePage();
    });
  }
  // Started on the page, so a page closed first abandons the wait.
  if (FirstArgIsTrue(args)) StartRoutine(AutoClose());
}

engine::Routine ExchangeRulePage::AutoClose() {
  co_await engine::Seconds(kAutoCloseSeconds);
  ClosePage();
}

// Serves both close buttons and the timer, so the click sound is also heard when the page closes
// by itself.
void ExchangeRulePage::ClosePage() {
  PlaySingle(btnClickAudio);
  DestroyOpen<ExchangeRulePage>();
}

}  // namespace orvo::stoneage

namespace S = orvo::stoneage;
using orvo::stoneage::detail::RegisterPage;

// Each string is the key a member is registered under and is separate from the C++ name, so
// renaming a member does not change its key.
ENGINE_REGISTER_TYPE(S::ExchangePage, "ExchangePage") {
  using E = S::ExchangePage;
  RegisterPage(t, "ExchangePage");
  t.Field("allAnimalsNode", &E::allAnimalsNode);
  t.Field("leftAnimalsNode", &E::leftAnimalsNode);
  t.Field("rightAnimalsNode", &E::rightAnimalsNode);
  t.Field("storeNode", &E::storeNode);
  t.Field("dragNode", &E::dragNode);
  t.Field("poolNode", &E::poolNode);
  t.Field("seesaw", &E::seesaw);
  t.Field("animalItem", &E::animalItem);
  t.Field("startBgmAudio", &E::startBgmAudio);
  t.Field("btnClickAudio", &E::btnClickAudio);
  t.Field("exchangeSuccessAudio", &E::exchangeSuccessAudio);
  t.Field("operaErrorAudio", &E::operaErrorAudio);
  t.Field("operaSuccessAudio", &E::operaSuccessAudio);
  t.Field("ruleClickAudio", &E::ruleClickAudio);
  t.Field("storeErrAudio", &E::storeErrAudio);
  t.Field("animalErrAudio", &E::animalErrAudio);
  t.Field("exchangeAudio", &E::exchangeAudio);
  t.Field("exchangeStartAudio", &E::exchangeStartAudio);
  t.Field("operaGuide", &E::operaGuide);
  t.Field("storeChicken", &E::storeChicken);
  t.Field("storeSheep", &E::storeSheep);
  t.Field("storePig", &E::storePig);
  t.Field("storeRow", &E::storeRow);
  t.Field("storeDog", &E::storeDog);
}
ENGINE_REGISTER_TYPE(S::StoreAnimalItem, "StoreAnimalItem") {
  t.Base<engine::Behaviour>();
  t.Field("id", &S::StoreAnimalItem::id);
  t.Field("exchangePage", &S::StoreAnimalItem::exchangePage);
}
ENGINE_REGISTER_TYPE(S::ExchangeRulePage, "ExchangeRulePage") {
  RegisterPage(t, "ExchangeRulePage");
  t.Field("closeBtn", &S::ExchangeRulePage::closeBtn);
  t.Field("btnClickAudio", &S::ExchangeRulePage::btnClickAudio);
}
