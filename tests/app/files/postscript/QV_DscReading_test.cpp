// How the DSC parser holds and reads its input: the caller's allocator, page slots
// and media counts, lines split across blocks at any byte, PJL and Ctrl-D before the
// first line; page copies in their edge cases; and the developer's dump of a file.
#include "app/files/postscript/QV_Dsc.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qv_dsc_reading {

// These tests check how a DSC record is allocated, fed and released, and what is written from it.
// The helpers build texts, scan them in blocks of a chosen size and find page lines by an
// independent search, so that the parser's offsets are compared with something it did not compute.
// Page copies and the dump work on real files in a temporary folder, which each test removes at
// its end. This struct is the state behind the allocator pair: it counts the calls, keeps the last
// size asked for and can refuse a request.
struct Allocations {
    int nAllocated = 0, nFreed = 0;
    size_t nSize = 0;
    bool bRefuse = false;
};

// A refusal returns null and is not counted, so nAllocated holds only blocks that were handed out.
void* Allocate(size_t nSize, void* pData)
{
    auto* a = static_cast<Allocations*>(pData);
    if (a->bRefuse)
        return nullptr;
    ++a->nAllocated;
    a->nSize = nSize;
    return ::operator new(nSize);
}

void Free(void* pMemory, void* pData)
{
    ++static_cast<Allocations*>(pData)->nFreed;
    ::operator delete(pMemory);
}

// The block size must not be zero, or the loop would never advance. The result is null if no
// record could be made; otherwise the caller releases it.
QV_DSC* ScanInBlocks(const std::string& bytes, size_t nBlock)
{
    QV_DSC* d = QV_DscNew(nullptr);
    if (!d)
        return nullptr;
    for (size_t at = 0; at < bytes.size(); at += nBlock)
        QV_DscScanData(d, bytes.data() + at, unsigned(std::min(nBlock, bytes.size() - at)));
    QV_DscScanData(d, nullptr, 0);
    QV_DscFixup(d);
    return d;
}

// Binary mode keeps CR and LF as they are in the file. A file that cannot be opened reads as an
// empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The offsets of every line that starts with "%%Page:", found by a plain search.
std::vector<uint64_t> PageLineOffsets(const std::string& text)
{
    std::vector<uint64_t> found;
    for (size_t at = 0; at < text.size();) {
        // The comparison stops at the end of the text, so a last line shorter than seven
        // characters simply does not match.
        if (text.compare(at, 7, "%%Page:") == 0)
            found.push_back(at);
        const size_t eol = text.find_first_of("\r\n", at);
        if (eol == std::string::npos)
            break;
        at = eol + 1;
        // CR LF counts as one line end: with the CR at 10 and the LF at 11, the next line starts
        // at 12. A CR alone ends a line too.
        if (text[eol] == '\r' && at < text.size() && text[at] == '\n')
            ++at;
    }
    return found;
}

// Mixes line ends on purpose: CR LF after the comments, but a lone CR after each showpage. The
// last of these CRs joins the LF before %%EOF into one line end.
std::string ManyPages(int nPages)
{
    std::string text = "%!PS-Adobe-3.0\r\n%%Pages: " + std::to_string(nPages) + "\r\n%%EndComments\r\n";
    for (int i = 1; i <= nPages; ++i)
        text += "%%Page: " + std::to_string(i) + " " + std::to_string(i) + "\r\nshowpage\r";
    return text + "\n%%EOF\r\n";
}

// The labels run against the ordinals, so a test can tell which page it got. The page count stands
// in both the header and the trailer.
constexpr const char* kThreePages =
    "%!PS-Adobe-3.0\n%%Pages: 3\n%%PageOrder: Descend\n%%EndComments\n"
    "%%BeginProlog\n/p {pop} def\n%%EndProlog\n"
    "%%Page: c 1\n(c) p\n%%Page: b 2\n(b) p\n%%Page: a 3\n(a) p\n%%Trailer\n%%Pages: 3\n%%EOF\n";

