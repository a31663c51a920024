// Draws a character's animation pictures from its skeleton, palette and pose recipes into one
// atlas per skin, and a contact sheet of its animation for review.
//
//   posegen --palette content/art/palette.json --fonts DIR --out build/resources
//           --sheet build/contact --poses content/fighters/common_poses.json
//           --anim content/anim/Character/0.Brask/brask.anim content/fighters/brask
//
// Writes <out>/<folder>/<atlas>.png/.json for every atlas the character's palette lists (the
// sprites "ani_<n>", one per pose number, pivot at the feet, trimmed), and into the sheet folder
// <character>.png (every sequence and frame of the animation source with its attack boxes) and
// <character>_joints.json (each picture's joints in units from the feet, for the hit-box checks).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "atlas_builder.h"
#include "canvas.h"
#include "engine/file_io.h"
#include "fight/anim/anim_source.h"
#include "fight/anim/frame_ani.h"
#include "palette.h"
#include "pose_rig.h"
#include "shape_painter.h"

namespace {

using nlohmann::json;
using artgen::RecipeError;
namespace fs = std::filesystem;

// Parses with exceptions turned off, so malformed text comes back as a discarded value and is
// reported as a RecipeError that names the path, the same way as a file that does not open.
json ReadJson(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw RecipeError("cannot read " + path.string());
  json doc = json::parse(in, nullptr, false);
  if (doc.is_discarded()) throw RecipeError(path.string() + ": not valid JSON");
  return doc;
}

// The number becomes the sprite name in the atlas and the key by which an animation cell finds its
// figure; the name is only used in error messages.
struct NamedPose {
  int number = 0;
  std::string name;
  artgen::Pose pose;
};

// The common poses with the character's own laid over them: an entry of a known name changes
// only the fields it gives; "like" starts a pose from another one.
std::vector<NamedPose> ResolvePoses(const json& common, const json& own) {
  json all = common.value("poses", json::object());
  const json ownPoses = own.value("poses", json::object());
  for (const auto& [name, p] : ownPoses.items()) {
    if (!p.is_object()) throw RecipeError("pose '" + name + "' is not an object");
    // The merge goes one level deep: an array such as an arm's angles is replaced whole, not joint
    // by joint.
    if (all.contains(name))
      for (const auto& [k, v] : p.items()) all[name][k] = v;
    else
      all[name] = p;
  }
  // Follows "like" through the merged table, so a character's change to a common pose also reaches
  // the poses built on it. A std::function is used because the lambda calls itself.
  std::function<json(const std::string&, int)> flat = [&](const std::string& name, int depth) -> json {
    // A circle never ends by itself, so the depth limit stops it. A chain of nine poses, depths 0
    // to 8, still passes; a tenth throws.
    if (depth > 8) throw RecipeError("pose '" + name + "': 'like' goes round in a circle");
    if (!all.contains(name)) throw RecipeError("no pose named '" + name + "'");
    json p = all[name];
    if (!p.contains("like")) return p;
    json base = flat(p["like"].get<std::string>(), depth + 1);
    for (const auto& [k, v] : p.items())
      if (k != "like") base[k] = v;
    // The number is never inherited, or a pose would clash with the one it starts from. With A {n
    // 5, lean 10} and B {like A, n 6, head 3}, B becomes {n 6, lean 10, head 3}; without its own
    // n, B gets null and is skipped below.
    base["n"] = p.contains("n") ? p["n"] : json();
    return base;
  };
  std::vector<NamedPose> out;
  std::map<int, std::string> numbers;
  for (const auto& [name, p] : all.items()) {
    json f = flat(name, 0);
    if (!f.contains("n") || !f["n"].is_number_integer()) continue;  // a base pose that draws no picture
    NamedPose np;
    np.number = f["n"].get<int>();
    np.name = name;
    try {
      np.pose = artgen::Pose::FromJson(f);
    } catch (const RecipeError& e) {
      throw RecipeError("pose '" + name + "': " + e.what());
    }
    if (np.number < 0 || np.number > 32767) throw RecipeError("pose '" + name + "': n is 0 to 32767");
    // emplace leaves an existing entry alone, so on a clash the iterator still holds the earlier
    // pose and the message can name both.
    if (auto [it, fresh] = numbers.emplace(np.number, name); !fresh)
      throw RecipeError("poses '" + it->second + "' and '" + name + "' share the number " + std::to_string(np.number));
    out.push_back(std::move(np));
  }
  // The table is walked in name order; sorting gives number order, and since numbers are unique
  // the result does not depend on the names.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
  return out;
}

// The base colours go in first and the skin's own second, so a skin lists only the roles it
// changes and keeps the rest.
artgen::RolePalette Roles(const artgen::Palette& shared, const json& base, const json& over) {
  artgen::RolePalette roles;
  for (const json* j : {&base, &over})
    for (const auto& [role, c] : j->items()) roles[role] = shared.Parse(c.get<std::string>());
  return roles;
}

// ---- the contact sheet, an RGBA picture composed by hand
struct Sheet {
  int w, h;
  std::vector<unsigned char> px;
  Sheet(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_ * 4) {}
  // Source-over blending on straight alpha. Pixels outside the sheet are dropped, so callers may
  // draw past its edges. Since a is above 0 here, oa is too and the division holds. Half-opaque
  // white over opaque black: da = 1, oa = 1, each channel becomes 0.5 and is stored as 128.
  void Over(int x, int y, float r, float g, float b, float a) {
    if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
    unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    float da = p[3] / 255.0f, oa = a + da * (1 - a);
    auto mix = [&](int i, float c) { p[i] = static_cast<unsigned char>(std::lround((c * a + p[i] / 255.0f * da * (1 - a)) / oa * 255)); };
    mix(0, r), mix(1, g), mix(2, b);
    p[3] = static_cast<unsigned char>(std::lround(oa * 255));
  }
  // x1 and y1 are excluded, and a rectangle whose ends are swapped or equal draws nothing.
  void Rect(int x0, int y0, int x1, int y1, artgen::Rgba c) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) Over(x, y, c.r, c.g, c.b, c.a);
  }
  void Frame(int x0, int y0, int x1, int y1, artgen::Rgba c, int t = 2) {
    Rect(x0, y0, x1, y0 + t, c), Rect(x0, y1 - t, x1, y1, c), Rect(x0, y0, x0 + t, y1, c), Rect(x1 - t, y0, x1, y1, c);
  }
  // Straight-alpha pixels, shrunk by a whole factor.
  void Blit(const std::vector<unsigned char>& src, int sw, int sh, int dx, int dy, int shrink) {
    // Whole division leaves out a remainder at the right and bottom: a width of 101 shrunk by 2
    // gives 50 columns.
    for (int y = 0; y < sh / shrink; ++y)
      for (int x = 0; x < sw / shrink; ++x) {
        float acc[4] = {0, 0, 0, 0};
        for (int j = 0; j < shrink; ++j)
          for (int i = 0; i < shrink; ++i) {
            const unsigned char* s = &src[(static_cast<size_t>(y * shrink + j) * sw + x * shrink + i) * 4];
            float a = s[3] / 255.0f;
            // Colours are weighted by alpha so that clear pixels do not tint the edges. A 2 x 2
            // block with one opaque red pixel and three clear ones sums to red 1 and alpha 1, and
            // is drawn as pure red at alpha 1 / 4.
            for (int c = 0; c < 3; ++c) acc[c] += s[c] / 255.0f * a;
            acc[3] += a;
          }
        if (acc[3] <= 0) continue;
        Over(dx + x, dy + y, acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], acc[3] / (shrink * shrink));
      }
  }
};

