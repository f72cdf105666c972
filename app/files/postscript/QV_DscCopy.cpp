// Page extraction, the dump of what the DSC parser found, and the developer's dump
// of a test file of their own.
#include "app/files/postscript/QV_Dsc.h"

#include "toolkit/core/QV_SafeWrite.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>


// Failures are silent: a missing stream, a failed seek or a short read just ends the copy. A write
// error stays recorded in pOut, where QV_DscCopyPage looks for it with ferror.
void QV_DscCopyRange(FILE* pOut, FILE* pIn, int64_t nBegin, uint64_t nEnd)
{
    if (!pOut || !pIn)
        return;
    // A negative nBegin skips the seek, so the copy goes on from where an earlier read left the
    // input.
    if (nBegin >= 0 && std::fseek(pIn, long(nBegin), SEEK_SET) != 0)
        return;
    const std::unique_ptr<char[]> buffer(new (std::nothrow) char[4096]);
    if (!buffer)
        return;
    // ftell gives -1 on failure, which the loop condition turns into copying nothing. A section
    // whose begin and end are both 0 also copies nothing, since 0 < 0 is false.
    long at = std::ftell(pIn);
    while (at >= 0 && uint64_t(at) < nEnd) {
        // The last block is cut to what remains, so no byte at or past nEnd is written. From 1000
        // to 10000 the reads are 4096, 4096 and 808 bytes.
        const size_t want = size_t(std::min<uint64_t>(4096, nEnd - uint64_t(at)));
        const size_t got = std::fread(buffer.get(), 1, want, pIn);
        if (got > 0)
            std::fwrite(buffer.get(), 1, got, pOut);
        if (got < want)
            return;
        at += long(got);
    }
}

// pLine is the caller's work buffer, and on a return of 1 it still holds the matched line. The
// match is an exact, case-sensitive prefix, so "%%Page:" does not match a "%%Pages:" line.
int QV_DscCopyUntil(FILE* pOut, FILE* pIn, uint64_t nEnd, char* pLine, unsigned nLineSize, const char* pszComment)
{
    // fgets needs room for a character and the terminating null; with a size of 1 it could take
    // nothing from the input.
    if (!pOut || !pIn || !pLine || nLineSize < 2)
        return 0;
    // A null or empty pszComment gives length 0, which switches the match off, and everything up
    // to nEnd is copied.
    const size_t nComment = pszComment ? std::strlen(pszComment) : 0;
    for (long at = std::ftell(pIn); at >= 0 && uint64_t(at) < nEnd; at = std::ftell(pIn)) {
        const uint64_t left = nEnd - uint64_t(at);
        // fgets reads at most size - 1 characters, hence left + 1: with 10 bytes left and a
        // 256-byte buffer, size is 11 and the read cannot pass nEnd. A line longer than the buffer
        // is copied in pieces, one per pass.
        const int size = int(std::min<uint64_t>(left + 1, nLineSize));
        if (!std::fgets(pLine, size, pIn))
            return 0;
        const size_t n = std::strlen(pLine);
        if (n == 0)
            return 0;
        if (nComment && std::strncmp(pLine, pszComment, nComment) == 0)
            return 1;
        std::fwrite(pLine, 1, n, pOut);
    }
    return 0;
}

