// The scene's sound service, heard through the recording back-end: music that is not restarted,
// the switches, the repeated and ducked effects, one service per scene, and the clips the build
// must provide.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/csv_reader.h"
#include "core/global.h"
#include "core/sound_manager.h"
#include "core/stage_table.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/wav.h"
#include "engine/file_io.h"
#include "engine/resources.h"
#include "harness/harness.h"

namespace {

namespace fs = std::filesystem;
using core::SoundManager;
using Op = eng::AudioRequest::Op;

std::string Tone(float seconds, int rate = 8000) {
  std::vector<int16_t> s(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>((i % 40) * 400 - 8000);
  return eng::EncodeWavPcm16(s, rate);
}

// Frames of 1/64 s: every wait below is a whole number of frames, with no rounding.
constexpr float kFrame = 1.0f / 64.0f;

// Clips of known lengths in a resource root of the test's own, the recording back-end, and both
// switches on.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot_ = eng::Resources::Root();
    root_ = fs::temp_directory_path() / ("brawler_sound_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    Put("Sound/BGM/title.wav", Tone(2.0f));
    Put("Sound/BGM/stage1.wav", Tone(1.0f));
    Put("Sound/BGM/stage2.wav", Tone(1.0f));
    Put("Sound/Effect/click.wav", Tone(0.1f));
    Put("Sound/Effect/bark.wav", Tone(0.5f));
    eng::Resources::SetRoot(root_);
    h_.SetFrameTime(kFrame);
    audio_ = &h_.audio();
    G().m_iBGM = 1;
    G().m_iSOUND = 1;
  }
  void TearDown() override {
    eng::Resources::SetRoot(previousRoot_);
    fs::remove_all(root_);
  }
  void Put(const std::string& rel, const std::string& bytes) { ASSERT_TRUE(eng::WriteFileAtomic(root_ / rel, bytes)); }

  core::Global& G() { return *core::Global::Instance(); }
  SoundManager& S() { return *SoundManager::Instance(); }
  eng::AudioSource* Music(const std::string& name) { return S().m_bgmMap.at(name).get(); }
  eng::AudioSource* Effect(const std::string& name) { return S().m_audioMap.at(name).m_pSources.at(0).get(); }
  int Plays(const std::string& clip) const { return audio_->Count(Op::Play, clip); }
  int Stops(const std::string& clip) const { return audio_->Count(Op::Stop, clip); }

  test::Harness h_;
  eng::NullAudioBackend* audio_ = nullptr;
  fs::path root_, previousRoot_;
};

TEST_F(SoundTest, LoadsBothFoldersByClipNameAndPlaysNothingYet) {
  SoundManager& s = S();
  EXPECT_EQ(s.gameObject()->name, "SoundManager");
  EXPECT_EQ(&S(), &s);
  std::vector<std::string> music, effects;
  for (auto& [name, src] : s.m_bgmMap) music.push_back(name);
  for (auto& [name, entry] : s.m_audioMap) effects.push_back(name);
  EXPECT_EQ(music, (std::vector<std::string>{"stage1", "stage2", "title"}));
  EXPECT_EQ(effects, (std::vector<std::string>{"bark", "click"}));
  EXPECT_TRUE(Music("title")->loop());
  EXPECT_EQ(Music("title")->kind, eng::AudioKind::Music);
  const core::SoundClipEntry& bark = s.m_audioMap.at("bark");
  EXPECT_EQ(bark.m_szClipName, "bark");
  EXPECT_FLOAT_EQ(bark.m_pClip->length, 0.5f);
  EXPECT_EQ(bark.m_pSources.size(), 1u);
  EXPECT_FALSE(Effect("bark")->loop());
  EXPECT_FALSE(s.IsBgmName("title"));
  EXPECT_EQ(Plays(""), 0);
}

TEST_F(SoundTest, MusicAlreadyPlayingGoesOnAndAnotherReplacesIt) {
  S().PlayBGM("title", 1);
  h_.Step(30);
  S().PlayBGM("title", 1);
  EXPECT_EQ(Plays("title"), 1);
  EXPECT_EQ(Stops("title"), 0);
  EXPECT_TRUE(S().IsBgmName("title"));
  EXPECT_TRUE(Music("title")->isPlaying());

  S().PlayBGM("stage1", 1);
  S().PlayBGM("stage2", 1);
  EXPECT_EQ(Stops("title"), 1);
  EXPECT_EQ(Stops("stage1"), 1);
  EXPECT_EQ(Plays("stage2"), 1);
  EXPECT_TRUE(audio_->Filter(Op::Play, "stage2").back().loop);
  EXPECT_FALSE(S().IsBgmName("stage1"));
  EXPECT_TRUE(S().IsBgmName("stage2"));
  EXPECT_EQ(S().m_currentBgmName, "stage2");
  EXPECT_FALSE(Music("title")->isPlaying());
}

TEST_F(SoundTest, SwitchesOffRecordNothingAndAreReadAtEveryRequest) {
  SoundManager& s = S();
  audio_->ClearRequests();
  G().m_iBGM = 0;
  G().m_iSOUND = 0;
  s.PlayBGM("title", 1);
  s.PlayReBGM();  // nothing was accepted, so there is nothing to replay
  s.PlaySound("click");
  s.PlaySoundRepeat("click", 3);
  h_.StepSeconds(1);
  EXPECT_TRUE(audio_->requests().empty());
  EXPECT_EQ(s.m_currentBgmName, "");

  G().m_iSOUND = 1;
  s.PlaySound("click");
  G().m_iSOUND = 0;
  s.PlaySound("click");
  EXPECT_EQ(Plays("click"), 1);
  EXPECT_EQ(Plays("title"), 0);
}

TEST_F(SoundTest, MusicSwitchedOffAndOnResumesTheLastMusicFromItsStart) {
  SoundManager& s = S();
  s.PlayBGM("title", 1);
  h_.StepSeconds(1);
  // The title's music button: off stops it, a request while off is refused, on replays.
  G().m_iBGM = 0;
  s.StopBGM();
  s.PlayBGM("stage1", 1);
  EXPECT_FALSE(Music("title")->isPlaying());
  EXPECT_EQ(s.m_currentBgmName, "title");
  G().m_iBGM = 1;
  s.PlayReBGM();
  EXPECT_EQ(Plays("title"), 2);  // a new play: from the beginning
  EXPECT_EQ(Plays("stage1"), 0);
  EXPECT_TRUE(s.IsBgmName("title"));

  // The replay does not look at the switch.
  s.StopBGM();
  G().m_iBGM = 0;
  s.PlayReBGM();
  EXPECT_EQ(Plays("title"), 3);
}

TEST_F(SoundTest, AnEffectHasOneSourceSoARepeatCutsItShort) {
  SoundManager& s = S();
  s.PlaySound("click");
  s.PlaySound("click");  // the same frame: one click is heard
  s.PlaySound("bark");
  auto clicks = audio_->Filter(Op::Play, "click");
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[0].source, clicks[1].source);
  EXPECT_NE(audio_->Filter(Op::Play, "bark")[0].source, clicks[0].source);
  EXPECT_TRUE(Effect("click")->isPlaying());
  EXPECT_TRUE(Effect("bark")->isPlaying());
}

