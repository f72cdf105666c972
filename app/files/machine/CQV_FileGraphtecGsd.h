#pragma once
// Reader of the design files of cutting plotters (".gsd"): a 128-byte header, then
// a stream of small tagged records, little-endian, coordinates in millimetres with
// y upward. The record decoder turns the stream into drawing elements, which call
// the reader's callback table as soon as they hold enough to draw.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/core/CQV_BitReader.h"
#include "toolkit/core/CQV_Point.h"
#include "toolkit/graphics/CQV_Image.h"

class CQV_Path;
class CQV_FileGraphtecGsd_Document;
class CQV_FileGraphtecGsd_Reader;
class CQV_FileGraphtecGsd_Shape;
class CQV_FileGraphtecGsd_Text;
class CQV_FileGraphtecGsd_Image;

// Coordinates in millimetres with y already downward; angles in radians.
struct QV_GSD_CALLBACKS {
    void* pUser = nullptr;
    void (*BeginObject)(void*) = nullptr;
    void (*EndOpenPath)(void*) = nullptr;
    void (*SetFillColor)(void*, int64_t packed) = nullptr;
    void (*SetStrokeColor)(void*, int64_t packed) = nullptr;
    void (*MoveTo)(void*, double x, double y) = nullptr;
    void (*LineTo)(void*, double x, double y) = nullptr;
    void (*CurveTo)(void*, double x1, double y1, double x2, double y2, double x3, double y3) = nullptr;
    void (*AddEllipse)(void*, double cx, double cy, double rx, double ry) = nullptr;
    void (*AddArc)(void*, double cx, double cy, double r, double ignored, double a, double b) = nullptr;
    void (*AddText)(void*, CQV_FileGraphtecGsd_Text*) = nullptr;
    void (*AddImage)(void*, CQV_FileGraphtecGsd_Image*) = nullptr;
    void (*ClosePath)(void*) = nullptr;
};

// The decoder of one file's records.
class CQV_FileGraphtecGsd_Context {
public:
    explicit CQV_FileGraphtecGsd_Context(CQV_FileGraphtecGsd_Document* pDocument);
    ~CQV_FileGraphtecGsd_Context();

    // From the reader's position to the end record or the end of the data; true in both cases.
    bool ReadRecords(CQV_BitReader& reader);
    // Empties both queues and reads one record's values, its count (or text length)
    // byte first; false for value types above 5, which have neither.
    bool DecodeValues(int valueType, CQV_BitReader& reader);
    // The oldest queued value; 0 when the queue is empty.
    int64_t PopInteger();
    double PopDouble();

    CQV_FileGraphtecGsd_Document* m_pDocument = nullptr;
    std::unique_ptr<CQV_FileGraphtecGsd_Shape> m_pCurrent;
    std::unique_ptr<CQV_FileGraphtecGsd_Image> m_pImage;
    // Queues of the last record's values, read from the given position on: a record
    // fills them whole before any is taken, and a vector with a position costs a debug
    // build less than a double-ended queue, which allocates as it is made.
    std::vector<int64_t> m_Integers;
    std::vector<double> m_Doubles;
    size_t m_IntegersTaken = 0;
    size_t m_DoublesTaken = 0;
    // The bytes of the last text record, as stored (Windows-1252).
    std::string m_LastString;
    double m_PageWidth = 1.0;
    double m_PageHeight = 1.0;
    // The stream being decoded, for the picture data that follows a record.
    CQV_BitReader* m_pReader = nullptr;

    // Path nodes line elements may still redraw: a line element draws its whole list
    // again at each new point, so a long one would otherwise cost the square of its length.
    static constexpr int64_t kNodeBudget = int64_t(1) << 20;
    int64_t m_NodesLeft = kNodeBudget;
    // What was left out, for the importer's report.
    int64_t m_OmittedPictures = 0;
    int64_t m_OmittedShapes = 0;
    int64_t m_MalformedSplines = 0;
    bool m_bCancelled = false;
    // A record ran past the end of the data: the file is cut, and refused.
    bool m_bCutShort = false;

