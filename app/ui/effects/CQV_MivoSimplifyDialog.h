#pragma once
// Refits the paths of the selected objects with fewer nodes. The window shows the
// selection (left) and simplified copies of it (right) with their node counts; OK
// simplifies the selected objects themselves as one undo step.

#include <cstdint>
#include <vector>

#include "app/operations/CQV_MivoObjectUtilsSimplify.h"
#include "app/ui/effects/CQV_MivoControlObjectPreview.h"
#include "app/ui/host/CQV_MivoWorkspaceWindow.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlStaticText.h"

class CQV_MivoObject;
class CQV_MivoWorkspaceHost;

// The threshold box's range; the simplifier's tolerance is threshold / 100.
enum : int64_t { QV_SIMPLIFY_MAX_THRESHOLD = 100 };

class CQV_MivoSimplifyDialog : public CQV_MivoWorkspaceWindow {
public:
    // pSelected: the page's selected objects, not owned; null is an empty selection.
    CQV_MivoSimplifyDialog(CQV_MivoWorkspaceHost* pWorkspace, const std::vector<CQV_MivoObject*>* pSelected);
    ~CQV_MivoSimplifyDialog() override;

    bool AttachControls() override;
    bool InitControls() override;
    virtual void LoadFromSettings();
    virtual bool SaveToSettings();
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnSize(int64_t width, int64_t height) override;

    // Ends the modal run (the base's EndDialog).
    bool EndDialog(int64_t code);
    virtual CQV_MivoControlObjectPreview* GetInputPreview() { return &m_controlInputPreview; }
    virtual CQV_MivoControlObjectPreview* GetOutputPreview() { return &m_controlOutputPreview; }
    virtual void MakeWorkingCopies();
    virtual void ClearWorkingCopies();
    // The anchors of every path under the objects.
    virtual int64_t CountNodes(const std::vector<CQV_MivoObject*>& objects) const;
    virtual void OnShowNodes();
    virtual bool ApplyToSelection();
    virtual void RebuildOutput();

    double GetTolerance() const { return double(m_nThreshold) / 100.0; }
    const std::vector<CQV_MivoObject*>& GetSelected() const { return m_Selected; }
    const std::vector<CQV_MivoObject*>& GetWorkingCopies() const { return m_WorkingCopies; }

    int64_t m_nThreshold = 10;
    bool m_bShowNodes = false;
    CQV_ControlEditBox m_editThreshold;          // 'eSth'
    CQV_ControlCheckBox m_checkShowNodes;        // 'cSnd'
    CQV_ControlStaticText m_staticInputNodes;    // 'sSin'
    CQV_ControlStaticText m_staticOutputNodes;   // 'sSon'
    CQV_MivoControlObjectPreview m_controlInputPreview;   // 'uSin'
    CQV_MivoControlObjectPreview m_controlOutputPreview;  // 'uSon'
    CQV_ControlButton m_buttonOk;                // 'ok  '
    CQV_ControlButton m_buttonCancel;            // 'not!'
    CQV_ControlButton m_buttonPreview;           // 'bSpr'

private:
    void RedrawPreviews();
    long PreviewFlags() const { return m_bShowNodes ? 3 : 2; }

    std::vector<CQV_MivoObject*> m_Selected;       // not owned
    std::vector<CQV_MivoObject*> m_WorkingCopies;  // owned
    QV_PATH_SIMPLIFIER m_Simplifier;
};
