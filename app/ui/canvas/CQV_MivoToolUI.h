#pragma once
// The base of every editing tool of the mat, and the drag record the mat keeps for
// the tool that is dragging.

#include <cstdint>

class CQV_MivoControlMatUI;
class CQV_MivoWorkspaceHost;
class CQV_MivoObject;
class CQV_UndoAction_Mivo;
class CQV_MivoMatViewBridge;
class CQV_MivoPage;

// Select All of the tools: every visible, unlocked object of the page, front-most
// first, with the layer folders opened: their objects are selected, not the folder,
// so that the commands on the selection reach them.
void Mivo_SelectAllObjects(CQV_MivoPage* pPage);

// The drag in progress: where it began, where it is, its undo action and its state code
// (1 marquee, 2-9 selection handles, 11 hand, 17 zoom rectangle, 25 shape creation,
// 27-30 guides; 0 none).
class CQV_MivoMouseTrackState {
public:
    CQV_MivoMouseTrackState() = default;
    CQV_MivoMouseTrackState(const CQV_MivoMouseTrackState&) = delete;
    CQV_MivoMouseTrackState& operator=(const CQV_MivoMouseTrackState&) = delete;
    ~CQV_MivoMouseTrackState();

    // Deletes an action still pending; a new action is begun after the modification
    // counter was reset.
    void Begin(int64_t state, CQV_UndoAction_Mivo* action, double x, double y);
    void End();
    // Pushes the pending action through the workspace when the counter moved, else
    // deletes it.
    void CommitUndo();
    void DiscardUndo();
    bool IsTransformDrag() const { return m_State >= 2 && m_State <= 9; }

    double m_StartX = 0.0, m_StartY = 0.0;
    double m_CurrentX = 0.0, m_CurrentY = 0.0;
    double m_SavedViewX = 0.0, m_SavedViewY = 0.0;
    double m_OffsetX = 0.0, m_OffsetY = 0.0;
    double m_GestureValue = 0.0, m_GestureFlag = 0.0;
    double m_CenterViewX = 0.0, m_CenterViewY = 0.0;
    int32_t m_RotateType = 0;
    double m_CenterDistance = 0.0;
    double m_StartAngle = 0.0;
    CQV_UndoAction_Mivo* m_pUndoAction = nullptr;
    bool m_bTracking = false;
    bool m_bMoved = false;
    int64_t m_nSteps = 0;
    bool m_ToolFlags[8] = {};
    bool m_bPastDragThreshold = false;
    int64_t m_State = 0;
    CQV_MivoMatViewBridge* m_pView = nullptr;
    CQV_MivoWorkspaceHost* m_pWorkspace = nullptr;
    CQV_MivoObject* m_pTextGroup = nullptr;
    CQV_MivoObject* m_pObject = nullptr;
};

class CQV_MivoToolUI {
public:
    explicit CQV_MivoToolUI(CQV_MivoControlMatUI* mat) : m_pMat(mat) {}
    CQV_MivoToolUI(const CQV_MivoToolUI&) = delete;
    CQV_MivoToolUI& operator=(const CQV_MivoToolUI&) = delete;
    virtual ~CQV_MivoToolUI() = default;

    virtual void OnDeactivate() {}
    virtual void OnOptionsChanged() {}
    virtual void OnViewRebuilt() {}
    virtual bool OnMouseDown(long x, long y, uint64_t flags, double dx, double dy);
    virtual bool OnMouseUp(long x, long y, uint64_t flags);
    virtual bool OnMouseMove(long x, long y, uint64_t flags);
    virtual bool OnRightMouseDown(long, long, uint64_t) { return false; }
    virtual bool OnRightMouseUp(long, long, uint64_t) { return false; }
    virtual bool OnDoubleClick(long, long, uint64_t) { return false; }
    virtual bool OnClick(long x, long y, uint64_t flags);
    virtual bool OnPressAndTap(long, long, uint64_t) { return false; }
    virtual bool OnTouchDown(long x, long y, uint64_t flags);
    virtual bool OnTouchMove(long x, long y, uint64_t flags) { return OnMouseMove(x, y, flags); }
    virtual bool OnTouchUp(long x, long y, uint64_t flags) { return OnMouseUp(x, y, flags); }
    virtual bool OnZoomGestureBegin() { return false; }
    virtual bool OnGestureEnd() { return false; }
    virtual bool OnZoomGesture(double) { return false; }
    virtual bool OnPanGesture(double, double) { return false; }
    virtual bool OnRotateGestureBegin() { return false; }
    virtual bool OnRotateGestureEnd() { return false; }
    virtual bool OnRotateGesture(double) { return false; }
    virtual bool OnTwoFingerTap() { return false; }
    virtual bool OnModifiersChanged(uint64_t) { return false; }
    virtual bool OnReservedA() { return false; }
    virtual bool OnReservedB() { return false; }
    virtual bool OnReservedC() { return false; }
    virtual bool OnKeyDown(unsigned short, uint64_t) { return false; }
    virtual bool OnReservedD() { return false; }
    virtual bool OnEnterKey() { return false; }
    virtual bool OnReturnKey() { return false; }
    virtual bool OnEndDrag() { return false; }
    virtual bool OnForwardDeleteKey() { return false; }
    virtual bool OnDeleteKey() { return OnForwardDeleteKey(); }
    virtual bool OnLeftArrowKey() { return false; }
    virtual bool OnRightArrowKey() { return false; }
    virtual bool OnUpArrowKey() { return false; }
    virtual bool OnDownArrowKey() { return false; }
    // Selects every visible, unlocked top-level object of the current page.
    virtual bool SelectAll();
    virtual void OnSuspend() {}
    virtual void OnResume() {}
    virtual void OnLastRelease() {}
    virtual void Cancel() { m_State = 0; }
    virtual void OnAfterUndo() {}
    virtual void Retain() { ++m_nRefCount; }
    virtual void Release();

    // The footer's name for OnOptionsChanged.
    void OnSettingsChanged() { OnOptionsChanged(); }
    int64_t GetRefCount() const { return m_nRefCount; }
    CQV_MivoControlMatUI* GetMat() const { return m_pMat; }

    uint64_t m_State = 0;

protected:
    CQV_MivoControlMatUI* m_pMat;
    int64_t m_nRefCount = 0;
};

// The node tool: so far Select All, which also picks every node of the objects.
class CQV_MivoToolUI_ArrowNode : public CQV_MivoToolUI {
public:
    explicit CQV_MivoToolUI_ArrowNode(CQV_MivoControlMatUI* mat) : CQV_MivoToolUI(mat) {}
    bool SelectAll() override;
};

// The tools whose behaviour is not built yet: each answers every event with the base
// behaviour, so the mat can select them and route events to them.
#define MIVO_PLAIN_TOOL(Name)                                                                     \
    class Name : public CQV_MivoToolUI {                                                          \
    public:                                                                                       \
        explicit Name(CQV_MivoControlMatUI* mat) : CQV_MivoToolUI(mat) {}                         \
    };
MIVO_PLAIN_TOOL(CQV_MivoToolUI_Zoom)
MIVO_PLAIN_TOOL(CQV_MivoToolUI_ZoomOut)
MIVO_PLAIN_TOOL(CQV_MivoToolUI_Ruler)
MIVO_PLAIN_TOOL(CQV_MivoToolUI_Gradient)
MIVO_PLAIN_TOOL(CQV_MivoToolUI_Cut)
MIVO_PLAIN_TOOL(CQV_MivoToolUI_StencilBridge)
#undef MIVO_PLAIN_TOOL
