#pragma once
// The workspace's window layer: binds the logic of CQV_MivoWorkspaceUI to the
// window parts it owns (library window, page bar, mat control and its scroll
// view, menu button, toolbar, font menu, page pop-up menu, printer) and fills
// the operations the logic leaves to the window. No Qt here: the parts reach
// their native views through the toolkit's bridges.

#include <cstdint>
#include <string>
#include <vector>

#include "app/library/CQV_MivoMyLibraryDialog.h"
#include "app/online/CQV_MivoPublishDialog.h"
#include "app/online/CQV_MivoStoreDialog.h"
#include "app/ui/host/CQV_ControlPositioner.h"
#include "app/ui/trace/CQV_MivoAutotrace4Dialog.h"
#include "app/ui/canvas/CQV_MivoControlMat.h"
#include "app/ui/canvas/CQV_MivoControlMatScrollView.h"
#include "app/ui/shell/CQV_MivoControlPageBar.h"
#include "app/ui/CQV_MivoFontMenu.h"
#include "app/ui/shell/CQV_MivoMenuButton.h"
#include "app/ui/cutter/CQV_MivoWifiManagerDialog.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"
#include "app/ui/shell/CQV_XAppSplashScreen.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_Point.h"
#include "toolkit/ui/CQV_ControlToolbar.h"
#include "toolkit/ui/CQV_Menu.h"

class CQV_LogFile;
class CQV_MivoFileEntry;
class CQV_MivoFontRef;
struct WORKSPACE_LAYOUT;
class CQV_MivoSelection;

// Something the workspace owns for its whole life and only ever deletes.
class CQV_MivoWorkspaceAuxObject {
public:
    virtual ~CQV_MivoWorkspaceAuxObject() = default;
};

// What choosing a tool shows: the status text, the footer section and the
// hints page (0 where the tool has none), and whether the side bar turns to
// the text section.
struct MIVO_TOOL_ROW {
    int64_t nTool;
    unsigned long nStatusTextId;
    int nFooterSection;
    int nHintsPage;
    bool bTextTool;
};
// The row of a tool code; null for a code without a row.
const MIVO_TOOL_ROW* Mivo_FindToolRow(int64_t tool);

// A window opened modally for one run: its controller (also its layout name)
// and the number handed to the controls.
struct MIVO_DIALOG_OPENER {
    const char* pController;
    int64_t nDialogNumber;
};
enum MIVO_OPENER : int {
    MIVO_OPEN_MOVE_OBJECTS,
    MIVO_OPEN_ROTATE_OBJECTS,
    MIVO_OPEN_SCALE_OBJECTS,
    MIVO_OPEN_DUPLICATE,
    MIVO_OPEN_SHADOW_LAYER,
    MIVO_OPEN_RHINESTONE,
    MIVO_OPEN_LATTICE,
    MIVO_OPEN_TILING,
    MIVO_OPEN_BRIDGE,
    MIVO_OPEN_SIMPLIFY,
    MIVO_OPEN_PAGE,
    MIVO_OPEN_PUBLISH_LOGIN,
    MIVO_OPEN_EXTRUDE,
    MIVO_OPEN_AUTOTRACE,
    MIVO_OPEN_WIFI_MANAGER,
    MIVO_OPEN_OPTIONS,
    MIVO_OPEN_STORE,
    MIVO_OPEN_COUNT
};
const MIVO_DIALOG_OPENER& Mivo_GetDialogOpener(MIVO_OPENER which);

// Add flags of a batch of dropped items.
constexpr uint32_t MIVO_DROP_SINGLE = 0x101;
constexpr uint32_t MIVO_DROP_FIRST = 0x501;
constexpr uint32_t MIVO_DROP_MIDDLE = 0x601;
constexpr uint32_t MIVO_DROP_LAST = 0x201;

// The start-up log that the Desktop marker asked for; null when none was asked for.
CQV_LogFile* Mivo_GetStartupLog();
// Ends the start-up log (start-up is over).
void Mivo_ClearStartupLog();

class CQV_MivoWorkspaceDialog : public CQV_MivoWorkspaceUI {
public:
    CQV_MivoWorkspaceDialog();
    ~CQV_MivoWorkspaceDialog() override;

