// The progress bar's scene-file table (the older widgets are registered with the runtime's
// platform types), and the text editing of InputField.
#include "platform/ComponentRegistry.h"
#include "platform/UI.h"

namespace sr {

SR_REGISTER_COMPONENT(ProgressBar) {
  r.Field("value", &ProgressBar::value);
  r.Field("fillColor", &ProgressBar::fillColor);
  r.Field("backColor", &ProgressBar::backColor);
  r.Field("cornerRadius", &ProgressBar::cornerRadius);
}

namespace {

size_t Utf8Length(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

void InputField::AppendText(const std::string& utf8) {
  size_t i = 0;
  while (i < utf8.size()) {
    size_t len = 1;
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c >= 0xF0) len = 4;
    else if (c >= 0xE0) len = 3;
    else if (c >= 0xC0) len = 2;
    if (i + len > utf8.size()) break;
    if (c < 0x20 || c == 0x7F) {  // control characters are the keyboard's business, not the name's
      i += len;
      continue;
    }
    if (characterLimit > 0 && Utf8Length(text) >= static_cast<size_t>(characterLimit)) break;
    text.append(utf8, i, len);
    i += len;
  }
}

void InputField::Backspace() {
  while (!text.empty()) {
    unsigned char c = static_cast<unsigned char>(text.back());
    text.pop_back();
    if ((c & 0xC0) != 0x80) break;
  }
}

}  // namespace sr
