/*
 * Keeps private clones of the selected objects and puts further clones of them on a page. Copy
 * replaces the kept set and restarts the paste offset and counter; Paste advances both and never
 * alters the kept objects, so one copy can be pasted many times. PasteFill lays the set out as a
 * grid in one folder and leaves offset, counter and selection alone.
 */
#include "app/ui/CQV_MivoObjectClipboard.h"

#include <algorithm>

#include "app/document/CQV_MivoFontList.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_UndoActionItem_Mivo.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/geometry/Mivo_Matrix.h"

namespace {

constexpr double kClipboardPasteStep = 0.25;  // inches, each paste with offset
constexpr int kClipboardCloneAll = 0xffff;

// The groups' transformations above the object, so that a clone taken out of a group
// stands where the object is seen. Null when the object sits on the page itself.
bool ClipboardGroupTransform(const CQV_MivoObject* object, double* out)
{
    // Starts at the identity and walks from the nearest group outward to the root. The array is
    // operand and result at once, so each group adds to what the inner ones gave. False also
    // covers groups whose transforms cancel out.
    Mivo_MatrixIdentity(out);
    bool any = false;
    for (const CQV_MivoObject* p = object->m_pParent; p && p->m_Type != kMivoTypeRoot; p = p->m_pParent) {
        Mivo_MatrixMultiply(out, p->m_Transform, out);
        any = true;
    }
    return any && !Mivo_MatrixIsIdentity(out);
}

} // namespace

void CQV_MivoObjectClipboard::GetSize(double* pWidth, double* pHeight) const
{
    double w = 0, h = 0;
    if (m_Objects.size() == 1) {
        m_Objects.front()->GetSize(&w, &h);
    } else if (!m_Objects.empty()) {
        // Borrowed pointers for the bounds call; m_Objects stays the owner. With nothing kept, or
        // no bounds found, the size is 0 x 0.
        std::vector<CQV_MivoObject*> objects;
        for (const auto& o : m_Objects)
            objects.push_back(o.get());
        CQV_Rect<double> r;
        if (Mivo_GetObjectsBounds(objects, r)) {
            w = r.right - r.left;
            h = r.bottom - r.top;
        }
    }
    if (pWidth)
        *pWidth = w;
    if (pHeight)
        *pHeight = h;
}

bool CQV_MivoObjectClipboard::Copy(CQV_MivoSelection* pSelection)
{
    m_fPasteOffsetX = m_fPasteOffsetY = 0;
    if (!pSelection)
        return false;
    Clear();
    // An object that cannot be cloned is left out and the copy still succeeds. An empty selection
    // empties the clipboard and also gives true.
    for (auto it = pSelection->m_Objects.rbegin(); it != pSelection->m_Objects.rend(); ++it) {
        CQV_MivoObject* clone = (*it)->Clone(1, kClipboardCloneAll);
        if (!clone)
            continue;
        double groups[9];
        // The clone has no parent group any more, so the groups' effect is put into the clone
        // itself.
        if (ClipboardGroupTransform(*it, groups))
            clone->ApplyMatrix(groups, kMivoXfStore);
        m_Objects.emplace_back(clone);
    }
    // The first paste names its objects with " (1)".
    m_nPasteCount = 1;
    return true;
}

