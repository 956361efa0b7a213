// The two debug pages on the shipped package: from the homeland to the item list, one row per
// item-table row in table order, and leaving the list opens the homeland afresh.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "subgames/stoneage/tests/StoneAgeWorld.h"

namespace orvo::stoneage {
namespace {

using DebugPageTest = testing::StoneEraPackageWorld;

// The item list is reached through the menu page, so the test walks homeland, menu, list and back,
// checking after each button press which page is open.
TEST_F(DebugPageTest, TheItemListShowsEveryRowAndLeavingItOpensTheHomelandAfresh) {
  Enter();
  Click("mHomelandBtn");
  HomelandPage* before = Page<HomelandPage>();
  ASSERT_NE(before, nullptr);
  Click<HomelandPage>("mGMBtn");
  auto* menu = Page<GMAddItemPage>();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->setDogHpBtn && menu->addBagItemBtn);
  menu->setDogHpBtn->onClick.Invoke();
  world.Step(2);
  EXPECT_NE(Page<GMAddItemPage>(), nullptr) << "the dog button does nothing";
  menu->addBagItemBtn->onClick.Invoke();
  world.Step(2);
  EXPECT_EQ(Page<GMAddItemPage>(), nullptr);
  auto* list = Page<GMAddBagItemPage>();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->contentGO);

  // The labels are gathered in child order and compared as a whole list, so a missing, extra or
  // misplaced row fails. Inactive children and children without a GMBagItem are skipped and do not
  // count as rows.
  std::vector<std::string> names;
  for (engine::SceneObject* child : list->contentGO->children()) {
    auto* row = child->GetComponent<GMBagItem>();
    if (row == nullptr || !child->activeSelf()) continue;
    // A row without a label adds a placeholder, which shows up as a mismatch in the comparison
    // instead of a null access.
    names.push_back(row->nameText ? row->nameText->text : "<no label>");
    EXPECT_EQ(child->transform().localScale(), engine::Vec3(1, 1, 1));
    row->confirmBtn->onClick.Invoke();  // does nothing
  }
  std::vector<std::string> want;
  for (const auto& row : Model<SAStaticConfigGlobalControl>()->GetAllItemTableData()) want.push_back(row.name);
  EXPECT_EQ(names, want);
  EXPECT_FALSE(list->bagItem->activeSelf()) << "the row template stays hidden";

  list->Close();
  world.Step(2);
  EXPECT_EQ(Page<GMAddBagItemPage>(), nullptr);
  ASSERT_NE(Page<HomelandPage>(), nullptr);
  // The old pointer is compared but no longer dereferenced, since its page may be gone by now.
  EXPECT_NE(Page<HomelandPage>(), before) << "the homeland is opened again";
  EXPECT_EQ(Errors(), 0u) << world.log().Joined();

  // The menu is opened a second time to check that it also closes by itself, without a detour
  // through the list.
  Click<HomelandPage>("mGMBtn");
  Page<GMAddItemPage>()->Close();
  world.Step(2);
  EXPECT_EQ(Page<GMAddItemPage>(), nullptr);
}

}  // namespace
}  // namespace orvo::stoneage
