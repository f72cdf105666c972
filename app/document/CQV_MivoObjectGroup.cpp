/*
 * Implements the containers of the object tree by handing each request on to the children, so a
 * call made on a container runs down through nested ones to the leaves. Getters merge the
 * children's answers into one value and a state, setters pass the value on, and collectors append
 * to one shared list. A plain group has a matrix of its own, which it multiplies into what its
 * children receive. A folder passes matrices through unchanged. Containers own their children, and
 * bounds are measured after the children have been mapped, since they are derived from them.
 */
#include "app/document/CQV_MivoObjectGroup.h"

#include <algorithm>
#include <cmath>

#include "app/records/CQV_MivoCutMaterialPreset.h"
#include "app/document/CQV_MivoObjectCompose_p.h"
#include "app/document/Mivo_PrefetchFields.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPen.h"
#include "app/geometry/Mivo_Matrix.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/graphics/CQV_MivoGradient.h"

namespace {

// Each child composed with m in order; many plain shapes have their points mapped first
// on several threads, the rest of each compose (bounds, parents, gradients) staying here.
void ComposeChildren(const std::vector<CQV_MivoObject*>& children, const double* m, int flags)
{
    // The result is either empty or holds one entry per child in the same order, which is why the
    // loop below tests for empty before it indexes.
    const std::vector<char> mapped = Mivo_MapShapesAhead(children, m, flags);
    for (size_t k = 0; k < children.size(); ++k) {
        // The prefetch only warms the cache for a child a few steps ahead and changes no result.
        // The test keeps the index inside the list for the last children.
        if (k + kMivoPrefetchAhead < children.size()) {
            const CQV_MivoObject* c = children[k + kMivoPrefetchAhead];
            Mivo_PrefetchFields(c, &c->m_PathList.m_ControlBounds, &c->m_PathList.m_CurveBounds, &c->m_Bounds,
                                &c->m_NodeBounds, &c->m_Transform[0], &c->m_Transform[8], &c->m_Dirty, &c->m_pParent,
                                &c->m_bChildBoundsCurrent);
        }
        // A child whose points were mapped ahead is told so by the extra flag, otherwise its
        // points would be mapped a second time. The children are still composed one by one in list
        // order.
        children[k]->ComposeTransform(m, !mapped.empty() && mapped[k] ? flags | kMivoXfPathsMapped : flags);
    }
}

// Common value of the children: 1 without children, 2 when any differs (or a child
// itself answers 2), else 0. The output is the first child's value.
template <typename T, typename Get, typename Eq>
int Common(const std::vector<CQV_MivoObject*>& children, T& out, Get get, Eq equal)
{
    if (children.empty())
        return 1;
    // A first child that answers 1, such as an empty nested group, does not make the whole answer
    // 1: the return below reduces it to 0 unless some child differs.
    int state = get(children.front(), out);
    for (size_t i = 1; i < children.size(); ++i) {
        T value{};
        // Each value is compared with the first child's, not with its neighbour's. Stroke widths
        // 1, 1 and 3 give state 2 with 1 in the output. The loop goes on after a difference, so a
        // later child cannot turn the state back.
        if (get(children[i], value) == 2 || !equal(out, value))
            state = 2;
    }
    return state == 2 ? 2 : 0;
}

template <typename T>
bool Same(const T& a, const T& b) { return a == b; }

// Moves every child of one container into another, in order. The list is taken by value
// because each removal edits the original.
template <typename To>
To* MoveChildrenInto(const std::vector<CQV_MivoObject*> children, To* to)
{
    // The child has to leave its old parent before it joins the new one, so that it is not in two
    // lists at once. The source container itself stays with the caller, who still has to dispose
    // of it.
    for (CQV_MivoObject* c : children) {
        c->RemoveFromParent();
        to->AddChild(c);
    }
    return to;
}

// Scales and moves the context so the group's size (zero taken as one) fits, centred and
// at its aspect ratio, into a pixel rectangle at 96 per inch; answers the scale.
double FitInto(CQV_MivoGfxContext& ctx, const CQV_MivoObject& group, const CQV_Rect<long>& rect)
{
    double gw = group.GetWidth(), gh = group.GetHeight();
    if (gw == 0.0)
        gw = 1.0;
    if (gh == 0.0)
        gh = 1.0;
    double x = 0, y = 0;
    group.GetPosition(&x, &y);
    const double rw = (rect.right - rect.left) / 96.0, rh = (rect.bottom - rect.top) / 96.0;
    // The width is tried first and the height follows from the aspect ratio. A group of 2 by 4
    // inches in a 192 by 192 pixel rectangle has rw and rh of 2, so fh starts at 4, which is too
    // tall. Then fh becomes 2, fw becomes 1 and the scale is 0.5.
    double fw = rw, fh = gh / gw * rw;
    if (fh > rh) {
        fh = rh;
        fw = gw / gh * rh;
    }
    const double s = fw / gw;
    ctx.Scale(s, s);
    ctx.m_fScale = s;
    // The context is already scaled, so distances meant in pixels are divided by s. In the example
    // above the free width of 1 inch is halved to 48 pixels, which is written as 96 units at scale
    // 0.5. The group's own position is subtracted unscaled because it is in drawing units.
    ctx.Translate(-(x * 96.0) + (rw - fw) / 2.0 * 96.0 / s, -(y * 96.0) + (rh - fh) / 2.0 * 96.0 / s);
    ctx.Translate(rect.left / s, rect.top / s);
    return s;
}

} // namespace

