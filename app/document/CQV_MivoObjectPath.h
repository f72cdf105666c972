#pragma once
// Text on a path: the flattened guide a text runs along, the group that holds a text
// together with the shape it follows, and the text kind that lays its glyphs out on
// the guide.

#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoObjectText.h"

class CQV_MivoObjectGroupTextPath;

// A flattened copy of its source's single sub-path; lengths are in internal units.
class CQV_MivoObjectPath : public CQV_MivoObjectShape {
public:
    double m_StartLength = 0.0;
    bool m_Wrap = true;
    CQV_MivoObject* m_pText = nullptr;    // not owned
    CQV_MivoObject* m_pSource = nullptr;  // not owned

    CQV_MivoObjectPath();
    ~CQV_MivoObjectPath() override;

    bool HasGeometry() override { return false; }
    CQV_MivoObject* NewInstance() const override { return new CQV_MivoObjectPath(); }
    int Draw(CQV_MivoGfxContext&, uint64_t, const CQV_Color*, const CQV_Color*) override { return 0; }
    void OnGroupPathChanged() override {}
    void SetLineStyle(CQV_MivoStroke*, bool) override {}
    bool SetPatternFill(const CQV_MivoPatternFill*, bool) override { return true; }
    bool SetRhinestone(const CQV_MivoRhinestoneSettings*, bool) override { return true; }
    bool SetLattice(const QV_LATTICE_SETTINGS*, bool) override { return true; }

    bool SetSource(CQV_MivoObject* source);
    void SetStartLength(double length) { m_StartLength = length; }
    void SetText(CQV_MivoObject* text) { m_pText = text; }
    // The point (in inches) must lie within 4 units of the path.
    bool GetLengthAtPoint(double xInches, double yInches, double* outLength) const;
    // The length search as the text tools make it: the point shifted by the program-wide
    // path offset first (Mivo_SetPathOffset; 0, 0 as the text tools leave it).
    bool FindLengthAtPoint(double xInches, double yInches, double* outLength) const;
    bool GetPointAtLength(double length, CQV_Point<double>* outPosition, CQV_Point<double>* outDirection) const;
};

// The program-wide pair the length search of path objects shifts its point by (inches).
void Mivo_SetPathOffset(double a, double b);
void Mivo_GetPathOffset(double* a, double* b);

// A text on a path and the shape it runs along, in either order.
class CQV_MivoObjectGroupPath : public CQV_MivoObjectGroup {
public:
    double m_StartLength = 0.0;

    CQV_MivoObjectGroupPath();
    ~CQV_MivoObjectGroupPath() override = default;

    bool IsGroup() const override { return true; }
    CQV_MivoObject* Clone(int flags, int attrFlags) override;
    CQV_MivoObject* NewInstance() const override { return new CQV_MivoObjectGroupPath(); }
    void ComposeTransform(const double* m, int flags) override;
    int Draw(CQV_MivoGfxContext& context, uint64_t flags, const CQV_Color* fill, const CQV_Color* stroke) override;
    void RestoreTransform(int flags) override;
    void CommitTransformToChildren() override;

    // Links the text child to a guide of the other child and places its glyphs; false
    // unless the group holds exactly one text and one other object.
    virtual bool LinkText(double startLength);
    // The pair kept together as one object (saved as "perm_group").
    void SetPermanentGroup(bool on) { SetPermGroup(on); }
};

// The text kind whose glyphs run along a path object from a start length.
class CQV_MivoObjectGroupTextPath : public CQV_MivoObjectGroupText {
public:
    CQV_MivoObjectGroupTextPath();
    ~CQV_MivoObjectGroupTextPath() override;
    CQV_MivoObject* NewInstance() const override { return new CQV_MivoObjectGroupTextPath(); }

    bool SetPath(CQV_MivoObjectPath* path);
    CQV_MivoObjectPath* GetPath() const { return static_cast<CQV_MivoObjectPath*>(m_pTextPathObject); }
    double GetStartLength() const override;
    bool SetStartLength(double length) override;
    bool AddChild(CQV_MivoObject* child) override;
    // Places the glyph at its arc length along the guide, turned to the guide's direction.
    bool AddGlyph(CQV_MivoObjectGlyph* glyph, CQV_UndoAction_Mivo* undo) override;
    // Places every glyph along the guide again, in order.
    void Relayout() override;
    // Glyphs read from a file join the text once it has its guide.
    void AttachPendingGlyphs();
};
