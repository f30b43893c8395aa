// The software rasteriser's threads: spread one per core the process may use on a few cores,
// handed part of a frame early on many.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/window/RasterThreadPlacement.h"

namespace sr {
namespace {

// Runs thread pinning and the early-flush decision against real threads and real affinity masks,
// so what is checked follows the cores this machine allows. AllowedCores lists the calling
// thread's cores, whose numbers need not start at 0 or be consecutive. The first test passes two
// of them to SpreadOver and reads the threads' masks back; the second narrows a short-lived thread
// to the first few and asks EarlyFlushPays from inside it.
std::vector<int> AllowedCores() {
  cpu_set_t s;
  CPU_ZERO(&s);
  sched_getaffinity(0, sizeof s, &s);
  std::vector<int> cores;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &s)) cores.push_back(c);
  return cores;
}

TEST(RasterThreadPlacementTest, EachRasteriserThreadGetsItsOwnCoreAndOtherThreadsAreLeftAlone) {
  std::vector<int> allowed = AllowedCores();
  if (allowed.size() < 2) GTEST_SKIP() << "needs two cores";
  std::vector<int> two(allowed.begin(), allowed.begin() + 2);
  std::atomic<bool> done{false};
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  const char* names[] = {"llvmpipe-0", "llvmpipe-1", "worker"};
  for (const char* n : names) {
    threads.emplace_back([&, n] {
      pthread_setname_np(pthread_self(), n);
      // Counted only after naming, so once ready is 3 every name is in place for SpreadOver.
      ++ready;
      while (!done) std::this_thread::yield();
    });
  }
  while (ready < 3) std::this_thread::yield();
  EXPECT_EQ(RasterThreadPlacement::SpreadOver("AMD Radeon", two), 0);  // a GPU driver: nothing to do
  EXPECT_GE(RasterThreadPlacement::SpreadOver("llvmpipe (LLVM 15.0.6, 256 bits)", two), 2);
  std::set<int> cores;
  std::vector<int> counts;
  for (std::thread& t : threads) {
    cpu_set_t s;
    CPU_ZERO(&s);
    pthread_getaffinity_np(t.native_handle(), sizeof s, &s);
    counts.push_back(CPU_COUNT(&s));
    for (int c = 0; c < CPU_SETSIZE; ++c)
      if (CPU_ISSET(c, &s) && CPU_COUNT(&s) == 1) cores.insert(c);
  }
  EXPECT_EQ(counts[0], 1);
  EXPECT_EQ(counts[1], 1);
  EXPECT_EQ(cores, std::set<int>(two.begin(), two.end()));  // two different cores
  EXPECT_EQ(counts[2], static_cast<int>(allowed.size()));
  // The checks above are EXPECTs, so this is reached even when they fail; leaving with the threads
  // unjoined would end the whole process.
  done = true;
  for (std::thread& t : threads) t.join();
}

// Handing llvmpipe part of a frame early pays only with cores to spare for its threads.
TEST(RasterThreadPlacementTest, AnEarlyFlushIsForLlvmpipeOnManyCores) {
  std::vector<int> allowed = AllowedCores();
  const std::string llvmpipe = "llvmpipe (LLVM 15.0.6, 256 bits)";
  struct Case {
    size_t cores;
    bool pays;
  };
  for (Case c : {Case{1, false}, Case{2, false}, Case{RasterThreadPlacement::kMostCores, false},
                 Case{RasterThreadPlacement::kMostCores + 1, true}}) {
    if (c.cores > allowed.size()) continue;
    // Starts as the opposite of the expected answer, so a result that is never written fails.
    bool pays = !c.pays, gpu = true;
    // A mask belongs to one thread, so narrowing this one leaves the test's own thread with all
    // its cores.
    std::thread([&] {
      cpu_set_t s;
      CPU_ZERO(&s);
      for (size_t i = 0; i < c.cores; ++i) CPU_SET(allowed[i], &s);
      pthread_setaffinity_np(pthread_self(), sizeof s, &s);
      pays = RasterThreadPlacement::EarlyFlushPays(llvmpipe);
      gpu = RasterThreadPlacement::EarlyFlushPays("AMD Radeon");
    }).join();
    EXPECT_EQ(pays, c.pays) << c.cores << " cores";
    EXPECT_FALSE(gpu) << c.cores << " cores";
  }
}

}  // namespace
}  // namespace sr
