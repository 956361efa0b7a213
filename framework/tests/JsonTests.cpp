#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/utility/StandardJsonHelper.h"
#include "framework/utility/UtilityJson.h"

namespace OrvoFramework {
namespace {

struct SceneRecord {
  int SceneID = 0;
  bool Finished = false;
  std::string Note;
  NLOHMANN_DEFINE_TYPE_INTRUSIVE(SceneRecord, SceneID, Finished, Note)
};

using Utility::Json;

class JsonTest : public ::testing::Test {
 protected:
  // Framework scenes of other tests leave their converter installed, as scenes do.
  void SetUp() override { Json::SetJsonHelper(nullptr); }
  void TearDown() override { Json::SetJsonHelper(nullptr); }
};

std::string MessageOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const GameFrameworkException& e) {
    return e.what();
  }
  return "no exception";
}

TEST_F(JsonTest, WithoutConverterEveryCallFails) {
  EXPECT_EQ(MessageOf([] { Json::ToJson(SceneRecord{}); }), "JSON helper is invalid.");
  EXPECT_EQ(MessageOf([] { Json::ToObject<SceneRecord>("{}"); }), "JSON helper is invalid.");
}

TEST_F(JsonTest, StandardConverterRoundTripsCompactUtf8) {
  Json::SetJsonHelper(std::make_shared<StandardJsonHelper>());
  const std::vector<SceneRecord> records{{1, true, "第一章"}, {2, false, ""}};
  const std::string text = Json::ToJson(records);
  EXPECT_EQ(text,
            R"([{"Finished":true,"Note":"第一章","SceneID":1},{"Finished":false,"Note":"","SceneID":2}])");
  const auto back = Json::ToObject<std::vector<SceneRecord>>(text);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].Note, "第一章");
  EXPECT_EQ(back[1].SceneID, 2);
}

TEST_F(JsonTest, ConverterErrorsAreWrappedWithTheCauseInside) {
  Json::SetJsonHelper(std::make_shared<StandardJsonHelper>());
  try {
    Json::ToObject<SceneRecord>("{broken");
    FAIL() << "no exception";
  } catch (const GameFrameworkException& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Can not convert to object with exception '", 0), 0u) << e.what();
    ASSERT_TRUE(e.InnerException());
    EXPECT_THROW(std::rethrow_exception(e.InnerException()), nlohmann::json::parse_error);
  }
  EXPECT_EQ(MessageOf([] {
              Json::ToJson(std::string("\xff\xfe"));
            }).rfind("Can not convert to JSON with exception '", 0),
            0u);
}

TEST_F(JsonTest, FrameworkErrorsOfTheConverterPassUnchanged) {
  struct Refusing : Json::IJsonHelper {
    std::string ToJson(const nlohmann::json&) override { throw GameFrameworkException("refused"); }
    nlohmann::json ToObject(std::string_view) override { throw GameFrameworkException("refused too"); }
  };
  Json::SetJsonHelper(std::make_shared<Refusing>());
  EXPECT_EQ(MessageOf([] { Json::ToJson(1); }), "refused");
  EXPECT_EQ(MessageOf([] { Json::ToObject<int>("1"); }), "refused too");
}

}  // namespace
}  // namespace OrvoFramework
