#pragma once
// What the main window's parts (the mat and its tools, the bars, the cut,
// cutter, print-and-cut, trace and effect windows) may ask of the workspace.
// They hold this and never the workspace itself, so that each can be built,
// read and tested without the rest of the main window.

#include <cstdint>

#include "app/ui/host/CQV_MivoWorkspaceTypes.h"

class CQV_AppInstance;
class CQV_Dialog;
class CQV_Menu;
class CQV_MivoControlMatUI;
class CQV_MivoCutter;
class CQV_MivoCutterWindow;
class CQV_MivoData;
class CQV_MivoDataList;
class CQV_MivoFontList;
class CQV_MivoFooterUI4;
class CQV_MivoMyLibraryManager_Patterns;
class CQV_MivoObject;
class CQV_MivoPage;
class CQV_MivoPreviewOptionsDialog4;
class CQV_MivoProgress;
class CQV_MivoPropertiesUI4;
class CQV_MivoPropSideBarUI;
class CQV_MivoQuickbarUI;
class CQV_MivoSelection;
class CQV_MivoStatusBarUI;
class CQV_MivoTextProperties;
class CQV_MivoToolsPanel;
class CQV_MivoLibraryHost;
class CQV_Path;
class CQV_Printer;
class CQV_String;
struct CQV_MivoImageExportOptions;
struct CQV_TraceBitmapSettings;
class CQV_UndoAction_Mivo;
class CQV_UndoManager_Mivo;
struct CUT_JOB_LIST;

class CQV_MivoWorkspaceHost {
public:
    virtual ~CQV_MivoWorkspaceHost() = default;

    // Cutter kinds whose errors the workspace tells in a window of their own.
    static constexpr int64_t kCutterKindGcc = 13;
    static constexpr int64_t kCutterKindKarto1 = 58;
    static constexpr int64_t kCutterKindKarto2 = 59;
    // Driver error codes with a meaning of their own: no cutter (the default's
    // window, or the kind's), and an error that came back from the worker.
    static constexpr int64_t kCutterErrorNotFoundDefault = 18;
    static constexpr int64_t kCutterErrorNotFound = 19;
    static constexpr int64_t kCutterErrorAsync = 6;
    // Text id of the message of a failed send; 0 when the code shows no message box.
    static unsigned long CutterErrorTextId(int64_t code);
    // "Importing <name>" for the progress window.
    static CQV_String ImportStatusText(const CQV_Path& path);
    // The text of that id with the file's name for its "%s".
    static CQV_String WorkerStatusText(unsigned long textId, const CQV_Path& path);

    // Add flags of AddObjectToPage.
    enum : uint32_t {
        kAddCopy = 0x1,
        kAddKeepPosition = 0x10,
        kAddAtOrigin = 0x20,
        kAddAtPlacementPoint = 0x40,
        kAddNoUndo = 0x80,
        kAddAtPointStartRow = 0x100,
        kAddNextInRow = 0x200,
        kAddNoRedraw = 0x400,
        // The tree has its place and up-to-date geometry already (given by the worker that
        // read it): the page takes it as it is.
        kAddPlaced = 0x800,
    };

    // ---- the model: current document, page, undo
    virtual CQV_MivoData* GetCurrentData() const = 0;
    virtual CQV_MivoPage* GetCurrentPage() const = 0;
    virtual CQV_MivoDataList* GetDataList() const = 0;
    virtual CQV_MivoFontList* GetFontList() const = 0;
    virtual CQV_UndoAction_Mivo* NewUndoAction(unsigned long textId, uint64_t flags) = 0;
    virtual CQV_UndoAction_Mivo* NewUndoAction(const CQV_String& title, uint64_t flags) = 0;
    virtual void AddUndoAction(CQV_UndoAction_Mivo* action, uint64_t flags) = 0;
    // A new step of the current document named by a text (null without a document), and
    // the push of a finished one onto its undo manager.
    CQV_UndoAction_Mivo* CreateUndoAction(unsigned long textId, uint64_t flags) { return NewUndoAction(textId, flags); }
    void PushUndoAction(CQV_UndoAction_Mivo* action, uint64_t flags = 0) { AddUndoAction(action, flags); }
    virtual bool AddObjectToPage(CQV_MivoObject* pObject, uint32_t flags, double x = 0, double y = 0) = 0;
    virtual bool DeleteSelection() = 0;
    virtual void SelectAll() = 0;
    virtual void DeselectAll() = 0;
    virtual void CopySelection() = 0;
    virtual void CutToClipboard() = 0;
    virtual void Paste() = 0;
    virtual void PickFill(CQV_MivoObject* pObject, uint64_t mode, CQV_UndoAction_Mivo* pAction, double x,
                          double y) = 0;
    virtual void PickStroke(CQV_MivoObject* pObject, uint64_t mode, CQV_UndoAction_Mivo* pAction) = 0;