// The sections are written before nPage is checked, so a false return can leave a partly written
// output. The caller has to throw that output away, as Mivo_DscDumpTest does with its temporary
// file.
bool QV_DscCopyPage(const QV_DSC* pDsc, FILE* pIn, FILE* pOut, unsigned nPage)
{
    if (!pDsc || !pIn || !pOut)
        return false;
    QV_DscCopyRange(pOut, pIn, int64_t(pDsc->nBeginDefaults), pDsc->nEndDefaults);
    QV_DscCopyRange(pOut, pIn, int64_t(pDsc->nBeginProlog), pDsc->nEndProlog);
    QV_DscCopyRange(pOut, pIn, int64_t(pDsc->nBeginSetup), pDsc->nEndSetup);
    char line[256];
    if (!pDsc->pPages.empty()) {
        if (nPage < 1 || nPage > pDsc->pPages.size())
            return false;
        // Pages are stored in the order of the file, so in a Descend document (order 2) page 1 is
        // the last entry: with 5 pages, nPage 1 gives index 4, otherwise index 0. The range check
        // above must come first, as nPage 0 would wrap around in the unsigned subtraction.
        const size_t index = pDsc->nPageOrder == 2 ? pDsc->pPages.size() - nPage : nPage - 1;
        const QV_DSC_PAGE& page = pDsc->pPages[index];
        if (std::fseek(pIn, long(page.begin), SEEK_SET) != 0)
            return false;
        // The page's own %%Page: line goes; the copy is page 1 (a separation of a DCS
        // file keeps no page line).
        QV_DscCopyUntil(pOut, pIn, page.end, line, sizeof line, "%%Page:");
        if (pDsc->pPlates.empty())
            std::fprintf(pOut, "%%%%Page: %s 1\r\n", page.label.c_str());
        // The input now stands just after the page's old "%%Page:" line, and -1 keeps it there.
        // Seeking to page.begin again would copy that line a second time.
        QV_DscCopyRange(pOut, pIn, -1, page.end);
    }
    if (pDsc->nEndTrailer > pDsc->nBeginTrailer && std::fseek(pIn, long(pDsc->nBeginTrailer), SEEK_SET) == 0) {
        // Each return of 1 has swallowed one "%%Pages:" line, and the next call resumes after it.
        // The loop ends with the 0 returned at the trailer's end, so the body has nothing to do.
        while (QV_DscCopyUntil(pOut, pIn, pDsc->nEndTrailer, line, sizeof line, "%%Pages:")) {
        }
    }
    // The stream's error flag is sticky, so this one test covers the writes above whose results
    // were not looked at. Data still in the buffer can fail later, so the caller must check fclose
    // too.
    return std::ferror(pOut) == 0;
}

// The signature is that of QV_DscOutputFn, so this can be handed to QV_DscDisplay. The caller data
// is not used and may be null.
void QV_DscPrintToStdout(void*, const char* pText)
{
    std::fputs(pText ? pText : "", stdout);
    std::fputs("\n", stdout);
}

