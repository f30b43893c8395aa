// The scene-file table of MeshRenderer, the data the renderer draws from.
#include "platform/ComponentRegistry.h"
#include "platform/Mesh.h"

namespace sr {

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
