#pragma once
// Print-and-cut registration marks: the base set with its sizes, margins and
// defaults, the standard L-mark set with its correction, the automatically read
// sets, and the family sets built on them.

#include <cstdint>
#include <vector>

#include "toolkit/core/CQV_Point.h"
#include "toolkit/core/QV_Prefs.h"

class CQV_MivoCutter;
class CQV_MivoData;
class CQV_MivoGfxContext;
class CQV_MivoObject;
class CQV_MivoObjectShape;
class CQV_MivoPage;
class CQV_XmlNodeHandle;
class CQV_XmlWriter;

class CQV_MivoRegMarksBase {
public:
    explicit CQV_MivoRegMarksBase(CQV_MivoCutter* pCutter) : m_pCutter(pCutter) {}
    CQV_MivoRegMarksBase(const CQV_MivoRegMarksBase&) = delete;
    CQV_MivoRegMarksBase& operator=(const CQV_MivoRegMarksBase&) = delete;
    virtual ~CQV_MivoRegMarksBase();

    // Puts the set's standard defaults back.
    virtual void ResetDefaults();
    // Builds the mark objects for the page of the document; the base builds nothing.
    virtual bool BuildMarks(CQV_MivoData* pDocument, CQV_MivoPage* pPage);
    // The marks with their number labels on the mat view (internal units).
    virtual void DrawOnMat(CQV_MivoGfxContext& context);
    // The marks through the objects' own print drawing, lines as thick as set at the
    // output resolution.
    virtual void DrawForPrint(CQV_MivoGfxContext& context);
    // The marks at their thickness with grey labels, for previews and printed pages.
    virtual void DrawPreview(CQV_MivoGfxContext& context);
    // Turns designed and read positions into the process-wide correction. False when
    // the reading is refused (the correction is then left as it was); the base computes nothing.
    virtual bool ComputeTransform(CQV_MivoData* pDocument);
    // True when every built corner mark lies inside the rectangle (inch); no marks fit.
    virtual bool FitsIn(double left, double top, double right, double bottom);
    // Each setter refuses a value outside its range and keeps the field.
    virtual bool SetOffset(double inches);        // 0.01 .. 10.0
    virtual bool SetSize(double mm);              // 2.0 .. 100.0
    virtual bool SetThickness(double mm);         // 0.1 .. 5.0
    virtual bool SetMarginLeft(double inches);    // 0.3 .. 4.0
    virtual bool SetMarginRight(double inches);
    virtual bool SetMarginTop(double inches);
    virtual bool SetMarginBottom(double inches);
    virtual void SavePrefs(const char* prefix, QV_PREFS* prefs);
    // Values read go through the setters; a missing or out-of-range value keeps the setting.
    virtual void LoadPrefs(const char* prefix, QV_PREFS* prefs);
    // Deletes the corner marks, the extra object and every segment mark.
    void FreeMarks();

    void SetMarkType(int32_t type) { m_nType = type; }
    void SetType(int32_t type) { m_nType = type; }
    void SetSensitivity(int value);       // -24 .. 24
    void SetSegmentMarks(bool on) { m_bSegmentMarks = on; }
    bool SetSegmentSpacingX(double mm);
    bool SetSegmentSpacingY(double mm);
    void SetShow(bool show) { m_bShow = show; }
    void GetMarkArea(double* left, double* top, double* right, double* bottom) const;
    // Removes the objects that are not selected, keeping the order.
    static void KeepSelectedOnly(std::vector<CQV_MivoObject*>& objects);

    double GetOffset() const { return m_fOffset; }
    double GetSize() const { return m_fSize; }
    double GetThickness() const { return m_fThickness; }
    int GetSensitivity() const { return m_nSensitivity; }
    int32_t GetType() const { return m_nType; }
    bool GetShow() const { return m_bShow; }

