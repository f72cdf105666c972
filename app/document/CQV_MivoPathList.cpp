#include "app/document/CQV_MivoPathList.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoRect_p.h"

namespace {

constexpr double kPathListKappa = 0.5522847498;

using mivo_rect::IsZero;
using mivo_rect::Unite;

// Copies out of shared sources one at a time: two threads reading the same list both
// wait for one copy.
std::mutex& ShareMutex()
{
    static std::mutex m;
    return m;
}

}  // namespace

struct CQV_MivoPathList::Shared {
    std::shared_ptr<const CQV_MivoPathList> source;
    size_t nodes = 0;
    // The matrix last mapped from the saved positions, if any.
    bool mapped = false;
    double matrix[9];
};

CQV_MivoPathList::CQV_MivoPathList(CQV_MivoObject* owner) : m_pOwner(owner) {}

CQV_MivoPathList::~CQV_MivoPathList()
{
    CQV_MivoPathList::Clear();
}

void CQV_MivoPathList::DropShared()
{
    delete m_pShared.exchange(nullptr, std::memory_order_acq_rel);
}

void CQV_MivoPathList::ShareFrom(std::shared_ptr<const CQV_MivoPathList> source, size_t nodes)
{
    if (!source)
        return;
    if (!m_SubPaths.empty() || IsShared() || m_IsReference || m_pBuilding) {
        CopyExactFrom(*source, nodes);
        return;
    }
    auto* s = new Shared;
    s->source = std::move(source);
    s->nodes = nodes;
    m_ControlBounds = s->source->m_ControlBounds;
    m_CurveBounds = s->source->m_CurveBounds;
    m_EnclosureStale = s->source->m_EnclosureStale;
    m_pShared.store(s, std::memory_order_release);
}

void CQV_MivoPathList::Unshare()
{
    std::lock_guard<std::mutex> lock(ShareMutex());
    Shared* s = m_pShared.load(std::memory_order_acquire);
    if (!s)
        return;
    // The copy's own bounds and mark are the ones the list holds now.
    const CQV_Rect<double> control = m_ControlBounds, curve = m_CurveBounds;
    const bool stale = m_EnclosureStale;
    CopyExactFrom(*s->source, s->nodes);
    if (s->mapped)
        for (CQV_MivoSubPath* sp : m_SubPaths)
            sp->Transform(s->matrix);
    m_ControlBounds = control;
    m_CurveBounds = curve;
    m_EnclosureStale = stale;
    m_pShared.store(nullptr, std::memory_order_release);
    delete s;
}

void CQV_MivoPathList::CopyExactFrom(const CQV_MivoPathList& from, size_t nodes)
{
    CQV_MivoPointBlock block(nodes);
    const std::vector<CQV_MivoSubPath*>& source = from.Paths();
    m_SubPaths.reserve(m_SubPaths.size() + source.size());
    for (const CQV_MivoSubPath* s : source) {
        auto* d = new CQV_MivoSubPath(s->m_State);
        d->m_Points.reserve(s->m_Points.size());
        for (const CQV_MivoPoint* p : s->m_Points) {
            CQV_MivoPoint* n = CQV_MivoPoint::Make(p->kind, p->nodeType, p->x, p->y);
            n->savedX = p->savedX;
            n->savedY = p->savedY;
            n->active = p->active;
            n->selected = p->selected;
            n->handleVisible = p->handleVisible;
            n->owner = d;
            n->prev = d->m_Points.empty() ? nullptr : d->m_Points.back();
            if (n->prev)
                n->prev->next = n;
            d->m_Points.push_back(n);
        }
        d->m_CutColor = s->m_CutColor;
        d->m_Provisional = s->m_Provisional;
        d->m_Closed = s->m_Closed;
        d->m_Pierce = s->m_Pierce;
        d->m_ControlBounds = s->m_ControlBounds;
        d->m_CurveBounds = s->m_CurveBounds;
        d->m_pOwnerList = this;
        m_SubPaths.push_back(d);
    }
    m_ControlBounds = from.m_ControlBounds;
    m_CurveBounds = from.m_CurveBounds;
    m_EnclosureStale = from.m_EnclosureStale;
}

