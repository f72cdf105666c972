#pragma once
// The My Canvas window: the mat-template library page above the settings of the
// chosen template (its mat and size) beside a large preview. OK lays the template
// under the current document's design.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/library/CQV_MivoControlMyCanvasThumbnails.h"
#include "app/records/CQV_MivoCanvasSettings.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoFileEntry;
class CQV_MivoFileEntryMivoCanvas;
class CQV_MivoMyCanvasViewUI;
class CQV_MivoMyCanvasView_MyLibrary;
class CQV_MivoMyLibraryManager_Canvas;
class CQV_MivoObjectCanvas;
class CQV_MivoWorkspaceHost;

// The logic half: the pages, the current template and the mat-canvas object made from it.
class CQV_MivoMyCanvasUI {
public:
    explicit CQV_MivoMyCanvasUI(CQV_MivoWorkspaceHost* pWorkspace) : m_pWorkspace(pWorkspace) {}
    virtual ~CQV_MivoMyCanvasUI();

    virtual bool Reload();
    virtual bool Unload();
    // Forwarded to the current page; false without one.
    virtual bool GetMatFileIds(std::vector<long>& ids);
    // The user chose a template (null: none); see the window's version.
    virtual void OnTemplateChosen(CQV_MivoFileEntry* pEntry) = 0;
    virtual void GetWindowClientRect(QV_RECT* pRect) = 0;

    CQV_MivoFileEntry* GetTemplate() const { return m_pTemplate; }
    CQV_MivoObjectCanvas* GetCanvasObject() const { return m_pCanvas.get(); }
    CQV_MivoMyCanvasViewUI* GetCurrentPage() const { return m_pCurPage; }

protected:
    CQV_MivoWorkspaceHost* m_pWorkspace;
    std::vector<CQV_MivoMyCanvasViewUI*> m_Pages;
    CQV_MivoMyCanvasViewUI* m_pCurPage = nullptr;
    CQV_MivoFileEntry* m_pTemplate = nullptr;  // the manager's
    std::unique_ptr<CQV_MivoObjectCanvas> m_pCanvas;
};

class CQV_MivoMyCanvasDialog : public CQV_MivoMyCanvasUI, public CQV_Dialog {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoMyCanvasWindowController";
    static constexpr int64_t kDialogNumber = 2222;
    static constexpr unsigned long kPageTitle = 1436;

    CQV_MivoMyCanvasDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoObjectCanvas* pObject);
    ~CQV_MivoMyCanvasDialog() override;

    // The template library the page shows; before the window loads.
    void SetManager(CQV_MivoMyLibraryManager_Canvas* pManager) { m_pManager = pManager; }
    bool OnInitDialog() override;
    int OnSize(int64_t width, int64_t height) override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    void GetWindowClientRect(QV_RECT* pRect) override { GetClientRect(pRect); }
    // Saves the controls, then makes the entry the current template: for a new mat
    // template the two lists take its mats and sizes, the preview its mat-canvas
    // object; the same template again only redraws the preview.
    void OnTemplateChosen(CQV_MivoFileEntry* pEntry) override;
    // The mat chosen in the first list: its content becomes the mat-canvas object and
    // the second list takes the sizes the mats database holds for it.
    void OnMatChosen();
    // The size chosen in the second list (the mat's own size when it has no named
    // sizes) becomes the settings' size, shown in the document's unit.
    void OnSizeChosen();
    // The mat and size chosen and the typed width and height, applied to the
    // mat-canvas object.
    const CQV_MivoCanvasSettings& GetSettings() const { return m_Settings; }

    CQV_MivoMyCanvasView_MyLibrary* GetPage() const { return m_pPage.get(); }
    CQV_MivoControlMyCanvasPreview& GetPreview() { return m_Preview; }
    CQV_ControlDropList& GetMatList() { return m_MatList; }
    CQV_ControlDropList& GetSizeList() { return m_SizeList; }
    CQV_ControlStaticText& GetName() { return m_Name; }
    CQV_ControlEditBox& GetWidthBox() { return m_Width; }
    CQV_ControlEditBox& GetHeightBox() { return m_Height; }

    // What the workspace provides: the document's mat size in inches, its display
    // unit (0 inches, 1 millimetres, 2 centimetres), the user's account name (empty
    // when logged out), the pattern import window over this one, and, on OK, the place
    // where the document takes the mat-canvas object (owned from then on; false when
    // there is no document).
    std::function<void(double* pWidth, double* pHeight)> m_DocumentMatSize;
    std::function<int()> m_DocumentUnits;
    std::function<std::string()> m_AccountUser;
    std::function<bool(CQV_Dialog* pParent)> m_ImportPatterns;
    std::function<bool(CQV_MivoObjectCanvas*)> m_ApplyCanvas;

private:
    // The typed width and height into the settings, applied to the mat-canvas object.
    void SaveData();
    void EnableSettings(bool enable);
    void ShowTemplateCanvas();
    void ApplySettings();
    // Inches per shown unit's worth: 1 for inches, 25.4 for millimetres, 2.54 for centimetres.
    double UnitFactor() const;

    CQV_MivoMyLibraryManager_Canvas* m_pManager = nullptr;  // the workspace's
    std::unique_ptr<CQV_MivoMyCanvasView_MyLibrary> m_pPage;
    CQV_ControlButton m_MenuButton;
    CQV_ControlStaticText m_Name;
    CQV_ControlDropList m_MatList, m_SizeList;
    CQV_ControlEditBox m_Width, m_Height;
    CQV_ControlButton m_Ok, m_Cancel;
    CQV_MivoControlMyCanvasPreview m_Preview;
    CQV_MivoCanvasSettings m_Settings;
    // The mat's own size in inches, before any settings were applied.
    double m_dOwnWidth = 0, m_dOwnHeight = 0;
};
