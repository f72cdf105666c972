/*
 * Runs a PostScript program: it finds the PostScript part of a file, reads the header comments,
 * then takes tokens from the scanner one at a time and executes them or pushes them as operands.
 * RunFile prepares the stream and hands it to Run, which resets the counters of the last run,
 * scans the header, sets up the stacks and loops. Structured comments go to RunStructuredComment,
 * which may start an inner loop for a section; other tokens go to RunToken. The loops share
 * m_bRunning as their stop signal, and m_nError with m_bAborted tells why a run ended. Token
 * pointers are owned: whoever receives one releases it or passes it on.
 */
#include "app/files/postscript/CQV_PostscriptVM.h"
#include "app/files/postscript/QV_Dsc.h"

#include "app/files/postscript/CQV_PostscriptVM_Object.h"
#include "app/files/postscript/CQV_PostscriptVM_Object_Dict.h"
#include "app/files/postscript/QV_PostscriptVM_p.h"

#include <algorithm>
#include <cstdio>
#include <vector>

CQV_PostscriptVM::CQV_PostscriptVM() : m_Scanner(this) {}

CQV_PostscriptVM::~CQV_PostscriptVM()
{
    // The scanner, stacks and resources let go of their objects first, so that those freed by
    // plain reference counting are gone before ReleaseCycles looks at what is left.
    m_Scanner.Close();
    m_OperandStack.Clear();
    m_DictStack.Clear();
    m_HalftoneStack.Clear();
    m_Resources.Clear();
    ReleaseCycles();
    m_DictStack.KeepBuiltDicts();
}

void CQV_PostscriptVM::ReleaseCycles()
{
    // Whatever is still alive is held only by other objects of this run (a dictionary
    // that holds itself, an array put into itself). Emptying them all frees them.
    std::vector<CQV_PostscriptVM_Object*> live(m_LiveObjects.objects.begin(), m_LiveObjects.objects.end());
    // One more reference each: emptying one object could otherwise free another that is still to
    // be visited through this list.
    for (auto* p : live)
        p->Retain();
    for (auto* p : live) {
        // Whatever is not a dictionary is taken for an array here, so an object of another kind
        // must not join the registry.
        if (p->m_nType == QV_PSVM_TYPE_DICT)
            static_cast<CQV_PostscriptVM_Object_Dict*>(p)->Clear();
        else
            static_cast<CQV_PostscriptVM_Object_Array*>(p)->Clear();
    }
    // Gives back the extra reference, which frees the objects that were held by one another alone.
    // The loop after this one walks the registry itself, so a freed object must have left it by
    // then.
    for (auto* p : live)
        p->Release();
    // Objects that someone outside still holds must not reach back into this context.
    for (auto* p : m_LiveObjects.objects)
        p->m_pLiveRegistry = nullptr;
    m_LiveObjects.objects.clear();
}

// The result is a string literal that the caller must not free. It is empty for no error, and a
// code without a case gives "unregistered", so it is never null.
const char* CQV_PostscriptVM::ErrorName(int64_t nCode)
{
    switch (nCode) {
    case QV_PSVM_ERROR_NONE: return "";
    case QV_PSVM_ERROR_TYPECHECK: return "typecheck";
    case QV_PSVM_ERROR_STACKUNDERFLOW: return "stackunderflow";
    case QV_PSVM_ERROR_RANGECHECK: return "rangecheck";
    case QV_PSVM_ERROR_UNDEFINED: return "undefined";
    case QV_PSVM_ERROR_QUIT: return "quit";
    case QV_PSVM_ERROR_EXIT: return "exit";
    case QV_PSVM_ERROR_STOP: return "stop";
    case QV_PSVM_ERROR_STACKOVERFLOW: return "stackoverflow";
    case QV_PSVM_ERROR_EXECSTACKOVERFLOW: return "execstackoverflow";
    case QV_PSVM_ERROR_LIMITCHECK: return "limitcheck";
    case QV_PSVM_ERROR_TIMEOUT: return "timeout";
    case QV_PSVM_ERROR_INTERRUPT: return "interrupt";
    case QV_PSVM_ERROR_UNDEFINEDRESULT: return "undefinedresult";
    case QV_PSVM_ERROR_VMERROR: return "VMerror";
    default: return "unregistered";
    }
}

