#pragma once
// The DejaVu fonts, opened once per face and pixel size (SDL_ttf). A missing font file is
// logged once; text then draws nothing.
#include <string>
#include <string_view>

#include "engine/render/renderer.h"

typedef struct _TTF_Font TTF_Font;

namespace eng::Fonts {

// Defaults: /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf and DejaVuSans-Bold.ttf.
void SetFontFile(FontFace face, std::string path);
TTF_Font* Get(FontFace face, int pixelSize);
// Size of a run in pixels; false when there is no font.
bool Measure(FontFace face, int pixelSize, std::string_view text, int* w, int* h);

}  // namespace eng::Fonts
