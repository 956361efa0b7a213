/*
 * Runs the home page around one piece of shared state, HGSBookDataStore::BookName. MoveTarget
 * draws a cover from availableObjects_, starts the pen's spin and stores that cover's book;
 * CoverClicked accepts a tap only if it matches the stored book. Opening the page, the hint loop,
 * the pen and the language buttons all lead to MoveTarget. Work that continues after a wait or a
 * tween holds an engine::Ref and looks at it again, since the page or its objects may be gone by
 * then.
 */
#include "subgames/picturebook/HGSHome.h"

#include <string>
#include <utility>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/TypeCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/Log.h"
#include "framework/pages/UIComponent.h"
#include "framework/pages/UIType.h"
#include "framework/sound/SoundComponent.h"
#include "subgames/kit/animation/SkeletonControl.h"
#include "subgames/picturebook/HGSBookDataStore.h"
#include "subgames/picturebook/HGSPen.h"

namespace orvo::picturebook {

using OrvoFramework::GameMain;
using OrvoFramework::Log;

namespace {

constexpr float kMascotSettleSeconds = 0.1f;
constexpr float kMascotClickSeconds = 0.5f;

void Show(kit::SkeletonControl* control, bool active) {
  if (control) control->sceneObject()->SetActive(active);
}

// Plays the entrance once, waits for its length plus the settle time, then loops the idle. An
// entrance of 1.2 s means a wait of 1.3 s. The raw pointer is used only before the wait;
// afterwards the Ref tells whether the mascot still exists.
engine::Routine PlayThenIdle(kit::SkeletonControl* control, const char* entrance, const char* idle) {
  if (!control) {
    Log::Warning("LanguageLogic: the mascot for '{0}' is missing", std::string(entrance));
    co_return;
  }
  engine::Ref<kit::SkeletonControl> held(control);
  control->SkeletonPlay(0, entrance, false);
  co_await engine::Seconds(control->GetSkeletonClipLength(entrance) + kMascotSettleSeconds);
  if (auto* c = held.get()) c->SkeletonPlay(0, idle, true);
}

// The wait also runs when the control is null, so the caller's timing doesn't depend on the mascot
// being set.
engine::Routine PlayClick(kit::SkeletonControl* control, const char* name) {
  if (control) control->SkeletonPlay(0, name, false);
  co_await engine::Seconds(kMascotClickSeconds);
}

}  // namespace

// The visible mascot is the one for the language not chosen: with EN chosen, the CN mascot
// appears. Awaiting the entrance means this routine ends only once the idle has been started.
engine::Routine LanguageLogic::ChangeSkeleton() {
  if (HGSBookDataStore::Language == HGSLanguage::EN) {
    Show(CNSkeletonControl.get(), true);
    Show(ENSkeletonControl.get(), false);
    engine::Routine entrance = PlayThenIdle(CNSkeletonControl.get(), "zhongwenchuxian", "zhongwendaiji");
    co_await entrance;
  } else if (HGSBookDataStore::Language == HGSLanguage::CN) {
    Show(ENSkeletonControl.get(), true);
    Show(CNSkeletonControl.get(), false);
    engine::Routine entrance = PlayThenIdle(ENSkeletonControl.get(), "yinwenchuxian", "yinwendaiji");
    co_await entrance;
  }
}

engine::Routine LanguageLogic::PlaySkeletonCNClickAni() {
  return PlayClick(CNSkeletonControl.get(), "zhongwendianji");
}
engine::Routine LanguageLogic::PlaySkeletonENClickAni() {
  return PlayClick(ENSkeletonControl.get(), "yinwendianji");
}

void HGSHome::OnOpen(const OrvoFramework::UIArgs& args) {
  UILogicBase::OnOpen(args);
  // A book is chosen before the cover listeners are added, so the first tap is compared with this
  // page's own draw.
  MoveTarget(nullptr);
  StartAutoHandAnimation();
  AddButtonClick("mPen", [this] { PenClicked(); });
  AddButtonClick("mBtnCH", [this] { BtnCNClicked(); });
  AddButtonClick("mBtnEN", [this] { BtnEnClicked(); });
  if (auto* audio = GameMain::Audio())
    audio->PlayBackgroundMusic(HGSBookDataStore::Instance()->HGSBMG, true, 1.0f);
  if (targetObjects.empty()) Log::Error("HGSHome: no covers are set");
  // Button i stands for targetObjects[i], so the two lists must be set in the same order. Null
  // buttons are skipped without shifting the later indexes.
  for (size_t i = 0; i < targetButtons.size(); ++i) {
    auto* button = targetButtons[i].get();
    if (!button) continue;
    // The handler is kept in a variable because the same object must be passed to RemoveListener
    // on closing.
    engine::ListenerEvent<>::Handler handler([this, i] { CoverClicked(i); });
    button->onClick.AddListener(handler);
    engine::Ref<engine::ui::Button> held(button);
    // The remover holds a Ref because the button may be destroyed before the page closes.
    coverRemovers_.push_back([held, handler] {
      if (auto* b = held.get()) b->onClick.RemoveListener(handler);
    });
  }
  if (auto* node = GetVariable("mLanguage")) {
    if (auto* language = node->GetComponent<LanguageLogic>())
      language->StartRoutine(language->ChangeSkeleton());
  } else {
    Log::Warning("HGSHome: no mascots ('mLanguage')");
  }
}

// Undoes what OnOpen set up before the base class closes. Emptying availableObjects_ makes the
// next draw start a new cycle.
void HGSHome::OnClose() {
  for (auto& remove : coverRemovers_) remove();
  coverRemovers_.clear();
  availableObjects_.clear();
  if (hint_) StopRoutine(hint_);
  hint_ = {};
  UILogicBase::OnClose();
}

void HGSHome::CoverClicked(size_t index) {
  // An index past the list or an empty reference counts as a wrong cover, so it's logged and the
  // page stays.
  auto* book = index < targetObjects.size() ? targetObjects[index].get() : nullptr;
  if (!book || book->BookName != HGSBookDataStore::BookName) {
    Log::Info("选择不正确");
    return;
  }
  auto* ui = GameMain::UI();
  if (!ui) return;
  // Looked up before the page is destroyed; after DestroyUI only the locals ui and bookPage may be
  // used, not members.
  const auto* bookPage = engine::TypeCatalogue::Instance().FindByName("HGSBook");
  ui->DestroyUI<HGSHome>();  // this page is gone from here on
  if (bookPage) {
    ui->OpenUI(bookPage);
  } else {
    Log::Error("HGSHome: the book page is not available");
  }
}

void HGSHome::ShuffleList(std::vector<engine::Ref<BookIdentification>>& list) const {
  // Fisher-Yates shuffle: i runs from the last index down to 1 and swaps with a j from 0 to i.
  // Range excludes its upper bound, hence the + 1. Lists of zero or one entry skip the loop.
  for (size_t i = list.size(); i-- > 1;) {
    const auto j = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(i) + 1));
    std::swap(list[i], list[j]);
  }
}

