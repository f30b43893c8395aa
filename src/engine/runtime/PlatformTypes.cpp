// Scene-file tables of the data-only platform components (UI widgets, meshes): their engine
// services read them, so they are registered here, next to nothing else.
#include "platform/ComponentRegistry.h"
#include "platform/Mesh.h"
#include "platform/UI.h"

namespace sr {

// Each entry pairs a scene-file name with a pointer to member. The compiler checks the member but
// not the string, so renaming the member in C++ must leave the string alone or existing scene
// files stop matching.
SR_REGISTER_COMPONENT(RectTransform) {
  r.Field("anchorMin", &RectTransform::anchorMin);
  r.Field("anchorMax", &RectTransform::anchorMax);
  r.Field("offsetMin", &RectTransform::offsetMin);
  r.Field("offsetMax", &RectTransform::offsetMax);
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

// Entries go by member pointer, so their order here need not follow the order of declaration in
// the class.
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

// The pointer position is not in the table: it is run-time state, written through
// EngineAccess::SetPointerPosition.
SR_REGISTER_COMPONENT(Button) {
  r.Field("onClick", &Button::onClick);
  r.Field("onPointerDown", &Button::onPointerDown);
  r.Field("onPointerUp", &Button::onPointerUp);
  r.Field("interactable", &Button::interactable);
  r.Field("color", &Button::color);
  r.Field("pressedColor", &Button::pressedColor);
  r.Field("cornerRadius", &Button::cornerRadius);
  r.Field("keys", &Button::keys);
  // A function to call, not a value to load, hence Method where the other entries use Field.
  r.Method("Click", &Button::Click);
}

// The table only names the members. Nothing here keeps value between minValue and maxValue.
SR_REGISTER_COMPONENT(Slider) {
  r.Field("minValue", &Slider::minValue);
  r.Field("maxValue", &Slider::maxValue);
  r.Field("value", &Slider::value);
  r.Field("interactable", &Slider::interactable);
  r.Field("onValueChanged", &Slider::onValueChanged);
  r.Field("fillColor", &Slider::fillColor);
  r.Field("backColor", &Slider::backColor);
}

// As with the slider, nothing in this table applies characterLimit to text.
SR_REGISTER_COMPONENT(InputField) {
  r.Field("text", &InputField::text);
  r.Field("placeholder", &InputField::placeholder);
  r.Field("characterLimit", &InputField::characterLimit);
  r.Field("fontSize", &InputField::fontSize);
  r.Field("onEndEdit", &InputField::onEndEdit);
}

SR_REGISTER_COMPONENT(MeshRenderer) {
  r.Field("shape", &MeshRenderer::shape);
  r.Field("color", &MeshRenderer::color);
  r.Field("castShadow", &MeshRenderer::castShadow);
  r.Field("unlit", &MeshRenderer::unlit);
  r.Field("texture", &MeshRenderer::texture);
  r.Field("textureScale", &MeshRenderer::textureScale);
  r.Field("textureOffset", &MeshRenderer::textureOffset);
  r.Field("textureLocal", &MeshRenderer::textureLocal);
}

}  // namespace sr
