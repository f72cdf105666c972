/*
 * Reads three kinds of leaf from XML, font glyphs, named shapes and shapes with an inline outline,
 * places them and writes them back. For the two with outlines the order matters: ReadPlacement
 * captures the placement, the outline and proportions then set a default width, and ApplyPlacement
 * puts the captured size back last. Points hold em and pixel coordinates, and changes to em data
 * or proportions reach the pixels when Update or UpdateOutline runs TransformOutline, which also
 * brings the selection box along. A glyph can instead be filled by the OnMove, OnLine, OnCubic and
 * OnClose callbacks and finished by BuildFromFont.
 */
#include <cmath>

#include "app/files/machine/CQV_CricutObject.h"
#include "app/files/machine/CQV_CricutXml_p.h"

namespace {

// The attributes every leaf reads itself before it places itself.
struct LeafPlacement {
    double x, y, w, h, angle = 0;
    bool flip = false;
};

// Position and size start from the object's current values, which serve as defaults; flip and
// angle start from false and 0. Slant and skew go straight into the object, since the ReadXml
// methods give them no other value later.
LeafPlacement ReadPlacement(CQV_CricutObject& o, const CQV_XmlNodeHandle& e)
{
    LeafPlacement p{o.m_X, o.m_Y, o.GetWidth(), o.GetHeight()};
    cricut_xml::ReadDouble(e, "x", p.x);
    cricut_xml::ReadDouble(e, "y", p.y);
    cricut_xml::ReadDouble(e, "w", p.w);
    cricut_xml::ReadDouble(e, "h", p.h);
    cricut_xml::ReadDouble(e, "slant", o.m_Slant);
    cricut_xml::ReadDouble(e, "skew", o.m_Skew);
    cricut_xml::ReadDouble(e, "angle", p.angle);
    cricut_xml::ReadBool(e, "flip", p.flip);
    return p;
}

// Size, position, flip and angle as the element gave them, then the style read.
void ApplyPlacement(CQV_CricutObject& o, const LeafPlacement& p)
{
    // The qualified call runs the base SetSize whatever the object's class. SetShadowStyle comes
    // last because a shadow is made from the outline, so the contours must be read before this
    // function is called.
    o.CQV_CricutObject::SetSize(p.w, p.h);
    o.SetX(p.x);
    o.SetY(p.y);
    o.SetFlip(p.flip);
    o.SetAngle(p.angle);
    o.SetShadowStyle(o.m_Style);
}

// The largest em coordinate of the outline, standing in for an em size the file did
// not give (or gave as 0); 1 for an outline without points.
double OutlineExtent(const CQV_CricutObject& o, bool vertical)
{
    // Measured from em 0, not from the smallest point: emX values of 100 and 300 give 300, not
    // 200. Control points count too. An outline wholly at or below 0 gives 1, so the result can
    // serve as a divisor.
    double extent = 0;
    for (const CQV_CricutContour* c : o.m_Contours)
        for (const POINT_TYPE* p : c->m_Points)
            extent = std::max(extent, static_cast<double>(vertical ? p->emY : p->emX));
    return extent > 0 ? extent : 1.0;
}

}  // namespace

// ---- glyph

CQV_CricutObjectGlyph::CQV_CricutObjectGlyph()
{
    m_Kind = KIND_GLYPH;
    m_EmWidth = m_EmHeight = 1024.0;
    // At 56 pixels per inch this is 0.0546875, so the 1024-unit em covers 56 pixels, or one inch.
    m_EmScale = GetPixelsPerInch() / 1024.0;
    m_pSelectionBox = new CQV_CricutObjectSelectionBox;
    m_pSelectionBox->BuildFrame(1, 1);
    m_pSelectionBox->SetParent(this);
}

CQV_CricutObjectGlyph::~CQV_CricutObjectGlyph() = default;

// The copy starts at the default size, not the source's: with an aspect width of 0.5 and a default
// of 1 inch it is 0.5 wide even if the source was stretched to 2. Only a deep clone then takes
// over the source's attributes, after Update. The source's own bounds and building state are reset
// as well, so the call is not read-only.
CQV_CricutObject* CQV_CricutObjectGlyph::Clone(bool deep)
{
    m_XMin = m_YMin = 65535;
    m_XMax = m_YMax = 0;
    ResetBuildingState();
    auto* copy = new CQV_CricutObjectGlyph;
    copy->CopyContours(*this);
    copy->SetFont(m_Font);
    copy->m_Code = m_Code;
    copy->m_Ascent = m_Ascent;
    copy->m_Descent = m_Descent;
    copy->m_Leading = m_Leading;
    copy->m_LeftSideBearing = m_LeftSideBearing;
    copy->m_RightSideBearing = m_RightSideBearing;
    copy->m_AdvanceWidth = m_AdvanceWidth;
    copy->m_EmWidth = m_EmWidth;
    copy->m_EmHeight = m_EmHeight;
    copy->m_AspectWidth = m_AspectWidth;
    copy->m_AspectHeight = m_AspectHeight;
    copy->m_Width = GetDefaultSize() * m_AspectWidth;
    copy->m_EmScale = GetPixelsPerInch() / (m_EmHeight > 0 ? m_EmHeight : 1024.0);
    copy->m_Name = m_Name;
    copy->m_Library = m_Library;
    copy->Update();
    if (deep)
        copy->CopyAttributesFrom(*this);
    return copy;
}