// The forms callers write: a literal 0 plays once, never "repeat 0 times".
TEST_F(SoundTest, LoopFlagFormsAndTheLiteralZero) {
  SoundManager& s = S();
  s.PlaySound("click", 0);
  s.PlaySound("bark", false);
  s.PlaySound("click", 1);
  s.PlaySound("bark", true);
  s.soundVolume(0.25f);
  s.PlaySound("click");
  auto plays = audio_->Filter(Op::Play);
  ASSERT_EQ(plays.size(), 5u);
  EXPECT_FALSE(plays[0].loop);
  EXPECT_FALSE(plays[1].loop);
  EXPECT_TRUE(plays[2].loop);
  EXPECT_TRUE(plays[3].loop);
  EXPECT_FALSE(plays[4].loop);
  EXPECT_FLOAT_EQ(plays[3].volume, 1.0f);
  EXPECT_FLOAT_EQ(plays[4].volume, 0.25f);
}

// A time or a float cannot reach the loop flag (it would loop the effect for good).
template <class S>
concept PlaySoundTakesAFloat = requires(S& s, float f) { s.PlaySound("click", f); };
static_assert(!PlaySoundTakesAFloat<SoundManager>);

// Frames at which each play of a clip was asked for, counted from the call.
std::vector<int> PlayFrames(test::Harness& h, eng::NullAudioBackend& audio, const std::string& clip, int frames) {
  std::vector<int> at;
  int seen = 0;
  for (int f = 0; f <= frames; ++f) {
    for (int n = audio.Count(Op::Play, clip); seen < n; ++seen) at.push_back(f);
    h.Step(1);
  }
  return at;
}

