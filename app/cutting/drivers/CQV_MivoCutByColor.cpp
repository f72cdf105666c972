// Colour groups of a cut.

#include "app/cutting/drivers/CQV_MivoCutByColor.h"

#include <algorithm>

#include "app/document/CQV_MivoObject.h"

// The new group goes to the end of m_Groups, which owns it until Clear. The list stores pointers,
// so the returned one stays valid while further groups are added.
CQV_MivoCutByColor::CUT_COLOR* CQV_MivoCutByColor::CUT_COLOR_GROUPS::NewGroup(int32_t kind)
{
    auto* group = new CQV_MivoCutByColor::CUT_COLOR;
    group->nKind = kind;
    m_Groups.push_back(group);
    return group;
}

// The match looks at kind and colour alone; bStroke is set when the group is made and not compared
// later.
CQV_MivoCutByColor::CUT_COLOR* CQV_MivoCutByColor::CUT_COLOR_GROUPS::ColourGroup(const CQV_Color& colour, bool stroke)
{
    for (CQV_MivoCutByColor::CUT_COLOR* g : m_Groups)
        if (g->nKind == 1 && g->color == colour)
            return g;
    CQV_MivoCutByColor::CUT_COLOR* group = NewGroup(1);
    group->color = colour;
    group->bStroke = stroke ? 1 : 0;
    return group;
}

CQV_MivoCutByColor::CUT_COLOR* CQV_MivoCutByColor::CUT_COLOR_GROUPS::NoColourGroup()
{
    for (CQV_MivoCutByColor::CUT_COLOR* g : m_Groups)
        if (g->nKind == 0)
            return g;
    return NewGroup(0);
}

// Patterns and gradients are told apart by address, not by content: two gradients that look alike
// at different addresses give two groups. Kind 2 uses the pattern key, any other kind the gradient
// key.
CQV_MivoCutByColor::CUT_COLOR* CQV_MivoCutByColor::CUT_COLOR_GROUPS::KeyGroup(int32_t kind, const void* key)
{
    for (CQV_MivoCutByColor::CUT_COLOR* g : m_Groups)
        if (g->nKind == kind && (kind == 2 ? g->pPatternKey : g->pGradientKey) == key)
            return g;
    CQV_MivoCutByColor::CUT_COLOR* group = NewGroup(kind);
    (kind == 2 ? group->pPatternKey : group->pGradientKey) = key;
    return group;
}

bool CQV_MivoCutByColor::CUT_COLOR::RemoveObject(CQV_MivoObject* pObject)
{
    const auto it = std::find(objects.begin(), objects.end(), pObject);
    if (it == objects.end())
        return false;
    objects.erase(it);
    return true;
}

// Images are sorted out first, whatever their colours, then key objects, and the rest goes by fill
// or stroke. False means the object is null or has a fill or stroke type without a group, and then
// it is filed nowhere.
bool CQV_MivoCutByColor::CUT_COLOR_GROUPS::AddObject(CQV_MivoObject* object, int mode)
{
    if (!object)
        return false;
    if (object->m_Type == kMivoTypeImage) {
        if (!m_pImageGroup) {
            m_pImageGroup = NewGroup(4095);
            m_pImageGroup->bSystem = true;
        }
        m_pImageGroup->objects.push_back(object);
        return true;
    }
    int32_t cutDraw = 0;
    object->GetCutDrawType(cutDraw);
    // Key objects belong to no colour. They wait in this list until DistributeKeyObjects puts them
    // into the finished groups.
    if (cutDraw == 5) {
        m_KeyObjects.push_back(object);
        return true;
    }
    int32_t strokeType = 0;
    object->GetStrokeType(strokeType);
    CQV_MivoCutByColor::CUT_COLOR* group = nullptr;
    // Only bit 0 is tested, so mode 2 still groups by fill and mode 3 by stroke.
    if (!(mode & 1)) {
        int32_t fillType = 0;
        object->GetFillType(fillType);
        CQV_Color colour(COLOR_PRESET_BLACK);
        switch (fillType) {
        // An object without fill is grouped by its stroke colour, so a red outline and a red
        // filled shape share one group. With neither fill nor stroke it goes to the group without
        // colour.
        case 0:
            if (strokeType == 0) {
                group = NoColourGroup();
            } else {
                object->GetStrokeColor(colour);
                group = ColourGroup(colour, false);
            }
            break;
        case 1:
            object->GetFillColor(colour);
            group = ColourGroup(colour, false);
            break;
        case 2:
            group = KeyGroup(2, object->GetPatternFill());
            break;
        case 3: {
            CQV_MivoGradient* gradient = nullptr;
            object->GetGradient(gradient);
            group = KeyGroup(3, gradient);
            break;
        }
        default:
            return false;
        }
    } else {
        CQV_Color colour(COLOR_PRESET_BLACK);
        if (strokeType == 1 || strokeType == 2) {
            object->GetStrokeColor(colour);
            group = ColourGroup(colour, true);
        } else if (strokeType == 0) {
            group = NoColourGroup();
        } else {
            return false;
        }
    }
    // The branches that find no group have returned already, so group is not null here.
    group->objects.push_back(object);
    return true;
}

