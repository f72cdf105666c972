/*
 * Writes an SVG file piece by piece: element objects turn their fields into markup through the
 * text, number and escaping methods of one CQV_SvgDocument, which sends the result to a temporary
 * file. WriteHeader opens that file and writes the root tag and the definitions, elements then
 * follow through QV_WriteSvgObject or their own Write, and Finish closes the root and commits the
 * file to its target. Containers own their children and write them between their tags, while clip
 * paths, masks and gradients are tied to their users by id text alone. A stop heard through
 * Stopped stays set until the next WriteHeader and makes Finish drop the file.
 */
#include "app/files/svg/CQV_SvgDocument.h"
#include "toolkit/core/QV_SafeWrite.h"

#include <algorithm>
#include <atomic>
#include <initializer_list>
#include <utility>
#include <cmath>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "toolkit/core/QV_Base64.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImagePng.h"

namespace svgtk {

namespace {

// Path commands written between two asks of the stop check.
constexpr size_t kSvgCommandsPerStopCheck = 4096;

// The counters are shared by every document in the process and atomic, so two threads exporting at
// once never draw the same number.
std::atomic<int64_t> s_SvgClipCounter{0};
std::atomic<int64_t> s_SvgMaskCounter{0};

void WriterAttr(CQV_SvgDocument& d, const char* name, double v)
{
    d.Write(name);
    d.Write("=\"");
    d.WriteDouble(v);
    d.Write("\"");
}

// Each attribute followed by one space.
void WriterAttrs(CQV_SvgDocument& d, std::initializer_list<std::pair<const char*, double>> attrs)
{
    for (const auto& a : attrs) {
        WriterAttr(d, a.first, a.second);
        d.Write(" ");
    }
}

// Writes the attribute with a space before it, so it can follow a tag name or a closed quote
// directly. A null target, or one whose type has no id text, writes nothing. The target is not
// owned and must still be alive here, because its id is read at this moment.
void WriterRef(CQV_SvgDocument& d, const char* name, const CQV_SvgObj* target)
{
    if (!target || !target->GetIdText())
        return;
    d.Write(" ");
    d.Write(name);
    d.Write("=\"url(#");
    d.WriteEscaped(target->GetIdText()->c_str());
    d.Write(")\"");
}

// The packed colour holds red in the low byte, while the text wants red first, so the bytes come
// out in reverse: 0x332211 is written as #112233. Bits above the low 24 are ignored.
void WriterColor(CQV_SvgDocument& d, uint32_t packed)
{
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF);
    d.Write(text);
}

} // namespace

int64_t QV_NextSvgClipNumber()
{
    return ++s_SvgClipCounter;
}

int64_t QV_NextSvgMaskNumber()
{
    return ++s_SvgMaskCounter;
}

CQV_SvgDocument::CQV_SvgDocument() = default;

CQV_SvgDocument::~CQV_SvgDocument()
{
    m_Definitions.clear();
    if (m_Stream.is_open()) {
        // Never finished: the temporary file is dropped, the target left alone.
        m_Stream.close();
        qv_safe::DiscardTemp(m_TempPath);
    }
}

