#pragma once
// Every race component finds the player's car by this name, whichever template it came from.

namespace sr {

inline constexpr const char* kPlayerCarName = "car1(Clone)";

}  // namespace sr
