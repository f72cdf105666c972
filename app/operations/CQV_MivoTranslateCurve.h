#pragma once
// The curve-mapping engine behind the distortion effects: every sub-path is walked,
// its points sent through TranslatePoint, and straight and cubic segments are split
// adaptively so the result follows the curved image of the mapping.

#include <cstddef>
#include <cstdint>
#include <random>

#include "app/document/CQV_MivoPathList.h"

class CQV_MivoObject;
class CQV_MivoObjectShape;
class Mivo_WorkBudget;

class CQV_MivoTranslateCurve {
public:
    double m_StartX = 0.0, m_StartY = 0.0;            // source start of the current sub-path
    double m_CurrentX = 0.0, m_CurrentY = 0.0;        // source position reached
    double m_LastMappedX = 0.0, m_LastMappedY = 0.0;  // image of the current point
    double m_Tolerance = 2.0;                         // subdivision tolerance in units
    bool m_SubdivideCurves = true;
    double m_BoundsMinX = 0.0, m_BoundsMaxX = 0.0, m_BoundsMinY = 0.0, m_BoundsMaxY = 0.0;
    CQV_MivoPathList* m_pResult = nullptr;            // being built; not owned
    double m_SourceBounds[4] = {0, 0, 0, 0};          // left, top, right, bottom in inches
    double m_CentreX = 0.0, m_CentreY = 0.0;          // units
    // When set, the points made count against it, and the walk stops, leaving the result
    // unfinished, once it is spent or its time is up. Not owned.
    Mivo_WorkBudget* m_pBudget = nullptr;

    CQV_MivoTranslateCurve() = default;
    virtual ~CQV_MivoTranslateCurve() = default;
    CQV_MivoTranslateCurve(const CQV_MivoTranslateCurve&) = delete;
    CQV_MivoTranslateCurve& operator=(const CQV_MivoTranslateCurve&) = delete;

    // A new list owned by the caller; null for a null list.
    virtual CQV_MivoPathList* TranslatePathList(const CQV_MivoPathList* list, const double* bounds);
    virtual CQV_MivoObjectShape* TranslateObject(CQV_MivoObject* object, const double* bounds);
    virtual bool TranslateObjectPaths(CQV_MivoObject* object, const double* bounds);
    virtual void TranslatePoint(double x, double y, double& outX, double& outY);
    virtual bool TranslatePath(const CQV_MivoSubPath* subPath);
    virtual void MoveTo(double x, double y);
    virtual void LineTo(double x, double y);
    virtual void CurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
    virtual void ComputeCentre();
    virtual bool BeginTranslate() { return true; }
    virtual bool EndTranslate() { return true; }
    virtual void EmitMoveTo(double x, double y);
    virtual void EmitLineTo(double x, double y);
    virtual void EmitCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y);

    void ExtendBounds(double x, double y);

protected:
    // Splits deeper than this emit the piece whole: a mapping that jumps or yields a
    // non-number would otherwise split without end.
    static constexpr int kMaxSplitDepth = 16;
    int m_LineDepth = 0;

    // Counts points made against the budget; false once it is spent.
    bool Spend(size_t points);
    bool Spent() const;
    size_t m_nSinceClock = 0;

    void ResetBounds();
    void WidenBySubPath(const CQV_MivoSubPath* subPath);
    void CurveToSplit(double c1x, double c1y, double c2x, double c2y, double x, double y, int depth);
};

