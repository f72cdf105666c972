#pragma once
// The native side of a dialog. A view bridge (CQVNS_Dialog_Impl) holds a view
// controller for panes and embedded pages; a window bridge (CQVNS_Window_Impl)
// holds a window controller. Layouts are Qt Designer files named after the
// controller class, found in the chosen language's folder, else in English.

#include <cstdint>
#include <map>
#include <string>

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "toolkit/ui/CQV_Control.h"

class CQV_Dialog;

// The window of a window controller: routes closing and Escape to the dialog.
class CQVNS_DialogWindow : public QDialog {
public:
    explicit CQVNS_DialogWindow(QWidget* pParent = nullptr) : QDialog(pParent) {}
    class CQVNS_WindowController* m_pController = nullptr;

    void reject() override;
    // Ends a running modal loop with the code; before the loop starts the code
    // is kept so that the run ends at once.
    void EndRun(int code);
    // Closes without asking the dialog (the dialog asked for it).
    void CloseFromCode();
    // Dropped files reach the dialog's OnDropFile once this is on.
    void SetAcceptsFileDrops(bool accept) { setAcceptDrops(accept); }

    bool m_bRunning = false;
    bool m_PendingEnd = false;
    int m_PendingCode = 0;
    bool m_bClosingFromCode = false;

protected:
    void closeEvent(QCloseEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;
};

// The plain content view of windows built in code; already y-down.
class CQVNS_ViewFlipped : public QWidget {
public:
    explicit CQVNS_ViewFlipped(QWidget* pParent = nullptr) : QWidget(pParent) {}
};

// What both controller kinds share: the back pointer to the dialog, the tag
// lookup and the forwarding of widget signals to the dialog's handlers.
class CQVNS_Controller {
public:
    CQVNS_Controller() = default;
    CQVNS_Controller(const CQVNS_Controller&) = delete;
    CQVNS_Controller& operator=(const CQVNS_Controller&) = delete;
    virtual ~CQVNS_Controller();

    // The widget that holds the controls (a view, or a window's content).
    virtual QWidget* GetRootView() const = 0;
    // Loads the layout file; false when it cannot be read.
    virtual bool LoadNib(const std::string& path, QWidget* pParent) = 0;

    // Controllers with outlets answer them for their tags.
    virtual QWidget* GetNativeControl(uint64_t tag) const;
    void OnCommand(QWidget* pSender);
    void OnStepperAction(QWidget* pSender);
    void ControlTextDidEndEditing(QWidget* pSender);
    // Qt lays out from the top already.
    virtual void FlipViews() {}
    virtual void SetAutoLayoutConstraints() {}
    // Connects the action signal of every tagged widget to the handlers above
    // and makes only the 'ok  ' button (or one marked default) the default.
    void WireControls();
    // Repeating timers that call the dialog's OnTimer with their id.
    bool SetTimer(uint64_t timerId, int intervalMs);
    bool RemoveTimer(uint64_t timerId);

    CQV_Dialog* m_pCPPDlg = nullptr;
    std::string m_ClassName;

private:
    std::map<uint64_t, QPointer<QTimer>> m_Timers;
};

class CQVNS_DialogViewController : public CQVNS_Controller {
public:
    ~CQVNS_DialogViewController() override;
    QWidget* GetRootView() const override { return m_pView; }
    bool LoadNib(const std::string& path, QWidget* pParent) override;
    void Enable(bool enable);
    // Calls the dialog's OnInitDialog once the view exists.
    virtual void LoadView();

    QPointer<QWidget> m_pView;
    // The darkening layer a layout may place over the view, by that object name.
    QPointer<QWidget> m_DisabledOverlayView;
};

class CQVNS_WindowController : public CQVNS_Controller {
public:
    ~CQVNS_WindowController() override;
    QWidget* GetRootView() const override { return m_pWindow; }
    bool LoadNib(const std::string& path, QWidget* pParent) override;
    // Adopts a window built in code.
    void InitWithWindow(CQVNS_DialogWindow* pWindow);
    const std::string& WindowNibName() const { return m_ClassName; }
    bool WindowShouldClose();
    // Wires the controls and calls the dialog's OnInitDialog.
    virtual void WindowDidLoad();
    void Show(bool show);
    virtual void StartTimer(uint64_t) {}
    virtual void KillTimer(uint64_t) {}
    CQVNS_DialogWindow* GetWindow() const { return m_pWindow; }

