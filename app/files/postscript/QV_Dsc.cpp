/*
 * Reads the structuring comments of a PostScript file that arrives in chunks and records where its
 * header, prolog, setup, pages and trailer lie. QV_DscScanData buffers the data, takes off a
 * binary header, and passes each line from QV_DscReadLine to Parser::Line, which skips embedded
 * data and drives the section machine in Examine. The whole state lives in QV_DSC, so a scan can
 * pause between any two chunks. Doubtful input goes through Parser::Message, whose answer decides
 * how to go on. After the last chunk QV_DscFixup makes the sections adjoin and settles page count,
 * plates and media.
 */
#include "app/files/postscript/QV_Dsc.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace dsc_parse {

// A line above this length brings the long-line message. Text shown in messages is cut to one
// character less.
constexpr size_t kMaxLine = 255;
constexpr size_t kMaxText = 255;
// A buffer this full without an end of line hands its bytes on as one line.
constexpr size_t kLongestWait = 4095;
// Page slots are reserved this many at a time.
constexpr unsigned kPageSlots = 128;

// Indexed by nScanSection, so the order has to match the QV_DSC_SCAN_ constants.
const char* const kSectionNames[] = {"Type",     "Comments",   "pre-Preview", "Preview", "pre-Defaults",
                                     "Defaults", "pre-Prolog", "Prolog",      "pre-Setup", "Setup",
                                     "pre-Page", "Page",       "pre-Trailer", "Trailer", "EOF"};

// Header values a trailer may give again (message 11) or the header twice (10).
enum HeaderValue { kPagesValue, kBBoxValue, kHiResValue, kCropValue, kOrientationValue, kOrderValue };

// One line with its place in the input. The offsets count from the first byte handed to
// QV_DscScanData, binary header included, and end is the offset just past the line.
struct Scan {
    QV_DSC* d;
    std::string line;  // with its end of line
    uint64_t begin = 0, end = 0;
};

bool Is(const std::string& line, const char* prefix)
{
    // A plain prefix test, and a line shorter than the prefix fails it. The colon in a key
    // matters: "%%Page:" does not match a "%%Pages:" line.
    return line.compare(0, std::strlen(prefix), prefix) == 0;
}

// A comment keyword alone on its line: nothing but blanks or the end of line after it.
bool IsWord(const std::string& line, const char* word)
{
    const size_t n = std::strlen(word);
    if (line.compare(0, n, word) != 0)
        return false;
    // "%%Trailer" followed by a line end matches, "%%Trailers" does not.
    return n == line.size() || std::strchr(" \t\r\n", line[n]) != nullptr;
}

bool IsBlank(const std::string& line)
{
    return line.find_first_not_of(" \t\r\n") == std::string::npos;
}

bool IsSectionStart(const std::string& line)
{
    // "%%Page:" carries arguments and is tested as a prefix; the others have to stand alone.
    // Examine uses this to notice that a section ended without its own end comment.
    return IsWord(line, "%%BeginPreview") || IsWord(line, "%%BeginDefaults") || IsWord(line, "%%BeginProlog") ||
           IsWord(line, "%%BeginSetup") || Is(line, "%%Page:") || IsWord(line, "%%Trailer") || IsWord(line, "%%EOF");
}

// The text after a comment's keyword (up to its colon).
const char* After(const std::string& line, const char* prefix)
{
    // The minimum keeps the pointer inside the string when the line is shorter than the prefix.
    return line.c_str() + std::min(line.size(), std::strlen(prefix));
}

const char* SkipBlanks(const char* p)
{
    while (*p == ' ' || *p == '\t')
        ++p;
    return p;
}

// A DSC text: in parentheses (nesting counted, with escapes) or up to a blank; at
// most kMaxText characters kept. *ppNext is left after it.
std::string DscText(const char* p, const char** ppNext)
{
    // "(Page \(1\)) 3" gives "Page (1)" and leaves *ppNext before " 3". Inner parentheses are
    // kept, so "(a(b)c)" gives "a(b)c". An unclosed text ends with its line, and an empty result
    // means "()" or nothing there.
    p = SkipBlanks(p);
    std::string out;
    // Characters beyond the limit are dropped while reading goes on, so *ppNext still ends up
    // after the whole text.
    auto keep = [&](char c) {
        if (out.size() < kMaxText)
            out += c;
    };
    if (*p == '(') {
        int depth = 1;
        ++p;
        while (*p && *p != '\r' && *p != '\n') {
            char c = *p++;
            if (c == '\\' && *p) {
                const char e = *p++;
                switch (e) {
                case 'n': keep('\n'); break;
                case 'r': keep('\r'); break;
                case 't': keep('\t'); break;
                case 'b': keep('\b'); break;
                case 'f': keep('\f'); break;
                case '\\': keep('\\'); break;
                case '(': keep('('); break;
                case ')': keep(')'); break;
                default:
                    // One to three octal digits: "\101" runs through 1, 8 and 65, which is "A".
                    // The mask below cuts a value such as "\777" down to one byte.
                    if (e >= '0' && e <= '7') {
                        int v = e - '0';
                        for (int i = 0; i < 2 && *p >= '0' && *p <= '7'; ++i)
                            v = v * 8 + (*p++ - '0');
                        keep(static_cast<char>(v & 0xFF));
                    } else {
                        // An unknown escape keeps its backslash, so file names with backslashes
                        // mostly survive.
                        keep('\\');
                        keep(e);
                    }
                }
                continue;
            }
            if (c == '(')
                ++depth;
            if (c == ')' && --depth == 0)
                break;
            keep(c);
        }
    } else {
        while (*p && !std::strchr(" \t\r\n", *p))
            keep(*p++);
    }
    if (ppNext)
        *ppNext = p;
    return out;
}

// An integer after blanks: an optional sign and digits; false without one.
bool DscInt(const char* p, const char** ppNext, long* pValue)
{
    // Stops at the first character that is no digit: "12.5" gives 12 and leaves ".5", which
    // ReadBBox relies on to notice fractions. On failure neither *pValue nor *ppNext is changed.
    p = SkipBlanks(p);
    const char* start = p;
    if (*p == '+' || *p == '-')
        ++p;
    const char* digits = p;
    while (*p >= '0' && *p <= '9' && p - start < static_cast<long>(kMaxText))
        ++p;
    if (p == digits)
        return false;
    const std::string text(start, p);
    errno = 0;
    const long v = std::strtol(text.c_str(), nullptr, 10);
    // long has 32 bits on some platforms and 64 on others. errno catches an overflow of long
    // itself, the comparisons whatever lies beyond 32 bits, so callers may cast the result to int.
    if (errno != 0 || v > 0x7FFFFFFF || v < -0x7FFFFFFF)
        return false;
    *pValue = v;
    if (ppNext)
        *ppNext = p;
    return true;
}

bool DscReal(const char* p, const char** ppNext, float* pValue)
{
    p = SkipBlanks(p);
    const char* start = p;
    // Collects the longest run of characters that occur in numbers and passes over all of it, even
    // where strtod uses just the front part.
    while (*p && std::strchr("0123456789+-.eE", *p) && p - start < static_cast<long>(kMaxText))
        ++p;
    if (p == start)
        return false;
    const std::string text(start, p);
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The bound lies a little below the largest float, so the conversion that follows stays
    // finite.
    if (end == text.c_str() || !std::isfinite(v) || std::fabs(v) > 3.0e38)
        return false;
    *pValue = static_cast<float>(v);
    if (ppNext)
        *ppNext = p;
    return true;
}

// What a message's answer is when no callback gives one.
// Appends a page, reserving slots for 128 more whenever the reserved ones are full.
void AddPage(QV_DSC* d, QV_DSC_PAGE&& page)
{
    // nPageSlots tracks the reserved room and nPageCount repeats the size of the vector, so pages
    // have to be added here to keep the three in step.
    if (d->pPages.size() >= d->nPageSlots) {
        d->nPageSlots += kPageSlots;
        d->pPages.reserve(d->nPageSlots);
    }
    d->pPages.push_back(std::move(page));
    d->nPageCount = static_cast<unsigned>(d->pPages.size());
}

void AddMedium(QV_DSC* d, std::unique_ptr<QV_DSC_MEDIA> medium)
{
    // Media are held by pointer, so pPageMedia and the media of pages stay valid while the list
    // grows.
    d->ppMedia.push_back(std::move(medium));
    d->nMediaCount = static_cast<unsigned>(d->ppMedia.size());
}

int DefaultResponse(unsigned nCode)
{
    // What CANCEL does depends on the place that asks: an early trailer is accepted, a page out of
    // sequence is started all the same, and a fractional bounding box is dropped. For codes that
    // are not listed OK is returned.
    switch (nCode) {
    case QV_DSC_MESSAGE_BBOX:  // dropped
    case QV_DSC_MESSAGE_EARLY_TRAILER:
    case QV_DSC_MESSAGE_EARLY_EOF:
    case QV_DSC_MESSAGE_PAGE_IN_TRAILER:
    case QV_DSC_MESSAGE_PAGE_ORDINAL:
    case QV_DSC_MESSAGE_PAGES_WRONG:
    case QV_DSC_MESSAGE_EPS_NO_BBOX:
    case QV_DSC_MESSAGE_EPS_PAGES:
    case QV_DSC_MESSAGE_DUP_COMMENT:
    case QV_DSC_MESSAGE_DUP_TRAILER:
    case QV_DSC_MESSAGE_NO_MEDIA:
        return QV_DSC_RESPONSE_CANCEL;
    default:
        return QV_DSC_RESPONSE_OK;
    }
}

// Holds nothing but the document pointer, so QV_DscScanData and QV_DscFixup can each make a new
// one and go on where the last one stopped.
struct Parser {
    QV_DSC* d;

    void Debug(const std::string& text) const
    {
        if (d->pfnDebugPrint)
            d->pfnDebugPrint(d->pCallerData, text.c_str());
    }

    // The callback's answer; "ignore all" makes the file no DSC file and stops the scan.
    int Message(unsigned nCode, const std::string& line)
    {
        const std::string shown = line.substr(0, kMaxLine - 1);
        const int response = d->pfnError ? d->pfnError(d->pCallerData, d, nCode, shown.c_str(),
                                                         static_cast<unsigned>(shown.size()))
                                         : DefaultResponse(nCode);
        // Just sets flags: the caller still has to return by itself, and the loops in Examine and
        // QV_DscScanData then end on bStopped.
        if (response == QV_DSC_RESPONSE_IGNORE_ALL) {
            d->bDsc = 0;
            d->bStopped = 1;
            d->nId = 1;
        }
        return response;
    }

