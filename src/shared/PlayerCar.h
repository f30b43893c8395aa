#pragma once
// Every race component finds the player's car by this name, whichever template it came from.

namespace sr {

inline constexpr const char* kPlayerCarName = "car1(Clone)";

// The countdown releases the cars this long after the race scene opens.
inline constexpr float kCarsReleasedAt = 4.5f;

}  // namespace sr
