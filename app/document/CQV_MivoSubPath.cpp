/*
 * Builds, copies, closes, measures and transforms one sub-path, an ordered run of anchor and
 * control nodes. An anchor after an anchor is a straight line; two controls and an anchor form a
 * cubic curve from the anchor before them. The same order is held in m_Points and in the prev and
 * next links, so changes to the run must update both. Each node has a current and a saved
 * position: the matrix transforms read the saved one and write the current one. Nodes may come
 * from the heap or from a shared block, and deleting them works alike for both.
 */
#include "app/document/CQV_MivoSubPath.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>

#include "app/document/CQV_MivoCurve_p.h"
#include "app/document/CQV_MivoPathList.h"
#include "app/document/CQV_MivoRect_p.h"
#include "app/document/CQV_MivoSegments_p.h"

namespace {

using Pt = CQV_Point<double>;

// Distance of a control point from its anchor, as a fraction of the radius, when AddCircle draws a
// quarter circle as one cubic.
constexpr double kSubPathKappa = 0.5522847498;

void SetRect(CQV_Rect<double>& r, double x, double y) { r = CQV_Rect<double>(x, y, x, y); }

using mivo_rect::Widen;
void Widen(CQV_Rect<double>& r, const CQV_Rect<double>& o) { mivo_rect::Unite(r, o); }

using mivo_seg::Cur;
using mivo_seg::Saved;

}  // namespace

// ---------------------------------------------------------------- shared node blocks

struct CQV_MivoPointBlock::Header {
    // Starts at 1 for the scope, so the block cannot be freed between two nodes while the scope is
    // still open.
    std::atomic<uint32_t> refs{1};  // the nodes in it, and the scope while it lives
    uint32_t capacity = 0;
    uint32_t used = 0;
};

namespace {

// Header size rounded up to the node alignment, so that the first slot is aligned: a 12-byte
// header with 8-byte alignment gives 16.
constexpr size_t kBlockHead = (sizeof(CQV_MivoPointBlock::Header) + alignof(CQV_MivoPoint) - 1) /
                              alignof(CQV_MivoPoint) * alignof(CQV_MivoPoint);

// Block that Make draws from on this thread; null means the heap. Scopes nest through m_pOuter and
// must end in reverse order on the thread that opened them.
thread_local CQV_MivoPointBlock::Header* t_PointBlock = nullptr;

unsigned char* BlockSlots(CQV_MivoPointBlock::Header* block)
{
    return reinterpret_cast<unsigned char*>(block) + kBlockHead;
}

// Drops one reference and frees the memory with the last one. The acquire-release order makes
// earlier work on the block by other threads visible before it is freed.
void ReleaseBlock(CQV_MivoPointBlock::Header* block)
{
    if (block->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        block->~Header();
        ::operator delete(static_cast<void*>(block));
    }
}

}  // namespace

CQV_MivoPointBlock::CQV_MivoPointBlock(size_t nodes) : m_pOuter(t_PointBlock)
{
    // A count of zero or one too large for the 32-bit fields leaves the current block in place, so
    // Make carries on as before.
    if (nodes == 0 || nodes > UINT32_MAX)
        return;
    void* raw = ::operator new(kBlockHead + nodes * sizeof(CQV_MivoPoint));
    m_pBlock = new (raw) Header();
    m_pBlock->capacity = static_cast<uint32_t>(nodes);
    t_PointBlock = m_pBlock;
}

CQV_MivoPointBlock::~CQV_MivoPointBlock()
{
    if (!m_pBlock)
        return;
    // The outer block comes back into use. This one lives on as long as any node in it does.
    t_PointBlock = m_pOuter;
    ReleaseBlock(m_pBlock);
}

CQV_MivoPoint* CQV_MivoPoint::Make(int kind, int nodeType, double x, double y)
{
    CQV_MivoPointBlock::Header* block = t_PointBlock;
    // A full block sends further nodes to the heap, not to the outer block.
    if (!block || block->used >= block->capacity)
        return new CQV_MivoPoint(kind, nodeType, x, y);
    const uint32_t slot = block->used++;
    block->refs.fetch_add(1, std::memory_order_relaxed);
    auto* p = new (BlockSlots(block) + slot * sizeof(CQV_MivoPoint)) CQV_MivoPoint(kind, nodeType, x, y);
    // Stored one higher than the index, because 0 marks a node that came from the heap.
    p->blockSlot = slot + 1;
    return p;
}