// Outside an abort the latest code replaces the one before it.
void CQV_PostscriptVM::SetError(int64_t nCode)
{
    // A limit that ended the run is what the caller must see, not a later code.
    if (m_bAborted)
        return;
    m_nError = nCode;
}

// The first abort decides the code: a timeout followed by a VMerror stays a timeout. It does
// replace a code that SetError left earlier. Clearing m_bRunning makes the token loops end as
// well.
void CQV_PostscriptVM::Abort(int64_t nCode)
{
    if (!m_bAborted)
        m_nError = nCode;
    m_bAborted = true;
    m_bRunning = false;
}

// When several limits are passed at once, the first one tested names the error. The operation
// count and the clock both report a timeout. A count equal to its limit still passes.
bool CQV_PostscriptVM::CheckBudgetNow()
{
    if (m_bAborted)
        return false;
    if (m_nOperations > m_Limits.nMaxOperations) {
        Abort(QV_PSVM_ERROR_TIMEOUT);
        return false;
    }
    // Any one of three flags cancels the run: the context's own and two optional ones that may be
    // null. Relaxed loads are enough, as no other data is handed over with the flag.
    if (m_bCancel.load(std::memory_order_relaxed) || (m_pCancelFlag && m_pCancelFlag->load(std::memory_order_relaxed)) ||
        (m_pOutsideCancelFlag && m_pOutsideCancelFlag->load(std::memory_order_relaxed))) {
        Abort(QV_PSVM_ERROR_INTERRUPT);
        return false;
    }
    // The steady clock is not moved by changes to the system time, so these cannot shorten or
    // stretch the budget.
    if (std::chrono::steady_clock::now() > m_Deadline) {
        Abort(QV_PSVM_ERROR_TIMEOUT);
        return false;
    }
    if (m_OperandStack.GetCount() > m_Limits.nMaxOperands) {
        Abort(QV_PSVM_ERROR_STACKOVERFLOW);
        return false;
    }
    // Between two looks these grow by at most one entry per operation.
    if (m_DictStack.GetCount() > m_Limits.nMaxDictStack || m_GStateStack.GetDepth() > m_Limits.nMaxGStates) {
        Abort(QV_PSVM_ERROR_STACKOVERFLOW);
        return false;
    }
    return true;
}

// Tests one request for n elements, then the total of the run. A single request out of range is an
// ordinary error, while a total that is too large aborts the run. With nMaxElements 100 and
// nMaxAllocation 250, three requests for 100 each pass the first test, but the third brings the
// total to 300 and aborts. An oversized n is refused before it is added to the total.
bool CQV_PostscriptVM::CheckSize(int64_t n)
{
    if (n < 0)
        return QV_PSVM_Fail(*this, QV_PSVM_ERROR_RANGECHECK);
    if (n > m_Limits.nMaxElements)
        return QV_PSVM_Fail(*this, QV_PSVM_ERROR_LIMITCHECK);
    m_nAllocated += n;
    if (m_nAllocated > m_Limits.nMaxAllocation) {
        Abort(QV_PSVM_ERROR_VMERROR);
        return false;
    }
    return true;
}

// Adds up over the calls of a run, not for each path: with a limit of 1000, a second call with 600
// points aborts.
bool CQV_PostscriptVM::ChargePathPoints(int64_t n)
{
    if (m_bAborted)
        return false;
    m_nPathPoints += n;
    if (m_nPathPoints > m_Limits.nMaxPathPoints) {
        Abort(QV_PSVM_ERROR_LIMITCHECK);
        return false;
    }
    return true;
}

// Only a true answer has raised m_nNesting, so a level is to be given back only after true. With a
// limit of 3, the fourth nested entry aborts and leaves the count at 3.
bool CQV_PostscriptVM::EnterNesting()
{
    if (m_bAborted)
        return false;
    if (m_nNesting >= m_Limits.nMaxNesting) {
        Abort(QV_PSVM_ERROR_EXECSTACKOVERFLOW);
        return false;
    }
    ++m_nNesting;
    return true;
}

