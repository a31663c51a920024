/*
 * Throws bursts of picture pieces borrowed from an object pool. Play launches them with random
 * angle, speed and spin, and Update moves and fades each one until its lifetime ends and it goes
 * back to the pool. Bursts may overlap, since Play adds to the pieces already flying.
 */
#include "frontend/coindrop/confetti_effect.h"

#include <cmath>
#include <numbers>

#include "engine/pool.h"
#include "engine/ui/image.h"
#include "engine/world.h"

namespace frontend {
namespace {

constexpr const char* kPieces = "ConfettiPiece";
constexpr eng::Color kTints[] = {
    {1, 0.82f, 0.25f, 1}, {0.9f, 0.22f, 0.27f, 1}, {0.24f, 0.76f, 0.83f, 1}, {0.18f, 0.78f, 0.4f, 1}, {1, 1, 1, 1}};

}  // namespace

void ConfettiEffect::Awake() { Pool(); }

// Finds or adds the pool on first use, so Play also works if it comes before Awake. The piece kind
// is registered only if the pool lacks it.
eng::ObjectPool* ConfettiEffect::Pool() {
  if (eng::ObjectPool* p = m_pPool.get()) return p;
  eng::ObjectPool* p = gameObject()->GetScript<eng::ObjectPool>();
  if (!p) p = gameObject()->AddScript<eng::ObjectPool>();
  m_pPool = p;
  if (p->IndexOf(kPieces) < 0) {
    // The pool keeps this factory, so it holds a handle and checks it instead of relying on a raw
    // pointer to the effect.
    eng::Handle<ConfettiEffect> me(this);
    p->AddPool({kPieces, [me](eng::World& w, eng::GameObject* parent) {
                  eng::GameObject* o = w.CreateObject(kPieces, parent);
                  auto* img = o->AddScript<eng::Image>();
                  img->raycastTarget = false;
                  if (ConfettiEffect* e = me.get()) {
                    img->SetSprite(e->m_szAtlas, e->m_szSprite);
                    img->size = e->pieceSize;
                  }
                  return o;
                },
                0});
  }
  return p;
}

void ConfettiEffect::SetTexture(const std::string& atlas, const std::string& sprite) {
  m_szAtlas = atlas;
  m_szSprite = sprite;
}

void ConfettiEffect::Play() {
  eng::ObjectPool* pool = Pool();
  const int index = pool->IndexOf(kPieces);
  auto rnd = [this](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(m_rng); };
  ++m_iPlays;
  for (int i = 0; i < pieceCount; ++i) {
    eng::GameObject* o = pool->Take(index);
    if (!o) break;
    // A reused piece still has the place, turn and picture of its last flight, so all are set
    // again. SetColor also restores the alpha that the fade took away.
    o->localPosition = {};
    o->localRotation = 0;
    if (auto* img = o->GetScript<eng::Image>()) {
      img->SetSprite(m_szAtlas, m_szSprite);
      img->size = pieceSize;
      eng::Color c = kTints[static_cast<size_t>(i) % std::size(kTints)];
      img->SetColor(c);
    }
    // Fanned upwards, so the burst reads as thrown rather than dropped.
    const float angle = rnd(0.2f, 0.8f) * std::numbers::pi_v<float>;
    // The angle runs from 36 to 144 degrees, and the default speed of 900 gives 405 to 900 units
    // per second.
    const float v = speed * rnd(0.45f, 1.0f);
    m_pieces.push_back({o, {std::cos(angle) * v, std::sin(angle) * v}, rnd(-540.0f, 540.0f), 0});
  }
}

void ConfettiEffect::Update() {
  const float dt = world().time().deltaTime;
  eng::ObjectPool* pool = m_pPool.get();
  std::erase_if(m_pieces, [&](Piece& p) {
    eng::GameObject* o = p.obj.get();
    // A piece destroyed or switched off elsewhere is just forgotten, not given back.
    if (!o || !o->activeSelf()) return true;
    p.age += dt;
    if (p.age >= lifetime) {
      if (pool) pool->GiveBack(kPieces, o);
      return true;
    }
    p.velocity.y += gravity * dt;
    o->localPosition = o->localPosition + eng::Vec3{p.velocity.x * dt, p.velocity.y * dt, 0};
    o->localRotation += p.spin * dt;
    // The fade is linear: at 0.4 s of a 1.6 s life the alpha is 0.75.
    if (auto* img = o->GetScript<eng::Image>()) img->SetAlpha(1 - p.age / lifetime);
    return false;
  });
}

bool ConfettiEffect::isPlaying() const { return livePieces() > 0; }

int ConfettiEffect::livePieces() const {
  int n = 0;
  for (const Piece& p : m_pieces)
    if (eng::GameObject* o = p.obj.get(); o && o->activeSelf()) ++n;
  return n;
}

}  // namespace frontend
