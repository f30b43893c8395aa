#pragma once
// Where the store's folder lives only in memory (the browser), the page copies it to lasting
// storage after each commit. Committed() asks for that copy; the page answers with the
// outcome, and a failure is said on screen as a failed write is. On the desktop the file is
// on disk at commit and there is nothing to do.
#include <string>

namespace sr::StoreSync {

void Committed();
// Why the last copy failed; empty while copies work.
const std::string& failure();
void SetFailure(std::string why);

}  // namespace sr::StoreSync