TEST_F(SoundTest, RepeatPlaysEachOneClipLengthAfterThePrevious) {
  S().PlaySoundRepeat("bark", 3);  // bark lasts 0.5 s: 32 frames
  EXPECT_EQ(PlayFrames(h_, *audio_, "bark", 200), (std::vector<int>{0, 32, 64}));
  EXPECT_EQ(h_.world().routineCount(), 0u);  // no wait after the last play

  S().PlaySoundRepeat("bark", 0);
  S().PlaySoundRepeat("bark", -4);
  EXPECT_EQ(Plays("bark"), 3);
  EXPECT_EQ(h_.world().routineCount(), 0u);

  // Effects off: silent, but the routine keeps its timing (two waits of 0.1 s).
  G().m_iSOUND = 0;
  S().PlaySoundRepeat("click", 3);
  h_.Step(7);
  EXPECT_EQ(h_.world().routineCount(), 1u);
  h_.Step(7);
  EXPECT_EQ(h_.world().routineCount(), 0u);
  EXPECT_EQ(Plays("click"), 0);

  // A clip that is not there ends at once, whatever the count.
  G().m_iSOUND = 1;
  S().PlaySoundRepeat("nothing", 2000000000);
  h_.Step(1);
  EXPECT_EQ(h_.world().routineCount(), 0u);
}

TEST_F(SoundTest, DuckLowersTheMusicAndPutsItBackToFull) {
  SoundManager& s = S();
  s.bgmVolume(0.5f);
  s.PlayBGM("title", 1);
  const eng::SourceId title = Music("title")->sourceId();
  EXPECT_FLOAT_EQ(audio_->VolumeOf(title), 0.5f);

  s.PlaySoundDucked("bark", 1.5f);  // 96 frames
  EXPECT_FLOAT_EQ(audio_->VolumeOf(title), 0.1f);
  EXPECT_EQ(Plays("bark"), 1);
  h_.Step(95);
  EXPECT_FLOAT_EQ(audio_->VolumeOf(title), 0.1f);
  h_.Step(1);
  EXPECT_FLOAT_EQ(audio_->VolumeOf(title), 1.0f);  // full, not m_bgmVolume
  EXPECT_FLOAT_EQ(s.bgmVolume(), 0.5f);

  // Time stopped: the music stays low until time runs again. Effects off: lowered anyway.
  G().m_iSOUND = 0;
  h_.world().SetTimeScale(0);
  s.PlaySoundDelay("bark", 1.5f);
  h_.Step(300);
  EXPECT_FLOAT_EQ(audio_->VolumeOf(title), 0.1f);
  h_.world().SetTimeScale(1);
  h_.Step(96);
  EXPECT_FLOAT_EQ(audio_->VolumeOf(title), 1.0f);
  EXPECT_EQ(Plays("bark"), 1);
}