// A false result before the stream is open leaves it closed. Write then does nothing and Finish
// returns true because it finds no open file, so the caller has to heed the result given here.
bool CQV_SvgDocument::WriteHeader(const std::string& path, const CQV_SvgHeader& h, bool overwrite)
{
    // A file still open is finished before the state is reset. Clearing m_bStopped or m_TempPath
    // first would lose the stop and the temporary path that Finish needs for the earlier file.
    if (m_Stream.is_open())
        Finish();
    m_NextNumber = 1;
    m_bStopped = false;
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && !overwrite)
        return false;
    m_Path = path;
    if (!qv_safe::CreateTempBeside(path, m_TempPath, ec))
        return false;
    m_Stream.open(m_TempPath, std::ios::binary | std::ios::trunc);
    if (!m_Stream) {
        qv_safe::DiscardTemp(m_TempPath);
        return false;
    }
    Write("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n");
    if (!m_Comment.empty()) {
        // "--" may not appear inside a comment.
        std::string comment = m_Comment;
        // The search starts again from the beginning after each replacement, because a run of
        // hyphens leaves a new pair behind: "---" becomes "- --" and then "- - -".
        for (size_t at; (at = comment.find("--")) != std::string::npos;)
            comment.replace(at, 2, "- -");
        Write("<!-- ");
        Write(comment.c_str());
        // The space before the end mark also matters when the comment ends in a hyphen, which
        // would otherwise form "--->".
        Write(" -->\n");
    }
    Write("<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
          "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n");
    static const char* const kSuffix[] = {"px", "in", "cm", "mm"};
    // A unit kind outside 0 to 3 falls back to pixels, which also keeps the index into kSuffix in
    // range.
    const int kind = h.unitKind >= 0 && h.unitKind <= 3 ? h.unitKind : 0;
    auto viewport = [&](const char* name, double v) {
        Write(" ");
        Write(name);
        Write("=\"");
        // Pixel sizes are written as whole numbers by adding a half and cutting off the fraction,
        // so a width of 99.6 gives "100px". The other units keep their fraction, such as "8.5in".
        if (kind == 0)
            WriteLong(int64_t(v + 0.5));
        else
            WriteDouble(v);
        Write(kSuffix[kind]);
        Write("\"");
    };
    Write("<svg version=\"1.1\" xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"");
    // The extra attributes go out exactly as given, without escaping, so each string has to be
    // complete name="value" text already.
    if (!m_ExtraAttribute1.empty()) {
        Write(" ");
        Write(m_ExtraAttribute1.c_str());
    }
    if (!m_ExtraAttribute2.empty()) {
        Write(" ");
        Write(m_ExtraAttribute2.c_str());
    }
    viewport("x", h.x);
    viewport("y", h.y);
    viewport("width", h.width);
    viewport("height", h.height);
    // The view box spans the size as written, so that rounding a pixel size
    // does not scale the drawing.
    const double w = kind == 0 ? double(int64_t(h.width + 0.5)) : h.width;
    const double ht = kind == 0 ? double(int64_t(h.height + 0.5)) : h.height;
    Write(" viewBox=\"0 0 ");
    WriteDouble(w * h.viewBoxScale);
    Write(" ");
    WriteDouble(ht * h.viewBoxScale);
    Write("\" xml:space=\"preserve\">\n");
    // Definitions are written at this point and nowhere else in the document class, so a gradient
    // has to be added before WriteHeader to reach the file this way.
    for (const auto& d : m_Definitions)
        d->Write(*this);
    return bool(m_Stream);
}

// Takes ownership of the gradient and gives it the number that forms its id.
// CQV_SvgStyle::SetGradient copies that number, so it has to be called after this.
void CQV_SvgDocument::AddDefinition(CQV_SvgGradient* pGradient)
{
    if (!pGradient)
        return;
    pGradient->m_Number = m_NextNumber++;
    m_Definitions.emplace_back(pGradient);
}

// Once the callback has said stop it is not asked again, and the answer holds even if the callback
// would later return false. Without a callback the document never stops.
bool CQV_SvgDocument::Stopped()
{
    if (!m_bStopped && m_Stop && m_Stop())
        m_bStopped = true;
    return m_bStopped;
}

