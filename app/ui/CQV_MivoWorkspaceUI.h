#pragma once
// The object behind the main window: it owns the open documents' list, the
// libraries, the online account, the side panels, the menus and the clipboard
// hooks, and every window part reaches the current document, page and undo
// manager through it. This is the platform-neutral layer; the platform layer
// fills the pure operations and replaces the window-bound ones.

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdint>
#include <functional>
#include <memory>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/cutting/drivers/CQV_MivoLocalNetworkCommandParser.h"
#include "app/files/common/CQV_MivoImportReport.h"
#include "app/library/CQV_MivoLibraryContext.h"
#include "app/library/CQV_MivoMyLibraryManager.h"
#include "app/library/Mivo_DesignCategories.h"
#include "app/online/CQV_MivoDownloadManager.h"
#include "app/online/CQV_MivoOnlineAccount.h"
#include "app/online/CQV_MivoOnlineAccountErrorHandler.h"
#include "app/ui/host/CQV_ControlPositioner.h"
#include "app/ui/shell/CQV_MivoFooterUI4.h"
#include "app/ui/CQV_MivoObjectClipboard.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/CQV_MivoWorkspaceLibraryHost.h"
#include "app/ui/CQV_MivoWorkspacePropertiesHost.h"
#include "app/ui/host/CQV_MivoWorkspaceWindow.h"
#include "app/ui/properties/CQV_MivoPropertiesUI4.h"
#include "app/ui/host/CQV_RecentMenu.h"
#include "app/trace/CQV_TraceBitmapSettings.h"
#include "platform/CQV_Clipboard.h"
#include "platform/CQV_Printer.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_Point.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQV_Dialog.h"
#include "toolkit/ui/CQV_Menu.h"

class CQV_LogFile;
class CQV_MivoAppSettings;
struct WORKSPACE_LAYOUT;

class CQV_MivoFontRef;
class CQV_MediaImporterManager;
class CQV_MivoChooseFileUI;
class CQV_MivoChooseFolderUI;
class CQV_MivoControlMatUI;
class CQV_MivoControlMatScrollView;
class CQV_MivoLocalNetworkCommand;
class CQV_MivoControlPageBar;
class CQV_MivoCutterManagerDialog;
class CQV_MivoCutUI;
class CQV_MivoData;
struct CQV_MivoImageExportOptions;
class CQV_MivoDataList;
class CQV_MivoDevice;
class CQV_MivoBatchFcmDialog;
class CQV_MivoDuplicateDialog;
class CQV_MivoFileEntry;
class CQV_MivoFileEntryDatabaseManager;
class CQV_MivoFileEntryFolder;
class CQV_MivoFontList;
class CQV_MivoLatticeDialog;
class CQV_MivoLayersUI;
class CQV_MivoMainView_Impl;
class CQV_MivoMatSizeList;
class CQV_MivoMyLibraryDialog;
class CQV_MivoObject;
class CQV_MivoObjectMoveDialog;
class CQV_MivoObjectRotateDialog;
class CQV_MivoObjectScaleDialog;
class CQV_MivoPage;
class CQV_MivoPageDialog;
class CQV_MivoPenColorDialog;
class CQV_MivoPreviewOptionsDialog4;
class CQV_MivoProgress;
class CQV_MivoPublishHelpDialog;
class CQV_MivoRhinestoneDialog;
class CQV_MivoRhinestoneStoneList;
class CQV_MivoSaveFileUI;
class CQV_MivoSelection;
class CQV_MivoShadowLayerDialog;
class CQV_MivoSimplifyDialog;
class CQV_MivoStoreDialog;
class CQV_MivoStrokeList;
class CQV_MivoWorkspaceView_Impl;
class CQV_ProgressHUD;
class CQV_UndoAction_Mivo;
class CQV_MivoTextProperties;
class CQV_UndoManager_Mivo;
struct CUT_WORKSPACE_STATE;

// Parameters of the mat worker thread: the mode is set by the starter (0 load
// the mat, 1 unload it, 2 the third mat command).
struct LOAD_MAT_THREAD_PARAMS {
    int64_t nMode = 0;
    CQV_MivoDevice* pDriver = nullptr;
    CQV_MivoData* pDocument = nullptr;
    CQV_ProgressHUD* pProgress = nullptr;
    pthread_t hThread{};
    uint64_t nUnused = 0;
    // Set by the worker when the cutter opened and took the command.
    bool bMoved = false;
};

// A menu of the main window that lets the workspace bring its items up to date
// each time it opens, so that a menu never shows a state that has gone.
class CQV_MivoWorkspaceMenu : public CQV_Menu {
public:
    void OnInitMenu() override
    {
        if (m_pOnOpen)
            m_pOnOpen(m_pOnOpenContext);
    }
    void (*m_pOnOpen)(void*) = nullptr;
    void* m_pOnOpenContext = nullptr;
};

// Which floating windows were visible before they were hidden.
struct WORKSPACE_FLOATING_WINDOWS_STATE {
    bool bLibrary = false;
    bool bStore = false;
    bool bDownloads = false;
    bool bDocument = false;
    bool bPositionAndSize = false;
    bool bAppearance = false;
    bool bStyle = false;
    bool bText = false;
    bool bLayers = false;
    bool bHints = false;
};


class CQV_MivoWorkspaceUI : public CQV_Dialog, public CQV_MivoOnlineHost, public CQV_MivoWorkspaceHost {
public:
    CQV_MivoWorkspaceUI();
    // Every virtual operation of this layer is defined in the header: other folders call
    // the workspace through a pointer and must not need this library for its type data.
    ~CQV_MivoWorkspaceUI() override { Destroy(); }

    // The current document, or null.
    CQV_MivoData* GetCurrentData() const override;
    // The font collection of the open documents.
    CQV_MivoFontList* GetFontList() const override;
    // The current document's current page; null without a document.
    CQV_MivoPage* GetCurrentPage() const override;
    // The current document's undo manager; null without a document.
    CQV_UndoManager_Mivo* GetCurrentUndoManager() const;
    CQV_MivoDataList* GetDataList() const override { return m_pDataList; }

    // ---- what the parts reach through their host and the workspace keeps
    CQV_MivoProgress* GetCutProgress() const override { return m_pProgress; }
    void SetCutProgress(CQV_MivoProgress* pProgress) override { m_pProgress = pProgress; }
    bool TakeRefreshPropertiesBeforeCut() override { return std::exchange(m_bRefreshPropertiesBeforeCut, false); }
    CQV_TraceBitmapSettings& GetTraceSettings() override { return m_TraceSettings; }
    CQV_TraceBitmapSettings& GetTraceSnapshot() override { return m_TraceSettings2; }
    CQV_MivoMyLibraryManager_Patterns& GetPatternManager() override { return m_PatternManager; }
    CQV_MivoLibraryHost& GetLibraryHost() override { return m_LibraryHost; }
    CQV_Dialog* GetOwnerDialog() override { return this; }
    CQV_AppInstance* GetAppInstance() override { return CQV_Dialog::GetAppInstance(); }
    void OnDropFile(const CQV_Path& path) override { CQV_Dialog::OnDropFile(path); }

    // ---- start-up
    // The process-wide lists LoadDataFiles made (bits of kStartupList*); the workspace
    // deletes them when it goes.
    enum : uint32_t {
        kStartupListStones = 1,
        kStartupListPens = 2,
        kStartupListPalettes = 4,
        kStartupListGradients = 8,
        kStartupListPatterns = 16,
        kStartupListMatTemplates = 32,
    };
    uint32_t m_nStartupListsMade = 0;
    void ReleaseStartupLists();
    // Finishes start-up once the main window is on screen; called once.
    bool Start() override { return RunStart(); }
    // At start-up, while "Warn when too many fonts are installed" is on: a notice when more
    // fonts than s_nTooManyFonts are installed, since every font list then opens slowly.
    // True when it was shown.
    bool WarnIfTooManyFonts();
    static inline long s_nTooManyFonts = 1000;
    // The user folders of the main application context (created when missing).
    bool CreateUserFolders(CQV_LogFile* pLog);
    // The process-wide lists and libraries, each loaded once (the splash shows each step).
    bool LoadDataFiles(CQV_LogFile* pLog);
    // The undo and redo labels, then the platform's menus.
    bool LoadMenus();
    bool ReloadMenus();
    // Re-runs the folder, data and menu steps of start-up without a log.
    bool ReloadStartupData();
    // Back to the stored layout, orientation and units.
    bool ResetWorkspaceView();
    // Turns the auto-saves of earlier runs that ended without closing into project
    // files in the Recovery folder; answers how many (also m_nRecoverableDocuments).
    int64_t CountRecoverableDocuments();
    // The recovered documents window over the main window; a project chosen there
    // opens as a recovered one.
    virtual void ShowRecoveredDocuments();
    // After start-up showed the welcome window: when crash recovery found documents,
    // the recovered documents window opens once the start is over (and the count goes
    // back to 0).
    void OfferRecoveredDocuments();
    // The user's Documents + "Orvane", created when missing.
    bool GetMakerFolder(CQV_Path* pPath);
    // Reads a font file and adds it to the font library; false when it cannot be read.
    virtual bool InstallFontFromPath(const CQV_Path& path) { return InstallFont(path); }
    // Reloads font list 0 from the download and user font folders and the system.
    virtual void RefreshFontLibrary() { ReloadFontList(); }
    // Offers a font file to open and installs it; the logic has no window to ask in.
    virtual void LoadFontFile() {}
    // With force, or when the font list changed, the views that list fonts reload.
    void RefreshDocumentViews(bool force);
    // The font's name; false when the file is no readable font.
    virtual bool ReadFontFileName(const CQV_Path& path, CQV_String* pName) { return ReadFontName(path, pName); }
    // Tells the user that the font was installed, or could not be read.
    virtual void ReportFontInstalled(const CQV_String& name) { ShowFontInstalled(name); }
    virtual void ReportFontUnreadable() { ShowFontUnreadable(); }
    // Shows a text id on the splash screen; the platform layer has one.
    virtual void SetSplashText(unsigned long textId) { (void)textId; }
    // Steps 2 and 3 of Start: the stored window layout, then the last mat's orientation
    // and units when they are remembered (also after a saved layout with afterLayout).
    void ApplyStartupLayout(bool afterLayout);
    // Window layouts (not built yet: they will arrange the panels).
    virtual void ApplyLayoutPreset0() {}
    virtual void ApplyLayoutPreset1(int64_t number = 0) { (void)number; }
    virtual void ApplyLayout(int64_t number) { (void)number; }
    // Makes a font of list 0 current for typing (not built yet).
    virtual void SetCurrentFont(long index, int flags)
    {
        (void)index;
        (void)flags;
    }
    // The local-network link runs only when the user turned it on; off, nothing is
    // started or announced.
    virtual void StartNetworkLink(bool on)
    {
        if (on)
            StartLocalNetwork(true);
    }
    // Sets up the first local-network browser for peers that send cut jobs and, with
    // announce, announces this program. True also when the browser cannot run (its
    // log says why).
    bool StartLocalNetwork(bool announce) override;
    // The service stops with the workspace whose callbacks it calls.
    void StopLocalNetwork();
    // A whole message from the connected peer, owned from here on: a password proof
    // is checked against this connection's challenge, and a cut job goes to the cut
    // controller's gate (this computer or a peer that proved the password, within the
    // size limit, and the user's yes).
    void OnLocalNetworkCommand(CQV_MivoLocalNetworkCommand* message);

    // Records which floating windows are visible and, with hide, hides them.
    void SaveFloatingWindows(bool hide);
    // Shows again each window recorded as visible.
    void RestoreFloatingWindows();

    // ---- command handler
    // Menu, toolbar and panel commands: the range handlers, then the command table.
    // Nonzero when the command was taken; *pParam goes on to the page items.
    int OnCommand(uint64_t command, int64_t* pParam) override { return RunCommand(command, pParam) ? 1 : 0; }
    bool RunCommand(uint64_t command, int64_t* pParam);
    // Range handlers, tried in the order cutter, page, mat size, open document; each
    // answers whether the id lies in its range.
    virtual bool SelectPageItem(int64_t commandId, int64_t* pParam) { return SelectPageItemById(commandId, pParam); }
    virtual bool SelectMatSizeItem(int64_t commandId) { return SelectMatSizeItemById(commandId); }
    virtual bool SelectOpenDocument(int64_t commandId) { return SelectOpenDocumentById(commandId); }
    // The project at that index of the open-project list becomes current (nothing
    // happens when it is already).
    virtual void SwitchDocument(int64_t index) override;
    bool SelectPageItemById(int64_t commandId, int64_t* pParam);
    bool SelectMatSizeItemById(int64_t commandId);
    bool SelectOpenDocumentById(int64_t commandId);

