#pragma once
// The base of everything that stands in a document page: geometry, transforms,
// appearance, tree links, a process-wide unique id and the user flags.

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "app/document/CQV_MivoPathList.h"
#include "toolkit/core/CQV_Point.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/core/CQV_Color.h"

class CQV_MivoOverlapOutline;
class CQV_MivoPen;
class CQV_MivoStroke;
class CQV_MivoGradient;
class CQV_MivoPatternFill;
class CQV_MivoRhinestoneSettings;
class CQV_MivoLineFillSettings;
struct QV_LATTICE_SETTINGS;
struct QV_PIERCE_SETTINGS;
class CQV_MivoObjectPattern;
class CQV_MivoCutMaterialPreset;
class CQV_MivoPage;
class CQV_MivoSelection;
class CQV_MivoGfxContext;
class CQV_BitReader;
class CQV_BitStream;
struct CUT_JOB;

// Type codes of m_Type.
enum : int32_t {
    kMivoTypeBase = 0,
    kMivoTypeGroup = 1,
    kMivoTypeShape = 2,
    kMivoTypeGlyph = 5,
    kMivoTypeHiliteBox = 6,
    kMivoTypeText = 8,
    kMivoTypePath = 10,
    kMivoTypeRhinestone = 11,
    kMivoTypeImage = 13,
    kMivoTypeFolder = 16,
    kMivoTypeGroupPath = 17,
    kMivoTypeRoot = 18,
    kMivoTypePierce = 20,
    kMivoTypeDash = 21,
    kMivoTypeCanvas = 22,
    kMivoTypeNestPart = 9000,
};

// Transform flags.
enum : int {
    kMivoXfKeepGeometry = 1,
    kMivoXfCommit = 2,
    kMivoXfStore = 4,
    kMivoXfPerspectiveCommit = 0x10,
    kMivoXfNoParentBounds = 0x20,
};

// Adds an object to a selection; the selection code installs it. The page-level
// walks only count and return objects while it is unset.
using Mivo_SelectionAddFn = void (*)(CQV_MivoSelection* selection, class CQV_MivoObject* object, bool add);
extern Mivo_SelectionAddFn g_MivoSelectionAdd;

// Builds the offset outline of an object (join 0 straight, 1 rounded, 2 pointed with
// the miter limit, -1 the operation's default); the geometry code installs it. While
// it is unset no shadow outline is built.
using Mivo_OffsetObjectFn = class CQV_MivoObject* (*)(class CQV_MivoObject* source, double distance, int join,
                                                       double miter);
extern Mivo_OffsetObjectFn g_MivoOffsetObject;

// A matrix that most objects leave at the identity: it has no storage until it is
// first written, which keeps every object (a text holds one per character) small.
// Reading through Get() never makes it; writing through double* or [] does.
class CQV_MivoSpareMatrix {
public:
    CQV_MivoSpareMatrix() = default;
    ~CQV_MivoSpareMatrix() { delete[] m_pValues; }
    CQV_MivoSpareMatrix(const CQV_MivoSpareMatrix&) = delete;
    CQV_MivoSpareMatrix& operator=(const CQV_MivoSpareMatrix&) = delete;

    const double* Get() const { return m_pValues ? m_pValues : kIdentity; }
    operator const double*() const { return Get(); }
    operator double*() { return Values(); }
    double& operator[](int i) { return Values()[i]; }
    double operator[](int i) const { return Get()[i]; }
    // Back to the identity, storage released.
    void Reset()
    {
        delete[] m_pValues;
        m_pValues = nullptr;
    }
    bool IsMade() const { return m_pValues != nullptr; }

private:
    double* Values()
    {
        if (!m_pValues)
            m_pValues = new double[9]{1, 0, 0, 0, 1, 0, 0, 0, 1};
        return m_pValues;
    }
    static constexpr double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double* m_pValues = nullptr;
};

namespace svgtk {
class CQV_SvgDocument;
class CQV_SvgObj;
} // namespace svgtk

// What an object's SVG export is asked for.
struct QV_SVG_EXPORT_REQUEST {
    uint64_t flags = 0;            // non-zero: welded objects are left out
    void* pWriterState = nullptr;  // the SVG writer's state for the export under way
};

// The SVG writing model lives above the document: the SVG writer installs the
// operations that make, gather and place its elements. Unset, nothing is written.
struct QV_SVG_EXPORT_HOOKS {
    // Appends the elements of one object's own geometry.
    void (*makeElements)(class CQV_MivoObject* object, std::vector<svgtk::CQV_SvgObj*>& elements,
                         const QV_SVG_EXPORT_REQUEST* request);
    // A new group element holding the elements (which it then owns).
    svgtk::CQV_SvgObj* (*makeGroup)(class CQV_MivoObject* owner, std::vector<svgtk::CQV_SvgObj*>& elements,
                                     const QV_SVG_EXPORT_REQUEST* request);
    // Adds the element to the parent, or writes it when there is none; false when writing failed.
    bool (*emitElement)(svgtk::CQV_SvgDocument& writer, svgtk::CQV_SvgObj* parent, svgtk::CQV_SvgObj* element);
};
extern const QV_SVG_EXPORT_HOOKS* g_MivoSvgExportHooks;

