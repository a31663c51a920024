// Hit-box resources from outside: any bytes are refused cleanly (an inert table) or loaded,
// and every lookup, in range or not, answers without touching memory it should not.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/log.h"
#include "fight/anim/col_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (eng::SetLogSink([](eng::LogLevel, std::string_view) {}), true);
  (void)quiet;
  fight::ColTable t;
  const bool ok = t.LoadBytes(std::span<const std::uint8_t>(data, size));
  if (!ok) {
    if (!t.m_bLoading || !t.m_pRowList.empty()) std::abort();  // half-loaded or live
    t.Rearm();
    if (t.GetAttackType(0, 0) != 0 || t.Find(0, 0)) std::abort();
    return 0;
  }
  if (static_cast<int>(t.m_pRowList.size()) != t.m_iRowCount) std::abort();
  const int rows = t.m_iRowCount < 64 ? t.m_iRowCount : 64;
  const int boxes = t.m_iBoxCount < 64 ? t.m_iBoxCount : 64;
  for (int a = -1; a <= rows; ++a) {
    for (int f = -1; f <= boxes; ++f) {
      const fight::ColBox* b = t.Find(a, f);
      const bool inRange = a >= 0 && a < t.m_iRowCount && f >= 0 && f < t.m_iBoxCount;
      if ((b != nullptr) != inRange) std::abort();
      (void)(t.GetX1(a, f) + t.GetY1(a, f) + t.GetX2(a, f) + t.GetY2(a, f));
      (void)t.GetWorldBox(a, f, 0, 0, 1 + (a & 1));
      t.Spend(a, f);
      if (t.GetAttackType(a, f) != 0) std::abort();
    }
  }
  t.Rearm();
  for (int a = 0; a < rows; ++a)
    for (int f = 0; f < boxes; ++f)
      if (t.GetAttackType(a, f) != t.Find(a, f)->m_iOrgAttack) std::abort();
  return 0;
}
