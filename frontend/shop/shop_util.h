#pragma once
// Small helpers the shop widgets share.
#include <string>

#include "engine/object.h"

namespace frontend::shop {

// The "UITexts" text of key, shown in the message box.
void ShowMessage(const std::string& key);
// Shows or hides an optional scene object; nothing when it is gone.
void SetShown(const eng::Handle<eng::GameObject>& object, bool shown);
void PlayClick();

}  // namespace frontend::shop
