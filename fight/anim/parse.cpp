/*
 * Reads and writes little-endian integers and length-prefixed text at a byte position, checking
 * the whole access against the buffer before touching it. The accessors here call Need first,
 * because ReadLittle and WriteLittle index without checks of their own. Text is a 16-bit byte
 * count followed by the bytes: reading repairs malformed UTF-8, while writing copies the bytes
 * unchanged. GetString also leaves its byte count in m_iStringLength, which the next successful
 * call overwrites, so a caller has to use it before reading another text.
 */
#include "fight/anim/parse.h"

#include <algorithm>
#include <string>

#include "engine/instance.h"
#include "engine/world.h"

namespace fight {
namespace {

[[noreturn]] void Throw(const char* what, int pos, std::size_t size) {
  throw ParseError(std::string(what) + " at byte " + std::to_string(pos) + " runs past the " + std::to_string(size) +
                   "-byte buffer");
}

// pos and width checked in 64 bits so that no sum wraps.
inline void Need(std::size_t size, int pos, std::int64_t width, const char* what) {
  // An access may end exactly at the end of the buffer: with 8 bytes, width 4 passes at pos 4 and
  // throws at pos 5.
  if (pos < 0 || width < 0 || static_cast<std::int64_t>(pos) + width > static_cast<std::int64_t>(size)) [[unlikely]]
    Throw(what, pos, size);
}

template <class U>
U ReadLittle(std::span<const std::uint8_t> b, int pos) {
  U v = 0;
  // Byte i lands at bit 8 * i whatever the host's byte order, so 34 12 00 00 reads as 0x1234. U is
  // unsigned, which keeps the shift into the top bit well defined.
  for (std::size_t i = 0; i < sizeof(U); ++i) v |= static_cast<U>(static_cast<U>(b[pos + i]) << (8 * i));
  return v;
}

template <class U>
void WriteLittle(U v, std::span<std::uint8_t> b, int pos) {
  for (std::size_t i = 0; i < sizeof(U); ++i) b[pos + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

void Parse::OutOfRange(const char* what, int pos, std::size_t size) { Throw(what, pos, size); }

Parse* Parse::Instance() {
  eng::World* w = eng::World::Current();
  if (!w) {
    // Outside a running game (tools, fuzzers) there is no scene to hold it.
    static Parse detached;
    return &detached;
  }
  return eng::FoundOrCreated<Parse>("Parse");
}

void Parse::Awake() { eng::RegisterSurviving(this); }

std::uint8_t Parse::GetChar(std::span<const std::uint8_t> buffer, int pos) const {
  Need(buffer.size(), pos, 1, "GetChar");
  return buffer[pos];
}

std::int32_t Parse::GetInteger(std::span<const std::uint8_t> buffer, int pos) const {
  Need(buffer.size(), pos, 4, "GetInteger");
  return static_cast<std::int32_t>(ReadLittle<std::uint32_t>(buffer, pos));
}

std::int64_t Parse::GetLong(std::span<const std::uint8_t> buffer, int pos) const {
  Need(buffer.size(), pos, 8, "GetLong");
  return static_cast<std::int64_t>(ReadLittle<std::uint64_t>(buffer, pos));
}

std::string Parse::GetString(std::span<const std::uint8_t> buffer, int pos) {
  int length = GetShort(buffer, pos);
  if (length > kMaxStringBytes)
    throw ParseError("GetString at byte " + std::to_string(pos) + ": text of " + std::to_string(length) +
                     " bytes is over the " + std::to_string(kMaxStringBytes) + "-byte limit");
  if (length > 0) Need(buffer.size(), pos + 2, length, "GetString");
  // Stored only after both checks, so a throw leaves the previous value. It counts the encoded
  // bytes, which can differ from the size of the returned text once a malformed byte has become
  // the three-byte U+FFFD.
  m_iStringLength = length;
  if (length <= 0) return {};
  return DecodeUtf8({reinterpret_cast<const char*>(buffer.data()) + pos + 2, static_cast<std::size_t>(length)});
}

int Parse::SetChar(int value, std::span<std::uint8_t> buffer, int pos) const {
  Need(buffer.size(), pos, 1, "SetChar");
  // Only the low 8 bits are kept: 300 is written as 44.
  WriteLittle(static_cast<std::uint8_t>(value), buffer, pos);
  return 1;
}

int Parse::SetShort(int value, std::span<std::uint8_t> buffer, int pos) const {
  Need(buffer.size(), pos, 2, "SetShort");
  WriteLittle(static_cast<std::uint16_t>(value), buffer, pos);
  return 2;
}

int Parse::SetInteger(std::int32_t value, std::span<std::uint8_t> buffer, int pos) const {
  Need(buffer.size(), pos, 4, "SetInteger");
  WriteLittle(static_cast<std::uint32_t>(value), buffer, pos);
  return 4;
}

int Parse::SetLong(std::int64_t value, std::span<std::uint8_t> buffer, int pos) const {
  Need(buffer.size(), pos, 8, "SetLong");
  WriteLittle(static_cast<std::uint64_t>(value), buffer, pos);
  return 8;
}

int Parse::SetString(std::string_view text, std::span<std::uint8_t> buffer, int pos) const {
  if (text.size() > static_cast<std::size_t>(kMaxStringBytes))
    throw ParseError("SetString: text of " + std::to_string(text.size()) + " bytes is over the " +
                     std::to_string(kMaxStringBytes) + "-byte limit");
  const int length = static_cast<int>(text.size());
  // Count and text are checked together before the first write, so a text that does not fit leaves
  // the buffer untouched.
  Need(buffer.size(), pos, 2 + static_cast<std::int64_t>(length), "SetString");
  SetShort(length, buffer, pos);
  for (int i = 0; i < length; ++i) buffer[pos + 2 + i] = static_cast<std::uint8_t>(text[i]);
  return length + 2;
}

std::string DecodeUtf8(std::string_view in) {
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  // Pure ASCII is already valid and is returned as it is, which spares the decoding loop.
  if (std::all_of(in.begin(), in.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return std::string(in);
  std::string out;
  out.reserve(in.size());
  std::size_t i = 0;
  while (i < in.size()) {
    const auto c = static_cast<unsigned char>(in[i]);
    int extra = 0;
    std::uint32_t min = 0;
    // The lead byte fixes how many continuation bytes follow and the smallest code point that
    // length may encode. C0 and C1 could only start overlong forms and F5 upwards would exceed
    // U+10FFFF, so they fall to the last branch with stray continuation bytes.
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      extra = 1, min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2, min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3, min = 0x10000;
    } else {
      out += kReplacement;
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 extra bytes. E2 82 AC
    // starts as 2, becomes 0x82 and ends as 0x20AC.
    std::uint32_t cp = c & (0x3F >> extra);
    std::size_t j = 1;
    for (; j <= static_cast<std::size_t>(extra) && i + j < in.size(); ++j) {
      const auto cc = static_cast<unsigned char>(in[i + j]);
      if ((cc & 0xC0) != 0x80) break;
      cp = (cp << 6) | (cc & 0x3F);
    }
    const bool whole = j == static_cast<std::size_t>(extra) + 1;
    // The right number of bytes is not enough: overlong forms fall below min, and ED A0 80 decodes
    // to the surrogate 0xD800, so both are replaced.
    if (whole && cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF)) {
      out.append(in.substr(i, j));
    } else {
      out += kReplacement;  // one replacement for the lead byte and the continuation bytes it had
    }
    // j is at least 1, so the loop always advances. A byte that broke the sequence is not
    // consumed: E2 41 gives one replacement and then the letter A.
    i += j;
  }
  return out;
}

}  // namespace fight
