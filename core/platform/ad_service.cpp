#include "core/platform/ad_service.h"

#include "core/ui_kit.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"

namespace core {

// ------------------------------------------------------------------ event delivery

namespace {

template <class Fn, class... Args>
void Deliver(const std::shared_ptr<RewardedAd>& keepAlive, const Fn& handler, const Args&... args) {
  (void)keepAlive;
  if (!handler) return;
  Fn copy = handler;
  copy(args...);
}

}  // namespace

void RewardedAd::FireLoaded() { Deliver(weak_from_this().lock(), events.onLoaded); }
void RewardedAd::FireFailedToLoad(const std::string& message) {
  Deliver(weak_from_this().lock(), events.onFailedToLoad, message);
}
void RewardedAd::FireOpening() { Deliver(weak_from_this().lock(), events.onOpening); }
void RewardedAd::FireFailedToShow(const std::string& message) {
  Deliver(weak_from_this().lock(), events.onFailedToShow, message);
}
void RewardedAd::FireUserEarnedReward(const AdReward& reward) {
  Deliver(weak_from_this().lock(), events.onUserEarnedReward, reward);
}
void RewardedAd::FireClosed() { Deliver(weak_from_this().lock(), events.onClosed); }

// ------------------------------------------------------------------ local placeholder

namespace {

constexpr const char* kAtlas = kUiKitAtlas;
constexpr eng::Vec2 kFrameSize{900, 520};
constexpr eng::Vec2 kBannerSize{kBannerRect.w, kBannerRect.h};

eng::Text* AdLabel(eng::World& w, eng::GameObject* parent, const std::string& name, eng::Vec3 at, eng::Vec2 size,
                    float fontSize, eng::Color color, const std::string& text) {
  return core::AddLabel(w, parent, name, at, size, fontSize, color, text, {});
}

std::string CountdownText(float remaining) {
  int s = std::max(0, static_cast<int>(std::ceil(remaining)));
  return "Your reward in " + std::to_string(s);
}

class LocalAdDriver : public eng::Script {
 public:
  std::weak_ptr<LocalAdService> service;
  void Update() override {
    if (auto s = service.lock()) s->Tick(world().time().unscaledDeltaTime);
  }
};

class LocalRewardedAd : public RewardedAd {
 public:
  LocalRewardedAd(std::string adUnitId, std::weak_ptr<LocalAdService> service)
      : RewardedAd(std::move(adUnitId)), service_(std::move(service)) {}
  ~LocalRewardedAd() override { DropPanel(); }

  bool IsLoaded() const override { return state_ == State::Loaded; }

  void Load() override {
    if (state_ == State::Showing) return;  // a shown ad finishes first
    state_ = State::Loading;
    timer_ = LocalAdService::kLoadSeconds;
  }

  void Show() override {
    if (state_ != State::Loaded || !BuildPanel()) {
      showFailPending_ = true;
      return;
    }
    state_ = State::Showing;
    timer_ = static_cast<float>(LocalAdService::kShowSeconds);
    openingPending_ = true;
  }

  void Skip() {
    if (state_ == State::Showing) Finish(false);
  }

  void Tick(float dt) {
    if (showFailPending_) {
      showFailPending_ = false;
      FireFailedToShow("the advertisement is not ready");
    }
    switch (state_) {
      case State::Loading:
        timer_ -= dt;
        if (timer_ <= 0) {
          state_ = State::Loaded;
          FireLoaded();
        }
        break;
      case State::Showing:
        if (openingPending_) {
          openingPending_ = false;
          FireOpening();
          break;  // the countdown starts with the next frame
        }
        timer_ -= dt;
        if (eng::Text* t = countdown_.get()) t->SetText(CountdownText(timer_));
        if (timer_ <= 0) Finish(true);
        break;
      default:
        break;
    }
  }

 private:
  enum class State { Idle, Loading, Loaded, Showing, Spent };