// A destroying delete gets the node before its destructor has run, so it can still read blockSlot
// and must call the destructor itself.
void CQV_MivoPoint::operator delete(CQV_MivoPoint* p, std::destroying_delete_t)
{
    const uint32_t slot = p->blockSlot;
    p->~CQV_MivoPoint();
    if (slot == 0) {
        ::operator delete(static_cast<void*>(p));
        return;
    }
    // Steps back to slot 0 and then over the header: a blockSlot of 3 means two nodes precede this
    // one.
    unsigned char* first = reinterpret_cast<unsigned char*>(p) - (slot - 1) * sizeof(CQV_MivoPoint);
    ReleaseBlock(reinterpret_cast<CQV_MivoPointBlock::Header*>(first - kBlockHead));
}

// ---------------------------------------------------------------- CQV_MivoPoint

CQV_MivoPoint::CQV_MivoPoint(int k, int type, double px, double py)
    : x(px), y(py), savedX(px), savedY(py), kind(k), nodeType(type)
{
}

// Links, owner and blockSlot are left out because they describe where the other node lives; a
// copied slot would make delete look for a block at the wrong address.
CQV_MivoPoint::CQV_MivoPoint(const CQV_MivoPoint& other)
    : x(other.x), y(other.y), savedX(other.x), savedY(other.y), kind(other.kind), nodeType(other.nodeType)
{
}

// Keeps the saved position unless resetSaved is set; then the constructor's choice stands and
// saved equals current. The copy is unlinked and on the heap.
CQV_MivoPoint* CQV_MivoPoint::Clone(bool resetSaved) const
{
    auto* p = new CQV_MivoPoint(kind, nodeType, x, y);
    if (!resetSaved) {
        p->savedX = savedX;
        p->savedY = savedY;
    }
    return p;
}

bool CQV_MivoPoint::HitTest(double px, double py) const
{
    // A square reaching 3 units to each side of the node, edges included.
    return std::fabs(px - x) <= 3.0 && std::fabs(py - y) <= 3.0;
}

bool CQV_MivoPoint::InRect(double rx, double ry, double width, double height) const
{
    return rx <= x && x <= rx + width && ry <= y && y <= ry + height;
}

CQV_MivoPoint* CQV_MivoPoint::PrevAnchor() const
{
    for (CQV_MivoPoint* p = prev; p; p = p->prev)
        if (p->IsAnchor())
            return p;
    return nullptr;
}

CQV_MivoPoint* CQV_MivoPoint::NextAnchor() const
{
    for (CQV_MivoPoint* p = next; p; p = p->next)
        if (p->IsAnchor())
            return p;
    return nullptr;
}

CQV_MivoPoint* CQV_MivoPoint::AnchorOfControl() const
{
    if (!IsControlPoint())
        return nullptr;
    // In the run anchor, c1, c2, anchor the second control finds its anchor ahead and the first
    // finds it behind, so each gets the one it shapes.
    if (next && next->IsAnchor())
        return next;
    if (prev && prev->IsAnchor())
        return prev;
    return nullptr;
}

// True with two controls in a row on one side, or one on each side. The start of a curve passes
// through its next side alone.
bool CQV_MivoPoint::HasControlNeighbours() const
{
    if (prev && prev->IsControlPoint() && prev->prev && prev->prev->IsControlPoint())
        return true;
    if (next && next->IsControlPoint() && next->next && next->next->IsControlPoint())
        return true;
    return prev && next && prev->IsControlPoint() && next->IsControlPoint();
}

void CQV_MivoPoint::SetNodeType(int type)
{
    nodeType = type;
    // Type 1 hides the handles of the controls directly beside the node; any other type shows
    // them.
    const bool visible = type != 1;
    if (prev && prev->IsControlPoint())
        prev->handleVisible = visible;
    if (next && next->IsControlPoint())
        next->handleVisible = visible;
}

