/*
 * Runs the stone-age game's start, homeland, task, tool, feeding and win pages, and the three
 * procedures that decide which pages are open. A procedure opens its pages on entering and
 * destroys them on leaving, while buttons either switch the procedure or open and destroy single
 * pages. The counts of animals, tools, bones and quotas live in the data models, and the homeland
 * and feeding pages refresh themselves when change events arrive. Those listeners are added in
 * OnOpen and removed in OnClose through the same callback members. Callbacks that touch a page
 * hold an engine::Ref to it and test it first, since the page may be gone by then. The table in
 * AllPages gives a page class its template and layer when the class is registered.
 */
#include "subgames/stoneage/pages/StoneAgePages.h"

#include "engine/camera/Screen.h"
#include "engine/core/Random.h"
#include "engine/core/TypeBuilder.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/kernel/EventComponent.h"
#include "framework/kernel/GameComponentEntry.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/ProcedureComponent.h"
#include "framework/sound/Sound.h"
#include "subgames/stoneage/models/PVPDataModel.h"
#include "subgames/stoneage/pages/PageHelpers.h"
#include "subgames/stoneage/pages/StoneAgeProcedures.h"
#include "subgames/stoneage/play/AnimalItem.h"
#include "subgames/stoneage/shell/HuxGameUtility.h"
#include "subgames/stoneage/shell/TimeToolkit.h"

