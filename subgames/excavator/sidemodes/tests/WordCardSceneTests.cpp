// The word-card browser: page clamping with the tab looks, the large card with its sides, voices and
// neighbour buttons, a page change with the card open, the listeners removed at the end, and a card list
// shorter than the pages.
#include <gtest/gtest.h>

#include "engine/ui/Texture2D.h"
#include "subgames/excavator/core/ConnectMgr.h"
#include "subgames/excavator/sidemodes/WordCardScene.h"
#include "subgames/excavator/story/AudioManager.h"
#include "subgames/excavator/tests/ExcavatorWorld.h"

namespace orvo::excavator {
namespace {

using engine::ui::Sprite;

// Each call makes a new texture, and the checks compare texture pointers, so two pictures never
// count as equal by accident. The width also differs by id.
std::shared_ptr<Sprite> Picture(int id) {
  return Sprite::Create(std::make_shared<engine::ui::Texture2D>(10 + id, 10));
}

class BrowserTest : public testing::ExcavatorWorld {
 protected:
  // The browser with `entries` cards: entry i has the voices "cn_i" and "en_i".
  void Build(int entries) {
    world.CreateWith<ConnectMgr>("ConnectMgr");
    auto* sounds = world.Create("AudioManager");
    // AudioManager::Awake takes child 0 for music and child 1 for voices, so both children are
    // made before the component is added, and in this order.
    world.CreateWith<engine::audio::AudioSource>("bgm", sounds);
    world.CreateWith<engine::audio::AudioSource>("voice", sounds);
    sounds->AddComponent<AudioManager>();
    info = std::make_shared<kit::WordCardInfo>();
    // Card i takes the picture ids 3i to 3i + 2, for example 57 to 59 for card 19. Thirty cards
    // end at id 89, well below the tab looks at 1000 and 1001.
    for (int i = 0; i < entries; ++i)
      info->Infos.push_back({Picture(3 * i), Picture(3 * i + 1), Picture(3 * i + 2), "cn_" + std::to_string(i),
                             "en_" + std::to_string(i)});
    auto* root = world.Create("WordCardScene");
    slide = root->AddComponent<kit::SlideDetection>();
    scene = root->AddComponent<WordCardScene>();
    scene->_wordCardInfo = info;
    scene->_noChoosePageTex = Picture(1000);
    scene->_choosedPageTex = Picture(1001);
    for (int page = 0; page < 3; ++page) {
      auto* tab = world.Create("page" + std::to_string(page), root);
      tab->AddComponent<engine::ui::RawImage>();
      scene->_pages.push_back(tab);
    }
    for (int i = 0; i < 10; ++i) {
      // The button and its picture sit on the same object, because IconPicture looks for the
      // RawImage on the button's own object.
      auto* icon = world.CreateWith<engine::ui::Button>("icon" + std::to_string(i), root);
      icon->sceneObject()->AddComponent<engine::ui::RawImage>();
      scene->_iconsbtns.push_back(icon);
    }
    panel = world.Create("BigCard", root);
    scene->_showImage = world.CreateWith<engine::ui::RawImage>("showImage", panel);
    panel->SetActive(false);
    for (auto* button : {&scene->_backBtn, &scene->_lastBtn, &scene->_nextBtn, &scene->_playVoiceBtn,
                         &scene->_changeTexBtn})
      *button = world.CreateWith<engine::ui::Button>("button", panel);
    // The scene starts in this step, so its fields, tabs, icons and buttons all have to be filled
    // in before it.
    world.Step();
  }

  // Takes the position on the page, 0 to 9, while Entry takes the index in the whole list: icon i
  // on page p shows entry 10p + i.
  engine::ui::Button& Icon(int i) { return *scene->_iconsbtns[static_cast<size_t>(i)]; }
  const std::shared_ptr<engine::Asset>& IconPicture(int i) {
    return Icon(i).sceneObject()->GetComponent<engine::ui::RawImage>()->texture();
  }
  const std::shared_ptr<engine::Asset>& TabLook(int page) {
    return scene->_pages[static_cast<size_t>(page)]->GetComponent<engine::ui::RawImage>()->texture();
  }
  const kit::WordCardInfo::CardInfo& Entry(int i) const { return info->Infos[static_cast<size_t>(i)]; }
  std::shared_ptr<engine::Asset> Large() const { return scene->_showImage->texture(); }
  // Reads the button's own flag, so a button can count as shown while the panel around it is
  // hidden.
  bool Shown(const engine::Ref<engine::ui::Button>& button) const { return button->sceneObject()->activeSelf(); }
  // The last voice asked for, as the voice channel's log names it.
  bool Voiced(const std::string& name) { return world.log().Contains("[excavator] voice " + name); }

