#pragma once
// Makes the selected objects symmetric about a vertical or horizontal axis. The
// input preview shows the selection with the axis, which the user places by typing
// or dragging, and a shade over the side that will be replaced; the output preview
// shows the result on copies. OK builds it on the page in one undo step (a page
// snapshot); Cancel leaves the page untouched.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/ui/effects/CQV_MivoControlObjectPreviewScrollable.h"
#include "app/ui/host/CQV_MivoWorkspaceWindow.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBoxMeasure.h"
#include "toolkit/ui/CQV_ControlScrollView.h"

class CQV_MivoObject;
class CQV_MivoObjectShape;
class CQV_MivoSelection;
class CQV_MivoSymmetricalMirrorDialog;
class CQV_UndoAction_Mivo;

struct QV_SYMMETRICAL_MIRROR_SETTINGS {
    int32_t nDirection = 0;  // 0 left to right, 1 right to left, 2 top to bottom, 3 bottom to top
    bool bCentreLine = false;
    CQV_UndoAction_Mivo* pUndoAction = nullptr;  // not owned
};

// The input preview: the objects, the shade over the side the direction replaces,
// and the axis dragged with the mouse.
class CQV_MivoControlSymmetricalMirrorObjectPreviewScrollable : public CQV_MivoControlObjectPreviewScrollable {
public:
    enum { kDragIdle = 0, kDragPressed = 1, kDragDragging = 2 };
    // Moves within this many pixels of the press do not move the axis.
    static constexpr int64_t kDragSlop = 2;

    explicit CQV_MivoControlSymmetricalMirrorObjectPreviewScrollable(CQV_MivoSymmetricalMirrorDialog* pDialog);
    ~CQV_MivoControlSymmetricalMirrorObjectPreviewScrollable() override;

    void SetObjects(const std::vector<CQV_MivoObject*>* pObjects, long flags) override;
    void DrawOverlay() override;
    int OnMouseDown(int64_t x, int64_t y, uint64_t flags) override;
    int OnMouseUp(int64_t x, int64_t y, uint64_t flags) override;
    int OnMouseDrag(int64_t x, int64_t y, uint64_t flags) override;

    void SetDirection(int32_t direction);
    void SetAxisX(double x);
    void SetAxisY(double y);
    // The axis handed to the construction, 10 inches past the objects' bounds.
    void GetAxisLine(CQV_Point<double>* pStart, CQV_Point<double>* pEnd) const;

    double GetAxisX() const { return m_fAxisX; }
    double GetAxisY() const { return m_fAxisY; }
    int GetDragState() const { return m_nDrag; }
    int64_t GetRedrawCount() const { return m_nRedraws; }

private:
    void PlaceShade();
    void Changed();

    int m_nDrag = kDragIdle;
    int64_t m_LastX = 0, m_LastY = 0;
    double m_fGrabX = 0, m_fGrabY = 0;  // pointer minus axis at the press, inches
    double m_fAxisX = 0, m_fAxisY = 0;  // inches
    int32_t m_nDirection = 0;
    std::unique_ptr<CQV_MivoObjectShape> m_pVerticalShade;
    std::unique_ptr<CQV_MivoObjectShape> m_pHorizontalShade;
    CQV_MivoSymmetricalMirrorDialog* m_pDialog = nullptr;  // not owned
    int64_t m_nRedraws = 0;
};

class CQV_MivoSymmetricalMirrorDialog : public CQV_MivoWorkspaceWindow {
public:
    CQV_MivoSymmetricalMirrorDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection);
    ~CQV_MivoSymmetricalMirrorDialog() override;

    bool AttachControls() override;
    bool InitControls() override;
    virtual void UpdateControls();
    virtual bool ReadControls();
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;
    bool OnClose() override;
    // The previews follow the window's size.
    int OnSize(int64_t width, int64_t height) override;
    virtual bool OnEditEnd(CQV_Control* pControl);
    virtual void Close(int64_t code);
    virtual void PrepareCopies();
    virtual void ClearCopies();
    virtual void OnDirectionChanged();
    virtual void OnCenterLineChanged() {}
    virtual bool Apply();
    virtual void UpdateOutputPreview();
    virtual void SetUnits(int32_t units);
    void ShowAxisX(double inches);
    void ShowAxisY(double inches);
    void OnBoxChanged(CQV_ControlEditBox* pBox);

    CQV_ControlDropList m_comboDirection;
    CQV_ControlCheckBox m_checkCentreLine;
    CQV_ControlEditBoxMeasure m_editAxisX;
    CQV_ControlEditBoxMeasure m_editAxisY;
    CQV_ControlButton m_buttonOk, m_buttonCancel, m_buttonPreview;
    CQV_ControlButton m_buttonInZoomIn, m_buttonInZoomOut, m_buttonInZoomFit;
    CQV_ControlButton m_buttonOutZoomIn, m_buttonOutZoomOut, m_buttonOutZoomFit;
    CQV_MivoControlSymmetricalMirrorObjectPreviewScrollable m_InputPreview;
    CQV_MivoControlObjectPreviewScrollable m_OutputPreview;
    CQV_ControlScrollView m_InputScroll, m_OutputScroll;
    std::vector<CQV_MivoObject*> m_Copies;  // owned folders, each with one clone
    std::vector<CQV_MivoObject*> m_Selected;
    CQV_UndoAction_Mivo* m_pUndoAction = nullptr;  // owned until handed over
    CQV_MivoSelection* m_pSelection = nullptr;     // not owned
    double m_dUnitFactor = 1.0;
    bool m_bInitialised = false;

private:
    // The construction on the objects with the window's direction, centre line and axis.
    void Construct(const std::vector<CQV_MivoObject*>& objects, CQV_UndoAction_Mivo* pAction);
};
