/*
 * Turns footer clicks, slider moves and typed values into changes of the document, the application
 * settings or the workspace, and shows the resulting state in the controls. A section recognises a
 * command by its four-character tag and answers 1, or 0 for a tag it does not know. The handlers
 * work on members that AttachControls has bound, so binding has to come first. Node buttons go to
 * the workspace for the node tool, while the draw section chooses between the node being placed
 * and the selected ones. The zoom section writes back what the document really holds, and the
 * ruler section only displays numbers handed to it.
 */
#include "app/ui/shell/CQV_MivoFooterSections.h"

#include <cmath>
#include <cstdio>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoNodeSelection.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoActionItem_Mivo.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/geometry/Mivo_PointSegment.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/canvas/CQV_MivoToolUI_Draw.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "toolkit/ui/QV_MeasureUnit.h"

namespace {

// Titles of the grip styles and of the draw section's undo step.
constexpr unsigned long kGripBasicTextId = 1301;
constexpr unsigned long kGripAdvancedTextId = 1302;
constexpr unsigned long kDrawConvertTextId = 4046;

// Limits and step of the slider and the box's arrows. SetZoomPercent does not clamp to them: given
// 5 it passes on a zoom of 0.05 and leaves the decision to the document.
constexpr int kZoomPercentMin = 10;
constexpr int kZoomPercentMax = 1000;
constexpr int kZoomPercentStep = 10;
// 180 divided by pi, so that atan2's pi / 2 becomes 90.
constexpr double kDegreesPerRadian = 57.29577951308232;

// Ordered like the tag and button arrays: corner, cusp, smooth, symmetric. The node type codes run
// differently (cusp is 0, corner is 1), so they must not be used as an index here.
constexpr const char* kNodeImages[4] = {"nodeconvert_corner.icns", "nodeconvert_cusp.icns",
                                       "nodeconvert_smooth.icns", "nodeconvert_symmetric.icns"};

// Binds the four conversion buttons (corner, cusp, smooth, symmetric) and gives them
// their pictures.
void AttachNodeButtons(CQV_Dialog* pDialog, const uint64_t (&tags)[4], CQV_ControlButton* const (&buttons)[4])
{
    // A button that could not be bound gets no picture, and the loop goes on with the others.
    for (int i = 0; i < 4; ++i)
        if (pDialog->AttachControl(tags[i], buttons[i]))
            buttons[i]->SetImage(kNodeImages[i], 0);
}

} // namespace

// ---------------------------------------------------------------- arrow

int CQV_MivoFooterSectionUI_ToolArrow::OnCommand(uint64_t command, int64_t*)
{
    int32_t flag = 0;
    if (command == QV_FourCC("bFAp"))
        flag = 1;
    else if (command != QV_FourCC("bFAn"))
        return 0;
    // The command counts as handled even without a document; the flag is then simply not stored.
    if (CQV_MivoData* document = GetDocument())
        document->m_ToolData.SetArrowFooterFlag(flag);
    return 1;
}

bool CQV_MivoFooterSectionUI4_ToolArrow::AttachControls()
{
    AttachControl(QV_FourCC("mHnd"), &m_comboHandles);
    return true;
}

bool CQV_MivoFooterSectionUI4_ToolArrow::InitControls()
{
    // Emptied first so that a repeated call does not double the rows. The row order carries
    // meaning: row 0 is basic and row 1 advanced, and the row number is what m_nGripMode stores.
    m_comboHandles.ResetContent();
    m_comboHandles.AddStringId(kGripBasicTextId);
    m_comboHandles.AddStringId(kGripAdvancedTextId);
    return true;
}

void CQV_MivoFooterSectionUI4_ToolArrow::UpdateControls()
{
    m_comboHandles.SetCurSel(Mivo_GetAppSettings().m_nGripMode);
}

// Replaces the base handler without calling it, so bFAp and bFAn are answered with 0 here.
int CQV_MivoFooterSectionUI4_ToolArrow::OnCommand(uint64_t command, int64_t*)
{
    if (command != QV_FourCC("mHnd"))
        return 0;
    const int64_t index = m_comboHandles.GetCurSel();
    // A negative index means no row is chosen: the stored mode stays, but the command is still
    // claimed.
    if (index < 0)
        return 1;
    // Stored before the mat is looked up, so the choice holds even when there is no workspace or
    // mat to apply it to.
    Mivo_GetAppSettings().m_nGripMode = int32_t(index);
    CQV_MivoWorkspaceHost* workspace = GetWorkspace();
    if (CQV_MivoControlMatUI* mat = workspace ? workspace->GetMatControl() : nullptr)
        mat->SetGripStyle(index == 1 ? 1 : 0);
    // Lets the grips already on the mat appear in the new style at once.
    if (workspace)
        workspace->RedrawMat(0);
    return 1;
}