    void Unknown(const std::string& line)
    {
        // This id replaces the one set when the keyword was recognised, so QV_DscScanData reports
        // the line as unknown.
        d->nId = 100;
        char head[96];
        std::snprintf(head, sizeof head, "Unknown in %s section at line %u:\n  ", kSectionNames[d->nScanSection],
                      d->nLineCount);
        Debug(head + line.substr(0, kMaxLine - 1) + "\n");
    }

    // Message 12 for blocks left open when a section or page ends.
    void CheckBlocks(const std::string& line)
    {
        // Pointers to the four counters let one loop report and reset them.
        const struct {
            int* depth;
            const char* name;
        } blocks[] = {{&d->nFontDepth, "Font"},
                      {&d->nFeatureDepth, "Feature"},
                      {&d->nResourceDepth, "Resource"},
                      {&d->nProcSetDepth, "ProcSet"}};
        for (const auto& b : blocks) {
            // An open kind is reported once, however deep it is nested. The counter goes back to
            // zero either way, so the next page does not report it again.
            if (*b.depth > 0) {
                char text[128];
                std::snprintf(text, sizeof text, "\n%%%%Begin%.40s: / %%%%End%.40s\n", b.name, b.name);
                Message(QV_DSC_MESSAGE_BEGIN_END, line.substr(0, kMaxLine - 1) + text);
            }
            *b.depth = 0;
        }
    }

    bool BlockComment(const std::string& line)
    {
        // True when the line opens or closes one of these blocks, which also tells the callers not
        // to report it as unknown.
        const struct {
            const char* begin;
            const char* end;
            int* depth;
        } blocks[] = {{"%%BeginFont:", "%%EndFont", &d->nFontDepth},
                      {"%%BeginFeature:", "%%EndFeature", &d->nFeatureDepth},
                      {"%%BeginResource:", "%%EndResource", &d->nResourceDepth},
                      {"%%BeginProcSet:", "%%EndProcSet", &d->nProcSetDepth}};
        for (const auto& b : blocks) {
            if (Is(line, b.begin)) {
                ++*b.depth;
                return true;
            }
            if (IsWord(line, b.end)) {
                // An end without a begin is accepted but does not take the counter below zero,
                // which would hide the next block left open.
                if (*b.depth > 0)
                    --*b.depth;
                return true;
            }
        }
        return false;
    }

    // Whether a value may be taken: message 10 for one given twice in the header, 11
    // for one the trailer gives again.
    bool MayTake(HeaderValue v, const std::string& line)
    {
        bool& given = d->bHeaderValues[v];
        // In the trailer a repeated value replaces the header's unless the answer is "ignore all".
        // The flag is not set here, so a value first given in the trailer brings no message.
        if (d->nScanSection == QV_DSC_SCAN_TRAILER)
            return !(given && Message(QV_DSC_MESSAGE_DUP_TRAILER, line) == QV_DSC_RESPONSE_IGNORE_ALL);
        // In the header the first value wins: the second is reported and refused whatever the
        // answer.
        if (given) {
            Message(QV_DSC_MESSAGE_DUP_COMMENT, line);
            return false;
        }
        given = true;
        return true;
    }

    bool ReadBBox(const std::string& line, const char* key, std::unique_ptr<QV_DSC_BBOX>& box, HeaderValue* pValue)
    {
        const char* p = SkipBlanks(After(line, key));
        // The box and its flag stay untouched, so the value the trailer gives later is not taken
        // for a repetition. The result is true on every path, which lets HeaderComment return it
        // directly.
        if (Is(std::string(p), "(atend)"))
            return true;
        long v[4];
        const char* q = p;
        bool ints = true;
        // After the first failure the remaining numbers are not tried. "0 0 612.5 792" fails at
        // the fourth number, since the third leaves ".5" behind. "0 0 612 792.5" reads four
        // integers and is caught by the check for a point.
        for (long& x : v)
            ints = ints && DscInt(q, &q, &x);
        // Integers followed by a fraction are not integers.
        if (ints && *q == '.')
            ints = false;
        QV_DSC_BBOX b;
        if (ints) {
            b = {int(v[0]), int(v[1]), int(v[2]), int(v[3])};
        } else {
            // Only an OK from the callback lets a fractional box in; the default answer drops it.
            if (Message(QV_DSC_MESSAGE_BBOX, line) != QV_DSC_RESPONSE_OK)
                return true;
            float f[4];
            q = p;
            for (float& x : f)
                if (!DscReal(q, &q, &x))
                    return true;
            // The upper right corner is rounded up: 611.5 becomes 612.499 and then 612, while
            // 612.0 becomes 612.999 and stays 612.
            b = {int(f[0]), int(f[1]), int(f[2] + 0.999f), int(f[3] + 0.999f)};
        }
        // Asked only after the numbers were read, so a malformed box does not use up the one value
        // the header may give.
        if (pValue && !MayTake(*pValue, line))
            return true;
        box = std::make_unique<QV_DSC_BBOX>(b);
        return true;
    }

    void ReadFBBox(const std::string& line, const char* key, std::unique_ptr<QV_DSC_FBBOX>& box, HeaderValue* pValue)
    {
        // The old box is replaced only once four numbers were read. "(atend)" is no number and
        // therefore changes nothing.
        const char* q = After(line, key);
        float f[4];
        for (float& x : f)
            if (!DscReal(q, &q, &x))
                return;
        if (pValue && !MayTake(*pValue, line))
            return;
        box = std::make_unique<QV_DSC_FBBOX>(QV_DSC_FBBOX{f[0], f[1], f[2], f[3]});
    }

    static int Orientation(const std::string& word)
    {
        // 0 stands for every other word, including an empty one.
        return word == "Portrait" ? 1 : word == "Landscape" ? 2 : 0;
    }

    static std::string RestOfLine(const char* p)
    {
        p = SkipBlanks(p);
        std::string s(p);
        // Only line ends are removed; blanks at the end of the text stay part of it.
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
            s.pop_back();
        return s.substr(0, kMaxText);
    }

    // Media, colours and plates a document may list at most (a line holds fewer).
    static constexpr size_t kMaxListed = 1024;

    static const QV_DSC_MEDIA* KnownMedium(const std::string& name)
    {
        // Built once and never freed, so pointers to these entries stay valid after the document
        // is gone. Sizes are in points: Letter is 612 by 792, which is 8.5 by 11 inches.
        static const QV_DSC_MEDIA* const table = [] {
            static QV_DSC_MEDIA media[10];
            const struct {
                const char* name;
                float w, h;
            } sizes[] = {{"11x17", 792, 1224}, {"A3", 842, 1190}, {"A4", 595, 842},   {"A5", 421, 595},
                         {"B4", 709, 1002},    {"B5", 501, 709},  {"Ledger", 1224, 792}, {"Legal", 612, 1008},
                         {"Letter", 612, 792}, {"Note", 612, 792}};
            for (size_t i = 0; i < 10; ++i)
                media[i].name = sizes[i].name, media[i].width = sizes[i].w, media[i].height = sizes[i].h;
            return media;
        }();
        // The comparison is exact, so "letter" is not found.
        for (size_t i = 0; i < 10; ++i)
            if (table[i].name == name)
                return &table[i];
        return nullptr;
    }

    const QV_DSC_MEDIA* DocumentMedium(const std::string& name) const
    {
        for (const auto& m : d->ppMedia)
            if (m->name == name)
                return m.get();
        return nullptr;
    }

    // "%%DocumentMedia:" name width height weight colour type.
    bool ReadDocumentMedia(const char* p)
    {
        auto m = std::make_unique<QV_DSC_MEDIA>();
        m->name = DscText(p, &p);
        // Name, width, height and weight are required; colour and type may be empty, as in "Plain
        // 612 792 75 () ()".
        if (m->name.empty() || !DscReal(p, &p, &m->width) || !DscReal(p, &p, &m->height) ||
            !DscReal(p, &p, &m->weight))
            return false;
        m->colour = DscText(p, &p);
        m->type = DscText(p, &p);
        // A medium beyond the limit is dropped, yet the line still counts as read and is not
        // reported as unknown.
        if (d->ppMedia.size() < kMaxListed)
            AddMedium(d, std::move(m));
        return true;
    }

    // The four paper lists: the i-th value goes to the i-th medium.
    void ReadPaperList(const char* p, int nField)
    {
        for (size_t i = 0; i < kMaxListed; ++i) {
            const std::string value = DscText(p, &p);
            // An empty text ends the list, be it the end of the line or "()".
            if (value.empty())
                return;
            // The lists may come in any order, so whichever is first creates the media. Sizes
            // "Letter A4" and colours "white blue" end up as a white Letter and a blue A4.
            if (i >= d->ppMedia.size())
                AddMedium(d, std::make_unique<QV_DSC_MEDIA>());
            QV_DSC_MEDIA& m = *d->ppMedia[i];
            if (nField == 0) {
                m.name = value;
                // For an unknown size name the width and height stay as they are.
                if (const QV_DSC_MEDIA* known = KnownMedium(value))
                    m.width = known->width, m.height = known->height;
            } else if (nField == 1) {
                m.type = value;
            } else if (nField == 2) {
                m.colour = value;
            } else {
                float w = 0;
                if (DscReal(value.c_str(), nullptr, &w))
                    m.weight = w;
            }
        }
    }

    QV_DSC_COLOUR& Colour(const std::string& name)
    {
        for (auto& c : d->pColours)
            if (c.name == name)
                return c;
        // With the list full the last entry is handed out, so the caller always gets something to
        // write to. A returned reference holds until the next colour is added.
        if (d->pColours.size() >= kMaxListed)
            return d->pColours.back();
        d->pColours.push_back(QV_DSC_COLOUR());
        d->pColours.back().name = name;
        return d->pColours.back();
    }

