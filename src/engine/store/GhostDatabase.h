#pragma once
// The ghosts table of the store's file, on a connection of its own. Saves go to a worker
// thread, so a race's end never waits on the disk; a row whose checksum or layout fails is
// dropped and named in the log. With no file (":memory:" stores, tests) runs live in memory.
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct sqlite3;

namespace sr {

class GhostDatabase {
 public:
  GhostDatabase() = default;
  GhostDatabase(const GhostDatabase&) = delete;
  GhostDatabase& operator=(const GhostDatabase&) = delete;
  ~GhostDatabase();

  // path "" or ":memory:": memory only. False (logged) when the table can't be used; the game
  // then keeps ghosts for this run only.
  bool Open(const std::string& path);
  void Close();  // finishes queued saves first
  // Makes this the one GhostStore serves.
  void Install();

  bool Load(const std::string& key, uint64_t layout, std::vector<uint8_t>& data);
  void Save(const std::string& key, uint64_t layout, std::vector<uint8_t> data);
  void WaitForSaves();  // tests and exit

  static uint64_t Checksum(const std::string& key, uint64_t layout, const std::vector<uint8_t>& data);

 private:
  struct Row {
    uint64_t layout = 0;
    std::vector<uint8_t> data;
  };
  struct Job {
    std::string key;
    Row row;
  };
  void Worker();
  void Drop(const std::string& key, const std::string& why);
  bool Write(const Job& job);
  void WriteAll(const std::vector<Job>& jobs);

  sqlite3* db_ = nullptr;
  std::map<std::string, Row> memory_;  // what was saved this run, so a retry sees it at once
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::vector<Job> queue_;
  bool busy_ = false, stopping_ = false;
  std::thread worker_;
};

}  // namespace sr