// The record must come from this same source, because its offsets are used on the file written
// here. Page numbers start at 1. Failures come back as words, so a comparison with the expected
// text shows them.
std::string CopyPage(const QV_DSC* d, const std::string& source, unsigned nPage, const std::filesystem::path& folder)
{
    const std::string in = (folder / "in.ps").string(), out = (folder / "out.ps").string();
    // The stream is a temporary that closes at the end of this statement, so the bytes are in the
    // file before it is opened for reading.
    std::ofstream(in, std::ios::binary) << source;
    FILE* pIn = std::fopen(in.c_str(), "rb");
    FILE* pOut = std::fopen(out.c_str(), "wb");
    if (!pIn || !pOut)
        return "cannot open";
    const bool ok = QV_DscCopyPage(d, pIn, pOut, nPage);
    std::fclose(pIn);
    // Closing writes out what is still buffered; only then can the copy be read back.
    std::fclose(pOut);
    return ok ? ReadAll(out) : "refused";
}

// The process number in the name keeps test runs at the same time out of each other's folders.
std::filesystem::path TempFolder(const char* name)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace qv_dsc_reading

TEST(QV_DscReading, TheCallersAllocatorHoldsTheRecord)
{
    using namespace qv_dsc_reading;
    Allocations a;
    // The same struct is passed twice, once as the caller's data and once as the allocator's, and
    // is checked in both roles.
    QV_DSC* d = QV_DscNewWithAllocator(&a, &Allocate, &Free, &a);
    ASSERT_NE(d, nullptr);
    // Only the record itself comes from the caller's allocator: one block of exactly its size,
    // even with the first 128 page slots already counted.
    EXPECT_EQ(a.nAllocated, 1);
    EXPECT_EQ(a.nSize, sizeof(QV_DSC));
    EXPECT_EQ(d->pCallerData, &a);
    EXPECT_EQ(d->nPageSlots, 128u);
    const std::string text = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n%%EndComments\n";
    QV_DscScanData(d, text.data(), unsigned(text.size()));
    QV_DscScanData(d, nullptr, 0);
    EXPECT_EQ(QV_DscFixup(d), 0);
    EXPECT_TRUE(d->bEpsf);
    QV_DscRef(d);
    // QV_DscUnref returns the references that are left. The first call takes two down to one and
    // must free nothing; the second reaches zero and gives the block back.
    EXPECT_EQ(QV_DscUnref(d), 1);
    EXPECT_EQ(a.nFreed, 0);
    EXPECT_EQ(QV_DscUnref(d), 0);
    EXPECT_EQ(a.nFreed, 1);

    Allocations refusing;
    refusing.bRefuse = true;
    // A refused allocation gives a null record, and the free function must not be called for it.
    EXPECT_EQ(QV_DscNewWithAllocator(nullptr, &Allocate, &Free, &refusing), nullptr);
    EXPECT_EQ(refusing.nFreed, 0);

    // Every message code has a severity; the ones that lose the file's structure are errors.
    QV_DSC* plain = QV_DscNew(nullptr);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(plain->pSeverity, nullptr);
    // nMaxError is itself a valid code, so the severity table needs nMaxError + 1 entries.
    for (int code = 0; code <= plain->nMaxError; ++code)
        EXPECT_TRUE(plain->pSeverity[code] >= QV_DSC_SEVERITY_INFORMATION &&
                    plain->pSeverity[code] <= QV_DSC_SEVERITY_ERROR) << code;
    EXPECT_EQ(plain->pSeverity[QV_DSC_MESSAGE_EPS_NO_BBOX], QV_DSC_SEVERITY_ERROR);
    EXPECT_EQ(plain->pSeverity[QV_DSC_MESSAGE_LONG_LINE], QV_DSC_SEVERITY_WARNING);
    QV_DscUnref(plain);
}

