#pragma once
// The toast a gold trade leaves (the converter's and the shop's): what it bought and for how
// much gold, or that the gold was short.
namespace sr {

void SayTrade(bool done, int goldCost, const char* gainKey, int amount);

}  // namespace sr
