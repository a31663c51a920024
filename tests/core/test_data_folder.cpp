// What the game makes of a data folder a hostile user has filled: pipes, links to devices,
// folders and huge files where its files should be, progress written with other secrets, values
// of the wrong type. It must start, say what it found, and lose nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/csv_reader.h"
#include "core/game_settings.h"
#include "core/global.h"
#include "core/http.h"
#include "core/platform/device_id.h"
#include "core/platform/games_service.h"
#include "core/registry.h"
#include "engine/file_io.h"
#include "engine/notices.h"
#include "engine/paths.h"
#include "engine/prefs.h"
#include "harness/harness.h"
#include "harness/hostile_files.h"
#include "harness/scratch_data_dir.h"
#include "test_global_fixture.h"

namespace fs = std::filesystem;

namespace {

using core::Global;
using core::PrefCipher;

// Every file the game reads from the data folder at once made one hostile kind, then the
// game's start-up readers in the order the game runs them.
TEST(HostileDataFolder, EveryReaderLogsSetsAsideOrRefusesAndStarts) {
  const char* files[] = {"prefs.json", "settings.json", "registry.json", "device_id", "savedgames/mysave",
                         "Resources/Stage.csv"};
  for (const auto& c : test::HostileCases()) {
    SCOPED_TRACE(c.what);
    test::ScratchDataDir data;
    test::Harness h;
    fs::create_directories(data.path() / "savedgames");
    fs::create_directories(data.path() / "Resources");
    for (const char* f : files) ASSERT_TRUE(test::MakeHostile(data.path() / f, c.kind)) << f;
    eng::ResetNotices();
    core::GameSettings::ResetShared();
    core::DeviceId::SetForTests(std::nullopt);

    eng::Prefs::SetShared(std::make_shared<eng::Prefs>(data.path() / "prefs.json"));
    Global* g = Global::Instance();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetCoin(), 0);
    EXPECT_EQ(core::GameSettings::Shared().secretOffset, core::GameSettings::kDefaultSecretOffset);
    EXPECT_EQ(core::Http::ReadServerSetting(data.path() / "settings.json"), "");
    EXPECT_EQ(core::RegEdit::Instance()->ReadRegistry("x"), "");
    EXPECT_TRUE(core::DeviceId::IsUsable(Global::GetUniqueID()));
    EXPECT_FALSE(core::CSVFileReader::ReadCSVFile("Stage").has_value());
    core::LocalGamesService saved;
    saved.Initialize({true});
    saved.Authenticate(core::SignInInteractivity::NoPrompt, nullptr);
    core::SavedGameMetadata game{"mysave", true, {}, 0};
    std::optional<core::GamesStatus> read;
    saved.ReadBinaryData(game, [&](core::GamesStatus s, const std::string&) { read = s; });
    EXPECT_EQ(read, core::GamesStatus::InternalError);

    // Each file is named in the log.
    for (const char* f : files) EXPECT_TRUE(h.Logged((data.path() / f).string()) || h.Logged(fs::path(f).filename().string())) << f;
    // The damaged progress file is news for the player.
    EXPECT_EQ(eng::TakeNotices(), std::vector<std::string>{"progressreset"});
    // Nothing lost: each hostile thing is where it was or set aside, as it was.
    for (const char* f : files) {
      const fs::path p = data.path() / f;
      auto aside = test::FilesStartingWith(p.parent_path(), p.filename().string() + ".damaged-");
      const bool kept = test::IsHostile(p, c.kind) || (aside.size() == 1 && test::IsHostile(aside[0], c.kind));
      EXPECT_TRUE(kept) << f;
    }
    // And the game writes its files again.
    g->AddCoin(5);
    core::RegEdit::Instance()->WriteRegistry("x", "1");
    eng::Prefs::Shared().Flush();
    EXPECT_EQ(eng::Prefs(data.path() / "prefs.json").HasKey(PrefCipher::Md5Hex("m_iCoin")), true);
    EXPECT_EQ(core::RegistryStore(data.path() / "registry.json").Read(core::RegEdit::m_szSubKey, "x"), "1");
    eng::Prefs::SetShared(nullptr);
    core::GameSettings::ResetShared();
    core::DeviceId::SetForTests(std::nullopt);
  }
}

// ---------------------------------------------------------------- progress the secrets do not fit

