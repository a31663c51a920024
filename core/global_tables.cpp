// The stage and object tables of Global: loaded by name, looked up by stage number.
#include "core/global.h"
#include "core/stage_table.h"

namespace core {

void Global::LoadStageInfo(const std::string& name) {
  m_pStageList.clear();
  if (std::optional<std::string> text = LoadTableText(name))
    m_pStageList = ReadStageTable(CSVReader::Parse(*text, false, name), name);
}

void Global::LoadObjectInfo(const std::string& name) {
  m_pObjectList.clear();
  if (std::optional<std::string> text = LoadTableText(name))
    m_pObjectList = ReadObjectTable(CSVReader::Parse(*text, false, name), name);
}

// A stage number is expected once per table; the first row wins.
const StageInfo* Global::GetStageInfo(int stage) const {
  for (const StageInfo& s : m_pStageList)
    if (s.m_iStage == stage) return &s;
  return nullptr;
}

const ObjectInfo* Global::GetObjectInfo(int stage) const {
  for (const ObjectInfo& o : m_pObjectList)
    if (o.m_iStage == stage) return &o;
  return nullptr;
}

}  // namespace core
