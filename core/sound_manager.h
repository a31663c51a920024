#pragma once
// The scene's sound service: background music and effects by clip name, from the resource
// folders "Sound/BGM" and "Sound/Effect" (a clip's name is its file name without extension).
//
// One service per scene. The first use in a scene finds the one placed there or creates one,
// which loads every clip again; it ends with the scene, and its music with it. The switches
// Global::m_iBGM and m_iSOUND are read at every request and never written here.
//
//   SoundManager::Instance()->PlayBGM("stage1", 1);
//   SoundManager::Instance()->PlaySound("click", 0);         // once
//   SoundManager::Instance()->PlaySoundRepeat("bark", 3);     // three plays, a clip length apart
//   SoundManager::Instance()->PlaySoundDucked("race_win", 2); // music lowered for 2 s
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace core {

// One effect clip and the sources that play it (the loader gives each clip exactly one).
class SoundClipEntry {
 public:
  std::string m_szClipName;
  eng::ClipPtr m_pClip;
  std::vector<eng::Handle<eng::AudioSource>> m_pSources;
  int m_iNextSource = 0;  // the source that plays next
};

// The loop flag of PlaySound: a bool, or the literal 0 or 1 that callers write. Any other
// number, a number only known at run time, or a float does not compile, so a count of plays
// (PlaySoundRepeat) or a time (PlaySoundDucked) cannot land here and loop for ever.
class LoopFlag {
 public:
  constexpr LoopFlag(bool loop) : loop_(loop) {}
  template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
  consteval LoopFlag(T literal) : loop_(literal != 0) {
    if (literal != 0 && literal != 1) throw "a loop flag is 0 or 1; a count of plays goes to PlaySoundRepeat";
  }
  LoopFlag(float) = delete;
  LoopFlag(double) = delete;

  constexpr bool value() const { return loop_; }

 private:
  bool loop_;
};

class SoundManager : public eng::Script {
 public:
  static constexpr const char* kBgmFolder = "Sound/BGM";
  static constexpr const char* kEffectFolder = "Sound/Effect";
  static constexpr float kDuckVolume = 0.1f;

  // The service of the current scene: the registered one while it lives, else one found in the
  // loaded scenes, else a new object "SoundManager". Null only when there is no world.
  static SoundManager* Instance();

  void Awake() override;  // loads every clip

  // ---- music
  // Starts that music unless music is off; the music already playing is not restarted. The
  // second argument is accepted for the callers that pass it and has no effect.
  void PlayBGM(std::string_view name, float unused = 1.0f);
  void StopBGM();    // m_currentBgmName is kept, for PlayReBGM
  void PlayReBGM();  // the last accepted music again, whatever the music switch says
  bool IsBgmName(std::string_view name) const;

  // ---- effects
  void PlaySound(std::string_view name, LoopFlag loop = false);
  // Lowers the music to 0.1, plays the effect once, and after `seconds` of scaled game time
  // puts the music back to 1.
  void PlaySoundDucked(std::string_view name, float seconds);
  void PlaySoundDelay(std::string_view name, float seconds) { PlaySoundDucked(name, seconds); }
  // `count` plays, each a clip length after the one before; none for 0 or less.
  void PlaySoundRepeat(std::string_view name, int count);
  void StopSound(std::string_view name);
  void StopAllSound();  // every effect; the music plays on

  // ---- volumes
  void SetBGMVolume(float v);  // the current music source only; m_bgmVolume is left alone
  float bgmVolume() const { return m_bgmVolume; }
  void bgmVolume(float v);     // kept for the next music start, and applied to the current one
  float soundVolume() const { return m_soundVolume; }
  void soundVolume(float v) { m_soundVolume = v; }  // from the next effect play on

  // ---- state
  std::string m_currentBgmName;  // the last name PlayBGM accepted
  std::map<std::string, SoundClipEntry, std::less<>> m_audioMap;
  std::map<std::string, eng::Handle<eng::AudioSource>, std::less<>> m_bgmMap;
  eng::Handle<eng::AudioSource> m_currentBGM;
  float m_bgmVolume = 1;
  float m_soundVolume = 1;

 private:
  void LoadClips();
  void StartBGM(std::string_view name);  // the part of PlayBGM after the switch
  eng::Routine DuckedSoundRoutine(std::string name, float seconds);
  eng::Routine RepeatSoundRoutine(std::string name, int count);
  bool Closing() const;  // the scene is ending: nothing new may start
  void ReportMissing(std::string_view name, const char* folder);  // once per name

  bool m_bLoaded = false;
  std::set<std::string, std::less<>> m_missing;
};

}  // namespace core