bool CQV_CricutObjectGlyph::ReadXml(const CQV_XmlNodeHandle& e)
{
    ReadCommonAttributes(e);
    mivo_vesk::GetAttrText(e, "libname", m_Library);
    // Must come before the width is recomputed below, which would otherwise replace the size the
    // element gave.
    const LeafPlacement place = ReadPlacement(*this, e);
    unsigned long code = 0;
    // Only the low 16 bits are kept, so an id of 65601 becomes 65.
    if (mivo_vesk::GetAttrULong(e, "id", code))
        m_Code = static_cast<uint16_t>(code & 0xFFFF);
    cricut_xml::ReadDouble(e, "ascent", m_Ascent);
    cricut_xml::ReadDouble(e, "descent", m_Descent);
    cricut_xml::ReadDouble(e, "leading", m_Leading);
    cricut_xml::ReadDouble(e, "lsb", m_LeftSideBearing);
    cricut_xml::ReadDouble(e, "rsb", m_RightSideBearing);
    cricut_xml::ReadDouble(e, "advance_width", m_AdvanceWidth);
    mivo_vesk::ForEachChild(e, "outlines", [this](const CQV_XmlElement& o, const CQV_String&) { ReadOutlines(o); });
    // Without an advance width the glyph is taken as square rather than divided by 0.
    m_AspectWidth = m_AdvanceWidth > 0 ? m_AdvanceWidth / 1024.0 : 1.0;
    // An advance width of 512 gives an aspect of 0.5 and, at a default size of 1 inch, a width of
    // 0.5.
    m_Width = m_ReferenceWidth = GetDefaultSize() * m_AspectWidth;
    m_ReferenceHeight = m_Height;
    Update();
    ApplyPlacement(*this, place);
    return true;
}

bool CQV_CricutObjectGlyph::WriteXml(CQV_XmlWriter& w)
{
    using cricut_xml::AttrNumber;
    w.WriteText("<glyph");
    mivo_vesk::AttrULong(w, "id", m_Code);
    WriteCommonAttributes(w);
    mivo_vesk::AttrText(w, "libname", m_Font.m_Name);
    AttrNumber(w, "ascent", m_Ascent);
    AttrNumber(w, "descent", m_Descent);
    AttrNumber(w, "leading", m_Leading);
    AttrNumber(w, "lsb", m_LeftSideBearing);
    AttrNumber(w, "rsb", m_RightSideBearing);
    AttrNumber(w, "advance_width", m_AdvanceWidth);
    w.WriteText(" >\n");
    m_Font.WriteXml(w);
    WriteOutlines(w);
    w.WriteText("</glyph>\n");
    return true;
}

void CQV_CricutObjectGlyph::Update()
{
    // The pivot is the middle of the em box: an advance of 512 gives an aspect of 0.5 and a pivot
    // x of 256. The outline is transformed even when there is no selection box.
    TransformOutline(m_AspectWidth * 512, m_AspectHeight * 512);
    if (!m_pSelectionBox)
        return;
    m_pSelectionBox->SetWidth(m_Width);
    m_pSelectionBox->SetHeight(m_Height);
    m_pSelectionBox->SetX(m_X);
    m_pSelectionBox->SetY(m_Y);
    m_pSelectionBox->SetAngle(m_Angle);
    m_pSelectionBox->Update();
}

void CQV_CricutObjectGlyph::ResetEmScale() { m_EmScale = GetPixelsPerInch() / 1024.0; }

