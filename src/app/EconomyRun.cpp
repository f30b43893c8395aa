#include "app/EconomyRun.h"

#include <algorithm>
#include <cstdio>

#include "app/GameSession.h"
#include "engine/runtime/Runtime.h"
#include "frontend/PLay.h"
#include "garage/BuyCarSelection.h"
#include "garage/CarBuySelection.h"
#include "garage/ShopManagementAxe.h"
#include "platform/ComponentRegistry.h"
#include "platform/Content.h"
#include "platform/ProgressStore.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "progress/CheckpointLevel.h"
#include "progress/StoreKeys.h"
#include "shared/RaceController.h"

namespace sr {

namespace {
// Result panel, map, stage button and loading screen between two races.
constexpr double kMenuSecondsPerRace = 15;
constexpr double kRaceCapSeconds = 400;
// Gold may reach the store some time after the race is over, so Drive keeps stepping for up to
// this long.
constexpr double kPayoutWaitSeconds = 8;
constexpr double kFullCapHours = 12;
constexpr int kTriesPerRace = 3;
// The short run plays a few stages: prices shrink so that it still buys and drives new cars.
constexpr int kShortStages = 6;
constexpr int kShortPriceDivisor = 25;

template <class T> T* FindAnywhere() {
  for (SceneObject* root : Scenes::Roots())
    if (T* t = root->GetComponentInChildren<T>(true)) return t;
  return nullptr;
}

// Asks RaceController::Of about each component in turn. Null tells Drive that the scene holds no
// race, and Run then skips it.
RaceController* FindController() {
  for (SceneObject* root : Scenes::Roots())
    for (Component* c : root->GetComponentsInChildren<Component>(true))
      if (RaceController* rc = RaceController::Of(c)) return rc;
  return nullptr;
}

// An unknown type or method is passed over silently, so the caller has to check the effect itself,
// as Spend does with Owned.
void CallMethod(Component& c, const std::string& method) {
  const TypeInfo* type = ComponentRegistry::Get().Find(c.typeName());
  if (const MethodInfo* m = type ? type->FindMethod(method) : nullptr) m->call(c, {});
}

int Wallet() { return ProgressStore::GetInt(kMoney); }
int GoldHeld() { return ProgressStore::GetInt(kGold); }
}  // namespace

// Whatever the caller chose, the run is headless, self-driven and kept in memory. With frames at
// -1 Step has no frame limit, and with no scene or stage the session opens the first scene of the
// build list.
EconomyRun::EconomyRun(Options options) : options_(std::move(options)) {
  shortRun_ = options_.economy == "short";
  options_.headless = true;
  options_.autoplay = true;
  options_.store = ":memory:";
  options_.frames = -1;
  options_.scene.clear();
  options_.stage.reset();
  options_.driver = "human";  // a person's pace, not the bot's
}

// Rounds to the nearest second and lets the hours grow without wrapping: 3725.6 becomes 3726 and
// prints as 1:02:06.
std::string EconomyRun::Clock(double seconds) const {
  long long s = static_cast<long long>(seconds + 0.5);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  return buf;
}

std::vector<EconomyRun::Race> EconomyRun::RaceList(GameSession& session) const {
  std::vector<Race> list;
  const ContentManifest& content = Content::Get();
  const int stages = shortRun_ ? kShortStages : content.stages;
  for (int s = 1; s <= stages; ++s) list.push_back({"stage " + std::to_string(s), "chapter", PLay::ChapterOf(s), s});
  if (shortRun_) return list;
  for (int level = 1; level <= content.levels; ++level) {
    const ContentEnvironment* e = content.Environment(CheckpointLevel::EnvironmentOf(level));
    if (e) list.push_back({"checkpoint level " + std::to_string(level), "levels", e->scene, 0, level});
  }
  for (const ContentCircuit& c : content.circuits)
    list.push_back({"circuit " + std::to_string(c.number), "circuits", c.scene, c.number});
  (void)session;
  return list;
}

// The load gets three frames to take effect. The name of the active scene then decides, so a load
// that did not happen counts as a failure.
bool EconomyRun::OpenScene(GameSession& session, const std::string& scene) {
  Scenes::Load(scene);
  for (int f = 0; f < 3; ++f)
    if (!session.Step()) return false;
  return Scenes::activeName() == scene;
}

EconomyRun::Result EconomyRun::Drive(GameSession& session, const Race& race) {
  Result r;
  int index = Scenes::IndexOf(race.scene);
  if (index < 0) return r;
  // The hand-over keys the stage panels and buttons write before they load a race.
  ProgressStore::SetInt(kScene, index);
  if (race.stage) ProgressStore::SetInt(kSpawnpoint, race.stage);
  if (race.level)
    for (const auto& [key, value] : CheckpointLevel::HandOver(race.level)) ProgressStore::SetInt(key, value);
  const int money = Wallet(), gold = GoldHeld();
  const double start = Time::timeExact();
  if (!OpenScene(session, race.scene)) return r;
  RaceController* controller = FindController();
  if (!controller) return r;
  r.ran = true;
  while (!controller->outcome().over() && Time::timeExact() - start < kRaceCapSeconds)
    if (!session.Step()) return r;
  const double over = Time::timeExact();
  while (!controller->outcome().settled() && Time::timeExact() - over < kPayoutWaitSeconds)
    if (!session.Step()) return r;
  // What the race brought in all: a lost checkpoint race may still have paid money on the way.
  r.money = Wallet() - money;
  r.gold = GoldHeld() - gold;
  r.paid = controller->outcome().won() && controller->outcome().paid;
  r.seconds = Time::timeExact() - start;
  return r;
}

// Visits the menu, changes gold to money while at least 10 gold is held, then buys until the
// cheapest unowned car costs more than the wallet holds.
void EconomyRun::Spend(GameSession& session, const std::string& after) {
  if (!OpenScene(session, "mainmenu")) return;
  auto* shop = FindAnywhere<ShopManagementAxe>();
  auto* garage = FindAnywhere<BuyCarSelection>();
  auto* room = FindAnywhere<CarBuySelection>();
  if (!shop || !garage || !room) {
    deadEnds_.push_back("the menu has no shop or garage");
    return;
  }
  if (shortRun_) {
    // Integer division rounds down, so a price of 4999 becomes 199.
    for (int& p : garage->price) p /= kShortPriceDivisor;
    for (int& p : garage->priceGold) p /= kShortPriceDivisor;
  }
  while (GoldHeld() >= 10) shop->Get60Dollar();
  for (;;) {
    int next = 0;
    // next is 0 until an unowned car turns up. The strict comparison keeps the lower number when
    // prices are equal.
    for (int car = BuyCarSelection::kFirstForSale; car <= BuyCarSelection::kLastForSale; ++car)
      if (!BuyCarSelection::Owned(car) && (!next || garage->PriceOf(car) < garage->PriceOf(next))) next = car;
    if (!next || Wallet() < garage->PriceOf(next)) return;
    const int price = garage->PriceOf(next);
    CallMethod(*garage, "Car" + std::to_string(next));
    // Leaving here matters: another turn of the loop would pick the same unowned car again.
    if (!BuyCarSelection::Owned(next)) {
      deadEnds_.push_back("buying car " + std::to_string(next) + " failed");
      return;
    }
    // Opencar is given one less than the car number, so car 5 is passed as 4.
    room->Opencar(next - 1);
    ++bought_;
    std::printf("bought car %d\t$%d\tat %s\tafter %s\n", next, price, Clock(playSeconds_).c_str(), after.c_str());
    std::fflush(stdout);
  }
}

int EconomyRun::Run() {
  GameSession session(options_);
  std::string error;
  if (!session.Start(error)) {
    std::fprintf(stderr, "stagerush: %s\n", error.c_str());
    return 1;
  }
  std::printf("economy run (%s, driver %s): each race plus %.0f s of menus; races the scene list lacks are skipped\n",
              shortRun_ ? "short" : "full", options_.driver.c_str(), kMenuSecondsPerRace);
  Spend(session, "the first start");  // the wallet's first-run set-up
  const std::vector<Race> list = RaceList(session);
  // The short run plays its stages once and must buy at least one car on the way.
  const int wanted = BuyCarSelection::kForSale;
  // For the full run 1000 is only a ceiling; buying every car, the time cap or a pass without a
  // win normally ends it sooner.
  const int passes = shortRun_ ? 1 : 1000;
  for (int pass = 1; pass <= passes && bought_ < wanted; ++pass) {
    int ran = 0, paid = 0;
    long long money = 0, gold = 0;
    std::string lockedGroup;  // a race not won keeps the rest of its list locked
    for (const Race& race : list) {
      // One name is enough because groups do not interleave: a lost chapter stage skips the later
      // stages, and the levels are still played.
      if (race.group == lockedGroup) continue;
      Result r;
      for (int attempt = 1; attempt <= kTriesPerRace && !r.paid; ++attempt) {
        r = Drive(session, race);
        if (!r.ran) break;
        // Tries that fail cost time too: three of 100 s add 3 * (100 + 15) = 345 s.
        playSeconds_ += r.seconds + kMenuSecondsPerRace;
        // Every race of the first pass, so a table shows what each kind of race is worth.
        if (pass == 1)
          std::printf("%s\tcar %d\t%.1f s\t%s, paid $%d and %d gold\n", race.label.c_str(),
                      ProgressStore::GetInt(kPlayerCarSelection), r.seconds, r.paid ? "won" : "not won", r.money,
                      r.gold);
      }
      if (!r.ran) continue;
      ++ran;
      money += r.money;
      gold += r.gold;
      if (!r.paid) {
        std::string dead = race.label + " not won in " + std::to_string(kTriesPerRace) + " tries";
        // The same race can fail again in a later pass but is listed once.
        if (std::find(deadEnds_.begin(), deadEnds_.end(), dead) == deadEnds_.end()) deadEnds_.push_back(dead);
        lockedGroup = race.group;
        continue;
      }
      ++paid;
      Spend(session, race.label + " (pass " + std::to_string(pass) + ")");
      if (bought_ >= wanted) break;

    }
    std::printf("pass %d: %d races run, %d won; they paid $%lld and %lld gold; play time %s\n", pass, ran, paid, money,
                gold, Clock(playSeconds_).c_str());
    // This also stops a run in which no race could be driven, where play time would never reach
    // the cap.
    if (paid == 0) {
      deadEnds_.push_back("a whole pass of the race list won nothing");
      break;
    }
    // Checked between passes only, so a pass that has begun is played out.
    if (!shortRun_ && playSeconds_ > kFullCapHours * 3600) break;
  }
  if (!shortRun_ && bought_ < wanted)
    deadEnds_.push_back("not every car bought within " + std::to_string(static_cast<int>(kFullCapHours)) + " h");
  std::printf("%d of %d cars bought in %s of play\n", bought_, wanted, Clock(playSeconds_).c_str());
  for (const std::string& d : deadEnds_) std::printf("DEAD END: %s\n", d.c_str());
  if (deadEnds_.empty()) std::printf("no dead end\n");
  // A dead end fails the run even when enough cars were bought.
  const bool enough = shortRun_ ? bought_ >= 1 : bought_ >= wanted;
  return deadEnds_.empty() && enough ? 0 : 1;
}

}  // namespace sr
