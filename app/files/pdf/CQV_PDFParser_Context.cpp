#include "app/files/pdf/CQV_PDFParser_Context.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <map>

#include <podofo.h>

#include "app/files/pdf/CQV_PDFParser_ColorSpace.h"
#include "app/files/pdf/CQV_PDFParser_Form.h"
#include "app/files/pdf/CQV_PDFParser_XObject.h"
#include "app/files/pdf/CQV_PDFParser_Gradient.h"
#include "app/files/pdf/CQV_PDFParser_Pattern.h"

namespace {

// Text and other skipped operators leave their operands behind; a stream of
// them must not grow the stack without end.
constexpr size_t kMaxOperands = 4096;
// Forms inside forms deeper than this are not drawn.
constexpr size_t kMaxFormDepth = 16;
// A cell that fills with a pattern again replays at most this deep.
constexpr int kMaxTileDepth = 3;
// Cells replayed in one context, nested ones included: nesting multiplies the
// cells of each level, so each fill's own limit is not enough.
constexpr long kMaxTilesPerContext = 2500;

struct PdfOperator {
    const char* pszName;
    size_t nOperands;
};

void QuietPodofo()
{
    PoDoFo::PdfError::EnableDebug(false);
    PoDoFo::PdfError::EnableLogging(false);
}

double Cmyk(double c, double k)
{
    return 1.0 - (c * (1.0 - k) + k);
}

// Collects decoded bytes and stops the decode when it grows past its limit
// (PoDoFo then keeps its zlib state: a small leak per refused stream, bounded
// time rather than inflating the rest).
class LimitedOutput : public PoDoFo::PdfOutputStream {
public:
    LimitedOutput(std::vector<char>& out, size_t nLimit) : m_Out(out), m_nLimit(nLimit) {}
    PoDoFo::pdf_long Write(const char* pBuffer, PoDoFo::pdf_long lLen) override
    {
        if (lLen < 0 || static_cast<size_t>(lLen) > m_nLimit - m_Out.size()) {
            m_bOver = true;
            PODOFO_RAISE_ERROR(PoDoFo::ePdfError_OutOfMemory);
        }
        m_Out.insert(m_Out.end(), pBuffer, pBuffer + lLen);
        return lLen;
    }
    void Close() override {}
    bool m_bOver = false;

private:
    std::vector<char>& m_Out;
    size_t m_nLimit;
};

// The most indirect objects a PDF may have (the format's own implementation limit):
// a table sized from a larger number in the file held the reader for minutes and
// gigabytes, so such a number is refused, by the library and by the repair alike.
constexpr long kPdfMostObjects = 8388607;

// Past this a file is parsed from the disk rather than held whole a second time.
constexpr size_t kPdfParseInMemoryMost = size_t(32) << 20;

bool IsPdfSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

// A copy of the file with a cross-reference table built from the "N G obj" headers
// found in it (the last one of each number wins, as in an updated file) and a
// trailer naming the catalog. False when no catalog is found.
// The whole of a file of at most `most` bytes, in one read; false when it cannot be
// read or is larger.
bool ReadWholeFile(const std::string& path, size_t most, std::string& out)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<uint64_t>(size) > most)
        return false;
    out.resize(static_cast<size_t>(size));
    in.seekg(0);
    in.read(out.data(), size);
    return in.gcount() == size;
}

