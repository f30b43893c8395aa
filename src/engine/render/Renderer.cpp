#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>

#include "engine/render/QualityProfile.h"
#include "platform/Mesh.h"
#include "platform/Time.h"

namespace sr {
namespace {

// Stands for "no mesh here" in the lowest heights Walk returns, and for "never switch to the far
// copy" in an orthographic view's farScale.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kRadians = 3.14159265358979f / 180.f;
// Nine vec4 an instance: the model matrix (16 floats), three normal rows with a flag in each w
// (12), the colour (4) and the texture scale and offset (4). UploadInstances,
// SetInstanceAttributes and shader locations 3 to 11 must agree with this layout.
constexpr int kInstanceFloats = 36;

// [1] Shaders. Lighting and fog are per vertex: llvmpipe pays for every instruction per fragment.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iNormal0;
layout(location = 8) in vec4 iNormal1;
layout(location = 9) in vec4 iNormal2;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iTexture;
layout(location = 12) in float aTexture;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec3 uSunToward;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uForward;
uniform vec2 uFog;
out vec3 vColor;
out float vFog;
out vec2 vUV;
flat out vec2 vLayerAlpha;  // flat: llvmpipe interpolates every smooth float per pixel
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPos, 1.0);
  // Fog by depth along the view, which is affine in the vertex and so exact when interpolated
  // across a large ground quad; a per-pixel distance cost llvmpipe a seventh of the frame.
  vFog = (dot(world.xyz - uEye, uForward) - uFog.x) * uFog.y;
  gl_Position = uViewProj * world;
  vec3 n = normalize(vec3(dot(iNormal0.xyz, aNormal), dot(iNormal1.xyz, aNormal), dot(iNormal2.xyz, aNormal)));
  vec4 base = aColor * iColor;
  float diffuse = max(dot(n, uSunToward), 0.0);
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  vec3 toEye = normalize(uEye - world.xyz);
  float shine = diffuse > 0.0 ? pow(max(dot(n, normalize(toEye + uSunToward)), 0.0), 32.0) * 0.3 : 0.0;
  vec3 lit = base.rgb * (ambient + uSunColor * diffuse) + uSunColor * shine;
  vColor = mix(lit, base.rgb, iNormal0.w);
  // Projected along the surface's main axis, so ground, road and walls need no UVs.
  vec3 p = iNormal2.w > 0.5 ? aPos : world.xyz;
  vec3 a = abs(iNormal2.w > 0.5 ? aNormal : n);
  vec2 plane = (a.y >= a.x && a.y >= a.z) ? p.xz : (a.x >= a.z ? p.zy : p.xy);
  float layer = aTexture > 0.5 ? aTexture : iNormal1.w;
  vUV = plane * iTexture.xy + iTexture.zw;
  vLayerAlpha = vec2(layer - 1.0, base.a);
}
)";

// Built twice. llvmpipe runs a branch's texture fetch for every pixel whatever the condition,
// so meshes without a texture get a program without the fetch (and without its UV varying).
const char* kMeshFragment = R"(
precision mediump sampler2DArray;
in vec3 vColor;
in float vFog;
in vec2 vUV;
flat in vec2 vLayerAlpha;
uniform sampler2DArray uTextures;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
  float f = clamp(vFog, 0.0, 1.0);
  vec3 c = vColor;
#ifdef TEXTURED
  if (vLayerAlpha.x > -0.5) c *= texture(uTextures, vec3(vUV, vLayerAlpha.x)).rgb * 2.0;
#endif
  fragColor = vec4(mix(c, uFogColor, f), vLayerAlpha.y);
}
)";

// The sky is a dome around the eye with its colour worked out per vertex: on llvmpipe a
// per-pixel gradient cost as much as all the meshes. Rings crowd the horizon, where the
// gradient and the fog band change fastest. The sun's disc is a fan of the same program drawn
// over the dome, its glow a weight per vertex: a per-pixel disc cost every sky pixel a pow,
// and a program of its own one more shader variant resident for the whole game.
const char* kSkyVertex = R"(
layout(location = 0) in vec3 aDir;
layout(location = 1) in float aDisc;  // the sun's glow at this vertex; 0 on the dome
uniform mat4 uViewProjRot;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunToward;
uniform vec3 uSunColor;
uniform vec3 uFogColor;
uniform float uFogOn;
out vec3 vColor;
void main() {
  float y = aDir.y;
  // The horizon melts into the fog, so the end of the drawn world never shows as an edge.
  float clearSky = 1.0 - uFogOn * (1.0 - smoothstep(0.0, 0.16, abs(y)));
  vec3 col = y >= 0.0 ? mix(uHorizon, uTop, pow(clamp(y, 0.0, 1.0), 0.55))
                      : mix(uHorizon, uGround, clamp(-y * 6.0, 0.0, 1.0));
  col += uSunColor * (pow(max(dot(aDir, uSunToward), 0.0), 12.0) * 0.16);
  vColor = mix(uFogColor, col, clearSky) + uSunColor * 2.0 * clearSky * aDisc;
  gl_Position = (uViewProjRot * vec4(aDir, 1.0)).xyww;  // on the far plane: only uncovered pixels pass
}
)";

const char* kSkyFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// A flat output takes its value from the last vertex of each triangle, so the two halves of a quad
// read corners 2 and 3. The colour is the same at all four corners; the fog may differ slightly
// between the halves, which goes unseen only while quads stay small.
const char* kBillboardVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec2 uFog;
out vec2 vUV;
flat out vec4 vColor;  // one colour and one fog a quad: both flat, so not interpolated per pixel
flat out float vFog;
void main() {
  vUV = aUV;
  vColor = aColor;
  vFog = clamp((distance(aPos, uEye) - uFog.x) * uFog.y, 0.0, 1.0);  // quads are small
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// vUV runs from -1 to 1 across the quad, so its length is 0 in the middle and 1 where the
// inscribed circle touches the edges; the corners, at 1.41, come out transparent. Fog tints an
// ordinary quad towards the fog colour but fades an additive one to nothing, since adding fog
// colour would brighten the fog.
const char* kBillboardFragment = R"(
in vec2 vUV;
flat in vec4 vColor;
flat in float vFog;
uniform vec3 uFogColor;
uniform float uAdditive;
uniform float uHardness;
out vec4 fragColor;
void main() {
  float a = vColor.a * (1.0 - smoothstep(uHardness, 1.0, length(vUV)));
  float f = vFog;
  vec3 c = mix(vColor.rgb, uFogColor, f * (1.0 - uAdditive));
  a *= mix(1.0, 1.0 - f, uAdditive);
  // Premultiplied, so one blend state serves both kinds: an additive quad covers nothing.
  fragColor = vec4(c * a, a * (1.0 - uAdditive));
}
)";

