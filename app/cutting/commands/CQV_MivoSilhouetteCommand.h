#pragma once
// The small command objects of the simple dialects: the Silhouette (GPGL) family, the
// Graphtec cutters and the cutters driven through a plug-in library. The three share
// one scheme of classes and kind numbers; each family has its own base so that a list
// of one family never holds another's commands. Every coordinate is in device units.

#include <cstdint>
#include <vector>

enum : int {
    kSimpleMove = 1,
    kSimpleCutLine = 2,
    kSimpleCutCurve = 3,
    kSimpleCutLineStart = 4,
    kSimpleCutLineStartStraight = 5,
    kSimpleCutLineContinue = 6,
    kSimpleFinished = 7,
    kSimpleStartCut = 8,
    kSimpleEndCut = 9,
    kSimpleToolIndex = 10,
};

struct QV_SIMPLE_POINT {
    double x = 0.0;
    double y = 0.0;
};

// Flattens a cubic into points at most about 12 units apart: pieces longer than 200
// units are halved first; the start point is never appended, so a piece shorter than
// 12 units adds nothing.
void Mivo_FlattenSimpleCurve(const QV_SIMPLE_POINT (&curve)[4], std::vector<QV_SIMPLE_POINT>& out);
// The Graphtec name of the same flattening.
inline void Mivo_GraphtecFlattenCurve(const QV_SIMPLE_POINT (&curve)[4], std::vector<QV_SIMPLE_POINT>& out)
{
    Mivo_FlattenSimpleCurve(curve, out);
}

// The base of one family. A kind uses the fields its row names: a move its target in
// m_Points[0], a line its start and end in m_Points[0] and [3], a curve its start, two
// control points and end, with the flattened points.
template <class Family>
class TQV_SimpleCommand {
public:
    TQV_SimpleCommand() = default;
    virtual ~TQV_SimpleCommand() = default;
    // A copy of the command; a curve's copy has its four points and no flattened points.
    virtual TQV_SimpleCommand* Clone() const = 0;
    virtual int GetKind() const = 0;
    // A curve's four points, and its flattened points made from them.
    void SetCurve(const QV_SIMPLE_POINT (&p)[4])
    {
        for (int i = 0; i < 4; ++i)
            m_Points[i] = p[i];
        m_Flattened.clear();
        Mivo_FlattenSimpleCurve(m_Points, m_Flattened);
    }

    QV_SIMPLE_POINT m_Points[4];
    std::vector<QV_SIMPLE_POINT> m_Flattened;
    int64_t m_nToolIndex = 0;
    double m_fValues[2] = {0.0, 0.0};

protected:
    TQV_SimpleCommand(const TQV_SimpleCommand&) = default;
    TQV_SimpleCommand& operator=(const TQV_SimpleCommand&) = default;
};

template <class Family, int Kind>
class TQV_SimpleCommandOf : public TQV_SimpleCommand<Family> {
public:
    TQV_SimpleCommandOf() = default;
    int GetKind() const override { return Kind; }
    TQV_SimpleCommand<Family>* Clone() const override
    {
        auto* copy = new TQV_SimpleCommandOf(*this);
        copy->m_Flattened.clear();
        return copy;
    }

private:
    TQV_SimpleCommandOf(const TQV_SimpleCommandOf&) = default;
};

// Hands a move, line or curve command to the driver as whole device units: move(x, y)
// for a move, line(x, y) for each point a cut reaches (a curve without flattened points
// goes straight to its end). Other kinds send nothing.
template <class Family, class Move, class Line>
void QV_SendSimpleDrawing(const TQV_SimpleCommand<Family>& c, Move&& move, Line&& line)
{
    const auto whole = [](double v) { return static_cast<int64_t>(v); };
    switch (c.GetKind()) {
    case kSimpleMove: move(whole(c.m_Points[0].x), whole(c.m_Points[0].y)); break;
    case kSimpleCutLine: line(whole(c.m_Points[3].x), whole(c.m_Points[3].y)); break;
    case kSimpleCutCurve:
        if (c.m_Flattened.empty())
            line(whole(c.m_Points[3].x), whole(c.m_Points[3].y));
        for (const QV_SIMPLE_POINT& p : c.m_Flattened)
            line(whole(p.x), whole(p.y));
        break;
    default: break;
    }
}

