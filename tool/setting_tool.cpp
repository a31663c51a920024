/*
 * Turns the placed markers and the text fields into rows of CSV tables, and loads such rows back
 * into the scene. m_iPutType picks the mode, 1 for objects and otherwise enemies, and with it the
 * marker list, the header and the kind of table accepted. Row saves take their cells from
 * EditorRow and check the name and the cells before any write. A load checks its source before it
 * releases the old markers. After a successful row save or load MarkClean takes a snapshot of the
 * mode, and HasUnsavedEdits compares the present state with it.
 */
#include "tool/setting_tool.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "core/global.h"
#include "core/stage_table.h"
#include "engine/instance.h"
#include "engine/log.h"
#include "engine/world.h"
#include "tool/setting_arrow.h"
#include "tool/setting_enemy.h"
#include "tool/setting_object.h"
#include "tool/tool_ui.h"

namespace tool {
namespace {

// Limits for this object's x while scrolling; at 4 units a frame the full way from 400 to 2400
// takes 500 frames.
constexpr float kViewLeft = 400;
constexpr float kViewRight = 2400;
constexpr float kScrollPerFrame = 4;

std::string FieldText(const eng::Handle<eng::InputField>& f) { return f ? f->text() : std::string(); }
void SetFieldText(const eng::Handle<eng::InputField>& f, std::string text) {
  if (f) f->SetText(std::move(text));
}

// Sets a field from a cell read from a file; counts the cells the field could not hold as they
// are (a "<br>" read as a line break, other control characters), since a save writes them without.
void SetFieldFromCell(const eng::Handle<eng::InputField>& f, const std::string& text, int& altered) {
  // A field that is not set is skipped and does not count as altered.
  if (!f) return;
  f->SetText(text);
  if (f->text() != text) ++altered;
}

// A whole number as the tables read one (blanks around and a sign allowed, 32 bits).
std::optional<int> WholeNumber(const std::string& text) {
  core::CSVValue v = core::CSVValue::FromText(text);
  if (!v.IsInt()) return std::nullopt;
  return v.AsInt();
}

// Truncation toward zero, held inside the int range so a wild pointer cannot overflow it.
int Truncate(float v) {
  // NaN and the infinities become 0, as clamping would not make a NaN convertible. The limit lies
  // below the largest int, which a float cannot hold exactly and would round up out of range. So
  // -3.7 gives -3, and 5e9 gives 2000000000.
  if (!std::isfinite(v)) return 0;
  constexpr float kLimit = 2.0e9f;
  return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

// Builds the column names of numbered slots: ("En", 3, "HP") gives "En3HP" and ("Stage", 2) gives
// "Stage2".
std::string Col(const char* prefix, int k, const char* suffix = "") { return prefix + std::to_string(k) + suffix; }

// A cell of a row read from a file: its value when it is a whole number, else 0 (noted).
int CellInt(const core::CSVRow& row, const std::string& column, int& problems) {
  // A missing column counts as a problem just like a cell that is not a number, so a short row is
  // reported too.
  auto it = row.find(column);
  if (it == row.end() || !it->second.IsInt()) {
    ++problems;
    return 0;
  }
  return it->second.AsInt();
}

std::string CellText(const core::CSVRow& row, const std::string& column) {
  // A missing column reads as empty text and, unlike in CellInt, is not counted.
  auto it = row.find(column);
  return it == row.end() ? std::string() : it->second.ToString();
}

void Show(const eng::Handle<eng::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace

SettingTool* SettingTool::Instance() { return eng::FoundOrCreated<SettingTool>("SettingTool"); }

// ---- lifecycle

void SettingTool::OnEnable() {
  for (auto& stop : m_pBgStop) SetFieldText(stop, "0");
  SetFieldText(m_pEndStage, "0");
  for (auto& spr : m_pBgSpr)
    if (spr) spr->gameObject()->SetActive(true);
  m_iShownEnemyCount = 0;
  // Indexes start at 1, which leaves 0 to mean that nothing is selected.
  m_iIndexCounter = 1;
  m_iIndexCounterObject = 1;
  m_iPutType = 0;
  gameObject()->localPosition = {kViewLeft, 0, -200};
  Show(m_pDrawObject[0], true);
  Show(m_pDrawObject[1], false);
  // Taken last, once the default texts and the mode are set; an earlier snapshot would make an
  // untouched tool report unsaved edits.
  MarkClean(0);
  MarkClean(1);
}

void SettingTool::Update() {
  eng::Input& in = world().input();
  // Home and End are tested in turn, so if both go down in one frame, End decides the mode.
  if (in.GetKeyDown(eng::KeyCode::Home)) {
    m_iPutType = 0;
    Show(m_pDrawObject[0], true);
    Show(m_pDrawObject[1], false);
  }
  if (in.GetKeyDown(eng::KeyCode::End)) {
    m_iPutType = 1;
    Show(m_pDrawObject[1], true);
    Show(m_pDrawObject[0], false);
  }
  const int count = GetEnemyCount();
  // The label is written only when the number changes, not on every frame.
  if (count != m_iShownEnemyCount) {
    m_iShownEnemyCount = count;
    if (m_pMaxEnemyCount) m_pMaxEnemyCount->SetText(std::to_string(count));
  }
  eng::Vec3& pos = gameObject()->localPosition;
  if (in.GetKey(eng::KeyCode::LeftArrow)) pos.x = std::max(pos.x - kScrollPerFrame, kViewLeft);
  if (in.GetKey(eng::KeyCode::RightArrow)) pos.x = std::min(pos.x + kScrollPerFrame, kViewRight);
}

void SettingTool::ShowMessage(const std::string& text, bool problem) {
  m_szLastMessage = text;
  if (m_pMessage) {
    m_pMessage->SetText(text);
    m_pMessage->SetColor(problem ? eng::Color{1, 0.45f, 0.4f, 1} : eng::Color{0.6f, 1, 0.65f, 1});
  }
  if (problem)
    eng::LogWarning("Setting tool: " + text);
  else
    eng::LogInfo("Setting tool: " + text);
}

// ---- markers

void SettingTool::Prune() {
  // A handle can be empty or still point to an object already marked destroyed; both count as
  // gone. The markers left keep their order, which matters because EditorRow writes the marker at
  // place k into slot k.
  auto gone = [](const eng::Handle<eng::GameObject>& h) { return !h || h->IsDestroyed(); };
  EnemyList.erase(std::remove_if(EnemyList.begin(), EnemyList.end(), gone), EnemyList.end());
  ObjectList.erase(std::remove_if(ObjectList.begin(), ObjectList.end(), gone), ObjectList.end());
}

SettingEnemy* SettingTool::PlaceEnemy(int kind, int hp, int power, int moveType, int waitType, float x, float y,
                                      float z) {
  if (!m_pEnemy) {
    ShowMessage("No enemy marker template is set; nothing placed", true);
    return nullptr;
  }
  eng::World::BuildScope scope(world());
  eng::GameObject* o = m_pEnemy(world(), nullptr);
  // A template that builds an object without the script is of no use as a marker; the object is
  // destroyed below so that it does not stay in the scene outside the list.
  SettingEnemy* e = o ? o->GetScriptInChildren<SettingEnemy>(true) : nullptr;
  if (!e) {
    if (o) world().Destroy(o);
    ShowMessage("The enemy marker template has no SettingEnemy; nothing placed", true);
    return nullptr;
  }
  o->SetPosition({x, y, z});
  o->localRotation = 0;
  e->m_iHP = hp;
  e->m_iPower = power;
  e->m_iMoveType = moveType;
  e->m_iWaitType = waitType;
  e->m_iEnemyType = kind;
  // The counter only rises until a release or OnEnable resets it, so a deleted index is not handed
  // out again: after placing 1, 2 and 3 and deleting 2, the next marker is 4.
  e->m_iIndex = m_iIndexCounter;
  // The object keeps its exact position; the table gets these whole numbers.
  e->m_iX = Truncate(x);
  e->m_iY = Truncate(y);
  EnemyList.emplace_back(o);
  // Raised only after the marker is in the list, so a failed placement uses up no index.
  ++m_iIndexCounter;
  return e;
}

// Takes the same steps as PlaceEnemy but with its own counter and list, so an enemy and an object
// can both have index 1.
SettingObject* SettingTool::PlaceObject(int kind, float x, float y, float z) {
  if (!m_pObject) {
    ShowMessage("No object marker template is set; nothing placed", true);
    return nullptr;
  }
  eng::World::BuildScope scope(world());
  eng::GameObject* o = m_pObject(world(), nullptr);
  SettingObject* s = o ? o->GetScriptInChildren<SettingObject>(true) : nullptr;
  if (!s) {
    if (o) world().Destroy(o);
    ShowMessage("The object marker template has no SettingObject; nothing placed", true);
    return nullptr;
  }
  o->SetPosition({x, y, z});
  o->localRotation = 0;
  s->m_iObjectType = kind;
  s->m_iIndex = m_iIndexCounterObject;
  s->m_iX = Truncate(x);
  s->m_iY = Truncate(y);
  ObjectList.emplace_back(o);
  ++m_iIndexCounterObject;
  return s;
}

void SettingTool::OnClickCreateEnemy(int kind, float x, float y, float z) {
  const std::string texts[4] = {FieldText(m_pHP), FieldText(m_pPower), FieldText(m_pMoveType), FieldText(m_pWaitType)};
  // An empty field ends the click without a message; only a text that is not a number is reported.
  for (const std::string& t : texts)
    if (t.empty()) return;
  // All four values are parsed before the marker is built, so a bad one leaves nothing half made.
  std::optional<int> v[4];
  for (int i = 0; i < 4; ++i) {
    v[i] = WholeNumber(texts[i]);
    if (!v[i]) {
      ShowMessage("HP, power, move type and wait type must be whole numbers (\"" + texts[i] + "\"); nothing placed",
                  true);
      return;
    }
  }
  PlaceEnemy(kind, *v[0], *v[1], *v[2], *v[3], x, y, z);
}

void SettingTool::OnClickCreateObject(int kind, float x, float y, float z) { PlaceObject(kind, x, y, z); }

// Searches by the index stored in the marker, not by list place, and passes over destroyed
// objects. Gives null for 0 and for a deleted index.
SettingEnemy* SettingTool::GetEnemy(int index) const {
  for (const auto& h : EnemyList)
    if (eng::GameObject* o = h.get(); o && !o->IsDestroyed())
      if (auto* e = o->GetScriptInChildren<SettingEnemy>(true); e && e->m_iIndex == index) return e;
  return nullptr;
}

SettingObject* SettingTool::GetObject(int index) const {
  for (const auto& h : ObjectList)
    if (eng::GameObject* o = h.get(); o && !o->IsDestroyed())
      if (auto* s = o->GetScriptInChildren<SettingObject>(true); s && s->m_iIndex == index) return s;
  return nullptr;
}

// Counts live markers without pruning, so the list itself may be longer than the result until the
// next Prune.
int SettingTool::GetEnemyCount() const {
  return static_cast<int>(std::count_if(EnemyList.begin(), EnemyList.end(),
                                        [](const auto& h) { return h && !h->IsDestroyed(); }));
}

int SettingTool::GetObjectCount() const {
  return static_cast<int>(std::count_if(ObjectList.begin(), ObjectList.end(),
                                        [](const auto& h) { return h && !h->IsDestroyed(); }));
}

void SettingTool::SetSelectEnemyInfo(int hp, int power, int moveType, int waitType) {
  SetFieldText(m_pHP, std::to_string(hp));
  SetFieldText(m_pPower, std::to_string(power));
  SetFieldText(m_pMoveType, std::to_string(moveType));
  SetFieldText(m_pWaitType, std::to_string(waitType));
}

void SettingTool::RemoveEnemy(int index) {
  // Pruning first means every handle left in the list can be followed in the loop without a check.
  Prune();
  for (auto it = EnemyList.begin(); it != EnemyList.end(); ++it) {
    auto* e = (*it)->GetScriptInChildren<SettingEnemy>(true);
    if (e && e->m_iIndex == index) {
      // Destroyed before the erase, because the pointer comes from the list entry. The erase makes
      // the iterator invalid, hence the return right after it.
      world().Destroy(it->get());
      EnemyList.erase(it);
      return;
    }
  }
}

void SettingTool::RemoveObject(int index) {
  // Follows RemoveEnemy on the object list; the prune is needed here for the same reason.
  Prune();
  for (auto it = ObjectList.begin(); it != ObjectList.end(); ++it) {
    auto* s = (*it)->GetScriptInChildren<SettingObject>(true);
    if (s && s->m_iIndex == index) {
      world().Destroy(it->get());
      ObjectList.erase(it);
      return;
    }
  }
}

void SettingTool::OnClickEnemyDelete() {
  // Without an arrow the index is 0, which no placed marker carries, so nothing is removed.
  const int index = m_pArrow ? m_pArrow->m_iSelectEnemyIndex : 0;
  if (m_iPutType == 1)
    RemoveObject(index);
  else
    RemoveEnemy(index);
  // Hides the arrow but leaves its index, so Page Down goes on from the deleted place. A second
  // delete finds no marker, as the index is not in use again before a release.
  if (m_pArrow) m_pArrow->RemoveArrow();
}

void SettingTool::OnClickEnemyModify() {
  // The four fields describe enemies only; an object marker has no such values to change.
  if (m_iPutType == 1) return;
  SettingEnemy* e = GetEnemy(m_pArrow ? m_pArrow->m_iSelectEnemyIndex : 0);
  if (!e) return;
  const std::string texts[4] = {FieldText(m_pHP), FieldText(m_pPower), FieldText(m_pMoveType), FieldText(m_pWaitType)};
  std::optional<int> v[4];
  // Every text is parsed before the first value is stored, so a bad wait type does not leave a
  // marker with new HP and old timing.
  for (int i = 0; i < 4; ++i) {
    v[i] = WholeNumber(texts[i]);
    if (!v[i]) {
      ShowMessage("HP, power, move type and wait type must be whole numbers (\"" + texts[i] + "\"); marker unchanged",
                  true);
      return;
    }
  }
  e->m_iHP = *v[0];
  e->m_iPower = *v[1];
  e->m_iMoveType = *v[2];
  e->m_iWaitType = *v[3];
}

void SettingTool::OnClickReleaseEnemy() {
  // One action serves both modes; in object mode the enemies and their counter stay as they are.
  if (m_iPutType == 1) {
    OnClickReleaseObject();
    return;
  }
  for (auto& h : EnemyList)
    if (h) world().Destroy(h.get());
  EnemyList.clear();
  // Numbering can start again because no marker with an old index is left in the list.
  m_iIndexCounter = 1;
  ClearSelection();
}

void SettingTool::OnClickReleaseObject() {
  for (auto& h : ObjectList)
    if (h) world().Destroy(h.get());
  ObjectList.clear();
  m_iIndexCounterObject = 1;
  ClearSelection();
}

// The arrow would otherwise point at an empty place, and Delete would take the next marker
// placed under the old index.
void SettingTool::ClearSelection() {
  if (!m_pArrow) return;
  m_pArrow->RemoveArrow();
  m_pArrow->m_iSelectEnemyIndex = 0;
}

void SettingTool::OnClickBackGroundApply() {
  if (m_pParallaxing) m_pParallaxing();
  const std::string lastText = FieldText(m_pLastStage);
  std::optional<int> n = WholeNumber(lastText);
  // Refused before any picture is switched, so the backgrounds stay as they were.
  if (!n) {
    ShowMessage("\"Last\" must be a whole number (\"" + lastText + "\"); backgrounds not shown", true);
    return;
  }
  if (m_pBackBg) {
    // Switched off first, so an empty name leaves the back picture hidden.
    m_pBackBg->gameObject()->SetActive(false);
    const std::string back = FieldText(m_pBackBgName);
    if (!back.empty()) {
      m_pBackBg->SetSprite(m_pBackBgAtlas, back);
      m_pBackBg->gameObject()->SetActive(true);
    }
  }
  if (m_pParallaxing) m_pParallaxing();
  for (int i = 0; i < core::MAX_SCREEN; ++i) {
    eng::SpriteRenderer* spr = m_pBgSpr[i].get();
    if (!spr) continue;
    const std::string name = FieldText(m_pBgName[i]);
    // A picture needs both a name and a place below "Last": with "Last" at 3, places 0, 1 and 2
    // can show, and a name at place 3 stays hidden.
    if (!name.empty() && i < *n) {
      spr->gameObject()->SetActive(true);
      spr->SetSpriteName(name);
    } else {
      spr->gameObject()->SetActive(false);
    }
  }
}

// ---- files

bool SettingTool::CheckedFileName(std::string& name) {
  // The name is filled in even when it is refused, so callers use it only after a true result.
  name = FieldText(m_pFileName);
  if (IsValidTableFileName(name)) return true;
  ShowMessage("\"" + name + "\" is not a usable file name: use letters, digits, '_', '-' and '.' (no \"..\"), up to " +
                  std::to_string(kMaxFileNameLength) + " characters; nothing written",
              true);
  return false;
}

CsvLine SettingTool::EditorRow() {
  // The loops below index the list by slot and follow each handle unchecked. Without the prune,
  // the live count would not match the list places and a dead entry could be reached.
  Prune();
  CsvLine row;
  if (m_iPutType == 1) {
    const int count = std::min(GetObjectCount(), core::MAX_SLOT);
    // An object row holds the stage, the count and three cells per marker, so two markers give 2 +
    // 2 * 3 = 8 cells. Markers past MAX_SLOT are left out, and the count cell agrees with what is
    // written.
    row = {FieldText(m_pStage), std::to_string(count)};
    for (int k = 0; k < count; ++k) {
      auto* s = ObjectList[static_cast<size_t>(k)]->GetScriptInChildren<SettingObject>(true);
      for (int v : {s ? s->m_iObjectType : 0, s ? s->m_iX : 0, s ? s->m_iY : 0}) row.push_back(std::to_string(v));
    }
    return row;
  }
  const int count = std::min(GetEnemyCount(), core::MAX_SLOT);
  // An enemy row has six leading cells, then the background names, then their stops, then seven
  // cells per marker. LoadButton finds cells by column name, so this order has to keep step with
  // StageHeader.
  row = {FieldText(m_pStage),    FieldText(m_pLastStage),   FieldText(m_pStageStart),
         FieldText(m_pEndStage), std::to_string(count), FieldText(m_pBackBgName)};
  for (const auto& f : m_pBgName) row.push_back(FieldText(f));
  for (const auto& f : m_pBgStop) row.push_back(FieldText(f));
  for (int k = 0; k < count; ++k) {
    auto* e = EnemyList[static_cast<size_t>(k)]->GetScriptInChildren<SettingEnemy>(true);
    if (!e) {
      // A marker without its script still fills its seven cells; skipping it would shift every
      // later slot under the wrong columns.
      row.insert(row.end(), 7, "0");
      continue;
    }
    for (int v : {e->m_iEnemyType, e->m_iHP, e->m_iPower, e->m_iX, e->m_iY, e->m_iMoveType, e->m_iWaitType})
      row.push_back(std::to_string(v));
  }
  return row;
}

bool SettingTool::CheckedTablePath(const std::string& fileName, std::filesystem::path& file) {
  constexpr std::string_view kExt = ".csv";
  // The name must be longer than the extension, so ".csv" alone is refused; "area.csv" gives the
  // stem "area".
  const bool hasExt = fileName.size() > kExt.size() && fileName.ends_with(kExt);
  const std::string stem = hasExt ? fileName.substr(0, fileName.size() - kExt.size()) : fileName;
  if (!hasExt || !IsValidTableFileName(stem)) {
    ShowMessage("\"" + core::CellForLog(fileName) + "\" is not a usable table file name; nothing written", true);
    return false;
  }
  // Set only on success; after a false result the caller's path is unchanged.
  file = TableFilePath(stem);
  return true;
}

bool SettingTool::CheckedCells(const std::vector<CsvLine>& lines) {
  // Null means that every cell can be written as it is. The cells are refused, not escaped as
  // CSVManager does it.
  const std::string* bad = FirstUnplainCell(lines);
  if (!bad) return true;
  ShowMessage("The text \"" + core::CellForLog(*bad) + "\" holds a comma, quote, backslash or line break, which the "
              "table cannot keep; nothing written",
              true);
  return false;
}

bool SettingTool::Replace(const std::string& fileName, const std::filesystem::path& file, const std::string& bytes) {
  std::string error;
  if (ReplaceFile(file, bytes, &error)) return true;
  ShowMessage("Could not write " + fileName + " (" + error + "); the file on disk is unchanged", true);
  return false;
}

TableKind SettingTool::ModeKind() const { return m_iPutType == 1 ? TableKind::Object : TableKind::Stage; }

std::string SettingTool::WrongKindText(const std::string& fileName, TableKind found) const {
  // Picks "a" or "an" to suit the kind's name. A table of neither known kind gets no hint below,
  // since no key switches to a mode for it.
  std::string text = fileName + " is a" + std::string(found == TableKind::Object ? "n " : " ") + KindName(found) +
                     ", not the " + KindName(ModeKind()) + " of " + (m_iPutType == 1 ? "object" : "enemy") + " mode";
  if (found == TableKind::Stage) text += " (Home switches to enemies)";
  if (found == TableKind::Object) text += " (End switches to objects)";
  return text;
}

std::optional<SettingTool::TableSource> SettingTool::ReadTableSource(const std::string& name) {
  const std::filesystem::path file = TableFilePath(name);
  std::error_code ec;
  // The overload with an error code does not throw; if the test itself fails, the file counts as
  // absent.
  if (std::filesystem::exists(file, ec)) {
    std::string error;
    std::optional<std::string> text = ReadTableFile(file, &error);
    // A file that is there but cannot be read ends the search. Falling back to the shipped table
    // would let a later replace write the shipped rows over the user's file.
    if (!text) {
      ShowMessage("Could not read " + name + ".csv (" + error + "); nothing loaded or written", true);
      return std::nullopt;
    }
    return TableSource{std::move(*text), false};
  }
  // Reached only when the CSV folder has no such file; the true flag lets callers tell the user
  // where the text came from.
  if (std::optional<std::string> text = core::LoadShippedTableText(name)) return TableSource{std::move(*text), true};
  ShowMessage("There is no table file " + name + ".csv in " + core::CSVFolder::GetCSVFolder() +
                  " and no shipped table " + name + "; nothing loaded",
              true);
  return std::nullopt;
}

bool SettingTool::SaveCSVTitleFile(const std::string& fileName) {
  std::filesystem::path file;
  if (!CheckedTablePath(fileName, file)) return false;
  m_pLines.clear();
  m_pLines.push_back(m_iPutType == 1 ? ObjectHeader() : StageHeader());
  // Replaces the whole file, so rows already in a table of that name are gone afterwards.
  if (!Replace(fileName, file, JoinLine(m_pLines[0]))) return false;
  // Only the header was written and the markers are in no file yet, so this save does not call
  // MarkClean.
  ShowMessage("Started " + fileName + " with its header line", false);
  return true;
}

bool SettingTool::SaveCSVCharFile(const std::string& fileName) {
  std::filesystem::path file;
  if (!CheckedTablePath(fileName, file)) return false;
  CsvLine row = EditorRow();
  // The stage is the first cell in both row layouts, so one check serves both modes.
  std::optional<int> stage = WholeNumber(row[0]);
  if (!stage) {
    // The game finds rows by stage number; a row without one is never read.
    ShowMessage("The stage must be a whole number (\"" + core::CellForLog(row[0]) + "\"); nothing written", true);
    return false;
  }
  m_pLines.clear();
  // The row is moved from here, so the code below reads it back through m_pLines[0].
  m_pLines.push_back(std::move(row));
  if (!CheckedCells(m_pLines)) return false;
  std::string error;
  TableKind found = TableKind::None;
  // Each result other than Written returns with its own message, so the snapshot below is taken
  // only when the row is in the file.
  switch (AppendToTable(file, m_iPutType == 1 ? ObjectHeader() : StageHeader(), JoinLine(m_pLines[0]), &error,
                        &found)) {
    case AppendResult::Written: break;
    case AppendResult::TooLarge:
      ShowMessage(fileName + " is larger than a table may hold (" + std::to_string(core::CSVReader::kMaxTableBytes) +
                      " bytes); nothing written",
                  true);
      return false;
    case AppendResult::OtherTable:
      ShowMessage(WrongKindText(fileName, found) + "; nothing written", true);
      return false;
    case AppendResult::ReadFailed:
      ShowMessage("Could not read " + fileName + " (" + error + "); nothing written, so none of its rows are lost",
                  true);
      return false;
    case AppendResult::WriteFailed:
      ShowMessage("Could not write " + fileName + " (" + error + "); the file on disk is unchanged", true);
      return false;
  }
  MarkClean(m_iPutType);
  // Counts all live markers, while EditorRow stops at MAX_SLOT; the difference turns the success
  // message into a warning.
  const int placed = m_iPutType == 1 ? GetObjectCount() : GetEnemyCount();
  std::string note = "Added stage " + m_pLines[0][0] + " to " + fileName;
  if (found == TableKind::None) note += " (a new table: its header line came first)";
  if (placed > core::MAX_SLOT)
    note += " (only the first " + std::to_string(core::MAX_SLOT) + " of " + std::to_string(placed) + " markers fit a row)";
  ShowMessage(note, placed > core::MAX_SLOT);
  return true;
}

// The table is rewritten from its text as it is now, line by line: every row that is not the
// edited stage stays exactly as it was and where it was, whatever gaps the stage numbers have.
// The whole file is made first and written once, so a refusal or a failed write leaves it whole.
bool SettingTool::SaveModifyCSVCharFile(int stage, const std::string& fileName) {
  std::filesystem::path file;
  if (!CheckedTablePath(fileName, file)) return false;
  // CheckedTablePath has proved the ".csv" ending, so cutting four characters is valid.
  const std::string name = fileName.substr(0, fileName.size() - 4);
  // The text may come from the shipped table; the result is still written to the path in the CSV
  // folder.
  std::optional<TableSource> source = ReadTableSource(name);
  if (!source) return false;
  if (source->text.size() > core::CSVReader::kMaxTableBytes) {
    ShowMessage(fileName + " holds " + std::to_string(source->text.size()) + " bytes, more than a table may hold; " +
                    "left unchanged",
                true);
    return false;
  }
  // Without this check, an enemy row could land among object rows, whose columns differ.
  if (const TableKind found = KindOfTable(source->text); found != ModeKind()) {
    ShowMessage(WrongKindText(fileName, found) + "; left unchanged", true);
    return false;
  }
  m_pLines.clear();
  // The row's first cell comes from the stage field, while the stage argument chooses the place,
  // so the caller has to pass the number that is in that field.
  m_pLines.push_back(EditorRow());
  if (!CheckedCells(m_pLines)) return false;
  const std::string edited = JoinLine(m_pLines[0]);

  // The row the edit takes the place of: the table's row of that stage (the game reads the first),
  // else, for a stage the table lacks, the first higher stage, so a table in order stays in order.
  std::vector<std::string_view> lines = core::CSVReader::SplitLines(source->text);
  size_t same = 0, higher = 0;
  for (size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    const core::CSVValue key =
        core::CSVValue::FromText(core::CSVReader::CleanField(core::CSVReader::SplitFields(lines[i], 1)[0]));
    // A row whose first cell is not a number cannot be matched, but the rewrite below still keeps
    // it.
    if (!key.IsInt()) continue;
    if (!same && key.AsInt() == stage) same = i;
    if (!higher && key.AsInt() > stage) higher = i;
  }
  const bool replaced = same != 0;
  const size_t at = replaced ? same : higher;  // 0: after the last row
  std::string bytes = JoinLine(m_iPutType == 1 ? ObjectHeader() : StageHeader());
  int rows = 0;
  for (size_t i = 1; i < lines.size(); ++i) {
    if (i == at) {
      bytes += edited;
      ++rows;
      // A replacement skips the old line; an insertion falls through, so the higher stage's line
      // follows the new one.
      if (replaced) continue;
    }
    // Blank lines are dropped and not counted as stages.
    if (lines[i].empty()) continue;
    bytes.append(lines[i]);
    // Every line gets its own ending, even if the source's last line had none, so a row added at
    // the end cannot run into the one before it.
    bytes += '\n';
    ++rows;
  }
  if (at == 0) {
    bytes += edited;
    ++rows;
  }
  if (!Replace(fileName, file, bytes)) return false;
  // Reached only after the write succeeded; a failed one leaves the edits marked as unsaved.
  MarkClean(m_iPutType);
  std::string note = "Rewrote " + fileName + ": " + ui::CountOf(rows, "stage", "stages") + ", stage " +
                     std::to_string(stage) + (replaced ? " from the editor" : " added from the editor (it was not in the table)");
  if (source->shipped) note += "; the shipped table is unchanged";
  ShowMessage(note, false);
  return true;
}

void SettingTool::SaveButton() {
  std::string name;
  if (!CheckedFileName(name)) return;
  SaveCSVTitleFile(name + ".csv");
}

void SettingTool::AddSaveButton() {
  std::string name;
  if (!CheckedFileName(name)) return;
  SaveCSVCharFile(name + ".csv");
}

void SettingTool::SaveModify() {
  std::string name;
  if (!CheckedFileName(name)) return;
  const std::string stageText = FieldText(m_pStage);
  std::optional<int> stage = WholeNumber(stageText);
  if (!stage) {
    ShowMessage("The stage must be a whole number (\"" + core::CellForLog(stageText) + "\"); " + name +
                    ".csv left unchanged",
                true);
    return;
  }
  // The edit belongs to the table it was loaded from; put into another table it would stand for
  // a stage of a different area.
  const std::string& loaded = m_szLoadedTable[m_iPutType == 1 ? 1 : 0];
  if (loaded.empty()) {
    ShowMessage(std::string("Load a ") + (m_iPutType == 1 ? "object" : "stage") + " table first; " + name +
                    ".csv left unchanged",
                true);
    return;
  }
  // With "area1" loaded and "area2" typed, the save is refused until "area2" is loaded.
  if (loaded != name) {
    ShowMessage("Replace writes into the table last loaded, " + loaded + ", not " + name + ": load " + name +
                    " first; " + name + ".csv left unchanged",
                true);
    return;
  }
  SaveModifyCSVCharFile(*stage, name + ".csv");
}

void SettingTool::LoadButton() {
  const std::string stageText = FieldText(m_pStage);
  const std::string typedName = FieldText(m_pFileName);
  // An empty stage or file name ends the load without a message and leaves the editor alone.
  if (stageText.empty() || typedName.empty()) return;
  std::string name;
  if (!CheckedFileName(name)) return;
  // Checked before anything is released, so a mistyped name or the wrong mode does not clear the
  // editor.
  std::optional<TableSource> source = ReadTableSource(name);
  if (!source) return;
  core::CSVReadReport report;
  core::CSVRows rows = core::CSVFileReader::ReadCSVText(source->text, name, &report);
  if (report.tooLarge) {
    ShowMessage(name + ".csv holds " + std::to_string(source->text.size()) +
                    " bytes, more than a table may hold; nothing loaded",
                true);
    return;
  }
  if (const TableKind found = KindOfTable(source->text); found != ModeKind()) {
    ShowMessage(WrongKindText(name + ".csv", found) + "; nothing loaded", true);
    return;
  }
  core::Global* g = core::Global::Instance();
  // Kept in the member before the search, because row points into it and has to stay valid until
  // the load is done.
  m_pRows = std::move(rows);
  const core::CSVRow* row = nullptr;
  for (const core::CSVRow& r : m_pRows) {
    auto it = r.find("Stage");
    // The stage is compared as text, and the first match wins, as it does in
    // SaveModifyCSVCharFile.
    if (it != r.end() && it->second.ToString() == stageText) {
      row = &r;
      break;
    }
  }
  if (m_pArrow) m_pArrow->RemoveArrow();
  int problems = 0;
  int placed = 0;
  int altered = 0;
  if (m_iPutType == 1) {
    // Released before placing, which resets the counter, so the first marker loaded gets index 1.
    OnClickReleaseObject();
    if (g) g->LoadObjectInfo(name);
    // Remembered even when the stage is not found, so that a new stage can be built by hand and
    // added to this table through SaveModify.
    m_szLoadedTable[1] = name;
    if (row) {
      // The count comes from the file, so it is held between 0 and MAX_SLOT; a missing or
      // unreadable one gives 0 markers and one noted problem.
      const int count = std::clamp(CellInt(*row, "MaxObject", problems), 0, core::MAX_SLOT);
      for (int k = 0; k < count; ++k) {
        int kind = CellInt(*row, Col("ObjectType", k), problems);
        int x = CellInt(*row, Col("Object", k, "X"), problems);
        int y = CellInt(*row, Col("Object", k, "Y"), problems);
        if (PlaceObject(kind, static_cast<float>(x), static_cast<float>(y), -1)) ++placed;
      }
    }
  } else {
    OnClickReleaseEnemy();
    if (g) g->LoadStageInfo(name);
    m_szLoadedTable[0] = name;
    if (row) {
      // The stage field needs no filling, as its text is what the row was matched by.
      SetFieldFromCell(m_pLastStage, CellText(*row, "Last"), altered);
      SetFieldFromCell(m_pStageStart, CellText(*row, "Start"), altered);
      SetFieldFromCell(m_pEndStage, CellText(*row, "End"), altered);
      SetFieldFromCell(m_pBackBgName, CellText(*row, "BackBg"), altered);
      for (int i = 0; i < core::MAX_SCREEN; ++i) {
        SetFieldFromCell(m_pBgName[i], CellText(*row, Col("Stage", i)), altered);
        SetFieldFromCell(m_pBgStop[i], CellText(*row, Col("Stage", i, "Stop")), altered);
      }
      const int count = std::clamp(CellInt(*row, "MaxEnemy", problems), 0, core::MAX_SLOT);
      for (int k = 0; k < count; ++k) {
        int kind = CellInt(*row, Col("En", k), problems);
        int hp = CellInt(*row, Col("En", k, "HP"), problems);
        int power = CellInt(*row, Col("En", k, "POWER"), problems);
        int x = CellInt(*row, Col("En", k, "X"), problems);
        int y = CellInt(*row, Col("En", k, "Y"), problems);
        int mv = CellInt(*row, Col("En", k, "MvType"), problems);
        int wait = CellInt(*row, Col("En", k, "WaitType"), problems);
        // Move and wait type come before the position here, while the row stores x and y ahead of
        // them. A placement that fails returns null and is left out of the count.
        if (PlaceEnemy(kind, hp, power, mv, wait, static_cast<float>(x), static_cast<float>(y), -1)) ++placed;
      }
    }
    // Runs after the fields are filled, because it reads "Last" and the picture names from them.
    OnClickBackGroundApply();
  }
  const std::string from = source->shipped ? "the shipped table " + name : name + ".csv";
  // By now the old markers are released; only the missing stage is reported, and no snapshot is
  // taken.
  if (!row) {
    ShowMessage("No stage \"" + core::CellForLog(stageText) + "\" in " + from + "; nothing placed", true);
    return;
  }
  std::string note = "Loaded stage " + stageText + " of " + from + ": " +
                     (m_iPutType == 1 ? ui::CountOf(placed, "object", "objects") : ui::CountOf(placed, "enemy", "enemies"));
  if (problems > 0) note += " (" + ui::CountOf(problems, "cell was", "cells were") + " not a whole number and read as 0)";
  if (altered > 0)
    note += " (" + ui::CountOf(altered, "cell held", "cells held") +
            " a line break or control character, which a field drops: a save writes the text without)";
  if (report.linesLeftOut > 0)
    note += " (only the first " + std::to_string(core::CSVReader::kMaxTableRows) + " rows were read)";
  if (source->shipped) note += "; Replace saves the edit as " + name + ".csv in the CSV folder";
  // Taken after the last marker is placed, so the state just loaded is what later edits are
  // measured against.
  MarkClean(m_iPutType);
  ShowMessage(note, problems > 0 || altered > 0 || report.linesLeftOut > 0);
}

std::string SettingTool::EditState(int mode) {
  // EditorRow reads the mode from the member, so it is switched for that one call and put back at
  // once; no display changes, as Update does that on key presses.
  const int keep = m_iPutType;
  m_iPutType = mode;
  const CsvLine row = EditorRow();
  m_iPutType = keep;
  // The stage number is shared by both modes; it counts with the stage's own fields.
  std::string state;
  // The separator after each cell keeps different rows apart: "1" and "23" would otherwise join to
  // the same text as "12" and "3". The object state starts at cell 1 to leave out the shared stage
  // number.
  for (size_t i = mode == 1 ? 1 : 0; i < row.size(); ++i) state += row[i] + '\x1f';
  return state;
}

void SettingTool::MarkClean(int mode) {
  if (mode == 0 || mode == 1) m_szCleanState[static_cast<size_t>(mode)] = EditState(mode);
}

// Compares both modes, so edits in the one not on screen count as well. Both calls prune the
// lists, which is why this is not const.
bool SettingTool::HasUnsavedEdits() { return EditState(0) != m_szCleanState[0] || EditState(1) != m_szCleanState[1]; }

}  // namespace tool
