#pragma once
// The selected objects of one page (or of a tool's private, detached selection):
// top-most entries in the order of addition, the node selection, the undo ids, and
// the geometric operations on the selected objects.

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "app/document/CQV_MivoNodeSelection.h"
#include "toolkit/core/CQV_Point.h"

class CQV_MivoObject;
class CQV_MivoPage;
class CQV_MivoSubPath;
class CQV_MivoObjectGroupText;
class CQV_MivoObjectGroupTextArch;
class CQV_MivoTextProperties;
class CQV_MivoFontRef;
class CQV_MivoFontList;
class CQV_MivoLibraryContext;
class CQV_UndoAction_Mivo;
class CQV_MivoPen;
class CQV_MivoGradient;
class CQV_MivoPatternFill;
class CQV_MivoStroke;
class CQV_MivoCutMaterialPreset;
class CQV_Color;
class CQV_MivoGfxContext;
struct QV_TEXT_JUSTIFICATION;
class CQV_MivoRhinestoneSettings;
class CQV_MivoLineFillSettings;
struct QV_LATTICE_SETTINGS;
struct QV_PIERCE_SETTINGS;

class CQV_MivoSelection {
public:
    std::vector<int64_t> m_BeforeIds;
    std::vector<int64_t> m_AfterIds;
    bool m_bBeforeTextCursor = false;
    bool m_bAfterTextCursor = false;
    // The cursor and selection end inside the one selected text (-1 without one), so
    // that undo inside a text gives back the glyphs that were selected.
    int64_t m_BeforeTextRange[2] = {-1, -1};
    int64_t m_AfterTextRange[2] = {-1, -1};
    std::vector<CQV_MivoObject*> m_Objects;
    CQV_MivoNodeSelection m_Nodes;
    bool m_bMixed = false;
    bool m_bTextCursor = false;
    double m_RotationCenterX = 0.0;
    double m_RotationCenterY = 0.0;
    bool m_bDetached = true;
    CQV_MivoPage* m_pPage = nullptr;
    bool m_bTransforming = false;

    explicit CQV_MivoSelection(CQV_MivoPage* page);
    CQV_MivoSelection(const CQV_MivoSelection&) = delete;
    CQV_MivoSelection& operator=(const CQV_MivoSelection&) = delete;

    // ---- membership
    void Add(CQV_MivoObject* object, bool bToggle, bool bForce);
    // Add for a caller that knows the object is neither an entry nor the ancestor or
    // descendant of one (select all over siblings): no search of the entries.
    void AddUnrelated(CQV_MivoObject* object);
    bool Remove(CQV_MivoObject* object);
    void Clear();
    // Drops the entries of an object about to be deleted and of its descendants.
    void ForgetSubtree(const CQV_MivoObject* object);
    bool Contains(const CQV_MivoObject* object) const;
    void TakeEntries(std::vector<CQV_MivoObject*>& out);
    void AddEntry(CQV_MivoObject* object, bool bClearFirst);
    CQV_MivoObject* GetAt(int64_t index) const;
    int64_t GetCount() const { return static_cast<int64_t>(m_Objects.size()); }
    int64_t CountObjects(CQV_MivoObject** outLast) const;
    void SortByNumber();
    void EndAreaSelect() {}
    bool DeselectFirstHiddenOrLocked(CQV_MivoObject* object, CQV_MivoObject* stop);
    void CollectTopmostSelected(CQV_MivoObject* object, std::vector<CQV_MivoObject*>& out);

    // ---- queries
    CQV_MivoObject* GetSingleText() const;
    // The one selected object; null unless exactly one is selected.
    CQV_MivoObject* GetSingleObject() const { return GetCount() == 1 ? GetAt(0) : nullptr; }
    CQV_MivoObject* GetSingleContour() const;
    bool IsMultiple() const;
    bool IsMultipleOrGroup() const;
    bool IsSingleGroupOrText() const;
    bool IsSingleGroupOrTextAny() const;
    bool HasSeveralSubPaths() const;
    CQV_MivoObject* GetFirstImage() const;
    bool IsAllImages() const;
    bool IsAllText() const;
    bool IsAllTextOnPath() const;
    CQV_MivoObject* GetLowestLayer() const;
    CQV_MivoObject* GetCurrentFolder() const;