    // ---- the view: the mat, its scrolling and zoom
    virtual CQV_MivoControlMatUI* GetMatControl() = 0;
    // Hands the stored preferences to the objects that use them (the options window's OK).
    virtual bool ApplySettings(bool fromStartup)
    {
        (void)fromStartup;
        return false;
    }
    // Width and height of the current document's mat, in 1/1000 inch.
    virtual void SetMatSize(int64_t width, int64_t height)
    {
        (void)width;
        (void)height;
    }
    // After the user's list of mat sizes changed: the menu's entries and the side bar's list.
    virtual void UpdateCustomMatSizeMenu() {}
    virtual void UpdateMatView(uint64_t flags) = 0;
    virtual void RedrawMat(uint64_t flags) = 0;
    virtual void ScrollMatTo(long x, long y) = 0;
    virtual void SetMatScrollPosition(long x, long y) = 0;
    virtual void GetMatScrollPosition(long* x, long* y) const = 0;
    virtual void SetMatScrollRange(long w, long h) = 0;
    virtual void UpdateScrollRange() = 0;
    virtual void SetZoom(double z, double x, double y) = 0;
    virtual void ZoomInStep() = 0;
    virtual void ZoomOutStep() = 0;
    virtual void ZoomMatKeepingPoint(double z, long vx, long vy) = 0;
    virtual void SetTool(int32_t tool) = 0;
    // The page's picked nodes become cusp (0), corner (1), smooth (2) or symmetric (3) nodes.
    virtual void ApplyNodeOperation0() = 0;
    virtual void ApplyNodeOperation1() = 0;
    virtual void ApplyNodeOperation2() = 0;
    virtual void ApplyNodeOperation3() = 0;
    virtual void ShowPointerPosition(double x, double y) = 0;

    // ---- the panels and bars
    virtual void OnSelectionEdited(CQV_MivoSelection* pSelection, int flag) = 0;
    virtual void RefreshProperties(int) = 0;
    // One section of the side bar brought up to date; the whole bar where a host has no sections.
    virtual void RefreshPropertiesSection(int64_t) { RefreshProperties(0); }
    // The side bar's properties object; null where a host has none.
    virtual CQV_MivoPropertiesUI4* GetPropertiesUI() { return nullptr; }
    virtual CQV_MivoPropSideBarUI* GetPropSideBar() { return nullptr; }
    virtual void RedrawPageBar() {}
    // The main menu's page items rebuilt (one per page, the current one ticked).
    virtual void UpdatePagesMenu() {}
    // Called when an object, guides or page dialog's modal run ended; a hook for hosts.
    virtual void OnDialogEnded(int64_t code) { (void)code; }
    virtual void UpdatePropertiesPanel() = 0;
    virtual void RefreshPositionPanel() = 0;
    virtual void RefreshLayersPanel(bool force) = 0;
    virtual void RefreshStylePresets() = 0;
    virtual CQV_MivoFooterUI4* GetFooter() = 0;
    // The footer shows what the selection now holds.
    virtual void RefreshFooterSection(CQV_MivoSelection* pSelection) = 0;
    virtual CQV_MivoToolsPanel* GetToolsPanel() = 0;
    virtual CQV_MivoStatusBarUI* GetStatusBar() = 0;
    virtual CQV_MivoQuickbarUI* GetQuickbar() = 0;
    virtual void SetStatusText(const char* text) = 0;
    __attribute__((format(printf, 2, 3))) virtual void SetStatusFormat(const char* format, ...) = 0;
    virtual void UpdateUnitsMenu(CQV_Menu* pMenu) = 0;
    virtual void UpdatePathPopupMenu(CQV_Menu* pMenu) = 0;
    virtual void UpdateMatSizeMenu(CQV_Menu* pMenu) = 0;
    virtual void UpdateMaterialSizeMenu(CQV_Menu* pMenu) = 0;
    virtual void RebuildCutterMenu() = 0;
    // Sets up this program's local-network service and, with announce, announces it.
    virtual bool StartLocalNetwork(bool) { return false; }
    // The local-network service of this program, set up for the windows that need it.
    virtual bool SetupLocalNetwork(bool announce) { return StartLocalNetwork(announce); }

