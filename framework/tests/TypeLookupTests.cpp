// Class lookup by name: the cache, the qualified retry for classes of other code modules, and misses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/TypeBuilder.h"
#include "framework/kernel/GameFrameworkException.h"
#include "framework/kernel/GlobalControlBase.h"
#include "framework/kernel/IEventManager.h"
#include "framework/kernel/UtilityAssembly.h"

namespace OrvoFramework::Tests {
namespace {

class LookupModel : public GlobalControlBase {};
class AbstractLookupModel : public GlobalControlBase {
 public:
  virtual void Must() = 0;
};
// Registered only while the test runs, to show that a miss is searched again.
class LateModel : public GlobalControlBase {};

}  // namespace
}  // namespace OrvoFramework::Tests

ENGINE_REGISTER_TYPE(OrvoFramework::Tests::LookupModel, "TestGame.LookupModel") {
  t.Module("TestGame");
  t.Base<OrvoFramework::GlobalControlBase>();
}
ENGINE_REGISTER_TYPE(OrvoFramework::Tests::AbstractLookupModel, "TestGame.AbstractLookupModel") {
  t.Module("TestGame");
  t.Base<OrvoFramework::GlobalControlBase>();
}

namespace OrvoFramework::Tests {
namespace {

using Utility::Assembly;

TEST(TypeLookupTest, CachesFoundNamesAsAskedAndSearchesMissesEveryTime) {
  const auto& catalogue = engine::TypeCatalogue::Instance();
  // Names that no other test looks up, so the first lookup here is the process's first.
  const auto* frameworkClass = catalogue.FindByName("OrvoFramework.ObjectDontDestroyOnLoad");
  const auto* lookupModel = catalogue.Find<LookupModel>();
  ASSERT_NE(frameworkClass, nullptr);
  ASSERT_NE(lookupModel, nullptr);

  struct Case {
    std::string name;
    const engine::TypeInfo* expected;
    int searchesFirst;   // catalogue searches of the first lookup
    int searchesSecond;  // of the same lookup repeated
  };
  const std::vector<Case> cases = {
      {"OrvoFramework.ObjectDontDestroyOnLoad", frameworkClass, 1, 0},  // framework module, as written
      {"TestGame.LookupModel", lookupModel, 1, 0},               // other module: qualified retry, cached plain
      {"TestGame.LookupModel, TestGame", lookupModel, 1, 0},     // qualified as written
      {"TestGame.LookupModel, OrvoFramework", nullptr, 1, 1},    // the wrong module holds nothing
      {"testgame.lookupmodel", nullptr, 1, 1},                   // names are case-sensitive
      {"ObjectDontDestroyOnLoad", nullptr, 1, 1},                         // a short name is not a full name
      {"TestGame.Nowhere", nullptr, 1, 1},                       // misses are not cached
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const uint64_t before = Assembly::SearchCount();
    EXPECT_EQ(Assembly::GetType(c.name), c.expected);
    const uint64_t afterFirst = Assembly::SearchCount();
    EXPECT_EQ(Assembly::GetType(c.name), c.expected);
    EXPECT_EQ(afterFirst - before, static_cast<uint64_t>(c.searchesFirst));
    EXPECT_EQ(Assembly::SearchCount() - afterFirst, static_cast<uint64_t>(c.searchesSecond));
  }

  try {
    Assembly::GetType("");
    FAIL() << "an empty name must raise";
  } catch (const GameFrameworkException& e) {
    EXPECT_STREQ(e.what(), "Type name is invalid.");
  }
}

TEST(TypeLookupTest, AMissIsFoundOnceTheClassExists) {
  EXPECT_EQ(Assembly::GetType("TestGame.LateModel"), nullptr);
  engine::TypeBuilder<LateModel> late("TestGame.LateModel");
  late.Module("TestGame").Base<GlobalControlBase>();
  EXPECT_EQ(Assembly::GetType("TestGame.LateModel"), &late.info());
}

TEST(TypeLookupTest, ListsModulesTypesAndConcreteImplementers) {
  const auto& modules = Assembly::GetAssemblies();
  EXPECT_NE(std::find(modules.begin(), modules.end(), "OrvoFramework"), modules.end());
  EXPECT_NE(std::find(modules.begin(), modules.end(), "TestGame"), modules.end());

  std::vector<Assembly::Type> results = {nullptr, nullptr};
  Assembly::GetTypes(&results);
  EXPECT_EQ(results, Assembly::GetTypes());
  EXPECT_EQ(std::count(results.begin(), results.end(), nullptr), 0);
  EXPECT_THROW(Assembly::GetTypes(nullptr), GameFrameworkException);

  const auto implementers =
      Assembly::GetRuntimeTypeNames(engine::TypeCatalogue::Instance().Find<IEventManager>());
  EXPECT_EQ(implementers, std::vector<std::string>{"OrvoFramework.EventManager"});

  const auto models = Assembly::GetRuntimeTypeNames(engine::TypeCatalogue::Instance().Find<GlobalControlBase>());
  EXPECT_NE(std::find(models.begin(), models.end(), "TestGame.LookupModel"), models.end());
  EXPECT_EQ(std::find(models.begin(), models.end(), "TestGame.AbstractLookupModel"), models.end());
  EXPECT_EQ(std::find(models.begin(), models.end(), "OrvoFramework.GlobalControlBase"), models.end());
}

}  // namespace
}  // namespace OrvoFramework::Tests