void QV_DscDisplay(const QV_DSC* pDsc, QV_DscOutputFn pfnOutput)
{
    if (!pDsc || !pfnOutput)
        return;
    void* u = pDsc->pCallerData;
    // Only text of bounded length is formatted here: numbers, fixed names and a page label cut to
    // 20 characters. The title and other free strings go through std::string instead.
    char text[512];
    // The pointer is valid only during the call, because the string behind it may be a temporary.
    // A callback that keeps the text must copy it.
    auto say = [&](const std::string& s) { pfnOutput(u, s.c_str()); };
    say("== DSC dump ==\n");
    std::string flags;
    if (pDsc->bDsc)
        flags += "DSC ";
    if (pDsc->bEpsf)
        flags += "EPSF ";
    if (pDsc->pDosEps)
        flags += "DOSEPS ";
    if (pDsc->pMacBin)
        flags += "MacBinary ";
    if (pDsc->bPdf)
        flags += "PDF ";
    if (pDsc->bPjl)
        flags += "PJL ";
    if (pDsc->bCtrlD)
        flags += "CTRLD ";
    if (!pDsc->pPlates.empty())
        flags += "DCS2.0 ";
    say(flags + "\n");
    const struct {
        const char* name;
        const std::string& value;
    } texts[] = {{"version ", pDsc->pszDscVersion}, {"title ", pDsc->pszTitle}, {"creator ", pDsc->pszCreator},
                 {"date ", pDsc->pszDate},          {"for ", pDsc->pszFor}};
    for (const auto& t : texts)
        if (!t.value.empty())
            say(t.name + t.value + "\n");
    if (const QV_DSC_DOSEPS* e = pDsc->pDosEps.get()) {
        std::snprintf(text, sizeof text, "doseps: ps=%" PRIu64 " %" PRIu64 "  wmf=%" PRIu64 " %" PRIu64 "  tiff=%" PRIu64
                                         " %" PRIu64 "\n",
                      e->nPsBegin, e->nPsLength, e->nWmfBegin, e->nWmfLength, e->nTiffBegin, e->nTiffLength);
        say(text);
    }
    if (const QV_DSC_BBOX* b = pDsc->pBBox.get()) {
        std::snprintf(text, sizeof text, "boundingbox %d %d %d %d\n", b->llx, b->lly, b->urx, b->ury);
        say(text);
    }
    const struct {
        const char* name;
        const QV_DSC_FBBOX* box;
    } fboxes[] = {{"hiresboundingbox", pDsc->pHiResBBox.get()}, {"cropbox", pDsc->pCropBox.get()}};
    for (const auto& f : fboxes)
        if (f.box) {
            std::snprintf(text, sizeof text, "%s %f %f %f %f\n", f.name, double(f.box->fllx), double(f.box->flly),
                          double(f.box->furx), double(f.box->fury));
            say(text);
        }
    if (pDsc->nLanguageLevel) {
        std::snprintf(text, sizeof text, "language level %u\n", pDsc->nLanguageLevel);
        say(text);
    }
    static const char* const kPreview[] = {"", "Interchange", "TIFF", "Windows MetaFile", "Mac PICT"};
    static const char* const kData[] = {"", "Clean7Bit", "Clean8Bit", "Binary"};
    static const char* const kOrder[] = {"", "Ascend", "Descend", "Special"};
    static const char* const kOrientation[] = {"", "Portrait", "Landscape"};
    // n is the number of entries in the table and must change with it. Values outside 1 to n - 1
    // become "Unknown" instead of reading past the table: orientation 3 with n = 3, for example.
    auto named = [](const char* const* names, int n, int v) { return v > 0 && v < n ? names[v] : "Unknown"; };
    if (pDsc->nPreview)
        say(std::string("preview type ") + named(kPreview, 5, pDsc->nPreview) + "\n");
    if (pDsc->nDocumentData)
        say(std::string("document data ") + named(kData, 4, pDsc->nDocumentData) + "\n");
    if (pDsc->nPageOrder)
        say(std::string("page order ") + named(kOrder, 4, pDsc->nPageOrder) + "\n");
    if (pDsc->nPageOrientation)
        say(std::string("page orientation ") + named(kOrientation, 3, pDsc->nPageOrientation) + "\n");
    if (const QV_DSC_BBOX* b = pDsc->pPageBBox.get()) {
        std::snprintf(text, sizeof text, "default page boundingbox %d %d %d %d\n", b->llx, b->lly, b->urx, b->ury);
        say(text);
    }
    const struct {
        const char* name;
        uint64_t begin, end;
    } ranges[] = {{"comments", pDsc->nBeginComments, pDsc->nEndComments},
                  {"preview", pDsc->nBeginPreview, pDsc->nEndPreview},
                  {"defaults", pDsc->nBeginDefaults, pDsc->nEndDefaults},
                  {"prolog", pDsc->nBeginProlog, pDsc->nEndProlog},
                  {"setup", pDsc->nBeginSetup, pDsc->nEndSetup}};
    // Either offset being nonzero counts as present, because a section can start at byte 0: begin
    // 0 and end 420 is still printed.
    for (const auto& r : ranges)
        if (r.begin || r.end) {
            std::snprintf(text, sizeof text, "%s %" PRIu64 " %" PRIu64 "\n", r.name, r.begin, r.end);
            say(text);
        }
    if (pDsc->nPages) {
        std::snprintf(text, sizeof text, "pages %u\n", pDsc->nPages);
        say(text);
    }
    for (const QV_DSC_PAGE& p : pDsc->pPages) {
        std::snprintf(text, sizeof text, "page %.20s %d  %" PRIu64 " %" PRIu64 "\n", p.label.c_str(), p.ordinal, p.begin,
                      p.end);
        say(text);
        if (p.orientation)
            say(std::string("  page orientation ") + named(kOrientation, 3, p.orientation) + "\n");
        if (const QV_DSC_FBBOX* c = p.cropbox.get()) {
            std::snprintf(text, sizeof text, "pagecropbox %f %f %f %f\n", double(c->fllx), double(c->flly),
                          double(c->furx), double(c->fury));
            say(text);
        }
    }
    if (pDsc->nBeginTrailer || pDsc->nEndTrailer) {
        std::snprintf(text, sizeof text, "trailer %" PRIu64 " %" PRIu64 "\n", pDsc->nBeginTrailer, pDsc->nEndTrailer);
        say(text);
    }
    say("== END DSC dump ==\n");
}

