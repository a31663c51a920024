#include "fight/user/user.h"

namespace fight {

bool User::SetInfo(float, float, float, int, int, int, int) { return false; }
void User::SetMove(int) {}
void User::SetBadak() {}
void User::AddX(float) {}
void User::AddY(float) {}
void User::SetPosX(float) {}
void User::SetPosY(float) {}
void User::SetPosZ(float) {}
void User::ClearFlag() {}
void User::SetHitTime(float) {}
void User::InitShadow() {}
float User::MaxHP() { return 200; }
float User::MaxKi() { return 149; }
void User::A_ButtonSkill() {}
void User::InitSpecialSkill() {}
bool User::ProcSpecial() { return false; }
void User::SetAttack(int) {}
void User::CheckEnemy() {}
void User::AddKi(int) {}
void User::SetPower() {}
void User::SetDamageSound(int) {}
void User::ShootJang(float, float, float, float, int, float, int) {}
bool User::ProcAttackJump(int, float) { return false; }
void User::ProcDashSpeed() {}
void User::AddForwardX(float) {}
void User::InitJumpAttack() {}
void User::InitBackDash() {}
bool User::CheckCrash_Enemy(int, int, int, int, int, int, int, int) { return false; }
void User::SetDamage(User*, int, int, float, bool) {}
void User::InitFlash() {}
void User::ProcFlash() {}
void User::FixedUpdate() {}
void User::ProcMove() {}
void User::ProcJump() {}
void User::ProcAttack() {}
void User::ProcDamage() {}
void User::ProcDamageJump(int) {}
void User::OnTriggerEnter(eng::Collider&) {}
void User::OnTriggerStay(eng::Collider&) {}
void User::OnTriggerExit(eng::Collider&) {}
void User::ClearObjectFlags() {}
void User::ReadTrigger(const eng::Collider&) {}
void User::ProcJangAttack(int, float, float, float, float, int, float) {}
bool User::IsJumping() const { return false; }
float User::Now() const { return 0; }
void User::PlaySound(const char*) const {}
void User::SetHP(float) {}
void User::ShowHP() const {}
void User::Die() {}

}  // namespace fight
