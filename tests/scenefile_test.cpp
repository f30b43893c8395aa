// Scene files: a good file comes out fully wired; every kind of mistake fails with the file,
// object path and field, and leaves the scene empty.
#include "engine/scenefile/SceneFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/runtime/Scene.h"
#include "engine/scenefile/BuildList.h"
#include "engine/scenefile/JsonDocument.h"
#include "platform/ComponentRegistry.h"
#include "platform/Event.h"

namespace sr {

// Runs scene files, templates, build lists and raw JSON through the loader and compares the wired
// objects, or the error, with what is expected. The usual path is Load: ParseSceneFile turns a
// file into a SceneDesc or fills a LoadError, and a SceneDesc then goes to BuildScene, which fills
// the Scene. Two small components registered here give the files something to set, refer to and
// call. Mistakes are mostly kept as table rows of input, object path, field and message, so a new
// kind of mistake is usually a new row. Input comes from the fixtures folder or from a TempScene
// that lasts as long as its test.
class SfTarget : public Component {
 public:
  // Written in call order with the argument appended, so one comparison checks which methods ran,
  // in what order and with what values.
  std::vector<std::string> calls;
  void Hit() { calls.push_back("Hit"); }
  void HitInt(int v) { calls.push_back("HitInt" + std::to_string(v)); }
  void HitStr(std::string s) { calls.push_back("HitStr" + s); }
};

// Has a field for each kind of value the tests convert: plain values, vectors, colours,
// references, templates, an event, lists and a fixed array. The initial values matter too, since a
// field the loader skipped would keep them.
class SfProbe : public Component {
 public:
  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string label;
  Vec2 size;
  Vec3 offset;
  Color tint, shade;
  Ref<SceneObject> panel, nothing;
  Ref<SfTarget> target, named;
  Template spawn, proto;
  Event onDone;
  std::vector<int> prices;
  std::vector<Ref<SceneObject>> points;
  std::array<int, 3> Moneyprice{};
};

// The strings are the method names that event bindings in the JSON use. The three signatures cover
// no argument, an int and a string, and the binding errors below depend on them: HitInt bound
// without an "arg" is refused, and so is Hit bound with one.
SR_REGISTER_COMPONENT(SfTarget) {
  r.Method("Hit", &SfTarget::Hit);
  r.Method("HitInt", &SfTarget::HitInt);
  r.Method("HitStr", &SfTarget::HitStr);
}

// The strings are the JSON keys of the component and also what LoadError::field reports, so
// renaming one here breaks the fixtures and the tables that expect it.
SR_REGISTER_COMPONENT(SfProbe) {
  r.Field("flag", &SfProbe::flag);
  r.Field("count", &SfProbe::count);
  r.Field("speed", &SfProbe::speed);
  r.Field("label", &SfProbe::label);
  r.Field("size", &SfProbe::size);
  r.Field("offset", &SfProbe::offset);
  r.Field("tint", &SfProbe::tint);
  r.Field("shade", &SfProbe::shade);
  r.Field("panel", &SfProbe::panel);
  r.Field("nothing", &SfProbe::nothing);
  r.Field("target", &SfProbe::target);
  r.Field("named", &SfProbe::named);
  r.Field("spawn", &SfProbe::spawn);
  r.Field("proto", &SfProbe::proto);
  r.Field("onDone", &SfProbe::onDone);
  r.Field("prices", &SfProbe::prices);
  r.Field("points", &SfProbe::points);
  // Registered through Numbered, unlike the vector prices: the array has a fixed length of three,
  // and its elements are checked by position in the good scene.
  r.Numbered("Moneyprice", &SfProbe::Moneyprice);
}

namespace {

// Serves both as the folder of the fixture files and as the root handed to the loader for finding
// templates. A scene written to the temp folder can therefore still use the fixture templates.
const std::string kScenes = std::string(STAGERUSH_SOURCE_DIR) + "/tests/fixtures/scenes";

// Rotations and world poses pass through float arithmetic, so they are compared by distance with a
// small tolerance. Values copied straight from a file are compared with EXPECT_EQ instead.
bool Near(Vec3 a, Vec3 b) { return Distance(a, b) < 1e-4f; }

// The outcome of both steps. A null desc means parsing failed; a desc with built still false means
// building failed; err describes the failure in either case.
struct Loaded {
  std::shared_ptr<SceneDesc> desc;
  LoadError err;
  bool built = false;
};

// BuildScene is skipped when parsing gave no desc, so the error from the first failing step is the
// one returned and the scene is not touched after a parse error.
Loaded Load(const std::string& path, Scene& scene) {
  Loaded l;
  l.desc = ParseSceneFile(path, kScenes, l.err);
  if (l.desc) l.built = BuildScene(*l.desc, scene, l.err);
  return l;
}

// A scene file written for one test; removed again when the test is done.
struct TempScene {
  // Two TempScenes alive in the same test need different names, because the process id is the same
  // for both and the second would overwrite the first.
  std::string path;
  explicit TempScene(const std::string& json, const std::string& name = "scene.json")
      // ctest runs each case in its own process, side by side: keep their files apart.
      : path(::testing::TempDir() + "/sr_scenefile_" + std::to_string(::getpid()) + "_" + name) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // loader can read the whole file as soon as the constructor returns.
    std::ofstream(path) << json;
  }
  ~TempScene() { std::remove(path.c_str()); }
};

// Checks each kind of field after a full load, then the references, and invokes the event last,
// because that changes the target's call list.
TEST(SceneFile, GoodSceneIsBuiltFullyWired) {
  Scene scene(0, "good");
  Loaded l = Load(kScenes + "/good.json", scene);
  ASSERT_TRUE(l.built) << l.err.ToString();
  EXPECT_EQ(l.desc->objectCount, 9u);  // 8 written + the template's Lid
  ASSERT_EQ(scene.roots().size(), 5u);

  SceneObject* gm = scene.FindPath("GameManager");
  EXPECT_EQ(gm->tag(), "Respawn");
  EXPECT_TRUE(Near(gm->transform().localPosition(), {1, 2, 3}));
  EXPECT_TRUE(Near(gm->transform().localScale(), {2, 2, 2}));
  EXPECT_TRUE(Near(gm->transform().forward(), {1, 0, 0}));  // yaw 90

  auto* p = gm->GetComponent<SfProbe>();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->count, 7);
  EXPECT_FLOAT_EQ(p->speed, 2);
  EXPECT_EQ(p->label, "hi");
  EXPECT_EQ(p->size, (Vec2{1, 2}));
  EXPECT_EQ(p->offset, (Vec3{1.5f, 2, 3}));
  // 128 / 255 is about 0.502, an eight-bit step, while shade below carries a plain 0.5. The inline
  // cases show the two accepted spellings, a hex string and numbers in 0..1.
  EXPECT_EQ(p->tint, (Color{1, 0, 0, 128 / 255.f}));
  EXPECT_EQ(p->shade, (Color{0, 0.5f, 1, 1}));
  EXPECT_EQ(p->prices, (std::vector<int>{10, 20, 30}));
  // The middle 0 is also what the array starts with, so the line proves that the first and third
  // values landed in their own slots and did not close up into 100, 300.
  EXPECT_EQ(p->Moneyprice, (std::array<int, 3>{100, 0, 300}));

