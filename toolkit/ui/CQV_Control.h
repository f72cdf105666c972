#pragma once
// Base of every control of every dialog. Plain C++: the native widget lives in a
// bridge (CQVNS_Control_Impl) that the control owns or borrows.

#include <cstdint>

#include "toolkit/core/CQV_Point.h"
#include "toolkit/core/CQV_String.h"

class CQVNS_Control_Impl;
class CQVNS_Dialog_Impl;
class CQV_Dialog;
class CQV_AppInstance;

// Four ASCII characters, the first in the most significant byte: 'sSpd'.
constexpr uint64_t QV_FourCC(const char (&code)[5])
{
    return (uint64_t(uint8_t(code[0])) << 24) | (uint64_t(uint8_t(code[1])) << 16) |
           (uint64_t(uint8_t(code[2])) << 8) | uint64_t(uint8_t(code[3]));
}

// A native frame: origin and size in doubles, y growing downward.
struct QV_FRAME {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
};

typedef CQV_Rect<int64_t> QV_RECT;

// Frame to rectangle truncates toward zero after the additions.
inline QV_RECT QV_FrameToRect(const QV_FRAME& f)
{
    return QV_RECT(int64_t(f.x), int64_t(f.y), int64_t(f.x + f.width), int64_t(f.y + f.height));
}

inline QV_FRAME QV_RectToFrame(const QV_RECT& r)
{
    return QV_FRAME{double(r.left), double(r.top), double(r.right - r.left), double(r.bottom - r.top)};
}

// An untyped native view handle; only the bridges know what it points at.
typedef void* QV_NATIVE_VIEW;

class CQV_Control;

// Makes a control's native view in code through the bridge given: false (and
// the bridge deleted, the control left unattached) when the control has a
// bridge already or the view cannot be made.
bool QV_CreateNativeControl(CQV_Control* pControl, CQVNS_Control_Impl* pImpl, CQV_Dialog* pParent, uint64_t id,
                            const QV_RECT& rect, const char* pTitle);

class CQV_Control {
public:
    CQV_Control();
    CQV_Control(const CQV_Control&) = delete;
    CQV_Control& operator=(const CQV_Control&) = delete;
    virtual ~CQV_Control();

    virtual bool Create();
    // Control classes create their bridge and the native view here.
    virtual bool Create(CQV_Dialog* pParent, uint64_t id, const QV_RECT& rect, const char* pTitle);
    virtual bool CreateWithTextId(CQV_Dialog* pParent, uint64_t id, const QV_RECT& rect, unsigned long textId);
    // Control classes make their bridge here and hand it the view.
    virtual bool Attach(QV_NATIVE_VIEW view);
    virtual QV_NATIVE_VIEW GetNativeHandle() const;
    virtual QV_NATIVE_VIEW GetNativeView() const;
    virtual int ApplyText(uint64_t id, const char* pText, bool flag);
    virtual bool Init(uint64_t id, int64_t ignored, int64_t ownerParam);
    // pOwnerState points at the owner's state record, whose first word is the
    // application instance.
    virtual bool InitWithOwner(uint64_t id, void* pOwnerState, int64_t ownerParam);
    virtual bool DestroyWindow();
    virtual bool OnCreate(uint64_t id, int64_t ignored, int64_t ownerParam);

    virtual int GetPosition(int64_t* pLeft, int64_t* pTop);
    virtual void SetPosition(int64_t left, int64_t top);
    virtual int64_t GetX();
    virtual void SetX(int64_t left);
    virtual int64_t GetY();
    virtual void SetY(int64_t top);
    virtual void GetSize(int64_t* pWidth, int64_t* pHeight);
    virtual void SetSize(int64_t width, int64_t height);
    virtual int64_t GetWidth();
    virtual void SetWidth(int64_t width);
    virtual int64_t GetHeight();
    virtual void SetHeight(int64_t height);

    virtual void Enable(bool enable);
    virtual bool IsEnabled() const { return m_bEnabled; }
    virtual bool Show(bool show);
    virtual bool IsVisible() const { return m_bVisible; }

    virtual void GetClientRect(QV_RECT* pRect);
    virtual void GetScreenRect(QV_RECT* pRect);
    virtual void GetWindowRect(QV_RECT* pRect);
    virtual void MoveWindow(const QV_RECT& rect);
    // The window's layout places this control; moving it by hand would fight that.
    bool IsPlacedByLayout() const;

    virtual void GetStoredSize(double* pWidth, double* pHeight) const;
    virtual void GetStoredSize(int64_t* pWidth, int64_t* pHeight) const;
    virtual void GetContentSize(double* pWidth, double* pHeight) const;
    virtual void OnScroll(double x, double y);
    // 16 for the base; buttons 17, edit boxes 20.
    virtual int GetKindCode() const { return 16; }
    virtual bool IsMouseInside();
    virtual void Redraw();

    bool SetOwnsImpl();
    bool SetImpl(CQVNS_Control_Impl* pImpl);
    bool SetDialogImpl(CQVNS_Dialog_Impl* pDialogImpl);
    bool IsNotAttached() const { return m_pImpl == nullptr; }
    uint64_t GetId() const { return m_Id; }
    CQV_AppInstance* GetAppInstance() const { return m_pAppInstance; }
    int SetFocus();
    CQVNS_Control_Impl* GetImpl() const { return m_pImpl; }

protected:
    friend bool QV_CreateNativeControl(CQV_Control*, CQVNS_Control_Impl*, CQV_Dialog*, uint64_t, const QV_RECT&,
                                       const char*);

    CQVNS_Dialog_Impl* m_pDialogImpl = nullptr;
    uint64_t m_Id = 0;
    int64_t m_OwnerParam = 0;
    int64_t m_StoredSize[2] = {0, 0};
    CQVNS_Control_Impl* m_pImpl = nullptr;
    CQV_AppInstance* m_pAppInstance = nullptr;
    CQVNS_Control_Impl* m_pImpl2 = nullptr;
    bool m_bOwnsImpl = false;
    bool m_bEnabled = true;
    bool m_bVisible = true;
};