void CQV_MivoPathList::Clear()
{
    DropShared();
    for (CQV_MivoSubPath* sp : Paths()) {
        if (sp == m_pBuilding)
            m_pBuilding = nullptr;
        delete sp;
    }
    Paths().clear();
    m_EnclosureStale = true;
    delete m_pBuilding;
    m_pBuilding = nullptr;
    m_ControlBounds = CQV_Rect<double>();
    m_CurveBounds = CQV_Rect<double>();
}

void CQV_MivoPathList::UnionBounds()
{
    m_ControlBounds = CQV_Rect<double>();
    m_CurveBounds = CQV_Rect<double>();
    bool first = true;
    for (const CQV_MivoSubPath* sp : Paths()) {
        if (first) {
            m_ControlBounds = sp->m_ControlBounds;
            m_CurveBounds = sp->m_CurveBounds;
            first = false;
        } else {
            Unite(m_ControlBounds, sp->m_ControlBounds);
            Unite(m_CurveBounds, sp->m_CurveBounds);
        }
    }
}

void CQV_MivoPathList::NotifyOwner()
{
    if (m_pOwner && !m_IsReference)
        m_pOwner->OnPathsChanged();
}

bool CQV_MivoPathList::RemoveSubPath(CQV_MivoSubPath* subPath)
{
    auto it = std::find(Paths().begin(), Paths().end(), subPath);
    if (Paths().empty() || !subPath || it == Paths().end())
        return false;
    if (subPath == m_pBuilding)
        m_pBuilding = nullptr;
    Paths().erase(it);
    delete subPath;
    UnionBounds();
    m_EnclosureStale = true;
    NotifyOwner();
    return true;
}

void CQV_MivoPathList::MarkEnclosed()
{
    m_EnclosureStale = false;
    for (CQV_MivoSubPath* sp : Paths())
        sp->m_State = 0;
    if (Paths().size() == 1) {
        Paths().front()->m_State = 1;
        return;
    }
    for (CQV_MivoSubPath* a : Paths())
        for (CQV_MivoSubPath* b : Paths())
            if (b != a && b->m_State != 2)
                a->Contains(b, true);  // marks b enclosed when it holds
}

namespace {

// The nodes that make a sub-path's outline: a closed one without its last node where
// that only repeats the first.
size_t OutlineNodeCount(const CQV_MivoSubPath* sp)
{
    size_t n = sp->m_Points.size();
    if (sp->m_Closed && n > 1) {
        const CQV_MivoPoint* first = sp->m_Points.front();
        const CQV_MivoPoint* last = sp->m_Points.back();
        if (last->IsAnchor() && last->x == first->x && last->y == first->y)
            --n;
    }
    return n;
}

bool SameNode(const CQV_MivoPoint* a, const CQV_MivoPoint* b)
{
    constexpr double kSame = 1e-6;  // document units
    return a->kind == b->kind && std::fabs(a->x - b->x) <= kSame && std::fabs(a->y - b->y) <= kSame;
}

bool SameOutline(const CQV_MivoSubPath* a, const CQV_MivoSubPath* b)
{
    const size_t n = OutlineNodeCount(a);
    if (a->m_Closed != b->m_Closed || n == 0 || n != OutlineNodeCount(b))
        return false;
    const auto& pa = a->m_Points;
    const auto& pb = b->m_Points;
    auto runs = [&](size_t start, bool backward) {
        for (size_t i = 0; i < n; ++i) {
            const size_t k = backward ? (start + n - i) % n : (start + i) % n;
            if (!SameNode(pa[i], pb[k]))
                return false;
        }
        return true;
    };
    if (!a->m_Closed) {
        if (runs(0, false))
            return true;
        for (size_t i = 0; i < n; ++i)
            if (!SameNode(pa[i], pb[n - 1 - i]))
                return false;
        return true;
    }
    for (size_t start = 0; start < n; ++start)
        if (SameNode(pa[0], pb[start]) && (runs(start, false) || runs(start, true)))
            return true;
    return false;
}

}  // namespace

void CQV_MivoPathList::MarkDuplicates()
{
    for (size_t i = 1; i < Paths().size(); ++i) {
        CQV_MivoSubPath* sp = Paths()[i];
        for (size_t j = 0; j < i; ++j)
            if (SameOutline(Paths()[j], sp)) {
                sp->m_State = 2;
                break;
            }
    }
}

