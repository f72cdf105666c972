#pragma once
// The command lists of the Graphtec cutters and of the cutters driven through a
// plug-in library. The Graphtec builder keeps the extents and mirrors about their
// centre; the plug-in builder keeps only the commands.

#include "app/cutting/commands/CQV_MivoCommandBuilderBase.h"
#include "app/cutting/commands/CQV_MivoSilhouetteCommand.h"

// Mirrors a Graphtec list about the centre of the extents on the axes asked for;
// every coordinate it visits becomes a whole number.
inline void Mivo_GraphtecMirrorCommands(GRAPHTEC_COMMAND_LIST& list, bool mirrorX, bool mirrorY,
                                        const QV_SIMPLE_EXTENTS& extents)
{
    Mivo_MirrorSimpleCommands(list, mirrorX, mirrorY, extents.CentreX(), extents.CentreY());
}

class CQV_MivoGraphtecCommandBuilder : public CQV_MivoCommandBuilderBase {
public:
    CQV_MivoGraphtecCommandBuilder() = default;
    ~CQV_MivoGraphtecCommandBuilder() override { Reset(); }

    void Reset() override { m_CommandList.Clear(); }
    bool Begin() override;
    void MoveTo(double x, double y) override;
    // Only the end point widens the extents.
    void CutLine(double x1, double y1, double x2, double y2) override;
    void CutCurve(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3) override;
    void EndPath(int closed) override;
    void MirrorAboutCentre(bool mirrorX, bool mirrorY) override;
    int64_t GetCommandCount() const override { return static_cast<int64_t>(m_CommandList.m_Commands.size()); }
    const double* GetExtents() const override { return m_Extents; }

    QV_SIMPLE_EXTENTS m_Bounds;
    GRAPHTEC_COMMAND_LIST m_CommandList;

private:
    void Widen(double x, double y) { m_Bounds.Widen(x, y, m_Extents); }
};

class CQV_MivoLibCutterCommandBuilder : public CQV_MivoCommandBuilderBase {
public:
    CQV_MivoLibCutterCommandBuilder() = default;
    ~CQV_MivoLibCutterCommandBuilder() override { Reset(); }

    void Reset() override { m_CommandList.Clear(); }
    bool Begin() override
    {
        Reset();
        return true;
    }
    void MoveTo(double x, double y) override;
    void CutLine(double x1, double y1, double x2, double y2) override;
    void CutCurve(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3) override;
    int64_t GetCommandCount() const override { return static_cast<int64_t>(m_CommandList.m_Commands.size()); }

    LIBCUTTER_COMMAND_LIST m_CommandList;
};

// The three shapes of command every simple family makes, filled in and flattened.
template <class Family>
TQV_SimpleCommand<Family>* Mivo_MakeSimpleMove(double x, double y)
{
    auto* c = new TQV_SimpleCommandOf<Family, kSimpleMove>;
    c->m_Points[0] = {x, y};
    return c;
}
template <class Family>
TQV_SimpleCommand<Family>* Mivo_MakeSimpleLine(double x1, double y1, double x2, double y2)
{
    auto* c = new TQV_SimpleCommandOf<Family, kSimpleCutLine>;
    c->m_Points[0] = {x1, y1};
    c->m_Points[3] = {x2, y2};
    return c;
}
template <class Family>
TQV_SimpleCommand<Family>* Mivo_MakeSimpleCurve(const QV_SIMPLE_POINT (&p)[4])
{
    auto* c = new TQV_SimpleCommandOf<Family, kSimpleCutCurve>;
    c->SetCurve(p);
    return c;
}
