// The damaged-store table: hundreds of ways a store file, its -wal and its -shm can be found
// broken (cut short, bits flipped in the header, pages and log frames, pages overwritten,
// other formats, folders in the way, no permission). Every variant must load intact, or be
// reported and kept aside byte for byte, or be reported and left exactly as found; and no
// variant may load a value the key never held, nor an older one without saying so.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <set>

#include "engine/store/StoreService.h"
#include "platform/Log.h"

namespace sr {
namespace {
namespace fs = std::filesystem;

// Writes real stores through StoreService, damages copies of their files in several hundred ways,
// opens each and sorts the result into four outcomes. MakeBase produces the undamaged files and a
// History of what was saved, MakeVariants derives the damaged sets, and Judge opens one and
// compares it with the History and with the bytes it started from. The three files of a store are
// handled by index throughout: 0 the database, 1 the -wal, 2 the -shm, in the order of this array.
// Each variant gets a freshly emptied folder, which the judging relies on.
const char* const kSuffixes[3] = {"", "-wal", "-shm"};

// A file that cannot be opened reads as an empty string, so callers check that it exists first
// where absent and empty must differ.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The three files as found; nullopt-like "absent" is an empty optional string.
struct Files {
  // An absent file and an empty one are separate cases: the table has both a lost -wal and an
  // emptied one.
  std::optional<std::string> part[3];
};

Files ReadFiles(const std::string& path) {
  Files f;
  for (int i = 0; i < 3; ++i)
    if (fs::is_regular_file(path + kSuffixes[i])) f.part[i] = ReadFile(path + kSuffixes[i]);
  return f;
}

// Every value each key ever held, and the last one.
struct History {
  // A loaded value outside held is an invention; one in held but not in last is an older save.
  std::map<std::string, std::set<std::string>> held;
  std::map<std::string, std::string> last;
};

std::string Show(const StoredValue& v) {
  // The kind goes in front, so the integer 5 and the string "5" do not compare equal.
  return std::to_string(static_cast<int>(v.kind)) + ":" +
         (v.kind == ValueKind::Int ? std::to_string(v.i) : v.kind == ValueKind::Float ? std::to_string(v.f) : v.s);
}

// The page size places the damage and the log frame boundaries, so it has to match what the store
// writes.
struct Base {
  Files files;
  History history;
  size_t pageSize = 4096;
};

// Three sessions of play written frame by frame. keepLog: the files copied while the last
// session still runs, its saves in the -wal, as a killed game leaves them.
Base MakeBase(bool keepLog) {
  Base b;
  const fs::path dir = fs::temp_directory_path() / ("store_damage_base." + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string path = (dir / "progress.db").string();
  auto note = [&](StoreTable& t, const std::string& key) {
    // Read back from the table, so the history holds the value as the store keeps it, for example
    // after float rounding.
    const std::string v = Show(*t.Find(key));
    b.history.held[key].insert(v);
    b.history.last[key] = v;
  };
  for (int session = 0; session < 3; ++session) {
    StoreService s;
    std::string report;
    EXPECT_TRUE(s.Open(path, report)) << report;
    for (int frame = 0; frame < 6; ++frame) {
      // Runs from 0 to 17 across the three sessions, so Money takes the values 0 to 1700 and only
      // the last save holds 1700.
      const int n = session * 6 + frame;
      StoreTable& t = s.table();
      t.SetInt("Money", 100 * n);
      t.SetInt("Gold", n);
      t.SetFloat("Sound", 0.05f * static_cast<float>(n));
      t.SetString("ProfileName", "Player " + std::to_string(n));
      // Twelve new keys a frame, 216 in all with 90 characters each, spread the store over several
      // pages to damage.
      for (int k = 0; k < 12; ++k) {
        const std::string key = "Filler" + std::to_string(n * 12 + k);
        t.SetString(key, std::string(90, static_cast<char>('a' + k)));
        note(t, key);
      }
      for (const char* key : {"Money", "Gold", "Sound", "ProfileName"}) note(t, key);
      EXPECT_TRUE(s.Flush());
    }
    // Copied while s is still open: SQLite folds the -wal into the database and deletes it when
    // the last connection closes.
    if (keepLog && session == 2) {
      for (int i = 0; i < 3; ++i)
        if (fs::exists(path + kSuffixes[i])) b.files.part[i] = ReadFile(path + kSuffixes[i]);
    }
  }
  if (!keepLog) b.files = ReadFiles(path);
  fs::remove_all(dir);
  return b;
}

struct Variant {
  std::string name;
  Files files;
  std::function<void(const std::string& path)> setup;  // for what bytes cannot say: folders
  bool otherUser = false;                              // open as a user who may not read it
};

// The numbers are used as well: they index the counts in the test and travel through the pipe as a
// single digit.
enum class Outcome { Intact, KeptAside, LeftAsFound, Failed };

struct Verdict {
  // Starts as Failed, so an early return in Judge needs to fill in nothing but the reason.
  Outcome outcome = Outcome::Failed;
  std::string why;
};

void Place(const Variant& v, const std::string& path) {
  for (int i = 0; i < 3; ++i)
    if (v.files.part[i]) WriteFile(path + kSuffixes[i], *v.files.part[i]);
  // Runs after the files are written, because a setup may change the permissions of one of them.
  if (v.setup) v.setup(path);
}

std::vector<std::string> Asides(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::string n = e.path().filename().string();
    // Lists the database copies alone; their -wal and -shm copies are looked up later by suffix.
    if (n.find(".corrupt-") != std::string::npos && !n.ends_with("-wal") && !n.ends_with("-shm"))
      out.push_back(e.path().string());
  }
  return out;
}

// Opens the variant as the game would and judges what it did.
Verdict Judge(const Variant& v, const History& history, const fs::path& dir) {
  const std::string path = (dir / "progress.db").string();
  Place(v, path);
  const Files before = ReadFiles(path);
  StoreService s;
  std::string report;
  const bool loaded = s.Open(path, report);
  Verdict out;
  std::map<std::string, std::string> got;
  for (const auto& [key, value] : s.table().Sorted()) got[std::string(key)] = Show(*value);
  for (const auto& [key, value] : got) {
    auto it = history.held.find(key);
    if (it == history.held.end() || !it->second.count(value)) {
      out.why = "loaded \"" + key + "\" = " + value + ", which it never held";
      return out;
    }
  }
  if (report.find('\n') != std::string::npos) {
    out.why = "the report runs over several lines: " + report;
    return out;
  }
  if (report.empty()) {
    if (loaded && got == history.last) out.outcome = Outcome::Intact;
    else out.why = "loaded " + std::to_string(got.size()) + " keys, not the last save, and said nothing";
    return out;
  }
  const std::vector<std::string> asides = Asides(dir);
  if (asides.empty()) {
    const Files after = ReadFiles(path);
    for (int i = 0; i < 3; ++i)
      if (before.part[i] != after.part[i]) {
        out.why = std::string("reported, not kept aside, and changed the file") + kSuffixes[i];
        return out;
      }
    out.outcome = Outcome::LeftAsFound;
    return out;
  }
  if (asides.size() != 1 || report.find(asides[0]) == std::string::npos) {
    out.why = "the report does not name the one copy kept aside: " + report;
    return out;
  }
  for (int i = 0; i < 3; ++i) {
    const bool kept = fs::exists(asides[0] + kSuffixes[i]);
    if (kept != before.part[i].has_value() || (kept && ReadFile(asides[0] + kSuffixes[i]) != *before.part[i])) {
      out.why = std::string("the copy of the file") + kSuffixes[i] + " is not as found";
      return out;
    }
  }
  out.outcome = Outcome::KeptAside;
  return out;
}

// Runs Judge as an ordinary user in a child process (root reads through any permission).
Verdict JudgeAsOtherUser(const Variant& v, const History& history, const fs::path& dir) {
  // Placed by the parent, before the child gives up its rights. The folder is then opened to all
  // so that the child can still create files in it.
  Place(v, (dir / "progress.db").string());
  fs::permissions(dir, fs::perms::all);
  int fds[2];
  if (pipe(fds) != 0) return {Outcome::Failed, "no pipe"};
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    // The group goes first, because after setuid the process may no longer change it. A run that
    // is not root keeps its user, whom the variant's file mode also denies reading.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    Variant placed = v;
    // Emptied so that Judge does not write the files or run the setup a second time.
    placed.files = {};
    placed.setup = nullptr;
    Verdict r = Judge(placed, history, dir);
    std::string msg = std::to_string(static_cast<int>(r.outcome)) + r.why;
    if (write(fds[1], msg.data(), msg.size()) < 0) _exit(4);
    // Leaves without running the exit handlers or flushing the output buffers inherited from the
    // parent.
    _exit(0);
  }
  // While the parent holds the write end, read would not report the end of the data and the loop
  // below would hang.
  close(fds[1]);
  std::string msg;
  char buf[512];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) msg.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  // Waits after reading, so a long message cannot leave the child stuck on a full pipe.
  waitpid(child, &status, 0);
  if (msg.empty()) return {Outcome::Failed, "child failed"};
  return {static_cast<Outcome>(msg[0] - '0'), msg.substr(1)};
}

