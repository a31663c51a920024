// Arbitrary bytes as the start of a sound file: the header reader must never read out of
// bounds, and whatever it accepts must describe a sane layout.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/audio/wav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string why;
  auto info = eng::ParseWavHeader(bytes, &why);
  if (info) {
    if (info->channels <= 0 || info->sampleRate <= 0 || info->bitsPerSample <= 0 || info->dataOffset > size)
      std::abort();
    (void)info->length();
  } else if (why.empty()) {
    std::abort();
  }
  return 0;
}