    QPointer<CQVNS_DialogWindow> m_pWindow;
};

typedef CQVNS_WindowController* (*QV_WindowControllerFactory)();
typedef CQVNS_DialogViewController* (*QV_ViewControllerFactory)();
// Controller classes that add behaviour register here under their class name;
// any other name gets the base controller for its layout file.
void QV_RegisterWindowController(const char* pClassName, QV_WindowControllerFactory factory);
void QV_RegisterViewController(const char* pClassName, QV_ViewControllerFactory factory);
// A new view controller of that class: the registered one, else the plain one.
CQVNS_DialogViewController* QV_NewViewController(const char* pClassName);

// The layout file of a controller class in the chosen language's folder.
bool QV_FindLanguageNib(const char* pClassName, std::string* pPath);
// The layout file among the application's own English layouts.
bool QV_FindEnglishNib(const char* pClassName, std::string* pPath);
// The window a dialog or message box opened for this parent belongs to: the
// parent dialog's window when the parent is a live dialog, else the window the
// user works in.
QWidget* QV_OwnerWindowFor(void* pParent);

// Loads a layout file with the program's own widget classes available.
QWidget* QV_LoadUiFile(const std::string& path, QWidget* pParent);

// A tag as a widget object name: the four characters, most significant first.
QString QV_TagToName(uint64_t tag);
// An object name as a tag; 0 when the name is not four characters.
uint64_t QV_NameToTag(const QString& name);
// The tag of a widget: its "tag" property when set (layout editors take only
// identifiers as object names, so 'ok  ' and 'not!' are written there), else
// its object name.
uint64_t QV_GetWidgetTag(const QObject* pObject);
// The widget under the root (or the root itself) that carries the tag.
QWidget* QV_FindTaggedWidget(QWidget* pRoot, uint64_t tag);

// Widget classes that layout files may name, beyond Qt's own.
typedef QWidget* (*QV_WidgetFactory)(QWidget* pParent);
void QV_RegisterWidgetClass(const char* pClassName, QV_WidgetFactory factory);
QWidget* QV_CreateRegisteredWidget(const QString& className, QWidget* pParent);

// How a kind of widget reports its action to the dialog (the target/action of
// the layout). The most derived registered class of a widget wins.
typedef void (*QV_ActionWiring)(QWidget* pWidget, CQVNS_Controller* pController);
void QV_RegisterActionWiring(const QMetaObject* pClass, QV_ActionWiring wiring);
// Wires one widget made in code as the layout's widgets are; false when no
// registered kind fits or the dialog has no controller.
bool QV_WireWidget(QWidget* pWidget, CQV_Dialog* pDialog);

class CQVNS_Dialog_Impl {
public:
    explicit CQVNS_Dialog_Impl(CQV_Dialog* pOwner) : m_pOwner(pOwner) {}
    CQVNS_Dialog_Impl(const CQVNS_Dialog_Impl&) = delete;
    CQVNS_Dialog_Impl& operator=(const CQVNS_Dialog_Impl&) = delete;
    virtual ~CQVNS_Dialog_Impl();

    virtual bool CreateWindow(int64_t left, int64_t top, int64_t width, int64_t height, uint64_t style);
    virtual bool LoadDialog(const char* pClassName);
    virtual bool LoadView(const char* pClassName);
    virtual int64_t DoModal(const char* pClassName);
    virtual bool LoadContextMenu(void* pMenu, const char* pName, int64_t a, int64_t b);
    virtual int64_t RunModal();
    virtual bool SetController(CQVNS_Controller* pController);
    virtual bool EndModal(int64_t code);
    virtual QV_FRAME GetClientRect();
    virtual QV_FRAME GetWindowRect();
    virtual void SetWindowRect(const QV_RECT& rect);
    virtual void SetWindowFrame(const QV_FRAME& frame);
    virtual QV_NATIVE_VIEW GetNativeControl(uint64_t id, CQV_Control* pControl);
    virtual bool Detach();
    virtual bool AttachChild(CQV_Dialog* pChild);
    virtual bool AddSubview(CQV_Control* pControl);
    virtual QV_FRAME GetBounds();
    virtual void SetBounds(const QV_RECT& rect);
    virtual void SetBounds(const QV_FRAME& frame);
    virtual void Redraw();
    virtual void SetTitle(const char* pText);
    virtual bool IsVisible();
    virtual void Show(bool show);
    // Only a top-level window can be maximised.
    bool IsMaximized() const;
    void ShowMaximized();
    virtual void BringToFront();
    virtual void Close();
    virtual void Enable(bool enable);

    CQVNS_Controller* GetController() const { return m_pController; }
    CQV_Dialog* GetOwner() const { return m_pOwner; }
    // The widget this dialog shows: its view, or its window.
    QWidget* GetWidget() const;

protected:
    // The controller of a window loaded by name; null when no layout exists.
    CQVNS_WindowController* MakeWindowController(const char* pClassName, bool bLog);
    void ReleaseController();

    CQVNS_Controller* m_pController = nullptr;
    CQV_Dialog* m_pOwner = nullptr;
    bool m_bOwnsController = false;
};

class CQVNS_Window_Impl : public CQVNS_Dialog_Impl {
public:
    using CQVNS_Dialog_Impl::CQVNS_Dialog_Impl;

    bool EndModal(int64_t code) override;
    QV_FRAME GetClientRect() override;
    QV_FRAME GetWindowRect() override;
    void SetWindowRect(const QV_RECT& rect) override;
    void SetWindowFrame(const QV_FRAME& frame) override;
    bool Detach() override;
    bool AttachChild(CQV_Dialog* pChild) override;
    bool AddSubview(CQV_Control* pControl) override;
    void Redraw() override;
    void SetTitle(const char* pText) override;
    bool IsVisible() override;
    void Show(bool show) override;
    void BringToFront() override;
    void Close() override;
    void Enable(bool enable) override;

    QV_NATIVE_VIEW GetNativeControlRaw(uint64_t id);
    void StartTimer(uint64_t timerId);
    void KillTimer(uint64_t timerId);

    CQVNS_WindowController* GetWindowController() const;
};