int64_t CQV_PostscriptVM::NextRandom()
{
    // The classic portable linear congruential generator, 31-bit results.
    m_nRandState = m_nRandState * 1103515245u + 12345u;
    // One result takes two steps of the generator: 15 bits of the first become the upper part, 16
    // bits of the second the lower, so the largest value is 0x7FFFFFFF. From state 0 the first
    // step gives 0 and the second 54236, so the result is 54236.
    const uint32_t nHigh = (m_nRandState >> 16) & 0x7FFF;
    m_nRandState = m_nRandState * 1103515245u + 12345u;
    const uint32_t nLow = (m_nRandState >> 16) & 0xFFFF;
    return static_cast<int64_t>((nHigh << 16) | nLow);
}

// False means that the file could not be opened, positioned or copied, or that Run failed;
// m_nError is set anew only once Run has started.
bool CQV_PostscriptVM::RunFile(const std::string& path)
{
    std::FILE* pFile = std::fopen(path.c_str(), "rb");
    if (!pFile)
        return false;
    // A DOS EPS, MacBinary or AppleSingle wrapper: only its PostScript is run, copied
    // out first, as what follows it (a preview, a resource fork) is binary.
    std::string head(1024, '\0');
    // Cut to what was read, so that a short file is not examined with padding behind it.
    head.resize(std::fread(head.data(), 1, head.size(), pFile));
    uint64_t nBegin = 0, nLength = 0, nFileLength = 0;
    // If the size cannot be found it stays 0; then no wrapper is looked for and the file is run
    // from its beginning.
    if (std::fseek(pFile, 0, SEEK_END) == 0) {
        const long nEnd = std::ftell(pFile);
        nFileLength = nEnd > 0 ? uint64_t(nEnd) : 0;
    }
    std::FILE* pRun = pFile;
    if (nFileLength && QV_DscFindPostScript(head, nFileLength, nBegin, nLength)) {
        // A temporary file of this kind disappears when it is closed, so no path has to be cleaned
        // up.
        pRun = std::tmpfile();
        bool bCopied = pRun && std::fseek(pFile, long(nBegin), SEEK_SET) == 0;
        std::vector<char> block(65536);
        for (uint64_t nLeft = nLength; bCopied && nLeft > 0;) {
            // The last block may be shorter: 150000 bytes are copied as 65536, 65536 and 18928.
            const size_t nWant = size_t(std::min<uint64_t>(nLeft, block.size()));
            const size_t nGot = std::fread(block.data(), 1, nWant, pFile);
            // A short read counts as failure, so a wrapper that promises more bytes than the file
            // holds is not run in part.
            bCopied = nGot == nWant && std::fwrite(block.data(), 1, nGot, pRun) == nGot;
            nLeft -= nGot;
        }
        // bCopied is false when there is no temporary file, so the seek is never tried on a null
        // stream. The copy must be rewound, as writing left it at its end.
        if (!bCopied || std::fseek(pRun, 0, SEEK_SET) != 0) {
            if (pRun)
                std::fclose(pRun);
            std::fclose(pFile);
            return false;
        }
    } else if (std::fseek(pFile, 0, SEEK_SET) != 0) {
        std::fclose(pFile);
        return false;
    }
    const bool bResult = Run(pRun);
    // Without a wrapper both pointers name the same stream, which must be closed once.
    if (pRun != pFile)
        std::fclose(pRun);
    std::fclose(pFile);
    return bResult;
}

