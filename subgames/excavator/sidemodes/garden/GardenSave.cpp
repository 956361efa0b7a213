#include "subgames/excavator/sidemodes/garden/GardenSave.h"

namespace orvo::excavator {

std::string EncodeGardenSave(const GardenSave& /*save*/) { return {}; }
std::string EncodeGardenSaveItem(const GardenSaveItem& /*item*/) { return {}; }
std::string EncodeGardenItemCount(int32_t /*count*/) { return {}; }

std::optional<GardenSave> DecodeGardenSave(std::string_view /*bytes*/, std::string* /*error*/) { return std::nullopt; }
std::optional<GardenSaveItem> DecodeGardenSaveItem(std::string_view /*bytes*/, std::string* /*error*/) {
  return std::nullopt;
}
std::optional<int32_t> DecodeGardenItemCount(std::string_view /*bytes*/, std::string* /*error*/) {
  return std::nullopt;
}

}  // namespace orvo::excavator
