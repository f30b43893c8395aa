#include "garage/StoredBalance.h"

#include "platform/ProgressStore.h"

namespace sr {

int StoredBalance::SaturatingAdd(int value, int amount) {
  if (amount > 0 && value > INT_MAX - amount) return INT_MAX;
  if (amount < 0 && value < INT_MIN - amount) return INT_MIN;
  return value + amount;
}

void StoredBalance::Add(const char* key, int amount) {
  ProgressStore::SetInt(key, SaturatingAdd(ProgressStore::GetInt(key), amount));
}

bool StoredBalance::Trade(const char* payKey, int cost, const char* gainKey, int gain) {
  int held = ProgressStore::GetInt(payKey);
  if (held < cost) return false;
  ProgressStore::SetInt(payKey, held - cost);
  Add(gainKey, gain);
  return true;
}

}  // namespace sr
