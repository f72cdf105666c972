#pragma once
// The lattice dialog: width, gap, angle and rotation of the bars with their boxes and
// sliders, the directions, the inverse switch and a live preview of the bare pattern.
// Preview applies the settings to the selected objects at once; everything done while
// the dialog is open is one undo action, handed to the document on OK when the
// selection's lattices changed and undone on Cancel or the close box.

#include <cstdint>
#include <optional>
#include <vector>

#include "app/document/CQV_MivoEffectSettings.h"
#include "app/ui/effects/CQV_MivoControlLatticePreview.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlEditBoxMeasure.h"
#include "toolkit/ui/CQV_ControlSlider.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoObject;
class CQV_MivoObjectShape;
class CQV_MivoSelection;
class CQV_MivoWorkspaceHost;
class CQV_UndoAction_Mivo;

// Text ids of the line list: both directions, horizontal only, vertical only.
enum : unsigned long {
    QV_LATTICE_TEXT_BOTH = 1370,
    QV_LATTICE_TEXT_HORIZONTAL = 1371,
    QV_LATTICE_TEXT_VERTICAL = 1372,
};

// The dialog number the lattice window is run with.
enum : int64_t { QV_LATTICE_DIALOG_NUMBER = 2139 };

class CQV_MivoLatticeDialog : public CQV_Dialog {
public:
    CQV_MivoLatticeDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection);
    ~CQV_MivoLatticeDialog() override;

    bool AttachControls() override;
    bool InitControls() override;
    void UpdateControls(int64_t, int64_t) override { UpdateControls(); }
    virtual void UpdateControls();
    // Always true: a box that does not parse keeps its setting.
    virtual bool ReadControls();
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;
    // The close box cancels.
    bool OnClose() override;

    virtual void Close(int64_t code);
    virtual CQV_MivoControlLatticePreview* GetPreviewControl() { return &m_controlPreview; }
    // Change events of the boxes (their steppers fire them).
    virtual void OnWidthChanged(CQV_ControlEditBox*) { OnWidthEdited(); }
    virtual void OnGapChanged(CQV_ControlEditBox*) { OnGapEdited(); }
    virtual void OnAngleChanged(CQV_ControlEditBox*) { OnAngleEdited(); }
    virtual void OnRotationChanged(CQV_ControlEditBox*) { OnRotationEdited(); }
    virtual CQV_ControlDropList* GetLineTypesList() { return &m_comboLineTypes; }
    virtual CQV_ControlButton* GetPreviewButton() { return &m_buttonPreview; }
    virtual CQV_ControlSlider* GetWidthSlider() { return &m_sliderWidth; }
    virtual CQV_ControlSlider* GetGapSlider() { return &m_sliderGap; }
    virtual CQV_ControlSlider* GetAngleSlider() { return &m_sliderAngle; }
    virtual CQV_ControlSlider* GetRotationSlider() { return &m_sliderRotate; }
    virtual CQV_ControlEditBoxMeasure* GetWidthBox() { return &m_editWidth; }
    virtual CQV_ControlEditBoxMeasure* GetGapBox() { return &m_editGap; }
    virtual CQV_ControlEditBox* GetAngleBox() { return &m_editAngle; }
    virtual CQV_ControlEditBox* GetRotationBox() { return &m_editRotate; }
    virtual CQV_ControlCheckBox* GetInverseCheck() { return &m_checkInverse; }
    // A new pattern over the preview control (with rebuild, at the control's size now).
    virtual void UpdatePreview(bool rebuild);
    virtual void ClearPreviewObjects();
    virtual void OnWidthEdited();
    virtual void OnGapEdited();
    virtual void OnAngleEdited();
    virtual void OnRotationEdited();
    virtual void OnWidthSlider();
    virtual void OnGapSlider();
    virtual void OnAngleSlider();
    virtual void OnRotationSlider();
    virtual void SetWidth(double inches);
    virtual void SetGap(double inches);
    virtual void SetAngle(double degrees);
    virtual void SetRotation(double degrees);
    // Reads the controls and gives every selected object the settings; false when the
    // user cancelled the writing of the page's copy for Undo (nothing changed).
    virtual bool Apply();
    virtual void Preview();
    // Writes the undo step's copy of the page as it is, once: before it first changes.
    // False when the user cancelled the copy's writing: the page must stay as it is.
    bool TakePageSnapshot();
    virtual void OnInvertCheck();
    virtual void OnLineModeChanged();
    // 0 inches, 1 millimetres, 2 centimetres.
    void SetUnits(int32_t unit);

    const QV_LATTICE_SETTINGS& GetSettings() const { return m_Settings; }
    double GetUnitFactor() const { return m_fUnitFactor; }
    const std::vector<CQV_MivoObject*>& GetPreviewObjects() const { return m_PreviewObjects; }

    CQV_ControlButton m_buttonPreview;          // 'bPrv'
    CQV_ControlEditBoxMeasure m_editWidth;      // 'eSzw'
    CQV_ControlEditBoxMeasure m_editGap;        // 'eGap'
    CQV_ControlEditBox m_editAngle;             // 'eAng'
    CQV_ControlEditBox m_editRotate;            // 'eRot'
    CQV_ControlSlider m_sliderWidth;            // 'lSzw'
    CQV_ControlSlider m_sliderGap;              // 'lGap'
    CQV_ControlSlider m_sliderAngle;            // 'lAng'
    CQV_ControlSlider m_sliderRotate;           // 'lRot'
    CQV_ControlDropList m_comboLineTypes;       // 'mLin'
    CQV_ControlCheckBox m_checkInverse;         // 'cInv'
    CQV_ControlStaticText m_staticWidthUnit;    // 'sSzw'
    CQV_ControlStaticText m_staticGapUnit;      // 'sGap'
    CQV_MivoControlLatticePreview m_controlPreview;  // 'uPrv'
    CQV_MivoSelection* m_pSelection = nullptr;    // not owned
    CQV_MivoWorkspaceHost* m_pWorkspace = nullptr;  // not owned

private:
    using LatticeState = std::vector<std::optional<QV_LATTICE_SETTINGS>>;
    LatticeState SelectionLattices() const;
    void ShowLength(CQV_ControlEditBoxMeasure& box, CQV_ControlSlider& slider, double inches);
    using Setter = void (CQV_MivoLatticeDialog::*)(double);
    void OnLengthEdited(CQV_ControlEditBoxMeasure& box, CQV_ControlSlider& slider, Setter set);
    void OnLengthSlider(CQV_ControlEditBoxMeasure& box, CQV_ControlSlider& slider, Setter set);
    void OnTurnEdited(CQV_ControlEditBox& box, CQV_ControlSlider& slider, Setter set);
    void OnTurnSlider(CQV_ControlEditBox& box, CQV_ControlSlider& slider, Setter set);

    QV_LATTICE_SETTINGS m_Settings;
    CQV_MivoObjectShape* m_pPreviewFrame = nullptr;  // owned
    double m_fUnitFactor = 1.0;
    std::vector<CQV_MivoObject*> m_PreviewObjects;   // owned
    CQV_UndoAction_Mivo* m_pUndoAction = nullptr;    // owned until handed over
    LatticeState m_InitialLattices;
    // Set while the dialog puts values into its controls: the sliders report those
    // changes as commands, which must not be read back as the user's.
    bool m_bShowing = false;
    bool m_bClosed = false;
    bool m_bSnapshotTaken = false;  // the step holds the page before the first change
};