void HGSHome::ResetAvailableObjects() {
  // Shuffles a copy, because the order of targetObjects has to keep matching targetButtons.
  availableObjects_ = targetObjects;
  ShuffleList(availableObjects_);
}

// With six covers, six calls draw each once and the seventh refills the list, so the last book of
// one cycle can also be the first of the next. The callback runs only when the spin completes; it
// is dropped if nothing can be drawn or the pen doesn't turn.
void HGSHome::MoveTarget(std::function<void()> callback) {
  if (auto* audio = GameMain::Audio())
    audio->PlayMultipleSound(HGSBookDataStore::Instance()->ZhuanBi, false, 1.0f);
  if (availableObjects_.empty()) ResetAvailableObjects();
  // Still empty after the refill means that no covers are set; the previous choice then stays.
  if (availableObjects_.empty()) return;
  const auto index =
      static_cast<size_t>(engine::Random::Range(0, static_cast<int>(availableObjects_.size())));
  BookIdentification* entry = availableObjects_[index].get();
  // The entry is removed before the null check, so a cover that no longer exists is used up and
  // can't be drawn again in this cycle.
  availableObjects_.erase(availableObjects_.begin() + static_cast<std::ptrdiff_t>(index));
  if (!entry) return;
  auto* pen = GetVariable("mPen");
  auto* target = entry->sceneObject()->GetComponent<engine::ui::RectTransform>();
  if (pen && target) {
    const engine::Vec2 anchored = target->anchoredPosition();
    // The spin ends later, when the page or the cover may be gone, so the callback captures Refs
    // and looks the pen up again.
    engine::Ref<HGSHome> self(this);
    engine::Ref<engine::ui::RectTransform> book(target);
    RotatePenTowardsPoint(pen->transform(), {anchored.x, anchored.y, 0.0f}, [self, book, callback] {
      auto* home = self.get();
      if (!home) return;
      auto* penNode = home->GetVariable("mPen");
      // After the first pen tap the hand points at the drawn cover; until then it points at the
      // pen.
      home->SetHandAni(home->FristClickPen
                           ? book.get()
                           : (penNode ? penNode->GetComponent<engine::ui::RectTransform>() : nullptr));
      if (callback) callback();
    });
  } else {
    Log::Warning("HGSHome: the pen ('mPen') or the cover's rect is missing");
  }
  // Stored at once and not when the spin ends, so a tap on the new cover already counts while the
  // pen is turning.
  HGSBookDataStore::BookName = entry->BookName;
  Log::Info("选择书籍：" + std::string(BookNameText(entry->BookName)));
}

