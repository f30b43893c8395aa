#pragma once
// The store file and its -wal and -shm exactly as found, read before SQLite opens anything.
// Checks and loading run on a page image built from these bytes, so a damaged store can be
// kept aside byte for byte, and a store on a read-only disk can still be read.
#include <cstdint>
#include <string>
#include <vector>

namespace sr {

class StoreSnapshot {
 public:
  // False with why when a file is there but cannot be read (a folder, no permission, I/O).
  bool Read(const std::string& path, std::string& why);

  bool exists() const { return found_[0] || found_[1]; }
  // Nothing to read: no file, or only empty files. A new store.
  bool blank() const { return main_.empty() && wal_.empty(); }

  // The database as SQLite would read it: the main file with the -wal's committed frames
  // applied. False with why when the -wal (or its index) shows damage SQLite would pass over
  // in silence: a bad header, a frame failing its checksum, frames missing that the index
  // lists. The image then holds what was committed before the damage.
  bool BuildImage(std::vector<unsigned char>& image, std::string& why) const;

  // Writes the bytes as found to "<path>.corrupt-<UTC stamp>-<pid>" (with -wal and -shm
  // beside it when they were there), each created exclusively and synced. Returns that name,
  // or "" with why.
  std::string KeepAside(const std::string& path, std::string& why) const;

  const std::string& main() const { return main_; }
  const std::string& wal() const { return wal_; }
  const std::string& shm() const { return shm_; }

 private:
  std::string main_, wal_, shm_;
  bool found_[3] = {false, false, false};
};

// Creates path (it must not be there), writes bytes and syncs them; err is errno on failure,
// and nothing is left behind.
bool WriteNewFile(const std::string& path, const std::string& bytes, int mode, int& err);
// Syncs the folder holding file, so a file made or renamed there survives a power cut.
void SyncFolderOf(const std::string& file);

}  // namespace sr
