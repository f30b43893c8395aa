// Race timers: the chapter stage's time limit (roll-over of minutes, expiry text, the loss it
// reports once) and the rival race's stopwatch (reading, carry, saving).
#include <gtest/gtest.h>

#include <limits>

#include "mechanics/TimeLeft.h"
#include "mechanics/WatchTimer.h"
#include "race/GameManagerForChapter.h"
#include "race_fixture.h"
#include "shared/RaceNumbers.h"

namespace sr::racetest {
namespace {

struct TimeLeftTest : RaceScene {
  TextLabel *seconds = nullptr, *minutes = nullptr;
  GameManagerForChapter* gm = nullptr;
  SceneObject* failPanel = nullptr;
  TimeLeft* clock = nullptr;

  // Every other stage gets a limit of its own, so only the chosen stage's can explain the display.
  void Build(int stage, int limitMinutes, float limitSeconds) {
    if (stage) ProgressStore::SetInt("spawnpoint", stage);
    failPanel = Root("FailPanel", false);
    seconds = Root("Seconds")->AddComponent<TextLabel>();
    minutes = Root("Minutes")->AddComponent<TextLabel>();
    gm = Make<GameManagerForChapter>("GameManager", [&](GameManagerForChapter& g) { g.failpanel = failPanel; });
    clock = Make<TimeLeft>("Clock", [&](TimeLeft& t) {
      t.secondleft = seconds;
      t.minuteleft = minutes;
      t.gamemanager = gm;
      for (int i = 0; i < 23; ++i) {
        t.levelminute[static_cast<size_t>(i)] = 9;
        t.leveltimesecond[static_cast<size_t>(i)] = 9;
      }
      if (stage >= 1 && stage <= 23) {
        t.levelminute[static_cast<size_t>(stage - 1)] = limitMinutes;
        t.leveltimesecond[static_cast<size_t>(stage - 1)] = limitSeconds;
      }
    });
  }
};

TEST_F(TimeLeftTest, NoTimeLosesOnTheFirstFrame) {
  struct Case { int stage, minutes; float seconds; };
  // A spent limit, and stage numbers outside 1..23, which leave no limit at all.
  for (Case c : {Case{4, 0, 0}, Case{0, 5, 5}, Case{24, 5, 5}, Case{-3, 5, 5}}) {
    SCOPED_TRACE(c.stage);
    ProgressStore::DeleteAll();
    LogLines log;
    Build(c.stage, c.minutes, c.seconds);
    Frames(1);
    EXPECT_EQ(seconds->text, "GameOver my friend");
    EXPECT_TRUE(Shown(failPanel));
    EXPECT_EQ(log.Count("loss the match"), 1);
  }
}

TEST_F(TimeLeftTest, FiveSecondsCountDownThenTheStageIsLostOnce) {
  LogLines log;
  Build(7, 0, 5);
  std::vector<std::string> shown;
  for (int i = 0; i < 7 * 60; ++i) {
    Frames(1);
    if (shown.empty() || shown.back() != seconds->text) shown.push_back(seconds->text);
  }
  const std::vector<std::string> expected{"0:05", "0:04", "0:03", "0:02", "0:01", "GameOver my friend"};
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(minutes->text, "0");
  EXPECT_TRUE(Shown(failPanel));
  EXPECT_EQ(log.Count("loss the match"), 1);  // the call repeats every frame; the loss happens once
  EXPECT_TRUE(gm->raceOver());
  EXPECT_EQ(clock->stagenumber, 7);
}

TEST_F(TimeLeftTest, TheLimitReadsMinutesAndSecondsAcrossEveryMinuteUntilItRunsOut) {
  Build(12, 2, 30);
  Frames(1);
  EXPECT_EQ(minutes->text, "2");
  EXPECT_EQ(seconds->text, "2:30");
  std::vector<std::pair<std::string, std::string>> shown;  // (minutes, seconds) as they change
  double lostAt = -1;
  const double start = Time::timeExact();
  for (int i = 0; i < 160 * 60 && lostAt < 0; ++i) {
    Frames(1);
    auto now = std::make_pair(minutes->text, seconds->text);
    if (shown.empty() || shown.back() != now) shown.push_back(now);
    if (gm->raceOver()) lostAt = Time::timeExact() - start;
  }
  auto at = [&](const std::string& m, const std::string& s) {
    return std::find(shown.begin(), shown.end(), std::make_pair(m, s)) - shown.begin();
  };
  // A minute runs out into the next one's 59 seconds: never a 60, never a minute behind.
  EXPECT_EQ(at("1", "1:59"), at("2", "2:00") + 1);
  EXPECT_EQ(at("0", "0:59"), at("1", "1:00") + 1);
  for (const auto& [m, s] : shown) {
    if (s == "GameOver my friend") continue;
    EXPECT_EQ(s.size(), m.size() + 3) << s;
    EXPECT_EQ(s.substr(0, m.size() + 1), m + ":") << s;
    EXPECT_LT(std::stoi(s.substr(m.size() + 1)), 60) << s;
  }
  EXPECT_EQ(shown.back().second, "GameOver my friend");
  EXPECT_NEAR(lostAt, 150 - 1.0 / 60, 0.1);
}

TEST_F(TimeLeftTest, APauseFreezesTheLimit) {
  Build(3, 0, 20);
  Seconds(5);
  const float before = clock->timesecond;
  Time::SetTimeScale(0);
  Seconds(30);
  EXPECT_FLOAT_EQ(clock->timesecond, before);
  EXPECT_FALSE(gm->raceOver());
  Time::SetTimeScale(1);
  Frames(1);
  EXPECT_NEAR(clock->timesecond, before - 1.0f / 60, 1e-4);
}

// Every clock reads through these: m:ss, m:ss.t, cut rather than rounded; a countdown counts a
// started second whole.
TEST(ClockText, ReadsMinutesSecondsAndTenthsWithoutEverShowingSixtyOrTen) {
  struct Case { float seconds; const char* plain; const char* tenths; const char* countdown; };
  const Case cases[] = {
      {0, "0:00", "0:00.0", "0:00"},          {0.05f, "0:00", "0:00.0", "0:01"},
      {7, "0:07", "0:07.0", "0:07"},          {59.96f, "0:59", "0:59.9", "1:00"},
      {60, "1:00", "1:00.0", "1:00"},         {63.6f, "1:03", "1:03.6", "1:04"},
      {92.6f, "1:32", "1:32.6", "1:33"},      {-3, "0:00", "0:00.0", "0:00"},
      {3661.2f, "61:01", "61:01.2", "61:02"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(ClockText(c.seconds), c.plain);
    EXPECT_EQ(ClockText(c.seconds, true), c.tenths);
    EXPECT_EQ(CountdownText(c.seconds), c.countdown);
  }
  EXPECT_EQ(ClockText(std::numeric_limits<float>::quiet_NaN(), true), "0:00.0");
}

struct WatchTimerTest : RaceScene {
  WatchTimer* Watch(int minute, int second, float tenths, TextLabel* label) {
    return Make<WatchTimer>("Watch", [&](WatchTimer& w) {
      w.minute = minute;
      w.second = second;
      w.millisecond = tenths;
      w.Minutetext = label;
    });
  }
};

TEST_F(WatchTimerTest, ReadingAfterOneTick) {
  struct Case { int minute, second; float tenths; const char* reading; float seconds; };
  // One frame at 60 per second adds 10/60 to the tenths accumulator.
  const Case cases[] = {
      {0, 59, 9.9f, "1:00.0", 60},       // the second and the minute carry in one tick
      {1, 7, 4.0f, "1:07.4", 67.4f},
      {0, 19, 9.4f, "0:19.9", 19.9f},    // 9.5 up to 10 is still the ninth tenth, never a "10"
      {0, 3, 9.95f, "0:04.0", 4},        // the overshoot is dropped
      {61, 0, 0.f, "61:00.0", 3660},     // minutes run on without limit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reading);
    auto* label = Root("Label")->AddComponent<TextLabel>();
    WatchTimer* w = Watch(c.minute, c.second, c.tenths, label);
    Frames(1);
    EXPECT_EQ(label->text, c.reading);
    EXPECT_EQ(w->timers, c.reading);
    EXPECT_FLOAT_EQ(w->Seconds(), c.seconds);
    Scenes::Destroy(&w->object());
    Frames(1);
  }
}

TEST_F(WatchTimerTest, CountsInGameTimeWhileActiveAndSavesItsReading) {
  auto* label = Root("Label")->AddComponent<TextLabel>();
  WatchTimer* first = Watch(0, 0, 0, nullptr);
  WatchTimer* w = Watch(0, 0, 0, label);
  EXPECT_EQ(WatchTimer::time.get(), w);  // the most recent one
  first->object().SetActive(false);
  Seconds(61);
  EXPECT_EQ(w->minute, 1);
  EXPECT_LE(w->second, 1);  // each second drops its overshoot, so the watch may run a frame slow
  EXPECT_EQ(first->timers, "");
  Time::SetTimeScale(0);
  const std::string frozen = label->text;
  Seconds(5);
  EXPECT_EQ(label->text, frozen);
  Time::SetTimeScale(1);
  w->Timesave();
  EXPECT_EQ(ProgressStore::GetString("playerTiming"), frozen);
}

}  // namespace
}  // namespace sr::racetest