// Takes over the caller's reference to the token: it is released on return unless Take passes it
// to the operand stack. Names and operators with m_nExec 1 are looked up and executed, three marks
// build arrays and dictionaries, comments are dropped, and the rest is pushed. False tells the
// calling loop that the token failed or the run was aborted.
bool CQV_PostscriptVM::RunToken(CQV_PostscriptVM_Object* pToken)
{
    QV_PSVM_Ref token(pToken);
    if (!pToken)
        return false;
    if (!CheckBudget())
        return false;
    const int32_t nType = pToken->m_nType;
    if ((nType == QV_PSVM_TYPE_NAME || nType == QV_PSVM_TYPE_OPERATOR) && pToken->m_nExec == 1) {
        // The token remembers the slot of its last lookup, which spares a search when a procedure
        // body runs again. The slot holds good only while the dictionary generation is unchanged.
        // The slot is kept rather than its value, so a new value written into it is seen at once.
        // A failed lookup stores a null slot and is repeated next time.
        CQV_PostscriptVM_Object* const* ppSlot = pToken->m_ppLookupSlot;
        if (pToken->m_nLookupGeneration != QV_PSVM_DictGeneration() || !ppSlot) {
            ppSlot = m_DictStack.LookupSlot(pToken->Key());
            pToken->m_ppLookupSlot = ppSlot;
            pToken->m_nLookupGeneration = ppSlot ? QV_PSVM_DictGeneration() : 0;
        }
        CQV_PostscriptVM_Object* pFound = ppSlot ? *ppSlot : nullptr;
        // A name without a definition raises no error here: it is pushed as an operand.
        if (!pFound) {
            // An operator that lost its name (a copy) or was never registered under
            // one still runs itself.
            if (nType == QV_PSVM_TYPE_OPERATOR)
                return pToken->Execute(*this);
            m_OperandStack.Push(token.Take());
            return true;
        }
        // The definition may be replaced while it runs; keep it alive.
        QV_PSVM_Ref keep(pFound);
        // The reference holder releases on leaving but does not retain on entry, so the count is
        // raised by hand.
        pFound->Retain();
        return pFound->Execute(*this);
    }
    if (nType == QV_PSVM_TYPE_MARK) {
        if (pToken->m_Text == "]") {
            // Null means that no array could be formed from the operands.
            CQV_PostscriptVM_Object_Array* pArray = m_OperandStack.PopArray();
            if (!pArray)
                return QV_PSVM_Fail(*this, QV_PSVM_ERROR_TYPECHECK);
            m_OperandStack.Push(pArray);
            return true;
        }
        if (pToken->m_Text == "<<") {
            // Counted, not a flag: a dictionary literal may hold another.
            ++m_bInDictLiteral;
            m_OperandStack.Push(token.Take());
            return true;
        }
        if (pToken->m_Text == ">>") {
            // A closing mark without an open literal is ignored.
            if (m_bInDictLiteral <= 0)
                return true;
            --m_bInDictLiteral;
            QV_PSVM_Ref dict(new CQV_PostscriptVM_Object_Dict());
            auto* pDict = static_cast<CQV_PostscriptVM_Object_Dict*>(dict.Get());
            for (;;) {
                // Entries come off the stack backwards, value before key: "<< /a 1 /b 2 >>" stores
                // b first, then a. The opening mark ends the loop; a stack that runs empty before
                // it makes the token fail.
                QV_PSVM_Ref value(m_OperandStack.Pop());
                if (!value)
                    return false;
                if (value->m_nType == QV_PSVM_TYPE_MARK && value->m_Text == "<<") {
                    m_OperandStack.Push(dict.Take());
                    return true;
                }
                QV_PSVM_Ref key(m_OperandStack.Pop());
                if (!key)
                    return false;
                // The dictionary takes over the value's reference, while the key is only lent and
                // released by its holder.
                pDict->PutObject(key.Get(), value.Take());
            }
        }
    }
    if (nType == QV_PSVM_TYPE_COMMENT || nType == QV_PSVM_TYPE_COMMENT_STRUCTURED)
        return true;
    m_OperandStack.Push(token.Take());
    return true;
}

