// UI widgets and their input: the pointer mapped through the letterbox, buttons by pointer and
// key, input fields, fills and scroll views, all through the headless harness.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/platform.h"
#include "engine/render/null_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_view.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "harness/harness.h"
#include "harness/ui_harness.h"

using eng::KeyCode;
using eng::Vec2;

namespace {

// ---------------------------------------------------------------- letterbox and pointer

struct MappingCase {
  // Window size in pixels; the canvas itself stays 1920 by 1080 units whatever the window.
  int w, h;
  // Pixels start at the top left with y down; canvas units start at the centre with y up.
  Vec2 pixel, canvas;
};

// The canvas is fitted whole and centred. In a 1000 by 1000 window the scale is 1000/1920, the
// canvas is 562.5 pixels high and each bar is (1000 - 562.5) / 2 = 218.75. At 2560 by 1080 the
// scale is 1 and the side bars are 320 wide.
TEST(CanvasMapping, PointerThroughTheLetterboxForSeveralWindows) {
  const MappingCase cases[] = {
      {1920, 1080, {960, 540}, {0, 0}},
      {1920, 1080, {0, 0}, {-960, 540}},
      {1280, 720, {1280, 720}, {960, -540}},
      {1280, 720, {640, 180}, {0, 270}},
      {1000, 1000, {500, 218.75f}, {0, 540}},     // square: bars above and below
      {1000, 1000, {0, 781.25f}, {-960, -540}},
      {2560, 1080, {320, 540}, {-960, 0}},        // ultra-wide: bars at the sides
      {2560, 1080, {1280, 0}, {0, 540}},
      {800, 600, {400, 300}, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Vec2 got = eng::PointerToCanvas(c.pixel, c.w, c.h);
    EXPECT_NEAR(got.x, c.canvas.x, 1e-3f);
    EXPECT_NEAR(got.y, c.canvas.y, 1e-3f);
    // Maps the expected canvas point back, so the two directions cannot drift apart unnoticed.
    Vec2 back = eng::CanvasView::ForOutput(c.w, c.h).ToPixels(c.canvas);
    EXPECT_NEAR(back.x, c.pixel.x, 1e-3f);
    EXPECT_NEAR(back.y, c.pixel.y, 1e-3f);
  }
  // A point in a bar lies outside the canvas; a zero-sized window maps nothing.
  auto v = eng::CanvasView::ForOutput(2560, 1080);
  // Points in a bar are mapped on, not clamped to the edge: pixel x 100 is 220 left of the canvas
  // and becomes -1180, beyond -960.
  EXPECT_FALSE(v.InsideCanvas(v.ToCanvas({100, 540})));
  // With no size there is no scale to divide by, so the answer is a plain zero point. It equals
  // the canvas centre, so a caller cannot tell the two apart by value.
  EXPECT_EQ(eng::PointerToCanvas({5, 5}, 0, 0), (Vec2{0, 0}));
  // One zero side is enough to empty the rectangle.
  EXPECT_EQ(eng::LetterboxRect(0, 100), (eng::Rect{0, 0, 0, 0}));
}

// ---------------------------------------------------------------- a small UI scene

class UiTest : public ::testing::Test {
 protected:
  // The renderer supplies the window size that pointer positions are mapped with. The fixture
  // keeps its own pointer to the null renderer so that a test can resize the window later.
  void SetUp() override {
    renderer_ = std::make_shared<eng::NullRenderer>(1280, 720);
    h.world().SetService<eng::Renderer>(renderer_);
    canvas_ = h.world().CreateObject("Canvas");
    canvas_->AddScript<eng::Canvas>();
  }
  // A button of 200x100 canvas units at `at`, counting its clicks and their ints.
  eng::Button* AddButton(const std::string& name, Vec2 at, int argument = 0, eng::GameObject* parent = nullptr) {
    auto* o = h.world().CreateObject(name, parent ? parent : canvas_);
    o->localPosition = {at.x, at.y, 0};
    // The picture gives the button its clickable area and is what graphic() returns.
    o->AddScript<eng::Image>()->size = {200, 100};
    auto* b = o->AddScript<eng::Button>();
    // The handler gets the argument given here, so clicks_ shows which button fired as well as how
    // often.
    b->SetOnClick([this](int v) { clicks_.push_back(v); }, argument);
    return b;
  }
  // The pointer is moved before the key goes down, and one frame then handles both. Release works
  // the same way, which lets a test let go at another place.
  void Press(Vec2 canvas) {
    h.PointerAt(test::CanvasToPixels(h, canvas));
    h.Press(KeyCode::Mouse0);
    h.Step(1);
  }
  void Release(Vec2 canvas) {
    h.PointerAt(test::CanvasToPixels(h, canvas));
    h.Release(KeyCode::Mouse0);
    h.Step(1);
  }

  test::Harness h;
  std::shared_ptr<eng::NullRenderer> renderer_;
  eng::GameObject* canvas_ = nullptr;
  std::vector<int> clicks_;
};

TEST_F(UiTest, PointerPressAndReleaseInsideClicksWithTheButtonsInt) {
  AddButton("Play", {300, -200}, 7);
  // 80 right and 40 up from the button's centre, within its half size of 100 by 50.
  test::PointerClick(h, {380, -160});  // near a corner, still inside
  EXPECT_EQ(clicks_, (std::vector<int>{7}));

  // A click needs press and release on the same button; each of these two pairs has just one end
  // on it.
  Press({300, -200});
  Release({700, -200});  // dragged off before letting go
  Press({700, -200});
  Release({300, -200});  // pressed elsewhere
  EXPECT_EQ(clicks_.size(), 1u);

  // Press and release between two frames still count as a click.
  h.PointerAt(test::CanvasToPixels(h, {300, -200}));
  h.Press(KeyCode::Mouse0);
  // No frame lies between the two key events, so looking only at the key's state at the end of the
  // frame would miss the click.
  h.Release(KeyCode::Mouse0);
  h.Step(1);
  EXPECT_EQ(clicks_.size(), 2u);
}

TEST_F(UiTest, PointerUsesTheRendererSizeThroughTheLetterbox) {
  renderer_->SetSize(1000, 1000);  // square window: the canvas is a band in the middle
  AddButton("Top", {0, 480}, 1);
  // Canvas y 480 is 60 units below the top edge: pixel 218.75 + 60 * 1000/1920.
  h.PointerAt({500, 218.75f + 60.0f * 1000.0f / 1920.0f});
  h.Press(KeyCode::Mouse0);
  h.Step(1);
  h.Release(KeyCode::Mouse0);
  h.Step(1);
  EXPECT_EQ(clicks_, (std::vector<int>{1}));
  // Pixel y 100 is above 218.75, where the canvas begins.
  h.PointerAt({500, 100});  // in the bar above the canvas
  h.Press(KeyCode::Mouse0);
  h.Step(1);
  h.Release(KeyCode::Mouse0);
  h.Step(1);
  EXPECT_EQ(clicks_.size(), 1u);
}

TEST_F(UiTest, SelectedButtonAnswersReturnAndSpace) {
  auto* b = AddButton("Ok", {0, 0}, 3);
  h.Tap(KeyCode::Return);
  h.Step(1);
  EXPECT_TRUE(clicks_.empty()) << "not selected: keys go elsewhere";
  b->Select();
  // Three keys tapped before one frame count as three clicks; they are not merged.
  h.Tap(KeyCode::Return);
  h.Tap(KeyCode::Space);
  h.Tap(KeyCode::KeypadEnter);
  h.Step(1);
  EXPECT_EQ(clicks_, (std::vector<int>{3, 3, 3}));
  // A pointer press on a button selects it.
  auto* other = AddButton("Other", {0, 300}, 4);
  test::PointerClick(h, {0, 300});
  // Selecting one button takes the selection from the other, so Space reaches just one of them.
  EXPECT_TRUE(other->IsSelected());
  EXPECT_FALSE(b->IsSelected());
  h.Tap(KeyCode::Space);
  h.Step(1);
  EXPECT_EQ(clicks_.back(), 4);
}

TEST_F(UiTest, NonInteractableHiddenAndDisabledButtonsCannotBePressed) {
  auto* b = AddButton("Buy", {0, 0}, 9);
  b->interactable = false;
  test::PointerClick(h, {0, 0});
  // Selected on purpose: the key press then fails because of `interactable`, not for want of a
  // selection.
  b->Select();
  h.Tap(KeyCode::Return);
  h.Step(1);
  EXPECT_FALSE(test::ClickButton(h, "Buy"));
  EXPECT_TRUE(clicks_.empty());

  b->interactable = true;
  b->gameObject()->SetActive(false);
  test::PointerClick(h, {0, 0});
  EXPECT_FALSE(test::ClickButton(h, "Buy")) << "a hidden button";
  b->gameObject()->SetActive(true);
  // The button's own active flag stays on here; it is the inactive parent that hides it.
  canvas_->SetActive(false);
  EXPECT_FALSE(test::ClickButton(h, "Buy")) << "a button in a hidden panel";
  canvas_->SetActive(true);
  b->SetEnabled(false);
  EXPECT_FALSE(test::ClickButton(h, "Buy"));
  b->SetEnabled(true);
  // The button script is enabled again, but without its picture there is nothing to hit.
  b->graphic()->SetEnabled(false);
  test::PointerClick(h, {0, 0});
  EXPECT_FALSE(test::ClickButton(h, "Buy")) << "its picture is switched off";
  EXPECT_TRUE(clicks_.empty());

  b->graphic()->SetEnabled(true);
  // With every switch back on the same call succeeds, so the refusals above came from the states
  // and not from a broken setup.
  EXPECT_TRUE(test::ClickButton(h, "Buy"));
  EXPECT_EQ(clicks_, (std::vector<int>{9}));
  EXPECT_FALSE(test::ClickButton(h, "NoSuchButton"));
}

TEST_F(UiTest, ClickButtonPicksTheVisibleOneOfEqualNames) {
  auto* first = h.world().CreateObject("PopupA", canvas_);
  first->SetActive(false);
  // This button is active itself and hidden only through its parent, so the choice has to look up
  // the tree. It also comes first, so taking the first match by name would go wrong.
  AddButton("OK", {0, 0}, 1, first);
  AddButton("OK", {0, 0}, 2);
  EXPECT_TRUE(test::ClickButton(h, "OK"));
  EXPECT_EQ(clicks_, (std::vector<int>{2}));
}

TEST_F(UiTest, TopmostElementTakesThePointer) {
  AddButton("Under", {0, 0}, 1);
  // Created after the button under the same parent, so it is drawn later and lies on top; 400 by
  // 400 covers the button fully.
  auto* panel = h.world().CreateObject("Blocker", canvas_);
  panel->AddScript<eng::Image>()->size = {400, 400};
  test::PointerClick(h, {0, 0});
  EXPECT_TRUE(clicks_.empty()) << "a panel drawn over the button swallows the press";
  // A picture that is not a raycast target is still drawn, but the pointer goes through it.
  panel->GetScript<eng::Image>()->raycastTarget = false;
  test::PointerClick(h, {0, 0});
  EXPECT_EQ(clicks_, (std::vector<int>{1}));
  // A label on a button passes the press through to it.
  auto* b = AddButton("Labelled", {0, 300}, 5);
  auto* label = h.world().CreateObject("Caption", b->gameObject())->AddScript<eng::Text>();
  label->text = "GO";
  // The label takes the hit itself, and the press is then handed up to the button that holds it.
  label->raycastTarget = true;
  test::PointerClick(h, {0, 300});
  EXPECT_EQ(clicks_.back(), 5);
  // A later canvas with a higher order is on top of an earlier one.
  auto* popup = h.world().CreateObject("PopupCanvas");
  popup->AddScript<eng::Canvas>()->sortingOrder = 10;
  AddButton("PopupButton", {0, 0}, 42, popup);
  // The popup canvas was made later, so creation order would favour it. Raising the first canvas
  // to 20 against 10 puts its button on top, and the click gives 1, not 42.
  canvas_->GetScript<eng::Canvas>()->sortingOrder = 20;
  test::PointerClick(h, {0, 0});
  EXPECT_EQ(clicks_.back(), 1) << "the canvas with the higher order wins";
}

TEST_F(UiTest, HeldButtonReportsPressAndReleaseEvenWhenHiddenMeanwhile) {
  auto* b = AddButton("Hand", {0, 0}, 1);
  std::vector<std::string> events;
  // Both callbacks get the button's int, here 1, which is where the digit in the event names comes
  // from.
  b->onPress = [&](int v) { events.push_back("down" + std::to_string(v)); };
  b->onRelease = [&](int v) { events.push_back("up" + std::to_string(v)); };
  Press({0, 0});
  // Holding for three more frames must not report the press again.
  h.Step(3);
  EXPECT_EQ(events, (std::vector<std::string>{"down1"}));
  b->gameObject()->SetActive(false);  // the pause hides the HUD while the button is held
  // The release is off the button, and the button is hidden by now. The pressed button still hears
  // of it, but no click follows.
  Release({500, 500});
  EXPECT_EQ(events, (std::vector<std::string>{"down1", "up1"})) << "a held button never sticks";
  EXPECT_TRUE(clicks_.empty());
}

TEST_F(UiTest, HandlerMayHideOrDestroyItsButton) {
  auto* b = AddButton("Close", {0, 0});
  b->SetOnClick([&] {
    clicks_.push_back(-1);
    // The handler is called from the very button it destroys, so code that runs after the handler
    // must not count on the button still being there. Elements can vanish in the middle of a
    // click.
    h.world().Destroy(b->gameObject());
  });
  test::PointerClick(h, {0, 0});
  h.Step(1);
  EXPECT_EQ(clicks_, (std::vector<int>{-1}));
  EXPECT_EQ(h.Find("Close"), nullptr);
}

TEST_F(UiTest, ButtonLooksFollowItsState) {
  auto* b = AddButton("Look", {0, 0});
  // graphic() gives a more general type, and stateTint belongs to the image.
  auto* img = dynamic_cast<eng::Image*>(b->graphic());
  ASSERT_NE(img, nullptr);
  // The look is brought up to date by a frame, so a state change shows only after a step.
  h.Step(1);
  EXPECT_EQ(img->stateTint(), b->normalColor);
  Press({0, 0});
  EXPECT_EQ(img->stateTint(), b->pressedColor);
  Release({0, 0});
  EXPECT_EQ(img->stateTint(), b->normalColor);
  b->interactable = false;
  h.Step(1);
  EXPECT_EQ(img->stateTint(), b->disabledColor);
  EXPECT_EQ(img->color(), eng::Color::White()) << "the state look leaves the picture's own colour alone";
}

TEST_F(UiTest, LabelTextReadsByName) {
  auto* o = h.world().CreateObject("Coins", canvas_);
  o->AddScript<eng::Text>()->text = "1250";
  auto* panel = h.world().CreateObject("Panel", canvas_);
  h.world().CreateObject("Inner", panel)->AddScript<eng::Text>()->text = "inside";
  panel->SetActive(false);
  EXPECT_EQ(test::LabelText(h, "Coins"), "1250");
  // "Panel" has no text of its own: the search goes down to its child, and does so though the
  // panel is inactive.
  EXPECT_EQ(test::LabelText(h, "Panel"), "inside");
  EXPECT_EQ(test::LabelText(h, "Nothing"), "");
}

// ---------------------------------------------------------------- input field

class InputFieldTest : public UiTest {
 protected:
  void SetUp() override {
    // Must come first, since it makes the canvas that the field is placed under.
    UiTest::SetUp();
    auto* o = h.world().CreateObject("Name", canvas_);
    o->AddScript<eng::Image>()->size = {600, 80};
    label_ = h.world().CreateObject("NameText", o)->AddScript<eng::Text>();
    hint_ = h.world().CreateObject("NameHint", o)->AddScript<eng::Text>();
    hint_->text = "your name";
    field_ = o->AddScript<eng::InputField>();
    // The field does not draw its text itself; it writes text and caret into this label and
    // switches the hint on and off.
    field_->textComponent = label_;
    field_->placeholder = hint_;
    field_->onSubmit = [this](const std::string& s) { submitted_.push_back(s); };
  }
  // The text is queued, and the frame that follows hands it to whichever field has the focus.
  void Type(const std::string& s) {
    test::TypeText(h, s);
    h.Step(1);
  }
  eng::InputField* field_ = nullptr;
  eng::Text* label_ = nullptr;
  eng::Text* hint_ = nullptr;
  std::vector<std::string> submitted_;
};

TEST_F(InputFieldTest, ClickFocusesTypingGoesInAtTheCaretReturnSubmits) {
  Type("ignored");
  EXPECT_EQ(field_->text(), "") << "typing before focus goes nowhere";
  EXPECT_TRUE(hint_->enabled());
  test::PointerClick(h, {0, 0});
  ASSERT_TRUE(field_->isFocused());
  EXPECT_FALSE(hint_->enabled()) << "the placeholder hides while editing";
  Type("Kim");
  Type(" Lee");
  EXPECT_EQ(field_->text(), "Kim Lee");
  EXPECT_EQ(field_->caretPosition(), 7);
  EXPECT_EQ(label_->text, "Kim Lee");
  // The label mirrors the field's caret while editing; after the submit it is -1, meaning no caret
  // is shown.
  EXPECT_EQ(label_->caretIndex, 7);
  h.Tap(KeyCode::Backspace);
  h.Step(1);
  EXPECT_EQ(field_->text(), "Kim Le");
  h.Tap(KeyCode::Space);  // a typed space arrives as text; the key itself must not submit
  h.Step(1);
  EXPECT_TRUE(submitted_.empty());
  h.Tap(KeyCode::Return);
  h.Step(1);
  EXPECT_EQ(submitted_, (std::vector<std::string>{"Kim Le"}));
  // Return submits and ends the editing too, so text typed afterwards is ignored.
  EXPECT_FALSE(field_->isFocused());
  EXPECT_EQ(label_->caretIndex, -1);
  Type("more");
  EXPECT_EQ(field_->text(), "Kim Le");
}

TEST_F(InputFieldTest, CharacterLimitCountsCharactersAndControlsAreDropped) {
  field_->characterLimit = 5;
  field_->ActivateInputField();
  // The first five characters take six bytes, and the rest is dropped. A hex escape runs on over
  // any hex digits behind it, so take care when changing the letter after one.
  Type("h\xC3\xA9llo world");  // "héllo world": é is two bytes, one character
  EXPECT_EQ(field_->text(), "h\xC3\xA9llo");
  EXPECT_EQ(field_->caretPosition(), 5);
  // Four Backspaces, one per frame, take five characters down to one. Removing bytes instead would
  // leave the h followed by half of the é.
  h.Tap(KeyCode::Backspace);
  h.Step(1);
  h.Tap(KeyCode::Backspace);
  h.Step(1);
  h.Tap(KeyCode::Backspace);
  h.Step(1);
  h.Tap(KeyCode::Backspace);
  h.Step(1);
  EXPECT_EQ(field_->text(), "h") << "Backspace removes a whole character, never half of one";
  // Tab, newline and the delete code are control characters; the last two bytes are not complete
  // UTF-8 characters. Only a, b and c remain, which with the h stays under the limit of 5.
  Type("a\tb\nc\x7f\xff\xC3");
  EXPECT_EQ(field_->text(), "habc");
  // Text set by code obeys the same limit as typed text.
  field_->SetText("abcdefgh");
  EXPECT_EQ(field_->text(), "abcde");
  EXPECT_EQ(field_->caretPosition(), 5) << "the caret stays at the end";
}

TEST_F(InputFieldTest, CaretMovesAndSelectionIsReplaced) {
  field_->ActivateInputField();
  Type("abc");
  // Moves the caret from 3 to 2, so the X goes in before the c.
  h.Tap(KeyCode::LeftArrow);
  h.Step(1);
  Type("X");
  EXPECT_EQ(field_->text(), "abXc");
  field_->MoveTextStart(false);
  // The argument says whether to extend the selection: the first call drops the anchor at 0, the
  // second moves only the caret. All four characters are then selected and give way to the typed
  // text.
  field_->MoveTextEnd(true);
  EXPECT_EQ(field_->selectionAnchor(), 0);
  Type("new");
  EXPECT_EQ(field_->text(), "new");
}

TEST_F(InputFieldTest, FocusEndsWhenClickingElsewhereOrHiding) {
  std::vector<std::string> ended;
  field_->onEndEdit = [&](const std::string& s) { ended.push_back(s); };
  test::PointerClick(h, {0, 0});
  Type("ab");
  // The field is 80 units high around the centre, so y 400 is well outside it.
  test::PointerClick(h, {0, 400});  // empty canvas
  EXPECT_FALSE(field_->isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"ab"}));
  field_->ActivateInputField();
  // Hiding ends the focus at once, without waiting for a frame, and reports the end of editing a
  // second time.
  field_->gameObject()->SetActive(false);
  EXPECT_FALSE(field_->isFocused());
  EXPECT_EQ(ended.size(), 2u);
  field_->gameObject()->SetActive(true);
  field_->interactable = false;
  // The object is visible again, so it is `interactable` alone that refuses the focus.
  field_->ActivateInputField();
  EXPECT_FALSE(field_->isFocused());
}