    // File windows; their behaviour comes with import, export and the windows they open.
    virtual bool ImportFile(CQV_Path* pPath, uint32_t flags)
    {
        (void)pPath;
        (void)flags;
        return false;
    }
    virtual void ImportImage() {}
    virtual void ShowExportPanel(int64_t format) { (void)format; }
    // Writes the current page in the request's format: through its options window, at
    // once for PDF and FCM, through the plotter options for PLT. A cancelled chooser
    // changes nothing. Always true: failures are told where they happen.
    virtual bool ExportDocument(const struct CQV_MivoFileOpenRequest& request);
    // The SVG or picture options window for the request; 'ok  ' when it wrote the file.
    virtual int64_t RunExportImageOptions(const CQV_MivoFileOpenRequest& request);
    // The platform layer asks for the plotter options and writes; nothing here.
    virtual bool ShowExportPltOptions(const CQV_Path& path)
    {
        (void)path;
        return true;
    }
    bool ExportSvgFile(const CQV_Path& path);
    // Writes the current page in that format on a worker into a new file beside path,
    // renamed into place once whole. A failure is told and leaves no file; Cancel
    // leaves none either. True when the file was written.
    bool WriteExport(int64_t format, const CQV_Path& path) override;
    // The same with the options an export window chose; SVG then goes through the
    // picture export's vector writer at the chosen resolution.
    bool WriteExportWith(int64_t format, const CQV_Path& path, const CQV_MivoImageExportOptions& options) override;
    // The worker's part: writes the page in that format to path; on failure why in pWhy.
    virtual bool WriteExportOnWorker(int64_t format, CQV_MivoData* pDocument, CQV_MivoPage* pPage,
                                     const CQV_Path& path, std::string* pWhy, CQV_MivoProgress& progress);
    // A document of its own holding a copy of the page and what the writers read of the
    // document, for a worker to write while the user edits on; null when it cannot be made.
    static std::unique_ptr<CQV_MivoData> CopyPageForWorker(const CQV_MivoData& document, const CQV_MivoPage& page);
    // A new empty file beside target under a name no one else has, with the mode the
    // finished file should have; empty when none could be made.
    static std::string ReserveSiblingFile(const std::string& target);
    // The finished sibling flushed, renamed over target and the folder flushed; on any
    // failure (and with written false) it is removed and target is as it was.
    static bool CommitSiblingFile(const std::string& temp, const std::string& target, bool written);
    // 'mFCM': the batch FCM window, run modally, then deleted.
    virtual void ShowBatchFcmDialog();
    virtual void RunBatchFcm(CQV_MivoBatchFcmDialog* pDialog);
    // The auto-trace window, for one modal run.
    virtual void TraceBitmap() { RunAutoTrace(); }
    int64_t RunAutoTrace();
    // A modal window of the workspace has ended; nothing to do so far.
    virtual void OnModalDialogEnd() override {}

    // The store windows sit below the workspace and reach it only through these.
    CQV_MivoOnlineAccount* GetOnlineAccount() override { return &m_Account; }
    CQV_MivoOnlineAccountSession* GetOnlineSession() override { return &m_OnlineSession; }
    CQV_MivoDownloadManager* GetDownloadManager() override { return &m_DownloadManager; }
    void GetLibraryFileIds(std::vector<int>& ids, unsigned long kinds) override { CollectStoreFileIds(ids, kinds); }
    void ShowDownloadManager(int flags) override { ShowDownloadWindow(flags); }
    void OnModalDialogEnd(int64_t code) override
    {
        (void)code;
        OnModalDialogEnd();
    }
    void RunLoginDialog(TQV_Delegate1<long>* pResultDelegate) override { RunStoreLogin(pResultDelegate); }
    bool GetMyPatternsFolder(CQV_Path* pFolder) override { return GetMyPatternsPath(pFolder); }
    void FillDesignCategories(std::vector<CQV_String*>& list) override { Mivo_FillDesignCategoryList(list); }
    // The user's "My Designs" folder, made when missing.
    bool GetLibraryImportFolder(CQV_Path* pFolder) override;
    bool RenderDrawingPicture(const CQV_Path& path, CQV_Image* pImage) override;
    bool WriteDrawingPackage(const CQV_MivoPublishItem& item, const CQV_Path& target) override;
    // 'mLIm' of the design library: the import-shapes window, run modally.
    virtual bool RunImportShapes();
    // The drawing a file holds, by the reader of its kind; null when it reads as none.
    CQV_MivoObject* ReadDrawing(const CQV_Path& path);
    virtual void ShowM2S2() {}
    virtual void ShowStore() {}
    virtual void ShowWifiManager() {}

    // Importing files by type. The logic reads the formats it has importers for; the
    // platform layer fills the choosers and the operations that answer 0 here.
    // The importers the logic can construct.
    enum MIVO_IMPORTER_KIND : int {
        kImportPdf, kImportSvg, kImportPs, kImportDxf, kImportPlt, kImportPes, kImportJef, kImportDst,
        kImportExp, kImportSew, kImportVip, kImportHus, kImportXxx, kImportWpc, kImportGsd, kImportFcm,
        kImportMds, kImportVlm,
    };
    // Draws a picture of the file into the context's whole surface; true when drawn.
    virtual bool DrawFilePicture(const CQV_Path& path, class CQV_MivoGfxContext* pContext)
    {
        return DrawPictureOfFile(path, pContext);
    }
    // The logic's choice by extension; 0 for an extension it does not take.
    virtual int64_t ImportFileByType(const CQV_Path& path) { return DispatchImportByExtension(path); }
    virtual bool CanImport() { return false; }
    virtual bool OpenFileWithFlag(const CQV_Path& path, bool asImport)
    {
        (void)path;
        (void)asImport;
        return false;
    }
    virtual bool ImportPngCut(const CQV_Path& path, bool keepImage)
    {
        (void)path;
        (void)keepImage;
        return false;
    }
    virtual bool ImportPictureFile(const CQV_Path& path) { return ImportPicture(path); }
    virtual bool ImportMds(const CQV_Path& path)
    {
        (void)path;
        return false;
    }
    virtual bool ChooseFiles(CQV_PathList* pResult, uint32_t flags)
    {
        (void)pResult;
        (void)flags;
        return false;
    }
    virtual bool ImportZip(const CQV_Path& path)
    {
        (void)path;
        return false;
    }
    // Writes the current page as a plotter file; the platform layer asks for the options.
    virtual bool ExportPlt(const CQV_Path& path)
    {
        (void)path;
        return false;
    }
    virtual bool ImportPdfFile(const CQV_Path& path) { return ImportWith(path, kImportPdf, kAddKeepPosition | kAddAtPlacementPoint); }
    virtual bool ImportWpcFile(const CQV_Path& path) { return ImportWith(path, kImportWpc, kAddKeepPosition | kAddAtPlacementPoint); }
    virtual bool ImportAiFile(const CQV_Path& path) { return ImportIllustrator(path); }
    virtual bool ImportEpsFile(const CQV_Path& path) { return ImportWith(path, kImportPs, kAddKeepPosition | kAddAtPlacementPoint); }
    virtual bool ImportDxfFile(const CQV_Path& path) { return ImportWith(path, kImportDxf, kAddKeepPosition | kAddAtPlacementPoint); }
    virtual bool ImportPltFile(const CQV_Path& path) { return ImportWith(path, kImportPlt, kAddKeepPosition | kAddAtPlacementPoint); }
    virtual bool ImportDesignPackage(const CQV_Path& path) { return ImportPackage(path); }
    virtual bool ImportPesFile(const CQV_Path& path) { return ImportWith(path, kImportPes, kAddKeepPosition | kAddAtPlacementPoint); }
    virtual bool ImportJefFile(const CQV_Path& path) { return ImportWith(path, kImportJef, kAddKeepPosition | kAddAtPlacementPoint); }
    virtual bool ImportDstFile(const CQV_Path& path) { return ImportWith(path, kImportDst, kAddKeepPosition | kAddAtPlacementPoint); }
    virtual bool ImportExpFile(const CQV_Path& path) { return ImportWith(path, kImportExp, kAddKeepPosition | kAddAtPlacementPoint); }
    virtual bool ImportSewFile(const CQV_Path& path) { return ImportWith(path, kImportSew, kAddKeepPosition | kAddAtPlacementPoint); }
    virtual bool ImportArtFile(const CQV_Path& path)
    {
        (void)path;
        return false;
    }
    virtual bool ImportVipFile(const CQV_Path& path) { return ImportWith(path, kImportVip, kAddKeepPosition | kAddAtPlacementPoint); }
    virtual bool ImportHusFile(const CQV_Path& path) { return ImportWith(path, kImportHus, kAddKeepPosition | kAddAtPlacementPoint); }
    virtual bool ImportXxxFile(const CQV_Path& path) { return ImportWith(path, kImportXxx, kAddKeepPosition | kAddAtPlacementPoint); }
    virtual bool ImportGsdFile(const CQV_Path& path) { return ImportWith(path, kImportGsd, kAddKeepPosition | kAddAtPlacementPoint); }
    virtual bool ImportFcmFile(const CQV_Path& path) { return ImportWith(path, kImportFcm, kAddKeepPosition); }
    // A Velmora project: its page objects at their place, and what was left out told.
    virtual bool ImportVlmFile(const CQV_Path& path);
    // Places the tree on the current page (flags above); false without a tree or page.
    virtual bool AddObjectToPage(CQV_MivoObject* pObject, uint32_t flags, double x = 0, double y = 0) override
    {
        return PlaceObjectOnPage(pObject, flags, x, y);
    }
    int64_t DispatchImportByExtension(const CQV_Path& path);
    bool DrawPictureOfFile(const CQV_Path& path, class CQV_MivoGfxContext* pContext);
    // Extensions compare without regard to case.
    static bool ExtensionIsOneOf(const CQV_String& extension, std::initializer_list<const char*> names);
    // Whether the tree holds more objects than the panels are updated for at once (they
    // follow at the next idle turn of the loop, after the first slice of its drawing).
    static bool HoldsManyObjects(const CQV_MivoObject* tree);
    bool ImportPicture(const CQV_Path& path);
    // Runs the importer of that kind on the path and adds what it gives; false without
    // a current page, for nothing imported, or when that importer is not built yet.
    bool ImportWith(const CQV_Path& path, MIVO_IMPORTER_KIND kind, uint32_t addFlags);
    // Adds a tree a reader gave (taking it) and tells what the reader left out; an
    // empty tree is refused and kept as the reason of the failure.
    // The tree goes to the page through pfnAdd.
    using TreeAdder = bool (CQV_MivoWorkspaceUI::*)(CQV_MivoObject*, uint32_t, double, double);
    bool AddImportedTree(const CQV_Path& path, std::unique_ptr<CQV_MivoObject>& tree, uint32_t addFlags,
                         TreeAdder pfnAdd = &CQV_MivoWorkspaceUI::AddObjectToPage);
    // A new tree from the importer of that kind, or null; *pMissing tells that the
    // importer is not built yet.
    // With a report, the importer's account of what it could not do lands there;
    // with a cancel flag, the importer stops once it is set.
    // A PDF file gives its page nPdfPage (0-based).
    CQV_MivoObject* ReadWithImporter(const CQV_Path& path, MIVO_IMPORTER_KIND kind, bool* pMissing = nullptr,
                                     CQV_MivoImportReport* pReport = nullptr,
                                     const std::atomic<bool>* pCancel = nullptr, int64_t nPdfPage = 0);
    // One page (0-based) of a PDF file read on the worker with the progress window's
    // Cancel, then taken by AddImportedObjects with the flags; what the page left
    // out is told once, and a failure is told with its reason. False when nothing
    // came in (cancelled too: m_bWorkerCancelled is set then).
    bool ImportPdfPage(const CQV_Path& path, int64_t nPage, uint32_t addFlags) override;
    // "The file ... could not be imported", in the words of the last import's reason.
    void TellImportFailure(const CQV_Path& path);
    bool ImportIllustrator(const CQV_Path& path);
    bool ImportPackage(const CQV_Path& path);
    bool PlaceObjectOnPage(CQV_MivoObject* pObject, uint32_t flags, double x, double y);

    // Online account commands. Signing out clears the account; signing in runs the
    // sign-in window.
    virtual void Logout() {}
    virtual void ShowPublishLogin(void* pRequest)
    {
        (void)pRequest;
        RunStoreLogin(nullptr);
    }
    // 'mLgI': signed in, signs out; otherwise the sign-in window.
    virtual void ToggleLogin()
    {
        if (m_Account.IsSignedIn())
            Logout();
        else
            ShowPublishLogin(nullptr);
    }
    // Signed in: true, or with flag 1 whether the service still takes the token, asked
    // on a worker under the progress window (a failure is told in words). Signed out:
    // false, after the sign-in window with flag 2.
    virtual bool CheckLogin(int64_t flags);
    // The account changed (signed in or out); the window layer refreshes what shows it.
    virtual bool OnAccountChanged() { return true; }
    virtual void OnAccountHook() {}
    // Shows the store window the workspace made; the window layer's.
    virtual void ShowStoreWindow(CQV_MivoStoreDialog* pDialog) { (void)pDialog; }
    // The store's designs that the library lacks, in their window (kinds 15: designs,
    // fonts and patterns).
    virtual void ShowMissingDesigns() { RunMissingDesigns(); }
    // Scan-and-cut on the current page: the current document, or null without one.
    virtual CQV_MivoData* ShowScanAndCut();
    // Runs the window modally over the workspace and deletes it; nothing for none.
    virtual void RunScanAndCut(CQV_Dialog* pDialog);

