#pragma once
// The boot scene: sets up the display, fades the logo in and out, then asks for the title.
#include "engine/object.h"
#include "core/scene_names.h"
#include "engine/world.h"

class AlphaImage;

namespace core {

class Logo : public eng::Script {
 public:
  static Logo* Instance();
  eng::Handle<AlphaImage> m_pLogo;

  void Awake() override;
  void OnDestroy() override;

 private:
  eng::Routine LogoSequence();
};

void BuildBootScene(eng::World& world);

}  // namespace core
