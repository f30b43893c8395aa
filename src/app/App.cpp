#include "app/App.h"

#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/BenchProbe.h"
#include "app/BenchRunner.h"
#include "app/CarMeasure.h"
#include "app/ContentCheck.h"
#include "app/EconomyRun.h"
#include "app/GameSession.h"
#include "app/RaceVerifier.h"
#include "app/Options.h"
#include "engine/store/StoreTool.h"
#include "platform/ComponentRegistry.h"

namespace sr {

namespace fs = std::filesystem;

namespace {

// A field's kind as the scene generator reads it: it checks every reference before it writes.
const char* KindToken(FieldKind k) {
  switch (k) {
    case FieldKind::Bool: return "bool";
    case FieldKind::Int: return "int";
    case FieldKind::Float: return "float";
    case FieldKind::String: return "string";
    case FieldKind::Vec2: return "vec2";
    case FieldKind::Vec3: return "vec3";
    case FieldKind::Color: return "color";
    case FieldKind::ObjectRef: return "object";
    case FieldKind::ComponentRef: return "component";
    case FieldKind::Template: return "template";
    case FieldKind::Event: return "event";
    case FieldKind::List: return "list";
  }
  return "?";
}

void ListComponents(std::ostream& out) {
  for (const TypeInfo* t : ComponentRegistry::Get().All()) {
    out << t->name;
    for (const FieldInfo& f : t->fields) {
      out << ' ' << f.name << ':' << KindToken(f.kind);
      if (f.kind == FieldKind::List) out << ':' << KindToken(f.element);
    }
    out << '\n';
  }
}

}  // namespace

std::string FindScenesDir(const std::string& requested, const std::string& exe) {
  if (!requested.empty()) return requested;
  if (const char* env = std::getenv("STAGERUSH_SCENES"); env && *env) return env;
  // A folder this user may not look into is simply not the one: no exception, no abort.
  std::error_code ec;
  if (fs::path p = fs::path(exe).parent_path() / "scenes"; !exe.empty() && fs::is_regular_file(p / "build.json", ec))
    return p.string();
  return std::string(STAGERUSH_SCENES_DIR);
}

std::string FindScenesDir(const std::string& requested) {
  std::error_code ec;
  return FindScenesDir(requested, fs::read_symlink("/proc/self/exe", ec).string());
}

int RunApp(const std::vector<std::string>& args) {
  if (!args.empty() && args[0] == "store")
    return RunStoreTool(std::vector<std::string>(args.begin() + 1, args.end()), std::cout, std::cerr);
  Options options;
  std::string error;
  if (!ParseOptions(args, options, error)) {
    std::cerr << "stagerush: " << error << "\n";
    return 2;
  }
  if (options.help) {
    std::cout << UsageText();
    return 0;
  }
  if (options.listComponents) {
    ListComponents(std::cout);
    return 0;
  }
  options.scenesDir = FindScenesDir(options.scenesDir);
  if (options.measureCars) return CarMeasure(options.scenesDir).Run(std::cout, std::cerr);
  // These count races from the manifest before any session has read it.
  if (options.benchChild || !options.economy.empty() || options.verifyRaces || options.verifyStages) {
    if (!LoadContent(options.scenesDir, error)) {
      std::cerr << "stagerush: " << error << "\n";
      return 1;
    }
  }
  if (options.benchChild) return BenchProbe(options).Run();
  if (!options.bench.empty()) return BenchRunner(options).Run();
  if (!options.economy.empty()) return EconomyRun(options).Run();
  GameSession session(options);
  if (options.verifyStages) return session.VerifyStages();
  if (options.verifyRaces) return RaceVerifier(options).Run();
  if (options.listButtons) return session.ListButtons(std::cout);
  return session.Run();
}

}  // namespace sr