  // References point forward (Canvas comes later in the file) and into inactive objects.
  SceneObject* panel = scene.FindPath("Canvas/Panel");
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(p->panel.get(), panel);
  EXPECT_TRUE(p->nothing.empty());
  // Both fields are typed as SfTarget references, so each must hold the component and not the
  // object that carries it.
  EXPECT_EQ(p->target.get(), panel->GetComponent<SfTarget>());
  EXPECT_EQ(p->named.get(), panel->GetComponent<SfTarget>());
  ASSERT_EQ(p->points.size(), 2u);
  EXPECT_EQ(p->points[0].get(), scene.FindPath("Canvas"));
  EXPECT_EQ(p->points[1].get(), panel);
  ASSERT_TRUE(p->spawn);
  EXPECT_EQ(p->spawn.name(), "sf_crate");
  ASSERT_TRUE(p->proto);
  EXPECT_EQ(p->proto.desc()->name, "Cone");

  ASSERT_EQ(p->onDone.size(), 3u);
  // The label is checked before Invoke: it is made from the object's name, the component, the
  // method and the argument, so a binding can be read without being run.
  EXPECT_EQ(p->onDone.bindings()[0].label, "Panel:SfTarget.HitInt(3)");
  p->onDone.Invoke();
  // Three calls in the order of the bindings. The int 3 arrives as HitInt3 and the string "go" as
  // HitStrgo, which shows that each argument reached its method with the right type.
  EXPECT_EQ(panel->GetComponent<SfTarget>()->calls, (std::vector<std::string>{"HitInt3", "HitStrgo", "Hit"}));
}

