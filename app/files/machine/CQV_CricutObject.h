#pragma once
// The cartridge design model of version-1 project files: rows of cartridge shapes and
// characters, each an outline of points in its own em units placed on a small mat in a
// pixel space of 56 pixels per inch. The objects live only while such a file is read;
// each turns itself into an ordinary document shape. The editor operations (moving,
// hit tests, drawing, stream storage) keep the model complete.

#include <cstdint>
#include <cstdio>
#include <vector>

#include "app/files/machine/CQV_CartridgeFont.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"

class CQV_MivoObject;
class CQV_XmlNodeHandle;
class CQV_XmlWriter;
class CQV_GfxContext;
class CQV_BitStream;
class CQV_BitReader;
class LivarotPath;
class Shape;
class CQV_CricutObjectSelectionBox;
class CQV_CricutObjectLivarot;

// One outline point: where it is now (pixels) and where it was read (em units). Its
// kind describes the segment that leaves it.
struct POINT_TYPE {
    enum : uint64_t { LINE_POINT = 0, CURVE_POINT = 1, CURVE_CONTROL_POINT = 2 };
    float x = 0.0f, y = 0.0f;
    float emX = 0.0f, emY = 0.0f;
    uint64_t kind = LINE_POINT;
    uint64_t reserved = 0;

    POINT_TYPE() = default;
    POINT_TYPE(float px, float py, uint64_t k) : x(px), y(py), emX(px), emY(py), kind(k) {}
};

// One closed point sequence of an outline with its bounds in em units.
class CQV_CricutContour {
public:
    enum : uint64_t { CONTOUR_UNCLASSIFIED = 0, CONTOUR_EXTERIOR = 1, CONTOUR_INTERIOR = 2 };

    CQV_CricutContour() = default;
    ~CQV_CricutContour();
    CQV_CricutContour(const CQV_CricutContour&) = delete;
    CQV_CricutContour& operator=(const CQV_CricutContour&) = delete;

    // Takes the point and widens the bounds by its em position.
    void Add(POINT_TYPE* point);

    std::vector<POINT_TYPE*> m_Points;
    uint64_t m_Kind = CONTOUR_UNCLASSIFIED;
    float m_XMin = 99999.0f, m_XMax = 0.0f, m_YMin = 99999.0f, m_YMax = 0.0f;
};

// Even-odd test of a point against a polygon of float points.
bool CQV_CricutPointInPolygon(const std::vector<POINT_TYPE*>& polygon, double x, double y, double dx = 0,
                              double dy = 0);

class CQV_CricutObject {
public:
    enum : uint32_t { STYLE_NORMAL = 0, STYLE_SHADOW = 1, STYLE_BLACKOUT = 2, STYLE_SHADOW_BLACKOUT = 3, STYLE_MIXED = 4 };
    enum : uint32_t { KIND_PLAIN = 0, KIND_GROUP = 1, KIND_SHAPE = 2, KIND_SHAPE_SVG = 3, KIND_GLYPH = 4,
                      KIND_SELECTION_BOX = 5, KIND_LIVAROT = 6 };

    CQV_CricutObject();
    CQV_CricutObject(const CQV_CricutObject&) = delete;
    CQV_CricutObject& operator=(const CQV_CricutObject&) = delete;
    virtual ~CQV_CricutObject();

    // ---- the family's settings, shared by every object
    // Pixels per inch of the drawing, and the size of a new shape in inches.
    inline static double s_DrawScale = 56.0;
    inline static float s_DefaultSize = 1.0f;
    static double GetPixelsPerInch();
    static void SetPixelsPerInch(double ppi);
    static float GetDefaultSize();
    // Above 0.1 and up to 12 inches; false otherwise.
    static bool SetDefaultSize(float size);
    static void SetMatLimits(double xMin, double xMax, double yMin, double yMax);
    static void GetMatLimits(double& xMin, double& xMax, double& yMin, double& yMax);
    static void SetClampToMat(bool clamp);
    static void SetViewOffset(int64_t x, int64_t y);
    static uint64_t GetChangeCount(bool reset);
    static void ResetChangeCount();
    static void NoteChange();
    // Machine steps of a pixel position on the mat.
    static int64_t ToMachineX(double px);
    // A pixel coordinate as a whole number, safe for any double.
    static int64_t ToPixel(double v);
    static int64_t ToMachineY(double py);

