/*
 * Expands the clip list a second time, keeping just the addresses, to build an array and its
 * length.
 */
#include "subgames/tractor/shell/GameConstants.h"

namespace orvo::tractor::GameConstants {

const char* const Constants::kAllClips[] = {
#define X(name, address) address,
#include "subgames/tractor/shell/TractorClips.inc"
#undef X
};
const int Constants::kClipCount = static_cast<int>(sizeof(kAllClips) / sizeof(kAllClips[0]));

}  // namespace orvo::tractor::GameConstants
