/*
 * Keeps a typed value in step with the store: construction loads the stored value or stores the
 * default, and a SetValue that changes the value updates the member, then the store, then the
 * listeners. Saving here reaches only the in-memory store; the settings receive it when
 * Storage::SaveStorage runs. One shared observer pointer is read at each construction, so it must
 * be set before the values it should hear of.
 */
#pragma once
// A typed value kept in the persistent store under "PersistenceData_{type}_{name}", read at
// construction and written on every change, with a change event of (old, new).
#include <string>
#include <type_traits>
#include <typeindex>

#include "engine/core/Log.h"
#include "engine/core/TypeCatalogue.h"
#include "foundation/runtime/SafeEvent.h"
#include "foundation/store/Storage.h"

namespace Dox44::Utils {

// Told of every persistent value when it is made (the snapshot recorder listens here).
class IPersistenceConstructor {
 public:
  virtual ~IPersistenceConstructor() = default;
  virtual void DoConstructor(const std::string& key, std::type_index type) = 0;
};

class PersistenceDataConstructor {
 public:
  static IPersistenceConstructor* Constructor() { return constructor_; }
  static void SetConstructor(IPersistenceConstructor* c) { constructor_ = c; }
  // A later call replaces the earlier observer.
  static void SetDelegate(IPersistenceConstructor* c) { constructor_ = c; }

 private:
  // Not owned: whoever sets it must keep the observer alive, or set null before it goes away.
  static inline IPersistenceConstructor* constructor_ = nullptr;
};

template <class T>
class PersistenceData {
 public:
  static constexpr bool kSupported = std::is_same_v<T, int32_t> || std::is_same_v<T, bool> ||
                                     std::is_same_v<T, std::string> || std::is_same_v<T, float>;

  PersistenceData(std::string key, T defaultValue) : _key(std::move(key)) {
    CheckDataValid();
    // The observer runs before the value is loaded, so it can rely only on the key and type.
    if (auto* observer = PersistenceDataConstructor::Constructor()) observer->DoConstructor(GetKey(), typeid(T));
    // An unsupported type skips the store: it holds the default in memory, and Save has no branch
    // for it.
    if (kSupported && WXStorage::Storage::Instance().HasKey(GetKey())) {
      Read();
    } else {
      _value = std::move(defaultValue);
      // Once this default reaches the settings, later runs read it even if the default in the code
      // has changed.
      Save();
    }
  }
  virtual ~PersistenceData() = default;

  const T& Value() const { return _value; }
  void SetValue(const T& value) {
    if (value == _value) return;
    T old = _value;
    _value = value;
    // Stored before the event, so a listener that reads the store finds the new value.
    Save();
    OnValueChange.Invoke(old, _value);
  }

  // The type name keeps equal names of different types apart; changing any part of the key leaves
  // the old entry unread.
  std::string GetKey() const { return "PersistenceData_" + engine::TypeNameOf<T>() + "_" + _key; }

  void Save() {
    auto& store = WXStorage::Storage::Instance();
    if constexpr (std::is_same_v<T, int32_t>) store.SetInt(GetKey(), _value);
    else if constexpr (std::is_same_v<T, bool>) store.SetBool(GetKey(), _value);
    else if constexpr (std::is_same_v<T, std::string>) store.SetString(GetKey(), _value);
    else if constexpr (std::is_same_v<T, float>) store.SetFloat(GetKey(), _value);
  }
  // Raises no event; for an absent key the value becomes zero, false or empty, not the
  // constructor's default.
  void Read() {
    auto& store = WXStorage::Storage::Instance();
    if constexpr (std::is_same_v<T, int32_t>) _value = store.GetInt(GetKey(), 0);
    else if constexpr (std::is_same_v<T, bool>) _value = store.GetBool(GetKey(), false);
    else if constexpr (std::is_same_v<T, std::string>) _value = store.GetString(GetKey(), "");
    else if constexpr (std::is_same_v<T, float>) _value = store.GetFloat(GetKey(), 0.0f);
  }
  bool CheckDataValid() const {
    if constexpr (!kSupported) engine::Log::Error(engine::TypeNameOf<T>() + " is not support type.");
    return kSupported;
  }

  SafeEvent<T, T> OnValueChange;

 protected:
  T _value{};
  std::string _key;
};

// The same observable value without storage.
template <class T>
class WrapperData {
 public:
  explicit WrapperData(T defaultValue = T{}) : _value(std::move(defaultValue)) {}

  const T& Value() const { return _value; }
  void SetValue(const T& value) {
    if (value == _value) return;
    T old = _value;
    // Assigned before the event, so a listener calling Value() gets the new value.
    _value = value;
    OnValueChange.Invoke(old, _value);
  }
  // Stores without comparing and without raising the event.
  void ResetValue(const T& value) { _value = value; }

  SafeEvent<T, T> OnValueChange;

 private:
  T _value;
};

}  // namespace Dox44::Utils