class CQV_MivoObject {
public:
    int32_t m_State = 0;
    int32_t m_Type = kMivoTypeBase;
    int32_t m_SubKind = 0;
    int32_t m_Style = 0;
    std::vector<uint32_t> m_Ids;
    int32_t m_ShadowType = 1;
    double m_ShadowMiter = 1.0;
    int32_t m_FillType = 1;
    int32_t m_StrokeType = 1;
    int32_t m_CutDrawType = 0;
    CQV_Color m_FillColor;
    CQV_Color m_StrokeColor;
    double m_FillAlpha = 1.0;
    double m_StrokeAlpha = 1.0;
    CQV_MivoPen* m_pPen = nullptr;
    double m_StrokeWidth = 1.0;
    int32_t m_StrokeCap = 0;
    int32_t m_StrokeJoin = 0;
    double m_StrokeMiter = 10.0;
    CQV_String m_Name;
    CQV_String m_Library;
    CQV_MivoPathList m_PathList;
    CQV_Rect<double> m_Bounds;      // tight: left, top, right, bottom
    CQV_Rect<double> m_NodeBounds;  // min x, min y, max x, max y over every node
    CQV_Point<double> m_RotationCenter;  // inches
    double m_Transform[9];
    CQV_MivoSpareMatrix m_PreTransform;
    CQV_MivoSpareMatrix m_PreTransform2;
    CQV_MivoSpareMatrix m_LayoutTransform;
    CQV_MivoSpareMatrix m_PostTransform;
    CQV_MivoSpareMatrix m_SavedTransform;
    double m_ShapeScaleX = 1.0;
    double m_ShapeScaleY = 1.0;
    double m_ShapeScaleUnitsX = 1.0;
    double m_ShapeScaleUnitsY = 1.0;
    int32_t m_RotateType = 0;
    bool m_KeepAspectRatio = false;
    int32_t m_UserValue = 0;
    double m_UnitScale = 1.0;
    int64_t m_Tool = 0;
    bool m_Selected = false;
    bool m_Visible = true;
    bool m_Locked = false;
    bool m_Weld = false;
    bool m_OutsideArea = false;
    bool m_Expanded = false;
    CQV_Color m_LayerColor;
    CQV_MivoGfxContext* m_pThumbnail = nullptr;  // owned: the cached layer thumbnail
    CQV_MivoPage* m_pPage = nullptr;
    int64_t m_OrderNumber = 0;
    int64_t m_LayerRow = -1; // its row in the layers list at the list's last rebuild
    bool m_Dirty = true;
    int32_t m_Clip = 0;
    bool m_PermGroup = false;
    CQV_MivoStroke* m_pLineStyle = nullptr;  // not owned: an entry of the dash style list
    CQV_MivoRhinestoneSettings* m_pRhinestoneSettings = nullptr;
    QV_LATTICE_SETTINGS* m_pLatticeSettings = nullptr;
    CQV_MivoLineFillSettings* m_pLineFillSettings = nullptr;
    QV_PIERCE_SETTINGS* m_pPierceSettings = nullptr;
    CQV_MivoObject* m_pPatternFill = nullptr;
    CQV_MivoGradient* m_pGradient = nullptr;
    CQV_MivoObject* m_pParent = nullptr;
    CQV_MivoObject* m_pShadowOutline = nullptr;
    CQV_MivoObject* m_pTextPath = nullptr;
    CQV_MivoObject* m_pDash = nullptr;
    CQV_MivoObject* m_pRhinestone = nullptr;
    CQV_MivoObject* m_pLattice = nullptr;
    CQV_MivoObject* m_pLineFill = nullptr;
    CQV_MivoObject* m_pPierce = nullptr;
    CQV_MivoObject* m_pSelectionSource = nullptr;
    CQV_MivoObject* m_pTextPathObject = nullptr;
    double m_ShadowSize = 0.05;
    double m_AreaExtents[4] = {0, 0, 0, 0};  // min x, max x, min y, max y
    std::vector<CQV_MivoObject*> m_Children;
    uint64_t m_UniqueId = 0;
    // The page index that lists this object, and the id it is listed under.
    class CQV_MivoIdIndex* m_pIdIndex = nullptr;
    uint64_t m_IdIndexKey = 0;
    double m_GroupScratch[4] = {0, 0, 0, 0};
    CQV_MivoObject* m_pLayoutPartner = nullptr;
    CQV_MivoObject* m_pLayoutPartnerAlt = nullptr;
    CQV_MivoObject* m_pLayoutReplacement = nullptr;
    std::map<const CUT_JOB*, CQV_MivoObject*> m_JobSubstitutes;
    CQV_MivoCutMaterialPreset* m_pMaterialPreset = nullptr;
    // Set by a full recompute from the children, kept by appends that only grow the
    // rectangles: while set (and the children are as recorded), an appended child is
    // united in instead of walking every child again.
    bool m_bChildBoundsCurrent = false;
    bool m_bChildBoundsPlain = false;  // no NaN among the children's rectangles
    size_t m_ChildBoundsCount = 0;
    const CQV_MivoObject* m_pChildBoundsLast = nullptr;
    bool m_bBoundsDeferred = false;  // waiting in a Mivo_BoundsBatch to be measured

