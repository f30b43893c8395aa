#include "engine/render/SurfaceTextures.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/runtime/Background.h"

namespace sr {
namespace {

constexpr int N = SurfaceTextures::kSize;
constexpr float kTau = 6.2831853f;

// Repeatable pseudo-random value from 0 to 1, both included. The arithmetic is unsigned so that
// overflow wraps instead of being undefined, and 24 bits are kept because a float holds that many
// exactly.
float Hash(int x, int y, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffff) / 16777215.f;
}

// Value noise on a lattice of `cells` per tile edge, wrapping so the tile repeats seamlessly.
float Noise(float u, float v, int cells, int seed) {
  float x = u * cells, y = v * cells;
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - x0, fy = y - y0;
  // Smoothstep flattens the slope at the lattice points, which hides the grid: 0.25 becomes 0.156,
  // while 0, 0.5 and 1 stay put.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  // The double modulo also wraps negative indices: with 4 cells, 4 maps to 0 and -1 to 3.
  auto at = [&](int i, int j) { return Hash(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed); };
  float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Each octave doubles the cells and halves the weight. Three octaves weigh 0.5, 0.25 and 0.125,
// and dividing by their sum, 0.875, keeps the result within 0 to 1. The cell count stays whole, so
// the sum still tiles.
float Fbm(float u, float v, int cells, int seed, int octaves = 3) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += Noise(u, v, cells << o, seed + o) * amp;
    norm += amp;
    amp *= 0.5f;
  }
  return sum / norm;
}

// Distance to the nearest of a few random points per cell (wrapping): pebbles and stones.
float Cells(float u, float v, int cells, int seed, float* id) {
  float x = u * cells, y = v * cells;
  int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
  // Any start above the true distances will do: the point in the sample's own cell is at most
  // about 1.41 away, so id is always set.
  float best = 9, second = 9;
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i) {
      int gx = cx + i, gy = cy + j;
      int wx = ((gx % cells) + cells) % cells, wy = ((gy % cells) + cells) % cells;
      // The position uses the unwrapped cell and the hash the wrapped one, so a point just past
      // the tile's edge matches its twin on the opposite side.
      float px = gx + Hash(wx, wy, seed), py = gy + Hash(wx, wy, seed + 1);
      float d = std::hypot(px - x, py - y);
      if (d < best) {
        second = best;
        best = d;
        *id = Hash(wx, wy, seed + 2);
      } else if (d < second) {
        second = d;
      }
    }
  return second - best;  // 0 on the edge between two cells
}

struct Rgb {
  float r, g, b;
};

// Colours centre near 0.5 because the shader doubles them. To keep the tile seamless, the noise
// gets whole cell counts and the sines whole waves per tile.
Rgb Texel(SurfaceTexture t, float u, float v) {
  switch (t) {
    case SurfaceTexture::Asphalt: {
      float n = 0.46f + (Fbm(u, v, 32, 11) - 0.5f) * 0.16f + (Noise(u, v, 4, 12) - 0.5f) * 0.06f;
      // u * N gives back the texel's column, so about 7% of single texels become bright specks.
      if (Hash(static_cast<int>(u * N), static_cast<int>(v * N), 13) > 0.93f) n += 0.12f;
      return {n, n, n * 1.01f};
    }
    case SurfaceTexture::Gravel: {
      float id = 0;
      float edge = Cells(u, v, 14, 21, &id);
      float stone = 0.42f + id * 0.2f + (Noise(u, v, 64, 22) - 0.5f) * 0.08f;
      // Close to the border between two stones the dark gap replaces the stone's own shade.
      float n = edge < 0.08f ? 0.28f : stone;
      return {n * 1.03f, n, n * 0.95f};
    }
    case SurfaceTexture::Grass: {
      // Scaling u by 4 makes the noise four times finer across than along v, which draws it out
      // into blades; 4 is whole, so the edges still meet.
      float blades = Noise(u * 4, v, 48, 31);
      float patch = Fbm(u, v, 6, 32);
      float n = 0.36f + blades * 0.22f + patch * 0.14f;
      return {n * (0.9f + patch * 0.2f), n * 1.06f, n * 0.85f};
    }
    case SurfaceTexture::Sand: {
      float ripple = std::sin((v * 9 + Fbm(u, v, 4, 41) * 1.6f) * kTau) * 0.5f + 0.5f;
      float n = 0.44f + ripple * 0.1f + (Noise(u, v, 64, 42) - 0.5f) * 0.08f;
      return {n * 1.03f, n, n * 0.94f};
    }
    case SurfaceTexture::Snow: {
      float n = 0.5f + (Fbm(u, v, 8, 51) - 0.5f) * 0.07f;
      if (Hash(static_cast<int>(u * N), static_cast<int>(v * N), 52) > 0.985f) n = 0.58f;
      float shade = Noise(u, v, 3, 53);
      return {n * (0.97f + shade * 0.02f), n * (0.98f + shade * 0.02f), n * 1.02f};
    }
    case SurfaceTexture::Water: {
      float w = std::sin((u * 3 + Fbm(u, v, 4, 61) * 1.5f) * kTau) * std::sin((v * 4 + Fbm(v, u, 4, 62)) * kTau);
      float n = 0.46f + w * 0.06f + (Fbm(u, v, 16, 63) - 0.5f) * 0.08f;
      // Only wave tops above 0.75 get a crest, at most 0.2 where w reaches 1.
      float crest = std::max(0.f, w - 0.75f) * 0.8f;
      return {n + crest, n + crest, n * 1.03f + crest};
    }
    case SurfaceTexture::Chequer: {
      bool white = (u < 0.5f) == (v < 0.5f);
      float n = white ? 0.5f : 0.04f;
      return {n, n, n};
    }
    case SurfaceTexture::None: break;
  }
  return {0.5f, 0.5f, 0.5f};
}