    // The marks of the last build, owned; null when not built.
    CQV_MivoObjectShape* m_pTopLeft = nullptr;
    CQV_MivoObjectShape* m_pTopRight = nullptr;
    CQV_MivoObjectShape* m_pBottomLeft = nullptr;
    CQV_MivoObjectShape* m_pBottomRight = nullptr;
    CQV_MivoObject* m_pExtra = nullptr;
    // Extra marks along the four edges, for sets that place segment marks.
    std::vector<CQV_MivoObject*> m_SegmentMarks[4];
    int32_t m_nType = 0;
    CQV_MivoCutter* m_pCutter = nullptr;
    double m_fThickness = 0.25;  // mm
    double m_fSize = 20.0;       // mm
    double m_fOffset = 0.25;     // inch
    double m_fMinThickness = 0.1, m_fMaxThickness = 5.0;
    double m_fMinSize = 2.0, m_fMaxSize = 100.0;
    double m_fMinOffset = 0.01, m_fMaxOffset = 10.0;
    double m_fDefaultThickness = 0.25;
    double m_fDefaultSize = 20.0;
    double m_fDefaultOffset = 0.25;
    double m_fMarginLeft = 0.625, m_fMarginRight = 0.625, m_fMarginTop = 0.625, m_fMarginBottom = 0.625; // inch
    bool m_bSegmentMarks = false;
    double m_fSegmentSpacingX = 500.0, m_fSegmentSpacingY = 500.0;  // mm
    bool m_bBrandFlag = false;
    int m_nBrandValue1 = 1, m_nBrandValue2 = 1;
    int m_nSensitivity = 19;
    double m_fMarkLeft = 0.0, m_fMarkTop = 0.0, m_fMarkRight = 0.0, m_fMarkBottom = 0.0;  // inch
    bool m_bShow = false;
    int m_nReadMode = 0;
    bool m_bJogToFirst = true;
    bool m_bLabels = true;
    bool m_bArrow = true;
    bool m_bBrandFlag2 = false;
    int m_nNothingBuilt = 0;

protected:
    // The bounds (inch) of the page's drawable objects, only the selected ones when the
    // cutter cuts the selection; false when there are none.
    bool GetDesignBounds(CQV_MivoPage* pPage, CQV_Rect<double>& bounds) const;
    // Side distances left, right, top, bottom (inch): the page's own when usePage is set,
    // otherwise `distance` on every side.
    static void GetSideDistances(const CQV_MivoPage* pPage, bool usePage, double distance, double* d);
    // Device units per inch of the owning cutter's settings.
    void GetUnitsPerInch(double* u, double* v) const;
    double ToDeviceX(double internal) const;
    double ToDeviceY(double internal) const;
};

// Where the name of a corner mark is written, inch: left of the left marks, right of the
// right ones, a little below the top of the top marks and at the bottom of the bottom ones.
void Mivo_GetRegMarkLabelPoint(const CQV_MivoObject& mark, bool left, bool top, double* x, double* y);

// Designed and read mark positions in device units, for the sets the user reads with
// the pointer or the cutter's sensor. Read positions: 1 top-left, 2 top-right,
// 3 bottom-right, 4 bottom-left.
struct CQV_MivoRegMarkPositions {
    void GetReadPosition1(double* x, double* y) const { GetRead(0, x, y); }
    void GetReadPosition2(double* x, double* y) const { GetRead(1, x, y); }
    void GetReadPosition3(double* x, double* y) const { GetRead(2, x, y); }
    void GetReadPosition4(double* x, double* y) const { GetRead(3, x, y); }
    void SetReadPosition1(double x, double y) { SetRead(0, x, y); }
    void SetReadPosition2(double x, double y) { SetRead(1, x, y); }
    void SetReadPosition3(double x, double y) { SetRead(2, x, y); }
    void SetReadPosition4(double x, double y) { SetRead(3, x, y); }

