// Every screen as a player sees it: the buttons and labels in view stay out of the advertisement
// banner's corner, no two of them overlap (a label on its own button is fine), and no label runs
// out of its box. The screens are reached the way a player reaches them, with clicks by name and
// keys. With BRAWLER_SCREENSHOTS naming a folder, each screen is also written there as a PNG.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/global.h"
#include "core/msg_box.h"
#include "core/scene_names.h"
#include "core/ui_kit.h"
#include "engine/prefs.h"
#include "engine/render/fonts.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "frontend/coindrop/game_controller.h"
#include "frontend/race/race_bg.h"
#include "frontend/scenes.h"
#include "frontend/title/title_manager.h"
#include "harness/harness.h"
#include "harness/ui_harness.h"

namespace {

using frontend::TitleManager;

// A button, a label's ink or a picture on a button, in canvas units.
struct Piece {
  std::string name;
  eng::Rect rect;
  // Lets Below tell a label or icon from the button that carries it; such a pair is not compared.
  eng::GameObject* object;
  bool label;
  // Zero for buttons and pictures, which have no width check, and 1e9 for a wrapping label, which
  // breaks its lines instead of running out sideways.
  float boxWidth;  // a label's own box
};

// Closer than `gap` counts as overlapping (pieces that touch read as one).
bool Overlap(const eng::Rect& a, const eng::Rect& b, float gap = 0) {
  constexpr float kSlack = 0.5f;  // rounding
  // With a gap of 8 the margin is 7.5, so pieces 7 units apart count as overlapping and pieces 7.5
  // apart do not. With a gap of 0 it is -0.5, so rectangles may touch, or intrude by half a unit,
  // and still pass.
  const float m = gap - kSlack;
  return a.x + a.w + m > b.x && b.x + b.w + m > a.x && a.y + a.h + m > b.y && b.y + b.h + m > a.y;
}

// The canvas is centred on the origin, so x runs from -960 to 960 and y from -540 to 540. A piece
// partly inside counts as on screen; one that merely touches the edge does not.
bool OnScreen(const eng::Rect& r) { return Overlap(r, {-960, -540, 1920, 1080}); }

// Where a label's glyphs are, as the label draws them.
eng::Rect InkRect(const eng::Text& t) {
  const eng::FontFace face = t.bold ? eng::FontFace::Bold : eng::FontFace::Regular;
  // Measure takes a whole pixel size, so the font size is rounded and unit scales the result back:
  // 20.4 is measured at 20 and multiplied by 1.02. The minimum of 1 keeps a tiny size from
  // dividing by zero.
  const int px = std::max(1, static_cast<int>(std::lround(t.fontSize)));
  const float unit = t.fontSize / static_cast<float>(px);
  float w = 0, h = 0;
  size_t start = 0;
  // The <= makes a text that ends in a newline count its last, empty line: with one letter and a
  // newline the size is 2, and a second pass starts at 2.
  while (start <= t.text.size()) {
    size_t end = t.text.find('\n', start);
    if (end == std::string::npos) end = t.text.size();
    int lw = 0, lh = 0;
    eng::Fonts::Measure(face, px, std::string_view(t.text).substr(start, end - start), &lw, &lh);
    float lineW = static_cast<float>(lw) * unit, lineH = static_cast<float>(std::max(lh, px)) * unit;
    if (t.wrap && lineW > t.size.x) {
      lineH *= std::ceil(lineW / t.size.x);
      lineW = t.size.x;
    }
    w = std::max(w, lineW);
    h += lineH;
    start = end + 1;
  }
  const eng::Rect box = t.CanvasRect();
  const float x = t.alignment == eng::TextAlign::Left     ? box.x
                  : t.alignment == eng::TextAlign::Center ? box.x + (box.w - w) / 2
                                                          : box.x + box.w - w;
  // y grows upwards and a rectangle starts at its lower edge, so top-aligned ink begins at the top
  // of the box minus the ink height.
  const float y = t.verticalAlignment == eng::VerticalAlign::Middle ? box.y + (box.h - h) / 2
                  : t.verticalAlignment == eng::VerticalAlign::Top  ? box.y + box.h - h
                                                                    : box.y;
  return {x, y, w, h};
}

bool HasButtonAbove(eng::GameObject* o) {
  // The walk starts at the object itself, which is why Pieces passes a picture's parent when it
  // asks about the objects above.
  for (eng::GameObject* p = o; p; p = p->parent())
    if (p->GetScript<eng::Button>()) return true;
  return false;
}

// The shown pieces under root that lie on screen.
std::vector<Piece> Pieces(eng::GameObject* root) {
  std::vector<Piece> out;
  std::vector<eng::GameObject*> stack{root};
  while (!stack.empty()) {
    eng::GameObject* o = stack.back();
    stack.pop_back();
    // An inactive object is dropped before its children are stacked, so nothing below it is
    // collected.
    if (!o->activeInHierarchy()) continue;
    for (eng::GameObject* c : o->children()) stack.push_back(c);
    // An object gives at most one piece, and the button is tried first, so an image on the
    // button's own object is not listed again as a picture. A button without a graphic falls
    // through to the label and picture cases.
    if (auto* b = o->GetScript<eng::Button>(); b && b->IsShown() && b->graphic()) {
      out.push_back({o->name, b->graphic()->CanvasRect(), o, false, 0});
    } else if (auto* t = o->GetScript<eng::Text>(); t && t->enabled() && !t->text.empty() && t->color().a > 0) {
      out.push_back({o->name, InkRect(*t), o, true, t->wrap ? 1e9f : t->size.x});
    } else if (auto* img = o->GetScript<eng::Image>();
               img && img->enabled() && img->color().a > 0 && o->parent() && HasButtonAbove(o->parent())) {
      out.push_back({o->name, img->CanvasRect(), o, false, 0});  // an icon or mark on a button
    }
  }
  // Filtering waits until the walk is over, because a parent off screen can still have children on
  // it.
  std::erase_if(out, [](const Piece& p) { return !OnScreen(p.rect); });
  return out;
}

bool Below(const eng::GameObject* a, const eng::GameObject* b) {
  // An object counts as below itself, at any depth of nesting. Two labels on one button are
  // siblings, so they are still compared with each other.
  for (const eng::GameObject* p = a; p; p = p->parent())
    if (p == b) return true;
  return false;
}

// Overlaps meant by the screen: the sold-out stamp lies over its shop entry's caption.
bool Intended(const Piece& a, const Piece& b) {
  auto stamp = [](const Piece& p) { return p.name.ends_with("SoldOut"); };
  return stamp(a) || stamp(b);
}

constexpr float kGap = 8;  // canvas units between two pieces

void ExpectLaidOut(const std::vector<Piece>& pieces, const std::string& screen) {
  SCOPED_TRACE(screen);
  // Without this a wrong root or an unopened panel would pass, as the loop would have nothing to
  // check.
  EXPECT_FALSE(pieces.empty());
  for (size_t i = 0; i < pieces.size(); ++i) {
    const Piece& a = pieces[i];
    // No gap is asked for here, so a piece may stand right against the banner; between two pieces
    // kGap applies.
    EXPECT_FALSE(Overlap(a.rect, core::kBannerRect)) << a.name << " lies under the banner";
    if (a.label) {
      EXPECT_LE(a.rect.w, a.boxWidth + 1) << a.name << " runs out of its box";
    }
    for (size_t j = i + 1; j < pieces.size(); ++j) {
      const Piece& b = pieces[j];
      if (Below(a.object, b.object) || Below(b.object, a.object) || Intended(a, b)) continue;
      EXPECT_FALSE(Overlap(a.rect, b.rect, kGap)) << a.name << " overlaps or touches " << b.name;
    }
  }
}

class ScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The store goes in before the harness is built, and TearDown destroys the harness before
    // taking it out, so the world keeps one store for its whole life.
    eng::Prefs::SetShared(std::make_shared<eng::Prefs>());  // in memory
    h_ = std::make_unique<test::Harness>();
    frontend::RegisterGameScenes(h().world());
    if (const char* dir = std::getenv("BRAWLER_SCREENSHOTS")) {
      shots_ = dir;
      out_ = eng::OffscreenRenderer::Create(1280, 720);
      // Without a renderer the layout checks run as usual and no pictures are written.
      if (out_) h().world().SetService<eng::Renderer>(out_);
    }
  }
  void TearDown() override {
    h_.reset();
    eng::Prefs::SetShared(nullptr);
  }
  test::Harness& h() { return *h_; }
  static core::Global& G() { return *core::Global::Instance(); }
  bool Shown(const char* name) {
    eng::GameObject* o = h().Find(name);
    return o && o->activeInHierarchy();
  }
  eng::GameObject* Canvas() {
    // Canvases of the persistent scene are skipped, so the first one belonging to the loaded scene
    // is used. Check relies on finding one when it is given no root.
    for (eng::Canvas* c : h().world().FindScripts<eng::Canvas>())
      if (c->gameObject()->sceneId() != eng::kPersistentScene) return c->gameObject();
    return nullptr;
  }
  void Check(const std::string& screen, eng::GameObject* root = nullptr) {
    h().Step(1);
    // A popup is passed as root so that it is not compared with the screen it covers; the picture
    // still shows the whole world.
    ExpectLaidOut(Pieces(root ? root : Canvas()), screen);
    if (out_) {
      eng::SceneRenderer scene;
      scene.RenderFrame(h().world(), *out_);
      std::filesystem::create_directories(shots_);
      EXPECT_TRUE(out_->SaveScreenshot((shots_ / (screen + ".png")).string()));
    }
  }
  void Key(eng::KeyCode k) {
    h().Tap(k);
    h().Step(1);
  }
  // The title, through its intro, with the banner up.
  void OpenTitleMenu() {
    h().world().LoadScene(core::kTitleScene);
    ASSERT_TRUE(h().RunUntil([&] { return Shown("AnyKeyText"); }, 600));
    Key(eng::KeyCode::Space);
    h().Step(2);
    ASSERT_TRUE(Shown("AdBanner"));
  }
  // The condition has to be false in the scene being left, since RunUntil stops once it holds. The
  // return type is void because ASSERT macros return without a value.
  void Go(const char* scene, const std::function<bool()>& arrived) {
    G().InitNextScene(scene);
    ASSERT_TRUE(h().RunUntil(arrived, 1200)) << scene;
    h().Step(2);
  }

 private:
  std::unique_ptr<test::Harness> h_;
  std::filesystem::path shots_;
  std::shared_ptr<eng::OffscreenRenderer> out_;
};

