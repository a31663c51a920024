#pragma once
// The coin-drop mini-game's controller: a coin swings above five slots, two of which hold a coin
// reward each turn; the player pays for a drop, the coin falls through the pegs, and a reward
// slot offers its amount (collected, or doubled through a rewarded advertisement) while an empty
// one starts the next turn at once.
#include <array>
#include <string>
#include <vector>

#include "core/shuffle_bag.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frontend/coindrop/reward_type.h"

namespace frontend {
class ConfettiEffect;
class FlagAnimator;
}  // namespace frontend

class GameController : public eng::Script {
 public:
  static constexpr int kSlotCount = 5;
  static constexpr int kDropCost = 100;
  static constexpr int kRewardBase = 110;
  static constexpr int kRewardSpread = 91;  // 110..200
  static constexpr float kSwingStep = 10;
  static constexpr const char* kLeft = "Left";
  static constexpr const char* kRight = "Right";

  // The first controller made in the world, while it lives.
  static GameController* ins();

  // ---- fields
  core::ShuffleBag m_pAmount;
  std::array<MultiDimensionalArray, kSlotCount> RewardSlots;
  std::array<eng::Handle<eng::GameObject>, kSlotCount> rewardSpawnPosition;
  eng::Resources::TemplateFn coinObjectTemplate;
  int minXLimit = -360;
  int maxXLimit = 360;
  eng::Handle<eng::GameObject> popupPanel;
  eng::Handle<eng::GameObject> coinContainer;
  eng::Handle<eng::Image> rewardIcon;
  eng::Handle<eng::Button> dropButton;
  eng::Handle<eng::Text> rewardAmount;
  eng::Handle<eng::Text> totalGoldText, totalEnergyText, totalGem1Text, totalGem2Text, totalGem3Text, totalGem4Text,
      totalMoneyText;
  eng::Handle<eng::Text> dropCostText;
  // What the last drop brought (a miss, the amount taken, the doubled amount), shown a while.
  eng::Handle<eng::Text> resultText;
  eng::Handle<frontend::ConfettiEffect> confetiEffect;
  // Per reward type Gold, Energy, Gem1..Gem4, Money. Nothing in play changes them.
  std::array<int, 7> m_iTotals{};
  std::array<int, 7> m_iShownTotals{};
  int CollectedRewardIndex = 0;
  float spawnInterval = 0.1f;
  bool isDropped = false;
  std::string swingDirection = kLeft;
  eng::Vec3 coinStartPosition{0, 780, 0};
  eng::Handle<eng::GameObject> currentCoin;
  std::vector<eng::Handle<eng::GameObject>> m_szRewardList;
  eng::Handle<eng::Text> m_pCoin;
  std::array<int, kSlotCount> slotWins{};
  std::array<int, kSlotCount> slotAmounts{};
  int m_iGetCoin = 0;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Update() override;

  // ---- controls
  void DropCoin();
  void ClaimReward();
  void CallRewardedAd();
  void OnClickBackButton();

  // ---- called by the coin and the advertisement service
  void RewardResults();
  void InitDropCoin2x();
  void UpdateCoin();

  void NewTurn();
  // A reward popup is open and its reward not yet paid out.
  bool rewardPending() const { return m_bRewardPending; }

 private:
  eng::Routine SpawnRewardsRoutine(bool bReset);
  eng::Routine SwingCoinRoutine();
  eng::Routine CountUpTotalsRoutine();
  void StartSpawn(bool bReset);
  void StartSwing();
  void CreateCoin();
  void SetDropEnabled(bool on);
  void ShowResult(const std::string& text);
  void ShowTotals(float fraction);
  frontend::FlagAnimator* RewardAnimator(int slot) const;
  bool ValidSlot(int slot, const char* what) const;

  eng::RoutineId m_iSpawnRoutine = 0;
  eng::RoutineId m_iSwingRoutine = 0;
  bool m_bRewardPending = false;
  static constexpr float kResultSeconds = 2.5f;
  float m_fResultTime = 0;
};
