#pragma once
// Utility::Json: the framework's one JSON facade. Objects become JSON values through nlohmann-json's
// to_json/from_json for their type (NLOHMANN_DEFINE_TYPE_INTRUSIVE or hand-written), and the installed
// converter turns values into text and back. Every failure comes out as GameFrameworkException.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/Reflected.h"
#include "framework/kernel/GameFrameworkException.h"

namespace engine {
struct TypeInfo;
}

namespace OrvoFramework::Utility {

class Json {
 public:
  class IJsonHelper {
   public:
    virtual ~IJsonHelper() = default;
    virtual std::string ToJson(const nlohmann::json& value) = 0;
    virtual nlohmann::json ToObject(std::string_view json) = 0;
  };

  // Installs the converter; a later call replaces it, null removes it.
  static void SetJsonHelper(std::shared_ptr<IJsonHelper> jsonHelper);
  static std::shared_ptr<IJsonHelper> GetJsonHelper();

  template <class T>
  static std::string ToJson(const T& obj) {
    auto helper = RequireHelper();
    try {
      const nlohmann::json value = obj;
      return helper->ToJson(value);
    } catch (const GameFrameworkException&) {
      throw;
    } catch (...) {
      ThrowWrapped("Can not convert to JSON with exception '{0}'.");
    }
  }

  template <class T>
  static T ToObject(std::string_view json) {
    auto helper = RequireHelper();
    try {
      return helper->ToObject(json).template get<T>();
    } catch (const GameFrameworkException&) {
      throw;
    } catch (...) {
      ThrowWrapped("Can not convert to object with exception '{0}'.");
    }
  }

  // The same for a type given at run time: a new instance of the catalogue type, its fields filled from
  // the text's members by their schema. A missing type raises "Object type is invalid.".
  static std::unique_ptr<engine::Reflected> ToObject(const engine::TypeInfo* objectType, std::string_view json);

 private:
  // The installed converter, or GameFrameworkException "JSON helper is invalid.".
  static std::shared_ptr<IJsonHelper> RequireHelper();
  // Wraps the error being handled: its text goes into the message, the error itself becomes the inner one.
  [[noreturn]] static void ThrowWrapped(const char* format);
};

}  // namespace OrvoFramework::Utility
