#include "app/files/dxf/CQV_MivoObjectImporterDxf.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <memory>
#include <unordered_map>

#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"

namespace {

constexpr double kDxfPi = 3.14159265358979323846;
constexpr double kJoinTolerance = 0.8;
// Inserts nest at most this deep; a block inserting itself stops here.
constexpr int kMaxInsertDepth = 16;
// Segments and copies the inserts of an import may produce before they stop
// expanding; what is past it is left out and the user is told.
constexpr int64_t kMaxExpandedItems = 5000000;
// Shapes the inserts of an import may place; far above any real cutting drawing.
constexpr size_t kMaxCopiedShapes = 1000000;
// What each expanded shape costs from the budget beyond its segments: an object on the
// page takes about as much memory as this many points, so arrays of tiny blocks stop
// long before they fill the memory.
constexpr int64_t kItemsPerShape = 24;

CQV_MivoObjectImporterDxf* DxfImporter(void* user)
{
    return static_cast<CQV_MivoObjectImporterDxf*>(user);
}

std::string LowerExtension(const std::string& name)
{
    const size_t dot = name.rfind('.');
    std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    for (char& c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// Affine map x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    void Apply(double& x, double& y) const
    {
        const double nx = a * x + c * y + e;
        y = b * x + d * y + f;
        x = nx;
    }
    Affine Then(const Affine& inner) const // this after inner
    {
        Affine r;
        r.a = a * inner.a + c * inner.b;
        r.b = b * inner.a + d * inner.b;
        r.c = a * inner.c + c * inner.d;
        r.d = b * inner.c + d * inner.d;
        r.e = a * inner.e + c * inner.f + e;
        r.f = b * inner.e + d * inner.f + f;
        return r;
    }
    static Affine Translate(double x, double y)
    {
        Affine r;
        r.e = x;
        r.f = y;
        return r;
    }
};

// Expands the drawing's inserts. Every piece of work (a shape's points, an
// insert record, an array cell) is paid from the budget before it is done, so
// arrays nested in arrays stop at the budget instead of growing without end.
struct Expander {
    Expander(const std::map<std::string, QV_DxfEntitySet>& b, const CQV_MivoObjectImporter& i)
        : blocks(b), importer(i)
    {
    }

    const std::map<std::string, QV_DxfEntitySet>& blocks;
    const CQV_MivoObjectImporter& importer;
    std::vector<QV_DxfShape> out;
    int64_t budget = kMaxExpandedItems;
    bool truncated = false;
    bool selfInsert = false;
    bool cancelled = false;
    // Shapes and inserts that were not reached once the budget ran out.
    int64_t dropped = 0;
    // Shapes placed by inserts.
    size_t copies = 0;
    // Work paid for so far; the cancel flag is looked at every few thousand.
    int64_t payments = 0;
    // The blocks being expanded, outermost first.
    std::vector<const QV_DxfEntitySet*> chain;

    bool Pay(int64_t items)
    {
        if ((++payments & 4095) == 0 && importer.IsCancelled()) {
            cancelled = true;
            budget = -1;
            return false;
        }
        if (items > budget) {
            truncated = true;
            budget = -1;
            return false;
        }
        budget -= items;
        return true;
    }

    static void Place(QV_DxfShape& shape, const Affine& m)
    {
        for (QV_DxfSubPath& sp : shape.subPaths) {
            m.Apply(sp.startX, sp.startY);
            for (QV_DxfSegment& s : sp.segments) {
                m.Apply(s.x1, s.y1);
                m.Apply(s.x2, s.y2);
                m.Apply(s.x, s.y);
            }
        }
    }

    void Expand(const QV_DxfEntitySet& set, const Affine& m, int depth)
    {
        for (size_t n = 0; n < set.shapes.size(); ++n) {
            const QV_DxfShape& shape = set.shapes[n];
            // The drawing's own shapes are in the file and already in memory: every one
            // comes in. Only the copies that inserts make are paid from the budget.
            if (depth == 0) {
                if ((n & 4095) == 4095 && importer.IsCancelled()) {
                    cancelled = true;
                    budget = -1;
                    return;
                }
                out.push_back(shape);
                Place(out.back(), m);
                continue;
            }
            int64_t items = kItemsPerShape;
            for (const QV_DxfSubPath& sp : shape.subPaths)
                items += int64_t(sp.segments.size()) + 1;
            if (copies >= kMaxCopiedShapes || !Pay(items)) {
                truncated = true;
                budget = -1;
                dropped += int64_t(set.shapes.size() - n + set.inserts.size());
                return;
            }
            out.push_back(shape);
            Place(out.back(), m);
            ++copies;
        }
        for (size_t n = 0; n < set.inserts.size(); ++n) {
            const QV_DxfInsertRecord& ins = set.inserts[n];
            if (!Pay(1)) {
                dropped += int64_t(set.inserts.size() - n);
                return;
            }
            auto it = blocks.find(ins.name);
            if (it == blocks.end())
                continue;
            const QV_DxfEntitySet& block = it->second;
            // A block placed inside itself, directly or through others, is left out there.
            if (std::find(chain.begin(), chain.end(), &block) != chain.end()) {
                selfInsert = true;
                continue;
            }
            if (depth >= kMaxInsertDepth) {
                truncated = true;
                ++dropped;
                continue;
            }
            Affine plane;
            plane.a = ins.plane[0];
            plane.b = ins.plane[1];
            plane.c = ins.plane[2];
            plane.d = ins.plane[3];
            plane.e = ins.plane[4];
            plane.f = ins.plane[5];
            Affine place = plane.Then(Affine::Translate(ins.x, ins.y));
            Affine rot;
            rot.a = std::cos(ins.angle);
            rot.b = std::sin(ins.angle);
            rot.c = -rot.b;
            rot.d = rot.a;
            Affine scale;
            scale.a = ins.scaleX;
            scale.d = ins.scaleY;
            const Affine unbase = Affine::Translate(-block.baseX, -block.baseY);
            chain.push_back(&block);
            for (int64_t row = 0; row < ins.rows && budget >= 0; ++row)
                for (int64_t col = 0; col < ins.columns; ++col) {
                    if (!Pay(1))
                        break;
                    const Affine cell = Affine::Translate(double(col) * ins.columnSpacing, double(row) * ins.rowSpacing);
                    const Affine local = place.Then(rot).Then(cell).Then(scale).Then(unbase);
                    Expand(block, m.Then(local), depth + 1);
                    if (budget < 0)
                        break;
                }
            chain.pop_back();
            if (budget < 0) {
                dropped += int64_t(set.inserts.size() - n - 1);
                return;
            }
        }
    }
};

double EndX(const QV_DxfSubPath& sp)
{
    return sp.segments.empty() ? sp.startX : sp.segments.back().x;
}
double EndY(const QV_DxfSubPath& sp)
{
    return sp.segments.empty() ? sp.startY : sp.segments.back().y;
}

QV_DxfSubPath Reversed(const QV_DxfSubPath& sp)
{
    QV_DxfSubPath r;
    r.startX = EndX(sp);
    r.startY = EndY(sp);
    for (size_t i = sp.segments.size(); i-- > 0;) {
        const QV_DxfSegment& s = sp.segments[i];
        QV_DxfSegment n;
        n.curve = s.curve;
        n.x1 = s.x2;
        n.y1 = s.y2;
        n.x2 = s.x1;
        n.y2 = s.y1;
        n.x = i > 0 ? sp.segments[i - 1].x : sp.startX;
        n.y = i > 0 ? sp.segments[i - 1].y : sp.startY;
        r.segments.push_back(n);
    }
    return r;
}

bool IsOpenSingle(const QV_DxfShape& s)
{
    return s.subPaths.size() == 1 && !s.subPaths[0].closed && !s.subPaths[0].segments.empty();
}

// Path ends filed by square cells wider than the join tolerance, so ends that
// meet lie in the same or neighbouring cells. Entries are only hints: callers
// check the path's current end, and ends that are no numbers never meet.
class DxfEndGrid {
public:
    void Add(size_t index, double x, double y)
    {
        int64_t cx, cy;
        if (Cell(x, y, cx, cy))
            m_Cells[{cx, cy}].push_back(index);
    }
    template <class F> void ForEachNear(double x, double y, F&& f) const
    {
        int64_t cx, cy;
        if (!Cell(x, y, cx, cy))
            return;
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy) {
                auto it = m_Cells.find({cx + dx, cy + dy});
                if (it != m_Cells.end())
                    for (size_t index : it->second)
                        f(index);
            }
    }

private:
    static bool Cell(double x, double y, int64_t& cx, int64_t& cy)
    {
        if (!std::isfinite(x) || !std::isfinite(y))
            return false;
        constexpr double kLimit = 1e15;
        cx = int64_t(std::clamp(std::floor(x / kCellSize), -kLimit, kLimit));
        cy = int64_t(std::clamp(std::floor(y / kCellSize), -kLimit, kLimit));
        return true;
    }
    struct CellHash {
        size_t operator()(const std::pair<int64_t, int64_t>& c) const
        {
            return std::hash<int64_t>()(c.first * 0x9E3779B97F4A7C15ull ^ uint64_t(c.second));
        }
    };
    static constexpr double kCellSize = 2 * kJoinTolerance;
    std::unordered_map<std::pair<int64_t, int64_t>, std::vector<size_t>, CellHash> m_Cells;
};

} // namespace