    void ReadColourList(const char* p, int nKind)
    {
        for (size_t i = 0; i < kMaxListed; ++i) {
            const std::string name = DscText(p, &p);
            if (name.empty())
                return;
            QV_DSC_COLOUR& c = Colour(name);
            // 1 marks a process colour, 2 a custom one, as HeaderComment passes them.
            c.kind = nKind;
            // A primary colour is full strength in its own component: "Cyan" gets model 2 (CMYK)
            // and cyan 1, "Red" gets model 1 (RGB) and red 1. Other names keep their components
            // until a custom colour comment supplies them.
            if (name == "Cyan" || name == "Magenta" || name == "Yellow" || name == "Black") {
                c.model = 2;
                (name == "Cyan" ? c.cyan : name == "Magenta" ? c.magenta : name == "Yellow" ? c.yellow : c.black) = 1;
            } else if (name == "Red" || name == "Green" || name == "Blue") {
                c.model = 1;
                (name == "Red" ? c.red : name == "Green" ? c.green : c.blue) = 1;
            }
        }
    }

    // "%%CMYKCustomColor:" c m y k name, "%%RGBCustomColor:" r g b name.
    bool ReadCustomColour(const char* p, bool bCmyk)
    {
        float v[4] = {0, 0, 0, 0};
        // Numbers and name are read before Colour is called, so a malformed line adds no entry.
        for (int i = 0; i < (bCmyk ? 4 : 3); ++i)
            if (!DscReal(p, &p, &v[i]))
                return false;
        const std::string name = DscText(p, &p);
        if (name.empty())
            return false;
        QV_DSC_COLOUR& c = Colour(name);
        c.model = bCmyk ? 2 : 1;
        if (bCmyk)
            c.cyan = v[0], c.magenta = v[1], c.yellow = v[2], c.black = v[3];
        else
            c.red = v[0], c.green = v[1], c.blue = v[2];
        return true;
    }

    // "%%PlateFile:" colour type, then '#' begin length (in this file) or a location
    // and the file name; the four plate comments give a file name.
    bool ReadPlate(const std::string& line)
    {
        // Further plates are passed over, and true keeps the line from being reported as unknown.
        if (d->pPlates.size() >= kMaxListed)
            return true;
        QV_DSC_PLATE plate;
        static const char* const kFour[] = {"%%CyanPlate:", "%%MagentaPlate:", "%%YellowPlate:", "%%BlackPlate:"};
        for (const char* key : kFour) {
            if (!Is(line, key))
                continue;
            // The colour is the part of the key between "%%" and the capital P: in "%%CyanPlate:"
            // the P is at 6, so 6 - 2 = 4 characters give "Cyan".
            plate.colourname = std::string(key + 2, std::strchr(key, 'P') - key - 2);
            plate.type = "EPS", plate.location = "Local";
            plate.filename = RestOfLine(After(line, key));
            if (plate.filename.empty())
                return false;
            d->pPlates.push_back(plate);
            return true;
        }
        const char* p = After(line, "%%PlateFile:");
        plate.colourname = DscText(p, &p);
        plate.type = DscText(p, &p);
        p = SkipBlanks(p);
        // A line without colour or type is refused before anything is stored.
        if (plate.colourname.empty() || plate.type.empty())
            return false;
        if (*p == '#') {
            long nBegin = 0, nLength = 0;
            ++p;
            if (!DscInt(p, &p, &nBegin) || !DscInt(p, &p, &nLength) || nBegin < 0 || nLength < 0)
                return false;
            // "#1000 500" gives the range from 1000 up to but not including 1500. nFileLength is
            // lowered to the first plate's begin, and where no binary header set nPsEnd, Line
            // examines nothing from that offset on.
            plate.begin = uint64_t(nBegin), plate.end = uint64_t(nBegin) + uint64_t(nLength);
            // The plates follow the composite: its PostScript ends where they begin.
            if (!d->nFileLength || plate.begin < d->nFileLength)
                d->nFileLength = plate.begin;
        } else {
            // A plate in another file keeps begin and end equal, which is how QV_DscFixup and
            // QV_DscFindPlateFile tell the two sorts apart.
            plate.location = DscText(p, &p);
            plate.filename = RestOfLine(p);
            if (plate.location.empty() || plate.filename.empty())
                return false;
        }
        d->pPlates.push_back(plate);
        return true;
    }

    // "%%PageMedia:" and "%%PaperSize:": the document's media by name, then (for
    // the paper size) the known table.
    bool ReadMedium(const std::string& line, const char* key, const QV_DSC_MEDIA*& out, bool bKnownToo)
    {
        // The document's own medium hides a built-in one of the same name. On failure out keeps
        // its former value.
        const std::string name = DscText(After(line, key), nullptr);
        const QV_DSC_MEDIA* m = DocumentMedium(name);
        if (!m && bKnownToo)
            m = KnownMedium(name);
        if (!m)
            return false;
        out = m;
        return true;
    }

    // The key of a header comment that "%%+" lines may continue, or empty.
    static std::string ListKey(const std::string& line)
    {
        static const char* const kLists[] = {"%%DocumentMedia:",       "%%DocumentProcessColors:",
                                             "%%DocumentCustomColors:", "%%DocumentPaperSizes:",
                                             "%%DocumentPaperForms:",   "%%DocumentPaperColors:",
                                             "%%DocumentPaperWeights:", "%%DocumentNeededFonts:",
                                             "%%DocumentSuppliedFonts:", "%%Requirements:"};
        // The key is returned with its colon, so Examine can put it in front of the text of a
        // "%%+" line and read the result as a full comment.
        for (const char* key : kLists)
            if (Is(line, key))
                return key;
        return std::string();
    }

    // Comments of the header, and those the trailer may give again. False when the
    // line is none of them.
    bool HeaderComment(const std::string& line)
    {
        // Each branch sets nId, which QV_DscScanData returns as the id of the last comment read.
        // Where a branch has reported a malformed line itself it returns true, because false would
        // make the caller report it again.
        const bool inTrailer = d->nScanSection == QV_DSC_SCAN_TRAILER;
        HeaderValue v;
        if (Is(line, "%%Pages:")) {
            d->nId = 203;
            const char* p = SkipBlanks(After(line, "%%Pages:"));
            const std::string rest(p);
            // The count is promised for the trailer. A trailer that postpones it once more has
            // nowhere left to put it and is reported.
            if (Is(rest, "(atend)")) {
                if (inTrailer)
                    Unknown(line);
                else
                    d->bPagesAtEnd = 1;
                return true;
            }
            // Without parentheses the word brings a message and bPagesAtEnd stays unset.
            if (Is(rest, "atend")) {
                if (inTrailer)
                    Unknown(line);
                else
                    Message(QV_DSC_MESSAGE_ATEND, line);
                return true;
            }
            long n = 0, order = 0;
            const char* q = p;
            if (!DscInt(q, &q, &n) || n < 0) {
                Unknown(line);
                return true;
            }
            if (!MayTake(kPagesValue, line))
                return true;
            d->nPages = static_cast<unsigned>(n);
            // The optional second number gives the page order in the codes used for "%%PageOrder:"
            // below: 1 is ascending (1), -1 descending (2) and 0 special (3). It is used only
            // while no order is known.
            if (DscInt(q, &q, &order) && d->nPageOrder == 0)
                d->nPageOrder = order == 1 ? 1 : order == -1 ? 2 : order == 0 ? 3 : 0;
            return true;
        }
        if (Is(line, "%%BoundingBox:")) {
            d->nId = 209;
            v = kBBoxValue;
            return ReadBBox(line, "%%BoundingBox:", d->pBBox, &v);
        }
        if (Is(line, "%%HiResBoundingBox:")) {
            d->nId = 221;
            v = kHiResValue;
            ReadFBBox(line, "%%HiResBoundingBox:", d->pHiResBBox, &v);
            return true;
        }
        if (Is(line, "%%CropBox:")) {
            d->nId = 222;
            v = kCropValue;
            ReadFBBox(line, "%%CropBox:", d->pCropBox, &v);
            return true;
        }
        if (Is(line, "%%Orientation:")) {
            d->nId = 210;
            const int o = Orientation(DscText(After(line, "%%Orientation:"), nullptr));
            // An unknown word returns false, and Examine then reports the line.
            if (o == 0)
                return false;
            if (MayTake(kOrientationValue, line))
                d->nPageOrientation = o;
            return true;
        }
        if (Is(line, "%%PageOrder:")) {
            d->nId = 211;
            const std::string w = DscText(After(line, "%%PageOrder:"), nullptr);
            const int o = w == "Ascend" ? 1 : w == "Descend" ? 2 : w == "Special" ? 3 : 0;
            if (o == 0)
                return false;
            if (MayTake(kOrderValue, line))
                d->nPageOrder = o;
            return true;
        }
        if (Is(line, "%%DocumentNeededFonts:") || Is(line, "%%DocumentSuppliedFonts:")) {
            // The font lists are recognised but not stored.
            d->nId = Is(line, "%%DocumentNeededFonts:") ? 219 : 220;
            return true;
        }
        if (Is(line, "%%DocumentMedia:")) {
            d->nId = 212;
            if (!ReadDocumentMedia(After(line, "%%DocumentMedia:")))
                Unknown(line);
            return true;
        }
        if (Is(line, "%%DocumentProcessColors:") || Is(line, "%%DocumentCustomColors:")) {
            const bool process = Is(line, "%%DocumentProcessColors:");
            d->nId = process ? 224 : 225;
            ReadColourList(After(line, process ? "%%DocumentProcessColors:" : "%%DocumentCustomColors:"),
                           process ? 1 : 2);
            return true;
        }
        // The comments up to here may also stand in the trailer; those below belong to the header
        // alone, and a trailer with one of them gets it reported as unknown.
        if (inTrailer)
            return false;
        if (Is(line, "%%Creator:") || Is(line, "%%CreationDate:") || Is(line, "%%Title:") || Is(line, "%%For:")) {
            const bool creator = Is(line, "%%Creator:"), date = Is(line, "%%CreationDate:"), title = Is(line, "%%Title:");
            d->nId = creator ? 204 : date ? 205 : title ? 206 : 207;
            const char* key = creator ? "%%Creator:" : date ? "%%CreationDate:" : title ? "%%Title:" : "%%For:";
            (creator ? d->pszCreator : date ? d->pszDate : title ? d->pszTitle : d->pszFor) = RestOfLine(After(line, key));
            return true;
        }
        if (Is(line, "%%LanguageLevel:")) {
            long n = 0;
            // Checked before nId is set. Levels 1 to 3 are accepted.
            if (!DscInt(After(line, "%%LanguageLevel:"), nullptr, &n) || n < 1 || n > 3)
                return false;
            d->nId = 208;
            d->nLanguageLevel = static_cast<unsigned>(n);
            return true;
        }
        if (Is(line, "%%DocumentData:")) {
            const std::string w = DscText(After(line, "%%DocumentData:"), nullptr);
            const int k = w == "Clean7Bit" ? 1 : w == "Clean8Bit" ? 2 : w == "Binary" ? 3 : 0;
            if (k == 0)
                return false;
            d->nId = 217;
            d->nDocumentData = k;
            return true;
        }
        if (Is(line, "%%Requirements:")) {
            d->nId = 218;
            return true;
        }
        // The position in this list is both the field number for ReadPaperList and the offset of
        // the id, so the order must not change.
        static const char* const kPaperLists[] = {"%%DocumentPaperSizes:", "%%DocumentPaperForms:",
                                                  "%%DocumentPaperColors:", "%%DocumentPaperWeights:"};
        for (int i = 0; i < 4; ++i)
            if (Is(line, kPaperLists[i])) {
                d->nId = 213 + i;
                ReadPaperList(After(line, kPaperLists[i]), i);
                return true;
            }
        if (Is(line, "%%CMYKCustomColor:") || Is(line, "%%RGBCustomColor:")) {
            const bool cmyk = Is(line, "%%CMYKCustomColor:");
            d->nId = cmyk ? 226 : 227;
            if (!ReadCustomColour(After(line, cmyk ? "%%CMYKCustomColor:" : "%%RGBCustomColor:"), cmyk))
                Unknown(line);
            return true;
        }
        if (Is(line, "%%PlateFile:") || Is(line, "%%CyanPlate:") || Is(line, "%%MagentaPlate:") ||
            Is(line, "%%YellowPlate:") || Is(line, "%%BlackPlate:")) {
            d->nId = 223;
            if (!ReadPlate(line))
                Unknown(line);
            return true;
        }
        return false;
    }