// Calling this with no file open is harmless and returns true, so a second call after a finished
// file does nothing.
bool CQV_SvgDocument::Finish()
{
    if (!m_Stream.is_open())
        return true;
    // This asks the callback once more, so a stop raised after the last long outline still counts.
    if (Stopped()) {
        // Stopped part-way: what was written is no file of the page.
        m_Stream.close();
        qv_safe::DiscardTemp(m_TempPath);
        return false;
    }
    Write("\n</svg>");
    // A write error may show up only when buffered text goes to disk. The stream is therefore
    // tested after the flush and again after the close, and the target is replaced only if both
    // went well.
    m_Stream.flush();
    const bool written = bool(m_Stream);
    m_Stream.close();
    if (!written || m_Stream.fail()) {
        qv_safe::DiscardTemp(m_TempPath);
        return false;
    }
    std::error_code ec;
    return qv_safe::CommitTemp(m_TempPath, m_Path, ec);
}

// All output passes through here. Null text and a closed stream are ignored, so elements can write
// without checking the document first.
void CQV_SvgDocument::Write(const char* pText)
{
    if (pText && m_Stream.is_open())
        m_Stream << pText;
}

void CQV_SvgDocument::WriteLong(int64_t value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%" PRId64, value);
    Write(text);
}

// Infinity and NaN have no form in SVG numbers and are written as 0. The %g format drops trailing
// zeros, so 2.50 becomes "2.5", and it switches to an exponent for very large or small values.
void CQV_SvgDocument::WriteDouble(double value)
{
    char text[64];
    // Enough digits that an exported file reads back to the same geometry.
    std::snprintf(text, sizeof text, "%.10g", std::isfinite(value) ? value : 0.0);
    Write(text);
}

// Serves both attribute values and element text. Line breaks become character references because
// an XML reader turns a raw line break inside an attribute into a space.
void CQV_SvgDocument::WriteEscaped(const char* pText)
{
    if (!pText)
        return;
    std::string out;
    for (const char* p = pText; *p; ++p) {
        switch (*p) {
        case '\n': out += "&#x0a;"; break;
        case '\r': out += "&#x0d;"; break;
        case '"': out += "&quot;"; break;
        case '&': out += "&amp;"; break;
        case '\'': out += "&apos;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        // The bytes of a multi-byte UTF-8 character are 0x80 or above and can be negative as plain
        // char. The cast to unsigned keeps them from being dropped as control characters.
        default:
            // Control characters other than tab are not allowed in XML 1.0.
            if (static_cast<unsigned char>(*p) >= 0x20 || *p == '\t')
                out += *p;
            break;
        }
    }
    Write(out.c_str());
}

void CQV_SvgObj::Write(CQV_SvgDocument&) {}

// Ownership passes to this call even for elements that hold no children, so the caller must not
// use the pointer afterwards.
void CQV_SvgObj::AddChild(CQV_SvgObj* pChild)
{
    delete pChild; // only containers keep children
}

// Keeps the gradient's number and not the pointer, so the gradient need not outlive the style. A
// null gradient, or one not yet numbered by AddDefinition, gives 0, which Write treats as no
// gradient.
void CQV_SvgStyle::SetGradient(const CQV_SvgGradient* pGradient)
{
    m_Gradient = pGradient ? pGradient->m_Number : 0;
}

