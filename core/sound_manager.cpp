#include "core/sound_manager.h"

#include "core/global.h"
#include "engine/audio/audio_system.h"
#include "engine/instance.h"
#include "engine/log.h"
#include "engine/world.h"

namespace core {
namespace {

bool MusicOn() {
  Global* g = Global::Instance();
  return g && g->m_iBGM != 0;
}

bool EffectsOn() {
  Global* g = Global::Instance();
  return g && g->m_iSOUND != 0;
}

}  // namespace

SoundManager* SoundManager::Instance() {
  // While its scene closes the old service is still registered: stops reach it, plays are
  // refused, and no new service is made for a scene that is going away.
  SoundManager* s = eng::FoundOrCreated<SoundManager>("SoundManager");
  if (!s) return nullptr;
  // One created inside a scene builder has not woken yet; its clips must be there anyway.
  s->LoadClips();
  return s;
}

void SoundManager::Awake() { LoadClips(); }

void SoundManager::LoadClips() {
  if (m_bLoaded) return;
  m_bLoaded = true;
  eng::AudioSystem* audio = eng::AudioSystem::Of(world());
  if (!audio) {
    eng::LogWarning("SoundManager: the world has no audio service; this scene stays silent");
    return;
  }
  for (const eng::ClipPtr& clip : audio->LoadFolder(kBgmFolder)) {
    auto* src = gameObject()->AddScript<eng::AudioSource>();
    src->kind = eng::AudioKind::Music;
    src->SetClip(clip);
    src->SetLoop(true);
    m_bgmMap[clip->name] = src;
  }
  for (const eng::ClipPtr& clip : audio->LoadFolder(kEffectFolder)) {
    auto* src = gameObject()->AddScript<eng::AudioSource>();
    src->kind = eng::AudioKind::Effect;
    src->SetClip(clip);  // sources start with looping off
    SoundClipEntry entry;
    entry.m_szClipName = clip->name;
    entry.m_pClip = clip;
    entry.m_pSources.push_back(src);
    m_audioMap[clip->name] = std::move(entry);
  }
}

bool SoundManager::Closing() const { return IsDestroyed() || gameObject()->IsDestroyed(); }

void SoundManager::ReportMissing(std::string_view name, const char* folder) {
  if (!m_missing.insert(std::string(folder) + '/' + std::string(name)).second) return;
  eng::LogWarning("SoundManager: no clip '" + std::string(name) + "' in " + folder);
}

// ---------------------------------------------------------------- music

void SoundManager::PlayBGM(std::string_view name, float /*unused*/) {
  if (!MusicOn()) return;
  StartBGM(name);
}

void SoundManager::StartBGM(std::string_view name) {
  if (Closing()) return;
  auto it = m_bgmMap.find(name);
  if (it == m_bgmMap.end() || !it->second) {
    ReportMissing(name, kBgmFolder);
    return;
  }
  eng::AudioSource* src = it->second.get();
  m_currentBgmName = std::string(name);
  if (m_currentBGM == src) {
    src->SetVolume(m_bgmVolume);  // already playing: it goes on from where it is
    return;
  }
  StopBGM();
  m_currentBGM = src;
  src->SetVolume(m_bgmVolume);
  src->Play();
}

void SoundManager::StopBGM() {
  if (eng::AudioSource* src = m_currentBGM.get()) src->Stop();
  m_currentBGM.reset();
}

void SoundManager::PlayReBGM() {
  if (m_currentBgmName.empty()) return;
  std::string name = m_currentBgmName;
  StartBGM(name);
}

bool SoundManager::IsBgmName(std::string_view name) const {
  auto it = m_bgmMap.find(name);
  return it != m_bgmMap.end() && it->second && it->second == m_currentBGM;
}

// ---------------------------------------------------------------- effects

void SoundManager::PlaySound(std::string_view name, LoopFlag loop) {
  if (!EffectsOn() || Closing()) return;
  auto it = m_audioMap.find(name);
  if (it == m_audioMap.end()) {
    ReportMissing(name, kEffectFolder);
    return;
  }
  SoundClipEntry& entry = it->second;
  if (entry.m_pSources.empty()) return;
  const int count = static_cast<int>(entry.m_pSources.size());
  if (entry.m_iNextSource < 0 || entry.m_iNextSource >= count) entry.m_iNextSource = 0;
  if (eng::AudioSource* src = entry.m_pSources[static_cast<size_t>(entry.m_iNextSource)].get()) {
    src->SetVolume(m_soundVolume);
    src->SetLoop(loop.value());
    src->Play();  // a source still playing starts again from the beginning
  }
  entry.m_iNextSource = (entry.m_iNextSource + 1) % count;
}

void SoundManager::PlaySoundDucked(std::string_view name, float seconds) {
  if (Closing()) return;
  StartRoutine(DuckedSoundRoutine(std::string(name), seconds));
}

eng::Routine SoundManager::DuckedSoundRoutine(std::string name, float seconds) {
  // The music is lowered even with effects off, so the pause sounds the same either way.
  SetBGMVolume(kDuckVolume);
  PlaySound(name, false);
  co_await eng::WaitSeconds(seconds);
  // Back to full, not to m_bgmVolume: with two ducks the first to end restores the music.
  SetBGMVolume(1.0f);
}

void SoundManager::PlaySoundRepeat(std::string_view name, int count) {
  if (count <= 0 || Closing()) return;
  StartRoutine(RepeatSoundRoutine(std::string(name), count));
}

eng::Routine SoundManager::RepeatSoundRoutine(std::string name, int count) {
  for (int i = 0; i < count; ++i) {
    PlaySound(name, false);
    auto it = m_audioMap.find(name);
    // Without the clip every further play would do nothing as well; a huge count must not
    // spin through them in one frame.
    if (it == m_audioMap.end()) co_return;
    if (i < count - 1) co_await eng::WaitSeconds(it->second.m_pClip ? it->second.m_pClip->length : 0.0f);
  }
}

void SoundManager::StopSound(std::string_view name) {
  auto it = m_audioMap.find(name);
  if (it == m_audioMap.end()) return;
  for (eng::AudioSource* src : eng::Alive(it->second.m_pSources)) src->Stop();
}

void SoundManager::StopAllSound() {
  for (auto& [name, entry] : m_audioMap)
    for (eng::AudioSource* src : eng::Alive(entry.m_pSources)) src->Stop();
}

// ---------------------------------------------------------------- volumes

void SoundManager::SetBGMVolume(float v) {
  if (eng::AudioSource* src = m_currentBGM.get()) src->SetVolume(v);
}

void SoundManager::bgmVolume(float v) {
  m_bgmVolume = v;
  SetBGMVolume(v);
}

}  // namespace core