    // Clipboard, undo and selection (the Edit menu). Copied objects stay in
    // m_ObjectClipboard; the system clipboard only gets a marker of our private type.
    // Idle hook: enables Paste when the clipboard holds text or our marker; answers 0.
    virtual int CheckPasteState() { return UpdatePasteFromClipboard(); }
    virtual void CopySelection() override { CopySelectionToClipboard(); }
    virtual void CutToClipboard() override { CutSelectionToClipboard(); }
    // Our objects, else a picture (imported as a picture file), else text.
    virtual void Paste() override { PasteFromClipboard(); }
    // The kept objects at their own places, as one undo step.
    virtual void PasteInPlace() { PasteObjectsInPlace(); }
    // Rows and columns of the kept objects over the cutting area, as one undo step.
    virtual void PasteToFill() { PasteObjectsToFill(); }
    virtual void Undo() { UndoOrRedo(false); }
    virtual void Redo() { UndoOrRedo(true); }
    // The current tool decides what "all" is (objects, nodes, text).
    virtual void SelectAll() override { SelectAllWithTool(); }
    virtual void DeselectAll() override { ClearPageSelection(); }
    // From the layers list's keys: the selected layers leave the page as one undo step.
    virtual void DeleteAndRefresh() { DeleteSelectedAndRefresh(); }
    virtual void ShowPreferences(void* pPage) { (void)pPage; }
    // Typing pasted text into the text being edited or a new text object.
    virtual bool PasteText(const CQV_String& text) { return PasteTextAsTyping(text); }
    int UpdatePasteFromClipboard();
    void CopySelectionToClipboard();
    void CutSelectionToClipboard();
    void PasteFromClipboard();
    void PasteObjectsInPlace();
    void PasteObjectsToFill();
    void UndoOrRedo(bool redo);
    void SelectAllWithTool();
    void ClearPageSelection();
    // Runs a change of the page's selection and shows the result once.
    void ChangeSelectionShownOnce(CQV_MivoPage* page, const std::function<void()>& change);
    void DeleteSelectedAndRefresh();
    // After a copy or cut: our marker on the system clipboard (when something was
    // kept) and the paste items.
    void PublishObjectClipboard();
    // One object paste as an undo step titled textId.
    void PasteKeptObjects(unsigned long textId, bool withOffset);

    // Object commands on the current page's selection; each edit is one undo step
    // (none when nothing changed).
    virtual void GroupSelection() { GroupSelectedObjects(); }
    virtual void UngroupSelection() { UngroupSelectedObjects(); }
    virtual void HideSelection() { HideOrLockSelected(false); }
    virtual void ShowAll() { SetPageObjectsVisible(true); }
    virtual void HideAll() { SetPageObjectsVisible(false); }
    virtual void LockSelection() { HideOrLockSelected(true); }
    virtual void LockAll() { SetPageObjectsLocked(true); }
    virtual void UnlockAll() { SetPageObjectsLocked(false); }
    virtual void BreakApart() { BreakSelectedApart(); }
    virtual void MergeSelection() { MergeSelectedObjects(); }
    // (named apart from the window's BringToFront, which it would hide)
    virtual void BringObjectsToFront() { ArrangeSelected(kArrangeToFront); }
    virtual void BringForward() { ArrangeSelected(kArrangeForward); }
    virtual void SendBackward() { ArrangeSelected(kArrangeBackward); }
    virtual void SendToBack() { ArrangeSelected(kArrangeToBack); }
    virtual void ConvertToPath() { ConvertSelectedToPath(); }
    virtual void SetAlignToPage() { ChooseAlignReference(true); }
    virtual void SetAlignToSelection() { ChooseAlignReference(false); }
    virtual void AlignLeft() { AlignSelected(kAlignLeft); }
    virtual void AlignRight() { AlignSelected(kAlignRight); }
    virtual void AlignTop() { AlignSelected(kAlignTop); }
    virtual void AlignBottom() { AlignSelected(kAlignBottom); }
    virtual void AlignCenter() { AlignSelected(kAlignCenter); }
    virtual void AlignHorizontalCenter() { AlignSelected(kAlignHorizontalCenter); }
    virtual void AlignVerticalCenter() { AlignSelected(kAlignVerticalCenter); }
    virtual void SetDistributeToPage() { ChooseDistributeReference(0); }
    virtual void SetDistributeToSelection() { ChooseDistributeReference(1); }
    virtual void SetDistributeToBackObject() { ChooseDistributeReference(2); }
    virtual void DistributeLeft() { DistributeSelected(kDistributeLeft); }
    virtual void DistributeRight() { DistributeSelected(kDistributeRight); }
    virtual void DistributeHorizontalCenters() { DistributeSelected(kDistributeHorizontalCenters); }
    virtual void DistributeHorizontalSpacing() { DistributeSelected(kDistributeHorizontalSpacing); }
    virtual void DistributeTop() { DistributeSelected(kDistributeTop); }
    virtual void DistributeBottom() { DistributeSelected(kDistributeBottom); }
    virtual void DistributeVerticalCenters() { DistributeSelected(kDistributeVerticalCenters); }
    virtual void DistributeVerticalSpacing() { DistributeSelected(kDistributeVerticalSpacing); }
    virtual void FlipHorizontal() { FlipSelected(false); }
    virtual void FlipVertical() { FlipSelected(true); }
    virtual void FitToMat() { FitSelectionToMat(); }
    virtual void ShowMoveDialog() { OpenObjectDialog(kObjectDialogMove); }
    virtual void ShowRotateDialog() { OpenObjectDialog(kObjectDialogRotate); }
    virtual void ShowScaleDialog() { OpenObjectDialog(kObjectDialogScale); }
    virtual void ShowDuplicateDialog() { OpenObjectDialog(kObjectDialogDuplicate); }
    virtual void ShowRotatedDuplicateDialog() { OpenObjectDialog(kObjectDialogRotatedDuplicate); }
    virtual void ShowShadowLayerDialog() { OpenObjectDialog(kObjectDialogShadowLayer); }
    virtual void ShowLatticeDialog() { OpenObjectDialog(kObjectDialogLattice); }
    virtual void ShowRhinestoneDialog() { OpenObjectDialog(kObjectDialogRhinestone); }
    virtual void ShowLineFillDialog() { OpenObjectDialog(kObjectDialogLineFill); }
    virtual void ShowPierceDialog() { OpenObjectDialog(kObjectDialogPierce); }
    virtual void ShowKnockoutDialog() { OpenObjectDialog(kObjectDialogKnockout); }
    virtual void ShowObjectOnPathDialog() { OpenObjectDialog(kObjectDialogObjectOnPath); }
    virtual void ShowWeldDialog() {}
    virtual void OnObjectTool1() {}
    virtual void OnObjectBackground() {}
    virtual void ShowExtrudeDialog() {}
    virtual void RemoveEffects() { RemoveSelectedEffects(); }
    virtual void MakeClipMask(int64_t mode)
    {
        (void)mode;
        MakeClipGroup(true);
    }
    virtual void MakeClipPath(int64_t mode)
    {
        (void)mode;
        MakeClipGroup(false);
    }
    virtual void ReleaseClip() { ReleaseClipGroups(); }
    // Show hooks of the object windows: each runs the window modally and deletes it;
    // the logic has no window, so it only deletes it. -1 when nothing was shown.
    virtual int64_t RunMoveDialog(CQV_MivoObjectMoveDialog* pDialog) { return DropObjectDialog(pDialog); }
    virtual int64_t RunRotateDialog(CQV_MivoObjectRotateDialog* pDialog) { return DropObjectDialog(pDialog); }
    virtual int64_t RunScaleDialog(CQV_MivoObjectScaleDialog* pDialog) { return DropObjectDialog(pDialog); }
    virtual int64_t RunDuplicateDialog(CQV_MivoDuplicateDialog* pDialog);
    virtual int64_t RunShadowLayerDialog(CQV_MivoShadowLayerDialog* pDialog) { return DropObjectDialog(pDialog); }
    virtual int64_t RunLatticeDialog(CQV_MivoLatticeDialog* pDialog) { return DropObjectDialog(pDialog); }
    virtual int64_t RunRhinestoneDialog(CQV_MivoRhinestoneDialog* pDialog) { return DropObjectDialog(pDialog); }
    // The windows the logic runs itself: the controller (also the layout name) and
    // dialog number, then the window is deleted.
    int64_t RunObjectWindow(CQV_Dialog* pDialog, const char* pController, int64_t dialogNumber);

    enum : int { kArrangeToFront, kArrangeForward, kArrangeBackward, kArrangeToBack };
    enum : int {
        kAlignLeft,
        kAlignRight,
        kAlignTop,
        kAlignBottom,
        kAlignCenter,
        kAlignHorizontalCenter,
        kAlignVerticalCenter
    };
    enum : int {
        kDistributeLeft,
        kDistributeRight,
        kDistributeHorizontalCenters,
        kDistributeHorizontalSpacing,
        kDistributeTop,
        kDistributeBottom,
        kDistributeVerticalCenters,
        kDistributeVerticalSpacing
    };
    enum : int {
        kObjectDialogMove,
        kObjectDialogRotate,
        kObjectDialogScale,
        kObjectDialogDuplicate,
        kObjectDialogRotatedDuplicate,
        kObjectDialogShadowLayer,
        kObjectDialogLattice,
        kObjectDialogRhinestone,
        kObjectDialogLineFill,
        kObjectDialogPierce,
        kObjectDialogKnockout,
        kObjectDialogObjectOnPath
    };
    void GroupSelectedObjects();
    void UngroupSelectedObjects();
    void HideOrLockSelected(bool lock);
    void SetPageObjectsVisible(bool visible);
    void SetPageObjectsLocked(bool locked);
    void BreakSelectedApart();
    void MergeSelectedObjects();
    void ArrangeSelected(int how);
    void ConvertSelectedToPath();
    void ChooseAlignReference(bool page);
    void AlignSelected(int how);
    void ChooseDistributeReference(long reference);
    void DistributeSelected(int how);
    // The rectangle and flags a distribution of the selection goes by, with the
    // reference the menu chose, and the object that reference leaves in place (or null).
    void GetDistributeReference(CQV_MivoSelection& selection, CQV_Rect<double>* area, int* flags,
                                CQV_MivoObject** leftOut);
    // Offers each distribute item of the menu while it would move an object.
    void EnableDistributeItems(CQV_Menu* menu, CQV_MivoSelection* selection);
    void FlipSelected(bool vertical);
    void FitSelectionToMat();
    void OpenObjectDialog(int kind);
    void RemoveSelectedEffects();
    void MakeClipGroup(bool mask);
    void ReleaseClipGroups();
    // (one per window: the classes are only declared here)
    int64_t DropObjectDialog(CQV_MivoObjectMoveDialog* pDialog);
    int64_t DropObjectDialog(CQV_MivoObjectRotateDialog* pDialog);
    int64_t DropObjectDialog(CQV_MivoObjectScaleDialog* pDialog);
    int64_t DropObjectDialog(CQV_MivoShadowLayerDialog* pDialog);
    int64_t DropObjectDialog(CQV_MivoLatticeDialog* pDialog);
    int64_t DropObjectDialog(CQV_MivoRhinestoneDialog* pDialog);

    // Path commands on the current page's selection; each edit is one snapshot undo
    // step (none when nothing changed). The windows and text commands come later.
    virtual void UnionSelection() { RunBooleanOnSelection(kPathBoolUnion); }
    virtual void IntersectSelection() { RunBooleanOnSelection(kPathBoolIntersect); }
    virtual void ExcludeSelection() { RunBooleanOnSelection(kPathBoolExclude); }
    virtual void SubtractBackFromFront() { RunBooleanOnSelection(kPathBoolBackFromFront); }
    virtual void SubtractFrontFromBack() { RunBooleanOnSelection(kPathBoolFrontFromBack); }
    virtual void ShowSimplifyDialog() { OfferSimplifyDialog(); }
    virtual void ReversePaths() { ReverseSelectedPaths(); }
    virtual void SplitPaths() { SplitSelectedAtNodes(); }
    virtual void ClosePaths() { CloseSelectedPaths(); }
    virtual void JoinPaths() { JoinSelectedPaths(); }
    virtual void UnjoinPaths() { UnjoinSelectedPaths(); }
    virtual void ShowPathOffsetDialog() { OfferPathOffsetDialog(); }
    virtual void ShowSymmetricalMirror();
    virtual void StrokeToPath() { StrokeSelectedToPath(); }
    virtual void DeselectWithUndo() { ClearSelectionAsStep(); }
    enum : int {
        kPathBoolUnion,
        kPathBoolIntersect,
        kPathBoolExclude,
        kPathBoolBackFromFront,
        kPathBoolFrontFromBack
    };
    void RunBooleanOnSelection(int operation);
    void ReverseSelectedPaths();
    void SplitSelectedAtNodes();
    void CloseSelectedPaths();
    void JoinSelectedPaths();
    void UnjoinSelectedPaths();
    void StrokeSelectedToPath();
    void ClearSelectionAsStep();
    // Show hook of the simplify window: the logic has no window, so it only deletes it.
    virtual int64_t RunSimplifyDialog(CQV_MivoSimplifyDialog* pDialog) { return DropSimplifyDialog(pDialog); }
    void OfferSimplifyDialog();
    int64_t DropSimplifyDialog(CQV_MivoSimplifyDialog* pDialog);
    // The font preview of the selection's text; needs a page.
    virtual void ShowFontPreview() { OpenFontPreview(); }
    virtual int64_t RunFontPreview(class CQV_MivoFontPreviewDialog* pDialog) { return RunFontPreviewWindow(pDialog); }
    void OpenFontPreview();
    // Rebuilds and redraws the mat view.
    void RefreshCanvas(uint64_t flags) { UpdateMatView(flags); }
    void RedrawCanvas(uint64_t flags) { RedrawMat(flags); }
    int64_t RunFontPreviewWindow(CQV_MivoFontPreviewDialog* pDialog);
    virtual void ShowSendLayerDialog() { OfferSendLayerDialog(); }
    virtual void ShowLayerPropertiesDialog(CQV_MivoObject* pObject) { OfferLayerPropertiesDialog(pObject); }
    // ---- node conversion, path offset and layer windows
    // The page's picked nodes become corner (1), cusp (0), smooth (2) or symmetric (3)
    // nodes in one snapshot undo step; a conversion that changes nothing leaves none.
    virtual void ApplyNodeOperation0() override { ConvertSelectedNodes(0); }
    virtual void ApplyNodeOperation1() override { ConvertSelectedNodes(1); }
    virtual void ApplyNodeOperation2() override { ConvertSelectedNodes(2); }
    virtual void ApplyNodeOperation3() override { ConvertSelectedNodes(3); }
    void ConvertSelectedNodes(int type);
    // The offset window needs a page; layer properties an object or a selection; the
    // send-layer window a second page to send to.
    void OfferPathOffsetDialog();
    void OfferLayerPropertiesDialog(CQV_MivoObject* pObject);
    void OfferSendLayerDialog();
    // Runs one of these windows modally over the main window; the caller owns it.
    virtual int64_t RunPathOrLayerWindow(CQV_Dialog& dialog, const char* pController, int64_t dialogNumber)
    {
        return RunPathOrLayerWindowModal(dialog, pController, dialogNumber);
    }
    int64_t RunPathOrLayerWindowModal(CQV_Dialog& dialog, const char* pController, int64_t dialogNumber);