namespace orvo::stoneage {

using namespace detail;

namespace {

using OrvoFramework::UIType;

// Subfolders belong in `name`: "Homeland/HLTaskPage" becomes kTemplates followed by
// "Homeland/HLTaskPage.template".
std::string TemplateOf(const std::string& name) { return std::string(kTemplates) + name + ".template"; }

// A page argument as text: numbers in decimal, text as it is, anything else empty.
std::string ArgText(const std::any& arg) {
  // The stored type has to match exactly, because an any converts nothing: the int 3 gives "3",
  // while 3.0f or 3L falls through to the empty text.
  if (arg.type() == typeid(int)) return std::to_string(std::any_cast<int>(arg));
  if (arg.type() == typeid(std::string)) return std::any_cast<std::string>(arg);
  if (arg.type() == typeid(const char*)) return std::any_cast<const char*>(arg);
  return {};
}

}  // namespace

// The first column must equal the name passed to RegisterPage, letter for letter; a class without
// a matching row is registered with no template and no layer.
const std::vector<PageEntry>& AllPages() {
  // Built on the first call, so the table is filled whichever page registration asks for it first.
  static const std::vector<PageEntry> pages = {
      {"StartPage", TemplateOf("StartPage"), UIType::RootUILayer},
      {"StartPage1", TemplateOf("StartPage1"), UIType::RootUILayer},
      {"ContinuePage", TemplateOf("ContinuePage"), UIType::RootUILayer},
      {"HomelandPage", TemplateOf("Homeland/HomelandPage"), UIType::RootUILayer},
      {"GMAddItemPage", TemplateOf("Homeland/GMAddItemPage"), UIType::RootUILayer},
      {"GMAddBagItemPage", TemplateOf("Homeland/GMAddBagItemPage"), UIType::RootUILayer},
      {"HLTaskPage", TemplateOf("Homeland/HLTaskPage"), UIType::PopupUILayer},
      {"HLWinPage", TemplateOf("Homeland/HLWinPage"), UIType::WatchUILayer},
      {"HLToolsPage", TemplateOf("Homeland/HLToolsPage"), UIType::PopupUILayer},
      {"ExchangePage", TemplateOf("Homeland/ExchangePage"), UIType::RootUILayer},
      {"ExchangeRulePage", TemplateOf("Homeland/ExchangeRulePage"), UIType::RootUILayer},
      {"GetBonePage", TemplateOf("Homeland/GetBonePage"), UIType::RootUILayer},
      {"FeedDogPage", TemplateOf("Homeland/FeedDogPage"), UIType::PopupUILayer},
      {"HuntingPage", TemplateOf("Homeland/Hunting/HuntingPage"), UIType::RootUILayer},
      {"PVPSelectPage", TemplateOf("PVP/Select/PVPSelectPage"), UIType::RootUILayer},
      {"PVPMainPage", TemplateOf("PVP/Play/PVPMainPage"), UIType::RootUILayer},
      {"PVPWinPage", TemplateOf("PVP/Win/PVPWinPage"), UIType::PopupUILayer},
      {"PVPExchangePage", TemplateOf("PVP/Exchange/PVPExchangePage"), UIType::PopupUILayer},
  };
  return pages;
}

// Silences the background, single and multiple channels and clears every TimeToolkit timer, not
// just those a start page set. Whatever must keep sounding or ticking has to be started after the
// page has closed.
void StopStartSound() {
  OrvoFramework::Sound::StopBackgroundMusic();
  OrvoFramework::Sound::StopSingleSound();
  OrvoFramework::Sound::StopAllMultipleSound();
  TimeToolkit::ClearAllTimer();
}

void StartPage::OnOpen(const OrvoFramework::UIArgs& args) {
  UILogicBase::OnOpen(args);
  AddButtonClick("mHomelandBtn", [] { SwitchTo<StoneAgeHomelandProcedure>(); });
  AddButtonClick("mPvpBtn", [] { SwitchTo<StoneAgePVPProcedure>(); });
  StartRoutine(PlayMusic());
}

// The clip arrives later, possibly after the page has gone. Both the delivery and the code after
// the wait therefore test `self` before they touch the member `bgm`; a clip that did not load
// leaves the page without music.
engine::Routine StartPage::PlayMusic() {
  engine::Ref<StartPage> self(this);
  std::function<void(OrvoFramework::HuxGameUtility::AudioClipPtr)> keep = [self](auto clip) {
    if (self) self->bgm = std::move(clip);
  };
  co_await OrvoFramework::HuxGameUtility::GetAudioClipByResources(kStartBgm, std::move(keep));
  if (self && bgm) OrvoFramework::Sound::PlayBackgroundMusic(bgm, true, 1.0f);
}

void StartPage::OnClose() {
  UILogicBase::OnClose();
  StopStartSound();
}

void StartPage1::OnInit() {
  UILogicBase::OnInit();
  StartRoutine(StartMusic());
}

// Plays the start music once and then opens ContinuePage. The clip is kept in the routine itself,
// not in the page.
engine::Routine StartPage1::StartMusic() {
  OrvoFramework::HuxGameUtility::AudioClipPtr clip;
  std::function<void(OrvoFramework::HuxGameUtility::AudioClipPtr)> keep = [&clip](auto delivered) {
    clip = std::move(delivered);
  };
  co_await OrvoFramework::HuxGameUtility::GetAudioClipByResources(kStartBgm, std::move(keep));
  // Without a clip the page still hands over after its 20 s.
  if (clip) OrvoFramework::Sound::PlaySingleSound(clip, false, 1.0f);
  // The 20 s begin when the load has finished, so a slow load delays ContinuePage by the same
  // amount.
  co_await engine::Seconds(20.0);
  Open<ContinuePage>();
}

void StartPage1::OnClose() {
  UILogicBase::OnClose();
  StopStartSound();
  CurrentProcedure = DefaultProcedure;
}

// The divisor OnDrag applies to a pointer step. On a mobile screen 2560 wide it is 1 * 1280 / 2560
// = 0.5, so a step of 10 moves the background 20; elsewhere at a width of 1280 it is 5 and the
// same step moves it 2. Widths below 1 count as 1, which keeps the division valid.
float HomelandPage::DragFactor(bool mobile, float screenWidth) {
  return (mobile ? 1.0f : 5.0f) * 1280.0f / std::max(screenWidth, 1.0f);
}

void HomelandPage::OnInit() {
  UILogicBase::OnInit();
  taskDataModel = Model<HLTaskDataModel>();
  auto* bg = GetVariable("mBg");
  bgRectTran = bg == nullptr ? nullptr : bg->GetComponent<engine::ui::RectTransform>();
}

void HomelandPage::PlayClick() const { PlaySingle(clickAudio); }

// Wires the buttons and the background drag, works out the drag limits, fills the pens and
// subscribes to the change events. The models are fetched in OnInit, which has to run first:
// without taskDataModel the pens stay empty.
void HomelandPage::OnOpen(const OrvoFramework::UIArgs& args) {
  UILogicBase::OnOpen(args);
  engine::Ref<HomelandPage> self(this);
  AddButtonClick("mHomePageBtn", [] { SwitchTo<StoneAgeStartProcedure>(); });
  AddButtonClick("mGMBtn", [] { Open<GMAddItemPage>(); });
  AddButtonClick("mDogBtn", [self] {
    if (self) self->PlayClick();
    Open<FeedDogPage>();
  });
  AddButtonClick("mTaskBtn", [self] {
    if (self) self->PlayClick();
    Open<HLTaskPage>();
  });
  AddButtonClick("mBagBtn", [self] {
    if (self) self->PlayClick();
    // The true becomes the tools page's LinkHunt, so its mGetBtn goes on to the hunt instead of
    // only closing the page.
    Open<HLToolsPage>({std::any(true)});
  });
  // Leaving for the hunt or the exchange: this page goes, and comes back new.
  for (const char* hunt : {"mToolHuntBtn", "mHuntBtn"}) {
    AddButtonClick(hunt, [] {
      DestroyOpen<HomelandPage>();
      Open<HuntingPage>();
    });
  }
  for (const char* exchange : {"mExchangeBtn", "mToolExchangeBtn"}) {
    AddButtonClick(exchange, [] {
      DestroyOpen<HomelandPage>();
      Open<ExchangePage>();
    });
  }
  AddOnPointerDown("mBg", OrvoFramework::TouchAction([self](engine::ui::PointerEventData* e) {
    if (self) self->OnPointerDown(e);
  }));
  AddOnPointerUp("mBg", OrvoFramework::TouchAction([self](engine::ui::PointerEventData* e) {
    if (self) self->OnPointerUp(e);
  }));
  // Leaving the background ends the drag just as a release does, so a pointer that comes back does
  // not move it until it is pressed again.
  AddOnPointerExit("mBg", OrvoFramework::TouchAction([self](engine::ui::PointerEventData* e) {
    if (self) self->OnPointerUp(e);
  }));
  AddOnDrag("mBg", OrvoFramework::TouchAction([self](engine::ui::PointerEventData* e) {
    if (self) self->OnDrag(e);
  }));
  // Half of what the background has beyond the screen, on either side of the centre: 2400 wide on
  // a 1280 screen gives (2400 - 1280) / 2 = 560. The absolute value keeps both limits from going
  // negative, since std::clamp in OnDrag needs its lower bound not to exceed the upper.
  if (bgRectTran != nullptr) {
    heightMax = std::abs((bgRectTran->rect().height - static_cast<float>(engine::Screen::height())) * 0.5f);
    widthMax = std::abs((bgRectTran->rect().width - static_cast<float>(engine::Screen::width())) * 0.5f);
  }
  isClickBgDown = false;
  if (startBgmClip) OrvoFramework::Sound::PlayBackgroundMusic(startBgmClip, true, 1.0f);
  InitAllAnimals();
  RefreshFeedButton();
  onFood_ = OrvoFramework::EventObjectCallback([self](OrvoFramework::EventHandlerBase&) {
    if (self) self->RefreshFeedButton();
  });
  onEnergy_ = OrvoFramework::EventObjectCallback([](OrvoFramework::EventHandlerBase&) {});
  onGetDog_ = OrvoFramework::EventObjectCallback([self](OrvoFramework::EventHandlerBase&) {
    if (self) self->ShowDog();
  });
  // A restart can change both whether there is a dog and whether there is food, so the dog and its
  // button are refreshed together.
  onDogRestart_ = OrvoFramework::EventObjectCallback([self](OrvoFramework::EventHandlerBase&) {
    if (!self) return;
    self->ShowDog();
    self->RefreshFeedButton();
  });
  onTaskRestart_ = OrvoFramework::EventObjectCallback([self](OrvoFramework::EventHandlerBase&) {
    if (self) self->RestartHerd();
  });
  // The callbacks are kept in members because OnClose hands the same ones to RemoveListener. A new
  // event needs a line in both places.
  if (auto* events = OrvoFramework::GameMain::Event()) {
    events->AddListener<EventDogFoodNumChanged>(onFood_);
    events->AddListener<EventDogEnergyChanged>(onEnergy_);
    events->AddListener<EventGetDogChanged>(onGetDog_);
    events->AddListener<EventHomeLandDogRestart>(onDogRestart_);
    events->AddListener<EventHomeLandTaskRestart>(onTaskRestart_);
  }
}

void HomelandPage::OnClose() {
  UILogicBase::OnClose();
  if (auto* events = OrvoFramework::GameMain::Event()) {
    events->RemoveListener<EventDogFoodNumChanged>(onFood_);
    events->RemoveListener<EventDogEnergyChanged>(onEnergy_);
    events->RemoveListener<EventGetDogChanged>(onGetDog_);
    events->RemoveListener<EventHomeLandDogRestart>(onDogRestart_);
    events->RemoveListener<EventHomeLandTaskRestart>(onTaskRestart_);
  }
  OrvoFramework::Sound::StopBackgroundMusic();
}

void HomelandPage::ShowDog() {
  auto* dog = Model<HLDogDataModel>();
  SetNodeActive("mDog", dog != nullptr && dog->HasDog());
}

// Feeding needs a dog and at least some food; without the model the button is disabled as well.
void HomelandPage::RefreshFeedButton() {
  auto* dog = Model<HLDogDataModel>();
  SetButtonInteractable("mDogBtn", dog != nullptr && dog->HasDog() && dog->HasDogFood());
}

// Starts one routine per animal kind, and these run side by side. It only adds animals, so pens
// that already hold some must be emptied first, as RestartHerd does.
void HomelandPage::InitAllAnimals() {
  ShowDog();
  herd_.clear();
  for (int i = 0; i < 4; ++i) {
    // Kind i has the item id 101 + i and the pen kPens[i], so i = 2 puts item 103 into the third
    // pen. The order of kPens therefore has to follow the ids.
    const auto id = static_cast<ItemID>(101 + i);
    const int count = taskDataModel == nullptr ? 0 : taskDataModel->GetCurItemNum(101 + i);
    if (count < 0) {
      OrvoFramework::Log::Error("AnimalID {0} 数量不能小于0", 101 + i);
      continue;
    }
    if (count == 0) continue;
    // The handle is kept so that RestartHerd can stop a herd that is still being built.
    herd_.push_back(StartRoutine(AddAnimals(id, count, engine::Ref<engine::SceneObject>(GetVariable(kPens[i])))));
  }
}

// Adds the animals one at a time, the first at once and each further one after kAnimalSeconds: the
// third of three appears after two waits.
engine::Routine HomelandPage::AddAnimals(ItemID id, int count, engine::Ref<engine::SceneObject> pen) {
  for (int i = 0; i < count; ++i) {
    // Tested again in each round, because the pen may have been destroyed during the wait.
    if (!pen || animalGO == nullptr) co_return;
    engine::SceneObject* animal = engine::Instantiate(*animalGO, pen.get());
    if (animal == nullptr) co_return;
    animal->SetActive(true);
    if (auto* view = animal->GetComponent<AnimalItem>()) view->SetData(id, true);
    animal->transform().SetLocalPosition({0, 0, 0});
    animal->transform().SetLocalScale({1, 1, 1});
    co_await engine::Seconds(kAnimalSeconds);
  }
}

void HomelandPage::RestartHerd() {
  // The pens are refilled from the new counts: herds still being built stop first, so none of the old
  // counts is added after the pens were emptied.
  for (const auto& routine : herd_) StopRoutine(routine);
  // The stopped handles are dropped here, and InitAllAnimals below fills the list with those of
  // the new herds.
  herd_.clear();
  for (const char* name : kPens) {
    if (auto* pen = GetVariable(name)) OrvoFramework::HuxGameUtility::ClearChild(pen);
  }
  InitAllAnimals();
}

// Starts a drag. mouseOffset receives the pointer's place in the page, from which the first OnDrag
// measures its step; a pointer that is already moving does not start one.
void HomelandPage::OnPointerDown(engine::ui::PointerEventData* eventData) {
  if (eventData == nullptr || eventData->IsPointerMoving()) return;
  isClickBgDown = true;
  if (PointerInPage(*this, *eventData, mouseOffset)) {
    if (auto* page = object().GetComponent<engine::ui::RectTransform>()) bgStartPos = page->anchoredPosition();
  }
}

void HomelandPage::OnPointerUp(engine::ui::PointerEventData*) { isClickBgDown = false; }

// Moves the background by the step since the last event. The pointer is measured in the page's
// rectangle and not in the background's, so moving the background does not shift the measure.
void HomelandPage::OnDrag(engine::ui::PointerEventData* eventData) {
  engine::Vec2 point;
  if (eventData == nullptr || !isClickBgDown || bgRectTran == nullptr || !PointerInPage(*this, *eventData, point)) return;
  const float factor = DragFactor(engine::platform::Platform::IsMobile(), static_cast<float>(engine::Screen::width()));
  engine::Vec2 moved = bgRectTran->anchoredPosition() + (point - mouseOffset) / factor;
  // With widthMax 560, a background at 550 that is pulled 20 further stops at 560 instead of 570,
  // so the pull cannot go past the limit.
  moved.x = std::clamp(moved.x, -widthMax, widthMax);
  moved.y = std::clamp(moved.y, -heightMax, heightMax);
  bgRectTran->SetAnchoredPosition(moved);
  // Updated even when the move was clamped, so a drag that turns back at the edge moves the
  // background at once.
  mouseOffset = point;
}

void FeedDogPage::OnInit() {
  UILogicBase::OnInit();
  dogDataModel = Model<HLDogDataModel>();
  auto* bone = GetVariable("mBone");
  boneTran = bone == nullptr ? nullptr : bone->GetComponent<engine::ui::RectTransform>();
}

// Shows the number of bones and makes the bone draggable. The label is refreshed by onFood_ as
// long as the page is open.
void FeedDogPage::OnOpen(const OrvoFramework::UIArgs& args) {
  UILogicBase::OnOpen(args);
  AddButtonClick("mCloseBtn", [] { DestroyOpen<FeedDogPage>(); });
  SetNumText();
  engine::Ref<FeedDogPage> self(this);
  AddOnPointerDown("mBone", OrvoFramework::TouchAction([self](engine::ui::PointerEventData* e) {
    if (self) self->OnPointerDown(e);
  }));
  AddOnPointerUp("mBone", OrvoFramework::TouchAction([self](engine::ui::PointerEventData* e) {
    if (self) self->OnPointerUp(e);
  }));
  AddOnDrag("mBone", OrvoFramework::TouchAction([self](engine::ui::PointerEventData* e) {
    if (self) self->OnDrag(e);
  }));
  onFood_ = OrvoFramework::EventObjectCallback([self](OrvoFramework::EventHandlerBase&) {
    if (self) self->SetNumText();
  });
  onEnergy_ = OrvoFramework::EventObjectCallback([](OrvoFramework::EventHandlerBase&) {});
  if (auto* events = OrvoFramework::GameMain::Event()) {
    events->AddListener<EventDogFoodNumChanged>(onFood_);
    events->AddListener<EventDogEnergyChanged>(onEnergy_);
  }
  // The resting place, read before any drag can move the bone; OnPointerUp puts the bone back
  // there.
  if (boneTran != nullptr) boneInitPos = boneTran->anchoredPosition();
}

void FeedDogPage::OnClose() {
  UILogicBase::OnClose();
  if (auto* events = OrvoFramework::GameMain::Event()) {
    events->RemoveListener<EventDogFoodNumChanged>(onFood_);
    events->RemoveListener<EventDogEnergyChanged>(onEnergy_);
  }
}

void FeedDogPage::SetNumText() {
  boneNum = dogDataModel == nullptr ? 0 : dogDataModel->GetDogFoodNum();
  SetLabelText("mNum", std::to_string(boneNum));
}

void FeedDogPage::OnPointerDown(engine::ui::PointerEventData* eventData) {
  if (eventData == nullptr) return;
  startMove = true;
  PlaySingle(boneAudio);
  PointerInPage(*this, *eventData, mouseOffset);
}

// The bone follows the pointer one to one, without the scaling the homeland background uses. Each
// step is added to the present position, so the bone does not jump to the pointer when it is
// picked up off centre.
void FeedDogPage::OnDrag(engine::ui::PointerEventData* eventData) {
  engine::Vec2 point;
  if (eventData == nullptr || !startMove || boneTran == nullptr || !PointerInPage(*this, *eventData, point)) return;
  boneTran->SetAnchoredPosition(boneTran->anchoredPosition() + (point - mouseOffset));
  mouseOffset = point;
  PlaySingle(dogHpAudio);
}

// The bone counts as on the dog up to a full width or height from the body's position in either
// direction: with the body at x = 100 and 80 wide, a bone at 180 still counts and one at 181 does
// not. The two anchored positions are compared as they stand, so both objects have to share the
// same anchors and parent space.
bool FeedDogPage::BoneOnDog() const {
  if (boneTran == nullptr || !dogBodyTran) return false;
  const engine::Vec2 bone = boneTran->anchoredPosition();
  const engine::Vec2 dog = dogBodyTran->anchoredPosition();
  return std::abs(bone.x - dog.x) <= dogBodyTran->rect().width && std::abs(bone.y - dog.y) <= dogBodyTran->rect().height;
}

// Dropping the bone on the dog turns one bone into one energy. At full energy neither number
// changes, so no bone is lost.
void FeedDogPage::OnPointerUp(engine::ui::PointerEventData*) {
  startMove = false;
  if (BoneOnDog() && dogDataModel != nullptr && dogDataModel->HasDogFood()) {
    if (dogDataModel->GetDogEnergy() >= HLDogDataModel::DogMaxEnergy) {
      OrvoFramework::Log::Info("狗当前能量已满");
    } else {
      dogDataModel->AddDogEnergy(1);
      dogDataModel->SubDogFoodNum(1);
    }
  }
  // Done for every release, fed or not, so the next drag starts from the resting place.
  if (boneTran != nullptr) boneTran->SetAnchoredPosition(boneInitPos);
}

// Shows the first page argument as the number; without an argument the label is emptied.
void GetBonePage::OnOpen(const OrvoFramework::UIArgs& args) {
  UILogicBase::OnOpen(args);
  AddButtonClick("mCloseBtn", [] { DestroyOpen<GetBonePage>(); });
  SetLabelText("mNum", args.empty() ? std::string() : ArgText(args[0]));
}

void GMAddItemPage::OnInit() {
  UILogicBase::OnInit();
  engine::Ref<GMAddItemPage> self(this);
  if (addBagItemBtn) {
    addBagItemBtn->onClick.AddListener([self] {
      // Close destroys the page, so nothing after it in this callback may use `self`'s members.
      if (self) self->Close();
      Open<GMAddBagItemPage>();
    });
  }
  if (setDogHpBtn) setDogHpBtn->onClick.AddListener([] {});
}

void GMAddItemPage::Close() { DestroyOpen<GMAddItemPage>(); }

void GMBagItem::SetItemTableData(const ItemTableData& row) {
  tableData = row;
  if (nameText) nameText->text = row.name;
}

void GMBagItem::Start() {
  engine::Ref<GMBagItem> self(this);
  if (confirmBtn) confirmBtn->onClick.AddListener([self] {
      if (self) self->OnClickConfirmBtn();
    });
}

// Makes one copy of bagItem under contentGO for each row of the item table. A copy that fails is
// skipped and the remaining rows still get theirs.
void GMAddBagItemPage::OnInit() {
  UILogicBase::OnInit();
  auto* table = Model<SAStaticConfigGlobalControl>();
  if (table == nullptr || !bagItem || !contentGO) return;
  for (const auto& row : table->GetAllItemTableData()) {
    engine::SceneObject* copy = OrvoFramework::HuxGameUtility::CloneSceneObject(bagItem.get(), true);
    if (copy == nullptr) continue;
    copy->SetParent(contentGO.get(), true);
    // Set after the change of parent, since local position and scale are relative to the new
    // parent.
    copy->transform().SetLocalPosition({0, 0, 0});
    copy->transform().SetLocalScale({1, 1, 1});
    if (auto* item = copy->GetComponent<GMBagItem>()) item->SetItemTableData(row);
  }
}

// However the page is closed, this enters the homeland procedure, whose OnEnter opens the homeland
// and the quota overview.
void GMAddBagItemPage::OnClose() {
  UILogicBase::OnClose();
  SwitchTo<StoneAgeHomelandProcedure>();
}

void GMAddBagItemPage::Close() { DestroyOpen<GMAddBagItemPage>(); }

// Picks one row of kToolSplits at random and returns its three counts by item. The index relies on
// Range leaving out its upper bound: with four rows it must give 0 to 3, as 4 would read past the
// end.
std::map<ItemID, int> DrawToolSplit() {
  const ToolSplit& split = kToolSplits[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(kToolSplits.size())))];
  return {{ItemID::Stick, split.stick}, {ItemID::StoneAxe, split.stoneAxe}, {ItemID::Spear, split.spear}};
}

