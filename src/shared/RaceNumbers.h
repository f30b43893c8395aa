#pragma once
// Numbers as every race shows and pays them.
#include <string>

namespace sr {

// A value as the race displays show it: no decimals, halves away from zero.
std::string WholeNumberText(float value);

// Balances stop at the largest int instead of wrapping into a debt.
int SaturatingAdd(int a, int b);

}  // namespace sr
