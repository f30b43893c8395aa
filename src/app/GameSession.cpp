#include "app/GameSession.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <iostream>
#include <ostream>

#include <cstdio>
#include <optional>

#include "app/AdversaryDriver.h"
#include "app/AutoPilot.h"
#include "app/ContentCheck.h"
#include "app/HumanDriver.h"
#include "engine/ads/AdNetwork.h"
#include "engine/ads/AdSettingsFile.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Runtime.h"
#include "engine/store/GhostDatabase.h"
#include "engine/store/StoreService.h"
#include "engine/window/GameWindow.h"
#include "frontend/PLay.h"
#include "mechanics/TimeLeft.h"
#include "platform/DriveAssist.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "race/GameManagerForChapter.h"
#include "platform/Log.h"
#include "platform/ProgressStore.h"
#include "platform/UI.h"
#include "platform/Random.h"
#include "progress/StoreKeys.h"

namespace sr {

namespace {
// One log line per scene change, so a run's log shows the way it went.
class SceneChangeLog : public Subsystem {
 public:
  explicit SceneChangeLog(Runtime& rt) : rt_(rt) {}
  void AfterSceneLoad() override {
    if (Scene* s = rt_.activeScene()) Log::Write("scene " + std::to_string(s->buildIndex()) + " " + s->name());
  }

 private:
  Runtime& rt_;
};
}  // namespace

struct GameSession::Services {
  Runtime runtime;
  SceneChangeLog sceneLog{runtime};
  StoreService store;
  GhostDatabase ghosts;  // after the store: it closes first, finishing its saves
  PhysicsWorld physics;
  std::optional<AutoPilot> autopilot;
  std::optional<AdNetwork> ads;
  GameWindow window;  // last: it leaves the runtime's subsystem list before the runtime goes
};

GameSession::GameSession(Options options) : options_(std::move(options)) {}

GameSession::~GameSession() = default;

Runtime& GameSession::runtime() { return services_->runtime; }
bool GameSession::windowed() const { return services_ && !services_->window.headless(); }
double GameSession::lastRenderMs() const { return services_ ? services_->window.lastRenderMs() : 0; }

void GameSession::Report(const std::string& line) const { std::cerr << "stagerush: " << line << "\n"; }

bool GameSession::OpenStore(std::string& error) {
  std::string path = options_.store.empty() ? DefaultStorePath() : options_.store;
  std::string report;
  // A store that cannot be read or written still leaves a working in-memory one; report
  // (already logged) says why, and the window says so for as long as it lasts.
  services_->store.Open(path, report);
  if (services_->store.inUse()) {
    error = "the progress store " + services_->store.inUseBy();
    return false;
  }
  if (services_->store.notAFile()) {
    error = report.substr(report.find(':') + 2);
    return false;
  }
  services_->store.Install();
  // Ghosts share the file only while the progress can be written there too.
  services_->ghosts.Open(services_->store.persistent() ? path : "");
  services_->ghosts.Install();
  return true;
}

bool GameSession::SaveProgress() {
  StoreService& store = services_->store;
  services_->ghosts.WaitForSaves();
  // Long enough to ride out another program's write, short enough for a player to wait.
  if (store.FlushBeforeExit(3.0)) return true;
  std::string keys;
  for (const std::string& k : store.UnsavedKeys()) keys += (keys.empty() ? "" : ", ") + k;
  Report("progress was not saved to " + store.path() + " (" + store.notSavedReason() + "); lost: " + keys);
  return false;
}

void GameSession::OpenAds() {
  AdMode mode = services_->window.headless() ? AdMode::Off : AdMode::House;
  if (!options_.ads.empty()) ParseAdMode(options_.ads, mode);
  AdIds ids;
  std::string error;
  if (!ReadAdSettings(options_.scenesDir + "/ads.json", ids, error)) {
    Report(error + "; ads are off");
    mode = AdMode::Off;
  }
  AdSettings::Set(ids);
  services_->runtime.AddSubsystem(&services_->ads.emplace(mode, ids));
}

bool GameSession::ResolveScene(int& index, std::string& error) const {
  const Runtime& rt = services_->runtime;
  const std::string& s = options_.scene;
  if (s.empty()) {
    // --stage alone opens the chapter that holds it, as a stage card would.
    index = options_.stage ? rt.IndexOf(PLay::ChapterOf(*options_.stage)) : 0;
    if (index < 0) error = std::string("no scene named '") + PLay::ChapterOf(*options_.stage) + "' in the build list";
    return index >= 0;
  }
  int n = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), n);
  if (r.ec == std::errc() && r.ptr == s.data() + s.size()) {
    if (n < 0 || n >= static_cast<int>(rt.buildList().size())) {
      error = "no scene with build index " + s;
      return false;
    }
    index = n;
    return true;
  }
  index = rt.IndexOf(s);
  if (index < 0) error = "no scene named '" + s + "' in the build list";
  return index >= 0;
}

