#include "core/localization.h"

#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "core/csv_reader.h"
#include "engine/log.h"
#include "engine/resources.h"

// String tables are JSON objects of key -> text in the resources' "texts/" folder, one file per
// table ("texts/UITexts.json"). Each table is read once, on its first use.

namespace core {
namespace {

using Table = std::map<std::string, std::string, std::less<>>;

struct Cache {
  std::map<std::string, Table, std::less<>> tables;
  std::set<std::string, std::less<>> reported;  // "table/key" already logged as missing
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

Table LoadTable(std::string_view table) {
  Table out;
  if (!CSVFolder::IsPlainTableName(table)) {
    eng::LogWarning("String table \"" + std::string(table) + "\" refused: not a plain table name");
    return out;
  }
  std::string path = "texts/" + std::string(table);
  std::optional<std::string> text = eng::Resources::LoadText(path);
  if (!text) {
    eng::LogWarning("String table \"" + std::string(table) + "\" not found; its keys show as they are");
    return out;
  }
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (!doc.is_object()) {
    eng::LogError("String table \"" + std::string(table) + "\" is not a JSON object of texts; its keys show as they are");
    return out;
  }
  // Plain iterators: items() trips a false dangling-pointer warning in g++ 12.
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it->is_string())
      out.emplace(it.key(), it->get<std::string>());
    else
      eng::LogWarning("String table \"" + std::string(table) + "\": \"" + it.key() + "\" is not a text, ignored");
  }
  return out;
}

}  // namespace

std::string Localization::Get(std::string_view table, std::string_view key) {
  Cache& cache = TheCache();
  auto t = cache.tables.find(table);
  if (t == cache.tables.end()) t = cache.tables.emplace(std::string(table), LoadTable(table)).first;
  auto e = t->second.find(key);
  if (e != t->second.end()) return e->second;

  std::string id = std::string(table) + "/" + std::string(key);
  if (cache.reported.insert(id).second)
    eng::LogWarning("String table \"" + std::string(table) + "\" has no text for \"" + std::string(key) + "\"");
  return std::string(key);
}

void Localization::Reload() {
  TheCache().tables.clear();
  TheCache().reported.clear();
}

}  // namespace core
