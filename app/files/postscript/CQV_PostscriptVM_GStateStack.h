// The graphics state of the PostScript interpreter and its stack: the matrix, the
// current point and path, the colours and the line parameters that the painting
// operators hand to the importer. A graphics state is also a PostScript object
// that "gstate" copies and "setgstate" reinstates.
#pragma once

#include "app/files/postscript/CQV_PostscriptVM_Object.h"
#include "app/files/postscript/CQV_PostscriptVM_Path.h"
#include "app/geometry/CQV_Matrix.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CQV_PostscriptVM_Object_Array;
class CQV_PostscriptVM_Object_Proc;

struct QV_PSVM_RGB {
    double r = 0.0, g = 0.0, b = 0.0;
};

struct QV_PSVM_XY {
    double x = 0.0, y = 0.0;
};

// One clip the painting meets, in device space: the area its path fills by its rule.
// Shared, never changed, by the states that hold it.
struct QV_PSVM_CLIP {
    std::shared_ptr<const CQV_PostscriptVM_Path> pPath;
    bool bEvenOdd = false;
};

// A pattern colour: the dictionary makepattern made (one reference) and what a fill
// needs of it, the matrix from cell space to device space.
struct QV_PSVM_PATTERN {
    QV_PSVM_PATTERN() = default;
    QV_PSVM_PATTERN(const QV_PSVM_PATTERN&) = delete;
    QV_PSVM_PATTERN& operator=(const QV_PSVM_PATTERN&) = delete;
    ~QV_PSVM_PATTERN()
    {
        if (pDict)
            pDict->Release();
    }
    CQV_PostscriptVM_Object* pDict = nullptr;
    CQV_Matrix matrix;
    double fBox[4] = {0, 0, 0, 0};
    double fXStep = 0, fYStep = 0;
    int64_t nPaintType = 1;
};

class CQV_PostscriptVM_Object_GState : public CQV_PostscriptVM_Object {
public:
    CQV_PostscriptVM_Object_GState();
    ~CQV_PostscriptVM_Object_GState() override;

    // A graphics state is never shared by Copy: the copy is a new state.
    CQV_PostscriptVM_Object* Copy() override;
    CQV_PostscriptVM_Object* Clone() override { return Copy(); }
    CQV_PostscriptVM_Object* CopyTo(CQV_PostscriptVM_Object* pTarget) override;
    // Everything but the path, the sub-path start and the procedures to defaults.
    void Reset();
    // Replaces the colour array by a new one with the same elements, made by the
    // running interpreter: a program can put the array into itself, and only
    // arrays the interpreter made have such cycles broken when it ends.
    void RenewColorArray();

    // Colours; bFill selects the Illustrator fill colour instead of the current one.
    void SetGray(bool bFill, double v);
    double GetGray(bool bFill) const;
    void SetRgb(bool bFill, double r, double g, double b);
    void GetRgb(bool bFill, double& r, double& g, double& b) const;
    void SetHsb(bool bFill, double h, double s, double v);
    void GetHsb(bool bFill, double& h, double& s, double& v) const;
    void SetCmyk(bool bFill, double c, double m, double y, double k);
    void GetCmyk(bool bFill, double& c, double& m, double& y, double& k) const;
    void SetColorSpaceName(const std::string& name);
    void SetColorSpaceArray(CQV_PostscriptVM_Object_Array* pArray);
    void SetColorFromArray(CQV_PostscriptVM_Object_Array* pArray);
    // A new array (the caller's reference) describing m_Color in the colour space.
    CQV_PostscriptVM_Object_Array* GetColorArray() const;
    std::string GetColorSpaceName() const;
    int64_t GetComponentCount() const;
    static int64_t ComponentsOfSpace(const std::string& name);