// ---------------------------------------------------------------- node

bool CQV_MivoFooterSectionUI_ToolArrowNode::AttachControls()
{
    // Tags and buttons are paired by position and must both follow the order of kNodeImages.
    // Swapping two entries in one list alone would bind a button to another one's command.
    AttachNodeButtons(this, {QV_FourCC("bFEc"), QV_FourCC("bFEu"), QV_FourCC("bFEs"), QV_FourCC("bFEy")},
                      {&m_buttonArrowNodeCorner, &m_buttonArrowNodeCusp, &m_buttonArrowNodeSmooth,
                       &m_buttonArrowNodeSymmetric});
    return true;
}

int CQV_MivoFooterSectionUI_ToolArrowNode::OnCommand(uint64_t command, int64_t*)
{
    CQV_MivoWorkspaceHost* workspace = GetWorkspace();
    // The workspace's node commands, each with its own undo title.
    auto convert = [workspace](void (CQV_MivoWorkspaceHost::*command)()) {
        // Without a workspace the click has no effect, yet OnCommand still claims it.
        if (workspace)
            (workspace->*command)();
    };
    auto setFlag = [this](int32_t flag) {
        if (CQV_MivoData* document = GetDocument())
            document->m_ToolData.SetNodeFooterFlag(flag);
    };
    switch (command) {
    // The number in the method name is the node type code, not the button's position: corner is 1,
    // cusp 0, smooth 2 and symmetric 3.
    case QV_FourCC("bFEc"):
        convert(&CQV_MivoWorkspaceHost::ApplyNodeOperation1);
        return 1;
    case QV_FourCC("bFEu"):
        convert(&CQV_MivoWorkspaceHost::ApplyNodeOperation0);
        return 1;
    case QV_FourCC("bFEs"):
        convert(&CQV_MivoWorkspaceHost::ApplyNodeOperation2);
        return 1;
    case QV_FourCC("bFEy"):
        convert(&CQV_MivoWorkspaceHost::ApplyNodeOperation3);
        return 1;
    case QV_FourCC("bFEn"):
        setFlag(0);
        return 1;
    case QV_FourCC("bFEp"):
        setFlag(1);
        return 1;
    default:
        return 0;
    }
}

// ---------------------------------------------------------------- Bezier draw

bool CQV_MivoFooterSectionUI_ToolDraw::AttachControls()
{
    AttachNodeButtons(this, {QV_FourCC("bFDc"), QV_FourCC("bFDu"), QV_FourCC("bFDs"), QV_FourCC("bFDy")},
                      {&m_buttonArrowNodeCorner, &m_buttonArrowNodeCusp, &m_buttonArrowNodeSmooth,
                       &m_buttonArrowNodeSymmetric});
    return true;
}

// Translates the tag into a node type code and leaves it to ConvertNodes to find the nodes. The
// answer is 1 even when nothing could be converted.
int CQV_MivoFooterSectionUI_ToolDraw::OnCommand(uint64_t command, int64_t*)
{
    switch (command) {
    case QV_FourCC("bFDc"):
        ConvertNodes(kMivoNodeCorner);
        return 1;
    case QV_FourCC("bFDu"):
        ConvertNodes(kMivoNodeCusp);
        return 1;
    case QV_FourCC("bFDs"):
        ConvertNodes(kMivoNodeSmooth);
        return 1;
    case QV_FourCC("bFDy"):
        ConvertNodes(kMivoNodeSymmetric);
        return 1;
    default:
        return 0;
    }
}

// A path under construction comes first and ends the call, so the selected nodes stay untouched
// while one is being drawn. That branch makes no undo step here; the one for selected nodes does.
void CQV_MivoFooterSectionUI_ToolDraw::ConvertNodes(int type)
{
    CQV_MivoWorkspaceHost* workspace = GetWorkspace();
    CQV_MivoData* document = GetDocument();
    if (!workspace || !document)
        return;
    CQV_MivoControlMatUI* mat = workspace->GetMatControl();
    CQV_MivoToolData& tools = document->m_ToolData;
    CQV_MivoObject* drawn = tools.m_pDrawObject;
    if (drawn && drawn->m_PathList.GetBuilding()) {
        // Only the node being placed changes; the pen's own conversion keeps its preview.
        auto* pen = mat ? dynamic_cast<CQV_MivoToolUI_Draw*>(mat->GetCurrentTool()) : nullptr;
        // The pen is asked only if it is the current tool and draws this very object. If it is
        // not, or if ConvertEnd answers false, the path list converts its end directly.
        if (!pen || pen->GetDrawObject() != drawn || !pen->ConvertEnd(type))
            drawn->m_PathList.ConvertConstructionEnd(type);
        return;
    }
    CQV_MivoObject* edited = tools.m_pNodeEditObject;
    CQV_MivoPage* page = workspace->GetCurrentPage();
    // A path under edit is not enough: the mat must also have more than one tool on its stack.
    if (!edited || !page || !mat || mat->GetToolStack().size() <= 1)
        return;
    CQV_UndoAction_Mivo* action = workspace->NewUndoAction(kDrawConvertTextId, 0);
    if (!action)
        return;
    action->Begin(CQV_UndoAction_Mivo::kModeItems);
    // Built from the path before its nodes change; created after the operation it could see only
    // the converted path.
    action->AddItem(new CQV_UndoActionItem_Mivo_DrawBezierPath(edited));
    const int64_t changed = Mivo_ApplyNodeOperation(&page->m_Selection.m_Nodes, type);
    // With nothing converted no step is added, which keeps empty entries out of the undo list.
    if (changed > 0) {
        action->Commit();
        action->End(CQV_UndoAction_Mivo::kModeItems);
        // The action is handed over here and not touched again; the other branch still holds it
        // and must delete it.
        workspace->AddUndoAction(action, 0);
        workspace->RedrawMat(0);
    } else {
        delete action;
    }
}