TEST_F(ScreensTest, TitleScreensKeepClearOfTheBannerAndEachOther) {
  OpenTitleMenu();
  Key(eng::KeyCode::DownArrow);  // the selection shows in the picture
  Check("title_menu");
  for (const char* panel : {"MiniGameButton", "OptionButton", "CharacterButton", "ShopButton"}) {
    ASSERT_TRUE(test::ClickButton(h(), panel));
    Check(std::string("title_") + panel);
    // Closing each panel with its own back button lets the next one open from the menu. A name
    // added to the loop needs a branch here, or it gets the shop's button.
    ASSERT_TRUE(test::ClickButton(h(), std::string(panel) == "MiniGameButton" ? "MiniGameBackButton"
                                       : std::string(panel) == "OptionButton"  ? "OptionBackButton"
                                       : std::string(panel) == "CharacterButton" ? "CharacterBackButton"
                                                                                 : "ShopBackButton"));
  }
  ASSERT_TRUE(test::ClickButton(h(), "CharacterButton"));
  ASSERT_TRUE(test::ClickButton(h(), "MenuCharacterShow_0"));
  Check("title_skins", h().Find("CharSkinSelectPopup_0"));
  EXPECT_FALSE(test::LabelText(h(), "CharSkinSelectTitle_0").empty()) << "the popup's header names it";
  ASSERT_TRUE(test::ClickButton(h(), "MenuCharacterClose"));
  ASSERT_TRUE(test::ClickButton(h(), "CharacterBackButton"));

  ASSERT_TRUE(test::ClickButton(h(), "ArcadeButton"));
  // The clicks on a selection wait for this flag, here and again after a fighter has been picked.
  ASSERT_TRUE(h().RunUntil([] { return TitleManager::Instance()->m_bSelectFlag; }, 300));
  Check("title_character_select");
  ASSERT_TRUE(test::ClickButton(h(), "SelectCharacter_0"));
  ASSERT_TRUE(h().RunUntil([] { return TitleManager::Instance()->m_bSelectFlag; }, 300));
  h().Step(70);  // the marker settles into its bob
  Check("title_area_select");
}

