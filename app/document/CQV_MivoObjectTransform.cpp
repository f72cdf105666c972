// Transforms of an object: matrices composed into m_Transform and every current
// position re-derived from its saved one, so repeated edits do not drift.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <thread>
#include <typeinfo>
#include <utility>
#include <vector>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/Mivo_PrefetchFields.h"
#include "app/document/CQV_MivoObjectCompose_p.h"
#include "app/document/CQV_MivoObjectPath.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoRect_p.h"
#include "app/geometry/Mivo_Matrix.h"
#include "app/document/CQV_MivoGradientTransform.h"
#include "toolkit/graphics/CQV_MivoGradient.h"

namespace {

using mivo_rect::IsZero;
using mivo_rect::Unite;

double Inches(double units) { return units / Mivo_UnitsPerInch; }

// Translation matrix for an offset given in inches.
void InchTranslation(double dx, double dy, double* t)
{
    Mivo_MatrixIdentity(t);
    t[6] = dx * Mivo_UnitsPerInch;
    t[7] = dy * Mivo_UnitsPerInch;
}

}  // namespace

// ---------------------------------------------------------------- matrices

void CQV_MivoObject::GetTransform(double* out) const { Mivo_MatrixCopy(m_Transform, out); }

void CQV_MivoObject::GetAncestorsTransform(double* out) const
{
    Mivo_MatrixIdentity(out);
    for (const CQV_MivoObject* p = m_pParent; p; p = p->m_pParent)
        Mivo_MatrixMultiply(out, p->m_Transform, out);
}

void CQV_MivoObject::GetWorldTransform(double* out) const
{
    double a[9];
    GetAncestorsTransform(a);
    Mivo_MatrixMultiply(m_Transform, a, out);
}

void Mivo_ComposeAncestorsTopDown(const CQV_MivoObject* start, double* matrix)
{
    std::vector<const CQV_MivoObject*> chain;
    for (const CQV_MivoObject* p = start; p; p = p->m_pParent)
        chain.push_back(p);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        Mivo_MatrixMultiply(matrix, (*it)->m_Transform, matrix);
}

void CQV_MivoObject::GetExtents(double* left, double* right, double* top, double* bottom) const
{
    *left = m_Bounds.left;
    *right = m_Bounds.right;
    *top = m_Bounds.top;
    *bottom = m_Bounds.bottom;
}

void CQV_MivoObject::GetNodeExtents(double* minX, double* maxX, double* minY, double* maxY) const
{
    *minX = m_NodeBounds.left;
    *maxX = m_NodeBounds.right;
    *minY = m_NodeBounds.top;
    *maxY = m_NodeBounds.bottom;
}

void CQV_MivoObject::ResetGroupScratch()
{
    m_GroupScratch[0] = m_GroupScratch[1] = 99999999.0;
    m_GroupScratch[2] = m_GroupScratch[3] = -99999999.0;
}

// ---------------------------------------------------------------- position and size

void CQV_MivoObject::GetPosition(double* x, double* y) const
{
    *x = Inches(m_Bounds.left);
    *y = Inches(m_Bounds.top);
}

bool CQV_MivoObject::SetPosition(double x, double y)
{
    Translate(kMivoXfStore | kMivoXfNoParentBounds, x - Inches(m_Bounds.left), y - Inches(m_Bounds.top));
    UpdateBounds();
    return true;
}

double CQV_MivoObject::GetX() const { return Inches(m_Bounds.left); }
void CQV_MivoObject::SetX(double x) { SetPosition(x, GetY()); }

void CQV_MivoObject::GetCenter(double* x, double* y) const
{
    *x = Inches((m_Bounds.left + m_Bounds.right) / 2.0);
    *y = Inches((m_Bounds.top + m_Bounds.bottom) / 2.0);
}

double CQV_MivoObject::GetY() const { return Inches(m_Bounds.top); }
void CQV_MivoObject::SetY(double y) { SetPosition(GetX(), y); }
double CQV_MivoObject::GetWidth() const { return Inches(m_Bounds.right - m_Bounds.left); }
void CQV_MivoObject::SetWidth(double w) { SetSize(w, GetHeight()); }
double CQV_MivoObject::GetHeight() const { return Inches(m_Bounds.bottom - m_Bounds.top); }
void CQV_MivoObject::SetHeight(double h) { SetSize(GetWidth(), h); }

void CQV_MivoObject::GetSize(double* w, double* h) const
{
    *w = GetWidth();
    *h = GetHeight();
}

