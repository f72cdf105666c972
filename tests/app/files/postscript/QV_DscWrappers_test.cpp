// EPS files inside the binary wrappers they travel in: a DOS EPS header, MacBinary,
// AppleSingle and AppleDouble. The DSC parser finds the PostScript (its comments
// read as in the bare file, its ranges moved by the header) and the importer reads
// it as it reads the bare file; Ghostscript, which reads DOS EPS itself, finds the
// same ink. A fork said to run past the file is refused.
#include "app/files/postscript/QV_Dsc.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/document/CQV_MivoObject.h"
#include "app/files/postscript/CQV_MivoObjectImporterPs.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/core/CQV_Path.h"

namespace dsc_wrappers_test {
namespace {

// A file that cannot be opened reads as an empty string, which is why the test checks the corpus
// text for emptiness before it compares anything with it.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Writes the low nBytes of v at offset at, highest byte first when bBig is set: 30 in four bytes
// becomes 00 00 00 1E, or 1E 00 00 00 without it. The string must already reach at + nBytes, since
// indexing does not grow it.
void Put(std::string& b, size_t at, uint64_t v, int nBytes, bool bBig)
{
    for (int i = 0; i < nBytes; ++i)
        b[at + size_t(i)] = char(uint8_t(v >> (8 * (bBig ? nBytes - 1 - i : i))));
}

// The length is given because the bytes hold zeros at which a plain C string would end: 4 + 20 + 4
// = 28.
const std::string kResource = std::string("\0\0\1\0resource fork bytes \xff\xfe\x01\x02", 28);

std::string MacBinary(const std::string& ps)
{
    // The header is 128 bytes and each replace swaps equal lengths, so later offsets hold. Byte 1
    // is the length of the name at 2, and the file type and creator stand at 65.
    std::string h(128, '\0');
    h[1] = 9;
    h.replace(2, 9, "drawing.e");
    h.replace(65, 8, "EPSFMIVO");
    Put(h, 83, ps.size(), 4, true);
    Put(h, 87, kResource.size(), 4, true);
    // The data fork is filled up to a multiple of 128 before the resource fork. For 300 bytes, 300
    // % 128 = 44 gives 84 zeros; the outer modulo gives none when the size already fits.
    std::string pad((128 - ps.size() % 128) % 128, '\0');
    return h + ps + pad + kResource;
}

std::string Apple(const std::string& ps, bool bDouble, uint64_t nDataLength)
{
    // 26 bytes of fixed header and two entries of 12 bytes (id, offset, length) make 50. The
    // resource fork comes first at 50, so the data fork starts at 50 + 28 = 78. nDataLength is
    // written as given, so a caller can declare more than ps holds.
    std::string h(26 + 24, '\0');
    Put(h, 0, bDouble ? 0x00051607 : 0x00051600, 4, true);
    Put(h, 4, 0x00020000, 4, true);
    Put(h, 24, 2, 2, true);
    Put(h, 26, 2, 4, true), Put(h, 30, 50, 4, true), Put(h, 34, kResource.size(), 4, true);
    Put(h, 38, 1, 4, true), Put(h, 42, 50 + kResource.size(), 4, true), Put(h, 46, nDataLength, 4, true);
    return h + kResource + ps;
}

std::string DosEps(const std::string& ps)
{
    std::string h(30, '\0');
    h[0] = char(0xC5), h[1] = char(0xD0), h[2] = char(0xD3), h[3] = char(0xC6);
    // DOS EPS numbers are little-endian. The PostScript starts right after the 30-byte header;
    // bytes 12 to 19 stay zero, so no metafile preview is declared.
    Put(h, 4, 30, 4, false), Put(h, 8, ps.size(), 4, false);
    Put(h, 20, 30 + ps.size(), 4, false), Put(h, 24, 8, 4, false);
    Put(h, 28, 0xFFFF, 2, false);
    return h + ps + "II*\0\x08\0\0\0";
}

QV_DSC* Scan(const std::string& bytes, size_t nBlock, int* pLast = nullptr)
{
    // The caller owns the record and releases it with QV_DscUnref. nBlock must not be 0, or the
    // loop would never advance.
    QV_DSC* d = QV_DscNew(nullptr);
    QV_DscSetFileLength(d, bytes.size());
    int nLast = 0;
    for (size_t at = 0; at < bytes.size(); at += nBlock)
        nLast = QV_DscScanData(d, bytes.data() + at, unsigned(std::min(nBlock, bytes.size() - at)));
    // Each block overwrites nLast, so it holds the last answer. A negative one is kept for the
    // caller and the end-of-data call is left out.
    if (nLast >= 0)
        nLast = QV_DscScanData(d, nullptr, 0);
    if (pLast)
        *pLast = nLast;
    QV_DscFixup(d);
    return d;
}

struct Wrapped {
    const char* name;
    std::string bytes;
    uint64_t nBegin;
    int nPreview;
};

TEST(QV_DscWrappers, PostScriptFoundInsideTheWrapper)
{
    const std::string corpus = std::string(MivoraTestPath("tests/app/files/data")) + "/eps/corpus/";
    const std::string ps = ReadAll(corpus + "hand_arcs.eps");
    ASSERT_FALSE(ps.empty());
    QV_DSC* bare = Scan(ps, 4096);
    ASSERT_TRUE(bare->pBBox);
    CQV_MivoObjectImporterPs plainImporter;
    std::unique_ptr<CQV_MivoObject> plain(plainImporter.ImportFile(CQV_Path((corpus + "hand_arcs.eps").c_str()), 0));
    ASSERT_TRUE(plain);
    const Wrapped cases[] = {
        {"MacBinary", MacBinary(ps), 128, 4},
        {"AppleSingle", Apple(ps, false, ps.size()), 50 + kResource.size(), 4},
        {"AppleDouble", Apple(ps, true, ps.size()), 50 + kResource.size(), 4},
        {"DOS EPS", DosEps(ps), 30, 2},
    };
    mivora_test::TempDir dir;
    for (const Wrapped& c : cases) {
        SCOPED_TRACE(c.name);
        // Blocks of 7 cut through every wrapper's header; blocks of 100 hold the 30 and 78 bytes
        // of the others but still cut MacBinary's 128.
        for (size_t nBlock : {size_t(7), size_t(100), size_t(1) << 20}) {
            QV_DSC* d = Scan(c.bytes, nBlock);
            ASSERT_TRUE(d->bDsc) << nBlock;
            EXPECT_TRUE(d->bEpsf);
            EXPECT_EQ(d->nPreview, c.nPreview);
            ASSERT_TRUE(d->pBBox);
            EXPECT_EQ(d->pBBox->urx, bare->pBBox->urx);
            EXPECT_EQ(d->pBBox->ury, bare->pBBox->ury);
            EXPECT_EQ(d->nPages, bare->nPages);
            EXPECT_EQ(d->nPsEnd, c.nBegin + ps.size());
            ASSERT_EQ(d->pPages.size(), bare->pPages.size());
            // An EPS need not have a page comment. The sizes were asserted equal just above, so
            // bare has a first page whenever d has one.
            if (!d->pPages.empty())
                EXPECT_EQ(d->pPages[0].begin, bare->pPages[0].begin + c.nBegin);
            QV_DscUnref(d);
        }
        uint64_t nBegin = 0, nLength = 0;
        // Only the head of the file is handed over, with the length of the whole, so the answer
        // has to come from the header fields.
        ASSERT_TRUE(QV_DscFindPostScript(c.bytes.substr(0, 1024), c.bytes.size(), nBegin, nLength));
        EXPECT_EQ(c.bytes.substr(nBegin, nLength), ps);

        // The importer reads the wrapped file as the bare one.
        const std::string path = dir.path + "/wrapped.eps";
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the importer opens the file.
        std::ofstream(path, std::ios::binary) << c.bytes;
        CQV_MivoObjectImporterPs importer;
        std::unique_ptr<CQV_MivoObject> group(importer.ImportFile(CQV_Path(path.c_str()), 0));
        ASSERT_TRUE(group);
        EXPECT_EQ(importer.m_nStopCode, 0);
        EXPECT_EQ(group->m_Children.size(), plain->m_Children.size());
        EXPECT_EQ(group->m_Bounds, plain->m_Bounds);
        if (c.nPreview == 2) {
            // Ghostscript reads DOS EPS itself: the same ink as the bare file.
            auto bbox = [](const std::string& file) {
                std::string out;
                if (std::FILE* p = popen(("gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=bbox '" + file + "' 2>&1").c_str(), "r")) {
                    char line[256];
                    while (std::fgets(line, sizeof line, p))
                        if (std::string(line).rfind("%%HiResBoundingBox", 0) == 0)
                            out = line;
                    pclose(p);
                }
                return out;
            };
            const std::string theirs = bbox(path);
            // Without this check two empty answers, as when gs cannot run, would compare equal.
            EXPECT_FALSE(theirs.empty());
            EXPECT_EQ(theirs, bbox(corpus + "hand_arcs.eps"));
        }
    }
    QV_DscUnref(bare);
}

TEST(QV_DscWrappers, ForkPastTheFileIsRefused)
{
    const std::string ps = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n%%EndComments\n0 0 5 5 rectfill\n";
    // One wrapper of each family: the Apple entry declares 5000 bytes more than follow, and the
    // MacBinary data length at 83 is overwritten with 1048576 for a text of under 100 bytes.
    for (const std::string& bytes : {Apple(ps, false, ps.size() + 5000), [&] {
             std::string b = MacBinary(ps);
             Put(b, 83, 1 << 20, 4, true);
             return b;
         }()}) {
        int nLast = 0;
        QV_DSC* d = Scan(bytes, 64, &nLast);
        EXPECT_EQ(nLast, -1);
        EXPECT_FALSE(d->bDsc);
        QV_DscUnref(d);
        uint64_t nBegin = 0, nLength = 0;
        EXPECT_FALSE(QV_DscFindPostScript(bytes, bytes.size(), nBegin, nLength));
    }
    // Not a wrapper: a zero byte alone, a MacBinary header of another file type.
    std::string other = MacBinary(ps);
    // Only the four type bytes change, so the type alone decides that this otherwise unchanged
    // MacBinary file is refused.
    other.replace(65, 4, "TEXT");
    uint64_t nBegin = 0, nLength = 0;
    EXPECT_FALSE(QV_DscFindPostScript(other, other.size(), nBegin, nLength));
    EXPECT_FALSE(QV_DscFindPostScript(std::string(1, '\0'), 1, nBegin, nLength));
}

} // namespace
} // namespace dsc_wrappers_test