    void ExtendLastSection(uint64_t end)
    {
        // Gives the bytes up to end to the latest section present, trying setup, prolog, defaults
        // and preview in turn. A section counts as present once its begin is set or its range is
        // not empty; the header comments take what is left.
        if (d->nEndSetup > d->nBeginSetup || d->nBeginSetup)
            d->nEndSetup = end;
        else if (d->nEndProlog > d->nBeginProlog || d->nBeginProlog)
            d->nEndProlog = end;
        else if (d->nEndDefaults > d->nBeginDefaults || d->nBeginDefaults)
            d->nEndDefaults = end;
        else if (d->nEndPreview > d->nBeginPreview || d->nBeginPreview)
            d->nEndPreview = end;
        else
            d->nEndComments = end;
    }

    // Whether the line lies more than slack bytes before the known end of the PostScript.
    bool FarFromEnd(uint64_t begin, uint64_t slack) const
    {
        // With neither end known the answer is false, so a trailer or end comment is taken at its
        // word. With an end of 100000 and a slack of 32768, offset 60000 is far and 70000 is not.
        const uint64_t end = d->nPsEnd ? d->nPsEnd : d->nFileLength;
        return end != 0 && begin + slack < end;
    }

    void NewPage(const Scan& s)
    {
        const char* p = After(s.line, "%%Page:");
        const char* q = p;
        // "%%Page: (iv) 4" gives the label "iv" and the ordinal 4.
        std::string label = DscText(p, &q);
        long ordinal = 0;
        if (!DscInt(q, &q, &ordinal)) {
            // The label took the whole line: its trailing digits give the ordinal.
            size_t i = label.size();
            // For "%%Page: 12" the label takes "12" and no ordinal follows, so the digits at the
            // label's end are read again as 12.
            while (i > 0 && label[i - 1] >= '0' && label[i - 1] <= '9')
                --i;
            // At most eight digits are converted, which fits an int. Otherwise the ordinal stays 0
            // and the page counts as out of sequence.
            if (i < label.size() && label.size() - i < 9)
                ordinal = std::atol(label.c_str() + i);
        }
        // The first page may have any ordinal but 0; each later one has to be one above the page
        // before.
        const bool inSequence = ordinal != 0 && !label.empty() &&
                                (d->pPages.empty() || ordinal == d->pPages.back().ordinal + 1);
        if (!inSequence) {
            const int response = Message(QV_DSC_MESSAGE_PAGE_ORDINAL, s.line);
            if (response == QV_DSC_RESPONSE_IGNORE_ALL)
                return;
            // OK means the comment is ignored and its line goes to the page before. Any answer but
            // this and "ignore all" starts a new page in spite of the odd ordinal.
            if (response == QV_DSC_RESPONSE_OK) {
                if (!d->pPages.empty())
                    d->pPages.back().end = s.end;
                return;
            }
        }
        if (!d->pPages.empty()) {
            // The page before ends exactly where this one begins, so no bytes are lost between
            // pages.
            d->pPages.back().end = s.begin;
            CheckBlocks(s.line);
        }
        QV_DSC_PAGE page;
        page.ordinal = static_cast<int>(ordinal);
        page.label = label;
        page.begin = s.begin;
        // The page starts out as its first line; Examine and Line move the end on with each
        // further line.
        page.end = s.end;
        AddPage(d, std::move(page));
        // Each page may give its own bounding box once.
        d->bPageBBoxGiven = false;
        d->nScanSection = QV_DSC_SCAN_PAGE;
        d->nId = 700;
    }

