#pragma once
// What the canvas gives the folders below it, installed once at start-up
// (Mivo_InstallHooks).

// The keys the tools read at the moment of use (Shift, Option, Space).
void Mivo_InstallLiveKeyHook();
// Where the library's grids register the entries a drag carries, for the mat.
void Mivo_InstallDraggedEntryRegistry();
// The worker painting of the layers panel's costly thumbnails.
void Mivo_InstallThumbnailPainter();
