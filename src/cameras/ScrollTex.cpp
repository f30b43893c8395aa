#include "cameras/ScrollTex.h"

#include "platform/ComponentRegistry.h"
#include "platform/Mesh.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

namespace sr {

void ScrollTex::Update() {
  MeshRenderer* mr = object().GetComponent<MeshRenderer>();
  if (!mr) return;
  float t = Time::time();
  // From the game clock, not summed per frame, so it never drifts and holds still on pause.
  mr->textureOffset = {t * scrollx, t * scrolly};
}

SR_REGISTER_COMPONENT(ScrollTex) {
  r.Field("scrollx", &ScrollTex::scrollx);
  r.Field("scrolly", &ScrollTex::scrolly);
}

}  // namespace sr