long CQV_MivoCutByColor::CUT_COLOR_GROUPS::CountIncluded() const
{
    return static_cast<long>(std::count_if(m_Groups.begin(), m_Groups.end(), [](const CQV_MivoCutByColor::CUT_COLOR* g) { return g->bInclude; }));
}

// The objects come out in group order. A key object that was given to three included groups
// appears three times.
void CQV_MivoCutByColor::CUT_COLOR_GROUPS::CollectIncluded(std::vector<CQV_MivoObject*>& out) const
{
    for (const CQV_MivoCutByColor::CUT_COLOR* g : m_Groups)
        if (g->bInclude)
            out.insert(out.end(), g->objects.begin(), g->objects.end());
}

void CQV_MivoCutByColor::CUT_COLOR_GROUPS::CollectAll(std::vector<CQV_MivoObject*>& out) const
{
    for (const CQV_MivoCutByColor::CUT_COLOR* g : m_Groups)
        out.insert(out.end(), g->objects.begin(), g->objects.end());
}

bool CQV_MivoCutByColor::CUT_COLOR_GROUPS::GetIncludedBounds(CQV_Rect<double>& out) const
{
    std::vector<CQV_MivoObject*> objects;
    CollectIncluded(objects);
    return Mivo_GetObjectsBounds(objects, out);
}

// `to` names a gap in the list before the removal, from 0 to count. With A, B, C, moving 0 to 2
// takes A out, lowers the target to 1 and gives B, A, C; moving 0 to 3 puts A last.
bool CQV_MivoCutByColor::CUT_COLOR_GROUPS::MoveGroup(long from, long to)
{
    const long count = GetCount();
    if (from < 0 || from >= count || !m_Groups[static_cast<size_t>(from)])
        return false;
    if (to < 0 || to > count || to == from)
        return to == from;
    CQV_MivoCutByColor::CUT_COLOR* group = m_Groups[static_cast<size_t>(from)];
    m_Groups.erase(m_Groups.begin() + from);
    const long at = to > from ? std::max(0L, to - 1) : to;
    m_Groups.insert(m_Groups.begin() + at, group);
    return true;
}

// Appends without looking for earlier entries, so a second call adds the key objects again.
// Without toAll just the first group receives them, and with no groups they stay in m_KeyObjects
// alone.
void CQV_MivoCutByColor::CUT_COLOR_GROUPS::DistributeKeyObjects(bool toAll)
{
    for (CQV_MivoObject* key : m_KeyObjects) {
        for (CQV_MivoCutByColor::CUT_COLOR* g : m_Groups) {
            g->objects.push_back(key);
            if (!toAll)
                break;
        }
    }
}

// Takes back what DistributeKeyObjects(true) added, except in the group that is first now, which
// MoveGroup may have changed. One entry per key object and group is removed.
void CQV_MivoCutByColor::CUT_COLOR_GROUPS::RemoveKeyObjectsAfterFirst()
{
    for (size_t i = 1; i < m_Groups.size(); ++i) {
        std::vector<CQV_MivoObject*>& objects = m_Groups[i]->objects;
        for (CQV_MivoObject* key : m_KeyObjects) {
            auto it = std::find(objects.begin(), objects.end(), key);
            if (it != objects.end())
                objects.erase(it);
        }
    }
}

void CQV_MivoCutByColor::CUT_COLOR_GROUPS::Clear()
{
    for (CQV_MivoCutByColor::CUT_COLOR* g : m_Groups)
        delete g;
    m_Groups.clear();
    m_KeyObjects.clear();
    // Must be reset with the groups, or the next image would be added to a deleted one.
    m_pImageGroup = nullptr;
}

bool CQV_MivoCutByColor::SetObjects(const std::vector<CQV_MivoObject*>& objects)
{
    // The caller may pass m_Objects itself, which then needs no copy.
    if (&objects != &m_Objects)
        m_Objects = objects;
    for (CQV_MivoObject* o : m_Objects)
        if (o)
            m_ColorGroups.AddObject(o, m_bByStroke ? 1 : 0);
    // Runs after the loop because key objects reach just the groups that exist at this moment.
    m_ColorGroups.DistributeKeyObjects(true);
    return true;
}

// Rebuilds the groups from m_Objects. The new groups start included and in order of first use, so
// earlier bInclude choices and MoveGroup results are gone. False means the mode was already set.
bool CQV_MivoCutByColor::SetGroupMode(bool byStroke)
{
    if (m_bByStroke == byStroke)
        return false;
    m_bByStroke = byStroke;
    const std::vector<CQV_MivoObject*> copy = m_Objects;
    m_ColorGroups.Clear();
    SetObjects(copy);
    return true;
}

// Files the object in the groups alone; m_Objects, from which SetGroupMode rebuilds, stays as it
// is.
bool CQV_MivoCutByColor::AddObject(CQV_MivoObject* object)
{
    return object && m_ColorGroups.AddObject(object, m_bByStroke ? 1 : 0);
}
