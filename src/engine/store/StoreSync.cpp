#include "engine/store/StoreSync.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace sr::StoreSync {

namespace {
std::string& Failure() {
  static std::string why;
  return why;
}
}  // namespace

void Committed() {
#if defined(__EMSCRIPTEN__)
  EM_ASM({ if (Module.onStoreCommitted) Module.onStoreCommitted(); });
#endif
}

const std::string& failure() { return Failure(); }
void SetFailure(std::string why) { Failure() = std::move(why); }

}  // namespace sr::StoreSync

#if defined(__EMSCRIPTEN__)
// The page, after each copy to IndexedDB: null when it worked, else why not.
extern "C" EMSCRIPTEN_KEEPALIVE void stagerush_store_synced(const char* error) {
  sr::StoreSync::SetFailure(error ? error : "");
}
#endif
