#pragma once
// Utility::Json: the framework's one JSON facade. Objects become JSON values through nlohmann-json's
// to_json/from_json for their type (ORVO_JSON_RECORD below, or hand-written for `Json::Value`), and the
// installed converter turns values into text and back. Every failure comes out as GameFrameworkException.
//
// Values keep their members in insertion order, so a record is written in the order its fields are
// declared. Records read their members by name ignoring ASCII case (an exact match wins); a member the
// text lacks leaves the field's default and members the record does not know are ignored.
#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Reflected.h"
#include "framework/kernel/GameFrameworkException.h"

namespace engine {
struct TypeInfo;
}

namespace OrvoFramework::Utility {

class Json {
 public:
  // A JSON value whose objects keep their members in insertion order.
  using Value = nlohmann::ordered_json;

  class IJsonHelper {
   public:
    virtual ~IJsonHelper() = default;
    virtual std::string ToJson(const Value& value) = 0;
    virtual Value ToObject(std::string_view json) = 0;
  };

  // Installs the converter; a later call replaces it, null removes it.
  static void SetJsonHelper(std::shared_ptr<IJsonHelper> jsonHelper);
  static std::shared_ptr<IJsonHelper> GetJsonHelper();

  template <class T>
  static std::string ToJson(const T& obj) {
    static_assert(std::is_constructible_v<Value, const T&>,
                  "the type needs a to_json for Utility::Json::Value (ORVO_JSON_RECORD)");
    auto helper = RequireHelper();
    try {
      const Value value = obj;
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
  // the text's members by their schema (names matched as records match them). Without a converter it
  // raises "JSON helper is invalid." as the other forms do, whatever the type; then a missing type raises
  // "Object type is invalid.".
  static std::unique_ptr<engine::Reflected> ToObject(const engine::TypeInfo* objectType, std::string_view json);

  // True when the names are equal ignoring the case of ASCII letters.
  static bool SameNameIgnoringCase(std::string_view a, std::string_view b);
  // The member called `name`: the exact one, else the first whose name differs only in ASCII case;
  // null when there is none.
  template <class BasicJson>
  static const BasicJson* FindMember(const BasicJson& object, std::string_view name) {
    if (!object.is_object()) return nullptr;
    if (auto it = object.find(name); it != object.end()) return &*it;
    for (auto it = object.begin(); it != object.end(); ++it)
      if (SameNameIgnoringCase(it.key(), name)) return &*it;
    return nullptr;
  }
  // Reads a record's field from its member, if the object has one.
  template <class BasicJson, class Field>
  static void ReadMember(const BasicJson& object, std::string_view name, Field& field) {
    if (const BasicJson* member = FindMember(object, name)) member->get_to(field);
  }
  template <class BasicJson>
  static void RequireObject(const BasicJson& value, const char* record) {
    if (!value.is_object()) throw std::invalid_argument(std::string("a ") + record + " is a JSON object, not " + value.type_name());
  }

 private:
  // The installed converter, or GameFrameworkException "JSON helper is invalid.".
  static std::shared_ptr<IJsonHelper> RequireHelper();
  // Wraps the error being handled: its text goes into the message, the error itself becomes the inner one.
  [[noreturn]] static void ThrowWrapped(const char* format);
};

}  // namespace OrvoFramework::Utility

// Declares a record's JSON form inside the type: its members in the order the fields are named here.
#define ORVO_JSON_READ_MEMBER(field) ::OrvoFramework::Utility::Json::ReadMember(orvo_json, #field, orvo_record.field);
#define ORVO_JSON_WRITE_MEMBER(field) orvo_json[#field] = orvo_record.field;
#define ORVO_JSON_RECORD(Type, ...)                                                                       \
  template <class BasicJson, std::enable_if_t<::nlohmann::detail::is_basic_json<BasicJson>::value, int> = 0> \
  friend void to_json(BasicJson& orvo_json, const Type& orvo_record) {                                    \
    orvo_json = BasicJson::object();                                                                      \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ORVO_JSON_WRITE_MEMBER, __VA_ARGS__))                        \
  }                                                                                                       \
  template <class BasicJson, std::enable_if_t<::nlohmann::detail::is_basic_json<BasicJson>::value, int> = 0> \
  friend void from_json(const BasicJson& orvo_json, Type& orvo_record) {                                  \
    ::OrvoFramework::Utility::Json::RequireObject(orvo_json, #Type);                                       \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ORVO_JSON_READ_MEMBER, __VA_ARGS__))                         \
  }