    // Path building, coordinates in user space.
    void NewPath() { m_Path.Clear(); }
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    void CurveFromCurrent(double x2, double y2, double x3, double y3);
    void RMoveTo(double dx, double dy);
    void RLineTo(double dx, double dy);
    void RCurveTo(double dx1, double dy1, double dx2, double dy2, double dx3, double dy3);
    void ClosePath();
    void BeginCompoundPath() { m_Path.BeginCompound(); }
    void EndCompoundPath() { m_Path.EndCompound(); }
    // Circular arcs in user space, as cubic pieces of at most 90 degrees: a line
    // from the current point to the arc's start, or a move there without one.
    // Arc runs counter-clockwise from angle a to b (degrees), ArcN clockwise.
    void Arc(double x, double y, double r, double a, double b);
    void ArcN(double x, double y, double r, double a, double b);
    // The arc of radius r tangent to the line from the current point to (x1, y1)
    // and to the line from there to (x2, y2); pOut receives the two tangent points
    // (xt1 yt1 xt2 yt2). Degenerate corners give a line to (x1, y1).
    void ArcT(double x1, double y1, double x2, double y2, double r, double* pOut = nullptr);
    void ArcTo(double x1, double y1, double x2, double y2, double r, double* pOut) { ArcT(x1, y1, x2, y2, r, pOut); }
    // Appends the closed rectangle with corner (x, y), width w and height h.
    void Rect(double x, double y, double w, double h);
    // clip and eoclip: the current path joins the clips, the path itself stays. A
    // state keeps at most kMaxClips; later ones are not taken (false).
    bool AddClip(bool bEvenOdd);
    void InitClip() { m_Clips.clear(); }
    static constexpr size_t kMaxClips = 64;

    CQV_Matrix m_CTM;
    QV_PSVM_XY m_CurrentPoint;
    QV_PSVM_XY m_SubPathStart;
    double m_LineWidth = 1.0;
    QV_PSVM_RGB m_Color;
    // Black until an Illustrator fill operator sets it.
    QV_PSVM_RGB m_FillColor;
    int64_t m_IndexedValues[3] = {0, 255, 0};
    std::string m_SeparationName;
    std::string m_AlternateSpace = "DeviceGray";
    double m_Tint = 0.0;
    int64_t m_LineCap = 0;
    int64_t m_LineJoin = 0;
    double m_MiterLimit = 10.0;
    bool m_StrokeAdjust = false;
    double m_Flatness = 1.0;
    // The pattern of the current colour, or null (any other colour drops it).
    std::shared_ptr<const QV_PSVM_PATTERN> m_pPattern;
    // What painting is clipped by: the area inside every one of them.
    std::vector<QV_PSVM_CLIP> m_Clips;
    // setdash: the lengths in user space (empty for a solid line) and the offset.
    std::vector<double> m_Dash;
    double m_DashOffset = 0.0;
    CQV_PostscriptVM_Object_Array* m_ColorArray;
    CQV_PostscriptVM_Object_Proc* m_UnderColorRemoval;
    CQV_PostscriptVM_Object_Proc* m_BlackGeneration;
    CQV_PostscriptVM_Path m_Path;

private:
    QV_PSVM_RGB& Selected(bool bFill) { return bFill ? m_FillColor : m_Color; }
    const QV_PSVM_RGB& Selected(bool bFill) const { return bFill ? m_FillColor : m_Color; }
    void Map(double& x, double& y) const { m_CTM.TransformPoint(x, y); }
    // Line or move to the start of an arc, then the arc's cubic pieces.
    void AppendArc(double x, double y, double r, double fStart, double fSweep);
};

class CQV_PostscriptVM_GStateStack {
public:
    CQV_PostscriptVM_GStateStack();
    ~CQV_PostscriptVM_GStateStack();
    CQV_PostscriptVM_GStateStack(const CQV_PostscriptVM_GStateStack&) = delete;
    CQV_PostscriptVM_GStateStack& operator=(const CQV_PostscriptVM_GStateStack&) = delete;

    // The state that operators change: the newest saved one, else the base.
    CQV_PostscriptVM_Object_GState& Current();
    bool Save();
    // False, changing nothing, when nothing is saved: the base state always stays.
    bool Restore();
    bool RestoreAll();
    void Clear();
    int64_t GetDepth() const { return static_cast<int64_t>(m_Saved.size()); }

    // Red, green, blue and gray: the same empty procedures for the whole run.
    CQV_PostscriptVM_Object_Proc* m_TransferProcs[4];

private:
    std::vector<CQV_PostscriptVM_Object_GState*> m_Saved;
    CQV_PostscriptVM_Object_GState* m_Base;
};
