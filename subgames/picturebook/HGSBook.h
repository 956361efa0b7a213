#pragma once
// The reader's book page: the cover, then a page-curl book that reads each paper aloud and turns by
// itself when the narration ends, and after the last paper an end window offering the other language.
#include <any>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ListenerEvent.h"
#include "engine/core/Routine.h"
#include "framework/pages/UILogicBase.h"
#include "subgames/picturebook/HGSBookDataStore.h"

namespace engine::ui {
class BookView;
class Image;
}  // namespace engine::ui

namespace orvo::picturebook {

class HGSSlideDetection;

// The book view as the page counts it: papers from 1, the end-flipping paper is the one before the last.
class HGSBookViewAdapter {
 public:
  explicit HGSBookViewAdapter(engine::ui::BookView* view = nullptr);
  engine::ui::BookView* view() const;
  int CurrentPaper() const;
  int EndFlippingPaper() const;
  // Opens paper `paper` (from 1) with no flip event.
  void SetPaperSilently(int paper);
  // An animated turn to the right-hand page.
  void FlipRightPage();

 private:
  engine::Ref<engine::ui::BookView> view_;
};

// On the end window: the read-in-Chinese and read-in-English buttons' objects.
class EndWindow : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> GoCn;
  engine::Ref<engine::SceneObject> GoEn;
};

class HGSBook : public OrvoFramework::UILogicBase {
 public:
  static constexpr const char* kAddress =
      "Assets/ProjectSpace/HarwickGoodStory/BundlePacks/Templates/HGSBook.template";
  static constexpr float kOpenSeconds = 3.0f;
  static constexpr float kHandWaitSeconds = 10.0f;
  static constexpr float kHandShowSeconds = 8.0f;

  std::vector<engine::Ref<engine::ui::Image>> PageBears;

  void OnInit() override;
  void OnOpen(const OrvoFramework::UIArgs& args) override;
  void OnClose() override;

  void LoadBook();
  void OpenBook();
  void CloseBook();
  void RestartBook(HGSLanguage language);
  void OnFlipStart();
  void OnFlip();
  void ClosePage();
  void RefreshSlideDetection();
  void DisableSlideDetection();
  void ResetHandTor();
  void BtnGoCNClicked() { RestartBook(HGSLanguage::CN); }
  void BtnGoENClicked() { RestartBook(HGSLanguage::EN); }
  void BtnEndBookClicked();

  bool mIsOpenEndPanel = false;
  const std::vector<std::shared_ptr<engine::audio::AudioClip>>& Clips() const { return Clips_; }
  HGSBookViewAdapter& book() { return book_; }

 private:
  bool BookOpen() const;
  // The clip of the current paper, or none (logged) when the book has none for it.
  std::shared_ptr<engine::audio::AudioClip> CurrentClip() const;
  void OpenBookTimer(const std::any&);
  void AutoTurnTimer(const std::any&);
  void EndWindowTimer(const std::any&);
  void ShowEndWindow();
  engine::Routine HandRoutine();

  std::vector<std::shared_ptr<engine::audio::AudioClip>> Clips_;
  HGSBookViewAdapter book_;
  engine::Ref<HGSSlideDetection> BookCover;
  engine::Ref<HGSSlideDetection> BookFristPage;
  engine::RoutineHandle HandCor;
  std::vector<std::function<void()>> removers_;
};

}  // namespace orvo::picturebook