// True means that the token loop may start, with the token that ended the header pushed back
// unless it was "%%EndComments". False means that no header was found or the tokens ran out.
bool CQV_PostscriptVM::ScanHeader()
{
    if (!m_Scanner.FindHeader())
        return false;
    m_Scanner.Skip(m_Scanner.m_nLeft);
    for (;;) {
        QV_PSVM_Ref token(m_Scanner.NextToken(false));
        if (!token) {
            // The scanner stops at "%%EOF"; anything else unreadable ends the header.
            return false;
        }
        if (token->m_nType == QV_PSVM_TYPE_COMMENT_STRUCTURED) {
            auto* pComment = static_cast<CQV_PostscriptVM_Object_CommentStructured*>(token.Get());
            if (pComment->m_Text == "%%EndComments")
                return true;
            // A section that begins before the comments end is run as a section.
            if (pComment->m_nKind != 1) {
                m_Scanner.PushBack(token.Take());
                return true;
            }
            if (pComment->m_Text == "%%Creator:") {
                for (CQV_PostscriptVM_Object* pItem : pComment->m_Items) {
                    const std::string& text = pItem->GetText();
                    // The producer's name may come as a bare word or with its parentheses, so both
                    // forms are compared. The flag makes RunStructuredComment handle the prolog in
                    // its own way.
                    if (text == "eps2write" || text == "ps2write" || text == "(eps2write)" || text == "(ps2write)")
                        m_bEmbeddedPdf = true;
                }
            }
            const bool bBox = pComment->m_Text == "%%BoundingBox:";
            const bool bHiRes = pComment->m_Text == "%%HiResBoundingBox:";
            // The two comments fill separate fields, whole numbers and reals, in the order left,
            // bottom, right, top: "0 0 612 792" gives a right of 612 and a top of 792. A box put
            // off with "(atend)" has one item and is passed over.
            if ((bBox || bHiRes) && pComment->m_Items.size() == 4) {
                int64_t* pInts[] = {&m_pBoundingBox->nLeft, &m_pBoundingBox->nBottom, &m_pBoundingBox->nRight,
                                    &m_pBoundingBox->nTop};
                double* pReals[] = {&m_pBoundingBox->fLeft, &m_pBoundingBox->fBottom, &m_pBoundingBox->fRight,
                                    &m_pBoundingBox->fTop};
                for (size_t i = 0; i < 4; ++i) {
                    CQV_PostscriptVM_Object* pItem = pComment->m_Items[i];
                    // An item that is no number leaves its field as it was.
                    if (!pItem->IsNumber())
                        continue;
                    if (bBox)
                        *pInts[i] = pItem->GetInt();
                    else
                        *pReals[i] = pItem->GetReal();
                }
            }
            continue;
        }
        // The first token of code ends the header, whatever its kind: a file
        // without "%%EndComments" may begin with a number, an array or a procedure.
        if (token->m_nType != QV_PSVM_TYPE_COMMENT) {
            m_Scanner.PushBack(token.Take());
            return true;
        }
    }
}

// Drops what the program built up. The error code and the bounding box stay for the caller to
// read.
void CQV_PostscriptVM::EndRun()
{
    m_DictStack.Clear();
    m_GStateStack.Clear();
    m_HalftoneStack.Clear();
    m_Resources.Clear();
    m_Scanner.Close();
}

namespace {

// Objects made during a run join that run's live registry.
class QV_PSVM_LiveScope {
public:
    // The previous registry is put back on every way out of Run, its early returns included.
    explicit QV_PSVM_LiveScope(QV_PSVM_LIVE_REGISTRY* pRegistry) : m_pPrevious(QV_PSVM_SetLiveRegistry(pRegistry)) {}
    ~QV_PSVM_LiveScope() { QV_PSVM_SetLiveRegistry(m_pPrevious); }

private:
    QV_PSVM_LIVE_REGISTRY* m_pPrevious;
};

} // namespace

