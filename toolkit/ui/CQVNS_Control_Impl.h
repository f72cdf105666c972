#pragma once
// The native side of a control: holds the Qt widget (or, for a control the
// program draws itself, a companion object) and answers the control's geometry,
// visibility and focus requests.

#include <cstdint>
#include <vector>

#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "toolkit/ui/CQV_Control.h"

class CQVNS_Control;

// A control's text as Qt takes it; a null text is empty.
inline QString QV_ControlText(const char* pText)
{
    return QString::fromUtf8(pText ? pText : "");
}

// Widgets that forward their events to a toolkit control keep a pointer back to
// it. Plain Qt widgets do not; their events reach the dialog through signals.
class CQVNS_CPPControlView {
public:
    virtual ~CQVNS_CPPControlView() = default;
    void SetCPPControl(CQV_Control* pControl) { m_pCPPControl = pControl; }
    CQV_Control* GetCPPControl() const { return m_pCPPControl; }

protected:
    CQV_Control* m_pCPPControl = nullptr;
};

// A picture of the application's resources as an icon (".png" added when the
// name has none); null when there is no such file.
QIcon QV_BundleIcon(const char* pName);

// The control behind a widget, when the widget keeps one.
CQV_Control* QV_GetCPPControl(QWidget* pView);

// Puts a widget made in code right of another one. Inside a layout both share
// the other's cell, so later layout passes keep them together; without a
// layout the new widget keeps the geometry it was given. False when the
// other widget has no parent.
bool QV_PlaceBeside(QWidget* pAnchor, QWidget* pAdded);

class CQVNS_Control_Impl {
public:
    explicit CQVNS_Control_Impl(void* pOwner) : m_pOwner(pOwner) {}
    CQVNS_Control_Impl(const CQVNS_Control_Impl&) = delete;
    CQVNS_Control_Impl& operator=(const CQVNS_Control_Impl&) = delete;
    virtual ~CQVNS_Control_Impl() = 0;

    // Makes the companion object of a control drawn by the program.
    virtual bool CreateCustom(CQV_Control* pControl);
    virtual bool Attach(QWidget* pView) = 0;
    // The same for the untyped view a control is given.
    bool AttachView(void* pView) { return Attach(static_cast<QWidget*>(pView)); }
    virtual bool Create(CQV_Control* pOwner, CQV_Dialog* pParent, const QV_RECT& rect);
    virtual bool CreateWithText(CQV_Control* pOwner, CQV_Dialog* pParent, const char* pTitle, const QV_RECT& rect);
    virtual bool LoadContextMenu(void* pMenu, const char* pName, int64_t a, int64_t b);
    virtual bool SetToolTip(const CQV_String& text);
    virtual QV_FRAME GetScreenRect();
    virtual QV_FRAME GetFrame();
    virtual void SetFrame(const QV_FRAME& frame);
    virtual void SetRect(const QV_RECT& rect);
    virtual void Show(bool show);
    virtual void Enable(bool enable);
    virtual void Redraw();
    virtual void RedrawRect(const QV_RECT& rect);
    virtual void SetFocus();
    virtual bool IsMouseInside();

    QWidget* GetView() const { return m_pView; }
    // True when the view's window places it: a layout holds it, or it is the page of
    // a scroll area that sizes its page to the visible area.
    bool IsPlacedByLayout() const;
    // The control is going away: its widget must not point back at it.
    void ForgetControl(CQV_Control* pControl);
    // A dialog that frees this bridge with itself keeps it in a list; a bridge
    // deleted earlier (by a control that owns it) leaves that list.
    void SetHolderList(std::vector<CQVNS_Control_Impl*>* pList) { m_pHolderList = pList; }
    CQVNS_Control* GetCompanion() const { return m_pCompanion; }
    void* GetOwner() const { return m_pOwner; }

protected:
    QPointer<QWidget> m_pView; // belongs to the widget tree, never deleted here
    CQVNS_Control* m_pCompanion = nullptr; // owned
    void* m_pOwner = nullptr;
    std::vector<CQVNS_Control_Impl*>* m_pHolderList = nullptr;
};

// What every control's Attach does: makes its bridge class with the control
// as owner, stores it and hands it the view.
template <class Bridge>
bool QV_AttachBridge(CQV_Control* pControl, QV_NATIVE_VIEW view)
{
    auto* bridge = new Bridge(pControl);
    pControl->SetImpl(bridge);
    return bridge->Attach(static_cast<QWidget*>(view));
}

// The bridge of a control whose native view is one kind of Qt widget and that
// needs nothing but the view.
template <class W>
class TQVNS_WidgetControl_Impl : public CQVNS_Control_Impl {
public:
    using CQVNS_Control_Impl::CQVNS_Control_Impl;
    bool Attach(QWidget* pView) override
    {
        m_pView = pView;
        return Widget() != nullptr;
    }
    W* Widget() const { return qobject_cast<W*>(m_pView.data()); }
};

// The widget behind such a bridge; null for another bridge or no view.
template <class W>
W* QV_BridgeWidget(CQVNS_Control_Impl* pImpl)
{
    auto* bridge = dynamic_cast<TQVNS_WidgetControl_Impl<W>*>(pImpl);
    return bridge ? bridge->Widget() : nullptr;
}

// The companion object of a control drawn by the program itself.
class CQVNS_Control {
public:
    explicit CQVNS_Control(CQV_Control* pControl) : m_pControl(pControl) {}
    virtual ~CQVNS_Control() = default;

    virtual void Show(bool) {}
    virtual void Redraw() {}
    // Subclasses draw the disabled look; the base keeps nothing.
    virtual void SetEnabled(bool) {}
    virtual bool SetToolTip(const char* pText) { return pText != nullptr; }
    virtual QV_FRAME GetFrame() const { return m_Frame; }

    CQV_Control* m_pControl = nullptr;
    QV_FRAME m_Frame;
};
