#pragma once
#include "core/scene_names.h"
// The "Loading" scene: loads the scene Global asked for in the background and shows a climbing
// percentage; the new scene replaces this one once the label reads 100 %.
#include <memory>
#include <string>

#include "engine/object.h"
#include "engine/ui/text.h"
#include "engine/world.h"

namespace core {

class Loading : public eng::Script {
 public:
  eng::Handle<eng::Text> m_pLoadText;

  void Start() override;

  // The label text for a shown fraction 0..1, as "LOADING...{0:F0}%".
  static std::string Format(float fraction);

 private:
  eng::Routine LoadingRoutine();
  void Show(float fraction);
  std::shared_ptr<eng::AsyncLoad> m_pAsync;
  float m_fTimer = 0;
};

// The scene "Loading" itself.
void BuildLoadingScene(eng::World& world);

}  // namespace core
