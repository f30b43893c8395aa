// Every test starts from the engine state a fresh game run has: the globals that outlive scenes
// (time, input, the on-screen drive, vehicle and quality settings, the store, the screen and the
// random generator) are reset before each test, so no test passes or fails by the order it ran in.
// The content manifest is the shipped one, as a started game holds it; a test may set its own.
#include <gtest/gtest.h>

#include <string>

#include "app/ContentCheck.h"
#include "engine/input/InputState.h"
#include "engine/runtime/EngineAccess.h"
#include "platform/Camera.h"
#include "platform/Content.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/ProgressStore.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/VehicleSettings.h"

namespace sr {
namespace {

const ContentManifest& ShippedContent() {
  static const ContentManifest shipped = [] {
    std::string error;
    if (!LoadContent(STAGERUSH_SCENES_DIR, error)) ADD_FAILURE() << error;
    return Content::Get();
  }();
  return shipped;
}

// A listener rather than a gtest Environment: an Environment is set up once per program.
class FreshGlobals : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    Content::Set(ShippedContent());
    EngineAccess::ResetTime();
    InputState::Get().Reset();
    OnScreenDrive() = OnScreenDriveState{};
    VehicleSettings::SetControlStyle(VehicleSettings::TouchButtons);
    Quality::SetLevel(3);
    ProgressStore::DeleteAll();
    Screen::SetPixelSize(static_cast<int>(Screen::kReferenceWidth), static_cast<int>(Screen::kReferenceHeight));
    Random::Seed(1);
    Log::SetSink(nullptr, nullptr);
  }
};

const bool installed = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshGlobals);
  return true;
}();

}  // namespace
}  // namespace sr
