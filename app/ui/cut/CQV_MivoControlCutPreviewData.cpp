/*
 * Holds the list of objects a cut preview shows and narrows it by cut/draw type, tool or
 * selection. The cut-selection and mirror flags are read from and written to the job list, so they
 * are shared with whoever else uses that list. Filtering removes objects for good, so showing them
 * again means adding them again.
 */
#include "app/ui/cut/CQV_MivoControlCutPreviewData.h"

#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/document/CQV_MivoObject.h"
#include "app/records/CQV_MivoCutterSettingsToolData.h"

namespace {
int CutPreviewDataType(const CQV_MivoObject* pObject)
{
    // Starts at 0 so that the type is defined even if the call leaves it unwritten.
    int32_t type = 0;
    pObject->GetCutDrawType(type);
    return type;
}
bool CutPreviewDataIsDrawing(const CQV_MivoObject* pObject)
{
    const int type = CutPreviewDataType(pObject);
    // Types 0, 2, 3 and 5 are not drawings.
    return type == 1 || type == 4 || type > 5;
}
} // namespace

bool CQV_MivoControlCutPreviewData::AddObject(CQV_MivoObject* pObject)
{
    if (!pObject)
        return false;
    m_Objects.push_back(pObject);
    return true;
}

bool CQV_MivoControlCutPreviewData::AddObjects(const std::vector<CQV_MivoObject*>& objects)
{
    if (objects.empty())
        return false;
    // Null entries are skipped, which keeps the list free of nulls; a list of nothing but nulls
    // still returns true.
    for (CQV_MivoObject* o : objects)
        if (o)
            m_Objects.push_back(o);
    return true;
}

bool CQV_MivoControlCutPreviewData::GetBounds(CQV_Rect<double>& out) const
{
    out = CQV_Rect<double>();
    std::vector<CQV_MivoObject*> measured;
    const bool selectedOnly = GetSelectionOnly();
    for (CQV_MivoObject* o : m_Objects) {
        if (!o || (selectedOnly && !o->IsSelected()))
            continue;
        // An object without extent has nothing to measure.
        if (o->m_Bounds.Width() > 0 || o->m_Bounds.Height() > 0)
            measured.push_back(o);
    }
    if (measured.empty())
        return false;
    return Mivo_GetObjectsBounds(measured, out);
}

void CQV_MivoControlCutPreviewData::SetSelectionOnly(bool on)
{
    if (m_pJobList)
        m_pJobList->SetCutSelectedOnly(on);
}

bool CQV_MivoControlCutPreviewData::GetSelectionOnly() const
{
    return m_pJobList && m_pJobList->m_bCutSelectedOnly;
}

void CQV_MivoControlCutPreviewData::SetMirrorHorizontal(bool on)
{
    if (m_pJobList)
        m_pJobList->SetMirrorHorizontal(on);
}

bool CQV_MivoControlCutPreviewData::IsMirrorHorizontal() const
{
    return m_pJobList && m_pJobList->m_bMirrorHorizontal;
}

void CQV_MivoControlCutPreviewData::SetMirrorVertical(bool on)
{
    if (m_pJobList)
        m_pJobList->SetMirrorVertical(on);
}

bool CQV_MivoControlCutPreviewData::IsMirrorVertical() const
{
    return m_pJobList && m_pJobList->m_bMirrorVertical;
}

template <class Keep>
void CQV_MivoControlCutPreviewData::Filter(Keep keep)
{
    for (CQV_MivoObject*& o : m_Objects)
        if (o && !keep(o))
            o = nullptr;
    Mivo_RemoveNullObjects(m_Objects);
}

void CQV_MivoControlCutPreviewData::RemoveDrawObjects()
{
    // Only type 1 goes; type 4 and types above 5 stay here and in KeepDrawObjects too.
    Filter([](const CQV_MivoObject* o) { return CutPreviewDataType(o) != 1; });
}

void CQV_MivoControlCutPreviewData::KeepDrawObjects()
{
    Filter(CutPreviewDataIsDrawing);
}

void CQV_MivoControlCutPreviewData::KeepTool(int64_t tool)
{
    Filter([tool](const CQV_MivoObject* o) { return o->m_Tool == tool; });
}

// The two tests overlap: type 1 is for the pen alone, type 0 for the blade alone, and type 4 for
// both.
bool CQV_MivoControlCutPreviewData::HolderWorks(int32_t holder, const CQV_MivoObject* pObject)
{
    if (!pObject)
        return false;
    if (holder == QV_HOLDER_PEN)
        return CutPreviewDataIsDrawing(pObject);
    if (holder == QV_HOLDER_BLADE)
        return CutPreviewDataType(pObject) != 1;
    return true;
}
