/*
 * Forwards each static ProgressStore call to the table that StoreTable::Current() returns at that
 * moment, so nothing is kept here between calls.
 */
#include "platform/ProgressStore.h"

#include "engine/store/StoreTable.h"

namespace sr {

int ProgressStore::GetInt(std::string_view key) { return StoreTable::Current().GetInt(key); }
void ProgressStore::SetInt(std::string_view key, int value) { StoreTable::Current().SetInt(key, value); }
float ProgressStore::GetFloat(std::string_view key) { return StoreTable::Current().GetFloat(key); }
void ProgressStore::SetFloat(std::string_view key, float value) { StoreTable::Current().SetFloat(key, value); }
std::string ProgressStore::GetString(std::string_view key) { return StoreTable::Current().GetString(key); }
void ProgressStore::SetString(std::string_view key, std::string_view value) {
  StoreTable::Current().SetString(key, value);
}
// True only for a key that exists and holds a Float; a key stored as an Int or a String gives
// false, as a missing one does.
bool ProgressStore::HasFloat(std::string_view key) {
  const StoredValue* v = StoreTable::Current().Find(key);
  return v && v->kind == ValueKind::Float;
}
void ProgressStore::DeleteAll() { StoreTable::Current().DeleteAll(); }

}  // namespace sr
