/*
 * Draws and drives the vertical bar that divides the library view. The splitter owns the images
 * and the bar control, while the bar handles drawing and mouse input. A drag passes from the bar's
 * mouse methods through OnSplitDrag to the owner's SetSplitPosition as a horizontal step. Create
 * must run before the bar can be moved or resized, because it loads the images, takes the bar
 * width from one of them and attaches the control.
 */
#include "app/library/CQV_MivoMyLibrarySplitterView.h"

#include "app/library/CQVNS_MivoMyLibraryViews.h"
#include "app/library/CQV_MivoMyLibraryViewUI.h"
#include "toolkit/graphics/CQV_Icon.h"

// The order is fixed by the index constants: kBarImage 1 picks VSplitter.png and kGripImage 3
// picks VRidges.png. Adding 4 to an index gives the disabled form of the same picture.
const char* const CQV_MivoMyLibrarySplitterView::kImageNames[8] = {
    "HSplitter.png",         "VSplitter.png",         "HRidges.png",         "VRidges.png",
    "HSplitterDisabled.png", "VSplitterDisabled.png", "HRidgesDisabled.png", "VRidgesDisabled.png"};

namespace {
constexpr uint64_t kBarTag = QV_FourCC("sbMl");
constexpr int kBarImage = 1;
constexpr int kGripImage = 3;
} // namespace

CQV_MivoControlMyLibrarySplitBar::~CQV_MivoControlMyLibrarySplitBar()
{
    for (cairo_surface_t*& surface : m_Surfaces) {
        if (surface)
            cairo_surface_destroy(surface);
        surface = nullptr;
    }
}

bool CQV_MivoControlMyLibrarySplitBar::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachMyLibrarySplitterView(this, view);
}

bool CQV_MivoControlMyLibrarySplitBar::OnCreate(uint64_t, int64_t, int64_t)
{
    // Only empty slots are filled, so a repeated call does not leak a surface. Each one takes 2560
    // * 100 * 4 = 1,024,000 bytes.
    for (int i = 0; i < 2; ++i)
        if (!m_Surfaces[i])
            m_Surfaces[i] = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2560, 100);
    m_nBarHeight = GetHeight();
    return true;
}

void CQV_MivoControlMyLibrarySplitBar::Draw(cairo_t* pContext)
{
    CQV_Icon* background = m_pSplitter ? m_pSplitter->GetImage(kBarImage) : nullptr;
    CQV_Icon* grip = m_pSplitter ? m_pSplitter->GetImage(kGripImage) : nullptr;
    Mivo_DrawSplitBar(pContext, background ? background->GetNSImage() : nullptr, grip ? grip->GetNSImage() : nullptr,
                      nullptr);
}

// Either surface may be null and is then skipped. gripRect receives x, y, width and height, but
// only when there is a grip; otherwise it is left untouched, so a caller should set it beforehand.
void Mivo_DrawSplitBar(cairo_t* pContext, cairo_surface_t* pBackground, cairo_surface_t* pGrip, double gripRect[4])
{
    double width = 0, height = 0;
    // Only the right and lower edges of the clip are fetched, and they serve as width and height,
    // so the clip has to start at 0,0.
    cairo_clip_extents(pContext, nullptr, nullptr, &width, &height);
    if (pBackground) {
        const int bw = cairo_image_surface_get_width(pBackground);
        const int bh = cairo_image_surface_get_height(pBackground);
        if (bw > 0 && bh > 0) {
            cairo_save(pContext);
            // Stretches the image over the whole bar: an 8 by 20 image on an 8 by 400 bar is
            // scaled by 1 and 20. The save and restore around it keep the scale from reaching the
            // grip.
            cairo_scale(pContext, width / bw, height / bh);
            cairo_set_source_surface(pContext, pBackground, 0, 0);
            // The filter belongs to the current source pattern, so it has to be set after the
            // source.
            cairo_pattern_set_filter(cairo_get_source(pContext), CAIRO_FILTER_NEAREST);
            cairo_paint(pContext);
            cairo_restore(pContext);
        }
    }
    if (pGrip) {
        const double gw = cairo_image_surface_get_width(pGrip);
        const double gh = cairo_image_surface_get_height(pGrip);
        // Cut to whole pixels so that the grip is not blurred: a bar 9 wide and a grip 4 wide give
        // 2.5, which becomes 2.
        const double x = int((width - gw) / 2), y = int((height - gh) / 2);
        if (gripRect) {
            gripRect[0] = x;
            gripRect[1] = y;
            gripRect[2] = gw;
            gripRect[3] = gh;
        }
        cairo_set_source_surface(pContext, pGrip, x, y);
        cairo_paint(pContext);
    }
}

