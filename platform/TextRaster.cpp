// The one rasterizer that every device context draws its text with.

#include "platform/TextRaster.h"

namespace {

// Set once by the platform session, for as long as it lives.
TextRasterizer* g_textRasterizer = nullptr;

}  // namespace

TextRasterizer* GetTextRasterizer() { return g_textRasterizer; }

void SetTextRasterizer(TextRasterizer* rasterizer) { g_textRasterizer = rasterizer; }
