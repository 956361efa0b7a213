#include <gtest/gtest.h>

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

TEST(CollectionExtensions, Approximately) {
  EXPECT_TRUE(CollectionExtensions::Approximately(1.0f, 1.0000001f));
  EXPECT_FALSE(CollectionExtensions::Approximately(0.0f, 0.00001f));
  EXPECT_TRUE(CollectionExtensions::Approximately(0.0f, 0.0f));
  EXPECT_TRUE(CollectionExtensions::Approximately(100000.0f, 100000.05f));
  EXPECT_FALSE(CollectionExtensions::Approximately(100000.0f, 100000.5f));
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

}  // namespace
}  // namespace OrvoFramework
