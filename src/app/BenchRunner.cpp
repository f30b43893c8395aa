#include "app/BenchRunner.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

extern char** environ;

namespace sr {
namespace {

#if !defined(__EMSCRIPTEN__)
// Absolute steady-clock milliseconds, not time since some start of ours, so that RunOnce can
// subtract a reading from the child's "@" stamps.
double NowMs() { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

std::string Tail(const std::string& path) {
  std::ifstream in(path);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (all.size() > 2000) all = "..." + all.substr(all.size() - 2000);
  return all;
}
#endif

}  // namespace

std::vector<std::string> BenchRunner::ChildArguments() const {
  const Options& o = options_;
  std::vector<std::string> a = {"stagerush", "--bench-child", o.bench, "--scenes", o.scenesDir,
                                "--window", std::to_string(o.windowWidth) + "x" + std::to_string(o.windowHeight),
                                "--seconds", std::to_string(static_cast<long long>(o.benchSeconds))};
  // Options left unset are not passed on, so the child sees them as unset too.
  if (o.stage) a.insert(a.end(), {"--stage", std::to_string(*o.stage)});
  if (!o.scene.empty()) a.insert(a.end(), {"--scene", o.scene});
  if (o.quality) a.insert(a.end(), {"--quality", std::to_string(*o.quality)});
  if (o.seed) a.insert(a.end(), {"--seed", std::to_string(*o.seed)});
  if (!storeDir_.empty()) a.insert(a.end(), {"--store", storeDir_ + "/progress.db"});
  return a;
}

void BenchRunner::Record(const std::string& label, double value) {
  auto it = std::find_if(figures_.begin(), figures_.end(), [&](const Figure& f) { return f.label == label; });
  // A new label goes to the end, which keeps the table in the order of first appearance.
  if (it == figures_.end()) it = figures_.insert(figures_.end(), Figure{label, {}});
  it->values.push_back(value);
}

bool BenchRunner::RunOnce(std::string& error) {
#if defined(__EMSCRIPTEN__)
  error = "the benchmark runs the game as child processes, which a browser cannot start";
  return false;
#else
  int out[2];
  if (pipe(out) != 0) {
    error = "no pipe";
    return false;
  }
  char errPath[] = "/tmp/stagerush-bench-err-XXXXXX";
  int errFd = mkstemp(errPath);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  if (errFd >= 0) posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> args = ChildArguments();
  std::vector<char*> argv;
  for (std::string& s : args) argv.push_back(s.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  double spawned = NowMs();
  int rc = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (errFd >= 0) close(errFd);
  if (rc != 0) {
    close(out[0]);
    unlink(errPath);
    error = "could not start the game";
    return false;
  }
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  struct rusage use {};
  wait4(pid, &status, 0, &use);
  std::string childErr = Tail(errPath);
  unlink(errPath);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = "a run failed" + (childErr.empty() ? std::string() : ":\n" + childErr);
    return false;
  }
  std::istringstream lines(text);
  std::vector<std::pair<std::string, double>> got;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    std::string tag, label;
    double value = 0;
    if (!(in >> tag >> value) || tag != "bench") continue;
    in.get();  // the one space; a label's own indent stays
    std::getline(in, label);
    got.emplace_back(label, value);
  }
  if (got.empty()) {
    error = "a run printed no figures";
    return false;
  }
  double main = 0;
  for (auto& [label, value] : got) {
    // Stamps are absolute: they become times since the child was started.
    if (label == "@main") {
      main = value;
      Record("exec to main", value - spawned);
    } else if (label == "@first frame") {
      Record("exec to first menu frame", value - spawned);
      Record("  of it from main", value - main);
    } else {
      Record(label, value);
    }
  }
  Record("peak memory, MB", use.ru_maxrss / 1024.0);
  return true;
#endif
}

void BenchRunner::PrintTable() const {
  std::printf("%-36s %10s %10s %10s\n", "", "median", "min", "max");
  for (const Figure& f : figures_) {
    std::vector<double> v = f.values;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    // An even count averages the two middle values: 10, 12, 14, 20 give 13. v is not empty, since
    // Record adds a value as soon as it creates a figure.
    double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    std::printf("%-36s %10.1f %10.1f %10.1f\n", f.label.c_str(), median, v.front(), v.back());
  }
}

int BenchRunner::Run() {
  const Options& o = options_;
  std::string raced = o.scene.empty() ? "stage " + std::to_string(o.stage.value_or(7)) : "scene " + o.scene;
  std::string what = o.bench == "race" ? "race of " + raced + ", " + std::to_string(static_cast<int>(o.benchSeconds)) + " s"
                     : o.bench == "startup" ? "start to the first menu frame"
                     : o.scene.empty() ? "map to stage " + std::to_string(o.stage.value_or(7)) + " by its stage card"
                                       : "map to scene " + o.scene + " behind the loading screen";
  const char* threads = std::getenv("LP_NUM_THREADS");
  std::printf("stagerush --bench %s: %s, %dx%d, quality %s, %d runs; frame cap and vsync off%s%s\n", o.bench.c_str(),
              what.c_str(), o.windowWidth, o.windowHeight, o.quality ? std::to_string(*o.quality).c_str() : "default",
              o.runs, threads ? ", LP_NUM_THREADS=" : "", threads ? threads : "");
  std::fflush(stdout);
  char dir[] = "/tmp/stagerush-bench-XXXXXX";
  if (o.bench == "startup" && mkdtemp(dir)) storeDir_ = dir;
  int code = 0;
  for (int r = 0; r < o.runs && code == 0; ++r) {
    std::string error;
    if (!RunOnce(error)) {
      std::cerr << "stagerush: bench run " << r + 1 << ": " << error << "\n";
      code = 1;
    }
  }
  if (!storeDir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(storeDir_, ec);
  }
  if (code == 0) PrintTable();
  return code;
}

}  // namespace sr