  bool BuildPanel() {
    auto service = service_.lock();
    eng::GameObject* host = service ? service->host() : nullptr;
    if (!host || host->IsDestroyed()) return false;
    eng::World& w = host->world();
    eng::GameObject* root = w.CreateObject("AdPlaceholder", host);
    root->AddScript<eng::Canvas>()->sortingOrder = LocalAdService::kPanelSortingOrder;
    // A full-screen layer: the advertisement covers the game, and nothing under it is pressed.
    auto* dim = root->AddScript<eng::Image>();
    dim->size = {1920, 1080};
    dim->SetColor({0, 0, 0, 0.8f});
    eng::GameObject* frame = w.CreateObject("AdPlaceholderFrame", root);
    auto* img = frame->AddScript<eng::Image>();
    img->SetSprite(kAtlas, "popup_frame");
    img->size = kFrameSize;
    eng::Text* title =
        AdLabel(w, root, "AdPlaceholderTitle", {0, kFrameSize.y / 2 - 39, 0}, {kFrameSize.x - 80, 60}, 40, kInk,
                 "ADVERTISEMENT");
    title->bold = true;
    countdown_ = AdLabel(w, root, "AdCountdown", {0, 25, 0}, {780, 120}, 48, kCloud,
                          CountdownText(static_cast<float>(LocalAdService::kShowSeconds)));

    std::weak_ptr<RewardedAd> me = weak_from_this();
    eng::Button* skip = AddCaptionButton(w, root, "AdSkipButton", {0, -165, 0}, {300, 110}, "SKIP", 40);
    skip->SetOnClick([me] {
      if (auto ad = me.lock()) static_cast<LocalRewardedAd&>(*ad).Skip();
    });
    skip->Select();  // Return skips, as it answers any popup
    panel_ = root;
    return true;
  }

  void DropPanel() {
    if (eng::GameObject* p = panel_.get()) p->world().Destroy(p);
    panel_.reset();
    countdown_.reset();
  }

  void Finish(bool earned) {
    DropPanel();
    state_ = State::Spent;
    if (earned) FireUserEarnedReward({1, "reward"});
    FireClosed();
  }

  std::weak_ptr<LocalAdService> service_;
  State state_ = State::Idle;
  float timer_ = 0;
  bool openingPending_ = false;
  bool showFailPending_ = false;
  eng::Handle<eng::GameObject> panel_;
  eng::Handle<eng::Text> countdown_;
};

class LocalBanner : public BannerView {
 public:
  explicit LocalBanner(eng::GameObject* host) {
    if (!host || host->IsDestroyed()) return;
    eng::World& w = host->world();
    eng::GameObject* root = w.CreateObject("AdBanner", host);
    root->AddScript<eng::Canvas>()->sortingOrder = LocalAdService::kBannerSortingOrder;
    eng::GameObject* box = w.CreateObject("AdBannerPanel", root);
    box->localPosition = {kBannerRect.x + kBannerRect.w / 2, kBannerRect.y + kBannerRect.h / 2, 0};
    auto* img = box->AddScript<eng::Image>();
    img->SetSprite(kAtlas, "panel");
    img->size = kBannerSize;
    // Only a stand-in: it must not take the presses meant for the screen under it.
    img->raycastTarget = false;
    AdLabel(w, box, "AdBannerText", {0, 0, 0}, kBannerSize, 36, kCloud, "ADVERTISEMENT");
    root->SetActive(false);
    panel_ = root;
  }
  ~LocalBanner() override {
    if (eng::GameObject* p = panel_.get()) p->world().Destroy(p);
  }

  void Load() override {
    loaded_ = true;
    Apply();
  }
  void Show() override {
    shown_ = true;
    Apply();
  }
  void Hide() override {
    shown_ = false;
    Apply();
  }
  bool IsShown() const override { return shown_ && loaded_ && panel_; }

