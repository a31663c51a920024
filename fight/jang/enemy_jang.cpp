/*
 * Drives an enemy projectile as a state machine in m_iJangLife, with the pool name deciding its
 * pictures and path. SetJang must run at each launch, since it resets what the last flight left
 * behind. A knife or bullet flies until it times out or hits, and CheckCrash can turn a flying
 * knife into a spinning one. A bomb falls, rolls and bursts, with m_fLifeTime counting down in
 * flight but up in the roll and the burst. CheckAttackBox ends the life on a hit, and an object at
 * kDone stays still until it is handed back.
 */
#include "fight/jang/enemy_jang.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/global.h"
#include "core/sound_manager.h"
#include "engine/instance.h"
#include "engine/render/sprite_renderer.h"
#include "engine/world.h"
#include "fight/play/play_manager.h"
#include "fight/pool/p_manager.h"
#include "fight/stage/back_ground.h"
#include "fight/user/user.h"

namespace fight {

namespace {

constexpr float kGravity = 0.3f;
constexpr float kKnockedJump = 6;
constexpr float kKnockedSeconds = 0.5f;
constexpr float kRollSeconds = 1.5f;
constexpr float kBurstSeconds = 0.6f;
constexpr float kRollReach = 200;  // a rolling bomb keeps within this of the camera
constexpr float kBandNear = -148, kBandFar = -59;
constexpr int kBlowValue = 2;  // every projectile hit knocks down
constexpr int kDamage = 5;
constexpr int kDepthTolerance = 10;
// The end numbers are one past the last picture: a counter that reaches one goes back to the
// first.
constexpr int kSpinFirst = 21, kSpinEnd = 29;  // knocked-away knife: 21..28
constexpr int kBombFirst = 17, kBombEnd = 21;  // bomb: 17..20

}  // namespace

std::string EnemyJang::AtlasOf(const std::string& poolName) {
  if (poolName == kKnife) return "Enemies/jang_knife";
  if (poolName == kBullet) return "Enemies/jang_bullet";
  if (poolName == kBomb) return "Enemies/jang_bomb";
  return {};
}

eng::GameObject* EnemyJang::Make(eng::World& w, eng::GameObject* parent, const std::string& poolName) {
  eng::GameObject* o = w.CreateObject(poolName, parent);
  const std::string atlas = AtlasOf(poolName);
  eng::GameObject* shadowObj = w.CreateObject("Shadow", o);
  auto* shadow = shadowObj->AddScript<eng::SpriteRenderer>();
  shadow->SetSprite(atlas, "shadow");  // a missing picture draws nothing
  shadowObj->SetActive(false);
  eng::GameObject* sprObj = w.CreateObject("Sprite", o);
  auto* spr = sprObj->AddScript<eng::SpriteRenderer>();
  spr->SetAtlas(atlas);
  auto* j = o->AddScript<EnemyJang>();
  // SetJang, FixedUpdate and CheckCrash compare this with the pool names, so it must be set before
  // the first launch.
  j->idName = poolName;
  j->m_pSpr = spr;
  j->m_pShadow = shadow;
  return o;
}

User* EnemyJang::Player() {
  PlayManager* pm = PlayManager::Instance();
  return pm ? pm->m_sMyUser.get() : nullptr;
}

float EnemyJang::CameraX() {
  BackGround* bg = eng::Registered<BackGround>();
  return bg ? bg->GetCameraX() : 0;
}

void EnemyJang::PlaySound(const char* key) const {
  if (core::SoundManager* s = core::SoundManager::Instance()) s->PlaySound(key, 0);
}

void EnemyJang::ShowPicture(int number) {
  if (eng::SpriteRenderer* s = m_pSpr.get()) s->SetSpriteName("ani_" + std::to_string(number));
}

void EnemyJang::SetPosZ(float z) {
  for (eng::SpriteRenderer* r : gameObject()->GetScriptsInChildren<eng::SpriteRenderer>(true))
    r->sortingOrder = static_cast<int>(z);
}

// The first argument is ignored; idName picks the branch. A bomb also drops the speeds and life
// time passed in: its speeds are drawn here and its timer restarts when it lands.
void EnemyJang::SetJang(int, float speedX, float speedY, int ground, int dir, float lifeTime) {
  eng::SpriteRenderer* spr = m_pSpr.get();
  if (spr) {
    // StepBomb moves this child down and hides it, so a reused bomb needs both undone before it
    // falls again.
    spr->gameObject()->localPosition = {0, 0, 0};
    spr->gameObject()->SetActive(true);
    spr->SetAlpha(1);
  }
  m_fJangX = speedX;
  m_fJangY = speedY;
  m_iBADAKY = ground;
  m_fLifeTime = lifeTime;
  m_iDir = dir;
  m_iJangLife = kFlying;
  if (spr) spr->flipX = dir != 1;
  // The order grows with the distance of the ground from 0: -148 gives 148, -59 gives 59.
  SetPosZ(static_cast<float>(std::abs(ground)));
  if (m_pShadow) m_pShadow->gameObject()->SetActive(false);
  if (idName == kKnife) {
    ShowPicture(18);
    m_szDamage = "knife_damage";
  } else if (idName == kBullet) {
    ShowPicture(14);
    m_szDamage = "knife_damage";
    PlaySound("bullet");
  } else if (idName == kBomb) {
    ShowPicture(17);
    m_iJangLife = kBombFall;
    m_fJangX = core::Global::randomf(2) - core::Global::randomf(2);
    m_fJangY = core::Global::randomf(0.5f) - core::Global::randomf(0.5f);
    m_fJangJY = -1;
    m_iAniFrame = kBombFirst;
  }
}

void EnemyJang::Return() { PManager::ReturnToPool(this); }

void EnemyJang::FixedUpdate() {
  eng::GameObject* o = gameObject();
  // The position before the move, for the flying hit box and CheckCrash. Both work only in
  // kFlying, a state no bomb takes a step in.
  if (idName != kBomb) {
    m_fPX = o->localPosition.x;
    m_fPY = o->localPosition.y;
  }
  const float step = world().time().deltaTime;
  switch (m_iJangLife) {
    case kFlying: {
      // The speed is added whole each step while the life runs in seconds, so another fixed step
      // length would change how far it flies.
      o->localPosition.x += m_iDir == 1 ? m_fJangX : -m_fJangX;
      m_fLifeTime -= step;
      if (m_fLifeTime <= 0) m_iJangLife = kDone;
      // The box sits where the projectile was at the start of the step, so a hit in the step
      // that timed it out still lands.
      CheckAttackBox(static_cast<int>(m_fPX), static_cast<int>(m_fPY), 5, 5, 6, 6);
      break;
    }
    case kKnocked: {
      ShowPicture(m_iAniFrame);
      if (++m_iAniFrame == kSpinEnd) m_iAniFrame = kSpinFirst;
      // Drifts back against its flight at half speed: direction 1 at speed 8 moves -4 a step. The
      // height gains 6, then 5.7, then 5.4, until gravity turns it or the time runs out.
      o->localPosition.x += m_iDir == 1 ? -0.5f * m_fJangX : 0.5f * m_fJangX;
      o->localPosition.y += m_fJangJY;
      m_fJangJY -= kGravity;
      m_fLifeTime -= step;
      if (m_fLifeTime <= 0) m_iJangLife = kDone;
      break;
    }
    case kBombFall: StepBomb(false, step); break;
    case kBombRoll: StepBomb(true, step); break;
    case kBombBurst: {
      // The hidden picture keeps its offset from the fall, so the box stays at the height where
      // the bomb stopped rolling. It is tested every step, but the first hit ends the burst.
      const float sy = m_pSpr ? m_pSpr->gameObject()->localPosition.y : 0;
      CheckAttackBox(static_cast<int>(o->localPosition.x), static_cast<int>(sy + o->localPosition.y), 25, 15, 25,
                     15);
      m_fLifeTime += step;
      if (m_fLifeTime > kBurstSeconds) m_iJangLife = kDone;
      break;
    }
    default: break;
  }
}

// The bomb's place is split: the object carries the drift and the roll, the picture child the
// drop. Its height on screen is the sum of both y values.
void EnemyJang::StepBomb(bool rolling, float step) {
  eng::GameObject* o = gameObject();
  eng::GameObject* so = m_pSpr ? m_pSpr->gameObject() : nullptr;
  auto cycle = [this] {
    ShowPicture(m_iAniFrame);
    if (++m_iAniFrame == kBombEnd) m_iAniFrame = kBombFirst;
  };
  if (!rolling) {
    o->localPosition.x += m_fJangX;
    o->localPosition.y += m_fJangY;
    // From a speed of -1 the offset goes to -1, -2.3 and -3.9 in the first three steps.
    if (so) so->localPosition.y += m_fJangJY;
    m_fJangJY -= kGravity;
    cycle();
    const float height = o->localPosition.y + (so ? so->localPosition.y : 0);
    if (height < static_cast<float>(m_iBADAKY)) {
      m_iJangLife = kBombRoll;
      m_fLifeTime = 0;
      if (m_pShadow) m_pShadow->gameObject()->SetActive(true);
      // Rolls toward the player.
      const User* u = Player();
      // Without a player both comparisons below are between equal values, so the negative branches
      // are taken.
      const float px = u ? u->m_fPX : o->localPosition.x;
      const float py = u ? u->m_fPY : height;
      m_fJangX = o->localPosition.x < px ? core::Global::randomf(4) : -core::Global::randomf(4);
      m_fJangY = height < py ? core::Global::randomf(1) : -core::Global::randomf(1);
    }
    return;
  }
  cycle();
  // An outward step at the limit is undone: with the camera at 0, x 199 and speed 3 give 202,
  // which goes back to 199.
  float x = o->localPosition.x + m_fJangX;
  const float c = CameraX();
  // It stops at the edge of the view instead of rolling off.
  if (x < c - kRollReach)
    x += std::fabs(m_fJangX);
  else if (x > c + kRollReach)
    x -= std::fabs(m_fJangX);
  const float y = o->localPosition.y + m_fJangY;
  const float h = (so ? so->localPosition.y : 0) + y;
  // Turns back at the edges of the walkable band from the next step on.
  if (h < kBandNear)
    m_fJangY = std::fabs(m_fJangY);
  else if (h > kBandFar)
    m_fJangY = -std::fabs(m_fJangY);
  // The ground follows the roll, so the depth passed to the player's hit test is the bomb's
  // present one; the fraction is cut, -100.7 becoming -100.
  m_iBADAKY = static_cast<int>(h);
  o->localPosition.x = x;
  o->localPosition.y = y;
  m_fLifeTime += step;
  if (m_fLifeTime > kRollSeconds) {
    // Restarts the timer for the burst, which counts up from 0 to kBurstSeconds.
    m_fLifeTime = 0;
    PlaySound("shuryutan");
    if (PManager* pm = PManager::Instance()) pm->Spawn(PManager::kPoolExplosion, x, h, -20, static_cast<float>(m_iBADAKY));
    m_iJangLife = kBombBurst;
    // The burst effect takes the bomb's place on screen.
    if (so) so->SetActive(false);
    if (m_pShadow) m_pShadow->gameObject()->SetActive(false);
  }
}

// The four extents are distances from the point: x 100 with left 5 and right 6 spans 95 to 106. A
// test the fighter turns down leaves the projectile alive; a hit ends it, so one launch lands at
// most once.
void EnemyJang::CheckAttackBox(int x, int y, int left, int down, int right, int up) {
  User* u = Player();
  if (!u || u->m_iAniNumber == 11 || u->m_iMove == 30) return;
  if (!u->CheckCrash_Enemy(x - left, y - down, x + right, y + up, m_iBADAKY, m_iDir, kBlowValue, kDamage)) return;
  PlaySound(m_szDamage.c_str());
  m_iJangLife = kDone;
}

// Only a knife can pass the first test: bullets are refused by name and bombs are never kFlying. A
// knife already knocked away fails it too, so one blow cannot count twice.
bool EnemyJang::CheckCrash(int x1, int y1, int x2, int y2, User* user) {
  if (m_iJangLife != kFlying || idName == kBullet || !user) return false;
  int wb = 0, hb = 0;
  if (const eng::SpriteRenderer* s = m_pSpr.get()) {
    const eng::Rect b = s->localBounds();
    wb = static_cast<int>(b.w);
    hb = static_cast<int>(b.h);
  }
  // The box is centred on x and rises from y. The halves are whole numbers, so a width of 21
  // reaches 10 each way; without a picture the box shrinks to a point.
  const float kx1 = m_fPX - static_cast<float>(wb / 2), kx2 = m_fPX + static_cast<float>(wb / 2);
  const float ky1 = m_fPY, ky2 = m_fPY + static_cast<float>(hb);
  // The fighter's blow box comes top edge second; the overlap test wants it ordered.
  const float bx1 = static_cast<float>(std::min(x1, x2)), bx2 = static_cast<float>(std::max(x1, x2));
  const float by1 = static_cast<float>(std::min(y1, y2)), by2 = static_cast<float>(std::max(y1, y2));
  if (!core::Global::HITCHECK(kx1, ky1, kx2, ky2, bx1, by1, bx2, by2)) return false;
  const float g = user->m_iBADAKY;
  // Both ends are excluded: for a knife on ground -100, a fighter at -91 can hit it and one at -90
  // cannot.
  if (!(g > static_cast<float>(m_iBADAKY - kDepthTolerance) && g < static_cast<float>(m_iBADAKY + kDepthTolerance)))
    return false;
  PlaySound("knife_tick");
  m_iJangLife = kKnocked;
  m_iAniFrame = kSpinFirst;
  m_fJangJY = kKnockedJump;
  // Replaces what was left of the flight time, so the spin lasts the same however late the knife
  // was struck.
  m_fLifeTime = kKnockedSeconds;
  return true;
}

}  // namespace fight
