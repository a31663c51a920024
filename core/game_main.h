#pragma once
// The game mode and difficulty holder; lives across scene changes.
#include "engine/object.h"

namespace core {

class GameMain : public eng::Script {
 public:
  // Game modes. Only ARCADE_MODE is ever set; the title screen also tests VS_MODE and TAG_MODE.
  static constexpr int ARCADE_MODE = 1;
  static constexpr int VS_MODE = 2;
  static constexpr int TEAM_MODE = 3;
  static constexpr int GROUP_MODE = 4;
  static constexpr int TAG_MODE = 5;
  static constexpr int WATCH_MODE = 6;
  static constexpr int DUNGEON_MODE = 7;

  // Difficulties: the fight divides by this value, so 1 is the hardest.
  static constexpr int _DIFFICULT_EASY = 4;
  static constexpr int _DIFFICULT_NORMAL = 3;
  static constexpr int _DIFFICULT_HARD = 2;
  static constexpr int _DIFFICULT_VERYHARD = 1;

  static constexpr float MAX_HP = 200.0f;  // base HP of a fighter, before Global.GetAddHP
  static constexpr float MAX_KI = 149.0f;  // base special meter, before Global.GetAddMP

  int m_iGameMode = 0;
  int m_iDifficult = 4;

  // The factor the fight scales by: 1 in survival, else m_iDifficult kept to 1..4 (so never 0).
  static int DifficultFactor();
  // base divided by that factor in floats: HP-paid costs and every damage the fight divides.
  static float DivideByDifficult(float base);

  // The registered one; else one in the loaded scenes; else a new object named "GameMain".
  static GameMain* Instance();

  void Awake() override;
};

}  // namespace core