  std::shared_ptr<kit::WordCardInfo> info;
  kit::SlideDetection* slide = nullptr;
  WordCardScene* scene = nullptr;
  engine::SceneObject* panel = nullptr;
};

TEST_F(BrowserTest, SwipesTurnThePagesWithinTheThreeAndEachPageShowsItsOwnTenIcons) {
  Build(30);
  EXPECT_TRUE(world.log().Contains("EngineCall totalGameScreen orvo_game_screen_17"));
  EXPECT_EQ(TabLook(0), scene->_choosedPageTex->texture);
  EXPECT_EQ(TabLook(1), nullptr);
  EXPECT_EQ(IconPicture(0), Entry(0).Icon->texture);
  EXPECT_EQ(IconPicture(9), Entry(9).Icon->texture);
  slide->OnSlideLeft.Invoke();
  EXPECT_EQ(scene->curPageIndex, 0) << "no page before the first";
  struct Step {
    int swipes;  // right: next page
    int page;
  };
  // From page 0, three swipes right give 1, 2 and 2 again; three swipes left give 1, 0 and 0
  // again. The repeated values are the clamped swipes.
  for (const Step s : {Step{1, 1}, Step{1, 2}, Step{1, 2}, Step{-1, 1}, Step{-1, 0}, Step{-1, 0}}) {
    (s.swipes > 0 ? slide->OnSlideRight : slide->OnSlideLeft).Invoke();
    EXPECT_EQ(scene->curPageIndex, s.page);
    for (int page = 0; page < 3; ++page) {
      if (page == s.page) continue;
      // Not compared with the normal look, because a tab that was never chosen may still have no
      // texture, as tab 1 had at the start.
      EXPECT_NE(TabLook(page), scene->_choosedPageTex->texture) << page;
    }
    EXPECT_EQ(TabLook(s.page), scene->_choosedPageTex->texture);
    EXPECT_EQ(IconPicture(4), Entry(s.page * 10 + 4).Icon->texture);
  }
  EXPECT_EQ(TabLook(2), scene->_noChoosePageTex->texture) << "a page left gets the normal look";
}

TEST_F(BrowserTest, ACardOpensOnItsEnglishSideWithItsVoiceAndTheSideSwitchesBackAfterTwo) {
  Build(30);
  // Moves to page 1, so that the position (9) and the list entry (19) differ and a mix-up of the
  // two would show.
  slide->OnSlideRight.Invoke();
  Icon(9).Press();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(scene->curChooseIndex, 9);
  EXPECT_EQ(Large(), Entry(19).Entextures->texture);
  EXPECT_TRUE(world.log().Contains(">>cn_19>>>>en_19"));
  EXPECT_TRUE(Voiced("en_19"));
  EXPECT_FALSE(Shown(scene->_nextBtn)) << "the last card of a page has no next";
  EXPECT_TRUE(Shown(scene->_lastBtn));
  scene->_changeTexBtn->Press();
  EXPECT_EQ(Large(), Entry(19).CNtextures->texture);
  EXPECT_TRUE(Voiced("cn_19"));
  // Opening the card already logged en_19. Without clearing, the voice check after the second
  // switch would pass on that old line.
  world.log().Clear();
  scene->_changeTexBtn->Press();
  EXPECT_EQ(Large(), Entry(19).Entextures->texture);
  EXPECT_TRUE(Voiced("en_19")) << "twice is back to English, with the English voice";
  scene->_playVoiceBtn->Press();
  // Counted since the log was cleared: one from switching back to English, one from the play
  // button.
  EXPECT_EQ(world.log().Count("[excavator] voice en_19"), 2u);

  scene->_lastBtn->Press();
  EXPECT_EQ(scene->curChooseIndex, 8);
  EXPECT_EQ(Large(), Entry(18).Entextures->texture);
  EXPECT_TRUE(Shown(scene->_nextBtn));
  // Tapped while the large card is still open: the tap replaces the card shown, with no need to go
  // back first.
  Icon(0).Press();
  EXPECT_FALSE(Shown(scene->_lastBtn)) << "the first card of a page has no previous";

  // Going back also drops the card's voice name and picture, not just the panel.
  scene->_backBtn->Press();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(scene->_enVoiceName.empty());
  EXPECT_EQ(scene->_cnTex, nullptr);
}

TEST_F(BrowserTest, APageChangeWithTheCardOpenThenNextOpensTheFollowingCardOfTheNewPage) {
  Build(30);
  Icon(3).Press();
  slide->OnSlideRight.Invoke();
  EXPECT_TRUE(panel->activeSelf()) << "the open card stays open";
  // The browser is on page 1 now, but the large card still shows entry 3 of page 0 until a button
  // changes it.
  EXPECT_EQ(Large(), Entry(3).Entextures->texture);
  scene->_nextBtn->Press();
  EXPECT_EQ(scene->curChooseIndex, 4);
  // Next adds one to the position and reads it on the current page: 3 + 1 = 4 on page 1 is entry
  // 14, not entry 4 of the page where the card was opened.
  EXPECT_EQ(Large(), Entry(14).Entextures->texture);
  EXPECT_TRUE(Voiced("en_14"));
}

TEST_F(BrowserTest, TheEndRemovesEveryListenerTheStartConnected) {
  Build(30);
  // The counts of one before the end give the zeros below their meaning: the listeners were there
  // and have been removed.
  EXPECT_EQ(slide->OnSlideRight.GetRuntimeListenerCount(), 1u);
  EXPECT_EQ(Icon(2).onClick.GetRuntimeListenerCount(), 1u);
  scene->ExitScene();
  EXPECT_EQ(slide->OnSlideRight.GetRuntimeListenerCount(), 0u);
  EXPECT_EQ(slide->OnSlideLeft.GetRuntimeListenerCount(), 0u);
  for (auto* button : {&scene->_backBtn, &scene->_lastBtn, &scene->_nextBtn, &scene->_playVoiceBtn,
                       &scene->_changeTexBtn})
    EXPECT_EQ((*button)->onClick.GetRuntimeListenerCount(), 0u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Icon(i).onClick.GetRuntimeListenerCount(), 0u) << i;
}

TEST_F(BrowserTest, ACardListShorterThanThePagesLeavesTheRestEmptyAndUntappable) {
  // Page 2 would hold entries 20 to 29, but the list ends at 24, so icons 0 to 4 are filled and 5
  // to 9 stay empty.
  Build(25);
  slide->OnSlideRight.Invoke();
  slide->OnSlideRight.Invoke();
  EXPECT_EQ(IconPicture(4), Entry(24).Icon->texture);
  for (int i = 5; i < 10; ++i) {
    EXPECT_EQ(IconPicture(i), nullptr) << i;
    EXPECT_FALSE(Icon(i).interactable) << i;
    EXPECT_EQ(Icon(i).onClick.GetRuntimeListenerCount(), 0u) << i;
  }
  EXPECT_TRUE(world.log().Contains("WordCardScene: no card entry 25; its icon stays empty"));
  Icon(4).Press();
  EXPECT_EQ(Large(), Entry(24).Entextures->texture);
  EXPECT_FALSE(Shown(scene->_nextBtn)) << "no next card past the list";
  // Called directly because the next button is hidden. The position must stay at 4, since 5 would
  // mean the entry 25 that does not exist.
  scene->NextCard();
  EXPECT_EQ(scene->curChooseIndex, 4);
  // Back on page 1, where icon 7 stands for entry 17. The icons switched off on the short page
  // must be switched on again here.
  slide->OnSlideLeft.Invoke();
  EXPECT_TRUE(Icon(7).interactable) << "a full page is tappable again";
  EXPECT_EQ(IconPicture(7), Entry(17).Icon->texture);
}

}  // namespace
}  // namespace orvo::excavator