// An instance in a scene takes the template's contents plus what the scene writes on it: here an
// overridden pose and active state, an added child and a second probe.
TEST(SceneFile, TemplateInstanceResolvesInsideItselfBeforeTheScene) {
  Scene scene(0, "good");
  Loaded l = Load(kScenes + "/good.json", scene);
  ASSERT_TRUE(l.built) << l.err.ToString();
  SceneObject* parked = scene.FindPath("Parked");
  ASSERT_NE(parked, nullptr);
  EXPECT_EQ(parked->tag(), "Crate");  // kept from the template
  EXPECT_FALSE(parked->activeSelf());
  EXPECT_TRUE(Near(parked->transform().localPosition(), {5, 0, 0}));
  ASSERT_NE(parked->Find("Extra"), nullptr);  // appended child

  // The scene has a root named Lid too: "@Lid" inside the instance must still be its own Lid.
  SceneObject* ownLid = parked->Find("Lid");
  ASSERT_NE(ownLid, nullptr);
  auto probes = parked->GetComponents<SfProbe>();
  ASSERT_EQ(probes.size(), 2u);  // the template's and the appended one
  // The probe from the template and the one added by the scene follow the same lookup rule, so
  // both must find the instance's own Lid and its SfTarget.
  for (SfProbe* probe : probes) {
    EXPECT_EQ(probe->panel.get(), ownLid);
    EXPECT_EQ(probe->target.get(), ownLid->GetComponent<SfTarget>());
  }
  EXPECT_EQ(probes[0]->proto.desc()->name, "Lid");
  EXPECT_EQ(probes[0]->spawn.name(), "sf_crate");  // a template may name itself
}

// Builds two copies from one shared description. The description must stay unchanged by building,
// and each copy must refer to its own children, not to those of the first copy.
TEST(SceneFile, CopiesOfATemplateWireToThemselves) {
  Scene scene(0, "copies");
  LoadError err;
  auto crate = LoadTemplate("sf_crate", kScenes, err);
  ASSERT_TRUE(crate) << err.ToString();
  // Compares the pointers, not the contents: the second request has to return the very same
  // description.
  EXPECT_EQ(LoadTemplate("sf_crate", kScenes, err), crate);  // parsed once

  SceneObject* holder = scene.AddRoot(std::make_unique<SceneObject>("Holder"));
  // The holder is moved off the origin so that a mix-up of local and world pose shows. If {0, 0,
  // 7} were taken as local, the copy would end up at {10, 0, 7} and the check below would fail.
  holder->transform().SetLocalPosition({10, 0, 0});
  // A null parent makes the copy a root of the scene, which is why the root count at the end of
  // the test is two: Holder and this one.
  SceneObject* a = BuildObject(*crate, scene, nullptr, {1, 0, 0}, Quat::Identity(), err);
  SceneObject* b = BuildObject(*crate, scene, holder, {0, 0, 7}, Quat::Euler({0, 90, 0}), err);
  ASSERT_TRUE(a && b) << err.ToString();
  EXPECT_EQ(a->name(), "sf_crate(Clone)");
  EXPECT_EQ(b->parent(), holder);
  EXPECT_TRUE(Near(b->transform().position(), {0, 0, 7}));  // a world pose, whatever the parent
  EXPECT_TRUE(Near(b->transform().forward(), {1, 0, 0}));
  EXPECT_EQ(a->GetComponent<SfProbe>()->panel.get(), a->Find("Lid"));
  EXPECT_EQ(b->GetComponent<SfProbe>()->panel.get(), b->Find("Lid"));
  EXPECT_EQ(b->GetComponent<SfProbe>()->target.get(), b->Find("Lid")->GetComponent<SfTarget>());

  // A copy whose reference leads nowhere is not left behind half-wired.
  auto dangling = LoadTemplate("sf_dangling", kScenes, err);
  // Loading succeeds although the reference leads nowhere, because what it names is looked up when
  // a copy is built. The failure belongs to BuildObject.
  ASSERT_TRUE(dangling) << err.ToString();
  EXPECT_EQ(BuildObject(*dangling, scene, holder, {}, Quat::Identity(), err), nullptr);
  EXPECT_EQ(err.field, "panel");
  EXPECT_NE(err.file.find("sf_dangling.json"), std::string::npos);
  // The one child is b from above, and the roots are still Holder and a: the failed copy was
  // removed from its parent and did not turn up as a root either.
  EXPECT_EQ(holder->childCount(), 1u);
  EXPECT_EQ(scene.roots().size(), 2u);
}

