#pragma once
// Who is handed an address OpenUrl lets through: xdg-open, unless a test records the call here
// instead of starting a browser.
#include <functional>
#include <string>

namespace sr {

using UrlOpener = std::function<bool(const std::string& url)>;

// Returns the opener it replaces; an empty one brings back xdg-open.
UrlOpener SetUrlOpener(UrlOpener opener);

}  // namespace sr