namespace {

// Meeting every quota: new quotas (the herd emptied), no dog and no bones, five tools added and shown as
// "+n" on the page's three labels with its reward picture. False when a quota is still open.
bool GrantQuotaReward(OrvoFramework::UILogicBase& page, HLTaskDataModel* tasks, HLDogDataModel* dog) {
  // This test has to come before InitNewTasks, which replaces the quotas it reads.
  if (tasks == nullptr || !tasks->IsAllTaskComplete()) return false;
  tasks->InitNewTasks();
  if (dog != nullptr) dog->InitNewTasks();
  // Drawn once and used for both the tool model and the labels, so the page shows exactly what was
  // added. The labels are written even without a tool model.
  auto counts = DrawToolSplit();
  if (auto* tools = Model<HLToolDataModel>()) {
    for (ItemID id : {ItemID::StoneAxe, ItemID::Stick, ItemID::Spear}) tools->AddToolNum(id, counts[id]);
  }
  for (ItemID id : {ItemID::Stick, ItemID::StoneAxe, ItemID::Spear}) {
    page.SetLabelText("mID" + std::to_string(static_cast<int>(id)) + "NumLabel", "+" + std::to_string(counts[id]));
  }
  page.SetNodeActive("mRewardImg", true);
  return true;
}

}  // namespace

