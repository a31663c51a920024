/*
 * Carries a rewarded advertisement from loading to payout, with one banner beside it. Init picks
 * the service and loads an advertisement for each placement; WatchRewardedAd shows one and records
 * it in m_shown. The reports of reward, close and failure to show come back with a serial that
 * selects the record, whose flags decide whether OnEarned reaches Grant and whether an unpaid
 * continue ends the fight. A close also loads the successor. Scenes hand in their part as
 * handlers, and Usable is asked before one is called.
 */
#include "core/ad_manager.h"

#include <climits>
#include <sstream>
#include <utility>

#include "core/global.h"
#include "core/msg_box.h"
#include "engine/instance.h"
#include "engine/log.h"
#include "engine/world.h"

namespace core {
namespace {

// Enough to recognise the late reports of recent advertisements; only one is on screen at a time.
constexpr size_t kShownKept = 8;

// Streams drop trailing zeros, so 10.0 is logged as "10" where std::to_string would give
// "10.000000".
std::string FormatAmount(double amount) {
  std::ostringstream out;
  out << amount;
  return out.str();
}

}  // namespace

template <class Fn>
bool AdManager::Handler<Fn>::Usable(const char* what) const {
  if (!fn) {
    eng::LogWarning(std::string("AdManager: nothing handles ") + what);
    return false;
  }
  // owned records that an owner was given. Without it, an expired owner would look like a handler
  // set with none, which stays usable until it is replaced.
  if (owned && !owner) {
    eng::LogWarning(std::string("AdManager: the handler of ") + what + " belonged to a closed scene; nothing granted");
    return false;
  }
  return true;
}

AdManager* AdManager::Instance() { return eng::FoundOrCreated<AdManager>("AdManager", eng::Lifetime::Surviving); }

AdManager* AdManager::SafeInstance() { return eng::Registered<AdManager>(); }

void AdManager::Awake() { eng::RegisterSurviving(this); }

// A duplicate that removed itself while registering in Awake must not set up a second service and
// load its advertisements.
void AdManager::Start() {
  if (!IsDestroyed()) Init();
}

void AdManager::OnDestroy() {
  // The local service's panels hang below this object; let them go while the world tidies up.
  m_pRewardSlots.clear();
  m_pBanner.reset();
  // This may point at the object m_pOwnService holds, so it is cleared before that object is
  // released.
  m_pService = nullptr;
  m_pOwnService.reset();
}

// ---------------------------------------------------------------- set-up

void AdManager::Init() {
  if (m_bInit || IsDestroyed()) return;
  // Set first: an SDK that reports during set-up must not start a second one.
  m_bInit = true;
  // A service found in the world is only borrowed; the local one is owned through m_pOwnService,
  // and m_pService is used for both.
  m_pService = world().Service<AdService>();
  if (!m_pService) {
    m_pOwnService = LocalAdService::Create(gameObject());
    m_pService = m_pOwnService.get();
  }
  m_pService->Initialize(kAppId);

  const std::pair<const char*, const char*> placements[] = {
      {kRewardDia100, kRewardDia100AdUnitId},
      {kContinue, kContinueAdUnitId},
      {kDropCoin2x, kDropCoin2xAdUnitId},
  };
  for (const auto& [key, unit] : placements) {
    RewardedAdSlot slot;
    slot.m_szAdUnitId = unit;
    m_pRewardSlots.emplace(key, std::move(slot));  // an existing slot is kept
    LoadRewardedAd(key);
  }
  CreateBanner();
}

// Gives the slot a fresh advertisement under a new serial. If none can be made, the old one is
// dropped too, and WatchRewardedAd then takes its not-ready path.
void AdManager::LoadRewardedAd(const std::string& key) {
  auto it = m_pRewardSlots.find(key);
  if (it == m_pRewardSlots.end() || !m_pService) return;
  RewardedAdSlot& slot = it->second;
  std::shared_ptr<RewardedAd> ad = m_pService->CreateRewardedAd(slot.m_szAdUnitId);
  if (!ad) {
    eng::LogWarning("AdManager: the advertising service made no advertisement for " + key);
    slot.m_pRewardedAd.reset();
    slot.m_iSerial = 0;
    return;
  }
  // Numbering starts at 1, so 0 can mean "none". If Init gets all three advertisements they are 1,
  // 2 and 3, and closing number 2 puts number 4 in the "Continue" slot.
  const uint64_t serial = m_iNextSerial++;
  // Reports reach this manager only while it lives, and carry which advertisement they are of.
  eng::Handle<AdManager> me(this);
  ad->events.onLoaded = [me] {
    if (AdManager* m = me.get()) m->HandleRewardedAdLoaded();
  };
  ad->events.onFailedToLoad = [me](const std::string& message) {
    if (AdManager* m = me.get()) m->HandleRewardedAdFailedToLoad(message);
  };
  ad->events.onOpening = [me] {
    if (AdManager* m = me.get()) m->HandleRewardedAdOpening();
  };
  ad->events.onFailedToShow = [me, serial](const std::string& message) {
    if (AdManager* m = me.get()) m->OnFailedToShow(serial, message);
  };
  ad->events.onUserEarnedReward = [me, serial](const AdReward& reward) {
    if (AdManager* m = me.get()) m->OnEarned(serial, reward);
  };
  ad->events.onClosed = [me, serial] {
    if (AdManager* m = me.get()) m->OnClosed(serial);
  };
  // Stored before the load: a service may report at once.
  slot.m_pRewardedAd = ad;
  slot.m_iSerial = serial;
  ad->Load();
}

void AdManager::CreateBanner() {
  if (!m_pService) return;
  m_pBanner = m_pService->CreateBanner(kBannerAdUnitId);
  if (m_pBanner)
    m_pBanner->Load();
  else
    eng::LogWarning("AdManager: the advertising service made no banner");
}

void AdManager::ShowBanner(bool show) {
  if (!m_pBanner) {
    eng::LogInfo(std::string("AdManager: no banner to ") + (show ? "show" : "hide"));
    return;
  }
  if (show)
    m_pBanner->Show();
  else
    m_pBanner->Hide();
}

// ---------------------------------------------------------------- showing

bool AdManager::WatchRewardedAd(const std::string& key) {
  Init();  // a screen may ask before the first frame of this service
  auto it = m_pRewardSlots.find(key);
  if (it == m_pRewardSlots.end()) return false;
  RewardedAdSlot& slot = it->second;
  // This copy keeps the advertisement alive through Show, even if a close reported during that
  // call replaces the one in the slot.
  std::shared_ptr<RewardedAd> ad = slot.m_pRewardedAd;
  if (ad && ad->IsLoaded()) {
    // The record must exist before Show, since a report arriving during that call looks it up. The
    // ninth showing pushes out the first, whose later reports then change nothing.
    m_szCurrentPlacement = key;
    m_iShownSerial = slot.m_iSerial;
    m_shown.push_back({slot.m_iSerial, key});
    while (m_shown.size() > kShownKept) m_shown.pop_front();
    ad->Show();
    return true;
  }
  if (key == kContinue && m_continueNotReady.Usable("the game over without a continue")) {
    // The handler may call SetContinueHandlers and so replace the stored function; running a copy
    // keeps the one being executed intact.
    auto fn = m_continueNotReady.fn;
    fn();
  }
  ShowNotReady();
  return false;
}

void AdManager::ShowNotReady() {
  const std::string text = Global::GetLocalizedString("UITexts", "adsnot");
  if (MsgBox* box = MsgBox::Instance())
    box->ShowMsg(text);
  else
    eng::LogInfo("Message: " + text);
}

// ---------------------------------------------------------------- reports

AdManager::Showing* AdManager::FindShowing(uint64_t serial) {
  // m_iShownSerial is 0 until something is shown, so a report passed in before then matches no
  // record.
  if (serial == 0) return nullptr;
  for (Showing& s : m_shown)
    if (s.serial == serial) return &s;
  return nullptr;
}

// The public Handle... forms act on the advertisement shown last. The callbacks set in
// LoadRewardedAd pass their own serial instead, so a late report is not credited to a newer
// showing.
void AdManager::HandleUserEarnedReward(const AdReward& reward) { OnEarned(m_iShownSerial, reward); }

void AdManager::HandleRewardedAdClosed() { OnClosed(m_iShownSerial); }

void AdManager::HandleRewardedAdLoaded() { eng::LogInfo("HandleRewardedAdLoaded event received 111"); }

void AdManager::HandleRewardedAdOpening() { eng::LogInfo("HandleRewardedAdOpening event received 333"); }

void AdManager::HandleRewardedAdFailedToShow(const std::string& message) {
  OnFailedToShow(m_iShownSerial, message);
}

void AdManager::HandleRewardedAdFailedToLoad(const std::string& /*message*/) {
  // The placement stays without an advertisement until a shown one closes.
}

void AdManager::OnFailedToShow(uint64_t serial, const std::string& message) {
  eng::LogInfo("HandleRewardedAdFailedToShow event received with message 444: " + message);
  Showing* s = FindShowing(serial);
  if (!s) return;
  s->failed = true;
  EndContinueUnpaid(*s);
}

// Reached from both a failure to show and a close, which may both arrive for one advertisement;
// gaveUp lets only the first act.
void AdManager::EndContinueUnpaid(Showing& s) {
  // A continue advertisement that never paid leaves the fighter down with the offer gone: the
  // fight ends as if it had been declined, once, and a reward reported later pays nothing.
  if (s.key != kContinue || s.rewarded || s.gaveUp) return;
  // Marked before the handler runs, so a further report arriving from inside it cannot end the
  // fight twice.
  s.gaveUp = true;
  if (m_continueNotReady.Usable("the game over without a continue")) {
    auto fn = m_continueNotReady.fn;
    fn();
  }
}

// What is paid depends on the placement; the reported amount and type are only logged. Having
// closed does not bar a reward: a diamond or coin advertisement may report it after its close and
// is still paid once, while an unpaid "Continue" has gaveUp set by then.
void AdManager::OnEarned(uint64_t serial, const AdReward& reward) {
  eng::LogInfo("HandleRewardedAdRewarded event received for " + FormatAmount(reward.amount) + " " + reward.type);
  Showing* s = FindShowing(serial);
  if (!s) {
    eng::LogWarning("AdManager: a reward from an advertisement that was not shown; nothing granted");
    return;
  }
  if (s->failed) {
    eng::LogWarning("AdManager: a reward from an advertisement that failed to show; nothing granted");
    return;
  }
  if (s->rewarded) {
    eng::LogWarning("AdManager: the reward of this " + s->key + " advertisement was already granted; ignored");
    return;
  }
  if (s->gaveUp) {
    eng::LogWarning("AdManager: a reward after this " + s->key + " advertisement had ended the fight; ignored");
    return;
  }
  // Set before Grant, so a repeat reported while a handler runs is refused. The key is copied
  // because a handler may show further advertisements and push this record out of m_shown.
  s->rewarded = true;
  const std::string key = s->key;
  Grant(key);
}

void AdManager::OnClosed(uint64_t serial) {
  eng::LogInfo("HandleRewardedAdClosed event received 555");
  Showing* s = FindShowing(serial);
  if (!s) {
    eng::LogWarning("AdManager: a close from an advertisement that was not shown; ignored");
    return;
  }
  if (s->closed) {
    eng::LogWarning("AdManager: a repeated close of a " + s->key + " advertisement; ignored");
    return;
  }
  s->closed = true;
  EndContinueUnpaid(*s);
  const std::string key = s->key;
  // Only the placement's advertisement in use is replaced; a late close of an older one is not.
  auto it = m_pRewardSlots.find(key);
  if (it != m_pRewardSlots.end() && it->second.m_iSerial == serial) LoadRewardedAd(key);
}

// A key other than the three placements grants nothing.
void AdManager::Grant(const std::string& key) {
  if (key == kContinue) {
    if (m_continue.Usable("the continue reward")) {
      auto fn = m_continue.fn;
      fn();
    }
  } else if (key == kRewardDia100) {
    if (Global* g = Global::Instance()) g->AddDia(kRewardDia);
  } else if (key == kDropCoin2x) {
    if (!m_dropCoinAmount.Usable("the coin drop's winnings")) return;
    auto amount = m_dropCoinAmount.fn;
    const int coin = amount();
    // Doubling must fit an int. With 32 bits the limit is 1073741823, which doubles to 2147483646;
    // one coin more would overflow.
    if (coin < 0 || coin > INT_MAX / 2) {
      eng::LogWarning("AdManager: the coin drop reported " + std::to_string(coin) + " coins won; nothing doubled");
      return;
    }
    if (Global* g = Global::Instance()) g->AddCoin(2 * coin);
    if (m_dropCoinDoubled.Usable("the coin drop's next turn")) {
      auto fn = m_dropCoinDoubled.fn;
      fn();
    }
  }
}

// ---------------------------------------------------------------- handlers

void AdManager::SetContinueHandlers(std::function<void()> onReward, std::function<void()> onNotReady,
                                    eng::Script* owner) {
  // Both handlers are replaced together and share the owner. An empty function is accepted here
  // and turned down by Usable when its moment comes.
  m_continue = {std::move(onReward), owner, owner != nullptr};
  m_continueNotReady = {std::move(onNotReady), owner, owner != nullptr};
}

void AdManager::SetDropCoinHandlers(std::function<int()> getCoin, std::function<void()> onDoubled,
                                    eng::Script* owner) {
  m_dropCoinAmount = {std::move(getCoin), owner, owner != nullptr};
  m_dropCoinDoubled = {std::move(onDoubled), owner, owner != nullptr};
}

}  // namespace core