Vec3 RGB(Color c, float k = 1) { return {c.r * k, c.g * k, c.b * k}; }
// Sets the uniform on the program in use, so prog must be that one. A name the linked program
// lacks gives location -1, which GL ignores; callers can thus send one set of uniforms to programs
// that use different parts of it.
void Uniform3(GLuint prog, const char* name, Vec3 v) { glUniform3f(glGetUniformLocation(prog, name), v.x, v.y, v.z); }
// Clamps before scaling, so a colour above 1 saturates instead of wrapping round, and adds a half
// to round to nearest: 0.5 becomes 127.5 + 0.5 = 128.
unsigned char Byte(float v) { return static_cast<unsigned char>(Clamp01(v) * 255.f + 0.5f); }
// Does not clamp t; the callers here keep it within 0 to 1.
Color LerpColor(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

// [2] Set-up.

Renderer::Renderer() = default;

Renderer::~Renderer() {
  GLuint arrays[] = {emptyVao_, billboardVao_, skyVao_, sunVao_};
  for (GLuint a : arrays)
    if (a) glDeleteVertexArrays(1, &a);
  GLuint buffers[] = {instanceVbo_, billboardVbo_, billboardIbo_, skyVbo_, skyIbo_, sunVbo_, sunIbo_};
  for (GLuint b : buffers)
    if (b) glDeleteBuffers(1, &b);
}

bool Renderer::Init(std::string& error) {
  if (!meshProgram_.Build(kMeshVertex, (std::string("#define TEXTURED\n") + kMeshFragment).c_str(), error)) return false;
  if (!plainMeshProgram_.Build(kMeshVertex, kMeshFragment, error)) return false;
  if (!skyProgram_.Build(kSkyVertex, kSkyFragment, error)) return false;
  if (!billboardProgram_.Build(kBillboardVertex, kBillboardFragment, error)) return false;
  textures_.Create();
  glGenVertexArrays(1, &emptyVao_);
  glGenBuffers(1, &instanceVbo_);
  glGenVertexArrays(1, &billboardVao_);
  glGenBuffers(1, &billboardVbo_);
  glGenBuffers(1, &billboardIbo_);
  glBindVertexArray(billboardVao_);
  glBindBuffer(GL_ARRAY_BUFFER, billboardVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, billboardIbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BillboardVertex), reinterpret_cast<void*>(offsetof(BillboardVertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(BillboardVertex), reinterpret_cast<void*>(offsetof(BillboardVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(BillboardVertex), reinterpret_cast<void*>(offsetof(BillboardVertex, color)));
  glBindVertexArray(0);
  CreateSkyDome();
  return true;
}

void Renderer::CreateSkyDome() {
  static const float kRings[] = {-90, -40, -20, -9.6f, -6, -3, -1.5f, 0, 1.5f, 3, 5, 7, 9.2f, 12, 16, 22, 30, 40, 52, 65, 78, 90};
  constexpr int kSegments = 48;
  constexpr int kRingCount = static_cast<int>(sizeof kRings / sizeof kRings[0]);
  std::vector<float> dirs;
  for (float e : kRings) {
    float c = std::cos(e * kRadians), y = std::sin(e * kRadians);
    for (int k = 0; k <= kSegments; ++k) {
      float a = 2 * 3.14159265358979f * static_cast<float>(k) / kSegments;
      dirs.insert(dirs.end(), {c * std::cos(a), y, c * std::sin(a)});
    }
  }
  std::vector<uint32_t> idx;
  for (int r = 0; r + 1 < kRingCount; ++r)
    for (int k = 0; k < kSegments; ++k) {
      uint32_t a = static_cast<uint32_t>(r * (kSegments + 1) + k), b = a + kSegments + 1;
      idx.insert(idx.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  skyIndexCount_ = static_cast<GLsizei>(idx.size());
  glGenVertexArrays(1, &skyVao_);
  glGenBuffers(1, &skyVbo_);
  glGenBuffers(1, &skyIbo_);
  glBindVertexArray(skyVao_);
  glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dirs.size() * sizeof(float)), dirs.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyIbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
  // The disc: a centre and rings out to where its glow is below half a level in 255.
  std::vector<uint32_t> disc;
  for (int r = 0; r < kSunRings; ++r)
    for (int k = 0; k < kSunSegments; ++k) {
      uint32_t a = r == 0 ? 0 : static_cast<uint32_t>(1 + (r - 1) * kSunSegments + k);
      uint32_t b = static_cast<uint32_t>(1 + r * kSunSegments + k), c = static_cast<uint32_t>(1 + r * kSunSegments + (k + 1) % kSunSegments);
      uint32_t d = r == 0 ? 0 : static_cast<uint32_t>(1 + (r - 1) * kSunSegments + (k + 1) % kSunSegments);
      disc.insert(disc.end(), {a, b, c});
      if (r > 0) disc.insert(disc.end(), {a, c, d});
    }
  sunIndexCount_ = static_cast<GLsizei>(disc.size());
  glGenVertexArrays(1, &sunVao_);
  glGenBuffers(1, &sunVbo_);
  glGenBuffers(1, &sunIbo_);
  glBindVertexArray(sunVao_);
  glBindBuffer(GL_ARRAY_BUFFER, sunVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>((1 + kSunRings * kSunSegments) * 4 * sizeof(float)), nullptr,
               GL_DYNAMIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, sunIbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(disc.size() * sizeof(uint32_t)), disc.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glBindVertexArray(0);
}

// The glow falls off as the cosine to the sun to the 900th power, sampled on rings that crowd
// the centre where it changes fastest; between them the colour is interpolated.
void Renderer::UpdateSunDisc() {
  static const float kRingDegrees[kSunRings] = {0.4f, 0.8f, 1.2f, 1.6f, 2.0f, 2.4f, 2.9f, 3.5f, 4.2f, 5.0f, 6.0f, 7.2f};
  Vec3 s = light_.sunToward;
  if (sunBuiltFor_.x == s.x && sunBuiltFor_.y == s.y && sunBuiltFor_.z == s.z) return;
  sunBuiltFor_ = s;
  Vec3 u = Normalize(Cross(s, std::fabs(s.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0}));
  Vec3 w = Cross(s, u);
  std::vector<float> v = {s.x, s.y, s.z, 1.f};
  for (float deg : kRingDegrees) {
    float t = deg * kRadians, glow = std::pow(std::cos(t), 900.f);
    if (&deg == &kRingDegrees[kSunRings - 1]) glow = 0;  // the edge meets the dome exactly
    for (int k = 0; k < kSunSegments; ++k) {
      float a = 2 * 3.14159265358979f * static_cast<float>(k) / kSunSegments;
      Vec3 d = Normalize(s * std::cos(t) + (u * std::cos(a) + w * std::sin(a)) * std::sin(t));
      v.insert(v.end(), {d.x, d.y, d.z, glow});
    }
  }
  glBindBuffer(GL_ARRAY_BUFFER, sunVbo_);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data());
}

// What the dome shows in one direction, without the sun's disc: an orthographic view looks
// the same way from every pixel, so it clears to this.
Color Renderer::SkyColor(Vec3 d) const {
  // Repeats the dome branch of kSkyVertex on the CPU, term by term, so a change to either must be
  // made in both or orthographic and perspective views will show different skies.
  float y = Clamp(d.y, -1, 1);
  Color c = y >= 0 ? LerpColor(light_.horizon, light_.skyTop, std::pow(y, 0.55f))
                   : LerpColor(light_.horizon, light_.ground, Clamp01(-y * 6));
  float s = std::pow(std::fmax(Dot(d, light_.sunToward), 0.f), 12.f) * 0.16f;
  c = {c.r + light_.sun.r * s, c.g + light_.sun.g * s, c.b + light_.sun.b * s, 1};
  // The shader's smoothstep(0, 0.16, |y|) written out. With fog on, y = 0 gives pure fog colour, y
  // = 0.08 gives t = 0.5 and an even mix, and from 0.16 up the sky is clear.
  float t = Clamp01(std::fabs(y) / 0.16f);
  float clearSky = 1 - (light_.fogOn ? 1 - t * t * (3 - 2 * t) : 0);
  return LerpColor(light_.fog, c, clearSky);
}

// [3] Gathering the scene.

void Renderer::Collect(const std::vector<std::unique_ptr<SceneObject>>& roots) {
  // The lists hold raw pointers to components and meshes, so they hold good only while the scene
  // stays as it was when walked. They are refilled for every frame and must not be used between
  // frames.
  items_.clear();
  nodes_.clear();
  casters_.clear();
  emitters_.clear();
  cameras_.clear();
  sceneLighting_ = nullptr;
  Mat4 identity;
  for (auto& r : roots) Walk(*r, identity, -1);
  // Cameras of lower depth draw first and so lie underneath. The sort is stable, so equal depths
  // keep their order in the tree, and DropHiddenCameras depends on this order to know which camera
  // paints later.
  std::stable_sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

// Records an object and everything below it, parents before children, and returns the lowest world
// height of any mesh in that subtree, or kInf if it has none. An inactive object ends the walk for
// its whole subtree; a disabled component is passed over on its own.
float Renderer::Walk(SceneObject& o, const Mat4& parent, int parentNode) {
  if (!o.activeInHierarchy()) return kInf;
  const Transform& t = o.transform();
  Mat4 world = parent * Mat4::TRS(t.localPosition(), t.localRotation(), t.localScale());
  // Kept as an index, not a reference: walking the children appends to nodes_ and may move its
  // storage. The node is added before its children so they can name it as parent, and its height
  // is filled in once they have returned.
  int self = static_cast<int>(nodes_.size());
  nodes_.push_back({parentNode, kInf, false, false});
  float minY = kInf;
  for (auto& c : o.components()) {
    Component* comp = c.get();
    if (!comp->enabled()) continue;
    if (auto* mr = dynamic_cast<MeshRenderer*>(comp)) {
      const GpuMesh* g = meshes_.Get(*mr);
      if (!g) continue;
      Vec3 ext = g->bounds.extents();
      Vec3 c0 = world.Column(0), c1 = world.Column(1), c2 = world.Column(2);
      // The bounding radius grows by the longest axis, which errs towards drawing. A unit box
      // scaled 2, 1, 1 gets 0.866 * 2 = 1.73, though its real half diagonal is 1.22.
      float scale = std::fmax(Length(c0), std::fmax(Length(c1), Length(c2)));
      Item it{g, world, mr->color, mr->unlit, world.TransformPoint(g->bounds.center()), Length(ext) * scale, scale, self,
              SurfaceTextureNamed(mr->texture), mr->textureLocal, mr->textureScale, mr->textureOffset};
      // Either the renderer's texture name or texture numbers in the mesh itself call for the
      // program that fetches; the flag also keeps the two kinds in separate draw groups.
      it.textured = it.texture != SurfaceTexture::None || g->textured;
      // Half the height of the turned box, from how far each of its axes reaches up or down. A
      // unit box rolled by 45 degrees gives 0.354 + 0.354 = 0.707, where its unturned half height
      // is 0.5.
      float halfY = std::fabs(ext.x * c0.y) + std::fabs(ext.y * c1.y) + std::fabs(ext.z * c2.y);
      minY = std::fmin(minY, it.center.y - halfY);
      nodes_[self].hasRenderer = true;
      // The size before the push is the index the item is about to get, so this line must stay
      // ahead of the push below.
      if (mr->castShadow) casters_.push_back({static_cast<int>(items_.size())});
      items_.push_back(it);
    } else if (auto* cam = dynamic_cast<Camera*>(comp)) {
      cameras_.push_back(cam);
    } else if (auto* pe = dynamic_cast<ParticleEmitter*>(comp)) {
      // Only position and rotation are kept, so an object's scale does not stretch the particles
      // it simulates in local space.
      if (!pe->particles().empty()) emitters_.push_back({pe, world.TransformPoint({}), t.rotation()});
    } else if (auto* sl = dynamic_cast<SceneLighting*>(comp)) {
      // The first enabled lighting met in tree order wins; any later one is ignored.
      if (!sceneLighting_) sceneLighting_ = sl;
    }
  }
  bool below = false;
  for (auto& ch : o.children()) {
    float y = Walk(*ch, world, self);
    // A subtree without meshes returns kInf, which fails this test, so the flag means that some
    // mesh exists below this object, not merely that it has children. DrawShadows uses it to tell
    // a lone body from a whole car.
    if (y < kInf) below = true;
    minY = std::fmin(minY, y);
  }
  nodes_[self].minY = minY;
  nodes_[self].hasDescendantRenderer = below;
  return minY;
}

// Gets the meshes of active objects ahead of their first frame, using the same active and enabled
// tests as Walk. A mesh switched on later is fetched when Walk first meets it. Needs the GL
// context, as Render does.
void Renderer::Prepare(const std::vector<std::unique_ptr<SceneObject>>& roots) {
  for (auto& r : roots) Upload(*r);
}

// What Walk would upload, without placing anything.
void Renderer::Upload(SceneObject& o) {
  if (!o.activeInHierarchy()) return;
  for (auto& c : o.components())
    if (auto* mr = dynamic_cast<MeshRenderer*>(c.get()); mr && mr->enabled()) meshes_.Get(*mr);
  for (auto& ch : o.children()) Upload(*ch);
}

// Turns the scene's lighting, or the default when it has none, into the values every pass reads
// from light_. It must follow Collect, which finds sceneLighting_, and come before any camera is
// drawn.
void Renderer::ChooseLighting() {
  if (!defaultLighting_) defaultLighting_ = std::make_unique<SceneLighting>();  // a clear midday
  const SceneLighting& s = sceneLighting_ ? *sceneLighting_ : *defaultLighting_;
  Lighting& l = light_;
  // The scene stores the way the light travels, while the shaders want the way to the sun, hence
  // the sign. A zero direction has nothing to normalise, so the sun is then put straight overhead.
  l.sunToward = Normalize(-s.sunDirection);
  if (Length(l.sunToward) == 0) l.sunToward = {0, 1, 0};
  l.sun = {s.sunColor.r * s.sunIntensity, s.sunColor.g * s.sunIntensity, s.sunColor.b * s.sunIntensity, 1};
  l.skyAmbient = s.ambientColor;
  l.groundAmbient = {s.ambientColor.r * 0.55f, s.ambientColor.g * 0.5f, s.ambientColor.b * 0.45f, 1};
  l.skyTop = s.skyTopColor;
  l.horizon = s.skyHorizonColor;
  l.ground = s.groundColor;
  l.fog = s.fogColor;
  l.fogOn = s.fog;
  float dd = QualityProfileFor(Quality::level()).drawDistance;
  // A start of 0 or less is taken from the draw distance: at 360 m fog runs from 108 to 342 m. An
  // end not beyond the start is replaced too, at least 1 m past it: a start of 400 with no end
  // gives 401, so the derived span never reaches zero.
  l.fogStart = s.fogStart > 0 ? s.fogStart : dd * 0.3f;
  l.fogEnd = s.fogEnd > l.fogStart ? s.fogEnd : std::fmax(l.fogStart + 1, dd * 0.95f);
}

// [4] Frame.

void Renderer::Render(const std::vector<std::unique_ptr<SceneObject>>& roots, int width, int height) {
  stats_ = {};
  Collect(roots);
  ChooseLighting();
  stats_.items = static_cast<int>(items_.size());
  drawnFlags_.assign(items_.size(), 0);
  glViewport(0, 0, width, height);
  if (cameras_.empty()) {
    // A menu without a 3D view still gets a calm backdrop rather than undefined pixels.
    glClearColor(0.08f, 0.1f, 0.15f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  DropHiddenCameras(width, height);
  for (const Camera* cam : cameras_) DrawCamera(*cam, width, height);
  // The flags are 0 or 1 an item, whichever cameras drew it, so an item seen by two cameras counts
  // once.
  for (char f : drawnFlags_) stats_.drawn += f;
  stats_.cameras = static_cast<int>(cameras_.size());
  // Comes after the last draw, because items_ holds pointers to meshes obtained from this cache.
  meshes_.Sweep();
  // Leaves plain state for whatever draws next. The depth mask goes back on because glClear obeys
  // it and would otherwise leave the depth buffer untouched.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glViewport(0, 0, width, height);
}

// Viewports are fractions measured from the top of the window. Edges are rounded rather than
// sizes, so neighbours that share an edge share its pixel: 0.5 of 721 rows is row 361 for both,
// giving 361 and 360 rows with no gap or overlap.
Renderer::PixelRect Renderer::RectOf(const Camera& cam, int w, int h) {
  PixelRect r;
  r.x0 = static_cast<int>(std::lround(Clamp01(cam.viewportMin.x) * w));
  r.x1 = static_cast<int>(std::lround(Clamp01(cam.viewportMax.x) * w));
  r.yTop = static_cast<int>(std::lround(Clamp01(cam.viewportMin.y) * h));
  r.yBottom = static_cast<int>(std::lround(Clamp01(cam.viewportMax.y) * h));
  return r;
}

void Renderer::DropHiddenCameras(int w, int h) {
  // A camera whose rectangle a later one paints whole (a sky or colour clear writes every
  // pixel) is not drawn: a race's intro camera covers the drive camera for its first seconds,
  // and drawing both doubled those frames.
  auto covers = [](const PixelRect& a, const PixelRect& b) {
    return a.x0 <= b.x0 && a.x1 >= b.x1 && a.yTop <= b.yTop && a.yBottom >= b.yBottom;
  };
  size_t kept = 0;
  for (size_t i = 0; i < cameras_.size(); ++i) {
    PixelRect mine = RectOf(*cameras_[i], w, h);
    bool hidden = false;
    for (size_t j = i + 1; j < cameras_.size() && !hidden; ++j) {
      // An empty flag counts as sky, as it does in DrawCamera; the two tests must agree. One later
      // camera has to cover the rectangle alone: two halves side by side do not hide what lies
      // under them.
      const std::string& clear = cameras_[j]->clearFlags;
      hidden = (clear == "sky" || clear == "color" || clear.empty()) && covers(RectOf(*cameras_[j], w, h), mine);
    }
    // Compacts in place. kept never passes i, so the later cameras the inner loop looks at have
    // not been overwritten.
    if (!hidden) cameras_[kept++] = cameras_[i];
  }
  cameras_.resize(kept);
}

void Renderer::DrawCamera(const Camera& cam, int w, int h) {
  PixelRect r = RectOf(cam, w, h);
  int x0 = r.x0, yBottom = r.yBottom;
  int vw = r.x1 - r.x0, vh = r.yBottom - r.yTop;
  // Also keeps MakeView from dividing by a height of zero.
  if (vw <= 0 || vh <= 0) return;
  // GL counts rows from the bottom: the upper half of a 720-row window has yBottom = 360 and so
  // starts at row 360.
  glViewport(x0, h - yBottom, vw, vh);
  glScissor(x0, h - yBottom, vw, vh);
  // glClear ignores the viewport, so without the scissor one camera's clear would wipe the rest of
  // the window, such as the other half of a split screen.
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  const std::string& clear = cam.clearFlags;
  if (clear == "color") {
    glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  View v = MakeView(cam, vw, vh);
  bool sky = clear == "sky" || clear.empty();
  if (sky && v.orthographic) {
    Color c = SkyColor(v.forward);
    glClearColor(c.r, c.g, c.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (clear == "depth" || sky) {
    // Under a perspective sky the colour is left alone, since the dome later paints every pixel no
    // mesh covered. Flags other than the ones tested here clear nothing.
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  DrawMeshes(v);
  if (flushEarly_) glFlush();  // the meshes are rasterised while the rest is binned
  // After the meshes, so the depth test skips every pixel they already cover.
  if (sky && !v.orthographic) DrawSky(v);
  // Shadows and particles blend with the colours already there and write no depth, so they need
  // the meshes and the sky finished first.
  if (QualityProfileFor(Quality::level()).shadows) DrawShadows(v);
  DrawParticles(v);
  glDisable(GL_SCISSOR_TEST);
}

Renderer::View Renderer::MakeView(const Camera& cam, int width, int height) const {
  float aspect = static_cast<float>(width) / static_cast<float>(height);
  View v;
  v.eye = cam.transform().position();
  Quat q = cam.transform().rotation();
  v.right = q * Vec3{1, 0, 0};
  v.up = q * Vec3{0, 1, 0};
  v.forward = q * Vec3{0, 0, 1};
  v.orthographic = cam.orthographic;
  v.drawDistance = QualityProfileFor(Quality::level()).drawDistance;
  float znear = std::fmax(0.01f, cam.nearClip);
  float zfar = std::fmax(znear + 0.1f, cam.orthographic ? cam.farClip : std::fmin(cam.farClip, v.drawDistance * 1.05f));
  v.view = Mat4::View(v.eye, q);
  v.proj = cam.orthographic
               ? Mat4::Orthographic(cam.orthographicSize * aspect, cam.orthographicSize, znear, zfar)
               : Mat4::Perspective(Clamp(cam.drawnFieldOfView(), 1, 179) * kRadians, aspect, znear, zfar);
  v.viewProj = v.proj * v.view;
  // Pixels a metre spans at one metre, against a 720-line view of 60 degrees: where a mesh's
  // far copy starts scales with it, so a bigger window keeps its detail as far out on screen.
  constexpr float kReferencePixels = 360.f * 1.7320508f;
  v.farScale = cam.orthographic ? kInf : v.proj.at(1, 1) * static_cast<float>(height) * 0.5f / kReferencePixels;
  const Mat4& m = v.viewProj;
  // Frustum planes straight from the combined matrix (Gribb and Hartmann).
  for (int p = 0; p < 6; ++p) {
    int row = p / 2;
    float sign = p % 2 ? -1.f : 1.f;
    float* pl = v.planes[p];
    for (int c = 0; c < 4; ++c) pl[c] = m.at(3, c) + sign * m.at(row, c);
    float len = std::sqrt(pl[0] * pl[0] + pl[1] * pl[1] + pl[2] * pl[2]);
    if (len > 0)
      for (int c = 0; c < 4; ++c) pl[c] /= len;
  }
  return v;
}

bool Renderer::Visible(const View& v, const Item& it) const {
  // Measured to the near side of the sphere, so a large mesh stays while any part may be in reach:
  // at a draw distance of 180, a ground of radius 700 centred 500 m away is kept.
  if (!v.orthographic && Distance(it.center, v.eye) - it.radius > v.drawDistance) return false;
  return InFrustum(v, it.center, it.radius);
}

// A sphere is rejected only when wholly behind one plane. One just outside a corner of the view
// may still pass, which costs a draw but never loses a visible mesh.
bool Renderer::InFrustum(const View& v, Vec3 c, float r) {
  for (const auto& pl : v.planes)
    if (pl[0] * c.x + pl[1] * c.y + pl[2] * c.z + pl[3] < -r) return false;
  return true;
}

void Renderer::SetCommonUniforms(const View& v, GLuint prog) {
  glUniformMatrix4fv(glGetUniformLocation(prog, "uViewProj"), 1, GL_FALSE, v.viewProj.m);
  Uniform3(prog, "uEye", v.eye);
  Uniform3(prog, "uForward", v.forward);
  Uniform3(prog, "uFogColor", RGB(light_.fog));
  float span = light_.fogEnd - light_.fogStart;
  // Passed as a start and a rate, so the shader only subtracts and multiplies. From 108 to 342 m
  // the rate is 1/234, and a depth of 225 gives half fog. A rate of 0 turns fog off.
  glUniform2f(glGetUniformLocation(prog, "uFog"), light_.fogStart, light_.fogOn && span > 0 ? 1.f / span : 0.f);
}

// [5] Passes.

void Renderer::DrawSky(const View& v) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  // Directions only: the sky sits at infinity, so the eye's position is taken out.
  Mat4 rotOnly = v.view;
  rotOnly.m[12] = rotOnly.m[13] = rotOnly.m[14] = 0;
  Mat4 vp = v.proj * rotOnly;
  skyProgram_.Use();
  GLuint p = skyProgram_.id();
  glUniformMatrix4fv(glGetUniformLocation(p, "uViewProjRot"), 1, GL_FALSE, vp.m);
  Uniform3(p, "uTop", RGB(light_.skyTop));
  Uniform3(p, "uHorizon", RGB(light_.horizon));
  Uniform3(p, "uGround", RGB(light_.ground));
  Uniform3(p, "uSunToward", light_.sunToward);
  Uniform3(p, "uSunColor", RGB(light_.sun));
  Uniform3(p, "uFogColor", RGB(light_.fog));
  glUniform1f(glGetUniformLocation(p, "uFogOn"), light_.fogOn ? 1.f : 0.f);
  glBindVertexArray(skyVao_);
  glDrawElements(GL_TRIANGLES, skyIndexCount_, GL_UNSIGNED_INT, nullptr);
  ++stats_.drawCalls;
  // The disc over it, in the same state, so the later fan wins where both reach a pixel. Drawn
  // even when behind the view, where clipping drops it for nothing.
  UpdateSunDisc();
  glBindVertexArray(sunVao_);
  glDrawElements(GL_TRIANGLES, sunIndexCount_, GL_UNSIGNED_INT, nullptr);
  ++stats_.drawCalls;
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

void Renderer::DrawMeshes(const View& v) {
  size_t opaque = SortVisible(v);
  if (visible_.empty()) return;
  UploadInstances();
  BeginMeshPass(v);
  DrawOpaqueGroups(v, opaque);
  if (opaque < visible_.size()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // One draw an instance, since neighbours in far-to-near order may have different meshes. Depth
    // is tested but not written, so opaque meshes still hide these while they do not cut holes in
    // each other.
    for (size_t k = opaque; k < visible_.size(); ++k) DrawInstances(v, k, 1);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

// Visible items, opaque ones first grouped by mesh and program, then see-through ones far to near.
size_t Renderer::SortVisible(const View& v) {
  visible_.clear();
  for (int i = 0; i < static_cast<int>(items_.size()); ++i)
    if (Visible(v, items_[i])) visible_.push_back(i);
  auto split = std::stable_partition(visible_.begin(), visible_.end(), [this](int i) { return items_[i].color.a >= 0.999f; });
  std::stable_sort(visible_.begin(), split, [this](int a, int b) {
    const Item &x = items_[a], &y = items_[b];
    // Comparing mesh addresses gives no meaningful order, but it puts equal meshes side by side,
    // which is what lets DrawOpaqueGroups join them into one instanced draw.
    return x.mesh != y.mesh ? x.mesh < y.mesh : x.textured < y.textured;
  });
  std::sort(split, visible_.end(), [&](int a, int b) {
    return Distance(items_[a].center, v.eye) > Distance(items_[b].center, v.eye);
  });
  return static_cast<size_t>(split - visible_.begin());
}

void Renderer::UploadInstances() {
  instanceData_.resize(visible_.size() * kInstanceFloats);
  for (size_t k = 0; k < visible_.size(); ++k) {
    const Item& it = items_[visible_[k]];
    drawnFlags_[visible_[k]] = 1;
    float* d = &instanceData_[k * kInstanceFloats];
    std::copy(it.model.m, it.model.m + 16, d);
    float n[9];
    it.model.NormalMatrix(n);
    // The rows of the normal matrix fill three vec4; the spare w of each, floats 19, 23 and 27,
    // then carries the unlit flag, the texture number and the local-projection flag.
    for (int r = 0; r < 3; ++r) {
      d[16 + r * 4] = n[r * 3];
      d[17 + r * 4] = n[r * 3 + 1];
      d[18 + r * 4] = n[r * 3 + 2];
      d[19 + r * 4] = 0;
    }
    d[19] = it.unlit ? 1.f : 0.f;
    // The shader subtracts 1: number 0 becomes layer -1, which skips the fetch, and number 1
    // becomes layer 0.
    d[23] = static_cast<float>(it.texture);
    d[27] = it.textureLocal ? 1.f : 0.f;
    d[28] = it.color.r;
    d[29] = it.color.g;
    d[30] = it.color.b;
    d[31] = it.color.a;
    d[32] = it.textureScale.x;
    d[33] = it.textureScale.y;
    d[34] = it.textureOffset.x;
    d[35] = it.textureOffset.y;
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)), instanceData_.data(), GL_STREAM_DRAW);
}

void Renderer::BeginMeshPass(const View& v) {
  // Uniforms belong to a program, so both need the full set. The textured program comes second on
  // purpose: it is then the one in use, as meshProgramInUse_ records and the uTextures call below
  // requires.
  for (GlProgram* prog : {&plainMeshProgram_, &meshProgram_}) {
    prog->Use();
    GLuint p = prog->id();
    SetCommonUniforms(v, p);
    Uniform3(p, "uSunToward", light_.sunToward);
    Uniform3(p, "uSunColor", RGB(light_.sun));
    Uniform3(p, "uSkyAmbient", RGB(light_.skyAmbient));
    Uniform3(p, "uGroundAmbient", RGB(light_.groundAmbient));
  }
  meshProgramInUse_ = &meshProgram_;
  textures_.Bind(0);
  glUniform1i(glGetUniformLocation(meshProgram_.id(), "uTextures"), 0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glFrontFace(GL_CW);  // the view mirrors our left-handed world into GL's right-handed eye space
  glCullFace(GL_BACK);
}

// Skips a switch to the program already in use. The record holds only within a mesh pass, since
// the sky and billboard passes change the program without updating it; BeginMeshPass sets it
// afresh.
void Renderer::UseMeshProgram(bool textured) {
  const GlProgram* want = textured ? &meshProgram_ : &plainMeshProgram_;
  if (want == meshProgramInUse_) return;
  want->Use();
  meshProgramInUse_ = want;
}

void Renderer::SetInstanceAttributes(size_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // Instancing starts at row 0 of the pointers, so a later group is reached by moving them: for
  // first = 2 the base is 2 * 36 * 4 = 288 bytes. The pointers are stored in the bound vertex
  // array, so the mesh's own must be bound before this call.
  size_t base = first * kInstanceFloats * sizeof(float);
  for (GLuint a = 0; a < MeshCache::kInstanceAttributes; ++a)
    glVertexAttribPointer(MeshCache::kFirstInstanceAttribute + a, 4, GL_FLOAT, GL_FALSE, kInstanceFloats * sizeof(float),
                          reinterpret_cast<void*>(base + a * 4 * sizeof(float)));
}

void Renderer::DrawInstances(const View& v, size_t first, size_t count) {
  const Item& head = items_[visible_[first]];
  // The first item speaks for the whole range, so all count entries must share its mesh and
  // textured flag, as the groups guarantee and a count of 1 does trivially.
  UseMeshProgram(head.textured);
  const GpuMesh* g = head.mesh;
  glBindVertexArray(g->vao);
  if (g->cull) glEnable(GL_CULL_FACE);
  else glDisable(GL_CULL_FACE);
  if (!g->pieces.empty()) return DrawPieces(v, first, count);
  SetInstanceAttributes(first);
  glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
  ++stats_.drawCalls;
  stats_.meshTriangles += g->indexCount / 3 * static_cast<int>(count);
}

// Only the pieces in view, one draw for each unbroken run of them at one level of detail. The
// frustum alone decides what is seen, not the draw distance: its far plane already ends the view
// where the distance says, and a piece cut by it must still show its near part.
void Renderer::DrawPieces(const View& v, size_t first, size_t count) {
  for (size_t k = first; k < first + count; ++k) {
    const Item& it = items_[visible_[k]];
    const std::vector<MeshPiece>& pieces = it.mesh->pieces;
    SetInstanceAttributes(k);
    // 0 out of view, 1 near, 2 far
    auto level = [&](size_t i) {
      Vec3 c = it.model.TransformPoint(pieces[i].center);
      float r = pieces[i].radius * it.scale;
      if (!InFrustum(v, c, r)) return 0;
      // With farFrom 100 and farScale 2, a piece of radius 20 changes to its far copy beyond 220
      // m. A piece without far indices stays near at any distance.
      return pieces[i].farIndexCount > 0 && Distance(c, v.eye) - r > it.mesh->farFrom * v.farScale ? 2 : 1;
    };
    // The level that ends one run is carried over as the start of the next, so no piece is tested
    // twice. Levels 1, 1, 0, 2 give a near draw of pieces 0 and 1, skip piece 2 and give a far
    // draw of piece 3.
    int at = level(0);
    for (size_t a = 0; a < pieces.size();) {
      if (!at) {
        at = ++a < pieces.size() ? level(a) : 0;
        continue;
      }
      size_t b = a + 1;
      int next = 0;
      while (b < pieces.size() && (next = level(b)) == at) ++b;
      // A run that reaches the last piece leaves next at its own level, with no piece after it to
      // carry that to.
      if (b == pieces.size()) next = 0;
      bool far = at == 2;
      GLsizei from = far ? pieces[a].farFirstIndex : pieces[a].firstIndex;
      // One draw spans from the first piece's start to the last one's end, so the near ranges of
      // successive pieces must follow each other in the index buffer, and so must their far
      // ranges.
      GLsizei to = far ? pieces[b - 1].farFirstIndex + pieces[b - 1].farIndexCount
                       : pieces[b - 1].firstIndex + pieces[b - 1].indexCount;
      glDrawElementsInstanced(GL_TRIANGLES, to - from, GL_UNSIGNED_INT,
                              reinterpret_cast<void*>(static_cast<size_t>(from) * sizeof(uint32_t)), 1);
      ++stats_.drawCalls;
      stats_.meshTriangles += (to - from) / 3;
      a = b;
      at = next;
    }
  }
}

// Near groups first, the ground last: the depth test then rejects what lies under the road
// and the cars instead of shading it twice.
void Renderer::DrawOpaqueGroups(const View& v, size_t opaque) {
  struct Group {
    size_t first, count;
    float key, radius;
  };
  std::vector<Group> groups;
  for (size_t a = 0; a < opaque;) {
    size_t b = a;
    float key = kInf, radius = 0;
    const Item& head = items_[visible_[a]];
    // Extends the group while mesh and program stay the same, which finds them all only because
    // SortVisible put them side by side.
    for (; b < opaque && items_[visible_[b]].mesh == head.mesh && items_[visible_[b]].textured == head.textured; ++b) {
      const Item& it = items_[visible_[b]];
      // The distance to the sphere's near side, 0 when the eye is inside it. Spheres over 300 m
      // all get the same huge key, so they sort behind the rest and the smaller radius goes first
      // among them.
      key = std::fmin(key, it.radius > 300 ? 1e9f : std::fmax(0.f, Distance(it.center, v.eye) - it.radius));
      radius = std::fmax(radius, it.radius);
    }
    groups.push_back({a, b - a, key, radius});
    a = b;
  }
  // Plain meshes before textured ones: one program change a frame, and the cars and curbs then
  // hide the road under them from the dearer program. Of the meshes that span the stage, the
  // largest (the ground) goes last, so the road above it hides it rather than painting over it.
  std::sort(groups.begin(), groups.end(), [this](const Group& x, const Group& y) {
    bool tx = items_[visible_[x.first]].textured, ty = items_[visible_[y.first]].textured;
    if (tx != ty) return ty;
    return x.key != y.key ? x.key < y.key : x.radius < y.radius;
  });
  for (const Group& g : groups) DrawInstances(v, g.first, g.count);
}

void Renderer::DrawShadows(const View& v) {
  std::vector<BillboardVertex> verts;
  for (const Caster& c : casters_) {
    const Item& it = items_[c.item];
    if (Distance(it.center, v.eye) > v.drawDistance * 0.6f) continue;
    const WalkNode& n = nodes_[it.node];
    // A car's body usually hangs beside its wheels under the car's root: its shadow belongs on
    // the ground under the whole car, so take the parent's lowest point when the body has
    // nothing below it, unless that is far lower (a group of props on a hillside).
    float ground = n.minY;
    // With the body's lowest point at 0.3 and the wheels' at 0, the root's node holds 0, and the
    // difference of 0.3 is under the 1.5 limit, so the shadow drops to 0.
    if (!n.hasDescendantRenderer && n.parent >= 0) {
      float up = nodes_[n.parent].minY;
      if (up < ground && ground - up < 1.5f) ground = up;
    }
    Vec3 ext = it.mesh->bounds.extents();
    Vec3 ax = it.model.Column(0), az = it.model.Column(2);
    // Flattened so the shadow lies level whatever the pitch or roll. An axis that pointed straight
    // up has no length left to divide by, and that caster is skipped.
    ax.y = az.y = 0;
    float lx = Length(ax), lz = Length(az);
    if (lx < 1e-5f || lz < 1e-5f) continue;
    // Wider than the mesh because the rim fades out: a half width of 0.9 m becomes 0.9 * 1.4 + 0.2
    // = 1.46 m.
    Vec3 rx = ax / lx * (ext.x * lx * 1.4f + 0.2f), rz = az / lz * (ext.z * lz * 1.25f + 0.2f);
    Vec3 centre{it.center.x, ground + 0.03f, it.center.z};
    const Vec3 corners[4] = {centre - rx - rz, centre + rx - rz, centre + rx + rz, centre - rx + rz};
    const float uv[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int k = 0; k < 4; ++k)
      verts.push_back({{corners[k].x, corners[k].y, corners[k].z}, {uv[k][0], uv[k][1]}, {0, 0, 0, 140}});
    ++stats_.shadows;
  }
  if (verts.empty()) return;
  glEnable(GL_POLYGON_OFFSET_FILL);
  // The negative offset pulls the quads towards the eye in depth. With the 3 cm lift it keeps them
  // from flickering against the ground, and it must go off again before the particles.
  glPolygonOffset(-2, -2);
  billboardProgram_.Use();
  glUniform1f(glGetUniformLocation(billboardProgram_.id(), "uHardness"), 0.45f);
  DrawBillboards(v, verts, false);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void Renderer::DrawParticles(const View& v) {
  std::vector<BillboardVertex> alpha, additive;
  for (const Emitter& e : emitters_) {
    bool local = e.emitter->simulatesInLocalSpace();
    for (const Particle& p : e.emitter->particles()) {
      // A life of zero counts as already over, which avoids the division and gives the particle
      // its end size and colour.
      float t = p.life > 0 ? Clamp01(p.age / p.life) : 1;
      float size = p.size0 + (p.size1 - p.size0) * t;
      Color c = LerpColor(p.color0, p.color1, t);
      Vec3 pos = local ? e.position + e.rotation * p.position : p.position;
      Vec3 vel = local ? e.rotation * p.velocity : p.velocity;
      Vec3 a, b;  // half extents of the quad
      if (p.stretch > 0 && Length(vel) > 1e-3f) {
        Vec3 dir = Normalize(vel);
        Vec3 side = Normalize(Cross(dir, v.eye - pos));
        // Stretched along its flight and turned about that line to face the eye. At speed 20,
        // stretch 0.05 and size 0.1, the half length is 20 * 0.05 * 0.5 + 0.1 = 0.6.
        a = dir * (Length(vel) * p.stretch * 0.5f + size);
        b = side * size;
      } else {
        a = v.right * size;
        b = v.up * size;
      }
      // Two lists because uAdditive is a uniform and so holds for a whole draw.
      auto& out = p.additive ? additive : alpha;
      unsigned char col[4] = {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
      const Vec3 corners[4] = {pos - a - b, pos + a - b, pos + a + b, pos - a + b};
      const float uv[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      for (int k = 0; k < 4; ++k)
        out.push_back({{corners[k].x, corners[k].y, corners[k].z}, {uv[k][0], uv[k][1]}, {col[0], col[1], col[2], col[3]}});
      ++stats_.particles;
    }
  }
  if (alpha.empty() && additive.empty()) return;
  billboardProgram_.Use();
  glUniform1f(glGetUniformLocation(billboardProgram_.id(), "uHardness"), 0.25f);
  if (!alpha.empty()) DrawBillboards(v, alpha, false);
  if (!additive.empty()) DrawBillboards(v, additive, true);
}

// Draws four vertices a quad in one call. The caller must have billboardProgram_ in use with
// uHardness set, since only the other uniforms are set here.
void Renderer::DrawBillboards(const View& v, const std::vector<BillboardVertex>& verts, bool additive) {
  size_t quads = verts.size() / 4;
  glBindVertexArray(billboardVao_);
  glBindBuffer(GL_ARRAY_BUFFER, billboardVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(BillboardVertex)), verts.data(), GL_STREAM_DRAW);
  // The index pattern depends only on the quad's number (quad 1 is 4, 5, 6, 4, 6, 7), so the
  // buffer is rebuilt only when more quads come than it has held, and later draws use its first
  // part.
  if (quads > billboardIndexCapacity_) {
    size_t cap = std::max<size_t>(quads, 1024);
    std::vector<uint32_t> idx;
    idx.reserve(cap * 6);
    for (uint32_t q = 0; q < cap; ++q)
      idx.insert(idx.end(), {q * 4, q * 4 + 1, q * 4 + 2, q * 4, q * 4 + 2, q * 4 + 3});
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, billboardIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(), GL_STATIC_DRAW);
    billboardIndexCapacity_ = cap;
  }
  GLuint p = billboardProgram_.id();
  SetCommonUniforms(v, p);
  glUniform1f(glGetUniformLocation(p, "uAdditive"), additive ? 1.f : 0.f);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // each blend state is one more resident llvmpipe shader
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
  ++stats_.drawCalls;
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

}  // namespace sr