// The file's bytes in `out` on entry (read here when `out` is null).
bool RebuildCrossReference(const std::string& path, std::string* pBytes, std::string& out)
{
    if (pBytes)
        out = std::move(*pBytes);
    else if (!ReadWholeFile(path, kPdfMaxDecodedStream, out))
        return false;
    std::map<long, std::pair<size_t, long>> objects; // number -> offset, generation
    long root = -1, rootGeneration = 0;
    // The next "endobj" and "/Catalog" at or after the header, found again only once
    // passed: looked for from every header (and each body copied), a file of headers
    // without "endobj" cost its length for each of them.
    size_t nextEnd = 0, nextCatalog = 0;
    bool endKnown = false, catalogKnown = false;
    for (size_t at = out.find("obj"); at != std::string::npos; at = out.find("obj", at + 3)) {
        // Back over "<number> <generation> " before the keyword.
        size_t p = at;
        auto digitsBack = [&](size_t& q) {
            const size_t end = q;
            while (q > 0 && std::isdigit(static_cast<unsigned char>(out[q - 1])))
                --q;
            return q < end;
        };
        if (p == 0 || !IsPdfSpace(out[p - 1]))
            continue;
        while (p > 0 && IsPdfSpace(out[p - 1]))
            --p;
        size_t genStart = p;
        if (!digitsBack(genStart) || genStart == 0 || !IsPdfSpace(out[genStart - 1]))
            continue;
        p = genStart;
        while (p > 0 && IsPdfSpace(out[p - 1]))
            --p;
        size_t numStart = p;
        if (!digitsBack(numStart) || (numStart > 0 && !IsPdfSpace(out[numStart - 1])) || p - numStart > 9)
            continue;
        const long number = std::stol(out.substr(numStart, p - numStart));
        // Past the limit no reference can name it; nor can a generation past the table's five digits.
        if (number >= kPdfMostObjects || at - genStart > 5)
            continue;
        const long generation = std::stol(out.substr(genStart, at - genStart).c_str());
        objects[number] = {numStart, generation};
        if (!endKnown || (nextEnd != std::string::npos && nextEnd < at))
            nextEnd = out.find("endobj", at), endKnown = true;
        const size_t end = nextEnd == std::string::npos ? out.size() : nextEnd;
        if (!catalogKnown || (nextCatalog != std::string::npos && nextCatalog < at))
            nextCatalog = out.find("/Catalog", at), catalogKnown = true;
        // The body is [at, end): the first "/Catalog" from the header on lies wholly in it.
        if (nextCatalog != std::string::npos && nextCatalog + 8 <= end)
            root = number, rootGeneration = generation;
    }
    if (root < 0 || objects.empty())
        return false;
    const long size = objects.rbegin()->first + 1;
    out += "\n";
    const size_t xref = out.size();
    // One subsection per run of numbers found: the table grows with the objects in the
    // file, not with the largest number one of them claims.
    out += "xref\n";
    if (objects.begin()->first != 0)
        out += "0 1\n0000000000 65535 f\r\n";
    char entry[32];
    for (auto it = objects.begin(); it != objects.end();) {
        auto runEnd = it;
        long count = 0;
        while (runEnd != objects.end() && runEnd->first == it->first + count)
            ++runEnd, ++count;
        out += std::to_string(it->first) + " " + std::to_string(count) + "\n";
        for (; it != runEnd; ++it) {
            std::snprintf(entry, sizeof entry, "%010zu %05ld n\r\n", it->second.first, it->second.second);
            out += entry;
        }
    }
    out += "trailer\n<< /Size " + std::to_string(size) + " /Root " + std::to_string(root) + " " +
           std::to_string(rootGeneration) + " R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return true;
}

} // namespace

void QV_PdfLoadDocument(PoDoFo::PdfMemDocument& document, const std::string& path, std::string& repaired)
{
    // The library's limit is one for the process: set once, before any reader thread uses it.
    static const bool limited = (PoDoFo::PdfParser::SetMaxObjectCount(kPdfMostObjects), true);
    (void)limited;
    // A file of ordinary size is parsed from memory: read from the disk, the parser
    // asks the file's position at almost every token, a system call each time. An
    // empty or unreadable file goes the file's way, for the same error.
    std::string bytes;
    const bool inMemory = ReadWholeFile(path, kPdfParseInMemoryMost, bytes) && !bytes.empty();
    try {
        if (inMemory)
            document.LoadFromBuffer(bytes.data(), static_cast<long>(bytes.size()));
        else
            document.Load(path.c_str());
        return;
    } catch (const PoDoFo::PdfError& e) {
        // An encrypted file or one that is not there is not damaged.
        if (e.GetError() == PoDoFo::ePdfError_InvalidPassword || e.GetError() == PoDoFo::ePdfError_FileNotFound ||
            !RebuildCrossReference(path, inMemory ? &bytes : nullptr, repaired))
            throw;
    }
    document.LoadFromBuffer(repaired.data(), static_cast<long>(repaired.size()));
}