    // One line of the section machine; lines examined again in a later section loop.
    void Examine(const Scan& s)
    {
        const std::string& line = s.line;
        // A "%%Page:" right after the header passes through six sections in one call: comments,
        // pre-preview, pre-defaults, pre-prolog, pre-setup and pre-page. Each step goes forward
        // except the one from the trailer back to a page, and the pass limit bounds the loop
        // whatever happens.
        for (int pass = 0; pass < 16 && !d->bStopped; ++pass) {
            switch (d->nScanSection) {
            case QV_DSC_SCAN_COMMENTS:
                if (IsWord(line, "%%EndComments")) {
                    d->nId = 202;
                    d->nEndComments = s.end;
                    d->nScanSection = QV_DSC_SCAN_PRE_PREVIEW;
                    return;
                }
                // A header without "%%EndComments" ends at a section start, another "%%Begin"
                // comment, or a line that is not "%" followed by a visible character. nEndComments
                // is left alone, so the line falls to a later section.
                if (IsSectionStart(line) || (Is(line, "%%Begin") && !IsWord(line, "%%BeginComments")) ||
                    line.empty() || line[0] != '%' || line.size() == 1 || std::strchr(" \t\r\n", line[1])) {
                    d->nScanSection = QV_DSC_SCAN_PRE_PREVIEW;
                    continue;
                }
                d->nEndComments = s.end;
                if (Is(line, "%%+")) {
                    // A list goes on: read as the comment it continues.
                    if (!d->lastLine.empty())
                        HeaderComment(d->lastLine + " " + line.substr(3));
                    return;
                }
                // Set before the comment is read, and empty for one that cannot be continued, so a
                // stray "%%+" after it is ignored.
                d->lastLine = ListKey(line);
                if (IsWord(line, "%%BeginComments")) {
                    d->nId = 201;
                    return;
                }
                if (!HeaderComment(line))
                    Unknown(line);
                return;
            case QV_DSC_SCAN_PRE_PREVIEW:
            case QV_DSC_SCAN_PRE_DEFAULTS: {
                const bool preview = d->nScanSection == QV_DSC_SCAN_PRE_PREVIEW;
                // Blank lines between sections are passed over without deciding which section
                // comes next.
                if (IsBlank(line))
                    return;
                if (IsWord(line, preview ? "%%BeginPreview" : "%%BeginDefaults")) {
                    d->nId = preview ? 301 : 401;
                    (preview ? d->nBeginPreview : d->nBeginDefaults) = s.begin;
                    (preview ? d->nEndPreview : d->nEndDefaults) = s.end;
                    // A preview kind found in a binary header is kept.
                    if (preview && d->nPreview == 0)
                        d->nPreview = 1;
                    d->nScanSection = preview ? QV_DSC_SCAN_PREVIEW : QV_DSC_SCAN_DEFAULTS;
                    return;
                }
                d->nScanSection = preview ? QV_DSC_SCAN_PRE_DEFAULTS : QV_DSC_SCAN_PRE_PROLOG;
                continue;
            }
            case QV_DSC_SCAN_PREVIEW:
            case QV_DSC_SCAN_DEFAULTS: {
                const bool preview = d->nScanSection == QV_DSC_SCAN_PREVIEW;
                uint64_t& end = preview ? d->nEndPreview : d->nEndDefaults;
                // The next section may begin without an end comment for this one. Its line is then
                // examined again and does not count as part of this section.
                if (IsSectionStart(line) && !IsWord(line, preview ? "%%BeginPreview" : "%%BeginDefaults")) {
                    d->nScanSection = preview ? QV_DSC_SCAN_PRE_DEFAULTS : QV_DSC_SCAN_PRE_PROLOG;
                    continue;
                }
                end = s.end;
                if (IsWord(line, preview ? "%%EndPreview" : "%%EndDefaults")) {
                    d->nId = preview ? 302 : 402;
                    d->nScanSection = preview ? QV_DSC_SCAN_PRE_DEFAULTS : QV_DSC_SCAN_PRE_PROLOG;
                    return;
                }
                // In the defaults section page comments set the values of the document; the same
                // comments inside a page set those of that page.
                if (!preview && Is(line, "%%PageBoundingBox:")) {
                    d->nId = 706;
                    ReadBBox(line, "%%PageBoundingBox:", d->pPageBBox, nullptr);
                } else if (!preview && Is(line, "%%PageOrientation:")) {
                    d->nId = 705;
                    d->nPageOrientation = Orientation(DscText(After(line, "%%PageOrientation:"), nullptr));
                } else if (!preview && Is(line, "%%PageCropBox:")) {
                    d->nId = 709;
                    ReadFBBox(line, "%%PageCropBox:", d->pCropBox, nullptr);
                } else if (!preview && Is(line, "%%PageMedia:")) {
                    d->nId = 704;
                    if (!ReadMedium(line, "%%PageMedia:", d->pPageMedia, false))
                        Unknown(line);
                } else if (!preview && Is(line, "%%ViewingOrientation:")) {
                    d->nId = 708;
                    ReadFBBox(line, "%%ViewingOrientation:", d->pViewingOrientation, nullptr);
                } else if (Is(line, "%%") || (preview && (line.empty() || line[0] != '%'))) {
                    Unknown(line);
                }
                return;
            }
            case QV_DSC_SCAN_PRE_PROLOG:
                // A document may go straight on to setup, pages or trailer without a prolog.
                if (IsSectionStart(line) && !IsWord(line, "%%BeginProlog")) {
                    d->nScanSection = QV_DSC_SCAN_PRE_SETUP;
                    continue;
                }
                d->nId = 501;
                d->nBeginProlog = s.begin;
                d->nEndProlog = s.end;
                d->nScanSection = QV_DSC_SCAN_PROLOG;
                // A line other than "%%BeginProlog" is already prolog content, so it goes round
                // again to be examined as such.
                if (IsWord(line, "%%BeginProlog"))
                    return;
                continue;
            case QV_DSC_SCAN_PROLOG:
            case QV_DSC_SCAN_SETUP: {
                const bool prolog = d->nScanSection == QV_DSC_SCAN_PROLOG;
                uint64_t& end = prolog ? d->nEndProlog : d->nEndSetup;
                if (IsSectionStart(line) && (prolog || !IsWord(line, "%%BeginSetup")) &&
                    !(prolog && IsWord(line, "%%BeginProlog") && s.begin == d->nBeginProlog)) {
                    // Blocks still open are reported against this section before the line moves
                    // on.
                    CheckBlocks(line);
                    d->nScanSection = prolog ? QV_DSC_SCAN_PRE_SETUP : QV_DSC_SCAN_PRE_PAGE;
                    continue;
                }
                end = s.end;
                if (IsWord(line, prolog ? "%%EndProlog" : "%%EndSetup")) {
                    d->nId = prolog ? 502 : 602;
                    CheckBlocks(line);
                    d->nScanSection = prolog ? QV_DSC_SCAN_PRE_SETUP : QV_DSC_SCAN_PRE_PAGE;
                    return;
                }
                if (!prolog && Is(line, "%%PaperSize:")) {
                    d->nId = 607;
                    // Here a medium the document did not declare may still come from the built-in
                    // table, unlike with "%%PageMedia:".
                    if (!ReadMedium(line, "%%PaperSize:", d->pPageMedia, true))
                        Unknown(line);
                    return;
                }
                // BlockComment comes first because it also counts the block. Only "%%" lines are
                // worth reporting; ordinary PostScript passes without notice.
                if (!BlockComment(line) && Is(line, "%%") && !(prolog && IsWord(line, "%%BeginProlog")) &&
                    !(!prolog && (Is(line, "%%Feature:") || Is(line, "%%Paper"))))
                    Unknown(line);
                return;
            }
            case QV_DSC_SCAN_PRE_SETUP:
                if (IsWord(line, "%%BeginSetup")) {
                    d->nId = 601;
                    d->nBeginSetup = s.begin;
                    d->nEndSetup = s.end;
                    d->nScanSection = QV_DSC_SCAN_SETUP;
                    return;
                }
                // Setup is optional, so anything else is tried as a page or trailer.
                d->nScanSection = QV_DSC_SCAN_PRE_PAGE;
                continue;
            case QV_DSC_SCAN_PRE_PAGE:
                if (Is(line, "%%Page:")) {
                    NewPage(s);
                    return;
                }
                if (IsWord(line, "%%Trailer") || IsWord(line, "%%EOF")) {
                    d->nScanSection = QV_DSC_SCAN_PRE_TRAILER;
                    continue;
                }
                // Code between setup and the first page is added to the last section present
                // instead of being lost.
                ExtendLastSection(s.end);
                return;
            case QV_DSC_SCAN_PAGE: {
                // This section is entered through NewPage, or from the trailer when pages exist,
                // so the list is not empty here.
                QV_DSC_PAGE& page = d->pPages.back();
                if (Is(line, "%%Page:")) {
                    NewPage(s);
                    return;
                }
                if (IsWord(line, "%%Trailer")) {
                    // A trailer more than 32768 bytes before the end may come from an embedded
                    // file. OK treats it as page content, while the default answer accepts it as
                    // the real trailer.
                    if (FarFromEnd(s.begin, 32768)) {
                        const int r = Message(QV_DSC_MESSAGE_EARLY_TRAILER, line);
                        if (r == QV_DSC_RESPONSE_OK) {
                            page.end = s.end;
                            return;
                        }
                        if (r == QV_DSC_RESPONSE_IGNORE_ALL)
                            return;
                    }
                    page.end = s.begin;
                    CheckBlocks(line);
                    d->nScanSection = QV_DSC_SCAN_PRE_TRAILER;
                    continue;
                }
                // More than 100 bytes before the end this may be the end of an embedded file, so
                // the callback is asked. Nearer the end the line just becomes part of the page.
                if (IsWord(line, "%%EOF") && FarFromEnd(s.begin, 100)) {
                    const int r = Message(QV_DSC_MESSAGE_EARLY_EOF, line);
                    if (r == QV_DSC_RESPONSE_CANCEL) {
                        page.end = s.begin;
                        d->nScanSection = QV_DSC_SCAN_EOF;
                        // Further calls of QV_DscScanData return 0 at once from here on.
                        d->bEof = 1;
                        return;
                    }
                }
                page.end = s.end;
                if (Is(line, "%%PageBoundingBox:")) {
                    d->nId = 706;
                    // The first box of a page wins, and a repetition is reported.
                    if (d->bPageBBoxGiven) {
                        Message(QV_DSC_MESSAGE_DUP_COMMENT, line);
                        return;
                    }
                    d->bPageBBoxGiven = true;
                    ReadBBox(line, "%%PageBoundingBox:", page.bbox, nullptr);
                } else if (Is(line, "%%PageOrientation:")) {
                    d->nId = 705;
                    page.orientation = Orientation(DscText(After(line, "%%PageOrientation:"), nullptr));
                } else if (Is(line, "%%PageCropBox:")) {
                    d->nId = 709;
                    ReadFBBox(line, "%%PageCropBox:", page.cropbox, nullptr);
                } else if (Is(line, "%%PageMedia:") || Is(line, "%%PaperSize:")) {
                    const bool media = Is(line, "%%PageMedia:");
                    d->nId = media ? 704 : 607;
                    if (!ReadMedium(line, media ? "%%PageMedia:" : "%%PaperSize:", page.media, !media))
                        Unknown(line);
                } else if (Is(line, "%%ViewingOrientation:")) {
                    d->nId = 708;
                    ReadFBBox(line, "%%ViewingOrientation:", page.viewing, nullptr);
                } else if (BlockComment(line) || IsWord(line, "%%PageTrailer") || IsWord(line, "%%BeginPageSetup") ||
                           IsWord(line, "%%EndPageSetup") || Is(line, "%%PageMedia:") || Is(line, "%%Paper") ||
                           Is(line, "%%IncludeFont:") || Is(line, "%%ViewingOrientation:") || IsSectionStart(line)) {
                } else if (Is(line, "%%")) {
                    Unknown(line);
                }
                return;
            }
            case QV_DSC_SCAN_PRE_TRAILER:
                if (IsWord(line, "%%Trailer") || IsWord(line, "%%EOF")) {
                    d->nId = IsWord(line, "%%EOF") ? 900 : 800;
                    d->nBeginTrailer = s.begin;
                    d->nEndTrailer = s.end;
                    d->nScanSection = QV_DSC_SCAN_TRAILER;
                    return;
                }
                if (d->nEndSetup > d->nBeginSetup)
                    d->nEndSetup = s.end;
                else
                    d->nEndProlog = s.end;
                return;
            case QV_DSC_SCAN_TRAILER:
                d->nEndTrailer = s.end;
                // Plain PostScript in the trailer only moves its end, which was set just above.
                if (!Is(line, "%%"))
                    return;
                if (IsWord(line, "%%EOF")) {
                    d->nId = 900;
                    return;
                }
                if (IsWord(line, "%%Trailer")) {
                    d->nId = 800;
                    // With several trailers the last one counts; QV_DscFixup then extends the last
                    // page up to it.
                    d->nBeginTrailer = s.begin;
                    return;
                }
                if (Is(line, "%%Page:")) {
                    const int r = Message(QV_DSC_MESSAGE_PAGE_IN_TRAILER, line);
                    // OK takes the trailer for misplaced: its range is dropped and the same line
                    // is examined again as a new page. For other answers it stays part of the
                    // trailer.
                    if (r == QV_DSC_RESPONSE_OK && !d->pPages.empty()) {
                        d->nEndTrailer = d->nBeginTrailer;
                        d->nBeginTrailer = d->nEndTrailer = 0;
                        d->nScanSection = QV_DSC_SCAN_PAGE;
                        continue;
                    }
                    return;
                }
                if (!HeaderComment(line))
                    Unknown(line);
                return;
            default:
                return;
            }
        }
    }

    // The first line: the kind of file.
    void FirstLine(const Scan& s)
    {
        const std::string& line = s.line;
        std::string version = line;
        while (!version.empty() && (version.back() == '\n' || version.back() == '\r'))
            version.pop_back();
        if (Is(line, "%PDF-")) {
            d->bPdf = 1;
            d->nScanSection = QV_DSC_SCAN_COMMENTS;
            return;
        }
        d->pszDscVersion = version.substr(0, kMaxText);
        // Without this header the file is no DSC file, and the scan stops at its first line.
        if (!Is(line, "%!PS-Adobe")) {
            d->nId = 1;
            d->bStopped = 1;
            return;
        }
        d->bDsc = 1;
        d->nId = 200;
        d->nBeginComments = s.begin;
        d->nEndComments = s.end;
        // "%!PS-Adobe-3.0" has 14 characters, so in "%!PS-Adobe-3.0 EPSF-3.0" the text looked at
        // is " EPSF-3.0", and after the blank it marks an EPS file.
        if (version.size() > 14) {
            const char* p = SkipBlanks(version.c_str() + 14);
            d->bEpsf = std::strncmp(p, "EPSF-", 5) == 0;
        }
        d->nScanSection = QV_DSC_SCAN_COMMENTS;
    }

