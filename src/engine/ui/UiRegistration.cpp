// The scene-file tables of every UI widget, and the text editing of InputField.
#include "platform/ComponentRegistry.h"
#include "platform/UI.h"

namespace sr {

// The quoted string is a separate key from the member pointer beside it, so renaming the C++
// member leaves existing scene files readable, while changing the string does not.
SR_REGISTER_COMPONENT(RectTransform) {
  r.Field("anchorMin", &RectTransform::anchorMin);
  r.Field("anchorMax", &RectTransform::anchorMax);
  r.Field("offsetMin", &RectTransform::offsetMin);
  r.Field("offsetMax", &RectTransform::offsetMax);
}

SR_REGISTER_COMPONENT(PortraitRect) {
  r.Field("anchorMin", &PortraitRect::anchorMin);
  r.Field("anchorMax", &PortraitRect::anchorMax);
  r.Field("offsetMin", &PortraitRect::offsetMin);
  r.Field("offsetMax", &PortraitRect::offsetMax);
}

SR_REGISTER_COMPONENT(Canvas) {
  r.Field("sortOrder", &Canvas::sortOrder);
  r.Field("modal", &Canvas::modal);
  r.Field("ignoreInsets", &Canvas::ignoreInsets);
}

SR_REGISTER_COMPONENT(Image) {
  r.Field("color", &Image::color);
  r.Field("cornerRadius", &Image::cornerRadius);
  r.Field("sprite", &Image::sprite);
  r.Field("color2", &Image::color2);
  r.Field("rotation", &Image::rotation);
  r.Field("fillAmount", &Image::fillAmount);
  r.Field("raycastTarget", &Image::raycastTarget);
}

SR_REGISTER_COMPONENT(TextLabel) {
  r.Field("text", &TextLabel::text);
  r.Field("fontSize", &TextLabel::fontSize);
  r.Field("color", &TextLabel::color);
  r.Field("alignment", &TextLabel::alignment);
  r.Field("bold", &TextLabel::bold);
  r.Field("verticalAlignment", &TextLabel::verticalAlignment);
  r.Field("shadow", &TextLabel::shadow);
  r.Field("wrap", &TextLabel::wrap);
}

SR_REGISTER_COMPONENT(Button) {
  r.Field("onClick", &Button::onClick);
  r.Field("onPointerDown", &Button::onPointerDown);
  r.Field("onPointerUp", &Button::onPointerUp);
  r.Field("onRefused", &Button::onRefused);
  r.Field("interactable", &Button::interactable);
  r.Field("color", &Button::color);
  r.Field("pressedColor", &Button::pressedColor);
  r.Field("cornerRadius", &Button::cornerRadius);
  r.Field("keys", &Button::keys);
  r.Method("Click", &Button::Click);
}

SR_REGISTER_COMPONENT(Slider) {
  r.Field("minValue", &Slider::minValue);
  r.Field("maxValue", &Slider::maxValue);
  r.Field("value", &Slider::value);
  r.Field("interactable", &Slider::interactable);
  r.Field("onValueChanged", &Slider::onValueChanged);
  r.Field("fillColor", &Slider::fillColor);
  r.Field("backColor", &Slider::backColor);
}

SR_REGISTER_COMPONENT(InputField) {
  r.Field("text", &InputField::text);
  r.Field("placeholder", &InputField::placeholder);
  r.Field("characterLimit", &InputField::characterLimit);
  r.Field("fontSize", &InputField::fontSize);
  r.Field("onEndEdit", &InputField::onEndEdit);
}

SR_REGISTER_COMPONENT(ProgressBar) {
  r.Field("value", &ProgressBar::value);
  r.Field("fillColor", &ProgressBar::fillColor);
  r.Field("backColor", &ProgressBar::backColor);
  r.Field("cornerRadius", &ProgressBar::cornerRadius);
}

namespace {

// Counts characters rather than bytes by skipping UTF-8 continuation bytes, whose top two bits are
// 10. The two bytes C3 A9 (é) count as 1.
size_t Utf8Length(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

// Copies whole characters one at a time, taking the length from the lead byte: C3 gives 2, E2
// gives 3, F0 gives 4. Text already in the field is kept, and what no longer fits is dropped.
void InputField::AppendText(const std::string& utf8) {
  size_t i = 0;
  while (i < utf8.size()) {
    size_t len = 1;
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c >= 0xF0) len = 4;
    else if (c >= 0xE0) len = 3;
    else if (c >= 0xC0) len = 2;
    // A character cut off at the end of the input is dropped whole, so text does not end in half a
    // sequence.
    if (i + len > utf8.size()) break;
    if (c < 0x20 || c == 0x7F) {  // control characters are the keyboard's business, not the name's
      i += len;
      continue;
    }
    // The limit is in characters, not bytes, and is checked again before each append because text
    // has grown since. A limit of 0 or below means no limit.
    if (characterLimit > 0 && Utf8Length(text) >= static_cast<size_t>(characterLimit)) break;
    text.append(utf8, i, len);
    i += len;
  }
}

// Removes one whole character: continuation bytes go until a byte that starts a character has gone
// too. From 61 C3 A9 it takes A9, then C3, and leaves 61. Empty text stays empty.
void InputField::Backspace() {
  while (!text.empty()) {
    unsigned char c = static_cast<unsigned char>(text.back());
    text.pop_back();
    if ((c & 0xC0) != 0x80) break;
  }
}

}  // namespace sr