void CQV_MivoPathList::RemoveEnclosed()
{
    if (m_EnclosureStale)
        MarkEnclosed();
    std::vector<CQV_MivoSubPath*> kept;
    kept.reserve(Paths().size());
    for (CQV_MivoSubPath* sp : Paths()) {
        if (sp->m_State == 2)
            delete sp;
        else
            kept.push_back(sp);
    }
    Paths().swap(kept);
}

void CQV_MivoPathList::AddSubPath(CQV_MivoSubPath* subPath)
{
    if (!subPath)
        return;
    subPath->StripLeadingControlNodes();
    if (m_IsReference)
        subPath->m_pReferringList = this;
    else
        subPath->m_pOwnerList = this;
    const bool first = Paths().empty();
    Paths().push_back(subPath);
    if (first) {
        m_ControlBounds = subPath->m_ControlBounds;
        m_CurveBounds = subPath->m_CurveBounds;
    } else if (!IsZero(subPath->m_ControlBounds)) {
        Unite(m_ControlBounds, subPath->m_ControlBounds);
        Unite(m_CurveBounds, subPath->m_CurveBounds);
    }
    m_EnclosureStale = true;
}

CQV_MivoSubPath* CQV_MivoPathList::GetSubPath(int64_t index) const
{
    if (index < 0 || index >= static_cast<int64_t>(Paths().size()))
        return nullptr;
    return Paths()[static_cast<size_t>(index)];
}

int64_t CQV_MivoPathList::AppendPaths(const CQV_MivoPathList* source, int flags)
{
    if (!source)
        return 0;
    // A copy of the source's vector: the source may be this list.
    const std::vector<CQV_MivoSubPath*> from = source->Paths();
    for (const CQV_MivoSubPath* sp : from)
        AddSubPath(sp->Clone(flags & 3));
    m_EnclosureStale = true;
    if (flags & 1)
        RemoveEnclosed();
    NotifyOwner();
    return static_cast<int64_t>(from.size());
}

int64_t CQV_MivoPathList::AppendPathsInBlocks(const CQV_MivoPathList* source)
{
    if (!source)
        return 0;
    const std::vector<CQV_MivoSubPath*> from = source->Paths();
    for (const CQV_MivoSubPath* sp : from)
        AddSubPath(sp->CloneInBlocks());
    m_EnclosureStale = true;
    NotifyOwner();
    return static_cast<int64_t>(from.size());
}

bool CQV_MivoPathList::AppendPathCopy(const CQV_MivoPathList* source, int64_t index, int flags)
{
    const CQV_MivoSubPath* sp = source ? source->GetSubPath(index) : nullptr;
    CQV_MivoSubPath* copy = sp ? sp->Clone(flags & 3) : nullptr;
    if (copy) {
        AddSubPath(copy);
        m_EnclosureStale = true;
    }
    if (flags & 1)
        RemoveEnclosed();
    NotifyOwner();
    return copy != nullptr;
}

void CQV_MivoPathList::CollectSubPaths(CQV_MivoPathList* target, int flags)
{
    // Only a reference list may receive them: an owning target would delete them twice.
    if (!target || target == this || !target->IsReference())
        return;
    if ((flags & 1) && m_EnclosureStale)
        MarkEnclosed();
    CQV_Color colour(0xFFFFFFu);
    if (m_pOwner && !m_IsReference)
        m_pOwner->GetStrokeColor(colour);
    for (CQV_MivoSubPath* sp : Paths()) {
        if ((flags & 1) && sp->m_State == 2)
            continue;
        sp->m_CutColor = colour;
        target->AddSubPath(sp);
    }
}

template <typename Fn>
auto CQV_MivoPathList::ReadSubPaths(Fn&& fn) const
{
    if (m_pShared.load(std::memory_order_acquire)) {
        // Held so that a copy made meanwhile on another thread cannot free the record.
        std::lock_guard<std::mutex> lock(ShareMutex());
        if (const Shared* s = m_pShared.load(std::memory_order_relaxed))
            return fn(s->source->m_SubPaths);
    }
    return fn(m_SubPaths);
}

