#pragma once
// The SVG writing model: element objects that write themselves, in order,
// into one output document that owns the file. Nothing is held in memory
// beyond the element a caller is building.

#include <cstdint>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/core/CQV_String.h"

class CQV_Image;

namespace svgtk {

class CQV_SvgObj;

struct CQV_SvgHeader {
    double x = 0, y = 0;
    double width = 500, height = 500;
    double viewBoxScale = 1.0;
    int unitKind = 0; // 0 px, 1 in, 2 cm, 3 mm
};

class CQV_SvgDocument {
public:
    CQV_SvgDocument();
    ~CQV_SvgDocument();
    CQV_SvgDocument(const CQV_SvgDocument&) = delete;
    CQV_SvgDocument& operator=(const CQV_SvgDocument&) = delete;

    // Starts a file: the text goes to a temporary file beside it that Finish
    // puts in its place, so a failed export never leaves half a file.
    bool WriteHeader(const std::string& path, const CQV_SvgHeader& header, bool overwrite);
    void AddDefinition(class CQV_SvgGradient* pGradient);
    // Closes the root element and the file; false when anything could not be written.
    bool Finish();

    void Write(const char* pText);
    void WriteLong(int64_t value);
    void WriteDouble(double value);
    // XML escaping of markup characters; UTF-8 text stays as it is.
    void WriteEscaped(const char* pText);

    std::string m_Comment;
    std::string m_ExtraAttribute1;
    std::string m_ExtraAttribute2;
    std::vector<std::unique_ptr<CQV_SvgObj>> m_Definitions;
    int64_t m_NextNumber = 1;
    std::ofstream m_Stream;
    // Asked while long content is written; true stops the writing, and Finish then
    // drops the file.
    std::function<bool()> m_Stop;
    bool Stopped();

private:
    bool m_bStopped = false;
    std::string m_Path;
    std::string m_TempPath;
};

class CQV_SvgObj {
public:
    virtual ~CQV_SvgObj() = default;
    virtual void Write(CQV_SvgDocument& document);
    virtual void AddChild(CQV_SvgObj* pChild);
    virtual void SetClipPath(CQV_SvgObj* pClipPath) { m_pClipPath = pClipPath; }
    virtual void SetMask(CQV_SvgObj* pMask) { m_pMask = pMask; }
    virtual const std::string* GetIdText() const { return nullptr; }

    CQV_SvgObj* m_pClipPath = nullptr; // not owned
    CQV_SvgObj* m_pMask = nullptr;     // not owned
};

class CQV_SvgStyle : public CQV_SvgObj {
public:
    enum : uint64_t {
        kFillColor = 1,
        kStrokeColor = 2,
        kStrokeWidth = 4,
        kFontFamily = 8,
        kFontSize = 0x10,
        kDashArray = 0x20,
        kGradientFill = 0x40,
        kFillOpacity = 0x80,
        kStrokeOpacity = 0x100,
        kNonZero = 0x200,
    };
    void Write(CQV_SvgDocument& document) override;
    void SetFlags(uint64_t flags) { m_Flags = flags; }
    void SetFillColor(uint32_t packed) { m_FillColor = packed; }
    void SetStrokeColor(uint32_t packed) { m_StrokeColor = packed; }
    void SetStrokeOnly(uint32_t packed)
    {
        m_Flags = kStrokeColor;
        m_StrokeColor = packed;
    }
    void SetGradient(const class CQV_SvgGradient* pGradient);
    void SetDashArray(const std::vector<double>& lengths) { m_Dashes = lengths; }
    // Where each sub-path starts in the dash pattern; written with the dash array when not 0.
    void SetDashOffset(double offset) { m_DashOffset = offset; }
    void SetFontFamily(const std::string& family) { m_FontFamily = family; }
    void SetFontSize(int64_t size) { m_FontSize = size; }