    const QV_GSD_CALLBACKS& Callbacks() const;
    // Takes n nodes from the budget; false (and counted) once it is spent.
    bool TakeNodes(int64_t n);

private:
    void HandleElementRecord(int id);
};

class CQV_FileGraphtecGsd_Document {
public:
    explicit CQV_FileGraphtecGsd_Document(CQV_FileGraphtecGsd_Reader* pReader) : m_pReader(pReader) {}
    // False unless the data begins with the signature.
    bool Read(CQV_BitReader& reader);

    CQV_FileGraphtecGsd_Reader* m_pReader = nullptr;
    std::vector<std::unique_ptr<CQV_FileGraphtecGsd_Context>> m_Contexts;
    CQV_FileGraphtecGsd_Context* m_pCurrentContext = nullptr;
    std::string m_Name;
    int64_t m_Word = 0;
};

class CQV_FileGraphtecGsd_Reader {
public:
    enum : int { kOk = 0, kDamaged = 1, kCannotOpen = 2, kTooLarge = 3 };
    // Larger files are refused before they are read.
    static constexpr int64_t kMaxFileBytes = int64_t(512) << 20;
    static constexpr char kSignature[] = "GRAPHTEC PRT&CUT";

    CQV_FileGraphtecGsd_Reader();
    ~CQV_FileGraphtecGsd_Reader();

    bool ReadFile(const CQV_Path& path);
    bool ReadMemory(const uint8_t* pData, size_t size);
    int GetStatus() const { return m_nStatus; }

    QV_GSD_CALLBACKS m_Callbacks;
    CQV_FileGraphtecGsd_Document m_Document;
    CQV_BitReaderLittleEndian m_Reader;
    std::function<bool()> m_Cancelled;
    int m_nStatus = kOk;

private:
    bool ReadOpened();
};

// The reading frame under the names the importer's side gives it: the reader
// (callbacks, document, byte reader) and the document holding the page records.
using QV_GSD_READER = CQV_FileGraphtecGsd_Reader;
using QV_GSD_DOCUMENT = CQV_FileGraphtecGsd_Document;

// Empties the frame: no pages, the reader closed, status ok.
void QV_GsdReaderInit(QV_GSD_READER* pReader);
void QV_GsdReaderFree(QV_GSD_READER* pReader);
// Reads the file whole and its pages. False when it cannot be opened, is too large,
// or does not begin with the signature (its status says which).
bool QV_GsdReaderLoad(QV_GSD_READER* pReader, const CQV_Path& path);
// Checks the 128-byte header and reads the first page; false on a wrong signature.
bool QV_GsdReadHeader(QV_GSD_DOCUMENT* pDocument, QV_GSD_READER* pReader);
void QV_GsdDocumentInit(QV_GSD_DOCUMENT* pDocument);
void QV_GsdDocumentFree(QV_GSD_DOCUMENT* pDocument);

// ---- drawing elements

class CQV_FileGraphtecGsd_Shape {
public:
    CQV_FileGraphtecGsd_Shape() = default;
    CQV_FileGraphtecGsd_Shape(const CQV_FileGraphtecGsd_Shape&) = delete;
    CQV_FileGraphtecGsd_Shape& operator=(const CQV_FileGraphtecGsd_Shape&) = delete;
    virtual ~CQV_FileGraphtecGsd_Shape();

    virtual bool Reset();
    // True when the element takes the id; its values wait in the context's queues.
    virtual bool ReadAttribute(int id, const QV_GSD_CALLBACKS& callbacks, CQV_FileGraphtecGsd_Context& context);
    virtual bool IsDone() { return false; }

    // x then y from the double queue, y turned downward against the page height.
    static CQV_Point<double> PopPoint(CQV_FileGraphtecGsd_Context& context);

    CQV_Point<double> m_Corners[4];
    std::vector<CQV_Point<double>*> m_Points;
    int64_t m_Count = 0;
    bool m_bClosed = false;

protected:
    // MoveTo the first point, LineTo the rest.
    void EmitPolyline(const QV_GSD_CALLBACKS& cb, size_t count);
};

