#pragma once
// The content manifest at start-up: read from the scenes folder, held against the build list and
// against the counts the game's stored keys and numbered fields fix (twelve cars, 23 stages of
// which the second chapter holds 16 to 23, five environments), then published to the game
// (platform/Content.h). A manifest that disagrees stops the start with a message saying what.
#include <string>
#include <vector>

#include "engine/scenefile/BuildList.h"
#include "platform/Content.h"

namespace sr {

// Also fills in each row's build index.
bool CheckContent(ContentManifest& m, const std::vector<BuildEntry>& build, std::string& error);

// Reads scenesDir/content.json, checks it against the build list and publishes it.
bool LoadContent(const std::string& scenesDir, const std::vector<BuildEntry>& build, std::string& error);
// The same, reading the build list from scenesDir/build.json.
bool LoadContent(const std::string& scenesDir, std::string& error);

}  // namespace sr