    uint64_t m_Flags = 0;
    uint32_t m_FillColor = 0xFFFFFF; // red in the low byte
    uint32_t m_StrokeColor = 0;
    double m_StrokeWidth = 1;
    double m_FillOpacity = 1, m_StrokeOpacity = 1;
    int64_t m_Gradient = 0; // its number; 0 none
    std::vector<double> m_Dashes;
    double m_DashOffset = 0;
    std::string m_FontFamily;
    int64_t m_FontSize = 24;
};

class CQV_SvgTransform : public CQV_SvgObj {
public:
    void SetMatrix(double a, double b, double c, double d, double e, double f);
    void Write(CQV_SvgDocument& document) override;
    double m_Matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};

class CQV_SvgBasicShape : public CQV_SvgObj {
public:
    void SetId(const CQV_String& id) { m_Id = id.GetString() ? id.GetString() : ""; }
    void SetId(const std::string& id) { m_Id = id; }
    void SetStyle(CQV_SvgStyle* pStyle) { m_pStyle.reset(pStyle); }
    const std::string* GetIdText() const override { return &m_Id; }

    std::string m_Id;
    std::unique_ptr<CQV_SvgStyle> m_pStyle;

protected:
    void WriteStyle(CQV_SvgDocument& document);
};

// Elements that hold others and write them inside their own tags.
class CQV_SvgContainer : public CQV_SvgObj {
public:
    void AddChild(CQV_SvgObj* pChild) override;
    const std::string* GetIdText() const override { return &m_Id; }
    void SetId(const std::string& id) { m_Id = id; }
    void SetId(const CQV_String& id) { m_Id = id.GetString() ? id.GetString() : ""; }