bool QV_PdfDecodeStream(const PoDoFo::PdfObject* pObject, std::vector<char>& out, size_t nLimit)
{
    out.clear();
    if (!pObject || !pObject->HasStream())
        return false;
    LimitedOutput sink(out, nLimit);
    try {
        pObject->GetStream()->GetFilteredCopy(&sink);
    } catch (const PoDoFo::PdfError&) {
        out.clear();
        return false;
    }
    return true;
}

CQV_PDFParser_ColorState* CQV_PDFParser_ColorStateStack::GetCurrent()
{
    if (m_States.empty())
        m_States.push_back(std::make_unique<CQV_PDFParser_ColorState>());
    return m_States.back().get();
}

void CQV_PDFParser_ColorStateStack::Save()
{
    const CQV_PDFParser_ColorState* pCurrent = GetCurrent();
    auto copy = std::make_unique<CQV_PDFParser_ColorState>();
    copy->m_pContext = pCurrent->m_pContext;
    for (auto [from, to] : {std::pair{&pCurrent->m_pFill, &copy->m_pFill}, std::pair{&pCurrent->m_pStroke, &copy->m_pStroke}}) {
        if (*from) {
            *to = std::make_unique<CQV_PDFParser_ColorSpace>((*from)->m_pOwner, (*from)->m_nPaintTarget);
            (*to)->CopyFrom(**from);
        }
    }
    m_States.push_back(std::move(copy));
}

void CQV_PDFParser_ColorStateStack::Restore()
{
    if (!m_States.empty())
        m_States.pop_back();
}

CQV_PDFParser_Context::CQV_PDFParser_Context()
{
    QuietPodofo();
}

CQV_PDFParser_Context::~CQV_PDFParser_Context() = default;

int64_t CQV_PDFParser_Context::CountPages(const std::string& path)
{
    QuietPodofo();
    try {
        PoDoFo::PdfMemDocument document;
        std::string repaired;
        QV_PdfLoadDocument(document, path, repaired);
        return document.GetPageCount();
    } catch (const PoDoFo::PdfError&) {
        return 0;
    } catch (const std::exception&) {
        return 0;
    }
}