    // The logic's window operations.
    void* GetParentWindow() override { return m_pParentWindow; }
    // Hands a text command to the dialog's own command handler.
    bool ForwardTextCommand(uint64_t command) override;
    CQV_MivoControlMatUI* GetMatControl() override { return &m_MatControl; }
    CQV_MivoControlPageBar* GetPageBar() override { return &m_PageBar; }
    CQV_MivoMyLibraryDialog* GetLibraryWindow() override { return &m_LibraryDialog; }
    // Binds the menu members to the main menu bar (false when there is no bar).
    bool BuildMenus() override;

    // ---- start-up
    // The logic's menu set-up, then the cutter and account items of this layer.
    void SetupMenus() override;
    // The splash screen shows the text.
    void SetSplashText(unsigned long textId) override;
    // The font chooser; a chosen file goes to InstallFontFromPath.
    virtual void InstallFontFile();
    void LoadFontFile() override { InstallFontFile(); }

    // Dialog framework.
    int OnSize(int64_t width, int64_t height) override;
    CQV_AppInstance* GetAppInstance() override { return QV_GetAppInstance(); }
    // Pointer events of the window, handed unchanged to the mat control.
    virtual bool OnPointerMoved(long x, long y, uint64_t flags) { return m_MatControl.OnMouseMove(x, y, flags); }
    virtual bool OnPointerReleased(long x, long y, uint64_t flags) { return m_MatControl.OnMouseUp(x, y, flags); }
    virtual bool OnModifierKeys(uint64_t flags) { return m_MatControl.OnFlagsChanged(flags); }

    // Start-up hooks.
    // Looks for the log and reset markers on the user's Desktop (and the Alt key
    // held down), acts on them and removes the markers found. pLog, when given,
    // is the start-up log to switch on.
    bool ApplyStartupSwitches(CQV_LogFile* pLog) override;
    void RebuildFontMenu() override;

    // ---- window commands
    // Window commands: recent files, fonts, saved layouts and cutters first, then the
    // logic's commands, then the window's own table. Nonzero when handled.
    // The object windows the logic hands over, run modally with their controllers.
    int64_t RunMoveDialog(CQV_MivoObjectMoveDialog* pDialog) override;
    int64_t RunRotateDialog(CQV_MivoObjectRotateDialog* pDialog) override;
    int64_t RunScaleDialog(CQV_MivoObjectScaleDialog* pDialog) override;
    int64_t RunDuplicateDialog(CQV_MivoDuplicateDialog* pDialog) override;
    int64_t RunShadowLayerDialog(CQV_MivoShadowLayerDialog* pDialog) override;
    int64_t RunSimplifyDialog(CQV_MivoSimplifyDialog* pDialog) override;
    int64_t RunLatticeDialog(CQV_MivoLatticeDialog* pDialog) override;
    int64_t RunRhinestoneDialog(CQV_MivoRhinestoneDialog* pDialog) override;
    int OnCommand(uint64_t command, int64_t* pParam) override;
    bool RunWindowCommand(uint64_t command);
    // Font item 7000 + i: font i of the font list applied to the selection.
    bool ApplyFontItem(int64_t commandId);
    // Saved layout item 6000 + i.
    bool ApplySavedLayoutItem(int64_t commandId);
    // 'mlXX': records the language for the next start when its folder exists.
    void SelectInterfaceLanguage(uint64_t command);
    void OpenHelpFile();
    // Opens a web address of the online service; a refusal shows 10000 / failTextId.
    void OpenServiceAddress(const char* pPage, unsigned long failTextId);
    // "MIVO_SysInfo.txt" on the Desktop, written whole or not at all.
    void WriteSupportReport();
    void ShowPublishEditor();
    void RefillPageBarMenu();
    // The page menu button's items: new page, delete page, then one per page.
    void RefillPageMenuButton();
    void AddLibraryFile();

    // What reaches the user or the system, replaceable so that tests can watch it.
    virtual int64_t RunAboutBox(const CQV_XAppAboutBoxSettings& settings);
    // The argument fills the text's "%s".
    virtual void ShowCommandMessage(unsigned long titleId, unsigned long textId, uint64_t flags,
                                    const char* pArgument = nullptr);
    virtual bool OpenExternalAddress(const char* pAddress);
    virtual bool OpenExternalFile(const CQV_Path& path);
    virtual bool ChooseLibraryFile(CQV_Path* pPath);

