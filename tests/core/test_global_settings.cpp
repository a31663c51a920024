// Where the cipher's pass phrase and the masking offset come from.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "core/game_settings.h"
#include "core/global.h"
#include "engine/file_io.h"
#include "engine/prefs.h"
#include "harness/harness.h"
#include "harness/hostile_files.h"

namespace {

using core::GameSettings;

class GameSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Variables inherited from the shell would override the file and change the results. They
    // belong to the whole process, so TearDown clears them again for later tests.
    unsetenv(GameSettings::kKeyEnv);
    unsetenv(GameSettings::kOffsetEnv);
    dir_ = std::filesystem::temp_directory_path() / ("brawler-settings-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    unsetenv(GameSettings::kKeyEnv);
    unsetenv(GameSettings::kOffsetEnv);
    GameSettings::ResetShared();
    // With an error code, a failed removal does not throw out of the teardown.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // Uses EXPECT because the ASSERT macros return without a value and cannot be used in a function
  // that returns a path.
  std::filesystem::path Write(const std::string& text) {
    auto f = dir_ / GameSettings::kFileName;
    EXPECT_TRUE(eng::WriteFileAtomic(f, text));
    return f;
  }
  // No log line may carry a secret.
  void ExpectNotLogged(const std::string& secret) {
    for (const auto& line : h_.log()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
  }

  test::Harness h_;
  std::filesystem::path dir_;
};

// The phrase is spelled out instead of taken from a constant, so a changed default fails here.
// Saves encrypted under the old phrase could not be read with a new one. A missing file is normal
// and logs nothing.
TEST_F(GameSettingsTest, DefaultsAreTheValuesSavesWereWrittenWith) {
  GameSettings s = GameSettings::Load(dir_ / "missing.json");
  EXPECT_EQ(s.secretKey, "M?k%u!z~R");
  EXPECT_EQ(s.secretOffset, GameSettings::kDefaultSecretOffset);
  EXPECT_TRUE(h_.log().empty());
}

TEST_F(GameSettingsTest, FileThenEnvironment) {
  auto f = Write(R"({"secret_key": "file phrase", "secret_offset": 4321})");
  GameSettings s = GameSettings::Load(f);
  EXPECT_EQ(s.secretKey, "file phrase");
  EXPECT_EQ(s.secretOffset, 4321);

  // The file stays in place, so the second load proves that the environment wins over it and not
  // merely over the defaults.
  setenv(GameSettings::kKeyEnv, "env phrase", 1);
  setenv(GameSettings::kOffsetEnv, "99", 1);
  s = GameSettings::Load(f);
  EXPECT_EQ(s.secretKey, "env phrase");
  EXPECT_EQ(s.secretOffset, 99);
  EXPECT_TRUE(h_.log().empty());
}

TEST_F(GameSettingsTest, BadEntriesKeepTheValueBefore) {
  // A null pointer leaves the variable unset, while an empty text sets it to nothing. A bad value
  // falls back one layer only: with 77 in the file, an offset of "12abc" gives 77, neither 12 nor
  // the default. "999999999999" does not fit an int and is refused too.
  struct Row {
    const char* file;
    const char* envOffset;
    const char* envKey;
    std::string key;
    int offset;
  } rows[] = {
      {"{not json", nullptr, nullptr, "M?k%u!z~R", GameSettings::kDefaultSecretOffset},
      {"[1, 2]", nullptr, nullptr, "M?k%u!z~R", GameSettings::kDefaultSecretOffset},
      {R"({"secret_key": 5, "secret_offset": "12"})", nullptr, nullptr, "M?k%u!z~R", GameSettings::kDefaultSecretOffset},
      {R"({"secret_key": "", "secret_offset": -4})", nullptr, nullptr, "M?k%u!z~R", GameSettings::kDefaultSecretOffset},
      {R"({"secret_offset": 0})", nullptr, nullptr, "M?k%u!z~R", GameSettings::kDefaultSecretOffset},
      {R"({"secret_key": "sekrit-one", "secret_offset": 77})", "12abc", "", "sekrit-one", 77},
      {R"({"secret_offset": 77})", "999999999999", nullptr, "M?k%u!z~R", 77},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.file);
    h_.ClearLog();
    // Both variables are set or cleared on every row, so none carries over from the row before.
    if (r.envOffset) setenv(GameSettings::kOffsetEnv, r.envOffset, 1); else unsetenv(GameSettings::kOffsetEnv);
    if (r.envKey) setenv(GameSettings::kKeyEnv, r.envKey, 1); else unsetenv(GameSettings::kKeyEnv);
    GameSettings s = GameSettings::Load(Write(r.file));
    EXPECT_EQ(s.secretKey, r.key);
    EXPECT_EQ(s.secretOffset, r.offset);
    EXPECT_FALSE(h_.log().empty());
    // The first text is a phrase that was accepted, the second a value that was refused; neither
    // may show up in the warnings.
    ExpectNotLogged("sekrit-one");
    ExpectNotLogged("12abc");
  }
}

// The game never writes this file, but a damaged one is set aside, as every damaged file is,
// and the game starts on the built-in values without waiting on it.
TEST_F(GameSettingsTest, DamagedOrHostileFileIsSetAside) {
  const auto file = dir_ / GameSettings::kFileName;
  // The caller passes its own test for the moved file, since garbage can be compared by content
  // while the hostile cases are recognised by kind.
  auto check = [&](const std::string& what, auto isOriginal) {
    SCOPED_TRACE(what);
    GameSettings s = GameSettings::Load(file);
    EXPECT_EQ(s.secretOffset, GameSettings::kDefaultSecretOffset);
    // symlink_status does not follow links, so a link with a missing target still counts as
    // present and would fail here.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file)));
    auto aside = test::FilesStartingWith(dir_, "settings.json.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(isOriginal(aside[0]));
    // One line per damaged file, and it must name the path where the file now lies.
    EXPECT_EQ(h_.log().size(), 1u);
    EXPECT_TRUE(h_.Logged(aside[0].string()));
    // Removes the moved file so that the next case again finds exactly one. remove_all also copes
    // with a directory.
    std::filesystem::remove_all(aside[0]);
    h_.ClearLog();
  };
  for (const std::string garbage : {"{not json", "\x01\x02garbage", "[1, 2]"}) {
    Write(garbage);
    check(garbage, [&](const std::filesystem::path& p) { return eng::ReadFile(p) == garbage; });
  }
  for (const auto& c : test::HostileCases()) {
    ASSERT_TRUE(test::MakeHostile(file, c.kind));
    check(c.what, [&](const std::filesystem::path& p) { return test::IsHostile(p, c.kind); });
  }
}

TEST_F(GameSettingsTest, GlobalTakesItsSecretsFromTheSettings) {
  eng::Prefs::SetShared(std::make_shared<eng::Prefs>());
  GameSettings s;
  s.secretKey = "0123456789abcdef";
  s.secretOffset = 500;
  // Must come before Instance creates the Global, which takes its offset and phrase from the
  // shared settings.
  GameSettings::SetShared(s);
  core::Global* g = core::Global::Instance();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->m_iSecret, 500);
  // An empty store means 0 coins, held in memory as 0 + 500.
  EXPECT_EQ(g->m_iCoin, 500);
  // printf 7 | openssl enc -aes-128-cbc -K 30313233343536373839616263646566 -iv <same> -base64
  EXPECT_EQ(g->GetEncrypt(7), "3Gi3xfiJ4DQmqhA/otg0mA==");
  ExpectNotLogged("0123456789abcdef");
  // TearDown resets the shared settings but not the shared store, so the test drops its own store
  // here.
  eng::Prefs::SetShared(nullptr);
}

}  // namespace