    // ---- virtual operations
    virtual void ClearContours();
    virtual CQV_CricutObject* Clone(bool deep);
    virtual void CopyOutlineFrom(const CQV_CricutObject& other);
    virtual void CopyAttributesFrom(const CQV_CricutObject& other);
    virtual void EmptyHook() {}
    virtual void ConvertToDocument(CQV_MivoObject* target, uint64_t tag);
    virtual void GetPosition(double& x, double& y) const;
    virtual void MoveTo(double x, double y);
    virtual double GetX() const { return m_X; }
    virtual double GetY() const { return m_Y; }
    virtual void MoveLeft(double d) { SetX(m_X - d); }
    virtual void MoveRight(double d) { SetX(m_X + d); }
    virtual void MoveUp(double d) { SetY(m_Y - d); }
    virtual void MoveDown(double d) { SetY(m_Y + d); }
    virtual double GetWidth() const { return m_Width; }
    virtual bool SetWidth(double w);
    virtual double GetHeight() const { return m_Height; }
    virtual bool SetHeight(double h);
    virtual void GetSize(double& w, double& h) const;
    virtual void SetSize(double w, double h);
    virtual void GrowWidth(double d);
    virtual void GrowHeight(double d);
    virtual void GetPixelRect(int64_t& left, int64_t& top, int64_t& right, int64_t& bottom) const;
    virtual void GetAbsolutePixelRect(int64_t& left, int64_t& top, int64_t& right, int64_t& bottom) const;
    virtual void GetOutlineBounds(double& xMin, double& yMin, double& xMax, double& yMax) const;
    virtual void ExtendPixelBounds(double& xMin, double& yMin, double& xMax, double& yMax) const;
    virtual CQV_CricutObject* HitTest(double x, double y);
    virtual bool ContainsPixel(double x, double y);
    virtual void SetAngle(double a);
    virtual void SetSkew(double s);
    virtual void SetFlip(bool f);
    virtual void SetWeld(bool w);
    virtual uint32_t GetStyle();
    virtual void SetStyle(uint32_t s);
    virtual double GetShadowSize() const { return m_ShadowSize; }
    virtual void SetShadowSize(double v);
    virtual void SetAuxValue(double v) { m_AuxValue = v; }
    virtual bool ReadXml(const CQV_XmlNodeHandle& element);
    virtual bool WriteXml(CQV_XmlWriter& writer);
    virtual void Update();
    virtual void TransformOutline(double pivotX, double pivotY);
    virtual void SetParent(CQV_CricutObject* parent);
    virtual void OnMoved() { Update(); }
    virtual void OnRotated() { Update(); }
    virtual void OnResized() { Update(); }
    virtual void ResetScale();
    virtual void ResetEmScale() { m_EmScale = 1.0; }
    virtual void Dump(FILE*) {}
    virtual void CheckCuttingArea(std::vector<CQV_CricutObject*>& list, double xMin, double xMax, double yMin,
                                  double yMax);
    virtual void ReadCommonAttributes(const CQV_XmlNodeHandle& element);
    virtual void WriteCommonAttributes(CQV_XmlWriter& writer);
    virtual void ClassifyContours(bool useShadow);
    virtual void ForEachContour(void* context);
    virtual void OnContour(CQV_CricutContour*, void*) {}
    virtual void OnFlipChanged(bool) {}
    virtual bool ContainsPoint(double x, double y);
    virtual void ExtendBounds(double x, double y);
    virtual bool IsShape() const { return false; }

