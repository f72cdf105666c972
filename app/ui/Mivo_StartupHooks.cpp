/*
 * Connects modules that do not call each other directly, by filling hooks that one module offers
 * with code from another. Mivo_InstallHooks does the filling in one pass, and Mivo_EmptyHooks
 * inspects the slots afterwards and names those still null or not installed. The two functions
 * share no list, only the hooks themselves, so they have to be kept in step by hand.
 */
#include "app/ui/Mivo_StartupHooks.h"

#include <utility>

#include "app/bridges/CQV_MivoWorkspaceViewController.h"
#include "app/bridges/Mivo_BridgeViewClasses.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/drivers/CUT_JOB.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoDigiFontPackage.h"
#include "app/document/CQV_MivoDigiObjects.h"
#include "app/document/CQV_MivoEffectSettings.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoToolData.h"
#include "app/document/CQV_UndoActionItem_Mivo.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/document/Mivo_GroupObjects.h"
#include "app/files/export/CQV_MivoObjectExporterSvg.h"
#include "app/files/machine/CQV_MivoObjectImporterPngCut.h"
#include "app/files/project/CQV_MivoAutoSaveStore.h"
#include "app/files/project/CQV_MivoProjectPreview.h"
#include "app/files/project/CQV_MivoUndoFormatV5.h"
#include "app/library/CQV_MivoControlMyLibraryThumbnails.h"
#include "app/library/CQV_MivoMyLibraryAddFolderDialog.h"
#include "app/operations/CQV_MivoObjectUtilsHooks.h"
#include "app/records/CQV_MivoDigiFile.h"
#include "app/records/CQV_MivoProjectInfo.h"
#include "app/ui/CQV_MivoAppDelegate.h"
#include "app/ui/canvas/Mivo_CanvasHooks.h"
#include "app/ui/properties/CQV_MivoThumbnailPainter.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/trace/CQV_TraceBitmap.h"
#include "app/ui/effects/CQV_MivoFxDialogs.h"
#include "app/ui/printcut/CQV_MivoDovrelKartoPrint2Cut.h"
#include "app/ui/shell/CQV_MivoShortcutWarningDialog.h"
#include "app/ui/cut/Mivo_Print2CutWindows.h"
#include "toolkit/core/CQV_Thread.h"
#include "toolkit/ui/CQV_ProgressHUD.h"

// In the notes below, the module left of the arrow receives what the module on the right supplies.
// No installer reports a result here; whether a slot was filled shows only in Mivo_EmptyHooks. A
// new hook therefore needs a call here and a row there.
void Mivo_InstallHooks()
{
    // toolkit/core <- toolkit/ui
    QV_InstallPleaseWaitWindow();
    // app/records <- app/document
    Mivo_InstallDigiObjectCodec();
    Mivo_InstallDigiFontRefHook();
    // app/records and app/document <- app/files
    Mivo_InstallProjectPreviewHook();
    Mivo_RegisterUndoFormat();
    // The program's auto-save leaves its file work to a worker.
    g_MivoUndoAutoSave = Mivo_QueueAutoSave;
    // The export hooks are checked as one, through the pointer g_MivoSvgExportHooks.
    Mivo_InstallSvgExportHooks();
    // app/document <- app/operations: offset, booleans, text conversion, lattice, line fill
    Mivo_InstallGeometryHooks();
    // app/document <- app/cutting
    Mivo_InstallCutterFrameHook();
    Mivo_InstallReferredJobHook();
    // app/files <- app/trace
    Mivo_InstallPngCutTracer();
    // app/document and app/library <- app/ui/canvas: live keys, dragged library entries
    Mivo_InstallLiveKeyHook();
    // The registry holds its functions as members; Mivo_EmptyHooks looks at pRegister to tell
    // whether it was filled.
    Mivo_InstallDraggedEntryRegistry();
    // app/ui/properties <- app/ui/canvas: the layers panel's costly thumbnails
    Mivo_InstallThumbnailPainter();
    // app/bridges <- app/ui: workspace factory, mat scrolling, panels
    Mivo_InstallWorkspaceHooks();
    // toolkit/ui <- app/bridges: the view classes window layouts name
    Mivo_InstallBridgeViewClasses();
    // app/ui/host <- app/ui/effects
    Mivo_InstallEffectDialogs();
    // app/ui/cut <- app/ui/printcut
    Mivo_InstallPrint2CutWindows();
    // app/library <- app/ui/shell: the warning a new folder shortcut shows
    Mivo_InstallShortcutWarning();
}

// An empty result means that every slot in the table is filled. The function changes no hook, so
// it can be called repeatedly.
std::vector<std::string> Mivo_EmptyHooks()
{
    // The table is built anew on each call, so the flags show the state at that moment; making it
    // static would freeze the first answer. Rows and install calls do not match one to one:
    // offset, union, erase, text conversion, lattice and line fill have a row each, so a partly
    // filled group shows which piece is absent.
    const std::pair<const char*, bool> hooks[] = {
        {"please-wait window", QV_GetPleaseWaitWindowFactory() != nullptr},
        {"font package object codec", Mivo_GetDigiObjectCodec() != nullptr},
        {"font package reference", Mivo_GetDigiFontRefHook() != nullptr},
        {"project preview file", Mivo_GetPreviewFileHook() != nullptr},
        {"undo format", g_MivoNewUndoFormat != nullptr},
        {"undo auto-save", g_MivoUndoAutoSave != nullptr},
        {"SVG export", g_MivoSvgExportHooks != nullptr},
        {"shadow offset", g_MivoOffsetObject != nullptr},
        {"boolean union", g_MivoBoolUnion != nullptr},
        {"erase", g_MivoBoolEraseWithFront != nullptr},
        {"text conversion", g_MivoConvertTextObject != nullptr},
        {"lattice builder", g_MivoLatticeBuilder != nullptr},
        {"line fill builder", g_MivoLineFillBuilder != nullptr},
        {"cutter frame", Mivo_GetCutterFrameHook() != nullptr},
        {"referred cut job", Mivo_GetReferredJobHook() != nullptr},
        {"live keys", g_MivoLiveKeyQuery != nullptr},
        {"PNG cut tracer", Mivo_GetPngCutTracer() != nullptr},
        {"dragged entries", Mivo_GetDraggedEntryRegistry().pRegister != nullptr},
        {"thumbnail painter", Mivo_GetThumbnailPainterFactory() != nullptr},
        {"workspace factory", QV_GetWorkspaceFactory() != nullptr},
        {"mat scroll", QV_GetMatScrollHook() != nullptr},
        {"workspace panel", QV_GetWorkspacePanelHook() != nullptr},
        {"layout view classes", Mivo_BridgeViewClassesInstalled()},
        {"effect dialogs", Mivo_HasEffectDialogFactory()},
        {"print-and-cut windows", Mivo_HasPrint2CutWindowFactories()},
        {"shortcut warning", g_MivoShortcutWarningHook != nullptr},
    };
    std::vector<std::string> empty;
    // Names come out in table order. If just the mat scroll and workspace panel hooks were null,
    // the result would be "mat scroll", "workspace panel". Each name is copied into a std::string,
    // so the caller's list does not depend on the local table.
    for (const auto& [name, installed] : hooks)
        if (!installed)
            empty.emplace_back(name);
    return empty;
}
