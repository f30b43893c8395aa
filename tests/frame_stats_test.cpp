// The figures a benchmark quotes: average frame rate and the 1 % and 0.1 % lows.
#include <gtest/gtest.h>

#include <vector>

#include "app/FrameStats.h"

namespace sr {
namespace {

struct Case {
  const char* name;
  std::vector<std::pair<int, double>> runs;  // count, ms
  double averageFps, low1, low01, worstMs;
  int over33;
};

TEST(FrameStatsTest, LowsAreTheRateAtTheSlowPercentiles) {
  const Case cases[] = {
      {"steady", {{1000, 10}}, 100, 100, 100, 10, 0},
      // Ten slow frames in 1,010 sit beyond the 99th percentile but inside the 99.9th.
      {"ten hitches", {{1000, 10}, {10, 50}}, 1010 / 10.5, 100, 20, 50, 10},
      // Eleven reach into the 99th.
      {"eleven hitches", {{1000, 10}, {11, 50}}, 1011 / 10.55, 20, 20, 50, 11},
      {"one frame", {{1, 40}}, 25, 25, 25, 40, 1},
  };
  for (const Case& c : cases) {
    FrameStats st;
    for (auto [n, ms] : c.runs)
      for (int i = 0; i < n; ++i) st.Add(ms);
    FrameSummary s = st.Summary();
    EXPECT_NEAR(s.averageFps, c.averageFps, 1e-6) << c.name;
    EXPECT_DOUBLE_EQ(s.low1, c.low1) << c.name;
    EXPECT_DOUBLE_EQ(s.low01, c.low01) << c.name;
    EXPECT_DOUBLE_EQ(s.worstMs, c.worstMs) << c.name;
    EXPECT_EQ(s.over33, c.over33) << c.name;
  }
  FrameSummary none = FrameStats().Summary();
  EXPECT_EQ(none.frames, 0);
  EXPECT_EQ(none.averageFps, 0);
}

}  // namespace
}  // namespace sr
