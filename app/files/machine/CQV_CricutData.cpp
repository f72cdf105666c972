/*
 * Holds a mat as a list of owned groups, with a cursor in inches that places new groups, a
 * selection that points into those groups, and an optional listener. Mat size and default object
 * size together set the cursor range, which is passed on to the objects as their mat limits, so a
 * change to either size recomputes the range, pushes the limits and then clamps the cursor.
 * Reading starts from a full reset. Bounds are given in pixels, while the cursor and group hit
 * tests take inches.
 */
#include "app/files/machine/CQV_CricutData.h"

#include <algorithm>

#include "app/files/machine/CQV_CricutObject.h"
#include "app/files/machine/CQV_CricutXml_p.h"

// A group counts as its own group, another object gives its parent, and a null object leaves both
// pointers null.
CQV_CricutHit::CQV_CricutHit(CQV_CricutObject* object)
    : m_pObject(object), m_pGroup(object && object->m_Kind == CQV_CricutObject::KIND_GROUP ? object
                                  : object                                               ? object->m_pParent
                                                                                         : nullptr)
{
}

CQV_CricutData::CQV_CricutData() { Reset(); }

CQV_CricutData::~CQV_CricutData()
{
    Reset();
    delete m_pListener;
}

// The selection and the current group point at objects that go away with the groups, so they are
// cleared here too.
void CQV_CricutData::DeleteGroups()
{
    for (CQV_CricutObjectGroup* g : m_Groups)
        delete g;
    m_Groups.clear();
    m_Selection.clear();
    m_pCurrentGroup = nullptr;
}

// The cursor marks an object's top, so its lower bound already leaves out the default size; adding
// that back gives the limit for the object's bottom edge. On a mat 6 high, with a default size of
// 1, the cursor stops at 4.75 and the limit is 5.75.
void CQV_CricutData::PushMatLimits() const
{
    CQV_CricutObject::SetMatLimits(m_CursorXMin, m_CursorXMax, m_CursorYMin,
                                   CQV_CricutObject::GetDefaultSize() + m_CursorYMax);
}

void CQV_CricutData::ClampCursor()
{
    m_CursorX = std::clamp(m_CursorX, m_CursorXMin, std::max(m_CursorXMin, m_CursorXMax));
    m_CursorY = std::clamp(m_CursorY, m_CursorYMin, std::max(m_CursorYMin, m_CursorYMax));
}

void CQV_CricutData::Reset()
{
    m_Mode = 1;
    m_Reserved32 = 2;
    m_Reserved64 = 0;
    m_pCurrentGroup = nullptr;
    m_MatWidth = 12;
    m_MatHeight = 6;
    m_CursorX = 0.286;
    m_CursorY = 0.25;
    m_CursorXMin = 0.286;
    m_CursorXMax = 11.714;
    m_CursorYMin = 0.25;
    m_CursorYMax = 6 - CQV_CricutObject::GetDefaultSize() - 0.25;
    PushMatLimits();
    DeleteGroups();
    delete m_pListener;
    m_pListener = nullptr;
    m_FirstOwned.clear();
}

// Accepts 12 by 6, 12 by 12 and 24 by 12. False means nothing changed, either because the size is
// unknown or because it is already set.
bool CQV_CricutData::SetMatSize(int64_t w, int64_t h)
{
    const bool known = (w == 12 && h == 6) || (w == 12 && h == 12) || (w == 24 && h == 12);
    if (!known || (w == m_MatWidth && h == m_MatHeight))
        return false;
    CQV_CricutObject::NoteChange();
    m_MatWidth = w;
    m_MatHeight = h;
    m_CursorXMax = static_cast<double>(w) - 0.286;
    m_CursorYMax = static_cast<double>(h) - CQV_CricutObject::GetDefaultSize() - 0.25;
    PushMatLimits();
    ClampCursor();
    return true;
}