 private:
  void Apply() {
    if (eng::GameObject* p = panel_.get()) p->SetActive(shown_ && loaded_);
  }
  eng::Handle<eng::GameObject> panel_;
  bool loaded_ = false;
  bool shown_ = false;
};

}  // namespace

std::shared_ptr<LocalAdService> LocalAdService::Create(eng::GameObject* host) {
  return std::shared_ptr<LocalAdService>(new LocalAdService(host));
}

void LocalAdService::Initialize(const std::string& appId) {
  eng::LogInfo("Advertisements: local placeholders for " + appId);
  EnsureDriver();
}

void LocalAdService::EnsureDriver() {
  if (driverMade_) return;
  eng::GameObject* host = host_.get();
  if (!host || host->IsDestroyed()) return;
  driverMade_ = true;
  eng::GameObject* o = host->world().CreateObject("AdDriver", host);
  o->AddScript<LocalAdDriver>()->service = weak_from_this();
}

std::shared_ptr<RewardedAd> LocalAdService::CreateRewardedAd(const std::string& adUnitId) {
  EnsureDriver();
  auto ad = std::make_shared<LocalRewardedAd>(adUnitId, weak_from_this());
  ads_.push_back(ad);
  return ad;
}

std::shared_ptr<BannerView> LocalAdService::CreateBanner(const std::string& /*adUnitId*/) {
  return std::make_shared<LocalBanner>(host_.get());
}

void LocalAdService::Tick(float realSeconds) {
  std::erase_if(ads_, [](const std::weak_ptr<RewardedAd>& a) { return a.expired(); });
  // A copy: an event may create the next ad while this runs.
  std::vector<std::weak_ptr<RewardedAd>> ads = ads_;
  for (auto& weak : ads)
    if (auto ad = weak.lock()) static_cast<LocalRewardedAd&>(*ad).Tick(realSeconds);
}

// ------------------------------------------------------------------ scripted fake

void FakeRewardedAd::Load() {
  ++loadCalls;
  loaded_ = false;
  if (outcome_ == LoadOutcome::Loaded)
    FinishLoad(true);
  else if (outcome_ == LoadOutcome::Failed)
    FinishLoad(false);
}

void FakeRewardedAd::FinishLoad(bool ok, const std::string& message) {
  loaded_ = ok;
  if (ok)
    FireLoaded();
  else
    FireFailedToLoad(message);
}

void FakeRewardedAd::Show() {
  ++showCalls;
  if (!loaded_) {
    FireFailedToShow("not loaded");
    return;
  }
  loaded_ = false;  // an advertisement shows once
  FireOpening();
}

void FakeRewardedAd::Earn(const AdReward& reward) { FireUserEarnedReward(reward); }
void FakeRewardedAd::Close() { FireClosed(); }
void FakeRewardedAd::FailToShow(const std::string& message) { FireFailedToShow(message); }

std::shared_ptr<RewardedAd> FakeAdService::CreateRewardedAd(const std::string& adUnitId) {
  auto it = outcomes_.find(adUnitId);
  auto ad = std::make_shared<FakeRewardedAd>(adUnitId, it == outcomes_.end() ? LoadOutcome::Loaded : it->second);
  ads_.push_back(ad);
  return ad;
}

std::shared_ptr<BannerView> FakeAdService::CreateBanner(const std::string& /*adUnitId*/) {
  banners_.push_back(std::make_shared<FakeBanner>());
  return banners_.back();
}

std::vector<std::shared_ptr<FakeRewardedAd>> FakeAdService::Ads(const std::string& adUnitId) const {
  std::vector<std::shared_ptr<FakeRewardedAd>> out;
  for (const auto& a : ads_)
    if (a->adUnitId() == adUnitId) out.push_back(a);
  return out;
}

FakeRewardedAd* FakeAdService::Last(const std::string& adUnitId) const {
  for (auto it = ads_.rbegin(); it != ads_.rend(); ++it)
    if ((*it)->adUnitId() == adUnitId) return it->get();
  return nullptr;
}

}  // namespace core