    // ---- bounds (inches unless the name says otherwise)
    void ComputeBounds(CQV_Rect<double>& out, int flags) const;
    void GetBounds(CQV_Rect<double>& out, int flags) const;
    void GetPosition(double* x, double* y) const;
    double GetX() const;
    double GetY() const;
    void GetSize(double* w, double* h) const;
    double GetWidth() const;
    double GetHeight() const;
    void GetCenter(double* x, double* y) const;
    bool GetVisualBounds(CQV_Rect<double>& out) const;

    // ---- refresh and state
    void SetStateAll(int32_t state);
    void UpdateLayers(int flags);
    void FlattenLayers();
    void BakeLayers(int flags);
    void ApplyPerspectiveAll(const double* m, int flags);
    void RefreshTransformAll();
    void ApplyToChildrenGeometryAll();
    void CommitTransformToChildrenAll();
    void CreateGroupCopies(std::vector<CQV_MivoObject*>& out);
    void SetVisibleAll(bool visible);
    void SetLockedAll(bool locked);

    // ---- undo ids
    void CaptureIds(bool bAfter);
    void RestoreIds(bool bAfter);

    // ---- node selection
    void SelectAllNodes();
    void SelectSubPathNodes(const std::map<CQV_MivoSubPath*, CQV_MivoObject*>& subPaths);
    void SelectNodesInRect(bool bClearFirst, double x, double y, double w, double h);
    void SelectNodeAt(bool bClearFirst, double x, double y);

    // ---- transforms and arrangement
    void SaveTransforms();
    void EndTransforms() { m_bTransforming = false; }
    void RestoreTransforms();
    bool MoveTo(double x, double y);
    // Only one axis of the top-left corner moves (inches).
    bool MoveToX(double x);
    bool MoveToY(double y);
    bool SetX(double x);
    bool SetY(double y);
    void MoveLeft(double step);
    void MoveRight(double step);
    void MoveUp(double step);
    void MoveDown(double step);
    bool SetSize(bool bKeepAspect, double w, double h);
    bool SetWidth(bool bKeepAspect, double w);
    bool SetHeight(bool bKeepAspect, double h);
    bool GetKeepAspectRatio();
    void SetKeepAspectRatio(bool keep);
    // Stores the flag in every selected object.
    void SetKeepProportions(bool keep) { SetKeepAspectRatio(keep); }
    int32_t GetRotateType() const;
    void SetRotateType(int32_t type);
    void SetRotationCenter(double x, double y);
    void SetSelectionRotationCenter(double x, double y);
    int GetSelectionRotationCenter(double* x, double* y) const;
    bool Rotate(double angle);
    void RotateSkew(double a, double b);
    void FlipHorizontal(bool bAboutAxis, double ax, double ay);
    void FlipVertical(bool bAboutAxis, double ax, double ay);
    void AlignLeft(const CQV_Rect<double>& r);
    void AlignCenterHorizontally(const CQV_Rect<double>& r);
    void AlignRight(const CQV_Rect<double>& r);
    void AlignTop(const CQV_Rect<double>& r);
    void AlignCenterVertically(const CQV_Rect<double>& r);
    void AlignBottom(const CQV_Rect<double>& r);
    void AlignLeftInBounds();
    void AlignRightInBounds();
    void AlignTopInBounds();
    void AlignBottomInBounds();
    void CenterInBounds();
    void CenterHorizontallyInBounds();
    void CenterVerticallyInBounds();
    // Where distributing the objects would put each (its new x, or y when vertical,
    // in inches); empty with fewer than three. Modes and flags as for Distribute.
    static std::vector<std::pair<CQV_MivoObject*, double>> PlanDistribution(std::vector<CQV_MivoObject*> list,
                                                                            const CQV_Rect<double>& r, int flags,
                                                                            bool vertical, int mode);
    void DistributeLeft(const CQV_Rect<double>& r, int flags);
    void DistributeRight(const CQV_Rect<double>& r, int flags);
    void DistributeCenterHorizontally(const CQV_Rect<double>& r, int flags);
    void DistributeSpaceHorizontally(const CQV_Rect<double>& r, int flags);
    void DistributeTop(const CQV_Rect<double>& r, int flags);
    void DistributeBottom(const CQV_Rect<double>& r, int flags);
    void DistributeCenterVertically(const CQV_Rect<double>& r, int flags);
    void DistributeSpaceVertically(const CQV_Rect<double>& r, int flags);
    // Rebuilds the effect companions of every entry after a change.
    void UpdateEffects();

