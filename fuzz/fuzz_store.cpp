// A store file, and its -wal, of arbitrary bytes, opened as the game opens it: loaded,
// or kept aside and reported; never a crash, and never a file lost without a copy.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/store/StoreService.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // tmpfs where there is one: every run syncs the copies it keeps aside.
  static const fs::path dir = (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
                              ("fuzz_store." + std::to_string(getpid()));
  static bool quiet = (sr::Log::SetSink([](std::string_view, void*) {}, nullptr), true);
  static struct Cleanup {
    ~Cleanup() { fs::remove_all(dir); }
  } cleanup;
  (void)quiet;
  (void)cleanup;
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The first two bytes say where the file ends and its -wal begins.
  size_t split = size;
  if (size >= 2) {
    split = 2 + ((size_t(data[0]) << 8 | data[1]) % (size - 1));
    if (split > size) split = size;
  }
  const std::string path = (dir / "progress.db").string();
  const char* bytes = reinterpret_cast<const char*>(data);
  std::ofstream(path, std::ios::binary).write(bytes + std::min<size_t>(2, size), static_cast<std::streamsize>(split - std::min<size_t>(2, size)));
  if (split < size) std::ofstream(path + "-wal", std::ios::binary).write(bytes + split, static_cast<std::streamsize>(size - split));
  {
    sr::StoreService store;
    std::string report;
    if (store.Open(path, report)) {
      store.table().SetInt("Money", 1);
      store.Flush();
    }
    // Damage reported means a copy was kept, unless it could not be and the file was left.
    if (report.find("kept it as found in ") != std::string::npos) {
      bool found = false;
      for (const auto& e : fs::directory_iterator(dir)) found |= e.path().filename().string().find(".corrupt-") != std::string::npos;
      if (!found) __builtin_trap();
    }
  }
  return 0;
}