int64_t CQV_MivoPathList::GetSubPathCount() const
{
    return ReadSubPaths([](const std::vector<CQV_MivoSubPath*>& v) { return static_cast<int64_t>(v.size()); });
}

int64_t CQV_MivoPathList::GetPointCount() const
{
    return ReadSubPaths([](const std::vector<CQV_MivoSubPath*>& v) {
        int64_t n = 0;
        for (const CQV_MivoSubPath* sp : v)
            n += sp->GetPointCount();
        return n;
    });
}

int64_t CQV_MivoPathList::GetAnchorCount() const
{
    int64_t n = 0;
    for (const CQV_MivoSubPath* sp : Paths())
        n += sp->GetAnchorCount();
    return n;
}

bool CQV_MivoPathList::HasGeometry() const
{
    return ReadSubPaths([](const std::vector<CQV_MivoSubPath*>& v) {
        return std::any_of(v.begin(), v.end(), [](const CQV_MivoSubPath* sp) { return sp->GetPointCount() > 1; });
    });
}

void CQV_MivoPathList::SavePositions()
{
    for (CQV_MivoSubPath* sp : Paths())
        sp->SavePositions();
}

void CQV_MivoPathList::DeselectAllPoints()
{
    for (CQV_MivoSubPath* sp : Paths())
        sp->DeselectAllPoints();
}

int64_t CQV_MivoPathList::CloseWhereEndsMeet()
{
    int64_t n = 0;
    for (CQV_MivoSubPath* sp : Paths())
        n += sp->CloseIfEndsMeet() ? 1 : 0;
    return n;
}

int64_t CQV_MivoPathList::CloseAll()
{
    int64_t n = 0;
    for (CQV_MivoSubPath* sp : Paths()) {
        if (!sp->m_Closed) {
            sp->Close();
            ++n;
        }
    }
    return n;
}

int64_t CQV_MivoPathList::ReverseAll()
{
    for (CQV_MivoSubPath* sp : Paths())
        sp->Reverse();
    return static_cast<int64_t>(Paths().size());
}

void CQV_MivoPathList::Smooth()
{
    for (CQV_MivoSubPath* sp : Paths())
        sp->Smooth();
}

void CQV_MivoPathList::Flatten(bool subdivideLines, double step, double scale)
{
    for (CQV_MivoSubPath* sp : Paths())
        sp->FlattenInPlace(subdivideLines, step, scale);
}

void CQV_MivoPathList::Translate(double dx, double dy)
{
    for (CQV_MivoSubPath* sp : Paths())
        sp->Translate(dx, dy);
    UnionBounds();
    NotifyOwner();
}

void CQV_MivoPathList::TranslateAndFlip(bool flip, double dx, double dy, double height)
{
    for (CQV_MivoSubPath* sp : Paths())
        sp->TranslateAndFlip(flip, dx, dy, height);
    UnionBounds();
    NotifyOwner();
}

void CQV_MivoPathList::Transform(const double* m)
{
    if (Shared* s = m_pShared.load(std::memory_order_acquire)) {
        // Mapping from the saved positions needs only the bounds now; the copy, when
        // made, maps its nodes by the same matrix.
        m_ControlBounds = CQV_Rect<double>();
        m_CurveBounds = CQV_Rect<double>();
        bool first = true;
        for (const CQV_MivoSubPath* sp : s->source->m_SubPaths) {
            CQV_Rect<double> control, curve = sp->m_CurveBounds;
            sp->MappedBounds(m, control, curve);
            if (first) {
                m_ControlBounds = control;
                m_CurveBounds = curve;
                first = false;
            } else {
                Unite(m_ControlBounds, control);
                Unite(m_CurveBounds, curve);
            }
        }
        std::copy(m, m + 9, s->matrix);
        s->mapped = true;
        return;
    }
    for (CQV_MivoSubPath* sp : Paths())
        sp->Transform(m);
    UnionBounds();
}

void CQV_MivoPathList::TransformAndSave(const double* m)
{
    for (CQV_MivoSubPath* sp : Paths())
        sp->TransformAndSave(m);
    UnionBounds();
}

void CQV_MivoPathList::TransformProjective(const double* m)
{
    for (CQV_MivoSubPath* sp : Paths())
        sp->TransformProjective(m);
    UnionBounds();
}

