/*
 * Runs the book page as a loop of flips and timers. OnInit finds the parts and loads art and
 * clips, OnOpen wires the events and starts the opening timer, and OpenBook makes the first turn.
 * Each finished turn arrives in OnFlip, which plays the paper's narration and sets a timer of the
 * same length; that timer turns the next paper, and so leads back to OnFlip, or shows the end
 * window after the last. Timers are cleared before new ones are set, so one old timer cannot turn
 * a page out of turn.
 */
#include "subgames/picturebook/HGSBook.h"

#include <string>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/BookView.h"
#include "engine/ui/Image.h"
#include "framework/kernel/GameComponentEntry.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/Log.h"
#include "framework/pages/UIComponent.h"
#include "framework/pages/UIType.h"
#include "framework/sound/SoundComponent.h"
#include "framework/timers/TimerComponent.h"
#include "subgames/picturebook/HGSHome.h"
#include "subgames/picturebook/HGSSlideDetection.h"

namespace orvo::picturebook {

using OrvoFramework::GameMain;
using OrvoFramework::Log;

namespace {

OrvoFramework::TimerComponent* Timers() {
  return OrvoFramework::GameComponentEntry::GetComponent<OrvoFramework::TimerComponent>();
}

// No owner is passed, so code that needs a timer afterwards must add it after this call, never
// before.
void ClearAllTimers() {
  if (auto* timers = Timers()) timers->ClearAllTime();
}

void StopSounds() {
  if (auto* audio = GameMain::Audio()) {
    audio->StopAllMultipleSound();
    audio->StopSingleSound();
  }
}

// Adds a handler to an event of `owner` and gives what removes it again (nothing once the owner is gone).
template <class Owner, class Event, class Handler>
std::function<void()> Listen(Owner* owner, Event Owner::*event, Handler handler) {
  (owner->*event).AddListener(handler);
  // The very handler that was added is kept for the removal, since the same lambda written out
  // again would be a different object.
  return [held = engine::Ref<Owner>(owner), event, handler] {
    if (auto* o = held.get()) (o->*event).RemoveListener(handler);
  };
}

}  // namespace

HGSBookViewAdapter::HGSBookViewAdapter(engine::ui::BookView* view) : view_(view) {}
engine::ui::BookView* HGSBookViewAdapter::view() const { return view_.get(); }
// The view counts papers from 0, the page from 1. With 10 papers the last one is view index 9,
// here 10, while EndFlippingPaper() is 9; that is why the tests for the last paper compare with
// EndFlippingPaper() + 1.
int HGSBookViewAdapter::CurrentPaper() const { return view_ ? view_->currentPaper() + 1 : 1; }
int HGSBookViewAdapter::EndFlippingPaper() const { return view_ ? view_->paperCount() - 1 : 0; }
void HGSBookViewAdapter::SetPaperSilently(int paper) {
  if (auto* v = view_.get()) v->SetPaperSilently(paper - 1);
}
void HGSBookViewAdapter::FlipRightPage() {
  if (auto* v = view_.get()) v->TurnNext();
}

void HGSBook::OnInit() {
  UILogicBase::OnInit();
  BookCover = engine::Ref<HGSSlideDetection>(GetVariableComponent<HGSSlideDetection>("mBookCover"));
  book_ = HGSBookViewAdapter(GetVariableComponent<engine::ui::BookView>("mBookView"));
  // The first page's detector sits on the same object as the first page image, so without images
  // there is none.
  if (!PageBears.empty() && PageBears.front()) {
    BookFristPage =
        engine::Ref<HGSSlideDetection>(PageBears.front()->sceneObject()->GetComponent<HGSSlideDetection>());
  }
  // A missing part is logged and the page goes on; later uses check each reference for null.
  if (!BookCover || !BookFristPage || !book_.view()) {
    Log::Error(
        "HGSBook: the cover's or first page's swipe detector or the book view ('mBookView') is missing");
  }
  LoadBook();
}

// Also run by RestartBook, so it replaces the clips and pictures of the language read before.
void HGSBook::LoadBook() {
  const HGSBookData data = HGSBookDataStore::Instance()->GetBookData();
  Clips_ = data.Clips;
  SetImageSprite("mBookBackground", data.BookBackground);
  SetImageSprite("mBookCover", data.BookCover);
  SetImageSprite("mBookButtom", data.BookButtom);
  for (size_t i = 0; i < data.Pages.size(); ++i) {
    // A book of 12 pages in a view of 10 fills images 0 to 9, logs once and stops. With fewer
    // pages than images the remaining images are left as they were.
    if (i >= PageBears.size()) {
      Log::Error("HGSBook: the book has {0} pages, the view {1}; the rest are skipped",
                 static_cast<int>(data.Pages.size()), static_cast<int>(PageBears.size()));
      break;
    }
    SetImageSprite(PageBears[i].get(), data.Pages[i]);
  }
}

void HGSBook::OnOpen(const OrvoFramework::UIArgs& args) {
  UILogicBase::OnOpen(args);
  RefreshSlideDetection();
  if (auto* cover = BookCover.get())
    removers_.push_back(Listen(cover, &HGSSlideDetection::OnSlideLeft,
                               engine::ListenerEvent<>::Handler([this] { OpenBook(); })));
  if (auto* first = BookFristPage.get())
    removers_.push_back(Listen(first, &HGSSlideDetection::OnSlideRight,
                               engine::ListenerEvent<>::Handler([this] { CloseBook(); })));
  if (auto* view = book_.view()) {
    using H = engine::ListenerEvent<int>::Handler;
    removers_.push_back(Listen(view, &engine::ui::BookView::onFlipStart, H([this](int) { OnFlipStart(); })));
    removers_.push_back(Listen(view, &engine::ui::BookView::onFlipComplete, H([this](int) { OnFlip(); })));
    // A dragged page that falls back: the detectors come back on.
    removers_.push_back(
        Listen(view, &engine::ui::BookView::onFlipCancelled, H([this](int) { RefreshSlideDetection(); })));
  }
  // Must come before the opening timer is added below: on paper 1 it clears all timers and would
  // take that one with it.
  CloseBook();
  HandCor = StartRoutine(HandRoutine());
  AddButtonClick("mBtnClose", [this] { ClosePage(); });
  AddButtonClick("mCloseUI", [this] { ClosePage(); });
  AddButtonClick("mBtnGoCN", [this] { BtnGoCNClicked(); });
  AddButtonClick("mBtnGoEN", [this] { BtnGoENClicked(); });
  if (auto* timers = Timers()) timers->AddOnce(kOpenSeconds, this, &HGSBook::OpenBookTimer);
}

// The routine, timers and listeners all call back into this page, so they are stopped before the
// base class closes it; the home page opens last.
void HGSBook::OnClose() {
  if (HandCor) StopRoutine(HandCor);
  HandCor = {};
  ClearAllTimers();
  mIsOpenEndPanel = false;
  for (auto& remove : removers_) remove();
  removers_.clear();
  StopSounds();
  UILogicBase::OnClose();
  if (auto* ui = GameMain::UI()) ui->OpenUI<HGSHome>({});
}

bool HGSBook::BookOpen() const { return GetNodeActive("mBookPanel"); }

std::shared_ptr<engine::audio::AudioClip> HGSBook::CurrentClip() const {
  // Paper 1 reads clip 0. A gap in the list and a paper beyond its end are treated alike: a
  // warning and no clip.
  const int index = book_.CurrentPaper() - 1;
  if (index < 0 || static_cast<size_t>(index) >= Clips_.size() || !Clips_[static_cast<size_t>(index)]) {
    Log::Warning("HGSBook: paper {0} has no narration clip", book_.CurrentPaper());
    return nullptr;
  }
  return Clips_[static_cast<size_t>(index)];
}

void HGSBook::OpenBookTimer(const std::any&) { OpenBook(); }

void HGSBook::OpenBook() {
  // A swipe may open the book before the 3-s timer does: that timer must not open it again.
  if (auto* timers = Timers()) timers->Remove(OrvoFramework::TimerCallback(this, &HGSBook::OpenBookTimer));
  // With the panel already showing, a further call must not turn another page.
  if (BookOpen()) return;
  if (auto* audio = GameMain::Audio()) audio->StopSingleSound();
  book_.FlipRightPage();
  SetNodeActive("mBookCover", false);
  SetNodeActive("mBookPanel", true);
  // Follows the switch of the panel, because the detectors are set from whether it is active.
  RefreshSlideDetection();
  ResetHandTor();
  if (auto* audio = GameMain::Audio()) audio->PlaySingleSound(CurrentClip(), false, 1.0f);
}

void HGSBook::OnFlipStart() {
  // Both detectors stay off while a page moves, so a swipe cannot close the book in mid-turn;
  // OnFlip or the cancel handler turns one back on.
  DisableSlideDetection();
  if (auto* audio = GameMain::Audio())
    audio->PlayMultipleSound(HGSBookDataStore::Instance()->FanShuClip, false, 1.0f);
}

void HGSBook::OnFlip() {
  RefreshSlideDetection();
  ResetHandTor();
  // Drops the timer of the paper just left. With an 8 s clip turned by hand after 3 s, the old
  // timer would otherwise turn again 5 s into the next narration.
  ClearAllTimers();
  const auto clip = CurrentClip();
  if (auto* audio = GameMain::Audio()) audio->PlaySingleSound(clip, false, 1.0f);
  const auto length = static_cast<float>(engine::audio::AudioClip::LengthOf(clip));
  auto* timers = Timers();
  if (book_.CurrentPaper() != book_.EndFlippingPaper() + 1) {
    // The reader may have turned back from the last paper with the end window showing.
    SetNodeActive("mEndWindow", false);
    if (timers) timers->AddOnce(length, this, &HGSBook::AutoTurnTimer);
  } else if (timers) {
    timers->AddOnce(length, this, &HGSBook::EndWindowTimer);
  }
}

void HGSBook::AutoTurnTimer(const std::any&) { book_.FlipRightPage(); }
void HGSBook::EndWindowTimer(const std::any&) { ShowEndWindow(); }

void HGSBook::ShowEndWindow() {
  SetNodeActive("mEndWindow", true);
  if (auto* node = GetVariable("mEndWindow")) {
    if (auto* end = node->GetComponent<EndWindow>()) {
      // Each button shows only while the other language is being read, so the window offers the
      // change and not the current one.
      if (auto* cn = end->GoCn.get()) cn->SetActive(HGSBookDataStore::Language == HGSLanguage::EN);
      if (auto* en = end->GoEn.get()) en->SetActive(HGSBookDataStore::Language == HGSLanguage::CN);
    }
  }
  BtnEndBookClicked();
}

void HGSBook::BtnEndBookClicked() {
  // Set only on the last paper; it stays set through a restart and is cleared in OnClose.
  if (!mIsOpenEndPanel && book_.CurrentPaper() == book_.EndFlippingPaper() + 1) mIsOpenEndPanel = true;
}

void HGSBook::CloseBook() {
  // A right swipe on a later paper is a turn back, not a wish to close, so the book shuts from
  // paper 1 only.
  if (book_.CurrentPaper() != 1) return;
  book_.SetPaperSilently(1);
  SetNodeActive("mBookCover", true);
  SetNodeActive("mBookPanel", false);
  RefreshSlideDetection();
  StopSounds();
  // No opening timer follows, so a book closed by a swipe stays shut until it is swiped open.
  ClearAllTimers();
}

// Works from any paper, unlike CloseBook. The language is set before LoadBook, which reads the
// data afresh, and the opening timer is added after the clearing so that it survives.
void HGSBook::RestartBook(HGSLanguage language) {
  SetNodeActive("mEndWindow", false);
  HGSBookDataStore::Language = language;
  book_.SetPaperSilently(1);
  SetNodeActive("mBookCover", true);
  SetNodeActive("mBookPanel", false);
  RefreshSlideDetection();
  StopSounds();
  ClearAllTimers();
  LoadBook();
  if (auto* timers = Timers()) timers->AddOnce(kOpenSeconds, this, &HGSBook::OpenBookTimer);
}

void HGSBook::ClosePage() {
  if (auto* ui = GameMain::UI()) ui->DestroyUI<HGSBook>();
}

// Exactly one detector is on: the cover's while the book is shut, the first page's while it is
// open.
void HGSBook::RefreshSlideDetection() {
  const bool open = BookOpen();
  if (auto* cover = BookCover.get()) cover->SetEnabled(!open);
  if (auto* first = BookFristPage.get()) first->SetEnabled(open);
}

void HGSBook::DisableSlideDetection() {
  if (auto* cover = BookCover.get()) cover->SetEnabled(false);
  if (auto* first = BookFristPage.get()) first->SetEnabled(false);
}

void HGSBook::ResetHandTor() {
  if (!HandCor) return;
  StopRoutine(HandCor);
  // Stopping the routine while the hand is showing skips its own hiding step, so the hand is
  // hidden here; the new routine waits its full time again.
  SetNodeActive("mHand", false);
  HandCor = StartRoutine(HandRoutine());
}

// With the book shut the hand shows from 10 to 18 s, then from 28 to 36 s, and so on. While the
// book is open the routine only looks again each frame.
engine::Routine HGSBook::HandRoutine() {
  for (;;) {
    if (BookOpen()) {
      co_await engine::NextFrame();
      continue;
    }
    co_await engine::Seconds(kHandWaitSeconds);
    // The book may have been opened during the wait, so this is checked again before the hand
    // appears.
    if (BookOpen()) continue;
    SetNodeActive("mHand", true);
    co_await engine::Seconds(kHandShowSeconds);
    SetNodeActive("mHand", false);
  }
}

}  // namespace orvo::picturebook

ENGINE_REGISTER_TYPE(orvo::picturebook::EndWindow, "EndWindow") {
  t.Module(std::string(orvo::picturebook::kPictureBookModule));
  t.Base<engine::Behaviour>();
  t.Field("GoCn", &orvo::picturebook::EndWindow::GoCn);
  t.Field("GoEn", &orvo::picturebook::EndWindow::GoEn);
}

ENGINE_REGISTER_TYPE(orvo::picturebook::HGSBook, "HGSBook") {
  using orvo::picturebook::HGSBook;
  t.Module(std::string(orvo::picturebook::kPictureBookModule));
  t.Base<OrvoFramework::UILogicBase>();
  // HGSBook only reads PageBears and never fills it, so the images have to come in through this
  // field entry.
  t.Field("PageBears", &HGSBook::PageBears);
  OrvoFramework::UIResource::Register(t.info(), HGSBook::kAddress, OrvoFramework::UIType::PopupUILayer);
}