    // Designed corner positions, device units.
    double m_fTopLeftX = 0, m_fTopLeftY = 0, m_fTopRightX = 0, m_fTopRightY = 0;
    double m_fBottomLeftX = 0, m_fBottomLeftY = 0, m_fBottomRightX = 0, m_fBottomRightY = 0;
    // Read positions 1 to 4 (index 0..3).
    double m_fReadX[4] = {}, m_fReadY[4] = {};
    // Which read positions this reading stored; a computation uses up the reading.
    unsigned m_ReadMask = 0;

protected:
    // Corner 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
    void SetDesigned(int corner, double x, double y)
    {
        double* fields[4][2] = {{&m_fTopLeftX, &m_fTopLeftY},
                                {&m_fTopRightX, &m_fTopRightY},
                                {&m_fBottomRightX, &m_fBottomRightY},
                                {&m_fBottomLeftX, &m_fBottomLeftY}};
        *fields[corner & 3][0] = x;
        *fields[corner & 3][1] = y;
    }
    void GetRead(int i, double* x, double* y) const
    {
        if (x)
            *x = m_fReadX[i];
        if (y)
            *y = m_fReadY[i];
    }
    void SetRead(int i, double x, double y)
    {
        m_fReadX[i] = x;
        m_fReadY[i] = y;
        m_ReadMask |= 1u << i;
    }
};

// The standard set: L-shaped corner marks around the design, read by the user or the
// cutter, and the correction from three (around a design) or four (fixed) marks.
class CQV_MivoRegMarks : public CQV_MivoRegMarksBase, public CQV_MivoRegMarkPositions {
public:
    explicit CQV_MivoRegMarks(CQV_MivoCutter* pCutter);
    void ResetDefaults() override;
    bool BuildMarks(CQV_MivoData* pDocument, CQV_MivoPage* pPage) override;
    bool ComputeTransform(CQV_MivoData* pDocument) override;
    virtual bool ReadXml(const CQV_XmlNodeHandle& element);
    virtual bool WriteXml(const char* name, CQV_XmlWriter& writer);
    // A target cross of the mark size centred on (x, y), inch.
    virtual void DrawTarget(CQV_MivoGfxContext& context, double x, double y);

protected:
    // The correction from three marks around the design (u, v device units per inch).
    bool ComputeAroundDesign(double u, double v);
    bool ComputeFixedPositions(double u, double v);
    // Builds the four corners from the mark rectangle; false when the page holds nothing.
    // The page mode decides the side distances: 0 `distance`, 1 the page's distances,
    // 2 the page's rectangle as it stands.
    bool BuildRectangle(CQV_MivoPage* pPage, int mode, double distance, double* X1, double* Y1, double* X2,
                        double* Y2);
    void StoreDesigned(int corner, double X, double Y);
    // Four plain L corners of full size, their outer corner on the mark rectangle.
    void BuildOuterCorners(double X1, double Y1, double X2, double Y2);
    // The four standard corners: arms of half the mark size starting 1/16 inch from the
    // corner and a small square on it, at the mark rectangle's corners or the page's fixed
    // ones. False, with the nothing-built flag set, when the page holds nothing.
    bool BuildGappedCorners(CQV_MivoPage* pPage);
};

class CQV_MivoRegMarksGazelle : public CQV_MivoRegMarks {
public:
    explicit CQV_MivoRegMarksGazelle(CQV_MivoCutter* pCutter) : CQV_MivoRegMarks(pCutter) {}
};

class CQV_MivoRegMarksFoison : public CQV_MivoRegMarks {
public:
    explicit CQV_MivoRegMarksFoison(CQV_MivoCutter* pCutter) : CQV_MivoRegMarks(pCutter) { m_nType = 1; }
};

class CQV_MivoRegMarksKnkForce : public CQV_MivoRegMarks {
public:
    explicit CQV_MivoRegMarksKnkForce(CQV_MivoCutter* pCutter) : CQV_MivoRegMarks(pCutter) { m_nType = 1; }
    void ResetDefaults() override;
    bool BuildMarks(CQV_MivoData* pDocument, CQV_MivoPage* pPage) override;
};