// Each open path in order takes on the nearest path whose start or end meets
// its end (on a tie the first in order, its start before its end), and again
// until none meets it; it closes instead when its own start is at least as near
// (a path of two or more segments), so a ring of segments shorter than the
// tolerance closes only when it comes round. A join cannot give an earlier path
// a partner: the new end is the end or start of the path taken in, which that
// earlier path did not meet. So one pass in order does it, with the ends looked
// up in a grid instead of comparing every pair after every join.
void QV_DxfJoinOpenPaths(std::vector<QV_DxfShape>& shapes)
{
    const size_t n = shapes.size();
    std::vector<bool> gone(n, false);
    auto open = [&](size_t k) { return !gone[k] && IsOpenSingle(shapes[k]); };
    DxfEndGrid starts, ends;
    for (size_t k = 0; k < n; ++k)
        if (open(k)) {
            const QV_DxfSubPath& sp = shapes[k].subPaths[0];
            starts.Add(k, sp.startX, sp.startY);
            ends.Add(k, EndX(sp), EndY(sp));
        }
    size_t i = 0;
    while (i < n) {
        if (!open(i)) {
            ++i;
            continue;
        }
        QV_DxfSubPath& a = shapes[i].subPaths[0];
        const double ax = EndX(a), ay = EndY(a);
        // The best partner so far: distance, index, and whether by its end.
        double best = kJoinTolerance * 2;
        size_t j = n;
        bool byEnd = false;
        auto consider = [&](size_t k, double x, double y, bool end) {
            const double d = std::hypot(ax - x, ay - y);
            if (!(d <= kJoinTolerance))
                return;
            if (d < best || (d == best && (k < j || (k == j && !end)))) {
                best = d;
                j = k;
                byEnd = end;
            }
        };
        starts.ForEachNear(ax, ay, [&](size_t k) {
            if (k != i && open(k))
                consider(k, shapes[k].subPaths[0].startX, shapes[k].subPaths[0].startY, false);
        });
        ends.ForEachNear(ax, ay, [&](size_t k) {
            if (k != i && open(k))
                consider(k, EndX(shapes[k].subPaths[0]), EndY(shapes[k].subPaths[0]), true);
        });
        const double home = std::hypot(ax - a.startX, ay - a.startY);
        if (a.segments.size() >= 2 && home <= kJoinTolerance && (j == n || home <= best)) {
            a.segments.back().x = a.startX;
            a.segments.back().y = a.startY;
            a.closed = true;
            ++i;
            continue;
        }
        if (j == n) {
            ++i;
            continue;
        }
        const QV_DxfSubPath tail = byEnd ? Reversed(shapes[j].subPaths[0]) : shapes[j].subPaths[0];
        a.segments.insert(a.segments.end(), tail.segments.begin(), tail.segments.end());
        gone[j] = true;
        ends.Add(i, EndX(a), EndY(a));
    }
    size_t kept = 0;
    for (size_t k = 0; k < n; ++k)
        if (!gone[k]) {
            if (kept != k)
                shapes[kept] = std::move(shapes[k]);
            ++kept;
        }
    shapes.resize(kept);
}

