#pragma once
// The extrusion: every selected object is swept towards a vanishing point (or along a
// direction) into its side faces, the faces and the object are painted into a bitmap,
// and the bitmap is traced back into one outline, which the dialog shows beneath the
// page's objects and on OK puts behind the selection.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "app/ui/effects/CQV_MivoFxDialog.h"
#include "toolkit/core/CQV_Color.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlColorButton.h"
#include "toolkit/ui/CQV_ControlEditBoxMeasure.h"

class CQV_MivoObject;
class CQV_MivoPage;

// Lengths in inches; z is a plain number.
struct QV_EXTRUDE_SETTINGS {
    double x = 1.0;
    double y = 1.0;
    double z = 1.0;
    double bounds[4] = {0, 0, 0, 0};  // left, top, right, bottom of the selection
    double depth = 0.5;
    bool bUsePerspective = false;
    bool bRemoveForeground = false;
    bool bOutlineOnly = false;
    CQV_Color color{0.5, 0.5, 0.5};
};
using EXTRUDE_SETTINGS = QV_EXTRUDE_SETTINGS;

// Text ids of the reasons an extrusion was not made.
enum : unsigned long {
    QV_FX_TEXT_EXTRUDE_TITLE = 4062,
    QV_FX_TEXT_EXTRUDE_TOO_LARGE = 21980,
    QV_FX_TEXT_EXTRUDE_NO_FOLDER = 21981,
    QV_FX_TEXT_EXTRUDE_STATUS = 21982,
};

class CQV_MivoFxExtrudeMaker {
public:
    CQV_MivoFxExtrudeMaker() = default;
    virtual ~CQV_MivoFxExtrudeMaker();
    CQV_MivoFxExtrudeMaker(const CQV_MivoFxExtrudeMaker&) = delete;
    CQV_MivoFxExtrudeMaker& operator=(const CQV_MivoFxExtrudeMaker&) = delete;

    // One new object (the caller's) covering the objects and their extrusions, or null.
    CQV_MivoObject* Make(const std::vector<CQV_MivoObject*>& objects, const QV_EXTRUDE_SETTINGS& settings);
    CQV_MivoObject* Build(const std::vector<CQV_MivoObject*>& objects, const QV_EXTRUDE_SETTINGS& settings)
    {
        return Make(objects, settings);
    }
    // Extrudes one object (each child of a group); each traced outline is appended.
    bool MakeOne(CQV_MivoObject* pObject, const QV_EXTRUDE_SETTINGS& settings, std::vector<CQV_MivoObject*>& results);

    // Text id of why the last Make left an object out (0: none did).
    unsigned long GetRefusal() const { return m_nRefusal; }
    // A flag that, once set, ends Make before the next object or step (null: none).
    void SetCancelFlag(const std::atomic<bool>* pCancelled) { m_pCancelled = pCancelled; }
    bool IsCancelled() const { return m_pCancelled && m_pCancelled->load(); }

    // The largest bitmap a sweep is painted into: the picture readers' limit.
    static constexpr uint64_t kMaxPixels = uint64_t(1) << 28;

private:
    unsigned long m_nRefusal = 0;
    const std::atomic<bool>* m_pCancelled = nullptr;
    // The folder of this run's pictures, made inside the user's temporary folder
    // and removed when Make ends.
    std::string m_RunFolder;
};

class CQV_MivoFxExtrudeDialog : public CQV_MivoFxDialog {
public:
    CQV_MivoFxExtrudeDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoPage* pPage);

    using CQV_MivoFxDialog::OnEditEnd;
    bool AttachControls() override;
    bool InitControls() override;
    void LoadFromSettings() override;
    int OnEditEnd(CQV_Control* pControl) override;
    void OnEditChanged(CQV_ControlEditBox* pBox) override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    void OnUnitsChanged(int64_t suffix) override;
    void SetUnits(int32_t units) override;
    bool OnOK() override;
    void OnPreview() override { UpdatePreview(); }
    void UpdatePreview() override;
    void EndWithResult(int64_t code) override;
    bool OnClose() override;

    // The boxes into the settings (shown again with refresh); false when one is empty.
    bool ReadValues(bool refresh);

    CQV_MivoPage* m_pPage = nullptr;  // not owned
    QV_EXTRUDE_SETTINGS m_Settings;
    bool m_bAutoPreview = true;
    // Set when the window ends: a build the progress window's event loop outlived
    // shows nothing after that.
    bool m_bEnded = false;
    // Set while OK builds the body: no preview comes back meanwhile.
    bool m_bCommitting = false;
    // Whether a body is being built (the progress window's event loop may run meanwhile).
    bool IsBuilding() const { return m_nBuilding > 0; }
    CQV_ControlEditBoxMeasure m_editXOffset, m_editYOffset, m_editDepth;
    CQV_ControlEditBox m_editZOffset;
    CQV_ControlCheckBox m_checkUsePerspective, m_checkPreview, m_checkRemoveForeground, m_checkOutlineOnly;
    CQV_ControlColorButton m_buttonColor;
    CQV_ControlButton m_buttonPreview;

private:
    int m_nBuilding = 0;
    unsigned long m_nLastRefusal = 0;  // of the last build, 0 when none
    bool m_bLastCancelled = false;     // the last build was cancelled in the progress window
    CQV_MivoObject* BuildBody();
};
