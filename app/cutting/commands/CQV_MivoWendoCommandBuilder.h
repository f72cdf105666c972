#pragma once
// The Wendo cutter's command list. Curves longer than the threshold become circular
// arcs (and lines), shorter ones points; a closed path is overcut by cutting its start
// again for the overcut length. The threshold, the arc-fitting tolerances and the
// overcut are this builder's own, so two jobs never share them.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/cutting/commands/CQV_MivoCommandBuilderBase.h"
#include "app/cutting/commands/CQV_MivoWendoCommand.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/geometry/QV_Biarc.h"

class CQV_MivoWendoCommandBuilder : public CQV_MivoCommandBuilderBase {
public:
    CQV_MivoWendoCommandBuilder();
    ~CQV_MivoWendoCommandBuilder() override { Reset(); }

    void Reset() override;
    bool Begin() override;
    void CutActionDraw() override;
    void CutActionCut() override;
    void MoveTo(double x, double y) override;
    void CutLine(double x1, double y1, double x2, double y2) override;
    void CutCurve(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3) override;
    void EndPath(int closed) override;
    int64_t GetCommandCount() const override { return static_cast<int64_t>(m_Commands.size()); }

    // The driver sets it before each build from tool 0; on when the length is above 0.
    void SetOvercut(double length)
    {
        m_fOvercutLength = length;
        m_bOvercut = length > 0.0;
    }

    CQV_MivoSubPath m_PathRecord;
    uint8_t m_bReplaying = 0;
    std::vector<std::unique_ptr<CQV_MivoWendoCommand>> m_Commands;

    // Curves of at most this length (1/96 inch) are not fitted with arcs.
    double m_fCurveThreshold = 24.0;
    QV_BIARC_SETTINGS m_ArcFit;
    double m_fOvercutLength = 0.0;
    bool m_bOvercut = false;

private:
    void ReplayOvercut();
};