// The extents of the builders that mirror about their centre: they start inverted so
// that the first point sets them.
struct QV_SIMPLE_EXTENTS {
    double fMinX = 9999999.0, fMinY = 9999999.0, fMaxX = -9999999.0, fMaxY = -9999999.0;
    void Clear() { *this = QV_SIMPLE_EXTENTS(); }
    // Widens by a point and copies the result into left, top, right, bottom.
    void Widen(double x, double y, double* ltrb)
    {
        fMinX = x < fMinX ? x : fMinX;
        fMinY = y < fMinY ? y : fMinY;
        fMaxX = x > fMaxX ? x : fMaxX;
        fMaxY = y > fMaxY ? y : fMaxY;
        Copy(ltrb);
    }
    void Copy(double* ltrb) const
    {
        ltrb[0] = fMinX;
        ltrb[1] = fMinY;
        ltrb[2] = fMaxX;
        ltrb[3] = fMaxY;
    }
    double CentreX() const { return (fMaxX - fMinX) * 0.5 + fMinX; }
    double CentreY() const { return (fMaxY - fMinY) * 0.5 + fMinY; }
};


struct QV_SilhouetteFamily;
struct QV_GraphtecFamily;
struct QV_LibCutterFamily;

#define MIVO_SIMPLE_FAMILY(Prefix, Family)                                                      \
    using Prefix = TQV_SimpleCommand<Family>;                                                   \
    using Prefix##Move = TQV_SimpleCommandOf<Family, kSimpleMove>;                              \
    using Prefix##CutLine = TQV_SimpleCommandOf<Family, kSimpleCutLine>;                        \
    using Prefix##CutCurve = TQV_SimpleCommandOf<Family, kSimpleCutCurve>;                      \
    using Prefix##CutLineStart = TQV_SimpleCommandOf<Family, kSimpleCutLineStart>;              \
    using Prefix##CutLineStartStraight = TQV_SimpleCommandOf<Family, kSimpleCutLineStartStraight>; \
    using Prefix##CutLineContinue = TQV_SimpleCommandOf<Family, kSimpleCutLineContinue>;        \
    using Prefix##Finished = TQV_SimpleCommandOf<Family, kSimpleFinished>;                      \
    using Prefix##StartCut = TQV_SimpleCommandOf<Family, kSimpleStartCut>;                      \
    using Prefix##EndCut = TQV_SimpleCommandOf<Family, kSimpleEndCut>;                          \
    using Prefix##ToolIndex = TQV_SimpleCommandOf<Family, kSimpleToolIndex>;

MIVO_SIMPLE_FAMILY(CQV_MivoSilhouetteCommand, QV_SilhouetteFamily)
#undef MIVO_SIMPLE_FAMILY

// The Graphtec and plug-in-library families make only moves, lines, curves and path
// ends; the other kinds keep their numbers.
using CQV_MivoGraphtecCommand = TQV_SimpleCommand<QV_GraphtecFamily>;
using CQV_MivoGraphtecCommandMove = TQV_SimpleCommandOf<QV_GraphtecFamily, kSimpleMove>;
using CQV_MivoGraphtecCommandCutLine = TQV_SimpleCommandOf<QV_GraphtecFamily, kSimpleCutLine>;
using CQV_MivoGraphtecCommandCutCurve = TQV_SimpleCommandOf<QV_GraphtecFamily, kSimpleCutCurve>;
using CQV_MivoGraphtecCommandEndCut = TQV_SimpleCommandOf<QV_GraphtecFamily, kSimpleEndCut>;
using CQV_MivoLibCutterCommand = TQV_SimpleCommand<QV_LibCutterFamily>;
using CQV_MivoLibCutterCommandMove = TQV_SimpleCommandOf<QV_LibCutterFamily, kSimpleMove>;
using CQV_MivoLibCutterCommandCutLine = TQV_SimpleCommandOf<QV_LibCutterFamily, kSimpleCutLine>;
using CQV_MivoLibCutterCommandCutCurve = TQV_SimpleCommandOf<QV_LibCutterFamily, kSimpleCutCurve>;
using CQV_MivoLibCutterCommandEndCut = TQV_SimpleCommandOf<QV_LibCutterFamily, kSimpleEndCut>;