// File and message are matched as parts of the error text, while object path and field must be
// equal. Empty strings for these two mean the error belongs to the whole file.
struct BrokenCase {
  const char* file;
  const char* objectPath;
  const char* field;
  const char* message;  // a part of it
};
// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as
// BrokenCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.file << " " << c.objectPath << " " << c.field; }

class BrokenScene : public ::testing::TestWithParam<BrokenCase> {};

// Test names from the case, so they read in a listing and stay the same from build to build.
std::string NamePart(std::string_view s) {
  // Test names may hold letters, digits and underscores and must not be empty, so other characters
  // become '_' and an empty field name becomes "none". The cast matters because isalnum is
  // undefined for negative char values.
  std::string out;
  for (char ch : s) out += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return out.empty() ? "none" : out;
}

TEST_P(BrokenScene, FailsNamingFileObjectAndFieldAndLeavesTheSceneEmpty) {
  const BrokenCase& c = GetParam();
  Scene scene(0, "broken");
  Loaded l = Load(kScenes + "/" + c.file, scene);
  EXPECT_FALSE(l.built);
  // When BuildScene is the step that fails, this demands that it takes back whatever it had
  // already added to the scene.
  EXPECT_TRUE(scene.roots().empty());
  EXPECT_NE(l.err.file.find(c.file), std::string::npos) << l.err.ToString();
  EXPECT_EQ(l.err.objectPath, c.objectPath) << l.err.ToString();
  EXPECT_EQ(l.err.field, c.field) << l.err.ToString();
  EXPECT_NE(l.err.message.find(c.message), std::string::npos) << l.err.ToString();
  // The message must also survive into the full text, since that is what a person gets to read.
  EXPECT_NE(l.err.ToString().find(c.message), std::string::npos);
}

// Each row is a file with one mistake. The malformed file has neither object nor field, because a
// syntax error is found before there are any objects to name, and its position goes into the
// message instead.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenScene,
    ::testing::Values(
        BrokenCase{"broken/unknown_type.json", "Canvas/Panel", "type", "unknown component type 'SfProbee'"},
        BrokenCase{"broken/unknown_field.json", "Canvas/Panel", "colr", "unknown field of SfProbe"},
        BrokenCase{"broken/unknown_method.json", "Canvas/Button", "onDone",
                   "unknown method 'Explode' of SfTarget"},
        BrokenCase{"broken/wrong_kind.json", "GameManager", "count", "expected an integer, got 1.5"},
        BrokenCase{"broken/dangling_ref.json", "GameManager", "panel", "'@Canvas/Pannel' names no object"},
        BrokenCase{"broken/unknown_template.json", "Garage/Parked", "template", "unknown template 'sf_nope'"},
        BrokenCase{"broken/malformed.json", "", "", "malformed JSON at line 3, column 54"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) {
      // "broken/unknown_type.json" loses its folder and then its extension and becomes
      // unknown_type. Without a slash, find gives npos, npos + 1 wraps to 0 and nothing is
      // removed.
      std::string_view file = info.param.file;
      file.remove_prefix(file.find('/') + 1);
      return NamePart(file.substr(0, file.rfind('.')));
    });