    // ---- text operations. Texts are the selected text objects and the texts of selected
    // text-on-path pairs; each is recorded in the undo action (when one is given)
    // before it changes. Kinds mask: 1 plain, 2 vertical, 4 pair texts, 8 arch.
    int64_t CollectTexts(std::vector<CQV_MivoObjectGroupText*>& out, int kinds) const;
    void EndTextEditing();
    void CollectTextProperties(CQV_MivoTextProperties& props, bool bAllGlyphs);
    bool SetFontSize(bool bAllGlyphs, CQV_UndoAction_Mivo* undo, double size);
    bool SetFontWidth(bool bAllGlyphs, CQV_UndoAction_Mivo* undo, double value);
    bool SetTracking(bool bAllGlyphs, CQV_UndoAction_Mivo* undo, double value);
    bool SetVerticalOffset(bool bAllGlyphs, CQV_UndoAction_Mivo* undo, double value);
    bool SetGlyphRotate(bool bAllGlyphs, CQV_UndoAction_Mivo* undo, double angle);
    bool SetGlyphSkew(bool bAllGlyphs, CQV_UndoAction_Mivo* undo, double angle);
    bool SetGlyphRotateType(int32_t type, bool bAllGlyphs, CQV_UndoAction_Mivo* undo);
    // The size mode of the glyphs (0 to 2); a selected text is first brought back to
    // mode 0 so that the new mode starts from plain sizes.
    bool SetSizeMode(int mode, bool bAllGlyphs, CQV_UndoAction_Mivo* undo);
    bool SetLineSpacing(CQV_UndoAction_Mivo* undo, double spacing);
    int64_t SetFont(const CQV_MivoFontRef& font, CQV_MivoLibraryContext* context, CQV_MivoFontList* fonts,
                    bool bAllGlyphs, CQV_UndoAction_Mivo* undo);
    int GetCommonJustification() const;
    bool SetJustification(int justification);
    int GetCommonFullJustify(QV_TEXT_JUSTIFICATION& out) const;
    bool SetFullJustify(const QV_TEXT_JUSTIFICATION& settings);
    // The full-justification options of the first selected text; false without a text.
    bool GetTextFullJustifyOptions(QV_TEXT_JUSTIFICATION& out) const;
    // The options given to every selected text (nothing recorded for undo here).
    bool SetTextFullJustifyOptions(const QV_TEXT_JUSTIFICATION& options);
    double GetTextPathStart() const;
    bool SetTextPathStart(CQV_UndoAction_Mivo* undo, double value);
    int32_t GetArchType() const;
    bool SetArchType(int32_t type, CQV_UndoAction_Mivo* undo);
    int64_t GetArchAngle() const;
    bool SetArchAngle(int64_t angle, CQV_UndoAction_Mivo* undo);
    double GetArchRadius() const;
    bool SetArchRadius(CQV_UndoAction_Mivo* undo, double radius);

    // ---- attributes of the entries. Queries answer 0 when every entry agrees (the common
    // value in the out argument), 1 for an empty selection, 2 when they differ (the
    // mixed value where the attribute has one).
    int GetCommonStyle(int32_t& out) const;
    int GetCommonShadowType(int32_t& out) const;
    int GetCommonShadowSize(double& out) const;
    int GetCommonShadowMiter(double& out) const;
    int GetCommonCutDrawType(int32_t& out) const;
    int GetCommonFillType(int32_t& out);
    int GetCommonFillColor(CQV_Color& out);
    int GetCommonFillAlpha(double& out);
    int GetCommonStrokeType(int32_t& out);
    int GetCommonStrokeColor(CQV_Color& out);
    int GetCommonStrokeAlpha(double& out);
    int GetCommonStrokeWidth(double& out);
    int GetCommonStrokeCap(int32_t& out);
    int GetCommonStrokeJoin(int32_t& out);
    int GetCommonStrokeMiter(double& out);
    int GetCommonWeld(bool& out) const;
    int GetCommonTool(int64_t& out) const;
    // Shown for groups only: 1 as soon as an entry is not a group.
    int GetCommonClip(int32_t& out) const;
    int GetCommonPen(CQV_MivoPen*& out) const;
    int GetCommonGradient(CQV_MivoGradient*& out) const;
    int GetCommonPatternFill(const CQV_MivoPatternFill*& out) const;
    CQV_MivoStroke* GetCommonLineStyle() const;
    int GetCommonMaterialPreset(CQV_MivoCutMaterialPreset& out) const;