    // Layer-list commands: the Layers section's operations.
    virtual void ShowAllLayers();
    virtual void HideAllLayers();
    virtual void ToggleLayersVisible();
    virtual void LockAllLayers();
    virtual void UnlockAllLayers();
    virtual void ToggleLayersLocked();
    virtual void AddLayerFolder();
    virtual void DuplicateLayers();
    virtual void RemoveEmptyLayers();
    // The colour picker over the main window for a layer colour; true with the choice on OK.
    virtual bool RunLayerColourPicker(const CQV_Color& start, CQV_Color* pChosen);
    // The Layers section's commands, or null when another section took its place.
    class CQV_MivoLayersUI* GetLayersCommands();

    // Effect and image-effect windows: the dialog the installed factory makes for the
    // command runs modally; a command without one does nothing.
    virtual void ShowEffect(uint64_t command) { RunEffectCommand(command); }
    void ShowFxBridgeWarp() { RunEffectCommand(QV_FourCC("mObW")); }
    void ShowFx3dRotate() { ShowEffect(QV_FourCC("mO3r")); }
    void ShowFxArch() { ShowEffect(QV_FourCC("mOAr")); }
    void ShowFxBarrelDistortion() { ShowEffect(QV_FourCC("mOBr")); }
    void ShowFxBulge() { ShowEffect(QV_FourCC("mOBl")); }
    void ShowFxPerspective() { ShowEffect(QV_FourCC("mOPr")); }
    void ShowFxWave() { ShowEffect(QV_FourCC("mOWv")); }
    void ShowFxRandomEdge() { ShowEffect(QV_FourCC("mORe")); }
    void ShowFxWrapper() { ShowEffect(QV_FourCC("mOWr")); }
    void ShowFxSphericalMap() { ShowEffect(QV_FourCC("mOSm")); }
    void ShowFxTitleCrawl() { ShowEffect(QV_FourCC("mOTc")); }
    void ShowFxTunaCan() { ShowEffect(QV_FourCC("mOTu")); }
    void ShowFxDropShadow() { ShowEffect(QV_FourCC("mOds")); }
    void ShowFxCastShadow() { ShowEffect(QV_FourCC("mOcs")); }
    // The nesting dialog works on the whole page, so it needs no selection.
    void ShowFxNest();
    // The puzzle and QR code windows make new shapes: they need a page, no selection.
    virtual void ShowPuzzleGenerator();
    virtual void ShowQRCodeGenerator();
    void RunEffectCommand(uint64_t command);
    // Runs an effect dialog of the kind modally with its window and deletes it; a kind
    // without a window only deletes it. The run's end code, or 0.
    virtual int64_t RunFxDialog(CQV_Dialog* pDialog, int kind) { return RunFxDialogModal(pDialog, kind); }
    int64_t RunFxDialogModal(CQV_Dialog* pDialog, int kind);
    // Runs an image effect dialog of the kind (1 black and white, 2 brightness, 3 gray
    // levels, 4 halftone) modally with its window and deletes it; the factory reports
    // these dialogs as QV_IMAGE_FX_KIND_BASE + kind.
    virtual int64_t RunImageFxDialog(CQV_Dialog* pDialog, int kind)
    {
        return RunFxDialog(pDialog, QV_IMAGE_FX_KIND_BASE + kind);
    }
    // The picture effects' commands: each window on the current page's selection.
    void ShowImageFxBlackWhite() { RunEffectCommand(QV_FourCC("mIbw")); }
    void ShowImageFxGrayscale() { RunEffectCommand(QV_FourCC("mIgr")); }
    void ShowImageFxHalftone() { RunEffectCommand(QV_FourCC("mIhf")); }
    void ShowImageFxBrightness() { RunEffectCommand(QV_FourCC("mIbr")); }

    // Cutter and mat commands: the cut controller runs the cut; without a current
    // cutter the cutter manager opens instead.
    virtual bool Cut() { return RunCutMode(kCutModePlain); }
    virtual int64_t ShowCutterSettings()
    {
        RunCutMode(kCutModeDirect);
        return 0;
    }
    virtual bool ShowCutterManager() override { return OpenCutterManager(); }
    virtual int64_t Calibrate() { return StartCalibration(); }
    virtual int64_t CalibrateMatOrigin() { return StartMatOriginCalibration(); }
    virtual bool CalibrateLaser() { return RunCutMode(kCutModeLaser); }
    virtual bool PrintAndCut() { return RunCutMode(kCutModePrintAndCut); }
    // The cut preview on the mat with its options window ('mPrv'); false without a
    // current page. The word is GetPreviewFlags' (bit 1 is added when the cutter
    // has a registration-mark set).
    virtual bool ShowPreview(int64_t flags);
    // Hides the floating windows, disables the panels and opens the options window.
    virtual void ShowPreviewOptions();
    // Ends the preview: the options window goes, hidden windows and panels come back.
    virtual void ClosePreview(bool unused) override;
    // The preview flag word from the preview settings and the active cutter.
    int64_t GetPreviewFlags() const override;
    CQV_MivoPreviewOptionsDialog4* GetPreviewOptionsDialog() const override { return m_pPreviewOptionsDialog; }
    int64_t GetPreviewHiddenWindows() const { return m_nPreviewHiddenWindows; }
    virtual int64_t LoadMat(int64_t load) { return StartMatMove(load ? kMatLoad : kMatUnload); }
    virtual int64_t ToggleMat() { return StartMatMove(kMatToggle); }
    virtual bool CutWithCutter(class CQV_MivoCutter* pCutter) { return RunCutModeWith(pCutter, kCutModePlain); }
    virtual bool OnCutFinished() override { return FinishCut(); }
    virtual int64_t RunCutterManager(CQV_MivoCutterManagerDialog* pDialog) { return RunCutterManagerWindow(pDialog); }
    // The cutter windows the controller asks for: run modally, then the end code goes
    // back to the controller where it waits for one.
    virtual bool ShowCutSettingsWindow(class CQV_MivoCutterWindow* pDialog) override
    {
        return RunCutSettingsWindow(pDialog, "CQVNS_MivoCutSettingsWindowController");
    }
    virtual bool ShowCutSettingsWindowKarto1(CQV_MivoCutterWindow* pDialog) override
    {
        return RunCutterWindow(pDialog, "CQVNS_MivoCutSettingsWindowController_Karto1", 2914, kCutWindowNone);
    }
    virtual bool ShowCutSettingsWindowKarto2(CQV_MivoCutterWindow* pDialog) override
    {
        return RunCutterWindow(pDialog, "CQVNS_MivoCutSettingsWindowController_Karto2", 2914, kCutWindowNone);
    }
    virtual bool ShowHpglPrint2CutWindow(CQV_MivoCutterWindow* pDialog) override
    {
        return RunHpglPrint2CutDialog(pDialog);
    }
    virtual bool RunDovrelKarto1Print2CutDialog(CQV_MivoCutterWindow* pDialog) override
    {
        return RunCutterWindow(pDialog, "CQVNS_MivoDovrelKarto1Print2CutWindowController", 2152, kCutWindowPrint2Cut);
    }
    virtual bool RunDovrelKarto2Print2CutDialog(CQV_MivoCutterWindow* pDialog) override
    {
        return RunCutterWindow(pDialog, "CQVNS_MivoDovrelKarto2Print2CutWindowController", 2152, kCutWindowPrint2Cut);
    }
    virtual bool ShowHpglPrint2CutWindow2(CQV_MivoCutterWindow* pDialog) override { return RunHpglPrint2CutDialog(pDialog); }
    // The HPGL family's reading windows: the window's own layout when it has one.
    bool RunHpglPrint2CutDialog(CQV_MivoCutterWindow* pDialog);
    virtual bool ShowHpglCalibrateWindow(CQV_MivoCutterWindow* pDialog) override
    {
        return RunCutterWindow(pDialog, "CQVNS_MivoHpglCalibrateWindowController", 2155, kCutWindowCalibrate);
    }
    virtual bool ShowCalibrateWindowKarto1(CQV_MivoCutterWindow* pDialog) override
    {
        return RunCutterWindow(pDialog, "CQVNS_MivoCalibrateWindowController_Karto1", 2155, kCutWindowCalibrate);
    }
    virtual bool ShowCalibrateWindowKarto2(CQV_MivoCutterWindow* pDialog) override
    {
        return RunCutterWindow(pDialog, "CQVNS_MivoCalibrateWindowController_Karto2", 2155, kCutWindowCalibrate);
    }
    virtual bool ShowHpglCalibrateEditWindow(CQV_MivoCutterWindow* pDialog) override
    {
        return RunCutterWindow(pDialog, "CQVNS_MivoHpglCalibrateEditWindowController", 2175, kCutWindowCalibrateEdit);
    }
    virtual bool ShowHpglCalibrateEditWindow2(CQV_MivoCutterWindow* pDialog) override
    {
        return RunCutterWindow(pDialog, "CQVNS_MivoHpglCalibrateEditWindowController", 2175, kCutWindowCalibrateEdit);
    }
    virtual bool ShowHpglCalibrateEditWindow3(CQV_MivoCutterWindow* pDialog) override
    {
        return RunCutterWindow(pDialog, "CQVNS_MivoHpglCalibrateEditWindowController", 2175, kCutWindowCalibrateEdit);
    }
    virtual bool ShowKnkOrbitCalibrateEditWindow(CQV_MivoCutterWindow* pDialog) override
    {
        return RunCutterWindow(pDialog, "CQVNS_MivoKnkOrbitCalibrateEditWindowController", 2175, kCutWindowCalibrateEdit);
    }
    virtual bool RunDovrelKarto2CalibrateMatOriginDialog(CQV_MivoCutterWindow* pDialog) override
    {
        return RunCutterWindow(pDialog, "CQVNS_MivoCalibrateMatOriginWindowController_Karto2", 2958, kCutWindowMatOrigin);
    }
    virtual bool ShowHpglSetOriginWindow(CQV_MivoCutterWindow* pDialog) override
    {
        return RunCutterWindow(pDialog, "CQVNS_MivoHpglSetOriginWindowController", 2206, kCutWindowNone);
    }
    virtual bool ShowHpglReplaceToolWindow(CQV_MivoCutterWindow* pDialog) override
    {
        return RunCutterWindow(pDialog, "CQVNS_MivoHpglReplaceToolWindowController", 2217, kCutWindowNone);
    }
    // The warning is a plain window: it knows neither cutter nor controller.
    virtual bool ShowWarnMatOriginNotSetWindow(CQV_Dialog* pDialog) override
    {
        return RunCutFlowWindow(pDialog, "CQVNS_MivoWarnMatOriginNotSetWindowController", 2959, kCutWindowWarnMatOrigin);
    }
    virtual bool ShowHpglCalibrateEditWindow4(CQV_MivoCutterWindow* pDialog) override
    {
        return RunCutterWindow(pDialog, "CQVNS_MivoHpglCalibrateEditWindowController", 2175, kCutWindowCalibrateEdit2);
    }
    virtual bool ShowCutterSettingsWindow(CQV_MivoCutterWindow* pDialog) override { return RunCutterSettingsWindow(pDialog); }
    virtual bool ShowCutterTestCutWindow(CQV_MivoCutterWindow* pDialog) override { return RunCutterTestCutWindow(pDialog); }
    // The spare runners of the handler table: each runs the window its factory built
    // as the named runner of the same step does (false for none).
    virtual bool ShowSpareCutSettingsDialog(CQV_MivoCutterWindow* pDialog) override { return ShowCutSettingsWindow(pDialog); }
    virtual bool ShowSparePrint2CutDialog(CQV_MivoCutterWindow* pDialog) override { return ShowHpglPrint2CutWindow2(pDialog); }
    virtual bool ShowSpareCalibrateEditDialog(CQV_MivoCutterWindow* pDialog) override
    {
        return ShowHpglCalibrateEditWindow(pDialog);
    }
    enum CutWindowAnswer {
        kCutWindowNone,
        kCutWindowPrint2Cut,
        kCutWindowCalibrate,
        kCutWindowCalibrateEdit,
        kCutWindowCalibrateEdit2,
        kCutWindowMatOrigin,
        kCutWindowWarnMatOrigin,
        kCutWindowCutterSettings,
        kCutWindowTestCut,
    };
    bool RunCutterWindow(CQV_MivoCutterWindow* pDialog, const char* pController, int64_t dialogNumber,
                         CutWindowAnswer answer);
    // Any window of a send: run over the main window, deleted, its code passed on.
    bool RunCutFlowWindow(CQV_Dialog* pDialog, const char* pController, int64_t dialogNumber,
                          CutWindowAnswer answer);
    bool RunCutterSettingsWindow(CQV_MivoCutterWindow* pDialog);
    // A cut settings window under its own layout when it has one, else `pController`.
    bool RunCutSettingsWindow(CQV_MivoCutterWindow* pDialog, const char* pController);
    bool RunCutterTestCutWindow(CQV_MivoCutterWindow* pDialog);
    // Hands a window's end code to the controller's receiver.
    void PassCutWindowAnswer(CutWindowAnswer answer, int64_t code);
    // Hooks of the cut controller's progress windows.
    virtual int64_t OnProgressWindowOpened() override { return 0; }
    virtual bool OnCutButtonPressed() override { return true; }
    // ---- small windows of the cut flow
    // 'mPz1' ... 'mPz6' set fixed material sizes, 'mPz7' asks for one; each is
    // lowered to the mat before it is set.
    void ApplyMaterialSizePreset(uint64_t command);