bool GameSession::Start(std::string& error) {
  phases_.clear();
  auto t0 = std::chrono::steady_clock::now();
  auto mark = [&](std::string name) {
    auto now = std::chrono::steady_clock::now();
    phases_.push_back({std::move(name), std::chrono::duration<double, std::milli>(now - t0).count()});
    t0 = now;
  };
  services_ = std::make_unique<Services>();
  if (options_.seed) Random::Seed(*options_.seed);
  if (options_.quality) Quality::SetLevel(*options_.quality);
  Runtime& rt = services_->runtime;
  if (!rt.LoadBuildList(options_.scenesDir, error)) return false;
  if (!LoadContent(options_.scenesDir, rt.buildList(), error)) return false;
  if (!OpenStore(error)) return false;
  // The player's own choice from the settings page, unless the command line names a level.
  if (int chosen = ProgressStore::GetInt(kGraphicsQuality); !options_.quality && chosen >= 1 && chosen <= 6)
    Quality::SetLevel(chosen - 1);
  mark("build list and store");
  std::string windowMessage;
  WindowOptions wo;
  wo.width = options_.windowWidth;
  wo.height = options_.windowHeight;
  wo.fullscreen = options_.fullscreen;
  wo.headless = options_.headless;
  wo.vsync = options_.vsync;
  if (!services_->window.Create(wo, windowMessage)) Report(windowMessage + "; running headless");
  for (const GameWindow::Phase& p : services_->window.openPhases()) phases_.push_back({p.name, p.ms});
  t0 = std::chrono::steady_clock::now();
  services_->window.AddTo(rt);
  // Fixed frame steps replay a run exactly; a load finishing a frame sooner or later would not.
  rt.SetWaitForLoads(services_->window.headless() || !options_.screenshot.empty());
  if (!options_.inputScript.empty() && !services_->window.LoadInputScript(options_.inputScript, error))
    return false;
  if (options_.autoplay) {
    AutoPilot& pilot = services_->autopilot.emplace();
    pilot.human = options_.driver == "human";
    if (AdversaryDriver::Parse(options_.driver)) pilot.adversary = options_.driver;
    pilot.seed = options_.seed.value_or(1);
    if (options_.reactionMs) pilot.reaction = *options_.reactionMs / 1000.f;
    rt.AddSubsystem(&pilot);
  }
  OpenAds();
  rt.AddSubsystem(&services_->physics);
  rt.AddSubsystem(&services_->store);
  rt.AddSubsystem(&services_->sceneLog);
  int index = 0;
  if (!ResolveScene(index, error)) return false;
  if (options_.stage) {
    // The way a stage button hands over: retry then restarts this stage.
    ProgressStore::SetInt(kSpawnpoint, *options_.stage);
    ProgressStore::SetInt(kScene, index);
    services_->store.Flush();
  }
  for (const auto& [key, value] : options_.presetInts) ProgressStore::SetInt(key, value);
  if (AdversaryDriver::Parse(options_.driver) == AdversaryDriver::Kind::HandsOff) {
    // Both assists on, as a player would switch them on before letting go of the controls.
    ProgressStore::SetInt(DriveAssist::kSteeringAssistKey, 1);
    ProgressStore::SetInt(DriveAssist::kAutoAccelerateKey, 1);
  }
  bool opened = rt.OpenScene(index, error);
  mark("first scene");
  return opened;
}