namespace {

CQV_MivoObjectShape* BuildShape(const QV_DxfShape& shape)
{
    auto* obj = new CQV_MivoObjectShape;
    obj->SetFillType(0);
    obj->SetStrokeColor(CQV_Color(0xFF000000u));
    obj->m_PathList.BeginPath();
    for (const QV_DxfSubPath& sp : shape.subPaths) {
        obj->m_PathList.MoveTo(0, sp.startX, sp.startY);
        for (const QV_DxfSegment& s : sp.segments) {
            if (s.curve)
                obj->m_PathList.CurveTo(s.x1, s.y1, s.x2, s.y2, s.x, s.y);
            else
                obj->m_PathList.LineTo(s.x, s.y);
        }
        obj->m_PathList.EndPath(sp.closed ? 1 : 0);
    }
    return obj;
}

} // namespace

double CQV_MivoObjectImporterDxf::UnitsFactor(int64_t code)
{
    // Metres per drawing unit, by the format's code. Unitless drawings (and codes
    // the format does not have) are read as millimetres, as a file without the
    // variable is: cutting drawings are nearly always drawn in them.
    constexpr double kInch = 0.0254;
    constexpr double kSurveyFoot = 1200.0 / 3937.0;
    constexpr double kAstronomicalUnit = 149597870700.0;
    constexpr double kMetres[] = {
        0.001,                              // 0 unitless
        kInch,                              // 1 inches
        12 * kInch,                         // 2 feet
        5280 * 12 * kInch,                  // 3 miles
        0.001,                              // 4 millimetres
        0.01,                               // 5 centimetres
        1.0,                                // 6 metres
        1000.0,                             // 7 kilometres
        1e-6 * kInch,                       // 8 microinches
        1e-3 * kInch,                       // 9 mils
        36 * kInch,                         // 10 yards
        1e-10,                              // 11 angstroms
        1e-9,                               // 12 nanometres
        1e-6,                               // 13 microns
        0.1,                                // 14 decimetres
        10.0,                               // 15 decametres
        100.0,                              // 16 hectometres
        1e9,                                // 17 gigametres
        kAstronomicalUnit,                  // 18 astronomical units
        9460730472580800.0,                 // 19 light years
        648000 / kDxfPi * kAstronomicalUnit, // 20 parsecs
        kSurveyFoot,                        // 21 US survey feet
        kSurveyFoot / 12,                   // 22 US survey inches
        3 * kSurveyFoot,                    // 23 US survey yards
        5280 * kSurveyFoot,                 // 24 US survey miles
    };
    const double metres = code >= 0 && code < int64_t(std::size(kMetres)) ? kMetres[code] : 0.001;
    return 96.0 * metres / kInch;
}