// Draws the text on a small canvas of its own and blends that onto the sheet, with (x, y) as the
// centre of the text. The canvas allows one full size of width per byte: six characters at size 12
// get 80 x 24 pixels.
void Label(Sheet& sheet, artgen::ShapePainter& painter, const std::string& text, int x, int y, int size, const char* color) {
  artgen::Canvas c(static_cast<int>(text.size()) * size + 8, size * 2);
  painter.Draw(c, json{{"type", "text"}, {"text", text}, {"size", size}, {"fill", color}, {"cx", c.width() / 2.0f},
                       {"cy", c.height() / 2.0f}});
  auto rgba = c.ToRgba8();
  for (int j = 0; j < c.height(); ++j)
    for (int i = 0; i < c.width(); ++i) {
      const unsigned char* s = &rgba[(static_cast<size_t>(j) * c.width() + i) * 4];
      sheet.Over(x + i - c.width() / 2, y + j - c.height() / 2, s[0] / 255.0f, s[1] / 255.0f, s[2] / 255.0f, s[3] / 255.0f);
    }
}

// Picks the sequence names out of the source text itself. A line such as seq 12 "Walk: slow" #
// note gives 12 the name Walk: slow; a repeated number keeps the last name.
std::map<int, std::string> SequenceNames(const std::string& text) {
  std::map<int, std::string> names;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string k, name;
    int n = 0;
    if (words >> k && k == "seq" && words >> n) {
      std::getline(words, name);
      if (auto hash = name.find('#'); hash != std::string::npos) name.resize(hash);
      // For a name with nothing but blanks and quotes the search finds nothing, and the erase
      // empties the string; the next line then works on an empty string without harm.
      name.erase(0, name.find_first_not_of(" \t\""));
      name.erase(name.find_last_not_of(" \t\"\r") + 1);
      names[n] = name;
    }
  }
  return names;
}

