// Sounds: every clip is synthesised at its listed length and is audible, the engine hum loops
// without a click, and sources play through SDL's dummy driver with volume, pitch and stop.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "../scene_kit.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/EngineHum.h"
#include "platform/Audio.h"

namespace sr {
namespace {

float Rms(const float* s, size_t n, size_t stride = 1) {
  double sum = 0;
  for (size_t i = 0; i < n; i += stride) sum += s[i] * s[i];
  return static_cast<float>(std::sqrt(sum / (n / stride)));
}

TEST(Clips, EachIsAsLongAsListedAudibleAndInRange) {
  const ClipLibrary& lib = ClipLibrary::Get();
  for (std::string_view name : ClipLibrary::Names()) {
    SCOPED_TRACE(std::string(name));
    const AudioClip* c = lib.Find(name);
    ASSERT_NE(c, nullptr);
    EXPECT_NEAR(c->seconds(), ClipLibrary::Length(name), 1e-3);
    std::vector<float> s(c->samples.size());
    for (size_t i = 0; i < s.size(); ++i) s[i] = c->Sample(i);
    EXPECT_GT(Rms(s.data(), s.size()), 0.02f);
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    EXPECT_LT(peak, 1.0f);
  }
  EXPECT_EQ(lib.Find("no such clip"), nullptr);
  EXPECT_EQ(ClipLibrary::Length("no such clip"), 0);
  // The hum's last sample leads straight into its first, so the loop has no seam.
  const AudioClip* hum = lib.Find("engine");
  EXPECT_LT(std::fabs(hum->Sample(hum->samples.size() - 1) - hum->Sample(0)), 0.05f);
  // A silent game frees the clips; asked for again, they are built again, the same.
  std::vector<int16_t> before = hum->samples;
  ClipLibrary::Release();
  const AudioClip* again = ClipLibrary::Get().Find("engine");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->samples, before);
}

struct AudioTest : ::testing::Test {
  Runtime rt;
  testkit::SceneKit kit{rt};
  AudioMixer mixer;
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string err;
    ASSERT_TRUE(mixer.Open(err)) << err;
    rt.AddSubsystem(&mixer);
    rt.OpenEmptyScene("audio");
  }
  AudioSource* Source(const char* clip, bool loop) {
    auto* s = kit.Obj(clip)->AddComponent<AudioSource>();  // playOnAwake with no clip yet: silent
    s->clip = clip;
    s->loop = loop;
    return s;
  }
  float Level() {
    std::vector<float> buf(2 * 2048);
    mixer.Mix(buf.data(), 2048);
    return Rms(buf.data(), buf.size());
  }
};

TEST_F(AudioTest, SourcesPlayStopAndFollowTheirVolume) {
  AudioSource* hum = Source("engine", true);
  EXPECT_EQ(mixer.voiceCount(), 0u);
  hum->Play();
  EXPECT_TRUE(hum->isPlaying());
  EXPECT_EQ(mixer.voiceCount(), 1u);
  float loud = Level();
  EXPECT_GT(loud, 0.05f);
  hum->SetVolume(0.25f);
  rt.Frame(1.0 / 60);
  EXPECT_NEAR(Level() / loud, 0.25f, 0.08f);
  hum->volume = 3;  // a raw write is clamped by the mixer
  rt.Frame(1.0 / 60);
  EXPECT_NEAR(Level() / loud, 1.0f, 0.15f);
  hum->SetEnabled(false);
  EXPECT_FALSE(hum->isPlaying());
  EXPECT_EQ(mixer.voiceCount(), 0u);
  EXPECT_EQ(Level(), 0);
  hum->SetEnabled(true);  // playOnAwake: enabling starts it again, as the countdown expects
  EXPECT_TRUE(hum->isPlaying());
  hum->Stop();
  EXPECT_EQ(Level(), 0);
}

TEST_F(AudioTest, AOneShotEndsAfterItsClipAndALoopDoesNot) {
  AudioSource* beep = Source("beep", false);
  AudioSource* music = Source("music", true);
  beep->Play();
  music->Play();
  for (int i = 0; i < 10; ++i) rt.Frame(1.0 / 60);  // 0.17 s: the 0.22 s beep still sounds
  EXPECT_TRUE(beep->isPlaying());
  for (int i = 0; i < 10; ++i) rt.Frame(1.0 / 60);
  EXPECT_FALSE(beep->isPlaying());
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(mixer.voiceCount(), 1u);
  // Mixing past a one-shot's end retires its voice; a loop keeps playing round.
  beep->Play();
  for (int i = 0; i < 8; ++i) Level();
  rt.Frame(1.0 / 60);
  EXPECT_EQ(mixer.voiceCount(), 1u);
}

TEST_F(AudioTest, EngineHumClimbsThroughItsGears) {
  auto* hum = kit.Obj("car")->AddComponent<EngineHum>();
  EXPECT_FLOAT_EQ(hum->PitchFor(0, 0), hum->idlePitch);
  EXPECT_FLOAT_EQ(hum->PitchFor(1, 0), hum->topPitch);
  EXPECT_NEAR(hum->PitchFor(1, 1), hum->topPitch + 0.08f, 1e-5);
  // Revs rise within a gear and fall back at each of the three changes of four gears.
  EXPECT_GT(hum->PitchFor(0.24f, 0), hum->PitchFor(0.26f, 0));
  EXPECT_GT(hum->PitchFor(0.49f, 0), hum->PitchFor(0.51f, 0));
  EXPECT_LT(hum->PitchFor(0.26f, 0), hum->PitchFor(0.49f, 0));
  EXPECT_LT(hum->PitchFor(0.3f, 0), hum->PitchFor(0.8f, 0)) << "higher gears still sound higher";
  EXPECT_FLOAT_EQ(hum->PitchFor(3, 0), hum->topPitch) << "past top speed it stays at the top";
}

}  // namespace
}  // namespace sr
