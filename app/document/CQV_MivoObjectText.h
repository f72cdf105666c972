#pragma once
// Text objects: a run of glyph children in reading order, with the editing state
// (cursor, selection), the paragraph settings and the line layout.

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectGlyph.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/records/QV_TextJustification.h"

class CQV_MivoTextProperties;
class CQV_UndoAction_Mivo;
class CQV_MivoObjectGroupText;

struct QV_LINE_METRICS {
    double ascent = 0, descent = 0, leading = 0;
    double baseline = 0;
    int64_t firstGlyph = 0;
};

// Records a removed glyph in an undo action and takes ownership of it; the undo code
// installs it. While it is unset removed glyphs are deleted.
using Mivo_RecordDeletedGlyphFn = void (*)(CQV_UndoAction_Mivo* undo, CQV_MivoObjectGroupText* text,
                                           CQV_MivoObjectGlyph* glyph, int64_t index);
extern Mivo_RecordDeletedGlyphFn g_MivoRecordDeletedGlyph;

class CQV_MivoObjectGroupText : public CQV_MivoObjectGroup {
public:
    int m_TextKind = 0;
    CQV_Point<double> m_Origin;
    int64_t m_Cursor = 0;
    int64_t m_SelectionEnd = 0;
    CQV_Rect<double> m_EmptyCaret;
    QV_TEXT_JUSTIFICATION m_FullJustify;
    CQV_MivoSubPath m_OriginTrack;
    bool m_Editing = false;
    int m_Justification = 0;
    double m_LineSpacing = 0.0;
    std::vector<CQV_MivoObjectGlyph*> m_PendingGlyphs;
    int64_t m_SizeJustifyRange[2] = {0, 1};

    CQV_MivoObjectGroupText();
    ~CQV_MivoObjectGroupText() override;

    bool IsGroup() const override { return true; }
    CQV_MivoObject* NewInstance() const override { return new CQV_MivoObjectGroupText(); }
    // One group of every glyph's elements, in glyph order.
    bool ExportSvg(svgtk::CQV_SvgDocument& writer, svgtk::CQV_SvgObj* pParent,
                   const QV_SVG_EXPORT_REQUEST* pRequest) override;
    CQV_MivoObject* Clone(int flags, int attrFlags) override;
    // A copy of every glyph in a new text of the same class; with the flag the copy
    // keeps this text's transform.
    CQV_MivoObject* CreateLike(bool withTransform) override;
    // Without deleting, every glyph keeps its place as a free object.
    void RemoveAllChildren(bool deleteThem) override;
    void SaveTransform() override;
    void RestoreTransform(int flags) override;
    // Composes into the text's transform only; the glyphs' gradients go back to their
    // untransformed points.
    void ComposeTransform(const double* m, int flags) override;
    // Composes the matrix into the text's transform and keeps the glyph layout; with
    // flag 8 the glyphs are not mapped again.
    void BakeTransform(const double* m, int flags) override;
    bool AddChild(CQV_MivoObject* child) override;
    void SetSelected(bool selected, bool recursive) override;
    void UpdateName();
    // Moves every glyph with the text: the glyphs' geometry is their local outline
    // under the text's transform.
    void ApplyMatrix(const double* m, int flags) override;
    int Draw(CQV_MivoGfxContext& context, uint64_t flags, const CQV_Color* fill, const CQV_Color* stroke) override;
    // Gives every run of glyphs whose font name (their library string) is a key the
    // mapped font.
    // Runs of glyphs whose library name (or, byFontName, whose font's name) is a key
    // take that key's font.
    void ReplaceFonts(const std::map<std::string, CQV_MivoFontRef*>& fonts, bool byFontName = false);
    void SetFillColor(const CQV_Color& colour) override;
    void SetStrokeColor(const CQV_Color& colour) override;
    // Style and shadow kind are the text's own, not its glyphs'.
    int GetStyle(int32_t& out) const override { return CQV_MivoObject::GetStyle(out); }
    int GetShadowType(int32_t& out) const override { return CQV_MivoObject::GetShadowType(out); }
    // Rhinestone and lattice settings: the text keeps its own copy, then every glyph
    // takes them.
    bool SetRhinestone(const CQV_MivoRhinestoneSettings* settings, bool build) override;
    bool SetLattice(const QV_LATTICE_SETTINGS* settings, bool build) override;
    const QV_LATTICE_SETTINGS* GetLattice() const override { return m_pLatticeSettings; }