    CQV_MivoObject();
    // With an id reserved earlier, for an object made later on behalf of another.
    explicit CQV_MivoObject(uint64_t uniqueId);
    CQV_MivoObject(const CQV_MivoObject&) = delete;
    CQV_MivoObject& operator=(const CQV_MivoObject&) = delete;

    // ---- destruction
    virtual ~CQV_MivoObject();

    // ---- forwarding to children
    virtual void RemapChildren(void* table, void* arg);

    // ---- z identifiers
    virtual bool HasIds() const;
    virtual void AddId(uint32_t id, bool unique);
    virtual void RemoveId(uint32_t id);
    virtual void CollectIds(std::vector<uint32_t>& out, bool recursive) const;
    virtual void PropagateId(uint32_t id, bool recursive);

    // ---- counting and collecting
    virtual int64_t CountSubPaths(bool recursive);
    virtual int64_t CountPoints(bool recursive);
    virtual int64_t CountAnchors(bool recursive);
    virtual void CollectDrawable(std::vector<CQV_MivoObject*>& out);
    virtual void CollectPrintable(std::vector<CQV_MivoObject*>& out);
    virtual void CollectStroked(std::vector<CQV_MivoObject*>& out);
    virtual void CollectFilled(std::vector<CQV_MivoObject*>& out);
    virtual void CollectVisibleImages(std::vector<CQV_MivoObject*>& out);

    // ---- material preset
    virtual bool GetMaterialPreset(CQV_MivoCutMaterialPreset& out) const;
    virtual CQV_MivoCutMaterialPreset* GetMaterialPresetPointer() const { return m_pMaterialPreset; }
    virtual bool SetMaterialPreset(const CQV_MivoCutMaterialPreset* preset);

    // ---- other
    virtual void SetUserValue(int32_t value) { m_UserValue = value; }
    virtual CQV_MivoObject* CopyAsShape(int flags);
    virtual int HideSpecialLayers();

    // ---- stacking order
    virtual void BringToFront();
    virtual void BringForward();
    virtual void SendBackward();
    virtual void SendToBack();

    // ---- clearing and invalidation
    virtual void ClearGeometry();
    virtual void ClearAll();
    virtual void Invalidate();

    // ---- kind queries
    virtual bool IsGroup() const { return false; }
    virtual bool IsOrdinaryKind() const;
    virtual bool HasGeometry();
    virtual bool IsPrintable();
    virtual bool HasStroke();
    virtual bool HasFill();
    virtual bool AcceptsAreaHit(int hitDetail);

    // ---- path clean-up
    virtual int64_t ReverseAllPaths();
    virtual int64_t CloseAllPaths();

    // ---- copying
    virtual CQV_MivoObject* CreateLike(bool withTransform);
    virtual CQV_MivoObject* Clone(int flags, int attrFlags);
    virtual CQV_MivoObject* NewInstance() const;
    virtual void ClearAllIf(bool really);
    virtual void CopySpecificsFrom(const CQV_MivoObject* source, int flags);