TEST_F(ScreensTest, TheCharacterButtonWearsTheStatBadgeAndTheShopSaysWhatItGives) {
  OpenTitleMenu();
  eng::GameObject* badge = h().Find("RedPoint");
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->parent(), test::FindButton(h(), "CharacterButton")->gameObject());
  EXPECT_EQ(badge->GetScript<eng::Image>()->color().a, 0) << "no points to spend";
  G().AddStatPoint(0, 0);
  h().Step(1);
  EXPECT_EQ(badge->GetScript<eng::Image>()->color().a, 1);
  // The free entry grants ten diamonds and says so.
  EXPECT_EQ(test::LabelText(h(), "BuyItem_0_0Caption").rfind("FREE 10 DIA", 0), 0u);
}

TEST_F(ScreensTest, TheAreaMarkerBobsOverItsOwnAreaButton) {
  OpenTitleMenu();
  ASSERT_TRUE(test::ClickButton(h(), "ArcadeButton"));
  ASSERT_TRUE(h().RunUntil([] { return TitleManager::Instance()->m_bSelectFlag; }, 300));
  ASSERT_TRUE(test::ClickButton(h(), "SelectCharacter_0"));
  ASSERT_TRUE(h().RunUntil([] { return TitleManager::Instance()->m_bSelectFlag; }, 300));
  ASSERT_TRUE(test::ClickButton(h(), "Area0Button"));
  EXPECT_EQ(G().m_iSelectArea, 0);
  // The steps add up, so the pin is looked at 1, 21 and 66 frames after the click, at different
  // moments of its bob.
  for (int frames : {1, 20, 45}) {
    h().Step(frames);
    const eng::Rect pin = h().Find("WorldMapPoint_0")->GetScript<eng::Image>()->CanvasRect();
    const eng::Rect button = test::FindButton(h(), "Area0Button")->graphic()->CanvasRect();
    const float pinX = pin.x + pin.w / 2, buttonX = button.x + button.w / 2;
    EXPECT_NEAR(pinX, buttonX, 1) << "the selected area's pin stands over its own button";
    EXPECT_GT(pin.y, button.y + button.h - 1) << "and above it, not on it";
  }
  // The other markers stay at rest over theirs, white.
  const eng::Image* other = h().Find("WorldMapPoint_1")->GetScript<eng::Image>();
  EXPECT_NEAR(other->CanvasRect().x + other->CanvasRect().w / 2,
              test::FindButton(h(), "Area1Button")->graphic()->CanvasRect().x + 210, 1);
  EXPECT_EQ(other->color().g, 1);
}

