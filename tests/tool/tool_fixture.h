/*
 * Loads the setting tool's scene in a headless harness before each test and offers helpers that
 * type into its fields, press keys and split saved text into lines and cells. SetUp registers the
 * scene, loads it, runs one frame and only then looks up the tool, which tests reach through t.
 * TearDown clears the injected write and read faults, because they are set through free functions
 * and not held by the fixture.
 */
#pragma once
// The setting tool's scene in a headless world with a scratch data folder, and small helpers to
// read what it wrote.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/file_io.h"
#include "engine/paths.h"
#include "harness/harness.h"
#include "harness/scratch_data_dir.h"
#include "tool/setting_tool.h"
#include "tool/setting_tool_scene.h"
#include "tool/table_file.h"

namespace tooltest {

class ScratchDataDir : public test::ScratchDataDir {
 public:
  std::filesystem::path csv(const std::string& name) const { return path() / "Resources" / (name + ".csv"); }
};

// Binary mode keeps line endings as they are on disk. A file that cannot be opened reads as an
// empty string, just like an empty file.
inline std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The newline that ends the text adds no extra entry: "a\nb\n" gives two lines, while "a\n\nb"
// gives three, the middle one empty.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream ss(text);
  for (std::string line; std::getline(ss, line);) out.push_back(line);
  return out;
}

// Starts with one empty cell, so there is one more cell than there are commas: "a,,b" gives "a",
// "" and "b", and an empty line gives one empty cell.
inline std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out(1);
  for (char c : line) {
    if (c == ',')
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

// The tool's scene, opened as the game opens it, with the data folder a scratch folder.
class ToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.world().RegisterScene({tool::kSettingToolScene, tool::BuildSettingToolScene});
    ASSERT_TRUE(h.world().LoadScene(tool::kSettingToolScene));
    h.Step(1);
    t = tool::SettingTool::Instance();
    ASSERT_NE(t, nullptr);
  }
  void TearDown() override {
    eng::SetWriteFaultForTests(eng::WriteFault::None);
    tool::SetTableReadFaultForTests(false);
  }

  static void Set(const eng::Handle<eng::InputField>& f, const std::string& text) { f->SetText(text); }
  void SetEnemyFields(int hp, int power, int mv, int wait) {
    Set(t->m_pHP, std::to_string(hp));
    Set(t->m_pPower, std::to_string(power));
    Set(t->m_pMoveType, std::to_string(mv));
    Set(t->m_pWaitType, std::to_string(wait));
  }
  void Tap(eng::KeyCode k) {
    h.Tap(k);
    h.Step(1);
  }

  // Declared before the harness, so the folder is set up first and outlives the world that uses
  // it.
  ScratchDataDir data;
  test::Harness h;
  tool::SettingTool* t = nullptr;
};

}  // namespace tooltest
