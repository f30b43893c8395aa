/*
 * Holds the fixed table of house ads as static data, built on the first call and handed out by
 * reference.
 */
#include "engine/ads/HouseCreatives.h"

namespace sr {

const std::vector<HouseCreative>& HouseCreatives() {
  // Entries are filled by position: title, line, action, sprite, then the top and bottom gradient
  // colours. Reordering the struct's fields means reordering these too.
  static const std::vector<HouseCreative> cards = {
      {"CHAPTER TWO", "Stages 16 to 23: longer roads, tighter clocks", "RACE IT", "flag",
       {0.98f, 0.55f, 0.12f, 1}, {0.55f, 0.16f, 0.05f, 1}},
      {"THE GARAGE", "Twelve cars, from the first hatchback to the fastest", "PICK YOURS", "car",
       {0.2f, 0.55f, 0.98f, 1}, {0.05f, 0.14f, 0.45f, 1}},
      {"CHECKPOINT LEVELS", "Every gate buys time. How far can you go?", "BEAT THE CLOCK", "bolt",
       {0.25f, 0.8f, 0.4f, 1}, {0.04f, 0.32f, 0.14f, 1}},
      {"CIRCUIT RACES", "Four rivals, one finish line", "TAKE THEM ON", "star",
       {0.72f, 0.4f, 0.95f, 1}, {0.25f, 0.08f, 0.42f, 1}},
  };
  return cards;
}

}  // namespace sr
