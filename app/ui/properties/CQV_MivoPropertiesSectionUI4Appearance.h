#pragma once
// The appearance section: fill type and colour, gradient or pattern, fill
// opacity; stroke type, colour or pen, opacity, width, cap, join, miter limit;
// and the line style. Every edit goes to the selected objects as one undo step
// and into the current appearance, so the next object drawn looks the same.
// With nothing selected it shows and edits the current appearance only.

#include <cstdint>

#include "app/ui/properties/CQV_MivoControlFillButton4.h"
#include "app/ui/properties/CQV_MivoEditLineStyleDialog.h"
#include "app/ui/properties/CQV_MivoPropertiesUI4.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlSlider.h"

class CQV_MivoObject;
class CQV_MivoSelection;
class CQV_MivoStrokeList;
class CQV_UndoAction_Mivo;

class CQV_MivoPropertiesSectionUI4Appearance : public CQV_MivoPropertiesSectionUI4 {
public:
    explicit CQV_MivoPropertiesSectionUI4Appearance(CQV_MivoPropertiesUI4* pOwner);
    ~CQV_MivoPropertiesSectionUI4Appearance() override;

    void UpdateControls() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;
    bool AttachSectionControls() override;
    bool InitSectionControls() override;

    virtual void OnEditBoxChanged(CQV_ControlEditBox* pBox);
    virtual void OpenPenColorDialog();
    virtual void OpenPatternChooser(CQV_UndoAction_Mivo* pAction, bool restore);
    virtual void OpenGradientEditor();
    virtual void RestoreFillAfterCancel();
    // The eyedropper: flags 2 shows the selection again; flags 1 takes the object's
    // fill (stroke) into the list, the swatch, the selection and the current
    // appearance, recording into the caller's action when one is given.
    virtual void PickFillFrom(CQV_MivoObject* pObject, uint64_t flags, CQV_UndoAction_Mivo* pAction);
    virtual void PickStrokeFrom(CQV_MivoObject* pObject, uint64_t flags, CQV_UndoAction_Mivo* pAction);
    virtual void FillLineStyleList();
    virtual void RefreshFill(const CQV_MivoSelectionSummary& selection);
    virtual void RefreshStroke(const CQV_MivoSelectionSummary& selection);
    virtual void OnFillTypeChosen();
    virtual void OnStrokeTypeChosen();
    virtual void OnLineStyleChosen();
    virtual void EditLineStyle();
    virtual void OnFillButton();
    virtual void OnStrokeButton();
    virtual void SetFillMixed(bool mixed);
    virtual void SetStrokeMixed(bool mixed);
    virtual void EnableControls(bool enable);

    void OnCapButton(int32_t cap);
    void OnJoinButton(int32_t join);
    void OnFillOpacity();
    void OnStrokeOpacity();
    void OnStrokeWidth();
    void OnStrokeMiter();

    // The gradient editor's OK: the gradient on every selected object, fitted to their
    // joint bounds, as one step; in the fill swatch and the current appearance.
    bool ApplyGradient(const CQV_MivoGradient& gradient);
    // The pen colour window's OK: the pen on every selected object as one step; the
    // stroke swatch shows it and the current appearance keeps a copy.
    bool ApplyPen(const CQV_MivoPen& pen);

    CQV_MivoControlFillButton4& GetFillButton() { return m_buttonFill; }
    CQV_MivoControlStrokeButton4& GetStrokeButton() { return m_buttonStroke; }
    CQV_MivoControlLineStylePreview& GetLineStylePreview() { return m_LineStylePreview; }
    // The workspace's line styles (the application's list), or null.
    static CQV_MivoStrokeList* GetStrokeList();

    // What the pattern chooser's cancel gives back.
    bool m_bRestoreWasMixed = false;
    int32_t m_nRestoreFillType = 0;
    bool m_bRestore = false;

    CQV_ControlDropList m_comboFill;
    CQV_ControlDropList m_comboStroke;
    CQV_MivoControlFillButton4 m_buttonFill;
    CQV_MivoControlStrokeButton4 m_buttonStroke;
    CQV_MivoControlColorPickerFill m_FillTypePicker;
    CQV_MivoControlColorPickerStroke m_StrokeTypePicker;
    CQV_ControlButtonSticky m_CapButt, m_CapRound, m_CapSquare, m_JoinMiter, m_JoinRound, m_JoinBevel;
    CQV_ControlEditBox m_editStrokeMiter;
    CQV_ControlEditBox m_editStrokeWidth;
    CQV_ControlSlider m_sliderFillOpacity;
    CQV_ControlEditBox m_editFillOpacity;
    CQV_ControlSlider m_sliderStrokeOpacity;
    CQV_ControlEditBox m_editStrokeOpacity;
    CQV_ControlButton m_buttonLineStyle;
    CQV_MivoControlLineStylePreview m_LineStylePreview;
    CQV_ControlDropList m_comboLineStyle;

private:
    // The frame of every edit: the record, the edit, one undo step when any selected
    // object changed (then the mat redraws), else none. An open action is used as given.
    template <typename Edit>
    bool RunAppearanceEdit(unsigned long title, Edit&& edit);
    bool FinishAppearanceEdit(CQV_UndoAction_Mivo* action, const std::string& before);
    void ApplyOpacity(CQV_ControlSlider& slider, CQV_ControlEditBox& box, bool fill);
    // A width or miter limit typed: stored in the current value, then given to the selection.
    void ApplyStrokeNumber(CQV_ControlEditBox& box, double& current, void (CQV_MivoSelection::*setter)(double));
    void CheckCap(int32_t cap);
    void CheckJoin(int32_t join);
    void ShowOpacity(CQV_ControlSlider& slider, CQV_ControlEditBox& box, double alpha);
    void ShowFillOf(const CQV_MivoSelectionSummary& selection, int32_t type, bool storeColour);
    void OnFillCommand() { OnFillTypeChosen(); }
    void OnStrokeCommand() { OnStrokeTypeChosen(); }
    void OnCapCommand(uint64_t code);
    void OnJoinCommand(uint64_t code);
    void OnBoxChanged(CQV_ControlEditBox* pBox) { OnEditBoxChanged(pBox); }
    // Tells the user that an editor is not part of this version yet.
    void ShowUnavailable(unsigned long textId);
};