void HGSHome::SetHandAni(engine::ui::RectTransform* position) {
  auto* hand = GetVariableComponent<engine::ui::RectTransform>("mHand");
  // A null position, such as that of a destroyed cover, leaves the hand as it is.
  if (!hand || !position) return;
  hand->SetAnchoredPosition(position->anchoredPosition());
  hand->sceneObject()->SetActive(true);
  StartRoutine(HandRoutine(engine::Ref<engine::ui::RectTransform>(hand)));
}

engine::Routine HGSHome::HandRoutine(engine::Ref<engine::ui::RectTransform> hand) {
  co_await engine::Seconds(kHandSeconds);
  if (auto* h = hand.get()) h->sceneObject()->SetActive(false);
}

void HGSHome::StartAutoHandAnimation() {
  // Stopping the earlier routine keeps a single hint loop running.
  if (hint_) StopRoutine(hint_);
  hint_ = StartRoutine(HintRoutine());
}

engine::Routine HGSHome::HintRoutine() {
  for (;;) {
    co_await engine::Seconds(kHintSeconds);
    // Tested after the wait, so a pen tap during those seconds suppresses the hint.
    if (FristClickPen) continue;
    auto* pen = GetVariable("mPen");
    SetHandAni(pen ? pen->GetComponent<engine::ui::RectTransform>() : nullptr);
    // Each hint also draws another book, so the cover that counts as correct changes with it.
    MoveTarget(nullptr);
  }
}

// The first tap ends the hints; every tap draws a new book.
void HGSHome::PenClicked() {
  if (!FristClickPen) {
    FristClickPen = true;
    if (hint_) StopRoutine(hint_);
    hint_ = {};
  }
  MoveTarget([] {});
}

engine::Routine HGSHome::LanguageRoutine(HGSLanguage language) {
  // Stored first because ChangeSkeleton reads it to pick the mascot. The language stays changed
  // even if the mascots are missing.
  HGSBookDataStore::Language = language;
  MoveTarget(nullptr);
  auto* node = GetVariable("mLanguage");
  auto* mascots = node ? node->GetComponent<LanguageLogic>() : nullptr;
  if (!mascots) co_return;
  engine::Ref<LanguageLogic> held(mascots);
  // Named routines: g++ 12 destroys a co_await operand's temporary twice.
  engine::Routine click =
      language == HGSLanguage::CN ? mascots->PlaySkeletonCNClickAni() : mascots->PlaySkeletonENClickAni();
  // The tapped mascot finishes its click animation before ChangeSkeleton hides it. For CN, the CN
  // mascot reacts and then the EN one enters.
  co_await click;
  if (auto* m = held.get()) {
    engine::Routine change = m->ChangeSkeleton();
    co_await change;
  }
}

void HGSHome::BtnCNClicked() { StartRoutine(LanguageRoutine(HGSLanguage::CN)); }
void HGSHome::BtnEnClicked() { StartRoutine(LanguageRoutine(HGSLanguage::EN)); }

}  // namespace orvo::picturebook

ENGINE_REGISTER_TYPE(orvo::picturebook::BookIdentification, "BookIdentification") {
  t.Module(std::string(orvo::picturebook::kPictureBookModule));
  t.Base<engine::Behaviour>();
  t.Field("BookName", &orvo::picturebook::BookIdentification::BookName);
}

ENGINE_REGISTER_TYPE(orvo::picturebook::LanguageLogic, "LanguageLogic") {
  t.Module(std::string(orvo::picturebook::kPictureBookModule));
  t.Base<engine::Behaviour>();
  t.Field("CNSkeletonControl", &orvo::picturebook::LanguageLogic::CNSkeletonControl);
  t.Field("ENSkeletonControl", &orvo::picturebook::LanguageLogic::ENSkeletonControl);
}

ENGINE_REGISTER_TYPE(orvo::picturebook::HGSHome, "HGSHome") {
  using orvo::picturebook::HGSHome;
  t.Module(std::string(orvo::picturebook::kPictureBookModule));
  t.Base<OrvoFramework::UILogicBase>();
  t.Field("targetObjects", &HGSHome::targetObjects);
  t.Field("targetButtons", &HGSHome::targetButtons);
  OrvoFramework::UIResource::Register(t.info(), HGSHome::kAddress, OrvoFramework::UIType::RootUILayer);
}