// A value takes effect only when its bit in m_Flags is set; the setters for single values do not
// set it. The fill rule and a fill are written in every case. The text ends in a space so that
// another attribute or the end of the tag can follow.
void CQV_SvgStyle::Write(CQV_SvgDocument& d)
{
    d.Write("style=\"");
    d.Write(m_Flags & kNonZero ? "fill-rule:nonzero;" : "fill-rule:evenodd;");
    // A plain colour wins when both fill bits are set. With neither, "none" is written out,
    // because SVG would otherwise fill the shape with black.
    if (m_Flags & kFillColor) {
        d.Write("fill:");
        WriterColor(d, m_FillColor);
        d.Write(";");
    } else if ((m_Flags & kGradientFill) && m_Gradient) {
        d.Write("fill:url(#grad");
        d.WriteLong(m_Gradient);
        d.Write(");");
    } else {
        d.Write("fill:none;");
    }
    // Full opacity is the SVG default, so only values below 1 are written.
    if ((m_Flags & kFillOpacity) && m_FillOpacity < 1) {
        d.Write("fill-opacity:");
        d.WriteDouble(m_FillOpacity);
        d.Write(";");
    }
    if (m_Flags & kStrokeColor) {
        d.Write("stroke:");
        WriterColor(d, m_StrokeColor);
        d.Write(";");
    }
    if ((m_Flags & kStrokeOpacity) && m_StrokeOpacity < 1) {
        d.Write("stroke-opacity:");
        d.WriteDouble(m_StrokeOpacity);
        d.Write(";");
    }
    if (m_Flags & kStrokeWidth) {
        d.Write("stroke-width:");
        d.WriteDouble(m_StrokeWidth);
        d.Write(";");
    }
    if (m_Flags & kFontSize) {
        d.Write("font-size:");
        d.WriteLong(m_FontSize);
        d.Write(";");
    }
    if (m_Flags & kFontFamily) {
        d.Write("font-family:");
        d.WriteEscaped(m_FontFamily.c_str());
        d.Write(";");
    }
    if (m_Flags & kDashArray) {
        d.Write("stroke-dasharray:");
        // The lengths are joined by commas with none at the end, so 4 and 2 give
        // "stroke-dasharray:4,2;".
        for (size_t i = 0; i < m_Dashes.size(); ++i) {
            if (i)
                d.Write(",");
            d.WriteDouble(m_Dashes[i]);
        }
        d.Write(";");
        if (m_DashOffset != 0) {
            d.Write("stroke-dashoffset:");
            d.WriteDouble(m_DashOffset);
            d.Write(";");
        }
    }
    d.Write("\" ");
}

void CQV_SvgTransform::SetMatrix(double a, double b, double c, double d, double e, double f)
{
    // The matrix is kept as three rows of three, with the translation e, f in the last row and the
    // fixed values 0, 0, 1 in the third column.
    const double m[9] = {a, b, 0, c, d, 0, e, f, 1};
    std::copy(m, m + 9, m_Matrix);
}

void CQV_SvgTransform::Write(CQV_SvgDocument& d)
{
    d.Write("transform=\"matrix(");
    // These indexes skip the third column at 2, 5 and 8, which leaves a, b, c, d, e, f in the
    // order that SVG's matrix() expects.
    const int idx[6] = {0, 1, 3, 4, 6, 7};
    for (int i = 0; i < 6; ++i) {
        if (i)
            d.Write(",");
        d.WriteDouble(m_Matrix[idx[i]]);
    }
    d.Write(")\"");
}

void CQV_SvgBasicShape::WriteStyle(CQV_SvgDocument& d)
{
    if (m_pStyle)
        m_pStyle->Write(d);
}

// The container owns the child from here on and deletes it with itself. Children are written in
// the order they were added, which in SVG also decides what is painted on top.
void CQV_SvgContainer::AddChild(CQV_SvgObj* pChild)
{
    if (pChild)
        m_Children.emplace_back(pChild);
}

void CQV_SvgContainer::WriteChildren(CQV_SvgDocument& d)
{
    for (const auto& c : m_Children)
        if (c)
            c->Write(d);
}

// The clip path and mask are only referred to here. Their own elements have to be written
// elsewhere in the document for the ids to resolve.
void CQV_SvgGroup::Write(CQV_SvgDocument& d)
{
    d.Write("<g id=\"");
    d.WriteEscaped(m_Id.c_str());
    d.Write("\"");
    WriterRef(d, "clip-path", m_pClipPath);
    WriterRef(d, "mask", m_pMask);
    d.Write(">\n");
    WriteChildren(d);
    d.Write("</g>\n");
}

void CQV_SvgSymbol::Write(CQV_SvgDocument& d)
{
    WriteDefinition(d, "symbol");
}

