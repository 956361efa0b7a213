#pragma once
// The garden's clip loader and cache: built-in clips by path ("ResAudio/" + name), kept once loaded.
#include <string_view>

#include "subgames/excavator/core/Singleton.h"
#include "subgames/excavator/sidemodes/SideModeAudio.h"

namespace orvo::excavator {

class GardenResSvc : public Singleton<GardenResSvc>, public ClipCache {
 public:
  static constexpr std::string_view kTypeName = "GardenResSvc";

  void Start() override;
};

}  // namespace orvo::excavator