// Clamped first, since converting an out-of-range float to a byte is undefined; the added half
// rounds, so 0.5 gives 128, the same grey Create fills in.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

}  // namespace

std::vector<uint8_t> SurfaceTextures::Pixels(SurfaceTexture t) {
  std::vector<uint8_t> px(static_cast<size_t>(N) * N * 4);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      // Samples texel centres, so the last column and the first are one step apart when the tile
      // repeats.
      Rgb c = Texel(t, (x + 0.5f) / N, (y + 0.5f) / N);
      uint8_t* p = &px[(static_cast<size_t>(y) * N + x) * 4];
      p[0] = Byte(c.r);
      p[1] = Byte(c.g);
      p[2] = Byte(c.b);
      p[3] = 255;
    }
  return px;
}

SurfaceTextures::~SurfaceTextures() {
  if (texture_) glDeleteTextures(1, &texture_);
}

namespace {

// Counts the sizes down to 1x1: a side of 8 gives 8, 4, 2, 1, so 4 levels.
int Levels() {
  int n = 1;
  for (int side = N; side > 1; side /= 2) ++n;
  return n;
}

// Every mip level of one layer, largest first, each a 2x2 box filter of the one before. Made on
// the CPU: glGenerateMipmap has a software rasteriser compile blit shaders, which took longer
// than the rest of the start-up.
std::vector<uint8_t> MipChain(std::vector<uint8_t> px) {
  std::vector<uint8_t> chain = px;
  for (int side = N; side > 1; side /= 2) {
    int half = side / 2;
    std::vector<uint8_t> next(static_cast<size_t>(half) * half * 4);
    for (int y = 0; y < half; ++y)
      for (int x = 0; x < half; ++x)
        for (int c = 0; c < 4; ++c) {
          // Reads two texels each way from the larger level, so N has to be a power of two for
          // every texel to count. The 2 added before dividing by 4 rounds to nearest.
          auto at = [&](int dx, int dy) { return px[((static_cast<size_t>(2 * y + dy) * side) + 2 * x + dx) * 4 + c]; };
          next[(static_cast<size_t>(y) * half + x) * 4 + c] =
              static_cast<uint8_t>((at(0, 0) + at(1, 0) + at(0, 1) + at(1, 1) + 2) / 4);
        }
    chain.insert(chain.end(), next.begin(), next.end());
    px = std::move(next);
  }
  return chain;
}

}  // namespace

void SurfaceTextures::Create() {
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
  // Mid grey: the shader doubles it, so a surface shows its plain colour until the detail comes.
  std::vector<uint8_t> flat(static_cast<size_t>(N) * N * kSurfaceTextures * 4, 128);
  for (int level = 0, side = N; level < Levels(); ++level, side /= 2)
    glTexImage3D(GL_TEXTURE_2D_ARRAY, level, GL_RGBA8, side, side, kSurfaceTextures, 0, GL_RGBA, GL_UNSIGNED_BYTE, flat.data());
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, Levels() - 1);
  // One mip level a sample, not two: a software rasteriser's dearest instruction is the texture
  // fetch, and on grainy noise the blend between levels does not show.
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
  baking_ = StartBackground([] {
    std::vector<std::future<std::vector<uint8_t>>> parts;
    for (int k = 0; k < kSurfaceTextures; ++k)
      parts.push_back(StartBackground([k] { return MipChain(Pixels(static_cast<SurfaceTexture>(k + 1))); }));
    std::vector<std::vector<uint8_t>> layers;
    for (auto& p : parts) layers.push_back(p.get());
    return layers;
  });
}

void SurfaceTextures::Upload(const std::vector<std::vector<uint8_t>>& layers) {
  glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
  for (int k = 0; k < static_cast<int>(layers.size()); ++k) {
    size_t offset = 0;
    for (int level = 0, side = N; level < Levels(); ++level, side /= 2) {
      glTexSubImage3D(GL_TEXTURE_2D_ARRAY, level, 0, 0, k, side, side, 1, GL_RGBA, GL_UNSIGNED_BYTE, layers[k].data() + offset);
      // Steps through the chain in the order MipChain packed it: with a side of 8, the levels
      // start at bytes 0, 256, 320 and 336.
      offset += static_cast<size_t>(side) * side * 4;
    }
  }
}

void SurfaceTextures::Finish() {
  // get empties the future, so the upload happens once, here or in Bind, and later calls do
  // nothing.
  if (baking_.valid()) Upload(baking_.get());
}

void SurfaceTextures::Bind(GLuint unit) {
  glActiveTexture(GL_TEXTURE0 + unit);
  if (Ready(baking_)) Upload(baking_.get());
  glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
}

}  // namespace sr