TEST_F(ScreensTest, MiniGamesReachedFromTheTitleKeepClearOfTheBanner) {
  OpenTitleMenu();
  // Adding the difference sets the balance to exactly 1250 whatever it was, a value large enough
  // to show the thousands separator.
  G().AddCoin(1250 - G().GetCoin());
  Go(core::kRaceScene, [&] { return !h().world().FindScripts<RaceBg>().empty(); });
  ASSERT_TRUE(Shown("AdBanner")) << "the banner stays up in the mini-games";
  Check("race");
  EXPECT_EQ(test::LabelText(h(), "CoinText"), "1,250");

  Go(core::kCoinDropScene, [] { return GameController::ins() != nullptr; });
  ASSERT_TRUE(h().RunUntil([] { return GameController::ins()->dropButton->IsInteractable(); }, 300));
  Check("coindrop");
  EXPECT_EQ(test::LabelText(h(), "CoinText"), "1,250");
  // The reward popup, over the board.
  GameController& gc = *GameController::ins();
  // The win is set up by hand, so the popup comes up without a drop; the win, its amount and the
  // collected index have to name the same slot.
  gc.slotWins[2] = 1;
  gc.RewardSlots[2].rewardAmount = 150;
  gc.CollectedRewardIndex = 2;
  gc.RewardResults();
  Check("coindrop_reward", gc.popupPanel.get());
}

TEST_F(ScreensTest, MessagePopupsKeepTheirPiecesApart) {
  OpenTitleMenu();
  core::MsgBox& box = *core::MsgBox::Instance();
  box.ShowMsg(core::Global::GetLocalizedString("UITexts", "progressreset"));
  Check("message", h().Find("MsgPanel"));
  // Each popup is closed before the next one opens, so that none is left showing behind it.
  box.OnClickYesButton();
  box.ShowQuestionPopup(core::Global::GetLocalizedString("UITexts", "quitunsaved"), core::MsgBox::kQuestionQuit);
  Check("question", h().Find("QuestionPopup"));
  box.OnClickQuestionCancelButton();
  box.ShowBuyPopup();
  Check("purchase", h().Find("BuyPopup"));
  box.OnClickCancelButton();
  box.ShowContinuePopup();
  ASSERT_FALSE(Shown("ContinueAdButton")) << "no fight takes the advertisement";
  Check("continue", h().Find("ContinuePopup"));
  box.OnClickContinueCancelButton();
  // In a fight it offers the advertisement too, in the same row.
  box.SetContinueAdHandler([] {});
  box.ShowContinuePopup();
  ASSERT_TRUE(Shown("ContinueAdButton"));
  Check("continue_ad", h().Find("ContinuePopup"));
  box.SetContinueAdHandler(nullptr);
}

}  // namespace
