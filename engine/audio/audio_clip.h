#pragma once
// A sound file known by name. Loading a clip reads only its header; the samples are decoded by
// the back-end on the first play, so a game with sound switched off never decodes anything.
#include <filesystem>
#include <memory>
#include <string>

namespace eng {

struct AudioClip {
  std::string name;             // the file name without its extension
  std::filesystem::path file;   // where the back-end reads the samples
  float length = 0;             // seconds; 0 until known for formats other than WAV
  int sampleRate = 0;
  int channels = 0;
};

using ClipPtr = std::shared_ptr<AudioClip>;

}  // namespace eng