    std::string m_Id;
    std::vector<std::unique_ptr<CQV_SvgObj>> m_Children;

protected:
    void WriteChildren(CQV_SvgDocument& document);
    // "<tag id=...>", the children, "</tag>": clip paths and masks.
    void WriteDefinition(CQV_SvgDocument& document, const char* tag);
};

class CQV_SvgGroup : public CQV_SvgContainer {
public:
    void Write(CQV_SvgDocument& document) override;
};

class CQV_SvgDefs : public CQV_SvgContainer {
public:
    void Write(CQV_SvgDocument& document) override;
};

class CQV_SvgSymbol : public CQV_SvgContainer {
public:
    void Write(CQV_SvgDocument& document) override;
};

class CQV_SvgUse : public CQV_SvgObj {
public:
    void Write(CQV_SvgDocument& document) override;
    const std::string* GetIdText() const override { return &m_Id; }
    std::string m_Id;
    double m_X = 0, m_Y = 0;
    std::string m_Reference; // the id it shows, without "#"
};

class CQV_SvgClipPath : public CQV_SvgContainer {
public:
    explicit CQV_SvgClipPath(int64_t number);
    void Write(CQV_SvgDocument& document) override;
};

class CQV_SvgMask : public CQV_SvgContainer {
public:
    explicit CQV_SvgMask(int64_t number);
    void Write(CQV_SvgDocument& document) override;
};

class CQV_SvgPathCommand {
public:
    explicit CQV_SvgPathCommand(int absolute = 1) : m_Absolute(absolute) {}
    virtual ~CQV_SvgPathCommand() = default;
    virtual void Write(CQV_SvgDocument& document);
    int m_Absolute;

protected:
    void WriteLetter(CQV_SvgDocument& document, char upper) const;
    void WriteNumbers(CQV_SvgDocument& document, std::initializer_list<double> values) const;
};

class CQV_SvgPathCommandMoveTo : public CQV_SvgPathCommand {
public:
    CQV_SvgPathCommandMoveTo(double x, double y, int absolute = 1) : CQV_SvgPathCommand(absolute), m_X(x), m_Y(y) {}
    void Write(CQV_SvgDocument& document) override;
    double m_X, m_Y;
};

class CQV_SvgPathCommandLineTo : public CQV_SvgPathCommand {
public:
    CQV_SvgPathCommandLineTo(double x, double y, int absolute = 1) : CQV_SvgPathCommand(absolute), m_X(x), m_Y(y) {}
    void Write(CQV_SvgDocument& document) override;
    double m_X, m_Y;
};

class CQV_SvgPathCommandCurveTo : public CQV_SvgPathCommand {
public:
    CQV_SvgPathCommandCurveTo(double x1, double y1, double x2, double y2, double x, double y, int absolute = 1)
        : CQV_SvgPathCommand(absolute), m_X1(x1), m_Y1(y1), m_X2(x2), m_Y2(y2), m_X(x), m_Y(y)
    {
    }
    void Write(CQV_SvgDocument& document) override;
    double m_X1, m_Y1, m_X2, m_Y2, m_X, m_Y;
};

class CQV_SvgPathCommandHorizontalLineTo : public CQV_SvgPathCommand {
public:
    explicit CQV_SvgPathCommandHorizontalLineTo(double x, int absolute = 1) : CQV_SvgPathCommand(absolute), m_X(x) {}
    void Write(CQV_SvgDocument& document) override;
    double m_X;
};

class CQV_SvgPathCommandVerticalLineTo : public CQV_SvgPathCommand {
public:
    explicit CQV_SvgPathCommandVerticalLineTo(double y, int absolute = 1) : CQV_SvgPathCommand(absolute), m_Y(y) {}
    void Write(CQV_SvgDocument& document) override;
    double m_Y;
};

class CQV_SvgPathCommandQuadraticCurveTo : public CQV_SvgPathCommand {
public:
    CQV_SvgPathCommandQuadraticCurveTo(double x1, double y1, double x, double y, int absolute = 1)
        : CQV_SvgPathCommand(absolute), m_X1(x1), m_Y1(y1), m_X(x), m_Y(y)
    {
    }
    void Write(CQV_SvgDocument& document) override;
    double m_X1, m_Y1, m_X, m_Y;
};

class CQV_SvgPathCommandClosePath : public CQV_SvgPathCommand {
public:
    void Write(CQV_SvgDocument& document) override;
};

class CQV_SvgPath : public CQV_SvgBasicShape {
public:
    void AddCommand(CQV_SvgPathCommand* pCommand) { m_Commands.emplace_back(pCommand); }
    void Write(CQV_SvgDocument& document) override;
    std::vector<std::unique_ptr<CQV_SvgPathCommand>> m_Commands;
};

class CQV_SvgImage : public CQV_SvgObj {
public:
    void SetPosition(double x, double y) { m_X = x, m_Y = y; }
    void SetSize(double w, double h) { m_Width = w, m_Height = h; }
    // Keeps the picture as embedded PNG data; false when it cannot be encoded.
    bool SetImage(const CQV_Image& image);
    void SetTransform(CQV_SvgTransform* pTransform) { m_pTransform.reset(pTransform); }
    void Write(CQV_SvgDocument& document) override;