bool CQV_MivoObjectClipboard::Paste(CQV_MivoPage* pPage, bool withOffset, CQV_UndoAction_Mivo* pAction,
                                    CQV_MivoFontList* pFonts)
{
    if (!pPage)
        return false;
    // The offset adds up over pastes, 0.25 and then 0.50 inch, because each clone starts from the
    // unmoved kept object.
    if (withOffset) {
        m_fPasteOffsetX += kClipboardPasteStep;
        m_fPasteOffsetY += kClipboardPasteStep;
    }
    // Nothing to paste counts as success and leaves the page's selection and the counter as they
    // were.
    if (m_Objects.empty())
        return true;
    pPage->m_Selection.Clear();
    for (const auto& kept : m_Objects) {
        CQV_MivoObject* clone = kept->Clone(1, kClipboardCloneAll);
        if (!clone)
            continue;
        if (withOffset)
            clone->Translate(kMivoXfStore, m_fPasteOffsetX, m_fPasteOffsetY);
        else
            clone->RefreshTransform(0);
        clone->UpdateEffects();
        // The suffix goes on the kept object's name, so a second paste gives "Star (2)" and not
        // "Star (1) (2)".
        CQV_String name(clone->m_Name);
        CQV_String suffix;
        suffix.Format(" (%lld)", static_cast<long long>(m_nPasteCount));
        name.Append(suffix);
        clone->SetName(name);
        // A clone the page refuses still belongs to this method; after a successful add it must
        // not be deleted here.
        if (!pPage->AddObject(clone, 1, nullptr)) {
            delete clone;
            continue;
        }
        if (pFonts)
            pFonts->CollectDocumentFonts(clone);
        pPage->m_Selection.Add(clone, false, false);
        if (pAction)
            pAction->AddItem(new CQV_UndoActionItem_Mivo_AddLayer(clone));
        Mivo_AddModifyCount(1);
    }
    // Counted once per paste, so objects pasted together share a number.
    ++m_nPasteCount;
    return true;
}

bool CQV_MivoObjectClipboard::PasteFill(CQV_MivoPage* pPage, const MIVO_PASTE_FILL_RECORD& record)
{
    if (!pPage)
        return false;
    std::vector<CQV_MivoObject*> objects;
    for (const auto& o : m_Objects)
        objects.push_back(o.get());
    CQV_Rect<double> block;
    Mivo_GetObjectsBounds(objects, block);
    // The cell size is measured from the kept objects; the record's fWidth and fHeight are not
    // used.
    const double w = block.right - block.left, h = block.bottom - block.top;
    const double s = record.fSpacingX;
    const double areaW = record.fRight - record.fLeft, areaH = record.fBottom - record.fTop;
    // Truncated toward zero; an object larger than the area gives no cell.
    const auto rows = (h + s) > 0 ? static_cast<int64_t>((areaH - s) / (h + s)) : 0;
    // One gap is taken off for the left edge, and each column needs its width plus a gap. A 10
    // inch area, 2 inch objects and a 0.1 gap give 9.9 / 2.1 = 4.71, so 4 columns. The test before
    // it avoids dividing by zero.
    const auto columns = (w + s) > 0 ? static_cast<int64_t>((areaW - s) / (w + s)) : 0;

    auto* folder = new CQV_MivoObjectGroupFolder();
    folder->SetName(CQV_String("<Fill>"));
    folder->SetPageRecursive(pPage);
    for (CQV_MivoObject* kept : objects) {
        // The object's place inside the block, added to every cell so that several objects keep
        // their arrangement.
        double ox = 0, oy = 0;
        kept->GetPosition(&ox, &oy);
        ox -= block.left;
        oy -= block.top;
        for (int64_t r = 0; r < rows; ++r) {
            for (int64_t c = 0; c < columns; ++c) {
                CQV_MivoObject* clone = kept->Clone(1, kClipboardCloneAll);
                if (!clone)
                    continue;
                clone->SetPageRecursive(pPage);
                // With the area starting at 0, column 2 of that example begins at 0.1 + 2 * 2.1 =
                // 4.3 inches.
                clone->SetPosition(record.fLeft + s + c * (w + s) + ox, record.fTop + s + r * (h + s) + oy);
                if (!folder->AddChild(clone))
                    delete clone;
            }
        }
    }
    if (!pPage->AddObject(folder, 0, nullptr)) {
        delete folder;
        return false;
    }
    // The whole fill counts as one change, where Paste counts each object.
    Mivo_AddModifyCount(1);
    return true;
}
