// A scene file of arbitrary bytes, read and built against every registered component type:
// refused with file, object and field, or built whole.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "engine/runtime/Scene.h"
#include "engine/scenefile/SceneFile.h"

// The test fixtures' templates: small, and some of them broken on purpose.
static const std::string kTemplates = std::string(STAGERUSH_SOURCE_DIR) + "/tests/fixtures/scenes";

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/fuzz_scene." + std::to_string(getpid()) + ".json";
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                 static_cast<std::streamsize>(size));
  sr::LoadError err;
  std::shared_ptr<sr::SceneDesc> desc = sr::ParseSceneFile(path, kTemplates, err);
  if (desc) {
    sr::Scene scene(0, "fuzz");
    sr::BuildScene(*desc, scene, err);
  } else if (err.ok()) {
    __builtin_trap();  // a refusal must say why
  }
  return 0;
}