    double m_X = 0, m_Y = 0, m_Width = 100, m_Height = 100;
    std::string m_Href;
    std::vector<uint8_t> m_Png;
    std::unique_ptr<CQV_SvgTransform> m_pTransform;
};

struct CQV_SvgGradientStop {
    double offset = 0;
    uint32_t color = 0; // red in the low byte
    double opacity = 1;
};

class CQV_SvgGradient : public CQV_SvgObj {
public:
    void Write(CQV_SvgDocument& document) override;
    int64_t m_Kind = 0; // 0 linear, 1 radial
    int64_t m_Number = 0;
    double m_X1 = 0, m_Y1 = 0, m_X2 = 0, m_Y2 = 0;
    double m_Cx = 0, m_Cy = 0, m_R = 0, m_Fx = 0, m_Fy = 0;
    std::vector<CQV_SvgGradientStop> m_Stops;
};

class CQV_SvgText : public CQV_SvgBasicShape {
public:
    void Write(CQV_SvgDocument& document) override;
    double m_X = 0, m_Y = 0;
    std::string m_Text;
};

class CQV_SvgRect : public CQV_SvgBasicShape {
public:
    void Write(CQV_SvgDocument& document) override;
    double m_X = 0, m_Y = 0, m_Width = 0, m_Height = 0;
};

class CQV_SvgCircle : public CQV_SvgBasicShape {
public:
    void Write(CQV_SvgDocument& document) override;
    double m_Cx = 0, m_Cy = 0, m_R = 0;
};

class CQV_SvgEllipse : public CQV_SvgBasicShape {
public:
    void Write(CQV_SvgDocument& document) override;
    double m_Cx = 0, m_Cy = 0, m_Rx = 0, m_Ry = 0;
};

class CQV_SvgLine : public CQV_SvgBasicShape {
public:
    void Write(CQV_SvgDocument& document) override;
    double m_X1 = 0, m_Y1 = 0, m_X2 = 0, m_Y2 = 0;
};

// Polyline and polygon: a list of points.
class CQV_SvgPolyline : public CQV_SvgBasicShape {
public:
    void Write(CQV_SvgDocument& document) override;
    std::vector<std::pair<double, double>> m_Points;

protected:
    void WritePoints(CQV_SvgDocument& document, const char* tag);
};

class CQV_SvgPolygon : public CQV_SvgPolyline {
public:
    void Write(CQV_SvgDocument& document) override;
};

// An SVG font: its metrics (written when not 0) and its face and glyphs.
class CQV_SvgFont : public CQV_SvgContainer {
public:
    void Write(CQV_SvgDocument& document) override;
    int64_t m_HorizOriginX = 0, m_HorizOriginY = 0, m_HorizAdvX = 0;
    int64_t m_VertOriginX = 0, m_VertOriginY = 0, m_VertAdvX = 0;
};

class CQV_SvgFontFace : public CQV_SvgObj {
public:
    explicit CQV_SvgFontFace(std::string family = std::string()) : m_Family(std::move(family)) {}
    void Write(CQV_SvgDocument& document) override;
    std::string m_Family;
    int64_t m_UnitsPerEm = 1000;
    int64_t m_Ascent = 0, m_Descent = 0;
};

class CQV_SvgMissingGlyph : public CQV_SvgObj {
public:
    void Write(CQV_SvgDocument& document) override;
};

class CQV_SvgGlyph : public CQV_SvgObj {
public:
    explicit CQV_SvgGlyph(std::string unicode = std::string()) : m_Unicode(std::move(unicode)) {}
    void AddCommand(CQV_SvgPathCommand* pCommand) { m_Commands.emplace_back(pCommand); }
    void Write(CQV_SvgDocument& document) override;
    std::string m_Unicode;
    int64_t m_HorizAdvX = 1000;
    std::vector<std::unique_ptr<CQV_SvgPathCommand>> m_Commands;
};

// A script is only ever written, never run: a link to its file, or its text.
class CQV_SvgScript : public CQV_SvgObj {
public:
    void Write(CQV_SvgDocument& document) override;
    std::string m_Href;
    std::string m_Body;
    int64_t m_Language = 0; // 1 JavaScript, otherwise ECMAScript
};

// A transform animation of the element it is written in.
class CQV_SvgAnimateTransform : public CQV_SvgObj {
public:
    void Write(CQV_SvgDocument& document) override;
    std::string m_Type = "rotate"; // translate, scale, rotate, skewX or skewY
    std::string m_From = "0";
    std::string m_To = "360";
    double m_Begin = 0; // seconds
    double m_Dur = 1;   // seconds
};

// Writes the element and deletes it unless keep is set; false when the document's file failed.
bool QV_WriteSvgObject(CQV_SvgDocument& document, CQV_SvgObj* pObject, bool keep);

// The next numbers of clip paths and masks; each run counts from 1.
int64_t QV_NextSvgClipNumber();
int64_t QV_NextSvgMaskNumber();

} // namespace svgtk