    // ---- appearance. Getters answer 0 (one value), 1 (nothing to ask: an empty
    // group) or 2 (the children differ); the base always answers 0.
    virtual int GetFillColor(CQV_Color& out) const;
    virtual void SetFillColor(const CQV_Color& colour);
    virtual int GetFillType(int32_t& out) const;
    virtual void SetFillType(int32_t type);
    virtual int GetStrokeColor(CQV_Color& out) const;
    virtual void SetStrokeColor(const CQV_Color& colour);
    virtual int GetStrokeType(int32_t& out) const;
    virtual void SetStrokeType(int32_t type);
    virtual int GetGradient(CQV_MivoGradient*& out) const;
    virtual bool SetGradient(const CQV_MivoGradient* gradient, const CQV_Rect<double>* rect);
    virtual void SetGradientPoints(double x1, double y1, double x2, double y2);
    virtual int GetPen(CQV_MivoPen*& out) const;
    virtual void SetPen(const CQV_MivoPen* pen);
    virtual int GetStrokeWidth(double& out) const;
    virtual bool SetStrokeWidth(double width);
    virtual int GetFillAlpha(double& out) const;
    virtual bool SetFillAlpha(double alpha);
    virtual int GetStrokeAlpha(double& out) const;
    virtual bool SetStrokeAlpha(double alpha);
    virtual int GetStrokeCap(int32_t& out) const;
    virtual void SetStrokeCap(int32_t cap);
    virtual int GetStrokeJoin(int32_t& out) const;
    virtual void SetStrokeJoin(int32_t join);
    virtual int GetStrokeMiter(double& out) const;
    virtual bool SetStrokeMiter(double limit);
    virtual int GetCutDrawType(int32_t& out) const;
    virtual void SetCutDrawType(int32_t type);
    virtual void FlipHorizontal(bool aboutAxis, double axis);
    virtual void FlipVertical(bool aboutAxis, double axis);
    // Every node of this object and its descendants becomes (x - left, y - top); with
    // flip, y is mirrored within the extent as bottom - (y - top).
    void OffsetAndFlip(bool flip, double left, double right, double top, double bottom);
    virtual int BakeStyle();
    virtual void SetStyle(int32_t style, bool rebuild);
    virtual int GetStyle(int32_t& out) const;
    virtual bool SetShadowSize(double size);
    virtual int GetShadowSize(double& out) const;
    // Asks the processor for the fields the side bar's appearance queries read, ahead of
    // reading them: they lie in a dozen cache lines, and a walk over a large selection
    // otherwise waits on memory for each in turn.
    void PrefetchAppearance() const;
    virtual int GetShadowMiter(double& out) const;
    virtual bool SetShadowMiter(double limit);
    virtual int GetShadowType(int32_t& out) const;
    virtual void SetShadowType(int32_t type, bool rebuild);
    virtual void SetParent(CQV_MivoObject* parent) { m_pParent = parent; }
    virtual void GetPositionInParent(double* x, double* y) const;
    // Passed by Clone with the attribute flags: the target is a fresh copy whose paths
    // already sit where its transform puts them, so a plain style need not map them again.
    static constexpr int kMivoAttrFreshCopy = 0x10000;
    // Passed by a page's copy whose caller maps every copied path from its saved
    // positions afterwards (CQV_MivoPage::CopyLayersFrom): a plain shape's copy is not
    // mapped here too, and the copies' nodes are made in shared blocks.
    static constexpr int kMivoAttrMappedLater = 0x20000;
    virtual void CopyAttributesTo(CQV_MivoObject* target, int attrFlags) const;
    virtual void ApplyAppearanceTo(CQV_MivoObject* target) const;
    virtual void CopyToolAndPresetTo(CQV_MivoObject* target) const;
    virtual void UpdateShadow();
    // The outline or the enclosed marks of the current style; false for a style without them.
    bool RebuildStyleOutline();
    // The shadow outline of the path as it is drawn now, not yet owned; null without one.
    CQV_MivoObject* MakeShadowOutline();
    virtual void MarkEnclosedPaths(bool useOutline);
    virtual void WriteBinaryAppearance(CQV_BitStream& stream) const;
    virtual void ReadBinaryAppearance(CQV_BitReader& reader);
    virtual double GetShadowDistance() const { return m_ShadowSize * 96.0; }
    // Line style: a dash record of the process-wide list, never owned here.
    virtual CQV_MivoStroke* GetLineStyle() const { return m_pLineStyle; }
    virtual void SetLineStyle(CQV_MivoStroke* style, bool buildDash);
    bool HasLineStyle() const;
    bool IsTextPathGuide() const { return m_pTextPath != nullptr; }
    // A record replaces the pattern companion by a new one built from a copy of it;
    // null removes the companion. Always true.
    virtual bool SetPatternFill(const CQV_MivoPatternFill* record, bool build);
    CQV_MivoObjectPattern* GetPatternFill() const;
    // The record of the pattern companion: 0 with the record, 1 (and null) without one.
    virtual int GetPatternFillState(const CQV_MivoPatternFill** out) const;

    // ---- effects: settings from which a companion is built that stands in for the
    // object when it is drawn and cut. Rhinestones exclude the other effects, and at
    // most one of rhinestones, lattice, line fill and pierce is attached at a time.
    // A guide of a text on a path ignores every effect.
    virtual bool CollectDashes(std::vector<CQV_MivoObject*>* out);
    virtual CQV_MivoObject* TakeDash(bool detach);
    virtual bool HasRhinestoneCompanion() const;
    virtual bool SetRhinestone(const CQV_MivoRhinestoneSettings* settings, bool build);
    virtual const CQV_MivoRhinestoneSettings* GetRhinestone() const { return m_pRhinestoneSettings; }
    virtual void UpdateRhinestone();
    virtual bool SetLattice(const QV_LATTICE_SETTINGS* settings, bool build);
    virtual const QV_LATTICE_SETTINGS* GetLattice() const { return m_pLatticeSettings; }
    virtual void UpdateLattice();
    virtual bool SetLineFill(const CQV_MivoLineFillSettings* settings, bool build);
    virtual const CQV_MivoLineFillSettings* GetLineFill() const { return m_pLineFillSettings; }
    virtual void UpdateLineFill();
    virtual bool SetPierce(const QV_PIERCE_SETTINGS* settings, bool build);
    virtual const QV_PIERCE_SETTINGS* GetPierce() const { return m_pPierceSettings; }
    virtual void UpdatePierce();
    virtual void UpdateEffects();
    // Mask bits: 1 rhinestones, 2 lattice, 4 line fill, 8 pierce.
    virtual void ClearEffects(uint32_t mask);
    virtual bool HasEffectCompanion() const;
    // The target takes this object's rhinestone and lattice settings, building both.
    virtual void CopyEffectSettingsTo(CQV_MivoObject* target) const;

    // ---- drawing
    virtual void DrawHook(CQV_MivoGfxContext&) {}
    virtual int Draw(CQV_MivoGfxContext& context, uint64_t flags, const CQV_Color* fill, const CQV_Color* stroke);
    virtual void DrawFitted(CQV_MivoGfxContext& context, const CQV_Rect<long>& rect, uint64_t flags,
                            const CQV_Color* fill, const CQV_Color* stroke);
    virtual void DrawNode(CQV_MivoPoint* node, CQV_MivoGfxContext& context, uint32_t packed, uint64_t flags);
    // One node's mark as the tools show it over the scene: a square for an anchor, a
    // circle for a control node, small with flag 128; nothing for a null node.
    virtual void DrawNodeMark(CQV_MivoPoint* node, CQV_MivoGfxContext& context, uint32_t packed, uint64_t flags)
    {
        DrawNode(node, context, packed, flags);
    }
    virtual void StrokeSubPath(CQV_MivoGfxContext& context, CQV_MivoSubPath* subPath);
    virtual void DrawHandles(CQV_MivoGfxContext& context, CQV_MivoPoint* node);
    virtual void SetEmWidth(double value) { m_ShapeScaleUnitsX = value; }
    virtual void SetEmHeight(double value) { m_ShapeScaleUnitsY = value; }
    virtual void DrawInRect(CQV_MivoGfxContext& context, const CQV_Rect<long>& rect, int, int, uint64_t flags);