// ---------------------------------------------------------------- zoom

bool CQV_MivoFooterSectionUI_ToolZoom::AttachControls()
{
    struct Button {
        uint64_t tag;
        CQV_ControlButton* pButton;
        const char* pImage;
    };
    // A row keeps tag, member and picture together, so the pairing does not depend on parallel
    // arrays.
    const Button buttons[] = {
        {QV_FourCC("bFZi"), &m_buttonZoomIn, "footer_zoomin.icns"},
        {QV_FourCC("bFZo"), &m_buttonZoomOut, "footer_zoomout.icns"},
        {QV_FourCC("bFZs"), &m_buttonZoomSelection, "footer_zoomselect.icns"},
        {QV_FourCC("bFZp"), &m_buttonZoomPage, "footer_zoompage.icns"},
    };
    for (const Button& b : buttons)
        if (AttachControl(b.tag, b.pButton))
            b.pButton->SetImage(b.pImage, 0);
    AttachControl(QV_FourCC("slZm"), &m_sliderZoom);
    AttachControl(QV_FourCC("eZmm"), &m_editZoom);
    return true;
}

bool CQV_MivoFooterSectionUI_ToolZoom::InitControls()
{
    m_sliderZoom.SetRange(kZoomPercentMin, kZoomPercentMax, true);
    m_editZoom.SetCharFilter(QV_EDIT_FILTER_DIGITS);
    m_editZoom.AttachArrows(0, 0, kZoomPercentMin, kZoomPercentMax, kZoomPercentStep);
    WatchEditBox(m_editZoom, QV_NewDelegate(this, &CQV_MivoFooterSectionUI_ToolZoom::OnControlChanged));
    return true;
}

// Copies the document's zoom into slider and box and changes nothing else. A zoom of 0.125 gives
// 12.5 and shows as 12 %. Without a document 100 % is shown, and a zoom that is not finite shows
// as 0 %.
void CQV_MivoFooterSectionUI_ToolZoom::OnZoomChanged()
{
    CQV_MivoData* document = GetDocument();
    const double zoom = document ? document->m_Zoom : 1.0;
    // The fraction is dropped; the small allowance keeps 0.29 from showing as 28.
    const int64_t percent = std::isfinite(zoom) ? int64_t(std::floor(zoom * 100.0 + 1e-9)) : 0;
    // Moving the slider here is no user's choice: it must not zoom again.
    m_bShowingZoom = true;
    m_sliderZoom.SetPos(long(percent), true);
    // Lowered right after the move: left set, it would make OnCommand ignore the user's own slider
    // moves.
    m_bShowingZoom = false;
    m_editZoom.SetTextFormat(true, "%lld %%", (long long)percent);
}

// The four buttons are translated into the footer's zoom commands and passed on, while the slider
// is handled here.
int CQV_MivoFooterSectionUI_ToolZoom::OnCommand(uint64_t command, int64_t* pResult)
{
    uint64_t forward = 0;
    switch (command) {
    case QV_FourCC("bFZi"):
        forward = QV_FourCC("mZmi");
        break;
    case QV_FourCC("bFZo"):
        forward = QV_FourCC("mZmo");
        break;
    case QV_FourCC("bFZs"):
        forward = QV_FourCC("mZms");
        break;
    case QV_FourCC("bFZp"):
        forward = QV_FourCC("mZmf");
        break;
    case QV_FourCC("slZm"): {
        if (m_bShowingZoom)
            return 1;
        // The box follows the slider first; SetZoomPercent then rewrites both from the document.
        const long percent = m_sliderZoom.GetPos();
        m_editZoom.SetTextFormat(true, "%ld %%", percent);
        SetZoomPercent(percent);
        return 1;
    }
    default:
        return 0;
    }
    // The footer's own answer is dropped: the click counts as handled even when there is no footer
    // to receive it.
    if (m_pFooter)
        m_pFooter->OnCommand(forward, pResult);
    return 1;
}