    // Window operations still to come with layouts, text defaults and the
    // cutter, project and path windows; each does nothing yet.
    virtual void SetFont(CQV_MivoFontRef* pFont, int64_t mode) { ApplyFontToSelection(pFont, -1, mode); }
    // Workspace layouts: the main window, the library window and the side bar.
    // Restores a saved layout (null: nothing); its mat values are not applied.
    virtual void ApplyLayout(WORKSPACE_LAYOUT* pLayout);
    // The saved layout of that index (the start-up's choice).
    void ApplyLayout(int64_t index) override;
    // 'mWkb', 'mWka': the two built-in arrangements over the screen's free area; 1 also
    // brings the library up. At start-up the window keeps the size it opens with.
    void ApplyLayoutPresetOf(int preset);
    // Fills the record from the windows and the current document.
    virtual void CaptureLayout(WORKSPACE_LAYOUT* pLayout);
    // 'mWks': asks a name, then captures and stores the arrangement under it.
    virtual void SaveLayout();
    // 'mWkm': the saved layouts to rename or delete.
    virtual void ManageLayouts();
    // The saved layouts' items (6000 + index) in the workspace menu, after its own items.
    void RebuildLayoutMenu();
    // The grid is set in the document section of the side bar: that section comes
    // forward, and the mat is drawn again with its grid when the grid shows.
    virtual void ShowGridOptions();
    // 'mMoH', 'mMoV': asks first whether the design follows when the page holds objects.
    virtual void SetOrientation(uint64_t command);
    // The mat-size items by width and height; the custom size has its own window.
    virtual void SetMatSizePreset(uint64_t command);
    virtual void SetMaterialSizePreset(uint64_t command) { ApplyMaterialSizePreset(command); }
    // 'mTs0' .. 'mTs9': the current text size, and the selected texts' size as one undo step.
    virtual void SetTextSizeCommand(uint64_t command);
    // The logic's orientation, then the mat-size and material-size ticks.
    void UpdateOrientation(int32_t orientation) override;
    // Clamped to the scroll view's extent as well.
    void SetMatScroll(long x, long y) override;
    virtual void RunViewHook(uint64_t command) { (void)command; }
    virtual void PassCommandToTool(uint64_t command) { (void)command; }
    virtual void ShowCutterController();
    // 'mWNt': the project information window of the current document; nothing without one.
    virtual void ShowProjectInfo();
    // Flips the print-outlines-only flag and its tick in the File menu.
    void OnToggleOption();
    // The page setup of the workspace's printer; true when the user confirmed it.
    bool OnPageSetup();
    // The selected objects' path commands, listed (Object > Path Details).
    virtual void ShowPathDetails();
    // 'mShr' after a successful save: the share window over the main window; without
    // that window it says in words that nothing was shared.
    virtual void ShowShareProject();
    virtual void RefreshPageSwitch() {}
    // The sections of the support report; the report's header lines come first.
    // The seven sections after the header; false when the user cancelled their collection.
    virtual bool AppendSupportReportSections(std::string* pText);