bool CQV_MivoObjectImporterDxf::CanImportFile(const CQV_Path& path)
{
    return LowerExtension(path.GetFilenameString()) == "dxf";
}

CQV_MivoObject* CQV_MivoObjectImporterDxf::ImportDwg(const CQV_Path& path, uint64_t)
{
    spdlog::warn("DWG drawings are not supported: {}", path.GetPathString());
    m_Error = kNotSupported;
    ReportFailure(QV_ImportFailure::kNotSupported);
    return nullptr;
}

CQV_MivoObject* CQV_MivoObjectImporterDxf::ImportFile(const CQV_Path& path, uint64_t flags)
{
    const std::string name = path.GetFilenameString();
    if (LowerExtension(name) == "dwg")
        return ImportDwg(path, flags);

    m_Error = 0;
    m_Drawing = QV_DxfEntitySet();
    m_Blocks.clear();
    m_pContainer = &m_Drawing;
    m_nShape = -1;
    m_bInPath = false;
    m_nUnits = 4;

    CQV_DxfReader reader;
    DXF_READER_CALLBACKS& cb = reader.m_Callbacks;
    cb.pUserData = this;
    cb.pfnHeader = [](const QV_DxfHeaderValue& h, void* u) { DxfImporter(u)->OnHeader(h); };
    cb.pfnBlockBegin = [](const QV_DxfBlockRecord& b, void* u) { DxfImporter(u)->OnBlockBegin(b); };
    cb.pfnBlockEnd = [](void* u) { DxfImporter(u)->OnBlockEnd(); };
    cb.pfnInsert = [](const QV_DxfInsertRecord& i, void* u) { DxfImporter(u)->OnInsert(i); };
    cb.pfnMoveTo = [](void* u, double x, double y) { DxfImporter(u)->OnMoveTo(x, y); };
    cb.pfnLineTo = [](void* u, double x, double y) { DxfImporter(u)->OnLineTo(x, y); };
    cb.pfnCurveTo = [](void* u, double x1, double y1, double x2, double y2, double x, double y) {
        DxfImporter(u)->OnCurveTo(x1, y1, x2, y2, x, y);
    };
    cb.pfnArc = [](bool ccw, bool finish, void* u, double cx, double cy, double r, double a, double b) {
        DxfImporter(u)->AddArc(!ccw, finish, cx, cy, r, a, b);
    };
    cb.pfnCircle = [](void* u, double cx, double cy, double r) { DxfImporter(u)->OnCircle(cx, cy, r); };
    cb.pfnPathBegin = [](void* u) { DxfImporter(u)->OnPathBegin(); };
    cb.pfnPathEnd = [](bool closed, void* u) { DxfImporter(u)->OnPathEnd(closed); };

    reader.m_Cancelled = [this] { return IsCancelled(); };
    if (!reader.ReadFile(path.GetPathString().c_str())) {
        switch (reader.GetStatus()) {
        case CQV_DxfReader::kDamaged:
            m_Error = kDamaged;
            ReportFailure(QV_ImportFailure::kDamaged);
            break;
        case CQV_DxfReader::kCancelled:
            m_Error = kCancelled;
            break;
        case CQV_DxfReader::kTooLarge:
            m_Error = kCannotOpen;
            ReportFailure(QV_ImportFailure::kTooLarge);
            break;
        default:
            m_Error = kCannotOpen;
            ReportFailure(QV_ImportFailure::kCannotOpen);
            break;
        }
        return nullptr;
    }
    FinishShape(false);
    ReportOmission(QV_ImportOmission::kTextRuns, reader.m_nTexts);
    ReportOmission(QV_ImportOmission::kHatches, reader.m_nHatches);
    ReportOmission(QV_ImportOmission::kPictures, reader.m_nPictures);
    ReportOmission(QV_ImportOmission::kEntities, reader.m_nOtherEntities);

    // Units, then y downward, applied with the block placements in one map.
    const double k = UnitsFactor(m_nUnits);
    m_Scale = k;
    Affine toDocument;
    toDocument.a = k;
    toDocument.d = -k;
    Expander expander(m_Blocks, *this);
    expander.Expand(m_Drawing, toDocument, 0);
    if (expander.cancelled || IsCancelled()) {
        m_Error = kCancelled;
        return nullptr;
    }
    if (expander.selfInsert)
        spdlog::warn("DXF blocks insert themselves in {}; those inserts were left out", path.GetPathString());
    if (expander.truncated) {
        spdlog::warn("DXF inserts nest too deep or place too many copies in {}; {} of their shapes and inserts were "
                     "left out",
                     path.GetPathString(), std::max<int64_t>(1, expander.dropped));
        ReportOmission(QV_ImportOmission::kShapesOverLimit, std::max<int64_t>(1, expander.dropped));
    }
    QV_DxfJoinOpenPaths(expander.out);
    if (IsCancelled()) {
        m_Error = kCancelled;
        return nullptr;
    }

    auto folder = std::make_unique<CQV_MivoObjectGroupFolder>();
    folder->SetName(CQV_String(name.c_str()));
    for (size_t n = 0; n < expander.out.size(); ++n) {
        if ((n & 4095) == 4095 && IsCancelled()) {
            m_Error = kCancelled;
            return nullptr;
        }
        if (!expander.out[n].subPaths.empty())
            folder->AddChild(BuildShape(expander.out[n]));
    }
    if (folder->m_Children.size() == 1) {
        CQV_MivoObject* only = folder->GetChild(0);
        only->RemoveFromParent();
        only->SetName(CQV_String(name.c_str()));
        return only;
    }
    return folder.release();
}

