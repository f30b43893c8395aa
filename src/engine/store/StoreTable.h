#pragma once
// The in-memory side of the progress store: every read and write the game makes lands here, at
// frame rate, and the keys changed since the last flush are remembered so the database sees each
// frame's changes in one transaction.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sr {

// The numbers are stored in the database's kind column; never renumber them.
enum class ValueKind : int { Int = 1, Float = 2, String = 3 };

const char* KindName(ValueKind kind);  // "int", "float", "string"

struct StoredValue {
  ValueKind kind = ValueKind::Int;
  int32_t i = 0;
  float f = 0.f;
  std::string s;

  static StoredValue OfInt(int32_t v) { return {ValueKind::Int, v, 0.f, {}}; }
  static StoredValue OfFloat(float v) { return {ValueKind::Float, 0, v, {}}; }
  static StoredValue OfString(std::string_view v) { return {ValueKind::String, 0, 0.f, std::string(v)}; }
  // Floats compare by bits, so a NaN written every frame is still "unchanged".
  bool SameAs(const StoredValue& other) const;
};

class StoreTable {
 public:
  // A table nobody flushes (the built-in one) keeps no change list.
  explicit StoreTable(bool trackChanges = true) : trackChanges_(trackChanges) {}
  StoreTable(const StoreTable&) = delete;
  StoreTable& operator=(const StoreTable&) = delete;
  ~StoreTable();

  int32_t GetInt(std::string_view key) const;
  float GetFloat(std::string_view key) const;
  std::string GetString(std::string_view key) const;
  const StoredValue* Find(std::string_view key) const;

  void SetInt(std::string_view key, int32_t value) { Set(key, StoredValue::OfInt(value)); }
  void SetFloat(std::string_view key, float value) { Set(key, StoredValue::OfFloat(value)); }
  void SetString(std::string_view key, std::string_view value);
  void Set(std::string_view key, StoredValue value);
  void DeleteAll();
  // Forgets everything, including what the next flush would have written.
  void Clear();

  // Fills the table from the database without marking anything changed.
  void Load(std::string key, StoredValue value);

  size_t size() const { return values_.size(); }
  std::vector<std::pair<std::string_view, const StoredValue*>> Sorted() const;

  // What the next flush has to write.
  bool dirty() const { return wipePending_ || !changed_.empty(); }
  bool wipePending() const { return wipePending_; }
  void ForEachChanged(const std::function<void(std::string_view, const StoredValue&)>& fn) const;
  void MarkClean();

  // ProgressStore's static functions go to the installed table; with none installed they use a
  // built-in table that lives in memory only.
  static StoreTable& Current();
  static void Install(StoreTable* table);
  static bool IsInstalled(const StoreTable* table) { return current_ == table; }

 private:
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view k) const noexcept { return std::hash<std::string_view>{}(k); }
  };
  struct Slot {
    StoredValue value;
    bool changed = false;
  };
  using Map = std::unordered_map<std::string, Slot, KeyHash, std::equal_to<>>;

  void MarkChanged(Map::value_type& entry);

  Map values_;
  // Map nodes keep their address across rehashing, and entries are only erased by DeleteAll,
  // which also empties this list.
  std::vector<Map::value_type*> changed_;
  bool wipePending_ = false;
  bool trackChanges_ = true;

  static StoreTable* current_;
  static StoreTable& Builtin();
};

}  // namespace sr