    // ---- text
    virtual CQV_MivoTextProperties& GetTextProperties() = 0;
    virtual void SetTextSettings(const CQV_MivoTextProperties& properties) = 0;
    // The font becomes the current text font (null: nothing); the properties panel follows.
    virtual void SetTextDefaults(const class CQV_MivoFontRef* pFont) = 0;
    // The font on the selected texts and as the current text font (flag 8: one undo step).
    virtual void ApplyFontToSelection(const CQV_MivoFontRef* pFont, int64_t index, int64_t flags) = 0;
    virtual bool TypeCharacter(unsigned short character, int32_t tool) = 0;
    virtual bool DeleteTextCharacter(bool backward) = 0;

    // ---- documents and files
    virtual bool OpenFile(const CQV_Path& path, int64_t flags) = 0;
    virtual bool ImportSvgFile(const CQV_Path& path) = 0;
    // Writes the current page in that export format; false when it could not.
    virtual bool WriteExport(int64_t format, const CQV_Path& path) = 0;
    // The same with the options an export window chose; false where a host cannot.
    virtual bool WriteExportWith(int64_t format, const CQV_Path& path, const CQV_MivoImageExportOptions& options)
    {
        (void)format;
        (void)path;
        (void)options;
        return false;
    }
    virtual bool ImportPdfPage(const CQV_Path& path, int64_t nPage, uint32_t addFlags) = 0;
    virtual bool OnDropItems(const QV_MIVO_DROP_RECORD* pRecord, int64_t data, int64_t context) = 0;
    virtual void SwitchDocument(int64_t index) = 0;
    virtual void ShowCurrentDocument(int flags) = 0;
    virtual void ShowNewProjectDialog() = 0;
    virtual void AddProjectWithLastMat() = 0;
    virtual void OnCloseCommand() = 0;
    virtual bool Exit() = 0;
    virtual bool Start() = 0;
    virtual bool PrintPage(CQV_MivoData* pDocument) = 0;
    virtual CQV_Printer* GetPrinter() = 0;

    // ---- the cut and the cutter
    virtual bool FillCutJobs(CQV_MivoCutter* pCutter, CUT_JOB_LIST* pJobs, int64_t field1, int64_t field2,
                             double value1, double value2, double value3, double value4) = 0;
    virtual void ShowCutterError(int64_t kind, int64_t code, void* pParent) = 0;
    // A driver that could not open or answer, in words, over the window that asked.
    virtual void ShowDeviceError(int64_t kind, int64_t code, void* pParent) { ShowCutterError(kind, code, pParent); }
    virtual bool ShowCutterManager() = 0;
    virtual void OnCutterChanged(int64_t arg) = 0;
    // The current cutter of the user's list becomes the workspace's.
    virtual void ApplyCurrentCutter() { OnCutterChanged(0); }
    // The cutter manager ended with the code; its changes are applied already.
    virtual void OnCutterManagerClosed(int64_t) {}
    virtual bool OnCutButtonPressed() = 0;
    virtual bool OnCutFinished() = 0;
    virtual int64_t OnProgressWindowOpened() = 0;
    // The cut, cutter and print-and-cut windows the cut controller built, each run
    // with its layout; true when it was shown.
    virtual bool ShowCutSettingsWindow(CQV_MivoCutterWindow* pDialog) = 0;
    virtual bool ShowCutSettingsWindowKarto1(CQV_MivoCutterWindow* pDialog) = 0;
    virtual bool ShowCutSettingsWindowKarto2(CQV_MivoCutterWindow* pDialog) = 0;
    virtual bool ShowHpglPrint2CutWindow(CQV_MivoCutterWindow* pDialog) = 0;
    virtual bool RunDovrelKarto1Print2CutDialog(CQV_MivoCutterWindow* pDialog) = 0;
    virtual bool RunDovrelKarto2Print2CutDialog(CQV_MivoCutterWindow* pDialog) = 0;
    virtual bool ShowHpglPrint2CutWindow2(CQV_MivoCutterWindow* pDialog) = 0;
    virtual bool ShowHpglCalibrateWindow(CQV_MivoCutterWindow* pDialog) = 0;
    virtual bool ShowCalibrateWindowKarto1(CQV_MivoCutterWindow* pDialog) = 0;
    virtual bool ShowCalibrateWindowKarto2(CQV_MivoCutterWindow* pDialog) = 0;
    virtual bool ShowHpglCalibrateEditWindow(CQV_MivoCutterWindow* pDialog) = 0;
    virtual bool ShowHpglCalibrateEditWindow2(CQV_MivoCutterWindow* pDialog) = 0;
    virtual bool ShowHpglCalibrateEditWindow3(CQV_MivoCutterWindow* pDialog) = 0;
    virtual bool ShowKnkOrbitCalibrateEditWindow(CQV_MivoCutterWindow* pDialog) = 0;
    virtual bool RunDovrelKarto2CalibrateMatOriginDialog(CQV_MivoCutterWindow* pDialog) = 0;
    virtual bool ShowHpglSetOriginWindow(CQV_MivoCutterWindow* pDialog) = 0;
    virtual bool ShowHpglReplaceToolWindow(CQV_MivoCutterWindow* pDialog) = 0;
    virtual bool ShowHpglCalibrateEditWindow4(CQV_MivoCutterWindow* pDialog) = 0;
    virtual bool ShowCutterSettingsWindow(CQV_MivoCutterWindow* pDialog) = 0;
    virtual bool ShowCutterTestCutWindow(CQV_MivoCutterWindow* pDialog) = 0;
    virtual bool ShowSpareCutSettingsDialog(CQV_MivoCutterWindow* pDialog) = 0;
    virtual bool ShowSparePrint2CutDialog(CQV_MivoCutterWindow* pDialog) = 0;
    virtual bool ShowSpareCalibrateEditDialog(CQV_MivoCutterWindow* pDialog) = 0;
    virtual bool ShowWarnMatOriginNotSetWindow(CQV_Dialog* pDialog) = 0;
    // The progress window of the running cut; the cut controller opens and closes it.
    virtual CQV_MivoProgress* GetCutProgress() const = 0;
    virtual void SetCutProgress(CQV_MivoProgress* pProgress) = 0;
    // Whether the side bar's values must be taken before the next cut; asking clears it.
    virtual bool TakeRefreshPropertiesBeforeCut() = 0;
    virtual void ClosePreview(bool unused) = 0;
    virtual void CloseCutPreview(bool unused) = 0;
    virtual CQV_MivoPreviewOptionsDialog4* GetPreviewOptionsDialog() const = 0;
    virtual int64_t GetPreviewFlags() const = 0;