    // Mode words of the cut controller's Run.
    static constexpr uint64_t kCutModePlain = 0;
    static constexpr uint64_t kCutModePrintAndCut = 1;
    static constexpr uint64_t kCutModeLaser = 2;
    static constexpr uint64_t kCutModeDirect = 0x800;
    // Mat moves of the mat worker.
    static constexpr int64_t kMatLoad = 0;
    static constexpr int64_t kMatUnload = 1;
    static constexpr int64_t kMatToggle = 2;
    // The current cutter of the user's list, or null.
    static CQV_MivoCutter* CurrentCutter();
    bool RunCutMode(uint64_t mode);
    bool RunCutModeWith(CQV_MivoCutter* pCutter, uint64_t mode);
    bool OpenCutterManager();
    int64_t StartCalibration();
    int64_t StartMatOriginCalibration();
    int64_t StartMatMove(int64_t mode);
    bool FinishCut();
    int64_t RunCutterManagerWindow(CQV_MivoCutterManagerDialog* pDialog);
    // True while a mat move holds its driver.
    bool IsMatMoveBusy();

    // Hooks of the cut controller on the road of a cut, and its error messages.
    virtual int64_t PrepareJob(int64_t context, CQV_MivoData* pDocument, CQV_MivoPage* pPage, struct CUT_JOB* pJob)
    {
        (void)context;
        (void)pDocument;
        (void)pPage;
        (void)pJob;
        return 0;
    }
    virtual void OnCutStarting() {}
    virtual void OnCutEnding() {}
    // Fills the controller's job list from the current page; left, right, top and
    // bottom of the sheet come as the first, third, second and fourth value.
    virtual bool FillCutJobs(class CQV_MivoCutter* pCutter, struct CUT_JOB_LIST* pJobs, int64_t field1,
                             int64_t field2, double value1, double value2, double value3, double value4) override
    {
        (void)pCutter;
        (void)field1;
        (void)field2;
        return FillCutJobList(pJobs, value1, value2, value3, value4);
    }
    bool FillCutJobList(CUT_JOB_LIST* pJobs, double value1, double value2, double value3, double value4);
    virtual void ShowCutterError(int64_t kind, int64_t code, void* pParent) override { ReportCutterError(kind, code, pParent); }
    virtual void ShowCutterNotFound(int64_t kind, void* pParent) { RunCutterNotFound(kind, pParent, false); }
    virtual void ShowCutterNotFoundDefault(void* pParent) { RunCutterNotFound(kCutterKindKarto1, pParent, true); }
    // A cutter looked for on the network: its own message (reason 58).
    virtual void ShowNetworkCutterNotFound(void* pParent) { RunCutterNotFound(58, pParent, false); }
    void ReportCutterError(int64_t kind, int64_t code, void* pParent);
    void RunCutterNotFound(int64_t kind, void* pParent, bool anyKind);
    virtual CQV_Dialog* NewCutterNotFoundDialog(int64_t kind) { return MakeCutterNotFoundDialog(kind); }
    CQV_Dialog* MakeCutterNotFoundDialog(int64_t kind);

    // Zoom, snapping, guides and view toggles; their behaviour comes with the view commands.
    // By 0.1 about the view centre (never below 0.1), to the fitting zoom, to 1.0.
    virtual void ZoomIn() { ZoomAboutViewCenter(+0.1, false); }
    virtual void ZoomOut() { ZoomAboutViewCenter(-0.1, false); }
    virtual void ZoomToFit();
    // The selection grown by half an inch on every side; a flat or empty one fits the mat.
    virtual void ZoomToSelection();
    virtual void ZoomActual() { ZoomAboutViewCenter(1.0, true); }
    void ZoomAboutViewCenter(double value, bool absolute);
    // Each flips its setting and its tick; the mat reads the settings when a drag starts.
    virtual void ToggleSnapGrid();
    // Centres and lines are offered only while objects are snapped to.
    virtual void ToggleSnapObjects();
    virtual void ToggleSnapCenters();
    virtual void ToggleSnapLines();
    virtual void ToggleSnapGuides();
    // The guides of the current page; nothing without one.
    virtual void ShowGuides(bool show);
    virtual void LockGuides(bool lock);
    virtual void ClearGuides();
    // The guides window on the current page (its controls disabled without one).
    virtual void EditGuides();
    virtual int64_t RunGuidesDialog(CQV_Dialog& dialog, const char* pController, int64_t dialogNumber)
    {
        return RunPathOrLayerWindowModal(dialog, pController, dialogNumber);
    }
    // Inverts "show_grid"; the menu tick and the mat follow.
    virtual void ToggleGrid();
    // Inverts "show_rulers"; the mat shows or hides its rulers, the tick follows.
    virtual void ToggleRulers();
    virtual void ToggleMatCircles() {}
    // Inverts "outlines_only"; the mat draws the objects' outlines alone or filled.
    virtual void ToggleOutlines();
    // Shows the library window when it is hidden, else hides it.
    virtual void ToggleLibraryWindow();
    // 'mRu1' inches, 'mRu2' centimetres, 'mRu3' millimetres for the current document:
    // the rulers, the side bar and the ticks follow.
    virtual void SetUnits(uint64_t command);

    // Page and mat-size operations; their behaviour comes with the page commands.
    virtual void NewPage() { AddPage(); }
    virtual void PageProperties() { EditPage(); }
    // The page window: a new page appended (one undo step), or the current page's name
    // and colour; the pages menu and the page bar follow.
    void AddPage();
    void EditPage();
    void RunPageDialog(CQV_MivoPage* pPage);
    // Asks first; only 'ok  ' deletes the current page, as one undo step.
    virtual void DeletePage();
    virtual void OnDeletePageAnswer(uint64_t answer);
    // The page at the index becomes current; the views and the page items follow.
    virtual void SelectPage(int64_t index);
    // The page at `from` into the gap `to` (0 before the first page, the count after
    // the last); the crash copy, the page bar and the page items follow.
    void MovePage(int64_t from, int64_t to);
    // Width and height named, in 1/1000 inch. A material that still fits keeps its
    // size; otherwise it takes the mat's. The view zooms to fit when the size changed.
    void SetMatSize(int64_t width, int64_t height) override;
    // The orientation items: 'mMoV' vertical, 'mMoH' horizontal, nothing moved.
    virtual void SetOrientationCommand(uint64_t command);
    // The answer to "follow the new orientation?": 'not!' keeps everything, 'ok  '
    // turns the design with the mat, anything else turns the mat alone.
    virtual void OnOrientationAnswer(uint64_t answer, int32_t orientation);
    // The mat takes the document's orientation again.
    virtual void UpdateOrientation(int32_t orientation);
    // The scroll position of the mat, never negative, and the mat redrawn there.
    virtual void SetMatScroll(long x, long y);


    // Dialog framework operations of this layer.
    virtual bool Validate() { return true; }
    int OnSize(int64_t, int64_t) override { return 0; }

    // Start-up hooks; the platform layer replaces them.
    virtual bool ApplyStartupSwitches(CQV_LogFile* pLog)
    {
        (void)pLog;
        return true;
    }
    virtual bool AfterDataFilesLoaded(CQV_LogFile* pLog)
    {
        (void)pLog;
        return true;
    }
    virtual void RebuildFontMenu() {}

    // ---- menu state and undo
    // The current cutter's data, the document's mat and mode, the cutter item of the
    // cutter menu and the mat follow the cutter; the platform layer may add to it.
    virtual void OnCutterChanged(int64_t arg) override { ApplyCutterChange(arg); }
    void ApplyCutterChange(int64_t arg);

    // A new undo action of the current document named by a localized text; null
    // without a document.
    CQV_UndoAction_Mivo* NewUndoAction(unsigned long textId, uint64_t flags) override;
    // The same with the title itself.
    CQV_UndoAction_Mivo* NewUndoAction(const CQV_String& title, uint64_t flags) override;
    // The current document's undo list takes the finished action (and owns it from then
    // on), then the Undo and Redo items follow; without a document it is deleted.
    void AddUndoAction(CQV_UndoAction_Mivo* action, uint64_t flags) override;
    // Labels and enables Undo and Redo from the current document's undo list.
    void UpdateUndoMenu();

    // Menu items and the quick bar's buttons; "page" means the current document has a
    // current page.
    void EnableUndo(bool enable);
    void EnableRedo(bool enable);
    void EnableCut(bool enable);
    void EnableCopy(bool enable);
    void EnableDuplicateItem(bool enable) { (void)enable; }
    void EnablePaste(bool enable);
    void EnableSelectAll(bool enable);
    void EnableUndoItem(bool enable) { EnableUndo(enable); }
    void EnableRedoItem(bool enable) { EnableRedo(enable); }
    void UpdateFileMenu(bool enable);
    void UpdateEditMenu(bool enable);
    void EnablePageMenu(bool enable);
    void EnableTextMenu(bool enable);
    void EnableViewMenu(bool enable);
    void EnableCutterMenu(bool enable);
    void EnableWindowMenu(bool enable);

    // The menus that follow the selection (may be null); enable is the caller's flag.
    void UpdateObjectMenus(bool enable, CQV_MivoSelection* pSelection);
    void UpdatePathMenu(bool enable, CQV_MivoSelection* pSelection);
    // The path rules on a pop-up menu for the current page's selection.
    void UpdatePathPopupMenu(CQV_Menu* pMenu) override;
    void UpdateLayerMenu();
    // Every menu that depends on the current page's selection and undo steps, from
    // the state as it is now (after a selection change, a command or an undo).
    void RefreshSelectionMenus();
    // How often the menus were brought up to date with the selection.
    uint64_t GetSelectionMenuRefreshes() const { return m_nSelectionMenuRefreshes; }
    // The guide items and Zoom to Selection are offered while they have something to act on.
    void UpdateGuideItems();
    // Items whose commands are not built yet stay disabled whatever the state.
    void DisableUnbuiltCommands();
    // Every menu and quick-bar button from the state as it is now: the project (or
    // none), its selection, the clipboard and the ticks read from the document and
    // the view. Runs when a project opens, closes or becomes current and as each
    // menu of the main window opens.
    void RefreshMenuState();
    // The ticks of the view and cutter menus read from the current document and view.
    void TickViewItems();
    // Whether Paste has something to paste: our kept objects or text or a picture of
    // another program (as the clipboard watch last saw it).
    bool CanPaste() const { return !m_ObjectClipboard.IsEmpty() || m_bClipboardHasForeignData; }

    // Check marks.
    void UpdateAlignMenu();
    void UpdateDistributeMenu();
    // A null menu means the submenu of the main menu.
    virtual void UpdateMatSizeMenu(CQV_Menu* pMenu) override { TickMatSizeItems(pMenu); }
    virtual void UpdateMaterialSizeMenu(CQV_Menu* pMenu) override { TickMaterialSizeItems(pMenu); }
    virtual void UpdateSnapMenu() { TickSnapItems(); }
    // The user's own mat sizes (ids from 6900) after the presets, then the custom-size
    // item last; the ticks follow.
    virtual void RebuildMatSizeMenu();
    // After the user's list of mat sizes changed: the menu's entries and the document panel's list.
    void UpdateCustomMatSizeMenu() override;

    // One item per cutter of the user's list (ids from 6600), the current one ticked.
    virtual void RebuildCutterMenu() override { RebuildCutterItems(); }
    // The account item: sign in, or sign out with the user's name.
    void UpdateLoginMenu();
    // Entries of the current page's selection; 0 without a page.
    virtual int64_t CountSelected() { return CountSelectedEntries(); }
    int64_t CountSelectedEntries() const;