    // File choosers and import dispatch.
    // The import chooser; with pPath the chosen path is only copied there, otherwise
    // the file is imported by its extension. False when nothing was chosen or the
    // import failed.
    bool ImportFile(CQV_Path* pPath, uint32_t flags) override;
    void ImportImage() override { ChooseImageFile(); }
    void OnDropFile(const CQV_Path& path) override { OpenDroppedFile(path); }
    bool CanImport() override { return true; }
    bool OpenFileWithFlag(const CQV_Path& path, bool asImport) override;
    bool ImportPdfFile(const CQV_Path& path) override;
    bool ImportPngCut(const CQV_Path& path, bool keepImage) override;
    bool ImportMds(const CQV_Path& path) override;
    bool ChooseFiles(CQV_PathList* pResult, uint32_t flags) override;
    bool ImportZip(const CQV_Path& path) override;
    // A file dropped on the window, by extension; false when it was not taken.
    virtual bool OpenDroppedFile(const CQV_Path& path);
    // SVG files are imported (true), anything else opened as a project (false).
    virtual bool OpenOrImportFile(const CQV_Path& path);
    virtual bool ChooseImageFile();
    // The file chosen in File > Import, by extension.
    bool DispatchChosenImport(const CQV_Path& path);
    bool OpenGivenFile(const CQV_Path& path) override;
    // Tells the user that a file could not be imported (text 10520 or 10521).
    virtual void ShowImportFailure(const CQV_Path& path, bool unknownKind);
    // The page window of a PDF file of two or more pages; it imports the chosen page.
    virtual int64_t RunImportPdfDialog(const CQV_Path& path, int64_t pageCount);
    // The PLT options window, then the page written with the mat's size (turned with
    // the orientation); true without export when the window was not confirmed.
    bool ExportPlt(const CQV_Path& path) override;
    // The export panel: one format per writer, named after the project, in the
    // folder of the last export; the chosen file goes to ExportDocument.
    void ShowExportPanel(int64_t format) override;
    bool ShowExportPltOptions(const CQV_Path& path) override { return ExportPlt(path); }
    virtual int64_t RunExportPltOptions(struct CQV_MivoObjectExporterOptions* pOptions);
    // 'm2s2': the current page goes to the running version-2 edition's import folder.
    void ShowM2S2() override { SendToReceiver(); }
    virtual void SendToReceiver();


    // Library window forwarders.
    bool ForwardToLibraryWindow(int64_t command, int64_t value, void* pData) override
    {
        return m_LibraryDialog.ForwardCommand(command, value, pData);
    }
    void RefreshFontLibrary() override { m_LibraryDialog.RefreshKindView(kLibraryFontKind); }
    virtual bool SelectLibraryItem(int64_t item) { return m_LibraryDialog.SelectItem(item); }

    // ---- main window

    // View forwarders.
    virtual void RedrawMat(uint64_t flags) override { m_MatControl.UpdateView(flags); }
    void RefreshPageBar() override { m_PageBar.Refresh(); }
    // Status line texts: field 0, field 1 (printf-style) and the position field.
    void SetStatusText(const char* pText) override;
    __attribute__((format(printf, 2, 3))) void SetStatusFormat(const char* pFormat, ...) override;
    virtual void SetStatusPosition(double x, double y);
    // Keeps the message of field 1 aside and later writes the kept text back.
    virtual void SaveStatusMessage();
    virtual void RestoreStatusMessage();
    // The zoom box of the status bar follows every zoom change.
    void SetStatusZoom(double zoom) override;
    // Empty text objects of an all-text selection leave the page (one undo step),
    // the properties panel and the side bar follow the selection, the mat redraws.
    void OnSelectionChanged(CQV_MivoSelection* pSelection, bool force) override;
    // Adds dropped library entries to the current page; the last pointer position
    // over the mat places the first. False for a missing list, true for an empty one.
    bool InsertDroppedItems(std::vector<CQV_MivoFileEntry*>* pItems, int64_t data, int64_t context) override;
    // Makes the tool current everywhere: document, mat, footer, status line, side bar.
    void SetTool(int32_t tool) override { SetTool(tool, false); }
    // With fitView the hand tool also zooms the mat to fit.
    virtual void SetTool(int32_t tool, bool fitView);
    // Places an SVG library entry: a copy of the drawing it was read into.
    virtual bool PlaceSvgEntry(CQV_MivoFileEntry* pEntry, uint32_t flags, double x, double y);

    // ---- project lifecycle and file commands
    // The main window's title.
    void SetWindowTitle(const char* pTitle) override { SetWindowText(pTitle ? pTitle : ""); }
    void SetWindowModified(bool modified) override;
    // After the exit sequence, terminate ends the program's event loop.
    bool ExitProgram(bool terminate) override;
    // The save panel: cancel stores 'not!', a save 'ok  ' (then the pending action
    // goes on), a failed save 'No!!'. Nonzero when saved.
    int64_t ShowSaveProjectPanel(class CQV_FileDialogSettings* pSettings) override;

