/*
 * Writes the page hooks into one journal and registers the page types by name. The tests compare
 * the journal with an expected list, so the order of the entries matters as much as their text.
 * TestPage and OtherPage carry a template address and a layer; the other two types exist to be
 * refused.
 */
#include "framework/tests/PageTestTypes.h"

#include "engine/core/TypeBuilder.h"
#include "framework/kernel/GameMain.h"
#include "framework/pages/UIType.h"

namespace OrvoFramework::Tests {

// The function-local static is built on first use, so it does not depend on the order of static
// initialisation.
std::vector<std::string>& PageJournal() {
  static std::vector<std::string> journal;
  return journal;
}

void TestPage::OnInit() {
  UILogicBase::OnInit();
  PageJournal().push_back("OnInit");
}

void TestPage::OnOpen(const UIArgs& args) {
  UILogicBase::OnOpen(args);
  // The first argument must hold a std::string; a plain string literal in the std::any would throw
  // std::bad_any_cast.
  std::string text = args.empty() ? std::string() : std::any_cast<std::string>(args[0]);
  // Records whether the manager already lists this page while its hook runs: true on a first open,
  // false on a reopen.
  foundSelf = GameMain::UI()->GetUI<TestPage>() == this;
  PageJournal().push_back("OnOpen(" + text + ")");
  if (!addListenersOnOpen) return;
  AddButtonClick("mBtnNext", Action::Bind(this, &TestPage::Click));
  AddToggleOnValueChange("mToggle", ActionOf<bool>([](bool) {}));
}

void TestPage::OnClose() {
  UILogicBase::OnClose();
  PageJournal().push_back("OnClose");
}

}  // namespace OrvoFramework::Tests

namespace T = OrvoFramework::Tests;

ENGINE_REGISTER_TYPE(T::TestPage, "OrvoFramework.Tests.TestPage") {
  t.Module("OrvoFrameworkTests");
  t.Base<OrvoFramework::UILogicBase>();
  // The template's stored events name these methods as strings, so the names must match it
  // exactly.
  t.Method("OnStoredClick", &T::TestPage::OnStoredClick);
  t.Method("OnStoredToggle", &T::TestPage::OnStoredToggle);
  OrvoFramework::UIResource::Register(t.info(), T::TestPage::kAddress, OrvoFramework::UIType::RootUILayer);
}
ENGINE_REGISTER_TYPE(T::OtherPage, "OrvoFramework.Tests.OtherPage") {
  t.Module("OrvoFrameworkTests");
  t.Base<OrvoFramework::UILogicBase>();
  OrvoFramework::UIResource::Register(t.info(), T::OtherPage::kAddress, OrvoFramework::UIType::RootUILayer);
}
// Registers no UIResource, which is what makes opening it fail with a log line.
ENGINE_REGISTER_TYPE(T::UnmarkedPage, "OrvoFramework.Tests.UnmarkedPage") {
  t.Module("OrvoFrameworkTests");
  t.Base<OrvoFramework::UILogicBase>();
}
ENGINE_REGISTER_TYPE(T::AbstractPage, "OrvoFramework.Tests.AbstractPage") {
  t.Module("OrvoFrameworkTests");
  t.Base<OrvoFramework::UILogicBase>();
  t.Abstract();
  // Has an address and layer, so a refusal comes from the class being abstract and not from absent
  // metadata.
  OrvoFramework::UIResource::Register(t.info(), "Assets/ProjectSpace/Test/Abstract.template",
                                      OrvoFramework::UIType::RootUILayer);
}