    // Trims and ticks the menus once they are built; the platform layer adds to it.
    virtual void SetupMenus() { SetupMenuItems(); }
    // Empty hooks run while the menus are set up.
    virtual void OnMenusBuiltHook1(bool first) { (void)first; }
    virtual void OnMenusBuiltHook2() {}
    virtual void OnMenusBuiltHook3(void* pData) { (void)pData; }

private:
    void TickMatSizeItems(CQV_Menu* pMenu);
    void TickMaterialSizeItems(CQV_Menu* pMenu);
    void TickSnapItems();
    void RebuildCutterItems();

protected:
    // One item per cutter of the user's list, the current one ticked; counts them.
    void AppendCutterItems(CQV_Menu* menu);

private:
    void SetupMenuItems();
    // The first menu or submenu of the main menu that holds an item with the id.
    CQV_Menu* FindMenuWithItem(uint64_t id);

public:

    // Status-bar and panel forwarders; the platform layer fills them.
    virtual void SetStatusZoom(double zoom) { (void)zoom; }
    virtual void RefreshStatusBar() {}
    // The side bar's sections: one section's controls, the layers, the position
    // and size while the mat moves the selection.
    void RefreshPropertiesSection(int64_t section) override;
    // The document section alone follows the document again.
    void UpdateDocumentSection() { RefreshPropertiesSection(0); }
    virtual void RefreshLayersSection();
    virtual void RefreshPositionSection();
    // Relays to every section: the document's units, the cutter, preview mode.
    void NotifyUnitsChanged();
    void NotifyCutterChanged();
    // Preview mode disables the sections (Hints stays) and the strip; leaving it
    // enables them and shows the current values.
    void SetPropertiesPreview(bool preview);
    // The side bar's groups in a saved workspace layout, and back; lists of
    // different lengths or an unknown code keep the arrangement.
    void StoreSideBarLayout(WORKSPACE_LAYOUT* pLayout) const;
    void ApplySideBarLayout(const WORKSPACE_LAYOUT& layout);
    // The mat/properties boundary moved by offset points; the window layer lays out.
    virtual void LayoutPanels(int64_t offset) { (void)offset; }

    // After the selection changed: empty text objects leave the page and the
    // properties panel shows the new selection.
    virtual void OnSelectionChanged(CQV_MivoSelection* pSelection, bool force)
    {
        SelectionChanged(pSelection, force);
    }
    // Makes the tool current for the document, the mat and the footer.
    virtual void SetTool(int32_t tool) override { SwitchTool(tool); }
    virtual CQV_Printer* GetPrinter() override { return &m_Printer; }
    // Passes a command to the library window; the logic layer has none.
    virtual bool ForwardToLibraryWindow(int64_t command, int64_t value, void* pData)
    {
        (void)command;
        (void)value;
        (void)pData;
        return false;
    }

    // ---- project lifecycle and file commands
    // The window that asks for a picture a read project names but could not find.
    virtual class CQV_MivoImageMissingDialog* NewImageMissingDialog(const CQV_String& name)
    {
        return MakeImageMissingDialog(name);
    }
    class CQV_MivoImageMissingDialog* MakeImageMissingDialog(const CQV_String& name);
    // The window that asks for an installed font in place of one a read project names.
    virtual class CQV_MivoFontMissingDialog* NewFontMissingDialog(const CQV_String& name);
    // Runs the missing-picture window for each picture the reader could not find, then
    // the missing-font window for each font of the document's texts this system lacks,
    // and relinks the images and re-sets the fonts of those the user replaced; answers
    // how many pictures and fonts were replaced.
    int64_t ResolveMissingItems(class CQV_MivoVeskReader* pReader) { return ResolveMissingItemsEx(pReader, 0); }
    int64_t ResolveMissingItemsEx(class CQV_MivoVeskReader* pReader, int64_t flags);
    // The current cutter's limits and mat code go into the document (code 0 without one).
    void FitDocumentToCutter(CQV_MivoData* pDocument);
    // The font list's record of the fonts the shown document uses: emptied, or made
    // anew from every page of the document.
    void ClearSharedFontLists();
    void ShareFontListWithPages(CQV_MivoData* pDocument);
    // What CloseProject is to do once the save prompt is answered.
    enum : int {
        kPendingNone = 0,
        kPendingOpenPanel = 1,
        kPendingOpen = 2,
        kPendingQuit = 3,
        kPendingNew = 4,
        kPendingPromptOnly = 5,
        kPendingClose = 6,
        kPendingCloseAll = 7,
    };
    // Open flags of OpenProject and OnProjectRead.
    enum : int64_t {
        kOpenAutoSaveCopy = 0x01,
        kOpenAddition = 0x02,
        kOpenOfferSave = 0x04,
        kOpenIntoCurrent = 0x08,
    };
    // Save flags of SaveToPath: any of 0x01, 0x04, 0x20 marks a copy that is not the
    // user's document file.
    enum : int64_t {
        kSaveCopy = 0x01,
        kSaveRemoteHook = 0x02,
        kSaveState = 0x04,
        kSaveBareCopy = 0x20,
        kSaveRemote = 0x40,
    };

    // Runs the action recorded by CloseProject, then forgets it.
    virtual void ContinuePendingAction() { RunPendingAction(); }
    // The save prompt's answer: 'ok  ' saves first, 'not!' cancels, 'No!!' goes on.
    virtual void OnSavePromptAnswer(uint64_t answer) { TakeSavePromptAnswer(answer); }
    // Records the action and asks to save a modified current project; true when the
    // prompt was shown.
    virtual bool CloseProject(int action, const CQV_Path* pPath, int64_t flags)
    {
        return AskToCloseProject(action, pPath, flags);
    }
    virtual void OnReopenAnswer(uint64_t answer) { TakeReopenAnswer(answer); }
    // Reads a project file into a new (or, with 0x08, the current) document.
    virtual bool OpenProject(const CQV_Path& path, int64_t flags) { return ReadProject(path, flags); }
    // Takes a successfully read project into the workspace; deletes the reader.
    virtual bool OnProjectRead(class CQV_MivoVeskReader* pReader, int64_t flags) { return TakeReadProject(pReader, flags); }
    // Removes the current project and shows the one before it.
    virtual bool CloseCurrentProject() { return RemoveCurrentProject(); }

    // Shows the current document after the list changed (flag 1: empties it first).
    virtual void ShowCurrentDocument(int flags) override { PresentCurrentDocument(flags); }
    // Empties the current document to one new page (after the save prompt).
    virtual void NewProject() { MakeFreshProject(); }
    // With flag 0x04 the current project may be saved first.
    virtual bool OpenFile(const CQV_Path& path, int64_t flags) override { return OpenProjectFile(path, flags); }
    // A file given to the program from outside (its command line, the desktop): a project
    // is opened, anything else imported into the current project, or a new one.
    virtual bool OpenGivenFile(const CQV_Path& path);
    static bool IsProjectFileName(const CQV_Path& path);
    // Whether a picture reader takes the file, whatever its name.
    bool HoldsPicture(const CQV_Path& path);
    // Writes the current document; true on success.
    virtual bool SaveToPath(const CQV_Path& path, int64_t flags) { return WriteProjectTo(path, flags); }
    virtual void AddRecentProject(const CQV_Path& path) { RememberRecentProject(path); }
    // Hides the welcome window (false) or shows it while no project is open.
    virtual void ShowWelcome(bool show) { SwitchWelcome(show); }
    // 'new ': asks the new project's name, mat size, orientation and units.
    virtual void ShowNewProjectDialog() override { RunNewProjectDialog(); }
    // A new project on the current or the stored last mat, without asking.
    void AddProjectWithLastMat() override;
    // What the library puts on the mat with no project open goes into a new one, on
    // the last mat; true once there is a page.
    bool EnsureProjectForLibrary()
    {
        if (!GetCurrentPage())
            AddProjectWithLastMat();
        return GetCurrentPage() != nullptr;
    }
    // 'open'
    virtual void OnOpen() { RunOpenCommand(); }
    // 'clos' and 'clsa'
    virtual void OnCloseCommand() override { RunCloseCommand(); }
    virtual void OnCloseAll() { RunCloseAllCommand(); }
    // The save panel; the platform layer shows it and answers true when it saved.
    virtual int64_t ShowSaveProjectPanel(class CQV_FileDialogSettings* pSettings)
    {
        (void)pSettings;
        return 0;
    }
    // 'save' and 'svas'
    virtual bool SaveProject() { return SaveCurrentProject(); }
    virtual bool SaveProjectAs() { return SaveCurrentProjectAs(); }
    // 'rvrt'
    virtual void Revert() { RevertCurrentProject(); }
    virtual void OnRevertAnswer(uint64_t answer) { TakeRevertAnswer(answer); }
    virtual void UpdateWindowTitle() { ShowDocumentTitle(); }
    virtual void ReloadRecentMenu() { CopyRecentFromSettings(); }
    virtual void RefreshLibraryWindow() { RefreshLibraryView(); }
    virtual void RebuildOpenProjectsMenu() { ListOpenProjects(); }
    virtual void RedrawProjectBar();

    // Window hooks of the platform layer; the logic has no window.
    virtual void ShowMainWindow() {}
    virtual void SetWindowTitle(const char* pTitle) { (void)pTitle; }
    // The desktop's mark of unsaved changes in the main window's title.
    virtual void SetWindowModified(bool modified) { (void)modified; }
    // The Language submenu: the languages whose resource folders exist, the current one ticked.
    void FillLanguageMenu(CQV_Menu* pMenu);
    void TickLanguageMenu();
    virtual void RefreshPageBar() {}
    virtual void RefreshLayersPanel(bool force) override;
    // Mat geometry and page menu (not built yet).
    virtual void SetMatView(int64_t flags, double width, double height)
    {
        (void)flags;
        (void)width;
        (void)height;
    }
    virtual void SetMatDisplaySize(int64_t width, int64_t height, bool flag)
    {
        (void)width;
        (void)height;
        (void)flag;
    }
    // One item per page of the current document after the fixed items, the current one ticked.
    virtual void RebuildPageMenu();
    void UpdatePagesMenu() override { RebuildPageMenu(); }
    void RedrawPageBar() override { RefreshPageBar(); }

    // Recovered projects (serial number, recovery file): each file stays until its
    // project was saved.
    std::vector<std::pair<uint64_t, CQV_Path>> m_RecoveryFiles;

private:
    void ForgetRecoveryFile(uint64_t serialNumber, bool deleteFile);
    void RunPendingAction();
    void TakeSavePromptAnswer(uint64_t answer);
    bool AskToCloseProject(int action, const CQV_Path* pPath, int64_t flags);
    void TakeReopenAnswer(uint64_t answer);
    bool ReadProject(const CQV_Path& path, int64_t flags);
    bool TakeReadProject(class CQV_MivoVeskReader* pReader, int64_t flags);
    bool RemoveCurrentProject();
    // The mat and material size, orientation and units of the document, for the next project.
    static void StoreLastMatValues(const CQV_MivoData& document, CQV_MivoAppSettings& settings);
    bool QuitProjects();
    void PresentCurrentDocument(int flags);
    void MakeFreshProject();
    bool OpenProjectFile(const CQV_Path& path, int64_t flags);
    bool WriteProjectTo(const CQV_Path& path, int64_t flags);
    void RememberRecentProject(const CQV_Path& path);
    void SwitchWelcome(bool show);
    void RunNewProjectDialog();
    void RunOpenCommand();
    void RunCloseCommand();
    void RunCloseAllCommand();
    bool SaveCurrentProject();
    bool SaveCurrentProjectAs();
    void RevertCurrentProject();
    void TakeRevertAnswer(uint64_t answer);
    void ShowDocumentTitle();

    // The title's modified mark follows the current project's unsaved changes.
    void ShowDocumentModified();
    void CopyRecentFromSettings();
    void RefreshLibraryView();
    void ListOpenProjects();


public:

    // Window-part accessors.
    virtual CQV_MivoHeaderUI* GetHeader() { return m_pHeader; }
    virtual CQV_MivoMenubarUI* GetMenubar() { return m_pMenubar; }
    virtual CQV_MivoControlPageBar* GetPageBar() = 0;
    virtual CQV_MivoControlProjectBar* GetProjectBar() { return m_pProjectBar; }
    virtual CQV_MivoMyLibraryDialog* GetLibraryWindow() = 0;
    virtual CQV_MivoStoreDialog* GetStoreDialog() { return m_pStoreDialog; }
    virtual CQV_MivoFooterUI4* GetFooter() override { return &m_Footer; }
    void RefreshFooterSection(CQV_MivoSelection* pSelection) override
    {
        if (CQV_MivoFooterUI4* footer = GetFooter())
            footer->RefreshSection(pSelection);
    }
    virtual CQV_MivoQuickbarUI* GetQuickbar() override { return m_pQuickbar; }
    virtual CQV_MivoToolsPanel* GetToolsPanel() override { return m_pToolsPanel; }
    CQV_MivoPropertiesUI4* GetPropertiesUI() override { return &m_Properties; }
    // The eyedropper's picks reach the appearance section: flags 2 while the pointer
    // moves (the selection shown again), 1 with the clicked object and the caller's action.
    void PickFillFrom(CQV_MivoObject* pObject, uint64_t flags, CQV_UndoAction_Mivo* pAction);
    void PickStrokeFrom(CQV_MivoObject* pObject, uint64_t flags, CQV_UndoAction_Mivo* pAction);
    // The eye dropper's names for the two above (x, y the pointer, inches).
    void PickFill(CQV_MivoObject* pObject, uint64_t mode, CQV_UndoAction_Mivo* pAction, double x, double y) override;
    void PickStroke(CQV_MivoObject* pObject, uint64_t mode, CQV_UndoAction_Mivo* pAction) override;
    CQV_MivoPropSideBarUI* GetPropSideBar() override { return &m_SideBar; }
    virtual CQV_MivoLayersUI* GetLayersSection() { return nullptr; }
    virtual CQV_MivoStatusBarUI* GetStatusBar() override { return m_pStatusBar; }