bool GameSession::Step() {
  Runtime& rt = services_->runtime;
  double dt = services_->window.WaitNextFrame();
  // A run that ends in a screenshot steps like a headless one, so the picture shows the same
  // moment on a fast machine and a slow one.
  if (!options_.screenshot.empty()) dt = 1.0 / 60.0;
  rt.Frame(dt);
  services_->window.SetNotice(services_->store.notice(),
                              services_->ads ? services_->ads->BannerHeight(BannerPosition::Top) : 0.f);
  ++framesRun_;
  if (rt.failed()) return false;
  if (rt.quitRequested() || services_->window.closeRequested()) return false;
  return options_.frames < 0 || framesRun_ < options_.frames;
}

int GameSession::Run() {
  std::string error;
  if (!Start(error)) {
    Report(error);
    return 1;
  }
  if (options_.frames != 0) {
    while (Step()) {
    }
  }
  if (!services_->runtime.failed()) services_->runtime.NotifyApplicationQuit();
  int code = 0;
  if (services_->runtime.failed()) {
    Report(services_->runtime.fatalError());
    code = 1;
  } else if (!options_.screenshot.empty() && !services_->window.SaveScreenshot(options_.screenshot, error)) {
    Report(error);
    code = 1;
  }
  return SaveProgress() ? code : 1;
}

namespace {
void PrintBindings(std::ostream& out, const std::string& path, const Event& e, const char* column) {
  for (const Event::Binding& b : e.bindings()) {
    // Labels read "Target:Component.Method(arg)"; the path already says where the button is.
    const size_t colon = b.label.find(':');
    out << path << '\t' << (colon == std::string::npos ? b.label : b.label.substr(colon + 1)) << column << '\n';
  }
}

void ListButtonsUnder(std::ostream& out, const SceneObject& o) {
  if (const Button* b = o.GetComponent<Button>()) {
    const std::string path = o.path();
    PrintBindings(out, path, b->onClick, "");
    PrintBindings(out, path, b->onPointerDown, "\tdown");
    PrintBindings(out, path, b->onPointerUp, "\tup");
  }
  for (const auto& c : o.children()) ListButtonsUnder(out, *c);
}
}  // namespace

int GameSession::ListButtons(std::ostream& out) {
  options_.headless = true;
  options_.store = ":memory:";
  options_.inputScript.clear();
  std::string error;
  if (!Start(error)) {
    Report(error);
    return 1;
  }
  for (const auto& root : services_->runtime.activeScene()->roots()) ListButtonsUnder(out, *root);
  return 0;
}

