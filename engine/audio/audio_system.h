#pragma once
// The world's audio service: clips by name from resource folders, the source numbering and the
// back-end every source plays through.
//
//   auto& audio = AudioSystem::Install(world, std::make_unique<NullAudioBackend>());
//   for (auto& clip : audio.LoadFolder("Sound/Effect")) ...
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"

namespace eng {

class World;

class AudioSystem {
 public:
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // Makes this the world's audio service (replacing any earlier one) and steps it once a frame.
  static AudioSystem& Install(World& world, std::unique_ptr<AudioBackend> backend);
  static AudioSystem* Of(const World& world);

  // Every clip directly inside a resource folder, sorted by name. Files that are not sound
  // files are skipped; a file that is not a readable sound is logged and skipped; of two files
  // with one name (a.wav, a.ogg) the first in name order is kept, with a log line.
  std::vector<ClipPtr> LoadFolder(std::string_view folder);
  // One clip by resource path ("Sound/Effect/click"), or null (logged).
  ClipPtr LoadClip(std::string_view path);

  AudioBackend& backend() { return *backend_; }
  SourceId NewSourceId() { return nextSource_++; }
  void Update(float realDt) { backend_->Update(realDt); }

 private:
  ClipPtr ClipFromFile(const std::filesystem::path& file);

  std::unique_ptr<AudioBackend> backend_;
  std::unordered_map<std::string, ClipPtr> cache_;  // by file path, so a scene reload rereads nothing
  SourceId nextSource_ = 1;
};

// True for the file extensions loaded as clips (.wav, .ogg, .flac, .mp3; any letter case).
bool IsSoundFile(const std::filesystem::path& file);

}  // namespace eng
