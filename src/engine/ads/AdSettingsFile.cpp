/*
 * Loads the five ad identifiers from a JSON file and accepts nothing but the exact set of keys.
 * One pass over a key table demands and copies each value, a second pass over the object rejects
 * extra keys, and the caller's struct is written only after both succeed.
 */
#include "engine/ads/AdSettingsFile.h"

#include <utility>

#include "engine/scenefile/JsonFile.h"

namespace sr {

bool ReadAdSettings(const std::string& path, AdIds& out, std::string& error) {
  JsonDocument doc;
  if (!ReadJsonFile(path, doc, error)) return false;
  const JsonValue& j = doc.root();
  if (!j.isObject()) {
    error = path + ": not a JSON object";
    return false;
  }
  AdIds ids;
  // Pairs each key with the field it fills. The pointers lead into the local ids, so a failure
  // halfway leaves out untouched.
  const std::pair<const char*, std::string*> keys[] = {
      {"appId", &ids.appId},           {"bannerId", &ids.bannerId}, {"interstitialId", &ids.interstitialId},
      {"rewardedId", &ids.rewardedId}, {"gameId", &ids.gameId}};
  for (auto& [key, slot] : keys) {
    const JsonValue* v = j.find(key);
    if (!v || !v->isString() || v->str().empty()) {
      error = path + ": \"" + key + "\" must be a non-empty string";
      return false;
    }
    *slot = std::string(v->str());
  }
  // The pass above cannot notice extras: five good keys plus "extra" get through it and are
  // refused here as an unknown key.
  for (size_t k = 0; k < j.size(); ++k) {
    bool known = false;
    for (auto& key : keys) known = known || j.key(k) == key.first;
    if (!known) {
      error = path + ": unknown key \"" + std::string(j.key(k)) + "\"";
      return false;
    }
  }
  out = std::move(ids);
  return true;
}

}  // namespace sr