// Defines a getter that merges the children's values through Common. The lambda calls the same
// getter on the child, so a nested group first merges its own children and its 2 is carried
// upward.
#define MIVO_COMMON(Getter, Type)                                                                                \
    int CQV_MivoObjectGroup_Base::Getter(Type& out) const                                                        \
    {                                                                                                            \
        return Common(                                                                                           \
            m_Children, out, [](const CQV_MivoObject* c, Type& v) { return c->Getter(v); }, Same<Type>);         \
    }
// Defines a setter that hands the value to the direct children. The group keeps no copy, so on an
// empty group the call has no effect and a child added later does not receive the value.
#define MIVO_PASS(Setter, Type)                                                                                  \
    void CQV_MivoObjectGroup_Base::Setter(Type value)                                                            \
    {                                                                                                            \
        for (CQV_MivoObject* c : m_Children)                                                                     \
            c->Setter(value);                                                                                    \
    }
// Like the plain setter, but answers whether all children accepted the value. The child's call
// stands before the && so that it still runs after an earlier child refused. An empty group
// answers true.
#define MIVO_PASS_ALL(Setter)                                                                                    \
    bool CQV_MivoObjectGroup_Base::Setter(double value)                                                          \
    {                                                                                                            \
        bool all = true;                                                                                         \
        for (CQV_MivoObject* c : m_Children)                                                                     \
            all = c->Setter(value) && all;                                                                       \
        return all;                                                                                              \
    }

CQV_MivoObjectGroup_Base::CQV_MivoObjectGroup_Base() { m_Type = kMivoTypeGroup; }

// Answers the first child that is not text, and only when there are exactly two children. Two
// texts give null, and two non-texts give the first of them.
CQV_MivoObject* CQV_MivoObjectGroup_Base::GetPathChild() const
{
    if (m_Children.size() != 2)
        return nullptr;
    for (CQV_MivoObject* c : m_Children)
        if (!c->IsText())
            return c;
    return nullptr;
}

// The counterpart of GetPathChild, with the same need for exactly two children. In a group of two
// texts it answers the first.
CQV_MivoObject* CQV_MivoObjectGroup_Base::GetTextChild() const
{
    if (m_Children.size() != 2)
        return nullptr;
    for (CQV_MivoObject* c : m_Children)
        if (c->IsText())
            return c;
    return nullptr;
}

// Deletes the children, which the group owns. The list is emptied and all parent links are cut
// before the first delete, so that a child's destructor cannot reach back into a list that is
// being walked or a group that is half destroyed.
CQV_MivoObjectGroup_Base::~CQV_MivoObjectGroup_Base()
{
    std::vector<CQV_MivoObject*> children;
    children.swap(m_Children);
    for (CQV_MivoObject* c : children)
        c->m_pParent = nullptr;
    for (CQV_MivoObject* c : children)
        delete c;
}

void CQV_MivoObjectGroup_Base::AddId(uint32_t id, bool unique)
{
    for (CQV_MivoObject* c : m_Children)
        c->AddId(id, unique);
}

bool CQV_MivoObjectGroup_Base::GetMaterialPreset(CQV_MivoCutMaterialPreset& out) const
{
    // The object base answers true for "no preset"; a group agrees when every child
    // answers like the first and holds an equal preset.
    if (m_Children.empty())
        return true;
    // The output is filled from the first child and keeps that preset even when a later child
    // disagrees. For an empty group it is left as the caller passed it.
    const bool firstState = m_Children.front()->GetMaterialPreset(out);
    for (size_t i = 1; i < m_Children.size(); ++i) {
        CQV_MivoCutMaterialPreset other;
        if (m_Children[i]->GetMaterialPreset(other) != firstState || other != out)
            return true;
    }
    return firstState;
}

bool CQV_MivoObjectGroup_Base::SetMaterialPreset(const CQV_MivoCutMaterialPreset* preset)
{
    for (CQV_MivoObject* c : m_Children)
        c->SetMaterialPreset(preset);
    return true;
}

int64_t CQV_MivoObjectGroup_Base::ReverseAllPaths()
{
    int64_t n = 0;
    for (CQV_MivoObject* c : m_Children)
        n += c->ReverseAllPaths();
    return n;
}

int64_t CQV_MivoObjectGroup_Base::CloseAllPaths()
{
    int64_t n = 0;
    for (CQV_MivoObject* c : m_Children)
        n += c->CloseAllPaths();
    return n;
}

MIVO_COMMON(GetFillColor, CQV_Color)
MIVO_PASS(SetFillColor, const CQV_Color&)
MIVO_COMMON(GetFillType, int32_t)
MIVO_PASS(SetFillType, int32_t)
MIVO_COMMON(GetStrokeColor, CQV_Color)
MIVO_PASS(SetStrokeColor, const CQV_Color&)
MIVO_COMMON(GetStrokeType, int32_t)
MIVO_PASS(SetStrokeType, int32_t)
MIVO_COMMON(GetStrokeWidth, double)
MIVO_PASS_ALL(SetStrokeWidth)
MIVO_COMMON(GetFillAlpha, double)
MIVO_PASS_ALL(SetFillAlpha)
MIVO_COMMON(GetStrokeAlpha, double)
MIVO_PASS_ALL(SetStrokeAlpha)
MIVO_COMMON(GetStrokeCap, int32_t)
MIVO_PASS(SetStrokeCap, int32_t)
MIVO_COMMON(GetStrokeJoin, int32_t)
MIVO_PASS(SetStrokeJoin, int32_t)
MIVO_COMMON(GetStrokeMiter, double)
MIVO_PASS_ALL(SetStrokeMiter)
MIVO_COMMON(GetCutDrawType, int32_t)
MIVO_PASS(SetCutDrawType, int32_t)
MIVO_COMMON(GetStyle, int32_t)
MIVO_COMMON(GetShadowSize, double)
MIVO_COMMON(GetShadowMiter, double)
MIVO_COMMON(GetShadowType, int32_t)