    // ---- output group
    virtual void DrawForPrint(CQV_MivoGfxContext&, uint64_t) {}
    virtual void CollectVisibleNonImages(std::vector<CQV_MivoObject*>& out, int flags);
    virtual void CollectVisible(std::vector<CQV_MivoObject*>& out);
    virtual void AdjustPreMatrix(const double* in, double* out) const;
    virtual void TranslateAndFlipGeometry(bool flip, double dx, double dy, double height);
    virtual void GetPlacedBounds(double* out) const;
    virtual void ComputePlacedBounds(double /*sx*/, double /*sy*/) {}
    virtual void OffsetPlacedBounds(double /*dx*/, double /*dy*/) {}
    virtual void AccumulatePlacedBounds(const double* /*matrix*/) {}

    // ---- position and size in inches, rotation by angle
    virtual void GetPosition(double* x, double* y) const;
    virtual bool SetPosition(double x, double y);
    virtual double GetX() const;
    virtual void SetX(double x);
    virtual void GetCenter(double* x, double* y) const;
    virtual double GetY() const;
    virtual void SetY(double y);
    virtual double GetWidth() const;
    virtual void SetWidth(double w);
    virtual double GetHeight() const;
    virtual void SetHeight(double h);
    virtual void GetSize(double* w, double* h) const;
    virtual bool SetSize(double w, double h);
    virtual int32_t GetRotateType() const { return m_RotateType; }
    virtual void SetRotateType(int32_t type) { m_RotateType = type; }
    virtual void RotateBy(double angle);
    virtual void RotateSkew(double a, double b);
    virtual bool GetKeepAspectRatio() const { return m_KeepAspectRatio; }
    virtual void SetKeepAspectRatio(bool keep) { m_KeepAspectRatio = keep; }
    // The same flag as the transform dialogs read and set it.
    bool GetKeepProportions() const { return GetKeepAspectRatio(); }
    void SetKeepProportions(bool keep) { SetKeepAspectRatio(keep); }

    // ---- path removal and area tests
    virtual void RemoveFlaggedPaths();
    virtual bool IsNearBounds(double x, double y, double tx, double ty);
    // The point (inches) within the bounds grown by the tolerance (units); very thin
    // objects also count within 1 unit of their line.
    bool HitTestBounds(double x, double y, double tolerance) { return IsNearBounds(x, y, tolerance, tolerance); }
    virtual CQV_MivoObject* FindNearBoundsDeep(double x, double y, double tx, double ty);
    virtual bool BoundsIntersect(const CQV_MivoObject* other) const;
    virtual bool BoundsContain(const CQV_MivoObject* other) const;
    virtual bool ContainsPathsOf(CQV_MivoObject* other);

    // ---- binary shape records: little-endian, coordinates stored with offsets derived
    // from two random words of the record, the caller's key and the sub-path position
    virtual void ReadBinaryGroup(CQV_BitReader& reader, uint32_t key);
    virtual void WriteBinary(CQV_BitStream& stream, uint32_t key);
    virtual void ReadBinary(CQV_BitReader& reader, uint32_t key);
    virtual void WriteBinaryGeometry(CQV_BitStream& stream, uint32_t key, uint32_t r1, uint32_t r2);
    virtual void ReadBinaryGeometry(CQV_BitReader& reader, uint32_t key, uint32_t r1, uint32_t r2);
    virtual void WriteBinaryTransform(CQV_BitStream& stream);
    virtual void ReadBinaryTransform(CQV_BitReader& reader);
    virtual void ResetUnitScale() { m_UnitScale = 1.0; }

    // ---- transform pipeline
    virtual void RefreshLayerGeometry(int flags);
    virtual void RefreshGeometry(int flags);
    virtual void ComposeTransform(const double* m, int flags);
    virtual void SetTransform(const double* m, int flags);
    virtual void Translate(int flags, double dx, double dy);
    virtual void Rotate(int flags, double a, double b);
    virtual void Scale(int flags, double sx, double sy);
    virtual void ApplyMatrix(const double* m, int flags);
    virtual void TranslateComposed(int flags, double dx, double dy);
    virtual void RotateComposedHook() {}
    virtual void ScaleComposed(int flags, double sx, double sy);
    virtual void ApplyMatrixComposed(const double* m, int flags);
    virtual void ApplyPerspective(const double* m, int flags);
    virtual void RefreshTransform(int flags);
    virtual int64_t CheckCuttingArea(std::vector<CQV_MivoObject*>& out, double left, double right, double top,
                                     double bottom);
    // The pre-matrix of the composed transform path; glyphs add their layout matrix.
    virtual void GetComposedPreMatrix(double* out) const;