void FreePointList(std::vector<CQV_MivoPoint*>& points)
{
    for (CQV_MivoPoint* p : points)
        delete p;
    points.clear();
}

// ---------------------------------------------------------------- CQV_MivoSubPath

CQV_MivoSubPath::CQV_MivoSubPath(int state) : m_CutColor(0xFFFFFFu), m_State(state) {}

CQV_MivoSubPath::~CQV_MivoSubPath()
{
    for (CQV_MivoPoint* p : m_Points)
        delete p;
}

// Puts a node at the end of both the vector and the links and takes ownership. It leaves the
// bounds alone, so callers adding new ground must widen them.
void CQV_MivoSubPath::Link(CQV_MivoPoint* node)
{
    node->owner = this;
    node->next = nullptr;
    node->prev = m_Points.empty() ? nullptr : m_Points.back();
    if (node->prev)
        node->prev->next = node;
    m_Points.push_back(node);
}

// Updates the control bounds only; the curve bounds wait for a later call such as UpdateBounds.
void CQV_MivoSubPath::AppendPoint(CQV_MivoPoint* node)
{
    if (!node)
        return;
    Link(node);
    if (m_Points.size() == 1)
        SetRect(m_ControlBounds, node->x, node->y);
    else
        Widen(m_ControlBounds, node->x, node->y);
}

void CQV_MivoSubPath::AddFirstPoint(CQV_MivoPoint* node)
{
    if (!node)
        return;
    AppendPoint(node);
    // Restarts both boxes at this node, whatever they held before.
    SetRect(m_ControlBounds, node->x, node->y);
    m_CurveBounds = m_ControlBounds;
}

// Both boxes end up equal, so control nodes added this way count towards the curve bounds until
// those are walked again.
void CQV_MivoSubPath::AppendPointGrow(CQV_MivoPoint* node)
{
    if (!node)
        return;
    if (m_Points.empty()) {
        AddFirstPoint(node);
        return;
    }
    CQV_MivoPoint* last = m_Points.back();
    AppendPoint(node);
    Widen(m_ControlBounds, last->x, last->y);
    Widen(m_ControlBounds, node->x, node->y);
    m_CurveBounds = m_ControlBounds;
}

void CQV_MivoSubPath::MoveTo(double px, double py)
{
    auto* node = CQV_MivoPoint::Make(CQV_MivoPoint::kAnchor, 0, px, py);
    Link(node);
    SetRect(m_ControlBounds, px, py);
    m_CurveBounds = m_ControlBounds;
}

void CQV_MivoSubPath::LineTo(double px, double py)
{
    CQV_MivoPoint* last = GetLastPoint();
    auto* node = CQV_MivoPoint::Make(CQV_MivoPoint::kAnchor, 0, px, py);
    Link(node);
    if (last) {
        Widen(m_ControlBounds, last->x, last->y);
        Widen(m_ControlBounds, px, py);
    } else {
        SetRect(m_ControlBounds, px, py);
    }
    m_CurveBounds = m_ControlBounds;
}

void CQV_MivoSubPath::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3)
{
    // Checked before the nodes are made: CurveToPoints would turn them away without a starting
    // node, and nobody would own them.
    if (m_Points.empty())
        return;
    CurveToPoints(CQV_MivoPoint::Make(CQV_MivoPoint::kControl, 0, x1, y1),
                  CQV_MivoPoint::Make(CQV_MivoPoint::kControl, 0, x2, y2),
                  CQV_MivoPoint::Make(CQV_MivoPoint::kAnchor, 0, x3, y3));
}

void CQV_MivoSubPath::CurveToPoints(CQV_MivoPoint* c1, CQV_MivoPoint* c2, CQV_MivoPoint* end)
{
    // Must be read before linking, which makes another node the last one.
    CQV_MivoPoint* p0 = GetLastPoint();
    if (!p0 || !c1 || !c2 || !end)
        return;
    Link(c1);
    Link(c2);
    Link(end);
    Widen(m_ControlBounds, c1->x, c1->y);
    Widen(m_ControlBounds, c2->x, c2->y);
    Widen(m_ControlBounds, end->x, end->y);
    Widen(m_ControlBounds, mivo_curve::Bounds(Cur(p0), Cur(c1), Cur(c2), Cur(end)));
    m_CurveBounds = m_ControlBounds;
}