bool CQV_MivoObject::SetSize(double w, double h)
{
    const double cw = GetWidth(), ch = GetHeight();
    const bool mirrorX = w < 0, mirrorY = h < 0;
    w = std::fabs(w);
    h = std::fabs(h);
    if (w != 0 && h != 0 && cw != 0 && ch != 0 && m_KeepAspectRatio) {
        if (w != cw)
            h = ch / cw * w;
        else
            w = cw / ch * h;
    }
    double fx = (cw == 0 || w == 0) ? 1.0 : w / cw;
    double fy = (ch == 0 || h == 0) ? 1.0 : h / ch;
    if (mirrorX)
        fx = -fx;
    if (mirrorY)
        fy = -fy;
    Scale(kMivoXfStore | kMivoXfNoParentBounds, fx, fy);
    UpdateBounds();
    return true;
}

void CQV_MivoObject::RotateBy(double angle)
{
    Rotate(kMivoXfStore | kMivoXfNoParentBounds, angle, m_RotateType == 1 ? 0.0 : angle);
    UpdateBounds();
}

void CQV_MivoObject::RotateSkew(double a, double b)
{
    Rotate(kMivoXfStore | kMivoXfNoParentBounds, a, b);
    UpdateBounds();
}

void CQV_MivoObject::GetRotationCenter(double* x, double* y) const
{
    *x = m_RotationCenter.x;
    *y = m_RotationCenter.y;
}

// ---------------------------------------------------------------- transform pipeline

void CQV_MivoObject::MapPathsFromSaved(const double* m)
{
    m_PathList.Transform(m);
    if (m_pShadowOutline)
        m_pShadowOutline->m_PathList.Transform(m);
}

void CQV_MivoObject::CopyBoundsFromVisible()
{
    const CQV_MivoPathList* list = GetVisiblePathList();
    KeepBoundsForParent();
    m_NodeBounds = list->m_ControlBounds;
    m_Bounds = list->m_CurveBounds;
    NoteBoundsChanged();
}

void CQV_MivoObject::RefreshLayerGeometry(int flags)
{
    CQV_MivoObject* layer = GetLayer();
    (layer ? layer : this)->RefreshGeometry(flags);
}

void CQV_MivoObject::RefreshGeometry(int flags)
{
    double id[9];
    Mivo_MatrixIdentity(id);
    ComposeTransform(id, flags);
}

void CQV_MivoObject::ComposeTransform(const double* m, int flags)
{
    if (!Mivo_MatrixIsIdentity(m))
        Invalidate();
    if (flags & kMivoXfCommit) {
        if (!(flags & kMivoXfKeepGeometry)) {
            m_PathList.SavePositions();
            if (m_pShadowOutline)
                m_pShadowOutline->m_PathList.SavePositions();
        }
        Mivo_MatrixIdentity(m_Transform);
        m_PreTransform.Reset();
        m_PreTransform2.Reset();
        m_LayoutTransform.Reset();
        m_PostTransform.Reset();
        // The geometry took its transform in: so do the gradient's points.
        if (m_pGradient)
            m_pGradient->Commit();
        return;
    }
    double p[9];
    Mivo_MatrixMultiply(m_Transform, m, p);
    if (!(flags & kMivoXfKeepGeometry)) {
        if (!(flags & kMivoXfPathsMapped))
            MapPathsFromSaved(p);
        CopyBoundsFromVisible();
    }
    Mivo_MatrixCopy(p, m_Transform);
    // The composed matrix is always kept here, so the gradient keeps it too.
    if (m_pGradient)
        Mivo_GradientTransform(*m_pGradient, m, (flags & ~kMivoXfPathsMapped) | kMivoXfStore);
}

namespace {

// Below this many objects one thread maps them as soon as several start.
constexpr size_t kMapAheadFrom = 4096;
constexpr unsigned kMapAheadThreads = 8;

// Whether the object composes as the base does and nothing else: the exact types known
// to (a subclass may compose its own way), without a shadow outline (an object of its own).
bool ComposesAsPlainShape(const CQV_MivoObject* o)
{
    const std::type_info& type = typeid(*o);
    return (type == typeid(CQV_MivoObjectShape) || type == typeid(CQV_MivoObjectPath)) && !o->m_pShadowOutline;
}

}  // namespace

