/*
 * Builds two scenes in code: the setting tool's and the sample CSV editor's. The tool's builder
 * creates the controller first, fills its public members with marker templates, sprites, brushes
 * and input fields, and then ties the buttons to its methods. Button callbacks hold a handle and
 * look the script up at each click, so a click after the script is gone does nothing. Small
 * helpers make the sprites, markers, brushes and panel rows.
 */
#include "tool/setting_tool_scene.h"

#include "core/msg_box.h"

#include <string>

#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "tool/csv_manager.h"
#include "tool/setting_arrow.h"
#include "tool/setting_enemy.h"
#include "tool/setting_mouse_follow.h"
#include "tool/setting_object.h"
#include "tool/setting_tool.h"
#include "tool/tool_ui.h"

namespace tool {
namespace {

constexpr float kScreenWidth = 400;  // world units per stage screen
// Eighteen rows of fields fit the panel's 940 units, so every screen's row is in sight.
constexpr float kRowHeight = 50;
// Six units less than the row height, so neighbouring fields keep a gap between them.
constexpr float kFieldHeight = 44;

// An empty name sets just the atlas and leaves the choice of sprite to later code, as for the back
// background.
eng::SpriteRenderer* WorldSprite(eng::GameObject* o, const std::string& atlas, const std::string& name, int order) {
  auto* spr = o->AddScript<eng::SpriteRenderer>();
  if (name.empty())
    spr->SetAtlas(atlas);
  else
    spr->SetSprite(atlas, name);
  spr->sortingOrder = order;
  return spr;
}

// Handed to the controller as m_pEnemy. The marker leaves here with m_pSpr already linked. Order
// 10 puts it over the stage backgrounds (-10) and under the brushes (20) and the arrow (30).
eng::GameObject* MakeEnemyMarker(eng::World& w, eng::GameObject* parent) {
  eng::GameObject* o = w.CreateObject("SettingEnemy", parent);
  auto* e = o->AddScript<SettingEnemy>();
  e->m_pSpr = WorldSprite(o, kToolAtlas, "0", 10);
  return o;
}

eng::GameObject* MakeObjectMarker(eng::World& w, eng::GameObject* parent) {
  eng::GameObject* o = w.CreateObject("SettingObject", parent);
  auto* s = o->AddScript<SettingObject>();
  s->m_pSpr = WorldSprite(o, kToolAtlas, "object_0", 10);
  return o;
}

// The type must match the brush's index in m_pDrawObject: 0 for enemies, 1 for objects. The two
// limits are highest kind numbers, not counts: kinds start at 0, so 13 covers fourteen of them.
eng::GameObject* MakeBrush(eng::World& w, const std::string& name, int type) {
  eng::GameObject* o = w.CreateObject(name);
  auto* b = o->AddScript<SettingMouseFollow>();
  b->m_iType = type;
  b->m_iMaxEnemy = 13;  // the fourteen enemy kinds
  b->m_iMaxItem = 6;    // the seven breakable props
  b->m_pSpr = WorldSprite(o, kToolAtlas, type == 0 ? "0" : "object_0", 20);
  // Partly transparent, so a brush can be told from a placed marker and what lies under it stays
  // visible.
  b->m_pSpr->SetAlpha(0.7f);
  return o;
}

// A labelled field on one row of the side panel.
eng::InputField* Row(eng::World& w, eng::GameObject* content, int row, const std::string& name,
                     const std::string& caption, const std::string& text = "") {
  // Measured down from the top edge of the content: row 0 lies at -30, row 17 at -30 - 50 * 17 =
  // -880. The screen rows in BuildSettingToolScene repeat this formula, so change both together.
  const float y = -30 - kRowHeight * static_cast<float>(row);
  ui::Label(w, content, name + "Label", {-230, y}, 200, caption);
  return ui::Field(w, content, name, {105, y}, {250, kFieldHeight}, text);
}

}  // namespace

// The controller has to exist before the rest, since the later steps store what they create in its
// members. The handle for the callbacks is also taken from it.
void BuildSettingToolScene(eng::World& w) {
  eng::World::BuildScope scope(w);

  // ---- the view over the stage: the controller scrolls it, the camera rides on it
  eng::GameObject* view = w.CreateObject("SettingTool");
  auto* cam = view->AddScript<eng::Camera>();
  cam->orthographicSize = 270;
  auto* t = view->AddScript<SettingTool>();
  // Registers this controller as the world's instance, so code asking for the instance gets the
  // one whose fields are filled in below.
  w.SetInstance<SettingTool>(t);
  t->m_pBackBgAtlas = kSceneryAtlas;
  t->m_pEnemy = MakeEnemyMarker;
  t->m_pObject = MakeObjectMarker;

  // A child of the view, so it travels with the camera. The stage backgrounds below have no parent
  // and stay in place while the view scrolls past them.
  eng::GameObject* back = w.CreateObject("BackBg", view);
  back->localPosition = {0, 0, 200};
  t->m_pBackBg = WorldSprite(back, kToolAtlas, "", -20);
  // Hidden at first, because it has an atlas but no sprite chosen yet.
  back->SetActive(false);
  for (int i = 0; i < core::MAX_SCREEN; ++i) {
    eng::GameObject* s = w.CreateObject("StageBg" + std::to_string(i));
    // Screens stand side by side from x = 0: screen 2 is centred at 400 * 2 = 800.
    s->localPosition = {kScreenWidth * static_cast<float>(i), 0, 100};
    auto* spr = s->AddScript<eng::SpriteRenderer>();
    spr->SetAtlas(kSceneryAtlas);
    spr->sortingOrder = -10;
    t->m_pBgSpr[i] = spr;
  }
  t->m_pDrawObject[0] = MakeBrush(w, "EnemyBrush", 0);
  t->m_pDrawObject[1] = MakeBrush(w, "ObjectBrush", 1);
  eng::GameObject* arrow = w.CreateObject("SettingArrow");
  // Parked far above the stage, out of sight until something moves it.
  arrow->localPosition = {0, 20000, 0};
  WorldSprite(arrow, kToolAtlas, "arrow", 30);
  t->m_pArrow = arrow->AddScript<SettingArrow>();

  // ---- the controls
  eng::GameObject* canvas = w.CreateObject("Canvas");
  canvas->AddScript<eng::Canvas>();

  eng::GameObject* panel = w.CreateObject("FieldPanel", canvas);
  panel->localPosition = {-700, 20, 0};
  auto* panelImage = panel->AddScript<eng::Image>();
  panelImage->size = {520, 940};
  panelImage->SetColor({0.1f, 0.13f, 0.22f, 0.92f});
  panelImage->clipChildren = true;
  eng::GameObject* content = w.CreateObject("FieldContent", panel);
  // Half the panel's height of 940, which puts the content's origin on the panel's top edge.
  content->localPosition = {0, 470, 0};
  auto* contentBody = content->AddScript<eng::Image>();
  // With the pivot at the top the content extends downward, which is why the row positions are
  // negative.
  contentBody->pivot = {0.5f, 1};
  // 40 + 50 * 18 = 940, exactly the panel's height. The ten single fields leave eight of the
  // eighteen rows for screens; more rows need a larger number here.
  contentBody->size = {520, 40 + kRowHeight * 18};
  // The image is there to give the content a size: it is fully transparent and does not take
  // pointer hits.
  contentBody->SetColor({0, 0, 0, 0});
  contentBody->raycastTarget = false;
  auto* scroll = panel->AddScript<eng::ScrollView>();
  scroll->content = content;

  // Counts the rows used so far. The order of the calls below is the order on the panel, and the
  // screen rows continue from where it stops.
  int row = 0;
  t->m_pFileName = Row(w, content, row++, "FileName", "File (.csv)");
  t->m_pStage = Row(w, content, row++, "Stage", "Stage");
  t->m_pLastStage = Row(w, content, row++, "LastStage", "Last (screens)");
  t->m_pStageStart = Row(w, content, row++, "StageStart", "Start");
  t->m_pEndStage = Row(w, content, row++, "EndStage", "End");
  t->m_pBackBgName = Row(w, content, row++, "BackBgName", "Back background");
  t->m_pHP = Row(w, content, row++, "HP", "Enemy HP");
  t->m_pPower = Row(w, content, row++, "Power", "Enemy power");
  t->m_pMoveType = Row(w, content, row++, "MoveType", "Move type");
  t->m_pWaitType = Row(w, content, row++, "WaitType", "Wait type");
  // Screen 0 takes row 10, right after the ten single fields. Row() is not used because these rows
  // hold two fields, the background's name and its stop.
  for (int i = 0; i < core::MAX_SCREEN; ++i, ++row) {
    const float y = -30 - kRowHeight * static_cast<float>(row);
    const std::string n = std::to_string(i);
    ui::Label(w, content, "BgLabel" + n, {-230, y}, 200, "Screen " + n + " / stop");
    t->m_pBgName[i] = ui::Field(w, content, "BgName" + n, {60, y}, {170, kFieldHeight});
    t->m_pBgStop[i] = ui::Field(w, content, "BgStop" + n, {195, y}, {70, kFieldHeight});
  }

  ui::Label(w, canvas, "EnemyCountLabel", {-420, 500}, 160, "Enemies:");
  t->m_pMaxEnemyCount = ui::Label(w, canvas, "MaxEnemyCount", {-290, 500}, 100, "0");
  t->m_pMessage = ui::Label(w, canvas, "ToolMessage", {-170, 500}, 1120, "", 22);
  // Messages can be long, so they wrap within a box 70 units high instead of running on in one
  // line.
  t->m_pMessage->wrap = true;
  t->m_pMessage->size.y = 70;
  ui::Label(w, canvas, "ToolHelp", {-420, -410}, 1360,
            "Home: enemies   End: objects   Ctrl+click: place   Up/Down or keypad 6/4: kind   "
            "Page Up/Down: select   Left/Right: scroll",
            20);

  eng::Handle<SettingTool> h(t);
  // Escape's quit question warns when the edits are not written yet.
  if (core::MsgBox* box = core::MsgBox::Instance())
    box->SetUnsavedCheck(
        [h] {
          // A controller that no longer exists counts as having nothing unsaved.
          SettingTool* s = h.get();
          return s && s->HasUnsavedEdits();
        },
        t);
  // Turns a controller method into a callback without arguments. The handle and the method pointer
  // are captured by value, so the callback does not depend on this function's locals after it
  // returns.
  auto call = [h](void (SettingTool::*fn)()) {
    return [h, fn] {
      if (SettingTool* s = h.get()) (s->*fn)();
    };
  };
  // One button: its object name, its caption and the controller method a click runs.
  struct ButtonDef {
    const char* name;
    const char* caption;
    void (SettingTool::*fn)();
  };
  const ButtonDef buttons[] = {
      {"LoadButton", "Load", &SettingTool::LoadButton},
      {"SaveButton", "New file", &SettingTool::SaveButton},
      {"AddSaveButton", "Add row", &SettingTool::AddSaveButton},
      {"SaveModify", "Replace", &SettingTool::SaveModify},
      {"BackGroundApply", "Show BG", &SettingTool::OnClickBackGroundApply},
      {"EnemyModify", "Modify", &SettingTool::OnClickEnemyModify},
      {"EnemyDelete", "Delete", &SettingTool::OnClickEnemyDelete},
      {"ReleaseEnemy", "Clear", &SettingTool::OnClickReleaseEnemy},
      {"ReleaseObject", "Clear obj.", &SettingTool::OnClickReleaseObject},
  };
  // Nine buttons 150 apart run from -355 to 845. The first one's left edge, -355 - 70 = -425, just
  // clears the field panel, which ends at -700 + 260 = -440.
  float x = -355;
  for (const ButtonDef& b : buttons) {
    ui::ButtonAt(w, canvas, b.name, {x, -480}, {140, 70}, b.caption, call(b.fn));
    x += 150;
  }
}

// Independent of the setting tool: it has its own canvas, and its script is CSVManager.
void BuildCSVSampleScene(eng::World& w) {
  eng::World::BuildScope scope(w);
  eng::GameObject* canvas = w.CreateObject("Canvas");
  canvas->AddScript<eng::Canvas>();
  auto* bg = w.CreateObject("Background", canvas)->AddScript<eng::Image>();
  bg->size = {1920, 1080};
  bg->SetColor({0.09f, 0.11f, 0.2f, 1});

  eng::GameObject* holder = w.CreateObject("CSVManager", canvas);
  auto* m = holder->AddScript<CSVManager>();
  const char* captions[] = {"Name", "Country", "Year", "Height"};
  // Runs parallel to captions: entry i of both describes the same field, so a new field needs an
  // entry in each and a higher loop limit.
  eng::Handle<eng::InputField>* fields[] = {&m->nameText, &m->countryText, &m->yearText, &m->heightText};
  for (int i = 0; i < 4; ++i) {
    // Rows at 200, 120, 40 and -40, which leaves the message at -160 below the last one.
    const float y = 200 - 80 * static_cast<float>(i);
    ui::Label(w, canvas, std::string(captions[i]) + "Label", {-400, y}, 200, captions[i], 30);
    *fields[i] = ui::Field(w, canvas, std::string(captions[i]) + "Field", {100, y}, {500, 60});
  }
  m->m_pMessage = ui::Label(w, canvas, "CSVMessage", {-400, -160}, 800, "", 24);
  eng::Handle<CSVManager> h(m);
  ui::ButtonAt(w, canvas, "SaveCSVFile", {-100, -280}, {220, 80}, "Save", [h] {
    if (CSVManager* s = h.get()) s->SaveCSVFile();
  });
  ui::ButtonAt(w, canvas, "LoadCSVFile", {160, -280}, {220, 80}, "Load", [h] {
    if (CSVManager* s = h.get()) s->LoadCSVFile();
  });
}

}  // namespace tool
