#pragma once
// The dog-race screen: five dogs with shuffled payout multipliers (2, 4, 8, 16, 32). Betting on
// one takes a stake of 100 coins and draws the winner at once, uniformly and independently of
// the multipliers; the race that follows is only the show: walk to the start, the start
// signal, the scrolling track with the dogs jostling, the winner's finish run, a short freeze,
// the run-off. A winning bet pays its multiplier times 100 coins, then the screen resets for
// the next bet. Coins move only through Global, which stores each change at once.
#include <array>

#include "core/shuffle_bag.h"
#include "engine/object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routine.h"
#include "engine/ui/text.h"
#include "frontend/race/dog.h"

class RaceBg : public eng::Script {
 public:
  static constexpr int kDogs = 5;
  static constexpr int kTiles = 3;
  static constexpr int kStake = 100;
  static constexpr int kFinishWraps = 21;     // the strip stops at this wrap
  static constexpr int kFinishRunWrap = 19;   // the finish runs begin at this one
  static constexpr float kMaxSpeed = 10;
  static constexpr float kRunOffX = 250;
  static constexpr float kResetX = -145.3f;
  static constexpr float kFreezeSeconds = 1.5f;  // real time

  // ---- set on the scene object
  std::array<eng::Handle<eng::SpriteRenderer>, kTiles> m_pBg;  // tiles 1 and 2 are children of tile 0
  std::array<eng::Handle<eng::GameObject>, kDogs> m_pArrow;
  std::array<eng::Handle<eng::GameObject>, kDogs> m_pBet;
  std::array<int, kDogs> m_iBetX{};
  std::array<eng::Handle<eng::Text>, kDogs> m_pBetX;
  eng::Handle<eng::Text> m_pCoin;
  int m_iSelect = 0;
  int m_iFinishSelect = 0;
  core::ShuffleBag m_pBetPick{""};
  int m_iBgCount = 0;
  float m_fSpeedX = 0;
  std::array<eng::Handle<dog>, kDogs> m_pDog;
  eng::Handle<eng::GameObject> m_pSelectPubbyMsg;

  void OnEnable() override;
  void Update() override;  // the odd bark
  void OnDisable() override;

  // ---- handlers
  void OnClickSelect(int dogNum);
  void OnClickBackButton();
  // Replays the race with the last selection and winner, without a stake or a new draw.
  void InitRaceStart();

  // ---- screen
  void UpdateCoin();
  void Show();  // only the chosen dog's arrow, no bet controls
  void InitReset();

  bool racing() const { return m_bRacing; }

 private:
  eng::Routine RaceRoutine();
  void StartRace();
  void RefillBets();  // new multipliers, shown on the labels
  void SetTileSprites();
  void LayTiles();
  eng::GameObject* Tile(int i) const;
  void PlaySound(const char* name);

  bool m_bStartFlag = false;
  bool m_bRacing = false;  // a race routine is running: no second bet or replay meanwhile
  bool m_bFrozen = false;  // this screen set the time scale to 0
};
