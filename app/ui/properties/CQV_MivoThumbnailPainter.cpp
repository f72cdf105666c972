/*
 * Keeps one shared function pointer, null until the setter stores a maker, and hands it back
 * unchanged.
 */
#include "app/ui/properties/CQV_MivoThumbnailPainter.h"

namespace {
Mivo_NewThumbnailPainterFn g_NewThumbnailPainter = nullptr;
} // namespace

void Mivo_SetThumbnailPainterFactory(Mivo_NewThumbnailPainterFn factory) { g_NewThumbnailPainter = factory; }

Mivo_NewThumbnailPainterFn Mivo_GetThumbnailPainterFactory() { return g_NewThumbnailPainter; }