class CQV_FileGraphtecGsd_Line : public CQV_FileGraphtecGsd_Shape {
public:
    bool ReadAttribute(int id, const QV_GSD_CALLBACKS& callbacks, CQV_FileGraphtecGsd_Context& context) override;
};

class CQV_FileGraphtecGsd_Polyline : public CQV_FileGraphtecGsd_Shape {
public:
    bool ReadAttribute(int id, const QV_GSD_CALLBACKS& callbacks, CQV_FileGraphtecGsd_Context& context) override;
};

class CQV_FileGraphtecGsd_Rect : public CQV_FileGraphtecGsd_Shape {
public:
    bool ReadAttribute(int id, const QV_GSD_CALLBACKS& callbacks, CQV_FileGraphtecGsd_Context& context) override;
};

// Drawn with square corners.
class CQV_FileGraphtecGsd_RoundedRect : public CQV_FileGraphtecGsd_Rect {};

class CQV_FileGraphtecGsd_Arc : public CQV_FileGraphtecGsd_Shape {
public:
    bool ReadAttribute(int id, const QV_GSD_CALLBACKS& callbacks, CQV_FileGraphtecGsd_Context& context) override;

    std::vector<double> m_Angles;
    // An arc closed before any ratio record is circular.
    double m_Ratio = 1.0;
};

class CQV_FileGraphtecGsd_Spline : public CQV_FileGraphtecGsd_Shape {
public:
    ~CQV_FileGraphtecGsd_Spline() override;
    bool Reset() override;
    bool ReadAttribute(int id, const QV_GSD_CALLBACKS& callbacks, CQV_FileGraphtecGsd_Context& context) override;

    int64_t m_CtrlPointCount = 0;
    int64_t m_KnotCount = 0;
    std::vector<CQV_Point<double>*> m_CtrlPoints;
    std::vector<CQV_Point<double>*> m_Knots;

private:
    void Emit(const QV_GSD_CALLBACKS& callbacks, CQV_FileGraphtecGsd_Context& context);
};

class CQV_FileGraphtecGsd_Text : public CQV_FileGraphtecGsd_Shape {
public:
    bool ReadAttribute(int id, const QV_GSD_CALLBACKS& callbacks, CQV_FileGraphtecGsd_Context& context) override;
    // The character code of each byte of the text (Windows-1252).
    std::vector<uint16_t> GetCharacterCodes() const;

    double m_BoxLeft = 0, m_BoxTop = 0, m_BoxWidth = 0, m_BoxHeight = 0;
    int64_t m_Value33 = 0, m_Value37 = 0, m_Value38a = 0, m_Value38b = 0;
    std::string m_Text;
    std::string m_FontName;
};

class CQV_FileGraphtecGsd_Image : public CQV_FileGraphtecGsd_Shape {
public:
    bool ReadAttribute(int id, const QV_GSD_CALLBACKS& callbacks, CQV_FileGraphtecGsd_Context& context) override;

    int64_t m_PixelWidth = 0, m_PixelHeight = 0, m_BitsPerPixel = 0;
    double m_Width = 0, m_Height = 0;  // millimetres
    double m_AnchorX = 0, m_AnchorY = 0;  // inches, bottom-left corner
    int64_t m_Value49 = 0;
    std::unique_ptr<CQV_Image> m_pPicture;

private:
    // The picture that follows the record; false when it is left out.
    bool ReadPicture(CQV_FileGraphtecGsd_Context& context);
};

// No kind record makes one; it takes every id and draws nothing.
class CQV_FileGraphtecGsd_Ellipse : public CQV_FileGraphtecGsd_Shape {
public:
    bool ReadAttribute(int, const QV_GSD_CALLBACKS&, CQV_FileGraphtecGsd_Context&) override { return true; }
};

// Windows-1252 byte to its character code.
uint16_t QV_Cp1252ToUnicode(uint8_t byte);
