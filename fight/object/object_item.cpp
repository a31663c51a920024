/*
 * Runs one prop from standing, through a blinking wreck, to gone, along with a drop that can
 * outlive it. Make builds the object tree and Init puts it in the standing state, m_iLife 1. The
 * two crash tests call Break on a hit, which sets m_iLife to 2, shows the drop and opens the way.
 * Update then counts the wreck down to m_iLife 0. CheckCrashJoopki looks at the drop's visibility
 * and not at m_iLife, so a drop can be taken while the wreck still blinks or after it has gone.
 */
#include "fight/object/object_item.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/global.h"
#include "core/sound_manager.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "fight/enemy/enemy.h"
#include "fight/play/play_manager.h"
#include "fight/pool/p_manager.h"
#include "fight/user/user.h"

namespace fight {

namespace {

constexpr int kBlowDepth = 20;
constexpr int kPickDepth = 10;
constexpr float kItemBlinkSeconds = 0.4f;
constexpr float kFlashSeconds = 0.05f;
// Indexed by m_iItemType, which means food only for 0 to 2. CheckCrashJoopki must keep types 3 and
// 4 away from this table.
constexpr std::array<int, 3> kFoodHP{50, 70, 170};
constexpr int kCoinDrop = 100;

// The side triggers, as thin strips around the prop's foot: the fighter's body touching one
// blocks the move into the prop from that side.
struct SideTrigger {
  const char* tag;
  float cx, cy, w, h;  // centre relative to the foot point, in units of the prop's half width
};

// Both ends are exclusive: with b = -100 and tolerance 20, a ground line of -119.5 passes and -120
// does not.
bool WithinDepth(float a, int b, int tolerance) {
  return a > static_cast<float>(b - tolerance) && a < static_cast<float>(b + tolerance);
}

}  // namespace

// Indexed by m_iType. If kTypeCount grows without a new entry here, the last slot is a null
// pointer, which Init would assign to a std::string.
const std::array<const char*, ObjectItem::kTypeCount> ObjectItem::m_szBreakSoundList{
    "object_wood", "object_wood", "object_trash", "object_trash", "object_phoneboose", "object_phoneboose",
    "object_tire"};
const std::array<const char*, ObjectItem::kItemCount> ObjectItem::m_szGetSoundList{
    "item_getfood", "item_getfood", "item_getfood", "item_getmoney", "item_getmoney"};

void ObjectItem::RegisterTemplate() {
  eng::Resources::RegisterTemplate(kTemplatePath, [](eng::World& w, eng::GameObject* parent) { return Make(w, parent); });
}

eng::GameObject* ObjectItem::Make(eng::World& w, eng::GameObject* parent) {
  eng::GameObject* root = w.CreateObject("ObjectItem", parent);
  eng::GameObject* propObj = w.CreateObject("Object", root);
  auto* prop = propObj->AddScript<eng::SpriteRenderer>();
  prop->SetAtlas(kAtlas);
  eng::GameObject* itemObj = w.CreateObject("Item", root);
  auto* item = itemObj->AddScript<eng::SpriteRenderer>();
  item->SetAtlas(kAtlas);
  // The active flag is the drop's whole state, read by ItemShown. Left active, it could be picked
  // up before the prop breaks.
  itemObj->SetActive(false);
  auto* script = root->AddScript<ObjectItem>();
  script->m_pObject = prop;
  script->m_pItem = item;
  // Sized for the props' common footprint (about 44 wide); the strips reach 6 units out.
  constexpr float kHalf = 22, kReach = 6, kDepth = 8;
  // With these numbers the left strip is centred at -25 and spans -28 to -22, ending where the
  // 44-wide footprint begins. The upper strip spans 8 to 14 above the foot point.
  const std::array<SideTrigger, 4> sides{{
      {"ObjectItemUp", 0, kDepth + kReach / 2, 2 * kHalf, kReach},
      {"ObjectItemDn", 0, -kDepth - kReach / 2, 2 * kHalf, kReach},
      {"ObjectItemLt", -kHalf - kReach / 2, 0, kReach, 2 * kDepth},
      {"ObjectItemRt", kHalf + kReach / 2, 0, kReach, 2 * kDepth},
  }};
  for (const SideTrigger& s : sides) {
    eng::GameObject* o = w.CreateObject(s.tag, root);
    o->tag = s.tag;
    auto* c = o->AddScript<eng::Collider>();
    c->isTrigger = true;
    c->size = {s.w, s.h};
    c->offset = {s.cx, s.cy};
    script->m_pCheck.emplace_back(o);
  }
  return root;
}

void ObjectItem::PlaySound(const std::string& key) const {
  if (core::SoundManager* s = core::SoundManager::Instance()) s->PlaySound(key, 0);
}

void ObjectItem::SetPosZ(int order) {
  if (m_pObject) m_pObject->sortingOrder = order;
  if (m_pItem) m_pItem->sortingOrder = order;
}

bool ObjectItem::ItemShown() const { return m_pItem && m_pItem->gameObject()->activeSelf(); }

// Resets every piece of state that Break and ProcFlash change, so calling it again on a broken
// prop makes it stand anew.
void ObjectItem::Init(int index, int x, int y, int type) {
  if (type < 0 || type >= kTypeCount) {
    // The type indexes the sound table below, so it must be in range: 9 is placed as 6, and -3 as
    // 0.
    const int sound = std::clamp(type, 0, kTypeCount - 1);
    eng::LogWarning("ObjectItem: no prop type " + std::to_string(type) + "; placed as type " + std::to_string(sound));
    type = sound;
  }
  m_iIndex = index;
  m_iType = type;
  // The drop is drawn here and not at the break, so the pick-up sound chosen below matches the
  // picture shown later.
  m_iItemType = core::Global::random(kItemCount);
  m_iX = x;
  m_iY = m_iBADAKY = std::clamp(y, kMinY, kMaxY);
  if (m_pObject) {
    m_pObject->SetSpriteName("object_" + std::to_string(m_iType));
    m_pObject->SetColor({1, 1, 1, 1});
    m_pObject->gameObject()->SetActive(true);
  }
  if (m_pItem) m_pItem->gameObject()->SetActive(false);
  m_iLife = 1;
  m_bFlash = false;
  m_fFlashDelay = 0;
  m_fItemBlink = 0;
  m_bItemPhase = true;
  // Ground lines are negative, so the absolute value draws nearer props on top: -138 gets order
  // 138 and covers a prop at -69.
  SetPosZ(std::abs(m_iBADAKY));
  m_szBreakSound = m_szBreakSoundList[static_cast<size_t>(m_iType)];
  m_szGetSound = m_szGetSoundList[static_cast<size_t>(m_iItemType)];
  for (const auto& c : m_pCheck)
    if (c) c->SetActive(true);
}

// Measures whichever picture is set at the moment, standing on the foot point: 44 wide at m_iX 100
// gives 78 to 122. Without a picture the box has no size.
ObjectItem::Box ObjectItem::PropBox() const {
  int w = 0, h = 0;
  if (const eng::SpriteRenderer* s = m_pObject.get()) {
    const eng::Rect b = s->localBounds();
    w = static_cast<int>(b.w);
    h = static_cast<int>(b.h);
  }
  const int half = w / 2;
  return {m_iX - half, m_iX + half, m_iY, m_iY + h, w, h};
}

bool ObjectItem::CheckCrash(int a1, int a2, int a3, int a4, User* user) {
  if (m_iLife != 1 || !user) return false;
  const Box b = PropBox();
  // The blow box comes from the fighter's hit-box table, whose two heights may come in either
  // order; an overlap with the prop is what breaks it, so order them first.
  const int low = std::min(a2, a4), high = std::max(a2, a4);
  // Strict comparisons: boxes that merely share an edge do not touch.
  if (!(a1 < b.right && b.left < a3 && low < b.top && b.bottom < high)) return false;
  if (!WithinDepth(user->m_iBADAKY, m_iBADAKY, kBlowDepth)) return false;
  Break(user->m_iBADAKY, true, user, nullptr);
  return true;
}

// Takes a2 as the lower height and a4 as the upper; unlike CheckCrash it does not sort them.
bool ObjectItem::CheckCrashEnemyThrow(int a1, int a2, int a3, int a4, Enemy* enemy) {
  if (m_iLife != 1 || !enemy) return false;
  const Box b = PropBox();
  if (!(a1 < b.right && b.left < a3 && a2 < b.top && b.bottom < a4)) return false;
  if (!WithinDepth(enemy->m_iBADAKY, m_iBADAKY, kBlowDepth)) return false;
  Break(enemy->m_iBADAKY, false, nullptr, enemy);
  return true;
}

// Callers must have checked that m_iLife is 1. Only the breaker itself gets the hit time: the
// fighter for a blow, the enemy for a throw.
void ObjectItem::Break(float breakerGround, bool byUser, User* user, Enemy* enemy) {
  PlaySound(m_szBreakSound);
  if (byUser && user) user->SetHitTime(m_fHitTime);
  if (!byUser && enemy) enemy->SetHitTime(m_fHitTime);
  // Measured before the picture changes to the broken one, so the hit effect is placed by the size
  // of the intact prop.
  const Box b = PropBox();
  if (PManager* pm = PManager::Instance()) {
    // Starts a quarter of the width left of the centre and adds a random part of half the width,
    // which keeps the effect near the middle. For a width of 44 at 100 it starts from 89.
    const int x = m_iX - b.w / 4 + core::Global::random(b.w / 2);
    const int y = m_iY + core::Global::random(b.h / 2);
    pm->Spawn(PManager::kPoolHit0, static_cast<float>(x), static_cast<float>(y), 0, breakerGround);
  }
  // The pieces it leaves blink out in its place.
  if (m_pObject) m_pObject->SetSpriteName("object_" + std::to_string(m_iType) + "_broken");
  if (m_pItem) {
    m_pItem->SetSpriteName("item_" + std::to_string(m_iItemType));
    m_pItem->gameObject()->SetActive(true);
  }
  m_iLife = 2;
  m_iLifeTime = kBrokenFrames;
  // The strips go off at once, so the fighter can walk through while the wreck is still blinking.
  for (const auto& c : m_pCheck)
    if (c) c->SetActive(false);
}

bool ObjectItem::CheckCrashJoopki(int a1, int a2, int a3, int a4, User* user) {
  // ItemShown also establishes that m_pItem is set, which the dereferences below rely on.
  if (!ItemShown() || !user) return false;
  const eng::Rect r = m_pItem->localBounds();
  const int half = static_cast<int>(r.w) / 2;
  const int left = m_iX - half, right = m_iX + half, bottom = m_iY, top = m_iY + static_cast<int>(r.h);
  if (!(a1 < right && left < a3 && a2 < top && bottom < a4)) return false;
  if (!WithinDepth(user->m_iBADAKY, m_iBADAKY, kPickDepth)) return false;
  PlaySound(m_szGetSound);
  // Hidden before the reward is given, so a later call finds no drop and cannot pay out twice.
  m_pItem->gameObject()->SetActive(false);
  if (m_iItemType < 3) {
    if (PlayManager* pm = PlayManager::Instance()) pm->AddHP(static_cast<float>(kFoodHP[static_cast<size_t>(m_iItemType)]));
  } else if (core::Global* g = core::Global::Instance()) {
    // One save each: AddDia and AddCoin store the progress themselves.
    if (m_iItemType == 3)
      g->AddDia(1);
    else
      g->AddCoin(kCoinDrop);
  }
  return true;
}

void ObjectItem::Update() { ProcFlash(); }

// Two independent blinks. The drop swaps between its plain and white pictures for as long as it is
// shown; the wreck switches its opacity between 0 and 1 only while m_iLife is 2.
void ObjectItem::ProcFlash() {
  if (ItemShown()) {
    const std::string name = "item_" + std::to_string(m_iItemType);
    m_pItem->SetSpriteName(m_bItemPhase ? name : name + "_white");
    m_fItemBlink -= world().time().deltaTime;
    if (m_fItemBlink <= 0) {
      m_fItemBlink = kItemBlinkSeconds;
      m_bItemPhase = !m_bItemPhase;
    }
  }
  if (m_iLife == 2) {
    // Counted in updates, not seconds. Starting from 100, the value reaches -1 on the 101st
    // update, and the prop is hidden then.
    if (--m_iLifeTime < 0) {
      m_iLife = 0;
      if (m_pObject) m_pObject->gameObject()->SetActive(false);
    }
    // Real time: a broken prop blinks on through hit-stop.
    m_fFlashDelay -= world().time().fixedDeltaTime;
    if (m_fFlashDelay <= 0) {
      m_fFlashDelay = kFlashSeconds;
      m_bFlash = !m_bFlash;
    }
    if (m_pObject) m_pObject->SetColor({1, 1, 1, m_bFlash ? 1.0f : 0.0f});
  }
}

}  // namespace fight
