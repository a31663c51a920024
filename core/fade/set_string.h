#pragma once
// Sets the text of the label on its own object (scene bindings call it).
#include <string>

#include "engine/object.h"
#include "engine/ui/text.h"

class SetString : public eng::Script {
 public:
  eng::Handle<eng::Text> m_pLabel;  // found on the same object when the script is created

  void Awake() override;
  void SetText(const std::string& text);  // nothing without a label
  std::string GetText() const;            // empty without a label
};