    // ---- non-virtual operations
    void SetX(double x);
    void SetY(double y);
    void SetSkewIndependent(uint32_t flag);
    void SetKeepAspectRatio(bool on);
    void CopyContours(const CQV_CricutObject& other);
    // Every contour and point of the other object's outline, added to this one's.
    void CopyOutline(const CQV_CricutObject& other);
    // The style and the shadow or blackout outline it needs (a mixed style is
    // kept), then the outline placed again.
    void SetShadowStyle(uint32_t style);
    // The shadow's contours for the shadow styles (when there is a shadow), else the own.
    const std::vector<CQV_CricutContour*>& GetDisplayContours() const;
    int64_t GetPointCount() const;
    void SetName(const CQV_String& name) { m_Name = name; }
    void SetLibrary(const CQV_String& library) { m_Library = library; }
    // Whether a contour of this kind is left out for the object's style.
    bool SkipsContour(const CQV_CricutContour& contour) const;

    // Building an outline point by point.
    void AddPoint(uint64_t kind, float x, float y);
    void BeginContour(float x, float y);
    void LineTo(float x, float y);
    void CurveTo(float c1x, float c1y, float c2x, float c2y, float ex, float ey);
    void CloseContour();
    void ResetBuildingState();

    // Reading and writing the outline ("outlines", "path", "pt").
    void ReadOutlines(const CQV_XmlNodeHandle& element);
    void ReadPath(const CQV_XmlNodeHandle& element);
    void ReadPoint(const CQV_XmlNodeHandle& element);
    void WriteOutlines(CQV_XmlWriter& writer);

    // Stream storage of the outline.
    void WriteBinary(CQV_BitStream& stream) const;
    bool ReadBinary(CQV_BitReader& stream);

    // Drawing on a graphics context, shifted by half a pixel.
    static void DrawLine(const POINT_TYPE& point, CQV_GfxContext& context, double dx, double dy);
    static void DrawCurve(const POINT_TYPE& p0, const POINT_TYPE& c1, const POINT_TYPE& c2, const POINT_TYPE& p3,
                          CQV_GfxContext& context, double dx, double dy);
    static double Distance(const POINT_TYPE& a, const POINT_TYPE& b);
    static double DistanceToSegment(const POINT_TYPE& p, const POINT_TYPE& a, const POINT_TYPE& b);

    // The sums of the ancestors' positions (inches).
    void GetAncestorOffset(double& x, double& y) const;
    void BuildShadow();

    // ---- members
    CQV_CricutObjectSelectionBox* m_pSelectionBox = nullptr;
    double m_EmScale = 1.0;
    std::vector<CQV_CricutContour*> m_Contours;
    POINT_TYPE* m_pLastPoint = nullptr;
    CQV_CricutContour* m_pCurrentContour = nullptr;
    float m_XMax = 0.0f, m_XMin = 9999.0f, m_YMax = 0.0f, m_YMin = 9999.0f;
    uint64_t m_Reserved = 0;
    float m_CurrentX = 0.0f, m_CurrentY = 0.0f;
    float m_StartX = 0.0f, m_StartY = 0.0f;
    bool m_StartPending = false;
    uint32_t m_Style = STYLE_NORMAL;
    uint64_t m_Tag = 0;
    uint32_t m_Kind = KIND_PLAIN;
    double m_X = 0.0, m_Y = 0.0;
    double m_Width = 1.0, m_Height = 1.0;
    double m_AspectWidth = 1.0, m_AspectHeight = 1.0;
    double m_Slant = 0.0;
    double m_Angle = 0.0, m_Skew = 0.0;
    double m_AuxValue = 0.0;
    uint32_t m_SkewIndependent = 0;
    double m_ReferenceWidth = 1.0, m_ReferenceHeight = 1.0;
    bool m_KeepAspectRatio = false;
    double m_EmWidth = 0.0, m_EmHeight = 0.0;
    CQV_String m_Name, m_Library;
    bool m_Flip = false, m_Weld = false, m_OutOfArea = false;
    CQV_CricutObject* m_pParent = nullptr;
    double m_HullXMin = 0.0, m_HullXMax = 0.0, m_HullYMin = 0.0, m_HullYMax = 0.0;
    CQV_CricutObjectLivarot* m_pShadow = nullptr;
    double m_ShadowSize = 3.0;

protected:
    // Turns every displayed point about the parent's centre by the parent's angle and skew.
    void ApplyParentRotation(std::vector<CQV_CricutContour*>& contours);
    // Mirrors the em x of the own and the shadow's points about the given width.
    void MirrorPoints(double width);
};

