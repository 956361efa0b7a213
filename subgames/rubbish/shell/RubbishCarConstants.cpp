/*
 * Expands the address list a second time, keeping only the addresses, so the array and its count
 * follow the list.
 */
#include "subgames/rubbish/shell/RubbishCarConstants.h"

namespace orvo::rubbish::GameConstants {

const char* const RubbishCarConstants::kAllAddresses[] = {
#define X(name, address) address,
#include "subgames/rubbish/shell/RubbishCarAddresses.inc"
#undef X
};
const int RubbishCarConstants::kAddressCount =
    static_cast<int>(sizeof(kAllAddresses) / sizeof(kAllAddresses[0]));

}  // namespace orvo::rubbish::GameConstants
