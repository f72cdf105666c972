#pragma once
// The weeding box: a rectangle laid around objects with a margin, and straight weed
// lines across it that are cut only where they run through waste. A transient object:
// it never enters a page and is never written to a file. The symmetric mirror uses it
// with one invert line to get the pieces of its axis that lie inside an object.

#include <cstdint>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObject.h"

class CQV_MivoObjectShape;

// One weed line. x, y in inches; positions in internal units along the line, read in
// pairs (0,1), (2,3), ... as the pieces that are drawn and cut.
struct QV_WEED_LINE {
    enum : uint64_t {
        kNormal = 0,
        kInvert = 1,
        kShort = 2,
        kDetail = 3,
        kTypeMask = 0xff,
        kHorizontal = 0x1000,
        kVertical = 0x2000,
    };

    double x = 0.0;
    double y = 0.0;
    uint64_t flags = 0;
    std::vector<double> positions;

    int GetType() const { return static_cast<int>(flags & kTypeMask); }
    bool IsHorizontal() const { return (flags & kHorizontal) != 0; }
    // Within 3 internal units across the line; the extent along it plays no part.
    bool HitTest(double xInches, double yInches) const;
};

// Largest weeding margin, inches.
constexpr double kWeedMaxMargin = 10.0;

class CQV_MivoObjectWeedBox : public CQV_MivoObject {
public:
    double m_MarginX = 0.0, m_MarginY = 0.0;  // inches, the margins the box was last built with
    std::string m_Error;                      // why the last margin was refused, in words; empty when taken
    double m_BoxLeft = 0.0, m_BoxTop = 0.0, m_BoxRight = 0.0, m_BoxBottom = 0.0;  // inches
    std::vector<QV_WEED_LINE*> m_VerticalLines;
    std::vector<QV_WEED_LINE*> m_HorizontalLines;
    const std::vector<CQV_MivoObject*>* m_pObjects = nullptr;  // the caller's, not owned
    int m_Border = 1;

    CQV_MivoObjectWeedBox();
    ~CQV_MivoObjectWeedBox() override;
    CQV_MivoObjectWeedBox(const CQV_MivoObjectWeedBox&) = delete;
    CQV_MivoObjectWeedBox& operator=(const CQV_MivoObjectWeedBox&) = delete;

    CQV_MivoObject* NewInstance() const override;
    int Draw(CQV_MivoGfxContext& context, uint64_t flags, const CQV_Color* fill, const CQV_Color* stroke) override;

    // The vector must outlive the box's use. Margins in inches; false (box and path
    // unchanged) when the objects' bounds give nothing or a margin is not a number from 0
    // to kWeedMaxMargin (m_Error says so).
    bool SetObjects(const std::vector<CQV_MivoObject*>* objects, double marginX, double marginY);
    // Rebuilds the box and recomputes every line; lines stay even outside the new box.
    bool SetMargin(double marginX, double marginY);
    void SetBorder(int border) { m_Border = border; }
    // The same switch under the name the geometry operations use.
    void SetDrawBox(bool on) { m_Border = on ? 1 : 0; }
    // type is the line type (0 normal, 1 invert, 2 short, 3 detail); false when the
    // line would lie outside the box or a position is not a number.
    bool AddHorizontalLine(int type, double x, double y);
    bool AddVerticalLine(int type, double x, double y);
    QV_WEED_LINE* HitTestLine(double xInches, double yInches) const;
    void RemoveLine(QV_WEED_LINE* line);
    void RemoveAllLines();
    // A new plain shape (caller owns): the box when the border is on, then every line's
    // pieces; null when that is nothing.
    CQV_MivoObjectShape* BuildShape();
    void UpdateLine(QV_WEED_LINE* line);

private:
    bool BuildBox(double marginX, double marginY);
};
