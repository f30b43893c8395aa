#pragma once
// The forward renderer: for every active camera in order of depth, the sky gradient, every
// active MeshRenderer (instanced by mesh, lit by one sun and a sky/ground ambient, fogged),
// blob shadows under shadow casters, then billboard particles. It draws into whatever
// framebuffer is bound; the window decides the resolution and composes the UI on top.
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/GlProgram.h"
#include "engine/render/Mat4.h"
#include "engine/render/MeshCache.h"
#include "engine/render/SurfaceTextures.h"
#include "platform/Camera.h"
#include "platform/Light.h"
#include "platform/Particles.h"
#include "platform/SceneObject.h"

namespace sr {

struct RenderStats {
  int cameras = 0;
  int items = 0;      // mesh renderers seen
  int drawn = 0;      // of those, drawn by at least one camera
  int drawCalls = 0;
  int meshTriangles = 0;  // sent to the driver, counting each instance
  int shadows = 0;
  int particles = 0;
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  bool Init(std::string& error);  // needs a current GL context
  void Render(const std::vector<std::unique_ptr<SceneObject>>& roots, int width, int height);
  // Uploads the meshes the scene draws, drawing nothing: a new scene's first picture then
  // costs what any other does.
  void Prepare(const std::vector<std::unique_ptr<SceneObject>>& roots);
  const RenderStats& stats() const { return stats_; }
  // Flush after each view's meshes, for a driver that rasterises on other threads meanwhile.
  void SetFlushEarly(bool on) { flushEarly_ = on; }
  bool flushEarly() const { return flushEarly_; }
  void FinishLoading() { textures_.Finish(); }  // before a picture that must not depend on timing

 private:
  struct Item {
    const GpuMesh* mesh;
    Mat4 model;
    Color color;
    bool unlit;
    Vec3 center;
    float radius;
    float scale;  // the model's largest axis scale, for the radii of a mesh's pieces
    int node;  // scene walk index, for shadow casters
    SurfaceTexture texture;
    bool textureLocal;
    Vec2 textureScale, textureOffset;
    bool textured = false;  // by the renderer or by some vertex of the mesh
  };
  struct WalkNode {
    int parent;
    float minY;        // lowest point of the renderers in this subtree
    bool hasRenderer;  // on this object
    bool hasDescendantRenderer;
  };
  struct Caster {
    int item;
  };
  struct Emitter {
    const ParticleEmitter* emitter;
    Vec3 position;
    Quat rotation;
  };
  struct View {
    Mat4 view, proj, viewProj;
    Vec3 eye, right, up, forward;
    float planes[6][4];
    float drawDistance;
    float farScale;  // of a mesh's farFrom
    bool orthographic;
  };
  struct Lighting {
    Vec3 sunToward;  // unit vector towards the sun
    Color sun, skyAmbient, groundAmbient, skyTop, horizon, ground, fog;
    float fogStart, fogEnd;
    bool fogOn;
  };
  struct BillboardVertex {
    float pos[3];
    float uv[2];
    unsigned char color[4];
  };

  void Collect(const std::vector<std::unique_ptr<SceneObject>>& roots);
  float Walk(SceneObject& o, const Mat4& parent, int parentNode);
  void Upload(SceneObject& o);
  void ChooseLighting();
  struct PixelRect {
    int x0 = 0, x1 = 0, yTop = 0, yBottom = 0;
  };
  static PixelRect RectOf(const Camera& cam, int width, int height);
  void DropHiddenCameras(int width, int height);
  void DrawCamera(const Camera& cam, int width, int height);
  View MakeView(const Camera& cam, int width, int height) const;
  bool Visible(const View& v, const Item& it) const;
  static bool InFrustum(const View& v, Vec3 center, float radius);
  void CreateSkyDome();
  void DrawSky(const View& v);
  void UpdateSunDisc();
  Color SkyColor(Vec3 direction) const;
  void DrawMeshes(const View& v);
  size_t SortVisible(const View& v);
  void UploadInstances();
  void BeginMeshPass(const View& v);
  void UseMeshProgram(bool textured);
  void SetInstanceAttributes(size_t first);
  void DrawInstances(const View& v, size_t first, size_t count);
  void DrawPieces(const View& v, size_t first, size_t count);
  void DrawOpaqueGroups(const View& v, size_t opaque);
  void DrawShadows(const View& v);
  void DrawParticles(const View& v);
  void SetCommonUniforms(const View& v, GLuint program);
  void DrawBillboards(const View& v, const std::vector<BillboardVertex>& verts, bool additive);

  GlProgram meshProgram_, plainMeshProgram_, skyProgram_, billboardProgram_;
  const GlProgram* meshProgramInUse_ = nullptr;
  bool flushEarly_ = false;
  static constexpr int kSunRings = 12, kSunSegments = 24;
  GLuint skyVao_ = 0, skyVbo_ = 0, skyIbo_ = 0, sunVao_ = 0, sunVbo_ = 0, sunIbo_ = 0;
  GLsizei skyIndexCount_ = 0, sunIndexCount_ = 0;
  Vec3 sunBuiltFor_{0, 0, 0};  // the sun's direction the disc's vertices were made for
  GLuint emptyVao_ = 0, instanceVbo_ = 0, billboardVao_ = 0, billboardVbo_ = 0, billboardIbo_ = 0;
  size_t billboardIndexCapacity_ = 0;
  MeshCache meshes_;
  SurfaceTextures textures_;

  std::vector<Item> items_;
  std::vector<WalkNode> nodes_;
  std::vector<Caster> casters_;
  std::vector<Emitter> emitters_;
  std::vector<const Camera*> cameras_;
  const SceneLighting* sceneLighting_ = nullptr;
  std::unique_ptr<SceneLighting> defaultLighting_;
  Lighting light_{};
  std::vector<int> visible_;
  std::vector<float> instanceData_;
  std::vector<char> drawnFlags_;
  RenderStats stats_;
};

}  // namespace sr