namespace {
struct StageRun {
  float limit = 0, time = 0;
  bool won = false;
  bool overpaid = false;  // a loss pays nothing: any money or gold at all
  bool touchedThrottle = false;  // the player model's own foot, not an assist's
  std::string error;
  float margin() const { return limit > 0 ? (limit - time) / limit * 100.f : 0.f; }
  float left() const { return limit - time; }
};

// assisted: with the assists the options name turned on in the settings, as the control page
// would; otherwise with none.
StageRun DriveStage(const Options& base, int stage, const std::string& driver, bool assisted = false) {
  Options o = base;
  if (assisted) {
    if (base.assistSteering) o.presetInts.emplace_back(DriveAssist::kSteeringAssistKey, 1);
    if (base.assistAutoAccelerate) o.presetInts.emplace_back(DriveAssist::kAutoAccelerateKey, 1);
  }
  o.headless = true;
  o.autoplay = true;
  o.driver = driver;
  o.store = ":memory:";
  o.scene = PLay::ChapterOf(stage);
  o.stage = stage;
  o.frames = -1;
  StageRun run;
  GameSession session(o);
  if (!session.Start(run.error)) return run;
  TimeLeft* clock = Scenes::FindComponent<TimeLeft>();
  GameManagerForChapter* gm = Scenes::FindComponent<GameManagerForChapter>();
  if (!clock || !gm) {
    run.error = "scene has no time limit or no chapter controller";
    return run;
  }
  run.limit = clock->levelminute[stage - 1] * 60.f + clock->leveltimesecond[stage - 1];
  // The clock reads its limit when it starts, on the first frame: lifted before that, a run
  // slower than the limit is timed to the finish.
  if (o.untimed) clock->levelminute[stage - 1] += 60;
  // Half as long again as the limit: a slow run is still measured.
  const long long maxFrames = static_cast<long long>((run.limit * 1.5f + 20.f) * 60.f);
  for (long long f = 0; f < maxFrames && !gm->outcome().over(); ++f) {
    if (!session.Step()) break;
  }
  if (session.runtime().failed()) run.error = session.runtime().fatalError();
  const RaceOutcome& outcome = gm->outcome();
  run.time = outcome.over() ? outcome.time : Time::time();
  if (HumanDriver* person = Scenes::FindComponent<HumanDriver>()) run.touchedThrottle = person->touchedThrottle();
  run.won = outcome.won() && run.time <= run.limit;
  if (AdversaryDriver::Parse(driver)) {
    // Long enough for any late payout to land: a lost stage must never bring one.
    for (int f = 0; f < 8 * 60; ++f)
      if (!session.Step()) break;
    run.overpaid = ProgressStore::GetInt(kMoney) > 0 || ProgressStore::GetInt(kGold) > 0;
  }
  return run;
}

// Every stage with each driver trying to win without racing: none may win a stage or be paid.
// The number of failures.
int VerifyAdversaries(const Options& options) {
  const std::vector<std::string>& names = AdversaryDriver::Names();
  std::printf("\ndrivers trying to win without racing\nstage");
  for (const std::string& n : names) std::printf("\t%s", n.c_str());
  std::printf("\tresult\n");
  int failures = 0, runs = 0;
  for (int stage = 1; stage <= kStageCount; ++stage) {
    std::printf("%d", stage);
    std::string verdict;
    for (const std::string& n : names) {
      const StageRun r = DriveStage(options, stage, n);
      ++runs;
      std::string cell = !r.error.empty() ? "error: " + r.error : r.won ? "WON" : "lost";
      if (r.overpaid) cell += " PAID";
      if (!r.error.empty() || r.won || r.overpaid) {
        verdict += (verdict.empty() ? "" : ", ") + n + (r.won ? " won" : r.overpaid ? " paid" : " failed");
      }
      std::printf("\t%s", cell.c_str());
    }
    if (!verdict.empty()) ++failures;
    std::printf("\t%s\n", verdict.empty() ? "ok" : verdict.c_str());
    std::fflush(stdout);
  }
  std::printf("%d runs by drivers trying to win without racing: %d stages where one won or was paid\n", runs,
              failures);
  return failures;
}

// The level design keeps the bot 20 to 35 % inside each limit, and the player model at least 5 %.
constexpr float kBotMarginLow = 20, kBotMarginHigh = 35, kHumanMarginLow = 5;

std::string Cell(const StageRun& r) {
  if (!r.error.empty()) return "error: " + r.error;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f\t%.0f%%", r.time, r.margin());
  return buf;
}

// Time, time left against the limit, margin; a lost run has nothing left.
std::string LeftCell(const StageRun& r) {
  if (!r.error.empty()) return "error: " + r.error + "\t-\t-";
  char buf[64];
  if (!r.won) std::snprintf(buf, sizeof buf, "%.1f\tlost\t-", r.time);
  else std::snprintf(buf, sizeof buf, "%.1f\t%.1f\t%.0f%%", r.time, r.left(), r.margin());
  return buf;
}

struct MarginSummary {
  float sum = 0, min = 1e9f;
  int won = 0, runs = 0;
  // A lost stage counts as no margin at all.
  void Add(const StageRun& r) {
    bool ok = r.error.empty() && r.won;
    float m = ok ? r.margin() : 0.f;
    sum += m;
    min = std::min(min, m);
    won += ok ? 1 : 0;
    ++runs;
  }
  float mean() const { return runs ? sum / runs : 0.f; }
};

// The player model on every stage without assists and again with the ones the options name:
// the assisted runs must all be won with the model's margin, steering assist must widen the
// mean margin, and with auto-accelerate the model's own foot never touches the throttle.
int VerifyAssists(const Options& options) {
  std::string name = options.assistSteering && options.assistAutoAccelerate ? "steering assist and auto-accelerate"
                     : options.assistSteering                              ? "steering assist"
                                                                           : "auto-accelerate";
  std::string reaction =
      options.reactionMs ? " (reacting in " + std::to_string(*options.reactionMs) + " ms)" : "";
  std::printf("player model%s without assists, then with %s%s\n", reaction.c_str(), name.c_str(),
              options.assistAutoAccelerate ? " and no throttle input" : "");
  std::printf("stage\tscene\tlimit\thuman\tleft\tmargin\tassisted\tleft\tmargin\tgain\tresult\n");
  MarginSummary plain, helped;
  int failures = 0, larger = 0, smaller = 0, compared = 0;
  float gained = 0;
  for (int stage = 1; stage <= kStageCount; ++stage) {
    StageRun without = DriveStage(options, stage, "human");
    StageRun with = DriveStage(options, stage, "human", true);
    plain.Add(without);
    helped.Add(with);
    std::string verdict;
    if (!with.error.empty() || !with.won) verdict = "assisted NOT WON";
    else if (with.margin() < kHumanMarginLow) verdict = "assisted too tight";
    if (options.assistAutoAccelerate && with.touchedThrottle)
      verdict += std::string(verdict.empty() ? "" : ", ") + "throttle touched";
    if (!verdict.empty()) ++failures;
    std::string gain = "-";
    if (without.error.empty() && without.won && with.error.empty() && with.won) {
      float g = with.left() - without.left();
      gained += g;
      ++compared;
      larger += g > 0.05f ? 1 : 0;
      smaller += g < -0.05f ? 1 : 0;
      char buf[32];
      std::snprintf(buf, sizeof buf, "%+.1f", g);
      gain = buf;
    }
    std::printf("%d\t%s\t%.1f\t%s\t%s\t%s\t%s\n", stage, PLay::ChapterOf(stage).c_str(), with.limit,
                LeftCell(without).c_str(), LeftCell(with).c_str(), gain.c_str(), verdict.empty() ? "ok" : verdict.c_str());
    std::fflush(stdout);
  }
  std::printf("without assists: %d of %d stages won, mean margin %.1f%%, min %.1f%%\n", plain.won, kStageCount,
              plain.mean(), plain.min);
  std::printf("with %s: %d of %d stages won, mean margin %.1f%%, min %.1f%%\n", name.c_str(), helped.won,
              kStageCount, helped.mean(), helped.min);
  std::printf("of the %d stages won both ways: %+.2f s more left a stage on average; more on %d, less on %d, "
              "the same (within 0.05 s) on %d\n",
              compared, compared ? gained / compared : 0.f, larger, smaller, compared - larger - smaller);
  bool widened = !options.assistSteering || helped.mean() > plain.mean();
  if (!widened) std::printf("steering assist does not widen the mean margin\n");
  std::printf("%d of %d assisted stages within the margins\n", kStageCount - failures, kStageCount);
  return failures == 0 && widened ? 0 : 1;
}
}  // namespace