// Marks that the cutter's sensor finds itself: plain corners, an orientation arrow.
class CQV_MivoRegMarks_AutoScan : public CQV_MivoRegMarks {
public:
    explicit CQV_MivoRegMarks_AutoScan(CQV_MivoCutter* pCutter);
    void ResetDefaults() override;
    bool BuildMarks(CQV_MivoData* pDocument, CQV_MivoPage* pPage) override;
    bool ComputeTransform(CQV_MivoData* pDocument) override;
    // These clamp: out of range stores the nearest limit and returns false.
    bool SetOffset(double inches) override;
    bool SetSize(double mm) override;
    bool SetThickness(double mm) override;
};

// The Graphtec cutter's set: fixed 20 mm corners the cutter finds itself, all four
// always built and numbered.
class CQV_MivoRegMarks_Graphtec : public CQV_MivoRegMarks {
public:
    explicit CQV_MivoRegMarks_Graphtec(CQV_MivoCutter* pCutter);
    void ResetDefaults() override;
    bool BuildMarks(CQV_MivoData* pDocument, CQV_MivoPage* pPage) override;
    bool ComputeTransform(CQV_MivoData* pDocument) override;
    // Size and thickness are fixed and the offset follows the size; these never refuse.
    bool SetOffset(double inches) override;
    bool SetSize(double mm) override;
    bool SetThickness(double mm) override;
};

// The GCC cutters' sensor marks: the mark distance adds the mark size, one corner is
// crossed where the reading starts, and segment marks may run along the edges.
class CQV_MivoRegMarks_AutoScanGcc : public CQV_MivoRegMarks_AutoScan {
public:
    explicit CQV_MivoRegMarks_AutoScanGcc(CQV_MivoCutter* pCutter);
    void ResetDefaults() override;
    bool BuildMarks(CQV_MivoData* pDocument, CQV_MivoPage* pPage) override;
    bool ComputeTransform(CQV_MivoData* pDocument) override;
    // These refuse out-of-range values instead of clamping.
    bool SetOffset(double inches) override;
    bool SetSize(double mm) override;
    bool SetThickness(double mm) override;

protected:
    // The crossed corner: top-right (horizontal) or bottom-right (vertical) here.
    virtual void BuildCorners(bool vertical, double X1, double Y1, double X2, double Y2);
    void BuildSegmentMarks(double X1, double Y1, double X2, double Y2);
};

class CQV_MivoRegMarks_AutoScanGccICraft : public CQV_MivoRegMarks_AutoScanGcc {
public:
    explicit CQV_MivoRegMarks_AutoScanGccICraft(CQV_MivoCutter* pCutter) : CQV_MivoRegMarks_AutoScanGcc(pCutter) {}

protected:
    void BuildCorners(bool vertical, double X1, double Y1, double X2, double Y2) override;
};

// The KNK Force reads its marks during the cut job; its line thickness is fixed.
class CQV_MivoRegMarks_AutoScanKnkForce : public CQV_MivoRegMarks_AutoScan {
public:
    explicit CQV_MivoRegMarks_AutoScanKnkForce(CQV_MivoCutter* pCutter);
    void ResetDefaults() override;
    void LoadPrefs(const char* prefix, QV_PREFS* prefs) override;
};

class CQV_MivoRegMarks_Koala : public CQV_MivoRegMarks_AutoScan {
public:
    explicit CQV_MivoRegMarks_Koala(CQV_MivoCutter* pCutter) : CQV_MivoRegMarks_AutoScan(pCutter)
    {
        m_bLabels = m_bArrow = true;
    }
};

// Two of the standard corners, numbered 2 and 3 as in the four-mark reading order.
class CQV_MivoRegMarks_Koala2Mark : public CQV_MivoRegMarks_AutoScan {
public:
    explicit CQV_MivoRegMarks_Koala2Mark(CQV_MivoCutter* pCutter) : CQV_MivoRegMarks_AutoScan(pCutter)
    {
        m_nType = 0;
        m_bLabels = m_bArrow = true;
    }
    bool BuildMarks(CQV_MivoData* pDocument, CQV_MivoPage* pPage) override;
};

