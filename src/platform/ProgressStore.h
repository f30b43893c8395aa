#pragma once
// The persistent key-value store holding all progress and settings. Reads and writes are served
// from memory; keys changed in a frame reach the database in one transaction at the frame's end.
// An absent key, or one written with another kind, reads 0, 0.0 or "".
#include <string>
#include <string_view>

namespace sr {

class ProgressStore {
 public:
  static int GetInt(std::string_view key);
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key);
  static void SetString(std::string_view key, std::string_view value);
  // Whether a float is stored under key: tells a stored 0.0 from a key never written.
  static bool HasFloat(std::string_view key);
  static void DeleteAll();
};

}  // namespace sr