int CQV_MivoObjectGroup_Base::GetGradient(CQV_MivoGradient*& out) const
{
    // Cleared first, so an empty group leaves null rather than the caller's old pointer.
    out = nullptr;
    if (m_Children.empty())
        return 1;
    int state = m_Children.front()->GetGradient(out);
    for (size_t i = 1; i < m_Children.size(); ++i) {
        CQV_MivoGradient* g = nullptr;
        m_Children[i]->GetGradient(g);
        // A missing gradient on either side counts as a difference, even when both are missing, so
        // two children without gradients answer 2. The output still picks up the first gradient
        // found: for none, A, A it ends as A with state 2.
        if (!g || !out) {
            if (!out && g)
                out = g;
            state = 2;
        } else if (*g != *out) {
            state = 2;
        }
    }
    return state == 2 ? 2 : 0;
}

// Answers true when at least one child took the gradient. The call stands before the || so the
// remaining children are still set after the first success. An empty group answers false.
bool CQV_MivoObjectGroup_Base::SetGradient(const CQV_MivoGradient* gradient, const CQV_Rect<double>* rect)
{
    bool any = false;
    for (CQV_MivoObject* c : m_Children)
        any = c->SetGradient(gradient, rect) || any;
    return any;
}

void CQV_MivoObjectGroup_Base::SetGradientPoints(double x1, double y1, double x2, double y2)
{
    for (CQV_MivoObject* c : m_Children)
        c->SetGradientPoints(x1, y1, x2, y2);
}

int CQV_MivoObjectGroup_Base::GetPen(CQV_MivoPen*& out) const
{
    out = nullptr;
    // Pens are equal when they are the same pointer, which includes both being null, or when their
    // ids match. Two separate pen objects with one id therefore count as a common pen, and the
    // output points to the first child's.
    return Common(
        m_Children, out, [](const CQV_MivoObject* c, CQV_MivoPen*& v) { return c->GetPen(v); },
        [](CQV_MivoPen* a, CQV_MivoPen* b) { return a == b || (a && b && a->m_PenId == b->m_PenId); });
}

void CQV_MivoObjectGroup_Base::SetPen(const CQV_MivoPen* pen)
{
    for (CQV_MivoObject* c : m_Children)
        c->SetPen(pen);
}

// For a text-on-path pair the style goes to the text alone and the path object is left as it is.
// SetStyle and SetShadowType use this choice, while shadow size and miter are sent to all
// children.
std::vector<CQV_MivoObject*> CQV_MivoObjectGroup_Base::StyleTargets() const
{
    CQV_MivoObject* text = nullptr;
    CQV_MivoObject* other = nullptr;
    if (GetTextOnPathPair(&text, &other) && text)
        return {text};
    return m_Children;
}

void CQV_MivoObjectGroup_Base::SetStyle(int32_t style, bool rebuild)
{
    for (CQV_MivoObject* c : StyleTargets())
        c->SetStyle(style, rebuild);
    // Done once after the loop, when all targets have their new style, instead of after each
    // child.
    ReapplyTransform();
}

bool CQV_MivoObjectGroup_Base::SetShadowSize(double size)
{
    for (CQV_MivoObject* c : m_Children)
        c->SetShadowSize(size);
    ReapplyTransform();
    return true;
}

bool CQV_MivoObjectGroup_Base::SetShadowMiter(double limit)
{
    for (CQV_MivoObject* c : m_Children)
        c->SetShadowMiter(limit);
    ReapplyTransform();
    return true;
}

void CQV_MivoObjectGroup_Base::SetShadowType(int32_t type, bool rebuild)
{
    for (CQV_MivoObject* c : StyleTargets())
        c->SetShadowType(type, rebuild);
    ReapplyTransform();
}

void CQV_MivoObjectGroup_Base::RemoveFlaggedPaths()
{
    for (CQV_MivoObject* c : m_Children)
        c->RemoveFlaggedPaths();
}

// Answers the group's own previous flag. The children may have held other values, and these are
// overwritten without being reported.
bool CQV_MivoObjectGroup_Base::SetWeld(bool weld)
{
    const bool previous = m_Weld;
    m_Weld = weld;
    for (CQV_MivoObject* c : m_Children)
        c->SetWeld(weld);
    return previous;
}

void CQV_MivoObjectGroup_Base::SetTool(int64_t tool)
{
    m_Tool = tool;
    for (CQV_MivoObject* c : m_Children)
        c->SetTool(tool);
}

void CQV_MivoObjectGroup_Base::SetLineStyle(CQV_MivoStroke* style, bool buildDash)
{
    for (CQV_MivoObject* c : m_Children)
        c->SetLineStyle(style, buildDash);
    ReapplyTransform();
}

bool CQV_MivoObjectGroup_Base::CollectDashes(std::vector<CQV_MivoObject*>* out)
{
    // The |= does not short-circuit, so each child adds its dashes to the list even after an
    // earlier one answered true.
    bool any = false;
    for (CQV_MivoObject* c : m_Children)
        any |= c->CollectDashes(out);
    return any;
}

// The children's answers are dropped and the result is true even for an empty group, so a caller
// cannot learn from it whether anything changed. SetLattice, SetLineFill and SetPierce work the
// same way.
bool CQV_MivoObjectGroup_Base::SetRhinestone(const CQV_MivoRhinestoneSettings* settings, bool build)
{
    for (CQV_MivoObject* c : m_Children)
        c->SetRhinestone(settings, build);
    return true;
}

