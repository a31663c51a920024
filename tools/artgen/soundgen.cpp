// Synthesises the game's sounds from the recipes in content/sound/ (see synth.h) into
// 16-bit mono WAV files at <out>/Sound/<folder>/<recipe name>.wav.
//
//   soundgen --out build/resources content/sound/click.json ...
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/wav.h"
#include "engine/file_io.h"
#include "palette.h"
#include "synth.h"

namespace {

using artgen::RecipeError;

// Throws on failure and leaves the reporting to main. The output is named after the recipe file's
// stem, so two recipes with the same stem and folder write to the same WAV.
void BuildSound(const std::string& path, const std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw RecipeError("cannot read it");
  // With exceptions off, bad syntax comes back as a discarded value, tested next.
  auto recipe = nlohmann::json::parse(in, nullptr, false);
  if (recipe.is_discarded() || !recipe.is_object()) throw RecipeError("not a JSON object");
  std::string folder = recipe.value("folder", std::string("Effect"));
  if (folder != "Effect" && folder != "BGM") throw RecipeError("folder is \"Effect\" or \"BGM\"");
  std::string name = std::filesystem::path(path).stem().string();
  artgen::Clip clip = artgen::RenderSound(recipe);
  // "gain" is the peak level the finished clip is scaled to, not a factor on its samples.
  auto pcm = artgen::ToPcm16(clip.samples, recipe.value("gain", 0.7f));
  auto dir = std::filesystem::path(out) / "Sound" / folder;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) throw RecipeError("cannot create " + dir.string() + ": " + ec.message());
  std::string why;
  if (!eng::WriteFileAtomic(dir / (name + ".wav"), eng::EncodeWavPcm16(pcm, clip.sampleRate, 1), &why))
    throw RecipeError("cannot write " + (dir / (name + ".wav")).string() + ": " + why);
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  std::vector<std::string> recipes;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // A trailing "--out" with no value is taken as a recipe name; if repeated, the last directory
    // wins.
    if (a == "--out" && i + 1 < argc)
      out = argv[++i];
    else
      recipes.push_back(a);
  }
  if (out.empty() || recipes.empty()) {
    std::fprintf(stderr, "usage: soundgen --out DIR recipe.json...\n");
    return 2;
  }
  // One failed recipe sets the exit code to 1, but the rest are still built.
  int rc = 0;
  for (const auto& r : recipes) {
    try {
      BuildSound(r, out);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "soundgen: %s: %s\n", r.c_str(), e.what());
      rc = 1;
    }
  }
  return rc;
}