QV_DxfShape& CQV_MivoObjectImporterDxf::NewShape()
{
    m_pContainer->shapes.emplace_back();
    m_nShape = int64_t(m_pContainer->shapes.size()) - 1;
    return m_pContainer->shapes.back();
}

QV_DxfShape* CQV_MivoObjectImporterDxf::CurrentShape()
{
    if (m_nShape < 0 || size_t(m_nShape) >= m_pContainer->shapes.size())
        return nullptr;
    return &m_pContainer->shapes[size_t(m_nShape)];
}

QV_DxfSubPath* CQV_MivoObjectImporterDxf::CurrentSubPath()
{
    QV_DxfShape* shape = CurrentShape();
    return shape && !shape->subPaths.empty() ? &shape->subPaths.back() : nullptr;
}

void CQV_MivoObjectImporterDxf::FinishShape(bool closed)
{
    if (QV_DxfSubPath* sp = CurrentSubPath())
        sp->closed = closed && !sp->segments.empty();
    m_nShape = -1;
}

void CQV_MivoObjectImporterDxf::OnHeader(const QV_DxfHeaderValue& header)
{
    if (header.name == "$INSUNITS")
        m_nUnits = header.value;
}

void CQV_MivoObjectImporterDxf::OnBlockBegin(const QV_DxfBlockRecord& block)
{
    FinishShape(false);
    QV_DxfEntitySet& set = m_Blocks[block.name];
    set = QV_DxfEntitySet();
    set.baseX = block.baseX;
    set.baseY = block.baseY;
    m_pContainer = &set;
}

