#pragma once
// The view controller whose view fills the main window: it makes the
// workspace, hands it the views of its layout by tag and passes menu commands,
// resizes and mat scrolling on to it.

#include <string>

#include <QPointer>
#include <QRect>
#include <QWidget>

#include "toolkit/ui/CQVNS_Dialog_Impl.h"

class QAbstractButton;
class QMenu;
class QAbstractScrollArea;

class CQVNS_MivoWorkspaceViewController : public CQVNS_DialogViewController {
public:
    ~CQVNS_MivoWorkspaceViewController() override;

    // Loads the layout, makes the workspace with the registered factory and runs
    // its initialisation. False when the layout or the factory is missing.
    bool LoadWorkspaceView(QWidget* pParent);
    void LoadView() override;

    void OnMenuItem(uint64_t command);
    // The view of one of the workspace's tags; null for any other tag.
    QWidget* GetNativeControlForTag(uint64_t tag) const;
    void OnWindowResize(const QRect& rect);
    // The mat's clip view scrolled.
    void ClipChanged();

    // Made here, deleted with the controller.
    CQV_Dialog* m_pMivoWorkspaceUI = nullptr;
    QPointer<QMenu> m_DocumentMenu;
    QPointer<QMenu> m_ObjectMenu;
    QPointer<QWidget> m_ViewQuickbar;
    QPointer<QWidget> m_ViewTools;
    QPointer<QWidget> m_ViewStatusBar;
    QPointer<QWidget> m_ViewFooter;
    QPointer<QWidget> m_ViewPropBar;
    QPointer<QWidget> m_ViewProp;
    QPointer<QWidget> m_ViewPropSplitBar;
    QPointer<QWidget> m_ViewPageBar;
    QPointer<QWidget> m_ViewProjectBar;
    QPointer<QAbstractScrollArea> m_ViewMatScroll;
    QPointer<QWidget> m_ViewMat;
    QPointer<QAbstractButton> m_MivoMenuButton;
    // The panels' controllers, made from their layouts; null while a panel is not built.
    CQVNS_DialogViewController* m_MivoQuickbarViewController = nullptr;
    CQVNS_DialogViewController* m_MivoToolsViewController = nullptr;
    CQVNS_DialogViewController* m_MivoStatusBarViewController = nullptr;
    CQVNS_DialogViewController* m_MivoFooterViewController = nullptr;

private:
    // Makes the panel's controller from its layout (in the folder, else the English
    // one) and hands it to the panel's dialog; null without either.
    CQVNS_DialogViewController* MakePanelController(int panel, const char* pNib, const std::string& folder);
    // The controller's view takes the placeholder's place and frame.
    void PlacePanel(CQVNS_DialogViewController* pPanel, QPointer<QWidget>& placeholder);
    // A placeholder of the side bar becomes its drawn view (a kind of QV_PROP_VIEW_KIND).
    void ReplaceWithPropView(QPointer<QWidget>& placeholder, int kind);
    class QObject* m_pResizeFilter = nullptr;
};

// The workspace's bridge: title and frame act on the window of the controller's view.
class CQV_MivoWorkspaceViewController_Impl : public CQVNS_Dialog_Impl {
public:
    using CQVNS_Dialog_Impl::CQVNS_Dialog_Impl;

    QV_FRAME GetWindowRect() override;
    void SetWindowRect(const QV_RECT& rect) override;
    void SetWindowFrame(const QV_FRAME& frame) override;
    void SetTitle(const char* pText) override;
    QV_NATIVE_VIEW GetNativeControl(uint64_t id, CQV_Control* pControl) override;
    // Unsaved changes: the title shows the desktop's modified mark.
    void SetModified(bool modified);

private:
    void ApplyTitle();
    std::string m_Title;
    bool m_bModified = false;
    // The window around the view; null while the view stands alone.
    QWidget* HostWindow() const;
};