// Can be called again on the same context, as counters, flags and error are reset first. The
// registry scope has to stand before anything that creates objects, or these would escape
// ReleaseCycles.
bool CQV_PostscriptVM::Run(std::FILE* pFile)
{
    QV_PSVM_LiveScope liveScope(&m_LiveObjects);
    m_nError = 0;
    m_nPicturesLeftOut = m_nTextsLeftOut = m_nPatternsLeftOut = m_nGradientsLeftOut = 0;
    m_bEmbeddedPdf = false;
    m_PdfObjects.Clear();
    m_pCurrentScanner = &m_Scanner;
    m_bAborted = false;
    // Only the context's own flag is cleared. The two flags set from outside are left alone, so a
    // cancel raised there before the run still ends it.
    m_bCancel.store(false, std::memory_order_relaxed);
    m_nOperations = 0;
    m_nAllocated = 0;
    m_nPathPoints = 0;
    m_nNesting = 0;
    // The time for reading the header counts as well.
    m_Deadline = std::chrono::steady_clock::now() + m_Limits.maxTime;
    if (!m_Scanner.Open(pFile))
        return false;
    m_pBoundingBox = std::make_unique<QV_PS_BOUNDINGBOX>();
    // The scanner clears m_bRunning at "%%EOF"; the header must not see a stale flag.
    m_bRunning = true;
    if (!ScanHeader()) {
        // A run that fails in its header leaves no bounding box behind, not even a half-filled
        // one.
        m_pBoundingBox.reset();
        m_Scanner.Close();
        return false;
    }
    m_DictStack.Init();
    m_GStateStack.Current().RenewColorArray();
    m_DictStack.PushAiDict();
    m_HalftoneStack.Init();
    m_Resources.Init();
    m_bInDictLiteral = 0;
    m_bRunning = true;
    m_bStopRequested = m_bExitRequested = false;
    while (m_bRunning) {
        CQV_PostscriptVM_Object* pToken = m_Scanner.NextToken(false);
        // Running out of tokens counts as failure even if something was painted. The importer's
        // ImportFile still keeps those shapes, as it gives up only on an empty group or a limit.
        if (!pToken) {
            SetError(QV_PSVM_ERROR_STACKUNDERFLOW);
            EndRun();
            return false;
        }
        bool bResult;
        if (pToken->m_nType == QV_PSVM_TYPE_COMMENT_STRUCTURED)
            bResult = RunStructuredComment(pToken);
        else
            bResult = RunToken(pToken);
        if (!bResult || m_bAborted)
            break;
    }
    EndRun();
    // Judged by the error code and not by how the loop ended: a false result from a token with no
    // code set still counts as success.
    return m_nError == 0;
}

// Takes over the comment's reference. An opening kind runs or skips tokens up to the kind that
// closes it, so a section opened by 5 ends at 6. The second argument of RunSection says whether an
// error inside may be passed over; for 9 and 19 it may not.
bool CQV_PostscriptVM::RunStructuredComment(CQV_PostscriptVM_Object* pComment)
{
    QV_PSVM_Ref comment(pComment);
    auto* pStructured = static_cast<CQV_PostscriptVM_Object_CommentStructured*>(pComment);
    switch (pStructured->m_nKind) {
    case 3:
        if (m_bEmbeddedPdf) {
            // The prolog is a PDF reader in PostScript; the pages' objects are read
            // by operators of our own instead. The objects the pages share (forms,
            // patterns, fonts) come in the prolog too, each a resource of its own.
            auto* pPdf = new CQV_PostscriptVM_Object_DictPdf();
            pPdf->Populate();
            m_DictStack.Push(pPdf);
            return RunEmbeddedPdfProlog();
        }
        return RunSection(4, true);
    case 5: return RunSection(6, true);
    case 7: return RunSection(8, true);
    case 9: return RunSection(10, false);
    case 11: return RunSection(12, true);
    case 14: return RunSection(15, true);
    case 19: return RunSection(20, false);
    // These three sections are read but not executed.
    case 23: return SkipSection(24);
    case 25: return SkipSection(26);
    case 27: return SkipSection(28);
    case 13:
    case 17:
        // Ends every enclosing loop. An enclosing RunSection then returns false, but Run still
        // reports success as long as no error code was set.
        m_bRunning = false;
        return true;
    case 16: {
        CQV_PostscriptVM_Object* pKind = pStructured->GetItem(0);
        CQV_PostscriptVM_Object* pName = pStructured->GetItem(1);
        // A procset gets a dictionary of its own, named after the second item and pushed on top,
        // so that the definitions that follow go into it.
        if (pKind && pName && pKind->GetText() == "procset")
            m_DictStack.Push(new CQV_PostscriptVM_Object_Dict(QV_PSVM_KeyText(pName)));
        return true;
    }
    default: return true;
    }
}

