// The software rasteriser's threads are spread one per core the process may use.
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
  done = true;
  for (std::thread& t : threads) t.join();
}

}  // namespace
}  // namespace sr