// Turns a quadratic curve into the same curve as a cubic, each control lying two thirds of the way
// from an end to the quadratic control. From (0,0) over (3,6) to (6,0) the controls are (2,4) and
// (4,4).
void CQV_MivoSubPath::QuadTo(double cx, double cy, double px, double py)
{
    CQV_MivoPoint* p0 = GetLastPoint();
    if (!p0)
        return;
    const double x0 = p0->x, y0 = p0->y;
    using P = CQV_MivoPoint;
    CurveToPoints(P::Make(P::kControl, 0, x0 + 2.0 / 3.0 * (cx - x0), y0 + 2.0 / 3.0 * (cy - y0)),
                  P::Make(P::kControl, 0, px + 2.0 / 3.0 * (cx - px), py + 2.0 / 3.0 * (cy - py)),
                  P::Make(P::kAnchor, 0, px, py));
}

// The radius comes from the width alone, and the height only centres the circle. A box from 0 to
// 100 gives r = 50 and k of about 27.6, so the first curve runs from (0,50) over (0,22.4) and
// (22.4,0) to (50,0). The last curve ends on the starting point, but m_Closed is not set.
void CQV_MivoSubPath::AddCircle(const CQV_Rect<double>& rect)
{
    const double r = (rect.right - rect.left) / 2.0;
    const double cx = rect.left + r;
    const double cy = rect.top + (rect.bottom - rect.top) / 2.0;
    const double k = kSubPathKappa * r;
    MoveTo(cx - r, cy);
    CurveTo(cx - r, cy - k, cx - k, cy - r, cx, cy - r);
    CurveTo(cx + k, cy - r, cx + r, cy - k, cx + r, cy);
    CurveTo(cx + r, cy + k, cx + k, cy + r, cx, cy + r);
    CurveTo(cx - k, cy + r, cx - r, cy + k, cx - r, cy);
}

void CQV_MivoSubPath::ClearPoints()
{
    for (CQV_MivoPoint* p : m_Points)
        delete p;
    m_Points.clear();
    // The drawing node is one of those just deleted, so the pointer must not survive them.
    m_pDrawingNode = nullptr;
}

// Deletes the controls before the first anchor, which have no starting point to form a curve with.
// The bounds are not recomputed.
void CQV_MivoSubPath::StripLeadingControlNodes()
{
    size_t n = 0;
    while (n < m_Points.size() && m_Points[n]->IsControlPoint()) {
        if (m_pDrawingNode == m_Points[n])
            m_pDrawingNode = nullptr;
        delete m_Points[n];
        ++n;
    }
    if (n == 0)
        return;
    m_Points.erase(m_Points.begin(), m_Points.begin() + static_cast<std::ptrdiff_t>(n));
    // The new first node still points back at a deleted one.
    if (!m_Points.empty())
        m_Points.front()->prev = nullptr;
}

CQV_MivoSubPath* CQV_MivoSubPath::Clone(int flags) const
{
    // Flag 1 skips sub-paths in state 2, so callers passing it must expect null. Flag 2 makes the
    // saved positions equal to the current ones.
    if ((flags & 1) && m_State == 2)
        return nullptr;
    auto* s = new CQV_MivoSubPath(m_State);
    // Link is enough here, as TakeCopiedFields brings the finished bounds along.
    for (const CQV_MivoPoint* p : m_Points)
        s->Link(p->Clone((flags & 2) != 0));
    return TakeCopiedFields(s);
}

CQV_MivoSubPath* CQV_MivoSubPath::TakeCopiedFields(CQV_MivoSubPath* s) const
{
    s->m_Closed = m_Closed;
    s->m_Pierce = m_Pierce;
    s->m_ControlBounds = m_ControlBounds;
    s->m_CurveBounds = m_CurveBounds;
    return s;
}