void WriteSheet(const fs::path& file, const std::string& animPath, const std::map<int, artgen::Figure>& figures,
                artgen::ShapePainter& painter, float ppu) {
  std::string error;
  auto text = eng::ReadFile(animPath, &error);
  if (!text) throw RecipeError(animPath + ": " + error);
  fight::AnimSourceResult anim = fight::CompileAnimSource(*text, animPath);
  if (!anim.ok()) throw RecipeError(anim.errors.front());
  auto names = SequenceNames(*text);

  const int shrink = 2;
  // The farthest reach of any figure to each side of its origin and above it. Cells sized from
  // these fit each figure with its feet on one shared line, before the cell's own offset is
  // applied.
  int left = 0, right = 0, up = 0;
  for (const auto& [n, f] : figures)
    left = std::max(left, f.originX), right = std::max(right, f.w - f.originX), up = std::max(up, f.originY);
  // With left 60, right 80 and up 200, a cell is 70 + 16 = 86 wide and 100 + 44 = 144 high; the
  // extra height holds the gap above the figure and the tag below its feet.
  const int cellW = (left + right) / shrink + 16, cellH = up / shrink + 44, labelW = 190;
  const int cells = anim.ani.cellCount;
  std::vector<int> rows;
  // A sprite of -1 ends a sequence, so one that starts with it is empty and gets no row.
  for (int s = 0; s < anim.ani.seqCount; ++s)
    if (anim.ani.Cell(s, 0).sprite != -1) rows.push_back(s);
  // Pages of a few sequences each, so a page reads at a glance.
  const size_t perPage = 6;
  const float u = ppu / shrink;  // sheet pixels per unit
  // Thirteen rows make pages of 6, 6 and 1; with no rows no page is written.
  for (size_t page = 0; page * perPage < rows.size(); ++page) {
  const size_t pageRows = std::min(perPage, rows.size() - page * perPage);
  Sheet sheet(labelW + cells * cellW, static_cast<int>(pageRows) * cellH + 8);
  sheet.Rect(0, 0, sheet.w, sheet.h, {0.16f, 0.19f, 0.25f, 1});
  for (size_t r = 0; r < pageRows; ++r) {
    const int s = rows[page * perPage + r];
    const int top = static_cast<int>(r) * cellH + 4;
    // The number large, the name under it: long names wrap at ':' so nothing is cut off.
    Label(sheet, painter, std::to_string(s), labelW / 2, top + cellH / 2 - 26, 26, "gold");
    // The lookup adds an empty name for a sequence the text did not name, which is why the map is
    // not const.
    std::string name = names[s], rest;
    if (auto colon = name.find(": "); colon != std::string::npos) rest = name.substr(colon + 2), name.resize(colon);
    Label(sheet, painter, name, labelW / 2, top + cellH / 2 + 6, 15, "white");
    if (!rest.empty()) Label(sheet, painter, rest, labelW / 2, top + cellH / 2 + 28, 15, "white");
    for (int c = 0; c < cells; ++c) {
      const fight::AniCell& cell = anim.ani.Cell(s, c);
      if (cell.sprite == -1) break;
      // (gx, gy) is where the feet stand in this cell; the body box, the figure and the attack box
      // are all placed from it.
      const int x0 = labelW + c * cellW, gx = x0 + 8 + left / shrink, gy = top + up / shrink + 6;
      sheet.Rect(x0 + 2, top, x0 + cellW - 2, top + cellH - 4, {0.24f, 0.28f, 0.36f, 1});
      sheet.Rect(x0 + 4, gy, x0 + cellW - 4, gy + 1, {0.55f, 0.6f, 0.7f, 1});
      // The body box the enemies aim at: 40 x 70 around the feet.
      sheet.Frame(gx - static_cast<int>(20 * u), gy - static_cast<int>(70 * u), gx + static_cast<int>(20 * u), gy,
                  {0.4f, 0.9f, 0.5f, 0.35f}, 1);
      auto it = figures.find(cell.sprite);
      // The stored duration is one less than the ticks shown, so 0 reads as 1t.
      std::string tag = "f" + std::to_string(c) + "  " + std::to_string(cell.duration + 1) + "t";
      if (cell.sprite == fight::FrameAni::kHoldSprite) tag += " hold";
      if (it != figures.end()) {
        // The figure's origin lands on the feet, then the cell's offset moves it: a positive x
        // shifts it left, a positive y up.
        const artgen::Figure& f = it->second;
        sheet.Blit(f.rgba, f.w, f.h, gx - f.originX / shrink - static_cast<int>(cell.x * u),
                   gy - f.originY / shrink - static_cast<int>(cell.y * u), shrink);
      } else if (cell.sprite >= 0) {
        // Pose numbers start at 0, so a negative sprite is not a picture that was forgotten and
        // gets no such tag.
        tag += " MISSING";
      }
      const fight::ColRecord& box = anim.col.Box(s, c);
      if (box.attack != 0) {
        // Stored heights are negative above the feet: y = feet - Y.
        int bx0 = gx + static_cast<int>(box.x1 * u), bx1 = gx + static_cast<int>(box.x2 * u);
        // y2 is the upper edge. At 2 sheet pixels per unit, y1 = -20 and y2 = -60 fill the rows
        // from gy - 120 to gy - 40.
        int by0 = gy - static_cast<int>(-box.y2 * u), by1 = gy - static_cast<int>(-box.y1 * u);
        sheet.Rect(bx0, by0, bx1, by1, {1, 0.2f, 0.2f, 0.28f});
        sheet.Frame(bx0, by0, bx1, by1, {1, 0.25f, 0.2f, 1});
        tag += "  A" + std::to_string(box.attack);
      }
      Label(sheet, painter, tag, x0 + cellW / 2, top + cellH - 18, 12, it == figures.end() && cell.sprite >= 0 ? "red" : "cloud");
    }
  }
  std::string why;
  const fs::path out = file.parent_path() / (file.stem().string() + "_" + std::to_string(page + 1) + ".png");
  if (!eng::WriteFileAtomic(out, artgen::EncodePng(sheet.px, sheet.w, sheet.h), &why))
    throw RecipeError("cannot write " + out.string() + ": " + why);
  }
}

