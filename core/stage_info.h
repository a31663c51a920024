#pragma once
// One row of the stage table and of the object table.
#include <array>
#include <string>

namespace core {

inline constexpr int MAX_SLOT = 50;    // enemy and object slots per row
inline constexpr int MAX_SCREEN = 8;  // screens per stage

struct StageInfo {
  int m_iStage = 0;
  int m_iLast = 0;
  int m_iStart = 0;
  int m_iEnd = 0;
  int m_iMaxEnemy = 0;
  std::string m_szBackBg;
  std::array<std::string, MAX_SCREEN> m_szStageBg{};
  std::array<int, MAX_SCREEN> m_iStageStop{};
  std::array<int, MAX_SLOT> m_iEnemyType{};
  std::array<int, MAX_SLOT> m_iEnemyHP{};
  std::array<int, MAX_SLOT> m_iEnemyPower{};
  std::array<int, MAX_SLOT> m_iEnemyX{};
  std::array<int, MAX_SLOT> m_iEnemyY{};
  std::array<int, MAX_SLOT> m_iEnemyMvType{};
  std::array<int, MAX_SLOT> m_iEnemyWaitType{};
};

struct ObjectInfo {
  int m_iStage = 0;
  int m_iMaxObject = 0;
  std::array<int, MAX_SLOT> m_iObjectType{};
  std::array<int, MAX_SLOT> m_iObjectX{};
  std::array<int, MAX_SLOT> m_iObjectY{};
};

}  // namespace core