void CQV_CricutData::GetMatSize(int64_t& w, int64_t& h) const
{
    w = m_MatWidth;
    h = m_MatHeight;
}

// A missing size attribute keeps the 12 by 6 set by Reset, and so does an unknown size, as
// SetMatSize refuses it. A group that fails to read is dropped without failing the whole read.
bool CQV_CricutData::ReadXml(const CQV_XmlNodeHandle& e)
{
    Reset();
    long w = m_MatWidth, h = m_MatHeight;
    mivo_vesk::GetAttrLong(e, "mat_size_x", w);
    mivo_vesk::GetAttrLong(e, "mat_size_y", h);
    SetMatSize(w, h);
    mivo_vesk::ForEachChild(e, "group_data", [this](const CQV_XmlElement& child, const CQV_String&) {
        auto* group = new CQV_CricutObjectGroup;
        if (group->ReadXml(child))
            m_Groups.push_back(group);
        else
            delete group;
    });
    return true;
}

// Only the mat size and the groups are stored; the cursor and mode return to their defaults on
// reading.
bool CQV_CricutData::WriteXml(CQV_XmlWriter& w)
{
    w.WriteText("<cricut_data");
    mivo_vesk::AttrLong(w, "mat_size_x", m_MatWidth);
    mivo_vesk::AttrLong(w, "mat_size_y", m_MatHeight);
    w.WriteText(" >\n");
    for (CQV_CricutObjectGroup* g : m_Groups)
        g->WriteXml(w);
    w.WriteText("</cricut_data>\n");
    return true;
}

void CQV_CricutData::GetCursor(double& x, double& y) const
{
    x = m_CursorX;
    y = m_CursorY;
}

void CQV_CricutData::GetCursorPixels(int64_t& x, int64_t& y) const
{
    const double ppi = CQV_CricutObject::GetPixelsPerInch();
    x = CQV_CricutObject::ToPixel(m_CursorX * ppi);
    y = CQV_CricutObject::ToPixel(m_CursorY * ppi);
}

void CQV_CricutData::SetCursor(double x, double y)
{
    SetCursorX(x);
    SetCursorY(y);
}

void CQV_CricutData::SetCursorX(double x)
{
    x = std::clamp(x, m_CursorXMin, std::max(m_CursorXMin, m_CursorXMax));
    // The clamped value is compared, so pushing against the edge does not count as a change.
    if (x != m_CursorX) {
        m_CursorX = x;
        CQV_CricutObject::NoteChange();
    }
}

void CQV_CricutData::SetCursorY(double y)
{
    y = std::clamp(y, m_CursorYMin, std::max(m_CursorYMin, m_CursorYMax));
    if (y != m_CursorY) {
        m_CursorY = y;
        CQV_CricutObject::NoteChange();
    }
}

bool CQV_CricutData::SetDefaultSize(float size)
{
    // The shared size must be set first, because PushMatLimits reads it back.
    if (!CQV_CricutObject::SetDefaultSize(size))
        return false;
    m_CursorYMax = static_cast<double>(m_MatHeight) - size - 0.25;
    PushMatLimits();
    ClampCursor();
    return true;
}

void CQV_CricutData::SetPixelsPerInch(double ppi)
{
    CQV_CricutObject::SetPixelsPerInch(ppi);
    for (CQV_CricutObjectGroup* g : m_Groups)
        g->ResetScale();
}

bool CQV_CricutData::SetMode(int64_t mode)
{
    if (mode < 1 || mode > 4)
        return false;
    m_Mode = mode;
    return true;
}

void CQV_CricutData::SetFont(const CQV_CartridgeFont* font)
{
    if (font)
        m_DefaultFont = *font;
}

// Takes ownership: the listener is deleted when another replaces it, or by Reset or Clear.
void CQV_CricutData::SetListener(CQV_CricutDataListener* listener)
{
    delete m_pListener;
    m_pListener = listener;
}