// Shows owned over wanted, such as "3/5". The owned number is not capped, so seven animals for a
// quota of five show as "7/5".
void HLTaskItem::UpdateData(const HLTaskData& data) {
  auto* tasks = Model<HLTaskDataModel>();
  const int owned = tasks == nullptr ? 0 : tasks->GetCurItemNum(data.id);
  if (progress) progress->text = std::to_string(owned) + "/" + std::to_string(data.targetNum);
}

void HLTaskPage::OnOpen(const OrvoFramework::UIArgs& args) {
  UILogicBase::OnOpen(args);
  AddButtonClick("mCloseBtn", [] { DestroyOpen<HLTaskPage>(); });
  AddButtonClick("mCloseXBtn", [] { DestroyOpen<HLTaskPage>(); });
  engine::Ref<HLTaskPage> self(this);
  AddButtonClick("mChangeBtn", [self] {
    if (self) self->OnClickChangeBtn();
  });
  taskDataModel = Model<HLTaskDataModel>();
  mDogDataModel = Model<HLDogDataModel>();
  UpdateTaskData();
  // Started on the page, so a page destroyed first abandons the wait.
  if (FirstArgIsTrue(args)) StartRoutine(AutoClose());
}

// Runs only when the page was opened with true, as the homeland procedure does. The destroy comes
// last because the routine runs on the page it destroys.
engine::Routine HLTaskPage::AutoClose() {
  co_await engine::Seconds(kAutoCloseSeconds);
  DestroyOpen<HLTaskPage>();
}

