#pragma once
// Page classes of the page tests: each writes its hooks to one journal and adds its listeners on open.
#include <string>
#include <vector>

#include "framework/pages/UILogicBase.h"

namespace OrvoFramework::Tests {

std::vector<std::string>& PageJournal();

// "Assets/ProjectSpace/Test/TestPage.template" on the root layer. On open it adds a click action on
// "mBtnNext" and a value action on "mToggle" that count into the fields below.
class TestPage : public UILogicBase {
 public:
  static constexpr const char* kAddress = "Assets/ProjectSpace/Test/TestPage.template";
  int clicks = 0;
  int storedClicks = 0;
  std::vector<bool> storedToggles;
  bool foundSelf = false;
  bool addListenersOnOpen = true;

  void OnInit() override;
  void OnOpen(const UIArgs& args) override;
  void OnClose() override;
  void OnUpdate() override { ++updates; }
  void OnDestroy() override { PageJournal().push_back("OnDestroy"); }

  void Click() { ++clicks; }
  // Bound by the template itself.
  void OnStoredClick() { ++storedClicks; }
  void OnStoredToggle(bool on) { storedToggles.push_back(on); }
  int updates = 0;
};

// A second page of the root layer, with no listeners of its own.
class OtherPage : public UILogicBase {
 public:
  static constexpr const char* kAddress = "Assets/ProjectSpace/Test/OtherPage.template";
};

// A page class without metadata, and an abstract one.
class UnmarkedPage : public UILogicBase {};
class AbstractPage : public UILogicBase {
 public:
  virtual void Step() = 0;
};

}  // namespace OrvoFramework::Tests