class ProgressSecretsTest : public test::GlobalStoreTest {
 protected:
  void SetUp() override {
    eng::ResetNotices();
    GlobalStoreTest::SetUp();
  }
  // Progress written by a build with other secrets.
  void WriteProgressWith(const std::string& key, int offset) {
    core::GameSettings s;
    s.secretKey = key;
    s.secretOffset = offset;
    core::GameSettings::SetShared(s);
    Reopen();
    G().AddCoin(1234);
    G().SetUnlockFlag(2);
    G().m_iSelectCharacter = 1;
    G().AddExp(12);
    ASSERT_TRUE(G().SaveOption());
    eng::Prefs::Shared().Flush();
    original_ = *eng::ReadFile(file());
    core::GameSettings::SetShared(core::GameSettings{});
  }
  std::vector<fs::path> Kept() const { return test::FilesStartingWith(dir_, "prefs.json.kept-"); }
  int LinesWith(const std::string& fragment) {
    int n = 0;
    for (const auto& l : H().log()) n += l.find(fragment) != std::string::npos;
    return n;
  }
  std::string original_;
};

// Another pass phrase: every value reads as its default, so the first save would replace all
// progress. A copy of the file as it was is kept first, and one line says what to check.
TEST_F(ProgressSecretsTest, AnotherPassPhraseKeepsACopyAndSaysWhichSettingsToCheck) {
  WriteProgressWith("another phrase", kOffset);
  Reopen();
  Global& g = G();
  EXPECT_EQ(g.GetCoin(), 0);
  auto kept = Kept();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(*eng::ReadFile(kept[0]), original_);
  ASSERT_EQ(LinesWith("values do not decipher"), 1);
  for (const char* setting : {"secret_key", "secret_offset", "settings.json", "BRAWLER_SECRET_KEY", "BRAWLER_SECRET_OFFSET"})
    EXPECT_EQ(LinesWith(setting), 1) << setting;
  EXPECT_TRUE(H().Logged(kept[0].string()));
  EXPECT_LT(H().log().size(), 10u) << "thousands of values, a handful of lines";
  for (const auto& line : H().log()) EXPECT_EQ(line.find("another phrase"), std::string::npos) << line;
  EXPECT_EQ(eng::TakeNotices(), std::vector<std::string>{"progressreset"});

  // The game goes on and saves; the copy stays as it was, and brings the progress back.
  g.AddCoin(3);
  EXPECT_EQ(*eng::ReadFile(kept[0]), original_);
  core::GameSettings s;
  s.secretKey = "another phrase";
  core::GameSettings::SetShared(s);
  eng::Prefs::Shared().Flush();  // the save above lands first; the copy goes back over it
  ASSERT_TRUE(eng::WriteFileAtomic(file(), *eng::ReadFile(kept[0])));
  Reopen();
  EXPECT_EQ(G().GetCoin(), 1234);
  EXPECT_EQ(G().GetUnlockFlag(2), 1);
}

// Another masking offset deciphers, but every number is off: levels and stats leave their range.
TEST_F(ProgressSecretsTest, AnotherMaskingOffsetKeepsACopyAndNamesTheOffset) {
  WriteProgressWith(core::GameSettings::kDefaultSecretKey, kOffset + 40);
  Reopen();
  EXPECT_EQ(G().GetCoin(), 1234 + 40);  // off by the difference
  auto kept = Kept();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(*eng::ReadFile(kept[0]), original_);
  EXPECT_EQ(LinesWith("levels or stats are out of range"), 1);
  EXPECT_EQ(LinesWith("secret_offset"), 1);
}

TEST_F(ProgressSecretsTest, MatchingSecretsKeepNoCopy) {
  WriteProgressWith(core::GameSettings::kDefaultSecretKey, kOffset);
  Reopen();
  EXPECT_EQ(G().GetCoin(), 1234);
  EXPECT_TRUE(Kept().empty());
  EXPECT_TRUE(H().log().empty());
  EXPECT_TRUE(eng::TakeNotices().empty());
}

// Values of the wrong type (the coins an int instead of enciphered text, a switch holding text)
// reset as before, but are logged, the file is kept, and the player hears of it.
TEST_F(ProgressSecretsTest, WronglyTypedValuesAreLoggedAndTheFileKept) {
  WriteProgressWith(core::GameSettings::kDefaultSecretKey, kOffset);
  prefs().SetInt(PrefCipher::Md5Hex("m_iCoin"), 1234);
  prefs().SetString("BGM", "on");
  ASSERT_TRUE(prefs().Save());
  eng::Prefs::Shared().Flush();
  original_ = *eng::ReadFile(file());
  Reopen();
  Global& g = G();
  g.LoadMusic();
  EXPECT_EQ(g.GetCoin(), 0);
  EXPECT_EQ(g.GetUnlockFlag(2), 1);
  EXPECT_EQ(g.m_iBGM, 1);
  EXPECT_TRUE(H().Logged("is stored as int, not as string"));
  EXPECT_TRUE(H().Logged("\"BGM\" is stored as string, not as int"));
  auto kept = Kept();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(*eng::ReadFile(kept[0]), original_);
  EXPECT_EQ(eng::TakeNotices(), std::vector<std::string>{"progressreset"});
}

}  // namespace
