// The racer's scene script: the car choice, the chosen car on the road, and the result window that the
// race flow opens after the finish.
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Texture2D.h"
#include "subgames/excavator/core/ConnectMgr.h"
#include "subgames/excavator/sidemodes/CardGameScene.h"
#include "subgames/excavator/sidemodes/RewardControl.h"
#include "subgames/excavator/sidemodes/tests/RaceFixture.h"

namespace orvo::excavator {
namespace {

// Adds a hand-built car choice scene to the race fixture. The first test uses only that scene, the
// second only the fixture's race.
class CarChoiceTest : public testing::RaceTest {
 protected:
  // The sprite wraps a blank texture of the given size; the tests compare texture pointers and
  // sizes, not pixels.
  static std::shared_ptr<engine::ui::Sprite> Picture(int width, int height) {
    return engine::ui::Sprite::Create(std::make_shared<engine::ui::Texture2D>(width, height));
  }
  // Three car buttons, each with its selection mark as the fourth child.
  CardGameScene* BuildScene() {
    world.CreateWith<ConnectMgr>("ConnectMgr");
    auto* root = world.Create("CardGameScene");
    auto* scene = root->AddComponent<CardGameScene>();
    for (int car = 0; car < 3; ++car) {
      auto* button = world.CreateWith<engine::ui::Button>("car" + std::to_string(car), root);
      for (const char* child : {"bg", "icon", "name", "mark"}) world.Create(child, button->sceneObject());
      // Marks start hidden, so a visible one must have been switched on by the scene script.
      button->transform().GetChild(3)->sceneObject()->SetActive(false);
      scene->_buttons.push_back(button);
      // The widths differ per car and per list, so a mix-up shows in the size: car 1 has a choice
      // picture 101 wide and a road picture 201 wide.
      scene->_carTexture.push_back(Picture(100 + car, 50));
      scene->_moveCarTextur.push_back(Picture(200 + car, 80));
    }
    scene->_carImage = world.CreateWith<engine::ui::RawImage>("carImage", root);
    scene->_car = world.Create("car", root);
    scene->_car->AddComponent<engine::ui::RawImage>();
    // The road car starts hidden, which makes its appearance after StartGame a real check.
    scene->_car->SetActive(false);
    return scene;
  }
  // Index 3 is the mark, because BuildScene creates it after bg, icon and name; the order of those
  // children matters.
  static bool Marked(const CardGameScene& scene, int car) {
    return scene._buttons[static_cast<size_t>(car)]->transform().GetChild(3)->sceneObject()->activeSelf();
  }
};

// Walks one scene through the choices 0, 2, 2 again, 7 and 1, then starts the race. Each step
// relies on the choice left by the one before.
TEST_F(CarChoiceTest, TheFirstCarIsChosenAtTheStartEachChoiceMovesTheMarkAndTheChosenCarRaces) {
  CardGameScene* scene = BuildScene();
  world.Step();
  EXPECT_TRUE(world.log().Contains("EngineCall totalGameScreen orvo_game_screen_paoku"));
  EXPECT_EQ(scene->_curCarIndex, 0);
  EXPECT_TRUE(Marked(*scene, 0));
  EXPECT_EQ(scene->_carImage->texture(), scene->_carTexture[0]->texture);

  scene->ChooseCar(2);
  EXPECT_FALSE(Marked(*scene, 0));
  EXPECT_TRUE(Marked(*scene, 2));
  EXPECT_EQ(scene->_carImage->texture(), scene->_carTexture[2]->texture);
  // The car already chosen changes nothing.
  scene->_carImage->SetTexture(nullptr);
  // The picture was cleared just before as a probe: had this call applied the choice again, the
  // texture of car 2 would be back.
  scene->ChooseCar(2);
  EXPECT_EQ(scene->_carImage->texture(), nullptr);
  EXPECT_TRUE(Marked(*scene, 2));
  // Valid indexes are 0 to 2 here, so 7 must leave the current choice alone.
  scene->ChooseCar(7);
  EXPECT_EQ(scene->_curCarIndex, 2) << "no such car";
  scene->ChooseCar(1);
  EXPECT_EQ(scene->_curCarIndex, 1);
  EXPECT_FALSE(Marked(*scene, 2));

  scene->StartGame();
  EXPECT_TRUE(scene->_car->activeSelf());
  auto* raced = scene->_car->GetComponent<engine::ui::RawImage>();
  EXPECT_EQ(raced->texture(), scene->_moveCarTextur[1]->texture);
  EXPECT_EQ(raced->rectTransform().sizeDelta(), engine::Vec2(201, 80)) << "sized to its picture";
}

// Plays a whole race through the fixture, since the result window is opened by the race flow and
// not by the test. Each wait has a time limit, so a stalled flow fails at its own step.
TEST_F(CarChoiceTest, TheResultSequenceStartsHalfASecondAfterTheResultWindowOpens) {
  BuildRace();
  auto* results = world.CreateWith<RewardControl>("Results", reward);
  results->gemstoneText = world.CreateWith<engine::ui::Text>("gemstoneText", reward);
  world.SetDt(0.05);
  world.Step();
  process->DisableStartBtnAndStartGame();
  ASSERT_TRUE(world.RunUntil([&] { return process->gameStart; }, 5.0));
  time->SetGameGetEndLine();
  process->EnableGetEndLine();
  ASSERT_TRUE(world.RunUntil([&] { return this->reward->activeSelf(); }, 3.0));
  // Taken as soon as the wait sees the window active. The text is still empty at this point, which
  // shows that the sequence has not begun.
  const double opened = TimeSvc::GetRealtimeSinceStartup();
  // With no gems the count shows its 0 in the sequence's first frame.
  EXPECT_EQ(results->gemstoneText->text, "");
  ASSERT_TRUE(world.RunUntil([&] { return results->gemstoneText->text == "X 0"; }, 2.0));
  // The tolerance is one frame, because changes are only seen at frame ends: with steps of 0.05
  // the accepted range is about 0.45 to 0.55 seconds.
  EXPECT_NEAR(Since(opened), 0.5, world.dt() + 1e-6);
}

}  // namespace
}  // namespace orvo::excavator