// Same result as Clone with no flags, but the nodes sit side by side in blocks: 2500 nodes take
// blocks of 1024, 1024 and 452.
CQV_MivoSubPath* CQV_MivoSubPath::CloneInBlocks() const
{
    // Small enough for the heap to reuse freed room instead of mapping fresh pages.
    constexpr size_t kNodesPerBlock = 1024;
    auto* s = new CQV_MivoSubPath(m_State);
    s->m_Points.reserve(m_Points.size());
    std::optional<CQV_MivoPointBlock> block;
    for (size_t i = 0; i < m_Points.size(); ++i) {
        if (i % kNodesPerBlock == 0) {
            // Ends the previous scope before the next one opens, so scopes do not nest; the
            // finished block is kept alive by its nodes.
            block.reset();
            block.emplace(std::min(kNodesPerBlock, m_Points.size() - i));
        }
        const CQV_MivoPoint* p = m_Points[i];
        CQV_MivoPoint* n = CQV_MivoPoint::Make(p->kind, p->nodeType, p->x, p->y);
        n->savedX = p->savedX;
        n->savedY = p->savedY;
        s->Link(n);
    }
    return TakeCopiedFields(s);
}

// The copy has state 0, and its nodes take the saved position as both current and saved.
CQV_MivoSubPath* CQV_MivoSubPath::CopyAtSavedPositions() const
{
    auto* s = new CQV_MivoSubPath(0);
    for (const CQV_MivoPoint* p : m_Points)
        s->AppendPoint(new CQV_MivoPoint(p->kind, p->nodeType, p->savedX, p->savedY));
    s->m_CutColor = m_CutColor;
    s->m_Closed = m_Closed;
    s->m_Pierce = m_Pierce;
    return s;
}

void CQV_MivoSubPath::SavePositions()
{
    for (CQV_MivoPoint* p : m_Points) {
        p->savedX = p->x;
        p->savedY = p->y;
    }
}

void CQV_MivoSubPath::DeselectAllPoints()
{
    for (CQV_MivoPoint* p : m_Points)
        p->selected = false;
}

CQV_MivoPoint* CQV_MivoSubPath::GetFirstPoint() const { return m_Points.empty() ? nullptr : m_Points.front(); }
CQV_MivoPoint* CQV_MivoSubPath::GetLastPoint() const { return m_Points.empty() ? nullptr : m_Points.back(); }

CQV_MivoPoint* CQV_MivoSubPath::GetPoint(int64_t index) const
{
    if (index < 0 || index >= static_cast<int64_t>(m_Points.size()))
        return nullptr;
    return m_Points[static_cast<size_t>(index)];
}

CQV_MivoPoint* CQV_MivoSubPath::GetAnchor(int64_t n) const
{
    if (n < 0)
        return nullptr;
    // The number counts down at anchors only, since the test for an anchor comes first; 0 asks for
    // the first anchor.
    for (CQV_MivoPoint* p : m_Points)
        if (p->IsAnchor() && n-- == 0)
            return p;
    return nullptr;
}

CQV_MivoPoint* CQV_MivoSubPath::GetAnchorFromEnd(int64_t n) const
{
    if (n < 0)
        return nullptr;
    for (auto it = m_Points.rbegin(); it != m_Points.rend(); ++it)
        if ((*it)->IsAnchor() && n-- == 0)
            return *it;
    return nullptr;
}

int64_t CQV_MivoSubPath::GetAnchorCount() const
{
    int64_t n = 0;
    for (const CQV_MivoPoint* p : m_Points)
        n += p->IsAnchor() ? 1 : 0;
    // A closed sub-path ends on a repeat of its first anchor, which is not counted twice: a closed
    // triangle has four anchor nodes and gives 3.
    if (m_Closed && n > 0)
        --n;
    return n;
}

bool CQV_MivoSubPath::HasAtMostOneAnchor() const
{
    int64_t n = 0;
    // Starting at the second node when closed leaves out the repeated anchor from the other end.
    for (size_t i = (m_Closed ? 1 : 0); i < m_Points.size(); ++i)
        n += m_Points[i]->IsAnchor() ? 1 : 0;
    return n <= 1;
}

