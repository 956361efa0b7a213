/*
 * Drives the control, car-choice and level-pass pages of the loaded entrance scene by calling
 * their button handlers, then checks what reaches the car, the stored flags, the level loading and
 * the picture on disk. The fixture enters the scene for each test and keeps pointers to two of the
 * pages, while the pass page is looked up when needed. Pictures go to the test world's own data
 * folder, which is set before the scene loads and put back afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/camera/RenderTexture.h"
#include "engine/storage/DataFolders.h"
#include "engine/ui/PointerEventData.h"
#include "subgames/kit/testing/SubGameVisit.h"
#include "subgames/pestcontrol/tests/PestWorld.h"

namespace orvo::pestcontrol {
namespace {

using testing::PestVisit;
using testing::StoredBool;
namespace fs = std::filesystem;

class PestPages : public PestVisit {
 protected:
  void SetUp() override {
    PestVisit::SetUp();
    // The folder setting is static and outlives the fixture, so the old value is kept for
    // TearDown; otherwise later tests would go on using this world's folder.
    previousData = engine::storage::DataFolders::PersistentData();
    engine::storage::DataFolders::SetPersistentData(world.dataDir().path());
    Enter();
    control = Scene()->GetView<PestControlUI>();
    choose = Scene()->GetView<CarChooseUI>();
  }
  void TearDown() override {
    engine::storage::DataFolders::SetPersistentData(previousData);
    PestVisit::TearDown();
  }
  // Calls the button's handler directly instead of sending input through the world, so even a
  // button on a hidden page gets the event. The hidden-page check below depends on that.
  static void Press(kit::PressButton* button, bool down) {
    engine::ui::PointerEventData data;
    if (down) button->OnPointerDown(data);
    else button->OnPointerUp(data);
  }
  float Input() const { return Car()->MoveModel->InputEngine; }
  fs::path Screenshot() const { return world.dataDir().path() / "Screenshot.png"; }

  fs::path previousData;
  PestControlUI* control = nullptr;
  CarChooseUI* choose = nullptr;
};

TEST_F(PestPages, DriveButtonsSetTheInputAndEitherReleaseStopsIt) {
  struct Step {
    kit::PressButton* button;
    bool down;
    float input;
  };
  auto* left = control->_moveLeft.get();
  auto* right = control->_moveRight.get();
  // The last two rows overlap the buttons: the newer press wins, and releasing right gives 0
  // although left was never released. In the last row that holds even though left was pressed last
  // and had set the input to 1.
  for (const auto& steps : std::vector<std::vector<Step>>{
           {{left, true, 1}, {left, false, 0}},
           {{right, true, -1}, {right, false, 0}},
           {{left, true, 1}, {right, true, -1}, {right, false, 0}},
           {{right, true, -1}, {left, true, 1}, {right, false, 0}}}) {
    for (const auto& step : steps) {
      Press(step.button, step.down);
      EXPECT_FLOAT_EQ(Input(), step.input);
    }
    // The overlapping rows end with left still down; releasing it here starts the next row from a
    // neutral state.
    Press(left, false);
  }
  // Hidden, the page hears nothing.
  control->object().SetActive(false);
  Press(left, true);
  EXPECT_FLOAT_EQ(Input(), 0.0f);
  control->object().SetActive(true);
  Press(left, true);
  EXPECT_FLOAT_EQ(Input(), 1.0f);
}

TEST_F(PestPages, TheRouchCarSwapsTheToolButtonForTheJoystickAndBack) {
  auto shown = [](const auto& ref) { return ref && ref->object().activeSelf(); };
  EXPECT_TRUE(shown(control->_btnUseFunc));
  EXPECT_FALSE(control->_joyObject->activeSelf());
  // The rouch car comes twice, each time followed by another car, so the swap is proven to work in
  // both directions more than once.
  for (auto type : {CarType::RouchCar, CarType::WaterCar, CarType::RouchCar, CarType::ExcavatorCar}) {
    SCOPED_TRACE(ToString(type));
    Car()->ChangeCar(Scene()->SubSystem.CarSystem->GetItem(type), true);
    const bool joy = type == CarType::RouchCar;
    EXPECT_EQ(control->_joyObject->activeSelf(), joy);
    EXPECT_EQ(shown(control->_btnUseFunc), !joy);
  }
}

TEST_F(PestPages, TheToolButtonReachesTheCarsTool) {
  Press(control->_btnUseFunc.get(), true);
  EXPECT_TRUE(world.log().Contains("HandleActionDown :  ExcavatorCar"));
  EXPECT_TRUE(Car()->MoveModel->IsAttacking);
  Press(control->_btnUseFunc.get(), false);
}

TEST_F(PestPages, ChoosingACarStoresOnlyItSwitchesWithTheCueAndCloses) {
  control->_btnChooseCar->onClick.Invoke();
  ASSERT_TRUE(Shown(choose));
  world.Step(2);
  EXPECT_EQ(OneShots(), std::vector<std::string>{"ChangeCarBtn"});
  auto& strips = choose->_allStrip;
  ASSERT_EQ(strips.size(), 4u);
  EXPECT_TRUE(strips[0]->_unlockObj->activeSelf());
  EXPECT_FALSE(strips[1]->_unlockObj->activeSelf());
  EXPECT_TRUE(strips[1]->_lockObj->activeSelf());
  EXPECT_EQ(strips[2]->_icon->sprite, Scene()->SubSystem.CarSystem->CarItemList[2]->Data.UIIcon);
  strips[1]->_btnChoose->onClick.Invoke();  // locked: nothing
  EXPECT_TRUE(Shown(choose));
  EXPECT_EQ(Car()->Model->CurrentItem->Data.Index, 0);
  EXPECT_TRUE(StoredBool("PersistenceData_System.Boolean_CarItem_IsSelected_0"));
  // Unlocked since, the water car can be chosen.
  Scene()->SubSystem.CarSystem->UnlockCar(CarType::WaterCar);
  // The page is closed and activated again before the strip is read, so this does not show whether
  // an open page follows an unlock at once.
  choose->object().SetActive(false);
  choose->Activate();
  ASSERT_TRUE(strips[1]->_unlockObj->activeSelf());
  strips[1]->_btnChoose->onClick.Invoke();
  EXPECT_FALSE(Shown(choose));
  EXPECT_EQ(Car()->Model->CurrentItem->Data.Type, CarType::WaterCar);
  // StoredBool is also false for a missing key, so for cars 2 and 3 this does not prove a write;
  // the next test does that for car 3.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(StoredBool("PersistenceData_System.Boolean_CarItem_IsSelected_" + std::to_string(i)), i == 1) << i;
  world.Step(2);
  // The first cue is still listed because OneShots reports each source that is still active, and
  // few frames have passed since it started.
  EXPECT_EQ(OneShots(), (std::vector<std::string>{"ChangeCarBtn", "ChangeCar"}));
}

// More cars than strips: every car is still written on a choice; the extra ones are logged, not shown.
TEST_F(PestPages, TooFewStripsShowWhatFitsAndStillStoreEveryCar) {
  auto& store = Dox44::Utils::WXStorage::Storage::Instance();
  // Starting from a stored true makes the final check meaningful: without it, a key that was never
  // written would read as false too. The Read call then has the item take up the stored value.
  store.SetBool("PersistenceData_System.Boolean_CarItem_IsSelected_3", true);
  Scene()->SubSystem.CarSystem->CarItemList[3]->IsSelected.Read();
  // Two strips for four cars leave list entries 2 and 3 without one, hence the two errors expected
  // below.
  choose->_allStrip.resize(2);
  choose->Activate();
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "no strip on the car-choice page for 投掷车"));
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "no strip on the car-choice page for 布胶车"));
  choose->_allStrip[0]->_btnChoose->onClick.Invoke();
  EXPECT_FALSE(StoredBool("PersistenceData_System.Boolean_CarItem_IsSelected_3")) << "a car without a strip is written too";
  EXPECT_TRUE(StoredBool("PersistenceData_System.Boolean_CarItem_IsSelected_0"));
}

TEST_F(PestPages, RestartAndNextButtonsChangeTheLevel) {
  // Counted before the click, so the check catches a restart that loads nothing as well as one
  // that loads twice.
  const size_t loads = shell->instantiations.size();
  control->_btnRestart->onClick.Invoke();
  EXPECT_EQ(shell->instantiations.size(), loads + 1);
  ASSERT_TRUE(WaitForMap(1));
  control->_btnNextLevel->onClick.Invoke();
  ASSERT_TRUE(WaitForMap(2));
  EXPECT_EQ(Scene()->State(), PestSceneState::Playing);
}

TEST_F(PestPages, ThePassPageShowsAndWritesA534By300RgbPicture) {
  // A camera that renders into a texture of its own is left alone.
  auto* mirror = world.Create("Mirror")->AddComponent<engine::Camera>();
  auto own = engine::RenderTexture::New(64, 64);
  mirror->SetTargetTexture(own);
  TouchGoal();
  auto* pass = PassPage();
  ASSERT_TRUE(Shown(pass));
  EXPECT_TRUE(world.log().Contains("生成了一张屏幕快照"));
  ASSERT_TRUE(fs::exists(Screenshot()));
  const std::string bytes = kit::testing::ReadFile(Screenshot());
  // A PNG starts with an 8-byte signature and a 25-byte header chunk, 33 bytes together. The
  // colour type is at 8 + 4 (length) + 4 (type) + 4 (width) + 4 (height) + 1 (bit depth) = 25.
  ASSERT_GT(bytes.size(), 33u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[25]), 2u) << "colour type RGB: no alpha";
  auto decoded = engine::ui::Texture2D::DecodePng(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width(), 534);
  EXPECT_EQ(decoded->height(), 300);
  ASSERT_TRUE(pass->img->sprite);
  EXPECT_EQ(pass->img->sprite->texture, pass->capture());
  EXPECT_EQ(mirror->targetTexture(), own);
  for (auto* camera : engine::Camera::allCameras()) {
    if (camera != mirror) {
      EXPECT_EQ(camera->targetTexture(), nullptr) << "no camera is left on the capture";
    }
  }
  // Its next button closes it and goes on.
  pass->_btnNextLevel->onClick.Invoke();
  EXPECT_FALSE(Shown(pass));
  ASSERT_TRUE(WaitForMap(2));
}

TEST_F(PestPages, AfterThreePassesOneCaptureLives) {
  // Weak pointers do not keep the textures alive, so an expired entry means that the page itself
  // let go of the earlier capture.
  std::vector<std::weak_ptr<engine::ui::Texture2D>> captures;
  for (int i = 0; i < 3; ++i) {
    PassPage()->UseScreenCapture();
    captures.push_back(PassPage()->capture());
  }
  EXPECT_TRUE(captures[0].expired());
  EXPECT_TRUE(captures[1].expired());
  EXPECT_FALSE(captures[2].expired());
}

TEST_F(PestPages, AFailedWriteIsAnErrorWithoutTheSuccessLine) {
  // Creating the child makes the picture's path a non-empty folder, which can neither be opened as
  // a file for writing nor be deleted by a plain remove.
  fs::create_directories(Screenshot() / "taken");  // a folder where the picture should go
  PassPage()->UseScreenCapture();
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "the level picture was not written"));
  EXPECT_FALSE(world.log().Contains("生成了一张屏幕快照"));
  EXPECT_TRUE(PassPage()->img->sprite) << "the page still shows what was captured";
  EXPECT_TRUE(fs::is_directory(Screenshot()));
}

}  // namespace
}  // namespace orvo::pestcontrol