void CQV_MivoObjectImporterDxf::OnBlockEnd()
{
    FinishShape(false);
    m_pContainer = &m_Drawing;
}

void CQV_MivoObjectImporterDxf::OnInsert(const QV_DxfInsertRecord& insert)
{
    FinishShape(false);
    m_pContainer->inserts.push_back(insert);
}

void CQV_MivoObjectImporterDxf::OnPathBegin()
{
    FinishShape(false);
    m_bInPath = true;
    NewShape();
}

void CQV_MivoObjectImporterDxf::OnPathEnd(bool closed)
{
    FinishShape(closed);
    m_bInPath = false;
}

void CQV_MivoObjectImporterDxf::OnMoveTo(double x, double y)
{
    QV_DxfShape* shape = CurrentShape();
    if (!shape)
        shape = &NewShape();
    QV_DxfSubPath sp;
    sp.startX = x;
    sp.startY = y;
    shape->subPaths.push_back(sp);
}

void CQV_MivoObjectImporterDxf::OnLineTo(double x, double y)
{
    QV_DxfSubPath* sp = CurrentSubPath();
    if (!sp && CurrentShape()) {
        OnMoveTo(x, y);
        return;
    }
    if (sp) {
        QV_DxfSegment s;
        s.x1 = s.x2 = s.x = x;
        s.y1 = s.y2 = s.y = y;
        sp->segments.push_back(s);
    }
    if (!m_bInPath)
        FinishShape(false);
}

