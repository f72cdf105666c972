// The PostScript interpreter context: one per imported file. It holds the stacks,
// the scanner and the run loop that executes the tokens of the file, honouring the
// document-structuring comments of EPS and Illustrator files.
//
// Files run untrusted, so every run has an operation and time budget, a limit on
// procedure nesting and caps on its stacks; RequestCancel() stops a run from another
// thread. These failures end the run: no "stopped", loop or section absorbs them.
#pragma once

#include "app/files/postscript/CQV_PostscriptVM_GStateStack.h"
#include "app/files/postscript/CQV_PostscriptVM_PdfObjects.h"
#include "app/files/postscript/CQV_PostscriptVM_Resources.h"
#include "app/files/postscript/CQV_PostscriptVM_Scanner.h"
#include "app/files/postscript/CQV_PostscriptVM_Stack.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

class CQV_PostscriptVM_Path;

// Error codes of m_nError.
enum : int64_t {
    QV_PSVM_ERROR_NONE = 0,
    QV_PSVM_ERROR_TYPECHECK = 2,
    QV_PSVM_ERROR_STACKUNDERFLOW = 3,
    QV_PSVM_ERROR_RANGECHECK = 6,
    QV_PSVM_ERROR_UNDEFINED = 7,
    QV_PSVM_ERROR_QUIT = 8,
    QV_PSVM_ERROR_EXIT = 9,
    QV_PSVM_ERROR_STOP = 10,
    // The limits of an untrusted run; each one ends the run.
    QV_PSVM_ERROR_STACKOVERFLOW = 11,
    QV_PSVM_ERROR_EXECSTACKOVERFLOW = 12,
    QV_PSVM_ERROR_LIMITCHECK = 13,
    QV_PSVM_ERROR_TIMEOUT = 14,
    QV_PSVM_ERROR_INTERRUPT = 15,
    QV_PSVM_ERROR_UNDEFINEDRESULT = 16,
    QV_PSVM_ERROR_VMERROR = 17,
};

// EPS bounding box from the header comments.
struct QV_PS_BOUNDINGBOX {
    int64_t nLeft = 0, nBottom = 0, nRight = 0, nTop = 0;
    double fLeft = 0, fBottom = 0, fRight = 0, fTop = 0;
};

// Limits of one run. The defaults let real files through with a wide margin.
struct QV_PSVM_LIMITS {
    int64_t nMaxOperations = 200'000'000;           // tokens executed
    std::chrono::milliseconds maxTime{60'000};      // wall-clock time of a run
    int32_t nMaxNesting = 800;                      // procedures running inside each other
    int64_t nMaxOperands = 100'000;                 // operand stack depth
    int64_t nMaxDictStack = 1'000;                  // dictionary stack depth
    int64_t nMaxGStates = 1'000;                    // graphics states saved by gsave and save
    int64_t nMaxElements = 65'535;                  // size of one array or string an operator makes
    int64_t nMaxAllocation = 16'000'000;            // elements all operators of a run may make
    int64_t nMaxPathPoints = 20'000'000;            // path points a run may add or copy
};

class CQV_PostscriptVM {
public:
    CQV_PostscriptVM();
    ~CQV_PostscriptVM();
    CQV_PostscriptVM(const CQV_PostscriptVM&) = delete;
    CQV_PostscriptVM& operator=(const CQV_PostscriptVM&) = delete;

    bool RunFile(const std::string& path);
    bool Run(std::FILE* pFile);
    void SetError(int64_t nCode);
    bool RunToken(CQV_PostscriptVM_Object* pToken);

    // The PostScript name of an error code ("typecheck", "stackunderflow" ...).
    static const char* ErrorName(int64_t nCode);

    // Budget and cancel. RequestCancel may be called from any thread.
    void SetLimits(const QV_PSVM_LIMITS& limits) { m_Limits = limits; }
    const QV_PSVM_LIMITS& GetLimits() const { return m_Limits; }
    void RequestCancel() { m_bCancel.store(true, std::memory_order_relaxed); }
    // A cancel flag owned by the caller, looked at with the context's own; it is not
    // reset when a run starts, so a cancel that comes before the run is kept.
    void SetCancelFlag(const std::atomic<bool>* pFlag) { m_pCancelFlag = pFlag; }
    // A second flag looked at beside the first (the progress window's Cancel).
    void SetOutsideCancelFlag(const std::atomic<bool>* pFlag) { m_pOutsideCancelFlag = pFlag; }
    // True once a limit or a cancel has ended the run: nothing may absorb that.
    bool IsAborted() const { return m_bAborted; }
    // Ends the run with the code of a limit.
    void Abort(int64_t nCode);
    // Checks and charges a size that an operator is about to allocate: false with
    // rangecheck for a negative size, limitcheck for one larger than an array may be,
    // and VMerror (ending the run) once the run's allocation budget is spent.
    bool CheckSize(int64_t n);
    // Charges path points that are about to be added or copied; past the run's
    // budget the run ends with limitcheck.
    bool ChargePathPoints(int64_t n);
    // Procedure nesting; Enter fails (and aborts the run) past the limit.
    bool EnterNesting();
    void LeaveNesting() { --m_nNesting; }
    int64_t GetOperationCount() const { return m_nOperations; }
    // Arrays, strings and dictionaries made by this interpreter and still alive.
    int64_t GetLiveObjectCount() const { return static_cast<int64_t>(m_LiveObjects.objects.size()); }
    // Counts one operation against the budget and, every 1,024 operations, looks
    // at the clock, the cancel flag and the stack caps; false once the run must
    // end. Loops call it every turn so that an empty body cannot spin for ever.
    bool CheckBudget()
    {
        // One operator can multiply the operand stack ("count copy"): its cap is
        // looked at every time.
        if (!m_bAborted && ++m_nOperations <= m_Limits.nMaxOperations && (m_nOperations & (kCheckInterval - 1)) != 0 &&
            m_OperandStack.Size() <= m_Limits.nMaxOperands)
            return true;
        return CheckBudgetNow();
    }

