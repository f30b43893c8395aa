#include "engine/ads/AdSettingsFile.h"

#include <fstream>
#include <utility>

#include <nlohmann/json.hpp>

namespace sr {

bool ReadAdSettings(const std::string& path, AdIds& out, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot open the ad settings";
    return false;
  }
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = path + ": not a JSON object";
    return false;
  }
  AdIds ids;
  const std::pair<const char*, std::string*> keys[] = {
      {"appId", &ids.appId},           {"bannerId", &ids.bannerId}, {"interstitialId", &ids.interstitialId},
      {"rewardedId", &ids.rewardedId}, {"gameId", &ids.gameId}};
  for (auto& [key, slot] : keys) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string() || it->get<std::string>().empty()) {
      error = path + ": \"" + key + "\" must be a non-empty string";
      return false;
    }
    *slot = it->get<std::string>();
  }
  for (auto& [key, value] : j.items()) {
    bool known = false;
    for (auto& k : keys) known = known || key == k.first;
    if (!known) {
      error = path + ": unknown key \"" + key + "\"";
      return false;
    }
  }
  out = std::move(ids);
  return true;
}

}  // namespace sr