    // ---- tree
    virtual void OnPathsChanged();
    virtual void OnGroupPathChanged();
    virtual bool ReplaceChild(CQV_MivoObject* oldChild, CQV_MivoObject* newChild);
    virtual bool AddChild(CQV_MivoObject* child);
    virtual bool InsertChild(CQV_MivoObject* child, int64_t index);
    // False for what this kind of object cannot hold: itself or an ancestor (a cycle),
    // the page root, anything but a glyph in a text, and any child under a leaf.
    bool CanHoldChild(const CQV_MivoObject* child) const;
    virtual bool RemoveFromParent();
    virtual bool RemoveChild(CQV_MivoObject* child, bool deleteIt, int64_t* outIndex);
    // RemoveChild for a child expected at `position` (as after inserting beside it): no
    // search of the children when it is there.
    bool RemoveChildNear(CQV_MivoObject* child, int64_t position, bool deleteIt);
    // RemoveChild for each listed child at once, in one pass over the children (the rest
    // keep their order); what is not a child is passed over. Each removed child is
    // treated as RemoveChild treats it.
    void RemoveChildren(const std::vector<CQV_MivoObject*>& children, bool deleteThem);
    virtual void RemoveAllChildren(bool deleteThem);
    virtual void RemoveEmptyContainers(bool deleteThem);
    virtual int64_t GetChildIndex(const CQV_MivoObject* child) const;
    virtual CQV_MivoObject* GetChild(int64_t index) const;
    virtual CQV_MivoObject* FindChildById(uint64_t id, int64_t* outIndex) const;
    virtual int64_t IndexOf(const CQV_MivoObject* child) const;

    // ---- hit test
    virtual bool HitTest(int flags, double x, double y);
    // False when the place (inches) lies too far from the object's points for HitTest
    // with these flags to hit it: a cheap test before the paths are looked at.
    bool MayBeHitAt(int flags, double x, double y);

    // ---- transform keeping
    virtual void SaveTransform();
    virtual void RestoreTransform(int flags);
    virtual void ApplyToChildrenGeometry();
    virtual void TransformPoints(int ignored, std::vector<std::vector<CQV_MivoPoint*>>& lists);
    virtual void ApplyAncestorTransforms(CQV_MivoObject* other, bool recursive);
    virtual void CommitTransformToChildren() {}
    virtual void PushTransformToChildren();
    virtual void ApplyParentTransform(const double* m);
    virtual void RefreshLayer();

    // ---- rotation centre
    virtual void SetRotationCenter(double x, double y) { m_RotationCenter = {x, y}; }
    virtual void GetRotationCenter(double* x, double* y) const;

    // ---- flags
    virtual bool IsSelected() const;
    // Writes the object's SVG elements into the parent element, or to the writer when
    // there is none; false when they could not be written.
    virtual bool ExportSvg(svgtk::CQV_SvgDocument& writer, svgtk::CQV_SvgObj* pParent,
                           const QV_SVG_EXPORT_REQUEST* pRequest);
    // Appends the object's own SVG elements (none in the base).
    virtual void MakeSvgElements(std::vector<svgtk::CQV_SvgObj*>& elements, const QV_SVG_EXPORT_REQUEST* pRequest);
    virtual void SetSelected(bool selected, bool recursive);
    virtual bool IsVisible() const { return m_Visible; }
    virtual bool SetVisible(bool visible);
    virtual void ToggleVisible();
    virtual bool SetLocked(bool locked);
    virtual void ToggleLocked();
    virtual void GetClip(int32_t* out) const;
    // The clip mode (0 none, 1 the last child clips, 2 it masks); a change counts as an edit.
    virtual void SetClipMode(int32_t clip);
    void SetClip(int32_t clip) { SetClipMode(clip); }
    virtual void GetWeld(bool* out) const;
    virtual bool SetWeld(bool weld);
    virtual void GetTool(int64_t* out) const;
    virtual void SetTool(int64_t tool);

    // ---- visible point counts
    virtual int64_t CountVisiblePoints();
    virtual int64_t CountVisibleAnchors();

    // ---- bounds and area tests
    virtual void BakeTransform(const double* m, int flags);
    virtual CQV_MivoObject* CreateGroupCopy() { return nullptr; }
    virtual bool GetBoundsInches(CQV_Rect<double>& out);
    virtual bool AccumulateBounds(CQV_Rect<double>& rect);
    virtual void RecomputeBounds();
    virtual void UpdateBounds();
    virtual void UpdateBoundsFromChildren();
    virtual void UpdateParentBoundsUpward();
    virtual void UpdateParentBounds();
    virtual void SetBoundsFromPaths(const CQV_MivoPathList* list);
    // Called after this object's rectangles were written directly: this object and
    // its ancestors take the full recompute on their next added child.
    void NoteBoundsChanged();
    // Before a leaf's rectangles are replaced: keeps the ones its parent took in, so
    // the parent can take in the new ones without walking every child again.
    void KeepBoundsForParent();
    // Brings the parent up to date from the kept rectangles; false where the old ones
    // held one of the parent's edges and only a walk over every child can tell.
    bool GrowParentInPlace();
    // The same update once every child has taken a new matrix: a child whose own
    // update left its rectangles current is not walked again (nested groups).
    void UpdateBoundsAfterChildren();
    // This object's rectangles from its children's as they stand (none is measured
    // again), for a caller that took the measurement over from a bounds batch.
    void MeasureFromChildren() { RecomputeFromChildren(); }
    virtual bool HitRect(int mode, double x, double y, double w, double h);
    virtual bool HitSubPath(const CQV_MivoSubPath* subPath, int mode);
    virtual bool OverlapsSubPath(const CQV_MivoSubPath* subPath);
    // The same test for many objects against one sub-path: flat holds it flattened,
    // made by the first object that needs it.
    bool OverlapsSubPathFlattened(const CQV_MivoSubPath* subPath, CQV_MivoOverlapOutline& flat);