std::vector<char> Mivo_MapShapesAhead(const std::vector<CQV_MivoObject*>& objects, const double* m, int flags)
{
    const size_t n = objects.size();
    const unsigned threads = std::min(kMapAheadThreads, std::max(1u, std::thread::hardware_concurrency()));
    std::vector<char> mapped;
    if (n < kMapAheadFrom || threads < 2 || (flags & (kMivoXfCommit | kMivoXfKeepGeometry)))
        return mapped;
    mapped.assign(n, 0);
    auto mapRange = [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) {
            if (k + kMivoPrefetchAhead < to) {
                const CQV_MivoObject* ahead = objects[k + kMivoPrefetchAhead];
                Mivo_PrefetchFields(ahead, &ahead->m_PathList, &ahead->m_Transform[0], &ahead->m_Transform[8],
                                    &ahead->m_pShadowOutline);
            }
            CQV_MivoObject* o = objects[k];
            if (!ComposesAsPlainShape(o))
                continue;
            // The product its own compose takes, mapped as MapPathsFromSaved maps it.
            double p[9];
            Mivo_MatrixMultiply(o->m_Transform, m, p);
            o->m_PathList.Transform(p);
            mapped[k] = 1;
        }
    };
    const size_t step = (n + threads - 1) / threads;
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads; ++t)
        helpers.emplace_back(mapRange, std::min(n, t * step), std::min(n, (t + 1) * step));
    mapRange(0, std::min(n, step));
    for (std::thread& helper : helpers)
        helper.join();
    return mapped;
}

void CQV_MivoObject::SetTransform(const double* m, int flags)
{
    double copy[9];
    Mivo_MatrixCopy(m, copy);  // m may be m_Transform itself
    if (flags & kMivoXfStore)
        Mivo_MatrixCopy(copy, m_Transform);
    if (!(flags & kMivoXfKeepGeometry)) {
        m_PathList.Transform(copy);
        if (m_pShadowOutline)
            m_pShadowOutline->ApplyMatrix(copy, 0);
    }
    SetBoundsFromPaths(GetVisiblePathList());
}

void CQV_MivoObject::Translate(int flags, double dx, double dy)
{
    if (dx != 0 || dy != 0)
        Invalidate();
    double t[9];
    InchTranslation(dx, dy, t);
    ApplyMatrix(t, flags);
}

void CQV_MivoObject::Rotate(int flags, double a, double b)
{
    if (a != 0 || b != 0)
        Invalidate();
    const double cx = m_RotationCenter.x * Mivo_UnitsPerInch;
    const double cy = m_RotationCenter.y * Mivo_UnitsPerInch;
    const double ra = a * std::numbers::pi / 180.0, rb = b * std::numbers::pi / 180.0;
    double r[9] = {std::cos(ra), -std::sin(rb), 0, std::sin(ra), std::cos(rb), 0, 0, 0, 1};
    double t1[9], t2[9], m[9];
    Mivo_MatrixIdentity(t1);
    t1[6] = -cx;
    t1[7] = -cy;
    Mivo_MatrixIdentity(t2);
    t2[6] = cx;
    t2[7] = cy;
    Mivo_MatrixMultiply(t1, r, m);
    Mivo_MatrixMultiply(m, t2, m);
    ApplyMatrix(m, flags);
}

void CQV_MivoObject::Scale(int flags, double sx, double sy)
{
    if (sx != 1 || sy != 1)
        Invalidate();
    double s[9] = {sx, 0, 0, 0, sy, 0, 0, 0, 1};
    ApplyMatrix(s, flags);
}

void CQV_MivoObject::ApplyMatrix(const double* m, int flags)
{
    if (!Mivo_MatrixIsIdentity(m))
        Invalidate();
    double p[9];
    Mivo_MatrixMultiply(m_Transform, m, p);
    if (flags & kMivoXfStore)
        Mivo_MatrixCopy(p, m_Transform);
    MapPathsFromSaved(p);
    CopyBoundsFromVisible();
    if (!(flags & kMivoXfNoParentBounds))
        UpdateParentBounds();
    if (m_pGradient)
        Mivo_GradientTransform(*m_pGradient, m, flags);
}

void CQV_MivoObject::TranslateComposed(int flags, double dx, double dy)
{
    if (dx != 0 || dy != 0)
        Invalidate();
    double t[9];
    InchTranslation(dx, dy, t);
    ApplyMatrixComposed(t, flags);
}

void CQV_MivoObject::ScaleComposed(int flags, double sx, double sy)
{
    if (sx != 1 || sy != 1)
        Invalidate();
    double s[9] = {sx, 0, 0, 0, sy, 0, 0, 0, 1};
    ApplyMatrixComposed(s, flags);
}

void CQV_MivoObject::GetComposedPreMatrix(double* out) const { Mivo_MatrixCopy(m_PreTransform.Get(), out); }