void CQV_MivoPathList::GetSavedBounds(CQV_Rect<double>& out) const
{
    out = CQV_Rect<double>();
    bool first = true;
    for (const CQV_MivoSubPath* sp : Paths()) {
        CQV_Rect<double> r;
        sp->ComputeSavedCurveBounds(r);
        if (first)
            out = r;
        else
            Unite(out, r);
        first = false;
    }
}

void CQV_MivoPathList::RecomputeBounds()
{
    if (Paths().empty())
        return;
    for (CQV_MivoSubPath* sp : Paths())
        sp->UpdateBounds();
    UnionBounds();
}

void CQV_MivoPathList::UpdateBounds()
{
    UnionBounds();
    if (m_pOwner && !m_IsReference) {
        m_pOwner->OnPathsChanged();
        m_pOwner->OnGroupPathChanged();
    }
}

void CQV_MivoPathList::SetProvisionalSegment(bool on)
{
    if (!Paths().empty())
        Paths().front()->m_Provisional = on ? 1 : 0;
}

// ------------------------------------------------------------ building protocol

CQV_MivoSubPath* CQV_MivoPathList::MoveTo(int flags, double x, double y)
{
    EndPath(flags);
    m_pBuilding = new CQV_MivoSubPath(0);
    m_pBuilding->MoveTo(x, y);
    return m_pBuilding;
}

CQV_MivoSubPath* CQV_MivoPathList::MoveToPoint(CQV_MivoPoint* node, int flags)
{
    EndPath(flags);
    m_pBuilding = new CQV_MivoSubPath(0);
    if (node)
        m_pBuilding->AddFirstPoint(node);
    return m_pBuilding;
}

void CQV_MivoPathList::LineTo(double x, double y)
{
    if (!m_pBuilding) {
        MoveTo(2, x, y);
        return;
    }
    if (m_pBuilding->GetPointCount() > 0)
        m_pBuilding->LineTo(x, y);
}

void CQV_MivoPathList::AddPoint(CQV_MivoPoint* node)
{
    if (!node)
        return;
    if (m_pBuilding && m_pBuilding->GetPointCount() > 0)
        m_pBuilding->AppendPointGrow(node);
    else
        MoveToPoint(node, 2);
}

void CQV_MivoPathList::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3)
{
    if (m_pBuilding && m_pBuilding->GetPointCount() > 0)
        m_pBuilding->CurveTo(x1, y1, x2, y2, x3, y3);
}

void CQV_MivoPathList::CurveToPoints(CQV_MivoPoint* c1, CQV_MivoPoint* c2, CQV_MivoPoint* end)
{
    if (m_pBuilding && m_pBuilding->GetPointCount() > 0)
        m_pBuilding->CurveToPoints(c1, c2, end);
}

void CQV_MivoPathList::QuadTo(double cx, double cy, double x, double y)
{
    if (m_pBuilding && m_pBuilding->GetPointCount() > 0)
        m_pBuilding->QuadTo(cx, cy, x, y);
}

void CQV_MivoPathList::ConicTo(double cx, double cy, double x, double y)
{
    if (!m_pBuilding)
        return;
    const CQV_MivoPoint* last = m_pBuilding->GetLastPoint();
    if (!last)
        return;
    const double x0 = last->x, y0 = last->y;
    const double c1x = x0 + 2.0 / 3.0 * (cx - x0), c1y = y0 + 2.0 / 3.0 * (cy - y0);
    m_pBuilding->CurveTo(c1x, c1y, c1x + (x - x0) / 3.0, c1y + (y - y0) / 3.0, x, y);
}

CQV_MivoSubPath* CQV_MivoPathList::EndPath(int flags)
{
    CQV_MivoSubPath* sp = m_pBuilding;
    if (!sp)
        return nullptr;
    if (flags & 1) {
        sp->Close();
    } else if (flags & 2) {
        sp->CloseIfEndsMeet();
    } else if (flags & 4) {
        m_pBuilding = nullptr;
        return sp;
    }
    AddSubPath(sp);
    m_pBuilding = nullptr;
    NotifyOwner();
    return sp;
}

