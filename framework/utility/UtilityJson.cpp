/*
 * Holds the installed JSON converter for the process and builds catalogue objects from JSON text.
 * The run-time ToObject takes the converter, parses the text, creates an instance through the
 * type's factory and fills it from the members FieldsOf picked out. Errors raised on the way leave
 * as GameFrameworkException, with ThrowWrapped converting the foreign ones.
 */
#include "framework/utility/UtilityJson.h"

#include "engine/core/Template.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/TypeCatalogue.h"
#include "framework/kernel/FrameworkType.h"

#include <atomic>
#include <exception>
#include <utility>

#include "framework/kernel/UtilityText.h"

namespace OrvoFramework::Utility {
namespace {

// The atomic shared_ptr lets a converter be replaced while another thread uses it: a caller that
// has loaded it keeps it alive until its own call ends.
std::atomic<std::shared_ptr<Json::IJsonHelper>>& HelperSlot() {
  static std::atomic<std::shared_ptr<Json::IJsonHelper>> slot;
  return slot;
}

}  // namespace

void Json::SetJsonHelper(std::shared_ptr<IJsonHelper> jsonHelper) {
  HelperSlot().store(std::move(jsonHelper));
}

std::shared_ptr<Json::IJsonHelper> Json::GetJsonHelper() { return HelperSlot().load(); }

std::shared_ptr<Json::IJsonHelper> Json::RequireHelper() {
  auto helper = HelperSlot().load();
  if (!helper) throw GameFrameworkException("JSON helper is invalid.");
  return helper;
}

bool Json::SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

namespace {

// The members of `value` that name fields of `type` (its bases included), under the fields' own names:
// for each field the exact member, else the first member equal to it ignoring case. The rest is left out.
nlohmann::json FieldsOf(const engine::TypeInfo& type, const Json::Value& value) {
  // Without an exact match the first spelling wins: for a field "Id", the members "id" and "ID"
  // give the value of "id". Names already filled are skipped when a base repeats them.
  nlohmann::json fields = nlohmann::json::object();
  for (const engine::TypeInfo* t = &type; t; t = t->Base())
    for (const engine::FieldInfo& field : t->fields)
      if (!fields.contains(field.name))
        if (const Json::Value* member = Json::FindMember(value, field.name)) fields[field.name] = nlohmann::json(*member);
  return fields;
}

}  // namespace

std::unique_ptr<engine::Reflected> Json::ToObject(const engine::TypeInfo* objectType, std::string_view json) {
  auto helper = RequireHelper();
  if (objectType == nullptr) throw GameFrameworkException("Object type is invalid.");
  try {
    // Parsing comes before the creation check, so malformed text is reported even for a type that
    // cannot be created.
    const Value value = helper->ToObject(json);
    if (!objectType->CanCreate())
      throw GameFrameworkException(Text::Format("Can not create an object of type '{0}'.", objectType->fullName));
    std::unique_ptr<engine::Reflected> object = objectType->factory();
    if (!object) throw GameFrameworkException(Text::Format("Can not create an object of type '{0}'.", objectType->fullName));
    // A JSON null yields the new object with its defaults; any other value that is not an object
    // raises an error.
    if (!value.is_null()) {
      RequireObject(value, objectType->fullName.c_str());
      engine::FillFields(*object, FieldsOf(*objectType, value), "JSON of " + objectType->fullName);
    }
    return object;
  } catch (const GameFrameworkException&) {
    // Passed on as it is, since the handler below would wrap it in a second
    // GameFrameworkException.
    throw;
  } catch (...) {
    ThrowWrapped("Can not convert to object with exception '{0}'.");
  }
}

// Call it only from inside a catch block: elsewhere current_exception gives null, which must not
// be rethrown. Rethrowing is how the message is reached; an exception not derived from
// std::exception keeps the text "unknown error".
void Json::ThrowWrapped(const char* format) {
  std::exception_ptr caught = std::current_exception();
  std::string text = "unknown error";
  try {
    std::rethrow_exception(caught);
  } catch (const std::exception& e) {
    text = e.what();
  } catch (...) {
  }
  throw GameFrameworkException(Text::Format(format, text), caught);
}

}  // namespace OrvoFramework::Utility

ENGINE_REGISTER_TYPE(OrvoFramework::Utility::Json::IJsonHelper, "OrvoFramework.Utility.Json.IJsonHelper") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  OrvoFramework::FrameworkType::MarkInterface(t.info());
}