void Build(const fs::path& dir, const fs::path& commonPath, const std::string& animPath, const artgen::Palette& shared,
           const std::string& fonts, const fs::path& out, const fs::path& sheetDir) {
  const std::string character = dir.filename().string();
  const json skJson = ReadJson(dir / "skeleton.json");
  const artgen::Skeleton sk = artgen::Skeleton::FromJson(skJson);
  const float ppu = skJson.value("pixelsPerUnit", 4.0f);
  const std::string folder = skJson.value("folder", std::string("Fighters"));
  const std::string prefix = skJson.value("prefix", std::string("ani_"));
  const json colors = ReadJson(dir / "palette.json");
  const std::vector<NamedPose> poses = ResolvePoses(ReadJson(commonPath), ReadJson(dir / "poses.json"));
  if (!colors.contains("atlases") || !colors["atlases"].is_array() || colors["atlases"].empty())
    throw RecipeError(character + ": palette.json needs \"atlases\"");

  // Each atlas is one skin: the same poses in other colours, drawn side by side.
  const json& atlases = colors["atlases"];
  // Declared after the skeleton and poses that the jobs use by reference, so it is destroyed
  // before them. A future from std::async waits for its thread in its destructor, which keeps
  // those references valid even when an exception leaves this function.
  std::vector<std::future<std::map<int, artgen::Figure>>> jobs;
  for (const auto& a : atlases) {
    artgen::RolePalette roles = Roles(shared, colors.at("colors"), a.value("colors", json::object()));
    // The roles are copied into the job because the local variable ends with this turn of the
    // loop.
    jobs.push_back(std::async(std::launch::async, [&sk, &poses, roles, ppu] {
      std::map<int, artgen::Figure> figs;
      for (const NamedPose& p : poses) {
        try {
          figs[p.number] = artgen::DrawFigure(sk, p.pose, roles, ppu);
        } catch (const RecipeError& e) {
          throw RecipeError("pose '" + p.name + "': " + e.what());
        }
      }
      return figs;
    }));
  }
  std::map<int, artgen::Figure> first;
  for (size_t i = 0; i < jobs.size(); ++i) {
    // An exception thrown in a job is rethrown here. Collecting in list order keeps job i paired
    // with atlas i, whichever finishes first.
    std::map<int, artgen::Figure> figs = jobs[i].get();
    const std::string name = atlases[i].at("name").get<std::string>();
    artgen::AtlasBuilder builder(2, ppu);
    for (auto& [n, f] : figs) {
      artgen::DrawnSprite s;
      s.name = prefix + std::to_string(n);
      s.w = f.w;
      s.h = f.h;
      // Copied rather than moved, because the first skin's figures are still needed for the sheet.
      s.rgba = f.rgba;
      s.pivotX = static_cast<float>(f.originX) / static_cast<float>(f.w);
      // The pivot is a fraction measured from the bottom while originY counts from the top: height
      // 200 and originY 190 give 0.05.
      s.pivotY = static_cast<float>(f.h - f.originY) / static_cast<float>(f.h);
      builder.Add(std::move(s));
    }
    builder.Write(out / folder, name);
    // The skins share their poses, so the first one stands for all in the sheet and the joints
    // file.
    if (i == 0) first = std::move(figs);
  }

  std::error_code ec;
  fs::create_directories(sheetDir, ec);
  artgen::ShapePainter painter(shared, fonts);
  WriteSheet(sheetDir / (character + ".png"), animPath, first, painter, ppu);
  // The ordered type keeps insertion order, so the sprites stay in number order, with 2 before 10,
  // where a plain object would sort them as text. Coordinates are rounded to a tenth: 12.34
  // becomes 12.3.
  nlohmann::ordered_json joints = nlohmann::ordered_json::object();
  for (const auto& [n, f] : first)
    for (const auto& [name, v] : f.joints)
      joints[prefix + std::to_string(n)][name] = {std::round(double{v.x} * 10) / 10, std::round(double{v.y} * 10) / 10};
  std::string why;
  if (!eng::WriteFileAtomic(sheetDir / (character + "_joints.json"), joints.dump() + "\n", &why))
    throw RecipeError("cannot write the joints: " + why);
}

}  // namespace