    // ---- the mat and projects in the main window
    // The project open panel; the chosen file (copied to pPath) is opened. Nonzero
    // when a file was chosen and opened.
    int64_t ChooseProjectFile(CQV_Path* pPath) override;
    // The welcome window covers the main view while no project is open.
    void ShowWelcome(bool show) override;
    // The current document's mat and material on the mat control (inches; the
    // material in thousandths of an inch).
    void SetMatView(int64_t mode, double width, double height) override;
    void SetMatDisplaySize(int64_t width, int64_t height, bool whole) override;
    // ---- node conversion, path offset and layer windows
    // The node conversion codes of the window's table go to the logic's conversions.
    virtual void RunLogicCommand(uint64_t command);

    // ---- exit sequence
    void ClearFontMenu() override { m_FontMenu.Clear(); }

    // Accessors.
    CQV_MivoControlMat* GetMat() { return &m_MatControl; }
    CQV_MivoControlMatScrollView* GetMatScrollView() { return &m_MatScrollView; }
    CQV_MivoMenuButton* GetMenuButton() { return &m_MenuButton; }
    CQV_ControlToolbar* GetToolbar() { return &m_Toolbar; }
    CQV_MivoFontMenu* GetFontMenu() { return &m_FontMenu; }
    CQV_Menu* GetPageBarMenu() { return &m_PageMenu; }
    CQV_MivoPublishDialog* GetPublishDialog() { return m_pPublishDialog; }

    // The store window, loaded modeless (840 x 600) and shown.
    CQV_MivoStoreDialog* NewStoreDialog() override;
    // Shows the store window, or hides it when it is shown; made on first use.
    virtual void ToggleStoreWindow();
    // Opens the store window (shown again when it exists); without a store address
    // this copy cannot reach the store and says so.
    void ShowStore() override;

    // Window openers: runs a dialog the logic made, modally, then deletes it.
    // -1 when there was no dialog (or it could not be shown).
    virtual int64_t RunDialog(CQV_Dialog* pDialog, MIVO_OPENER which);
    // Runs the dialog that the logic's factory for that window makes (move,
    // rotate, scale, duplicate, shadow, rhinestone, lattice, simplify, page).
    virtual int64_t OpenLogicDialog(MIVO_OPENER which);
    // The options window (made by its caller) after the document's units were
    // copied into the settings it edits.
    // Edit > Preferences: the options window over the program's settings, on its General page.
    void ShowPreferences(void* pPage) override;
    virtual int64_t RunOptionsDialog(CQV_Dialog* pOptions);
    // The extrude window on the current page; nothing without a page.
    void ShowExtrudeDialog() override;
    // The extrude window for the current page, made by the effects' factory.
    virtual CQV_Dialog* NewExtrudeDialog(CQV_MivoPage* pPage)
    {
        return pPage ? Mivo_NewFactoryEffectDialog(this, QV_FourCC("mO3d")) : nullptr;
    }
    // Shows a modeless window and brings it to the front.
    virtual void ShowModeless(CQV_Dialog* pWindow);
    // Dialogs the logic made for these windows, run as RunDialog does.
    virtual int64_t RunTilingDialog(CQV_Dialog* pDialog) { return RunDialog(pDialog, MIVO_OPEN_TILING); }
    virtual int64_t RunBridgeDialog(CQV_Dialog* pDialog) { return RunDialog(pDialog, MIVO_OPEN_BRIDGE); }
    virtual int64_t RunPublishLogin(CQV_MivoPublishLoginDialog* pDialog)
    {
        return RunDialog(pDialog, MIVO_OPEN_PUBLISH_LOGIN);
    }
    // The auto-trace window, made here for one run; answers 0.
    virtual int64_t ShowAutotraceDialog();
    void TraceBitmap() override;
    virtual CQV_MivoAutotrace4Dialog* NewAutotraceDialog();
    // The Wi-Fi manager window, made here for one run.
    void ShowWifiManager() override;
    virtual CQV_MivoWifiManagerDialog* NewWifiManagerDialog();