void CQV_MivoObject::ApplyMatrixComposed(const double* m, int flags)
{
    if (!Mivo_MatrixIsIdentity(m))
        Invalidate();
    double p[9], q[9], r[9];
    Mivo_MatrixMultiply(m_Transform, m, p);
    GetComposedPreMatrix(q);
    Mivo_MatrixMultiply(q, m_PreTransform2.Get(), r);
    Mivo_MatrixMultiply(r, p, r);
    Mivo_MatrixMultiply(r, m_PostTransform.Get(), r);
    if (flags & kMivoXfStore)
        Mivo_MatrixCopy(p, m_Transform);
    if (flags & kMivoXfKeepGeometry)
        return;
    MapPathsFromSaved(r);
    CopyBoundsFromVisible();
    UpdateParentBounds();
}

void CQV_MivoObject::ApplyPerspective(const double* m, int flags)
{
    Invalidate();
    CQV_MivoPathList* list = GetVisiblePathList();
    list->TransformProjective(m);
    if (flags & kMivoXfPerspectiveCommit)
        list->SavePositions();
    CopyBoundsFromVisible();
    UpdateParentBounds();
}

void CQV_MivoObject::RefreshTransform(int flags)
{
    double id[9];
    Mivo_MatrixIdentity(id);
    ApplyMatrix(id, flags);
}

// ---------------------------------------------------------------- transform keeping

void CQV_MivoObject::SaveTransform()
{
    Mivo_MatrixCopy(m_Transform, m_SavedTransform);
    for (CQV_MivoObject* child : m_Children)
        child->SaveTransform();
    if (m_pGradient)
        m_pGradient->SaveMatrix();
}

void CQV_MivoObject::RestoreTransform(int)
{
    SetTransform(m_SavedTransform.Get(), kMivoXfStore | kMivoXfNoParentBounds);
    UpdateBounds();
    if (m_pGradient)
        Mivo_GradientRestoreMatrix(*m_pGradient);
}

void CQV_MivoObject::ApplyToChildrenGeometry()
{
    if (m_Children.empty()) {
        CommitTransformToChildren();
        return;
    }
    for (CQV_MivoObject* child : m_Children) {
        child->ApplyMatrix(m_Transform, kMivoXfKeepGeometry);
        child->ApplyToChildrenGeometry();
    }
    Mivo_MatrixIdentity(m_Transform);
}

void CQV_MivoObject::TransformPoints(int, std::vector<std::vector<CQV_MivoPoint*>>& lists)
{
    for (auto& list : lists) {
        for (CQV_MivoPoint* p : list) {
            const double sx = p->savedX, sy = p->savedY;
            double x = sx, y = sy;
            Mivo_MatrixApply(m_Transform, x, y);
            p->x = p->savedX = x;
            p->y = p->savedY = y;
        }
    }
}

void CQV_MivoObject::ApplyAncestorTransforms(CQV_MivoObject* other, bool recursive)
{
    for (CQV_MivoObject* o = other; o; o = recursive ? o->m_pParent : nullptr)
        ApplyMatrix(o->m_Transform, kMivoXfKeepGeometry);
}

void CQV_MivoObject::PushTransformToChildren()
{
    if (!IsContainer())
        return;
    for (CQV_MivoObject* child : m_Children)
        child->ApplyParentTransform(m_Transform);
    Mivo_MatrixIdentity(m_Transform);
}

void CQV_MivoObject::ApplyParentTransform(const double* m)
{
    if (!IsContainer()) {
        ApplyMatrix(m, kMivoXfStore | kMivoXfNoParentBounds);
        return;
    }
    double l[9];
    Mivo_MatrixMultiply(m_Transform, m, l);
    for (CQV_MivoObject* child : m_Children)
        child->ApplyParentTransform(l);
    Mivo_MatrixIdentity(m_Transform);
}

void CQV_MivoObject::RefreshLayer()
{
    if (CQV_MivoObject* layer = GetLayer())
        layer->RefreshTransform(0);
}

// ---------------------------------------------------------------- bounds

void CQV_MivoObject::BakeTransform(const double* m, int flags)
{
    double l[9];
    Mivo_MatrixMultiply(m_Transform, m, l);
    if (flags & 1) {
        GetPathList(255)->SavePositions();
    } else {
        if (flags & 2)
            m_PathList.SavePositions();
        if ((flags & 4) && m_pShadowOutline)
            m_pShadowOutline->m_PathList.SavePositions();
    }
    for (CQV_MivoObject* child : m_Children)
        child->BakeTransform(l, flags);
    Mivo_MatrixIdentity(m_Transform);
    m_PreTransform.Reset();
    m_PreTransform2.Reset();
    m_LayoutTransform.Reset();
    m_PostTransform.Reset();
}