bool CQV_PostscriptVM::RunEmbeddedPdfProlog()
{
    // Both tests hold only at the start of a line. Resources without "(PDF " in that line are
    // skipped as raw lines and never tokenized.
    auto accept = [](const std::string& line) {
        return line.rfind("%%EndProlog", 0) == 0 ||
               (line.rfind("%%BeginResource:", 0) == 0 && line.find("(PDF ") != std::string::npos);
    };
    // Lowers the flag on each way out of the function, failures included.
    struct PrologFlag {
        bool& flag;
        explicit PrologFlag(bool& f) : flag(f) { flag = true; }
        ~PrologFlag() { flag = false; }
    } inProlog(m_PdfObjects.m_bInProlog);
    for (std::string line; m_bRunning;) {
        if (!m_Scanner.SkipLinesThroughMatch(accept, &line))
            return false;
        if (line.rfind("%%EndProlog", 0) == 0)
            return true;
        // One object: read up to its "%%EndResource"; one that fails is passed over.
        for (;;) {
            QV_PSVM_Ref token(m_Scanner.NextToken(false));
            if (!token)
                return false;
            if (token->m_nType == QV_PSVM_TYPE_COMMENT_STRUCTURED &&
                static_cast<CQV_PostscriptVM_Object_CommentStructured*>(token.Get())->m_nKind == 6)
                break;
            // Structured comments inside an object are passed over without reaching RunToken.
            if (token->m_nType == QV_PSVM_TYPE_COMMENT_STRUCTURED || RunToken(token.Take()))
                continue;
            // An ordinary error costs this one object, as the rest is skipped to its closing
            // comment. An abort ends the whole prolog.
            if (m_bAborted || !SkipSection(6))
                return false;
            break;
        }
        // Operands left by one object, above all by one that failed halfway, must not be taken up
        // by the next.
        m_OperandStack.ClearToMark();
    }
    return false;
}

// Returns true at the closing comment, or after an error that was skipped. It returns false when
// tokens run out, when the run was stopped, or on an error that may not be skipped. Sections
// inside this one recurse through RunStructuredComment, so their closing comments are consumed
// there.
bool CQV_PostscriptVM::RunSection(int32_t nCloseKind, bool bSkipErrors)
{
    while (m_bRunning) {
        QV_PSVM_Ref token(m_Scanner.NextToken(false));
        if (!token)
            return false;
        if (token->m_nType == QV_PSVM_TYPE_COMMENT_STRUCTURED) {
            if (static_cast<CQV_PostscriptVM_Object_CommentStructured*>(token.Get())->m_nKind == nCloseKind)
                return true;
            if (!RunStructuredComment(token.Take()))
                return false;
            continue;
        }
        if (RunToken(token.Take()))
            continue;
        // A limit or a cancel is never passed over, whatever the section allows.
        if (!bSkipErrors || m_bAborted)
            return false;
        // A failing prolog or setup does not end the import: skip to the end of
        // the setup and carry on.
        for (;;) {
            QV_PSVM_Ref skipped(m_Scanner.NextToken(false));
            if (!skipped)
                return false;
            if (skipped->m_nType != QV_PSVM_TYPE_COMMENT_STRUCTURED)
                continue;
            const int32_t nKind = static_cast<CQV_PostscriptVM_Object_CommentStructured*>(skipped.Get())->m_nKind;
            // The skip looks for these kinds and not for nCloseKind, so an error in a section
            // closed by 4 also passes over what lies between it and the next 8, 12 or 17.
            if (nKind == 8 || nKind == 12 || nKind == 17)
                return true;
        }
    }
    return false;
}

// Tokens are still scanned, but none is executed. The first comment of the closing kind ends the
// skip, as nested sections are not counted. False means that the tokens ran out or the run was
// stopped.
bool CQV_PostscriptVM::SkipSection(int32_t nCloseKind)
{
    while (m_bRunning) {
        QV_PSVM_Ref token(m_Scanner.NextToken(false));
        if (!token)
            return false;
        if (token->m_nType == QV_PSVM_TYPE_COMMENT_STRUCTURED &&
            static_cast<CQV_PostscriptVM_Object_CommentStructured*>(token.Get())->m_nKind == nCloseKind)
            return true;
    }
    return false;
}
