#pragma once
// The word-card browser: three pages of ten picture cards; a tapped card opens large with its English
// picture and voice, and the child can switch to the Chinese side, hear the word again and step to the
// neighbouring cards. A swipe changes the page.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Sprite.h"
#include "subgames/excavator/story/SceneBase.h"
#include "subgames/kit/widgets/SlideDetection.h"
#include "subgames/kit/widgets/WordCardInfo.h"

namespace orvo::excavator {

class WordCardScene : public SceneBase {
 public:
  static constexpr std::string_view kScreenNode = "orvo_game_screen_17";
  static constexpr int kPages = 3;
  static constexpr int kCardsPerPage = 10;

  std::shared_ptr<kit::WordCardInfo> _wordCardInfo;
  engine::Ref<engine::ui::RawImage> _showImage;
  std::shared_ptr<engine::ui::Sprite> _noChoosePageTex;
  std::shared_ptr<engine::ui::Sprite> _choosedPageTex;
  std::vector<engine::Ref<engine::SceneObject>> _pages;
  std::vector<engine::Ref<engine::ui::Button>> _iconsbtns;
  engine::Ref<engine::ui::Button> _backBtn, _lastBtn, _nextBtn, _playVoiceBtn, _changeTexBtn;
  std::string _enVoiceName, _cnVoiceName;
  std::shared_ptr<engine::ui::Sprite> _enTex, _cnTex;
  engine::Ref<kit::SlideDetection> _sliderDirection;
  int curChooseIndex = 0;
  int curPageIndex = 0;

  void InitScene() override;
  void ExitScene() override;

  void NextPage() { ChangePage(curPageIndex + 1); }
  void LastPage() { ChangePage(curPageIndex - 1); }
  void CloseCard();
  void LastCard() { StepCard(-1); }
  void NextCard() { StepCard(1); }
  void PlayVoice();
  void ChangeTex();

  bool CardOpen() const;

 private:
  const kit::WordCardInfo::CardInfo* Entry(int page, int position) const;
  void SelectPage(int index);
  void ChangePage(int index);
  void FillIcons();
  void OpenCard();
  void StepCard(int by);
  bool ShowsChinese() const;
  void SetShown(const std::shared_ptr<engine::ui::Sprite>& picture);
  // Every listener InitScene connects, so ExitScene removes just those.
  void Connect(bool on);
};

}  // namespace orvo::excavator