// Replaces one file and keeps the others of the base, so each variant has a single cause. With an
// empty base, the given bytes are the only file.
Variant With(const std::string& name, const Files& base, int part, std::string bytes) {
  Variant v{name, base, nullptr, false};
  v.files.part[part] = std::move(bytes);
  return v;
}

std::vector<Variant> MakeVariants(const Base& clean, const Base& logged) {
  std::vector<Variant> vs;
  const std::string& file = *clean.files.part[0];
  const size_t pages = file.size() / clean.pageSize;
  std::mt19937 rng(20261225);

  // Cut short.
  for (size_t at : {size_t(1), size_t(15), size_t(16), size_t(99), size_t(100), size_t(101)})
    vs.push_back(With("cut to " + std::to_string(at), clean.files, 0, file.substr(0, at)));
  for (size_t at = 1024; at < file.size(); at += 1024)
    vs.push_back(With("cut to " + std::to_string(at), clean.files, 0, file.substr(0, at)));
  // Header bits.
  for (size_t i = 0; i < 100; ++i) {
    std::string f = file;
    f[i] = static_cast<char>(f[i] ^ (1 << (i % 8)));
    vs.push_back(With("header byte " + std::to_string(i) + " flipped", clean.files, 0, f));
  }
  // Page bits, six places in every page but the first.
  for (size_t p = 1; p < pages; ++p)
    for (size_t k = 0; k < 6; ++k) {
      std::string f = file;
      const size_t at = p * clean.pageSize + (k == 0 ? 0 : k == 1 ? 3 : k == 2 ? 8 : std::uniform_int_distribution<size_t>(9, clean.pageSize - 1)(rng));
      f[at] = static_cast<char>(f[at] ^ (1 << (k % 8)));
      vs.push_back(With("page " + std::to_string(p + 1) + " byte " + std::to_string(at % clean.pageSize) + " flipped",
                        clean.files, 0, f));
    }
  // Whole pages overwritten.
  for (size_t p = 0; p < pages; ++p)
    for (int fill = 0; fill < 3; ++fill) {
      std::string f = file;
      for (size_t i = 0; i < clean.pageSize; ++i)
        f[p * clean.pageSize + i] = fill == 0 ? '\0' : fill == 1 ? '\xff' : static_cast<char>(rng());
      vs.push_back(With("page " + std::to_string(p + 1) + (fill == 0 ? " zeroed" : fill == 1 ? " all ones" : " random"),
                        clean.files, 0, f));
    }
  // The -wal of a killed game: header bits, frame header and page bits, cuts, loss.
  const std::string& wal = *logged.files.part[1];
  const size_t frameSize = 24 + logged.pageSize;
  const size_t frames = (wal.size() - 32) / frameSize;
  vs.push_back(Variant{"-wal as the game left it", logged.files, nullptr, false});
  for (size_t i = 0; i < 32; ++i) {
    std::string w = wal;
    w[i] = static_cast<char>(w[i] ^ (1 << (i % 8)));
    vs.push_back(With("-wal header byte " + std::to_string(i) + " flipped", logged.files, 1, w));
  }
  for (size_t k = 0; k < frames; ++k)
    for (size_t off : {size_t(k % 2 ? 0 : 4), size_t(k % 2 ? 8 : 12), size_t(k % 2 ? 16 : 20), size_t(24 + 37 * k)}) {
      std::string w = wal;
      w[32 + k * frameSize + off] ^= 0x04;
      vs.push_back(With("-wal frame " + std::to_string(k + 1) + " byte " + std::to_string(off) + " flipped",
                        logged.files, 1, w));
    }
  for (size_t k = 0; k <= frames; ++k) {
    vs.push_back(With("-wal cut after frame " + std::to_string(k), logged.files, 1, wal.substr(0, 32 + k * frameSize)));
    if (k < frames)
      vs.push_back(With("-wal cut inside frame " + std::to_string(k + 1), logged.files, 1,
                        wal.substr(0, 32 + k * frameSize + 100)));
  }
  {
    // A killed game's last frame: its header written, its page not (the bytes an earlier
    // frame left there). That save never finished: the store loads as the last one left it.
    std::string w = wal + wal.substr(32 + (frames - 1) * frameSize, frameSize);
    w[w.size() - frameSize + 20] ^= 0x01;
    vs.push_back(With("-wal with a frame cut by a kill after its last commit", logged.files, 1, w));
  }
  vs.push_back(With("-wal emptied", logged.files, 1, ""));
  vs.push_back(With("-wal cut to 20 bytes", logged.files, 1, wal.substr(0, 20)));
  {
    Variant v{"-wal lost", logged.files, nullptr, false};
    v.files.part[1].reset();
    vs.push_back(v);
  }
  {
    std::string shm = *logged.files.part[2];
    for (size_t i : {size_t(0), size_t(16), size_t(40), size_t(60), size_t(100), size_t(200)}) {
      std::string s = shm;
      s[i] ^= 0x01;
      vs.push_back(With("-shm byte " + std::to_string(i) + " flipped", logged.files, 2, s));
    }
    vs.push_back(With("-shm zeroed", logged.files, 2, std::string(shm.size(), '\0')));
  }
  // Other formats, and other databases.
  const Files none;
  for (auto [name, bytes] : std::initializer_list<std::pair<const char*, std::string>>{
           {"text", "Money=100\nGold=5\n"},
           {"JSON", R"({"Money": 100})"},
           {"PNG", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(200, '\0')},
           {"zip", std::string("PK\x03\x04", 4) + std::string(200, 'z')},
           {"one byte", "S"},
           {"magic and zeros", std::string("SQLite format 3\0", 16) + std::string(4080, '\0')},
           {"magic and noise", std::string("SQLite format 3\0", 16) + std::string(8176, '\x5a')}})
    vs.push_back(With(name, none, 0, bytes));
  auto sqlFile = [&](const std::string& name, const std::string& sql) {
    const std::string tmp = (fs::temp_directory_path() / ("store_damage_sql." + std::to_string(getpid()))).string();
    fs::remove(tmp);
    sqlite3* db = nullptr;
    sqlite3_open(tmp.c_str(), &db);
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    vs.push_back(With(name, none, 0, ReadFile(tmp)));
    fs::remove(tmp);
  };
  // Our store with something this game never makes: code that would run at a save, or data
  // the game would never look at.
  auto ourStoreWith = [&](const std::string& name, const std::string& sql) {
    const std::string tmp = (fs::temp_directory_path() / ("store_damage_ours." + std::to_string(getpid()))).string();
    fs::remove(tmp);
    WriteFile(tmp, file);
    sqlite3* db = nullptr;
    sqlite3_open(tmp.c_str(), &db);
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    vs.push_back(With(name, none, 0, ReadFile(tmp)));
    fs::remove(tmp);
  };
  ourStoreWith("a trigger on the progress table", "CREATE TRIGGER t AFTER INSERT ON progress BEGIN DELETE FROM progress; END");
  ourStoreWith("a view", "CREATE VIEW v AS SELECT key FROM progress");
  ourStoreWith("a column more", "ALTER TABLE progress ADD COLUMN extra INTEGER");
  ourStoreWith("another table beside ours", "CREATE TABLE scores (name TEXT)");
  ourStoreWith("the layout row changed", "UPDATE store_layout SET layout = 2");
  ourStoreWith("a second layout row", "INSERT INTO store_layout SELECT * FROM store_layout");
  sqlFile("another program's database", "CREATE TABLE scores (name TEXT, points INTEGER)");
  sqlFile("progress as a view", "CREATE TABLE t (a); CREATE VIEW progress AS SELECT * FROM t");
  sqlFile("progress without checksums or layout", "CREATE TABLE progress (key TEXT PRIMARY KEY, value ANY) STRICT");
  sqlFile("layout number -1", "PRAGMA user_version = -1");
  sqlFile("layout 1 without a table", "PRAGMA user_version = 1");
  {
    Variant v = With("a newer layout", none, 0, file);
    v.files.part[0]->at(60 + 3) = 9;  // user_version, big-endian at byte 60
    vs.push_back(v);
  }
  // In the way, or not readable.
  vs.push_back(Variant{"a folder in its place", none, [](const std::string& p) { fs::create_directory(p); }, false});
  vs.push_back(Variant{"a folder in the -wal's place", clean.files,
                       [](const std::string& p) { fs::create_directory(p + "-wal"); }, false});
  vs.push_back(Variant{"no permission to read it", clean.files,
                       [](const std::string& p) { fs::permissions(p, fs::perms::owner_write); }, true});
  return vs;
}

