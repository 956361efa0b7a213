// The stand-in chapter pages of the test world: empty pages on the chapter layer.
#include "engine/core/TypeBuilder.h"
#include "framework/pages/UIType.h"
#include "subgames/rubbish/tests/RubbishWorld.h"

namespace orvo::rubbish::testing {

// Adds no behaviour of its own. The template below turns each index into a separate C++ type,
// because a type is registered with one name and one template address.
class StubPage : public OrvoFramework::UILogicBase {};
template <int N>
class StubPageN : public StubPage {};

std::string StubTemplateAddress(size_t index) { return "Assets/RubbishStub/" + std::to_string(index) + ".template"; }

// The component type written here must match the name registered for the same index, or the
// template would not carry its page class.
std::string StubTemplateJson(size_t index) {
  return R"({"name": "Stub)" + std::to_string(index) +
         R"(", "components": [{"type": "RectTransform"}, {"type": "RubbishStub.)" + std::to_string(index) +
         R"("}, {"type": "OrvoFramework.KvTemplate"}]})";
}

}  // namespace orvo::rubbish::testing

namespace T = orvo::rubbish::testing;

ENGINE_REGISTER_TYPE(T::StubPage, "RubbishStub.Page") { t.Base<OrvoFramework::UILogicBase>(); }
// One registration per line: the registration macro names its variable by line.
#define RUBBISH_STUB(N) \
  ENGINE_REGISTER_TYPE(T::StubPageN<N>, "RubbishStub." #N) { t.Base<T::StubPage>(); OrvoFramework::UIResource::Register(t.info(), T::StubTemplateAddress(N), OrvoFramework::UIType::RootUILayer); }
// The indexes follow the order of StubbedClasses, 16 names from 0 to 15. A name added there needs
// a line here.
RUBBISH_STUB(0)
RUBBISH_STUB(1)
RUBBISH_STUB(2)
RUBBISH_STUB(3)
RUBBISH_STUB(4)
RUBBISH_STUB(5)
RUBBISH_STUB(6)
RUBBISH_STUB(7)
RUBBISH_STUB(8)
RUBBISH_STUB(9)
RUBBISH_STUB(10)
RUBBISH_STUB(11)
RUBBISH_STUB(12)
RUBBISH_STUB(13)
RUBBISH_STUB(14)
RUBBISH_STUB(15)

namespace orvo::rubbish::testing {

// For example, "RChapter3MainUI" is at index 2 and gives "RubbishStub.2". Other names, such as
// those of the start and end pages, give null, and the callers then leave the entry alone.
const engine::TypeInfo* StubPageOf(const std::string& className) {
  const auto& names = StubbedClasses();
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == className) return engine::TypeCatalogue::Instance().FindByName("RubbishStub." + std::to_string(i));
  }
  return nullptr;
}

}  // namespace orvo::rubbish::testing