void CQV_SvgUse::Write(CQV_SvgDocument& d)
{
    d.Write("<use id=\"");
    d.WriteEscaped(m_Id.c_str());
    d.Write("\" ");
    WriterAttrs(d, {{"x", m_X}, {"y", m_Y}});
    // Without a reference the link is left out altogether, as "#" alone would name no element.
    if (!m_Reference.empty()) {
        d.Write("xlink:href=\"#");
        d.WriteEscaped(m_Reference.c_str());
        d.Write("\"");
    }
    d.Write("/>\n");
}

void CQV_SvgDefs::Write(CQV_SvgDocument& d)
{
    d.Write("<defs>\n");
    WriteChildren(d);
    d.Write("</defs>\n");
}

void CQV_SvgContainer::WriteDefinition(CQV_SvgDocument& d, const char* tag)
{
    d.Write("<");
    d.Write(tag);
    d.Write(" id=\"");
    d.WriteEscaped(m_Id.c_str());
    d.Write("\">\n");
    WriteChildren(d);
    d.Write("</");
    d.Write(tag);
    d.Write(">\n");
}

// Number 7 gives the id "CLIP7". The id is fixed at construction, so groups, paths and images can
// refer to it before or after the clip path is written.
CQV_SvgClipPath::CQV_SvgClipPath(int64_t number)
{
    m_Id = "CLIP" + std::to_string(number);
}

void CQV_SvgClipPath::Write(CQV_SvgDocument& d)
{
    WriteDefinition(d, "clipPath");
}

CQV_SvgMask::CQV_SvgMask(int64_t number)
{
    m_Id = "MASK" + std::to_string(number);
}

void CQV_SvgMask::Write(CQV_SvgDocument& d)
{
    WriteDefinition(d, "mask");
}

void CQV_SvgPathCommand::Write(CQV_SvgDocument&) {}

// Adding 32 turns an ASCII capital into its small letter, 'M' (77) into 'm' (109), which marks the
// coordinates as relative in SVG path data.
void CQV_SvgPathCommand::WriteLetter(CQV_SvgDocument& d, char upper) const
{
    const char text[3] = {m_Absolute ? upper : char(upper + 32), ' ', '\0'};
    d.Write(text);
}

void CQV_SvgPathCommand::WriteNumbers(CQV_SvgDocument& d, std::initializer_list<double> values) const
{
    for (double v : values) {
        d.WriteDouble(v);
        d.Write(" ");
    }
}

void CQV_SvgPathCommandMoveTo::Write(CQV_SvgDocument& d)
{
    WriteLetter(d, 'M');
    WriteNumbers(d, {m_X, m_Y});
}

void CQV_SvgPathCommandLineTo::Write(CQV_SvgDocument& d)
{
    WriteLetter(d, 'L');
    WriteNumbers(d, {m_X, m_Y});
}

void CQV_SvgPathCommandCurveTo::Write(CQV_SvgDocument& d)
{
    WriteLetter(d, 'C');
    WriteNumbers(d, {m_X1, m_Y1, m_X2, m_Y2, m_X, m_Y});
}

void CQV_SvgPathCommandHorizontalLineTo::Write(CQV_SvgDocument& d)
{
    WriteLetter(d, 'H');
    WriteNumbers(d, {m_X});
}

void CQV_SvgPathCommandVerticalLineTo::Write(CQV_SvgDocument& d)
{
    WriteLetter(d, 'V');
    WriteNumbers(d, {m_Y});
}

void CQV_SvgPathCommandQuadraticCurveTo::Write(CQV_SvgDocument& d)
{
    WriteLetter(d, 'Q');
    WriteNumbers(d, {m_X1, m_Y1, m_X, m_Y});
}

// This command takes no coordinates, so it has no space after it; the next command letter
// separates it well enough.
void CQV_SvgPathCommandClosePath::Write(CQV_SvgDocument& d)
{
    d.Write(m_Absolute ? "Z" : "z");
}

