#pragma once
// One breakable prop of a stage and the drop it hides. A blow of the fighter or a thrown enemy
// breaks it; it blinks out over 100 frames and leaves its drop (food, a diamond or coins),
// which the fighter picks up with the hand key. While it stands its side triggers stop the
// fighter walking into it.
#include <array>
#include <string>
#include <vector>

#include "engine/object.h"

namespace eng {
class SpriteRenderer;
class World;
}  // namespace eng

namespace fight {

class User;
class Enemy;

class ObjectItem : public eng::Script {
 public:
  static constexpr const char* kTemplatePath = "Object/ObjectItem";
  static constexpr const char* kAtlas = "Object/objects";
  static constexpr int kTypeCount = 7;
  static constexpr int kItemCount = 5;
  static constexpr int kBrokenFrames = 100;
  static constexpr int kMinY = -138, kMaxY = -69;

  // Registers the prop template (idempotent).
  static void RegisterTemplate();
  // The template's tree: prop picture, drop picture and the four side triggers.
  static eng::GameObject* Make(eng::World& w, eng::GameObject* parent);

  eng::Handle<eng::SpriteRenderer> m_pObject;
  eng::Handle<eng::SpriteRenderer> m_pItem;
  float m_fHitTime = 0.05f;
  int m_iIndex = 0;
  int m_iType = 0;
  int m_iItemType = 0;
  int m_iX = 0;
  int m_iY = 0;
  int m_iBADAKY = 0;
  int m_iLife = 0;
  int m_iLifeTime = 0;
  std::string m_szBreakSound;
  std::string m_szGetSound;
  bool m_bFlash = false;
  float m_fFlashDelay = 0;
  float m_fItemBlink = 0;
  bool m_bItemPhase = true;
  std::vector<eng::Handle<eng::GameObject>> m_pCheck;

  static const std::array<const char*, kTypeCount> m_szBreakSoundList;
  static const std::array<const char*, kItemCount> m_szGetSoundList;

  void Init(int index, int x, int y, int type);
  bool CheckCrash(int a1, int a2, int a3, int a4, User* user);
  bool CheckCrashEnemyThrow(int a1, int a2, int a3, int a4, Enemy* enemy);
  bool CheckCrashJoopki(int a1, int a2, int a3, int a4, User* user);
  void SetPosZ(int order);
  bool ItemShown() const;

  void Update() override;  // ProcFlash

 private:
  struct Box {
    int left, right, bottom, top, w, h;
  };
  Box PropBox() const;
  void Break(float breakerGround, bool byUser, User* user, Enemy* enemy);
  void ProcFlash();
  void PlaySound(const std::string& key) const;
};

}  // namespace fight
