/*
 * Saves the four text fields as a record and fills them again from the first record on disk. The
 * lines are held in memory with the header at the front, and each save writes that whole list, so
 * Awake has to run before the first save. A load reads the file into separate rows and leaves the
 * list of lines alone. Both paths report their outcome through ShowMessage, which stores, shows
 * and logs it.
 */
#include "tool/csv_manager.h"

#include <filesystem>

#include "engine/file_io.h"
#include "engine/log.h"
#include "tool/tool_ui.h"

namespace tool {
namespace {

std::string FieldText(const eng::Handle<eng::InputField>& f) { return f ? f->text() : std::string(); }

// The file reader turns "<c>" back into a comma and "<br>" into a line feed, so those two keep
// their place in a cell; quotes and backslashes have no escape and are refused.
std::string Escape(const std::string& s) {
  // For example, "a,b" followed by CR LF and "c" becomes "a<c>b<br>c"; a lone CR or LF also gives
  // one "<br>".
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == ',')
      out += "<c>";
    else if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n')
      continue;  // CR LF is one break
    else if (c == '\n' || c == '\r')
      out += "<br>";
    else
      out += c;
  }
  return out;
}

}  // namespace

void CSVManager::Awake() {
  m_pLines.clear();
  m_pLines.push_back({"Name", "Country", "Year", "Height"});
}

void CSVManager::ShowMessage(const std::string& text, bool problem) {
  m_szLastMessage = text;
  if (m_pMessage) m_pMessage->SetText(text);
  if (problem)
    eng::LogWarning("CSV editor: " + text);
  else
    eng::LogInfo("CSV editor: " + text);
}

void CSVManager::SaveCSVFile() {
  m_pLine = {FieldText(nameText), FieldText(countryText), FieldText(yearText), FieldText(heightText)};
  // Checked before the record joins the list, since a refused one would otherwise be written by
  // every later save.
  for (const std::string& cell : m_pLine)
    if (cell.find_first_of("\"\\") != std::string::npos) {
      ShowMessage("A text holds a quote or backslash, which the file cannot keep; nothing saved", true);
      return;
    }
  m_pLines.push_back(m_pLine);

  std::string bytes;
  for (const auto& line : m_pLines) {
    for (size_t i = 0; i < line.size(); ++i) bytes += (i ? "," : "") + Escape(line[i]);
    bytes += '\n';
  }
  // The path is only put together here; the name is tested before the write, and a refused name
  // leaves error empty, which selects the "bad file name" text.
  const std::filesystem::path file = std::filesystem::path(core::CSVFolder::GetCSVFolder()) / fileName;
  std::string error;
  if (!core::CSVFolder::IsPlainTableName(fileName) || !eng::WriteFileAtomic(file, bytes, &error)) {
    // The record stays in the list, so the next save writes it too.
    ShowMessage("Could not save " + fileName + " (" + (error.empty() ? "bad file name" : error) +
                    "); the file on disk is unchanged",
                true);
    return;
  }
  // The header is the first line of the list and is not counted as a record.
  ShowMessage("Saved " + ui::CountOf(static_cast<int>(m_pLines.size()) - 1, "record", "records") + " to " + fileName,
              false);
}

void CSVManager::LoadCSVFile() {
  // Emptied first, so a failed read ends in the same branch as a file without records.
  m_pRows.clear();
  std::string name = fileName;
  // The reader is given the bare table name: "Setting.csv" becomes "Setting".
  if (name.ends_with(".csv")) name.resize(name.size() - 4);
  if (std::optional<core::CSVRows> rows = core::CSVFileReader::ReadCSVFile(name)) m_pRows = std::move(*rows);
  if (m_pRows.empty()) {
    ShowMessage("No record in " + fileName + " yet; the fields are unchanged", true);
    return;
  }
  const core::CSVRow& row = m_pRows.front();
  // A column the file lacks gives an empty text, so its field is cleared.
  auto text = [&](const char* column) {
    auto it = row.find(column);
    return it == row.end() ? std::string() : it->second.ToString();
  };
  if (nameText) nameText->SetText(text("Name"));
  if (countryText) countryText->SetText(text("Country"));
  if (yearText) yearText->SetText(text("Year"));
  if (heightText) heightText->SetText(text("Height"));
  ShowMessage("Loaded the first record of " + fileName, false);
}

}  // namespace tool
