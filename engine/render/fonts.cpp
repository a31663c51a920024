#include "engine/render/fonts.h"

#include <SDL2/SDL_ttf.h>

#include <map>
#include <set>
#include <utility>

#include "engine/log.h"

namespace eng::Fonts {
namespace {

struct State {
  std::string files[2] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                          "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
  std::map<std::pair<int, int>, TTF_Font*> open;  // (face, size); null: could not open
  std::set<std::string> reported;
  bool ttfUp = false;
  bool ttfFailed = false;
};

// Never destroyed: fonts stay open until the process ends (closing them after SDL_ttf has shut
// down in another static's destructor would be worse than leaving them).
State& S() {
  static State* s = new State();
  return *s;
}

}  // namespace

void SetFontFile(FontFace face, std::string path) {
  State& s = S();
  int f = static_cast<int>(face);
  s.files[f] = std::move(path);
  for (auto it = s.open.begin(); it != s.open.end();) {
    if (it->first.first == f) {
      if (it->second) TTF_CloseFont(it->second);
      it = s.open.erase(it);
    } else {
      ++it;
    }
  }
}

TTF_Font* Get(FontFace face, int pixelSize) {
  State& s = S();
  if (pixelSize < 1) pixelSize = 1;
  if (pixelSize > 1000) pixelSize = 1000;  // a runaway size must not make a giant glyph cache
  auto key = std::make_pair(static_cast<int>(face), pixelSize);
  if (auto it = s.open.find(key); it != s.open.end()) return it->second;
  if (!s.ttfUp && !s.ttfFailed) {
    if (TTF_Init() != 0) {
      s.ttfFailed = true;
      LogError(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    } else {
      s.ttfUp = true;
    }
  }
  TTF_Font* font = nullptr;
  const std::string& file = s.files[key.first];
  if (s.ttfUp) font = TTF_OpenFont(file.c_str(), pixelSize);
  if (!font && s.ttfUp && s.reported.insert(file).second)
    LogError("cannot open the font " + file + ": " + TTF_GetError() + " (text will not show)");
  s.open[key] = font;
  return font;
}

bool Measure(FontFace face, int pixelSize, std::string_view text, int* w, int* h) {
  TTF_Font* font = Get(face, pixelSize);
  if (!font) return false;
  std::string copy(text);  // SDL_ttf wants a terminated string
  int tw = 0, th = 0;
  if (TTF_SizeUTF8(font, copy.c_str(), &tw, &th) != 0) return false;
  if (w) *w = tw;
  if (h) *h = th;
  return true;
}

}  // namespace eng::Fonts