// A broken template is reported where the mistake is written, not where it is used.
TEST(SceneFile, BrokenTemplatesAreReportedInsideTheTemplate) {
  // Here the file column holds a template name, from which both the scene text and the expected
  // path are made. In the second row "#0" stands for an object without a name, by its position
  // among its siblings.
  const BrokenCase cases[] = {
      {"sf_broken", "sf_broken/Wheel", "spin", "unknown field of SfTarget"},
      {"sf_loop", "sf_loop/Inner/#0", "template", "template 'sf_loop' contains itself"},
  };
  for (const BrokenCase& c : cases) {
    // Each pass writes the same temp path again, which works because the previous TempScene was
    // destroyed at the end of its pass.
    TempScene file(std::string(R"({"objects": [{"template": ")") + c.file + R"(", "name": "Car"}]})");
    Scene scene(0, "t");
    Loaded l = Load(file.path, scene);
    // A broken template already fails the parse of the scene that uses it, so there is no desc at
    // all and BuildScene is never reached.
    ASSERT_FALSE(l.desc) << c.file;
    EXPECT_NE(l.err.file.find(std::string("templates/") + c.file + ".json"), std::string::npos)
        << l.err.ToString();
    EXPECT_EQ(l.err.objectPath, c.objectPath) << l.err.ToString();
    EXPECT_EQ(l.err.field, c.field) << l.err.ToString();
    EXPECT_NE(l.err.message.find(c.message), std::string::npos) << l.err.ToString();
  }
}

// The json text is the whole array, brackets included. Path and field must match exactly, the
// message in part.
struct InlineCase {
  const char* json;  // the "objects" array
  const char* objectPath;
  const char* field;
  const char* message;
};
void PrintTo(const InlineCase& c, std::ostream* os) { *os << c.json; }

class BrokenInline : public ::testing::TestWithParam<InlineCase> {};

TEST_P(BrokenInline, FailsWithAClearMessage) {
  const InlineCase& c = GetParam();
  TempScene file(std::string("{\"objects\": ") + c.json + "}");
  Scene scene(0, "inline");
  Loaded l = Load(file.path, scene);
  EXPECT_FALSE(l.built);
  EXPECT_TRUE(scene.roots().empty());
  EXPECT_EQ(l.err.file, file.path);
  EXPECT_EQ(l.err.objectPath, c.objectPath) << l.err.ToString();
  EXPECT_EQ(l.err.field, c.field) << l.err.ToString();
  EXPECT_NE(l.err.message.find(c.message), std::string::npos) << l.err.ToString();
}

#define PROBE(fields) R"([{"name": "A", "components": [{"type": "SfProbe", )" fields "}]}]"
INSTANTIATE_TEST_SUITE_P(
    Values, BrokenInline,
    ::testing::Values(
        InlineCase{PROBE(R"("count": "1")"), "A", "count", "expected an integer, got \"1\""},
        InlineCase{PROBE(R"("count": 3000000000)"), "A", "count", "fits in 32 bits"},
        InlineCase{PROBE(R"("flag": 1)"), "A", "flag", "expected true or false"},
        InlineCase{PROBE(R"("speed": "fast")"), "A", "speed", "expected a number"},
        InlineCase{PROBE(R"("offset": [1, 2])"), "A", "offset", "3 numbers"},
        InlineCase{PROBE(R"("tint": [255, 0, 0])"), "A", "tint", "in 0..1"},
        InlineCase{PROBE(R"("tint": "#GG0000")"), "A", "tint", "#RRGGBB"},
        InlineCase{PROBE(R"("prices": [1, 2.5])"), "A", "prices", "element 1: expected an integer"},
        InlineCase{PROBE(R"("panel": "A")"), "A", "panel", "\"@Path\""},
        InlineCase{PROBE(R"("named": "@A:Nope")"), "A", "named", "unknown component type 'Nope'"},
        InlineCase{PROBE(R"("spawn": "car1")"), "A", "spawn", "template:name"},
        InlineCase{PROBE(R"("spawn": "template:sf_nope")"), "A", "spawn", "unknown template 'sf_nope'"},
        InlineCase{PROBE(R"("proto": "@A")"), "A", "proto", "cannot contain its user"},
        // A's child holds B, and B would hold A: a loop of copies.
        InlineCase{R"([{"name": "A", "children": [{"name": "C", "components": [{"type": "SfProbe", "proto": "@B"}]}]},
                      {"name": "B", "components": [{"type": "SfProbe", "proto": "@A"}]}])",
                   "B", "proto", "leads back to this object"},
        InlineCase{PROBE(R"("proto": "@Ghost")"), "A", "proto", "no object '@Ghost'"},
        InlineCase{PROBE(R"("onDone": [{"target": "@A", "component": "SfTarget", "method": "HitInt"}])"), "A",
                   "onDone", "takes an int argument, the binding gives no argument"},
        InlineCase{
            PROBE(R"("onDone": [{"target": "@A", "component": "SfTarget", "method": "Hit", "arg": "x"}])"),
            "A", "onDone", "takes no argument"},
        InlineCase{PROBE(R"("onDone": [{"target": "@A", "component": "SfTarget", "method": "Hit"}])"), "A",
                   "onDone", "binding 0: object A has no SfTarget"},
        InlineCase{PROBE(R"("onDone": [{"target": "@B", "component": "SfTarget", "method": "Hit"}])"), "A",
                   "onDone", "target '@B' names no object"},
        InlineCase{PROBE(R"("named": "@A:SfTarget")"), "A", "named", "object A has no SfTarget"},
        InlineCase{PROBE(R"("target": "@A")"), "A", "target", "has no SfTarget"},
        InlineCase{R"([{"name": "A", "colour": [1, 0, 0]}])", "A", "colour", "unknown key of an object"},
        InlineCase{R"([{"tag": "Player"}])", "#0", "name", "missing"},
        InlineCase{R"([{"name": "A", "position": [0, "1", 0]}])", "A", "position", "3 numbers"},
        // Beyond float's range, vectors are refused like float fields, not cast into infinity.
        InlineCase{R"([{"name": "A", "position": [0, 1e39, 0]}])", "A", "position", "3 numbers within float range"},
        InlineCase{PROBE(R"("offset": [1e300, 0, 0])"), "A", "offset", "within float range"},
        InlineCase{PROBE(R"("speed": -1e39)"), "A", "speed", "within float range"},
        InlineCase{R"([{"name": "A", "children": [{"name": "B", "components": [{"count": 1}]}]}])", "A/B",
                   "type", "needs a \"type\""},
        // What a road may ask for is bounded: a point at -1e9 alone would ask for gigabytes.
        InlineCase{R"([{"name": "Road", "components": [{"type": "RoadBuilder", "points": [[0, 0, 0], [-1e9, 0, 0]]}]}])",
                   "Road", "points", "point 1 has the coordinate -1e+09, beyond the 100000 m a road may reach"},
        InlineCase{R"([{"name": "Road", "components": [{"type": "RoadBuilder",
                      "points": [[0, 0, 0], [90000, 0, 0], [0, 0, 1]]}]}])",
                   "Road", "points", "longer than the 100000 m a road may be"},
        InlineCase{R"([{"name": "Road", "components": [{"type": "RoadBuilder", "groundMargin": 1e9}]}])", "Road",
                   "groundMargin", "1e+09 m is beyond the 1000 m allowed"},
        InlineCase{R"([{"name": "Road", "components": [{"type": "RoadBuilder", "widths": [8, 8, 2e6]}]}])", "Road",
                   "widths", "value 2: 2e+06 m is beyond"}),
    [](const ::testing::TestParamInfo<InlineCase>& info) {
      return std::to_string(info.index) + "_" + NamePart(info.param.field);
    });
