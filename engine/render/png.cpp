/*
 * Encodes a surface through an SDL stream whose callbacks append to a std::string, so the PNG is
 * complete in memory before SavePng hands it to WriteFileAtomic.
 */
#include "engine/render/png.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>

#include "engine/file_io.h"

namespace eng {
namespace {

// An SDL stream that appends what is written to a string.
Sint64 SizeFn(SDL_RWops* rw) { return static_cast<Sint64>(static_cast<std::string*>(rw->hidden.unknown.data1)->size()); }
// Position and size are the same number because writes only append; a zero-offset seek therefore
// just reports it.
Sint64 SeekFn(SDL_RWops* rw, Sint64 offset, int whence) {
  auto* s = static_cast<std::string*>(rw->hidden.unknown.data1);
  if (whence == RW_SEEK_END && offset == 0) return static_cast<Sint64>(s->size());
  if (whence == RW_SEEK_CUR && offset == 0) return static_cast<Sint64>(s->size());
  return -1;  // the PNG writer only appends
}
size_t ReadFn(SDL_RWops*, void*, size_t, size_t) { return 0; }
size_t WriteFn(SDL_RWops* rw, const void* p, size_t size, size_t n) {
  static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(p), size * n);
  // SDL expects the number of objects written, not bytes.
  return n;
}
// Frees only the stream; the string belongs to EncodePng.
int CloseFn(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

}  // namespace

std::optional<std::string> EncodePng(SDL_Surface* surface) {
  if (!surface) return std::nullopt;
  std::string out;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return std::nullopt;
  rw->size = SizeFn;
  rw->seek = SeekFn;
  rw->read = ReadFn;
  rw->write = WriteFn;
  rw->close = CloseFn;
  rw->type = SDL_RWOPS_UNKNOWN;
  // The stream points at a local string, so it must not outlive this call.
  rw->hidden.unknown.data1 = &out;
  // The 1 hands the stream over to be closed through CloseFn, so rw must not be used afterwards.
  if (IMG_SavePNG_RW(surface, rw, 1) != 0) return std::nullopt;
  return out;
}

bool SavePng(SDL_Surface* surface, const std::filesystem::path& file, std::string* error) {
  auto png = EncodePng(surface);
  if (!png) {
    if (error) *error = std::string("cannot encode the PNG: ") + SDL_GetError();
    return false;
  }
  return WriteFileAtomic(file, *png, error);
}

}  // namespace eng
