#pragma once
// A small editor of one record of four texts, kept in "Setting.csv" in the CSV folder: each save
// rewrites the file with the header and every record saved since the screen opened; a load fills
// the four fields from the file's first record.
#include <string>
#include <vector>

#include "core/csv_reader.h"
#include "engine/object.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

namespace tool {

class CSVManager : public eng::Script {
 public:
  std::string fileName = "Setting.csv";
  eng::Handle<eng::InputField> nameText, countryText, yearText, heightText;
  eng::Handle<eng::Text> m_pMessage;  // what the last save or load did

  void Awake() override;  // the line list starts with the header

  void SaveCSVFile();
  void LoadCSVFile();

  const std::vector<std::vector<std::string>>& lines() const { return m_pLines; }
  const std::string& lastMessage() const { return m_szLastMessage; }

 private:
  void ShowMessage(const std::string& text, bool problem);
  std::vector<std::vector<std::string>> m_pLines;
  std::vector<std::string> m_pLine;
  core::CSVRows m_pRows;
  std::string m_szLastMessage;
};

}  // namespace tool
