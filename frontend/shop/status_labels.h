#pragma once
// Polling labels and badges of the title screen, a repeating sound and the on-screen log.
#include <string>

#include "engine/object.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"

namespace frontend {

class RedPoint : public eng::Script {  // badge for unspent stat points
 public:
  eng::Handle<eng::Image> m_pPoint;
  void Update() override;
};

class DifficultText : public eng::Script {
 public:
  eng::Handle<eng::Text> m_pFlagText;
  void Update() override;
};

class MusicFlagText : public eng::Script {
 public:
  eng::Handle<eng::Text> m_pFlagText;
  int m_iFlag = 0;  // 0 music, 1 sound
  void Update() override;
};

class SoundPlay : public eng::Script {
 public:
  std::string m_szSound;
  float m_fDelay = 1.0f;
  void OnEnable() override;
  void Update() override;

 private:
  float m_fNowDelay = 0;
};

class mLogWindow : public eng::Script {
 public:
  static mLogWindow* Instance();  // the one created last, null when none
  eng::Handle<eng::Text> m_pLogText;
  eng::Handle<eng::ScrollView> m_pScrollView;

  void Awake() override;
  void OnDestroy() override;
  void AddLog(const std::string& line);
};

}  // namespace frontend