TEST(QV_DscReading, LinesSplitAtAnyByteGiveTheSameRecord)
{
    using namespace qv_dsc_reading;
    struct Case {
        const char* name;
        std::string text;
        unsigned nPages;
        int bPjl, bCtrlD;
    };
    const std::string media = "%!PS-Adobe-3.0\n%%DocumentMedia: Plain 612 792 75 white ()\n%%+ Card 300 400 200 "
                              "white ()\n%%EndComments\n%%Page: 1 1\n%%EOF\n";
    // Each row is scanned with every block size below and must give the same record each time.
    const Case cases[] = {
        {"300 pages in CR LF and a CR before the last LF", ManyPages(300), 300, 0, 0},
        {"PJL lines before the first", "\x1b%-12345X@PJL JOB\r\n@PJL ENTER LANGUAGE = POSTSCRIPT\r\n" +
                                           ManyPages(2), 2, 1, 0},
        {"Ctrl-D first", "\x04" + ManyPages(3), 3, 0, 1},
        {"lines ended by CR only", "%!PS-Adobe-3.0\r%%EndComments\r%%Page: 1 1\r%%Page: 2 2\r%%EOF\r", 2, 0, 0},
        {"media continued on a %%+ line", media, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Skipping the PJL lines, the page lines lie where a plain search finds them.
        std::vector<uint64_t> expected = PageLineOffsets(c.text);
        // Checks the text and the plain search against each other first, so that a mistake in the
        // sample is not taken for one in the parser.
        ASSERT_EQ(expected.size(), c.nPages);
        // Blocks of one byte part every CR from its LF, the small sizes cut keywords at changing
        // places, and the last size hands over everything at once.
        for (size_t nBlock : {size_t(1), size_t(2), size_t(7), size_t(4096), c.text.size()}) {
            SCOPED_TRACE(nBlock);
            QV_DSC* d = ScanInBlocks(c.text, nBlock);
            ASSERT_NE(d, nullptr);
            EXPECT_TRUE(d->bDsc);
            EXPECT_EQ(d->bPjl, c.bPjl);
            // The skipping state must be over once the PostScript has begun, while bPjl goes on
            // recording that such lines were there.
            EXPECT_EQ(d->bSkipPjl, 0);
            EXPECT_EQ(d->bCtrlD, c.bCtrlD);
            ASSERT_EQ(d->nPageCount, c.nPages);
            EXPECT_GE(d->nPageSlots, d->nPageCount);
            // Slots are added 128 at a time, so their number remains a multiple of that and never
            // falls below the page count.
            EXPECT_EQ(d->nPageSlots % 128, 0u);
            // Page offsets count from the first byte of the input, including any PJL lines or
            // Ctrl-D before the header.
            for (unsigned i = 0; i < c.nPages; ++i)
                EXPECT_EQ(d->pPages[i].begin, expected[i]) << i;
            EXPECT_EQ(d->nMediaCount, unsigned(d->ppMedia.size()));
            QV_DscUnref(d);
        }
    }
    QV_DSC* d = ScanInBlocks(ManyPages(300), 64);
    ASSERT_NE(d, nullptr);
    // 300 pages need three steps of 128 slots: 256 would be too few, and 384 is the next multiple.
    EXPECT_EQ(d->nPageSlots, 384u);
    // Two lines per page, three of the header and the last.
    EXPECT_EQ(d->nLineCount, 1u + 3u + 600u + 1u);
    QV_DscUnref(d);
    d = ScanInBlocks(media, 3);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->nMediaCount, 2u);
    QV_DscUnref(d);
}

