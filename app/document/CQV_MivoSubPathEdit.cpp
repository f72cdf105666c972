// Node editing and interactive drawing on one sub-path. Cubics are stored as anchor,
// control, control, anchor; the seam of a closed contour is its first and last node.

#include <algorithm>
#include <cmath>

#include "app/document/CQV_MivoRect_p.h"
#include "app/document/CQV_MivoSubPath.h"

namespace {

using Pt = CQV_Point<double>;

Pt Pos(const CQV_MivoPoint* p) { return {p->x, p->y}; }

// Saved and current are written together, so an edit becomes the new base. A later transform that
// starts from the saved position would otherwise undo it.
void Place(CQV_MivoPoint* p, const Pt& at)
{
    p->x = p->savedX = at.x;
    p->y = p->savedY = at.y;
}

double Length(const Pt& v) { return std::hypot(v.x, v.y); }

// A zero vector gives (0, 0) instead of a division by zero, so a handle built from it lands on its
// anchor.
Pt Unit(const Pt& v)
{
    const double l = Length(v);
    return l > 0 ? Pt(v.x / l, v.y / l) : Pt(0, 0);
}

Pt Add(const Pt& a, const Pt& b) { return {a.x + b.x, a.y + b.y}; }
Pt Sub(const Pt& a, const Pt& b) { return {a.x - b.x, a.y - b.y}; }
Pt Mul(const Pt& a, double k) { return {a.x * k, a.y * k}; }
Pt Lerp(const Pt& a, const Pt& b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
Pt Reflect(const Pt& p, const Pt& about) { return {2 * about.x - p.x, 2 * about.y - p.y}; }

CQV_MivoPoint* NewControl(const Pt& at) { return new CQV_MivoPoint(CQV_MivoPoint::kControl, 0, at.x, at.y); }

}  // namespace

// A linear search by pointer; the editing methods also use its -1 as the test that a node belongs
// to this contour.
int64_t CQV_MivoSubPath::IndexOfPoint(const CQV_MivoPoint* node) const
{
    auto it = std::find(m_Points.begin(), m_Points.end(), node);
    return it == m_Points.end() ? -1 : static_cast<int64_t>(it - m_Points.begin());
}

// The order in m_Points decides; owner, prev and next are rebuilt from it. The ends get null links
// even on a closed contour, so code that needs the seam must pair front and back itself.
void CQV_MivoSubPath::Relink()
{
    for (size_t i = 0; i < m_Points.size(); ++i) {
        m_Points[i]->owner = this;
        m_Points[i]->prev = i ? m_Points[i - 1] : nullptr;
        m_Points[i]->next = i + 1 < m_Points.size() ? m_Points[i + 1] : nullptr;
    }
}

// Removes and deletes the given nodes. One that is not in this contour is skipped and not deleted.
// Links of the remaining nodes are stale until the Relink at the end, so nothing in the loop may
// follow prev or next.
void CQV_MivoSubPath::ErasePoints(const std::vector<CQV_MivoPoint*>& nodes)
{
    for (CQV_MivoPoint* n : nodes) {
        auto it = std::find(m_Points.begin(), m_Points.end(), n);
        if (it == m_Points.end())
            continue;
        m_Points.erase(it);
        // Cleared before the delete so that the drawing node never points at freed memory.
        if (m_pDrawingNode == n)
            m_pDrawingNode = nullptr;
        delete n;
    }
    Relink();
}

void CQV_MivoSubPath::DropAfter(CQV_MivoPoint* node)
{
    const int64_t at = IndexOfPoint(node);
    if (at < 0)
        return;
    // The tail is copied to a vector of its own because ErasePoints shrinks m_Points while it
    // walks its argument.
    ErasePoints(std::vector<CQV_MivoPoint*>(m_Points.begin() + at + 1, m_Points.end()));
    node->next = nullptr;
}

// ---------------------------------------------------------------- node editing

bool CQV_MivoSubPath::ConvertNode(CQV_MivoPoint* node, int type)
{
    if (!node || node->IsControlPoint() || m_Points.size() < 3 || IndexOfPoint(node) < 0)
        return false;
    // The incoming side is read from r and the outgoing side from s. They are one node inside the
    // contour; at the seam r is the last node and s the first, so both sides of the shared corner
    // are found.
    CQV_MivoPoint* r = node;
    CQV_MivoPoint* s = node;
    if (node == m_Points.front() || node == m_Points.back()) {
        r = m_Points.back();
        s = m_Points.front();
    }
    CQV_MivoPoint* in = r->prev;
    CQV_MivoPoint* out = s->next;
    const bool inCurve = in && in->IsControlPoint();
    const bool outCurve = out && out->IsControlPoint();
    CQV_MivoPoint* p = r->PrevAnchor();
    CQV_MivoPoint* q = s->NextAnchor();
    const Pt n = Pos(node);
    // New controls go in after every index is known, so positions stay valid.
    auto curveIn = [&](const Pt& c1, const Pt& c2) {
        // Looked up on each call, as an insertion on the other side may have moved r. The pair
        // goes before r, giving p c1 c2 r.
        const int64_t at = IndexOfPoint(r);
        m_Points.insert(m_Points.begin() + at, {NewControl(c1), NewControl(c2)});
        Relink();
    };
    auto curveOut = [&](const Pt& c1, const Pt& c2) {
        const int64_t at = IndexOfPoint(s);
        m_Points.insert(m_Points.begin() + at + 1, {NewControl(c1), NewControl(c2)});
        Relink();
    };

    if (type == 1) {
        // Corner: existing handles are pulled back onto the anchor. The control nodes stay, so the
        // cubic keeps its four nodes, and a straight side is left as it is.
        if (inCurve)
            Place(in, Pos(r));
        if (outCurve)
            Place(out, Pos(s));
    } else if (type == 0) {
        // A straight side has its anchor as direct neighbour. It becomes a cubic of the same
        // shape: from (0, 0) to (8, 0) the controls land at (2, 0) and (6, 0).
        const bool straightIn = in && p && in == p;
        const bool straightOut = out && q && out == q;
        if (outCurve)
            Place(out, Pos(s));
        if (straightOut)
            curveOut(Lerp(Pos(s), Pos(q), 0.25), Lerp(Pos(s), Pos(q), 0.75));
        if (straightIn)
            curveIn(Lerp(Pos(p), Pos(r), 0.25), Lerp(Pos(p), Pos(r), 0.75));
    } else if (type == 2 || type == 3) {
        const bool symmetric = type == 3;
        auto chord = [&](Pt& d, double& lenIn, double& lenOut) {
            // Handles run parallel to the line from p to q, each a third as long as the distance
            // to its neighbour. With p (0, 0), n (27, 36) and q (75, 0) the lengths are 15 and 20,
            // so the controls go to (12, 36) and (47, 36). Symmetric uses 15 on both sides, which
            // moves the second to (42, 36).
            d = Unit(Sub(Pos(q), Pos(p)));
            lenIn = Length(Sub(Pos(p), n)) / 3;
            lenOut = symmetric ? lenIn : Length(Sub(Pos(q), n)) / 3;
        };
        Pt d;
        double lenIn = 0, lenOut = 0;
        if (inCurve && outCurve) {
            // The incoming handle is the reference and stays put; the outgoing one is turned to
            // face away from it. With n (0, 0), in (-3, 0) and out (0, 5), type 3 puts out at (3,
            // 0), while type 2 keeps its length and puts it at (5, 0).
            const Pt handle = Sub(Pos(in), n);
            if (Length(handle) > 0) {
                if (symmetric)
                    Place(out, Reflect(Pos(in), n));
                else
                    Place(out, Add(n, Mul(Unit(Sub(n, Pos(in))), Length(Sub(Pos(out), n)))));
            } else if (p && q) {
                // The incoming handle sits on the anchor and gives no direction, so both handles
                // are taken from the chord.
                chord(d, lenIn, lenOut);
                Place(in, Sub(n, Mul(d, lenIn)));
                Place(out, Add(n, Mul(d, lenOut)));
            }
        } else if (inCurve) {
            if (Length(Sub(Pos(in), n)) > 0) {
                // The straight outgoing side turns into a cubic whose first control mirrors the
                // incoming handle; the second rests on q, so q gets no visible handle.
                if (q && out == q)
                    curveOut(Reflect(Pos(in), n), Pos(q));
            } else {
                q = r->NextAnchor();
                if (p && q && out == q) {
                    chord(d, lenIn, lenOut);
                    Place(in, Sub(n, Mul(d, lenIn)));
                    curveOut(Add(n, Mul(d, lenOut)), Pos(q));
                }
            }
        } else if (outCurve) {
            if (p && in == p)
                curveIn(Pos(p), Reflect(Pos(out), n));
        } else if (p && q && in == p && out == q) {
            // Both sides are straight, so each gets a cubic with its far control resting on the
            // neighbouring anchor.
            chord(d, lenIn, lenOut);
            curveIn(Pos(p), Sub(n, Mul(d, lenIn)));
            curveOut(Add(n, Mul(d, lenOut)), Pos(q));
        }
    }
    // Both seam nodes must carry the same type, since either one may be picked for the next edit.
    r->SetNodeType(type);
    if (s != r)
        s->SetNodeType(type);
    UpdateBoundsAndOwner();
    return true;
}

bool CQV_MivoSubPath::ReleaseHandles(CQV_MivoPoint* node)
{
    if (!node || node->IsControlPoint() || m_Points.size() < 3 || IndexOfPoint(node) < 0)
        return false;
    node->SetNodeType(0);
    if (node == m_Points.front())
        m_Points.back()->SetNodeType(0);
    else if (node == m_Points.back())
        m_Points.front()->SetNodeType(0);
    UpdateBoundsAndOwner();
    return true;
}

bool CQV_MivoSubPath::DeleteNode(CQV_MivoPoint* node)
{
    // A control node alone cannot go without breaking its cubic.
    if (!node || node->IsControlPoint() || IndexOfPoint(node) < 0 || (!node->prev && !node->next))
        return false;
    // Read before the erase. Afterwards they serve only as null tests, because the nodes they
    // point to may have been deleted too.
    CQV_MivoPoint* prev = node->prev;
    CQV_MivoPoint* next = node->next;
    auto isControl = [](const CQV_MivoPoint* p) { return p && p->IsControlPoint(); };
    std::vector<CQV_MivoPoint*> gone{node};
    // The two controls of the cubic on one side of the node go with it.
    auto takeCubic = [&](CQV_MivoPoint* near, CQV_MivoPoint* far) {
        gone.push_back(near);
        if (isControl(far))
            gone.push_back(far);
    };
    if (prev && next && isControl(prev) && isControl(next)) {
        // A c1 c2 N c3 c4 B keeps A c1 c4 B
        gone.push_back(prev);
        gone.push_back(next);
    } else if (isControl(next)) {
        // Only the following side is a cubic: A N c1 c2 B becomes A B, a straight line. Leaving c1
        // and c2 behind would break the anchor, control, control, anchor order.
        takeCubic(next, next->next);
    } else if (isControl(prev)) {
        takeCubic(prev, prev->prev);
    }
    ErasePoints(gone);
    // Needed only when an end node went. In a closed A B C A2, deleting A leaves B C A2, and A2
    // moves onto B so the seam still meets.
    if (m_Closed && !m_Points.empty() && !(prev && next)) {
        // The closing node stays on the first anchor.
        if (!prev)
            Place(m_Points.back(), Pos(m_Points.front()));
        else
            Place(m_Points.front(), Pos(m_Points.back()));
    }
    return true;
}

int64_t CQV_MivoSubPath::InsertBefore(int64_t position, CQV_MivoPoint* node)
{
    if (!node)
        return -1;
    // Out-of-range positions are clamped, and the count itself appends. The return value is the
    // index really used, which may differ from the one asked for.
    position = std::clamp<int64_t>(position, 0, static_cast<int64_t>(m_Points.size()));
    m_Points.insert(m_Points.begin() + position, node);
    Relink();
    if (m_Points.size() < 3)
        m_ControlBounds = CQV_Rect<double>(node->x, node->y, node->x, node->y);
    else
        mivo_rect::Widen(m_ControlBounds, node->x, node->y);
    return position;
}

bool CQV_MivoSubPath::RemoveLastSegment()
{
    if (m_Points.size() < 2)
        return false;
    CQV_MivoPoint* last = m_Points.back();
    std::vector<CQV_MivoPoint*> gone{last};
    if (last->prev && last->prev->IsControlPoint()) {
        CQV_MivoPoint* c2 = last->prev;
        // A lone control before the last anchor is not a full cubic; the refusal comes before
        // anything is erased, so the contour is unchanged.
        if (!c2->prev || !c2->prev->IsControlPoint())
            return false;
        gone.push_back(c2);
        gone.push_back(c2->prev);
    }
    ErasePoints(gone);
    if (!m_Points.empty())
        m_Points.back()->next = nullptr;
    return true;
}

// ---------------------------------------------------------------- interactive drawing

void CQV_MivoSubPath::StartDrawing(double px, double py)
{
    // The first segment is a cubic with all four nodes at the pointer, ready to be pulled into
    // shape. Its end, not its start, becomes the drawing node.
    AppendPoint(new CQV_MivoPoint(CQV_MivoPoint::kAnchor, 3, px, py));
    AppendPoint(new CQV_MivoPoint(CQV_MivoPoint::kControl, 0, px, py));
    AppendPoint(new CQV_MivoPoint(CQV_MivoPoint::kControl, 0, px, py));
    auto* end = new CQV_MivoPoint(CQV_MivoPoint::kAnchor, 3, px, py);
    AppendPoint(end);
    end->active = true;
    m_pDrawingNode = end;
    m_ControlBounds = CQV_Rect<double>(px, py, px, py);
    m_CurveBounds = m_ControlBounds;
}

void CQV_MivoSubPath::CommitDrawingPoint(bool dropTail, double px, double py)
{
    if (m_pDrawingNode) {
        m_pDrawingNode->active = false;
        if (dropTail) {
            DropAfter(m_pDrawingNode);
            m_pDrawingNode->SetNodeType(0);
        }
    }
    if (m_Points.empty()) {
        m_pDrawingNode = nullptr;
        return;
    }
    // With the tail dropped this is the old drawing node again; otherwise it is the end of the
    // provisional segment, which thereby becomes fixed. A new provisional cubic is then added
    // behind it.
    CQV_MivoPoint* n = m_Points.back();
    m_pDrawingNode = n;
    n->active = true;
    Pt first(px, py);
    // A symmetric node continues its incoming handle: a control at (2, 0) before a node at (5, 0)
    // starts the new cubic at (8, 0).
    if (n->nodeType == 3 && n->prev && n->prev->IsControlPoint())
        first = Reflect(Pos(n->prev), Pos(n));
    AppendPoint(NewControl(first));
    AppendPoint(NewControl(Pt(px, py)));
    AppendPoint(new CQV_MivoPoint(CQV_MivoPoint::kAnchor, 3, px, py));
}

void CQV_MivoSubPath::AppendCurve(const Pt& c1, const Pt& c2, const Pt& end)
{
    // The drawing node pointer is left alone here; CommitDrawingPoint later picks up the new last
    // anchor.
    if (m_pDrawingNode)
        m_pDrawingNode->active = false;
    AppendPoint(NewControl(c1));
    AppendPoint(NewControl(c2));
    AppendPoint(new CQV_MivoPoint(CQV_MivoPoint::kAnchor, 3, end.x, end.y));
}

void CQV_MivoSubPath::MoveDrawingEnd(bool adjust, double px, double py)
{
    const size_t count = m_Points.size();
    if (count <= 2)
        return;
    const Pt to(px, py);
    Place(m_Points[count - 1], to);
    Place(m_Points[count - 2], to);
    if (!adjust || count < 4)
        return;
    // The tail reads h a c c2 end: c is the outgoing handle of anchor a, and h its incoming one,
    // which must follow for smooth types.
    CQV_MivoPoint* c = m_Points[count - 3];
    Place(c, to);
    CQV_MivoPoint* a = c->prev;
    CQV_MivoPoint* h = a ? a->prev : nullptr;
    if (!a || !h || !h->IsControlPoint())
        return;
    const Pt dir = Unit(Sub(Pos(c), Pos(a)));
    // With a at (10, 0) and c pulled to (14, 3), the distance is 5 and h goes to (6, -3). Type 2
    // keeps the length h already had.
    if (a->nodeType == 3)
        Place(h, Sub(Pos(a), Mul(dir, Length(Sub(Pos(c), Pos(a))))));
    else if (a->nodeType == 2)
        Place(h, Sub(Pos(a), Mul(dir, Length(Sub(Pos(h), Pos(a))))));
}

void CQV_MivoSubPath::MoveDrawingNode(double dx, double dy)
{
    CQV_MivoPoint* n = m_pDrawingNode;
    if (!n)
        return;
    // The offset is added to the saved position and Place saves the result, so offsets add up: two
    // calls with dx 2 move the node by 4. Callers pass steps, not the total since the drag began.
    auto move = [&](CQV_MivoPoint* p) { Place(p, Pt(p->savedX + dx, p->savedY + dy)); };
    move(n);
    if (n->prev && n->prev->IsControlPoint())
        move(n->prev);
    if (n->next && n->next->IsControlPoint())
        move(n->next);
    UpdateBoundsAndOwner();
}

CQV_MivoPoint* CQV_MivoSubPath::ReleaseDrawingPoint(int straightenGuard, bool allowClose)
{
    CQV_MivoPoint* n = m_pDrawingNode;
    if (!n)
        return nullptr;
    mivo_rect::Widen(m_ControlBounds, n->x, n->y);
    // Taken before any straightening, so the test for closing below still counts the two controls
    // that may be erased.
    const size_t count = m_Points.size();
    if (count >= 5 && straightenGuard != 1) {
        CQV_MivoPoint* c2 = n->prev;
        CQV_MivoPoint* c1 = c2 ? c2->prev : nullptr;
        CQV_MivoPoint* start = c1 ? c1->prev : nullptr;
        if (c2 && c1 && start && c2->IsControlPoint() && c1->IsControlPoint() && std::fabs(start->x - c1->x) < 1 &&
            std::fabs(n->y - c2->y) < 1)
            ErasePoints({c1, c2});
    }
    // Seven nodes are one anchor and two full cubics, the least that may close onto the start.
    if (count >= 7 && allowClose) {
        const CQV_MivoPoint* first = m_Points.front();
        if (std::fabs(first->savedX - n->savedX) < 10 && std::fabs(first->savedY - n->savedY) < 10) {
            // Set before EndDrawing, which moves the last anchor onto the first only for a closed
            // contour. It also clears the drawing node, hence the null result.
            m_Closed = true;
            EndDrawing(true);
            return nullptr;
        }
    }
    return n;
}

void CQV_MivoSubPath::EndDrawing(bool dropTail)
{
    if (dropTail && m_pDrawingNode) {
        m_pDrawingNode->active = false;
        DropAfter(m_pDrawingNode);
        if (m_Closed && m_Points.size() > 1) {
            CQV_MivoPoint* first = m_Points.front();
            // Runs after the tail is dropped, so the last anchor found is the final one and not
            // the provisional end.
            for (auto it = m_Points.rbegin(); it != m_Points.rend(); ++it)
                if ((*it)->IsAnchor()) {
                    Place(*it, Pos(first));
                    break;
                }
        }
    }
    UpdateBounds();
    m_pDrawingNode = nullptr;
}

void CQV_MivoSubPath::DropFirstSegment()
{
    if (m_Points.size() < 4)
        return;
    // Takes the first segment to be a cubic: A c1 c2 B and what follows becomes a contour starting
    // at B.
    ErasePoints({m_Points[0], m_Points[1], m_Points[2]});
}

int CQV_MivoSubPath::ConvertDrawingNode(int type)
{
    // Without a drawing node the type comes back unchanged; otherwise the result is 1 or 0 for
    // success or refusal by ConvertNode.
    if (!m_pDrawingNode)
        return type;
    return ConvertNode(m_pDrawingNode, type) ? 1 : 0;
}
