/*
 * Holds a row of child objects side by side and treats them as one. The group's width is not
 * stored but summed from the children, while its height is kept in m_Height and a change to it is
 * handed to the children in full. Setters record a change, pass the value down and then refresh
 * children or selection box, so that placement follows the new state. Adding, removing and
 * resizing keep the children's x positions in step with the widths before them. The group owns its
 * children and deletes them.
 */
#include <algorithm>
#include <cmath>

#include "app/document/CQV_MivoObjectGroup.h"
#include "app/files/machine/CQV_CricutObject.h"
#include "app/files/machine/CQV_CricutXml_p.h"

CQV_CricutObjectGroup::CQV_CricutObjectGroup()
{
    m_Kind = KIND_GROUP;
    m_pSelectionBox = new CQV_CricutObjectSelectionBox;
    m_pSelectionBox->SetParent(this);
    m_pSelectionBox->BuildFrame(1, 1);
}

CQV_CricutObjectGroup::~CQV_CricutObjectGroup() { ClearChildren(); }

void CQV_CricutObjectGroup::UpdateChildren()
{
    for (CQV_CricutObject* c : m_Children)
        c->Update();
}

// The copy is built through AddChild, which lays the clones out afresh. A deep copy then takes
// over size and angles, and last the attributes of the single children, since sizing the group has
// just altered them.
CQV_CricutObject* CQV_CricutObjectGroup::Clone(bool deep)
{
    auto* copy = new CQV_CricutObjectGroup;
    for (CQV_CricutObject* c : m_Children)
        copy->AddChild(c->Clone(deep));
    if (deep) {
        copy->SetWidth(GetWidth());
        copy->SetHeight(GetHeight());
        // This has to come before SetAngle, which overwrites m_Skew while the flag is clear;
        // SetSkew follows and puts the source's own skew back.
        copy->SetSkewIndependent(m_SkewIndependent);
        copy->SetAngle(m_Angle);
        copy->SetSkew(m_Skew);
        // AddChild drops a null clone, so the copy may hold fewer children; the second bound keeps
        // the index valid.
        for (size_t i = 0; i < m_Children.size() && i < copy->m_Children.size(); ++i)
            copy->m_Children[i]->CopyAttributesFrom(*m_Children[i]);
    }
    copy->Update();
    return copy;
}

void CQV_CricutObjectGroup::ConvertToDocument(CQV_MivoObject* target, uint64_t tag)
{
    m_Tag = tag;
    auto* group = new CQV_MivoObjectGroup;
    for (CQV_CricutObject* c : m_Children)
        c->ConvertToDocument(group, tag);
    target->AddChild(group);
}

double CQV_CricutObjectGroup::GetWidth() const
{
    double w = 0;
    for (const CQV_CricutObject* c : m_Children)
        w += c->GetWidth();
    return w;
}

// Zero, negative and NaN widths are turned down by the negated test. With the aspect ratio kept,
// the height follows the reference pair: from 4 by 2, a width of 6 asks for a height of 6 * 2 / 4
// = 3, so GrowHeight gets 1. The pair is then taken again from the result.
bool CQV_CricutObjectGroup::SetWidth(double w)
{
    if (!(w > 0))
        return false;
    GrowWidth(w - GetWidth());
    if (m_KeepAspectRatio && m_ReferenceWidth > 0)
        GrowHeight(GetWidth() * m_ReferenceHeight / m_ReferenceWidth - m_Height);
    m_ReferenceWidth = GetWidth();
    m_ReferenceHeight = m_Height;
    return true;
}

bool CQV_CricutObjectGroup::SetHeight(double h)
{
    if (!(h > 0))
        return false;
    GrowHeight(h - m_Height);
    if (m_KeepAspectRatio && m_ReferenceHeight > 0)
        GrowWidth(m_Height * m_ReferenceWidth / m_ReferenceHeight - GetWidth());
    m_ReferenceWidth = GetWidth();
    m_ReferenceHeight = m_Height;
    return true;
}