// ---------------------------------------------------------------- image fill

TEST(ImageFill, AmountIsClampedToZeroToOne) {
  test::Harness h;
  auto* img = h.world().CreateObject("Bar")->AddScript<eng::Image>();
  EXPECT_EQ(img->fillAmount(), 1.0f);
  // Pairs of input and expected amount. NAN needs care: comparisons with it are false, so a plain
  // clamp could let it through, and it has to become 0.
  const float cases[][2] = {{0.25f, 0.25f}, {1.5f, 1}, {-0.2f, 0}, {NAN, 0}, {INFINITY, 1}, {-INFINITY, 0}};
  for (const auto& c : cases) {
    img->SetFillAmount(c[0]);
    EXPECT_EQ(img->fillAmount(), c[1]) << c[0];
  }
}

// ---------------------------------------------------------------- scroll view

class ScrollTest : public UiTest {
 protected:
  // A viewport 200 units high with content 600 high. With the pivot at its top edge and y at 100,
  // half the viewport's height, the content starts with its top on the viewport's top; that is
  // offset 0.
  void SetUp() override {
    UiTest::SetUp();
    auto* o = h.world().CreateObject("List", canvas_);
    o->AddScript<eng::Image>()->size = {400, 200};
    content_ = h.world().CreateObject("Content", o);
    body_ = content_->AddScript<eng::Image>();
    body_->size = {400, 600};
    body_->pivot = {0.5f, 1};  // hangs from the viewport's top edge
    content_->localPosition = {0, 100, 0};
    view_ = o->AddScript<eng::ScrollView>();
    view_->content = content_;
  }
  eng::ScrollView* view_ = nullptr;
  eng::GameObject* content_ = nullptr;
  eng::Image* body_ = nullptr;
};