void CQV_CricutObjectGlyph::Dump(FILE* f)
{
    if (!f)
        return;
    std::fprintf(f, "Dump Glyph: %c\n", static_cast<char>(m_Code));
    std::fprintf(f, "m_XMin = %f;\n", m_XMin);
    std::fprintf(f, "m_XMax = %f;\n", m_XMax);
    std::fprintf(f, "m_YMin = %f;\n", m_YMin);
    std::fprintf(f, "m_YMax = %f;\n", m_YMax);
    std::fprintf(f, "Ascent: %f, Descent: %f, Leading: %f, Adv: %f\n", m_Ascent, m_Descent, m_Leading,
                 m_AdvanceWidth);
    for (const CQV_CricutContour* c : m_Contours) {
        std::fputs("Contour\n", f);
        for (const POINT_TYPE* p : c->m_Points)
            std::fprintf(f, "path->push_back( new POINT_TYPE(%f, %f, %s));\n", p->emX, p->emY,
                         p->kind == POINT_TYPE::CURVE_POINT           ? "POINT_TYPE::CURVE_POINT"
                         : p->kind == POINT_TYPE::CURVE_CONTROL_POINT ? "POINT_TYPE::CURVE_CONTROL_POINT"
                                                                       : "POINT_TYPE::LINE_POINT");
    }
}

// The new flag is ignored and each call mirrors the points again, so it must be called once per
// change of the flip. Mirroring alters em coordinates, hence the Update afterwards.
void CQV_CricutObjectGlyph::OnFlipChanged(bool)
{
    MirrorPoints(m_AdvanceWidth > 0 ? m_AdvanceWidth : 1024.0 * m_AspectWidth);
    Update();
}

void CQV_CricutObjectGlyph::SetFont(const CQV_CartridgeFont& font) { m_Font.CopyStyle(font); }

void CQV_CricutObjectGlyph::OnMove(float x, float y)
{
    // Ends the previous contour first, so a decomposer may start a new one without calling
    // OnClose.
    CloseContour();
    BeginContour(x, y);
    ExtendBounds(x, y);
}

// Expects the callbacks to have run and m_AdvanceWidth to be set. Calling it twice on the same
// outline would shift the points down twice.
void CQV_CricutObjectGlyph::BuildFromFont(uint16_t code, const CQV_CartridgeFont& font)
{
    // Closing works on the building state, so it has to happen before that state is reset.
    CloseContour();
    m_XMin = m_YMin = 65535;
    m_XMax = m_YMax = 0;
    ResetBuildingState();
    SetFont(font);
    m_Code = code;
    font.GetMetrics(m_Ascent, m_Descent, m_Leading);
    m_Library = font.m_Name;
    // Fonts may give the descent as negative; the sum below needs its magnitude. An ascent of 800
    // and a descent of -200 give 1024 / 1000 * 800 = 819.2, so a point on the baseline at y 0
    // moves to 819.2.
    m_Descent = std::fabs(m_Descent);
    if (m_Ascent + m_Descent > 0)
        m_Ascent = 1024.0 / (m_Ascent + m_Descent) * m_Ascent;
    for (CQV_CricutContour* c : m_Contours) {
        for (POINT_TYPE* p : c->m_Points) {
            // Pixel and em positions shift together, because later transforms start again from the
            // em values.
            p->y = static_cast<float>(p->y + m_Ascent);
            p->emY = static_cast<float>(p->emY + m_Ascent);
            c->m_YMin = std::min(c->m_YMin, p->emY);
            c->m_YMax = std::max(c->m_YMax, p->emY);
        }
    }
    m_AspectWidth = m_AdvanceWidth > 0 ? m_AdvanceWidth / 1024.0 : 1.0;
    m_Width = m_ReferenceWidth = GetDefaultSize() * m_AspectWidth;
    m_ReferenceHeight = m_Height;
    Update();
}

// ---- plain shape

CQV_CricutObjectShape::CQV_CricutObjectShape()
{
    m_Kind = KIND_SHAPE;
    m_pSelectionBox = new CQV_CricutObjectSelectionBox;
    m_pSelectionBox->BuildFrame(1, 1);
    m_pSelectionBox->SetParent(this);
}

CQV_CricutObjectShape::~CQV_CricutObjectShape() = default;

// There is no outline to read, so the placement is applied at once and no shadow style is set up.
bool CQV_CricutObjectShape::ReadXml(const CQV_XmlNodeHandle& e)
{
    ReadCommonAttributes(e);
    const LeafPlacement place = ReadPlacement(*this, e);
    SetX(place.x);
    SetY(place.y);
    SetSize(place.w, place.h);
    SetFlip(place.flip);
    SetAngle(place.angle);
    return true;
}

bool CQV_CricutObjectShape::WriteXml(CQV_XmlWriter& w)
{
    w.WriteText("<shape");
    mivo_vesk::AttrText(w, "library", m_Library);
    mivo_vesk::AttrText(w, "name", m_Name);
    mivo_vesk::AttrText(w, "src", m_SourcePath.GetFilenameString(true).c_str());
    WriteCommonAttributes(w);
    w.WriteText(" >\n</shape>\n");
    return true;
}

// ---- shape with its own outline

