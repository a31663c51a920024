#pragma once
// The advertising SDK as the game sees it: rewarded advertisements with a loaded flag, show and
// six events, and one banner that can be shown and hidden. Two implementations:
//
//  - LocalAdService: no network and no real advertisements. A rewarded ad "loads" after a short
//    real-time delay and shows an in-game placeholder panel with a countdown; letting it run out
//    earns the reward, SKIP closes it without one. The banner is a small panel at the top right.
//  - FakeAdService: scripted by tests. Each ad created is kept, so a test can fire any event on
//    any ad at any time, including the late and repeated ones a real SDK may send.
//
// Events are always delivered on the game's main thread; an SDK that reports elsewhere has to
// hand them over before calling them. An ad stays alive while one of its events runs, so a
// handler may drop its last reference to it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"

namespace core {

// What the SDK says was earned. The game's placements grant their own rewards; these values
// are only logged.
struct AdReward {
  double amount = 0;
  std::string type;
};

struct RewardedAdEvents {
  std::function<void()> onLoaded;
  std::function<void(const std::string& message)> onFailedToLoad;
  std::function<void()> onOpening;
  std::function<void(const std::string& message)> onFailedToShow;
  std::function<void(const AdReward&)> onUserEarnedReward;
  std::function<void()> onClosed;
};

class RewardedAd : public std::enable_shared_from_this<RewardedAd> {
 public:
  explicit RewardedAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}
  virtual ~RewardedAd() = default;
  RewardedAd(const RewardedAd&) = delete;
  RewardedAd& operator=(const RewardedAd&) = delete;

  // Set before Load; the events of this ad go here.
  RewardedAdEvents events;

  virtual bool IsLoaded() const = 0;
  virtual void Load() = 0;  // an empty request: no targeting, no extras
  virtual void Show() = 0;

  const std::string& adUnitId() const { return adUnitId_; }

 protected:
  // Each keeps the ad alive and calls a copy of the handler, so the handler may replace it.
  void FireLoaded();
  void FireFailedToLoad(const std::string& message);
  void FireOpening();
  void FireFailedToShow(const std::string& message);
  void FireUserEarnedReward(const AdReward& reward);
  void FireClosed();

 private:
  std::string adUnitId_;
};

class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void Load() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool IsShown() const = 0;
};

class AdService {
 public:
  virtual ~AdService() = default;
  // Sets the SDK up for the application; its completion report is of no interest.
  virtual void Initialize(const std::string& appId) = 0;
  virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;
  // The standard banner size, anchored at the top right of the screen.
  virtual std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId) = 0;
};

// ------------------------------------------------------------------ local placeholder

class LocalAdService : public AdService, public std::enable_shared_from_this<LocalAdService> {
 public:
  static constexpr float kLoadSeconds = 0.5f;  // real time
  static constexpr int kShowSeconds = 3;       // the countdown, real time
  // Above the message box, below the busy overlay.
  static constexpr int kPanelSortingOrder = 1050;
  static constexpr int kBannerSortingOrder = 900;

  // Panels are made below host, so they live (and survive scene changes) with it.
  static std::shared_ptr<LocalAdService> Create(eng::GameObject* host);

  void Initialize(const std::string& appId) override;
  std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override;
  std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId) override;

  // Called once a frame with the real frame time (by a script the service puts on its host).
  void Tick(float realSeconds);

  eng::GameObject* host() const { return host_.get(); }

 private:
  explicit LocalAdService(eng::GameObject* host) : host_(host) {}
  void EnsureDriver();

  eng::Handle<eng::GameObject> host_;
  bool driverMade_ = false;
  std::vector<std::weak_ptr<RewardedAd>> ads_;
};

// ------------------------------------------------------------------ scripted fake

class FakeRewardedAd : public RewardedAd {
 public:
  enum class LoadOutcome { Loaded, Failed, Pending };

  FakeRewardedAd(std::string adUnitId, LoadOutcome outcome) : RewardedAd(std::move(adUnitId)), outcome_(outcome) {}

  bool IsLoaded() const override { return loaded_; }
  void Load() override;  // Loaded/Failed report at once; Pending waits for FinishLoad
  void Show() override;  // reports opening; the test scripts what follows

  // Scripted events. They fire whatever the ad's state, as a misbehaving SDK might.
  void FinishLoad(bool ok, const std::string& message = "no fill");
  void Earn(const AdReward& reward = {1, "reward"});
  void Close();
  void FailToShow(const std::string& message = "show failed");
  // A watched-to-the-end advertisement: the reward, then the close.
  void Complete() {
    Earn();
    Close();
  }

  int loadCalls = 0;
  int showCalls = 0;

 private:
  LoadOutcome outcome_;
  bool loaded_ = false;
};

class FakeBanner : public BannerView {
 public:
  void Load() override { ++loadCalls; }
  void Show() override { shown = true; }
  void Hide() override { shown = false; }
  bool IsShown() const override { return shown; }

  bool shown = false;
  int loadCalls = 0;
};

class FakeAdService : public AdService {
 public:
  using LoadOutcome = FakeRewardedAd::LoadOutcome;

  void Initialize(const std::string& appId) override {
    ++initializeCalls;
    this->appId = appId;
  }
  std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override;
  std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId) override;

  // What loads of that unit do from now on (Loaded unless set).
  void SetLoadOutcome(const std::string& adUnitId, LoadOutcome outcome) { outcomes_[adUnitId] = outcome; }

  // Every ad created for a unit, oldest first; the newest is the one in use.
  std::vector<std::shared_ptr<FakeRewardedAd>> Ads(const std::string& adUnitId) const;
  FakeRewardedAd* Last(const std::string& adUnitId) const;
  int CreatedCount(const std::string& adUnitId) const { return static_cast<int>(Ads(adUnitId).size()); }

  FakeBanner* banner() const { return banners_.empty() ? nullptr : banners_.back().get(); }
  int bannerCount() const { return static_cast<int>(banners_.size()); }

  int initializeCalls = 0;
  std::string appId;

 private:
  std::map<std::string, LoadOutcome> outcomes_;
  std::vector<std::shared_ptr<FakeRewardedAd>> ads_;
  std::vector<std::shared_ptr<FakeBanner>> banners_;
};

}  // namespace core
