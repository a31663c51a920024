#include "core/fade/set_string.h"

void SetString::Awake() { m_pLabel = GetScript<eng::Text>(); }

void SetString::SetText(const std::string& text) {
  if (eng::Text* label = m_pLabel.get()) label->SetText(text);
}

std::string SetString::GetText() const {
  eng::Text* label = m_pLabel.get();
  return label ? label->GetText() : std::string();
}

