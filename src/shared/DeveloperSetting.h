#pragma once
// Switches for developers only, off in every player's game: an environment variable set to "1".
namespace sr {

bool DeveloperSetting(const char* name);

}  // namespace sr
