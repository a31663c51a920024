#pragma once
// The setting tool's controller: the stage being edited (its text fields and the placed
// markers), the view that scrolls over the stage, and the file buttons that load one stage of a
// table file and write the stage and object tables into the CSV folder.
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/csv_reader.h"
#include "engine/object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "tool/table_file.h"

namespace tool {

class SettingEnemy;
class SettingObject;
class SettingArrow;

class SettingTool : public eng::Script {
 public:
  // The scene's controller, or a new object "SettingTool" with one. Null without a world.
  static SettingTool* Instance();

  // ---- fields, as the scene sets them
  eng::Handle<eng::InputField> m_pStage;
  eng::Handle<eng::InputField> m_pLastStage;
  eng::Handle<eng::InputField> m_pHP, m_pPower, m_pMoveType, m_pWaitType;
  eng::Handle<eng::InputField> m_pStageStart, m_pEndStage;
  eng::Handle<eng::InputField> m_pBackBgName;
  eng::Handle<eng::Text> m_pMaxEnemyCount;
  std::array<eng::Handle<eng::InputField>, core::MAX_SCREEN> m_pBgName;
  std::array<eng::Handle<eng::InputField>, core::MAX_SCREEN> m_pBgStop;
  std::array<eng::Handle<eng::SpriteRenderer>, core::MAX_SCREEN> m_pBgSpr;
  eng::Handle<eng::SpriteRenderer> m_pBackBg;
  std::string m_pBackBgAtlas;  // atlas path where back backgrounds are found by name
  eng::Handle<eng::InputField> m_pFileName;
  eng::Resources::TemplateFn m_pEnemy;   // builds an enemy marker (SettingEnemy + sprite)
  eng::Resources::TemplateFn m_pObject;  // builds an object marker (SettingObject + sprite)
  // The scene's background layers drop their tile copies here, so changed backgrounds show at
  // once. A hook because the layers belong to the fight code, which the tool does not link.
  std::function<void()> m_pParallaxing;
  std::vector<eng::Handle<eng::GameObject>> EnemyList;
  std::vector<eng::Handle<eng::GameObject>> ObjectList;
  int m_iIndexCounterObject = 1;
  int m_iIndexCounter = 1;
  int m_iShownEnemyCount = 0;  // the count last written to m_pMaxEnemyCount
  int m_iPutType = 0;          // 0 enemies, 1 objects
  std::array<eng::Handle<eng::GameObject>, 2> m_pDrawObject;  // 0 the enemy brush, 1 the object brush
  eng::Handle<SettingArrow> m_pArrow;
  // Where the tool tells the designer what went wrong or what was written.
  eng::Handle<eng::Text> m_pMessage;

  // ---- lifecycle
  void OnEnable() override;
  void Update() override;

  // ---- editing
  void OnClickEnemyDelete();
  void OnClickEnemyModify();
  void OnClickReleaseEnemy();
  void OnClickReleaseObject();
  void OnClickBackGroundApply();
  void OnClickCreateEnemy(int kind, float x, float y, float z);
  void OnClickCreateObject(int kind, float x, float y, float z);
  SettingEnemy* GetEnemy(int index) const;
  SettingObject* GetObject(int index) const;
  int GetEnemyCount() const;
  int GetObjectCount() const;
  void SetSelectEnemyInfo(int hp, int power, int moveType, int waitType);
  void RemoveEnemy(int index);
  void RemoveObject(int index);

  // ---- files
  void LoadButton();
  void SaveButton();
  void AddSaveButton();
  void SaveModify();
  // Each true when the file was written; otherwise m_pMessage says why and no file changed.
  bool SaveCSVTitleFile(const std::string& fileName);
  bool SaveCSVCharFile(const std::string& fileName);
  bool SaveModifyCSVCharFile(int stage, const std::string& fileName);

  // The editor row of the current mode: the stage's fields and the markers, in list order.
  CsvLine EditorRow();

  // The editor differs from what was last loaded or written, in either mode (the quit question
  // warns about it).
  bool HasUnsavedEdits();

  // The last message shown (also logged).
  const std::string& lastMessage() const { return m_szLastMessage; }

 private:
  void ShowMessage(const std::string& text, bool problem);
  SettingEnemy* PlaceEnemy(int kind, int hp, int power, int moveType, int waitType, float x, float y, float z);
  SettingObject* PlaceObject(int kind, float x, float y, float z);
  void Prune();  // drops list entries whose marker is gone
  // The name typed in m_pFileName when the tool accepts it; a message otherwise.
  bool CheckedFileName(std::string& name);
  // Each false with a message: the name + ".csv" typed is not accepted; a cell the table cannot
  // keep; the write failed.
  bool CheckedTablePath(const std::string& fileName, std::filesystem::path& file);
  bool CheckedCells(const std::vector<CsvLine>& lines);
  bool Replace(const std::string& fileName, const std::filesystem::path& file, const std::string& bytes);
  void ClearSelection();
  TableKind ModeKind() const;
  std::string WrongKindText(const std::string& fileName, TableKind found) const;
  // The text of a table: the tool's file in the CSV folder, else the table the game ships with
  // (shipped). None, with a message, when there is neither or the file cannot be read.
  struct TableSource {
    std::string text;
    bool shipped = false;
  };
  std::optional<TableSource> ReadTableSource(const std::string& name);

  std::vector<CsvLine> m_pLines;  // the lines of the write in progress
  core::CSVRows m_pRows;          // the rows last read from a file
  std::string m_szLastMessage;
  std::array<std::string, 2> m_szLoadedTable;  // per mode: the table last loaded into Global
  std::string EditState(int mode);
  void MarkClean(int mode);
  std::array<std::string, 2> m_szCleanState;  // per mode: the editor row last loaded or written
};

}  // namespace tool