// References are written here with the space after them, unlike WriterRef, because the tag name
// already ends in one. An empty id is left out.
void CQV_SvgPath::Write(CQV_SvgDocument& d)
{
    d.Write("<path ");
    if (!m_Id.empty()) {
        d.Write("id=\"");
        d.WriteEscaped(m_Id.c_str());
        d.Write("\" ");
    }
    if (m_pClipPath && m_pClipPath->GetIdText()) {
        d.Write("clip-path=\"url(#");
        d.WriteEscaped(m_pClipPath->GetIdText()->c_str());
        d.Write(")\" ");
    }
    if (m_pMask && m_pMask->GetIdText()) {
        d.Write("mask=\"url(#");
        d.WriteEscaped(m_pMask->GetIdText()->c_str());
        d.Write(")\" ");
    }
    WriteStyle(d);
    d.Write("d=\"");
    size_t written = 0;
    // The count goes up before the test, so the first ask comes at command 4096 and shorter
    // outlines never ask. Returning there leaves the tag open, which does no harm since the stop
    // is remembered and Finish drops the file.
    for (const auto& c : m_Commands) {
        // A long outline hears a stop now and then, not only once it is written.
        if (++written % kSvgCommandsPerStopCheck == 0 && d.Stopped())
            return;
        c->Write(d);
    }
    d.Write("\"/>\n");
}

// Success replaces the size with the picture's pixel size, so SetSize has to come after this call
// to have effect. On failure the old PNG data is cleared and the size stays, and Write falls back
// to m_Href.
bool CQV_SvgImage::SetImage(const CQV_Image& image)
{
    size_t count = 0;
    uint8_t* bytes = QV_EncodeImagePng(image, &count);
    if (!bytes) {
        m_Png.clear();
        return false;
    }
    m_Png.assign(bytes, bytes + count);
    // The encoder hands over a buffer made with new[], which is freed once its bytes are copied.
    delete[] bytes;
    m_Width = double(image.GetWidth());
    m_Height = double(image.GetHeight());
    return true;
}

void CQV_SvgImage::Write(CQV_SvgDocument& d)
{
    d.Write("<image");
    WriterRef(d, "clip-path", m_pClipPath);
    WriterRef(d, "mask", m_pMask);
    d.Write(" ");
    WriterAttrs(d, {{"x", m_X}, {"y", m_Y}, {"width", m_Width}, {"height", m_Height}});
    // This lets the picture stretch to the given width and height instead of keeping its own
    // proportions.
    d.Write("preserveAspectRatio=\"none\" ");
    if (m_pTransform)
        m_pTransform->Write(d);
    d.Write(" xlink:href=\"");
    if (!m_Png.empty()) {
        d.Write("data:image/png;base64,");
        std::vector<unsigned char> text;
        if (QV_Base64Encode(text, m_Png.data(), long(m_Png.size()))) {
            std::string line;
            // Line breaks and null characters are left out of the encoded text, so that the data
            // stays on one line and is not cut short when passed on as a C string.
            for (unsigned char c : text)
                if (c != '\n' && c != '\r' && c != '\0')
                    line += char(c);
            d.Write(line.c_str());
        }
    } else {
        d.WriteEscaped(m_Href.c_str());
    }
    d.Write("\"/>\n");
}