// Spreads d evenly over the row. With three children and d = 6, each is asked to grow by 2 and
// they move right by 0, 2 and 4, because the i children to the left of child i have widened too.
void CQV_CricutObjectGroup::GrowWidth(double d)
{
    if (d != 0)
        NoteChange();
    // The test stops a row from shrinking to nothing and keeps the division below from running
    // with no children.
    if (!(GetWidth() + d > 0) || m_Children.empty())
        return;
    const double n = static_cast<double>(m_Children.size());
    for (size_t i = 0; i < m_Children.size(); ++i) {
        CQV_CricutObject* c = m_Children[i];
        c->GrowWidth(d / n);
        c->SetX(c->m_X + static_cast<double>(i) * d / n);
    }
    UpdateSelectionBox();
}

// The children stand side by side and share the height, so each gets the whole of d rather than a
// part of it as in GrowWidth.
void CQV_CricutObjectGroup::GrowHeight(double d)
{
    if (!(m_Height + d > 0))
        return;
    if (d != 0)
        NoteChange();
    m_Height += d;
    for (CQV_CricutObject* c : m_Children)
        c->GrowHeight(d);
    UpdateSelectionBox();
}

void CQV_CricutObjectGroup::ExtendPixelBounds(double& xMin, double& yMin, double& xMax, double& yMax) const
{
    // What the caller passed in is replaced, not extended. With no children the minimum stays at
    // 99999 and the maximum at 0, so a minimum above the maximum means nothing was found.
    xMin = yMin = 99999;
    xMax = yMax = 0;
    for (const CQV_CricutObject* c : m_Children)
        c->ExtendPixelBounds(xMin, yMin, xMax, yMax);
}

// A child whose box is hit wins, the first in list order if several overlap. A point inside the
// group's box but outside the children's boxes, such as a gap, gives the group itself.
CQV_CricutObject* CQV_CricutObjectGroup::HitTest(double x, double y)
{
    if (!m_pSelectionBox || !m_pSelectionBox->HitTest(x, y))
        return nullptr;
    for (CQV_CricutObject* c : m_Children)
        if (c->m_pSelectionBox && c->m_pSelectionBox->HitTest(x, y))
            return c;
    return this;
}

bool CQV_CricutObjectGroup::ContainsPixel(double x, double y)
{
    int64_t l = 0, t = 0, r = 0, b = 0;
    GetAbsolutePixelRect(l, t, r, b);
    const double ppi = GetPixelsPerInch();
    // The point is scaled to whole pixels for the rectangle test, whose edges count as inside. The
    // children get the unscaled x and y, as they scale for themselves.
    const int64_t px = ToPixel(x * ppi), py = ToPixel(y * ppi);
    if (px < l || px > r || py < t || py > b)
        return false;
    return std::any_of(m_Children.begin(), m_Children.end(), [&](CQV_CricutObject* c) { return c->ContainsPixel(x, y); });
}

void CQV_CricutObjectGroup::SetAngle(double a)
{
    // Angles from 360 up are wrapped, so 450 becomes 90; negative ones stay as they are.
    if (a >= 360.0)
        a = std::fmod(a, 360.0);
    // The skew follows the angle even when the next test returns early.
    if (!m_SkewIndependent)
        m_Skew = a;
    // An unchanged angle still goes through while changes are counted, so that the children are
    // updated for them.
    if (a == m_Angle && GetChangeCount(false) == 0)
        return;
    m_Angle = a;
    NoteChange();
    UpdateChildren();
    if (m_pSelectionBox)
        m_pSelectionBox->Update();
}

void CQV_CricutObjectGroup::SetSkew(double s)
{
    if (s >= 360.0)
        s = std::fmod(s, 360.0);
    if (s == m_Skew)
        return;
    m_Skew = s;
    NoteChange();
    UpdateChildren();
    if (m_pSelectionBox)
        m_pSelectionBox->Update();
}

void CQV_CricutObjectGroup::SetFlip(bool f)
{
    if (f == m_Flip)
        return;
    m_Flip = f;
    NoteChange();
    for (CQV_CricutObject* c : m_Children)
        c->SetFlip(f);
}

void CQV_CricutObjectGroup::SetWeld(bool w)
{
    if (w == m_Weld)
        return;
    m_Weld = w;
    NoteChange();
    for (CQV_CricutObject* c : m_Children)
        c->SetWeld(w);
}

