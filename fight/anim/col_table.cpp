/*
 * Loads the table of attack boxes and answers lookups by action and frame. LoadBytes checks every
 * record and puts the table in place only when all of it is good; until then m_bLoading is set and
 * Find returns null, on which the getters, Spend and GetWorldBox rely. The attack value is held
 * twice in a box: Spend zeroes m_iAttack, and Rearm copies m_iOrgAttack back in all boxes.
 * ParseDecimalText shares its parser with the loader, so both take the same number texts.
 */
#include "fight/anim/col_table.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/resources.h"
#include "fight/anim/parse.h"

namespace fight {
namespace {

// A text from the data, fit for a log line: short, without control characters.
std::string Printable(std::string_view text) {
  constexpr std::size_t kMax = 32;
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The cut waits for a byte that does not continue a UTF-8 character, so no character is split.
    if (out.size() >= kMax && (c & 0xC0) != 0x80) return out + "...";
    out.push_back(c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c));
  }
  return out;
}

// The reader behind ParseDecimalText, without the optional: the loaders call it per box.
bool ParseDecimal(std::string_view text, float& out) {
  auto isDigit = [&](std::size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
  std::size_t i = 0;
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0, fraction = 0;
  std::int64_t mantissa = 0;
  // Digits after the 18th are counted but not added, which keeps the 64-bit mantissa from
  // overflowing; it is used below for at most 7 digits anyway. For -1.50 it is 150 with fraction
  // 2, giving -1.5.
  for (; isDigit(i); ++i, ++digits) mantissa = digits < 18 ? mantissa * 10 + (text[i] - '0') : mantissa;
  if (i < text.size() && text[i] == '.') {
    for (++i; isDigit(i); ++i, ++digits, ++fraction) mantissa = digits < 18 ? mantissa * 10 + (text[i] - '0') : mantissa;
  }
  // Refuses an empty text, a lone sign or point, and also inf and nan, which from_chars would
  // take.
  if (digits == 0) return false;
  if (i == text.size() && digits <= 7) {
    // The usual short field ("0", "1.5"): m / 10^k of at most seven digits is exact in doubles
    // and correctly rounded to float, so no general parse is needed.
    static constexpr double kTen[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
    const float v = static_cast<float>(static_cast<double>(mantissa) / kTen[fraction]);
    out = negative ? -v : v;
    return true;
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (!isDigit(i)) return false;
    while (isDigit(i)) ++i;
  }
  if (i != text.size()) return false;
  // from_chars takes no leading '+'.
  std::string_view body = text[0] == '+' ? text.substr(1) : text;
  float value = 0;
  auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
  // A value too large for a float, such as 1e99, fails here, and out stays untouched.
  if (ec != std::errc() || end != body.data() + body.size() || !std::isfinite(value)) return false;
  out = value;
  return true;
}

}  // namespace

std::optional<float> ParseDecimalText(std::string_view text) {
  float v = 0;
  if (!ParseDecimal(text, v)) return std::nullopt;
  return v;
}

bool ColTable::Load(std::string_view path) {
  m_bLoading = true;
  m_pRowList.clear();
  std::optional<std::string> bytes = eng::Resources::LoadBytes(path);
  if (!bytes) {
    m_iRowCount = m_iBoxCount = 0;
    eng::LogWarning("hit-box table '" + std::string(path) + "' not found; it never hits");
    return false;
  }
  return LoadBytes(AsBytes(*bytes), path);
}

bool ColTable::LoadBytes(std::span<const std::uint8_t> data, std::string_view name) {
  // Inert from here until the end of a load that succeeds.
  m_bLoading = true;
  m_pRowList.clear();
  m_iRowCount = m_iBoxCount = 0;
  auto refuse = [&](const std::string& why) {
    eng::LogWarning("hit-box table '" + std::string(name) + "' refused: " + why);
    return false;
  };

  const std::int64_t size = static_cast<std::int64_t>(data.size());
  if (size < 4) return refuse("only " + std::to_string(size) + " bytes, shorter than the 4-byte header");
  Parse reader;
  const int rows = reader.GetShort(data, 0);
  const int boxes = reader.GetShort(data, 2);
  if (rows < 0 || boxes < 0)
    return refuse("negative counts (" + std::to_string(rows) + " rows, " + std::to_string(boxes) + " boxes)");
  // Every record is at least 12 bytes: check before making room for them.
  const std::int64_t records = static_cast<std::int64_t>(rows) * boxes;
  // Example: 4 rows of 8 boxes need at least 4 + 12 * 32 = 388 bytes.
  if (4 + 12 * records > size)
    return refuse(std::to_string(size) + " bytes cannot hold " + std::to_string(records) + " box records");

  // Filled apart from the member, so a refusal halfway leaves the table empty and not half read.
  std::vector<ColTableRow> table(static_cast<std::size_t>(rows));
  std::int64_t p = 4;
  for (int r = 0; r < rows; ++r) {
    auto& list = table[static_cast<std::size_t>(r)].m_pBoxList;
    list.reserve(static_cast<std::size_t>(boxes));
    for (int k = 0; k < boxes; ++k) {
      auto where = [&] { return "row " + std::to_string(r) + " box " + std::to_string(k); };
      // The check on the total assumed empty texts; real ones push later records back, so each is
      // tested again before it is read.
      if (p + 12 > size) return refuse(where() + " runs past the end");
      const int pos = static_cast<int>(p);
      const int length = reader.GetShort(data, pos + 10);
      if (length < 0) return refuse(where() + " has a negative text length " + std::to_string(length));
      if (length > Parse::kMaxStringBytes)
        return refuse(where() + " has a text of " + std::to_string(length) + " bytes, over the limit");
      if (p + 12 + length > size) return refuse(where() + " text runs past the end");
      ColBox box;
      box.m_iFrame = k;
      box.m_iAttack = box.m_iOrgAttack = reader.GetShort(data, pos);
      box.m_iX1 = reader.GetShort(data, pos + 2);
      box.m_iY1 = reader.GetShort(data, pos + 4);
      box.m_iX2 = reader.GetShort(data, pos + 6);
      box.m_iY2 = reader.GetShort(data, pos + 8);
      const std::string text = reader.GetString(data, pos + 10);
      if (!ParseDecimal(text, box.m_fValue)) return refuse(where() + " value '" + Printable(text) + "' is not a number");
      list.push_back(box);
      // GetString leaves the length it read in m_iStringLength: with text 0.5 the next record is
      // 12 + 3 = 15 bytes on.
      p += 12 + reader.m_iStringLength;
    }
  }
  if (p < size)
    eng::LogWarning("hit-box table '" + std::string(name) + "': " + std::to_string(size - p) +
                    " bytes past the end ignored");

  m_pRowList = std::move(table);
  m_iRowCount = rows;
  m_iBoxCount = boxes;
  m_bLoading = false;
  return true;
}

// The pointer goes into m_pRowList and is good until the next load or Clear.
const ColBox* ColTable::Find(int action, int frame) const {
  if (m_bLoading || action < 0 || action >= static_cast<int>(m_pRowList.size())) return nullptr;
  const auto& list = m_pRowList[static_cast<std::size_t>(action)].m_pBoxList;
  // Box k answers for frame k, so its key is its place in the row.
  if (frame < 0 || frame >= static_cast<int>(list.size())) return nullptr;
  const ColBox& box = list[static_cast<std::size_t>(frame)];
  return box.m_iFrame == frame ? &box : nullptr;
}

ColBox* ColTable::Find(int action, int frame) {
  return const_cast<ColBox*>(static_cast<const ColTable*>(this)->Find(action, frame));
}

// The getters give 0 for a missing box, the same as for a stored 0; use Find to tell them apart.
int ColTable::GetAttackType(int action, int frame) const {
  const ColBox* b = Find(action, frame);
  return b ? b->m_iAttack : 0;
}
int ColTable::GetX1(int action, int frame) const {
  const ColBox* b = Find(action, frame);
  return b ? b->m_iX1 : 0;
}
int ColTable::GetY1(int action, int frame) const {
  const ColBox* b = Find(action, frame);
  return b ? b->m_iY1 : 0;
}
int ColTable::GetX2(int action, int frame) const {
  const ColBox* b = Find(action, frame);
  return b ? b->m_iX2 : 0;
}
int ColTable::GetY2(int action, int frame) const {
  const ColBox* b = Find(action, frame);
  return b ? b->m_iY2 : 0;
}

// Only m_iAttack changes, so the corner getters and GetWorldBox still answer for a spent box.
void ColTable::Spend(int action, int frame) {
  if (ColBox* b = Find(action, frame)) b->m_iAttack = 0;
}

void ColTable::Rearm() {
  if (m_bLoading) return;
  // Over the rows actually held: after a Clear the header counts no longer describe them.
  for (auto& row : m_pRowList)
    for (auto& box : row.m_pBoxList) box.m_iAttack = box.m_iOrgAttack;
}

// The counts and m_bLoading stay as they are; lookups then fail on the row range.
void ColTable::Clear() { m_pRowList.clear(); }

std::optional<WorldBox> ColTable::GetWorldBox(int action, int frame, int px, int py, int facing) const {
  const ColBox* b = Find(action, frame);
  if (!b || (facing != 1 && facing != 2)) return std::nullopt;
  WorldBox w;
  // Mirroring swaps the two edges as well as their signs, so x1 stays the smaller one. A box with
  // x 20 to 70 and stored y -60 to -90, at px 100 and py 0, covers x 120 to 170 for facing 1 and
  // 30 to 80 for facing 2, and y 60 to 90 for both.
  if (facing == 1) {
    w.x1 = px + b->m_iX1;
    w.x2 = px + b->m_iX2;
  } else {
    w.x1 = px - b->m_iX2;
    w.x2 = px - b->m_iX1;
  }
  w.y1 = py - b->m_iY1;
  w.y2 = py - b->m_iY2;
  return w;
}

}  // namespace fight