void CQV_MivoObjectGroup_Base::UpdateRhinestone()
{
    for (CQV_MivoObject* c : m_Children)
        c->UpdateRhinestone();
}

bool CQV_MivoObjectGroup_Base::SetLattice(const QV_LATTICE_SETTINGS* settings, bool build)
{
    for (CQV_MivoObject* c : m_Children)
        c->SetLattice(settings, build);
    return true;
}

void CQV_MivoObjectGroup_Base::UpdateLattice()
{
    for (CQV_MivoObject* c : m_Children)
        c->UpdateLattice();
}

bool CQV_MivoObjectGroup_Base::SetLineFill(const CQV_MivoLineFillSettings* settings, bool build)
{
    for (CQV_MivoObject* c : m_Children)
        c->SetLineFill(settings, build);
    return true;
}

void CQV_MivoObjectGroup_Base::UpdateLineFill()
{
    for (CQV_MivoObject* c : m_Children)
        c->UpdateLineFill();
}

bool CQV_MivoObjectGroup_Base::SetPierce(const QV_PIERCE_SETTINGS* settings, bool build)
{
    for (CQV_MivoObject* c : m_Children)
        c->SetPierce(settings, build);
    return true;
}

void CQV_MivoObjectGroup_Base::UpdatePierce()
{
    for (CQV_MivoObject* c : m_Children)
        c->UpdatePierce();
}

void CQV_MivoObjectGroup_Base::CollectDrawable(std::vector<CQV_MivoObject*>& out)
{
    for (CQV_MivoObject* c : m_Children)
        c->CollectDrawable(out);
}

void CQV_MivoObjectGroup_Base::CollectPrintable(std::vector<CQV_MivoObject*>& out)
{
    for (CQV_MivoObject* c : m_Children)
        c->CollectPrintable(out);
}

void CQV_MivoObjectGroup_Base::CollectStroked(std::vector<CQV_MivoObject*>& out)
{
    for (CQV_MivoObject* c : m_Children)
        c->CollectStroked(out);
}

void CQV_MivoObjectGroup_Base::CollectFilled(std::vector<CQV_MivoObject*>& out)
{
    for (CQV_MivoObject* c : m_Children)
        c->CollectFilled(out);
}

void CQV_MivoObjectGroup_Base::CollectVisibleImages(std::vector<CQV_MivoObject*>& out)
{
    for (CQV_MivoObject* c : m_Children)
        c->CollectVisibleImages(out);
}

void CQV_MivoObjectGroup_Base::CollectVisibleNonImages(std::vector<CQV_MivoObject*>& out, int flags)
{
    for (CQV_MivoObject* c : m_Children)
        c->CollectVisibleNonImages(out, flags);
}

void CQV_MivoObjectGroup_Base::CollectVisible(std::vector<CQV_MivoObject*>& out)
{
    for (CQV_MivoObject* c : m_Children)
        c->CollectVisible(out);
}

bool CQV_MivoObjectGroup_Base::HitTest(int flags, double x, double y)
{
    // A group of many children is hovered at each move of the pointer: only those
    // near the place have their paths tested.
    for (CQV_MivoObject* c : m_Children)
        if (c->MayBeHitAt(flags, x, y) && c->HitTest(flags, x, y))
            return true;
    return false;
}

// Maps the children only. The group's own matrix is neither applied to m nor changed, and the
// bounds are not measured here.
void CQV_MivoObjectGroup_Base::ApplyPerspective(const double* m, int flags)
{
    for (CQV_MivoObject* c : m_Children)
        c->ApplyPerspective(m, flags);
}

// ---------------------------------------------------------------- plain group

void CQV_MivoObjectGroup::CollectPrintable(std::vector<CQV_MivoObject*>& out)
{
    // With either of these clip values the group is listed as one printable object in place of its
    // children. Listing them as well would have them handled twice, once alone and once through
    // the group.
    if (m_Clip == 1 || m_Clip == 2) {
        out.push_back(this);
        return;
    }
    for (CQV_MivoObject* c : m_Children)
        c->CollectPrintable(out);
}

// Builds a plain group from the copies the children give and leaves out those that give null. Only
// the name is carried over, not the matrix, id or clip. The caller owns the result.
CQV_MivoObject* CQV_MivoObjectGroup::CopyAsShape(int flags)
{
    auto* group = new CQV_MivoObjectGroup();
    for (CQV_MivoObject* c : m_Children)
        if (CQV_MivoObject* copy = c->CopyAsShape(flags))
            group->AddChild(copy);
    group->m_Name = m_Name;
    return group;
}

CQV_MivoObject* CQV_MivoObjectGroup::CreateLike(bool withTransform)
{
    CQV_MivoObject* n = NewInstance();
    n->m_Library = m_Library;
    n->m_Name = m_Name;
    for (CQV_MivoObject* c : m_Children)
        if (CQV_MivoObject* copy = c->CreateLike(withTransform))
            n->AddChild(copy);
    // The matrix is written straight into the field after the children are in place, so this step
    // maps nothing; the children's copies were asked for with the same withTransform.
    if (withTransform)
        Mivo_MatrixCopy(m_Transform, n->m_Transform);
    return n;
}

