/*
 * Expands the header's address list a second time, so array and named constants stay in step and
 * the count follows.
 */
#include "subgames/shapes/shell/GraphConstants.h"

namespace orvo::shapes::GameConstants {

const char* const GraphConstants::kAllAddresses[] = {
#define X(name, address) address,
#include "subgames/shapes/shell/GraphAddresses.inc"
#undef X
};
const int GraphConstants::kAddressCount = static_cast<int>(sizeof(kAllAddresses) / sizeof(kAllAddresses[0]));

}  // namespace orvo::shapes::GameConstants