// Takes ownership through the group list. A group moves to the cursor and becomes current; another
// object joins the current group, and if there is none, a new one is made at the cursor.
void CQV_CricutData::AddObject(CQV_CricutObject* object)
{
    if (!object)
        return;
    if (object->m_Kind == CQV_CricutObject::KIND_GROUP) {
        auto* group = static_cast<CQV_CricutObjectGroup*>(object);
        m_Groups.push_back(group);
        m_pCurrentGroup = group;
        group->SetX(m_CursorX);
        group->SetY(m_CursorY);
        return;
    }
    if (!m_pCurrentGroup) {
        m_pCurrentGroup = new CQV_CricutObjectGroup;
        m_pCurrentGroup->SetX(m_CursorX);
        m_pCurrentGroup->SetY(m_CursorY);
        m_Groups.push_back(m_pCurrentGroup);
    }
    m_pCurrentGroup->AddChild(object);
}

bool CQV_CricutData::DeleteGroup(CQV_CricutObjectGroup* group)
{
    auto it = std::find(m_Groups.begin(), m_Groups.end(), group);
    if (it == m_Groups.end())
        return false;
    m_Groups.erase(it);
    // This must come before the delete, since the test reads the parent of selected objects, which
    // may be the group's own children.
    m_Selection.erase(std::remove_if(m_Selection.begin(), m_Selection.end(),
                                     [group](CQV_CricutObject* o) { return o == group || o->m_pParent == group; }),
                      m_Selection.end());
    if (m_pCurrentGroup == group)
        m_pCurrentGroup = nullptr;
    delete group;
    return true;
}

void CQV_CricutData::Select(CQV_CricutObject* object)
{
    if (object && std::find(m_Selection.begin(), m_Selection.end(), object) == m_Selection.end())
        m_Selection.push_back(object);
}

void CQV_CricutData::Deselect(CQV_CricutObject* object)
{
    m_Selection.erase(std::remove(m_Selection.begin(), m_Selection.end(), object), m_Selection.end());
}

// An empty mat reports a square of one inch at the origin, in pixels, so the result still has an
// area.
void CQV_CricutData::GetBounds(double& xMin, double& yMin, double& xMax, double& yMax) const
{
    if (m_Groups.empty()) {
        xMin = yMin = 0;
        xMax = yMax = CQV_CricutObject::GetPixelsPerInch();
        return;
    }
    xMin = yMin = 99999;
    xMax = yMax = 0;
    for (const CQV_CricutObjectGroup* g : m_Groups) {
        double a = 0, b = 0, c = 0, d = 0;
        g->ExtendPixelBounds(a, b, c, d);
        xMin = std::min(xMin, a);
        yMin = std::min(yMin, b);
        xMax = std::max(xMax, c);
        yMax = std::max(yMax, d);
    }
}

CQV_CricutObject* CQV_CricutData::HitTestHandles(double x, double y)
{
    for (CQV_CricutObjectGroup* g : m_Groups)
        if (CQV_CricutObject* hit = g->HitTest(x, y))
            return hit;
    return nullptr;
}

// Takes inches and converts them to pixels for the test; where groups overlap, the earliest in the
// list wins.
CQV_CricutObjectGroup* CQV_CricutData::HitTestGroups(double x, double y)
{
    const double ppi = CQV_CricutObject::GetPixelsPerInch();
    for (CQV_CricutObjectGroup* g : m_Groups)
        if (g->ContainsPixel(x * ppi, y * ppi))
            return g;
    return nullptr;
}

// Unlike Reset, this keeps the mat size, cursor, limits and mode.
void CQV_CricutData::Clear()
{
    DeleteGroups();
    delete m_pListener;
    m_pListener = nullptr;
    m_FirstOwned.clear();
}

// Any value other than 0 or 1 clears the third list.
void CQV_CricutData::ClearOwnedList(int which)
{
    (which == 0 ? m_FirstOwned : which == 1 ? m_SecondOwned : m_ThirdOwned).clear();
}