void CQV_MivoControlMyLibrarySplitBar::MouseDown(int64_t x, int64_t y)
{
    m_nLastX = x;
    m_nLastY = y;
    m_bDragging = true;
}

// Reports the step since the last event, not the distance from the start. Pressing at 100 and
// moving to 104 and then 103 sends 4 and -1. Purely vertical movement sends nothing.
void CQV_MivoControlMyLibrarySplitBar::MouseDragged(int64_t x, int64_t y)
{
    if (!m_bDragging)
        return;
    const int64_t dx = x - m_nLastX;
    m_nLastX = x;
    m_nLastY = y;
    if (dx != 0 && m_pSplitter)
        m_pSplitter->OnSplitDrag(dx);
}

void CQV_MivoControlMyLibrarySplitBar::MouseUp()
{
    m_bDragging = false;
}

CQV_MivoMyLibrarySplitterView::~CQV_MivoMyLibrarySplitterView()
{
    for (CQV_Icon*& image : m_Images) {
        delete image;
        image = nullptr;
    }
}

bool CQV_MivoMyLibrarySplitterView::OnInitDialog()
{
    GetWindowRect(&m_rcWindow);
    return true;
}

// The value handed to SetSplitPosition is a relative step, not a position.
void CQV_MivoMyLibrarySplitterView::OnSplitDrag(int64_t dx)
{
    if (m_pOwner)
        m_pOwner->SetSplitPosition(dx);
}

void CQV_MivoMyLibrarySplitterView::MoveBar(int64_t x, int64_t y)
{
    if (m_Bar.IsNotAttached())
        return;
    const int64_t height = m_Bar.GetHeight();
    m_Bar.MoveWindow(QV_RECT(x, y, x + m_nBarWidth, y + height));
}

// Returns false when an image does not load, or when the owner is missing or refuses the control.
// Icons made so far stay in m_Images, where a later call reuses them and the destructor frees
// them.
bool CQV_MivoMyLibrarySplitterView::Create(int64_t x, int64_t y, int64_t height)
{
    for (int i = 0; i < 8; ++i) {
        if (!m_Images[i])
            m_Images[i] = new CQV_Icon(1);
        if (!m_Images[i]->LoadNamedImage(kImageNames[i]))
            return false;
    }
    m_nBarWidth = cairo_image_surface_get_width(m_Images[kBarImage]->GetNSImage());
    if (!m_pOwner || !m_pOwner->AttachControl(kBarTag, &m_Bar))
        return false;
    // The bar is placed before OnCreate runs, because OnCreate stores the height it finds at that
    // moment. QV_RECT takes edges, not sizes: x 200 and width 8 give a right edge of 208.
    m_Bar.MoveWindow(QV_RECT(x, y, x + m_nBarWidth, y + height));
    m_Bar.OnCreate(kBarTag, 0, 0);
    return true;
}

// Keeps the bar's left, top and right edges and moves only the lower one: top 40 and height 300
// put it at 340.
void CQV_MivoMyLibrarySplitterView::ResizeBar(int64_t height)
{
    if (m_Bar.IsNotAttached())
        return;
    QV_RECT rect;
    m_Bar.GetWindowRect(&rect);
    m_Bar.MoveWindow(QV_RECT(rect.left, rect.top, rect.right, rect.top + height));
}
