/*
 * Runs the static Json facade with no converter, with the standard one and with one that refuses,
 * and checks texts, values and error messages. The converter is shared by the whole process, so
 * the fixture removes it around each test and a test installs the one it needs. Targets come in
 * two kinds: records whose members are listed by a macro, and classes looked up at run time in the
 * type catalogue and filled from the fields registered at the end. Both kinds are read against the
 * same table of member-name cases and must agree.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeBuilder.h"
#include "engine/core/TypeCatalogue.h"
#include "framework/utility/StandardJsonHelper.h"
#include "framework/utility/UtilityJson.h"

namespace OrvoFramework {
namespace {

struct SceneRecord {
  int SceneID = 0;
  bool Finished = false;
  std::string Note;
  // The order of the names here is the order in which the members are written to JSON.
  ORVO_JSON_RECORD(SceneRecord, SceneID, Finished, Note)
};

// A class known only by its catalogue name, filled by its field schema.
struct RuntimeRecord : engine::Reflected {
  int SceneID = 0;
  std::string Note;
};

using Utility::Json;

// The converter is static state, so it is taken away before a test as well as after it; otherwise
// the test without a converter would depend on what ran earlier.
class JsonTest : public ::testing::Test {
 protected:
  // Framework scenes of other tests leave their converter installed, as scenes do.
  void SetUp() override { Json::SetJsonHelper(nullptr); }
  void TearDown() override { Json::SetJsonHelper(nullptr); }
};

// Catches only the framework's exception type. Anything else escapes and fails the test, so a
// comparison with this result also checks the kind of exception.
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
  // The missing converter is found first, before the missing type.
  EXPECT_EQ(MessageOf([] { Json::ToObject(nullptr, "{}"); }), "JSON helper is invalid.");
  const engine::TypeInfo* type = engine::TypeCatalogue::Instance().FindByName("OrvoFramework.Tests.RuntimeRecord");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(MessageOf([type] { Json::ToObject(type, "{}"); }), "JSON helper is invalid.");
}

TEST_F(JsonTest, StandardConverterRoundTripsCompactUtf8InDeclarationOrder) {
  Json::SetJsonHelper(std::make_shared<StandardJsonHelper>());
  const std::vector<SceneRecord> records{{1, true, "第一章"}, {2, false, "tab\there"}};
  // The second note holds a real tab character. In the raw string below, `\t` is a backslash and a
  // letter, so the check shows that the tab was escaped on output.
  const std::string text = Json::ToJson(records);
  // Members as declared (not sorted), UTF-8 text as it is, and only what JSON requires escaped.
  EXPECT_EQ(text,
            R"([{"SceneID":1,"Finished":true,"Note":"第一章"},{"SceneID":2,"Finished":false,"Note":"tab\there"}])");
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
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with". The
    // rest of the message comes from the parser and is not compared.
    EXPECT_EQ(std::string(e.what()).rfind("Can not convert to object with exception '", 0), 0u) << e.what();
    ASSERT_TRUE(e.InnerException());
    // The original exception travels inside the wrapper; rethrowing it is the way to check its
    // type.
    EXPECT_THROW(std::rethrow_exception(e.InnerException()), nlohmann::json::parse_error);
  }
  // These two bytes are not valid UTF-8, which makes writing fail just as broken text makes
  // reading fail.
  EXPECT_EQ(MessageOf([] {
              Json::ToJson(std::string("\xff\xfe"));
            }).rfind("Can not convert to JSON with exception '", 0),
            0u);
}

// Only foreign exceptions are wrapped. One that is already a framework exception keeps its own
// text, without the "Can not convert" prefix.
TEST_F(JsonTest, FrameworkErrorsOfTheConverterPassUnchanged) {
  struct Refusing : Json::IJsonHelper {
    std::string ToJson(const Json::Value&) override { throw GameFrameworkException("refused"); }
    Json::Value ToObject(std::string_view) override { throw GameFrameworkException("refused too"); }
  };
  Json::SetJsonHelper(std::make_shared<Refusing>());
  EXPECT_EQ(MessageOf([] { Json::ToJson(1); }), "refused");
  EXPECT_EQ(MessageOf([] { Json::ToObject<int>("1"); }), "refused too");
}

TEST_F(JsonTest, ToObjectByRuntimeTypeFillsTheCataloguesFields) {
  Json::SetJsonHelper(std::make_shared<StandardJsonHelper>());
  // With a converter in place the check for a missing type is reached, so the message differs from
  // the one given when no converter is set.
  EXPECT_EQ(MessageOf([] { Json::ToObject(nullptr, "{}"); }), "Object type is invalid.");
  const engine::TypeInfo* type = engine::TypeCatalogue::Instance().FindByName("OrvoFramework.Tests.RuntimeRecord");
  ASSERT_NE(type, nullptr);
  auto object = Json::ToObject(type, R"({"SceneID": 7, "Note": "第二关"})");
  // The result comes back as a base pointer; the cast proves that the class behind the catalogue
  // name was really created.
  auto* record = dynamic_cast<RuntimeRecord*>(object.get());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->SceneID, 7);
  EXPECT_EQ(record->Note, "第二关");
  // A value of the wrong type, text that is not JSON, and an array in place of an object end in
  // the same wrapped error.
  EXPECT_EQ(MessageOf([type] { Json::ToObject(type, R"({"SceneID": "seven"})"); }).rfind("Can not convert to object", 0),
            0u);
  EXPECT_EQ(MessageOf([type] { Json::ToObject(type, "{not json"); }).rfind("Can not convert to object", 0), 0u);
  EXPECT_EQ(MessageOf([type] { Json::ToObject(type, "[1]"); }).rfind("Can not convert to object", 0), 0u);
}

// One input text and the values expected from it; -1 and "-" mean that no member matched and the
// starting value stays.
struct NameCase {
  const char* json;
  int sceneId;
  std::string note;
};

// Members are found by name ignoring ASCII case, the exact name first; absent members keep the default and
// unknown ones are ignored. The same for records and for catalogue types.
const std::vector<NameCase> kNameCases = {
    {R"({"SceneID": 3, "Note": "a"})", 3, "a"},
    {R"({"sceneid": 4, "NOTE": "b"})", 4, "b"},
    {R"({"sceneId": 5})", 5, "-"},
    {R"({"sceneid": 6, "SceneID": 7})", 7, "-"},
    {R"({"SceneID": 8, "sceneid": 9})", 8, "-"},
    {R"({"Scene_ID": 1, "Extra": [1, 2], "Note": "c"})", -1, "c"},
    {R"({"ＳceneID": 2})", -1, "-"},
    {"{}", -1, "-"},
};

// An exact name wins wherever it stands: with "sceneid": 6 before "SceneID": 7 the result is 7,
// and with "SceneID": 8 before "sceneid": 9 it is 8. "Scene_ID" and the name with a full-width
// first letter match nothing, since only ASCII case is ignored.
TEST_F(JsonTest, RecordsMatchMemberNamesIgnoringCase) {
  Json::SetJsonHelper(std::make_shared<StandardJsonHelper>());
  for (const NameCase& c : kNameCases) {
    SCOPED_TRACE(c.json);
    SceneRecord seed;
    seed.SceneID = -1;
    seed.Note = "-";
    // The record type's own defaults are 0 and "": read into a copy of the seed through the same path.
    const SceneRecord read = [&] {
      SceneRecord r = seed;
      Json::Value::parse(c.json).get_to(r);
      return r;
    }();
    EXPECT_EQ(read.SceneID, c.sceneId);
    EXPECT_EQ(read.Note, c.note);
    const auto viaFacade = Json::ToObject<SceneRecord>(c.json);
    // The facade fills a new record, so an unmatched member shows the type's default: the table's
    // -1 becomes 0 here and "-" becomes an empty string.
    EXPECT_EQ(viaFacade.SceneID, c.sceneId == -1 ? 0 : c.sceneId);
    EXPECT_EQ(viaFacade.Note, c.note == "-" ? "" : c.note);
  }
  EXPECT_EQ(MessageOf([] { Json::ToObject<SceneRecord>("[1]"); }).rfind("Can not convert to object", 0), 0u);
}

TEST_F(JsonTest, CatalogueTypesMatchMemberNamesIgnoringCase) {
  Json::SetJsonHelper(std::make_shared<StandardJsonHelper>());
  const engine::TypeInfo* type = engine::TypeCatalogue::Instance().FindByName("OrvoFramework.Tests.RuntimeRecord");
  ASSERT_NE(type, nullptr);
  for (const NameCase& c : kNameCases) {
    SCOPED_TRACE(c.json);
    auto object = Json::ToObject(type, c.json);
    auto* record = dynamic_cast<RuntimeRecord*>(object.get());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->SceneID, c.sceneId == -1 ? 0 : c.sceneId);
    EXPECT_EQ(record->Note, c.note == "-" ? "" : c.note);
  }
}

// Neither the outer names (zeta, alpha, mid) nor the inner ones (y, b) are in alphabetical order,
// so sorting anywhere on the way would change the text.
TEST_F(JsonTest, ValuesKeepTheOrderOfTheirMembers) {
  Json::SetJsonHelper(std::make_shared<StandardJsonHelper>());
  const std::string text = R"({"zeta":1,"alpha":{"y":2,"b":3},"mid":[{"k":"中","a":null}]})";
  EXPECT_EQ(Json::ToJson(Json::ToObject<Json::Value>(text)), text);
}

}  // namespace
}  // namespace OrvoFramework

// The string is the name the tests look up; it need not match the C++ namespace, which here has no
// Tests part. Only fields listed below can be filled from JSON, under the names given.
ENGINE_REGISTER_TYPE(OrvoFramework::RuntimeRecord, "OrvoFramework.Tests.RuntimeRecord") {
  t.Field("SceneID", &OrvoFramework::RuntimeRecord::SceneID);
  t.Field("Note", &OrvoFramework::RuntimeRecord::Note);
}