    void Line(const Scan& s)
    {
        const std::string& line = s.line;
        const bool ended = d->bEol != 0;
        // Reported once per document; later long lines bring no message.
        if (line.size() > kMaxLine && !d->bLongLine) {
            d->bLongLine = 1;
            Message(QV_DSC_MESSAGE_LONG_LINE, line);
        }
        // From the end of the PostScript on, lines are counted but not examined: a preview, a
        // resource fork or a plate may follow there.
        const uint64_t limit = d->nPsEnd ? d->nPsEnd : d->nFileLength;
        bool examine = !(limit && s.begin >= limit) && !d->bStopped;
        // Data the comments say to pass over, and nested documents, are not examined.
        if (d->nSkipLines > 0 || d->nSkipDocument > 0)
            examine = false;
        // Documents may nest, so a counter is used instead of a flag. It is kept up even on lines
        // that are not examined, or the end of an embedded document would never be noticed.
        if (Is(line, "%%EndDocument")) {
            if (d->nSkipDocument > 0)
                --d->nSkipDocument;
            examine = false;
        } else if (Is(line, "%%BeginDocument:")) {
            ++d->nSkipDocument;
            // Inside skipped lines or a nested document this comment is data itself and must not
            // start a second count.
            examine = false;
        } else if (Is(line, "%%BeginData:") && d->nSkipLines == 0 && d->nSkipDocument == 0) {
            long n = 0;
            const char* q = After(line, "%%BeginData:");
            if (!DscInt(q, &q, &n) || n < 0) {
                Message(QV_DSC_MESSAGE_INCORRECT_USAGE, line);
            } else {
                // The unit may be the first or second word after the count: "10 Hex Lines" and "10
                // Lines" both count lines. Without "Lines" the number is in bytes.
                std::string w1 = DscText(q, &q), w2 = DscText(q, &q);
                const bool lines = w1 == "Lines" || w2 == "Lines";
                // One more than announced, because the countdown at the end of this method already
                // takes this line: for 2 lines the counter is 3, then 2, and two lines follow.
                if (lines)
                    d->nSkipLines = static_cast<uint64_t>(n) + 1;
                else
                    d->nSkipBytes = static_cast<uint64_t>(n);
            }
            examine = false;
        } else if (Is(line, "%%BeginBinary:") && d->nSkipLines == 0 && d->nSkipDocument == 0) {
            long n = 0;
            // A count already pending is kept. QV_DscReadLine passes over the bytes before it
            // looks for the next line.
            if (DscInt(After(line, "%%BeginBinary:"), nullptr, &n) && n > 0 && d->nSkipBytes == 0)
                d->nSkipBytes = static_cast<uint64_t>(n);
            examine = false;
        } else if (Is(line, "%%EndData") || Is(line, "%%EndBinary")) {
            examine = false;
        }
        if (examine) {
            // Until the kind of file is known, the first examined line decides it.
            if (d->nScanSection == QV_DSC_SCAN_TYPE)
                FirstLine(s);
            else
                Examine(s);
        } else if (d->nScanSection == QV_DSC_SCAN_PAGE && !d->pPages.empty()) {
            d->pPages.back().end = s.end;
        } else if (d->nScanSection == QV_DSC_SCAN_TRAILER) {
            d->nEndTrailer = s.end;
        } else if (d->nScanSection >= QV_DSC_SCAN_PROLOG && d->nScanSection <= QV_DSC_SCAN_PRE_PAGE) {
            ExtendLastSection(s.end);
        }
        // A piece of a line handed on without a line end is not counted, so a long line split in
        // two counts once, and the skip counter stays in step with the real lines.
        if (ended) {
            ++d->nLineCount;
            if (d->nSkipLines > 0)
                --d->nSkipLines;
        }
    }
};

// AppleSingle and AppleDouble entries read at most; real files have a handful.
constexpr uint64_t kMaxAppleEntries = 64;

uint64_t BigEndian(const std::string& b, size_t at, int nBytes)
{
    // Goes from the most significant byte down: 0, 0, 1, 0 gives 256. The caller has to make sure
    // that at + nBytes lies within the data.
    uint64_t v = 0;
    for (int i = 0; i < nBytes; ++i)
        v = v << 8 | uint8_t(b[at + size_t(i)]);
    return v;
}

// An AppleSingle or AppleDouble header: -1 not one, 0 more bytes needed, 1 read.
int ReadAppleHeader(QV_DSC* d, bool bEnd)
{
    const std::string& b = d->data;
    static const char kSingle[] = {0, 5, 0x16, 0}, kDouble[] = {0, 5, 0x16, 7};
    // Compares as many of the first four bytes as have arrived, so a short buffer is refused only
    // when it already differs.
    const size_t n = std::min<size_t>(b.size(), 4);
    if (b.compare(0, n, kSingle, n) != 0 && b.compare(0, n, kDouble, n) != 0)
        return -1;
    // The fixed part takes 26 bytes, with the entry count at 24. At the end of the data a header
    // that is too short is none.
    if (b.size() < 26)
        return bEnd ? -1 : 0;
    const uint64_t nVersion = BigEndian(b, 4, 4);
    if (nVersion != 0x00010000 && nVersion != 0x00020000)
        return -1;
    const uint64_t nEntries = std::min(BigEndian(b, 24, 2), kMaxAppleEntries);
    // Each entry takes 12 bytes: id, begin and length with four bytes each.
    if (b.size() < 26 + 12 * nEntries)
        return bEnd ? -1 : 0;
    auto mac = std::make_unique<QV_DSC_MACBIN>();
    for (uint64_t i = 0; i < nEntries; ++i) {
        const size_t at = size_t(26 + 12 * i);
        const uint64_t nId = BigEndian(b, at, 4), nBegin = BigEndian(b, at + 4, 4), nLength = BigEndian(b, at + 8, 4);
        // Only the data fork (1), which holds the PostScript, and the resource fork (2) are of
        // use.
        if (nId != 1 && nId != 2)
            continue;
        // An entry that reaches beyond the known file length makes the header bad, and
        // QV_DscScanData then stops and returns -1.
        if (d->nFileLength && nBegin + nLength > d->nFileLength)
            d->bBadHeader = 1;
        (nId == 1 ? mac->nDataBegin : mac->nResourceBegin) = nBegin;
        (nId == 1 ? mac->nDataLength : mac->nResourceLength) = nLength;
    }
    d->nPsEnd = mac->nDataBegin + mac->nDataLength;
    // At least the whole header is skipped, even if an entry claims that its data begins inside
    // it.
    d->nSkipBytes = std::max<uint64_t>(mac->nDataBegin, 26 + 12 * nEntries);
    d->nPreview = 4;
    d->pMacBin = std::move(mac);
    return 1;
}

// A MacBinary header of an EPS file: -1 not one, 0 more bytes needed, 1 read.
int ReadMacBinaryHeader(QV_DSC* d, bool bEnd)
{
    const std::string& b = d->data;
    // The first byte is zero and the second is the length of a file name, 1 to 63. Testing them
    // early turns most other files away before 128 bytes have arrived.
    if (b.empty() || b[0] != 0 || (b.size() > 1 && (uint8_t(b[1]) < 1 || uint8_t(b[1]) > 63)))
        return -1;
    if (b.size() < 128)
        return bEnd ? -1 : 0;
    if (b[74] != 0 || b.compare(65, 4, "EPSF") != 0)
        return -1;
    auto mac = std::make_unique<QV_DSC_MACBIN>();
    mac->nDataBegin = 128;
    mac->nDataLength = BigEndian(b, 83, 4);
    // The resource fork starts at the next multiple of 128: for 1000 bytes of data, (128 + 1000 +
    // 127) / 128 is 9, and 9 * 128 = 1152.
    mac->nResourceBegin = (128 + mac->nDataLength + 127) / 128 * 128;
    mac->nResourceLength = BigEndian(b, 87, 4);
    if (d->nFileLength && 128 + mac->nDataLength > d->nFileLength)
        d->bBadHeader = 1;
    d->nPsEnd = 128 + mac->nDataLength;
    d->nSkipBytes = 128;
    d->nPreview = 4;
    d->pMacBin = std::move(mac);
    return 1;
}

// The binary headers before the PostScript: false while more bytes are needed.
bool ReadBinaryHeader(QV_DSC* d, bool bEnd)
{
    const std::string& b = d->data;
    // Waits for 30 bytes only while nothing has arrived or the first byte fits a DOS EPS header.
    // Text files go on at once.
    if (b.size() < 30 && !bEnd && (b.empty() || static_cast<unsigned char>(b[0]) == 0xC5))
        return false;
    // Both Macintosh headers begin with a zero byte. The Apple one is tried first, and a result of
    // 0 from either asks for more data.
    if (!b.empty() && b[0] == 0) {
        int nApple = ReadAppleHeader(d, bEnd);
        if (nApple < 0)
            nApple = ReadMacBinaryHeader(d, bEnd);
        if (nApple >= 0)
            return nApple > 0;
    }
    if (b.size() >= 30 && static_cast<unsigned char>(b[0]) == 0xC5 && static_cast<unsigned char>(b[1]) == 0xD0 &&
        static_cast<unsigned char>(b[2]) == 0xD3 && static_cast<unsigned char>(b[3]) == 0xC6) {
        // Each byte goes through uint8_t first, since a plain char above 127 could be negative and
        // would spoil the upper bits.
        auto le32 = [&](size_t at) {
            return uint64_t(uint8_t(b[at])) | uint64_t(uint8_t(b[at + 1])) << 8 | uint64_t(uint8_t(b[at + 2])) << 16 |
                   uint64_t(uint8_t(b[at + 3])) << 24;
        };
        auto eps = std::make_unique<QV_DSC_DOSEPS>();
        eps->nPsBegin = le32(4), eps->nPsLength = le32(8), eps->nWmfBegin = le32(12), eps->nWmfLength = le32(16);
        eps->nTiffBegin = le32(20), eps->nTiffLength = le32(24);
        eps->nChecksum = uint16_t(uint8_t(b[28]) | uint8_t(b[29]) << 8);
        // A length that runs past the end of the file is cut to what is there, or to 0 if the
        // PostScript would begin beyond it.
        if (d->nFileLength && eps->nPsBegin + eps->nPsLength > d->nFileLength)
            eps->nPsLength = eps->nPsBegin < d->nFileLength ? d->nFileLength - eps->nPsBegin : 0;
        d->nPsEnd = eps->nPsBegin + eps->nPsLength;
        // The PostScript begins after the header at the earliest.
        d->nSkipBytes = std::max<uint64_t>(eps->nPsBegin, 30);
        if (eps->nTiffBegin)
            d->nPreview = 2;
        // Tested after the TIFF preview, so the metafile wins when the header names both.
        if (eps->nWmfBegin)
            d->nPreview = 3;
        d->pDosEps = std::move(eps);
    }
    return true;
}

} // namespace dsc_parse