// Pairs rows and quotas by position and stops at the shorter list: with four rows and three quotas
// the fourth row keeps what it shows.
void HLTaskPage::UpdateTaskData() {
  if (taskDataModel == nullptr) return;
  const auto& tasks = taskDataModel->taskShareDta.allTasks;
  for (size_t i = 0; i < taskItems.size() && i < tasks.size(); ++i) {
    if (taskItems[i]) taskItems[i]->UpdateData(tasks[i]);
  }
}

// Replaces the quotas without any reward and resets the dog with them, the same two model calls
// GrantQuotaReward makes. The rows are redrawn last so that they show the new quotas.
void HLTaskPage::OnClickChangeBtn() {
  if (taskDataModel != nullptr) taskDataModel->InitNewTasks();
  if (mDogDataModel != nullptr) mDogDataModel->InitNewTasks();
  UpdateTaskData();
}

void HLTaskPage::OnClickCloseBtn() { DestroyOpen<HLTaskPage>(); }

// Does nothing while a quota is open. Otherwise the content is hidden, and the reward picture
// stays for kRewardSeconds before the homeland is entered anew.
void HLTaskPage::OnClickRewardBtn() {
  if (!GrantQuotaReward(*this, taskDataModel, mDogDataModel)) return;
  SetNodeActive("mContent", false);
  StartRoutine(RewardThenHomeland());
}

