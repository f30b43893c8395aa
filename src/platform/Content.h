#pragma once
// What the game holds, counted once: the scene generator's tables, which the build writes as
// content.json beside the build list and the game reads at start-up, before the first scene
// (docs/scene-files.md). Chapters, stage panels, environments, free layouts and circuits are
// counted from here; the counts the stored keys fix are checked against it at start-up.
#include <string>
#include <utility>
#include <vector>

namespace sr {

// index: the scene's build index, which the engine looks up in the build list as it reads the file.
struct ContentChapter {
  std::string scene;
  int index = -1;
  int firstStage = 0, stages = 0;
};

struct ContentEnvironment {
  int number = 0;
  std::string scene, title;
  int index = -1;
  int firstStage = 0, stages = 0;  // the chapter stages on its stage panel of the map
  int freeLayouts = 0;
};

struct ContentCircuit {
  int number = 0;
  std::string scene, title;
  int index = -1;
};

struct ContentManifest {
  int cars = 0;
  int stages = 0;  // chapter stages
  int levels = 0;  // buttons of the checkpoint level list
  std::vector<ContentChapter> chapters;
  std::vector<ContentEnvironment> environments;
  std::vector<ContentCircuit> circuits;

  // nullptr for a number that is none.
  const ContentChapter* ChapterOf(int stage) const { return Holding(chapters, stage); }
  const ContentEnvironment* EnvironmentOf(int stage) const { return Holding(environments, stage); }
  const ContentEnvironment* Environment(int number) const { return Numbered(environments, number); }
  const ContentCircuit* Circuit(int number) const { return Numbered(circuits, number); }

 private:
  template <class T> static const T* Numbered(const std::vector<T>& rows, int number) {
    return number >= 1 && number <= static_cast<int>(rows.size()) ? &rows[number - 1] : nullptr;
  }
  template <class T> static const T* Holding(const std::vector<T>& rows, int stage) {
    for (const T& r : rows)
      if (stage >= r.firstStage && stage < r.firstStage + r.stages) return &r;
    return nullptr;
  }
};

class Content {
 public:
  // Empty until the engine has read the manifest.
  static const ContentManifest& Get() { return manifest_; }
  static void Set(ContentManifest m) { manifest_ = std::move(m); }

 private:
  static inline ContentManifest manifest_;
};

}  // namespace sr
