#pragma once
// What the local ad network puts on screen, drawn by the game's own UI: a layer of UI objects
// above every canvas, kept across scene changes, with the banner strips and the full-screen
// ad. It is made the first time something shows and mirrors the network every step.
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"

namespace sr {

class AdNetwork;

class AdOverlay {
 public:
  static constexpr int kSortOrder = 10000;  // above the loading screen and every game canvas

  void Sync(const AdNetwork& network);
  SceneObject* root() const { return root_.get(); }

 private:
  struct Card {
    Ref<SceneObject> object;
    Ref<Image> back;
    Ref<Image> picture;
    Ref<TextLabel> title;
    Ref<TextLabel> line;
    Ref<TextLabel> action;
  };
  struct Strip {
    Ref<SceneObject> object;
    Card card;
  };
  bool Build();
  void SyncStrip(Strip& strip, int creative, float height);
  void SyncFull(const AdNetwork& network);
  static void Fill(Card& card, int creative);

  Ref<SceneObject> root_;
  Ref<Canvas> canvas_;
  Strip top_, bottom_;
  Ref<SceneObject> full_;
  Card fullCard_;
  Ref<TextLabel> countdown_;
  Ref<ProgressBar> bar_;
  Ref<SceneObject> close_;
};

}  // namespace sr
