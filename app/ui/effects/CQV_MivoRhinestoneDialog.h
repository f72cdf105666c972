#pragma once
// The rhinestone dialog: edits one rhinestone settings record for the selected
// objects (stone size picked from the standard SS and PP table, spacing, fill,
// automatic spacing adjustment, the stone shape), previews the stones on the mat with
// their count, and applies them as one undo step. The stones themselves are placed by
// the document model when an object's rhinestone settings are set.

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/document/CQV_MivoEffectSettings.h"
#include "app/ui/effects/CQV_MivoControlSwatchRows.h"
#include "app/ui/host/CQV_MivoWorkspaceWindow.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBoxMeasure.h"
#include "toolkit/ui/CQV_ControlListView.h"
#include "toolkit/ui/CQV_ControlScrollView.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/QV_MeasureUnit.h"

class CQV_MivoObject;
class CQV_MivoRhinestoneDialog;
class CQV_MivoRhinestoneStone;
class CQV_UndoAction_Mivo;

// One row of the stone size table: the size value (mm, the upper bound of the row's
// range) and its four texts.
struct QV_STONE_SIZE {
    double size = 0.0;
    CQV_String ssName;
    CQV_String ppName;
    CQV_String mmText;
    CQV_String inchText;
};

// The scroll view around the stones; it only keeps the workspace.
class CQV_MivoControlRhinestoneStonesScrollView : public CQV_ControlScrollView {
public:
    explicit CQV_MivoControlRhinestoneStonesScrollView(CQV_MivoWorkspaceHost* pWorkspace) : m_pWorkspace(pWorkspace) {}
    bool Init() { return true; }
    CQV_MivoWorkspaceHost* m_pWorkspace;
};

// The stone shapes of the loaded stone sets as rows (picture and name), the default
// set first; a click chooses one.
class CQV_MivoControlRhinestoneStones : public CQV_MivoControlSwatchRows {
public:
    static constexpr int64_t kRowHeight = 40, kPictureSize = 32;

    CQV_MivoControlRhinestoneStones(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoRhinestoneDialog* pDialog)
        : CQV_MivoControlSwatchRows(kRowHeight), m_pWorkspace(pWorkspace), m_pDialog(pDialog)
    {
    }
    void AttachToScrollView(CQV_MivoControlRhinestoneStonesScrollView* pScrollView, CQV_MivoRhinestoneDialog* pDialog);
    // Reads the loaded stones again and fits the rows to the scroll view.
    void RefreshAndLayout();
    // Chooses a stone (null: none); false when it is not one of the rows.
    bool SelectStone(CQV_MivoRhinestoneStone* pStone, bool redraw);
    const std::vector<CQV_MivoRhinestoneStone*>& GetStones() const { return m_Stones; }

    int64_t GetRowCount() const override { return int64_t(m_Stones.size()); }
    void OnMouseDown(int64_t x, int64_t y, uint64_t flags) override;
    void DrawView(cairo_t* pContext, int64_t width, int64_t height) override;

    CQV_MivoRhinestoneStone* m_pChosenStone = nullptr;

private:
    [[maybe_unused]] CQV_MivoWorkspaceHost* m_pWorkspace;
    CQV_MivoRhinestoneDialog* m_pDialog;
    CQV_MivoControlRhinestoneStonesScrollView* m_pScrollView = nullptr;
    std::vector<CQV_MivoRhinestoneStone*> m_Stones;  // not owned
};

class CQV_MivoRhinestoneDialog : public CQV_MivoSelectionWindow {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoRhinestoneWindowController";
    static constexpr int64_t kDialogNumber = 2137;
    // The size and spacing limits of the boxes' arrows, in millimetres.
    static constexpr double kMinLength = 0.001, kMaxLength = 99.0;

    CQV_MivoRhinestoneDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection);
    ~CQV_MivoRhinestoneDialog() override;

    bool AttachControls() override;
    bool InitControls() override;
    void UpdateControls(int64_t, int64_t) override;
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;
    bool OnClose() override;

    virtual int64_t GetSelectedSizeRow();
    virtual void SelectSizeRow(int64_t row);
    virtual CQV_MivoControlRhinestoneStones* GetStonesControl() { return &m_controlStones; }
    virtual void OnSizeSelected();
    // The first row whose size is at least the given one, else row 0.
    virtual int64_t FindSizeRow(double size) const;
    virtual bool Apply();
    virtual void Preview();
    virtual bool IsSizeValid(double size) const;
    virtual bool IsSpacingValid(double spacing) const;
    virtual void SetUnits(int32_t unit);
    virtual void OnAutoAdjustCheck();

    void FillSizeList();
    void AddSizeRow(int64_t index, const QV_STONE_SIZE& record);
    void ShowSettings(const CQV_MivoRhinestoneSettings& settings);
    // The boxes read into a record; false (with the reason shown) when a length does
    // not read or is refused, or no stone is loaded.
    bool ReadSettings(CQV_MivoRhinestoneSettings& out);
    // Ends the dialog: 'ok  ' keeps what was applied as one undo step (none when
    // nothing changed), any other code puts every object back.
    void Close(uint64_t code);

    const std::vector<QV_STONE_SIZE>& GetSizeRows() const { return m_SizeRows; }
    int64_t GetStoneCount() const { return m_nStoneCount; }

    std::vector<QV_STONE_SIZE> m_SizeRows;
    CQV_ControlListView m_lvSizes;
    CQV_ControlEditBoxMeasure m_editStoneSize;
    CQV_ControlEditBoxMeasure m_editStoneSpacing;
    CQV_ControlCheckBox m_checkFillShape;
    CQV_ControlCheckBox m_checkAutoAdjustSpacing;
    CQV_ControlDropList m_comboAutoAdjustSpacing;
    CQV_ControlStaticText m_staticAutoAdjustSpacingThreshold;
    CQV_ControlEditBox m_editAutoAdjustSpacingThreshold;
    CQV_ControlStaticText m_staticStoneCountLabel;
    CQV_ControlStaticText m_staticStoneCount;
    CQV_MivoControlRhinestoneStonesScrollView m_controlStonesScrollView;
    CQV_MivoControlRhinestoneStones m_controlStones;
    CQV_ControlButton m_buttonPreview;
    CQV_ControlButton m_buttonOk;
    CQV_ControlButton m_buttonCancel;
    CQV_UndoAction_Mivo* m_pUndoAction = nullptr;  // owned until Close
    double m_dUnitFactor = qv_measure_unit::kMmPerInch;

private:
    void OnSizeListEvent(CQV_ControlListView* pList);
    // Whether any object's rhinestone settings differ from when the dialog opened.
    bool ChangedSinceOpening() const;
    void ShowLength(CQV_ControlEditBoxMeasure& box, double mm);
    bool ReadLength(CQV_ControlEditBoxMeasure& box, double& mm);

    // The leaves of the selection and their rhinestone settings when the dialog opened.
    std::vector<std::pair<CQV_MivoObject*, std::unique_ptr<CQV_MivoRhinestoneSettings>>> m_Before;
    int64_t m_nStoneCount = -1;
    bool m_bClosed = false;
};
