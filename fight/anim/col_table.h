#pragma once
// The attack boxes of one character: per action and frame, one box with an attack value and
// two corners, read from the character's "_col" resource.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fight {

struct ColBox {
  int m_iFrame = 0;
  int m_iAttack = 0;  // 0 or less: does not hit, or has hit since the attack started
  int m_iX1 = 0;
  int m_iY1 = 0;
  int m_iX2 = 0;
  int m_iY2 = 0;
  float m_fValue = 0;
  int m_iOrgAttack = 0;
};

struct ColTableRow {
  std::vector<ColBox> m_pBoxList;
};

// A box placed at an actor, in fight coordinates.
struct WorldBox {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
};

class ColTable {
 public:
  bool m_bLoading = false;
  int m_iRowCount = 0;
  int m_iBoxCount = 0;
  std::vector<ColTableRow> m_pRowList;

  // Clears and reads the resource at path. A missing or refused resource leaves the table
  // empty and inert (every lookup none or 0, Rearm ignored) until a later load succeeds.
  bool Load(std::string_view path);
  // The same from bytes already in memory; `name` only labels the log line.
  bool LoadBytes(std::span<const std::uint8_t> data, std::string_view name = "hit-box table");

  ColBox* Find(int action, int frame);
  const ColBox* Find(int action, int frame) const;
  int GetAttackType(int action, int frame) const;
  int GetX1(int action, int frame) const;
  int GetY1(int action, int frame) const;
  int GetX2(int action, int frame) const;
  int GetY2(int action, int frame) const;
  void Spend(int action, int frame);
  void Rearm();
  void Clear();

  // The box of (action, frame) for an actor at (px, py) with the given facing: facing 1 as
  // drawn, facing 2 mirrored in x. None when there is no box or the facing is neither.
  std::optional<WorldBox> GetWorldBox(int action, int frame, int px, int py, int facing) const;
};

// Reads the decimal number of a box's text field: an optional sign, digits with an optional
// point, an optional exponent; nothing else, and finite.
std::optional<float> ParseDecimalText(std::string_view text);

}  // namespace fight