TEST_F(SoundTest, OverlappingDucksTheFirstToEndRestoresTheMusic) {
  SoundManager& s = S();
  s.PlayBGM("title", 1);
  const eng::SourceId title = Music("title")->sourceId();
  s.PlaySoundDucked("bark", 2.0f);
  h_.Step(32);
  s.PlaySoundDucked("click", 0.5f);
  h_.Step(32);
  EXPECT_FLOAT_EQ(audio_->VolumeOf(title), 1.0f);  // the second ended first
  h_.Step(64);
  EXPECT_FLOAT_EQ(audio_->VolumeOf(title), 1.0f);
}

TEST_F(SoundTest, StopsReachEffectsOnlyAndUnknownNamesDoNothing) {
  SoundManager& s = S();
  s.PlayBGM("title", 1);
  s.PlaySound("click", true);
  s.PlaySound("bark");
  s.StopSound("click");
  EXPECT_EQ(Stops("click"), 1);
  EXPECT_EQ(Stops("bark"), 0);
  EXPECT_TRUE(Effect("bark")->isPlaying());
  s.StopAllSound();
  EXPECT_FALSE(Effect("bark")->isPlaying());
  EXPECT_TRUE(Music("title")->isPlaying());
  EXPECT_TRUE(s.IsBgmName("title"));

  audio_->ClearRequests();
  s.PlayBGM("nope", 1);
  s.PlaySound("nope");
  s.PlaySound("nope");
  s.StopSound("nope");
  EXPECT_FALSE(s.IsBgmName("nope"));
  EXPECT_EQ(s.m_currentBgmName, "title");
  EXPECT_TRUE(audio_->requests().empty());
  EXPECT_TRUE(h_.Logged("no clip 'nope' in Sound/Effect"));
  EXPECT_TRUE(h_.Logged("no clip 'nope' in Sound/BGM"));

  // Volume setters: SetBGMVolume touches only the source; bgmVolume is kept for the next start.
  s.SetBGMVolume(0.3f);
  EXPECT_FLOAT_EQ(Music("title")->volume(), 0.3f);
  EXPECT_FLOAT_EQ(s.bgmVolume(), 1.0f);
  s.PlayBGM("title", 1);
  EXPECT_FLOAT_EQ(Music("title")->volume(), 1.0f);
}

// Stands for the blinking widget that stops its sound when disabled, as its scene closes.
class StopsOnDisable : public eng::Script {
 public:
  void OnDisable() override {
    if (SoundManager* s = SoundManager::Instance()) s->StopSound("click");
  }
};

TEST_F(SoundTest, EachSceneHasItsOwnServiceAndItsMusicEndsWithIt) {
  eng::World& w = h_.world();
  w.RegisterScene({"A", [](eng::World& world) { world.CreateObject("Flash")->AddScript<StopsOnDisable>(); }});
  w.RegisterScene({"B", [](eng::World& world) { world.CreateObject("Quiet"); }});
  ASSERT_TRUE(w.LoadScene("A"));
  h_.Step(1);
  SoundManager* first = &S();
  first->PlayBGM("title", 1);

  ASSERT_TRUE(w.LoadScene("B"));
  h_.Step(1);
  EXPECT_EQ(Stops("title"), 1);
  // Nothing in B asked for sound yet, and the closing scene's stop made no new service.
  EXPECT_EQ(w.FindScript<SoundManager>(true), nullptr);
  EXPECT_EQ(h_.Find("SoundManager"), nullptr);

  SoundManager& second = S();
  EXPECT_NE(h_.Find("SoundManager"), nullptr);
  EXPECT_EQ(second.m_currentBgmName, "");
  EXPECT_EQ(second.m_bgmMap.size(), 3u);
  second.PlayReBGM();
  EXPECT_EQ(Plays("title"), 1);
  second.PlayBGM("title", 1);
  EXPECT_EQ(Plays("title"), 2);  // a new scene starts its own music
}

