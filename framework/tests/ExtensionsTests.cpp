/*
 * Checks a suffix test on C strings, a float comparison with a tolerance, and the question whether
 * a type is a concrete implementer of an interface. That question is asked once through template
 * arguments and once through run-time type indexes, and the four type pairs common to both forms
 * must get the same answers. The run-time form depends on the registrations at the bottom, which
 * tell the catalogue what is an interface, what is abstract and who derives from whom.
 */
#include <gtest/gtest.h>

#include "engine/core/TypeBuilder.h"
#include "framework/kernel/FrameworkType.h"
#include "framework/utility/CollectionExtensions.h"
#include "framework/utility/StringExtension.h"
#include "framework/utility/TypeExtensions.h"

namespace OrvoFramework {
namespace {

TEST(StringExtension, EndsWithFast) {
  struct Case {
    const char* self;
    const char* target;
    bool expected;
  };
  // In the last row only the first character of the suffix differs, so a comparison that stops one
  // character early would be caught here.
  const Case cases[] = {
      {"http://host/a.json", ".json", true},
      {"a.json", "a.json", true},
      {"a.json", ".jsonx", false},
      {"json", "a.json", false},
      {"abc", "", true},
      {"", "", true},
      {"", "a", false},
      {"abc", "abd", false},
      {"xbc", "abc", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringExtension::EndsWithFast(c.self, c.target), c.expected) << c.self << " / " << c.target;
  }
}

// The tolerance grows with the operands: a gap of about 0.05 passes at 100000, while 0.00001 is
// already too much next to zero.
TEST(CollectionExtensions, Approximately) {
  EXPECT_TRUE(CollectionExtensions::Approximately(1.0f, 1.0000001f));
  EXPECT_FALSE(CollectionExtensions::Approximately(0.0f, 0.00001f));
  EXPECT_TRUE(CollectionExtensions::Approximately(0.0f, 0.0f));
  EXPECT_TRUE(CollectionExtensions::Approximately(100000.0f, 100000.05f));
  EXPECT_FALSE(CollectionExtensions::Approximately(100000.0f, 100000.5f));
  // Equal magnitudes with opposite signs must differ, so the signs may not be dropped before
  // subtracting.
  EXPECT_FALSE(CollectionExtensions::Approximately(0.5f, -0.5f));
}

struct IPlayable {
  virtual ~IPlayable() = default;
  virtual void Play() = 0;
};
struct AbstractPlayer : IPlayable {};
struct Player : AbstractPlayer {
  void Play() override {}
};
struct Unrelated {};

TEST(TypeExtensions, IsImplWithInterface) {
  EXPECT_TRUE((TypeExtensions::IsImplWithInterface<Player, IPlayable>()));
  EXPECT_FALSE((TypeExtensions::IsImplWithInterface<AbstractPlayer, IPlayable>()));
  EXPECT_FALSE((TypeExtensions::IsImplWithInterface<IPlayable, IPlayable>()));
  EXPECT_FALSE((TypeExtensions::IsImplWithInterface<Unrelated, IPlayable>()));
}

// The same question about types known only at run time, through the catalogue.
TEST(TypeExtensions, IsImplWithInterfaceAtRunTime) {
  struct Case {
    std::type_index self, target;
    bool expected;
  };
  const Case cases[] = {
      {typeid(Player), typeid(IPlayable), true},          // through its abstract base
      {typeid(AbstractPlayer), typeid(IPlayable), false},  // abstract
      {typeid(IPlayable), typeid(IPlayable), false},       // an interface itself
      {typeid(Unrelated), typeid(IPlayable), false},
      {typeid(Player), typeid(AbstractPlayer), false},     // a class is no interface
      {typeid(Player), typeid(int), false},                // not in the catalogue
  };
  for (const Case& c : cases)
    EXPECT_EQ(TypeExtensions::IsImplWithInterface(c.self, c.target), c.expected) << c.self.name() << " / " << c.target.name();
  EXPECT_FALSE(TypeExtensions::IsImplWithInterface(nullptr, nullptr));
}

}  // namespace
}  // namespace OrvoFramework

ENGINE_REGISTER_TYPE(OrvoFramework::IPlayable, "OrvoFramework.Tests.IPlayable") {
  OrvoFramework::FrameworkType::MarkInterface(t.info());
}
ENGINE_REGISTER_TYPE(OrvoFramework::AbstractPlayer, "OrvoFramework.Tests.AbstractPlayer") {
  t.Interface<OrvoFramework::IPlayable>().Abstract();
}
// Names only the direct base; the run-time check has to climb through AbstractPlayer to find
// IPlayable.
ENGINE_REGISTER_TYPE(OrvoFramework::Player, "OrvoFramework.Tests.Player") { t.Base<OrvoFramework::AbstractPlayer>(); }
ENGINE_REGISTER_TYPE(OrvoFramework::Unrelated, "OrvoFramework.Tests.Unrelated") {}