#undef PROBE

// Indexes must be integers and match the position in the list, so a list starting at 1 or holding
// 0.5 is refused by entry or name.
TEST(BuildList, ReadsTheScenesInOrderAndNamesTheBrokenEntry) {
  struct Case {
    const char* json;
    const char* error;  // a part of it; empty: reads
  };
  const Case cases[] = {
      {R"({"scenes": [{"index": 0, "name": "mainmenu", "file": "m.json"}, {"index": 1, "name": "MAPPING", "file": "p.json"}]})", ""},
      {R"({"scenes": {}})", "not a build list"},
      {R"([])", "not a build list"},
      {R"({"scenes": [{"index": 0, "file": "m.json"}]})", "entry 0 needs an integer index, a name and a file"},
      {R"({"scenes": [{"index": 0, "name": "a", "file": "a.json"}, {"index": 0.5, "name": "b", "file": "b.json"}]})",
       "entry 1 needs an integer index"},
      {R"({"scenes": [{"index": 1, "name": "a", "file": "a.json"}]})", "scene 'a' has index 1, expected 0"},
      {R"({"scenes": [)", "malformed JSON at line 1"},
  };
  for (const Case& c : cases) {
    TempScene file(c.json, "build.json");
    // The list starts with one unrelated entry. A good file must replace it, giving two entries
    // and not three, and a broken file must leave it alone.
    std::vector<BuildEntry> list{{7, "kept", "kept.json"}};
    std::string error;
    const bool ok = ReadBuildList(file.path, list, error);
    // An empty expected error stands for success, so !*c.error is true exactly for the row that
    // should read.
    EXPECT_EQ(ok, !*c.error) << c.json << ": " << error;
    if (ok) {
      ASSERT_EQ(list.size(), 2u);
      EXPECT_EQ(list[1].name, "MAPPING");
      EXPECT_EQ(list[1].file, "p.json");
    } else {
      // rfind with position 0 can match only at the very start, so this checks that the error
      // begins with the path.
      EXPECT_EQ(error.rfind(file.path, 0), 0u) << error;
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      EXPECT_EQ(list.size(), 1u) << "a broken list changes nothing";
    }
  }
  std::vector<BuildEntry> list;
  std::string error;
  EXPECT_FALSE(ReadBuildList("/nonexistent/build.json", list, error));
  EXPECT_NE(error.find("/nonexistent/build.json: cannot open"), std::string::npos) << error;
}