// A family's ordered list of owned commands and the last one added.
template <class Family>
struct TQV_SIMPLE_COMMAND_LIST {
    TQV_SIMPLE_COMMAND_LIST() = default;
    TQV_SIMPLE_COMMAND_LIST(const TQV_SIMPLE_COMMAND_LIST&) = delete;
    TQV_SIMPLE_COMMAND_LIST& operator=(const TQV_SIMPLE_COMMAND_LIST&) = delete;
    ~TQV_SIMPLE_COMMAND_LIST() { Clear(); }

    // A null command is ignored; otherwise the list owns it.
    void Append(TQV_SimpleCommand<Family>* command)
    {
        if (!command)
            return;
        m_Commands.push_back(command);
        m_pLast = command;
    }
    void Clear()
    {
        for (TQV_SimpleCommand<Family>* c : m_Commands)
            delete c;
        m_Commands.clear();
        m_pLast = nullptr;
    }

    std::vector<TQV_SimpleCommand<Family>*> m_Commands;
    TQV_SimpleCommand<Family>* m_pLast = nullptr;
};

using GRAPHTEC_COMMAND_LIST = TQV_SIMPLE_COMMAND_LIST<QV_GraphtecFamily>;
using SILHOUETTE_COMMAND_LIST = TQV_SIMPLE_COMMAND_LIST<QV_SilhouetteFamily>;
using LIBCUTTER_COMMAND_LIST = TQV_SIMPLE_COMMAND_LIST<QV_LibCutterFamily>;

template <class Family>
void Mivo_GraphtecAppendCommand(TQV_SIMPLE_COMMAND_LIST<Family>& list, TQV_SimpleCommand<Family>* command)
{
    list.Append(command);
}
template <class Family>
void Mivo_GraphtecClearCommands(TQV_SIMPLE_COMMAND_LIST<Family>& list)
{
    list.Clear();
}

// Every coordinate of the moves, line ends and curves (flattened points too) becomes a
// whole number, and on a mirrored axis its reflection about the centre given.
template <class Family>
void Mivo_MirrorSimpleCommands(TQV_SIMPLE_COMMAND_LIST<Family>& list, bool mirrorX, bool mirrorY, double cx, double cy)
{
    if (!mirrorX && !mirrorY)
        return;
    auto flip = [&](QV_SIMPLE_POINT& p) {
        double x = static_cast<double>(static_cast<int64_t>(p.x));
        double y = static_cast<double>(static_cast<int64_t>(p.y));
        if (mirrorX)
            x = static_cast<double>(static_cast<int64_t>(2.0 * cx - x));
        if (mirrorY)
            y = static_cast<double>(static_cast<int64_t>(2.0 * cy - y));
        p.x = x;
        p.y = y;
    };
    for (TQV_SimpleCommand<Family>* c : list.m_Commands) {
        switch (c->GetKind()) {
        case kSimpleMove: flip(c->m_Points[0]); break;
        case kSimpleCutLine: flip(c->m_Points[3]); break;
        case kSimpleCutCurve:
            for (QV_SIMPLE_POINT& p : c->m_Flattened)
                flip(p);
            for (int i : {1, 2, 0, 3})
                flip(c->m_Points[i]);
            break;
        default: break;
        }
    }
}
