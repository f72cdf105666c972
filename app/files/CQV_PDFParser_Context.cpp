/*
 * Interprets PDF page content read through PoDoFo and reports paths, colours, state changes,
 * images and shadings through the callbacks in m_Callbacks. ParsePage opens the document, joins
 * the page's streams and feeds them to ParseContent, which collects operands and hands operators
 * to RunOperator. Forms come back in through ParseForm and pattern cells through ParseTile,
 * sharing the resource stack, the colour states and the nesting counters. Callbacks have to be set
 * before parsing; those left null are skipped.
 */
#include "app/files/CQV_PDFParser_Context.h"

#include <cstring>
#include <exception>

#include <podofo.h>

#include "app/files/CQV_PDFParser_ColorSpace.h"
#include "app/files/CQV_PDFParser_Form.h"
#include "app/files/CQV_PDFParser_Gradient.h"
#include "app/files/CQV_PDFParser_Pattern.h"
#include "app/files/CQV_PDFParser_ImageXObject.h"
#include "toolkit/graphics/CQV_Image.h"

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

// The count is the least an operator needs on the stack; more may lie beneath.
struct PdfOperator {
    const char* pszName;
    size_t nOperands;
};

// These PoDoFo switches are static and so act on the whole process, not on one context.
void QuietPodofo()
{
    PoDoFo::PdfError::EnableDebug(false);
    PoDoFo::PdfError::EnableLogging(false);
}

// Cyan 0.5 with black 0.2 gives 1 - (0.5 * 0.8 + 0.2) = 0.4. Nothing is clamped here, and the
// caller handles black of 1 or more itself.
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
        // The subtraction relies on m_Out never being larger than the limit, which holds because
        // QV_PdfDecodeStream empties the vector first. With a limit of 1024 and 1000 bytes held,
        // 24 more are taken and 25 raise the error.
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

} // namespace

// All or nothing: on failure the output is empty, not cut off at the limit. A stream that decodes
// to no bytes succeeds with an empty output.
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

// Creates the first state on demand, so the result is never null. It stays valid while further
// states are pushed, because the vector holds pointers, but not after Restore pops it.
CQV_PDFParser_ColorState* CQV_PDFParser_ColorStateStack::GetCurrent()
{
    if (m_States.empty())
        m_States.push_back(std::make_unique<CQV_PDFParser_ColorState>());
    return m_States.back().get();
}

