/*
 * Gives the shop widgets message, visibility and click-sound calls that tolerate an absent target:
 * without a message box the text goes to the log, and an empty handle or absent sound manager
 * means nothing happens.
 */
#include "frontend/shop/shop_util.h"

#include "core/global.h"
#include "core/msg_box.h"
#include "core/sound_manager.h"
#include "engine/log.h"

namespace frontend::shop {

void ShowMessage(const std::string& key) {
  std::string text = core::Global::GetLocalizedString("UITexts", key);
  if (core::MsgBox* box = core::MsgBox::Instance())
    box->ShowMsg(text);
  else
    eng::LogInfo("Message: " + text);
}

void SetShown(const eng::Handle<eng::GameObject>& object, bool shown) {
  if (eng::GameObject* o = object.get()) o->SetActive(shown);
}

void PlayClick() {
  if (core::SoundManager* s = core::SoundManager::Instance()) s->PlaySound("click");
}

}  // namespace frontend::shop