// What a mapping reads of its effect at every point. The effects live above the
// object operations and implement these; the remaining records below stand in for
// effects not built yet and carry only what their mappings read.
class CQV_MivoFxPointMapper {
public:
    virtual ~CQV_MivoFxPointMapper() = default;
    // Maps (x, y); identity unless an effect says otherwise.
    virtual void MapPoint(double x, double y, double& outX, double& outY)
    {
        outX = x;
        outY = y;
    }
};
// The signed strength in percent of the barrel distortion and the spherical map.
class CQV_MivoFxStrengthSource {
public:
    virtual ~CQV_MivoFxStrengthSource() = default;
    virtual int64_t GetMappingStrength() const = 0;
};
// The tuna can's tilt (degrees) and diameter (inches), read at every point.
class CQV_MivoFxTunaCanSource {
public:
    virtual ~CQV_MivoFxTunaCanSource() = default;
    virtual double GetTunaCanAngle() const = 0;
    virtual double GetTunaCanDiameter() const = 0;
};
// What the wrapper mapping reads of its effect: the settings and the derived layout.
struct CQV_MivoFxWrapperLayout {
    double m_TopDiameter = 2.25, m_BottomDiameter = 1.5, m_SideLength = 2.25;  // inches
    double m_OffsetX = 0.0, m_OffsetY = 0.0, m_ScaleX = 1.0, m_ScaleY = 1.0;
    double m_SectorAngle = 0.0;   // degrees, derived by the effect
    double m_InnerRadius = 0.0;   // inches, derived by the effect
};
class CQV_MivoFxWrapperSource {
public:
    virtual ~CQV_MivoFxWrapperSource() = default;
    virtual CQV_MivoFxWrapperLayout GetWrapperLayout() const = 0;
};

class CQV_MivoTranslateCurve_CastShadow : public CQV_MivoTranslateCurve {
public:
    const double* m_pLight = nullptr;  // x, y, z in inches; the effect's
    void TranslatePoint(double x, double y, double& outX, double& outY) override;
};

class CQV_MivoTranslateCurve_Random : public CQV_MivoTranslateCurve {
public:
    double m_Amount = 0.0;
    // Drawn once per curve: every Restart goes back to the same draws, so that a preview
    // and the OK that follows it move each point alike.
    uint32_t m_nSeed = static_cast<uint32_t>(std::random_device{}());
    std::minstd_rand m_Random{m_nSeed};
    void SetAmount(double amount) { m_Amount = amount; }
    void Restart() { m_Random.seed(m_nSeed); }
    void TranslatePoint(double x, double y, double& outX, double& outY) override;
};

class CQV_MivoTranslateCurve_SphericalMap : public CQV_MivoTranslateCurve {
public:
    CQV_MivoFxStrengthSource* m_pOwner;
    explicit CQV_MivoTranslateCurve_SphericalMap(CQV_MivoFxStrengthSource* owner) : m_pOwner(owner) {}
    void TranslatePoint(double x, double y, double& outX, double& outY) override;
};

class CQV_MivoTranslateCurve_BarrelDistortion : public CQV_MivoTranslateCurve {
public:
    CQV_MivoFxStrengthSource* m_pOwner;
    explicit CQV_MivoTranslateCurve_BarrelDistortion(CQV_MivoFxStrengthSource* owner) : m_pOwner(owner) {}
    void TranslatePoint(double x, double y, double& outX, double& outY) override;
};

class CQV_MivoTranslateCurve_Arch : public CQV_MivoTranslateCurve {
public:
    // Maps points relative to the bottom-centre reference point.
    CQV_MivoFxPointMapper* m_pOwner;
    explicit CQV_MivoTranslateCurve_Arch(CQV_MivoFxPointMapper* owner) : m_pOwner(owner) {}
    void ComputeCentre() override;
    void TranslatePoint(double x, double y, double& outX, double& outY) override;
};

class CQV_MivoTranslateCurve_StarWars : public CQV_MivoTranslateCurve {
public:
    double m_Angle = -40.0;
    double m_Distance = 3.0;  // inches
    void SetAngle(double degrees) { m_Angle = degrees; }
    void SetDistance(double inches) { m_Distance = inches; }
    void TranslatePoint(double x, double y, double& outX, double& outY) override;
};

class CQV_MivoTranslateCurve_TunaCan : public CQV_MivoTranslateCurve {
public:
    CQV_MivoFxTunaCanSource* m_pOwner;
    explicit CQV_MivoTranslateCurve_TunaCan(CQV_MivoFxTunaCanSource* owner) : m_pOwner(owner) {}
    void TranslatePoint(double x, double y, double& outX, double& outY) override;
};

class CQV_MivoTranslateCurve_Wrapper : public CQV_MivoTranslateCurve {
public:
    CQV_MivoFxWrapperSource* m_pOwner;
    explicit CQV_MivoTranslateCurve_Wrapper(CQV_MivoFxWrapperSource* owner) : m_pOwner(owner) {}
    void TranslatePoint(double x, double y, double& outX, double& outY) override;
};