// Puts a deep copy on top, and later changes go to the copy. A space chosen between "q" and "Q" is
// thereby forgotten at "Q". The first Save on an empty stack leaves two states, since GetCurrent
// makes the one to return to.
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
    // A "Q" without its "q" can empty the stack but does not fail; the next GetCurrent then starts
    // again with a new state.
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
        document.Load(path.c_str());
        return document.GetPageCount();
    } catch (const PoDoFo::PdfError&) {
        // A file that cannot be opened counts as having no pages, so callers cannot tell the two
        // apart.
        return 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// The page number counts from zero. True means the content was read to its end, not that each
// operator succeeded. A page without content is also a success.
bool CQV_PDFParser_Context::ParsePage(const std::string& path, int64_t nPage)
{
    try {
        // The document is a member because the resource stack and the form list hold bare pointers
        // into it while parsing goes on.
        m_pDocument = std::make_unique<PoDoFo::PdfMemDocument>();
        m_pDocument->Load(path.c_str());
        if (nPage < 0 || nPage >= m_pDocument->GetPageCount())
            return false;
        PoDoFo::PdfPage* pPage = m_pDocument->GetPage(static_cast<int>(nPage));
        if (!pPage)
            return false;
        const PoDoFo::PdfRect box = pPage->GetMediaBox();
        // Stored as left, top, right, bottom. A box at 0, 0 that is 612 wide and 792 high becomes
        // 0, 792, 612, 0.
        m_PageBox[0] = box.GetLeft();
        m_PageBox[1] = box.GetBottom() + box.GetHeight();
        m_PageBox[2] = box.GetLeft() + box.GetWidth();
        m_PageBox[3] = box.GetBottom();
        // The box is reported before any content, so a receiver can set up its coordinates first.
        if (m_Callbacks.pfnPageBox)
            m_Callbacks.pfnPageBox(m_pUserData, m_PageBox[0], m_PageBox[1], m_PageBox[2], m_PageBox[3]);
        // The page's resources go in first and so are searched last, after those of any form
        // inside it.
        PushResources(pPage->GetResources());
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
            // A stream that fails to decode rejects the page. No operator has run by then, because
            // parsing starts after the streams are joined.
            if (!QV_PdfDecodeStream(pStream, part, kPdfMaxDecodedStream - content.size()))
                return false;
            content.insert(content.end(), part.begin(), part.end());
            // Without the space, a stream ending in "m" followed by one starting with "10" would
            // read as the single word "m10".
            content.push_back(' ');
        }
        if (content.empty())
            return true;
        PoDoFo::PdfContentsTokenizer tokenizer(content.data(), static_cast<long>(content.size()));
        return ParseContent(tokenizer, 0.0, 0.0);
    } catch (const PoDoFo::PdfError&) {
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

// Returns whether the dictionary was pushed, and a caller should call PopResources only after
// true. One already on the stack is refused; popping after that would remove someone else's entry.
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
    // Innermost first. If a form's resources lack the category or the name, the search goes on
    // outwards to the page's.
    for (auto it = m_Resources.rbegin(); it != m_Resources.rend(); ++it) {
        PoDoFo::PdfObject* pCategory = (*it)->GetIndirectKey(pszCategory);
        if (!pCategory || !pCategory->IsDictionary())
            continue;
        // The key is followed through a reference to the object itself, so the same form yields
        // the same pointer each time, which the recursion test in DrawXObject depends on.
        if (PoDoFo::PdfObject* pEntry = pCategory->GetIndirectKey(PoDoFo::PdfName(name)))
            return pEntry;
    }
    return nullptr;
}

// Runs a form's content between a save and a restore. The matrix is applied after the save so that
// the restore takes it back, and colour spaces chosen inside do not leak out. A null matrix means
// none is applied.
bool CQV_PDFParser_Context::ParseForm(const char* pData, long nLength, const double* pMatrix)
{
    m_ColorStates.Save();
    if (m_Callbacks.pfnSaveState)
        m_Callbacks.pfnSaveState(m_pUserData);
    if (pMatrix && m_Callbacks.pfnConcatMatrix)
        m_Callbacks.pfnConcatMatrix(m_pUserData, pMatrix[0], pMatrix[1], pMatrix[2], pMatrix[3], pMatrix[4],
                                    pMatrix[5]);
    PoDoFo::PdfContentsTokenizer tokenizer(pData, nLength);
    const bool bOk = ParseContent(tokenizer, 0.0, 0.0);
    if (m_Callbacks.pfnRestoreState)
        m_Callbacks.pfnRestoreState(m_pUserData);
    m_ColorStates.Restore();
    return bOk;
}

// Replays one pattern cell, with dx and dy added to its path coordinates. Unlike ParseForm it
// saves no state, so colours and matrices set in the cell carry on unless its caller restores
// them.
bool CQV_PDFParser_Context::ParseTile(const char* pData, long nLength, double dx, double dy)
{
    // Depths 0, 1 and 2 may start a cell, which allows three levels. The total is not lowered when
    // a cell ends: 50 cells that each fill with 50 more would need 2550 and are cut off at 2500.
    if (m_nTileDepth >= kMaxTileDepth || m_nTilesParsed >= kMaxTilesPerContext)
        return false;
    ++m_nTilesParsed;
    ++m_nTileDepth;
    PoDoFo::PdfContentsTokenizer tokenizer(pData, nLength);
    bool bOk = false;
    try {
        bOk = ParseContent(tokenizer, dx, dy);
    } catch (...) {
        // The depth has to come back down on an exception too. ParsePage and ParseBuffer catch
        // errors and the context lives on, and a count left high would block later cells.
        --m_nTileDepth;
        throw;
    }
    --m_nTileDepth;
    return bOk;
}

void CQV_PDFParser_Context::DrawXObject(const std::string& name)
{
    PoDoFo::PdfObject* pObject = FindResource("XObject", name);
    if (!pObject || !pObject->IsDictionary())
        return;
    PoDoFo::PdfObject* pSubtype = pObject->GetIndirectKey("Subtype");
    if (!pSubtype || !pSubtype->IsName())
        return;
    const std::string subtype = pSubtype->GetName().GetName();
    if (subtype == "Form") {
        // A form that draws itself, directly or through others, is drawn once.
        if (m_Forms.size() >= kMaxFormDepth)
            return;
        for (const PoDoFo::PdfObject* pOpen : m_Forms) {
            if (pOpen == pObject)
                return;
        }
        // The list holds the forms being drawn at this moment, not those already finished, so a
        // page can draw one form many times in a row. Both ways out must therefore remove it
        // again.
        m_Forms.push_back(pObject);
        try {
            CQV_PDFParser_Form form(this);
            form.Load(pObject, m_pDocument.get(), true);
        } catch (...) {
            m_Forms.pop_back();
            throw;
        }
        m_Forms.pop_back();
    } else if (subtype == "Image") {
        CQV_PDFParser_ImageXObject image;
        // An image that does not load is left out and parsing goes on.
        if (image.Load(pObject) && image.m_pImage && m_Callbacks.pfnImage)
            m_Callbacks.pfnImage(m_pUserData, *image.m_pImage);
    }
}

// Runs content that is already decoded, with the resources now on the stack. It turns errors into
// false, whereas ParseForm and ParseTile let them pass to the outermost call.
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
    // The operand stack belongs to this call, so a form or a cell starts with none of its caller's
    // operands.
    std::vector<PoDoFo::PdfVariant> operands;
    PoDoFo::EPdfContentsType type;
    const char* pszKeyword = nullptr;
    PoDoFo::PdfVariant variant;
    while (tokenizer.ReadNext(type, pszKeyword, variant)) {
        // Checked at each token, so a cancel also ends nested content quickly. Relaxed order is
        // enough because the flag announces no other data.
        if (m_bCancel.load(std::memory_order_relaxed))
            return false;
        switch (type) {
        case PoDoFo::ePdfContentsType_Variant:
            // At 4096 operands the oldest 2048 go. Operators read from the top, so the recent
            // values they need are still there.
            if (operands.size() >= kMaxOperands)
                operands.erase(operands.begin(), operands.begin() + kMaxOperands / 2);
            operands.push_back(variant);
            break;
        case PoDoFo::ePdfContentsType_Keyword:
            // The result is ignored on purpose of the loop: an unknown or short operator is passed
            // over and the rest of the page is still drawn.
            if (pszKeyword)
                RunOperator(pszKeyword, operands, dx, dy);
            break;
        default: // inline image data
            break;
        }
    }
    return true;
}

