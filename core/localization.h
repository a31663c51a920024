#pragma once
// Player-facing texts from string tables ("UITexts" and others) in the resources.
#include <string>
#include <string_view>

namespace core {

class Localization {
 public:
  // The text of key in table; the key itself (with a log line, once per key) when missing.
  static std::string Get(std::string_view table, std::string_view key);
  static void Reload();  // drops the cached tables (tests, language change)
};

}  // namespace core
