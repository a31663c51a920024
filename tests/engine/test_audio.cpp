// Audio: clips by name from resource folders, sources, the recording back-end, and the
// SDL_mixer back-end on SDL's dummy driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/audio/wav.h"
#include "engine/file_io.h"
#include "engine/resources.h"
#include "harness/harness.h"

namespace {

namespace fs = std::filesystem;
using eng::AudioRequest;
using Op = eng::AudioRequest::Op;

// Encodes a mono 16-bit sawtooth that climbs from -8000 to 7600 and repeats after 40 samples. The
// length is exact enough to compare against: 0.5 s at 8000 Hz gives 4000 samples, so 8000 bytes of
// sound behind a 44-byte header.
std::string Tone(float seconds, int rate = 8000) {
  std::vector<int16_t> s(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>((i % 40) * 400 - 8000);
  return eng::EncodeWavPcm16(s, rate);
}

// A resource root of its own, put back afterwards for the other tests of this program.
class AudioTest : public ::testing::Test {
 protected:
  // The process id and the test name go into the folder name, so tests running side by side do not
  // share files. The old root is saved first, since SetRoot replaces it for the whole program.
  void SetUp() override {
    previousRoot_ = eng::Resources::Root();
    root_ = fs::temp_directory_path() / ("brawler_audio_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids come round again, so a folder left by an aborted run could have this name; its
    // clips would turn up in the folder listings.
    fs::remove_all(root_);
    fs::create_directories(root_ / "Sound/BGM");
    fs::create_directories(root_ / "Sound/Effect");
    eng::Resources::SetRoot(root_);
  }
  void TearDown() override {
    // The root goes back before the folder is deleted, so it does not point at a folder that is
    // gone.
    eng::Resources::SetRoot(previousRoot_);
    fs::remove_all(root_);
  }
  // The assertion returns from Put alone: a failed write marks the test as failed, but its body
  // runs on.
  void Put(const std::string& rel, const std::string& bytes) { ASSERT_TRUE(eng::WriteFileAtomic(root_ / rel, bytes)); }

  // Hands back a borrowed pointer to the recorder. It is taken before the move, which leaves the
  // unique_ptr null, and must not be used once the backend has been destroyed.
  eng::NullAudioBackend* InstallNull(test::Harness& h) {
    auto backend = std::make_unique<eng::NullAudioBackend>();
    auto* raw = backend.get();
    eng::AudioSystem::Install(h.world(), std::move(backend));
    return raw;
  }

  fs::path root_, previousRoot_;
};

TEST(Wav, HeaderRoundTripAndDamage) {
  std::string good = Tone(0.5f);
  auto info = eng::ParseWavHeader(good);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->channels, 1);
  EXPECT_EQ(info->sampleRate, 8000);
  EXPECT_EQ(info->bitsPerSample, 16);
  EXPECT_FLOAT_EQ(info->length(), 0.5f);
  // 12 bytes of RIFF header, 24 of fmt chunk and 8 of data chunk header come before the first
  // sample.
  EXPECT_EQ(info->dataOffset, 44u);

  // A metadata chunk before the samples (odd size, padded) is stepped over.
  std::string withList = good.substr(0, 36) + std::string("LIST\x03\0\0\0abc\0", 12) + good.substr(36);
  // The insert at byte 36 sits between fmt and data: 8 bytes of chunk header, 3 of content and 1
  // of padding. Its literal holds zero bytes, so the length 12 has to be given. The size in the
  // RIFF header still tells the old total, and parsing has to succeed all the same.
  auto listed = eng::ParseWavHeader(withList);
  ASSERT_TRUE(listed);
  EXPECT_FLOAT_EQ(listed->length(), 0.5f);

  struct Bad {
    const char* what;
    std::string bytes;
  };
  std::string noData = good.substr(0, 36);
  // Stops 4 bytes into the fmt content, so the chunk promises more than is there.
  std::string fmtShort = good.substr(0, 24);
  std::string dataFirst = good.substr(0, 12) + good.substr(36, 8) + good.substr(12, 24);
  std::string zeroRate = good;
  // Bytes 24 to 27 hold the sample rate. A length worked out with a rate of zero would divide by
  // zero, so the header has to be refused.
  zeroRate[24] = zeroRate[25] = zeroRate[26] = zeroRate[27] = 0;
  // The size bytes are little-endian 0x7fffffff, while the file ends at byte 20. Stepping to the
  // next chunk must neither read past the end nor overflow an offset.
  std::string hugeChunk = good.substr(0, 12) + std::string("junk\xff\xff\xff\x7f", 8);
  for (const Bad& b : {Bad{"empty", ""}, Bad{"not riff", std::string(64, 'x')}, Bad{"no data", noData},
                       Bad{"short fmt", fmtShort}, Bad{"data before fmt", dataFirst}, Bad{"zero rate", zeroRate},
                       Bad{"chunk past the end", hugeChunk}}) {
    // Declared inside the loop so that a reason left by one row cannot pass for the next.
    std::string why;
    EXPECT_FALSE(eng::ParseWavHeader(b.bytes, &why)) << b.what;
    EXPECT_FALSE(why.empty()) << b.what;
  }
}

TEST_F(AudioTest, FolderGivesClipsByNameInNameOrder) {
  Put("Sound/Effect/select2.wav", Tone(0.25f));
  Put("Sound/Effect/click.wav", Tone(0.1f));
  // The extension counts in upper case too, and the clip's name leaves it out.
  Put("Sound/Effect/bark.WAV", Tone(0.5f));
  Put("Sound/Effect/readme.txt", "not a sound");
  // Has the RIFF and WAVE marks but no usable chunks; it has to be left out with a log line,
  // without spoiling the rest of the folder.
  Put("Sound/Effect/broken.wav", "RIFF....WAVEjunk");
  Put("Sound/Effect/zap.wav", Tone(0.2f));
  Put("Sound/Effect/zap.ogg", "OggS");  // the same name: the first in name order stays
  test::Harness h;
  auto& audio = eng::AudioSystem::Install(h.world(), std::make_unique<eng::NullAudioBackend>());
  auto clips = audio.LoadFolder("Sound/Effect");
  std::vector<std::string> names;
  for (auto& c : clips) names.push_back(c->name);
  EXPECT_EQ(names, (std::vector<std::string>{"bark", "click", "select2", "zap"}));
  EXPECT_FLOAT_EQ(clips[0]->length, 0.5f);
  EXPECT_FLOAT_EQ(clips[1]->length, 0.1f);
  // "zap.ogg" sorts before "zap.wav", so the ogg wins. Its four bytes are no playable sound, which
  // shows that listing a folder does not prove an ogg can be decoded.
  EXPECT_EQ(clips[3]->file.extension(), ".ogg");
  EXPECT_TRUE(h.Logged("broken.wav"));
  EXPECT_TRUE(h.Logged("keeping the first"));

  // A missing folder and a path climbing out of the root both give an empty list, so callers need
  // to check before taking the first clip.
  EXPECT_TRUE(audio.LoadFolder("Sound/Nothing").empty());
  EXPECT_TRUE(audio.LoadFolder("../..").empty());
  EXPECT_EQ(audio.LoadClip("Sound/Effect/click")->name, "click");
  EXPECT_EQ(audio.LoadClip("Sound/Effect/click").get(), clips[1].get());  // read once, shared
}

TEST_F(AudioTest, CutOffFileReportsTheLengthItHas) {
  std::string full = Tone(1.0f);
  // The header still promises 16000 bytes of samples, but 8000 are left. The length has to come
  // from what is there: 4000 samples at 8000 Hz make 0.5 s.
  Put("Sound/Effect/cut.wav", full.substr(0, 44 + 8000));  // half the samples
  test::Harness h;
  auto& audio = eng::AudioSystem::Install(h.world(), std::make_unique<eng::NullAudioBackend>());
  auto clip = audio.LoadClip("Sound/Effect/cut");
  ASSERT_TRUE(clip);
  EXPECT_FLOAT_EQ(clip->length, 0.5f);
}

TEST_F(AudioTest, NullBackendRecordsWhatASceneAskedFor) {
  Put("Sound/BGM/title.wav", Tone(2.0f));
  Put("Sound/Effect/click.wav", Tone(0.1f));
  test::Harness h;
  auto* rec = InstallNull(h);
  auto& audio = *eng::AudioSystem::Of(h.world());

  // A scene builder: one music source and one effect source on a sound object.
  h.world().RegisterScene({"Title", [&](eng::World& w) {
                             auto* o = w.CreateObject("SoundObject");
                             auto* music = o->AddScript<eng::AudioSource>();
                             music->kind = eng::AudioKind::Music;
                             music->SetClip(audio.LoadFolder("Sound/BGM")[0]);
                             music->SetLoop(true);
                             auto* fx = o->AddScript<eng::AudioSource>();
                             fx->SetClip(audio.LoadFolder("Sound/Effect")[0]);
                           }});
  h.world().LoadScene("Title");
  // No frame is stepped after LoadScene, so the builder must have run within that call. Scripts
  // come back in the order they were added, music first.
  auto sources = h.Find("SoundObject")->GetScripts<eng::AudioSource>();
  ASSERT_EQ(sources.size(), 2u);
  eng::AudioSource* music = sources[0];
  eng::AudioSource* fx = sources[1];
  EXPECT_FALSE(music->isPlaying());
  EXPECT_FLOAT_EQ(music->clipLength(), 2.0f);

  // Set before Play, so the value has to appear twice: in a Volume request of its own and inside
  // the Play request that follows.
  music->SetVolume(0.5f);
  music->Play();
  fx->Play();
  fx->Play();  // the same source again: restarts
  fx->SetVolume(3);  // clamped
  music->Stop();

  // One Loop from the scene builder, then Volume, three Plays, Volume and Stop; setting a clip or
  // a kind records nothing. This is an ASSERT because the lines below index up to r[6].
  ASSERT_EQ(rec->requests().size(), 7u);
  const auto& r = rec->requests();
  EXPECT_EQ(r[0].op, Op::Loop);
  EXPECT_TRUE(r[0].loop);
  EXPECT_EQ(r[1].op, Op::Volume);
  EXPECT_FLOAT_EQ(r[1].volume, 0.5f);
  EXPECT_EQ(r[2].op, Op::Play);
  EXPECT_EQ(r[2].clip, "title");
  EXPECT_EQ(r[2].kind, eng::AudioKind::Music);
  EXPECT_TRUE(r[2].loop);
  EXPECT_FLOAT_EQ(r[2].volume, 0.5f);
  EXPECT_EQ(r[2].sourceName, "SoundObject");
  EXPECT_EQ(r[3].clip, "click");
  EXPECT_FALSE(r[3].loop);
  // A restart keeps the source's identity, while two sources on one object still differ. That is
  // how a backend can tell a replay from a second sound.
  EXPECT_EQ(r[3].source, r[4].source);
  EXPECT_NE(r[2].source, r[3].source);
  EXPECT_EQ(r[5].op, Op::Volume);
  EXPECT_FLOAT_EQ(r[5].volume, 1.0f);
  EXPECT_EQ(r[6].op, Op::Stop);
  EXPECT_EQ(r[6].clip, "title");
  EXPECT_EQ(rec->Count(Op::Play, "click"), 2);
  EXPECT_FALSE(music->isPlaying());
  EXPECT_TRUE(fx->isPlaying());
}

TEST_F(AudioTest, PlayingEndsAfterTheClipInRealTimeUnlessLooped) {
  Put("Sound/Effect/click.wav", Tone(0.1f));
  test::Harness h;
  InstallNull(h);
  auto clip = eng::AudioSystem::Of(h.world())->LoadClip("Sound/Effect/click");
  auto* once = h.world().CreateObject("a")->AddScript<eng::AudioSource>();
  auto* looped = h.world().CreateObject("b")->AddScript<eng::AudioSource>();
  once->SetClip(clip);
  looped->SetClip(clip);
  looped->SetLoop(true);
  once->Play();
  looped->Play();
  h.world().SetTimeScale(0);  // a frozen game does not freeze its sound
  h.SetFrameTime(0.02f);
  // Four frames of 0.02 s make 0.08 s, short of the 0.1 s clip; two more make 0.12 s. Neither
  // check falls right on the end, where rounding could decide it.
  h.Step(4);
  EXPECT_TRUE(once->isPlaying());
  h.Step(2);
  EXPECT_FALSE(once->isPlaying());
  // Another 2 s, twenty times the clip's length, must not end a looped source.
  h.Step(100);
  EXPECT_TRUE(looped->isPlaying());
}

TEST_F(AudioTest, DisablingOrDestroyingStopsOnlyWhatPlays) {
  Put("Sound/Effect/click.wav", Tone(0.5f));
  test::Harness h;
  auto* rec = InstallNull(h);
  auto clip = eng::AudioSystem::Of(h.world())->LoadClip("Sound/Effect/click");
  auto* o = h.world().CreateObject("fx");
  auto* playing = o->AddScript<eng::AudioSource>();
  auto* silent = o->AddScript<eng::AudioSource>();
  playing->SetClip(clip);
  silent->SetClip(clip);
  playing->Play();
  // The Stop is expected at once, without a frame in between.
  o->SetActive(false);
  EXPECT_FALSE(playing->isPlaying());
  EXPECT_EQ(rec->Count(Op::Stop), 1);  // the silent source asked nothing of the device

  playing->Play();  // inactive: refused with a log line
  EXPECT_EQ(rec->Count(Op::Play), 1);
  EXPECT_TRUE(h.Logged("while disabled"));

  o->SetActive(true);
  playing->Play();
  h.world().Destroy(o);
  // Destruction is checked after a frame. The source was started again beforehand, so the Stop
  // count goes from 1 to 2.
  h.Step(1);
  EXPECT_EQ(rec->Count(Op::Stop), 2);
}

TEST_F(AudioTest, WithoutAnAudioServiceSourcesStaySilent) {
  Put("Sound/Effect/click.wav", Tone(0.1f));
  test::Harness h;
  h.world().SetService<eng::AudioSystem>(nullptr);  // the harness installs one by default
  // Serves to load a clip and is not installed in the world. With a valid clip set, the silence
  // below comes from the absent service and not from an absent clip.
  eng::AudioSystem probe(std::make_unique<eng::NullAudioBackend>());
  auto* src = h.world().CreateObject("fx")->AddScript<eng::AudioSource>();
  src->SetClip(probe.LoadClip("Sound/Effect/click"));
  src->SetVolume(0.3f);
  src->Play();
  EXPECT_FALSE(src->isPlaying());
  src->Stop();
  // The per-frame work of a source also has to cope with having no service.
  h.Step(2);
}

TEST_F(AudioTest, LoadingDecodesNothingAndOpensNoDevice) {
  Put("Sound/BGM/title.wav", Tone(1.0f));
  test::Harness h;
  auto backend = std::make_unique<eng::SdlMixerBackend>();
  auto* sdl = backend.get();
  auto& audio = eng::AudioSystem::Install(h.world(), std::move(backend));
  auto clips = audio.LoadFolder("Sound/BGM");
  auto* src = h.world().CreateObject("music")->AddScript<eng::AudioSource>();
  src->SetClip(clips.at(0));
  src->SetVolume(0.5f);
  // The clip is assigned and the volume set, yet without a Play even ten frames must leave the
  // device closed.
  h.Step(10);
  // Sound switched off means nothing played: no device, no decoding, no mixing.
  EXPECT_FALSE(sdl->isOpen());
  EXPECT_EQ(sdl->decodedClips(), 0u);
}

TEST(SdlMixer, OpensOnTheDummyDriverAndPlaysAGeneratedClip) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  const fs::path file = fs::path(BRAWLER_RESOURCE_DIR) / "Sound/Effect/click.wav";
  ASSERT_TRUE(fs::exists(file)) << "the build generates " << file;
  test::Harness h;
  auto backend = std::make_unique<eng::SdlMixerBackend>();
  auto* sdl = backend.get();
  ASSERT_TRUE(sdl->Open());
  auto& audio = eng::AudioSystem::Install(h.world(), std::move(backend));
  // Built by hand, past the loader, so its length is not filled in here. Looping keeps the playing
  // state from resting on that length.
  auto clip = std::make_shared<eng::AudioClip>();
  clip->name = "click";
  clip->file = file;
  auto* src = h.world().CreateObject("fx")->AddScript<eng::AudioSource>();
  src->SetClip(clip);
  src->SetLoop(true);
  src->Play();
  EXPECT_TRUE(src->isPlaying());
  // Opening the backend and setting the clip decode nothing by themselves; the first Play brings
  // the count to one.
  EXPECT_EQ(sdl->decodedClips(), 1u);
  src->SetVolume(0.25f);
  src->Stop();
  EXPECT_FALSE(src->isPlaying());

  // A file that is not sound is logged once and plays nothing.
  auto bad = std::make_shared<eng::AudioClip>();
  bad->name = "bad";
  bad->file = fs::path(BRAWLER_RESOURCE_DIR) / "UI/ui.json";
  src->SetClip(bad);
  src->Play();
  // The second try has to remember the first failure, or a sound triggered often would flood the
  // log.
  src->Play();
  EXPECT_FALSE(src->isPlaying());
  int lines = 0;
  for (auto& l : h.log()) lines += l.find("cannot decode") != std::string::npos;
  EXPECT_EQ(lines, 1);
  (void)audio;
}

TEST(GeneratedSound, ClipsExistAndAreWhatTheGameAsksFor) {
  const fs::path res(BRAWLER_RESOURCE_DIR);
  struct Want {
    const char* file;
    float minSeconds, maxSeconds;
  };
  for (const Want& w : {Want{"Sound/Effect/click.wav", 0.02f, 0.5f}, Want{"Sound/BGM/title.wav", 8.0f, 16.5f}}) {
    auto bytes = eng::ReadFile(res / w.file);
    ASSERT_TRUE(bytes) << w.file;
    auto info = eng::ParseWavHeader(*bytes);
    ASSERT_TRUE(info) << w.file;
    EXPECT_EQ(info->format, 1) << w.file;
    EXPECT_EQ(info->channels, 1) << w.file;
    EXPECT_EQ(info->bitsPerSample, 16) << w.file;
    EXPECT_GE(info->length(), w.minSeconds) << w.file;
    EXPECT_LE(info->length(), w.maxSeconds) << w.file;
    // The samples have to run up to the last byte of the file, with no further chunk behind them.
    EXPECT_EQ(info->dataOffset + info->dataBytes, bytes->size()) << w.file;
  }
}

}  // namespace