// The Pazzles Vue finds one mark itself; no correction is computed here.
class CQV_MivoRegMarks_AutoScanPazzles : public CQV_MivoRegMarks {
public:
    explicit CQV_MivoRegMarks_AutoScanPazzles(CQV_MivoCutter* pCutter);
    void ResetDefaults() override;
    bool BuildMarks(CQV_MivoData* pDocument, CQV_MivoPage* pPage) override;
    bool ComputeTransform(CQV_MivoData* pDocument) override;
    bool SetOffset(double inches) override;
    bool SetSize(double mm) override;
    bool SetThickness(double mm) override;
};

class CQV_MivoRegMarksSilhouette : public CQV_MivoRegMarksBase {
public:
    explicit CQV_MivoRegMarksSilhouette(CQV_MivoCutter* pCutter);
    void ResetDefaults() override;
    bool BuildMarks(CQV_MivoData* pDocument, CQV_MivoPage* pPage) override;
    void DrawOnMat(CQV_MivoGfxContext& context) override;
    void DrawForPrint(CQV_MivoGfxContext& context) override;
    bool SetSize(double mm) override;             // 2.0 .. 100.0
    bool SetThickness(double mm) override;        // 0.2 .. 4.0
    // Reads show, the four margins, size and thickness through the setters.
    virtual bool ReadXml(const CQV_XmlNodeHandle& element);
    // Writes the "regmarks_silhouette" element; the name is the same for every set of this kind.
    virtual bool WriteXml(CQV_XmlWriter& writer);
};

class CQV_MivoRegMarksRoland : public CQV_MivoRegMarksBase {
public:
    explicit CQV_MivoRegMarksRoland(CQV_MivoCutter* pCutter);
    void ResetDefaults() override;
    bool BuildMarks(CQV_MivoData* pDocument, CQV_MivoPage* pPage) override;
    void DrawOnMat(CQV_MivoGfxContext& context) override;
    void DrawForPrint(CQV_MivoGfxContext& context) override;
    bool SetSize(double mm) override;             // 2.0 .. 100.0
    bool SetThickness(double mm) override;        // 0.2 .. 4.0
    virtual bool ReadXml(const CQV_XmlNodeHandle& element);
    virtual bool WriteXml(CQV_XmlWriter& writer);
};

// The partner line's marks, read by hand with the laser pointer: small target crosses
// with a centre dot, two ("2") or three ("3t", "3b") of them, a build result code in
// m_nNothingBuilt (0 inside the material, 1 nothing to surround, 2 to 5 the side that
// leaves the material: left, top, right, bottom) and the correction from two or three
// read marks. Positions in the cutter's plotter units.
class CQV_MivoRegMarksDovrelKarto : public CQV_MivoRegMarksBase, public CQV_MivoRegMarkPositions {
public:
    explicit CQV_MivoRegMarksDovrelKarto(CQV_MivoCutter* pCutter);
    void ResetDefaults() override;
    // Builds the marks (also when they leave the material, so that they can be shown);
    // false when nothing was built or a side leaves the material.
    bool BuildMarks(CQV_MivoData* pDocument, CQV_MivoPage* pPage) override;
    // False, the correction kept, when a position the method uses was not read since the
    // last computation, two designed marks of a distance coincide or the result is not
    // finite. Positions are divided by the settings' units per inch.
    bool ComputeTransform(CQV_MivoData* pDocument) override;
    bool SetOffset(double inches) override;       // 0.0 .. 100.0
    bool SetSize(double mm) override;             // 2.0 .. 100.0
    bool SetThickness(double mm) override;        // 0.2 .. 4.0
    // The set keeps nothing in project files.
    bool ReadXml(const CQV_XmlNodeHandle&) { return true; }
    bool WriteXml(CQV_XmlWriter&) { return true; }

    // The designed positions as x, y pairs: top-left, top-right, bottom-left, bottom-right.
    void GetDesignedPositions(double* out8) const;
};

// The registration-mark set of the current cutter's settings, or null.
CQV_MivoRegMarksBase* Mivo_GetActiveCutterRegMarks(CQV_MivoData* pDocument = nullptr);