TEST(StoreDamage, EveryVariantLoadsIntactOrIsReportedAndKeptAsFound) {
  struct Quiet {
    // Silences the log for hundreds of expected reports; the destructor restores it even when an
    // ASSERT leaves the test early.
    Quiet() { Log::SetSink([](std::string_view, void*) {}, nullptr); }
    ~Quiet() { Log::SetSink(nullptr, nullptr); }
  } quiet;
  const Base clean = MakeBase(false), logged = MakeBase(true);
  // These two checks must stay ahead of MakeVariants, which uses the parts without asking whether
  // they are there.
  ASSERT_TRUE(clean.files.part[0] && !clean.files.part[1]) << "a closed store has no -wal";
  ASSERT_TRUE(logged.files.part[1] && logged.files.part[1]->size() > 32) << "the killed game's saves are in the -wal";
  const std::vector<Variant> variants = MakeVariants(clean, logged);
  int counts[4] = {0, 0, 0, 0};
  for (const Variant& v : variants) {
    const fs::path dir = fs::temp_directory_path() / ("store_damage." + std::to_string(getpid()));
    // Emptied for each variant, since a copy left from the one before would be counted as a second
    // aside.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const History& h = v.name.starts_with("-") ? logged.history : clean.history;
    Verdict r = v.otherUser ? JudgeAsOtherUser(v, h, dir) : Judge(v, h, dir);
    ++counts[static_cast<int>(r.outcome)];
    EXPECT_NE(r.outcome, Outcome::Failed) << v.name << ": " << r.why;
    std::error_code ec;
    // Gives back the permission one variant removes. The error code is ignored because the file
    // may be gone by now.
    fs::permissions(dir / "progress.db", fs::perms::owner_all, ec);
    fs::remove_all(dir);
  }
  std::cout << "damaged-store table: " << variants.size() << " variants: " << counts[0] << " load intact, "
            << counts[1] << " reported and kept aside as found, " << counts[2] << " reported and left as found, "
            << counts[3] << " failed\n";
  // The number of variants depends on the size of the files, so this notices a base that has
  // become too small to cover much.
  EXPECT_GE(variants.size(), 300u);
}

}  // namespace
}  // namespace sr
