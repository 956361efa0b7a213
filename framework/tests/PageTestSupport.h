/*
 * Builds the world that each page test starts from and gives the tests a short way to open a page.
 * SetUp loads the scene, files two templates under the addresses their page classes declare,
 * installs the asset helper, and steps one frame before it fetches the UI component. Open then
 * chains request, wait and lookup; tests about the time before a template arrives call the
 * component directly instead. The hook journal is shared by the whole process, so it is emptied
 * around each test.
 */
#pragma once
// A framework scene with the page component, its "UIRoot" (an overlay canvas) and the six layer nodes,
// and page templates served by the fake asset helper.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Template.h"
#include "engine/testing/TestWorld.h"
#include "framework/kernel/GameMain.h"
#include "framework/pages/DefaultUIManager.h"
#include "framework/tests/FakeAssetHelper.h"
#include "framework/tests/FrameworkFixture.h"
#include "framework/tests/PageTestTypes.h"
#include "framework/testing/SceneJson.h"

namespace OrvoFramework::Tests {

// Widgets of the test page at screen points: "mBtnNext" at (300, 300), "mDrag" at (1500, 800), clear of the centred widgets.
inline std::string TestPageTemplateJson() {
  // Two entries share the name "mLabel", the second pointing at "mBtnNext", so a lookup shows
  // which entry wins. "mInner" is active itself but sits under the inactive "mHidden", which
  // separates a node's own flag from its state in the scene.
  return R"({"name": "TestPage", "components": [
    {"type": "RectTransform"},
    {"type": "OrvoFramework.Tests.TestPage"},
    {"type": "OrvoFramework.KvTemplate", "Variables": [
      {"Name": "mBtnNext", "Node": {"ref": "mBtnNext"}},
      {"Name": "mToggle", "Node": {"ref": "mToggle"}},
      {"Name": "mDrag", "Node": {"ref": "mDrag"}},
      {"Name": "mInput", "Node": {"ref": "mInput"}},
      {"Name": "mLabel", "Node": {"ref": "mLabel"}},
      {"Name": "mLabel", "Node": {"ref": "mBtnNext"}},
      {"Name": "mInner", "Node": {"ref": "mHidden/mInner"}}]}],
  "children": [
    {"name": "mBtnNext", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [200, 100], "anchoredPosition": [300, 300]},
      {"type": "Image"},
      {"type": "Button", "onClick": [{"target": {"ref": "", "component": "OrvoFramework.Tests.TestPage"}, "method": "OnStoredClick"}]}]},
    {"name": "mToggle", "components": [
      {"type": "RectTransform"},
      {"type": "Toggle", "onValueChanged": [{"target": {"ref": "", "component": "OrvoFramework.Tests.TestPage"}, "method": "OnStoredToggle"}]}]},
    {"name": "mDrag", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [200, 200], "anchoredPosition": [1500, 800]},
      {"type": "Image"}]},
    {"name": "mInput", "components": [{"type": "RectTransform"}, {"type": "InputField",
      "onValueChanged": [{"target": {"ref": "", "component": "OrvoFramework.Tests.TestPage"}, "method": "OnStoredText"}]}]},
    {"name": "mLabel", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "hello"}]},
    {"name": "mHidden", "active": false, "children": [{"name": "mInner", "components": [{"type": "RectTransform"}]}]}
  ]})";
}

using OrvoFramework::Testing::TemplateFrom;

class PageTest : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    PageJournal().clear();
    world.FromJson(FrameworkRootJson(
        R"({"type": "OrvoFramework.UIComponent", "componentType": "OrvoFramework.DefaultUIManager"})", 1.0f,
        OrvoFramework::Testing::UIRootJson()));
    // A new helper for each test, so load counts, delay and templates changed by one test do not
    // reach the next.
    assets = std::make_shared<FakeAssetHelper>();
    // The key must be the address the page type registers, since the load looks the template up by
    // it.
    assets->assets[TestPage::kAddress] = TemplateFrom(TestPage::kAddress, TestPageTemplateJson());
    assets->assets[OtherPage::kAddress] = TemplateFrom(
        OtherPage::kAddress,
        R"({"name": "OtherPage", "components": [{"type": "RectTransform"}, {"type": "OrvoFramework.Tests.OtherPage"},
            {"type": "OrvoFramework.KvTemplate"}]})");
    GameFrameworkAsset::SetAssetHelper(assets);
    world.Step(1);  // the page component starts and finds its layers
    ui = GameMain::UI();
  }
  void TearDown() override { PageJournal().clear(); }

  // Opens and lets the template arrive.
  template <class T>
  T* Open(const UIArgs& args = {}) {
    // The returned pointer is dropped because it is null while the template is still loading.
    ui->OpenUI<T>(args);
    // One frame more than the delay: a delay of 2 steps 3 frames, a delay of 0 steps 1.
    world.Step(assets->delayFrames + 1);
    // Null if the template did not arrive, so callers check the result before using it.
    return ui->GetUI<T>();
  }
  // The cast holds only while the scene names DefaultUIManager as its manager, as SetUp does.
  engine::SceneObject* Layer(UIType type) const {
    return dynamic_cast<DefaultUIManager*>(ui->Manager())->GetUIParent(type);
  }

  // Shared with the framework, so a test can change the delay or erase a template after SetUp.
  std::shared_ptr<FakeAssetHelper> assets;
  UIComponent* ui = nullptr;
};

}  // namespace OrvoFramework::Tests
