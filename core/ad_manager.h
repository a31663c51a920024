#pragma once
// The game's single entry to advertisements: one banner and three rewarded placements,
// "Reward_Dia100" (ten diamonds), "Continue" (the fighter gets back up) and "DropCoin2x" (the
// coin drop's winnings doubled). It is made on first use, survives scene changes, and a second
// AdManager removes itself.
//
// The SDK is whatever AdService the world holds (world.SetService<core::AdService>(...)); with
// none, the local placeholder service is used.
//
// Two rewards act on scenes this library cannot see. Those scenes hand their part over when
// they start, with themselves as owner, so a closed scene is never called back:
//
//   AdManager::Instance()->SetContinueHandlers([this] { InitContinue(); },
//                                              [] { /* start the runner's GameOverSequence */ }, this);
//   AdManager::Instance()->SetDropCoinHandlers([this] { return m_iGetCoin; },
//                                              [this] { InitDropCoin2x(); }, this);
//
// Every reward is granted at most once per advertisement shown: a repeated or late report of
// the SDK grants nothing more, and a report from an advertisement that was never shown grants
// nothing at all. A "Continue" advertisement that closes without its reward ends the fight; a
// reward it reports after that is not paid.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/platform/ad_service.h"
#include "engine/object.h"

namespace core {

class RewardedAdSlot {
 public:
  std::string m_szAdUnitId;
  std::shared_ptr<RewardedAd> m_pRewardedAd;  // replaced by a new one at every load
  uint64_t m_iSerial = 0;                     // this manager's number for m_pRewardedAd
};

class AdManager : public eng::Script {
 public:
  static constexpr const char* kRewardDia100 = "Reward_Dia100";
  static constexpr const char* kContinue = "Continue";
  static constexpr const char* kDropCoin2x = "DropCoin2x";
  static constexpr int kRewardDia = 10;

  // Identifiers of the build. The local placeholder service accepts any.
  static constexpr const char* kAppId = "brawler-app";
  static constexpr const char* kBannerAdUnitId = "brawler-banner";
  static constexpr const char* kRewardDia100AdUnitId = "brawler-reward-dia100";
  static constexpr const char* kContinueAdUnitId = "brawler-reward-continue";
  static constexpr const char* kDropCoin2xAdUnitId = "brawler-reward-dropcoin2x";

  // The registered one, else one found in the loaded scenes, else a new object "AdManager".
  // Null only when there is no world.
  static AdManager* Instance();
  // The registered one, without finding or making one.
  static AdManager* SafeInstance();

  // ---- fields
  std::shared_ptr<BannerView> m_pBanner;
  std::map<std::string, RewardedAdSlot> m_pRewardSlots;
  std::string m_szCurrentPlacement;
  bool m_bInit = false;

  void Awake() override;
  void Start() override;  // Init, in case no screen has asked yet
  void OnDestroy() override;

  // The SDK, the placements and the banner; once per run, later calls return at once.
  void Init();
  void ShowBanner(bool show);
  // Shows the placement's advertisement when one is loaded (true). Otherwise "adsnot" is shown
  // and, for "Continue", the fight ends as if the continue had been refused (false). A key
  // without a placement: false and nothing else.
  bool WatchRewardedAd(const std::string& key);

  // The SDK's reports on the advertisement shown last.
  void HandleUserEarnedReward(const AdReward& reward);
  void HandleRewardedAdClosed();
  void HandleRewardedAdLoaded();
  void HandleRewardedAdOpening();
  void HandleRewardedAdFailedToShow(const std::string& message);
  void HandleRewardedAdFailedToLoad(const std::string& message);

  // ---- where the rewards that belong to scenes go
  // onReward revives the fighter; onNotReady starts the game over when no advertisement is
  // there, and also when the one shown closes or fails without its reward (the player skipped it).
  void SetContinueHandlers(std::function<void()> onReward, std::function<void()> onNotReady,
                           eng::Script* owner = nullptr);
  // getCoin gives the coins just won; onDoubled starts the coin drop's next turn.
  void SetDropCoinHandlers(std::function<int()> getCoin, std::function<void()> onDoubled,
                           eng::Script* owner = nullptr);

  AdService* service() const { return m_pService; }

 private:
  // One advertisement that was shown: which placement it was for and what it has reported.
  struct Showing {
    uint64_t serial = 0;
    std::string key;
    bool rewarded = false;
    bool closed = false;
    bool failed = false;  // never on screen: nothing can be earned
    bool gaveUp = false;  // a continue that ended unpaid: the fight is over
  };
  template <class Fn>
  struct Handler {
    Fn fn;
    eng::Handle<eng::Script> owner;
    bool owned = false;
    bool Usable(const char* what) const;
  };

  void LoadRewardedAd(const std::string& key);
  void CreateBanner();
  Showing* FindShowing(uint64_t serial);
  void OnEarned(uint64_t serial, const AdReward& reward);
  void OnClosed(uint64_t serial);
  void OnFailedToShow(uint64_t serial, const std::string& message);
  void Grant(const std::string& key);
  void EndContinueUnpaid(Showing& s);
  void ShowNotReady();

  AdService* m_pService = nullptr;
  std::shared_ptr<AdService> m_pOwnService;  // the local one, when the world has none
  uint64_t m_iNextSerial = 1;
  uint64_t m_iShownSerial = 0;  // the advertisement shown last
  std::deque<Showing> m_shown;  // the last few, for late reports
  Handler<std::function<void()>> m_continue, m_continueNotReady, m_dropCoinDoubled;
  Handler<std::function<int()>> m_dropCoinAmount;
};

}  // namespace core