bool CQV_PDFParser_Context::ParsePage(const std::string& path, int64_t nPage)
{
    try {
        m_pDocument = std::make_unique<PoDoFo::PdfMemDocument>();
        QV_PdfLoadDocument(*m_pDocument, path, m_RepairedFile);
        if (nPage < 0 || nPage >= m_pDocument->GetPageCount())
            return false;
        PoDoFo::PdfPage* pPage = m_pDocument->GetPage(static_cast<int>(nPage));
        if (!pPage)
            return false;
        const PoDoFo::PdfRect box = pPage->GetMediaBox();
        m_PageBox[0] = box.GetLeft();
        m_PageBox[1] = box.GetBottom() + box.GetHeight();
        m_PageBox[2] = box.GetLeft() + box.GetWidth();
        m_PageBox[3] = box.GetBottom();
        if (m_Callbacks.pfnPageBox)
            m_Callbacks.pfnPageBox(m_pUserData, m_PageBox[0], m_PageBox[1], m_PageBox[2], m_PageBox[3]);
        PushResources(pPage->GetResources());
        // A page shown turned (clockwise, in quarters) is imported as it is shown.
        const int rotation = ((pPage->GetRotation() % 360) + 360) % 360;
        if (rotation != 0 && rotation % 90 == 0 && m_Callbacks.pfnConcatMatrix) {
            static const double kTurns[4][4] = {{1, 0, 0, 1}, {0, -1, 1, 0}, {-1, 0, 0, -1}, {0, 1, -1, 0}};
            const double* t = kTurns[rotation / 90];
            m_Callbacks.pfnConcatMatrix(m_pUserData, t[0], t[1], t[2], t[3], 0, 0);
        }
        // The page's patterns lie in its default space, turned with the page.
        m_StreamBases.clear();
        PushStreamBase();
        // The page's content streams, each decoded within the limit and joined
        // with a space, as one content stream.
        std::vector<char> content, part;
        PoDoFo::PdfObject* pContents = pPage->GetContents();
        std::vector<PoDoFo::PdfObject*> streams;
        if (pContents && pContents->IsArray()) {
            for (PoDoFo::PdfObject& item : pContents->GetArray()) {
                PoDoFo::PdfObject* pItem =
                    item.IsReference() ? m_pDocument->GetObjects().GetObject(item.GetReference()) : &item;
                if (pItem)
                    streams.push_back(pItem);
            }
        } else if (pContents) {
            streams.push_back(pContents);
        }
        for (PoDoFo::PdfObject* pStream : streams) {
            if (!pStream->HasStream())
                continue;
            if (!QV_PdfDecodeStream(pStream, part, kPdfMaxDecodedStream - content.size()))
                return false;
            content.insert(content.end(), part.begin(), part.end());
            content.push_back(' ');
        }
        if (content.empty())
            return true;
        PoDoFo::PdfContentsTokenizer tokenizer(content.data(), static_cast<long>(content.size()));
        return ParseContent(tokenizer, 0.0, 0.0);
    } catch (const PoDoFo::PdfError& e) {
        m_bCannotOpen = e.GetError() == PoDoFo::ePdfError_FileNotFound;
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

bool CQV_PDFParser_Context::PushResources(PoDoFo::PdfObject* pResources)
{
    if (!pResources || !pResources->IsDictionary())
        return false;
    for (const PoDoFo::PdfObject* pOther : m_Resources) {
        if (pOther == pResources)
            return false;
    }
    m_Resources.push_back(pResources);
    return true;
}

void CQV_PDFParser_Context::PopResources()
{
    if (!m_Resources.empty())
        m_Resources.pop_back();
}

PoDoFo::PdfObject* CQV_PDFParser_Context::FindResource(const char* pszCategory, const std::string& name)
{
    for (auto it = m_Resources.rbegin(); it != m_Resources.rend(); ++it) {
        PoDoFo::PdfObject* pCategory = (*it)->GetIndirectKey(pszCategory);
        if (!pCategory || !pCategory->IsDictionary())
            continue;
        if (PoDoFo::PdfObject* pEntry = pCategory->GetIndirectKey(PoDoFo::PdfName(name)))
            return pEntry;
    }
    return nullptr;
}

bool CQV_PDFParser_Context::ParseForm(const char* pData, long nLength, const double* pMatrix)
{
    m_ColorStates.Save();
    if (m_Callbacks.pfnSaveState)
        m_Callbacks.pfnSaveState(m_pUserData);
    if (pMatrix && m_Callbacks.pfnConcatMatrix)
        m_Callbacks.pfnConcatMatrix(m_pUserData, pMatrix[0], pMatrix[1], pMatrix[2], pMatrix[3], pMatrix[4],
                                    pMatrix[5]);
    PushStreamBase();
    PoDoFo::PdfContentsTokenizer tokenizer(pData, nLength);
    bool bOk = false;
    try {
        bOk = ParseContent(tokenizer, 0.0, 0.0);
    } catch (...) {
        PopStreamBase();
        throw;
    }
    PopStreamBase();
    if (m_Callbacks.pfnRestoreState)
        m_Callbacks.pfnRestoreState(m_pUserData);
    m_ColorStates.Restore();
    return bOk;
}

void CQV_PDFParser_Context::PushStreamBase()
{
    std::array<double, 6> m = {1, 0, 0, 1, 0, 0};
    if (m_Callbacks.pfnGetMatrix)
        m_Callbacks.pfnGetMatrix(m_pUserData, m.data());
    m_StreamBases.push_back(m);
}

void CQV_PDFParser_Context::PopStreamBase()
{
    if (!m_StreamBases.empty())
        m_StreamBases.pop_back();
}

void CQV_PDFParser_Context::GetPatternBase(double* m) const
{
    static const std::array<double, 6> kIdentity = {1, 0, 0, 1, 0, 0};
    const std::array<double, 6>& base = m_StreamBases.empty() ? kIdentity : m_StreamBases.back();
    std::copy(base.begin(), base.end(), m);
}

bool CQV_PDFParser_Context::ParseTile(const char* pData, long nLength, const double* pMatrix, const double* pBox,
                                      PoDoFo::PdfObject* pResources, bool bUncoloured)
{
    if (m_nTileDepth >= kMaxTileDepth || m_nTilesParsed >= kMaxTilesPerContext)
        return false;
    ++m_nTilesParsed;
    ++m_nTileDepth;
    const bool bWasUncoloured = m_bUncolouredCell;
    m_bUncolouredCell = bUncoloured;
    // Each cell starts from the state the pattern was chosen in, as readers paint it;
    // sharing one state nested every cell in the clips of the cells before it.
    m_ColorStates.Save();
    const CQV_PDFParser_Callbacks& cb = m_Callbacks;
    if (cb.pfnSaveState)
        cb.pfnSaveState(m_pUserData);
    if (cb.pfnSetMatrix)
        cb.pfnSetMatrix(m_pUserData, pMatrix);
    if (pBox && cb.pfnRect && cb.pfnClip && cb.pfnEndPath) {
        cb.pfnRect(m_pUserData, pBox[0], pBox[1], pBox[2] - pBox[0], pBox[3] - pBox[1]);
        cb.pfnClip(m_pUserData, 1);
        cb.pfnEndPath(m_pUserData);
    }
    const bool bPushed = PushResources(pResources);
    auto end = [&] {
        if (bPushed)
            PopResources();
        if (cb.pfnRestoreState)
            cb.pfnRestoreState(m_pUserData);
        m_ColorStates.Restore();
        m_bUncolouredCell = bWasUncoloured;
        --m_nTileDepth;
    };
    bool bOk = false;
    try {
        PushStreamBase();
        PoDoFo::PdfContentsTokenizer tokenizer(pData, nLength);
        bOk = ParseContent(tokenizer, 0.0, 0.0);
        PopStreamBase();
    } catch (...) {
        PopStreamBase();
        end();
        throw;
    }
    end();
    return bOk;
}

void CQV_PDFParser_Context::DrawXObject(const std::string& name)
{
    PoDoFo::PdfObject* pObject = FindXObject(name);
    if (!pObject || !pObject->IsDictionary())
        return;
    CQV_PDFParser_XObject xobject(this);
    xobject.Draw(pObject, m_pDocument.get(), true);
}

void CQV_PDFParser_Context::DrawForm(PoDoFo::PdfObject* pObject)
{
    // A form that draws itself, directly or through others, is drawn once.
    if (m_Forms.size() >= kMaxFormDepth)
        return;
    for (const PoDoFo::PdfObject* pOpen : m_Forms) {
        if (pOpen == pObject)
            return;
    }
    m_Forms.push_back(pObject);
    try {
        CQV_PDFParser_Form form(this);
        form.Load(pObject, pObject, m_pDocument.get(), true);
    } catch (...) {
        m_Forms.pop_back();
        throw;
    }
    m_Forms.pop_back();
}

void CQV_PDFParser_Context::SetExtGState(const std::string& name)
{
    PoDoFo::PdfObject* pState = FindResource("ExtGState", name);
    if (!pState || !pState->IsDictionary())
        return;
    const CQV_PDFParser_Callbacks& cb = m_Callbacks;
    void* u = m_pUserData;
    auto number = [&](const char* pszKey, double& out) {
        const PoDoFo::PdfObject* p = pState->GetIndirectKey(pszKey);
        if (!p || !(p->IsNumber() || p->IsReal()))
            return false;
        out = p->GetReal();
        return std::isfinite(out);
    };
    double v = 0;
    if (number("LW", v) && cb.pfnLineWidth)
        cb.pfnLineWidth(u, v);
    if (number("LC", v) && cb.pfnLineCap)
        cb.pfnLineCap(u, static_cast<int>(v));
    if (number("LJ", v) && cb.pfnLineJoin)
        cb.pfnLineJoin(u, static_cast<int>(v));
    if (number("ca", v) && cb.pfnFillAlpha)
        cb.pfnFillAlpha(u, std::clamp(v, 0.0, 1.0));
    if (number("CA", v) && cb.pfnStrokeAlpha)
        cb.pfnStrokeAlpha(u, std::clamp(v, 0.0, 1.0));
    const PoDoFo::PdfObject* pDash = pState->GetIndirectKey("D");
    if (pDash && pDash->IsArray() && pDash->GetArray().size() == 2 && pDash->GetArray()[0].IsArray() &&
        cb.pfnDash) {
        std::vector<double> lengths;
        for (const PoDoFo::PdfObject& item : pDash->GetArray()[0].GetArray())
            if (item.IsNumber() || item.IsReal())
                lengths.push_back(item.GetReal());
        const PoDoFo::PdfObject& phase = pDash->GetArray()[1];
        cb.pfnDash(u, lengths.data(), static_cast<int>(lengths.size()),
                   phase.IsNumber() || phase.IsReal() ? phase.GetReal() : 0.0);
    }
}

bool CQV_PDFParser_Context::ParseBuffer(const char* pData, long nLength)
{
    try {
        PoDoFo::PdfContentsTokenizer tokenizer(pData, nLength);
        return ParseContent(tokenizer, 0.0, 0.0);
    } catch (const PoDoFo::PdfError&) {
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

bool CQV_PDFParser_Context::ParseContent(PoDoFo::PdfContentsTokenizer& tokenizer, double dx, double dy)
{
    std::vector<PoDoFo::PdfVariant> operands;
    PoDoFo::EPdfContentsType type;
    const char* pszKeyword = nullptr;
    PoDoFo::PdfVariant variant;
    while (tokenizer.ReadNext(type, pszKeyword, variant)) {
        if (m_bCancel.load(std::memory_order_relaxed) ||
            (m_pOutsideCancel && m_pOutsideCancel->load(std::memory_order_relaxed)))
            return false;
        switch (type) {
        case PoDoFo::ePdfContentsType_Variant:
            if (operands.size() >= kMaxOperands)
                operands.erase(operands.begin(), operands.begin() + kMaxOperands / 2);
            operands.push_back(variant);
            break;
        case PoDoFo::ePdfContentsType_Keyword:
            if (pszKeyword && std::strcmp(pszKeyword, "BT") == 0)
                ++m_nTextRunsSkipped;
            else if (pszKeyword)
                RunOperator(pszKeyword, operands, dx, dy);
            break;
        default: // inline image data
            ++m_nPicturesSkipped;
            break;
        }
    }
    return true;
}

bool CQV_PDFParser_Context::RunOperator(const char* pszKeyword, std::vector<PoDoFo::PdfVariant>& operands, double dx,
                                        double dy)
{
    static const PdfOperator kOperators[] = {
        {"l", 2},  {"m", 2},  {"c", 6},  {"v", 4},  {"y", 4},  {"re", 4}, {"S", 0},  {"s", 0},  {"f", 0},
        {"F", 0},  {"f*", 0}, {"B", 0},  {"B*", 0}, {"b", 0},  {"b*", 0}, {"n", 0},  {"h", 0},  {"w", 1},
        {"RG", 3}, {"rg", 3}, {"G", 1},  {"g", 1},  {"K", 4},  {"k", 4},  {"CS", 1}, {"cs", 1}, {"SC", 0},
        {"sc", 0}, {"SCN", 0}, {"scn", 0}, {"cm", 6}, {"q", 0},  {"Q", 0},  {"W", 0},  {"W*", 0}, {"J", 1},
        {"j", 1},  {"M", 1},  {"Do", 1},  {"sh", 1}, {"d", 2}, {"gs", 1},
    };
    const PdfOperator* pOp = nullptr;
    for (const PdfOperator& op : kOperators) {
        if (std::strcmp(op.pszName, pszKeyword) == 0) {
            pOp = &op;
            break;
        }
    }
    if (!pOp)
        return false;
    // An operator short of operands is skipped; it must not read below the stack.
    if (operands.size() < pOp->nOperands) {
        operands.clear();
        return false;
    }
    const size_t base = operands.size() - pOp->nOperands;
    auto num = [&](size_t i) { return operands[base + i].GetReal(); };
    const std::string op = pszKeyword;
    const CQV_PDFParser_Callbacks& cb = m_Callbacks;
    void* u = m_pUserData;
    static const char* const kColourOperators[] = {"RG", "rg", "G", "g", "K", "k", "CS", "cs", "SC", "sc", "SCN", "scn"};
    if (m_bUncolouredCell && std::find(std::begin(kColourOperators), std::end(kColourOperators), op) != std::end(kColourOperators))
        return true;

    if (op == "l" || op == "m") {
        const double x = num(0), y = num(1);
        if (op == "l" && cb.pfnLineTo)
            cb.pfnLineTo(u, x + dx, y + dy);
        if (op == "m" && cb.pfnMoveTo)
            cb.pfnMoveTo(u, x + dx, y + dy);
        m_CurrentX = x;
        m_CurrentY = y;
    } else if (op == "c" || op == "v" || op == "y") {
        double p[6];
        if (op == "c") {
            for (int i = 0; i < 6; ++i)
                p[i] = num(i);
        } else if (op == "v") {
            p[0] = m_CurrentX;
            p[1] = m_CurrentY;
            for (int i = 0; i < 4; ++i)
                p[2 + i] = num(i);
        } else {
            p[0] = num(0);
            p[1] = num(1);
            p[2] = p[4] = num(2);
            p[3] = p[5] = num(3);
        }
        if (cb.pfnCurveTo)
            cb.pfnCurveTo(u, p[0] + dx, p[1] + dy, p[2] + dx, p[3] + dy, p[4] + dx, p[5] + dy);
        m_CurrentX = p[4];
        m_CurrentY = p[5];
    } else if (op == "re") {
        const double x = num(0), y = num(1), w = num(2), h = num(3);
        if (cb.pfnRect)
            cb.pfnRect(u, x + dx, y + dy, w, h);
        m_CurrentX = x;
        m_CurrentY = y;
    } else if (op == "S" || op == "s") {
        if (op == "s" && cb.pfnClosePath)
            cb.pfnClosePath(u);
        if (cb.pfnStroke)
            cb.pfnStroke(u);
    } else if (op == "f" || op == "F" || op == "f*") {
        if (cb.pfnFill)
            cb.pfnFill(u, op == "f*" ? 1 : 0);
    } else if (op == "B" || op == "B*" || op == "b" || op == "b*") {
        if ((op == "b" || op == "b*") && cb.pfnClosePath)
            cb.pfnClosePath(u);
        if (cb.pfnFillStroke)
            cb.pfnFillStroke(u, op.size() == 2 ? 1 : 0);
    } else if (op == "n") {
        if (cb.pfnEndPath)
            cb.pfnEndPath(u);
    } else if (op == "h") {
        if (cb.pfnClosePath)
            cb.pfnClosePath(u);
    } else if (op == "w") {
        const double w = num(0);
        operands.pop_back();
        if (cb.pfnLineWidth)
            cb.pfnLineWidth(u, w);
    } else if (op == "RG" || op == "rg" || op == "G" || op == "g" || op == "K" || op == "k") {
        double r, g, b;
        if (pOp->nOperands == 4) {
            const double c = num(0), m = num(1), yy = num(2), k = num(3);
            if (k >= 1.0) {
                r = g = b = 0.0;
            } else {
                r = Cmyk(c, k);
                g = Cmyk(m, k);
                b = Cmyk(yy, k);
            }
        } else if (pOp->nOperands == 3) {
            r = num(0);
            g = num(1);
            b = num(2);
        } else {
            r = g = b = num(0);
        }
        const bool bStroke = op[0] >= 'A' && op[0] <= 'Z';
        if (bStroke && cb.pfnStrokeRGB)
            cb.pfnStrokeRGB(u, r, g, b);
        if (!bStroke && cb.pfnFillRGB)
            cb.pfnFillRGB(u, r, g, b);
    } else if (op == "CS" || op == "cs") {
        // The new space replaces the side's space whatever its load gave.
        const bool bStroke = op == "CS";
        auto pSpace = std::make_unique<CQV_PDFParser_ColorSpace>(
            this, bStroke ? CQV_PDFParser_ColorSpace::kTargetStroke : CQV_PDFParser_ColorSpace::kTargetFill);
        if (operands.back().IsName()) {
            const PoDoFo::PdfObject name(operands.back().GetName());
            pSpace->Load(&name, m_pDocument.get());
        }
        operands.pop_back();
        CQV_PDFParser_ColorState* pState = m_ColorStates.GetCurrent();
        (bStroke ? pState->m_pStroke : pState->m_pFill) = std::move(pSpace);
    } else if (op == "SC" || op == "sc" || op == "SCN" || op == "scn") {
        CQV_PDFParser_ColorState* pState = m_ColorStates.GetCurrent();
        CQV_PDFParser_ColorSpace* pSpace = (op[0] == 'S' ? pState->m_pStroke : pState->m_pFill).get();
        if (!pSpace)
            return false;
        return op.size() == 3 ? pSpace->SetColorN(operands, m_pDocument.get()) : pSpace->SetColor(operands);
    } else if (op == "cm") {
        if (cb.pfnConcatMatrix)
            cb.pfnConcatMatrix(u, num(0), num(1), num(2), num(3), num(4), num(5));
    } else if (op == "q") {
        m_ColorStates.Save();
        if (cb.pfnSaveState)
            cb.pfnSaveState(u);
    } else if (op == "Q") {
        m_ColorStates.Restore();
        if (cb.pfnRestoreState)
            cb.pfnRestoreState(u);
    } else if (op == "W" || op == "W*") {
        if (cb.pfnClip)
            cb.pfnClip(u, op == "W*" ? 1 : 0);
    } else if (op == "sh") {
        if (operands.back().IsName()) {
            const std::string name = operands.back().GetName().GetName();
            operands.pop_back();
            CQV_PDFParser_Gradient gradient(this);
            if (gradient.Load(FindShading(name), m_pDocument.get()) && cb.pfnShading)
                cb.pfnShading(u, gradient);
        }
    } else if (op == "Do") {
        if (operands.back().IsName())
            DrawXObject(operands.back().GetName().GetName());
    } else if (op == "J" || op == "j") {
        const int value = static_cast<int>(num(0));
        operands.pop_back();
        if (op == "J" && cb.pfnLineCap)
            cb.pfnLineCap(u, value);
        if (op == "j" && cb.pfnLineJoin)
            cb.pfnLineJoin(u, value);
    } else if (op == "gs") {
        if (operands.back().IsName())
            SetExtGState(operands.back().GetName().GetName());
        operands.pop_back();
    } else if (op == "M") {
        operands.pop_back();
    } else if (op == "d") {
        if (!operands[base].IsArray())
            return false;
        std::vector<double> lengths;
        for (const PoDoFo::PdfObject& item : operands[base].GetArray())
            if (item.IsNumber() || item.IsReal())
                lengths.push_back(item.GetReal());
        const double phase = operands[base + 1].IsNumber() || operands[base + 1].IsReal() ? num(1) : 0.0;
        operands.resize(base);
        if (cb.pfnDash)
            cb.pfnDash(u, lengths.data(), static_cast<int>(lengths.size()), phase);
    }
    return true;
}