const int kQV_DscSeverity[16] = {
    QV_DSC_SEVERITY_WARNING,     QV_DSC_SEVERITY_WARNING, QV_DSC_SEVERITY_WARNING, QV_DSC_SEVERITY_ERROR,
    QV_DSC_SEVERITY_ERROR,       QV_DSC_SEVERITY_WARNING, QV_DSC_SEVERITY_ERROR,   QV_DSC_SEVERITY_ERROR,
    QV_DSC_SEVERITY_WARNING,     QV_DSC_SEVERITY_ERROR,   QV_DSC_SEVERITY_WARNING, QV_DSC_SEVERITY_INFORMATION,
    QV_DSC_SEVERITY_ERROR,       QV_DSC_SEVERITY_INFORMATION, QV_DSC_SEVERITY_WARNING, QV_DSC_SEVERITY_ERROR,
};

QV_DSC* QV_DscNew(void* pCallerData)
{
    return QV_DscNewWithAllocator(pCallerData, nullptr, nullptr, nullptr);
}

QV_DSC* QV_DscNewWithAllocator(void* pCallerData, QV_DscAllocFn pfnAlloc, QV_DscFreeFn pfnFree, void* pAllocData)
{
    // The non-throwing form of new lets a lack of memory come back as null, as it does from a
    // caller's allocator.
    void* pMemory = pfnAlloc ? pfnAlloc(sizeof(QV_DSC), pAllocData) : ::operator new(sizeof(QV_DSC), std::nothrow);
    if (!pMemory)
        return nullptr;
    QV_DSC* d = nullptr;
    try {
        d = new (pMemory) QV_DSC;
        d->pPages.reserve(dsc_parse::kPageSlots);
        d->nPageSlots = dsc_parse::kPageSlots;
    } catch (const std::bad_alloc&) {
        // d is set only once the constructor has finished, so the destructor runs just for a
        // complete object, when reserving the pages was what failed.
        if (d)
            d->~QV_DSC();
        // Memory goes back the way it came. With an allocator but no free function it is left to
        // the caller, as in QV_DscUnref.
        if (pfnAlloc && pfnFree)
            pfnFree(pMemory, pAllocData);
        else if (!pfnAlloc)
            ::operator delete(pMemory);
        return nullptr;
    }
    d->pCallerData = pCallerData;
    d->pfnAlloc = pfnAlloc;
    d->pfnFree = pfnFree;
    d->pAllocData = pAllocData;
    return d;
}

void QV_DscRef(QV_DSC* pDsc)
{
    if (pDsc)
        ++pDsc->nRefs;
}

int QV_DscUnref(QV_DSC* pDsc)
{
    // -1 marks a null pointer or a count that is already used up; otherwise the result is the
    // number of references left.
    if (!pDsc || pDsc->nRefs <= 0)
        return -1;
    const int n = --pDsc->nRefs;
    if (n == 0) {
        // Copied out first, because the destructor ends the life of the object that holds them.
        const QV_DscAllocFn pfnAlloc = pDsc->pfnAlloc;
        const QV_DscFreeFn pfnFree = pDsc->pfnFree;
        void* pAllocData = pDsc->pAllocData;
        pDsc->~QV_DSC();
        // Memory from the caller's allocator goes back to it; without a free
        // function the caller keeps it.
        if (pfnAlloc) {
            if (pfnFree)
                pfnFree(pDsc, pAllocData);
        } else {
            ::operator delete(pDsc);
        }
    }
    return n;
}

void QV_DscReset(QV_DSC* pDsc)
{
    if (!pDsc)
        return;
    // Callbacks, allocator and reference count outlive the reset. The count and allocator have to,
    // since QV_DscUnref depends on them. The file length is not kept and must be set again for the
    // next file.
    void* pCaller = pDsc->pCallerData;
    const QV_DscErrorFn pfnError = pDsc->pfnError;
    const QV_DscDebugFn pfnDebug = pDsc->pfnDebugPrint;
    const int nRefs = pDsc->nRefs;
    const QV_DscAllocFn pfnAlloc = pDsc->pfnAlloc;
    const QV_DscFreeFn pfnFree = pDsc->pfnFree;
    void* pAllocData = pDsc->pAllocData;
    *pDsc = QV_DSC();
    pDsc->pfnAlloc = pfnAlloc;
    pDsc->pfnFree = pfnFree;
    pDsc->pAllocData = pAllocData;
    pDsc->pCallerData = pCaller;
    pDsc->pfnError = pfnError;
    pDsc->pfnDebugPrint = pfnDebug;
    pDsc->nRefs = nRefs;
}

void QV_DscSetFileLength(QV_DSC* pDsc, uint64_t nLength)
{
    // Has to be set before the first data, because binary headers are checked against it while
    // they are read. 0 means unknown and leaves those checks out.
    if (pDsc)
        pDsc->nFileLength = nLength;
}

void QV_DscSetErrorFunction(QV_DSC* pDsc, QV_DscErrorFn pfn)
{
    // With a null function, messages get the answers of DefaultResponse.
    if (pDsc)
        pDsc->pfnError = pfn;
}

void QV_DscSetDebugFunction(QV_DSC* pDsc, QV_DscDebugFn pfn)
{
    // With a null function, debug text is dropped.
    if (pDsc)
        pDsc->pfnDebugPrint = pfn;
}

namespace dsc_parse {

// The next line of the buffer into s, from nDataIndex on: counted data is passed
// over first, then PJL lines while they are skipped. False when the buffer holds no
// complete line yet, or nothing at all once the data has ended.
bool QV_DscReadLine(QV_DSC* d, bool bEnd, Scan& s)
{
    for (;;) {
        size_t at = d->nDataIndex;
        const size_t size = d->data.size();
        if (d->nSkipBytes > 0) {
            // The count may reach beyond the buffer: with 5000 to skip and 1000 here, 4000 remain
            // for the next call and false asks for more data.
            const uint64_t n = std::min<uint64_t>(d->nSkipBytes, size - at);
            d->nDataIndex += static_cast<unsigned>(n);
            d->nSkipBytes -= n;
            if (d->nSkipBytes > 0)
                return false;
            continue;
        }
        // The other half of a CR LF pair that was cut by the end of the last chunk. Without this
        // it would come out as an empty line.
        if (d->bLastCr && at < size && d->data[at] == '\n') {
            ++d->nDataIndex;
            d->bLastCr = 0;
            continue;
        }
        if (at >= size)
            return false;
        size_t eol = d->data.find_first_of("\r\n\x1a", at);
        size_t next = 0;
        bool bEol = true;
        if (eol == std::string::npos) {
            // Waits for the rest of the line, unless no more data comes or the buffer holds more
            // than 4095 bytes without a line end, which would otherwise go on growing.
            if (!bEnd && size - at <= kLongestWait)
                return false;
            next = size;
            bEol = false;
        } else if (d->data[eol] == '\x1a') {
            // A Ctrl-Z closes the piece of line but is no line end, so Line does not count it.
            next = eol + 1;
            bEol = false;
        } else if (d->data[eol] == '\r') {
            if (eol + 1 < size) {
                next = eol + 1 + (d->data[eol + 1] == '\n' ? 1 : 0);
            } else {
                next = eol + 1;
                // The line is handed on without waiting for the next chunk, and a line feed that
                // opens it is passed over then. At the end of the data none can follow.
                d->bLastCr = !bEnd;
            }
        } else {
            next = eol + 1;
        }
        d->nDataIndex = static_cast<unsigned>(next);
        if (d->bSkipPjl) {
            // PJL lines go by up to the first that starts with '%'.
            if (d->data[at] != '%')
                continue;
            d->bSkipPjl = 0;
        }
        d->bEol = bEol;
        s.line = d->data.substr(at, next - at);
        // nDataOffset is the position of the buffer's first byte in the input, which turns buffer
        // indexes into offsets.
        s.begin = d->nDataOffset + at;
        s.end = d->nDataOffset + next;
        return true;
    }
}

} // namespace dsc_parse

int QV_DscScanData(QV_DSC* pDsc, const char* pData, unsigned nLength)
{
    if (!pDsc || pDsc->bEof)
        return 0;
    QV_DSC* d = pDsc;
    // A length of 0 or a null pointer marks the end of the input, and the last line then counts
    // even without a line end.
    const bool bEnd = nLength == 0 || !pData;
    // The consumed part goes before more data comes in, so the buffer holds only
    // what is still to be read.
    if (d->nDataIndex > 0) {
        // The offset grows by exactly what is erased, so line positions stay true to the input.
        d->data.erase(0, d->nDataIndex);
        d->nDataOffset += d->nDataIndex;
        d->nDataIndex = 0;
    }
    if (!bEnd)
        d->data.append(pData, nLength);
    d->nDataLength = static_cast<unsigned>(d->data.size());
    dsc_parse::Parser parser{d};
    while (!d->bStopped) {
        // Tried until the header is read or ruled out. While bytes are missing the loop ends, and
        // the next chunk starts it again.
        if (d->nScanSection == QV_DSC_SCAN_TYPE && !d->bTypeRead && d->nSkipBytes == 0) {
            if (!dsc_parse::ReadBinaryHeader(d, bEnd))
                break;
            d->bTypeRead = 1;
            if (d->bBadHeader) {
                d->bStopped = 1;
                break;
            }
            // Goes round again so that QV_DscReadLine passes over the header bytes counted in
            // nSkipBytes before it takes the first line.
            if (d->pDosEps || d->pMacBin)
                continue;
            // A Ctrl-D that print drivers put in front of the file is stepped over and noted.
            if (!d->data.empty() && d->data[0] == '\x04') {
                d->bCtrlD = 1;
                d->nDataIndex = 1;
            }
        }
        // The escape sequence that begins a printer job. bPjl makes this happen once, and
        // QV_DscReadLine then drops lines until one starts with "%".
        if (d->nScanSection == QV_DSC_SCAN_TYPE && !d->bPjl && d->nSkipBytes == 0 &&
            d->data.compare(d->nDataIndex, 9, "\x1b%-12345X") == 0) {
            d->bPjl = 1;
            d->bSkipPjl = 1;
        }
        dsc_parse::Scan s{d, std::string(), 0, 0};
        if (!dsc_parse::QV_DscReadLine(d, bEnd, s))
            break;
        parser.Line(s);
    }
    if (bEnd) {
        d->bEof = 1;
        d->data.clear();
        // The offset now stands for the number of bytes read, which QV_DscFixup takes as the end
        // of the file when no header gave one.
        d->nDataOffset += d->nDataIndex;
        d->nDataIndex = 0;
        d->nDataLength = 0;
    }
    // -1 for a bad binary header, otherwise the id of the last comment recognised, where 1 means
    // that the file is no DSC file or was given up.
    return d->bBadHeader ? -1 : d->nId;
}

