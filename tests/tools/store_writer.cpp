// A store writer for scripts/kill_test.py, which kills it at random moments.
//   store_writer write PATH   commits forever from the stored "Money" + 1 on, printing
//                             "commit N" once commit N is reported done by the store
//   store_writer check PATH   opens the store as the game would and prints "money N", then
//                             "ok" when every key holds what commit N left, else "corrupt ..."
// Commit n sets "Money" = n, "k<n % 40>" = n, and every seventh one "s<n % 5>" = "v<n>".
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/store/StoreService.h"

namespace {

void Say(const std::string& line) {
  std::string out = line + "\n";
  if (write(1, out.data(), out.size()) < 0) _exit(5);
}

int Write(const std::string& path) {
  sr::StoreService store;
  std::string report;
  if (!store.Open(path, report) || !store.persistent()) {
    Say("cannot open: " + report);
    return 3;
  }
  for (int n = store.table().GetInt("Money") + 1;; ++n) {
    sr::StoreTable& t = store.table();
    t.SetInt("Money", n);
    t.SetInt("k" + std::to_string(n % 40), n);
    if (n % 7 == 0) t.SetString("s" + std::to_string(n % 5), "v" + std::to_string(n));
    while (!store.FlushBeforeExit(1.0)) {
    }
    Say("commit " + std::to_string(n));
  }
}

// Opens the store as the next game would, and compares every key with what commit "Money" left.
int Check(const std::string& path) {
  sr::StoreService store;
  std::string report;
  if (!store.Open(path, report)) {
    Say("corrupt cannot open: " + report);
    return 0;
  }
  const sr::StoreTable& t = store.table();
  const int n = t.GetInt("Money");
  Say("money " + std::to_string(n));
  if (!report.empty()) Say("report " + report);
  for (int r = 0; r < 40; ++r) {
    int want = n - ((n - r) % 40 + 40) % 40;  // the latest j <= n with j % 40 == r
    const sr::StoredValue* v = t.Find("k" + std::to_string(r));
    if (want < 1 ? v != nullptr : (!v || v->i != want)) {
      Say("corrupt k" + std::to_string(r) + " = " + (v ? std::to_string(v->i) : "absent") + ", want " +
          std::to_string(want));
      return 0;
    }
  }
  for (int r = 0; r < 5; ++r) {
    int want = 0;
    for (int j = n; j >= 1 && n - j < 35; --j)
      if (j % 7 == 0 && j % 5 == r) {
        want = j;
        break;
      }
    const sr::StoredValue* v = t.Find("s" + std::to_string(r));
    if (want == 0 ? v != nullptr : (!v || v->s != "v" + std::to_string(want))) {
      Say("corrupt s" + std::to_string(r) + " = " + (v ? v->s : "absent") + ", want v" + std::to_string(want));
      return 0;
    }
  }
  Say("ok");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string verb = argc == 3 ? argv[1] : "";
  if (verb == "write") return Write(argv[2]);
  if (verb == "check") return Check(argv[2]);
  std::fprintf(stderr, "usage: store_writer write|check PATH\n");
  return 2;
}
