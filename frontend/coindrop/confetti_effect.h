#pragma once
// A burst of confetti: pooled picture pieces thrown up from the effect's position, falling and
// fading. The picture of the pieces is the effect's "texture", changed per burst.
#include <random>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace eng {
class ObjectPool;
}

namespace frontend {

class ConfettiEffect : public eng::Script {
 public:
  std::string m_szAtlas = "CoinDrop/coindrop";
  std::string m_szSprite = "confetti";
  int pieceCount = 40;
  float lifetime = 1.6f;          // seconds of game time
  float speed = 900;              // canvas units per second, at most
  float gravity = -1400;          // canvas units per second squared
  eng::Vec2 pieceSize{28, 28};

  void Awake() override;
  void Update() override;

  void SetTexture(const std::string& atlas, const std::string& sprite);
  void Play();
  bool isPlaying() const;
  int playCount() const { return m_iPlays; }
  int livePieces() const;

 private:
  struct Piece {
    eng::Handle<eng::GameObject> obj;
    eng::Vec2 velocity;
    float spin = 0;
    float age = 0;
  };
  eng::ObjectPool* Pool();

  eng::Handle<eng::ObjectPool> m_pPool;
  std::vector<Piece> m_pieces;
  int m_iPlays = 0;
  // Looks only: kept apart from the game's generator so a burst never shifts the next draws.
  std::minstd_rand m_rng{20240611u};
};

}  // namespace frontend
