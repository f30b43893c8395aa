#include "frontend/GameGraphicsQuality.h"

#include <iterator>

#include "platform/ComponentRegistry.h"
#include "platform/ProgressStore.h"
#include "progress/StoreKeys.h"
#include "platform/Time.h"
#include "shared/SceneLinks.h"

namespace sr {

namespace {
constexpr int kButtonLevels[] = {0, 2, 4, 5};  // levels 1 and 3 have no button of their own
}  // namespace

// Levels 1 and 3 have no button of their own.
void GameGraphicsQuality::Lowquality() { Choose(0); }
void GameGraphicsQuality::MediumQuality() { Choose(2); }
void GameGraphicsQuality::HighQuality() { Choose(4); }
void GameGraphicsQuality::UltraQuality() { Choose(5); }

void GameGraphicsQuality::Choose(int level) {
  Quality::SetLevel(level);
  ProgressStore::SetInt(kGraphicsQuality, level + 1);
  SetShown(Settingpanel, true);
  SetShown(graphic, false);
}

void GameGraphicsQuality::Update() {
  for (size_t i = 0; i < marks.size() && i < std::size(kButtonLevels); ++i)
    SetShown(marks[i], Quality::level() == kButtonLevels[i]);
}

SR_REGISTER_COMPONENT(GameGraphicsQuality) {
  r.Field("Settingpanel", &GameGraphicsQuality::Settingpanel);
  r.Field("graphic", &GameGraphicsQuality::graphic);
  r.Field("marks", &GameGraphicsQuality::marks);
  r.Method("Lowquality", &GameGraphicsQuality::Lowquality);
  r.Method("MediumQuality", &GameGraphicsQuality::MediumQuality);
  r.Method("HighQuality", &GameGraphicsQuality::HighQuality);
  r.Method("UltraQuality", &GameGraphicsQuality::UltraQuality);
}

}  // namespace sr
