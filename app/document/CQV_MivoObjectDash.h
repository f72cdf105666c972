#pragma once
// The dashed-outline companion of an object: the "on" pieces of the object's dash
// pattern as open sub-paths, so that a cutter cuts a perforated outline and a writer
// can give the dashes as plain geometry.

#include <cstdint>

#include "app/document/CQV_MivoObjectShape.h"

class CQV_MivoSubPath;

class CQV_MivoObjectDash : public CQV_MivoObjectShape {
public:
    CQV_MivoObjectDash();
    ~CQV_MivoObjectDash() override;

    CQV_MivoObject* NewInstance() const override { return new CQV_MivoObjectDash(); }
    bool IsSelected() const override;

    // Builds the dashes of the source's outline from its line style; false when the
    // source is null, has no line style or its pattern has no length.
    bool BuildFrom(CQV_MivoObject* source);

    CQV_MivoObject* m_pSource = nullptr; // not owned
    double m_Pattern[10] = {};
    int m_Index = 0;
    int m_Count = 0;
    double m_Remaining = 0.0;
    bool m_On = true;

private:
    void DashSubPath(const CQV_MivoSubPath& sub);
    void Advance();
    void DashLine(double x, double y);
    void DashCurve(double x1, double y1, double x2, double y2, double x3, double y3);
    // Draws to (x, y), starting a dash at the current point when none is open.
    void DrawLine(double x, double y);
    void DrawCurve(const double* c);
    void EndDash();
    double m_X = 0.0, m_Y = 0.0;
    bool m_DashOpen = false;
    // A hostile pattern (tiny lengths on a long outline) could make millions of dashes.
    int64_t m_Budget = 0;
};