// The id is "grad" and the number, the same text that CQV_SvgStyle::Write puts in its url(). A
// kind other than 0 or 1 writes nothing at all.
void CQV_SvgGradient::Write(CQV_SvgDocument& d)
{
    if (m_Kind != 0 && m_Kind != 1)
        return;
    d.Write(m_Kind == 0 ? "<linearGradient id=\"grad" : "<radialGradient id=\"grad");
    d.WriteLong(m_Number);
    d.Write("\" gradientUnits=\"userSpaceOnUse\" ");
    if (m_Kind == 0)
        WriterAttrs(d, {{"x1", m_X1}, {"y1", m_Y1}, {"x2", m_X2}, {"y2", m_Y2}});
    else
        WriterAttrs(d, {{"cx", m_Cx}, {"cy", m_Cy}, {"r", m_R}});
    d.Write(">");
    for (const CQV_SvgGradientStop& s : m_Stops) {
        char color[64];
        // Red is in the low byte here too, but the parts are written in decimal: 0x0080FF gives
        // rgb(255,128,0).
        std::snprintf(color, sizeof color, "stop-color:rgb(%u,%u,%u);stop-opacity:", s.color & 0xFF,
                      (s.color >> 8) & 0xFF, (s.color >> 16) & 0xFF);
        d.Write("<stop ");
        WriterAttr(d, "offset", s.offset);
        d.Write(" style=\"");
        d.Write(color);
        d.WriteDouble(s.opacity);
        d.Write("\" />");
    }
    d.Write(m_Kind == 0 ? "</linearGradient>\n" : "</radialGradient>\n");
}

void CQV_SvgText::Write(CQV_SvgDocument& d)
{
    d.Write("<text ");
    WriterAttrs(d, {{"x", m_X}, {"y", m_Y}});
    WriteStyle(d);
    d.Write(">");
    d.WriteEscaped(m_Text.c_str());
    d.Write("</text>\n");
}

void CQV_SvgRect::Write(CQV_SvgDocument& d)
{
    d.Write("<rect ");
    WriterAttrs(d, {{"x", m_X}, {"y", m_Y}, {"width", m_Width}, {"height", m_Height}});
    WriteStyle(d);
    d.Write("/>\n");
}

void CQV_SvgCircle::Write(CQV_SvgDocument& d)
{
    d.Write("<circle ");
    WriterAttrs(d, {{"cx", m_Cx}, {"cy", m_Cy}, {"r", m_R}});
    WriteStyle(d);
    d.Write("/>\n");
}

void CQV_SvgEllipse::Write(CQV_SvgDocument& d)
{
    d.Write("<ellipse ");
    WriterAttrs(d, {{"cx", m_Cx}, {"cy", m_Cy}, {"rx", m_Rx}, {"ry", m_Ry}});
    WriteStyle(d);
    d.Write("/>\n");
}

void CQV_SvgLine::Write(CQV_SvgDocument& d)
{
    d.Write("<line ");
    WriterAttrs(d, {{"x1", m_X1}, {"y1", m_Y1}, {"x2", m_X2}, {"y2", m_Y2}});
    WriteStyle(d);
    d.Write("/>\n");
}

// Shared by polyline and polygon, which differ in the tag alone. The points (1,2) and (3,4) give
// "1,2 3,4 "; a polygon's closing edge is left to the SVG reader.
void CQV_SvgPolyline::WritePoints(CQV_SvgDocument& d, const char* tag)
{
    d.Write("<");
    d.Write(tag);
    d.Write(" points=\"");
    for (const auto& p : m_Points) {
        d.WriteDouble(p.first);
        d.Write(",");
        d.WriteDouble(p.second);
        d.Write(" ");
    }
    d.Write("\" ");
    WriteStyle(d);
    d.Write("/>\n");
}

void CQV_SvgPolyline::Write(CQV_SvgDocument& d)
{
    WritePoints(d, "polyline");
}

void CQV_SvgPolygon::Write(CQV_SvgDocument& d)
{
    WritePoints(d, "polygon");
}

// Unless keep is set the element is gone after this call, so a container takes its children with
// it and the caller's pointer must not be used again. The result is the state of the whole stream,
// so an earlier write error also gives false.
bool QV_WriteSvgObject(CQV_SvgDocument& document, CQV_SvgObj* pObject, bool keep)
{
    if (!pObject)
        return false;
    pObject->Write(document);
    if (!keep)
        delete pObject;
    return bool(document.m_Stream);
}

