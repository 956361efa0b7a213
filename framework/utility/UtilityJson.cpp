#include "framework/utility/UtilityJson.h"

#include "engine/core/TypeBuilder.h"
#include "framework/kernel/FrameworkType.h"

#include <atomic>
#include <exception>
#include <utility>

#include "framework/kernel/UtilityText.h"

namespace OrvoFramework::Utility {
namespace {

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
