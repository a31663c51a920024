#pragma once
// Dresses the stage when it is set up: the scenery pieces and far background named in the
// stage table row, a fresh parallax background, and the row's screen count for the stage runner.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/stage_info.h"
#include "engine/object.h"
#include "engine/render/sprite_renderer.h"
#include "fight/camera/parallaxing.h"

namespace fight {

class StageManager : public eng::Script {
 public:
  // The atlas that holds every scenery and far-background picture of the stage table.
  static constexpr const char* kSceneryAtlas = "Stage/scenery";

  // The scenery manager of the loaded scene: the registered one, else one found in the scene,
  // else a new object "StageManager".
  static StageManager* Instance();

  // Set by the scene builder.
  std::array<eng::Handle<eng::SpriteRenderer>, core::MAX_SCREEN> m_pBg;  // one per scenery slot
  std::vector<eng::Handle<eng::SpriteRenderer>> m_pBackBg;               // the far-background pieces
  std::string m_pBackBgAtlas = kSceneryAtlas;                            // far pictures by name
  eng::Handle<Parallaxing> m_pMapMgr;

  // The screens of the stage last set up, also written into the stage runner's m_iStageLast;
  // changed only when the stage has a row.
  int m_iStageLast = 0;

  void InitStage(int stage);

  void OnEnable() override;

 private:
  static void Show(const eng::Handle<eng::SpriteRenderer>& piece, bool show);
};

}  // namespace fight
