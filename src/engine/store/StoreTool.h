#pragma once
// `stagerush store ...`: looks at and edits the progress store from the command line.
#include <ostream>
#include <string>
#include <vector>

namespace sr {

// args are the words after "store". Exit codes: 0 done, 1 key absent (get) or the store could
// not be opened or written, 2 usage error or a value that does not fit its kind.
int RunStoreTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace sr