bool CQV_MivoObject::GetBoundsInches(CQV_Rect<double>& out)
{
    out = CQV_Rect<double>(9999999.0, 9999999.0, -9999999.0, -9999999.0);
    if (AccumulateBounds(out)) {
        out = CQV_Rect<double>(Inches(out.left), Inches(out.top), Inches(out.right), Inches(out.bottom));
        return true;
    }
    out = CQV_Rect<double>();
    return false;
}

bool CQV_MivoObject::AccumulateBounds(CQV_Rect<double>&) { return false; }

void CQV_MivoObject::RecomputeBounds()
{
    m_PathList.RecomputeBounds();
    if (m_pShadowOutline)
        m_pShadowOutline->RecomputeBounds();
    else
        UpdateParentBounds();
}

void CQV_MivoObject::UpdateBounds()
{
    UpdateBoundsFromChildren();
    UpdateParentBoundsUpward();
}

namespace {
bool BoundsHaveNoNaN(const CQV_MivoObject* o)
{
    const CQV_Rect<double>& a = o->m_NodeBounds;
    const CQV_Rect<double>& b = o->m_Bounds;
    return !std::isnan(a.left + a.top + a.right + a.bottom + b.left + b.top + b.right + b.bottom);
}
}  // namespace

void CQV_MivoObject::RecomputeFromChildren()
{
    bool first = true;
    m_bChildBoundsPlain = true;
    // The children's rectangles are asked for a few children ahead: tens of thousands of
    // children otherwise wait on memory one by one.
    const size_t n = m_Children.size();
    for (size_t k = 0; k < n; ++k) {
        if (k + kMivoPrefetchAhead < n) {
            __builtin_prefetch(&m_Children[k + kMivoPrefetchAhead]->m_Bounds);
            __builtin_prefetch(&m_Children[k + kMivoPrefetchAhead]->m_NodeBounds);
        }
        const CQV_MivoObject* child = m_Children[k];
        if (IsZero(child->m_NodeBounds))
            continue;
        if (!BoundsHaveNoNaN(child))
            m_bChildBoundsPlain = false;
        if (first) {
            m_NodeBounds = child->m_NodeBounds;
            m_Bounds = child->m_Bounds;
            first = false;
        } else {
            Unite(m_NodeBounds, child->m_NodeBounds);
            Unite(m_Bounds, child->m_Bounds);
        }
    }
    if (first) {
        m_NodeBounds = CQV_Rect<double>();
        m_Bounds = CQV_Rect<double>();
    }
}

void CQV_MivoObject::UpdateBoundsFromChildren()
{
    if (m_Children.empty())
        return;
    NoteBoundsChanged();
    RecomputeSubtreeBounds();
}

void CQV_MivoObject::UpdateBoundsAfterChildren()
{
    if (m_Children.empty())
        return;
    NoteBoundsChanged();
    RecomputeSubtreeBounds(true);
}

// The ancestors were marked once by the caller; marking them again for every
// descendant made deep trees (nested clips) cost their depth squared.
void CQV_MivoObject::RecomputeSubtreeBounds(bool bKeepCurrentChildren)
{
    m_bChildBoundsCurrent = false;
    for (CQV_MivoObject* child : m_Children) {
        if (child->m_Children.empty() || (bKeepCurrentChildren && child->ChildBoundsCurrent()))
            continue;
        child->RecomputeSubtreeBounds();
    }
    RecomputeFromChildren();
    m_bChildBoundsCurrent = true;
    m_ChildBoundsCount = m_Children.size();
    m_pChildBoundsLast = m_Children.back();
}