    void SetStyle(int32_t style, bool bRebuild);
    void SetShadowType(int32_t type, bool bRebuild);
    void SetShadowSize(double size);
    void SetShadowMiter(double limit);
    void SetCutDrawType(int32_t type);
    void SetFillType(int32_t type);
    void SetFillColor(const CQV_Color& colour);
    void SetFillAlpha(double alpha);
    void SetStrokeType(int32_t type);
    void SetStrokeColor(const CQV_Color& colour);
    void SetStrokeAlpha(double alpha);
    void SetStrokeWidth(double width);
    void SetStrokeCap(int32_t cap);
    void SetStrokeJoin(int32_t join);
    void SetStrokeMiter(double limit);
    void SetWeld(bool weld);
    void SetTool(int64_t tool);
    void SetPen(const CQV_MivoPen* pen);
    // One gradient across the joint bounds of the entries.
    void SetGradient(const CQV_MivoGradient* gradient);
    void SetGradientPoints(double x1, double y1, double x2, double y2);
    void SetPatternFill(const CQV_MivoPatternFill* pattern);
    void SetLineStyle(CQV_MivoStroke* style);
    void SetMaterialPreset(const CQV_MivoCutMaterialPreset* preset);
    void ReverseAllPaths();
    void CloseAllPaths();

    // ---- effect settings. The queries copy the first settings found into `out` and raise
    // `mixed` at the first entry whose settings differ; the setters build the companions.
    void GetCommonRhinestone(CQV_MivoRhinestoneSettings& out, bool& mixed) const;
    void GetCommonLattice(QV_LATTICE_SETTINGS& out, bool& mixed) const;
    void GetCommonLineFill(CQV_MivoLineFillSettings& out, bool& mixed) const;
    // The line fill of the first leaf, in selection order and depth first, that has one.
    const CQV_MivoLineFillSettings* GetLineFill() const;
    void GetCommonPierce(QV_PIERCE_SETTINGS& out, bool& mixed) const;
    // `outCount`, when given, receives the number of stones the entries carry afterwards.
    bool SetRhinestone(const CQV_MivoRhinestoneSettings* settings, int64_t* outCount = nullptr);
    void SetLattice(const QV_LATTICE_SETTINGS* settings);
    void SetLineFill(const CQV_MivoLineFillSettings* settings);
    void SetPierce(const QV_PIERCE_SETTINGS* settings);
    bool HasEffectCompanion() const;
    void ClearEffects(uint32_t mask);
    void UpdateRhinestoneAndLattice();
    // Draws every entry in the highlight colour over its layer colour; flag 0x40 stays only
    // for plain shapes and text-on-path pairs (whose guide shape is drawn first).
    void DrawAll(CQV_MivoGfxContext& context, uint64_t flags);
    // Copies the entries' common appearance into the current appearance record.
    void CaptureAppearance();

    // ---- undo recording: one item per entry (and per descendant for the simple form).
    void RecordTransforms(CQV_UndoAction_Mivo* undo);
    void RecordAppearances(CQV_UndoAction_Mivo* undo);
    void RecordSimpleAppearances(CQV_UndoAction_Mivo* undo, uint64_t mode);
    // Deletes the selected texts without glyphs; false when there was none.
    bool DeleteEmptyTexts(CQV_MivoPage* page, CQV_UndoAction_Mivo* undo);
    // The same as the text tools ask for it when they are left.
    bool DeleteLayers(CQV_MivoPage* page, CQV_UndoAction_Mivo* undo) { return DeleteEmptyTexts(page, undo); }
    // Copies the entries onto the target page (and selects the copies there); unless
    // bCopyOnly, deletes them from this page.
    bool MoveToPage(CQV_MivoPage* target, bool bCopyOnly, CQV_UndoAction_Mivo* undo);

private:
    std::vector<CQV_MivoObject*> Layers() const;
    // The text of every entry that is a text or a text-on-path pair, in entry order.
    std::vector<CQV_MivoObjectGroupText*> EntryTexts(bool withPairs) const;
    CQV_MivoObjectGroupText* FirstPairText() const;
    std::vector<CQV_MivoObjectGroupTextArch*> ArchTexts() const;
    template <typename Fn>
    bool ForEachText(CQV_UndoAction_Mivo* undo, bool withPairs, Fn&& fn);
    template <typename Fn>
    bool ForEachArch(CQV_UndoAction_Mivo* undo, Fn&& fn);
    template <typename Place>
    void AlignEach(bool refresh, Place place);
    void Distribute(const CQV_Rect<double>& r, int flags, bool vertical, int mode);
};
