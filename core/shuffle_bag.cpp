/*
 * Hands out the added values in cycles, each entry once per cycle. Add fills both arrays: m_iOrder
 * is the running cycle, m_iOriginal the pool for the next. Without a call to Shuffle, the first
 * cycle runs in the order added.
 */
#include "core/shuffle_bag.h"

#include <climits>
#include <utility>

#include "core/registry.h"
#include "engine/log.h"
#include "engine/random.h"

namespace core {

ShuffleBag::ShuffleBag(std::string regKey) : m_pRandom(&eng::Random::Shared()), m_szRegKey(std::move(regKey)) {}

bool ShuffleBag::Add(int value) {
  if (m_iCount >= MAX_BAG) {
    eng::LogWarning("ShuffleBag is full (" + std::to_string(MAX_BAG) + " values); " + std::to_string(value) +
                    " not added");
    return false;
  }
  m_iOrder[m_iCount] = value;
  m_iOriginal[m_iCount] = value;
  ++m_iCount;
  return true;
}

void ShuffleBag::Clear() {
  m_iCount = 0;
  m_iDrawIndex = 0;
  m_iOrder.fill(0);
  m_iOriginal.fill(0);
}

void ShuffleBag::ShuffleValues(std::array<int, MAX_BAG>& values) {
  const int n = m_iCount;
  for (int i = 0; i < n; ++i) {
    int r = m_pRandom->Range(0, INT_MAX);  // a non-negative int
    // Picks among the slots not yet settled: n = 4, i = 1, r = 10 gives j = 1 + 10 % 3 = 2.
    int j = i + r % (n - i);
    std::swap(values[i], values[j]);
  }
}

void ShuffleBag::Shuffle() {
  ShuffleValues(m_iOrder);
  m_iDrawIndex = 0;
}

int ShuffleBag::DrawNext() {
  int v = m_iOrder[m_iDrawIndex];
  ++m_iDrawIndex;
  // Refilled as soon as the last value goes, so the state saved below never holds a used-up cycle.
  // v was copied first because the refill overwrites m_iOrder.
  if (m_iDrawIndex >= m_iCount) {
    // The cycle is used up: the next one is a fresh order of the values as they were added.
    ShuffleValues(m_iOriginal);
    for (int i = 0; i < m_iCount; ++i) m_iOrder[i] = m_iOriginal[i];
    m_iDrawIndex = 0;
  }
  SaveState();
  return v;
}

std::string ShuffleBag::StateText() const {
  // Order 5, 7, 9 with index 2 gives "2,5,7,9", so 9 is drawn next.
  std::string text = std::to_string(m_iDrawIndex);
  for (int i = 0; i < m_iCount; ++i) text += "," + std::to_string(m_iOrder[i]);
  return text;
}

void ShuffleBag::SaveState() {
  if (m_szRegKey.empty()) return;
  if (RegEdit* reg = RegEdit::Instance())
    reg->WriteRegistry(m_szRegKey, StateText());
  else
    eng::LogWarning("ShuffleBag \"" + m_szRegKey + "\": no world to save its state in");
}

}  // namespace core
