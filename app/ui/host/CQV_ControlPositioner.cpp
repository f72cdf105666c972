/*
 * Keeps a list of controls with the rectangle and flags each was recorded with, and moves or
 * stretches them when their window changes size. All the Add methods end in Record, which measures
 * the control at that moment, so controls belong in the list while they stand in their initial
 * layout. OnSize computes from the recorded rectangles, while ResizeTo shifts the current ones and
 * remembers the last size. The two therefore take different input: a total change for the first, a
 * new size for the second.
 */
#include "app/ui/host/CQV_ControlPositioner.h"

#include "toolkit/ui/CQV_Control.h"

CQV_ControlPositioner::~CQV_ControlPositioner()
{
    Clear();
}

void CQV_ControlPositioner::Clear()
{
    // Only the wrappers made for bare views belong to the list; controls passed in by the caller
    // stay the caller's and must outlive their entries, since the resize methods use the pointers.
    for (const auto& item : m_Items)
        if (item->bOwnsControl)
            delete item->control;
    m_Items.clear();
}

bool CQV_ControlPositioner::SetInitialSize(int64_t width, int64_t height)
{
    // ResizeTo takes its first difference from this size, so it has to be set before that call.
    m_nWidth = width;
    m_nHeight = height;
    return true;
}

CQV_ControlPositioner::POSITION_ITEM* CQV_ControlPositioner::Record(CQV_Control* pControl, bool owns, bool moveX,
                                                                    bool moveY, bool sizeX, bool sizeY, bool scaled,
                                                                    double scaleX, double scaleY)
{
    auto item = std::make_unique<POSITION_ITEM>();
    item->control = pControl;
    if (pControl) {
        // A control without a view leaves these as they are.
        QV_RECT window(0, 0, 1, 1);
        QV_RECT client(0, 0, 1, 1);
        pControl->GetWindowRect(&window);
        pControl->GetClientRect(&client);
        item->nLeft = window.left;
        item->nTop = window.top;
        item->nWidth = client.right - client.left;
        item->nHeight = client.bottom - client.top;
    }
    item->bMoveX = moveX;
    item->bMoveY = moveY;
    item->bSizeX = sizeX;
    item->bSizeY = sizeY;
    item->bScaled = scaled;
    // Unscaled entries store 0, which OnSize doesn't read: it tests bScaled first.
    item->fScaleX = scaled ? scaleX : 0;
    item->fScaleY = scaled ? scaleY : 0;
    item->bOwnsControl = owns;
    m_Items.push_back(std::move(item));
    // The item is held by its own heap block, so the returned pointer stays valid when the list
    // grows, until Clear.
    return m_Items.back().get();
}

CQV_ControlPositioner::POSITION_ITEM* CQV_ControlPositioner::AddControl(CQV_Control* pControl, bool moveX, bool moveY,
                                                                        bool sizeX, bool sizeY)
{
    return Record(pControl, false, moveX, moveY, sizeX, sizeY, false, 0, 0);
}

CQV_ControlPositioner::POSITION_ITEM* CQV_ControlPositioner::AddView(CQVNS_Dialog_Impl* pPanel, bool moveX, bool moveY,
                                                                     bool sizeX, bool sizeY)
{
    // A bare view is given a control around it so that the list handles one type; the true passed
    // to Record makes Clear delete that wrapper.
    auto* wrapper = new CQV_Control();
    wrapper->SetDialogImpl(pPanel);
    return Record(wrapper, true, moveX, moveY, sizeX, sizeY, false, 0, 0);
}

CQV_ControlPositioner::POSITION_ITEM* CQV_ControlPositioner::AddView(CQVNS_Control_Impl* pView, bool moveX, bool moveY,
                                                                     bool sizeX, bool sizeY)
{
    auto* wrapper = new CQV_Control();
    wrapper->SetImpl(pView);
    return Record(wrapper, true, moveX, moveY, sizeX, sizeY, false, 0, 0);
}

CQV_ControlPositioner::POSITION_ITEM* CQV_ControlPositioner::AddControlScaled(CQV_Control* pControl, bool moveX,
                                                                              bool moveY, bool sizeX, bool sizeY,
                                                                              double scaleX, double scaleY)
{
    return Record(pControl, false, moveX, moveY, sizeX, sizeY, true, scaleX, scaleY);
}

CQV_ControlPositioner::POSITION_ITEM* CQV_ControlPositioner::AddControlScaled(CQVNS_Control_Impl* pView, bool moveX,
                                                                              bool moveY, bool sizeX, bool sizeY,
                                                                              double scaleX, double scaleY)
{
    auto* wrapper = new CQV_Control();
    wrapper->SetImpl(pView);
    return Record(wrapper, true, moveX, moveY, sizeX, sizeY, true, scaleX, scaleY);
}

// dx and dy are the whole change since the controls were recorded, not since the last call.
// Starting from the recorded rectangle each time keeps the rounding of scaled entries from adding
// up.
void CQV_ControlPositioner::OnSize(int64_t dx, int64_t dy)
{
    const auto shifted = [](int64_t base, bool scaled, double factor, int64_t delta) {
        // A scaled entry takes only its share of the change, with the fraction cut off: base 10,
        // factor 0.5 and a change of 25 give 22.
        return scaled ? static_cast<int64_t>(static_cast<double>(base) + factor * static_cast<double>(delta)) : base + delta;
    };
    for (const auto& item : m_Items) {
        QV_RECT r(item->nLeft, item->nTop, item->nLeft + item->nWidth, item->nTop + item->nHeight);
        if (item->bMoveX) {
            r.left = shifted(item->nLeft, item->bScaled, item->fScaleX, dx);
            r.right = r.left + item->nWidth;
        }
        if (item->bMoveY) {
            r.top = shifted(item->nTop, item->bScaled, item->fScaleY, dy);
            r.bottom = r.top + item->nHeight;
        }
        // Works from the left edge as already moved, so an entry may both move and stretch. Left
        // 10, width 100 and dx 40 give left 50 and right 190, a width of 140.
        if (item->bSizeX)
            r.right = shifted(r.left + item->nWidth, item->bScaled, item->fScaleX, dx);
        if (item->bSizeY)
            r.bottom = shifted(r.top + item->nHeight, item->bScaled, item->fScaleY, dy);
        if (item->control && !item->control->IsPlacedByLayout())
            item->control->MoveWindow(r);
    }
}

void CQV_ControlPositioner::ResizeTo(int64_t width, int64_t height)
{
    // The difference is from the last size given, because the rectangles read below already
    // contain the earlier changes.
    const int64_t dW = width - m_nWidth;
    const int64_t dH = height - m_nHeight;
    for (const auto& item : m_Items) {
        if (!item->control)
            continue;
        QV_RECT r(0, 0, 1, 1);
        item->control->GetWindowRect(&r);
        if (item->bMoveX) {
            r.left += dW;
            r.right += dW;
        }
        // The main window's content has its y axis pointing up.
        if (!item->bMoveY) {
            r.top += dH;
            r.bottom += dH;
        }
        if (item->bSizeX)
            r.right += dW;
        // Here top is the lower y value, so lowering it makes the control taller. In the same
        // example it returns to 500, and the control spans 500 to 620.
        if (item->bSizeY)
            r.top -= dH;
        item->control->MoveWindow(r);
    }
    // Becomes the base of the next call; without it the same change would be applied again.
    m_nWidth = width;
    m_nHeight = height;
}