namespace {
// The rectangles a leaf's parent last took in, kept from just before the leaf's were
// replaced until the parent is brought up to date. Any other change clears it.
struct KeptBounds {
    const CQV_MivoObject* who = nullptr;
    const CQV_MivoObject* parent = nullptr;
    CQV_Rect<double> node, curve;              // the leaf's
    CQV_Rect<double> parentNode, parentCurve;  // its parent's
    int currentAncestors = 0;                  // the chain of current ancestors the change unmarked
};
thread_local KeptBounds t_Kept;
// The leaf whose parent and ancestors were last brought up to date in place, with the
// rectangles they had then: walking them again before anything changes finds the same.
thread_local KeptBounds t_Synced;

bool SameRect(const CQV_Rect<double>& a, const CQV_Rect<double>& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The leaf's and its parent's rectangles as they stand now.
void Keep(KeptBounds& k, const CQV_MivoObject* o, int currentAncestors)
{
    k.who = o;
    k.parent = o->m_pParent;
    k.node = o->m_NodeBounds;
    k.curve = o->m_Bounds;
    k.parentNode = o->m_pParent->m_NodeBounds;
    k.parentCurve = o->m_pParent->m_Bounds;
    k.currentAncestors = currentAncestors;
}

bool StillAsKept(const KeptBounds& k, const CQV_MivoObject* o)
{
    return k.who == o && k.parent == o->m_pParent && o->m_pParent && SameRect(k.parentNode, o->m_pParent->m_NodeBounds) &&
           SameRect(k.parentCurve, o->m_pParent->m_Bounds);
}

// Whether one side of the parent, recomputed over every child, is the parent's side
// grown by the child's new one. A parent's side that the old side did not reach is
// held by another child; a new side as far out or farther gives the same minimum.
// Equal zeros of different sign depend on the children's order: those walk.
bool SideGrows(double parent, double oldSide, double newSide, bool lowSide)
{
    if (newSide == parent && parent == 0 && std::signbit(newSide) != std::signbit(parent))
        return false;
    if (lowSide ? oldSide > parent : oldSide < parent)
        return true;
    if (lowSide ? newSide < oldSide : newSide > oldSide)
        return true;
    return newSide == oldSide && std::signbit(newSide) == std::signbit(oldSide);
}

bool RectGrows(const CQV_Rect<double>& parent, const CQV_Rect<double>& oldRect, const CQV_Rect<double>& newRect)
{
    return SideGrows(parent.left, oldRect.left, newRect.left, true) &&
           SideGrows(parent.top, oldRect.top, newRect.top, true) &&
           SideGrows(parent.right, oldRect.right, newRect.right, false) &&
           SideGrows(parent.bottom, oldRect.bottom, newRect.bottom, false);
}

bool RectHasNoNaN(const CQV_Rect<double>& a) { return !std::isnan(a.left + a.top + a.right + a.bottom); }
}  // namespace

void CQV_MivoObject::KeepBoundsForParent()
{
    t_Kept.who = nullptr;
    const CQV_MivoObject* p = m_pParent;
    if (!p || !m_Children.empty() || !p->ChildBoundsCurrent() || !p->m_bChildBoundsPlain || !BoundsHaveNoNaN(this))
        return;
    int current = 0;
    for (; p && p->m_bChildBoundsCurrent; p = p->m_pParent)
        ++current;
    Keep(t_Kept, this, current);
}

bool CQV_MivoObject::GrowParentInPlace()
{
    if (StillAsKept(t_Synced, this) && SameRect(t_Synced.node, m_NodeBounds) && SameRect(t_Synced.curve, m_Bounds))
        return true;
    t_Synced.who = nullptr;
    if (!StillAsKept(t_Kept, this)) {
        if (t_Kept.who == this)
            t_Kept.who = nullptr;
        return false;
    }
    t_Kept.who = nullptr;
    CQV_MivoObject* p = m_pParent;
    if (!p || !m_Children.empty() || !RectHasNoNaN(m_NodeBounds) || !RectHasNoNaN(m_Bounds))
        return false;
    const bool oldCounts = !IsZero(t_Kept.node);
    const bool newCounts = !IsZero(m_NodeBounds);
    if (oldCounts) {
        // A child that no longer counts leaves the parent to the others: only where it
        // held none of the parent's edges is that the parent as it stands.
        const CQV_Rect<double> none(std::nan(""), std::nan(""), std::nan(""), std::nan(""));
        const CQV_Rect<double>& newNode = newCounts ? m_NodeBounds : none;
        const CQV_Rect<double>& newCurve = newCounts ? m_Bounds : none;
        if (!RectGrows(p->m_NodeBounds, t_Kept.node, newNode) || !RectGrows(p->m_Bounds, t_Kept.curve, newCurve))
            return false;
    } else if (newCounts && !IsZero(p->m_NodeBounds) &&
               (!RectGrows(p->m_NodeBounds, m_NodeBounds, m_NodeBounds) ||
                !RectGrows(p->m_Bounds, m_Bounds, m_Bounds))) {
        return false;
    }
    p->GrowBoundsBy(this);
    if (Mivo_BoundsBatch::Active()) {
        // The parent is exact again unless another child's change waits in the batch;
        // its ancestors wait too, measured once when the batch ends.
        if (t_Kept.currentAncestors > 0 && !p->m_bBoundsDeferred)
            p->m_bChildBoundsCurrent = true;
        if (p->m_pParent)
            Mivo_BoundsBatch::Defer(p->m_pParent);
        Keep(t_Synced, this, 0);
        return true;
    }
    // The same walk above as before; the ancestors this change unmarked are current
    // again once each has taken in its grown child.
    int restore = t_Kept.currentAncestors;
    for (CQV_MivoObject* a = p; a; a = a->m_pParent) {
        if (a != p && !a->ChildBoundsCurrent())
            a->RecomputeFromChildren();
        if (restore > 0) {
            a->m_bChildBoundsCurrent = true;
            --restore;
        }
    }
    Keep(t_Synced, this, 0);
    return true;
}

void CQV_MivoObject::NoteBoundsChanged()
{
    if (t_Kept.who != this)
        t_Kept.who = nullptr;
    t_Synced.who = nullptr;
    // Up to the first ancestor already marked: only a recompute that leaves every group
    // below it current clears a mark, so that ancestor's own ancestors are marked too.
    // Walking on to the root made a chain of n nested groups (clips) cost n squared.
    // A leaf is never marked current, so a parent given it behind its back is still
    // reached.
    m_bChildBoundsCurrent = false;
    for (CQV_MivoObject* o = m_pParent; o && o->m_bChildBoundsCurrent; o = o->m_pParent)
        o->m_bChildBoundsCurrent = false;
}

bool CQV_MivoObject::BoundsStayWithout(const CQV_MivoObject* child)
{
    if (!ChildBoundsCurrent() || !m_bChildBoundsPlain || m_Children.size() < 2 || !BoundsHaveNoNaN(child))
        return false;
    if (!IsZero(child->m_NodeBounds)) {
        const CQV_Rect<double> none(std::nan(""), std::nan(""), std::nan(""), std::nan(""));
        if (!RectGrows(m_NodeBounds, child->m_NodeBounds, none) || !RectGrows(m_Bounds, child->m_Bounds, none))
            return false;
    }
    // The kept rectangles named the child in this parent; it leaves it now.
    if (t_Kept.who == child)
        t_Kept.who = nullptr;
    if (t_Synced.who == child)
        t_Synced.who = nullptr;
    return true;
}

void CQV_MivoObject::MeasureAfterRemoval()
{
    NoteBoundsChanged();
    if (Mivo_BoundsBatch::Active()) {
        Mivo_BoundsBatch::Defer(this);
        return;
    }
    RecomputeFromChildren();
    UpdateParentBounds();
}

// After a fold over the children as they stand: that is the full recompute when no
// child group waits for its own, and the next change may then grow this in place
// instead of walking every child again.
void CQV_MivoObject::NoteCurrentIfChildrenAre()
{
    if (m_Children.empty())
        return;
    for (size_t k = 0; k < m_Children.size(); ++k) {
        if (k + kMivoPrefetchAhead < m_Children.size())
            __builtin_prefetch(&m_Children[k + kMivoPrefetchAhead]->m_Children);
        const CQV_MivoObject* child = m_Children[k];
        if (!child->m_Children.empty() && !child->ChildBoundsCurrent())
            return;
    }
    m_bChildBoundsCurrent = true;
    m_ChildBoundsCount = m_Children.size();
    m_pChildBoundsLast = m_Children.back();
}

bool CQV_MivoObject::ChildBoundsCurrent() const
{
    return m_bChildBoundsCurrent && !m_Children.empty() && m_Children.size() == m_ChildBoundsCount &&
           m_Children.back() == m_pChildBoundsLast;
}

// The step of the recompute that takes in one more child, in the same order: after
// the last child this gives exactly what walking every child gives.
void CQV_MivoObject::GrowBoundsBy(const CQV_MivoObject* child)
{
    if (IsZero(child->m_NodeBounds))
        return;
    if (!BoundsHaveNoNaN(child))
        m_bChildBoundsPlain = false;
    if (IsZero(m_NodeBounds)) {
        m_NodeBounds = child->m_NodeBounds;
        m_Bounds = child->m_Bounds;
    } else {
        Unite(m_NodeBounds, child->m_NodeBounds);
        Unite(m_Bounds, child->m_Bounds);
    }
}

// After this object's rectangles grew by an appended child: each ancestor that was
// current, with no NaN among its children, takes in the grown rectangles (uniting is
// order-free then); from the first one that was not, the ancestors are recomputed.
void CQV_MivoObject::GrowBoundsUpward()
{
    CQV_MivoObject* grown = this;
    CQV_MivoObject* p = m_pParent;
    for (; p; grown = p, p = p->m_pParent) {
        if (!p->ChildBoundsCurrent() || !p->m_bChildBoundsPlain || !BoundsHaveNoNaN(grown))
            break;
        p->GrowBoundsBy(grown);
    }
    if (!p)
        return;
    p->NoteBoundsChanged();
    for (; p; p = p->m_pParent)
        p->RecomputeFromChildren();
}

void CQV_MivoObject::UpdateParentBoundsUpward()
{
    if (GrowParentInPlace())
        return;
    if (m_pParent && Mivo_BoundsBatch::Active()) {
        Mivo_BoundsBatch::Defer(m_pParent);
        return;
    }
    for (CQV_MivoObject* p = m_pParent; p; p = p->m_pParent)
        p->RecomputeFromChildren();
}

void CQV_MivoObject::UpdateParentBounds()
{
    if (GrowParentInPlace())
        return;
    if (m_pParent && Mivo_BoundsBatch::Active()) {
        Mivo_BoundsBatch::Defer(m_pParent);
        return;
    }
    // The same upward walk; only a parent without children ends it.
    for (CQV_MivoObject* p = m_pParent; p; p = p->m_pParent) {
        p->RecomputeFromChildren();
        if (p->m_Children.empty())
            break;
    }
}

void CQV_MivoObject::SetBoundsFromPaths(const CQV_MivoPathList* list)
{
    if (list) {
        KeepBoundsForParent();
        m_NodeBounds = list->m_ControlBounds;
        m_Bounds = list->m_CurveBounds;
        NoteBoundsChanged();
    }
    UpdateParentBounds();
}

// ---------------------------------------------------------------- deferred ancestors

namespace {
thread_local int t_BatchDepth = 0;
thread_local std::vector<CQV_MivoObject*> t_Deferred;
// The object the caller of the outermost batch measures itself, and its flag.
thread_local CQV_MivoObject* t_Later = nullptr;
thread_local bool* t_LaterMeasured = nullptr;
}  // namespace

Mivo_BoundsBatch::Mivo_BoundsBatch() { ++t_BatchDepth; }

bool Mivo_BoundsBatch::Active() { return t_BatchDepth > 0; }

void Mivo_BoundsBatch::Defer(CQV_MivoObject* ancestor)
{
    if (ancestor->m_bBoundsDeferred)
        return;
    ancestor->m_bBoundsDeferred = true;
    t_Deferred.push_back(ancestor);
}

void Mivo_BoundsBatch::MeasureLater(CQV_MivoObject* object, bool* measured)
{
    if (t_BatchDepth != 1)
        return;
    t_Later = object;
    t_LaterMeasured = measured;
}

void Mivo_BoundsBatch::Forget(CQV_MivoObject* object)
{
    if (object == t_Later)
        t_Later = nullptr;
    if (!object->m_bBoundsDeferred)
        return;
    object->m_bBoundsDeferred = false;
    t_Deferred.erase(std::remove(t_Deferred.begin(), t_Deferred.end(), object), t_Deferred.end());
}

// Every ancestor of a noted object is measured too, as the walks the batch stood in
// for would have; children before their parents, so each sees final rectangles.
Mivo_BoundsBatch::~Mivo_BoundsBatch()
{
    if (--t_BatchDepth > 0)
        return;
    std::vector<CQV_MivoObject*> order;
    order.swap(t_Deferred);
    for (size_t i = 0; i < order.size(); ++i) {
        CQV_MivoObject* p = order[i]->m_pParent;
        if (p && !p->m_bBoundsDeferred) {
            p->m_bBoundsDeferred = true;
            order.push_back(p);
        }
    }
    std::vector<std::pair<size_t, CQV_MivoObject*>> byDepth;
    byDepth.reserve(order.size());
    for (CQV_MivoObject* o : order) {
        size_t depth = 0;
        for (const CQV_MivoObject* p = o->m_pParent; p; p = p->m_pParent)
            ++depth;
        byDepth.emplace_back(depth, o);
    }
    std::stable_sort(byDepth.begin(), byDepth.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    CQV_MivoObject* later = t_Later;
    bool* laterMeasured = t_LaterMeasured;
    t_Later = nullptr;
    t_LaterMeasured = nullptr;
    for (const auto& [depth, o] : byDepth) {
        o->m_bBoundsDeferred = false;
        if (o == later) {
            *laterMeasured = true;
            continue;
        }
        o->RecomputeFromChildren();
        o->NoteCurrentIfChildrenAre();
    }
}
