#pragma once
// The racer's saved record and its file bytes: one object of class "DiggerRunSave" in the binary object
// stream, its two 32-bit totals taken by name.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvo::excavator {

struct DiggerRunSave {
  int32_t gemstone = 0;
  int32_t star = 0;
  bool operator==(const DiggerRunSave&) const = default;
};

inline constexpr std::string_view kDiggerRunSaveLibrary =
    "Excavator, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

std::string EncodeDiggerRunSave(const DiggerRunSave& save);

// The record of a stream whose root is a "DiggerRunSave" with Int32 members "gemstone" and "star"; none
// (and why) for any other stream.
std::optional<DiggerRunSave> DecodeDiggerRunSave(std::string_view bytes, std::string* error = nullptr);

}  // namespace orvo::excavator
