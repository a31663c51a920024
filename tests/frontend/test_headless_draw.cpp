// Headless runs draw only the frames something looks at: a run that skips the others ends in
// exactly the state, and with exactly the last picture, of one that draws every frame.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/scene_names.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/notices.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "frontend/scenes.h"
#include "harness/scratch_data_dir.h"

namespace {

// Holds what one run leaves behind, so that two runs of a scene can be compared: the digest for
// the world's end state, the raw bytes for the last picture. The code stays -1 when the platform
// does not open or the scene does not load, which the test's check for 0 turns into a failure.
struct RunResult {
  std::string state;  // every object's transform and activity, every label and sprite
  std::vector<uint8_t> picture;
  int code = -1;
};

std::string Digest(const eng::World& w) {
  std::ostringstream out;
  // Nine significant digits tell any two different floats apart, so even a last-bit drift in a
  // position changes the digest.
  out.precision(9);
  out << w.activeSceneName() << " frame " << w.time().frameCount << "\n";
  for (const auto& o : w.objects()) {
    const eng::Vec3 p = o->localPosition, s = o->localScale;
    out << o->name << (o->activeSelf() ? " on " : " off ") << p.x << ',' << p.y << ',' << p.z << ' '
        << o->localRotation << ' ' << s.x << ',' << s.y << "\n";
  }
  for (const eng::Text* t : w.FindScripts<eng::Text>(true)) out << "text " << t->text << "\n";
  for (const eng::SpriteRenderer* r : w.FindScripts<eng::SpriteRenderer>(true))
    out << "sprite " << r->sprite().name() << ' ' << r->color().a << "\n";
  return out.str();
}

RunResult RunScene(const char* scene, int frames, bool drawEveryFrame) {
  test::ScratchDataDir data;
  // Prefs, notices and the random source are shared by the whole process; without a fresh start
  // and the same seed, the second run would inherit what the first left there.
  eng::Prefs::SetShared(std::make_shared<eng::Prefs>());
  eng::ResetNotices();
  eng::Random::Shared().ClearQueues();
  eng::Random::Shared().Seed(77);
  RunResult r;
  {
    eng::World world;
    eng::PlatformOptions o;
    o.headless = true;
    o.width = 640;
    o.height = 360;
    o.maxFrames = frames;
    o.drawEveryFrame = drawEveryFrame;
    eng::Platform platform(world, o);
    if (!platform.Open()) return r;
    eng::AudioSystem::Install(world, std::make_unique<eng::NullAudioBackend>());
    frontend::RegisterGameScenes(world);
    if (!world.LoadScene(scene)) return r;
    r.code = platform.Loop();
    r.state = Digest(world);
    auto* out = dynamic_cast<eng::OffscreenRenderer*>(platform.renderer());
    if (out && out->surface()) {
      const SDL_Surface* s = out->surface();
      const auto* px = static_cast<const uint8_t*>(s->pixels);
      // Copied here because the surface goes away with the platform at the end of this block.
      // Pitch times height also takes in any padding at the row ends.
      r.picture.assign(px, px + static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h));
    }
  }
  eng::Prefs::SetShared(nullptr);
  return r;
}

TEST(HeadlessDraw, SkippingUnseenFramesChangesNeitherTheEndStateNorTheLastPicture) {
  const struct {
    const char* scene;
    int frames;
  } cases[] = {{core::kBootScene, 900}, {core::kRaceScene, 600}, {core::kCoinDropScene, 600}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    const RunResult drawn = RunScene(c.scene, c.frames, true);
    const RunResult skipped = RunScene(c.scene, c.frames, false);
    ASSERT_EQ(drawn.code, 0);
    ASSERT_EQ(skipped.code, 0);
    EXPECT_EQ(drawn.state, skipped.state);
    // Two empty pictures would compare equal, and the pixel count below reads px[0], so an empty
    // one has to stop the case here.
    ASSERT_FALSE(drawn.picture.empty());
    EXPECT_TRUE(drawn.picture == skipped.picture) << "the last pictures differ";
    // The picture shows something: not one colour all over.
    const uint32_t* px = reinterpret_cast<const uint32_t*>(drawn.picture.data());
    // At four bytes a pixel, 640 by 360 gives 230,400 pixels, so more than 11,520 of them must
    // differ from the first.
    size_t n = drawn.picture.size() / 4, differ = 0;
    for (size_t i = 1; i < n; ++i) differ += px[i] != px[0];
    EXPECT_GT(differ, n / 20);
  }
}

}  // namespace