void CQV_MivoSubPath::Close()
{
    if (m_Closed)
        return;
    CQV_MivoPoint* f = GetAnchor(0);
    CQV_MivoPoint* l = GetAnchorFromEnd(0);
    // One anchor alone cannot be closed.
    if (!f || !l || f == l)
        return;
    // Ends that differ at all get a new anchor on top of the first, which draws the closing line.
    // The bounds need no change, as that point is already inside them.
    if (std::hypot(f->x - l->x, f->y - l->y) > 0.0) {
        CQV_MivoPoint* n = CQV_MivoPoint::Make(CQV_MivoPoint::kAnchor, 0, f->x, f->y);
        n->savedX = f->savedX;
        n->savedY = f->savedY;
        Link(n);
    } else {
        l->x = f->x;
        l->y = f->y;
        // The saved positions must agree too, or the next transform, which starts from them, would
        // pull the ends apart.
        l->savedX = f->savedX;
        l->savedY = f->savedY;
    }
    m_Closed = true;
}

// Judges anew whether the sub-path is closed, from the saved positions of its end nodes, which
// must lie less than 0.5 apart on each axis. Once closed, it also trims surplus nodes at the end.
bool CQV_MivoSubPath::CloseIfEndsMeet()
{
    m_Closed = false;
    CQV_MivoPoint* first = GetFirstPoint();
    CQV_MivoPoint* last = GetLastPoint();
    if (!first || !last)
        return false;
    if (!(std::fabs(first->savedX - last->savedX) < 0.5 && std::fabs(first->savedY - last->savedY) < 0.5))
        return false;
    m_Closed = true;

    auto popLast = [this]() {
        CQV_MivoPoint* n = m_Points.back();
        // The drawing pointer and the link from the node before are cleared ahead of the delete,
        // so neither is left pointing at freed memory.
        if (m_pDrawingNode == n)
            m_pDrawingNode = nullptr;
        m_Points.pop_back();
        if (!m_Points.empty())
            m_Points.back()->next = nullptr;
        delete n;
    };
    // Copied out because popLast deletes this node while the loop still compares against its
    // position.
    const double lx = last->savedX, ly = last->savedY;
    auto near = [](double ax, double ay, double bx, double by) {
        return std::fabs(ax - bx) <= 0.1 && std::fabs(ay - by) <= 0.1;
    };
    if (m_Points.size() < 2)
        return true;
    CQV_MivoPoint* p = m_Points[m_Points.size() - 2];
    if (p->IsAnchor()) {
        // Drops the last node while the anchor before it lies within 0.1 of the original end:
        // (10,0), (0.05,0), (0,0) becomes (10,0), (0.05,0).
        while (m_Points.size() >= 2) {
            p = m_Points[m_Points.size() - 2];
            if (!p->IsAnchor() || !near(p->savedX, p->savedY, lx, ly))
                break;
            popLast();
        }
    } else if (m_Points.size() >= 4) {
        CQV_MivoPoint* c1 = m_Points[m_Points.size() - 3];
        CQV_MivoPoint* s = m_Points[m_Points.size() - 4];
        if (c1->IsControlPoint() && s->IsAnchor() && near(p->savedX, p->savedY, s->x, s->y)) {
            // The end and both controls go together, since a walk reads curve nodes in threes and
            // one left over would spoil the run.
            popLast();
            popLast();
            popLast();
        }
    }
    return true;
}

// Turning the order round also swaps the two controls of each curve, so the shape and its bounds
// stay the same. Only the links need rebuilding.
void CQV_MivoSubPath::Reverse()
{
    std::reverse(m_Points.begin(), m_Points.end());
    for (size_t i = 0; i < m_Points.size(); ++i) {
        m_Points[i]->prev = i ? m_Points[i - 1] : nullptr;
        m_Points[i]->next = i + 1 < m_Points.size() ? m_Points[i + 1] : nullptr;
    }
}

