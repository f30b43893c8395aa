#pragma once
// Engine time. Game time is scaled: a time scale of 0 freezes everything the race runs on.

namespace sr {

class Time {
 public:
  static float deltaTime() { return static_cast<float>(s().delta); }
  static float unscaledDeltaTime() { return static_cast<float>(s().unscaledDelta); }
  static float fixedDeltaTime() { return s().fixedDelta; }
  static float time() { return static_cast<float>(s().gameTime); }
  static double timeExact() { return s().gameTime; }
  static float unscaledTime() { return static_cast<float>(s().realTime); }
  static float timeScale() { return s().timeScale; }
  static void SetTimeScale(float scale) { s().timeScale = scale < 0 ? 0 : scale; }
  static int targetFrameRate() { return s().targetFrameRate; }
  static void SetTargetFrameRate(int fps) { s().targetFrameRate = fps; }
  static long long frameCount() { return s().frame; }
  static bool inFixedStep() { return s().inFixedStep; }
  // An ad on screen holds game time still without touching the time scale, so a pause the
  // race set, or its absence, is exactly as it was when the ad closes.
  static bool held() { return s().held; }

 private:
  // Written by the runtime only, through EngineAccess.
  friend struct EngineAccess;
  struct State {
    double delta = 0, unscaledDelta = 0, gameTime = 0, realTime = 0;
    float fixedDelta = 0.02f;
    float timeScale = 1.f;
    int targetFrameRate = 60;
    long long frame = 0;
    bool inFixedStep = false;
    bool held = false;
  };
  static State& s() {
    static State state;
    return state;
  }
};

// The graphics quality level 0..5; survives scene changes like the time scale.
class Quality {
 public:
  static int level() { return level_; }
  static void SetLevel(int level) { level_ = level < 0 ? 0 : (level > 5 ? 5 : level); }
  static constexpr int kLevels = 6;

 private:
  static inline int level_ = 3;
};

}  // namespace sr
