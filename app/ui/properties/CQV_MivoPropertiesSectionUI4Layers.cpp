// The Layers section's scroll view and menu button. The list scrolls by rows under
// its header; the layers menu comes from the section's menu file, its items are
// enabled anew each time it opens, and a chosen item goes to the workspace's
// command handler, which calls back into the section.

#include "app/bridges/CQV_MivoMenuButtonBridge.h"
#include "app/ui/properties/CQV_MivoPropertiesHost.h"
#include "app/ui/properties/CQV_MivoPropertiesUI4.h"

namespace {

// The layers commands' view of the menu button's items.
class CQV_MivoLayersMenuButtonTarget : public CQV_MivoLayerMenuTarget {
public:
    explicit CQV_MivoLayersMenuButtonTarget(CQV_MivoMenuButtonBridge* pBridge) : m_pBridge(pBridge) {}
    void EnableItem(uint64_t code, bool enable) override { m_pBridge->EnableItem(code, false, enable); }

private:
    CQV_MivoMenuButtonBridge* m_pBridge;
};

} // namespace

CQV_MivoPropertiesSectionUI4Layers::~CQV_MivoPropertiesSectionUI4Layers()
{
    delete m_LayerMenuButton;
}

int CQV_MivoPropertiesSectionUI4Layers::OnSize(int64_t width, int64_t height)
{
    // The layout grows the scroll view with the section and keeps the header and
    // buttons in place; the layout's own size is the least the view takes, so a
    // smaller section clips the list at that size instead of squeezing it. The
    // list then fits its rows to the new visible height.
    (void)width;
    (void)height;
    UpdateListSize();
    return 0;
}

int64_t CQV_MivoPropertiesSectionUI4Layers::GetFirstVisibleRow()
{
    int64_t x = 0, y = 0;
    if (m_LayerScrollView.GetImpl())
        m_LayerScrollView.GetScrollPos(&x, &y);
    else
        y = m_LayerView.GetFirstVisibleRow();
    return y;
}

void CQV_MivoPropertiesSectionUI4Layers::UpdateListSize()
{
    const int64_t first = GetFirstVisibleRow();
    m_LayerView.InvalidateRows();
    m_LayerView.CountRowsFrom(0, true);
    if (m_LayerScrollView.GetImpl())
        m_LayerScrollView.ResizeAndScrollTo(0, first);
}

void CQV_MivoPropertiesSectionUI4Layers::AttachLayersMenuButton()
{
    CQV_MivoPropertiesHost* host = GetHost();
    if (m_LayerMenuButton || !host)
        return;
    m_LayerMenuButton = host->NewSectionMenuButton(
        [](void* section) { static_cast<CQV_MivoPropertiesSectionUI4Layers*>(section)->UpdateMivoMenuNSButtonMenu(); },
        this);
    // Without the workspace's kind of button or its view the section shows no menu.
    if (m_LayerMenuButton && !AttachControl(QV_FourCC("bMnu"), m_LayerMenuButton)) {
        delete m_LayerMenuButton;
        m_LayerMenuButton = nullptr;
    }
}

bool CQV_MivoPropertiesSectionUI4Layers::InitSectionControls()
{
    if (!m_LayerMenuButton || m_LayersMenu.IsLoaded())
        return true;
    if (m_LayersMenu.LoadMenu(nullptr, "IDR_MENU_LAYERS", this))
        QV_SetMivoMenuButtonItems(
            m_LayerMenuButton, &m_LayersMenu,
            [](void* section, uint64_t code) { static_cast<CQV_MivoPropertiesSectionUI4Layers*>(section)->ForwardCommand(code); },
            this);
    UpdateLayerMenu();
    return true;
}

void CQV_MivoPropertiesSectionUI4Layers::UpdateLayerMenu()
{
    CQV_MivoMenuButtonBridge* bridge = QV_GetMivoMenuButtonBridge(m_LayerMenuButton);
    if (!bridge)
        return;
    CQV_MivoLayersMenuButtonTarget target(bridge);
    UpdateLayerMenu(&target);
}