// Copies the subtree under two sets of flags. In flags, 1 copies the group's matrix and 2 keeps
// its unique id. In attrFlags, 0x10 copies the library and name and 0x100 the visible, locked,
// expanded and layer colour state. Both sets are passed on to the children, and the caller owns
// the copy.
CQV_MivoObject* CQV_MivoObjectGroup::Clone(int flags, int attrFlags)
{
    CQV_MivoObject* n = NewInstance();
    // Without this flag the copy keeps the id its constructor gave it. With it, two objects share
    // one id, and a search by id finds whichever comes first in the tree.
    if (flags & 2)
        n->m_UniqueId = m_UniqueId;
    n->m_Ids = m_Ids;
    n->m_Clip = m_Clip;
    n->m_PermGroup = m_PermGroup;
    n->m_RotationCenter = m_RotationCenter;
    n->m_KeepAspectRatio = m_KeepAspectRatio;
    if (attrFlags & 0x10) {
        n->m_Library = m_Library;
        n->m_Name = m_Name;
    }
    if (attrFlags & 0x100) {
        n->SetVisible(m_Visible);
        n->SetLocked(m_Locked);
        n->SetExpanded(m_Expanded);
        n->SetLayerColor(m_LayerColor);
    }
    n->SetClip(m_Clip);
    for (CQV_MivoObject* c : m_Children) {
        CQV_MivoObject* copy = c->Clone(flags, attrFlags);
        if (!copy)
            continue;
        // The copy keeps the child's layer colour: the group's own colour must not overwrite it.
        const CQV_Color colour = copy->m_LayerColor;
        n->AddChild(copy);
        copy->SetLayerColor(colour);
    }
    if (flags & 1)
        Mivo_MatrixCopy(m_Transform, n->m_Transform);
    // Written to the fields rather than through SetWeld and SetTool, which would push the group's
    // values down over those the child copies already hold.
    n->m_Weld = m_Weld;
    n->m_Tool = m_Tool;
    // Comes last because the bounds depend on the children added above.
    n->UpdateBounds();
    return n;
}

// Pushes the group's matrix, combined with m, down into the children and leaves the group at the
// identity. With an own shift of 2 and m a shift of 3, the children are composed with a shift of
// 5.
void CQV_MivoObjectGroup::ComposeTransform(const double* m, int flags)
{
    double p[9];
    Mivo_MatrixMultiply(m_Transform, m, p);
    ComposeChildren(m_Children, p, flags);
    // The children now contain the group's matrix, so it must be cleared, or it would be counted
    // again the next time it is multiplied in. This must stay after the product p has been taken.
    Mivo_MatrixIdentity(m_Transform);
    m_PreTransform.Reset();
    m_PreTransform2.Reset();
    m_LayoutTransform.Reset();
    // As in ApplyMatrix: each child group measured its own subtree just now, and
    // measuring it again made a chain of nested groups cost its depth squared.
    UpdateBoundsAfterChildren();
}

void CQV_MivoObjectGroup::SetTransform(const double* m, int flags)
{
    double copy[9];
    // Copied because m may point at a matrix that changes while the children are mapped, the
    // group's own included.
    Mivo_MatrixCopy(m, copy);
    for (CQV_MivoObject* c : m_Children)
        c->ApplyMatrix(copy, flags & kMivoXfNoParentBounds);
    // The given matrix replaces the group's own here, whereas ApplyMatrix multiplies the two. The
    // children are sent m alone, without the old matrix of the group.
    if (flags & kMivoXfStore)
        Mivo_MatrixCopy(copy, m_Transform);
    UpdateBoundsFromChildren();
}

void CQV_MivoObjectGroup::Rotate(int flags, double a, double b)
{
    // Takes off at most one full turn, which is enough for a sum of two angles that were each
    // below a turn: 370 becomes 10 and -360 becomes 0, but 800 becomes 440.
    auto fold = [](double v) {
        if (v >= 360.0)
            return v - 360.0;
        if (v <= -360.0)
            return v + 360.0;
        return v;
    };
    CQV_MivoObject::Rotate(flags, fold(a), fold(b));
}

// Maps the children by the group's matrix times m. With the store flag the product also becomes
// the group's matrix, so calls add up: an own shift of 2 and an m of 3 leave 5, and the same call
// again leaves 8. Without it the children are still mapped by the product but the group's matrix
// stays.
void CQV_MivoObjectGroup::ApplyMatrix(const double* m, int flags)
{
    if (!Mivo_MatrixIsIdentity(m))
        Invalidate();
    double p[9];
    Mivo_MatrixMultiply(m_Transform, m, p);
    if (flags & kMivoXfStore)
        Mivo_MatrixCopy(p, m_Transform);
    // The store flag is removed for the children because p already contains the group's matrix; a
    // child that stored it would have that part counted twice. They are also told not to measure
    // their parents, which is done once below.
    for (CQV_MivoObject* c : m_Children)
        c->ApplyMatrix(p, (flags & ~kMivoXfStore) | kMivoXfNoParentBounds);
    // Each child group brought its own subtree up to date just now; walking it
    // again here made a chain of nested groups cost its depth squared.
    UpdateBoundsAfterChildren();
    if (!(flags & kMivoXfNoParentBounds))
        UpdateParentBounds();
}

int64_t CQV_MivoObjectGroup::CheckCuttingArea(std::vector<CQV_MivoObject*>& out, double left, double right,
                                              double top, double bottom)
{
    int64_t n = 0;
    for (CQV_MivoObject* c : m_Children)
        n += c->CheckCuttingArea(out, left, right, top, bottom);
    return n;
}

// Draws the children in list order, so later ones come out on top. Flag 0x10000 draws the group
// even when it is hidden. The result is 0 in all cases and says nothing about whether anything was
// drawn.
int CQV_MivoObjectGroup::Draw(CQV_MivoGfxContext& ctx, uint64_t flags, const CQV_Color* fill,
                              const CQV_Color* stroke)
{
    // Flag 4 asks for the content of groups.
    if (!(flags & 4) || (!(flags & 0x10000) && !IsVisible()))
        return 0;
    for (CQV_MivoObject* c : m_Children)
        c->Draw(ctx, flags, fill, stroke);
    return 0;
}