int QV_DscFixup(QV_DSC* pDsc)
{
    if (!pDsc)
        return 0;
    QV_DSC* d = pDsc;
    // Ends the input in case the caller did not, so that a last line without a line end is still
    // examined.
    if (!d->bEof)
        QV_DscScanData(d, nullptr, 0);
    if (!d->bDsc)
        return 0;
    dsc_parse::Parser parser{d};
    auto say = [&](const char* text) { parser.Debug(text); };
    const uint64_t fileEnd = d->nPsEnd ? d->nPsEnd : d->nDataOffset;
    // Counted data was still being skipped when the input ended, so the last page reaches to the
    // end.
    if (d->nScanSection == QV_DSC_SCAN_PAGE && !d->pPages.empty() && d->nSkipBytes > 0)
        d->pPages.back().end = fileEnd;
    if (!d->pPages.empty()) {
        // Only a setup that is not empty is moved; with equal begin and end there is none.
        if (d->nEndSetup != d->pPages.front().begin && d->nEndSetup != d->nBeginSetup) {
            d->nEndSetup = d->pPages.front().begin;
            say("Warning: code included between setup and first page\n");
        }
        if (d->nEndTrailer > d->nBeginTrailer && d->pPages.back().end != d->nBeginTrailer) {
            say("Ignoring earlier misplaced trailer\n");
            say("and extending last page to start of trailer\n");
            d->pPages.back().end = d->nBeginTrailer;
        }
    }
    // Sections made contiguous: each present one ends the one before it at its begin.
    uint64_t* pLastEnd = &d->nEndComments;
    auto join = [&](uint64_t begin, uint64_t* pEnd) {
        // An empty section is passed over and the one before it stays open. With comments from 0
        // to 500 and a prolog from 520 to 900, the comments' end becomes 520.
        if (*pEnd <= begin)
            return;
        *pLastEnd = begin;
        pLastEnd = pEnd;
    };
    join(d->nBeginPreview, &d->nEndPreview);
    join(d->nBeginDefaults, &d->nEndDefaults);
    join(d->nBeginProlog, &d->nEndProlog);
    join(d->nBeginSetup, &d->nEndSetup);
    // Order matters: sections are joined as they follow each other in the file, with the pages
    // between setup and trailer.
    for (QV_DSC_PAGE& page : d->pPages)
        join(page.begin, &page.end);
    join(d->nBeginTrailer, &d->nEndTrailer);

    // A document that gives no page count and has a single page is taken as having one, without a
    // message.
    if (!d->bHeaderValues[dsc_parse::kPagesValue] && !d->bPagesAtEnd && d->pPages.size() == 1)
        d->nPages = 1;
    // OK replaces the stated count by the number of pages found, CANCEL keeps the stated one, and
    // "ignore all" ends the work with 1.
    if (d->nPages != d->pPages.size()) {
        const int r = parser.Message(QV_DSC_MESSAGE_PAGES_WRONG, "");
        if (r == QV_DSC_RESPONSE_OK)
            d->nPages = static_cast<unsigned>(d->pPages.size());
        else if (r == QV_DSC_RESPONSE_IGNORE_ALL)
            return 1;
    }
    if (d->bEpsf && !d->pBBox) {
        const int r = parser.Message(QV_DSC_MESSAGE_EPS_NO_BBOX, "");
        // Anything but OK ends here with 1, so plates, media and labels are not settled. CANCEL
        // also takes the EPS mark away.
        if (r != QV_DSC_RESPONSE_OK) {
            if (r == QV_DSC_RESPONSE_CANCEL)
                d->bEpsf = 0;
            return 1;
        }
    }
    if (d->bEpsf && d->pPages.size() > 1) {
        const int r = parser.Message(QV_DSC_MESSAGE_EPS_PAGES, "");
        // CANCEL turns the file into an ordinary document and goes on; OK leaves it an EPS file
        // with several pages.
        if (r == QV_DSC_RESPONSE_CANCEL)
            d->bEpsf = 0;
        else if (r == QV_DSC_RESPONSE_IGNORE_ALL)
            return 1;
    }
    // DCS 2.0: the composite is one page over the whole PostScript, and each plate a
    // page of its own (one in another file has no range here).
    if (!d->pPlates.empty()) {
        if (d->pPages.empty())
            dsc_parse::AddPage(d, QV_DSC_PAGE());
        d->pPages.resize(1);
        d->nPageCount = 1;
        // Refers into pPages, so its last use has to come before the loop that adds plate pages,
        // which may move the vector.
        QV_DSC_PAGE& composite = d->pPages[0];
        composite.label = "Composite";
        composite.ordinal = 1;
        uint64_t nBegin = UINT64_MAX, nEnd = 0;
        const std::pair<uint64_t*, uint64_t*> sections[] = {
            {&d->nBeginComments, &d->nEndComments}, {&d->nBeginPreview, &d->nEndPreview},
            {&d->nBeginDefaults, &d->nEndDefaults}, {&d->nBeginProlog, &d->nEndProlog},
            {&d->nBeginSetup, &d->nEndSetup},       {&composite.begin, &composite.end},
            {&d->nBeginTrailer, &d->nEndTrailer}};
        // Takes the smallest range around all sections that are not empty and then clears them, so
        // their bytes are counted once, as part of the composite. Comments 0 to 300, a prolog to
        // 900 and a page to 5000 give 0 to 5000.
        for (const auto& [pBegin, pEnd] : sections) {
            if (*pEnd > *pBegin)
                nBegin = std::min(nBegin, *pBegin), nEnd = std::max(nEnd, *pEnd);
            if (pBegin != &composite.begin)
                *pBegin = *pEnd = 0;
        }
        // The composite may not run into the first plate stored in this file.
        for (const QV_DSC_PLATE& plate : d->pPlates)
            if (plate.end > plate.begin)
                nEnd = std::min(nEnd, plate.begin);
        if (d->nFileLength)
            nEnd = std::min(nEnd, d->nFileLength);
        // With no section found the begin is 0. The minimum keeps the begin from passing an end
        // that was cut back above.
        composite.begin = nBegin == UINT64_MAX ? 0 : std::min(nBegin, nEnd);
        composite.end = nEnd;
        for (const QV_DSC_PLATE& plate : d->pPlates) {
            const bool inside = plate.end > plate.begin;
            // A plate elsewhere gets a page only when it is a local EPS file, the same test
            // QV_DscFindPlateFile uses to number them.
            if (!inside && !(plate.location == "Local" && (plate.type == "EPS" || plate.type == "EPSF")))
                continue;
            QV_DSC_PAGE page;
            // The composite is page 1, so the first plate becomes page 2.
            page.ordinal = int(d->pPages.size()) + 1;
            page.label = plate.colourname;
            if (inside)
                page.begin = plate.begin, page.end = plate.end;
            dsc_parse::AddPage(d, std::move(page));
        }
    }
    // A single declared medium is the default for the document. With several, the first is taken
    // only if the callback answers OK.
    if (d->ppMedia.size() == 1 && !d->pPageMedia) {
        d->pPageMedia = d->ppMedia[0].get();
    } else if (d->ppMedia.size() > 1 && !d->pPageMedia) {
        const int r = parser.Message(QV_DSC_MESSAGE_NO_MEDIA, "");
        if (r == QV_DSC_RESPONSE_OK)
            d->pPageMedia = d->ppMedia[0].get();
        else if (r == QV_DSC_RESPONSE_IGNORE_ALL)
            return 1;
    }
    // Pages without a label are named by their position, counted from 1.
    for (size_t i = 0; i < d->pPages.size(); ++i)
        if (d->pPages[i].label.empty())
            d->pPages[i].label = std::to_string(i + 1);
    return 0;
}

int QV_DscSetPageBBox(QV_DSC* pDsc, unsigned nPage, int llx, int lly, int urx, int ury)
{
    // Pages are counted from 0 here. A box the page already has is replaced.
    if (!pDsc || nPage >= pDsc->pPages.size())
        return -1;
    pDsc->pPages[nPage].bbox = std::make_unique<QV_DSC_BBOX>(QV_DSC_BBOX{llx, lly, urx, ury});
    return 0;
}

bool QV_DscFindPostScript(const std::string& head, uint64_t nFileLength, uint64_t& nBegin, uint64_t& nLength)
{
    QV_DSC d;
    d.nFileLength = nFileLength;
    d.data = head;
    // true says that no more data will come, so head has to contain the whole binary header; one
    // that is cut short is not recognised.
    if (!dsc_parse::ReadBinaryHeader(&d, true) || d.bBadHeader)
        return false;
    if (const QV_DSC_DOSEPS* e = d.pDosEps.get())
        nBegin = e->nPsBegin, nLength = e->nPsLength;
    else if (const QV_DSC_MACBIN* m = d.pMacBin.get())
        nBegin = m->nDataBegin, nLength = m->nDataLength;
    else
        return false;
    // The PostScript must not be empty and, where the file length is known, has to lie within it.
    // nBegin and nLength may have been set even when the result is false.
    return nLength > 0 && (!nFileLength || (nBegin < nFileLength && nBegin + nLength <= nFileLength));
}

const char* QV_DscFindPlateFile(const QV_DSC* pDsc, int n)
{
    if (!pDsc || n < 1)
        return nullptr;
    // n counts from 1 over the local EPS plates, in the order in which QV_DscFixup adds their
    // pages: n = 1 belongs to page 2. The returned text belongs to the document.
    int nFound = 0;
    for (const QV_DSC_PLATE& plate : pDsc->pPlates) {
        // A plate inside this file ends the search, since its data is reached by offsets instead
        // of a name.
        if (plate.end > plate.begin)
            return nullptr;
        if (plate.location == "Local" && (plate.type == "EPS" || plate.type == "EPSF") && ++nFound == n)
            return plate.filename.c_str();
    }
    return nullptr;
}
