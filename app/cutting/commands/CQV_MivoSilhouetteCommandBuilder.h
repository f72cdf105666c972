#pragma once
// Turns a job's moves, lines and curves into the Silhouette family's command list, in
// GPGL units: curves flattened, the overcut of closed paths added, the extents kept for
// mirroring and placement.

#include "app/cutting/commands/CQV_MivoCommandBuilderBase.h"
#include "app/cutting/commands/CQV_MivoSilhouetteCommand.h"

// The overcut length of the family's builds, in GPGL units; the driver sets it from
// tool 0 before each build.
extern int64_t g_nSilhouetteOvercut;

class CQV_MivoSilhouetteCommandBuilder : public CQV_MivoCommandBuilderBase {
public:
    CQV_MivoSilhouetteCommandBuilder() = default;
    ~CQV_MivoSilhouetteCommandBuilder() override { Reset(); }

    void Reset() override;
    bool Begin() override;
    void ToolIndex(int64_t tool) override;
    void MoveTo(double x, double y) override;
    void CutLine(double x1, double y1, double x2, double y2) override;
    void CutCurve(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3) override;
    // A closed path gets the overcut (none when the path has no length), then an end.
    void EndPath(int closed) override;
    void MirrorAboutCentre(bool mirrorX, bool mirrorY) override;
    int64_t GetCommandCount() const override { return static_cast<int64_t>(m_List.m_Commands.size()); }
    const double* GetExtents() const override { return m_Extents; }

    const std::vector<CQV_MivoSilhouetteCommand*>& GetCommands() const { return m_List.m_Commands; }
    QV_SIMPLE_EXTENTS m_Bounds;

private:
    void Widen(double x, double y) { m_Bounds.Widen(x, y, m_Extents); }
    void AddOvercut();

    SILHOUETTE_COMMAND_LIST m_List;
    // Index of the first line or curve after the last move; -1 for none.
    int64_t m_nPathStart = -1;
};