// Matches the keyword, checks the operand count and then calls the matching callback. False means
// the operator is unknown, lacks operands, or sets a colour that could not be set.
bool CQV_PDFParser_Context::RunOperator(const char* pszKeyword, std::vector<PoDoFo::PdfVariant>& operands, double dx,
                                        double dy)
{
    // SC, sc, SCN and scn have 0 here because their count depends on the chosen colour space,
    // which checks it for itself.
    static const PdfOperator kOperators[] = {
        {"l", 2},  {"m", 2},  {"c", 6},  {"v", 4},  {"y", 4},  {"re", 4}, {"S", 0},  {"s", 0},  {"f", 0},
        {"F", 0},  {"f*", 0}, {"B", 0},  {"B*", 0}, {"b", 0},  {"b*", 0}, {"n", 0},  {"h", 0},  {"w", 1},
        {"RG", 3}, {"rg", 3}, {"G", 1},  {"g", 1},  {"K", 4},  {"k", 4},  {"CS", 1}, {"cs", 1}, {"SC", 0},
        {"sc", 0}, {"SCN", 0}, {"scn", 0}, {"cm", 6}, {"q", 0},  {"Q", 0},  {"W", 0},  {"W*", 0}, {"J", 1},
        {"j", 1},  {"M", 1},  {"Do", 1},  {"sh", 1},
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
    // Operands are taken from the top, so leftovers beneath do no harm: with 9, 10, 20 on the
    // stack "m" gets base 1 and reads 10 and 20.
    const size_t base = operands.size() - pOp->nOperands;
    auto num = [&](size_t i) { return operands[base + i].GetReal(); };
    const std::string op = pszKeyword;
    const CQV_PDFParser_Callbacks& cb = m_Callbacks;
    void* u = m_pUserData;

    if (op == "l" || op == "m") {
        const double x = num(0), y = num(1);
        if (op == "l" && cb.pfnLineTo)
            cb.pfnLineTo(u, x + dx, y + dy);
        if (op == "m" && cb.pfnMoveTo)
            cb.pfnMoveTo(u, x + dx, y + dy);
        // The current point is kept without dx and dy, as "v" adds them when it reports. With dx
        // 100, "10 20 m" reports x 110 and stores 10; storing 110 would make a following "v" start
        // its control point at 210.
        m_CurrentX = x;
        m_CurrentY = y;
    } else if (op == "c" || op == "v" || op == "y") {
        double p[6];
        if (op == "c") {
            for (int i = 0; i < 6; ++i)
                p[i] = num(i);
        } else if (op == "v") {
            // "v" gives no first control point; the current point serves as it.
            p[0] = m_CurrentX;
            p[1] = m_CurrentY;
            for (int i = 0; i < 4; ++i)
                p[2 + i] = num(i);
        } else {
            p[0] = num(0);
            p[1] = num(1);
            // "y" gives no second control point; the end point doubles as it, so "1 2 3 4 y"
            // becomes 1 2 3 4 3 4.
            p[2] = p[4] = num(2);
            p[3] = p[5] = num(3);
        }
        if (cb.pfnCurveTo)
            cb.pfnCurveTo(u, p[0] + dx, p[1] + dy, p[2] + dx, p[3] + dy, p[4] + dx, p[5] + dy);
        m_CurrentX = p[4];
        m_CurrentY = p[5];
    } else if (op == "re") {
        const double x = num(0), y = num(1), w = num(2), h = num(3);
        // The offset moves the corner only; width and height are lengths and stay as they are.
        if (cb.pfnRect)
            cb.pfnRect(u, x + dx, y + dy, w, h);
        m_CurrentX = x;
        m_CurrentY = y;
    } else if (op == "S" || op == "s") {
        // The lower-case "s" closes the path before stroking, as "b" and "b*" do below before
        // filling.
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
        // Among these four only "B*" and "b*" have two characters, so the length picks the
        // even-odd rule.
        if (cb.pfnFillStroke)
            cb.pfnFillStroke(u, op.size() == 2 ? 1 : 0);
    } else if (op == "n") {
        if (cb.pfnEndPath)
            cb.pfnEndPath(u);
    } else if (op == "h") {
        if (cb.pfnClosePath)
            cb.pfnClosePath(u);
    } else if (op == "w") {
        // Read before the pop, because num looks into the operand stack.
        const double w = num(0);
        operands.pop_back();
        if (cb.pfnLineWidth)
            cb.pfnLineWidth(u, w);
    } else if (op == "RG" || op == "rg" || op == "G" || op == "g" || op == "K" || op == "k") {
        double r, g, b;
        if (pOp->nOperands == 4) {
            const double c = num(0), m = num(1), yy = num(2), k = num(3);
            // Without this test black above 1 would turn the sum round: cyan 0.5 with black 2
            // would give -0.5.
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
        // Upper-case colour operators act on the stroke, lower-case ones on the fill.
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
            // Load takes an object, so the name is wrapped in one; it then resolves as a device
            // space or as an entry of the current resources.
            const PoDoFo::PdfObject name(operands.back().GetName());
            pSpace->Load(&name, m_pDocument.get());
        }
        operands.pop_back();
        CQV_PDFParser_ColorState* pState = m_ColorStates.GetCurrent();
        (bStroke ? pState->m_pStroke : pState->m_pFill) = std::move(pSpace);
    } else if (op == "SC" || op == "sc" || op == "SCN" || op == "scn") {
        CQV_PDFParser_ColorState* pState = m_ColorStates.GetCurrent();
        CQV_PDFParser_ColorSpace* pSpace = (op[0] == 'S' ? pState->m_pStroke : pState->m_pFill).get();
        // No space has been chosen for this side yet, so the operands have no meaning and the
        // colour stays as it is.
        if (!pSpace)
            return false;
        return pSpace->SetColorFromOperands(operands);
    } else if (op == "cm") {
        if (cb.pfnConcatMatrix)
            cb.pfnConcatMatrix(u, num(0), num(1), num(2), num(3), num(4), num(5));
    } else if (op == "q") {
        // The colour states and the receiver's state are saved together here and restored together
        // at "Q", which keeps both stacks at the same depth.
        m_ColorStates.Save();
        if (cb.pfnSaveState)
            cb.pfnSaveState(u);
    } else if (op == "Q") {
        m_ColorStates.Restore();
        if (cb.pfnRestoreState)
            cb.pfnRestoreState(u);
    } else if (op == "W" || op == "W*") {
        if (cb.pfnClip)
            cb.pfnClip(u);
    } else if (op == "sh") {
        if (operands.back().IsName()) {
            // The name is copied out before the pop destroys the operand that holds it.
            const std::string name = operands.back().GetName().GetName();
            operands.pop_back();
            CQV_PDFParser_Gradient gradient;
            if (gradient.Load(FindResource("Shading", name)) && cb.pfnShading)
                cb.pfnShading(u, gradient);
        }
    } else if (op == "Do") {
        if (operands.back().IsName())
            DrawXObject(operands.back().GetName().GetName());
    } else if (op == "J" || op == "j" || op == "M") {
        // Line cap, join and miter limit are taken off the stack without being reported.
        operands.pop_back();
    }
    return true;
}
