/*
 * Changes integer balances in the progress store by reading, computing and writing back at once.
 */
#include "garage/StoredBalance.h"

#include "platform/ProgressStore.h"
#include "shared/RaceNumbers.h"

namespace sr {

void StoredBalance::Add(const char* key, int amount) {
  ProgressStore::SetInt(key, SaturatingAdd(ProgressStore::GetInt(key), amount));
}

bool StoredBalance::Trade(const char* payKey, int cost, const char* gainKey, int gain) {
  int held = ProgressStore::GetInt(payKey);
  if (held < cost) return false;
  ProgressStore::SetInt(payKey, held - cost);
  // Add reads after the payment is stored, so a trade within one key would keep both changes.
  Add(gainKey, gain);
  return true;
}

}  // namespace sr