void CQV_MivoObjectImporterDxf::OnCurveTo(double x1, double y1, double x2, double y2, double x, double y)
{
    if (QV_DxfSubPath* sp = CurrentSubPath())
        sp->segments.push_back(QV_DxfSegment{true, x1, y1, x2, y2, x, y});
}

void CQV_MivoObjectImporterDxf::OnCircle(double cx, double cy, double r)
{
    if (!(r > 0) || !std::isfinite(r))
        return;
    FinishShape(false);
    const bool wasInPath = m_bInPath;
    m_bInPath = true;
    NewShape();
    OnMoveTo(cx + r, cy);
    const double k = 0.5522847498 * r;
    OnCurveTo(cx + r, cy + k, cx + k, cy + r, cx, cy + r);
    OnCurveTo(cx - k, cy + r, cx - r, cy + k, cx - r, cy);
    OnCurveTo(cx - r, cy - k, cx - k, cy - r, cx, cy - r);
    OnCurveTo(cx + k, cy - r, cx + r, cy - k, cx + r, cy);
    FinishShape(true);
    m_bInPath = wasInPath;
}

void CQV_MivoObjectImporterDxf::AddArc(bool clockwise, bool finish, double cx, double cy, double r, double start,
                                       double end)
{
    if (!(r > 0) || !std::isfinite(r) || !std::isfinite(start) || !std::isfinite(end))
        return;
    const double twoPi = 2 * kDxfPi;
    start = std::fmod(start, twoPi);
    end = std::fmod(end, twoPi);
    if (!clockwise && end == 0)
        end = twoPi;
    double sweep = start > end ? twoPi - start + end : end - start;
    if (clockwise)
        sweep = twoPi - sweep;
    if (m_nShape < 0 || m_bInPath == false)
        FinishShape(false);
    // A whole turn drawn as a shape of its own is a closed outline.
    const bool ownShape = CurrentShape() == nullptr;
    const bool fullTurn = sweep >= twoPi - 1e-9;
    double a = start;
    while (sweep > 0.00001) {
        double step = std::min(kDxfPi / 16, sweep);
        if (clockwise)
            step = -step;
        AddArcSegment(cx, cy, r, a, a + step);
        sweep -= std::fabs(step);
        a += step;
    }
    if (finish)
        FinishShape(ownShape && fullTurn);
}

void CQV_MivoObjectImporterDxf::AddArcSegment(double cx, double cy, double r, double a, double b)
{
    const double h = (b - a) / 2;
    const double m = a + h;
    // Control distance of a cubic matching a circular arc of angle 2h.
    const double k = 4.0 / 3.0 * std::tan(h / 2);
    if (!CurrentShape()) {
        NewShape();
        OnMoveTo(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    const double px = r * std::cos(h) + k * r * std::sin(h);
    const double py = k * r * std::cos(h) - r * std::sin(h);
    const double cm = std::cos(m), sm = std::sin(m);
    const double x1 = cx + px * cm - py * sm, y1 = cy + px * sm + py * cm;
    const double x2 = cx + px * cm + py * sm, y2 = cy + px * sm - py * cm;
    OnCurveTo(x1, y1, x2, y2, cx + r * std::cos(b), cy + r * std::sin(b));
}