TEST_F(ScrollTest, OffsetIsClampedToTheContent) {
  // Content size less viewport size: 400 - 400 across and 600 - 200 down.
  EXPECT_EQ(view_->maxOffset(), (Vec2{0, 400}));
  view_->SetContentOffset({50, 150});
  EXPECT_EQ(view_->contentOffset(), (Vec2{0, 150})) << "not scrollable sideways";
  // A larger offset moves the content up: 100 at rest plus 150.
  EXPECT_EQ(content_->localPosition.y, 250);
  view_->SetContentOffset({0, 900});
  EXPECT_EQ(view_->contentOffset().y, 400);
  view_->SetContentOffset({0, -5});
  EXPECT_EQ(view_->contentOffset().y, 0);
  // The normalized position runs the other way from the offset: 1 is the top, 0 the bottom.
  EXPECT_EQ(view_->verticalNormalizedPosition(), 1);
  view_->SetVerticalNormalizedPosition(0);
  EXPECT_EQ(view_->contentOffset().y, 400);
  body_->size = {400, 100};  // content shrinks below the viewport: nothing to scroll
  // The size was changed behind the view's back, and the frame brings the old offset of 400 back
  // into range.
  h.Step(1);
  EXPECT_EQ(view_->contentOffset().y, 0);
  EXPECT_EQ(content_->localPosition.y, 100);
}

