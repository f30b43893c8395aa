/*
 * Keeps the progress values in a hash map, with a list of pointers to the entries changed since
 * the last flush. The setters pass through Set, which drops writes that change nothing and lets
 * MarkChanged list an entry once. A flush reads the list with ForEachChanged and calls MarkClean
 * after its commit. The static part picks the table that serves the game, falling back to the
 * built-in one.
 */
#include "engine/store/StoreTable.h"

#include <algorithm>
#include <cstring>

namespace sr {

StoreTable* StoreTable::current_ = nullptr;

const char* KindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::Int: return "int";
    case ValueKind::Float: return "float";
    case ValueKind::String: return "string";
  }
  return "?";
}

bool StoredValue::SameAs(const StoredValue& other) const {
  if (kind != other.kind) return false;
  switch (kind) {
    case ValueKind::Int: return i == other.i;
    // By bits 0.0 and -0.0 differ, so going from one to the other counts as a change.
    case ValueKind::Float: return std::memcmp(&f, &other.f, sizeof f) == 0;
    case ValueKind::String: return s == other.s;
  }
  return false;
}

StoreTable::~StoreTable() {
  // Leaves no dangling pointer behind; the next Current() falls back to the built-in table.
  if (current_ == this) current_ = nullptr;
}

const StoredValue* StoreTable::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second.value;
}

int32_t StoreTable::GetInt(std::string_view key) const {
  const StoredValue* v = Find(key);
  return v && v->kind == ValueKind::Int ? v->i : 0;
}

float StoreTable::GetFloat(std::string_view key) const {
  const StoredValue* v = Find(key);
  return v && v->kind == ValueKind::Float ? v->f : 0.f;
}

std::string StoreTable::GetString(std::string_view key) const {
  const StoredValue* v = Find(key);
  return v && v->kind == ValueKind::String ? v->s : std::string();
}

void StoreTable::SetString(std::string_view key, std::string_view value) {
  // Polled labels write the same text every frame; compare before building a value.
  auto it = values_.find(key);
  if (it != values_.end() && it->second.value.kind == ValueKind::String && it->second.value.s == value) return;
  Set(key, StoredValue::OfString(value));
}

void StoreTable::Set(std::string_view key, StoredValue value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), Slot{std::move(value), false}).first;
  } else {
    // This compares with the value in memory, not the one in the file: 5 set to 6 and back to 5
    // within a frame is still written, as the first change already listed the key.
    if (it->second.value.SameAs(value)) return;
    it->second.value = std::move(value);
  }
  MarkChanged(*it);
}

void StoreTable::MarkChanged(Map::value_type& entry) {
  if (!trackChanges_ || entry.second.changed) return;
  entry.second.changed = true;
  changed_.push_back(&entry);
}

void StoreTable::DeleteAll() {
  values_.clear();
  changed_.clear();
  // Only a tracking table has a file to wipe. Keys set after this are listed as usual, so the next
  // flush has both the wipe and the new keys to write.
  wipePending_ = trackChanges_;
}

void StoreTable::Clear() {
  values_.clear();
  changed_.clear();
  wipePending_ = false;
}

// Meant for a table just cleared: replacing an entry resets its changed flag but does not take it
// off changed_.
void StoreTable::Load(std::string key, StoredValue value) {
  values_.insert_or_assign(std::move(key), Slot{std::move(value), false});
}

// The views and pointers refer into the map and last until DeleteAll or Clear. Order is by bytes,
// so "Purchase 10" comes before "Purchase 2".
std::vector<std::pair<std::string_view, const StoredValue*>> StoreTable::Sorted() const {
  std::vector<std::pair<std::string_view, const StoredValue*>> out;
  out.reserve(values_.size());
  for (const auto& [key, slot] : values_) out.emplace_back(key, &slot.value);
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return out;
}

// fn must not set values in this table: a newly listed key can reallocate changed_ during the
// loop.
void StoreTable::ForEachChanged(const std::function<void(std::string_view, const StoredValue&)>& fn) const {
  for (const Map::value_type* entry : changed_) fn(entry->first, entry->second.value);
}

void StoreTable::MarkClean() {
  for (Map::value_type* entry : changed_) entry->second.changed = false;
  changed_.clear();
  wipePending_ = false;
}

StoreTable& StoreTable::Builtin() {
  static StoreTable table(false);
  return table;
}

StoreTable& StoreTable::Current() {
  if (!current_) current_ = &Builtin();
  return *current_;
}

void StoreTable::Install(StoreTable* table) { current_ = table ? table : &Builtin(); }

}  // namespace sr