    // ---- trace, patterns, library
    // The trace window's settings, and the snapshot it keeps of them.
    virtual CQV_TraceBitmapSettings& GetTraceSettings() = 0;
    virtual CQV_TraceBitmapSettings& GetTraceSnapshot() = 0;
    virtual CQV_MivoMyLibraryManager_Patterns& GetPatternManager() = 0;
    virtual CQV_MivoLibraryHost& GetLibraryHost() = 0;

    // ---- windows and commands
    virtual void* GetParentWindow() = 0;
    virtual CQV_AppInstance* GetAppInstance() = 0;
    // The main window as the owner of the windows it opens.
    virtual CQV_Dialog* GetOwnerDialog() = 0;
    virtual int OnCommand(uint64_t command, int64_t* pParam) = 0;
    virtual void OnModalDialogEnd() = 0;
    virtual void OnModalDialogEnd(int64_t code) = 0;
    virtual void OnDropFile(const CQV_Path& path) = 0;

    // Runs work on a worker thread while the progress window shows the status with
    // Cancel; false when the user cancelled. The worker has ended either way.
    template <class Work>
    bool RunOnWorker(const CQV_String& statusText, Work& work)
    {
        return RunWorkOnWorker(
            statusText, [](CQV_MivoProgress& progress, void* pWork) { (*static_cast<Work*>(pWork))(progress); },
            &work);
    }
    virtual bool RunWorkOnWorker(const CQV_String& statusText, void (*pfnWork)(CQV_MivoProgress&, void*),
                                 void* pWork) = 0;
};

// The effect dialogs install their factory at start-up: a new dialog for an effect
// command (on the host's current page's selection) with its kind, or null for a
// command it does not make.
using Mivo_NewEffectDialogFn = CQV_Dialog* (*)(CQV_MivoWorkspaceHost* pWorkspace, uint64_t command, int* pKind);
void Mivo_SetEffectDialogFactory(Mivo_NewEffectDialogFn factory);
Mivo_NewEffectDialogFn Mivo_GetEffectDialogFactory();
// Whether the effect dialogs are there (installed by the program, not by every test).
bool Mivo_HasEffectDialogFactory();
