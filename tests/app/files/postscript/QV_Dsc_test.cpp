// The DSC parser on the EPS corpus (files of Ghostscript, cairo, matplotlib and by
// hand) against a plain-text scan of their comments written from the conventions
// (data/eps/corpus/dsc_scan.py), read in blocks of any size; Ghostscript's bbox
// device finds the ink inside the declared box; and the messages of a table of
// hand-written files.
#include "app/files/postscript/QV_Dsc.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/CommandOutput.h"
#include "tests/support/TestPaths.h"

namespace {

std::string CorpusFolder()
{
    return std::string(MivoraTestPath("tests/app/files/data")) + "/eps/corpus";
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Scans the bytes in blocks of nBlock and ends the data; the record, fixed up.
QV_DSC* Scan(const std::string& bytes, size_t nBlock, QV_DscErrorFn pfnError = nullptr, void* pCaller = nullptr)
{
    // pCaller is kept in the record and reaches the error function with each message. The function
    // is set before the first block because messages arise while the data is scanned.
    QV_DSC* d = QV_DscNew(pCaller);
    if (!d)
        return nullptr;
    QV_DscSetErrorFunction(d, pfnError);
    for (size_t at = 0; at < bytes.size(); at += nBlock)
        QV_DscScanData(d, bytes.data() + at, unsigned(std::min(nBlock, bytes.size() - at)));
    QV_DscScanData(d, nullptr, 0);
    QV_DscFixup(d);
    return d;
}

// The record in the scan's words.
std::string Describe(const QV_DSC& d)
{
    // The text must match what dsc_scan.py prints, character for character, since the corpus test
    // compares whole strings. A change of wording, spacing or order here needs the same change in
    // the script.
    if (!d.bDsc)
        return "notdsc\n";
    std::ostringstream out;
    char text[160];
    if (d.pBBox)
        std::snprintf(text, sizeof text, "bbox %d %d %d %d\n", d.pBBox->llx, d.pBBox->lly, d.pBBox->urx, d.pBBox->ury);
    else
        std::snprintf(text, sizeof text, "bbox none\n");
    out << text;
    if (d.pHiResBBox)
        std::snprintf(text, sizeof text, "hires %.2f %.2f %.2f %.2f\n", d.pHiResBBox->fllx, d.pHiResBBox->flly,
                      d.pHiResBBox->furx, d.pHiResBBox->fury);
    else
        std::snprintf(text, sizeof text, "hires none\n");
    out << text << "pages " << d.nPages << "\ncount " << d.nPageCount << "\n";
    // The header is taken to end where the first section found begins, tried in the order prolog,
    // setup, first page, trailer. In a file of "%!PS-Adobe-3.0", "%%Pages: 3" and "%%EndComments"
    // followed directly by a page, that is byte 15 + 11 + 14 = 40.
    const uint64_t first = d.nEndProlog > d.nBeginProlog ? d.nBeginProlog
                         : d.nEndSetup > d.nBeginSetup   ? d.nBeginSetup
                         : !d.pPages.empty()             ? d.pPages.front().begin
                                                         : d.nBeginTrailer;
    // A start of 0 means that no later section was found, so the end of the comments stands in for
    // it.
    out << "header " << d.nBeginComments << ' ' << (first ? first : d.nEndComments) << "\n";
    // A section whose end does not lie past its beginning counts as absent and gets no line, here
    // and for the setup and trailer below.
    if (d.nEndProlog > d.nBeginProlog)
        out << "prolog " << d.nBeginProlog << ' ' << d.nEndProlog << "\n";
    if (d.nEndSetup > d.nBeginSetup)
        out << "setup " << d.nBeginSetup << ' ' << d.nEndSetup << "\n";
    for (const QV_DSC_PAGE& p : d.pPages)
        out << "page " << p.begin << ' ' << p.end << "\n";
    if (d.nEndTrailer > d.nBeginTrailer)
        out << "trailer " << d.nBeginTrailer << ' ' << d.nEndTrailer << "\n";
    return out.str();
}

std::vector<std::string> CorpusFiles()
{
    std::vector<std::string> files;
    // The extension filter also keeps dsc_scan.py, which lives in the same folder, out of the
    // list.
    for (const auto& entry : std::filesystem::directory_iterator(CorpusFolder())) {
        const std::string ext = entry.path().extension().string();
        if (ext == ".eps" || ext == ".ps")
            files.push_back(entry.path().string());
    }
    // Directory iteration has no set order; sorting makes runs and their output comparable.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

TEST(QV_Dsc, CorpusAgreesWithAPlainScanOfItsComments)
{
    const std::vector<std::string> files = CorpusFiles();
    // A corpus that was moved or emptied would otherwise let the loop below pass without checking
    // a thing.
    ASSERT_GE(files.size(), 20u);
    std::vector<std::string> failing;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        std::string expected;
        // The script's whole output is the expected text, and a script that fails stops the test
        // before its output is compared.
        ASSERT_EQ(mivora_test::RunAndRead("/usr/bin/python3 '" + CorpusFolder() + "/dsc_scan.py' '" + file + "'",
                                          expected),
                  0);
        const std::string bytes = ReadAll(file);
        // Blocks of any size read alike: one byte, an odd size, the whole file.
        for (size_t block : {size_t(1), size_t(777), bytes.size()}) {
            QV_DSC* d = Scan(bytes, block);
            ASSERT_TRUE(d);
            const std::string got = Describe(*d);
            EXPECT_EQ(got, expected) << "blocks of " << block;
            // Only the whole-file pass adds to the list, so a file that differs at every block
            // size is not listed three times.
            if (got != expected && block == bytes.size())
                failing.push_back(std::filesystem::path(file).filename().string());
            // The ranges are the file's bytes: each page starts with its comment.
            for (const QV_DSC_PAGE& p : d->pPages)
                EXPECT_EQ(bytes.compare(size_t(p.begin), 7, "%%Page:"), 0);
            // A file without a trailer comment can still have a trailer range, which then starts
            // at its end-of-file comment.
            if (d->nEndTrailer > d->nBeginTrailer)
                EXPECT_TRUE(bytes.compare(size_t(d->nBeginTrailer), 9, "%%Trailer") == 0 ||
                            bytes.compare(size_t(d->nBeginTrailer), 5, "%%EOF") == 0);
            EXPECT_LE(d->nEndTrailer, bytes.size());
            EXPECT_EQ(QV_DscUnref(d), 0);
        }
    }
    std::string list;
    for (const std::string& f : failing)
        list += " " + f;
    std::printf("[ dsc      ] %zu of %zu files agree with the plain scan%s%s\n", files.size() - failing.size(),
                files.size(), failing.empty() ? "" : "; apart:", list.c_str());
}

// What Ghostscript's bbox device finds painted lies inside the box each file declares.
TEST(QV_Dsc, InkLiesInsideTheDeclaredBox)
{
    for (const std::string& file : CorpusFiles()) {
        SCOPED_TRACE(file);
        QV_DSC* d = Scan(ReadAll(file), 4096);
        ASSERT_TRUE(d);
        // Each corpus file has to declare a bounding box; without one there is nothing to hold the
        // ink against.
        ASSERT_TRUE(d->pBBox);
        std::string said;
        ASSERT_EQ(mivora_test::RunAndRead("gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=bbox '" + file + "' 2>&1", said), 0);
        int ink[4] = {0, 0, 0, 0};
        // The search text cannot match the "%%HiResBoundingBox:" line, where other letters follow
        // the percent signs. In the scan format below, four percent signs stand for two.
        const size_t at = said.find("%%BoundingBox:");
        ASSERT_NE(at, std::string::npos) << said;
        ASSERT_EQ(std::sscanf(said.c_str() + at, "%%%%BoundingBox: %d %d %d %d", &ink[0], &ink[1], &ink[2], &ink[3]), 4);
        // An empty drawing's box is all zeros.
        if (ink[2] > ink[0]) {
            // One unit of slack on each side, because the bbox device rounds its whole-number box
            // outwards: ink up to 100.3 is reported as 101 and still passes in a file that
            // declares 100.
            EXPECT_GE(ink[0], d->pBBox->llx - 1);
            EXPECT_GE(ink[1], d->pBBox->lly - 1);
            EXPECT_LE(ink[2], d->pBBox->urx + 1);
            EXPECT_LE(ink[3], d->pBBox->ury + 1);
        }
        QV_DscUnref(d);
    }
}

namespace {

// What one scan reported, in order, and the one answer given to every message. The record carries
// a pointer to it, so it must outlive the scan.
struct Heard {
    std::vector<unsigned> codes;
    int answer = QV_DSC_RESPONSE_CANCEL;
};

// pCaller is the pointer that Scan passed to QV_DscNew and must point to a Heard. The return value
// steers the parser: the same box in reals is rounded after OK and dropped after CANCEL.
int Listen(void* pCaller, QV_DSC*, unsigned nCode, const char*, unsigned)
{
    auto* heard = static_cast<Heard*>(pCaller);
    heard->codes.push_back(nCode);
    return heard->answer;
}

} // namespace

TEST(QV_Dsc, MessagesOfHandWrittenFiles)
{
    // codes is compared as a whole, so an extra, missing or reordered message fails the case, and
    // an empty list demands silence.
    struct Case {
        const char* name;
        const char* text;
        int answer;
        std::vector<unsigned> codes;
        const char* expected;  // part of Describe's text
    };
    // Some results are less than obvious. Page 4 after page 2 is reported but still counted. A
    // page count in both header and trailer is reported even when both say 2. A box in reals
    // answered OK is rounded outwards, 100.5 to 101 and 200.2 to 201. Of two boxes the first
    // stays. The data block declares two lines, so the two page comments in it are skipped and the
    // count is 0. IGNORE_ALL at the page out of order leaves a record that is no longer DSC.
    const Case cases[] = {
        {"pages 1, 2, 4", "%!PS-Adobe-3.0\n%%Pages: 3\n%%EndComments\n%%Page: 1 1\n%%Page: 2 2\n%%Page: 4 4\n%%EOF\n",
         QV_DSC_RESPONSE_CANCEL, {QV_DSC_MESSAGE_PAGE_ORDINAL}, "count 3\n"},
        {"EPS without a bounding box", "%!PS-Adobe-3.0 EPSF-3.0\n%%EndComments\n0 0 moveto\n%%EOF\n",
         QV_DSC_RESPONSE_CANCEL, {QV_DSC_MESSAGE_EPS_NO_BBOX}, "bbox none\n"},
        {"page counts differ", "%!PS-Adobe-3.0\n%%Pages: 2\n%%EndComments\n%%Page: 1 1\n%%Page: 2 2\n%%Trailer\n"
                               "%%Pages: 2\n%%EOF\n",
         QV_DSC_RESPONSE_CANCEL, {QV_DSC_MESSAGE_DUP_TRAILER}, "pages 2\n"},
        {"pages at the end", "%!PS-Adobe-3.0\n%%Pages: (atend)\n%%EndComments\n%%Page: 1 1\n%%Page: 2 2\n"
                             "%%Page: 3 3\n%%Trailer\n%%Pages: 3\n%%EOF\n",
         QV_DSC_RESPONSE_CANCEL, {}, "pages 3\ncount 3\n"},
        {"box in reals, answered OK", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100.5 200.2\n%%EndComments\n%%EOF\n",
         QV_DSC_RESPONSE_OK, {QV_DSC_MESSAGE_BBOX}, "bbox 0 0 101 201\n"},
        {"box in reals, dropped", "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 100.5 200.2\n%%EndComments\n%%EOF\n",
         QV_DSC_RESPONSE_CANCEL, {QV_DSC_MESSAGE_BBOX}, "bbox none\n"},
        {"box given twice", "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 10 10\n%%BoundingBox: 0 0 20 20\n%%EndComments\n",
         QV_DSC_RESPONSE_CANCEL, {QV_DSC_MESSAGE_DUP_COMMENT}, "bbox 0 0 10 10\n"},
        {"counted lines are not read", "%!PS-Adobe-3.0\n%%EndComments\n%%BeginData: 2 Hex Lines\n%%Page: 1 1\n"
                                       "%%Page: 2 2\n%%EndData\n%%EOF\n",
         QV_DSC_RESPONSE_CANCEL, {}, "count 0\n"},
        {"an embedded document's pages are its own", "%!PS-Adobe-3.0\n%%EndComments\n%%Page: 1 1\n"
                                                    "%%BeginDocument: x.eps\n%%Page: 1 1\n%%EndDocument\n%%EOF\n",
         QV_DSC_RESPONSE_CANCEL, {}, "count 1\n"},
        {"not DSC", "%!PS\n%%Page: 1 1\n", QV_DSC_RESPONSE_CANCEL, {}, "notdsc\n"},
        {"ignore all stops", "%!PS-Adobe-3.0\n%%Pages: 2\n%%EndComments\n%%Page: 1 1\n%%Page: 3 3\n%%EOF\n",
         QV_DSC_RESPONSE_IGNORE_ALL, {QV_DSC_MESSAGE_PAGE_ORDINAL}, "notdsc\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh listener for each case, so that codes do not carry over from the one before.
        Heard heard;
        heard.answer = c.answer;
        // Blocks of 5 bytes are shorter than the comment lines, so the messages must not depend on
        // a line arriving in one piece.
        QV_DSC* d = Scan(c.text, 5, &Listen, &heard);
        ASSERT_TRUE(d);
        EXPECT_EQ(heard.codes, c.codes);
        const std::string got = Describe(*d);
        EXPECT_NE(got.find(c.expected), std::string::npos) << got;
        QV_DscUnref(d);
    }
}

namespace {

// sq fills a square of side 50 from the origin, so page one paints 10 10 60 60 and page two 120 40
// 170 90. The squares do not overlap, which lets the ink tell which page was copied.
constexpr const char* kTwoPages =
    "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 200 100\n%%Pages: 2\n%%EndComments\n"
    "%%BeginProlog\n/sq { 0 0 moveto 50 0 rlineto 0 50 rlineto -50 0 rlineto closepath fill } def\n%%EndProlog\n"
    "%%BeginSetup\n%%EndSetup\n"
    "%%Page: one 1\n10 10 translate sq showpage\n"
    "%%Page: two 2\n120 40 translate sq showpage\n"
    "%%Trailer\n%%Pages: 2\n%%EOF\n";

// Appends, since the dump arrives in several calls. pCaller must point to a std::string, which is
// what the test stores in pCallerData.
void Collect(void* pCaller, const char* pText)
{
    *static_cast<std::string*>(pCaller) += pText;
}

} // namespace

// One page copied out is a document of one page that Ghostscript draws as that page;
// the copied ranges are the file's bytes; the dump names what was found.
TEST(QV_Dsc, CopiesOnePageAsADocument)
{
    // The process id in the name keeps test runs at the same time out of each other's files.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("dsc-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string source = (folder / "two.ps").string(), copy = (folder / "page2.ps").string();
    std::ofstream(source, std::ios::binary) << kTwoPages;
    std::string dump;
    QV_DSC* d = Scan(kTwoPages, 13);
    ASSERT_TRUE(d);
    // Scan was given no caller, and no error function was set, so the pointer can be put in after
    // the scan; it is needed only for the dump.
    d->pCallerData = &dump;
    ASSERT_EQ(d->nPageCount, 2u);
    {
        FILE* in = std::fopen(source.c_str(), "rb");
        FILE* out = std::fopen(copy.c_str(), "wb");
        ASSERT_TRUE(in && out);
        // Pages are asked for by number from 1. Page 3 does not exist and must be refused; the
        // copy is read after both calls, so the checks below also cover what the refused call did
        // to it.
        EXPECT_TRUE(QV_DscCopyPage(d, in, out, 2));
        EXPECT_FALSE(QV_DscCopyPage(d, in, out, 3));
        // Both files are closed before the copy is read, because buffered bytes reach the disk
        // only then.
        std::fclose(in);
        std::fclose(out);
    }
    const std::string text = ReadAll(copy);
    const std::string bytes = kTwoPages;
    // The expected prolog is cut from the source by the record's own range. The copy has to begin
    // with it, not with the header comments.
    const std::string prolog = bytes.substr(size_t(d->nBeginProlog), size_t(d->nEndProlog - d->nBeginProlog));
    EXPECT_EQ(text.rfind(prolog, 0), 0u) << text;
    // The page keeps its label "two" but its ordinal 2 becomes 1, as it is the only page now. That
    // comment line is written anew and ends in CR LF, while the drawing after it is as in the
    // source.
    EXPECT_NE(text.find("%%Page: two 1\r\n120 40 translate"), std::string::npos) << text;
    EXPECT_EQ(text.find("%%Page: one"), std::string::npos);
    // The source says "%%Pages: 2" in its header and trailer; neither may reach a copy of one
    // page.
    EXPECT_EQ(text.find("%%Pages:"), std::string::npos);
    std::string said;
    ASSERT_EQ(mivora_test::RunAndRead("gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=bbox '" + copy + "' 2>&1", said), 0);
    double ink[4] = {0, 0, 0, 0};
    const size_t at = said.find("%%HiResBoundingBox:");
    ASSERT_NE(at, std::string::npos) << said;
    ASSERT_EQ(std::sscanf(said.c_str() + at, "%%%%HiResBoundingBox: %lf %lf %lf %lf", &ink[0], &ink[1], &ink[2], &ink[3]), 4);
    // The translation 120 40, and the same plus the side of 50.
    const double page2[4] = {120, 40, 170, 90};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(ink[i], page2[i], 0.1) << said;
    // The device prints one box per page, so the first and the last match being the same one means
    // a single page was drawn.
    EXPECT_EQ(said.find("%%BoundingBox:"), said.rfind("%%BoundingBox:")) << "one page: " << said;

    QV_DscDisplay(d, &Collect);
    for (const char* line : {"== DSC dump ==\n", "DSC \n", "boundingbox 0 0 200 100\n", "pages 2\n", "page one 1  ",
                             "page two 2  ", "== END DSC dump ==\n"})
        EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
    QV_DscUnref(d);
    std::filesystem::remove_all(folder);
}
