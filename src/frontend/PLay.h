#pragma once
// The 23 numbered chapter stage buttons: each stores its stage and opens the chapter that holds
// it, "RACE 01" for stages 1 to 15 and "Race 02" for 16 to 23, when the stage is open (see
// ChapterStageGate, which greys the cards of the others).
#include <string>

#include "platform/Component.h"

namespace sr {

class PLay : public Component {
 public:
  void Firstpoint() { Choose(1); }
  void secondpoint() { Choose(2); }
  void threepoint() { Choose(3); }
  void fourpoint() { Choose(4); }
  void fivepoint() { Choose(5); }
  void sixpoint() { Choose(6); }
  void sevenpoint() { Choose(7); }
  void eightpoint() { Choose(8); }
  void Ninepoint() { Choose(9); }
  void Tenpoint() { Choose(10); }
  void Elevenpoint() { Choose(11); }
  void twelthpoint() { Choose(12); }
  void ThirteenPoint() { Choose(13); }
  void fourteenpoint() { Choose(14); }
  void Fifthteenpoint() { Choose(15); }
  void SixteenthPoint() { Choose(16); }
  void SeventhTeen() { Choose(17); }
  void EightTeen() { Choose(18); }
  void Nineteen() { Choose(19); }
  void Twentypoint() { Choose(20); }
  void TwentyOnePoint() { Choose(21); }
  void TwentyTwopoint() { Choose(22); }
  void TwentyThird() { Choose(23); }
  void GameRestart();
  void LoadSecondLevel();

  // The chapter scene holding a stage ("RACE 01" or "Race 02"); empty for no stage.
  static std::string ChapterOf(int stage);

 private:
  void Choose(int stage);
  static void Open(const std::string& chapter);
};

}  // namespace sr
