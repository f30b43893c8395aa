#include "engine/track/RoadMesh.h"

#include <cmath>

namespace sr {

namespace {

class MeshWriter {
 public:
  MeshWriter() : mesh_(std::make_shared<MeshData>()) {}

  // Quad a0-a1 (one edge, along the road) and b0-b1 (the other), facing towards facing.
  void Quad(Vec3 a0, Vec3 a1, Vec3 b0, Vec3 b1, Vec3 facing, Color c,
            SurfaceTexture texture = SurfaceTexture::None) {
    Vec3 n = Normalize(Cross(a1 - a0, b0 - a0));
    if (Dot(n, facing) < 0) {
      std::swap(a0, b0);
      std::swap(a1, b1);
      n = -n;
    }
    if (Length(n) == 0) n = Normalize(facing);
    uint32_t base = static_cast<uint32_t>(mesh_->positions.size());
    for (Vec3 p : {a0, a1, b0, b1}) {
      mesh_->positions.push_back(p);
      mesh_->normals.push_back(n);
      mesh_->colors.push_back(c);
      mesh_->textures.push_back(texture);
    }
    mesh_->indices.insert(mesh_->indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
  }
  void Section() { mesh_->sections.push_back(static_cast<uint32_t>(mesh_->indices.size())); }
  std::shared_ptr<MeshData> Take() {
    mesh_->version++;
    // The mesh lives as long as the stage: it keeps what it holds, not what growing left over.
    mesh_->positions.shrink_to_fit();
    mesh_->normals.shrink_to_fit();
    mesh_->colors.shrink_to_fit();
    mesh_->textures.shrink_to_fit();
    mesh_->indices.shrink_to_fit();
    mesh_->sections.shrink_to_fit();
    return std::move(mesh_);
  }

 private:
  std::shared_ptr<MeshData> mesh_;
};

// A point of the cross-section: lateral metres along the banked right, lifted along the up.
Vec3 Across(const RoadSample& s, float lateral, float lift = 0) {
  return s.position + s.right * lateral + s.up * lift;
}

Vec3 Flat(Vec3 v) { return Normalize(Vec3{v.x, 0, v.z}); }

int Intervals(const RoadPath& p) {
  int n = static_cast<int>(p.samples().size());
  return p.closed() ? n : n - 1;
}

const RoadSample& Sample(const RoadPath& p, int i) {
  return p.samples()[i % p.samples().size()];
}

// Far away the road is drawn from every kFarStep-th cross-section, its kerb bands kept. Sections
// hold a whole number of far steps, so both copies meet their neighbours at the same
// cross-sections and no crack opens between them.
constexpr int kFarStep = 4;
constexpr int kSectionIntervals = 4 * kFarStep;

// Calls quad(a, b, i, n) for each stretch between cross-sections `step` apart (from sample i, n
// intervals long), marking the sections; wall(first) adds what stands at an open road's ends.
template <typename Quad, typename Wall>
std::shared_ptr<MeshData> WriteSections(const RoadPath& path, int step, MeshWriter& w, Quad quad, Wall wall) {
  int intervals = Intervals(path);
  for (int s = 0; s < intervals; s += kSectionIntervals) {
    w.Section();
    if (s == 0) wall(true);
    int end = std::min(intervals, s + kSectionIntervals);
    for (int i = s; i < end; i += step) {
      int n = std::min(step, end - i);
      quad(Sample(path, i), Sample(path, i + n), i, n);
    }
    if (end == intervals) wall(false);
  }
  return w.Take();
}

// Both copies of a long mesh: the near one as drawn (and maybe collided with) and the far one,
// which only the renderer reads.
template <typename Build>
std::shared_ptr<MeshData> WithFarCopy(Build build, const RoadStyle& st) {
  std::shared_ptr<MeshData> near = build(1);
  near->far = build(kFarStep);
  near->far->readable = false;
  near->farFrom = st.farFrom;
  return near;
}

Color KerbAt(const RoadSample& s, const RoadStyle& st) {
  int band = static_cast<int>(std::floor(s.distance / std::max(0.5f, st.kerbStripe)));
  return band % 2 ? st.kerb2 : st.kerb;
}

// One side (sign -1 left, +1 right) of the surface between two cross-sections, samples i to
// i + n of the path: the kerb keeps one band of colour for each of them.
void SurfaceSide(MeshWriter& w, const RoadPath& path, const RoadSample& a, const RoadSample& b, int i, int n,
                 float sign, const RoadStyle& st) {
  float ha = a.width * 0.5f, hb = b.width * 0.5f;
  Vec3 in0 = Across(a, sign * ha, 0), in1 = Across(b, sign * hb, 0);
  Vec3 out0 = Across(a, sign * (ha + st.kerbWidth), st.kerbRaise), out1 = Across(b, sign * (hb + st.kerbWidth), st.kerbRaise);
  // The ends exactly, so the kerb meets the road and verge quads without a rounding gap.
  auto along = [n](Vec3 p, Vec3 q, int k) { return k == 0 ? p : k == n ? q : Lerp(p, q, static_cast<float>(k) / n); };
  for (int j = 0; j < n; ++j)
    w.Quad(along(in0, in1, j), along(in0, in1, j + 1), along(out0, out1, j), along(out0, out1, j + 1), a.up,
           KerbAt(Sample(path, i + j), st));
  float ka = ha + st.kerbWidth, kb = hb + st.kerbWidth;
  float oa = RoadOuterEdge(a, st), ob = RoadOuterEdge(b, st);
  Vec3 va = Across(a, sign * oa, st.kerbRaise), vb = Across(b, sign * ob, st.kerbRaise);
  w.Quad(Across(a, sign * ka, st.kerbRaise), Across(b, sign * kb, st.kerbRaise), va, vb, a.up, st.verge,
         st.vergeTexture);
  // Embankment: outwards and down to the ground, never steeper than the slope allows.
  Vec3 outA = Flat(a.right) * sign, outB = Flat(b.right) * sign;
  float dropA = std::max(0.1f, va.y - st.groundY), dropB = std::max(0.1f, vb.y - st.groundY);
  Vec3 ga = va + outA * (dropA * st.embankmentSlope) + Vec3{0, -dropA, 0};
  Vec3 gb = vb + outB * (dropB * st.embankmentSlope) + Vec3{0, -dropB, 0};
  w.Quad(va, vb, ga, gb, Vec3::Up() + outA, st.verge, st.vergeTexture);
}

void BarrierSide(MeshWriter& w, const RoadSample& a, const RoadSample& b, float sign,
                 const RoadStyle& st) {
  float oa = RoadOuterEdge(a, st), ob = RoadOuterEdge(b, st);
  float t = st.barrierThickness;
  Vec3 up{0, st.barrierHeight, 0};
  Vec3 ia = Across(a, sign * oa, st.kerbRaise), ib = Across(b, sign * ob, st.kerbRaise);
  Vec3 xa = ia + Flat(a.right) * (sign * t), xb = ib + Flat(b.right) * (sign * t);
  Vec3 toRoad = Flat(a.right) * -sign;
  Color c = st.barrier;
  w.Quad(ia, ib, ia + up, ib + up, toRoad, c);
  w.Quad(ia + up, ib + up, xa + up, xb + up, Vec3::Up(), c);
  w.Quad(xa, xb, xa + up, xb + up, -toRoad, c);
}

// Open roads end in a wall across road and verges, so no car drives off the end.
void EndWall(MeshWriter& w, const RoadSample& s, float outward, const RoadStyle& st) {
  float o = RoadOuterEdge(s, st) + st.barrierThickness;
  Vec3 up{0, st.barrierHeight, 0};
  Vec3 l = Across(s, -o, st.kerbRaise), r = Across(s, o, st.kerbRaise);
  Vec3 back = s.forward * (outward * st.barrierThickness);
  w.Quad(l, r, l + up, r + up, s.forward * -outward, st.barrier);
  w.Quad(l + up, r + up, l + up + back, r + up + back, Vec3::Up(), st.barrier);
  w.Quad(l + back, r + back, l + up + back, r + up + back, s.forward * outward, st.barrier);
}

}  // namespace

float RoadOuterEdge(const RoadSample& s, const RoadStyle& st) {
  return s.width * 0.5f + st.kerbWidth + st.vergeWidth;
}

std::shared_ptr<MeshData> BuildRoadSurface(const RoadPath& path, const RoadStyle& st) {
  return WithFarCopy([&](int step) {
    MeshWriter w;
    return WriteSections(path, step, w, [&](const RoadSample& a, const RoadSample& b, int i, int n) {
      w.Quad(Across(a, -a.width * 0.5f), Across(b, -b.width * 0.5f), Across(a, a.width * 0.5f),
             Across(b, b.width * 0.5f), a.up, st.road, st.roadTexture);
      SurfaceSide(w, path, a, b, i, n, -1, st);
      SurfaceSide(w, path, a, b, i, n, 1, st);
    }, [](bool) {});
  }, st);
}

std::shared_ptr<MeshData> BuildRoadBarriers(const RoadPath& path, const RoadStyle& st) {
  bool ends = !path.closed() && !path.empty();
  return WithFarCopy([&](int step) {
    MeshWriter w;
    return WriteSections(path, step, w, [&](const RoadSample& a, const RoadSample& b, int, int) {
      BarrierSide(w, a, b, -1, st);
      BarrierSide(w, a, b, 1, st);
    }, [&](bool first) {
      if (ends) EndWall(w, first ? path.samples().front() : path.samples().back(), first ? -1.f : 1.f, st);
    });
  }, st);
}

std::shared_ptr<MeshData> BuildCentreLine(const RoadPath& path, const RoadStyle& st) {
  MeshWriter w;
  constexpr float kDash = 3.f, kGap = 6.f, kHalfWidth = 0.08f, kLift = 0.02f;
  for (float d = kGap * 0.5f; d + kDash < path.length(); d += kDash + kGap) {
    RoadSample a = path.At(d), b = path.At(d + kDash);
    w.Quad(Across(a, -kHalfWidth, kLift), Across(b, -kHalfWidth, kLift), Across(a, kHalfWidth, kLift),
           Across(b, kHalfWidth, kLift), a.up, st.line);
  }
  return w.Take();
}

}  // namespace sr
