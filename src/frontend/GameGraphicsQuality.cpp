/*
 * Each button handler passes its fixed level to Choose, which applies it and then swaps the
 * graphics page for the settings panel, so picking a level also closes the page.
 */
#include "frontend/GameGraphicsQuality.h"

#include "platform/ComponentRegistry.h"
#include "platform/Time.h"
#include "shared/SceneLinks.h"

namespace sr {

// Levels 1 and 3 have no button of their own.
void GameGraphicsQuality::Lowquality() { Choose(0); }
void GameGraphicsQuality::MediumQuality() { Choose(2); }
void GameGraphicsQuality::HighQuality() { Choose(4); }
void GameGraphicsQuality::UltraQuality() { Choose(5); }

void GameGraphicsQuality::Choose(int level) {
  Quality::SetLevel(level);
  SetShown(Settingpanel, true);
  SetShown(graphic, false);
}

// Choose stays unregistered, so it is reached only through the four handlers, with 0, 2, 4 or 5.
SR_REGISTER_COMPONENT(GameGraphicsQuality) {
  r.Field("Settingpanel", &GameGraphicsQuality::Settingpanel);
  r.Field("graphic", &GameGraphicsQuality::graphic);
  r.Method("Lowquality", &GameGraphicsQuality::Lowquality);
  r.Method("MediumQuality", &GameGraphicsQuality::MediumQuality);
  r.Method("HighQuality", &GameGraphicsQuality::HighQuality);
  r.Method("UltraQuality", &GameGraphicsQuality::UltraQuality);
}

}  // namespace sr