    // Account, window and menus.
    virtual void SignOut();
    // The account's logout: its key and token go, the account item says so and the
    // library's online page follows.
    void Logout() override
    {
        SignOut();
        UpdateLoginMenu();
        OnAccountChanged();
    }
    bool OnAccountChanged() override;
    void ShowStoreWindow(CQV_MivoStoreDialog* pDialog) override;
    // The store window (made on first use, then only shown and sent on), at the
    // address given or the store's home; signed in, the sign-in texts go in the
    // body of a request to the secure store address only, never in an address.
    virtual void OpenStore(bool signIn, const CQV_String* pAddress);
    void ShowMainWindow() override;
    virtual bool AddImageImporters();
    void RebuildCutterMenu() override;
    // Moves the right-hand panels left by offset pixels.
    void LayoutPanels(int64_t offset) override;
    // Copies the stored settings into the objects that use them.
    bool ApplySettings(bool fromStartup) override;

    // The global settings record is reset here (split out so that a test can watch it).
    virtual void ResetSettings();
    // Asks the user to acknowledge a notice (OK only, flags 1025).
    virtual void ShowNotice(const char* pTitle, const char* pText);
    // Whether the Alt (Option) key is held down now.
    virtual bool IsOptionKeyDown();

    // The hints page the last tool asked for (0 none).
    int64_t GetHintsPage() const { return m_nHintsPage; }

    // ---- mat scroll view
    CQV_MivoControlMatScrollView* GetMatScrollControl() override { return &m_MatScrollView; }
    // ---- long work on a worker
    // The worker's part of the PLT export: writes the copied page to the path.
    virtual bool WritePltOnWorker(class CQV_MivoData* pDocument, class CQV_MivoPage* pPage, const CQV_Path& path,
                                  struct CQV_MivoObjectExporterOptions* pOptions, class CQV_MivoProgress& progress);
    // The worker's part of ImportZip: every entry of the archive unpacked under root;
    // false when one failed or the user cancelled.
    virtual bool UnpackZipOnWorker(const CQV_Path& path, const std::string& root, uint64_t listedBytes,
                                   class CQV_MivoProgress& progress);

protected:
    int64_t SwitchMatTool(int32_t tool) override
    {
        // The mat answers nothing of its own for the footer yet.
        m_MatControl.SetTool(tool, true);
        m_nMatToolValue = 0;
        return m_nMatToolValue;
    }
    bool SwitchingToolDrawsMat() const override { return true; }

    static constexpr int64_t kLibraryFontKind = 2;

    CQV_MivoMyLibraryDialog m_LibraryDialog;
    CQV_MivoPublishDialog* m_pPublishDialog = nullptr;
    // What the page bar asks of this window.
    class PageBarLink final : public CQV_MivoPageBarHost {
    public:
        explicit PageBarLink(CQV_MivoWorkspaceUI* pWorkspace) : m_pWorkspace(pWorkspace) {}
        CQV_MivoData* GetPageBarDocument() const override { return m_pWorkspace->GetCurrentData(); }
        void SelectPage(int64_t index) override { m_pWorkspace->SelectPage(index); }
        void DeletePage() override { m_pWorkspace->DeletePage(); }
        void AddPage() override { m_pWorkspace->AddPage(); }
        void EditPage() override { m_pWorkspace->EditPage(); }
        void MovePage(int64_t from, int64_t to) override { m_pWorkspace->MovePage(from, to); }

    private:
        CQV_MivoWorkspaceUI* m_pWorkspace;
    };
    PageBarLink m_PageBarLink{this};
    CQV_MivoControlPageBar m_PageBar{&m_PageBarLink};
    CQV_MivoControlMat m_MatControl;
    CQV_MivoControlMatScrollView m_MatScrollView;
    CQV_MivoMenuButton m_MenuButton;
    CQV_ControlToolbar m_Toolbar;
    CQV_MivoFontMenu m_FontMenu;
    CQV_Menu m_PageMenu;
    CQV_MivoWorkspaceAuxObject* m_pAuxObject = nullptr;
    CQV_ControlPositioner m_ControlAnchors;
    // Plain state, zeroed at construction.
    int64_t m_DropData = 0;
    int64_t m_DropContext = 0;
    int64_t m_nHintsPage = 0;
    int64_t m_nMatToolValue = 0;
    // (The printer is the logic layer's m_Printer: one page setup for the window.)
    int64_t m_nWord1 = 0;
    int64_t m_nWord2 = 0;
    CQV_Path m_TempPath;
};

// The application's one workspace (set by its constructor, never cleared).
extern CQV_MivoWorkspaceDialog* g_pMivoWorkspace;