// The style is worked out from the children at each call and m_Style merely keeps the result. One
// child that differs from the first makes it STYLE_MIXED; an empty group answers with the value
// last kept.
uint32_t CQV_CricutObjectGroup::GetStyle()
{
    if (m_Children.empty())
        return m_Style;
    const uint32_t first = m_Children.front()->GetStyle();
    m_Style = first;
    for (CQV_CricutObject* c : m_Children)
        if (c->GetStyle() != first) {
            m_Style = STYLE_MIXED;
            break;
        }
    return m_Style;
}

void CQV_CricutObjectGroup::SetStyle(uint32_t s)
{
    // STYLE_MIXED describes children that differ, so it can't be given to them; passing back what
    // GetStyle returned leaves a mixed group as it is.
    if (s == STYLE_MIXED)
        return;
    for (CQV_CricutObject* c : m_Children)
        c->SetStyle(s);
}

void CQV_CricutObjectGroup::SetShadowSize(double v)
{
    // NaN fails the comparison and becomes 0, like a negative size; 12 becomes 10.
    v = v >= 0 ? std::min(v, 10.0) : 0.0;
    if (v != m_ShadowSize) {
        m_ShadowSize = v;
        NoteChange();
    }
    // The children are set even if the group's own value is unchanged, which brings a child with a
    // differing size back into line.
    for (CQV_CricutObject* c : m_Children)
        c->SetShadowSize(v);
}

bool CQV_CricutObjectGroup::ReadXml(const CQV_XmlNodeHandle& e)
{
    // Attributes missing from the element leave these starting values in place: the present
    // position and size, no rotation, no flip.
    double x = m_X, y = m_Y, w = GetWidth(), h = m_Height, angle = 0;
    bool flip = false;
    cricut_xml::ReadDouble(e, "x", x);
    cricut_xml::ReadDouble(e, "y", y);
    cricut_xml::ReadDouble(e, "w", w);
    cricut_xml::ReadDouble(e, "h", h);
    cricut_xml::ReadDouble(e, "slant", m_Slant);
    cricut_xml::ReadDouble(e, "skew", m_Skew);
    cricut_xml::ReadDouble(e, "angle", angle);
    cricut_xml::ReadBool(e, "flip", flip);
    ReadCommonAttributes(e);

    struct Noted {
        CQV_CricutObject* object;
        double x, y, w, h;
    };
    std::vector<Noted> noted;
    mivo_vesk::ForEachChild(e, nullptr, [&](const CQV_XmlElement& child, const CQV_String& name) {
        CQV_CricutObject* object = nullptr;
        if (mivo_vesk::NameIs(name, "shape") || mivo_vesk::NameIs(name, "shape_svg"))
            object = new CQV_CricutObjectShapeSvg;
        else if (mivo_vesk::NameIs(name, "glyph"))
            object = new CQV_CricutObjectGlyph;
        else
            return;
        if (!object->ReadXml(child)) {
            delete object;
            return;
        }
        // The place and size are noted before AddChild, which moves the object to the end of the
        // row and so loses the x read from the file.
        noted.push_back({object, object->m_X, object->m_Y, object->GetWidth(), object->GetHeight()});
        AddChild(object);
    });

    // Sizing waits until the children are in, as GrowWidth does nothing for an empty group. It
    // also stretches them: two children 2 wide in a group of width 6 grow to 3 each, which is why
    // the noted sizes are put back below.
    SetWidth(w);
    SetHeight(h);
    SetX(x);
    SetY(y);
    SetFlip(flip);
    SetAngle(angle);
    // The children get back the places the file gave them.
    for (const Noted& n : noted) {
        n.object->SetWidth(n.w);
        n.object->SetHeight(n.h);
        n.object->SetX(n.x);
        n.object->SetY(n.y);
    }
    // Each child placed itself while the row's width still changed: all follow its last one.
    UpdateChildren();
    return !m_Children.empty();
}

