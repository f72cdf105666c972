/*
 * Lets the user place, move and remove weed lines on a picture of the objects and their box. The
 * objects and the box are drawn into m_Surface, while the guide line is stroked straight into the
 * view's context at paint time. Mouse points pass through m_List.ViewToDocument before the box is
 * asked about lines, and a change to the lines is followed by Refresh, which draws the surface
 * again. m_nState carries the press through to the release.
 */
#include "app/ui/effects/CQV_MivoControlWeedPreview.h"

#include "app/bridges/CQV_MivoPreviewViews.h"
#include "app/document/CQV_MivoObject.h"
#include "app/operations/CQV_MivoObjectWeedBox.h"
#include "app/ui/effects/Mivo_PreviewGuide_p.h"

namespace {

constexpr long kWeedDrawFlags = 16405;
constexpr uint32_t kWeedWhite = 0xFFFFFF;

}  // namespace

int CQV_MivoWeedDialog::KindOfTool(int tool)
{
    // The four kinds repeat for the vertical tools: tool 6 gives index 2, kDetail. A tool outside
    // 0 to 7 counts as normal.
    static const int kKinds[4] = {QV_WEED_LINE::kNormal, QV_WEED_LINE::kInvert, QV_WEED_LINE::kDetail,
                                  QV_WEED_LINE::kShort};
    return tool >= 0 && tool < 8 ? kKinds[tool % 4] : QV_WEED_LINE::kNormal;
}

int CQV_MivoWeedDialog::ToolOfButton(uint64_t tag)
{
    // The position in this table is the tool number, so its order must agree with KindOfTool and
    // IsHorizontalTool: 'bWiv' is at 5, an inverted vertical line.
    static const uint64_t kTags[8] = {QV_FourCC("bWnh"), QV_FourCC("bWih"), QV_FourCC("bWdh"), QV_FourCC("bWsh"),
                                      QV_FourCC("bWnv"), QV_FourCC("bWiv"), QV_FourCC("bWdv"), QV_FourCC("bWsv")};
    for (int i = 0; i < 8; ++i)
        if (kTags[i] == tag)
            return i;
    return -1;
}

CQV_MivoControlWeedPreview::~CQV_MivoControlWeedPreview() = default;

bool CQV_MivoControlWeedPreview::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachWeedPreviewView(this, view);
}

bool CQV_MivoControlWeedPreview::OnCreate(uint64_t id, int64_t ignored, int64_t ownerParam)
{
    // The two cursors are for horizontal and vertical lines, in that order; OnMouseMove picks
    // between them.
    Mivo_LoadPreviewCursors(m_CursorNS, m_CursorWE);
    const bool made = CQV_MivoControlObjectPreview::OnCreate(id, ignored, ownerParam);
    if (HasSurface())
        m_Surface.Clear(kWeedWhite);
    return made;
}

void CQV_MivoControlWeedPreview::SetObjects(const std::vector<CQV_MivoObject*>* pObjects, CQV_MivoObjectWeedBox* pBox,
                                            long flags)
{
    m_pBox = pBox;
    m_Drawn.clear();
    if (pObjects) {
        // The pointers are copied into a member because the base is handed the address of the
        // list, not of the caller's vector. The objects themselves must stay alive as long as they
        // are shown.
        m_Drawn = *pObjects;
        if (pBox)
            m_Drawn.push_back(pBox);
    }
    CQV_MivoControlObjectPreview::Draw(nullptr, 0);
    if (pObjects)
        CQV_MivoControlObjectPreview::Draw(&m_Drawn, flags);
}

void CQV_MivoControlWeedPreview::DrawAll(long flags)
{
    // The list stays as SetObjects filled it; only the drawing is made again.
    if (!HasSurface())
        return;
    m_Surface.Clear(kWeedWhite);
    m_Surface.SetLineWidth(1.0);
    DrawGrid();
    DrawObjects(flags);
}

void CQV_MivoControlWeedPreview::Refresh()
{
    // The surface has to be up to date before the view is asked to show it.
    RedrawAll();
    CQV_MivoControlObjectPreview::Refresh();
}