TEST_F(SoundTest, PlacedInTheSceneIsFoundInsteadOfMade) {
  eng::GameObject* placed = h_.world().CreateObject("Audio");
  SoundManager* s = placed->AddScript<SoundManager>();
  EXPECT_EQ(SoundManager::Instance(), s);
  EXPECT_EQ(s->m_audioMap.size(), 2u);
  EXPECT_EQ(h_.Find("SoundManager"), nullptr);
}

TEST(SoundNoDevice, WithoutAnAudioServiceTheSceneIsSilent) {
  test::Harness h;
  h.world().SetService<eng::AudioSystem>(nullptr);
  core::Global::Instance()->m_iBGM = 1;
  core::Global::Instance()->m_iSOUND = 1;
  SoundManager* s = SoundManager::Instance();
  ASSERT_NE(s, nullptr);
  s->PlayBGM("title", 1);
  s->PlaySound("click", 0);
  s->PlaySoundRepeat("click", 2);
  s->PlaySoundDucked("click", 1);
  h.StepSeconds(2);
  EXPECT_TRUE(s->m_bgmMap.empty());
  EXPECT_TRUE(h.Logged("no audio service"));
}

// Every clip name the game asks for is built from content/sound.
TEST(SoundClips, EveryNameTheGameRequestsExists) {
  eng::AudioSystem probe(std::make_unique<eng::NullAudioBackend>());
  std::map<std::string, float> music, effects;
  for (auto& c : probe.LoadFolder(SoundManager::kBgmFolder)) music[c->name] = c->length;
  for (auto& c : probe.LoadFolder(SoundManager::kEffectFolder)) effects[c->name] = c->length;

  std::vector<std::string> wantMusic = {"title", "select", "stage1", "race_bg", "dropcoin_bgm"};
  // The stage runner asks for "stage{Start}" for each stage row that starts above 0.
  auto table = eng::Resources::LoadText("Info/Area0_0");
  ASSERT_TRUE(table);
  for (const core::StageInfo& row : core::ReadStageTable(core::CSVReader::ReadCSVAsset(*table), "Area0_0"))
    if (row.m_iStart > 0) wantMusic.push_back("stage" + std::to_string(row.m_iStart));
  for (int i = 1; i <= 4; ++i) wantMusic.push_back("stage" + std::to_string(i));

  const std::vector<std::string> wantEffects = {
      "click", "select1", "select2", "bark", "race_go", "race_win", "race_lose", "baram", "pemmo_skill_1",
      "pemmo_skill_2", "pemmo_skill_3", "xas_skill_1", "xas_skill_2", "xas_skill_3", "special_effect",
      "brask_throw", "tolvek_throw", "halvo_throw", "badak", "backdash", "koong", "defense", "damage1", "damage2",
      "damage3", "sword_damage1", "sword_damage2", "sword_damage3", "u_ak", "u_ak2", "u_ak3", "u_ak4", "womanak",
      "sword_baram", "enemy4_kihap", "holdattack", "throw_damage", "knife", "shuryutan_throw", "bullet",
      "shuryutan", "knife_tick", "knife_damage", "object_wood", "object_trash", "object_phoneboose", "object_tire",
      "item_getfood", "item_getmoney"};

  for (const auto& name : wantMusic) {
    SCOPED_TRACE("music " + name);
    ASSERT_TRUE(music.count(name));
    EXPECT_GT(music[name], 1.0f);
    EXPECT_LE(music[name], 20.0f);
  }
  for (const auto& name : wantEffects) {
    SCOPED_TRACE("effect " + name);
    ASSERT_TRUE(effects.count(name));
    EXPECT_GT(effects[name], 0.02f);
    EXPECT_LE(effects[name], 2.0f);
  }
}

}  // namespace
