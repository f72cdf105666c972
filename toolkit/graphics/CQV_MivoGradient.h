#pragma once
// A gradient as the drawing context reads it: kind, stops and the two circles or
// the line. The document model fills it; the toolkit only draws it. Moving it with
// its object takes the model's matrices: Mivo_GradientTransform and
// Mivo_GradientRestoreMatrix (app/document/CQV_MivoGradientTransform.h).

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_Point.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/core/CQV_Color.h"

class CQV_MivoGfxContext;

// Process-wide gradient id counter; the first gradient gets 1.
inline uint64_t g_MivoGradientCounter = 0;

class CQV_MivoGradient {
public:
    struct GRADIENT_RECORD {
        float fOffset = 0.0f;   // 0..1
        CQV_Color color;
        float fOpacity = 1.0f;  // 0..1
    };

    explicit CQV_MivoGradient(bool bBuiltIn = false)
        : m_GradientId(++g_MivoGradientCounter), m_bBuiltIn(bBuiltIn)
    {
        for (int i = 0; i < 9; ++i)
            m_Matrix[i] = m_SavedMatrix[i] = m_GradientMatrix[i] = (i % 4 == 0) ? 1.0 : 0.0;
        AddOwnedStop(CQV_Color(0u), 0.0f, 1.0f);
        AddOwnedStop(CQV_Color(0xFFFFFFu), 1.0f, 1.0f);
    }
    virtual ~CQV_MivoGradient() = default;
    CQV_MivoGradient(const CQV_MivoGradient&) = delete;
    CQV_MivoGradient& operator=(const CQV_MivoGradient&) = delete;

    // Called by the drawing context before it reads the fields; nothing to do here.
    void Update() {}

    // Distance between the drawn start (end) point and its radius point.
    double GetStartRadius() const
    {
        return Distance(m_ptStart, m_ptStartRadius);
    }
    double GetEndRadius() const
    {
        return Distance(m_ptEnd, m_ptEndRadius);
    }

    static double Distance(const CQV_Point<double>& a, const CQV_Point<double>& b)
    {
        const double dx = b.x - a.x, dy = b.y - a.y;
        return std::sqrt(dx * dx + dy * dy);
    }

    // ---- model operations
    void Assign(const CQV_MivoGradient& other);
    bool operator==(const CQV_MivoGradient& other) const;
    bool operator!=(const CQV_MivoGradient& other) const { return !(*this == other); }
    void SetKind(int kind) { m_nKind = kind; }
    void SetName(const CQV_String& name) { m_Name = name; }

    GRADIENT_RECORD* SetStop(const CQV_Color& colour, float offset, float opacity);
    void SetTwoStops(const CQV_Color& colour1, const CQV_Color& colour2, float opacity1, float opacity2);
    void CopyStops(const CQV_MivoGradient& other);
    void ClearStops();
    GRADIENT_RECORD* AddStopAt(float offset);
    GRADIENT_RECORD* RemoveStop(GRADIENT_RECORD* stop);
    void Reverse();

    // Linear from the middle of the left edge to the middle of the right edge;
    // radial centred in the box, out to its right edge.
    void SetReferencePointsFromBox(double left, double top, double right, double bottom);
    void SetLinearPoints(double x1, double y1, double x2, double y2);
    void SetRadialPoints(double x1, double y1, double r1, double x2, double y2, double r2);
    void SetStartRadius(double r);
    void SetEndRadius(double r);
    void SetPointsInches(double x1, double y1, double x2, double y2);
    void FitToRect(const CQV_Rect<double>& rect);
    void FitToRect(const CQV_Rect<long>& rect);

    void Commit();
    void SaveMatrix();

    bool ReadFile(const CQV_Path& path);
    bool WriteFile(const CQV_Path* path = nullptr);
    void DrawSwatch(CQV_MivoGfxContext& context, const CQV_Rect<long>& rect, bool fit);

    // ---- fields the drawing context reads
    int m_nKind = 0;  // 1 radial, anything else linear
    std::vector<GRADIENT_RECORD*> m_Stops;  // drawn in this order, ascending offsets
    CQV_Point<double> m_ptStart;        // drawn start
    CQV_Point<double> m_ptEnd;          // drawn end
    CQV_Point<double> m_ptStartRadius;  // drawn start radius point
    CQV_Point<double> m_ptEndRadius;    // drawn end radius point

    // ---- model state
    double m_Matrix[9];          // applied since the defined points were set
    double m_SavedMatrix[9];
    double m_GradientMatrix[9];  // carried and stored, never applied here
    CQV_Point<double> m_ptAppliedStart, m_ptAppliedEnd, m_ptAppliedStartRadius, m_ptAppliedEndRadius;
    CQV_Point<double> m_ptDefStart, m_ptDefEnd, m_ptDefStartRadius, m_ptDefEndRadius;
    CQV_String m_Name;
    uint64_t m_GradientId = 0;
    bool m_bBuiltIn = false;
    CQV_Path m_File;

protected:
    // Records this gradient made; a caller may point m_Stops at records it owns itself.
    std::vector<std::unique_ptr<GRADIENT_RECORD>> m_OwnedStops;

    GRADIENT_RECORD* AddOwnedStop(const CQV_Color& colour, float offset, float opacity)
    {
        m_OwnedStops.push_back(std::make_unique<GRADIENT_RECORD>());
        GRADIENT_RECORD* r = m_OwnedStops.back().get();
        r->color = colour;
        r->fOffset = offset;
        r->fOpacity = opacity;
        m_Stops.push_back(r);
        return r;
    }
};
