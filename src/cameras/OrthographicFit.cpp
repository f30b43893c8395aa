/*
 * Refits only when the aspect differs from the last one fitted, which is what leaves a zoom alone
 * in between.
 */
#include "cameras/OrthographicFit.h"

#include <algorithm>

#include "platform/ComponentRegistry.h"
#include "platform/SceneObject.h"

namespace sr {

void OrthographicFit::OnEnable() { Fit(); }

void OrthographicFit::LateUpdate() {
  if (Camera* cam = object().GetComponent<Camera>(); cam && cam->aspect() != fittedAspect_) Fit();
}

void OrthographicFit::Fit() {
  Camera* cam = object().GetComponent<Camera>();
  if (!cam || !cam->orthographic) return;
  fittedAspect_ = cam->aspect();
  if (fittedAspect_ <= 0) return;
  // The larger need wins: with the defaults, aspect 2 gives 5, while aspect 0.5 needs 20 to show
  // the full width.
  cam->orthographicSize = std::max(halfHeight, halfWidth / fittedAspect_);
}

SR_REGISTER_COMPONENT(OrthographicFit) {
  r.Field("halfWidth", &OrthographicFit::halfWidth);
  r.Field("halfHeight", &OrthographicFit::halfHeight);
}

}  // namespace sr