TEST(QV_DscReading, PageCopiesInTheirEdgeCases)
{
    using namespace qv_dsc_reading;
    const std::filesystem::path folder = TempFolder("dsc-copies");
    QV_DSC* d = ScanInBlocks(kThreePages, 5);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->nPageOrder, 2);
    // Page 2 of three in descending order is the one at index 1; no header comes along.
    const std::string copy = CopyPage(d, kThreePages, 2, folder);
    // The copy holds prolog, page and trailer. Its page line is written anew with the ordinal 1
    // and CR LF, whatever the source had, and the page count of the trailer is left out.
    EXPECT_EQ(copy, "%%BeginProlog\n/p {pop} def\n%%EndProlog\n%%Page: b 1\r\n(b) p\n%%Trailer\n%%EOF\n");
    QV_DscUnref(d);

    // A page whose range starts before its page line, and one without any.
    const std::string text = "x\n%%Page: a 7\ny\n";
    struct Case {
        const char* name;
        uint64_t begin, end;
        const char* expected;
    };
    const Case cases[] = {
        {"lines before the page line come first", 0, 16, "x\n%%Page: a 1\r\ny\n"},
        {"no page line: the line comes after the page", 14, 16, "y\n%%Page: a 1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is filled by hand instead of scanned, which allows ranges that do not begin
        // at a page line. It has no prolog or trailer, so the page alone is copied.
        QV_DSC* page = QV_DscNew(nullptr);
        ASSERT_NE(page, nullptr);
        QV_DSC_PAGE p;
        p.label = "a";
        // The 7 must not appear in the copy, where the page is again number 1.
        p.ordinal = 7;
        p.begin = c.begin;
        p.end = c.end;
        page->pPages.push_back(std::move(p));
        EXPECT_EQ(CopyPage(page, text, 1, folder), c.expected);
        QV_DscUnref(page);
    }
    std::filesystem::remove_all(folder);
}

TEST(QV_DscReading, DeveloperDumpOfATestFile)
{
    using namespace qv_dsc_reading;
    const std::filesystem::path folder = TempFolder("dsc-dump");
    const std::string source = (folder / "three.ps").string();
    std::ofstream(source, std::ios::binary) << kThreePages;

    testing::internal::CaptureStdout();
    const bool ok = Mivo_DscDumpTest(source, folder.string());
    // The capture ends before the first check, so that failure messages are not swallowed with the
    // dump.
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(ok) << printed;
    // Page 1 of a descending document is its last.
    EXPECT_EQ(ReadAll((folder / "epsdump.txt").string()),
              "%%BeginProlog\n/p {pop} def\n%%EndProlog\n%%Page: a 1\r\n(a) p\n%%Trailer\n%%EOF\n");
    // Each text is followed by a line break of its own.
    for (const char* line : {"== DSC dump ==\n\n", "DSC \n\n", "page order Descend\n\n", "pages 3\n\n",
                             "page c 1  ", "page a 3  ", "== END DSC dump ==\n\n"})
        EXPECT_NE(printed.find(line), std::string::npos) << line << "\n" << printed;
    // Removed so that the checks after the refusals cannot find the file of the successful run.
    std::filesystem::remove(folder / "epsdump.txt");

    struct Case {
        const char* name;
        std::string file, output;
        const char* said;
    };
    const Case refusals[] = {
        {"a test file that is not there", (folder / "missing.ps").string(), folder.string(), "cannot read"},
        {"a folder that is not there", source, (folder / "none" / "deeper").string(), "cannot write"},
    };
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(Mivo_DscDumpTest(c.file, c.output));
        const std::string words = testing::internal::GetCapturedStdout();
        EXPECT_NE(words.find(c.said), std::string::npos) << words;
        // In the first row the output folder does exist, so this shows that an unreadable source
        // is noticed without leaving a dump behind.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(c.output) / "epsdump.txt"));
    }
    // A refused dump leaves nothing beside the source, not even a temporary file.
    int nFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        nFiles += entry.is_regular_file() ? 1 : 0;
    // The one file left is three.ps, the source itself.
    EXPECT_EQ(nFiles, 1);
    std::filesystem::remove_all(folder);
}
