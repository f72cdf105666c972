/*
 * Holds the process-wide settings as plain variables, which the setters here write and other code
 * can also read or write directly through the header. The change counter and the id counter are
 * atomic and private to this file, so they are reached only through functions. Saving copies a
 * fixed set of the settings into one static record and restoring copies them back, so a restore
 * needs a save before it.
 */
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoToolData.h"

double Mivo_UnitsPerInch = 96.0;
double Mivo_HandleScale = 1.0;
double g_MivoDimOpacity = 0.8;
CQV_Color g_MivoDefaultObjectColor(0x888888u);
double g_MivoDefaultShadowSize = 0.05;
bool g_MivoDefaultKeepAspectRatio = false;
double g_MivoZoom = 1.0;
bool g_MivoDrawOpenPathsApart = true;
const double g_MivoInterfaceScale = 1.0;
double g_MivoExportResolutionX = 96.0;
double g_MivoExportResolutionY = 96.0;
double g_MivoViewOriginX = 0.0;
double g_MivoViewOriginY = 0.0;
double g_MivoSurfaceOriginX = 0.0;
double g_MivoSurfaceOriginY = 0.0;
Mivo_LiveKeyQueryFn g_MivoLiveKeyQuery = nullptr;

namespace {

const double kHitMargin = 1.0;
std::atomic<uint64_t> s_ModifyCount{0};
std::atomic<uint64_t> s_NextUniqueId{1};

// One slot, not a stack: a second save overwrites the first, so save and restore pairs can't nest.
// A setting joins the set only when it has a field here and a line in both the save and the
// restore.
struct SavedSettings {
    CQV_Color defaultObjectColor{0xDDDDDDu};
    double defaultShadowSize = 0.05;
    bool defaultKeepAspectRatio = false;
    double zoom = 1.0;
    double unitsPerInch = 96.0;
    double exportResolutionX = 96.0;
    double exportResolutionY = 96.0;
    double viewOriginX = 0.0;
    double viewOriginY = 0.0;
    double surfaceOriginX = 0.0;
    double surfaceOriginY = 0.0;
};
SavedSettings s_Saved;

}  // namespace

void Mivo_SetOptionPercent(double fraction)
{
    // Clamped to 0..1: 1.3 is stored as 1.0 and -0.2 as 0.0.
    g_MivoDimOpacity = fraction > 1.0 ? 1.0 : (fraction < 0.0 ? 0.0 : fraction);
}

void Mivo_SetDefaultObjectColor(const CQV_Color& colour) { g_MivoDefaultObjectColor = colour; }
void Mivo_SetDefaultShadowSize(double size) { g_MivoDefaultShadowSize = size; }
void Mivo_SetDefaultKeepAspectRatio(bool keep) { g_MivoDefaultKeepAspectRatio = keep; }
void Mivo_SetZoom(double zoom) { g_MivoZoom = zoom; }
double Mivo_GetHitMargin() { return kHitMargin; }

void Mivo_SetExportResolution(double x, double y)
{
    g_MivoExportResolutionX = x;
    g_MivoExportResolutionY = y;
}

void Mivo_SetViewOrigin(int64_t x, int64_t y)
{
    g_MivoViewOriginX = static_cast<double>(x);
    g_MivoViewOriginY = static_cast<double>(y);
}

void Mivo_SetSurfaceOrigin(int64_t x, int64_t y)
{
    g_MivoSurfaceOriginX = static_cast<double>(x);
    g_MivoSurfaceOriginY = static_cast<double>(y);
}

void Mivo_ResetModifyCount() { s_ModifyCount = 0; }

uint64_t Mivo_GetModifyCount(bool reset)
{
    // The exchange reads and zeroes in one step, so a change counted by another thread falls
    // either in this result or in the next one. A separate load and store could lose it.
    return reset ? s_ModifyCount.exchange(0) : s_ModifyCount.load();
}

void Mivo_AddModifyCount(uint64_t n) { s_ModifyCount += n; }

uint64_t Mivo_NextUniqueId() { return s_NextUniqueId.fetch_add(1); }

void Mivo_NoteUniqueId(uint64_t id)
{
    uint64_t next = s_NextUniqueId.load();
    // With the counter at 1, id 41 moves it to 42; an id of 5 noted after that changes nothing.
    // When the exchange fails, it reloads next with the current value, so the test runs again and
    // a counter that has already gone past the id is not pulled back.
    while (id >= next && !s_NextUniqueId.compare_exchange_weak(next, id + 1)) {
    }
}

void Mivo_SaveGlobalSettings()
{
    s_Saved.defaultObjectColor = g_MivoDefaultObjectColor;
    s_Saved.defaultShadowSize = g_MivoDefaultShadowSize;
    s_Saved.defaultKeepAspectRatio = g_MivoDefaultKeepAspectRatio;
    s_Saved.zoom = g_MivoZoom;
    s_Saved.unitsPerInch = Mivo_UnitsPerInch;
    s_Saved.exportResolutionX = g_MivoExportResolutionX;
    s_Saved.exportResolutionY = g_MivoExportResolutionY;
    s_Saved.viewOriginX = g_MivoViewOriginX;
    s_Saved.viewOriginY = g_MivoViewOriginY;
    s_Saved.surfaceOriginX = g_MivoSurfaceOriginX;
    s_Saved.surfaceOriginY = g_MivoSurfaceOriginY;
}

// The dim opacity, the handle scale and the change counter are not in the set, so what happened to
// them since the save stays.
void Mivo_RestoreGlobalSettings()
{
    g_MivoDefaultObjectColor = s_Saved.defaultObjectColor;
    g_MivoDefaultShadowSize = s_Saved.defaultShadowSize;
    g_MivoDefaultKeepAspectRatio = s_Saved.defaultKeepAspectRatio;
    g_MivoZoom = s_Saved.zoom;
    Mivo_UnitsPerInch = s_Saved.unitsPerInch;
    g_MivoExportResolutionX = s_Saved.exportResolutionX;
    g_MivoExportResolutionY = s_Saved.exportResolutionY;
    g_MivoViewOriginX = s_Saved.viewOriginX;
    g_MivoViewOriginY = s_Saved.viewOriginY;
    g_MivoSurfaceOriginX = s_Saved.surfaceOriginX;
    g_MivoSurfaceOriginY = s_Saved.surfaceOriginY;
}