// Fixes the exact wording, including that an empty object path and field are left out together
// with their labels. A LoadError with nothing set counts as ok.
TEST(SceneFile, ErrorTextNamesFileObjectAndField) {
  LoadError e{"scenes/x.json", "DriveCanvas/Panel", "colr", "unknown field of Image"};
  EXPECT_EQ(e.ToString(), "scenes/x.json: object 'DriveCanvas/Panel': field 'colr': unknown field of Image");
  EXPECT_EQ((LoadError{"scenes/x.json", "", "", "malformed JSON"}).ToString(),
            "scenes/x.json: malformed JSON");
  EXPECT_FALSE(e.ok());
  EXPECT_TRUE(LoadError{}.ok());
}

TEST(SceneFile, MissingFileAndWrongTopLevelFail) {
  Scene scene(0, "x");
  EXPECT_NE(Load(kScenes + "/no_such.json", scene).err.message.find("cannot open"), std::string::npos);
  // Valid JSON, but an array at the top, so the error has to ask for "objects" and is not a syntax
  // error.
  TempScene list("[1, 2]", "list.json");
  EXPECT_NE(Load(list.path, scene).err.message.find("\"objects\""), std::string::npos);
  // An unknown key beside "objects" is refused as well, and the key itself is reported as the
  // field.
  TempScene extra(R"({"objects": [], "scene": "x"})", "extra.json");
  EXPECT_EQ(Load(extra.path, scene).err.field, "scene");
}

// The reader under the loader: strict JSON, so a hand-edited file never loads "almost right".
struct JsonCase {
  const char* text;
  const char* error;  // null: must parse
  size_t offset;
};

TEST(JsonDocument, AcceptsJsonAndRejectsEverythingElseWithAPosition) {
  // Mistakes in a number, and a string without an end, point to where that token starts, so "[1e]"
  // gives 1. A bad byte or escape inside a string points to itself: in "[\"a\tb\"]" the tab is
  // byte 3. A repeated name points to the opening quote of the second one, byte 9.
  const JsonCase cases[] = {
      {R"({"a": [1, -2.5e3, true, false, null, "x\"\u00e9\ud83d\ude00"], "b": {}})", nullptr, 0},
      {"\xEF\xBB\xBF[]", nullptr, 0},
      {"[1, 2,]", "expected a value", 6},
      {R"({"a": 1,})", "member name", 8},
      {"[01]", "leading zero", 1},
      {"[1.]", "digits must follow '.'", 1},
      {"[.5]", "expected a value", 1},
      {"[1e]", "exponent", 1},
      {"// note\n[]", "expected a value", 0},
      {"[\"a\tb\"]", "control character", 3},
      {R"(["\x"])", "invalid escape", 2},
      {R"(["\ud800"])", "unpaired surrogate", 2},
      {"[\"\xC3\x28\"]", "invalid UTF-8", 2},
      {R"({"a": 1, "a": 2})", "duplicate member name", 9},
      {"[1e999]", "out of range", 1},
      {"[tru]", "invalid literal", 1},
      {"[1] 2", "after the end", 4},
      {"[\"abc", "unterminated string", 1},
      {"", "unexpected end of file", 0},
  };
  for (const JsonCase& c : cases) {
    JsonDocument doc;
    std::string why;
    size_t at = 0;
    bool ok = doc.Parse(c.text, why, at);
    if (!c.error) {
      EXPECT_TRUE(ok) << c.text << ": " << why;
      continue;
    }
    EXPECT_FALSE(ok) << c.text;
    EXPECT_NE(why.find(c.error), std::string::npos) << c.text << ": " << why;
    EXPECT_EQ(at, c.offset) << c.text << ": " << why;
  }
  // The brackets are balanced, 300 each way, so depth is the one thing wrong with this text.
  std::string deep(300, '[');
  JsonDocument doc;
  std::string why;
  size_t at;
  EXPECT_FALSE(doc.Parse(deep + std::string(300, ']'), why, at));
  EXPECT_NE(why.find("nested too deeply"), std::string::npos);
}

