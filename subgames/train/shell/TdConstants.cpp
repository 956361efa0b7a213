/*
 * Expands the address list into an array, whose length is computed from the array so the two
 * cannot disagree.
 */
#include "subgames/train/shell/TdConstants.h"

namespace orvo::train::GameConstants {

const char* const TdConstants::kAllAddresses[] = {
#define X(name, address) address,
#include "subgames/train/shell/TdAddresses.inc"
#undef X
};
const int TdConstants::kAddressCount = static_cast<int>(sizeof(kAllAddresses) / sizeof(kAllAddresses[0]));

}  // namespace orvo::train::GameConstants