TEST_F(ScrollTest, WheelAndDragScroll) {
  h.PointerAt(test::CanvasToPixels(h, {0, 0}));
  // A negative wheel step scrolls down, which raises the offset.
  eng::EventSystem::Ensure(h.world()).AddWheel({0, -2});  // two steps down
  h.Step(1);
  EXPECT_EQ(view_->contentOffset().y, 2 * view_->scrollSensitivity);
  // Ten steps up after two down would go past the top, so the offset stops at 0.
  eng::EventSystem::Ensure(h.world()).AddWheel({0, 10});
  h.Step(1);
  EXPECT_EQ(view_->contentOffset().y, 0);
  // Drag the content up by 90 units.
  Press({0, -50});
  // The drag is split over two frames, 50 and then 40 units. Together they must give the full 90,
  // so no movement may be lost at the start of the drag or between frames.
  h.PointerAt(test::CanvasToPixels(h, {0, 0}));
  h.Step(1);
  h.PointerAt(test::CanvasToPixels(h, {0, 40}));
  h.Step(1);
  Release({0, 40});
  EXPECT_NEAR(view_->contentOffset().y, 90, 0.01f);
  // The wheel outside the view does nothing.
  h.PointerAt(test::CanvasToPixels(h, {700, 0}));
  // Over the view, a step up would lower the offset from 90; x 700 is far beyond its half width of
  // 200.
  eng::EventSystem::Ensure(h.world()).AddWheel({0, 1});
  h.Step(1);
  EXPECT_NEAR(view_->contentOffset().y, 90, 0.01f);
}