namespace {

// Walks the run once, reading each position through get, so one walk serves current and saved
// positions. It returns false without an anchor and leaves the boxes untouched; control may be
// null when only the curve box is wanted.
template <typename Get>
bool WalkBounds(const std::vector<CQV_MivoPoint*>& pts, Get get, CQV_Rect<double>* control, CQV_Rect<double>& curve)
{
    size_t i = 0;
    while (i < pts.size() && pts[i]->IsControlPoint())
        ++i;
    if (i >= pts.size())
        return false;
    Pt a = get(pts[i]);
    if (control)
        SetRect(*control, a.x, a.y);
    SetRect(curve, a.x, a.y);
    ++i;
    while (i < pts.size()) {
        if (pts[i]->IsAnchor()) {
            // The start moves on for straight lines too, because a following curve begins at this
            // anchor.
            a = get(pts[i]);
            if (control)
                Widen(*control, a.x, a.y);
            Widen(curve, a.x, a.y);
            ++i;
            continue;
        }
        // A curve lacking its second control or end cannot be measured, so the walk stops there.
        if (i + 2 >= pts.size())
            break;
        const Pt c1 = get(pts[i]), c2 = get(pts[i + 1]), e = get(pts[i + 2]);
        if (control) {
            Widen(*control, c1.x, c1.y);
            Widen(*control, c2.x, c2.y);
            Widen(*control, e.x, e.y);
        }
        Widen(curve, mivo_curve::Bounds(a, c1, c2, e));
        a = e;
        i += 3;
    }
    return true;
}

}  // namespace

void CQV_MivoSubPath::UpdateBounds()
{
    // With no anchor the old boxes would be stale, so both are emptied.
    if (!WalkBounds(m_Points, Cur, &m_ControlBounds, m_CurveBounds)) {
        m_ControlBounds = CQV_Rect<double>();
        m_CurveBounds = CQV_Rect<double>();
    }
}

void CQV_MivoSubPath::UpdateBoundsAndOwner()
{
    // The sub-path's own boxes are renewed before the owning list is asked to update.
    UpdateBounds();
    if (m_pOwnerList)
        m_pOwnerList->UpdateBounds();
}

void CQV_MivoSubPath::ComputeCurveBounds(CQV_Rect<double>& out) const
{
    if (!WalkBounds(m_Points, Cur, nullptr, out))
        out = CQV_Rect<double>();
}

void CQV_MivoSubPath::UpdateCurveBounds() { ComputeCurveBounds(m_CurveBounds); }

void CQV_MivoSubPath::ComputeSavedCurveBounds(CQV_Rect<double>& out) const
{
    if (!WalkBounds(m_Points, Saved, nullptr, out))
        out = CQV_Rect<double>();
}

// Moves current and saved positions alike, so a later transform starts from the new place.
// Shifting the boxes by the same amount avoids a new walk.
void CQV_MivoSubPath::Translate(double dx, double dy)
{
    for (CQV_MivoPoint* p : m_Points) {
        p->x += dx;
        p->y += dy;
        p->savedX += dx;
        p->savedY += dy;
    }
    for (CQV_Rect<double>* r : {&m_ControlBounds, &m_CurveBounds}) {
        r->left += dx;
        r->right += dx;
        r->top += dy;
        r->bottom += dy;
    }
}

// Works from the saved positions, subtracts the offset and makes the result both current and
// saved. With flip, a height of 100, dy of 10 and saved y of 30 give 100 - 20 = 80.
void CQV_MivoSubPath::TranslateAndFlip(bool flip, double dx, double dy, double height)
{
    for (size_t i = 0; i < m_Points.size(); ++i) {
        CQV_MivoPoint* p = m_Points[i];
        const double nx = p->savedX - dx;
        const double ny = flip ? height - (p->savedY - dy) : p->savedY - dy;
        p->x = p->savedX = nx;
        p->y = p->savedY = ny;
        // The first node restarts the box, and leading controls are included here, unlike in a
        // bounds walk.
        if (i == 0)
            SetRect(m_ControlBounds, nx, ny);
        else
            Widen(m_ControlBounds, nx, ny);
    }
    UpdateCurveBounds();
}