engine::Routine HLTaskPage::RewardThenHomeland() {
  co_await engine::Seconds(kRewardSeconds);
  SetNodeActive("mRewardImg", false);
  // Leaving the homeland procedure destroys this page, so no access to the page may follow the
  // switch.
  SwitchTo<StoneAgeHomelandProcedure>();
}

void HLWinPage::OnOpen(const OrvoFramework::UIArgs& args) {
  UILogicBase::OnOpen(args);
  taskDataModel = Model<HLTaskDataModel>();
  mDogDataModel = Model<HLDogDataModel>();
  engine::Ref<HLWinPage> self(this);
  AddButtonClick("mCloseBtn", [self] {
    if (self) self->SetNodeActive("mRewardImg", false);
    SwitchTo<StoneAgeStartProcedure>();
  });
  StartRoutine(Reward());
}

// With a quota still open the page gives no reward and plays no sound. Otherwise it brings the
// homeland back if the exchange was open, grants the reward and plays its two clips.
engine::Routine HLWinPage::Reward() {
  if (taskDataModel == nullptr || !taskDataModel->IsAllTaskComplete()) co_return;
  auto* ui = OrvoFramework::GameMain::UI();
  if (ui != nullptr && ui->GetUI<ExchangePage>() != nullptr) {
    // Has to come before HomelandPage opens: that page starts its own background music in OnOpen,
    // which a later stop would silence.
    OrvoFramework::Sound::StopBackgroundMusic();
    ui->DestroyUI<ExchangePage>();
    Open<HomelandPage>();
  }
  // The result can be ignored, since the same test has already passed above with no wait in
  // between.
  GrantQuotaReward(*this, taskDataModel, mDogDataModel);
  if (WinSource) {
    OrvoFramework::Sound::PlayMultipleSound(WinSource, false, 1.0f);
    // Waits out the first clip so that the second follows it instead of sounding over it. Without
    // WinSource the second starts at once.
    co_await engine::Seconds(OrvoFramework::HuxGameUtility::GetAudioClipLength(WinSource));
  }
  if (MissionComplete) OrvoFramework::Sound::PlayMultipleSound(MissionComplete, false, 1.0f);
}

