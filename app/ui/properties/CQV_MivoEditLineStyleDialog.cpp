/*
 * Edits a line style's eight lengths in number boxes beside a live preview. ShowStyle loads the
 * edited style into the boxes and into m_Working, the stroke the preview draws. Finished edits
 * change only m_Working, so cancelling leaves the edited style as it was. The replace and add
 * commands read the boxes again, store the result, save the list and close the dialog.
 */
#include "app/ui/properties/CQV_MivoEditLineStyleDialog.h"

#include "toolkit/core/TQV_Event.h"

// ---- the preview

CQV_MivoControlLineStylePreview::~CQV_MivoControlLineStylePreview()
{
    if (QV_NATIVE_VIEW view = GetNativeHandle())
        QV_ReleasePropView(view);
}

bool CQV_MivoControlLineStylePreview::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachPropControl(this, view, this);
}

void CQV_MivoControlLineStylePreview::SetStroke(const CQV_MivoStroke* pStroke)
{
    // Only the pointer is kept, so the stroke must outlive its use here; null selects the plain
    // line.
    m_pStroke = pStroke;
    if (QV_NATIVE_VIEW view = GetNativeHandle())
        QV_RedrawPropView(view);
}

void CQV_MivoControlLineStylePreview::DrawInView(cairo_t* cr, int64_t width, int64_t height)
{
    if (!cr)
        return;
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1);
    if (m_pStroke) {
        m_pStroke->DrawInCGContext(cr, 0, 0, double(width), double(height));
    } else {
        // The halving is done in integers: a height of 25 puts the line at 12.
        const double middle = double(height / 2);
        cairo_move_to(cr, 4, middle);
        cairo_line_to(cr, double(width) - 4, middle);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// ---- the editor

namespace {
// The order is the index into both m_Boxes and m_Lengths: "eGp2" is entry 3 and edits
// m_Lengths[3].
constexpr char kLineStyleBoxCodes[8][5] = {"eDs1", "eGp1", "eDs2", "eGp2", "eDs3", "eGp3", "eDs4", "eGp4"};
}

CQV_MivoEditLineStyleDialog::CQV_MivoEditLineStyleDialog(CQV_MivoStrokeList* pList, CQV_MivoStroke* pStyle)
    : m_pList(pList), m_pEdited(pStyle)
{
}

bool CQV_MivoEditLineStyleDialog::OnInitDialog()
{
    for (int i = 0; i < 8; ++i) {
        AttachControl(QV_FourCC(kLineStyleBoxCodes[i]), &m_Boxes[i]);
        m_Boxes[i].SetCharFilter(QV_EDIT_FILTER_DIGITS);
        m_Boxes[i].SetNotifyDialog(this, int64_t(QV_FourCC(kLineStyleBoxCodes[i])));
    }
    AttachControl(QV_FourCC("uPrv"), &m_Preview);
    AttachControl(QV_FourCC("bRep"), &m_Replace);
    ShowStyle();
    return true;
}

void CQV_MivoEditLineStyleDialog::ShowStyle()
{
    if (!m_pEdited)
        return;
    // The boxes take whole numbers, so a length of 2.5 shows as 2.
    for (int i = 0; i < 8; ++i)
        m_Boxes[i].SetInt(int64_t(m_pEdited->m_Lengths[i]), false);
    m_Working.Assign(*m_pEdited);
    m_Replace.Enable(m_pEdited->m_Custom);
    m_Preview.SetStroke(&m_Working);
}

int CQV_MivoEditLineStyleDialog::BoxIndex(const CQV_Control* pControl) const
{
    for (int i = 0; i < 8; ++i)
        if (pControl == &m_Boxes[i])
            return i;
    return -1;
}

int CQV_MivoEditLineStyleDialog::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control* pControl)
{
    const int k = BoxIndex(pControl);
    if (k < 0)
        return 0;
    // Normalize works on m_Working alone; the boxes keep what was typed.
    m_Working.m_Lengths[k] = double(m_Boxes[k].GetInt());
    m_Working.Normalize();
    m_Preview.SetStroke(&m_Working);
    return 1;
}

bool CQV_MivoEditLineStyleDialog::ReadBoxes()
{
    for (int i = 0; i < 8; ++i)
        m_Working.m_Lengths[i] = double(m_Boxes[i].GetInt());
    m_Working.Normalize();
    return true;
}

int CQV_MivoEditLineStyleDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_FourCC("not!")) {
        EndDialog(int64_t(command));
        return 1;
    }
    if (command == QV_FourCC("bRep")) {
        if (!m_pEdited || !m_pEdited->m_Custom)
            return 1;
        ReadBoxes();
        const bool custom = m_pEdited->m_Custom;
        m_pEdited->Assign(m_Working);
        // The flag is put back after Assign, so the replaced style stays custom whatever m_Working
        // carries.
        m_pEdited->m_Custom = custom;
        // The change outlives the run only when the file is written now.
        m_bSaveFailed = m_pList && !m_pList->Save();
        EndDialog(int64_t(QV_FourCC("ok  ")));
        return 1;
    }
    if (command == QV_FourCC("bAdd")) {
        ReadBoxes();
        auto* added = new CQV_MivoStroke();
        added->Assign(m_Working);
        added->m_Custom = true;
        // The new stroke belongs to the list only once Add succeeds; otherwise it is deleted here
        // and the dialog stays open.
        if (!m_pList || !m_pList->Add(added)) {
            delete added;
            return 1;
        }
        m_pEdited = added;
        m_bSaveFailed = !m_pList->Save();
        EndDialog(int64_t(QV_FourCC("ok  ")));
        return 1;
    }
    return 0;
}