    // ---- non-virtual: identity and attributes
    void SetName(const CQV_String& name) { m_Name = name; }
    void SetLibrary(const CQV_String& library) { m_Library = library; }
    int32_t GetUserValue() const { return m_UserValue; }
    bool GetPermGroup() const { return m_PermGroup; }
    void SetPermGroup(bool on) { m_PermGroup = on; }
    void SetSelectionSource(CQV_MivoObject* source) { m_pSelectionSource = source; }
    bool IsContainer() const;
    bool IsText() const { return m_Type == kMivoTypeText; }
    bool IsFolder() const { return m_Type == kMivoTypeFolder; }
    bool IsLocked() const { return m_Locked; }
    void MergeIds(const CQV_MivoObject* source);
    // The older record without offsets, in its own units.
    void ReadPlainShapeRecord(CQV_BitReader& reader);
    // The object record up to its geometry block; answers the child count it holds.
    uint32_t ReadBinaryObjectPart(CQV_BitReader& reader, uint32_t key);
    bool CreateTextPath(bool replace);
    // The path companion a text on a path runs along, built from the object's one
    // sub-path (rebuilt with replace); false for any other object.
    bool MakePathObject(bool replace) { return HasSingleSubPath() && CreateTextPath(replace) && m_pTextPath; }

    // ---- geometry access
    CQV_MivoPathList* GetPathList(int purpose);
    CQV_MivoPathList* GetVisiblePathList();
    int64_t GetSubPathCount() const { return m_PathList.GetSubPathCount(); }
    bool IsHitAsFilled() const { return m_Style == 2 || m_Style == 3; }

    // ---- tree walks
    CQV_MivoObject* GetLayer() const;
    CQV_MivoObject* GetLayerOfGrouped() const;
    CQV_MivoObject* GetTopObject();
    CQV_MivoObject* GetFolder() const;
    int64_t GetDepth() const;
    void SetPageRecursive(CQV_MivoPage* page);
    void SetExpanded(bool expanded);
    void SetLayerColor(const CQV_Color& colour);
    void SetStateRecursive(int32_t value);
    CQV_MivoObject* GetPrevSibling(int64_t* outIndex) const;
    CQV_MivoObject* GetNextSibling(int64_t* outIndex) const;
    bool GetTextOnPathPair(CQV_MivoObject** text, CQV_MivoObject** other) const;
    void CollectLeaves(std::vector<CQV_MivoObject*>& out, int flags);
    void CollectAncestors(std::vector<CQV_MivoObject*>& out) const;
    double GetParentX() const;
    double GetParentY() const;

    // ---- transforms
    void GetTransform(double* out) const;
    void GetAncestorsTransform(double* out) const;
    void GetWorldTransform(double* out) const;
    void GetExtents(double* left, double* right, double* top, double* bottom) const;
    void GetNodeExtents(double* minX, double* maxX, double* minY, double* maxY) const;
    void ResetGroupScratch();

    // ---- page-level walks
    int64_t SelectCrossingLine(CQV_MivoSelection* selection, int ignored, double x1, double y1, double x2, double y2);
    int64_t SelectBySubPath(const CQV_MivoSubPath* subPath, CQV_MivoSelection* selection, int flags);
    int64_t SelectByRect(CQV_MivoSelection* selection, int flags, double x, double y, double w, double h);
    int64_t SelectByRectFiltered(CQV_MivoSelection* selection, int flags, double x, double y, double w, double h);
    CQV_MivoObject* FindFrontmostAt(CQV_MivoSelection* selection, int flags, double x, double y, double tx,
                                    double ty);
    CQV_MivoObject* FindFrontmostNear(CQV_MivoSelection* selection, int flags, double x, double y, double tx,
                                      double ty);

    // ---- layer thumbnails: drawn again only after an edit marked the object dirty
    // A taker, when given, is offered each fill and stroke of a thumbnail drawn again
    // (as CQV_MivoGfxContext::SetPaintTaker).
    CQV_MivoGfxContext* GetThumbnail(long w, long h, const std::function<bool(struct _cairo*, bool)>& taker = {});
    void DrawThumbnail(CQV_MivoGfxContext& context, double x, double y);
    void ReleaseThumbnail();

    // ---- cut-job substitutes
    CQV_MivoObject* GetLayoutPartner() const { return m_pLayoutPartner ? m_pLayoutPartner : m_pLayoutPartnerAlt; }
    void SetLayoutPartner(CQV_MivoObject* object, bool alternative);
    CQV_MivoObject* GetLayoutReplacement() const { return m_pLayoutReplacement; }
    void SetLayoutReplacement(CQV_MivoObject* object) { m_pLayoutReplacement = object; }
    void SetJobSubstitute(CQV_MivoObject* object, const CUT_JOB* job);
    CQV_MivoObject* GetOutputSubstitute(int flags, const CUT_JOB* job);
    void CollectOutputPaths(CQV_MivoPathList* target);