    // The run's random generator (rand, rrand, srand): per context, so imports on
    // different threads do not disturb each other.
    int64_t NextRandom();
    void SeedRandom(uint32_t nSeed) { m_nRandState = nSeed; }

    void* m_pUserData = nullptr;
    void (*m_pfnSetColor)(void* pUserData, double r, double g, double b) = nullptr;
    void (*m_pfnStrokePath)(CQV_PostscriptVM_Path* pPath, void* pUserData) = nullptr;
    void (*m_pfnFillPath)(CQV_PostscriptVM_Path* pPath, void* pUserData) = nullptr;
    // The rule of the fill being handed to m_pfnFillPath (eofill, or fill).
    bool m_bEvenOddFill = false;
    int64_t m_nCacheLimit = 13003;
    int32_t m_bInDictLiteral = 0; // open "<<" marks
    CQV_PostscriptVM_Stack m_OperandStack;
    CQV_PostscriptVM_DictStack m_DictStack;
    CQV_PostscriptVM_GStateStack m_GStateStack;
    CQV_PostscriptVM_HalftoneStack m_HalftoneStack;
    CQV_PostscriptVM_Resources m_Resources;
    CQV_PostscriptVM_Scanner m_Scanner;
    // The scanner whose tokens run now: the program's, or that of a file being
    // executed; "currentfile" reads from it.
    CQV_PostscriptVM_Scanner* m_pCurrentScanner = &m_Scanner;
    // The file is a PDF page wrapped in PostScript by Ghostscript's EPS or PS
    // writer (seen in its header): its prolog is left out and its objects read.
    bool m_bEmbeddedPdf = false;
    // Its objects as they are read (forms and the dictionaries that name them).
    CQV_PostscriptVM_PdfObjects m_PdfObjects;
    std::unique_ptr<QV_PS_BOUNDINGBOX> m_pBoundingBox;
    bool m_bGlobalAlloc = false;
    bool m_bPacking = false;
    bool m_bRunning = false;
    bool m_bStopRequested = false;
    bool m_bExitRequested = false;
    int64_t m_nError = 0;
    // What the run painted that the import leaves out: pictures (image,
    // colorimage, imagemask and inline pictures of embedded page content) and
    // text runs (the show operators with a non-empty string).
    int64_t m_nPicturesLeftOut = 0;
    int64_t m_nTextsLeftOut = 0;
    // Pattern fills of embedded page content: the outline comes in, its cells do not.
    int64_t m_nPatternsLeftOut = 0;
    // Smooth shadings (shfill, and sh of embedded PDF pages), which are not drawn.
    int64_t m_nGradientsLeftOut = 0;
    // Pattern cells being painted inside pattern cells (a PaintProc that fills with a pattern).
    int m_nPatternDepth = 0;

private:
    static constexpr int64_t kCheckInterval = 1024;
    bool CheckBudgetNow();
    bool RunStructuredComment(CQV_PostscriptVM_Object* pComment);
    bool RunSection(int32_t nCloseKind, bool bSkipErrors);
    bool SkipSection(int32_t nCloseKind);
    // The prolog of an embedded PDF page: its reader is passed over, the objects
    // kept in it are read.
    bool RunEmbeddedPdfProlog();
    bool ScanHeader();
    void EndRun();
    void ReleaseCycles();

    QV_PSVM_LIVE_REGISTRY m_LiveObjects;
    QV_PSVM_LIMITS m_Limits;
    std::atomic<bool> m_bCancel{false};
    const std::atomic<bool>* m_pCancelFlag = nullptr;
    const std::atomic<bool>* m_pOutsideCancelFlag = nullptr;
    bool m_bAborted = false;
    int32_t m_nNesting = 0;
    int64_t m_nOperations = 0;
    int64_t m_nAllocated = 0;
    int64_t m_nPathPoints = 0;
    std::chrono::steady_clock::time_point m_Deadline;
    uint32_t m_nRandState = 1;
};