void CQV_MivoPathList::GetFirstPoint(double* x, double* y) const
{
    const CQV_MivoPoint* p = m_pBuilding ? m_pBuilding->GetFirstPoint() : nullptr;
    if (x)
        *x = p ? p->x : 0.0;
    if (y)
        *y = p ? p->y : 0.0;
}

void CQV_MivoPathList::GetCurrentPoint(double* x, double* y) const
{
    const CQV_MivoPoint* p = m_pBuilding ? m_pBuilding->GetLastPoint() : nullptr;
    if (x)
        *x = p ? p->x : 0.0;
    if (y)
        *y = p ? p->y : 0.0;
}

CQV_MivoSubPath* CQV_MivoPathList::AddRect(const CQV_Rect<double>& r)
{
    EndPath(2);
    // The corners and the closing node share one allocation, and the outline's list of
    // them is made once: a rectangle took ten allocations where three do, and pages of
    // many rectangles made and freed them all.
    CQV_MivoPointBlock block(5);
    MoveTo(0, r.left, r.top);
    m_pBuilding->m_Points.reserve(5);
    LineTo(r.right, r.top);
    LineTo(r.right, r.bottom);
    LineTo(r.left, r.bottom);
    return EndPath(1);
}

CQV_MivoSubPath* CQV_MivoPathList::AddRoundedRect(const CQV_Rect<double>& rc, double radius)
{
    EndPath(2);
    const double l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
    const double ry = std::min((b - t) / 2.0, radius);
    const double rx = std::min((r - l) / 2.0, radius);
    const double k = kPathListKappa;
    MoveTo(0, l, t + ry);
    CurveTo(l, t + ry - k * ry, l + rx - k * rx, t, l + rx, t);
    LineTo(r - rx, t);
    CurveTo(r - rx + k * rx, t, r, t + ry - k * ry, r, t + ry);
    LineTo(r, b - ry);
    CurveTo(r, b - ry + k * ry, r - rx + k * rx, b, r - rx, b);
    LineTo(l + rx, b);
    CurveTo(l + rx - k * rx, b, l, b - ry + k * ry, l, b - ry);
    return EndPath(1);
}

CQV_MivoSubPath* CQV_MivoPathList::AddCircle(const CQV_Rect<double>& rect)
{
    EndPath(2);
    m_pBuilding = new CQV_MivoSubPath(0);
    m_pBuilding->AddCircle(rect);
    return EndPath(1);
}

CQV_MivoSubPath* CQV_MivoPathList::AddEllipse(const CQV_Rect<double>& rc)
{
    // Closes whatever is under construction, unlike the other shapes.
    EndPath(1);
    const double rx = (rc.right - rc.left) / 2.0, ry = (rc.bottom - rc.top) / 2.0;
    const double cx = rc.left + rx, cy = rc.top + ry;
    const double kx = kPathListKappa * rx, ky = kPathListKappa * ry;
    MoveTo(0, cx - rx, cy);
    CurveTo(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
    CurveTo(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
    CurveTo(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
    CurveTo(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
    return EndPath(1);
}

// ------------------------------------------------------------ reference list

CQV_MivoPathListReference::CQV_MivoPathListReference(CQV_MivoObject* owner) : CQV_MivoPathList(owner)
{
    m_IsReference = true;
}

CQV_MivoPathListReference::~CQV_MivoPathListReference()
{
    CQV_MivoPathListReference::Clear();
}

void CQV_MivoPathListReference::Clear()
{
    for (CQV_MivoSubPath* sp : Paths())
        if (sp->m_pReferringList == this)
            sp->m_pReferringList = nullptr;
    Paths().clear();
}

bool CQV_MivoPathListReference::RemoveSubPath(CQV_MivoSubPath* subPath)
{
    auto it = std::find(Paths().begin(), Paths().end(), subPath);
    if (!subPath || it == Paths().end())
        return false;
    Paths().erase(it);
    if (subPath->m_pReferringList == this)
        subPath->m_pReferringList = nullptr;
    UnionBounds();
    return true;
}

void CQV_MivoPathListReference::RemoveEnclosed()
{
    MarkEnclosed();
    std::erase_if(Paths(), [this](CQV_MivoSubPath* sp) {
        if (sp->m_State != 2)
            return false;
        if (sp->m_pReferringList == this)
            sp->m_pReferringList = nullptr;
        return true;
    });
}
