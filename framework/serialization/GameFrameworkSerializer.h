/*
 * Wraps a body of type T in a header and version byte, and picks the code for the body from
 * callback tables keyed by that version. Writing uses the highest registered version unless the
 * caller names one; reading follows the version found in the stream. A derived class supplies the
 * header, and callbacks must be registered before the matching call. Whole-object reads raise on a
 * mismatch, while single-value lookups return false.
 */
#pragma once
// The envelope of the framework's binary files: three header bytes naming the kind of file, one version
// byte, then a body that the callback registered for that version writes or reads.
#include <any>
#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <string>

#include "framework/kernel/GameFrameworkException.h"
#include "framework/kernel/UtilityText.h"

namespace OrvoFramework {

template <class T>
class GameFrameworkSerializer {
 public:
  using SerializeCallback = std::function<bool(std::ostream& stream, const T& data)>;
  using DeserializeCallback = std::function<T(std::istream& stream)>;
  using TryGetValueCallback = std::function<bool(std::istream& stream, const std::string& key, std::any& value)>;

  virtual ~GameFrameworkSerializer() = default;

  // Registering a version again replaces its callback.
  void RegisterSerializeCallback(std::uint8_t version, SerializeCallback callback) {
    if (!callback) throw GameFrameworkException("Serialize callback is invalid.");
    _serializeCallbacks[version] = std::move(callback);
    // Tracks the highest version whatever the registration order: 1, 3, 2 leaves 3. Version 0
    // needs no update because the field starts there.
    if (version > _latestSerializeCallbackVersion) _latestSerializeCallbackVersion = version;
  }
  void RegisterDeserializeCallback(std::uint8_t version, DeserializeCallback callback) {
    if (!callback) throw GameFrameworkException("Deserialize callback is invalid.");
    _deserializeCallbacks[version] = std::move(callback);
  }
  void RegisterTryGetValueCallback(std::uint8_t version, TryGetValueCallback callback) {
    if (!callback) throw GameFrameworkException("Try get value callback is invalid.");
    _tryGetValueCallbacks[version] = std::move(callback);
  }

  bool Serialize(std::ostream& stream, const T& data) {
    // Without this check, an empty table would select version 0 as the latest and write a header
    // for it.
    if (_serializeCallbacks.empty()) throw GameFrameworkException("No serialize callback registered.");
    return Serialize(stream, data, _latestSerializeCallbackVersion);
  }

  // The four envelope bytes go out before the callback is looked up, so an unregistered version
  // raises with those bytes already in the stream. The callback's own result is returned
  // unchanged.
  bool Serialize(std::ostream& stream, const T& data, std::uint8_t version) {
    const std::uint8_t* header = GetHeader();
    stream.put(static_cast<char>(header[0]));
    stream.put(static_cast<char>(header[1]));
    stream.put(static_cast<char>(header[2]));
    stream.put(static_cast<char>(version));
    auto it = _serializeCallbacks.find(version);
    if (it == _serializeCallbacks.end()) {
      throw GameFrameworkException(Utility::Text::Format("Serialize callback '{0}' is not exist.", int{version}));
    }
    return it->second(stream, data);
  }

  // Consumes exactly four bytes before the callback runs, so the callback starts at the first byte
  // of the body. The stream is not rewound on failure.
  T Deserialize(std::istream& stream) {
    const std::uint8_t* header = GetHeader();
    // The bytes are read into separate locals because their order matters and the error message
    // needs all three.
    const std::uint8_t b0 = ReadOrFF(stream);
    const std::uint8_t b1 = ReadOrFF(stream);
    const std::uint8_t b2 = ReadOrFF(stream);
    if (b0 != header[0] || b1 != header[1] || b2 != header[2]) {
      throw GameFrameworkException(Utility::Text::Format("Header is invalid, need '{0}{1}{2}', current '{3}{4}{5}'.",
                                                         CharOf(header[0]), CharOf(header[1]), CharOf(header[2]),
                                                         CharOf(b0), CharOf(b1), CharOf(b2)));
    }
    const std::uint8_t version = ReadOrFF(stream);
    auto it = _deserializeCallbacks.find(version);
    if (it == _deserializeCallbacks.end()) {
      // Widening to int passes the version to the formatter as a number and not as a character
      // type.
      throw GameFrameworkException(Utility::Text::Format("Deserialize callback '{0}' is not exist.", int{version}));
    }
    return it->second(stream);
  }

  // Looks up one value without building a T. The reading callbacks have their own table, so a
  // version that Deserialize accepts can still return false here.
  bool TryGetValue(std::istream& stream, const std::string& key, std::any& value) {
    // Cleared first, so that a header or version mismatch cannot leave the caller's earlier value
    // in place.
    value.reset();
    const std::uint8_t* header = GetHeader();
    const std::uint8_t b0 = ReadOrFF(stream);
    const std::uint8_t b1 = ReadOrFF(stream);
    const std::uint8_t b2 = ReadOrFF(stream);
    if (b0 != header[0] || b1 != header[1] || b2 != header[2]) return false;
    const std::uint8_t version = ReadOrFF(stream);
    auto it = _tryGetValueCallbacks.find(version);
    if (it == _tryGetValueCallbacks.end()) return false;
    return it->second(stream, key, value);
  }

 protected:
  // The three header bytes; the same array on every call.
  virtual const std::uint8_t* GetHeader() const = 0;

 private:
  // The end of the stream reads as 0xFF instead of raising. A truncated header then fails the
  // comparison unless the expected byte is itself 0xFF, and a missing version byte is looked up as
  // version 255.
  static std::uint8_t ReadOrFF(std::istream& stream) {
    const auto c = stream.get();
    return c == std::char_traits<char>::eof() ? std::uint8_t{0xFF} : static_cast<std::uint8_t>(c);
  }
  // The character of that code, as UTF-8 (codes past 0x7F are two bytes).
  static std::string CharOf(std::uint8_t code) {
    if (code < 0x80) return std::string(1, static_cast<char>(code));
    // Code 0xE9 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
    return std::string{static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
  }

  std::map<std::uint8_t, SerializeCallback> _serializeCallbacks;
  std::map<std::uint8_t, DeserializeCallback> _deserializeCallbacks;
  std::map<std::uint8_t, TryGetValueCallback> _tryGetValueCallbacks;
  std::uint8_t _latestSerializeCallbackVersion = 0;
};

}  // namespace OrvoFramework
