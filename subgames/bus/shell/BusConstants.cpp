/*
 * Fills the address tables that the header declares with open bounds, and counts them here, where
 * their sizes are known.
 */
#include "subgames/bus/shell/BusConstants.h"

namespace orvo::bus::GameConstants {

// Each entry of the list shrinks to its address, so the table keeps the order of the named
// constants, which expand from the same list.
const char* const Constants::kAllAddresses[] = {
#define X(name, address) address,
#include "subgames/bus/shell/BusAddresses.inc"
#undef X
};
const int Constants::kAddressCount = static_cast<int>(sizeof(kAllAddresses) / sizeof(kAllAddresses[0]));

const char* const Constants::kTask1Closing[] = {
    Task1ZhongMianYou, Task1Num1,    Task1Num2,           Task1Num3,    Task1Num4,       Task1Num5,
    Task1Num6,         Task1Num7,    Task1Num8,           Task1Num9,    Task1Num10,      Task1Num11,
    Task1Num12,        Task1ShiZhen, Task1FenZhenZuCheng, Task1FenZhen, Task1ZhiXiang12, Task1JiDianZheng};
const int Constants::kTask1ClosingCount = static_cast<int>(sizeof(kTask1Closing) / sizeof(kTask1Closing[0]));

}  // namespace orvo::bus::GameConstants
