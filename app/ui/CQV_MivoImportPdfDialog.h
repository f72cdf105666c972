#pragma once
// The page chooser shown before a PDF file of two or more pages is imported:
// page buttons, a page box and a preview of the chosen page.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app/ui/effects/CQV_MivoControlObjectPreview.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoObject;
class CQV_MivoWorkspaceHost;

class CQV_MivoImportPdfDialog : public CQV_Dialog {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoImportPDFWindowController";

    CQV_MivoImportPdfDialog(CQV_MivoWorkspaceHost* pWorkspace, const CQV_Path& path, int64_t nPageCount);
    ~CQV_MivoImportPdfDialog() override;

    virtual bool AttachControls() override;
    virtual bool SetupControls();
    virtual void InitValues();
    virtual bool ReadPageNumber();
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;
    // Imports the chosen page into the workspace; false (the dialog stays open)
    // when the page does not import.
    virtual bool OnOK();

    CQV_ControlButton m_ButtonFirst;
    CQV_ControlButton m_ButtonPrevious;
    CQV_ControlButton m_ButtonNext;
    CQV_ControlButton m_ButtonLast;
    CQV_ControlEditBox m_EditPage;
    CQV_ControlStaticText m_StaticPage;
    CQV_MivoControlObjectPreview m_Preview;
    CQV_ControlCheckBox m_CheckPreview;
    bool m_bPreview = true;
    CQV_MivoWorkspaceHost* m_pWorkspace = nullptr;
    CQV_Path m_Path;
    int64_t m_nPageCount = 0;
    int64_t m_nPage = 1;
    std::map<int64_t, std::unique_ptr<CQV_MivoObject>> m_Previews;
    // The vector the preview was last given; the preview keeps a pointer to it.
    std::vector<CQV_MivoObject*> m_PreviewObjects;

private:
    // Shows the page in the box; a changed page becomes current and is previewed.
    void GoToPage(int64_t nPage);
    CQV_MivoObject* GetPagePreview();
    void UpdatePreview();
};
