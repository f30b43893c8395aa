#pragma once
// Reading our JSON files (scenes, templates, the build list, ad settings) with the one reader.
#include <functional>
#include <string>

#include "engine/scenefile/JsonDocument.h"

namespace sr {

// The whole file; onFraction hears how much has arrived, for a background load's bar.
bool ReadWholeFile(const std::string& path, std::string& out, std::string& why,
                   const std::function<void(float)>& onFraction = {});

// False with "malformed JSON at line L, column C: ...".
bool ParseJsonText(std::string text, JsonDocument& doc, std::string& why);

// Both; the message starts with the path.
bool ReadJsonFile(const std::string& path, JsonDocument& doc, std::string& error);

}  // namespace sr