// Returns 0 on success, 1 when starting SDL or building fails, and 2 for a wrong command line.
int main(int argc, char** argv) {
  std::string palettePath, fonts = "/usr/share/fonts/truetype/dejavu", out, sheet, common, anim;
  std::vector<std::string> characters;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    std::string* slot = a == "--palette" ? &palettePath
                        : a == "--fonts" ? &fonts
                        : a == "--out"   ? &out
                        : a == "--sheet" ? &sheet
                        : a == "--poses" ? &common
                        : a == "--anim"  ? &anim
                                         : nullptr;
    // An option that comes last has no value and, like an unknown option, is counted as a
    // character folder.
    if (slot && i + 1 < argc)
      *slot = argv[++i];
    else
      characters.push_back(a);
  }
  if (out.empty() || sheet.empty() || common.empty() || anim.empty() || characters.size() != 1) {
    std::fprintf(stderr,
                 "usage: posegen --palette FILE [--fonts DIR] --out DIR --sheet DIR --poses COMMON.json --anim "
                 "SOURCE.anim CHARACTER_DIR\n");
    return 2;
  }
  // SDL_Init(0) starts no subsystem, so no display is needed. IMG_Init returns the formats it has
  // ready, hence the test of the PNG bit.
  if (SDL_Init(0) != 0 || TTF_Init() != 0 || (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
    std::fprintf(stderr, "posegen: cannot start SDL: %s\n", SDL_GetError());
    return 1;
  }
  int rc = 0;
  try {
    artgen::Palette palette;
    if (!palettePath.empty()) palette.Load(ReadJson(palettePath));
    Build(characters[0], common, anim, palette, fonts, out, sheet);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "posegen: %s: %s\n", characters[0].c_str(), e.what());
    rc = 1;
  }
  // Reached after success and failure alike. The palette and the painter live inside the try block
  // and the build, so they are gone before the libraries close.
  IMG_Quit();
  TTF_Quit();
  SDL_Quit();
  return rc;
}