// The square frame and eight handles around a group, glyph or shape.
class CQV_CricutObjectSelectionBox : public CQV_CricutObject {
public:
    CQV_CricutObjectSelectionBox();
    ~CQV_CricutObjectSelectionBox() override;

    void GetOutlineBounds(double& xMin, double& yMin, double& xMax, double& yMax) const override;
    CQV_CricutObject* HitTest(double x, double y) override;
    void Update() override;
    void ResetEmScale() override;

    void BuildFrame(double w, double h);
    void GetHalfSize(double& dx, double& dy) const;
    void GetTopLeft(double& x, double& y) const { HandlePosition(m_pTopLeft, x, y); }
    void GetTopMiddle(double& x, double& y) const { HandlePosition(m_pTopMiddle, x, y); }
    void GetTopRight(double& x, double& y) const { HandlePosition(m_pTopRight, x, y); }
    void GetRightMiddle(double& x, double& y) const { HandlePosition(m_pRightMiddle, x, y); }
    void GetBottomRight(double& x, double& y) const { HandlePosition(m_pBottomRight, x, y); }
    void GetBottomMiddle(double& x, double& y) const { HandlePosition(m_pBottomMiddle, x, y); }
    void GetBottomLeft(double& x, double& y) const { HandlePosition(m_pBottomLeft, x, y); }
    void GetLeftMiddle(double& x, double& y) const { HandlePosition(m_pLeftMiddle, x, y); }

    std::vector<POINT_TYPE*> m_Handles;
    POINT_TYPE* m_pTopLeft = nullptr;
    POINT_TYPE* m_pTopMiddle = nullptr;
    POINT_TYPE* m_pTopRight = nullptr;
    POINT_TYPE* m_pRightMiddle = nullptr;
    POINT_TYPE* m_pBottomRight = nullptr;
    POINT_TYPE* m_pBottomMiddle = nullptr;
    POINT_TYPE* m_pBottomLeft = nullptr;
    POINT_TYPE* m_pLeftMiddle = nullptr;

private:
    void HandlePosition(const POINT_TYPE* handle, double& x, double& y) const;
    void ClearHandles();
};

// An outline cleaned and grown by the path engine; the shadow of a cartridge object.
class CQV_CricutObjectLivarot : public CQV_CricutObject {
public:
    CQV_CricutObjectLivarot();
    ~CQV_CricutObjectLivarot() override;

    bool BuildFrom(const CQV_CricutObject& source, uint32_t mode);
    Shape* BuildShape(const CQV_CricutObject& source);
    void SetFromPath(const LivarotPath& path);
    bool SetFromShape(Shape* shape);
    Shape* Offset(double width);
    Shape* OffsetOnce(LivarotPath& path, double width);
    void AddContourEm(const CQV_CricutContour& contour);
    void AddContourPlaced(const CQV_CricutContour& contour);

    LivarotPath* m_pPath = nullptr;
    Shape* m_pShape = nullptr;
    double m_PlacementX = 0.0, m_PlacementY = 0.0;
    uint32_t m_Mode = 1;

private:
    void AddContour(const CQV_CricutContour& contour, bool placed);
};

// One row: its children stand side by side from left to right.
class CQV_CricutObjectGroup : public CQV_CricutObject {
public:
    CQV_CricutObjectGroup();
    ~CQV_CricutObjectGroup() override;

