// Where the store's folder is copied to lasting storage after each commit (the browser), a
// copy that fails is said on screen as a failed write is, and the saying stops once a copy
// works again.
#include "engine/store/StoreSync.h"

#include <gtest/gtest.h>

#include "engine/store/StoreService.h"

namespace sr {
namespace {

TEST(StoreSync, AFailedCopyIsNoticedUntilOneWorks) {
  StoreService store;
  std::string report;
  ASSERT_TRUE(store.Open(":memory:", report)) << report;
  EXPECT_EQ(store.notice(), "");
  StoreSync::SetFailure("the browser did not keep it (QuotaExceededError)");
  EXPECT_EQ(store.notice(), "Progress is not being saved: the browser did not keep it (QuotaExceededError)");
  StoreSync::SetFailure("");
  EXPECT_EQ(store.notice(), "");
}

}  // namespace
}  // namespace sr
