#include "shared/DeveloperSetting.h"

#include <cstdlib>
#include <string_view>

namespace sr {

bool DeveloperSetting(const char* name) {
  const char* v = std::getenv(name);
  return v && std::string_view(v) == "1";
}

}  // namespace sr