void CQV_MivoObjectGroup::DrawFitted(CQV_MivoGfxContext& ctx, const CQV_Rect<long>& rect, uint64_t flags,
                                     const CQV_Color* fill, const CQV_Color* stroke)
{
    ctx.SaveState();
    const double s = FitInto(ctx, *this, rect);
    // Divided by the scale so that lines come out one unit wide after scaling: at 0.5 the width is
    // set to 2, which is drawn as 1.
    ctx.SetLineWidth(1.0 / s);
    if (flags & 4)
        for (CQV_MivoObject* c : m_Children)
            c->Draw(ctx, flags, fill, stroke);
    ctx.RestoreState();
}

int64_t CQV_MivoObjectGroup::CountVisibleAnchors()
{
    int64_t n = 0;
    for (CQV_MivoObject* c : m_Children)
        n += c->CountVisibleAnchors();
    return n;
}

CQV_MivoObject* CQV_MivoObjectGroup::CreateGroupCopy()
{
    auto* group = new CQV_MivoObjectGroup();
    for (CQV_MivoObject* c : m_Children)
        if (CQV_MivoObject* copy = c->CreateGroupCopy())
            group->AddChild(copy);
    group->m_Name = m_Name;
    return group;
}

bool CQV_MivoObjectGroup::AccumulateBounds(CQV_Rect<double>& rect)
{
    bool any = false;
    // The child's call stands before the || so that each child widens the rectangle. The answer is
    // false when no child had anything to add, as in an empty group.
    for (CQV_MivoObject* c : m_Children)
        any = c->AccumulateBounds(rect) || any;
    return any;
}

// Moves the children, not copies of them, into a new folder and leaves this group empty. The name
// and the other fields of the group are not copied here. The caller owns the folder and still has
// the group to dispose of.
CQV_MivoObjectGroupFolder* CQV_MivoObjectGroup::ConvertToFolder()
{
    return MoveChildrenInto(m_Children, new CQV_MivoObjectGroupFolder());
}

// Takes a direct child out without deleting it, so the caller becomes its owner. A null pointer or
// an object deeper in the tree answers false and changes nothing.
bool CQV_MivoObjectGroup::DetachChild(CQV_MivoObject* child)
{
    if (!child)
        return false;
    auto it = std::find(m_Children.begin(), m_Children.end(), child);
    if (it == m_Children.end())
        return false;
    m_Children.erase(it);
    if (child->m_pParent) {
        double m[9];
        // The ancestors' matrices are applied to the child so that it stays in place once they no
        // longer act on it. This needs the parent link, which is why the link is cleared only
        // afterwards.
        Mivo_ComposeAncestorsTopDown(child, m);
        child->ApplyMatrix(m, kMivoXfKeepGeometry);
    }
    child->m_pParent = nullptr;
    // The refresh starts from the layer when there is one, otherwise from this group. The child
    // has already left the list, so the refresh does not reach it through this group.
    CQV_MivoObject* layer = GetLayer();
    (layer ? layer : this)->RefreshTransform(0);
    return true;
}

void CQV_MivoObjectGroup::ApplyTransformToChildren(int flags)
{
    double m[9];
    Mivo_MatrixCopy(m_Transform, m);
    for (CQV_MivoObject* c : m_Children)
        c->ApplyMatrix(m, flags);
}

// Hands the values to the direct children only; it does not go down into nested groups by itself.
void CQV_MivoObjectGroup::CopyEmSizeToChildren()
{
    for (CQV_MivoObject* c : m_Children) {
        c->SetEmWidth(m_ShapeScaleUnitsX);
        c->SetEmHeight(m_ShapeScaleUnitsY);
    }
}

void CQV_MivoObjectGroup::DrawFittedPreview(CQV_MivoGfxContext& ctx, const CQV_Rect<long>& rect)
{
    const CQV_Color red(COLOR_PRESET_RED);
    ctx.SaveState();
    FitInto(ctx, *this, rect);
    // The flags contain 4, so nested groups draw their content, but not 0x10000, so hidden ones
    // stay out. The same red is given for fill and stroke.
    for (CQV_MivoObject* c : m_Children)
        c->Draw(ctx, 0x21007, &red, &red);
    ctx.RestoreState();
}

void CQV_MivoObjectGroup::ResetPlacedBounds()
{
    // An inverted rectangle, so the first child's bounds replace all four values through min and
    // max. A group without children keeps left greater than right, which marks it as empty.
    m_GroupScratch[0] = m_GroupScratch[2] = 99999999.0;   // left, top
    m_GroupScratch[1] = m_GroupScratch[3] = -99999999.0;  // right, bottom
}

void CQV_MivoObjectGroup::WidenByChildren(const double* matrix)
{
    for (CQV_MivoObject* c : m_Children) {
        // The child must work out its bounds under this matrix before they are read on the next
        // lines. The scratch is widened and not reset here, so the caller decides whether earlier
        // bounds count.
        c->AccumulatePlacedBounds(matrix);
        double b[4];
        c->GetPlacedBounds(b);
        m_GroupScratch[0] = std::min(m_GroupScratch[0], b[0]);
        m_GroupScratch[1] = std::max(m_GroupScratch[1], b[1]);
        m_GroupScratch[2] = std::min(m_GroupScratch[2], b[2]);
        m_GroupScratch[3] = std::max(m_GroupScratch[3], b[3]);
    }
}