namespace {

// Maps the nodes a bounds walk reaches with map(node) and bounds what it answers: the
// leading control nodes and an unfinished curve at the end are not reached. With no
// node reached the curve bounds are left as they were.
template <typename Map>
void MapWalk(const std::vector<CQV_MivoPoint*>& pts, Map map, CQV_Rect<double>& control, CQV_Rect<double>& curve)
{
    control = CQV_Rect<double>();
    if (pts.empty())
        return;
    size_t i = 0;
    while (i < pts.size() && pts[i]->IsControlPoint())
        ++i;
    if (i >= pts.size())
        return;
    Pt a = map(pts[i]);
    SetRect(control, a.x, a.y);
    curve = control;
    ++i;
    while (i < pts.size()) {
        if (pts[i]->IsAnchor()) {
            a = map(pts[i]);
            Widen(control, a.x, a.y);
            Widen(curve, a.x, a.y);
            ++i;
            continue;
        }
        if (i + 2 >= pts.size())
            break;
        const Pt c1 = map(pts[i]), c2 = map(pts[i + 1]), e = map(pts[i + 2]);
        Widen(control, c1.x, c1.y);
        Widen(control, c2.x, c2.y);
        Widen(control, e.x, e.y);
        Widen(curve, mivo_curve::Bounds(a, c1, c2, e));
        // The mapped end is carried over instead of being mapped again: with save set, Transform's
        // map overwrites the saved position, and a second call would apply the matrix twice.
        a = e;
        i += 3;
    }
}

// Treats the point as a row vector, with the shift in m[6] and m[7]; m[2], m[5] and m[8] are not
// read. Scaling by 2 with a shift of (10,5) takes (3,4) to (16,13).
Pt MapSaved(const CQV_MivoPoint* p, const double* m)
{
    const double sx = p->savedX, sy = p->savedY;
    return Pt{sx * m[0] + sy * m[3] + m[6], sx * m[1] + sy * m[4] + m[7]};
}

}  // namespace

// Without save, repeated calls all start from the same saved positions and do not add up, which
// suits a drag. With save, the result becomes the start for the next call.
void CQV_MivoSubPath::Transform(const double* m, bool save)
{
    MapWalk(
        m_Points,
        [m, save](CQV_MivoPoint* p) {
            const Pt q = MapSaved(p, m);
            p->x = q.x;
            p->y = q.y;
            if (save) {
                p->savedX = p->x;
                p->savedY = p->y;
            }
            return q;
        },
        m_ControlBounds, m_CurveBounds);
}

// Gives the boxes Transform would produce, without moving a node.
void CQV_MivoSubPath::MappedBounds(const double* m, CQV_Rect<double>& control, CQV_Rect<double>& curve) const
{
    MapWalk(m_Points, [m](const CQV_MivoPoint* p) { return MapSaved(p, m); }, control, curve);
}

void CQV_MivoSubPath::Transform(const double* m) { Transform(m, false); }
void CQV_MivoSubPath::TransformAndSave(const double* m) { Transform(m, true); }

void CQV_MivoSubPath::TransformProjective(const double* m)
{
    for (size_t i = 0; i < m_Points.size(); ++i) {
        CQV_MivoPoint* p = m_Points[i];
        const double sx = p->savedX, sy = p->savedY;
        // The divisor is 1 when m[2] and m[5] are 0 and m[8] is 1, which matches MapSaved. With
        // m[0] and m[8] at 1, m[2] at 0.01 and the other entries 0, a saved x of 100 gives w = 2
        // and lands at 50.
        const double w = sx * m[2] + sy * m[5] + m[8];
        p->x = (sx * m[0] + sy * m[3] + m[6]) / w;
        p->y = (sx * m[1] + sy * m[4] + m[7]) / w;
        if (i == 0)
            SetRect(m_ControlBounds, p->x, p->y);
        else
            Widen(m_ControlBounds, p->x, p->y);
    }
    // Follows the loop because it measures the new current positions; the saved ones are
    // unchanged.
    UpdateCurveBounds();
}
