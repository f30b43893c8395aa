#include "app/Options.h"

#include <charconv>

#include "app/AdversaryDriver.h"
#include "engine/ads/AdMode.h"
#include "progress/StoreKeys.h"

namespace sr {

namespace {
// The whole string has to be a decimal number: "12" passes, while "12x", " 12", "+12" and "" fail.
// from_chars ignores the locale and reports a value too big for long long as an error instead of
// wrapping it.
bool ParseInt(const std::string& s, long long& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
}  // namespace

const char* UsageText() {
  return R"(Usage: stagerush [options]
       stagerush store [--store PATH] list | get KEY | set KEY VALUE --kind int|float|string

Options:
  --headless            run without a window (fixed 1/60 s frames)
  --store PATH          progress database (default $XDG_DATA_HOME/stagerush/progress.db);
                        ":memory:" keeps nothing
  --scene NAME|INDEX    scene to open (default: build index 0, the main menu)
  --stage N             chapter stage 1-23: stores "spawnpoint" and "scene", then opens it
  --autoplay            the test bot drives the player car and answers result panels
  --driver NAME         who drives with --autoplay and --verify-stages: the bot (default),
                        human (the player model, a driver with a person's reactions and aim),
                        or a driver trying to win without racing: reverse (from GO), parked,
                        gas (full throttle, no steering), barrier (scraping along one), cut
                        (straight for the finish) or handsoff (no input; auto gas and steering
                        assist on)
  --frames N            run N frames, then exit
  --screenshot FILE     save a PNG of the last frame (with --frames)
  --input-script FILE   replay timed input (see docs/input-scripts.md)
  --seed N              seed the random numbers, for repeatable runs
  --ads MODE            the local ad network: off (nothing loads), watch (every ad plays out
                        and closes), skip (videos closed after 1 s), fail (every load fails),
                        house (loads take a second, you decide; the window's default).
                        Headless runs default to off
  --window WxH          window size (default 1280x720)
  --fullscreen          start in fullscreen (Alt+Enter / F11 toggle)
  --verify-stages       drive every chapter stage headless and report the margins on the
                        limits; fails unless the bot keeps 20-35 % (with --driver human: the
                        player model at least 5 %, the bot's margin shown beside it)
  --verify-races        drive every level of the level list, free layout and circuit headless
                        with the bot and the player model; fails unless the bot wins all.
                        Both verifiers then race the drivers reverse, parked, gas, barrier, cut
                        and handsoff and fail if one wins or is paid more than a loss pays
  --assist NAME         with --verify-stages --driver human: drive each stage again with the
                        assist on (steering or auto-accelerate, which keeps the model's foot
                        off the throttle; repeat for both) and compare the margins
  --reaction MS         with --driver human: the player model's reaction time in milliseconds
                        (default 200), to play a slower or quicker person
  --untimed             with --verify-stages or --verify-races: lift every limit and clock,
                        to time slow runs too
  --economy full|short  the player model plays the races in order, spending as a player would,
                        and prints the play time to each car purchase (short: six stages,
                        prices / 25)
  --scenes DIR          folder with build.json and the scene files
  --list-components     print every component type scene files may use, with its fields and
                        their kinds (name:kind, name:list:kind)
  --list-buttons SCENE  print each button of a scene with its bindings, one a line:
                        PATH<TAB>Component.Method(arg), and a third column down or up for
                        pointer-down and pointer-up bindings
  --quality N           graphics quality 0-5 (default 3)
  --bench KIND          measure, in fresh processes with the frame cap and vsync off:
                        race (an autoplayed race of --stage, default 7, or with --scene of a
                        circuit, 9-11, or an environment's checkpoint course, 2-6), startup (start to
                        the first menu frame) or scene-change (map to stage: the card of
                        --stage, or with --scene 2-6 a free-ride layout of that scene, behind
                        the loading screen); see README
  --runs N              runs of a --bench (default 5)
  --seconds S           length of a benchmarked race in seconds (default 20)
  --help                this text
)";
}

bool ParseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      if (out.empty()) {
        error = a + " needs a value, not an empty one";
        return false;
      }
      return true;
    };
    auto number = [&](long long& out, long long lo, long long hi) {
      std::string v;
      if (!value(v)) return false;
      if (!ParseInt(v, out) || out < lo || out > hi) {
        error = a + ": '" + v + "' is not a number from " + std::to_string(lo) + " to " + std::to_string(hi);
        return false;
      }
      return true;
    };
    long long n = 0;
    if (a == "--headless") o.headless = true;
    else if (a == "--fullscreen") o.fullscreen = true;
    else if (a == "--autoplay") o.autoplay = true;
    else if (a == "--verify-stages") o.verifyStages = true;
    else if (a == "--verify-races") o.verifyRaces = true;
    else if (a == "--untimed") o.untimed = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--list-components") o.listComponents = true;
    else if (a == "--measure-cars") o.measureCars = true;
    else if (a == "--car") {
      // As the garage would leave it: the car bought and chosen.
      if (!number(n, 1, kCarCount)) return false;
      const int car = static_cast<int>(n);
      o.presetInts.emplace_back(kPlayerCarSelection, car);
      if (car > 1) o.presetInts.emplace_back(PurchaseKey(car), car);
    }
    else if (a == "--store") { if (!value(o.store)) return false; }
    else if (a == "--scene") { if (!value(o.scene)) return false; }
    else if (a == "--list-buttons") { if (!value(o.scene)) return false; o.listButtons = true; }
    else if (a == "--screenshot") { if (!value(o.screenshot)) return false; }
    else if (a == "--input-script") { if (!value(o.inputScript)) return false; }
    else if (a == "--scenes") { if (!value(o.scenesDir)) return false; }
    else if (a == "--economy") {
      if (!value(o.economy)) return false;
      if (o.economy != "full" && o.economy != "short") {
        error = "--economy: '" + o.economy + "' is neither full nor short";
        return false;
      }
    }
    else if (a == "--driver") {
      if (!value(o.driver)) return false;
      if (o.driver != "bot" && o.driver != "human" && !AdversaryDriver::Parse(o.driver)) {
        error = "--driver: '" + o.driver + "' is not bot, human, reverse, parked, gas, barrier or cut";
        return false;
      }
    }
    else if (a == "--assist") {
      std::string name;
      if (!value(name)) return false;
      if (name == "steering") o.assistSteering = true;
      else if (name == "auto-accelerate") o.assistAutoAccelerate = true;
      else {
        error = "--assist: '" + name + "' is not steering or auto-accelerate";
        return false;
      }
    }
    else if (a == "--ads") {
      AdMode mode;
      if (!value(o.ads)) return false;
      if (!ParseAdMode(o.ads, mode)) {
        error = "--ads: '" + o.ads + "' is not off, watch, skip, fail or house";
        return false;
      }
    }
    else if (a == "--frames") { if (!number(o.frames, 0, 1LL << 40)) return false; }
    else if (a == "--bench-child") { if (!value(o.bench)) return false; o.benchChild = true; }
    else if (a == "--bench") {
      if (!value(o.bench)) return false;
      if (o.bench != "race" && o.bench != "startup" && o.bench != "scene-change") {
        error = "--bench: '" + o.bench + "' is not race, startup or scene-change";
        return false;
      }
    }
    else if (a == "--runs") { if (!number(n, 1, 100)) return false; o.runs = static_cast<int>(n); }
    else if (a == "--seconds") { if (!number(n, 1, 3600)) return false; o.benchSeconds = static_cast<double>(n); }
    else if (a == "--reaction") { if (!number(n, 0, 2000)) return false; o.reactionMs = static_cast<int>(n); }
    else if (a == "--quality") { if (!number(n, 0, 5)) return false; o.quality = static_cast<int>(n); }
    else if (a == "--stage") { if (!number(n, 1, kStageCount)) return false; o.stage = static_cast<int>(n); }
    else if (a == "--seed") { if (!number(n, 0, 1LL << 62)) return false; o.seed = static_cast<unsigned long long>(n); }
    else if (a == "--window") {
      std::string v;
      if (!value(v)) return false;
      size_t x = v.find('x');
      long long w = 0, h = 0;
      if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 160 ||
          h < 120 || w > 16384 || h > 16384) {
        error = "--window: '" + v + "' is not a size like 1280x720";
        return false;
      }
      o.windowWidth = static_cast<int>(w);
      o.windowHeight = static_cast<int>(h);
    } else {
      error = "unknown option '" + a + "' (see --help)";
      return false;
    }
  }
  // Only the verifier's store is thrown away after the run: elsewhere the assists are settings.
  if ((o.assistSteering || o.assistAutoAccelerate) && !(o.verifyStages && o.driver == "human")) {
    error = "--assist needs --verify-stages --driver human (in the game, the control page sets the assists)";
    return false;
  }
  return true;
}

}  // namespace sr
