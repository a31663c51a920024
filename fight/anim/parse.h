#pragma once
// Little-endian reads and writes at a byte position inside a buffer the caller owns. The
// animation and hit-box loaders read through it; the writer the tools use writes through it.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/object.h"

namespace fight {

// An access outside the buffer, or a text that cannot be read or written. It ends the read
// or write in progress; the loaders check their lengths first and never rely on it.
class ParseError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

class Parse : public eng::Script {
 public:
  // Texts longer than this are refused both ways, so whatever is written can be read back.
  static constexpr int kMaxStringBytes = 2048;

  // The registered instance; else one found in the loaded scenes; else a new object "Parse".
  static Parse* Instance();

  void Awake() override;

  // Byte length of the text the last GetString read, for the caller to step over it.
  int m_iStringLength = 0;

  std::uint8_t GetChar(std::span<const std::uint8_t> buffer, int pos) const;
  std::int16_t GetShort(std::span<const std::uint8_t> buffer, int pos) const {
    // Inline: the loaders read thousands of these per character.
    if (pos < 0 || static_cast<std::size_t>(pos) + 2 > buffer.size()) [[unlikely]]
      OutOfRange("GetShort", pos, buffer.size());
    return static_cast<std::int16_t>(buffer[static_cast<std::size_t>(pos)] |
                                     (buffer[static_cast<std::size_t>(pos) + 1] << 8));
  }
  std::int32_t GetInteger(std::span<const std::uint8_t> buffer, int pos) const;
  std::int64_t GetLong(std::span<const std::uint8_t> buffer, int pos) const;
  // Signed 16-bit byte count L, then L bytes decoded as UTF-8 (malformed sequences become
  // U+FFFD). A count of 0 or less reads as the empty text; over kMaxStringBytes throws.
  std::string GetString(std::span<const std::uint8_t> buffer, int pos);

  // Each returns the number of bytes written.
  int SetChar(int value, std::span<std::uint8_t> buffer, int pos) const;
  int SetShort(int value, std::span<std::uint8_t> buffer, int pos) const;
  int SetInteger(std::int32_t value, std::span<std::uint8_t> buffer, int pos) const;
  int SetLong(std::int64_t value, std::span<std::uint8_t> buffer, int pos) const;
  // Byte count as 16 bits, then the bytes; throws for a text over kMaxStringBytes.
  int SetString(std::string_view text, std::span<std::uint8_t> buffer, int pos) const;

 private:
  [[noreturn]] static void OutOfRange(const char* what, int pos, std::size_t size);
};

// A byte view of text-typed data (the engine hands resources over as std::string).
inline std::span<const std::uint8_t> AsBytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Replaces every malformed UTF-8 sequence with U+FFFD.
std::string DecodeUtf8(std::string_view bytes);

}  // namespace fight