CQV_CricutObjectShapeSvg::CQV_CricutObjectShapeSvg() { m_Kind = KIND_SHAPE_SVG; }

// The parent class overrides ClearContours to do nothing, so the outline is cleared here through
// ClearOutlines.
CQV_CricutObjectShapeSvg::~CQV_CricutObjectShapeSvg() { ClearOutlines(); }

// The deep flag has no effect. An em box of 300 by 600 gives an aspect width of 0.5 and, at the
// default settings, a width of 0.5 inch and a scale of 56 / 600.
CQV_CricutObject* CQV_CricutObjectShapeSvg::Clone(bool)
{
    ResetBuildingState();
    m_XMax = m_YMax = 0;
    m_XMin = m_YMin = 65535;
    auto* copy = new CQV_CricutObjectShapeSvg;
    copy->CopyOutline(*this);
    copy->m_EmWidth = m_EmWidth;
    copy->m_EmHeight = m_EmHeight;
    copy->m_AspectHeight = 1.0;
    copy->m_AspectWidth = m_EmHeight > 0 ? m_EmWidth / m_EmHeight : 1.0;
    copy->m_Width = s_DefaultSize * m_AspectWidth;
    copy->m_EmScale = s_DrawScale / (m_EmHeight > 0 ? m_EmHeight : 1.0);
    copy->m_Library = m_Library;
    copy->m_Name = m_Name;
    copy->UpdateOutline();
    return copy;
}

bool CQV_CricutObjectShapeSvg::ReadXml(const CQV_XmlNodeHandle& e)
{
    ReadCommonAttributes(e);
    const LeafPlacement place = ReadPlacement(*this, e);
    // The proportions are worked out inside the callback because the fallback em size needs the
    // points just read; an element without outlines skips all of it.
    mivo_vesk::ForEachChild(e, "outlines", [this](const CQV_XmlElement& o, const CQV_String&) {
        ReadOutlines(o);
        m_SourcePath = CQV_Path();
        m_Library.SetString(m_SourcePath.GetFilenameString().c_str());
        // An em size the file left out or gave as 0 is the outline's own extent.
        if (!(m_EmWidth > 0))
            m_EmWidth = OutlineExtent(*this, false);
        // The negated test also catches NaN. OutlineExtent returns a positive value, so the
        // divisions by m_EmHeight below cannot divide by zero.
        if (!(m_EmHeight > 0))
            m_EmHeight = OutlineExtent(*this, true);
        m_AspectHeight = 1.0;
        m_AspectWidth = m_EmWidth / m_EmHeight;
        m_fDesignSize = std::max(m_EmWidth, m_EmHeight);
        m_Width = m_AspectWidth * s_DefaultSize;
        m_EmScale = s_DrawScale / m_EmHeight;
        m_ReferenceWidth = m_AspectWidth;
        m_ReferenceHeight = 1.0;
        UpdateOutline();
    });
    ApplyPlacement(*this, place);
    return true;
}

bool CQV_CricutObjectShapeSvg::WriteXml(CQV_XmlWriter& w)
{
    w.WriteText("<shape_svg");
    // AttrStart leaves the attribute open, so the closing quote is written by hand after the
    // escaped path.
    mivo_vesk::AttrStart(w, "src");
    w.WriteEscaped(m_SourcePath.GetPathString().c_str(), false);
    w.WriteText("\"");
    WriteCommonAttributes(w);
    w.WriteText(" >\n");
    WriteOutlines(w);
    w.WriteText("</shape_svg>\n");
    return true;
}

void CQV_CricutObjectShapeSvg::UpdateOutline()
{
    if (m_pSelectionBox) {
        m_pSelectionBox->SetX(m_X);
        m_pSelectionBox->SetY(m_Y);
        m_pSelectionBox->SetWidth(m_Width);
        m_pSelectionBox->SetHeight(m_Height);
        m_pSelectionBox->SetAngle(m_Angle);
        m_pSelectionBox->Update();
    }
    // Scaling and turning act about the middle of the em box, whatever its proportions.
    TransformOutline(m_EmWidth / 2, m_EmHeight / 2);
}

// Fits the longer em side into one inch, while ReadXml scales by the height. For an em box of 600
// by 300 that is 56 / 600 here against 56 / 300 there; the two agree when the box is no wider than
// tall.
void CQV_CricutObjectShapeSvg::ResetViewScale() { m_EmScale = s_DrawScale / m_fDesignSize; }

void CQV_CricutObjectShapeSvg::OnFlipChanged(bool)
{
    // Needs the final m_EmWidth, one reason the flip is applied only after the outline has been
    // read.
    MirrorPoints(m_EmWidth);
    UpdateOutline();
}
