/*
 * Loads sound files as named clips and gives a world the back-end its sources play through.
 * LoadFolder and LoadClip pick files by extension and hand them to ClipFromFile, which reads a WAV
 * header for length and layout and keeps the clip under its path. Install stores the system as a
 * world service and hooks its Update into the frame loop.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

#include "engine/audio/wav.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"

namespace eng {
namespace {

std::string Lower(std::string s) {
  // tolower is undefined for most negative values, which a plain char above 127 may be, hence the
  // unsigned char.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Enough of the file to find the data chunk behind any usual metadata chunks.
constexpr size_t kHeaderBytes = 64 * 1024;

}  // namespace

bool IsSoundFile(const std::filesystem::path& file) {
  std::string ext = Lower(file.extension().string());
  return ext == ".wav" || ext == ".ogg" || ext == ".flac" || ext == ".mp3";
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {}

AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Install(World& world, std::unique_ptr<AudioBackend> backend) {
  // Has to be asked before SetService puts the new system in place. The hook looks the service up
  // each frame, so one hook goes on serving whatever system replaces this one.
  bool hooked = world.Service<AudioSystem>() != nullptr;
  auto system = std::make_shared<AudioSystem>(std::move(backend));
  world.SetService(system);
  if (!hooked) {
    World* w = &world;
    world.AddFrameHook([w] {
      if (auto* a = w->Service<AudioSystem>()) a->Update(w->time().unscaledDeltaTime);
    });
  }
  return *system;
}

AudioSystem* AudioSystem::Of(const World& world) { return world.Service<AudioSystem>(); }

ClipPtr AudioSystem::ClipFromFile(const std::filesystem::path& file) {
  std::string key = file.string();
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;

  auto clip = std::make_shared<AudioClip>();
  clip->name = file.stem().string();
  clip->file = file;
  if (Lower(file.extension().string()) == ".wav") {
    std::ifstream in(file, std::ios::binary);
    std::string head(kHeaderBytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A file that cannot be opened reads zero bytes and then fails in the parser with a logged
    // reason.
    head.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    std::string why;
    auto info = ParseWavHeader(head, &why);
    if (!info) {
      LogWarning("Audio: skipping '" + key + "': " + why);
      return nullptr;
    }
    // A header claiming 88200 bytes in a mono 16-bit 44100 Hz file that holds 44100 after the
    // header gives 0.5 seconds, not 1.
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (!ec && info->dataOffset <= size)  // a cut-off file plays what it has
      info->dataBytes = static_cast<uint32_t>(std::min<uintmax_t>(info->dataBytes, size - info->dataOffset));
    clip->length = info->length();
    clip->sampleRate = info->sampleRate;
    clip->channels = info->channels;
  }
  // Failures return earlier and are not cached, so a repaired file loads on the next request.
  cache_[key] = clip;
  return clip;
}

std::vector<ClipPtr> AudioSystem::LoadFolder(std::string_view folder) {
  std::vector<ClipPtr> out;
  for (const auto& file : Resources::ListFolder(folder)) {
    if (!IsSoundFile(file)) continue;
    ClipPtr clip = ClipFromFile(file);
    if (!clip) continue;
    auto same = std::find_if(out.begin(), out.end(), [&](const ClipPtr& c) { return c->name == clip->name; });
    if (same != out.end()) {
      LogWarning("Audio: '" + file.string() + "' has the name of '" + (*same)->file.string() + "'; keeping the first");
      continue;
    }
    out.push_back(std::move(clip));
  }
  return out;
}

ClipPtr AudioSystem::LoadClip(std::string_view path) {
  auto file = Resources::Resolve(path);
  if (!file) return nullptr;
  if (!IsSoundFile(*file)) {
    LogWarning("Audio: '" + std::string(path) + "' is not a sound file");
    return nullptr;
  }
  return ClipFromFile(*file);
}

}  // namespace eng