// Cuts off whichever win clip is still playing, along with any other sound on the multiple
// channel.
void HLWinPage::OnClose() {
  UILogicBase::OnClose();
  OrvoFramework::Sound::StopAllMultipleSound();
}

void HLToolsPage::OnOpen(const OrvoFramework::UIArgs& args) {
  UILogicBase::OnOpen(args);
  ToolDDataModel = Model<HLToolDataModel>();
  // Only a bool changes LinkHunt; opened without one, the page keeps the value it had.
  if (!args.empty() && args[0].type() == typeid(bool)) LinkHunt = std::any_cast<bool>(args[0]);
  engine::Ref<HLToolsPage> self(this);
  AddButtonClick("mCloseBtn", [] { DestroyOpen<HLToolsPage>(); });
  AddButtonClick("mGetBtn", [self] {
    if (self) self->OnClickChangeBtn();
  });
  for (ItemID id : {ItemID::Stick, ItemID::StoneAxe, ItemID::Spear}) {
    const int owned = ToolDDataModel == nullptr ? 0 : ToolDDataModel->GetToolNum(id);
    SetLabelText("mID" + std::to_string(static_cast<int>(id)) + "Num", std::to_string(owned));
  }
}

// With LinkHunt set, the homeland gives way to the hunt, as with the homeland's own hunt buttons;
// otherwise the click just closes this page. This page is destroyed last, after LinkHunt has been
// read.
void HLToolsPage::OnClickChangeBtn() {
  if (LinkHunt) {
    DestroyOpen<HomelandPage>();
    Open<HuntingPage>();
  }
  DestroyOpen<HLToolsPage>();
}

void HLToolsPage::OnClickCloseBtn() { DestroyOpen<HLToolsPage>(); }

void StoneAgeStartProcedure::OnEnter(OrvoFramework::ProcedureBase* last) {
  ProcedureBase::OnEnter(last);
  Open<StartPage>();
}
void StoneAgeStartProcedure::OnLeave(OrvoFramework::ProcedureBase* next) {
  DestroyOpen<StartPage>();
  ProcedureBase::OnLeave(next);
}

// The homeland is opened first and the quota page after it. The true makes the quota page start
// AutoClose; opened from the homeland's task button, without the argument, it stays until it is
// closed.
void StoneAgeHomelandProcedure::OnEnter(OrvoFramework::ProcedureBase* last) {
  ProcedureBase::OnEnter(last);
  Open<HomelandPage>();
  // The quota overview shows over the homeland and closes itself.
  Open<HLTaskPage>({std::any(true)});
}
// Also names the pages that buttons open later, because the player may leave from any of them;
// those not open are skipped.
void StoneAgeHomelandProcedure::OnLeave(OrvoFramework::ProcedureBase* next) {
  DestroyOpen<HomelandPage, HLTaskPage, HLToolsPage, HuntingPage, ExchangePage, ExchangeRulePage, FeedDogPage,
              HLWinPage>();
  ProcedureBase::OnLeave(next);
}

// Continues the saved game on the board or starts with the avatar selection. The conditions are
// tested from left to right, so LoadGame is called only when there is a model and the game is not
// a new one.
void StoneAgePVPProcedure::OnEnter(OrvoFramework::ProcedureBase* last) {
  ProcedureBase::OnEnter(last);
  auto* models = OrvoFramework::GameMain::DataModel();
  auto* game = models == nullptr ? nullptr : models->GetGlobalControl<PVPDataModel>();
  // A saved game that cannot be read (damaged, or null) starts a new one.
  if (game != nullptr && !PVPDataModel::IsNewGame() && game->LoadGame()) Open<PVPMainPage>();
  else Open<PVPSelectPage>();
}
// The win and trade pages are popups over the board, so they have to be cleared away together with
// it.
void StoneAgePVPProcedure::OnLeave(OrvoFramework::ProcedureBase* next) {
  DestroyOpen<PVPSelectPage, PVPMainPage, PVPWinPage, PVPExchangePage>();
  ProcedureBase::OnLeave(next);
}

}  // namespace orvo::stoneage