void CQV_SvgFont::Write(CQV_SvgDocument& d)
{
    d.Write("<font");
    const std::pair<const char*, int64_t> metrics[] = {
        {"horiz-origin-x", m_HorizOriginX}, {"horiz-origin-y", m_HorizOriginY}, {"horiz-adv-x", m_HorizAdvX},
        {"vert-origin-x", m_VertOriginX},   {"vert-origin-y", m_VertOriginY},   {"vert-adv-x", m_VertAdvX}};
    // A metric of 0 is left out, so the reader applies its own default for it.
    for (const auto& m : metrics) {
        if (m.second == 0)
            continue;
        d.Write(" ");
        d.Write(m.first);
        d.Write("=\"");
        d.WriteLong(m.second);
        d.Write("\"");
    }
    d.Write(">\n");
    WriteChildren(d);
    d.Write("</font>\n");
}

void CQV_SvgFontFace::Write(CQV_SvgDocument& d)
{
    d.Write("<font-face font-family=\"");
    d.WriteEscaped(m_Family.c_str());
    d.Write("\" units-per-em=\"");
    d.WriteLong(m_UnitsPerEm);
    d.Write("\" ascent=\"");
    d.WriteLong(m_Ascent);
    d.Write("\" descent=\"");
    d.WriteLong(m_Descent);
    d.Write("\"/>\n");
}

void CQV_SvgMissingGlyph::Write(CQV_SvgDocument& d)
{
    d.Write("<missing-glyph/>\n");
}

// The outline uses the same command objects as CQV_SvgPath but is written without asking the stop
// check. A glyph without commands gets an empty d attribute.
void CQV_SvgGlyph::Write(CQV_SvgDocument& d)
{
    d.Write("<glyph unicode=\"");
    d.WriteEscaped(m_Unicode.c_str());
    d.Write("\" horiz-adv-x=\"");
    d.WriteLong(m_HorizAdvX);
    d.Write("\" d=\"");
    for (const auto& c : m_Commands)
        c->Write(d);
    d.Write("\"/>\n");
}

void CQV_SvgScript::Write(CQV_SvgDocument& d)
{
    // A link takes precedence, and the body is then not written.
    if (!m_Href.empty()) {
        d.Write("<script xlink:href=\"");
        d.WriteEscaped(m_Href.c_str());
        d.Write("\"/>\n");
        return;
    }
    d.Write(m_Language == 1 ? "<script type=\"text/javascript\">" : "<script type=\"text/ecmascript\">");
    d.Write("<![CDATA[\n");
    // A "]]>" inside the text would end the section early: it is split across two sections.
    size_t from = 0;
    // The cut falls between "]]" and ">". For "a]]>b" the first section holds "a]]" and the next
    // starts with ">b", so neither contains the end mark and a reader joins them back into the
    // same text. The search resumes at the ">", so the same mark is not found twice.
    for (size_t at = m_Body.find("]]>"); at != std::string::npos; at = m_Body.find("]]>", from)) {
        d.Write(m_Body.substr(from, at + 2 - from).c_str());
        d.Write("]]><![CDATA[");
        from = at + 2;
    }
    d.Write(m_Body.substr(from).c_str());
    d.Write("]]></script>\n");
}

// Begin and duration are numbers of seconds and get the "s" suffix here, so 1 becomes "1s". No
// repeat count is written, so the animation runs once.
void CQV_SvgAnimateTransform::Write(CQV_SvgDocument& d)
{
    d.Write("<animateTransform attributeName=\"transform\" type=\"");
    d.WriteEscaped(m_Type.c_str());
    d.Write("\" from=\"");
    d.WriteEscaped(m_From.c_str());
    d.Write("\" to=\"");
    d.WriteEscaped(m_To.c_str());
    d.Write("\" begin=\"");
    d.WriteDouble(m_Begin);
    d.Write("s\" dur=\"");
    d.WriteDouble(m_Dur);
    d.Write("s\"/>\n");
}

} // namespace svgtk