void CQV_MivoControlWeedPreview::RedrawAll()
{
    DrawAll(0);
}

void CQV_MivoControlWeedPreview::DrawObjects(long)
{
    if (!m_pObjects)
        return;
    // The caller's flags are not used: the fixed set is applied at each redraw.
    m_List.Draw(m_Surface, FittingRect(m_nWidth, m_nHeight), kWeedDrawFlags);
}

void CQV_MivoControlWeedPreview::DrawIntoCGContext(cairo_t* pContext)
{
    // The base is named outright, because this class's own Draw calls back into this method and
    // would never end.
    CQV_MivoControlObjectPreview::Draw(pContext);
    if (!pContext || !m_pDialog || (m_nState != kPressed && m_nState != kLineTaken))
        return;
    QV_RECT client;
    GetClientRect(&client);
    Mivo_StrokePreviewGuide(pContext, CQV_MivoWeedDialog::IsHorizontalTool(m_pDialog->GetTool()), m_PointerX,
                            m_PointerY, double(client.Width()), double(client.Height()));
}

void CQV_MivoControlWeedPreview::ClearLines()
{
    if (!m_pBox)
        return;
    m_pBox->RemoveAllLines();
    Refresh();
}

void CQV_MivoControlWeedPreview::OnMouseDown(int64_t x, int64_t y, uint64_t)
{
    // The guide line is drawn at this point from the first paint on, before any drag.
    m_PointerX = x;
    m_PointerY = y;
    double ix = 0, iy = 0;
    m_List.ViewToDocument(double(x), double(y), &ix, &iy);
    if (m_pBox)
        if (QV_WEED_LINE* line = m_pBox->HitTestLine(ix, iy)) {
            // Taken away: the release puts a line of the current tool in its place.
            m_pBox->RemoveLine(line);
            m_nState = kLineTaken;
        }
    Refresh();
    m_nState = kPressed;
}

void CQV_MivoControlWeedPreview::OnMouseUp(int64_t x, int64_t y, uint64_t)
{
    const int state = m_nState;
    // Back to idle before the Refresh below, so that the guide line is gone from the next paint. A
    // release with no press before it adds nothing.
    m_nState = kIdle;
    if (state != kPressed && state != kLineTaken)
        return;
    double ix = 0, iy = 0;
    m_List.ViewToDocument(double(x), double(y), &ix, &iy);
    if (m_pBox && m_pDialog) {
        const int tool = m_pDialog->GetTool();
        const int kind = CQV_MivoWeedDialog::KindOfTool(tool);
        // The box refuses a line outside its extent across the line.
        if (CQV_MivoWeedDialog::IsHorizontalTool(tool))
            m_pBox->AddHorizontalLine(kind, ix, iy);
        else
            m_pBox->AddVerticalLine(kind, ix, iy);
    }
    Refresh();
}

void CQV_MivoControlWeedPreview::OnMouseDragged(int64_t x, int64_t y, uint64_t)
{
    OnMouseMove(x, y);
}

void CQV_MivoControlWeedPreview::OnMouseMoved(int64_t x, int64_t y)
{
    OnMouseMove(x, y);
}

bool CQV_MivoControlWeedPreview::OnMouseMove(int64_t x, int64_t y)
{
    if (m_nState == kPressed || m_nState == kLineTaken) {
        m_PointerX = x;
        m_PointerY = y;
        // Only the base's Refresh: the guide is not part of the surface, so following the pointer
        // needs no new drawing of the objects.
        CQV_MivoControlObjectPreview::Refresh();
        return false;
    }
    if (!m_pBox)
        return false;
    double ix = 0, iy = 0;
    m_List.ViewToDocument(double(x), double(y), &ix, &iy);
    QV_WEED_LINE* line = m_pBox->HitTestLine(ix, iy);
    if (!line)
        return false;
    // A horizontal line moves up and down, hence the north-south cursor, and a vertical one gets
    // the west-east cursor.
    m_nState = line->IsHorizontal() ? kOverHorizontal : kOverVertical;
    (line->IsHorizontal() ? m_CursorNS : m_CursorWE).Set(GetNativeView());
    return true;
}
