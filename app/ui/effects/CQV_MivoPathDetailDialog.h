#pragma once
// The path details window: every move, line and curve command of the selected objects'
// paths, one row each in inches, beside a preview that draws the objects and the
// command of the chosen row in red. It only shows; nothing is changed.

#include <cstdint>
#include <vector>

#include "app/ui/effects/CQV_MivoControlObjectPathPreview.h"
#include "toolkit/ui/CQV_ControlAnchorList.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlClickableListView.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoObject;
class CQV_MivoPathCommand;
class CQV_MivoSubPath;

// The rows of the window, which tell it of a chosen row.
using CQV_MivoPathDetailListView = CQV_ControlClickableListView;

class CQV_MivoPathDetailDialog : public CQV_Dialog {
public:
    static constexpr const char* kController = "CQVNS_MivoPathDetailsWindowController";
    static constexpr int64_t kDialogNumber = 2935;

    // The objects are the caller's and must outlive the window.
    explicit CQV_MivoPathDetailDialog(const std::vector<CQV_MivoObject*>* pObjects);
    ~CQV_MivoPathDetailDialog() override;

    virtual void UpdateControls();
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    // The layout follows a larger window and never shrinks below the opening size.
    int OnSize(int64_t width, int64_t height) override;

    void FillList();
    void AddObject(CQV_MivoObject* pObject);
    void AddSubPath(CQV_MivoSubPath* pSubPath);
    void OnRowSelected();

    CQV_ControlButton m_buttonClose;
    CQV_MivoControlObjectPathPreview m_controlPreview;
    CQV_MivoPathDetailListView m_lvSegments;
    CQV_ControlStaticText m_staticInfo;
    CQV_ControlAnchorList m_Anchors;
    int64_t m_rcInitial[4] = {0, 0, 0, 0};  // left, top, right, bottom
    std::vector<CQV_MivoPathCommand*> m_vCommands;  // owned, row n shows command n
    const std::vector<CQV_MivoObject*>* m_pObjects;
    int64_t m_nRows = 0;
    int64_t m_nCoordMode = 1;  // inches

private:
    void ClearCommands();
};