int GameSession::VerifyStages() {
  bool human = options_.driver == "human";
  if (human && (options_.assistSteering || options_.assistAutoAccelerate)) return VerifyAssists(options_);
  std::printf(human ? "stage\tscene\tlimit\thuman\tmargin\tbot\tmargin\tresult\n"
                    : "stage\tscene\tlimit\tbot\tmargin\tresult\n");
  int failures = 0, humanWins = 0;
  for (int stage = 1; stage <= kStageCount; ++stage) {
    StageRun bot = DriveStage(options_, stage, "bot");
    StageRun person = human ? DriveStage(options_, stage, "human") : StageRun{};
    const std::string scene = PLay::ChapterOf(stage);
    std::string verdict;
    if (!bot.error.empty() || !bot.won) verdict = "bot NOT WON";
    else if (bot.margin() < kBotMarginLow) verdict = "bot too tight";
    else if (bot.margin() > kBotMarginHigh) verdict = "bot too loose";
    if (human) {
      bool ok = person.error.empty() && person.won && person.margin() >= kHumanMarginLow;
      humanWins += person.error.empty() && person.won ? 1 : 0;
      if (!ok) verdict += std::string(verdict.empty() ? "" : ", ") + (person.won ? "human too tight" : "human NOT WON");
    }
    if (!verdict.empty()) ++failures;
    std::printf("%d\t%s\t%.1f\t%s%s%s\t%s\n", stage, scene.c_str(), bot.limit, human ? Cell(person).c_str() : "",
                human ? "\t" : "", Cell(bot).c_str(), verdict.empty() ? "ok" : verdict.c_str());
    std::fflush(stdout);
  }
  if (human) std::printf("player model: %d of %d stages won\n", humanWins, kStageCount);
  std::printf("%d of %d stages within the margins\n", kStageCount - failures, kStageCount);
  const int cheated = VerifyAdversaries(options_);
  return failures == 0 && cheated == 0 ? 0 : 1;
}

}  // namespace sr