    // ---- node editing
    int64_t CountVisibleSubPaths();
    bool RemoveSubPath(CQV_MivoSubPath* subPath);
    bool HasSingleSubPath();
    int64_t CloseEndsThatMeet();
    bool FindNearestSegment(CQV_MivoPathSegment* out, double* outParameter, double x, double y, double tolerance);
    // The nearest on-curve node of the shown path within reach (units) of the point
    // (inches), its distance in units; null when none.
    CQV_MivoPoint* FindNearestNode(double x, double y, double reach, double* outDistance);
    // The nearest position on the shown path within reach (units) of the point (inches).
    bool FindNearestPathPosition(CQV_MivoPathSegment* out, double* outDistance, double x, double y, double reach);
    bool HitOutline(CQV_MivoPathSegment* out, int flags, double x, double y, double tolerance);
    // A position on the shown path within the radius (units) of the point (inches):
    // flags as HitOutline's; false for a locked object.
    bool FindPathPositionNear(CQV_MivoPathSegment* out, int flags, double x, double y, double radius);
    void CollectNodesInRect(std::vector<CQV_MivoPoint*>& out, double x, double y, double w, double h);
    CQV_MivoPoint* FindNodeAt(int flags, double x, double y);
    CQV_MivoPoint* FindNodeNear(int flags, CQV_Point<double>* outPosition, double x, double y);
    void DeselectAllNodes();
    void SelectNode(CQV_MivoPoint* node);
    bool InsertNodeOnSegment(CQV_MivoPoint* node, CQV_MivoPoint* next, double x, double y);

private:
    friend class Mivo_BoundsBatch;
    void MapPathsFromSaved(const double* m);
    void CopyBoundsFromVisible();
    void RecomputeFromChildren();
    void RecomputeSubtreeBounds(bool bKeepCurrentChildren = false);
    bool ChildBoundsCurrent() const;
    void NoteCurrentIfChildrenAre();
    // Whether this object's rectangles, current over its children, are the same without
    // the child: it counted for none of their edges. Taking it out then changes no bounds.
    bool BoundsStayWithout(const CQV_MivoObject* child);
    // Once children left: this object folded over the ones that stayed, then its
    // ancestors (in a bounds batch, when it ends).
    void MeasureAfterRemoval();
    bool RemoveChildAt(size_t position, bool deleteIt);
    void GrowBoundsBy(const CQV_MivoObject* child);
    void GrowBoundsUpward();
    template <typename Pred>
    int64_t WalkSelect(CQV_MivoSelection* selection, Pred&& pred);
};

// Walks the subtree depth first (children first); with both an owner and a preset
// given, every object whose preset equals it takes its values.
void Mivo_UpdateMaterialPresets(CQV_MivoObject* object, const void* owner, const CQV_MivoCutMaterialPreset* preset);

// While one lives on this thread, an object's update of its ancestors only notes them;
// the outermost batch measures each noted ancestor once, deepest first. Moving n
// siblings one by one otherwise measured their parent over all n for each of them.
class Mivo_BoundsBatch {
public:
    Mivo_BoundsBatch();
    ~Mivo_BoundsBatch();
    Mivo_BoundsBatch(const Mivo_BoundsBatch&) = delete;
    Mivo_BoundsBatch& operator=(const Mivo_BoundsBatch&) = delete;
    static bool Active();
    static void Defer(CQV_MivoObject* ancestor);
    static void Forget(CQV_MivoObject* object);
    // For the outermost batch only: the object is not measured when the batch ends; when
    // it would have been, measured is set and the caller measures it afterwards.
    static void MeasureLater(CQV_MivoObject* object, bool* measured);
};

void Mivo_ComposeAncestorsTopDown(const CQV_MivoObject* start, double* matrix);
bool Mivo_GetObjectsBounds(const std::vector<CQV_MivoObject*>& objects, CQV_Rect<double>& outInches);
// An on-curve node inserted at the point (inches) of the segment from a to its next
// anchor b; false when either is null or they do not bound one segment.
bool Mivo_InsertNodeOnSegment(CQV_MivoPoint* a, CQV_MivoPoint* b, double x, double y);
void Mivo_RemoveNullObjects(std::vector<CQV_MivoObject*>& objects);
void Mivo_DeleteObjects(std::vector<CQV_MivoObject*>& objects);
void Mivo_SortObjects(std::vector<CQV_MivoObject*>& objects);

// Writes the group record of an object and, after it, of each of its children.
void Mivo_WriteBinaryGroup(CQV_MivoObject* object, CQV_BitStream& stream, uint32_t key);

// The job whose substitutes stand in when a job has none of its own. The cutting
// folder, which makes the jobs, installs the answer with its first job.
using QV_MivoReferredJobHook = const CUT_JOB* (*)(const CUT_JOB* pJob);
void Mivo_SetReferredJobHook(QV_MivoReferredJobHook hook);
QV_MivoReferredJobHook Mivo_GetReferredJobHook();
