/*
 * Reads the sample layout and data position from the start of a WAV file and writes complete
 * 16-bit PCM files. ParseWavHeader walks the chunks from byte 12, takes the layout from fmt and
 * returns at data, so the samples themselves need not be in the bytes given. Numbers go byte by
 * byte in little-endian order, which makes both directions independent of the machine.
 */
#include "engine/audio/wav.h"

#include <cstring>

namespace eng {
namespace {

uint32_t U32(std::string_view b, size_t at) {
  // Without the unsigned char step a byte such as 0x80 could sign-extend and spill ones into the
  // higher bytes.
  auto u = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])); };
  return u(0) | (u(1) << 8) | (u(2) << 16) | (u(3) << 24);
}
uint16_t U16(std::string_view b, size_t at) {
  auto u = [&](size_t i) { return static_cast<uint16_t>(static_cast<unsigned char>(b[at + i])); };
  return static_cast<uint16_t>(u(0) | (u(1) << 8));
}
void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void Put16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xff));
  s.push_back(static_cast<char>(v >> 8));
}
bool Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

}  // namespace

float WavInfo::length() const {
  // Stereo 16-bit gives 2 * 2 = 4 bytes a frame, so 176400 bytes at 44100 Hz are 44100 frames or 1
  // second; a partial last frame is dropped.
  int frameBytes = channels * (bitsPerSample / 8);
  if (sampleRate <= 0 || frameBytes <= 0) return 0;
  return static_cast<float>(static_cast<double>(dataBytes / static_cast<uint32_t>(frameBytes)) / sampleRate);
}

std::optional<WavInfo> ParseWavHeader(std::string_view b, std::string* error) {
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") {
    Fail(error, "not a RIFF/WAVE file");
    return std::nullopt;
  }
  WavInfo info;
  bool haveFmt = false;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    std::string_view id = b.substr(at, 4);
    uint32_t size = U32(b, at + 4);
    size_t body = at + 8;
    if (id == "fmt ") {
      if (size < 16 || body + 16 > b.size()) {
        Fail(error, "truncated fmt chunk");
        return std::nullopt;
      }
      info.format = U16(b, body);
      info.channels = U16(b, body + 2);
      info.sampleRate = static_cast<int>(U32(b, body + 4));
      info.bitsPerSample = U16(b, body + 14);
      // Extensible headers carry 0xFFFE here and put the real format at byte 24 of the chunk; a
      // shorter chunk keeps 0xFFFE.
      if (info.format == 0xFFFE && size >= 26 && body + 26 <= b.size()) info.format = U16(b, body + 24);
      haveFmt = true;
    } else if (id == "data") {
      if (!haveFmt) {
        Fail(error, "data chunk before fmt chunk");
        return std::nullopt;
      }
      if (info.channels <= 0 || info.sampleRate <= 0 || info.bitsPerSample <= 0 || info.bitsPerSample % 8 != 0) {
        Fail(error, "unsupported sample layout");
        return std::nullopt;
      }
      info.dataBytes = size;
      info.dataOffset = body;
      return info;
    }
    // Chunks are padded to an even size; a size running past the end means a damaged file.
    uint64_t next = static_cast<uint64_t>(body) + size + (size & 1u);
    // A body at 20 with size 5 leads to 26, padding included. The 64-bit sum cannot wrap even for
    // a size near 4 GiB.
    if (next > b.size()) break;
    at = static_cast<size_t>(next);
  }
  Fail(error, haveFmt ? "no data chunk" : "no fmt chunk");
  return std::nullopt;
}

std::string EncodeWavPcm16(const std::vector<int16_t>& samples, int sampleRate, int channels) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::string s;
  s.reserve(44 + dataBytes);
  s += "RIFF";
  // The RIFF size leaves out the first 8 bytes of the 44-byte header, so two samples give 36 + 4 =
  // 40 in a file of 48 bytes.
  Put32(s, 36 + dataBytes);
  s += "WAVEfmt ";
  Put32(s, 16);
  Put16(s, 1);
  Put16(s, static_cast<uint16_t>(channels));
  Put32(s, static_cast<uint32_t>(sampleRate));
  Put32(s, static_cast<uint32_t>(sampleRate * channels * 2));
  Put16(s, static_cast<uint16_t>(channels * 2));
  Put16(s, 16);
  s += "data";
  Put32(s, dataBytes);
  for (int16_t v : samples) Put16(s, static_cast<uint16_t>(v));
  return s;
}

}  // namespace eng
