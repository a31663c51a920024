// The player's status panel and the face of the enemy hit last: redrawn from current values.
#include <string>

#include "core/game_main.h"
#include "core/global.h"
#include "fight/play/play_manager.h"
#include "fight/user/user.h"

namespace fight {

namespace {

void ShowObject(const eng::Handle<eng::GameObject>& h, bool show) {
  if (h) h->SetActive(show);
}
template <class T>
void ShowElement(const eng::Handle<T>& h, bool show) {
  if (h) h->gameObject()->SetActive(show);
}
void Fill(const eng::Handle<eng::Image>& h, float amount) {
  if (h) h->SetFillAmount(amount);  // clamped to 0..1 by the image
}
// A whole of zero or less gives 0 instead of dividing, so a bar without a maximum is drawn empty.
float Ratio(float part, float whole) { return whole > 0 ? part / whole : 0; }

}  // namespace

// The experience bar's fill for a level and the fighter's experience against the cumulative
// thresholds. Full at the top level; never reads past the table.
float ExpFill(int level, int exp, const std::array<int, 10>& next) {
  const int n = static_cast<int>(next.size());
  if (level >= core::Global::kTopLevel || level >= n) return 1;
  // There is no earlier threshold to start from here, and next[level - 1] would index below the
  // table, so the fill runs from 0 to next[0].
  if (level <= 0) return Ratio(static_cast<float>(exp), static_cast<float>(next[0]));
  // If next[1] were 100 and next[2] 250, level 2 with 175 experience would give (175 - 100) / (250
  // - 100), a half-full bar.
  const float lo = static_cast<float>(next[level - 1]), hi = static_cast<float>(next[level]);
  return Ratio(static_cast<float>(exp) - lo, hi - lo);
}

// "Lv.MAX" only at the top level; every level below it shows its number.
std::string LevelText(int level) {
  return level >= core::Global::kTopLevel ? "Lv.MAX" : "Lv." + std::to_string(level);
}

void PlayManager::ShowPlayerHP() {
  core::Global* g = core::Global::Instance();
  if (!g) return;
  const float hp = GetHP(), ki = GetSpecialKi();
  const float fullHP = FullHP(), fullKi = FullKi();

  ShowElement(m_pPlayerFace, true);
  // Widths grow with the bonus while the fills stay relative: an added 20 HP makes the bar 120
  // wide, and full HP still fills all of it.
  const float hpWidth = static_cast<float>(g->GetAddHP()) + 100, kiWidth = static_cast<float>(g->GetAddMP()) + 100;
  if (m_pPlayerHPBg) m_pPlayerHPBg->size = {hpWidth, 7};
  if (m_pPlayerHPBar) m_pPlayerHPBar->size = {hpWidth, 7};
  if (m_pPlayerSkillBar) m_pPlayerSkillBar->size = {kiWidth, 11};
  if (m_pPlayerSkillBg) m_pPlayerSkillBg->size = {kiWidth, 11};
  ShowElement(m_pPlayerHPBg, true);
  ShowElement(m_pPlayerHPBar, true);
  ShowElement(m_pPlayerSkillBar, true);
  ShowElement(m_pPlayerExpBar, true);

  const int level = g->GetLevel();
  if (m_pLevel) m_pLevel->SetText(LevelText(level));
  // With no fighter in play the face falls back to the selected character.
  const int fighter = m_sMyUser ? m_sMyUser->m_iCharacterType : g->m_iSelectCharacter;
  if (m_pPlayerFace && !m_pFaceUI.empty()) m_pPlayerFace->SetSprite(m_pFaceUI, "face_" + std::to_string(fighter));

  Fill(m_pPlayerHPBar, Ratio(hp, fullHP));
  Fill(m_pPlayerSkillBar, Ratio(ki, fullKi));
  const int sel = g->m_iSelectCharacter;
  // The stored experience is masked and must go through Unmask before use; a selection outside the
  // table counts as 0.
  const int exp = sel >= 0 && sel < core::Global::kEntries ? g->Unmask(g->m_iExp[sel]) : 0;
  Fill(m_pPlayerExpBar, ExpFill(level, exp, g->m_iNextExp));

  const bool full = ki >= fullKi;
  // The panel's own state serves as memory, so this switch happens only when the meter crosses
  // full in either direction.
  const bool flashShown = m_pPlayerSkillBarFlash && m_pPlayerSkillBarFlash->activeSelf();
  if (full && !flashShown) {
    ShowObject(m_pPlayerSkillBarFlash, true);
    ShowObject(m_pSkillButton, false);
    ShowObject(m_pSkillButtonFlash, true);
  } else if (!full && flashShown) {
    ShowObject(m_pPlayerSkillBarFlash, false);
    ShowObject(m_pSkillButton, true);
    ShowObject(m_pSkillButtonFlash, false);
  }

  if (m_pCoin) m_pCoin->SetText(std::to_string(g->GetCoin()));
  if (m_pDia) m_pDia->SetText(std::to_string(g->GetDia()));

  // The special move needs the HP it may be paid with.
  if (hp < User::SkillCost()) {
    // Too little HP hides both buttons even when the meter is full, overriding the switch above.
    ShowObject(m_pSkillButton, false);
    ShowObject(m_pSkillButtonFlash, false);
  } else {
    // Of the two buttons exactly one is wanted here, the flashing one at full meter.
    ShowObject(m_pSkillButton, !full);
    ShowObject(m_pSkillButtonFlash, full);
  }
}

bool PlayManager::SetFace(int type, float hp, float maxHp) {
  const int n = m_iFaceRequest++;
  // The old count is tested, so requests seeing 0 to 10 are refused and the twelfth is granted. A
  // grant resets the count, and the next face waits just as long.
  if (n <= kFaceGrantAfter) return false;
  m_iFaceTime = 0;
  m_iFaceRequest = 0;
  m_iFaceEnemy = type;
  m_fFaceHP = hp;
  m_fFaceHPMax = maxHp;
  m_bFaceShow = true;
  ShowEnemyHP(type, hp, maxHp);
  return true;
}

void PlayManager::ShowEnemyHP(int type, float hp, float maxHp) {
  ShowElement(m_pEnemyFace, true);
  ShowElement(m_pEnemyHPBar, true);
  if (m_pEnemyFace && !m_pFaceUI.empty()) m_pEnemyFace->SetSprite(m_pFaceUI, "en" + std::to_string(type) + "_face");
  Fill(m_pEnemyHPBar, Ratio(hp, maxHp));
}

void PlayManager::ProcFace() {
  if (!m_bFaceShow) return;
  // Calls that see 0 to 140 leave the face up and the next one hides it; a grant in SetFace
  // restarts the count.
  const int n = m_iFaceTime++;
  if (n > kFaceShowFrames) {
    m_bFaceShow = false;
    ShowElement(m_pEnemyFace, false);
    ShowElement(m_pEnemyHPBar, false);
  }
}

}  // namespace fight
