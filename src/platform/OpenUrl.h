#pragma once

namespace sr {

// Opens an http or https address in the system browser, without a shell; anything else is
// refused with a log line. Returns whether a browser was asked.
bool OpenUrl(const char* url);

}  // namespace sr