class CQV_MivoTranslateCurve_BridgeWarp : public CQV_MivoTranslateCurve {
public:
    CQV_MivoFxPointMapper* m_pOwner;
    explicit CQV_MivoTranslateCurve_BridgeWarp(CQV_MivoFxPointMapper* owner) : m_pOwner(owner) {}
    void TranslatePoint(double x, double y, double& outX, double& outY) override;
};

class CQV_MivoTranslateCurve_Wave : public CQV_MivoTranslateCurve {
public:
    double m_Frequency = 0.1;  // cycles per inch
    double m_Amplitude = 0.2;  // inches
    void SetWave(double frequency, double amplitude)
    {
        m_Frequency = frequency;
        m_Amplitude = amplitude;
    }
    void TranslatePoint(double x, double y, double& outX, double& outY) override;
};

class CQV_MivoTranslateCurve_Bulge : public CQV_MivoTranslateCurve {
public:
    // Reads the absolute point; the effect holds the four sides.
    CQV_MivoFxPointMapper* m_pOwner;
    explicit CQV_MivoTranslateCurve_Bulge(CQV_MivoFxPointMapper* owner) : m_pOwner(owner) {}
    void TranslatePoint(double x, double y, double& outX, double& outY) override;
};

class CQV_MivoTranslateCurve_3dRotate : public CQV_MivoTranslateCurve {
public:
    double m_RotationX = 0.0, m_RotationY = 0.0, m_RotationZ = 0.0;  // degrees
    double m_Perspective = 0.0;                                      // percent
    void SetRotationX(double a) { m_RotationX = a; }
    void SetRotationY(double a) { m_RotationY = a; }
    void SetRotationZ(double a) { m_RotationZ = a; }
    void SetPerspective(double p) { m_Perspective = p; }
    void TranslatePoint(double x, double y, double& outX, double& outY) override;
};

class CQV_MivoTranslateCurve_Perspective : public CQV_MivoTranslateCurve {
public:
    double m_RotationX = 0.0, m_RotationY = 0.0, m_RotationZ = 0.0;
    void SetRotationX(double a) { m_RotationX = a; }
    void SetRotationY(double a) { m_RotationY = a; }
    void SetRotationZ(double a) { m_RotationZ = a; }
    void TranslatePoint(double x, double y, double& outX, double& outY) override;
};

class CQV_MivoTranslateCurve_Extrude : public CQV_MivoTranslateCurve {
public:
    CQV_MivoPathList m_Front;                       // unmapped copy of the outline
    CQV_MivoSubPath* m_pPendingFront = nullptr;
    double m_Depth = 20.0;                          // units
    double m_DirectionX = 0.0, m_DirectionY = 0.0;  // units per inch of depth, or the vanishing point
    double m_Distance = 100.0;
    bool m_bPerspective = false;
    double m_LastX = 0.0, m_LastY = 0.0;
    int64_t m_BitmapOriginX = 0, m_BitmapOriginY = 0;

    ~CQV_MivoTranslateCurve_Extrude() override;

    void SetDirectionX(double v) { m_DirectionX = v; }
    void SetDirectionY(double v) { m_DirectionY = v; }
    void SetDistance(double v) { m_Distance = v; }
    void SetDepth(double v) { m_Depth = v; }
    void SetPerspective(bool on) { m_bPerspective = on; }

    // The faces stay in m_pResult, which this mapping owns and frees.
    bool TranslateObjectPaths(CQV_MivoObject* object, const double* bounds) override;
    void TranslatePoint(double x, double y, double& outX, double& outY) override;
    void MoveTo(double x, double y) override;
    void LineTo(double x, double y) override;
    void CurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) override;
    bool BeginTranslate() override { return true; }
    bool EndTranslate() override;
    void EmitMoveTo(double x, double y) override;
    void EmitLineTo(double x, double y) override;
    void EmitCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) override;

    // False when there is nothing to paint or the file could not be written.
    bool RenderToPng(const char* path);
    void Project(double& x, double& y);

private:
    void FlushFront();
};
