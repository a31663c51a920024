#include "tool/setting_tool.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "core/global.h"
#include "engine/log.h"
#include "engine/world.h"
#include "tool/setting_arrow.h"
#include "tool/setting_enemy.h"
#include "tool/setting_object.h"

namespace tool {
namespace {

constexpr float kViewLeft = 400;
constexpr float kViewRight = 2400;
constexpr float kScrollPerFrame = 4;

std::string FieldText(const eng::Handle<eng::InputField>& f) { return f ? f->text() : std::string(); }
void SetFieldText(const eng::Handle<eng::InputField>& f, std::string text) {
  if (f) f->SetText(std::move(text));
}

// A whole number as the tables read one (blanks around and a sign allowed, 32 bits).
std::optional<int> WholeNumber(const std::string& text) {
  core::CSVValue v = core::CSVValue::FromText(text);
  if (!v.IsInt()) return std::nullopt;
  return v.AsInt();
}

// Truncation toward zero, held inside the int range so a wild pointer cannot overflow it.
int Truncate(float v) {
  if (!std::isfinite(v)) return 0;
  constexpr float kLimit = 2.0e9f;
  return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

std::string Col(const char* prefix, int k, const char* suffix = "") { return prefix + std::to_string(k) + suffix; }

// A cell of a row read from a file: its value when it is a whole number, else 0 (noted).
int CellInt(const core::CSVRow& row, const std::string& column, int& problems) {
  auto it = row.find(column);
  if (it == row.end() || !it->second.IsInt()) {
    ++problems;
    return 0;
  }
  return it->second.AsInt();
}

std::string CellText(const core::CSVRow& row, const std::string& column) {
  auto it = row.find(column);
  return it == row.end() ? std::string() : it->second.ToString();
}

void Show(const eng::Handle<eng::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace

SettingTool* SettingTool::Instance() {
  eng::World* w = eng::World::Current();
  return w ? w->FindOrCreateInstance<SettingTool>("SettingTool") : nullptr;
}

// ---- lifecycle

void SettingTool::OnEnable() {
  for (auto& stop : m_pBgStop) SetFieldText(stop, "0");
  SetFieldText(m_pEndStage, "0");
  for (auto& spr : m_pBgSpr)
    if (spr) spr->gameObject()->SetActive(true);
  m_iShownEnemyCount = 0;
  m_iIndexCounter = 1;
  m_iIndexCounterObject = 1;
  m_iPutType = 0;
  gameObject()->localPosition = {kViewLeft, 0, -200};
  Show(m_pDrawObject[0], true);
  Show(m_pDrawObject[1], false);
  MarkClean(0);
  MarkClean(1);
}

void SettingTool::Update() {
  eng::Input& in = world().input();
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
  e->m_iIndex = m_iIndexCounter;
  e->m_iX = Truncate(x);
  e->m_iY = Truncate(y);
  EnemyList.emplace_back(o);
  ++m_iIndexCounter;
  return e;
}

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
  for (const std::string& t : texts)
    if (t.empty()) return;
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
  Prune();
  for (auto it = EnemyList.begin(); it != EnemyList.end(); ++it) {
    auto* e = (*it)->GetScriptInChildren<SettingEnemy>(true);
    if (e && e->m_iIndex == index) {
      world().Destroy(it->get());
      EnemyList.erase(it);
      return;
    }
  }
}

void SettingTool::RemoveObject(int index) {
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
  const int index = m_pArrow ? m_pArrow->m_iSelectEnemyIndex : 0;
  if (m_iPutType == 1)
    RemoveObject(index);
  else
    RemoveEnemy(index);
  if (m_pArrow) m_pArrow->RemoveArrow();
}

void SettingTool::OnClickEnemyModify() {
  if (m_iPutType == 1) return;
  SettingEnemy* e = GetEnemy(m_pArrow ? m_pArrow->m_iSelectEnemyIndex : 0);
  if (!e) return;
  const std::string texts[4] = {FieldText(m_pHP), FieldText(m_pPower), FieldText(m_pMoveType), FieldText(m_pWaitType)};
  std::optional<int> v[4];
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
  if (m_iPutType == 1) {
    OnClickReleaseObject();
    return;
  }
  for (auto& h : EnemyList)
    if (h) world().Destroy(h.get());
  EnemyList.clear();
  m_iIndexCounter = 1;
}

void SettingTool::OnClickReleaseObject() {
  for (auto& h : ObjectList)
    if (h) world().Destroy(h.get());
  ObjectList.clear();
  m_iIndexCounterObject = 1;
}

void SettingTool::OnClickBackGroundApply() {
  if (m_pParallaxing) m_pParallaxing();
  const std::string lastText = FieldText(m_pLastStage);
  std::optional<int> n = WholeNumber(lastText);
  if (!n) {
    ShowMessage("\"Last\" must be a whole number (\"" + lastText + "\"); backgrounds not shown", true);
    return;
  }
  if (m_pBackBg) {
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
  name = FieldText(m_pFileName);
  if (IsValidTableFileName(name)) return true;
  ShowMessage("\"" + name + "\" is not a usable file name: use letters, digits, '_', '-' and '.' (no \"..\"), up to " +
                  std::to_string(kMaxFileNameLength) + " characters; nothing written",
              true);
  return false;
}

CsvLine SettingTool::EditorRow() {
  Prune();
  CsvLine row;
  if (m_iPutType == 1) {
    const int count = std::min(GetObjectCount(), core::MAX_SLOT);
    row = {FieldText(m_pStage), std::to_string(count)};
    for (int k = 0; k < count; ++k) {
      auto* s = ObjectList[static_cast<size_t>(k)]->GetScriptInChildren<SettingObject>(true);
      for (int v : {s ? s->m_iObjectType : 0, s ? s->m_iX : 0, s ? s->m_iY : 0}) row.push_back(std::to_string(v));
    }
    return row;
  }
  const int count = std::min(GetEnemyCount(), core::MAX_SLOT);
  row = {FieldText(m_pStage),    FieldText(m_pLastStage),   FieldText(m_pStageStart),
         FieldText(m_pEndStage), std::to_string(count), FieldText(m_pBackBgName)};
  for (const auto& f : m_pBgName) row.push_back(FieldText(f));
  for (const auto& f : m_pBgStop) row.push_back(FieldText(f));
  for (int k = 0; k < count; ++k) {
    auto* e = EnemyList[static_cast<size_t>(k)]->GetScriptInChildren<SettingEnemy>(true);
    if (!e) {
      row.insert(row.end(), 7, "0");
      continue;
    }
    for (int v : {e->m_iEnemyType, e->m_iHP, e->m_iPower, e->m_iX, e->m_iY, e->m_iMoveType, e->m_iWaitType})
      row.push_back(std::to_string(v));
  }
  return row;
}

bool SettingTool::WriteLines(const std::string& fileName, const std::vector<CsvLine>& lines, bool append) {
  constexpr std::string_view kExt = ".csv";
  const bool hasExt = fileName.size() > kExt.size() && fileName.ends_with(kExt);
  const std::string stem = hasExt ? fileName.substr(0, fileName.size() - kExt.size()) : fileName;
  if (!hasExt || !IsValidTableFileName(stem)) {
    ShowMessage("\"" + fileName + "\" is not a usable table file name; nothing written", true);
    return false;
  }
  if (const std::string* bad = FirstUnplainCell(lines)) {
    ShowMessage("The text \"" + *bad + "\" holds a comma, quote, backslash or line break, which the table cannot keep; "
                "nothing written", true);
    return false;
  }
  std::string bytes;
  for (const CsvLine& line : lines) bytes += JoinLine(line);
  const std::filesystem::path file = TableFilePath(stem);
  std::string error;
  const bool ok = append ? AppendToFile(file, bytes, &error) : ReplaceFile(file, bytes, &error);
  if (!ok) {
    ShowMessage("Could not write " + fileName + " (" + error + "); the file on disk is unchanged", true);
    return false;
  }
  if (std::find(lines.begin(), lines.end(), EditorRow()) != lines.end()) MarkClean(m_iPutType);
  return true;
}

bool SettingTool::SaveCSVTitleFile(const std::string& fileName) {
  m_pLines.clear();
  m_pLines.push_back(m_iPutType == 1 ? ObjectHeader() : StageHeader());
  if (!WriteLines(fileName, m_pLines, false)) return false;
  ShowMessage("Started " + fileName + " with its header line", false);
  return true;
}

bool SettingTool::SaveCSVCharFile(const std::string& fileName) {
  CsvLine row = EditorRow();
  std::optional<int> stage = WholeNumber(row[0]);
  if (!stage) {
    // The game finds rows by stage number; a row without one is never read.
    ShowMessage("The stage must be a whole number (\"" + row[0] + "\"); nothing written", true);
    return false;
  }
  m_pLines.clear();
  m_pLines.push_back(std::move(row));
  if (!WriteLines(fileName, m_pLines, true)) return false;
  const int placed = m_iPutType == 1 ? GetObjectCount() : GetEnemyCount();
  std::string note = "Added stage " + m_pLines[0][0] + " to " + fileName;
  if (placed > core::MAX_SLOT)
    note += " (only the first " + std::to_string(core::MAX_SLOT) + " of " + std::to_string(placed) + " markers fit a row)";
  ShowMessage(note, placed > core::MAX_SLOT);
  return true;
}

// The whole table is made first and written once, header included, so a refusal or a failed
// write leaves the old file whole.
bool SettingTool::SaveModifyCSVCharFile(int stage, const std::string& fileName) {
  core::Global* g = core::Global::Instance();
  if (!g) return false;
  m_pLines.clear();
  m_pLines.push_back(m_iPutType == 1 ? ObjectHeader() : StageHeader());
  bool editedWritten = false;
  int a = 0;
  for (; a < 100; ++a) {
    if (a == stage) {
      m_pLines.push_back(EditorRow());
      editedWritten = true;
    } else if (m_iPutType == 1) {
      const core::ObjectInfo* o = g->GetObjectInfo(a);
      if (!o) break;
      m_pLines.push_back(ObjectRow(*o));
    } else {
      const core::StageInfo* s = g->GetStageInfo(a);
      if (!s) break;
      m_pLines.push_back(StageRow(*s));
    }
  }
  if (!WriteLines(fileName, m_pLines, false)) return false;
  const int rows = static_cast<int>(m_pLines.size()) - 1;
  if (editedWritten)
    ShowMessage("Rewrote " + fileName + ": " + std::to_string(rows) + " stages, stage " + std::to_string(stage) +
                    " from the editor",
                false);
  else
    ShowMessage("Rewrote " + fileName + " with stages 0 to " + std::to_string(a - 1) + "; stage " +
                    std::to_string(stage) + " was not written because the table has no stage " + std::to_string(a),
                true);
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
    ShowMessage("The stage must be a whole number (\"" + stageText + "\"); " + name + ".csv left unchanged", true);
    return;
  }
  // The rewrite copies every other stage from the table last loaded; with none loaded it would
  // leave only the edited stage, or nothing, in the file.
  if (m_szLoadedTable[m_iPutType == 1 ? 1 : 0].empty()) {
    ShowMessage(std::string("Load a ") + (m_iPutType == 1 ? "object" : "stage") + " table first; " + name +
                    ".csv left unchanged",
                true);
    return;
  }
  SaveModifyCSVCharFile(*stage, name + ".csv");
}

void SettingTool::LoadButton() {
  const std::string stageText = FieldText(m_pStage);
  const std::string typedName = FieldText(m_pFileName);
  if (stageText.empty() || typedName.empty()) return;
  std::string name;
  if (!CheckedFileName(name)) return;
  // Checked before anything is released, so a mistyped name does not clear the editor.
  std::optional<core::CSVRows> rows = core::CSVFileReader::ReadCSVFile(name);
  if (!rows) {
    ShowMessage("There is no table file " + name + ".csv in " + core::CSVFolder::GetCSVFolder() + "; nothing loaded",
                true);
    return;
  }
  core::Global* g = core::Global::Instance();
  m_pRows = std::move(*rows);
  const core::CSVRow* row = nullptr;
  for (const core::CSVRow& r : m_pRows) {
    auto it = r.find("Stage");
    if (it != r.end() && it->second.ToString() == stageText) {
      row = &r;
      break;
    }
  }
  int problems = 0;
  int placed = 0;
  if (m_iPutType == 1) {
    OnClickReleaseObject();
    if (g) g->LoadObjectInfo(name);
    m_szLoadedTable[1] = name;
    if (row) {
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
      SetFieldText(m_pLastStage, CellText(*row, "Last"));
      SetFieldText(m_pStageStart, CellText(*row, "Start"));
      SetFieldText(m_pEndStage, CellText(*row, "End"));
      SetFieldText(m_pBackBgName, CellText(*row, "BackBg"));
      for (int i = 0; i < core::MAX_SCREEN; ++i) {
        SetFieldText(m_pBgName[i], CellText(*row, Col("Stage", i)));
        SetFieldText(m_pBgStop[i], CellText(*row, Col("Stage", i, "Stop")));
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
        if (PlaceEnemy(kind, hp, power, mv, wait, static_cast<float>(x), static_cast<float>(y), -1)) ++placed;
      }
    }
    OnClickBackGroundApply();
  }
  if (!row) {
    ShowMessage("No stage \"" + stageText + "\" in " + name + ".csv; nothing placed", true);
    return;
  }
  std::string note = "Loaded stage " + stageText + " of " + name + ".csv: " + std::to_string(placed) +
                     (m_iPutType == 1 ? " objects" : " enemies");
  if (problems > 0) note += " (" + std::to_string(problems) + " cells were not whole numbers and read as 0)";
  MarkClean(m_iPutType);
  ShowMessage(note, problems > 0);
}

std::string SettingTool::EditState(int mode) {
  const int keep = m_iPutType;
  m_iPutType = mode;
  const CsvLine row = EditorRow();
  m_iPutType = keep;
  // The stage number is shared by both modes; it counts with the stage's own fields.
  std::string state;
  for (size_t i = mode == 1 ? 1 : 0; i < row.size(); ++i) state += row[i] + '\x1f';
  return state;
}

void SettingTool::MarkClean(int mode) {
  if (mode == 0 || mode == 1) m_szCleanState[static_cast<size_t>(mode)] = EditState(mode);
}

bool SettingTool::HasUnsavedEdits() { return EditState(0) != m_szCleanState[0] || EditState(1) != m_szCleanState[1]; }

}  // namespace tool