// The step of the recursion: the group's matrix is combined with the one from above, and nested
// groups do the same with the result. The placement matrix is not touched, so it stays as
// ComputePlacedBounds left it.
void CQV_MivoObjectGroup::AccumulatePlacedBounds(const double* matrix)
{
    ResetPlacedBounds();
    double p[9];
    Mivo_MatrixMultiply(m_Transform, matrix, p);
    WidenByChildren(p);
}

// Starts a measurement at this group: own matrix, then the ancestors', then the scale. The product
// is kept in m_PlacementMatrix because OffsetPlacedBounds builds on it, so this must be called
// first.
void CQV_MivoObjectGroup::ComputePlacedBounds(double sx, double sy)
{
    ResetPlacedBounds();
    double ancestors[9], scale[9] = {sx, 0, 0, 0, sy, 0, 0, 0, 1};
    GetAncestorsTransform(ancestors);
    Mivo_MatrixMultiply(m_Transform, ancestors, m_PlacementMatrix);
    Mivo_MatrixMultiply(m_PlacementMatrix, scale, m_PlacementMatrix);
    WidenByChildren(m_PlacementMatrix);
}

void CQV_MivoObjectGroup::OffsetPlacedBounds(double dx, double dy)
{
    double t[9] = {1, 0, 0, 0, 1, 0, dx, dy, 1}, p[9];
    Mivo_MatrixMultiply(m_PlacementMatrix, t, p);
    // There is no reset before this, so the result covers both the earlier and the shifted place.
    // Bounds of 0 to 10 with dx 5 become 0 to 15. The shift is not stored, so a further call
    // starts again from the unshifted placement.
    WidenByChildren(p);
}

// ---------------------------------------------------------------- layer folder

CQV_MivoObjectGroupFolder::CQV_MivoObjectGroupFolder() { m_Type = kMivoTypeFolder; }

// Copies the folder and its children. Flag 1 is passed on to the children, but the folder's own
// matrix is not copied. The 0x100 state is written straight to the fields, so no setter passes it
// down to the children. Children that give no copy are left out.
CQV_MivoObject* CQV_MivoObjectGroupFolder::Clone(int flags, int attrFlags)
{
    CQV_MivoObject* n = NewInstance();
    if (flags & 2)
        n->m_UniqueId = m_UniqueId;
    if (attrFlags & 0x10) {
        n->m_Library = m_Library;
        n->m_Name = m_Name;
    }
    if (attrFlags & 0x100) {
        n->m_Visible = m_Visible;
        n->m_Locked = m_Locked;
        n->m_Expanded = m_Expanded;
        n->m_LayerColor = m_LayerColor;
    }
    for (CQV_MivoObject* c : m_Children)
        if (CQV_MivoObject* copy = c->Clone(flags, attrFlags))
            n->AddChild(copy);
    n->UpdateBounds();
    return n;
}

// Unlike the plain group, m goes to the children without the folder's own matrix in it. That
// matrix is then reset together with the other transforms.
void CQV_MivoObjectGroupFolder::ComposeTransform(const double* m, int flags)
{
    ComposeChildren(m_Children, m, flags);
    Mivo_MatrixIdentity(m_Transform);
    m_PreTransform.Reset();
    m_PreTransform2.Reset();
    m_LayoutTransform.Reset();
    UpdateBoundsAfterChildren();
}

// The children leave the folder and its parents to be measured once after them:
// each child measuring them again made a folder of n children cost n squared.
void CQV_MivoObjectGroupFolder::SetTransform(const double* m, int)
{
    double copy[9];
    Mivo_MatrixCopy(m, copy);
    for (CQV_MivoObject* c : m_Children)
        c->ApplyMatrix(copy, kMivoXfNoParentBounds);
    UpdateBoundsFromChildren();
    UpdateParentBounds();
}

// The store flag stays set for the children, unlike in a plain group: the folder does not keep the
// matrix, so each child has to. The parents are measured once at the end, unless the caller has
// taken that over.
void CQV_MivoObjectGroupFolder::ApplyMatrix(const double* m, int flags)
{
    double copy[9];
    Mivo_MatrixCopy(m, copy);
    for (CQV_MivoObject* c : m_Children)
        c->ApplyMatrix(copy, flags | kMivoXfNoParentBounds);
    UpdateBoundsAfterChildren();
    if (!(flags & kMivoXfNoParentBounds))
        UpdateParentBounds();
}

// Neither flag 4 nor the folder's own visibility is tested here; each child decides for itself
// whether it is drawn.
int CQV_MivoObjectGroupFolder::Draw(CQV_MivoGfxContext& ctx, uint64_t flags, const CQV_Color* fill,
                                    const CQV_Color* stroke)
{
    for (CQV_MivoObject* c : m_Children)
        c->Draw(ctx, flags, fill, stroke);
    return 0;
}

// The folder saves nothing of its own, so restoring it likewise depends on what each child saved.
void CQV_MivoObjectGroupFolder::SaveTransform()
{
    for (CQV_MivoObject* c : m_Children)
        c->SaveTransform();
}

void CQV_MivoObjectGroupFolder::RestoreTransform(int flags)
{
    // The folder and its parents are measured once, after every child.
    Mivo_BoundsBatch batch;
    for (CQV_MivoObject* c : m_Children)
        c->RestoreTransform(flags);
}

CQV_MivoObjectGroup* CQV_MivoObjectGroupFolder::ConvertToGroup()
{
    return MoveChildrenInto(m_Children, new CQV_MivoObjectGroup());
}

