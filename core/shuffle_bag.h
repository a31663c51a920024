#pragma once
// Draws values from a fixed set in random order, none twice until all have been drawn, then
// starts a new random cycle. Used by the race and coin-drop games for their random picks.
#include <array>
#include <string>

namespace eng {
class Random;
}

namespace core {

class ShuffleBag {
 public:
  static constexpr int MAX_BAG = 300;

  // A bag with a name saves its state under that name through RegEdit after every draw; the
  // game's bags have none.
  explicit ShuffleBag(std::string regKey = "");

  bool Add(int value);  // false (logged) when the bag already holds MAX_BAG values
  void Clear();
  void Shuffle();   // a new order of the values as they stand; the next draw is its first
  int DrawNext();   // an empty bag gives 0

  // The saved form: the draw index, then ",value" for each value of the current order.
  std::string StateText() const;

  std::array<int, MAX_BAG> m_iOrder{};
  std::array<int, MAX_BAG> m_iOriginal{};
  int m_iDrawIndex = 0;
  int m_iCount = 0;
  // The game's one seedable generator, so a seed repeats a run (tests, replays).
  eng::Random* m_pRandom;
  std::string m_szRegKey;

 private:
  void ShuffleValues(std::array<int, MAX_BAG>& values);
  void SaveState();
};

}  // namespace core