bool CQV_CricutObjectGroup::WriteXml(CQV_XmlWriter& w)
{
    w.WriteText("<group_data");
    mivo_vesk::AttrULong(w, "total_obj", static_cast<unsigned long>(m_Children.size()));
    WriteCommonAttributes(w);
    w.WriteText(" >\n");
    for (CQV_CricutObject* c : m_Children)
        c->WriteXml(w);
    w.WriteText("</group_data>\n");
    return true;
}

void CQV_CricutObjectGroup::OnResized()
{
    for (CQV_CricutObject* c : m_Children)
        c->OnResized();
}

void CQV_CricutObjectGroup::ResetScale()
{
    CQV_CricutObject::ResetScale();
    for (CQV_CricutObject* c : m_Children)
        c->ResetScale();
}

void CQV_CricutObjectGroup::Dump(FILE* file)
{
    if (!file)
        return;
    std::fputs("Group Dump\n", file);
    for (CQV_CricutObject* c : m_Children)
        c->Dump(file);
}

void CQV_CricutObjectGroup::CheckCuttingArea(std::vector<CQV_CricutObject*>& list, double xMin, double xMax,
                                             double yMin, double yMax)
{
    // The group does not enter itself in the list; the decision is left to the children.
    for (CQV_CricutObject* c : m_Children)
        c->CheckCuttingArea(list, xMin, xMax, yMin, yMax);
}

// Takes ownership of the child; null is ignored.
void CQV_CricutObjectGroup::AddChild(CQV_CricutObject* child)
{
    if (!child)
        return;
    NoteChange();
    // The position has to be set before the child joins the list, or GetWidth would count the
    // child itself. After children 2 and 3 wide, the new one lands at x = 5.
    child->SetX(GetWidth());
    m_Children.push_back(child);
    m_ReferenceWidth = GetWidth();
    m_ReferenceHeight = m_Height;
    child->SetParent(this);
    child->SetWeld(m_Weld);
    UpdateChildren();
    UpdateSelectionBox();
}

// Deletes the child, so the caller's pointer is dead after true. On false the object was not in
// this group and is left alone.
bool CQV_CricutObjectGroup::RemoveChild(CQV_CricutObject* child)
{
    auto it = std::find(m_Children.begin(), m_Children.end(), child);
    if (it == m_Children.end())
        return false;
    const double width = child->GetWidth();
    // Closes the gap: with widths 2, 3 and 4 at x 0, 2 and 5, removing the second moves the third
    // to 2.
    for (auto later = it + 1; later != m_Children.end(); ++later)
        (*later)->SetX((*later)->m_X - width);
    m_Children.erase(it);
    delete child;
    m_ReferenceWidth = GetWidth();
    m_ReferenceHeight = m_Height;
    UpdateChildren();
    UpdateSelectionBox();
    return true;
}

void CQV_CricutObjectGroup::RemoveLastChild()
{
    if (m_Children.empty())
        return;
    delete m_Children.back();
    m_Children.pop_back();
    UpdateSelectionBox();
    UpdateChildren();
}

// The index is checked while still signed, so a negative one gives null instead of a huge size_t.
// The group keeps ownership.
CQV_CricutObject* CQV_CricutObjectGroup::GetChild(int64_t index) const
{
    return index >= 0 && index < static_cast<int64_t>(m_Children.size()) ? m_Children[static_cast<size_t>(index)]
                                                                          : nullptr;
}

void CQV_CricutObjectGroup::ClearChildren()
{
    for (CQV_CricutObject* c : m_Children)
        delete c;
    m_Children.clear();
}

void CQV_CricutObjectGroup::UpdateSelectionBox()
{
    if (!m_pSelectionBox)
        return;
    // An empty group is 0 wide; the tiny minimum keeps the box's width above zero.
    m_pSelectionBox->SetWidth(std::max(GetWidth(), 1e-9));
    m_pSelectionBox->SetHeight(m_Height);
    m_pSelectionBox->Update();
}

void CQV_CricutObjectGroup::CollectWelded(const std::vector<CQV_CricutObject*>& objects,
                                          std::vector<CQV_CricutObject*>& out)
{
    // Found objects are appended, so what out already holds stays. Null entries, unwelded objects
    // and those without points are left out.
    for (CQV_CricutObject* o : objects)
        if (o && o->m_Weld && o->GetPointCount() > 0)
            out.push_back(o);
}
