/*
 * Checks the static shell calls with no port installed and with a fake one in place. Without a
 * port, loads, instances and ads still answer, with none or false, but on a later frame, so the
 * tests step the world before they count callbacks. With a fake, the same calls reach its served
 * assets and call records until it is destroyed. The current port is shared by the whole process,
 * so a test has to leave none installed behind it.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/testing/TestWorld.h"
#include "subgames/kit/shellapi/HubNavigation.h"
#include "subgames/kit/shellapi/OrvoGameManager.h"
#include "subgames/kit/shellapi/OrvolandMiddleWare.h"
#include "subgames/kit/testing/FakeShell.h"

namespace orvo::kit {
namespace {

// StartRoutine needs a behaviour in the world to run on; this one adds nothing of its own.
class RoutineHost : public engine::Behaviour {};

using ShellPortTest = engine::testing::WorldTest;

TEST_F(ShellPortTest, WithoutShellALoadAnswersNoneOnALaterFrameAndLogs) {
  ASSERT_EQ(ShellPort::Current(), nullptr);
  int calls = 0;
  bool gotNone = false;
  OrvolandMiddleWare::LoadAsync<engine::TextAsset>("Assets/a.txt", [&](std::shared_ptr<engine::TextAsset> asset) {
    ++calls;
    gotNone = asset == nullptr;
  });
  EXPECT_EQ(calls, 0) << "the callback must not run inside the call";
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "Assets/a.txt"));
  world.Step(2);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(gotNone);
}

TEST_F(ShellPortTest, WithoutShellEveryOtherCallIsSafe) {
  auto* host = world.CreateWith<RoutineHost>("host");
  int routineCalls = 0;
  // Adding 1 for none and 10 for an asset lets one sum check both count and outcome: 1 means a
  // single call with none, 2 a repeated call, 10 a real asset.
  host->StartRoutine(OrvolandMiddleWare::IELoadAsync<engine::TextAsset>(
      "Assets/b.txt", [&](std::shared_ptr<engine::TextAsset> asset) { routineCalls += asset ? 10 : 1; }));
  EXPECT_EQ(routineCalls, 0);
  int instanceCalls = 0;
  OrvolandMiddleWare::InstantiateSceneObjectAsync("Assets/c.template", [&](engine::SceneObject* object) {
    instanceCalls += object ? 10 : 1;
  });
  int adCalls = 0;
  OrvolandMiddleWare::ShowRewardedAd("p", "x", [&](bool ok) { adCalls += ok ? 10 : 1; });
  auto scene = OrvolandMiddleWare::IELoadSceneAsync("Assets/s.scene", engine::LoadSceneMode::Additive);
  host->StartRoutine(std::move(scene));
  OrvolandMiddleWare::LoadSceneAsync("Assets/s.scene", engine::LoadSceneMode::Single);
  OrvolandMiddleWare::Unload();
  OrvoGameManager::Instance().SubTaskOver();
  SubTaskUI::ClickBackHomeEntry();
  GameBox::BackHome();
  EXPECT_FALSE(OrvolandMiddleWareSceneObject::IsInited());
  world.Step(3);
  EXPECT_EQ(routineCalls, 1);
  EXPECT_EQ(instanceCalls, 1);
  EXPECT_EQ(adCalls, 1);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "SubTaskOver"));
}

TEST_F(ShellPortTest, CallsReachTheInstalledPortAndStopAtUninstall) {
  auto text = std::make_shared<engine::TextAsset>();
  text->bytes = "hello";
  {
    // The inner block bounds the fake's life: its destructor takes the port out, which the check
    // after the block relies on.
    testing::FakeShell shell;
    shell->assets["Assets/a.txt"] = text;
    std::string got;
    OrvolandMiddleWare::LoadAsync<engine::TextAsset>("Assets/a.txt",
                                                     [&](std::shared_ptr<engine::TextAsset> asset) { got = asset->bytes; });
    // An asset of another kind arrives as none.
    bool wrongKindIsNone = false;
    OrvolandMiddleWare::LoadAsync<engine::TemplateAsset>(
        "Assets/a.txt", [&](std::shared_ptr<engine::TemplateAsset> asset) { wrongKindIsNone = asset == nullptr; });
    OrvoGameManager::Instance().SubTaskOver();
    OrvolandMiddleWare::LoadSceneAsync("Assets/s.scene", engine::LoadSceneMode::Single);
    // The callbacks write to locals of this block by reference, so they must run before it closes.
    world.Step(2);
    EXPECT_EQ(got, "hello");
    EXPECT_TRUE(wrongKindIsNone);
    EXPECT_EQ(shell->subTaskOverCalls, 1);
    ASSERT_EQ(shell->sceneLoads.size(), 1u);
    EXPECT_EQ(shell->sceneLoads[0].second, engine::LoadSceneMode::Single);
    EXPECT_TRUE(OrvolandMiddleWareSceneObject::IsInited());
  }
  EXPECT_EQ(ShellPort::Current(), nullptr);
}

TEST_F(ShellPortTest, UninstallOfAnOldPortKeepsTheNewerOne) {
  auto first = std::make_shared<testing::FakeShellPort>();
  auto second = std::make_shared<testing::FakeShellPort>();
  ShellPort::Install(first);
  ShellPort::Install(second);
  // Uninstall names the port to remove. As the first is no longer current, nothing may change;
  // clearing without that comparison would drop the second.
  ShellPort::Uninstall(first.get());
  EXPECT_EQ(ShellPort::Current(), second);
  ShellPort::Uninstall(second.get());
  EXPECT_EQ(ShellPort::Current(), nullptr);
}

TEST_F(ShellPortTest, HeldLoadsCompleteInReleaseOrderAndAFakeGoneAnswersNone) {
  auto* host = world.CreateWith<RoutineHost>("host");
  std::string order;
  // Held by pointer so that the fake can be destroyed mid-test while the second load still waits.
  auto shell = std::make_unique<testing::FakeShell>();
  (*shell)->holdLoads = true;
  OrvolandMiddleWare::LoadAsync<engine::TextAsset>("one", [&](std::shared_ptr<engine::TextAsset>) { order += "1"; });
  host->StartRoutine(OrvolandMiddleWare::IELoadAsync<engine::TextAsset>(
      "two", [&](std::shared_ptr<engine::TextAsset>) { order += "2"; }));
  world.Step(3);
  EXPECT_EQ(order, "");
  (*shell)->ReleaseLoads(1);
  // No step lies between release and check: releasing completes the callback inside the call, and
  // a count of 1 leaves "two" waiting.
  EXPECT_EQ(order, "1");
  shell.reset();
  world.Step(2);
  EXPECT_EQ(order, "12") << "a waiting routine ends with none once its fake is gone";
}

}  // namespace
}  // namespace orvo::kit