TEST_F(ScrollTest, DraggingOverAButtonScrollsWithoutClicking) {
  // The content's origin is at y 100, so the local -150 puts the row at -50.
  AddButton("Row", {0, -150}, 3, content_);  // canvas y -50 at rest
  Press({0, -50});
  h.PointerAt(test::CanvasToPixels(h, {0, 30}));
  h.Step(1);
  // The row has moved along with the content by the same 80 units, so the release is still over
  // it. It is the drag, not the distance from the button, that has to cancel the click.
  Release({0, 30});
  EXPECT_TRUE(clicks_.empty());
  EXPECT_GT(view_->contentOffset().y, 0);
  // A plain tap on the row still clicks it; a part scrolled out of view cannot be clicked.
  view_->SetContentOffset({0, 0});
  test::PointerClick(h, {0, -50});
  EXPECT_EQ(clicks_, (std::vector<int>{3}));
  view_->SetContentOffset({0, 160});  // the row now spans y 60..160; the view ends at 100
  // The row's centre is now at 100 + 160 - 150 = 110, so y 130 is on the row but above the
  // viewport's top edge; y 80 is on the row and in view.
  test::PointerClick(h, {0, 130});
  EXPECT_EQ(clicks_.size(), 1u) << "clipped by the viewport";
  test::PointerClick(h, {0, 80});
  EXPECT_EQ(clicks_.size(), 2u);
}

}  // namespace
