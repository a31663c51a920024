#pragma once
// RIFF/WAVE files: the header reader the game uses to learn a clip's length without decoding
// it, and the 16-bit PCM writer the sound generator and the tests share.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct WavInfo {
  int format = 0;  // 1: integer PCM, 3: float
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;
  uint32_t dataBytes = 0;  // as the header states; a reader of the header alone clamps it to the file
  size_t dataOffset = 0;   // where the samples start in the file
  float length() const;    // seconds
};

// Reads the "fmt " and "data" chunks. Anything malformed gives nullopt and a reason in *error.
std::optional<WavInfo> ParseWavHeader(std::string_view bytes, std::string* error = nullptr);

// A complete mono or interleaved 16-bit PCM file.
std::string EncodeWavPcm16(const std::vector<int16_t>& samples, int sampleRate, int channels = 1);

}  // namespace eng