    // Factories: each result is new and the caller's. Those that need a page answer
    // null without a current document or page.
    virtual CQV_MivoPageDialog* NewPageDialog(CQV_MivoPage* pPage) { return MakePageDialog(pPage); }
    virtual CQV_Dialog* NewSpareDialog() { return nullptr; }
    virtual CQV_MivoLatticeDialog* NewLatticeDialog() { return MakeLatticeDialog(); }
    virtual CQV_MivoRhinestoneDialog* NewRhinestoneDialog() { return MakeRhinestoneDialog(); }
    virtual CQV_MivoShadowLayerDialog* NewShadowLayerDialog() { return MakeShadowLayerDialog(); }
    virtual CQV_MivoDuplicateDialog* NewDuplicateDialog() { return MakeDuplicateDialog(); }
    virtual CQV_MivoSimplifyDialog* NewSimplifyDialog() { return MakeSimplifyDialog(); }
    virtual CQV_MivoStoreDialog* NewStoreDialog() { return MakeStoreDialog(); }
    virtual CQV_MivoObjectMoveDialog* NewObjectMoveDialog() { return MakeObjectMoveDialog(); }
    virtual CQV_MivoObjectScaleDialog* NewObjectScaleDialog() { return MakeObjectScaleDialog(); }
    virtual CQV_MivoObjectRotateDialog* NewObjectRotateDialog() { return MakeObjectRotateDialog(); }
    // Null when no pen set exists.
    virtual CQV_MivoPenColorDialog* NewPenColorDialog() { return MakePenColorDialog(); }
    virtual CQV_MivoChooseFileUI* NewChooseFileUI() { return MakeChooseFileUI(); }
    virtual CQV_MivoSaveFileUI* NewSaveFileUI() { return MakeSaveFileUI(); }
    virtual CQV_MivoChooseFolderUI* NewChooseFolderUI() { return MakeChooseFolderUI(); }
    virtual CQV_MivoCutterManagerDialog* NewCutterManagerDialog() { return MakeCutterManagerDialog(); }

    virtual void* GetSpareObject() { return nullptr; }
    virtual CQV_MenuBar* GetMenuBar() { return &m_MenuBar; }
    virtual CQV_Menu* GetFileMenu() { return &m_Menus[0]; }
    virtual CQV_Menu* GetEditMenu() { return &m_Menus[1]; }
    virtual CQV_Menu* GetObjectMenu() { return &m_Menus[2]; }
    virtual CQV_Menu* GetLayerMenu() { return &m_Menus[4]; }
    virtual CQV_Menu* GetPathMenu() { return &m_Menus[3]; }
    virtual CQV_Menu* GetPageMenu() { return &m_Menus[5]; }
    virtual CQV_Menu* GetViewMenu() { return &m_Menus[7]; }
    virtual CQV_Menu* GetTextMenu() { return &m_Menus[23]; }
    virtual CQV_Menu* GetWindowMenu() { return &m_Menus[6]; }
    virtual CQV_Menu* GetEffectsMenu() { return &m_Menus[24]; }
    virtual CQV_Menu* GetCutterMenu() { return &m_Menus[8]; }
    // The submenu of menu 1006 that lists the cutters.
    CQV_Menu* GetCutterListMenu() { return &m_Menus[30]; }
    // Help > Language.
    CQV_Menu* GetLanguageMenu() { return &m_Menus[32]; }

    // Takes an imported tree into the current page; without a tree or a page the tree is
    // not taken (the caller keeps it) and the answer is false.
    virtual bool AddImportedObjects(CQV_MivoObject* pTree, uint32_t flags, double x = 0, double y = 0)
    {
        // A tree given a place (a drop of library items) is placed there and made one
        // undo step; the page takes the tree itself, never a copy of it.
        if (flags & (kAddAtOrigin | kAddAtPlacementPoint | kAddAtPointStartRow | kAddNextInRow))
            return PlaceObjectOnPage(pTree, flags & ~uint32_t(kAddCopy), x, y);
        return AddTreeToCurrentPage(pTree, flags, x, y);
    }
    // The five picture importers, registered once per process.
    virtual bool RegisterImageImporters() { return RegisterImporters(); }

    // Library items dropped on the mat go to InsertDroppedItems; true for such a drop
    // whatever the insertion answers, false for a missing record or another kind.
    virtual bool OnDropItems(const QV_MIVO_DROP_RECORD* pRecord, int64_t data, int64_t context) override
    {
        if (!pRecord || pRecord->nKind != QV_DROP_LIBRARY_ITEMS)
            return false;
        InsertDroppedItems(pRecord->pItems, data, context);
        return true;
    }
    // Places dropped library items on the mat; the platform layer fills it.
    virtual bool InsertDroppedItems(std::vector<CQV_MivoFileEntry*>* pItems, int64_t data, int64_t context)
    {
        (void)pItems;
        (void)data;
        (void)context;
        return false;
    }
    // The area between the split bar and the side bar in which the section panels go.
    virtual void GetSideBarArea(CQV_Rect<long>* pArea)
    {
        if (!pArea)
            return;
        const CQV_Rect<long> split = m_SplitBar.GetFrame();
        const CQV_Rect<long> side = m_SideBar.GetFrame();
        *pArea = CQV_Rect<long>(split.right, side.top, side.left, side.bottom);
    }
    // Selects the cutter of a cutter-menu id; answers whether the id was in range.
    virtual bool SelectCutter(int64_t commandId) { return SelectCutterById(commandId); }
    // Copies the stored settings into the objects that use them.
    virtual bool ApplySettings(bool fromStartup) override { return ApplyStoredSettings(fromStartup); }

    // Shows the library window, brings it to the front and makes it key, or hides
    // it; the window menu's library item is ticked to match.
    void ShowLibraryWindow(bool show);
    // The publish help window, made and loaded modeless on first call; the workspace
    // deletes it.
    CQV_MivoPublishHelpDialog* GetPublishHelpDialog();
    // Empties ids, then adds the file ids of the library databases the mask selects
    // (1 designs, 2 fonts, 4 and 8 patterns). False without databases or at the
    // first selected one that cannot be read; what was read before stays.
    bool CollectLibraryFileIds(std::vector<long>& ids, int mask);
    // The same ids as the store's requests carry them; kinds as CollectLibraryFileIds.
    bool CollectStoreFileIds(std::vector<int>& ids, unsigned long kinds);
    // Stores the flags and shows the download window; bit 2 refreshes its list, bit 1
    // starts the queue when it is idle.
    void ShowDownloadWindow(int flags);
    // The sign-in window for the store; the delegate hears 0 once signed in, else 1.
    void RunStoreLogin(TQV_Delegate1<long>* pResultDelegate);
    // The sign-in window, then the sign-in on a worker under the progress window; the
    // account, the account item and the kept token follow. False when not signed in
    // (cancelled, refused or unreachable: the last two told in words).
    bool SignInThroughWindow();
    // The sign-in kept in the secret store by the last run, taken back at start.
    void RestoreKeptLogin();
    bool GetMyPatternsPath(CQV_Path* pFolder) const;
    bool RunMissingDesigns();
    // Runs the window modally over the workspace and deletes it; false for none.
    bool RunMissingDesignsDialog(CQV_Dialog* pDialog);

    // Quitting: every open project is closed with its save prompt; when none is left
    // the session is stored and the settings written (true); false when the user
    // cancelled, and then nothing is stored.
    virtual bool Exit() override { return QuitProjects() && RunExitSequence(); }
    // The end of a quit once no project is left: the exit sequence, then, with
    // terminate, the end of the program (the window layer's part).
    virtual bool ExitProgram(bool terminate)
    {
        (void)terminate;
        return RunExitSequence();
    }
    // What the next start restores, the registries released, the settings written.
    // Runs once; a later call answers true at once.
    bool RunExitSequence();
    bool m_bExitDone = false;
    virtual int64_t ChooseProjectFile(CQV_Path* pPath)
    {
        (void)pPath;
        return 0;
    }
    virtual void OpenPublishLogin() {}

    // Filled by the platform layer.
    virtual void* GetParentWindow() override = 0;
    virtual bool ForwardTextCommand(uint64_t command) = 0;
    virtual CQV_MivoControlMatUI* GetMatControl() override = 0;
    virtual bool BuildMenus() = 0;

    // Prints the current page of the document (null: the current document) through the
    // print panel; false when nothing was printed (cancelled, or the printer failed).
    bool PrintPage(CQV_MivoData* pDocument) override;

    // ---- application shell
    // Imports an SVG file into the current page; the importing commands replace it.
    virtual bool ImportSvgFile(const CQV_Path& path) override { return ImportSvg(path); }
    bool ImportSvg(const CQV_Path& path);

    // ---- what the mat and its tools call on the workspace
    // UpdateView of the mat control with the flags.
    void UpdateMatView(uint64_t flags) override;
    void RedrawMat(uint64_t flags) override { UpdateMatView(flags); }
    // Deletes the selected layers of the current page as one undo step (kept only when
    // something changed); false without a page.
    bool DeleteSelection() override;
    // The mat's tools edited the selection: menus, the side bar and the layers follow.
    virtual void OnSelectionEdited(CQV_MivoSelection* pSelection, int flag) override;
    // The sections show the selection; with "auto_prop_tabs" the bar turns to it.
    void ShowSelectionInProperties(CQV_MivoSelection* pSelection);
    virtual void RefreshProperties(int) override;
    virtual void RefreshPositionPanel() override;
    virtual void UpdatePropertiesPanel() override;
    // The style section's material presets read again (the cut window may have changed them).
    virtual void RefreshStylePresets() override;
    // The mat ends its preview when another tool is chosen.
    virtual void CloseCutPreview(bool unused) override { ClosePreview(unused); }
    // The two fields of the status bar; the platform layer shows them.
    virtual void SetStatusText(const char* text) override { m_StatusFields[0] = CQV_String(text ? text : ""); }
    // printf-style into the second field.
    __attribute__((format(printf, 2, 3))) virtual void SetStatusFormat(const char* format, ...) override
    {
        char text[512] = "";
        if (format) {
            va_list args;
            va_start(args, format);
            std::vsnprintf(text, sizeof(text), format, args);
            va_end(args);
        }
        m_StatusFields[1] = CQV_String(text);
    }
    // " %.2f, %.2f" into the first field.
    void ShowPointerPosition(double x, double y) override;
    // The scroll position of the mat's scroll view, in view pixels.
    void GetMatScrollPosition(long* x, long* y) const override
    {
        *x = m_MatScrollX;
        *y = m_MatScrollY;
    }
    // Stores the position into the mat, which repaints.
    void SetMatScrollPosition(long x, long y) override;
    virtual void SetMatScrollRange(long w, long h) override { ApplyMatScrollRange(w, h); }
    // Stores the range and sizes the scroll view's document anew.
    void ApplyMatScrollRange(long w, long h);
    // Clamps to 0 .. the scroll range, then SetMatScrollPosition.
    void ScrollMatTo(long x, long y) override;

    // ---- keyboard and commands
    // Ticks the unit of the current document in a units menu (the mat's context menu).
    virtual void UpdateUnitsMenu(CQV_Menu* pMenu) override { TickUnitItems(pMenu); }
    void TickUnitItems(CQV_Menu* pMenu);

    CQV_String m_StatusFields[2];
    long m_MatScrollX = 0;
    long m_MatScrollY = 0;
    long m_MatScrollRangeW = 0;
    long m_MatScrollRangeH = 0;

    CQV_RecentMenu* GetRecentMenu() { return &m_RecentMenu; }

