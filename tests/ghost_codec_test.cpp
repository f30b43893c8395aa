// Ghost recordings: a run's poses survive the round trip within a centimetre, a 90 s run stays
// small, and damaged bytes are refused instead of replayed.
#include <gtest/gtest.h>

#include <cmath>

#include "race/GhostCodec.h"

namespace sr {
namespace {

// A car lapping an S-bend at 30-55 m/s, bouncing a little, for 90 s of 0.02 s steps.
std::vector<GhostPose> NinetySecondRun() {
  std::vector<GhostPose> run;
  float heading = 0;
  Vec3 p{12, 0.6f, -40};
  for (int i = 0; i < 4500; ++i) {
    float t = i * 0.02f;
    float speed = 42 + 13 * std::sin(t * 0.3f);
    heading += 0.02f * 0.35f * std::sin(t * 0.21f);
    p = p + Vec3{std::sin(heading), 0, std::cos(heading)} * (speed * 0.02f);
    // Height is set from the time instead of added up, so the quick bounce and the slow 3 m rise
    // and fall cannot drift.
    p.y = 0.6f + 0.05f * std::sin(t * 7) + 3 * std::sin(t * 0.05f);
    Quat q = Quat::AxisAngle({0, 1, 0}, heading) * Quat::AxisAngle({0, 0, 1}, 0.04f * std::sin(t * 5));
    run.push_back({p, q});
  }
  return run;
}

float Angle(Quat a, Quat b) {
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // dropped.
  float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  // Rounding can push the dot product just above 1, where acos would return NaN; min prevents
  // that.
  return 2 * std::acos(std::min(1.f, d));
}

TEST(GhostCodec, ANinetySecondRunReplaysWithinACentimetreInWellUnder64KB) {
  auto run = NinetySecondRun();
  auto bytes = GhostCodec::Encode(run);
  // 40 KB over 4,500 poses leaves about 9 bytes each, against 28 for seven plain floats, so
  // storing the poses raw would fail here.
  EXPECT_LT(bytes.size(), 40u * 1024) << bytes.size();
  std::vector<GhostPose> back;
  std::string why;
  ASSERT_TRUE(GhostCodec::Decode(bytes, back, why)) << why;
  ASSERT_EQ(back.size(), run.size());
  float worstPos = 0, worstTurn = 0;
  for (size_t i = 0; i < run.size(); ++i) {
    // The worst pose counts, not the average, so a single bad one among 4,500 fails the test.
    worstPos = std::max(worstPos, Length(back[i].position - run[i].position));
    worstTurn = std::max(worstTurn, Angle(back[i].rotation, run[i].rotation));
  }
  EXPECT_LT(worstPos, 0.01f);
  EXPECT_LT(worstTurn, 0.002f);  // radians
}

TEST(GhostCodec, DamagedBytesAreRefusedWithAReason) {
  auto bytes = GhostCodec::Encode(NinetySecondRun());
  struct Case { const char* name; std::vector<uint8_t> bytes; } cases[] = {
      {"empty", {}},
      {"another format", {'P', 'N', 'G', '1', 0}},
      {"cut short", std::vector<uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2)},
      {"trailing bytes", [&] { auto b = bytes; b.push_back(0); return b; }()},
      {"count larger than the bytes", {'G', 'H', 'S', '1', 0xff, 0xff, 0x01}},
      {"endless varint", {'G', 'H', 'S', '1', 1, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}},
  };
  for (const auto& c : cases) {
    // The output starts with one pose in it, so finding it empty afterwards proves that a failed
    // Decode clears it.
    std::vector<GhostPose> poses{{}};
    std::string why;
    EXPECT_FALSE(GhostCodec::Decode(c.bytes, poses, why)) << c.name;
    EXPECT_FALSE(why.empty()) << c.name;
    EXPECT_TRUE(poses.empty()) << c.name;
  }
}

TEST(GhostCodec, AnEmptyRunAndAFlippedQuaternionRoundTrip) {
  std::vector<GhostPose> back;
  std::string why;
  ASSERT_TRUE(GhostCodec::Decode(GhostCodec::Encode({}), back, why)) << why;
  EXPECT_TRUE(back.empty());
  // A unit quaternion (0.36 + 0.64 = 1) with its largest component negative. It may come back with
  // every sign flipped, which Angle counts as no difference.
  GhostPose p{{1, 2, 3}, Quat{0, -0.6f, 0, -0.8f}};
  ASSERT_TRUE(GhostCodec::Decode(GhostCodec::Encode({p}), back, why)) << why;
  EXPECT_LT(Angle(back[0].rotation, p.rotation), 1e-3f);
}

}  // namespace
}  // namespace sr