// A 160,000-member object took the duplicate check most of a minute when it compared every
// pair; it must stay a fraction of a second, and still find a repeat far from its first use.
TEST(JsonDocument, HugeObjectsAreCheckedForDuplicatesInLinearTime) {
  std::string text = "{";
  // The closing brace is left off so that the same text can be finished in two ways: as a valid
  // object, and with one more member that repeats a name.
  for (int i = 0; i < 160000; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
  JsonDocument doc;
  std::string why;
  size_t at = 0;
  ASSERT_TRUE(doc.Parse(text + "}", why, at)) << why;
  EXPECT_EQ(doc.root().size(), 160000u);
  EXPECT_EQ(doc.root().find("k159999")->integer(), 159999);
  JsonDocument dup;
  EXPECT_FALSE(dup.Parse(text + ",\"k3\":0}", why, at));
  EXPECT_NE(why.find("duplicate member name"), std::string::npos) << why;
  // The added comma sits at text.size(), so the opening quote of the repeated "k3" is one byte
  // further.
  EXPECT_EQ(at, text.size() + 1);
}

// 3000000000 does not fit in 32 bits but stays an integer here; the narrower limit of int fields
// is applied later by the scene loader.
TEST(JsonDocument, KeepsValuesAndTheirKinds) {
  JsonDocument doc;
  std::string why;
  size_t at;
  ASSERT_TRUE(doc.Parse(R"({"i": 3000000000, "f": 1.0, "big": 18446744073709551616, "s": "a\nb\u00e9",
                           "list": [1, [2, 3]], "o": {"k": null}})",
                        why, at))
      << why;
  const JsonValue& r = doc.root();
  EXPECT_TRUE(r.find("i")->isInteger());
  EXPECT_EQ(r.find("i")->integer(), 3000000000LL);
  EXPECT_FALSE(r.find("f")->isInteger());  // 1.0 is written as a fraction
  // 18446744073709551616 is 2 to the power 64, too large for a 64-bit integer, so it is kept as a
  // double. Being a power of two, it is exact there.
  EXPECT_FALSE(r.find("big")->isInteger());
  EXPECT_DOUBLE_EQ(r.find("big")->number(), 18446744073709551616.0);
  EXPECT_EQ(r.find("s")->str(), "a\nb\xC3\xA9");
  const JsonValue& list = *r.find("list");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1][1].integer(), 3);
  // A member written as null is found and is null, while an absent one gives a null pointer.
  // Callers need that difference to tell "set to nothing" from "not mentioned".
  EXPECT_TRUE(r.find("o")->find("k")->isNull());
  EXPECT_EQ(r.find("missing"), nullptr);
  EXPECT_EQ(JsonEcho(list), "[1, [2, 3]]");
  // The echo keeps the fraction, so an error message can show 1.0 where an integer was expected
  // and not a puzzling 1.
  EXPECT_EQ(JsonEcho(*r.find("f")), "1.0");
}

// The count of each object equals its index, so a test can tell that an object got its own values.
// The comma goes before every object but the first, which strict JSON requires.
std::string GeneratedScene(int objects) {
  std::string s = "{\"objects\": [\n";
  for (int i = 0; i < objects; ++i) {
    s += i ? ",\n" : "";
    s += R"({"name": "Obj)" + std::to_string(i) +
         R"(", "position": [1, 2, 3], "components": [{"type": "SfProbe", "count": )" + std::to_string(i) +
         R"(, "label": "some padding to make the file a little longer"}]})";
  }
  return s + "]}";
}

TEST(SceneFile, ProgressRisesWithTheWorkAndEndsAtOne) {
  TempScene file(GeneratedScene(400), "progress.json");
  std::vector<float> seen;
  LoadError err;
  auto desc = ParseSceneFile(file.path, kScenes, err, [&](float f) { seen.push_back(f); });
  ASSERT_TRUE(desc) << err.ToString();
  EXPECT_EQ(desc->objectCount, 400u);
  ASSERT_GT(seen.size(), 20u);  // the bar moves while objects are converted, not in one jump
  // Equal neighbours are allowed, but a step back would make a loading bar jump backwards.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_GE(seen.front(), 0.f);
  // Compared exactly: the last report has to be 1 itself, not a sum that comes close to it.
  EXPECT_EQ(seen.back(), 1.f);
}

TEST(SceneFile, ParsesOnAnotherThreadAndBuildsOnThisOne) {
  TempScene file(GeneratedScene(50), "thread.json");
  std::shared_ptr<SceneDesc> desc;
  LoadError err;
  std::thread worker([&] { desc = ParseSceneFile(file.path, kScenes, err); });
  // Desc and err are written by the worker without a lock. Joining before the first read is what
  // makes them visible here, and the Scene is touched by this thread alone.
  worker.join();
  ASSERT_TRUE(desc) << err.ToString();
  Scene scene(0, "thread");
  ASSERT_TRUE(BuildScene(*desc, scene, err)) << err.ToString();
  EXPECT_EQ(scene.FindPath("Obj49")->GetComponent<SfProbe>()->count, 49);
}

}  // namespace
}  // namespace sr
