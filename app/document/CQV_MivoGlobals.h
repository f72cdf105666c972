#pragma once
// Process-wide values every object and drawing consults: units, defaults for new
// objects, zoom and output resolution, the change counter and the unique-id counter.

#include <atomic>
#include <cstdint>

#include "toolkit/core/CQV_Color.h"

extern double Mivo_UnitsPerInch;  // internal units (1/96 inch) per inch, 96
// Handle sizes in view pixels are multiplied by it, 1.0.
extern double Mivo_HandleScale;
extern double g_MivoDimOpacity;          // opacity of dimmed drawing, 0..1
extern CQV_Color g_MivoDefaultObjectColor;
extern double g_MivoDefaultShadowSize;
extern bool g_MivoDefaultKeepAspectRatio;
extern double g_MivoZoom;
extern bool g_MivoDrawOpenPathsApart;  // open sub-paths of filled objects are stroked apart
extern const double g_MivoInterfaceScale;
extern double g_MivoExportResolutionX;
extern double g_MivoExportResolutionY;
extern double g_MivoViewOriginX;
extern double g_MivoViewOriginY;
extern double g_MivoSurfaceOriginX;
extern double g_MivoSurfaceOriginY;

void Mivo_SetOptionPercent(double fraction);
void Mivo_SetDefaultObjectColor(const CQV_Color& colour);
void Mivo_SetDefaultShadowSize(double size);
void Mivo_SetDefaultKeepAspectRatio(bool keep);
void Mivo_SetZoom(double zoom);
double Mivo_GetHitMargin();
void Mivo_SetExportResolution(double x, double y);
void Mivo_SetViewOrigin(int64_t x, int64_t y);
void Mivo_SetSurfaceOrigin(int64_t x, int64_t y);

void Mivo_ResetModifyCount();
uint64_t Mivo_GetModifyCount(bool reset);
void Mivo_AddModifyCount(uint64_t n);

// The next unique object id; the counter only ever moves forward.
uint64_t Mivo_NextUniqueId();
// Lets the counter pass an id read from a file, so later objects never repeat it.
void Mivo_NoteUniqueId(uint64_t id);

// Saves and restores the defaults around a temporary document. The unique-id
// counter is not part of the set: ids handed out meanwhile are never reused.
void Mivo_SaveGlobalSettings();
void Mivo_RestoreGlobalSettings();
