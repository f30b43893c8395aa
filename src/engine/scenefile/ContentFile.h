#pragma once
// Reads content.json, the content manifest the scene generator writes beside the build list.
// Strict: every count a non-negative integer, every row complete; anything else is an error
// that names the file and the entry.
#include <string>

#include "platform/Content.h"

namespace sr {

// False with the message; out is left as it was.
bool ReadContentManifest(const std::string& path, ContentManifest& out, std::string& error);

}  // namespace sr
