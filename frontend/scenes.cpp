/*
 * Registers the scene builders with the world under their names, the fight's own through
 * RegisterFightScenes. A new scene outside the fight needs a line here before it can be opened by
 * name.
 */
#include "frontend/scenes.h"

#include "core/boot/loading.h"
#include "core/boot/logo.h"
#include "fight/fight_scene.h"
#include "frontend/coindrop/coin_drop_scene.h"
#include "frontend/race/race_scene.h"
#include "frontend/title/title_scene.h"

namespace frontend {

void RegisterGameScenes(eng::World& w) {
  w.RegisterScene({core::kBootScene, core::BuildBootScene});
  w.RegisterScene({core::kLoadingScene, core::BuildLoadingScene});
  w.RegisterScene({kTitleScene, BuildTitleScene});
  w.RegisterScene({kRaceScene, BuildRaceScene});
  w.RegisterScene({kCoinDropScene, BuildCoinDropScene});
  fight::RegisterFightScenes(w);
}

}  // namespace frontend