    CQV_MivoObjectGlyph* GetGlyph(int64_t index) const;
    int64_t GetGlyphCount() const { return static_cast<int64_t>(m_Children.size()); }

    virtual int GetJustification(int& out) const
    {
        out = m_Justification;
        return 0;
    }
    virtual void SetJustification(int justification);
    virtual void JustifyLines();
    virtual void JustifyLine(std::vector<CQV_MivoObjectGlyph*>& line, int justification, double width, double target);
    virtual void FullJustifyLine(std::vector<CQV_MivoObjectGlyph*>& line, double width, double target);
    // The extra offset of each glyph of the line for the spacing methods (0 and 1) of full
    // justification; false (all zero) when the line is left as it is.
    bool FullJustifySpacing(const std::vector<CQV_MivoObjectGlyph*>& line, double width, double target,
                            std::vector<double>& offsets) const;
    virtual void FullJustifyByCharWidth(std::vector<CQV_MivoObjectGlyph*>& line, double width, double target);
    virtual void FullJustifyByCharSize(std::vector<CQV_MivoObjectGlyph*>& line, double width, double target);
    virtual double GetLongestLineWidth();
    virtual double GetLineHeight(int64_t line) { return GetLinesHeight(line, line); }
    virtual double GetLinesHeight(int64_t first, int64_t last);
    virtual void PositionLines(int64_t from);
    virtual QV_TEXT_JUSTIFICATION* GetFullJustifyOptions() { return &m_FullJustify; }
    virtual void SetFullJustifyOptions(const QV_TEXT_JUSTIFICATION& options);
    // The names the selection and the panels use for the same settings.
    QV_TEXT_JUSTIFICATION* GetFullJustifySettings() { return GetFullJustifyOptions(); }
    const QV_TEXT_JUSTIFICATION* GetFullJustifySettings() const { return &m_FullJustify; }
    void SetFullJustifySettings(const QV_TEXT_JUSTIFICATION& settings) { SetFullJustifyOptions(settings); }
    virtual bool InsertGlyph(CQV_MivoObjectGlyph* glyph);
    virtual bool IsEditableText() const { return true; }
    virtual bool AddGlyph(CQV_MivoObjectGlyph* glyph, CQV_UndoAction_Mivo* undo);
    virtual void SelectAllGlyphs();
    virtual int HitTestGlyphSide(double x, double y) const;
    virtual void SetCursor(int64_t index);
    virtual int64_t DeleteAtCursor(int flags, CQV_UndoAction_Mivo* undo);
    virtual void MoveCursor(int step);
    virtual void MoveCursorUp(bool toStart);
    virtual void MoveCursorDown(bool toEnd);
    virtual void GetSelectionProperties(CQV_MivoTextProperties& props) { CollectRangeGlyphs(props); }
    // Collects the glyphs of the edit range (the glyph before the cursor when it is empty)
    // and lets the collection compute their common values.
    void CollectRangeGlyphs(CQV_MivoTextProperties& props);
    virtual double GetReservedValue() const { return 0.0; }
    virtual void ReservedHook() {}
    virtual void DrawSelection(CQV_MivoGfxContext& context, uint64_t flags);
    virtual void SetOrigin(double x, double y);
    virtual void TransformGlyphs(const double* m, bool store);
    virtual CQV_MivoObjectGlyph* FindGlyphAt(double x, double y) const;
    virtual void GetCursorRect(double* left, double* top, double* right, double* bottom) const;
    virtual CQV_MivoObjectGlyph* SetCursorAtPoint(double x, double y);
    virtual CQV_MivoObjectGlyph* ExtendSelectionToPoint(double x, double y);
    // The editing operations as the text tools call them (points in inches, the line in
    // units): the cursor and selection end at the glyph boundary nearest the point, with
    // editing on (null when no glyph is there); the selection end alone; the cursor line;
    // one glyph back or on with the selection collapsed; every glyph selected.
    CQV_MivoObjectGlyph* PlaceCursorAt(double x, double y) { return SetCursorAtPoint(x, y); }
    CQV_MivoObjectGlyph* ExtendSelectionTo(double x, double y) { return ExtendSelectionToPoint(x, y); }
    void GetCursorLine(double* x1, double* y1, double* x2, double* y2) const { GetCursorRect(x1, y1, x2, y2); }
    void MoveCursorBy(int delta) { MoveCursor(delta < 0 ? -1 : 1); }
    void SelectAllText() { SelectAllGlyphs(); }
    virtual void SetFixScaleMode(int mode, bool all);
    virtual bool SetFont(CQV_MivoFontRef* font, CQV_MivoLibraryContext* context, bool all);
    virtual void SetFontSize(int flags, bool all, double size);
    virtual void SetFontWidth(int flags, bool all, double factor);
    virtual void SetTracking(bool all, double factor);
    virtual void SetVerticalOffset(bool all, double inches);
    virtual void SetGlyphRotate(bool all, double degrees);
    virtual void SetGlyphSkew(bool all, double degrees);
    virtual void SetIndependentSkew(bool flag, bool all);
    virtual double GetStartLength() const { return 0.0; }
    virtual bool SetStartLength(double) { return true; }
    // Offset along the path of a text on a path: 0 and no change without a path; a
    // negative offset is refused.
    double GetPathStart() const { return GetStartLength(); }
    bool SetPathStart(double offset) { return std::isfinite(offset) && offset >= 0 && SetStartLength(offset); }
    virtual void Relayout() {}
    virtual void ApplyPendingFontSize(CQV_MivoObjectGlyph* glyph);
    virtual void GetSelectionRange(int64_t* from, int64_t* to) const;

