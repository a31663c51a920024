// Editing in the setting tool: placing, selecting, changing and removing markers, the brushes,
// the scrolling view and the background preview.
#include "engine/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_element.h"
#include "harness/ui_harness.h"
#include "tool/setting_arrow.h"
#include "tool/setting_enemy.h"
#include "tool/setting_mouse_follow.h"
#include "tool/setting_object.h"
#include "tool_fixture.h"

using eng::KeyCode;
using tooltest::ToolTest;

namespace {

// The harness h, the tool t and helpers such as Tap, Set and SetEnemyFields come from ToolTest.
class SettingEditing : public ToolTest {};

// m_iPutType picks the brush: 0 is enemies, 1 is objects, and exactly one of the two draw objects
// is active. End switches to objects and Home back to enemies.
TEST_F(SettingEditing, SetUpFillsDefaultsAndShowsTheEnemyBrush) {
  EXPECT_EQ(t->m_pEndStage->text(), "0");
  for (const auto& stop : t->m_pBgStop) EXPECT_EQ(stop->text(), "0");
  EXPECT_EQ(t->m_iPutType, 0);
  EXPECT_EQ(t->gameObject()->localPosition, (eng::Vec3{400, 0, -200}));
  EXPECT_TRUE(t->m_pDrawObject[0]->activeSelf());
  EXPECT_FALSE(t->m_pDrawObject[1]->activeSelf());
  Tap(KeyCode::End);
  EXPECT_EQ(t->m_iPutType, 1);
  EXPECT_FALSE(t->m_pDrawObject[0]->activeSelf());
  EXPECT_TRUE(t->m_pDrawObject[1]->activeSelf());
  Tap(KeyCode::Home);
  EXPECT_EQ(t->m_iPutType, 0);
  EXPECT_TRUE(t->m_pDrawObject[0]->activeSelf());
}

// Three enemies, the middle one deleted: selection runs over index values 1..count.
TEST_F(SettingEditing, SelectionRunsOverIndexValuesAfterADeletion) {
  // The markers get indices 1, 2 and 3, with HP 10, 20 and 30 at x 0, 100 and 200, so the values
  // show which one is selected.
  for (int i = 0; i < 3; ++i) {
    SetEnemyFields(10 * (i + 1), i + 1, i, 4 + i);
    t->OnClickCreateEnemy(i, 100.0f * static_cast<float>(i), -80, -1);
  }
  ASSERT_EQ(t->GetEnemyCount(), 3);
  ASSERT_NE(t->GetEnemy(3), nullptr);
  h.Step(1);
  EXPECT_EQ(test::LabelText(h, "MaxEnemyCount"), "3");

  tool::SettingArrow* arrow = t->m_pArrow.get();
  Tap(KeyCode::PageDown);  // 1
  Tap(KeyCode::PageDown);  // 2
  ASSERT_EQ(arrow->m_iSelectEnemyIndex, 2);
  // The arrow stands 50 units above its marker: the marker with index 2 is at y -80, so the arrow
  // is at -30.
  EXPECT_EQ(arrow->gameObject()->localPosition, (eng::Vec3{100, -30, -10}));
  EXPECT_EQ(t->m_pHP->text(), "20");
  // This leaves the markers with indices 1 and 3, a gap in the middle of the range.
  t->OnClickEnemyDelete();
  EXPECT_EQ(arrow->gameObject()->localPosition.y, 20000) << "the arrow goes out of sight";
  h.Step(1);
  EXPECT_EQ(t->GetEnemyCount(), 2);
  EXPECT_EQ(test::LabelText(h, "MaxEnemyCount"), "2");

  // Set by hand so that the next PageDown lands on the deleted index, whatever value the delete
  // left here.
  arrow->m_iSelectEnemyIndex = 1;
  Tap(KeyCode::PageDown);  // 2: no marker has it
  EXPECT_EQ(arrow->m_iSelectEnemyIndex, 2);
  EXPECT_EQ(arrow->gameObject()->localPosition.y, 20000);
  // An index without a marker shows zeros instead of keeping the values of the marker selected
  // before.
  for (const auto* f : {&t->m_pHP, &t->m_pPower, &t->m_pMoveType, &t->m_pWaitType}) EXPECT_EQ((*f)->text(), "0");
  Tap(KeyCode::PageDown);  // wraps to 1
  EXPECT_EQ(arrow->m_iSelectEnemyIndex, 1);
  EXPECT_EQ(t->m_pHP->text(), "10");
  Tap(KeyCode::PageUp);  // wraps to the count
  EXPECT_EQ(arrow->m_iSelectEnemyIndex, 2);
  for (int i = 0; i < 4; ++i) {
    Tap(KeyCode::PageDown);
    EXPECT_NE(arrow->m_iSelectEnemyIndex, 3) << "index 3 is out of reach while the count is 2";
  }

  // A new marker takes a fresh index; the counter was not rolled back.
  SetEnemyFields(1, 1, 1, 1);
  // Indices 1 to 3 have been handed out, so this marker gets 4 although only two markers are left.
  t->OnClickCreateEnemy(0, 0, 0, -1);
  EXPECT_NE(t->GetEnemy(4), nullptr);
}

TEST_F(SettingEditing, ModifyAppliesTheFieldsToTheSelectedEnemyOnly) {
  SetEnemyFields(45, 3, 0, 0);
  t->OnClickCreateEnemy(2, 10, -90, -1);
  t->OnClickCreateEnemy(3, 20, -90, -1);
  // Writing the index is enough to select: the modify handler finds its marker by this value, and
  // the arrow need not move first. The marker with index 1 is the control that must keep HP 45.
  t->m_pArrow->m_iSelectEnemyIndex = 2;
  SetEnemyFields(99, 7, 1, 5);
  t->OnClickEnemyModify();
  EXPECT_EQ(t->GetEnemy(2)->m_iHP, 99);
  EXPECT_EQ(t->GetEnemy(2)->m_iWaitType, 5);
  EXPECT_EQ(t->GetEnemy(1)->m_iHP, 45);

  Set(t->m_pHP, "lots");
  t->OnClickEnemyModify();
  EXPECT_EQ(t->GetEnemy(2)->m_iHP, 99) << "a word changes nothing";
  EXPECT_NE(t->lastMessage().find("whole numbers"), std::string::npos);
}

// An empty field and a fraction are both refused, and a refused marker uses up no index: the first
// accepted one is number 1.
TEST_F(SettingEditing, ANewEnemyNeedsFourWholeNumbers) {
  SetEnemyFields(45, 3, 0, 0);
  Set(t->m_pWaitType, "");
  t->OnClickCreateEnemy(0, 0, 0, -1);
  EXPECT_EQ(t->GetEnemyCount(), 0);
  Set(t->m_pWaitType, "1.5");
  t->OnClickCreateEnemy(0, 0, 0, -1);
  EXPECT_EQ(t->GetEnemyCount(), 0);
  EXPECT_NE(t->lastMessage().find("whole numbers"), std::string::npos);
  Set(t->m_pWaitType, "2");
  t->OnClickCreateEnemy(5, -12.7f, -80.9f, -1);
  ASSERT_EQ(t->GetEnemyCount(), 1);
  tool::SettingEnemy* e = t->GetEnemy(1);
  EXPECT_EQ(e->m_iX, -12) << "truncated toward zero";
  EXPECT_EQ(e->m_iY, -80);
  EXPECT_EQ(e->m_iEnemyType, 5);
  EXPECT_EQ(e->m_iWaitType, 2);
  // The game object keeps the exact position; only the stored m_iX and m_iY are cut to whole
  // numbers.
  EXPECT_FLOAT_EQ(e->gameObject()->position().x, -12.7f);
  h.Step(1);
  EXPECT_EQ(e->m_pSpr->spriteName(), "5");
}

// Releasing restarts the numbering at 1, whereas deleting a single marker does not. Enemies and
// objects are numbered separately, and the one handler clears whichever kind m_iPutType names.
TEST_F(SettingEditing, ReleaseRestartsTheIndicesOfTheCurrentMode) {
  SetEnemyFields(1, 1, 1, 1);
  t->OnClickCreateEnemy(0, 0, 0, -1);
  t->OnClickCreateEnemy(0, 0, 0, -1);
  t->OnClickCreateObject(3, 5, 6, -1);
  t->m_iPutType = 1;
  t->OnClickReleaseEnemy();  // in object mode: the objects go
  EXPECT_EQ(t->GetObjectCount(), 0);
  // The enemies must survive a release made in object mode.
  EXPECT_EQ(t->GetEnemyCount(), 2);
  t->m_iPutType = 0;
  t->OnClickReleaseEnemy();
  EXPECT_EQ(t->GetEnemyCount(), 0);
  t->OnClickCreateEnemy(0, 0, 0, -1);
  EXPECT_NE(t->GetEnemy(1), nullptr);
  t->OnClickCreateObject(1, 0, 0, -1);
  EXPECT_NE(t->GetObject(1), nullptr);
  h.Step(1);
  EXPECT_EQ(t->GetObject(1)->m_pSpr->spriteName(), "object_1");
}

// The kind is clamped at both ends and does not wrap: one tap down at 0 stays at 0, and surplus
// taps up stay at the maximum.
TEST_F(SettingEditing, BrushKindStaysInRangeAndCtrlClickPlacesAtTheMouse) {
  auto* brush = t->m_pDrawObject[0]->GetScript<tool::SettingMouseFollow>();
  Tap(KeyCode::Keypad4);
  EXPECT_EQ(brush->m_iNowEnemy, 0);
  for (int i = 0; i < 20; ++i) Tap(KeyCode::Keypad6);
  EXPECT_EQ(brush->m_iNowEnemy, brush->m_iMaxEnemy);
  EXPECT_EQ(brush->m_pSpr->spriteName(), std::to_string(brush->m_iMaxEnemy));

  SetEnemyFields(45, 3, 0, 0);
  eng::Camera* cam = eng::Camera::Main(h.world());
  ASSERT_NE(cam, nullptr);
  // The world point is turned into a pixel for the pointer, and the tool has to map it back. The
  // checks below allow 1 unit of difference because that round trip and the cut to whole numbers
  // may each lose a fraction.
  const eng::Vec2 pixel = cam->WorldToScreen({450, -100});
  h.PointerAt(pixel);
  h.Press(KeyCode::LeftControl);
  // Control gets a frame of its own, so it is already held when the mouse button goes down.
  h.Step(1);
  h.Press(KeyCode::Mouse0);
  h.Step(1);
  h.Release(KeyCode::Mouse0);
  h.Release(KeyCode::LeftControl);
  h.Step(1);
  // One press places exactly one marker, even though frames go on running while Control is held.
  ASSERT_EQ(t->GetEnemyCount(), 1);
  tool::SettingEnemy* e = t->GetEnemy(1);
  EXPECT_EQ(e->m_iEnemyType, brush->m_iMaxEnemy);
  EXPECT_NEAR(e->m_iX, 450, 1);
  EXPECT_NEAR(e->m_iY, -100, 1);
  EXPECT_NEAR(brush->gameObject()->position().x, 450, 1);

  Tap(KeyCode::End);  // the object brush has its own, lower limit
  auto* objects = t->m_pDrawObject[1]->GetScript<tool::SettingMouseFollow>();
  for (int i = 0; i < 20; ++i) Tap(KeyCode::Keypad6);
  EXPECT_EQ(objects->m_iNowEnemy, objects->m_iMaxItem);
  EXPECT_EQ(objects->m_pSpr->spriteName(), "object_" + std::to_string(objects->m_iMaxItem));
}

TEST_F(SettingEditing, ViewScrollsFourUnitsAFrameBetween400And2400) {
  // The view starts at its lower bound of 400, so ten frames to the left must not move it.
  h.Press(KeyCode::LeftArrow);
  h.Step(10);
  h.Release(KeyCode::LeftArrow);
  // Lets the release arrive before the right arrow is pressed; otherwise both would land in the
  // same frame.
  h.Step(1);
  EXPECT_EQ(t->gameObject()->localPosition.x, 400);
  h.Press(KeyCode::RightArrow);
  h.Step(10);
  // Ten frames of 4 units take the view from 400 to 440.
  EXPECT_EQ(t->gameObject()->localPosition.x, 440);
  // Without the upper bound, 1000 more frames would add 4000 units and end at 4440.
  h.Step(1000);
  EXPECT_EQ(t->gameObject()->localPosition.x, 2400);
}

TEST_F(SettingEditing, BackgroundPreviewShowsTheScreensBelowLast) {
  int releases = 0;
  // Counts the calls the tool makes to this callback while the preview is applied.
  t->m_pParallaxing = [&] { ++releases; };
  Set(t->m_pLastStage, "3");
  for (int i = 0; i < 8; ++i) Set(t->m_pBgName[i], "city_" + std::to_string(i));
  Set(t->m_pBackBgName, "far_city");
  t->OnClickBackGroundApply();
  // With "Last" at 3, screens 0, 1 and 2 are shown and 3 to 7 are hidden, although all eight have
  // a name.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(t->m_pBgSpr[i]->gameObject()->activeSelf(), i < 3) << i;
  EXPECT_EQ(t->m_pBgSpr[1]->spriteName(), "city_1");
  EXPECT_TRUE(t->m_pBackBg->gameObject()->activeSelf());
  EXPECT_EQ(t->m_pBackBg->spriteName(), "far_city");
  // Checked before the next apply, so both calls belong to a single one.
  EXPECT_EQ(releases, 2);

  // An empty name hides its sprite even where "Last" would show it: screen 1 is below 3 and still
  // goes dark.
  Set(t->m_pBackBgName, "");
  Set(t->m_pBgName[1], "");
  t->OnClickBackGroundApply();
  EXPECT_FALSE(t->m_pBackBg->gameObject()->activeSelf());
  EXPECT_FALSE(t->m_pBgSpr[1]->gameObject()->activeSelf());

  // This text is not a number, so the apply reports the field and leaves the earlier preview
  // standing.
  Set(t->m_pLastStage, "three");
  t->OnClickBackGroundApply();
  EXPECT_TRUE(t->m_pBgSpr[0]->gameObject()->activeSelf()) << "a word changes no preview";
  EXPECT_NE(t->lastMessage().find("\"Last\""), std::string::npos);
}

TEST_F(SettingEditing, ButtonsReachTheHandlers) {
  SetEnemyFields(1, 1, 1, 1);
  t->OnClickCreateEnemy(0, 0, 0, -1);
  // The button acts on the enemies because the tool starts in enemy mode.
  EXPECT_TRUE(test::ClickButton(h, "ReleaseEnemy"));
  EXPECT_EQ(t->GetEnemyCount(), 0);
}

// After "Clear" the arrow points at nothing, and Delete does not take the next marker placed
// under the old index.
TEST_F(SettingEditing, ClearTakesTheSelectionArrowAway) {
  tool::SettingArrow* arrow = t->m_pArrow.get();
  for (const char* button : {"ReleaseEnemy", "ReleaseObject"}) {
    SCOPED_TRACE(button);
    const bool objects = std::string(button) == "ReleaseObject";
    // Clearing, paging and deleting follow the current mode, so the second pass has to switch to
    // objects first. One enemy is left over from the first pass, which is why the final count is
    // taken per kind.
    if (objects) Tap(KeyCode::End);
    SetEnemyFields(1, 1, 1, 1);
    for (int i = 0; i < 2; ++i) {
      if (objects)
        t->OnClickCreateObject(0, 100, -80, -1);
      else
        t->OnClickCreateEnemy(0, 100, -80, -1);
    }
    Tap(KeyCode::PageDown);
    ASSERT_EQ(arrow->m_iSelectEnemyIndex, 1);
    // The marker is at y -80, which puts the arrow near -30; a hidden arrow is at 20000, so 1000
    // tells the two apart.
    ASSERT_LT(arrow->gameObject()->localPosition.y, 1000) << "the arrow is on the marker";
    ASSERT_TRUE(test::ClickButton(h, button));
    EXPECT_EQ(arrow->gameObject()->localPosition.y, 20000);
    // Index 0 means no selection, since markers are numbered from 1.
    EXPECT_EQ(arrow->m_iSelectEnemyIndex, 0);
    if (objects)
      t->OnClickCreateObject(0, 100, -80, -1);
    else
      t->OnClickCreateEnemy(0, 100, -80, -1);
    // The new marker has index 1 again, the one selected before the clear, so a stale selection
    // would remove it here.
    t->OnClickEnemyDelete();
    EXPECT_EQ(objects ? t->GetObjectCount() : t->GetEnemyCount(), 1) << "nothing selected, nothing deleted";
  }
}

// Keys every laptop has change the kind, and the help line names them.
TEST_F(SettingEditing, UpAndDownChangeTheKind) {
  auto* brush = t->m_pDrawObject[0]->GetScript<tool::SettingMouseFollow>();
  ASSERT_EQ(brush->m_iNowEnemy, 0);
  Tap(KeyCode::UpArrow);
  Tap(KeyCode::UpArrow);
  EXPECT_EQ(brush->m_iNowEnemy, 2);
  EXPECT_EQ(brush->m_pSpr->spriteName(), "2");
  Tap(KeyCode::DownArrow);
  EXPECT_EQ(brush->m_iNowEnemy, 1);
  // The first tap goes from 1 to 0, and the other two show that it stops there.
  for (int i = 0; i < 3; ++i) Tap(KeyCode::DownArrow);
  EXPECT_EQ(brush->m_iNowEnemy, 0);
  EXPECT_NE(test::LabelText(h, "ToolHelp").find("Up/Down"), std::string::npos);
}

// Every row of the side panel, the last screen's included, lies inside the panel that shows it,
// and the panel, the help line and the buttons inside the screen.
TEST_F(SettingEditing, EveryFieldRowIsInSight) {
  // A lambda that returns a value can't use ASSERT, which returns nothing. EXPECT records the
  // failure, and the empty rectangle lets the remaining names be checked without touching a null
  // pointer.
  auto rectOf = [&](const std::string& name) {
    eng::GameObject* o = h.Find(name);
    EXPECT_NE(o, nullptr) << name;
    auto* e = o ? o->GetScript<eng::UIElement>() : nullptr;
    EXPECT_NE(e, nullptr) << name;
    return e ? e->CanvasRect() : eng::Rect{};
  };
  // Touching edges count as inside.
  auto inside = [](const eng::Rect& in, const eng::Rect& out) {
    return in.x >= out.x && in.y >= out.y && in.x + in.w <= out.x + out.w && in.y + in.h <= out.y + out.h;
  };
  // The canvas origin is at the centre, so the 1920 by 1080 screen starts at minus half of each
  // size.
  const eng::Rect screen{-960, -540, 1920, 1080};
  const eng::Rect panel = rectOf("FieldPanel");
  EXPECT_TRUE(inside(panel, screen));
  std::vector<std::string> names = {"FileName", "Stage", "LastStage", "StageStart", "EndStage", "BackBgName",
                                    "HP",       "Power", "MoveType",  "WaitType"};
  // Adds three names for each of the eight screens, 24 on top of the ten above.
  for (int i = 0; i < 8; ++i)
    for (const char* prefix : {"BgName", "BgStop", "BgLabel"}) names.push_back(prefix + std::to_string(i));
  for (const std::string& name : names) EXPECT_TRUE(inside(rectOf(name), panel)) << name;
  // These are checked against the screen only, as they need not lie in the panel.
  for (const char* name : {"ToolHelp", "LoadButton", "SaveModify", "ReleaseObject"})
    EXPECT_TRUE(inside(rectOf(name), screen)) << name;
}

}  // namespace