namespace S = orvo::stoneage;
using orvo::stoneage::detail::RegisterPage;

// One registration per line: the registration macro names its variable by line.
ENGINE_REGISTER_TYPE(S::StartPage, "StartPage") { RegisterPage(t, "StartPage"); }
// The string serves twice, as the type's registered name and as the key RegisterPage looks up in
// AllPages, so a rename has to change both strings here and the table row.
ENGINE_REGISTER_TYPE(S::StartPage1, "StartPage1") { RegisterPage(t, "StartPage1"); }
ENGINE_REGISTER_TYPE(S::ContinuePage, "ContinuePage") { RegisterPage(t, "ContinuePage"); }
// The page code reads these three members and tests each for null before use, so a missing prefab
// leaves the pens empty and a missing clip is merely silent.
ENGINE_REGISTER_TYPE(S::HomelandPage, "HomelandPage") {
  RegisterPage(t, "HomelandPage");
  t.Field("animalGO", &S::HomelandPage::animalGO);
  t.Field("clickAudio", &S::HomelandPage::clickAudio);
  t.Field("startBgmClip", &S::HomelandPage::startBgmClip);
}
ENGINE_REGISTER_TYPE(S::GMAddItemPage, "GMAddItemPage") {
  RegisterPage(t, "GMAddItemPage");
  t.Field("addBagItemBtn", &S::GMAddItemPage::addBagItemBtn);
  t.Field("setDogHpBtn", &S::GMAddItemPage::setDogHpBtn);
  t.Method("Close", &S::GMAddItemPage::Close);
}
ENGINE_REGISTER_TYPE(S::GMAddBagItemPage, "GMAddBagItemPage") {
  RegisterPage(t, "GMAddBagItemPage");
  t.Field("bagItem", &S::GMAddBagItemPage::bagItem);
  t.Field("contentGO", &S::GMAddBagItemPage::contentGO);
  t.Method("Close", &S::GMAddBagItemPage::Close);
}
// A row inside a page and not a page itself: it takes Behaviour as its base and needs no entry in
// AllPages.
ENGINE_REGISTER_TYPE(S::GMBagItem, "GMBagItem") {
  t.Base<engine::Behaviour>();
  t.Field("nameText", &S::GMBagItem::nameText);
  t.Field("numText", &S::GMBagItem::numText);
  t.Field("confirmBtn", &S::GMBagItem::confirmBtn);
}
ENGINE_REGISTER_TYPE(S::HLTaskItem, "HLTaskItem") {
  t.Base<engine::Behaviour>();
  t.Field("icon", &S::HLTaskItem::icon);
  t.Field("progress", &S::HLTaskItem::progress);
}
ENGINE_REGISTER_TYPE(S::HLTaskPage, "HLTaskPage") {
  RegisterPage(t, "HLTaskPage");
  t.Field("taskItems", &S::HLTaskPage::taskItems);
  // Registered by name because OnOpen attaches no listener for it, unlike the close and change
  // buttons.
  t.Method("OnClickRewardBtn", &S::HLTaskPage::OnClickRewardBtn);
}
ENGINE_REGISTER_TYPE(S::HLWinPage, "HLWinPage") {
  RegisterPage(t, "HLWinPage");
  t.Field("WinSource", &S::HLWinPage::WinSource);
  t.Field("MissionComplete", &S::HLWinPage::MissionComplete);
}
ENGINE_REGISTER_TYPE(S::HLToolsPage, "HLToolsPage") { RegisterPage(t, "HLToolsPage"); }
ENGINE_REGISTER_TYPE(S::GetBonePage, "GetBonePage") { RegisterPage(t, "GetBonePage"); }
ENGINE_REGISTER_TYPE(S::FeedDogPage, "FeedDogPage") {
  RegisterPage(t, "FeedDogPage");
  t.Field("dogBodyTran", &S::FeedDogPage::dogBodyTran);
  t.Field("boneAudio", &S::FeedDogPage::boneAudio);
  t.Field("dogHpAudio", &S::FeedDogPage::dogHpAudio);
}
// Procedures show nothing themselves, so they register only their base and have no template or
// layer.
ENGINE_REGISTER_TYPE(S::StoneAgeStartProcedure, "StoneAgeStartProcedure") { t.Base<OrvoFramework::ProcedureBase>(); }
ENGINE_REGISTER_TYPE(S::StoneAgeHomelandProcedure, "StoneAgeHomelandProcedure") { t.Base<OrvoFramework::ProcedureBase>(); }
ENGINE_REGISTER_TYPE(S::StoneAgePVPProcedure, "StoneAgePVPProcedure") { t.Base<OrvoFramework::ProcedureBase>(); }
