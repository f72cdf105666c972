#pragma once
// The two duplicate windows: copies of the selection in rows and columns, or turned
// step by step about a centre. While the values are edited the copies are shown over
// the mat; OK replaces the selected objects by the copies in one undo step. The first
// copy of each layout lies where its source lies, so the counts typed are the number
// of objects in the result.

#include <cstdint>
#include <vector>

#include "app/ui/host/CQV_MivoWorkspaceWindow.h"
#include "toolkit/core/CQV_Point.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlEditBoxMeasure.h"

class CQV_MivoObject;
class CQV_MivoPage;
class CQV_MivoWorkspaceHost;
class CQV_UndoAction_Mivo;

// Lengths in inches.
struct QV_DUPLICATE_SETTINGS {
    int64_t nRows = 1;
    int64_t nColumns = 1;
    double fHSpacing = 0.2;  // gap between the bounds of neighbouring columns
    double fVSpacing = 0.2;  // gap between neighbouring rows
    bool bGroup = false;     // all copies in one new group
};

struct QV_ROTATED_DUPLICATE_SETTINGS {
    int64_t nCopies = 1;        // the one at angle 0 included
    double fAngleStep = 10.0;   // degrees
    int32_t nRotateMode = 0;    // 0 spread over the full turn, 1 by the angle step
    int32_t nDirection = 0;     // 0 the step negated, 1 as it stands
    int32_t nHCentreMode = 1;   // 0 left, 1 middle, 2 right of the bounds
    int32_t nVCentreMode = 1;   // 0 top, 1 middle, 2 bottom
    double fHCentreOffset = 0;  // inches
    double fVCentreOffset = 0;
    bool bGroup = false;

    // Mode 0 also makes the step 360 / copies.
    void SetRotateMode(int32_t mode);
};

// Counts the boxes and steppers take.
enum : int64_t { QV_DUPLICATE_MIN_COUNT = 1, QV_DUPLICATE_MAX_COUNT = 1000 };

// Smallest x and y, largest x + width and y + height of the objects (inches); false
// for an empty list.
bool Mivo_GetObjectsExtent(const std::vector<CQV_MivoObject*>& objects, CQV_Rect<double>& rect);
// Why the settings are refused, in words; null when they are taken: every count from
// QV_DUPLICATE_MIN_COUNT to QV_DUPLICATE_MAX_COUNT (the boxes' range), every length and
// angle a number.
const char* Mivo_DuplicateRefusal(const QV_DUPLICATE_SETTINGS& settings);
const char* Mivo_DuplicateRefusal(const QV_ROTATED_DUPLICATE_SETTINGS& settings);
// Append the new objects (or the one new group) to out; the caller owns them. False
// for an empty list and for settings Mivo_DuplicateRefusal refuses (nothing is made).
bool Mivo_DuplicateGrid(const std::vector<CQV_MivoObject*>& objects, std::vector<CQV_MivoObject*>& out,
                        const QV_DUPLICATE_SETTINGS& settings);
bool Mivo_DuplicateRotated(const std::vector<CQV_MivoObject*>& objects, std::vector<CQV_MivoObject*>& out,
                           const QV_ROTATED_DUPLICATE_SETTINGS& settings);

// What both windows share: the page, the undo action of the copies, the unit factor
// of the measure boxes, the preview on the mat and the OK and Cancel protocol.
class CQV_MivoDuplicateDialogBase : public CQV_MivoPageWindow {
public:
    CQV_MivoDuplicateDialogBase(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoPage* pPage);
    ~CQV_MivoDuplicateDialogBase() override;

    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;
    bool OnClose() override;
    virtual bool OnEditEnd(CQV_Control* pControl);
    virtual void UpdateControls();
    virtual void SetUnits(int32_t units);
    virtual bool ReadValues(bool refresh) = 0;
    // The layout function on the settings; false when nothing was built.
    virtual bool Build(const std::vector<CQV_MivoObject*>& objects, std::vector<CQV_MivoObject*>& out) = 0;
    virtual void Preview();
    virtual void Apply();
    virtual void Close(int64_t code);

    CQV_UndoAction_Mivo* GetUndoAction() const { return m_pUndoAction; }

    CQV_UndoAction_Mivo* m_pUndoAction = nullptr;  // owned until handed over
    double m_dUnitFactor = 1.0;
    int m_nOverlayKind = 0;
    bool m_bEnded = false;  // closed: no more previews
    CQV_ControlCheckBox m_checkGroup;

protected:
    void ClearOverlays();
    std::vector<CQV_MivoObject*> SelectedObjects() const;
    void SetupCount(CQV_ControlEditBox& box);
    void SetupMeasure(CQV_ControlEditBoxMeasure& box);
    void ShowLength(CQV_ControlEditBoxMeasure& box, double inches);
    // An emptied box counts as 1 in the shown unit.
    double ReadLength(CQV_ControlEditBoxMeasure& box);
    // Below 1, above the stepper's 1000 or not a number: the count message, false, and the
    // box shows *pCount again (the caller passes the count in force).
    bool ReadCount(CQV_ControlEditBox& box, unsigned long messageId, int64_t* pCount);
    void OnBoxChanged(CQV_ControlEditBox* pBox);
    virtual std::vector<CQV_ControlEditBoxMeasure*> MeasureBoxes() = 0;
    virtual bool IsOwnBox(CQV_Control* pControl) const = 0;
};

class CQV_MivoDuplicateDialog : public CQV_MivoDuplicateDialogBase {
public:
    CQV_MivoDuplicateDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoPage* pPage);

    bool AttachControls() override;
    bool InitControls() override;
    void UpdateControls() override;
    bool ReadValues(bool refresh) override;
    bool Build(const std::vector<CQV_MivoObject*>& objects, std::vector<CQV_MivoObject*>& out) override;

    CQV_ControlEditBox m_editColumns;
    CQV_ControlEditBox m_editRows;
    CQV_ControlEditBoxMeasure m_editHSpacing;
    CQV_ControlEditBoxMeasure m_editVSpacing;
    QV_DUPLICATE_SETTINGS m_Settings;

protected:
    std::vector<CQV_ControlEditBoxMeasure*> MeasureBoxes() override { return {&m_editHSpacing, &m_editVSpacing}; }
    bool IsOwnBox(CQV_Control* pControl) const override;
};

class CQV_MivoRotatedDuplicateDialog : public CQV_MivoDuplicateDialogBase {
public:
    CQV_MivoRotatedDuplicateDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoPage* pPage);

    bool AttachControls() override;
    bool InitControls() override;
    void UpdateControls() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    bool ReadValues(bool refresh) override;
    bool Build(const std::vector<CQV_MivoObject*>& objects, std::vector<CQV_MivoObject*>& out) override;

    CQV_ControlEditBox m_editTotalCopies;
    CQV_ControlDropList m_comboDirection;
    CQV_ControlDropList m_comboRotate;
    CQV_ControlEditBox m_editRotate;
    CQV_ControlEditBoxMeasure m_editRotateHOffset;
    CQV_ControlEditBoxMeasure m_editRotateVOffset;
    QV_ROTATED_DUPLICATE_SETTINGS m_Settings;

protected:
    std::vector<CQV_ControlEditBoxMeasure*> MeasureBoxes() override
    {
        return {&m_editRotateHOffset, &m_editRotateVOffset};
    }
    bool IsOwnBox(CQV_Control* pControl) const override;
};