    void ClearContours() override { ClearChildren(); }
    CQV_CricutObject* Clone(bool deep) override;
    void ConvertToDocument(CQV_MivoObject* target, uint64_t tag) override;
    double GetWidth() const override;
    bool SetWidth(double w) override;
    double GetHeight() const override { return m_Height; }
    bool SetHeight(double h) override;
    void GrowWidth(double d) override;
    void GrowHeight(double d) override;
    void ExtendPixelBounds(double& xMin, double& yMin, double& xMax, double& yMax) const override;
    CQV_CricutObject* HitTest(double x, double y) override;
    bool ContainsPixel(double x, double y) override;
    void SetAngle(double a) override;
    void SetSkew(double s) override;
    void SetFlip(bool f) override;
    void SetWeld(bool w) override;
    uint32_t GetStyle() override;
    void SetStyle(uint32_t s) override;
    double GetShadowSize() const override { return m_ShadowSize; }
    void SetShadowSize(double v) override;
    bool ReadXml(const CQV_XmlNodeHandle& element) override;
    bool WriteXml(CQV_XmlWriter& writer) override;
    void OnResized() override;
    void ResetScale() override;
    void Dump(FILE* file) override;
    void CheckCuttingArea(std::vector<CQV_CricutObject*>& list, double xMin, double xMax, double yMin,
                          double yMax) override;

    void AddChild(CQV_CricutObject* child);
    bool RemoveChild(CQV_CricutObject* child);
    void RemoveLastChild();
    CQV_CricutObject* GetChild(int64_t index) const;
    void ClearChildren();
    void UpdateSelectionBox();
    static void CollectWelded(const std::vector<CQV_CricutObject*>& objects, std::vector<CQV_CricutObject*>& out);

    std::vector<CQV_CricutObject*> m_Children;

private:
    void UpdateChildren();
};

// One character of a cartridge font, in a 1024-unit em box.
class CQV_CricutObjectGlyph : public CQV_CricutObject {
public:
    CQV_CricutObjectGlyph();
    ~CQV_CricutObjectGlyph() override;

    CQV_CricutObject* Clone(bool deep) override;
    bool ReadXml(const CQV_XmlNodeHandle& element) override;
    bool WriteXml(CQV_XmlWriter& writer) override;
    void Update() override;
    void ResetEmScale() override;
    void Dump(FILE* file) override;
    void OnFlipChanged(bool f) override;

    void SetFont(const CQV_CartridgeFont& font);
    // The outline callbacks of a font decomposer.
    void OnMove(float x, float y);
    void OnLine(float x, float y) { LineTo(x, y); }
    void OnCubic(float c1x, float c1y, float c2x, float c2y, float ex, float ey) { CurveTo(c1x, c1y, c2x, c2y, ex, ey); }
    void OnClose() { CloseContour(); }
    // Takes the outline already built through the callbacks and places it under the ascent.
    void BuildFromFont(uint16_t code, const CQV_CartridgeFont& font);

    CQV_CartridgeFont m_Font;
    double m_Ascent = 0.0, m_Descent = 0.0, m_Leading = 0.0;
    double m_LeftSideBearing = 0.0, m_RightSideBearing = 0.0, m_AdvanceWidth = 0.0;
    uint16_t m_Code = 0;
};

// A named shape of a cartridge library; no outline of its own.
class CQV_CricutObjectShape : public CQV_CricutObject {
public:
    CQV_CricutObjectShape();
    ~CQV_CricutObjectShape() override;

    void ClearContours() override {}
    bool ReadXml(const CQV_XmlNodeHandle& element) override;
    bool WriteXml(CQV_XmlWriter& writer) override;
    bool IsShape() const override { return true; }

    CQV_Path m_SourcePath;
};

// The cartridge shape that carries its outline inline ("shape_svg", and "shape" too).
class CQV_CricutObjectShapeSvg : public CQV_CricutObjectShape {
public:
    CQV_CricutObjectShapeSvg();
    ~CQV_CricutObjectShapeSvg() override;

    // The outline operations under this shape's names; the base slots lead to them.
    virtual void ClearOutlines() { CQV_CricutObject::ClearContours(); }
    virtual void UpdateOutline();
    virtual void ResetViewScale();
    void ClearContours() override { ClearOutlines(); }
    CQV_CricutObject* Clone(bool deep) override;
    bool ReadXml(const CQV_XmlNodeHandle& element) override;
    bool WriteXml(CQV_XmlWriter& writer) override;
    void Update() override { UpdateOutline(); }
    void ResetEmScale() override { ResetViewScale(); }
    void OnFlipChanged(bool f) override;
    bool IsShape() const override { return true; }

    double m_fDesignSize = 72.0;
};
