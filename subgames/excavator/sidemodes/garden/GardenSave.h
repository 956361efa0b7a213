#pragma once
// What the garden keeps between visits and the bytes of its four files: one GardenSave (the live file and
// the oldest one), the item count and one GardenSaveItem per file (the older pair). All are object graphs
// of the binary object stream, classes of the library "Excavator".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace orvo::excavator {

inline constexpr std::string_view kGardenLibrary = "Excavator, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

struct Vector3Serializer {
  float x = 0;
  float y = 0;
  float z = 0;

  void Fill(const engine::Vec3& v) {
    x = v.x;
    y = v.y;
    z = v.z;
  }
  engine::Vec3 V3() const { return {x, y, z}; }
  bool operator==(const Vector3Serializer&) const = default;
};

struct GardenSaveItem {
  Vector3Serializer position;
  Vector3Serializer scale;
  int32_t itemState = 4;  // the item states' values; written items are planted (4)
  std::string tag;
  bool home1CanBePlanted = false;
  bool home2CanBePlanted = false;
  bool home3CanBePlanted = false;
  bool home4CanBePlanted = false;
  bool operator==(const GardenSaveItem&) const = default;
};

struct GardenSave {
  // In the planted layer's child order; a read list may hold empty entries.
  std::vector<std::optional<GardenSaveItem>> GardenSaveItemList;
  int32_t a = 0;
  bool operator==(const GardenSave&) const = default;
};

std::string EncodeGardenSave(const GardenSave& save);
std::string EncodeGardenSaveItem(const GardenSaveItem& item);
std::string EncodeGardenItemCount(int32_t count);

// The value of a stream of exactly the garden's classes; none (and why) for a damaged stream or one that
// names any other class.
std::optional<GardenSave> DecodeGardenSave(std::string_view bytes, std::string* error = nullptr);
std::optional<GardenSaveItem> DecodeGardenSaveItem(std::string_view bytes, std::string* error = nullptr);
std::optional<int32_t> DecodeGardenItemCount(std::string_view bytes, std::string* error = nullptr);

}  // namespace orvo::excavator
