#pragma once
// Numbers as every race shows and pays them.
#include <string>

namespace sr {

// A value as the race displays show it: no decimals, halves away from zero.
std::string WholeNumberText(float value);

// Every clock of every race reads through these two, so no two of them disagree.
// A reading of elapsed time, "m:ss" or with tenths "m:ss.t": cut, not rounded, as a stopwatch
// reads, so the seconds never show 60 and the tenths never 10.
std::string ClockText(float seconds, bool tenths = false);
// Time left on a countdown, "m:ss": a started second counts whole, so it reads 0:00 only when
// the time is up.
std::string CountdownText(float secondsLeft);

// Balances stop at the largest int instead of wrapping into a debt.
int SaturatingAdd(int a, int b);

}  // namespace sr
