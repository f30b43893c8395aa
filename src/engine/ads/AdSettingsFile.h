#pragma once
// Reads the ad identifiers from ads.json (docs/ads.md). Strict: an object with exactly the five
// string keys, none empty; anything else is an error that names the file and the key.
#include <string>

#include "platform/AdSettings.h"

namespace sr {

bool ReadAdSettings(const std::string& path, AdIds& out, std::string& error);

}  // namespace sr
