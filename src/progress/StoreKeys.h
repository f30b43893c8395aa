#pragma once
// Every key the game keeps in ProgressStore, spelled exactly as the store holds it, and the
// numbered families built from a number. Components may also write the literal; both must agree.
#include <string>

namespace sr {

// Profile and settings
inline constexpr const char* kProfileName = "ProfileName";    // string
inline constexpr const char* kPicture = "Picture";
inline constexpr const char* kCarControl = "CarControl";      // 0 unset, 1 buttons, 2 tilt, 3 wheel
inline constexpr const char* kSound = "Sound";                // float, 0.0 to 1.0
inline constexpr const char* kFirstMoney = "FirstMoney";      // string
inline constexpr const char* kFirstMoneyDone = "OK";          // its value after the first run

// Currencies
inline constexpr const char* kMoney = "Money";
inline constexpr const char* kGold = "Gold";

// Rewinds
inline constexpr const char* kRewind = "Rewind";
inline constexpr const char* kRewindmanger = "Rewindmanger";

// Cars
inline constexpr const char* kPlayerCarSelection = "PlayerCarSelection";

// Navigation between scenes
inline constexpr const char* kPlayerMode = "PlayerMode";      // 1 free mode, 2 career
inline constexpr const char* kLocation = "location";
inline constexpr const char* kScene = "scene";
inline constexpr const char* kSpawnpoint = "spawnpoint";
inline constexpr const char* kGamelevel = "Gamelevel";
inline constexpr const char* kNext = "Next";
inline constexpr const char* kDirectNext = "DirectNext";

// Progress and unlocks
inline constexpr const char* kUnlocked = "Unlocked";
inline constexpr const char* kBatches = "Batches";
inline constexpr const char* kUnlockedFunction = "UnlockedFunction";
inline constexpr const char* kPlayerProfileLevel = "PlayerProfileLevel";
inline constexpr const char* kPlayerProfileOldLevel = "PlayerProfileOldLevel";
inline constexpr const char* kPlayerTiming = "playerTiming";  // string

// The graphics quality last chosen on the settings page, as level + 1 (0: never chosen, so the
// build's default applies). A key of our own: a launch starts at the player's choice.
inline constexpr const char* kGraphicsQuality = "GraphicsQuality";

// Ad pacing
inline constexpr const char* kAdsManagerCall = "AdsManagerCall";

// Ranges of the numbered families and of the values that pick them.
inline constexpr int kCarCount = 12;          // cars 1 to 12; purchase keys exist for 2 to 12
inline constexpr int kEnvironmentCount = 5;   // environments 1 to 5
inline constexpr int kStageCount = 23;        // stages 1 to 23

// Environment N's checkpoint race is the scene at build index N + 1 (2 to 6); "location" holds
// N, never the index. 0 for a scene that is no environment.
inline int EnvironmentOfScene(int buildIndex) {
  const int e = buildIndex - 1;
  return e >= 1 && e <= kEnvironmentCount ? e : 0;
}

// "Purchase 2" to "Purchase 12"
inline std::string PurchaseKey(int car) { return "Purchase " + std::to_string(car); }
// "Car1Speed" to "Car12Speed"
inline std::string CarSpeedKey(int car) { return "Car" + std::to_string(car) + "Speed"; }
// "EnvironmentLevel1" to "EnvironmentLevel5"
inline std::string EnvironmentLevelKey(int environment) { return "EnvironmentLevel" + std::to_string(environment); }
// "EnvironmentLevel1Unlocked" to "EnvironmentLevel5Unlocked"
inline std::string EnvironmentLevelUnlockedKey(int environment) {
  return EnvironmentLevelKey(environment) + "Unlocked";
}
// "Previousstage1" to "Previousstage5"
inline std::string PreviousStageKey(int environment) { return "Previousstage" + std::to_string(environment); }

}  // namespace sr