// The result tells only whether the page copy was written. Once the test file has been opened, the
// dump is printed even if the copy fails. The record is released on each way out.
bool Mivo_DscDumpTest(const std::string& testFile, const std::string& outputFolder)
{
    QV_DSC* d = QV_DscNew(nullptr);
    if (!d) {
        QV_DscPrintToStdout(nullptr, "The DSC dump needs more memory than there is.");
        return false;
    }
    // Binary mode matters: the recorded offsets are byte positions, and a translation of line ends
    // would shift them.
    FILE* pIn = std::fopen(testFile.c_str(), "rb");
    if (!pIn) {
        QV_DscPrintToStdout(nullptr, ("The DSC dump cannot read " + testFile + ": " + std::strerror(errno) +
                                      ". Give it a PostScript file that exists.").c_str());
        QV_DscUnref(d);
        return false;
    }
    // The whole file in one block, without the end of the data or the final pass,
    // so the dump shows what the scan alone found.
    std::string bytes;
    char block[4096];
    for (size_t n; (n = std::fread(block, 1, sizeof block, pIn)) > 0;)
        bytes.append(block, n);
    // QV_DscScanData takes an unsigned length, so larger input goes in pieces of at most 2^30
    // bytes; 2.5 GiB makes three calls. An empty file makes no call, which matters because a
    // length of 0 would signal the end of the data.
    for (size_t at = 0; at < bytes.size();) {
        const unsigned n = unsigned(std::min<size_t>(bytes.size() - at, 1u << 30));
        QV_DscScanData(d, bytes.data() + at, n);
        at += n;
    }
    const std::string target = outputFolder + "/epsdump.txt";
    std::string temp;
    std::error_code ec;
    bool bWritten = false;
    if (qv_safe::CreateTempBeside(target, temp, ec)) {
        FILE* pOut = std::fopen(temp.c_str(), "wb");
        // pIn stands at its end after the reading above, but QV_DscCopyPage seeks to each section
        // itself, so no rewind is needed.
        bool bCopied = pOut && QV_DscCopyPage(d, pIn, pOut, 1);
        // fclose writes out the last buffered bytes and can fail on a full disk. It stands first
        // in the condition so that the file is closed even when the copy has already failed.
        if (pOut)
            bCopied = std::fclose(pOut) == 0 && bCopied;
        // The temporary file takes the target's name only after a complete copy and a clean close,
        // so a failed copy leaves an existing epsdump.txt as it was.
        bWritten = bCopied && qv_safe::CommitTemp(temp, target, ec);
        if (!bCopied)
            qv_safe::DiscardTemp(temp);
    }
    std::fclose(pIn);
    if (!bWritten) {
        QV_DscPrintToStdout(nullptr, ("The DSC dump cannot write " + target + (ec ? ": " + ec.message() : "") +
                                      ". Choose a folder you may write to.").c_str());
    }
    // The display reads only the record, so the input file can already be closed here.
    QV_DscDisplay(d, &QV_DscPrintToStdout);
    QV_DscUnref(d);
    return bWritten;
}
