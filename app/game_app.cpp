/*
 * Turns the command line into an Options value and plays one run of the game from it. ParseOptions
 * fills the options, and Run then goes through a fixed sequence: data folder, settings store,
 * world, platform, sound, scenes, first scene, loop. Each step leans on the ones before it, so the
 * order matters. Run's result serves as the process exit code: 2 for a data folder or run options
 * that are refused, 1 for a platform, first scene or report that fails, otherwise what the loop
 * returned.
 */
#include "core/scene_names.h"
#include "app/game_app.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <memory>

#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/file_io.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "frontend/repro/report.h"

namespace app {

std::string Usage() {
  return "usage: brawler [options]\n"
         "  --data-dir DIR      keep progress and settings in DIR\n"
         "  --fullscreen        start in full screen (F11 toggles)\n"
         "  --scene NAME        open a scene directly: Title, Game (the arcade fight), Survival,\n"
         "                      Race (the dog race), CoinDrop (the coin drop), SettingTool (the stage\n"
         "                      setting tool), CSVSample (the sample CSV editor)\n"
         "  --headless          render offscreen, without a window\n"
         "  --frames N          stop after N frames\n"
         "  --screenshot FILE   with --headless: write the last frame to FILE as PNG\n"
         "  --help              this text\n" +
         frontend::ReproUsage();
}

// Stops at the first bad argument with error set; options read before it stay in o. A repeated
// option overwrites the earlier one, and --help does not end parsing, so a bad argument after it
// still fails.
bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    // Takes the next argument whatever it looks like and moves i onto it, so the loop's own step
    // goes past it: "--scene --headless" asks for a scene named "--headless".
    auto value = [&](std::string& dst) {
      if (i + 1 >= argc) {
        error = std::string(a) + " needs a value";
        return false;
      }
      dst = argv[++i];
      return true;
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return false;
    } else if (a == "--scene") {
      if (!value(o.scene)) return false;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return false;
    } else if (a == "--frames") {
      std::string n;
      if (!value(n)) return false;
      char* end = nullptr;
      long v = std::strtol(n.c_str(), &end, 10);
      // A character left at end means trailing text, as in "12x". The upper bound also catches
      // strtol's clamped result for huge numbers and keeps the cast to int lossless.
      if (!end || *end || v < 0 || v > 100000000) {
        error = "--frames needs a whole number of frames";
        return false;
      }
      o.frames = static_cast<int>(v);
    } else if (int r = frontend::ParseReproOption(argc, argv, i, o.repro, error); r != 0) {
      // Negative is a failure whose message goes to the caller, positive means the option was
      // taken, and zero falls through to the unknown-option error.
      if (r < 0) return false;
    } else {
      error = "unknown option " + std::string(a);
      return false;
    }
  }
  return true;
}

int Run(const Options& opts) {
  // Must come first: the cleanup and the settings store below both ask DataDir() for their folder.
  if (!opts.dataDir.empty()) {
    std::string why;
    if (!eng::UseDataDir(opts.dataDir, &why)) {
      std::fprintf(stderr, "brawler: --data-dir: %s\n", why.c_str());
      return 2;
    }
  }
  // A kill during a save leaves its temporary file; nothing will ever finish it.
  eng::RemoveStaleTempFiles(eng::DataDir());
  eng::Prefs::SetShared(std::make_shared<eng::Prefs>(eng::DataDir() / "prefs.json"));
  eng::World world;
  eng::PlatformOptions p;
  p.title = "Brawler";
  p.fullscreen = opts.fullscreen;
  p.headless = opts.headless;
  p.maxFrames = opts.frames;
  p.screenshot = opts.screenshot;
  // Declared after the world it refers to, so it is destroyed before it.
  eng::Platform platform(world, p);
  if (!platform.Open()) return 1;
  // Headless runs (screenshots, CI) stay silent; a machine without a sound device still plays.
  if (opts.headless)
    eng::AudioSystem::Install(world, std::make_unique<eng::NullAudioBackend>());
  else
    eng::AudioSystem::Install(world, std::make_unique<eng::SdlMixerBackend>());
  RegisterScenes(world);
  std::string first = opts.scene.empty() ? std::string(core::kBootScene) : opts.scene;
  std::string error;
  if (!frontend::PrepareRun(world, opts.repro, first, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  if (!world.LoadScene(first)) return 1;
  int rc = platform.Loop();
  // A failed report turns only a zero result into 1; a loop that already failed keeps its own
  // code.
  if (!opts.repro.report.empty() && !frontend::WriteRunReport(world, opts.repro.report, error)) {
    std::fprintf(stderr, "report not written: %s\n", error.c_str());
    if (rc == 0) rc = 1;
  }
  // However the run ended (quit, window closed, Escape, SIGTERM), the last save reaches the disk.
  eng::Prefs::Shared().Flush();
  return rc;
}

}  // namespace app