    void GetLineSpacing(double& out) const { out = m_LineSpacing; }
    void SetLineSpacing(double inches);
    void GetText(CQV_String& out, long limit, bool sanitize) const;
    void SetEditing(bool editing) { m_Editing = editing; }
    bool GetLineMetrics(int64_t line, QV_LINE_METRICS& out) const;

protected:
    // Re-applies the text's transform to every glyph and refreshes the bounds.
    void ReapplyTransform();
    void RefreshFromLine(int64_t line);
    void ShiftLineAfter(int64_t index, double dx);
    void MoveGlyph(CQV_MivoObjectGlyph* g, double dx, double dy);
    // The text keeps the dash itself as well, so that glyphs laid out or typed later take it.
    void SetLineStyle(CQV_MivoStroke* style, bool buildDash) override;
    void PrepareGlyph(CQV_MivoObjectGlyph* glyph);
    // Takes glyphs [from, to) out of the text; each is deleted or handed to the undo record.
    void RemoveGlyphs(int64_t from, int64_t to, CQV_UndoAction_Mivo* undo);
    // Removes [from, to) with the line handling of plain text; returns the advance sum.
    double RemoveRange(int64_t from, int64_t to, CQV_UndoAction_Mivo* undo);
    void ComputeLineWidths(std::vector<std::vector<CQV_MivoObjectGlyph*>>& lines, std::vector<double>& widths);
    void GetRange(bool all, int64_t* from, int64_t* to) const;
    template <typename Fn>
    void ForRangeShifting(bool all, Fn&& fn);
};

// Glyphs stacked in one column, top to bottom.
class CQV_MivoObjectGroupTextVertical : public CQV_MivoObjectGroupText {
public:
    CQV_MivoObjectGroupTextVertical();
    CQV_MivoObject* NewInstance() const override { return new CQV_MivoObjectGroupTextVertical(); }

    bool AddGlyph(CQV_MivoObjectGlyph* glyph, CQV_UndoAction_Mivo* undo) override;
    bool InsertGlyph(CQV_MivoObjectGlyph* glyph) override;
    int64_t DeleteAtCursor(int flags, CQV_UndoAction_Mivo* undo) override;
    void GetCursorRect(double* left, double* top, double* right, double* bottom) const override;
    void SetFixScaleMode(int mode, bool all) override;
    void SetFontSize(int flags, bool all, double size) override;
    void SetFontWidth(int flags, bool all, double factor) override;
    void SetVerticalOffset(bool all, double inches) override;
    void SetTracking(bool all, double factor) override;
    bool SetFont(CQV_MivoFontRef* font, CQV_MivoLibraryContext* context, bool all) override;

private:
    double SumFontSizes(int64_t from, int64_t to) const;
    template <typename Fn>
    void Restack(bool all, Fn&& fn);
    template <typename Fn>
    void ApplyToRange(bool all, Fn&& fn);
};
