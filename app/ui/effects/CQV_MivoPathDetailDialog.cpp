/*
 * Flattens the given objects into one list of path commands and keeps it in step with the rows of
 * the list view. FillList starts afresh, AddObject walks down to the leaf objects, and AddSubPath
 * appends a subpath's commands to m_vCommands and inserts a row for each. A chosen row number is
 * then used as an index into m_vCommands to find the command the preview highlights. The commands
 * live until the next fill or the destructor.
 */
#include "app/ui/effects/CQV_MivoPathDetailDialog.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPathCommand.h"
#include "app/document/CQV_MivoPathList.h"
#include "app/document/CQV_MivoSubPath.h"

namespace {

constexpr int64_t kColumnWidth = 600;
// CommandText divides by this, so a coordinate of 144 is printed as 1.5000.
constexpr double kUnitsPerInch = 96.0;

std::string CommandText(const CQV_MivoPathCommand* c)
{
    char text[160];
    const double k = 1.0 / kUnitsPerInch;
    // The casts rely on GetKind matching the real class: 1 is a move, 2 a line, 3 a cubic with two
    // control points and an end point. Another kind is shown as Unknown without a cast, and
    // snprintf cuts a text that outgrows the buffer.
    switch (c->GetKind()) {
    case 1: {
        const auto* m = static_cast<const CQV_MivoPathCommandMove*>(c);
        std::snprintf(text, sizeof text, "M (%.04f, %.04f)", m->x * k, m->y * k);
        break;
    }
    case 2: {
        const auto* l = static_cast<const CQV_MivoPathCommandLine*>(c);
        std::snprintf(text, sizeof text, "L (%.04f, %.04f)", l->x1 * k, l->y1 * k);
        break;
    }
    case 3: {
        const auto* b = static_cast<const CQV_MivoPathCommandCubic*>(c);
        std::snprintf(text, sizeof text, "C (%.04f, %.04f), (%.04f, %.04f), (%.04f, %.04f)", b->x1 * k, b->y1 * k,
                      b->x2 * k, b->y2 * k, b->x3 * k, b->y3 * k);
        break;
    }
    default: std::snprintf(text, sizeof text, "Unknown"); break;
    }
    return text;
}

} // namespace

CQV_MivoPathDetailDialog::CQV_MivoPathDetailDialog(const std::vector<CQV_MivoObject*>* pObjects) : m_pObjects(pObjects)
{
    // The callback holds a bare this; the list view is a member, so it does not outlive the
    // window. OnCommand's lvFl case leads to the same handler, so a choice can arrive either way.
    m_lvSegments.m_OnClicked = [this] { OnRowSelected(); };
}

CQV_MivoPathDetailDialog::~CQV_MivoPathDetailDialog() { ClearCommands(); }

void CQV_MivoPathDetailDialog::ClearCommands()
{
    for (CQV_MivoPathCommand* c : m_vCommands)
        delete c;
    m_vCommands.clear();
}

bool CQV_MivoPathDetailDialog::OnInitDialog()
{
    AttachControl(QV_FourCC("uPrv"), &m_controlPreview);
    AttachControl(QV_FourCC("ok  "), &m_buttonClose);
    AttachControl(QV_FourCC("lvFl"), &m_lvSegments);
    m_lvSegments.DeleteAllColumns();
    QV_LVCOLUMN column;
    column.width = kColumnWidth;
    m_lvSegments.AddColumn(column, true);
    QV_RECT frame;
    // The opening frame is the baseline that OnSize measures growth from.
    GetWindowRect(&frame);
    m_rcInitial[0] = frame.left;
    m_rcInitial[1] = frame.top;
    m_rcInitial[2] = frame.right;
    m_rcInitial[3] = frame.bottom;
    AttachControl(QV_FourCC("sInf"), &m_staticInfo);
    m_staticInfo.SetText("", false);
    m_Anchors.Clear();
    m_Anchors.AddControl(&m_controlPreview, 0, 0, 1, 1);
    m_Anchors.AddControl(&m_lvSegments, 0, 0, 0, 1);
    m_Anchors.AddControl(&m_buttonClose, 1, 1, 0, 0);
    m_Anchors.AddControl(&m_staticInfo, 1, 1, 0, 0);
    UpdateControls();
    return true;
}

void CQV_MivoPathDetailDialog::UpdateControls()
{
    m_controlPreview.SetObjects(m_pObjects);
    FillList();
}

int CQV_MivoPathDetailDialog::OnSize(int64_t width, int64_t height)
{
    CQV_Dialog::OnSize(width, height);
    // With an opening width of 500, a resize to 620 gives the anchors 120, while one to 400 gives
    // 0 and leaves the controls at their opening layout.
    const int64_t dw = std::max<int64_t>(0, width - (m_rcInitial[2] - m_rcInitial[0]));
    const int64_t dh = std::max<int64_t>(0, height - (m_rcInitial[3] - m_rcInitial[1]));
    m_Anchors.OnSize(dw, dh);
    m_controlPreview.Relayout();
    return 1;
}

void CQV_MivoPathDetailDialog::FillList()
{
    // Commands and rows are cleared together, because each item's data is a raw pointer to a
    // command and row numbers must start from zero again with the vector.
    ClearCommands();
    m_lvSegments.DeleteAllItems();
    m_nRows = 0;
    if (m_pObjects)
        for (CQV_MivoObject* object : *m_pObjects)
            AddObject(object);
    m_lvSegments.Reload();
}

void CQV_MivoPathDetailDialog::AddObject(CQV_MivoObject* pObject)
{
    if (!pObject)
        return;
    // A group is shown through its children alone, at any depth of nesting; its own path list is
    // not asked for.
    if (!pObject->m_Children.empty()) {
        for (CQV_MivoObject* child : pObject->m_Children)
            AddObject(child);
        return;
    }
    if (CQV_MivoPathList* paths = pObject->GetPathList(255))
        for (CQV_MivoSubPath* sp : paths->SubPaths())
            AddSubPath(sp);
}

void CQV_MivoPathDetailDialog::AddSubPath(CQV_MivoSubPath* pSubPath)
{
    if (!pSubPath)
        return;
    // Marks where this subpath's commands begin in the shared vector. With 5 held before and 3
    // appended, the loop takes 5 to 7, and a closed subpath gets its note on 7.
    const size_t first = m_vCommands.size();
    pSubPath->GetPathCommands(m_vCommands);
    for (size_t i = first; i < m_vCommands.size(); ++i) {
        std::string text = CommandText(m_vCommands[i]);
        if (pSubPath->m_Closed && i + 1 == m_vCommands.size())
            text += " close";
        QV_LVITEM item;
        item.mask = QV_LVIF_TEXT | QV_LVIF_PARAM;
        item.row = m_nRows++;
        // The text is destroyed at the end of this pass, so the pointer is good only during
        // InsertItem.
        item.pText = text.c_str();
        item.data = uint64_t(uintptr_t(m_vCommands[i]));
        m_lvSegments.InsertItem(item);
    }
}

void CQV_MivoPathDetailDialog::OnRowSelected()
{
    const int64_t row = m_lvSegments.GetSelectedRow();
    // A row that is negative or past the commands is ignored, and the preview keeps its last
    // highlight.
    if (row >= 0 && size_t(row) < m_vCommands.size())
        m_controlPreview.HighlightCommand(m_vCommands[size_t(row)]);
}

int CQV_MivoPathDetailDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_FourCC("ok  ")) {
        EndDialog(int64_t(command));
        return 1;
    }
    if (command == QV_FourCC("lvFl")) {
        OnRowSelected();
        return 1;
    }
    return 0;
}