// Counts the objects in a folder and its nested folders. A group counts as one, whatever it holds.
// For a shape, a group of five and a folder of two shapes the answer is 4.
int64_t CQV_MivoObjectGroupFolder::CountObjects(const CQV_MivoObject* folder, CQV_MivoObject** outLast)
{
    if (!folder)
        return 0;
    int64_t n = 0;
    for (CQV_MivoObject* c : folder->m_Children) {
        if (c->m_Type == kMivoTypeFolder) {
            // Null is passed down, so outLast reports the last direct child that is not a folder,
            // here the group in the example. If there is none, the caller's pointer is left
            // unchanged.
            n += CountObjects(c, nullptr);
        } else {
            ++n;
            if (outLast)
                *outLast = c;
        }
    }
    return n;
}

// ---------------------------------------------------------------- page root

CQV_MivoObjectRoot::CQV_MivoObjectRoot()
{
    m_Type = kMivoTypeRoot;
    m_UniqueId = 0;
}

CQV_MivoObjectRoot::~CQV_MivoObjectRoot()
{
    std::vector<CQV_MivoObject*> children;
    // The same order as in the group's destructor: empty the list, cut all parent links, then
    // delete.
    children.swap(m_Children);
    for (CQV_MivoObject* c : children)
        c->m_pParent = nullptr;
    for (CQV_MivoObject* c : children)
        delete c;
}

void CQV_MivoObjectRoot::CollectDrawable(std::vector<CQV_MivoObject*>& out)
{
    for (CQV_MivoObject* c : m_Children)
        c->CollectDrawable(out);
}

void CQV_MivoObjectRoot::CollectPrintable(std::vector<CQV_MivoObject*>& out)
{
    for (CQV_MivoObject* c : m_Children)
        c->CollectPrintable(out);
}

void CQV_MivoObjectRoot::CollectStroked(std::vector<CQV_MivoObject*>& out)
{
    for (CQV_MivoObject* c : m_Children)
        c->CollectStroked(out);
}

void CQV_MivoObjectRoot::CollectFilled(std::vector<CQV_MivoObject*>& out)
{
    for (CQV_MivoObject* c : m_Children)
        c->CollectFilled(out);
}

void CQV_MivoObjectRoot::CollectVisibleImages(std::vector<CQV_MivoObject*>& out)
{
    for (CQV_MivoObject* c : m_Children)
        c->CollectVisibleImages(out);
}

void CQV_MivoObjectRoot::ComposeTransform(const double* m, int flags)
{
    double p[9];
    // The root's matrix is folded into the children and then cleared, as in a plain group, but no
    // bounds are measured in this method.
    Mivo_MatrixMultiply(m_Transform, m, p);
    for (CQV_MivoObject* c : m_Children)
        c->ComposeTransform(p, flags);
    Mivo_MatrixIdentity(m_Transform);
    m_PreTransform.Reset();
    m_PreTransform2.Reset();
    m_LayoutTransform.Reset();
}

void CQV_MivoObjectRoot::ApplyMatrix(const double* m, int flags)
{
    double copy[9];
    // The root's own matrix is neither used nor changed here. The copy protects the values in case
    // m points at a matrix that changes during the loop.
    Mivo_MatrixCopy(m, copy);
    // The root is measured once after all its children: measured after each, opening
    // a page of many top-level objects took their count squared.
    Mivo_BoundsBatch batch;
    for (CQV_MivoObject* c : m_Children)
        c->ApplyMatrix(copy, flags);
}

int CQV_MivoObjectRoot::Draw(CQV_MivoGfxContext& ctx, uint64_t flags, const CQV_Color* fill,
                             const CQV_Color* stroke)
{
    for (CQV_MivoObject* c : m_Children)
        c->Draw(ctx, flags, fill, stroke);
    return 0;
}

bool CQV_MivoObjectRoot::SetVisible(bool visible)
{
    // The root itself stays visible and only its children are switched. The answer is the last
    // child's previous state, or true on an empty page, and does not speak for all children.
    m_Visible = true;
    bool previous = true;
    for (CQV_MivoObject* c : m_Children)
        previous = c->SetVisible(visible);
    return previous;
}

void CQV_MivoObjectRoot::ToggleVisible()
{
    m_Visible = true;
    // Each child flips its own state, so a page with both shown and hidden objects swaps them
    // instead of bringing them to one state.
    for (CQV_MivoObject* c : m_Children)
        c->ToggleVisible();
}

bool CQV_MivoObjectRoot::SetLocked(bool locked)
{
    // The root is kept unlocked and the lock goes to its children. As with SetVisible, the answer
    // comes from the last child, and is false on an empty page.
    m_Locked = false;
    bool previous = false;
    for (CQV_MivoObject* c : m_Children)
        previous = c->SetLocked(locked);
    return previous;
}

void CQV_MivoObjectRoot::ToggleLocked()
{
    m_Locked = false;
    for (CQV_MivoObject* c : m_Children)
        c->ToggleLocked();
}

void CQV_MivoObjectRoot::CollectVisibleNonImages(std::vector<CQV_MivoObject*>& out, int flags)
{
    for (CQV_MivoObject* c : m_Children)
        c->CollectVisibleNonImages(out, flags);
}

void CQV_MivoObjectRoot::CollectVisible(std::vector<CQV_MivoObject*>& out)
{
    for (CQV_MivoObject* c : m_Children)
        c->CollectVisible(out);
}

// Searches depth first and tests an object before its descendants, so of two objects with the same
// id the first in that order is found. The start object itself is not tested. Null means that
// start was null or nothing matched.
CQV_MivoObject* Mivo_FindById(const CQV_MivoObject* start, uint64_t id)
{
    if (!start)
        return nullptr;
    for (CQV_MivoObject* c : start->m_Children) {
        if (c->m_UniqueId == id)
            return c;
        if (CQV_MivoObject* found = Mivo_FindById(c, id))
            return found;
    }
    return nullptr;
}