int CQV_MivoFooterSectionUI_ToolZoom::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl* pOld, CQV_Control*)
{
    // Ends of editing in other controls also arrive here, and pOld may be null. The answer is 0
    // even after the zoom was applied.
    if (!pOld || pOld != m_editZoom.GetImpl())
        return 0;
    // Only the leading digits count; an emptied box asks for 0 %, which the document refuses.
    const int64_t percent = m_editZoom.GetInt();
    // Brings the text back to its usual form, so a typed 150 reads "150 %".
    m_editZoom.SetTextFormat(true, "%lld %%", (long long)percent);
    m_bShowingZoom = true;
    m_sliderZoom.SetPos(long(percent), true);
    m_bShowingZoom = false;
    SetZoomPercent(percent);
    return 0;
}

void CQV_MivoFooterSectionUI_ToolZoom::SetZoomPercent(int64_t percent)
{
    CQV_MivoWorkspaceHost* workspace = GetWorkspace();
    // Returns before the refresh, so without a workspace the controls keep the requested value.
    if (!workspace)
        return;
    // 150 becomes a factor of 1.5.
    const double zoom = double(percent) / 100.0;
    // The view's centre is passed along as the point of the zoom; without a mat it stays at 0, 0.
    double x = 0, y = 0;
    if (CQV_MivoControlMatUI* mat = workspace->GetMatControl())
        mat->GetViewCenterPoint(&x, &y);
    workspace->SetZoom(zoom, x, y);
    // The document may have refused the zoom: the box and slider show what holds.
    OnZoomChanged();
}

// ---------------------------------------------------------------- ruler

bool CQV_MivoFooterSectionUI_ToolRuler::AttachControls()
{
    AttachControl(QV_FourCC("sPos"), &m_staticPosition);
    AttachControl(QV_FourCC("sSiz"), &m_staticSize);
    AttachControl(QV_FourCC("sDis"), &m_staticDistance);
    AttachControl(QV_FourCC("sAng"), &m_staticAngle);
    return true;
}

// Blanks the readings instead of recomputing them, because the section keeps no copy of the
// measured line.
void CQV_MivoFooterSectionUI_ToolRuler::UpdateControls()
{
    m_staticPosition.Clear();
    m_staticSize.Clear();
    m_staticDistance.Clear();
    m_staticAngle.Clear();
}

// Computes in inches and scales only while printing. With unit code 1, a line from 1, 1 to 3, 2
// reads "25.40, 25.40 mm" for position, "50.80 x 25.40 mm" for size and "26.57" for angle.
void CQV_MivoFooterSectionUI_ToolRuler::ShowMeasurement(double x1, double y1, double x2, double y2)
{
    CQV_MivoData* document = GetDocument();
    const char* unit = "";
    double scale = 1.0;
    // No document counts as inches. An unknown unit code keeps the scale of 1 and prints no unit
    // name.
    switch (document ? document->m_Units : 0) {
    case 0:
        unit = "in.";
        break;
    case 1:
        unit = "mm";
        scale = qv_measure_unit::kMmPerInch;
        break;
    case 2:
        unit = "cm";
        scale = qv_measure_unit::kCmPerInch;
        break;
    default:
        break;
    }
    const double d = Mivo_Distance(x1, y1, x2, y2);
    // Width and height lose their sign, so only the angle tells which way the line was drawn.
    const double w = std::fabs(x2 - x1);
    const double h = std::fabs(y2 - y1);
    // y grows downward: a line drawn towards the top of the mat has a negative angle.
    const double a = std::atan2(y2 - y1, x2 - x1) * kDegreesPerRadian;
    // Shared by the four texts, so a text must be set before the next one is printed. snprintf
    // cuts at 31 characters and still terminates the string.
    char text[32];
    std::snprintf(text, sizeof text, "%.2f, %.2f %s", x1 * scale, y1 * scale, unit);
    m_staticPosition.SetText(text, true);
    std::snprintf(text, sizeof text, "%.2f x %.2f %s", w * scale, h * scale, unit);
    m_staticSize.SetText(text, true);
    std::snprintf(text, sizeof text, "%.2f %s", d * scale, unit);
    m_staticDistance.SetText(text, true);
    // Degrees from -180 to 180; the angle does not depend on the unit and is not scaled.
    std::snprintf(text, sizeof text, "%.2f", a);
    m_staticAngle.SetText(text, true);
}