    LOAD_MAT_THREAD_PARAMS m_LoadMatThread;
    int64_t m_nPreviewHiddenWindows = 0;
    CQV_MivoLocalNetworkCommandParser m_NetParser;
    int m_nPendingAction = 0;
    CQV_Path m_PendingPath;
    int64_t m_nPendingFlags = 0;
    uint64_t m_nSavePromptAnswer = 0;
    CQV_DialogWorkerThreadParams m_WorkerThread;
    CUT_WORKSPACE_STATE* m_pCutWorkspaceState = nullptr;
    WORKSPACE_FLOATING_WINDOWS_STATE m_FloatingWindows;
    CQV_MivoProgress* m_pProgress = nullptr;
    bool m_bRefreshPropertiesBeforeCut = false;
    CQV_MivoDataList* m_pDataList = nullptr;
    CQV_MivoStrokeList* m_pStrokeList = nullptr;
    CQV_MivoMatSizeList* m_pMatSizeList = nullptr;
    CQV_MivoRhinestoneStoneList* m_pStoneList = nullptr;
    CQV_MivoDownloadManager m_DownloadManager;
    CQV_MivoFileEntryDatabaseManager* m_pFileDatabases = nullptr;
    // Handed by the managers to every package read; built before them.
    CQV_MivoLibraryContext m_ReaderContext;
    CQV_MivoMyLibraryManager_MyLibrary m_LibraryManager;
    CQV_MivoMyLibraryManager_Fonts m_FontManager;
    CQV_MivoMyLibraryManager_Projects m_ProjectManager;
    CQV_MivoMyLibraryManager_Patterns m_PatternManager;
    CQV_MivoMyLibraryManager_Canvas m_CanvasManager;
    CQV_MivoMyLibraryManager* m_pCurrentManager = nullptr;
    CQV_MivoDownloadManagerDialog m_DownloadManagerDialog;
    CQV_MivoStoreDialog* m_pStoreDialog = nullptr;
    CQV_MivoPreviewOptionsDialog4* m_pPreviewOptionsDialog = nullptr;
    // The parent view comes first: the side bar's docked list shows in it.
    CQV_MivoWorkspacePropertiesHost m_PropertiesHost;
    CQV_MivoWorkspaceLibraryHost m_LibraryHost{this};
    CQV_MivoPropertiesParentView m_PropertiesParent;
    CQV_MivoPropSideBarUI m_SideBar;
    CQV_MivoControlPropertiesSplitBar m_SplitBar;
    CQV_MivoPropertiesUI4 m_Properties;
    CQV_MivoFooterUI4 m_Footer;
    CQV_MivoQuickbarUI* m_pQuickbar = nullptr;
    CQV_MivoToolsPanel* m_pToolsPanel = nullptr;
    CQV_MivoStatusBarUI* m_pStatusBar = nullptr;
    CQV_MivoControlProjectBar* m_pProjectBar = nullptr;
    CQV_MivoWelcomeUI* m_pWelcome = nullptr;
    CQV_MivoTransparentBgUI* m_pTransparentBg = nullptr;
    CQV_MivoHeaderUI* m_pHeader = nullptr;
    CQV_MivoMenubarUI* m_pMenubar = nullptr;
    CQV_MivoCutUI* m_pCutUI = nullptr;
    CQV_MivoPublishHelpDialog* m_pPublishHelp = nullptr;
    CQV_MivoExportImageOptionsData m_ExportImageOptions;
    // Set while a window's options are written; null for the remembered ones.
    const CQV_MivoImageExportOptions* m_pChosenExportOptions = nullptr;
    // Set while a tiled export is written: where each tile goes until it is whole.
    std::vector<std::string> m_ExportTileTemps;
    CQV_MivoFileEntryFolder* m_pDatabaseRoot = nullptr;
    CQV_MivoOnlineAccount m_Account;
    // After the account: its requests end before the account goes.
    CQV_MivoOnlineAccountSession m_OnlineSession{&m_Account};
    CQV_Printer m_Printer;
    CQV_Clipboard m_Clipboard;
    CQV_MivoObjectClipboard m_ObjectClipboard;
    bool m_bClipboardHasForeignData = false;
    CQV_MediaImporterManager* m_pMediaImporters = nullptr;
    CQV_Rect<double> m_PasteRect;
    int64_t m_nPageMenuBaseCount = 0;
    int64_t m_nPageMenuCount = 0;
    int64_t m_nCutterSubmenuBaseCount = 0;
    CQV_ControlPositioner m_Anchors;
    CQV_ControlPositioner m_Anchors2;
    CQV_MenuBar m_MenuBar;
    CQV_MivoWorkspaceMenu m_Menus[34];
    CQV_RecentMenu m_RecentMenu;
    CQV_String m_UndoLabel;
    CQV_String m_RedoLabel;
    CQV_TraceBitmapSettings m_TraceSettings;
    CQV_TraceBitmapSettings m_TraceSettings2;
    void* m_pParentWindow = nullptr;
    CQV_PathList m_InstalledFonts;
    int64_t m_nCutterMenuCount = 0;
    int64_t m_nMatSizeMenuCount = 0;
    double m_fReserved[2] = {0, 0};
    int64_t m_nRecoverableDocuments = 0;
    CQV_MivoData* m_pPrintData = nullptr;  // the document being printed
    CQV_MivoWorkspaceView_Impl* m_pWorkspaceViewImpl = nullptr;
    CQV_MivoMainView_Impl* m_pMainViewImpl = nullptr;

    // ---- long work on a worker
    // Runs work on a worker thread while the progress window shows the status with
    // Cancel; work that ends within a moment opens no window. The work touches no
    // window and no document shown. False when the user cancelled; the work has
    // ended either way.
    bool RunWorkOnWorker(const CQV_String& statusText, void (*pfnWork)(CQV_MivoProgress&, void*), void* pWork) override;
    // From the work on such a worker: this runs on that thread after the caller has
    // been given the job's end (the freeing of what the job no longer needs).
    static void RunAfterWorkerJob(std::function<void()> work);
    // The worker's part of an import: the tree the importer of that kind reads.
    virtual CQV_MivoObject* ReadImportTree(const CQV_Path& path, MIVO_IMPORTER_KIND kind, bool* pMissing,
                                           CQV_MivoProgress& progress);
    // The progress window while work runs on a worker, else null.
    class CQV_MivoProgressDialog* m_pWorkerProgress = nullptr;
    // Whether the last work on a worker was cancelled by the user.
    bool m_bWorkerCancelled = false;
    // When the user asked for the next work on a worker, if the main thread prepared it
    // first (an export's copy of the page): the quiet spell before its window counts from
    // then, not from the worker's start. Cleared by each run.
    std::chrono::steady_clock::time_point m_WorkerAskedAt{};
    // What the last import's reader could not do; written by the worker, read once it has ended.
    CQV_MivoImportReport m_ImportReport;
    // Tells the user what the last import left out, when it left something out.
    void TellImportOmissions(const CQV_Path& path);
    // Paste follows the desktop clipboard: CheckPasteState runs now and on every change.
    void WatchClipboardForPaste();
    // At exit: the platform layer empties its font menu.
    virtual void ClearFontMenu() {}

    // ---- mat scroll view
    // The scroll view around the mat; the platform layer, which embeds it, answers it.
    virtual CQV_MivoControlMatScrollView* GetMatScrollControl() { return nullptr; }
    // The mat's scroll range handed on again (after a zoom or a mat size change).
    virtual void UpdateScrollRange() override { RefreshMatScrollRange(); }
    void RefreshMatScrollRange();
    // The scroll view's maximum, or the stored range without one.
    void GetMatScrollMax(long* w, long* h);
    // The clip area of the scroll view: the visible part of the mat.
    void GetMatClipFrame(CQV_Rect<long>* r);
    // The document takes z (a refused z leaves the document's zoom, used instead); the
    // mat zooms with the document point (x, y) (inches) brought to the view centre.
    virtual void SetZoom(double z, double x, double y) override { ApplyZoom(z, x, y); }
    void ApplyZoom(double z, double x, double y);
    // The side bar, the footer and the status bar after a zoom.
    void ShowZoomChange(double z);
    // Zoom by 0.1 (not below 0.1) about the mat's centre point: Option and the wheel.
    virtual void ZoomInStep() override { ZoomMatByStep(0.1); }
    virtual void ZoomOutStep() override { ZoomMatByStep(-0.1); }
    void ZoomMatByStep(double step);
    // Zoom to z keeping the document point under the view point (vx, vy) there, as far
    // as the scroll range allows: a pinch on the mat.
    void ZoomMatKeepingPoint(double z, long vx, long vy) override;
    // ---- text typing
    // The current text settings (font, size and the rest) that typed characters get;
    // one set for the whole program, as the properties panel shows it. The window holds
    // them: one started after another in the same process starts from the defaults.
    CQV_MivoTextProperties& GetTextProperties() override;
    std::shared_ptr<CQV_MivoTextProperties> m_pTextProperties;
    // Types one character with the tool's text kind, then the selection is refreshed.
    virtual bool TypeCharacter(unsigned short character, int32_t tool) override
    {
        return TypeTextCharacter(character, tool);
    }
    // One character into the selected text, or into a new text at the document's
    // insertion point; one undo step. False when nothing was added.
    virtual bool InsertGlyph(unsigned short character, int32_t tool) { return InsertTextGlyph(character, tool); }
    // The character before (backward) or after the cursor of the selected text.
    virtual bool DeleteTextCharacter(bool backward) override { return DeleteTextCharacterAtCursor(backward); }
    // The characters of the single selected text, those at or below a blank and above
    // '}' as underscores; false without one.
    virtual bool GetSelectedText(CQV_String* pText);
    // The font on the selected texts (with flag 8 as one undo step; the whole texts
    // with the selection tools, the chosen characters with the text tools) and as the
    // current text font. Flags 1, 2, 4 and 0x10 refresh the properties panel.
    void ApplyFontToSelection(const CQV_MivoFontRef* pFont, int64_t index, int64_t flags) override;
    // Puts the font at the front of the recent fonts; the text section hears of it.
    virtual void AddFontToList3(const CQV_MivoFontRef* pFont);
    // Sizes above 0 become the current text size; the properties panel follows.
    virtual void SetTextSize(double size);
    // The settings become the current text settings.
    virtual void SetTextSettings(const CQV_MivoTextProperties& properties) override { TakeTextProperties(properties); }
    // The font becomes the current text font, the rest of the text settings kept; the
    // properties panel shows it. Null: nothing.
    virtual void SetTextDefaults(const CQV_MivoFontRef* pFont) override;
    bool TypeTextCharacter(unsigned short character, int32_t tool);
    bool InsertTextGlyph(unsigned short character, int32_t tool);
    bool DeleteTextCharacterAtCursor(bool backward);
    void TakeTextProperties(const CQV_MivoTextProperties& properties);
    // The settings become current without a refresh of the side bar.
    void AdoptTextProperties(const CQV_MivoTextProperties& properties);
    // Adds one glyph to the page, recording into the action; false when it could not
    // be built or placed.
    bool AddTypedGlyph(unsigned short character, int32_t tool, CQV_UndoAction_Mivo* action);
    // The paste of text from other programs, as one undo step.
    bool PasteTextAsTyping(const CQV_String& text);
    // A step begun in item mode is kept when something changed, else dropped.
    void EndTextTypingStep(CQV_UndoAction_Mivo* action);

protected:
    // Lets the mat control switch to the tool and answers the mat's value for the
    // footer. The logic layer knows no mat control and answers 0; the platform layer,
    // which owns the mat, replaces it.
    virtual int64_t SwitchMatTool(int32_t tool)
    {
        (void)tool;
        return 0;
    }
    // Whether SwitchMatTool draws the page (the platform layer's mat does).
    virtual bool SwitchingToolDrawsMat() const { return false; }
    // Set while a command draws the page once itself: a selection change then leaves
    // the drawing to it.
    bool m_bHoldSelectionDraw = false;
    // Set by a menu command that drew the page itself: the mat need not draw it again.
    bool m_bCommandDrewMat = false;
    // Set while a command changes the selection and shows it once itself: the tools'
    // reports of the change are only noted (m_bSelectionEditNoted).
    bool m_bHoldSelectionShow = false;
    bool m_bSelectionEditNoted = false;
    // Set by a command whose last step showed the selection (menus included).
    bool m_bCommandShowedSelection = false;
    // Set while a change of the selection alone (Select All, Deselect All) is shown.
    bool m_bSelectionOnlyChanged = false;
    uint64_t m_nSelectionMenuRefreshes = 0;

private:
    void Destroy();
    bool RunStart();
    bool InstallFont(const CQV_Path& path);
    void ReloadFontList();
    bool ReadFontName(const CQV_Path& path, CQV_String* pName);
    void ShowFontInstalled(const CQV_String& name);
    void ShowFontUnreadable();
    bool AddTreeToCurrentPage(CQV_MivoObject* pTree, uint32_t flags, double x, double y);
    bool RegisterImporters();
    void SelectionChanged(CQV_MivoSelection* pSelection, bool force);
    // Deselects and removes, as one undo step, the selected texts without characters.
    int64_t RemoveEmptyTexts(CQV_MivoSelection* pSelection);
    void SwitchTool(int32_t tool);
    bool SelectCutterById(int64_t commandId);
    bool ApplyStoredSettings(bool fromStartup);
    CQV_MivoPageDialog* MakePageDialog(CQV_MivoPage* pPage);
    CQV_MivoLatticeDialog* MakeLatticeDialog();
    CQV_MivoRhinestoneDialog* MakeRhinestoneDialog();
    CQV_MivoShadowLayerDialog* MakeShadowLayerDialog();
    CQV_MivoDuplicateDialog* MakeDuplicateDialog();
    CQV_MivoSimplifyDialog* MakeSimplifyDialog();
    CQV_MivoStoreDialog* MakeStoreDialog();
    CQV_MivoObjectMoveDialog* MakeObjectMoveDialog();
    CQV_MivoObjectScaleDialog* MakeObjectScaleDialog();
    CQV_MivoObjectRotateDialog* MakeObjectRotateDialog();
    CQV_MivoPenColorDialog* MakePenColorDialog();
    CQV_MivoChooseFileUI* MakeChooseFileUI();
    CQV_MivoSaveFileUI* MakeSaveFileUI();
    CQV_MivoChooseFolderUI* MakeChooseFolderUI();
    CQV_MivoCutterManagerDialog* MakeCutterManagerDialog();
};

// The installed factory's dialog for the command on the current page; null without one.
CQV_Dialog* Mivo_NewFactoryEffectDialog(CQV_MivoWorkspaceUI* pWorkspace, uint64_t command);
// The window an effect dialog kind is run with, or null outside the table.
const char* Mivo_EffectDialogWindowName(int kind);
