/*
 * Registers the view classes of the bridges in one pass and keeps a flag saying so. The flag is
 * atomic, so it can be read from another thread while the start-up runs.
 */
#include "app/bridges/Mivo_BridgeViewClasses.h"

#include "app/bridges/CQV_MivoFontPreviewViews.h"
#include "app/bridges/CQV_MivoMatScrollBridge.h"
#include "app/bridges/CQV_MivoPreviewViews.h"
#include "app/bridges/CQV_MivoRecoveredDocsViews.h"

#include <atomic>

namespace {

std::atomic<bool> g_bInstalled{false};

} // namespace

void Mivo_InstallBridgeViewClasses()
{
    QV_RegisterPreviewViews();
    QV_RegisterMatScrollViewClass();
    QV_RegisterFxNestPreviewViewClass();
    QV_RegisterAutotraceViewClasses();
    QV_RegisterCutViewClasses();
    QV_RegisterRecoveredDocsViews();
    QV_RegisterFontPreviewViews();
    // Set last, so a true answer means that all the registrations above have returned.
    g_bInstalled = true;
}

bool Mivo_BridgeViewClassesInstalled() { return g_bInstalled; }
