/*
 * Builds the text of stage and object tables and compares the rows read back from it. Header and
 * row functions list their columns in the same order, and each hands its list to ToolLine, which
 * brings it to the fixed width. A test can so turn a struct into a line, have it parsed, and check
 * the result with SameStage or SameObjects. A change to the column order has to be made in the
 * header and the row function together.
 */
#pragma once
// Helpers for the table, registry and text tests: a scratch folder that is the data folder for
// the test's life, and the table lines as the setting tool writes them (1,500 fields each).
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "core/stage_info.h"
#include "engine/paths.h"
#include "harness/scratch_data_dir.h"

namespace tabletest {

using ScratchDataDir = test::ScratchDataDir;

inline constexpr int kToolFields = 1500;

// Resizing the by-value copy pads short lists with empty fields and cuts longer ones, so {"1",
// "2"} becomes "1,2", 1,498 more commas and a newline. Fields are joined without quoting: a comma
// inside one would shift the columns after it.
inline std::string ToolLine(std::vector<std::string> fields) {
  fields.resize(kToolFields);
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) line += (i ? "," : "") + fields[i];
  return line + "\n";
}

inline std::string StageHeader() {
  std::vector<std::string> c = {"Stage", "Last", "Start", "End", "MaxEnemy", "BackBg"};
  for (int n = 0; n < core::MAX_SCREEN; ++n) c.push_back("Stage" + std::to_string(n));
  for (int n = 0; n < core::MAX_SCREEN; ++n) c.push_back("Stage" + std::to_string(n) + "Stop");
  // The empty suffix yields the type column, so slot 0 gives En0, En0HP, En0POWER and so on, seven
  // columns per slot.
  for (int k = 0; k < core::MAX_SLOT; ++k)
    for (const char* s : {"", "HP", "POWER", "X", "Y", "MvType", "WaitType"}) c.push_back("En" + std::to_string(k) + s);
  return ToolLine(c);
}

inline std::string ObjectHeader() {
  std::vector<std::string> c = {"Stage", "MaxObject"};
  for (int k = 0; k < core::MAX_SLOT; ++k) {
    c.push_back("ObjectType" + std::to_string(k));
    c.push_back("Object" + std::to_string(k) + "X");
    c.push_back("Object" + std::to_string(k) + "Y");
  }
  return ToolLine(c);
}

// A row as the tool writes it from a table row: the fixed columns, then every placed entry.
inline std::string StageRow(const core::StageInfo& s) {
  auto n = [](int v) { return std::to_string(v); };
  std::vector<std::string> f = {n(s.m_iStage), n(s.m_iLast), n(s.m_iStart), n(s.m_iEnd), n(s.m_iMaxEnemy), s.m_szBackBg};
  for (const auto& bg : s.m_szStageBg) f.push_back(bg);
  for (int stop : s.m_iStageStop) f.push_back(n(stop));
  // Values follow the header's suffix order. Slots from m_iMaxEnemy on stay empty through the
  // padding.
  for (int k = 0; k < s.m_iMaxEnemy; ++k)
    for (int v : {s.m_iEnemyType[k], s.m_iEnemyHP[k], s.m_iEnemyPower[k], s.m_iEnemyX[k], s.m_iEnemyY[k],
                  s.m_iEnemyMvType[k], s.m_iEnemyWaitType[k]})
      f.push_back(n(v));
  return ToolLine(f);
}

inline std::string ObjectRow(const core::ObjectInfo& o) {
  auto n = [](int v) { return std::to_string(v); };
  std::vector<std::string> f = {n(o.m_iStage), n(o.m_iMaxObject)};
  for (int k = 0; k < o.m_iMaxObject; ++k)
    for (int v : {o.m_iObjectType[k], o.m_iObjectX[k], o.m_iObjectY[k]}) f.push_back(n(v));
  return ToolLine(f);
}

// Per-slot members are compared whole, so a difference beyond m_iMaxEnemy also counts.
inline bool SameStage(const core::StageInfo& a, const core::StageInfo& b) {
  return a.m_iStage == b.m_iStage && a.m_iLast == b.m_iLast && a.m_iStart == b.m_iStart && a.m_iEnd == b.m_iEnd &&
         a.m_iMaxEnemy == b.m_iMaxEnemy && a.m_szBackBg == b.m_szBackBg && a.m_szStageBg == b.m_szStageBg &&
         a.m_iStageStop == b.m_iStageStop && a.m_iEnemyType == b.m_iEnemyType && a.m_iEnemyHP == b.m_iEnemyHP &&
         a.m_iEnemyPower == b.m_iEnemyPower && a.m_iEnemyX == b.m_iEnemyX && a.m_iEnemyY == b.m_iEnemyY &&
         a.m_iEnemyMvType == b.m_iEnemyMvType && a.m_iEnemyWaitType == b.m_iEnemyWaitType;
}

inline bool SameObjects(const core::ObjectInfo& a, const core::ObjectInfo& b) {
  return a.m_iStage == b.m_iStage && a.m_iMaxObject == b.m_iMaxObject && a.m_iObjectType == b.m_iObjectType &&
         a.m_iObjectX == b.m_iObjectX && a.m_iObjectY == b.m_iObjectY;
}

}  // namespace tabletest
