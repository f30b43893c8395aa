#pragma once
// The test bot: hands the player's car to the waypoint driver on the stage's road and answers
// a result panel once, with next after a win and retry after a loss.
#include <optional>
#include <string>

#include "engine/runtime/Subsystem.h"
#include "platform/Ref.h"

namespace sr {

class Component;
class SceneObject;

class AutoPilot : public Subsystem {
 public:
  float paceKmh = 175;
  float cornerGripShare = 0.8f;  // of the tyres' grip the bot plans its bends with
  float answerDelay = 1.0f;  // s of real time a result panel stays up before the bot answers
  bool human = false;        // the player model drives instead of the bot
  std::string adversary;     // or one of AdversaryDriver's names, trying to win without racing
  bool adviseOnly = false;   // the player model only says what it would do; the player drives
  std::optional<float> reaction;  // s; unset: the model's own
  unsigned long long seed = 1;

  void AfterSceneLoad() override;
  void DeliverUiEvents() override;

  bool driving() const { return driving_; }
  const std::string& lastAnswer() const { return lastAnswer_; }

 private:
  void TakeTheWheel();
  void AnswerResultPanels();
  bool Press(SceneObject* panel, const char* buttonName);
  void FindResultPanels();
  static SceneObject* FindFinish();

  bool driving_ = false;
  bool answered_ = false;
  float panelUpFor_ = 0;
  std::string lastAnswer_;
  bool panelsSought_ = false;
  Ref<SceneObject> winPanel_, failPanel_;
  Ref<Component> controller_;
};

}  // namespace sr
