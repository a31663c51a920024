// Arbitrary bytes as a save server's reply: reading it must never crash, and what it yields
// must be within what the client accepts (a row index in the int range, never below 0; a save
// blob only when non-empty; "ok" only from a JSON object).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/http.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view raw(reinterpret_cast<const char*>(data), size);
  const core::Http::Reply r = core::Http::ReadReply(raw);
  if (r.idx && *r.idx < 0) __builtin_trap();
  if (r.savedata && r.savedata->empty()) __builtin_trap();
  if ((r.ok || r.idx || r.savedata) && !r.parsed) __builtin_trap();
  // Decoding never grows the text: every escape is longer than what it stands for.
  if (core::Http::UrlDecode(raw).size() > size) __builtin_trap();
  return 0;
}
