// The loading page: which page serves, what the bar and text read, which picture shows.
#include "frontend/LoadingPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/runtime/Runtime.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace sr {
namespace {

const std::string kLoadingScenes = std::string(STAGERUSH_SOURCE_DIR) + "/tests/fixtures/scenes/loading";

TEST(LoadingPage, BarAndPercentFollowTheProgress) {
  struct Case {
    float progress, bar;
    const char* text;
  };
  const Case cases[] = {
      {0.f, 0.f, "0%"},    {0.09f, 0.1f, "10%"}, {0.45f, 0.5f, "50%"}, {0.899f, 0.99889f, "99%"},
      {0.9f, 1.f, "100%"}, {1.f, 1.f, "100%"},   {-0.2f, 0.f, "0%"},
  };
  for (const Case& c : cases) {
    float bar = LoadingPage::BarFraction(c.progress);
    EXPECT_NEAR(bar, c.bar, 1e-4f) << c.progress;
    EXPECT_EQ(LoadingPage::PercentText(bar), c.text) << c.progress;
  }
  // Every whole percent reads as itself, however the float division rounds.
  for (int p = 0; p <= 100; ++p)
    EXPECT_EQ(LoadingPage::PercentText(LoadingPage::BarFraction(0.9f * p / 100.f)), std::to_string(p) + "%");
}

struct LoadingPageTest : ::testing::Test {
  Runtime rt;
  std::vector<std::string> log;

  void SetUp() override {
    Log::SetSink([](std::string_view line,
                    void* user) { static_cast<LoadingPageTest*>(user)->log.emplace_back(line); },
                 this);
  }
  void TearDown() override { Log::SetSink(nullptr, nullptr); }

  LoadingPage* PageOn(const char* path) {
    SceneObject* o = rt.activeScene()->FindPath(path);
    return o ? o->GetComponent<LoadingPage>() : nullptr;
  }
  // The load runs on a worker thread: step frames until the scene has changed, with a generous
  // wall-clock bound so a slow machine is not a failure and a broken load is not a hang.
  bool FramesUntilScene(const std::string& name, const std::function<void()>& eachFrame = {}) {
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (rt.activeScene()->name() != name && !rt.failed() && std::chrono::steady_clock::now() < give_up) {
      rt.Frame(1.0 / 60);
      if (eachFrame) eachFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return rt.activeScene()->name() == name;
  }
};

TEST_F(LoadingPageTest, FirstPageServesAndTheNextScenesPageTakesOver) {
  std::string error;
  ASSERT_TRUE(rt.LoadBuildList(kLoadingScenes, error)) << error;
  ASSERT_TRUE(rt.OpenScene(0, error)) << error;
  LoadingPage* first = PageOn("PageA");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(LoadingPage::loadingpage.get(), first);  // PageB came second and never registers

  SceneObject* canvas = rt.activeScene()->FindPath("LoadingCanvas");
  Ref<TextLabel> percent = rt.activeScene()->FindPath("LoadingCanvas/Percent")->GetComponent<TextLabel>();
  Ref<Slider> bar = rt.activeScene()->FindPath("LoadingCanvas/Bar")->GetComponent<Slider>();
  LoadingPage::loadingpage->Loadlevel(1);
  EXPECT_TRUE(canvas->activeSelf());
  int shown = 0;
  for (auto& p : canvas->children())
    if (p->name().starts_with("Picture") && p->activeSelf()) ++shown;
  EXPECT_EQ(shown, 1);

  std::vector<std::string> texts;
  float lastBar = 0;
  ASSERT_TRUE(FramesUntilScene("next", [&] {
    if (percent) texts.push_back(percent->text);
    if (bar) lastBar = bar->value;
  })) << rt.fatalError();
  // The old scene showed a full bar before it was replaced, and the bar never went back.
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), "100%");
  EXPECT_FLOAT_EQ(lastBar, 1.f);
  std::vector<float> logged;
  for (auto& line : log) {
    ASSERT_TRUE(line.starts_with("progressbar")) << line;
    logged.push_back(std::stof(line.substr(11)));
  }
  EXPECT_TRUE(std::is_sorted(logged.begin(), logged.end()));
  EXPECT_EQ(log.back(), "progressbar1");

  // The discarded page reads as none; the new scene's page serves, even with nothing to show.
  LoadingPage* next = PageOn("NextPage");
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(LoadingPage::loadingpage.get(), next);
  LoadingPage::loadingpage->Loadlevel(0);
  ASSERT_TRUE(FramesUntilScene("pages")) << rt.fatalError();
  EXPECT_EQ(LoadingPage::loadingpage.get(), PageOn("PageA"));
}

TEST_F(LoadingPageTest, ASecondRequestWhileLoadingNeverReplacesTheSceneThatOpened) {
  std::string error;
  ASSERT_TRUE(rt.LoadBuildList(kLoadingScenes, error)) << error;
  ASSERT_TRUE(rt.OpenScene(0, error)) << error;
  LoadingPage::loadingpage->Loadlevel(1);
  LoadingPage::loadingpage->Loadlevel(1);  // a second tap before the first load is in
  ASSERT_TRUE(FramesUntilScene("next")) << rt.fatalError();
  Ref<SceneObject> opened = rt.activeScene()->FindPath("NextPage");
  ASSERT_TRUE(opened);
  for (int i = 0; i < 120; ++i) {
    rt.Frame(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(opened) << "the scene was built a second time";
}

TEST_F(LoadingPageTest, EachLoadShowsExactlyOnePictureAndEachAboutEquallyOften) {
  // No build list: these loads never finish, so each request does only its first step.
  Scene& scene = rt.OpenEmptyScene();
  SceneObject* host = scene.AddRoot(std::make_unique<SceneObject>("Loader"));
  auto* page = host->AddComponent<LoadingPage>();
  std::array<SceneObject*, 4> pictures;
  for (int i = 0; i < 4; ++i) {
    pictures[i] = host->AddChild(std::make_unique<SceneObject>("Picture" + std::to_string(i + 1)));
    pictures[i]->SetActive(false);
  }
  page->loadingscreen1 = pictures[0];
  page->loadingscreen2 = pictures[1];
  page->loadingscreen3 = pictures[2];
  page->loadingscreen4 = pictures[3];

  Random::Seed(2024);
  constexpr int kLoads = 400;
  std::array<int, 4> counts{};
  for (int n = 0; n < kLoads; ++n) {
    page->Loadlevel(1);
    int shown = 0;
    for (int i = 0; i < 4; ++i) {
      if (pictures[i]->activeSelf()) {
        ++shown;
        ++counts[i];
        pictures[i]->SetActive(false);
      }
    }
    ASSERT_EQ(shown, 1) << "load " << n;
  }
  for (int c : counts) {
    EXPECT_GT(c, kLoads / 4 - 35);  // about 3.5 standard deviations either side
    EXPECT_LT(c, kLoads / 4 + 35);
  }
}

}  // namespace
}  // namespace sr
