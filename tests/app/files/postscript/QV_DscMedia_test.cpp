// The DSC parser's media, colours, DCS 2.0 plates (the composite and each plate a page) and viewing orientations, on a
// hand-written file in the form the conventions give, and the no-default-medium
// message as a table of answers.
#include "app/files/postscript/QV_Dsc.h"

#include <gtest/gtest.h>

#include <string>

namespace dsc_media_test {
namespace {

// Hand-written DSC texts are scanned and the resulting record is compared field by field. A record
// is created, given its error function or file length before the first byte, fed with data, told
// of the end by a null block and then fixed up; the plate range test reads it straight after the
// data instead. Each test drops its reference at the end. This sample mixes document-wide values
// with page ones, so the tests can tell a page's own medium and orientation from the defaults.
const char kFile[] =
    "%!PS-Adobe-3.0\n"
    "%%DocumentMedia: Plain 612 792 75 white ()\n"
    "%%+ Heavy 595 842 200 (cream) Card\n"
    "%%DocumentProcessColors: Cyan Black\n"
    "%%DocumentCustomColors: (Brand Red)\n"
    "%%CMYKCustomColor: 0 0.9 0.8 0.1 (Brand Red)\n"
    "%%RGBCustomColor: 0.1 0.2 0.3 Slate\n"
    "%%Pages: 2\n"
    "%%EndComments\n"
    "%%BeginDefaults\n"
    "%%ViewingOrientation: 0 1 -1 0\n"
    "%%EndDefaults\n"
    "%%BeginSetup\n"
    "%%PaperSize: Legal\n"
    "%%EndSetup\n"
    "%%Page: 1 1\n"
    "%%PageMedia: Heavy\n"
    "%%ViewingOrientation: 1 0 0 1\n"
    "showpage\n"
    "%%Page: 2 2\n"
    "%%PaperSize: A5\n"
    "%%PageMedia: Unknown\n"
    "showpage\n"
    "%%EOF\n";

// Returns a record that the caller must release with QV_DscUnref. The error function is set before
// any data so that it can hear of messages from the first line on.
QV_DSC* Scan(const std::string& bytes, QV_DscErrorFn pfn = nullptr, void* pCaller = nullptr)
{
    QV_DSC* d = QV_DscNew(pCaller);
    QV_DscSetErrorFunction(d, pfn);
    // Pieces of five bytes split nearly every line and keyword, so the parser has to join them
    // again. The last piece is cut to what is left.
    for (size_t at = 0; at < bytes.size(); at += 5)
        QV_DscScanData(d, bytes.data() + at, unsigned(std::min<size_t>(5, bytes.size() - at)));
    // The null block marks the end of the input and has to come before the fixup.
    QV_DscScanData(d, nullptr, 0);
    QV_DscFixup(d);
    return d;
}

TEST(QV_DscMedia, MediaColoursPlatesAndOrientations)
{
    QV_DSC* d = Scan(kFile);
    ASSERT_TRUE(d->bDsc);
    ASSERT_EQ(d->ppMedia.size(), 2u);
    EXPECT_EQ(d->ppMedia[0]->name, "Plain");
    EXPECT_EQ(d->ppMedia[0]->width, 612);
    EXPECT_EQ(d->ppMedia[0]->weight, 75);
    EXPECT_EQ(d->ppMedia[1]->colour, "cream");
    EXPECT_EQ(d->ppMedia[1]->type, "Card");
    EXPECT_EQ(d->ppMedia[1]->height, 842);
    // The setup's paper size from the known table.
    ASSERT_TRUE(d->pPageMedia);
    EXPECT_EQ(d->pPageMedia->name, "Legal");
    EXPECT_EQ(d->pPageMedia->height, 1008);
    ASSERT_EQ(d->pPages.size(), 2u);
    ASSERT_TRUE(d->pPages[0].media);
    // Page 1 names a medium from the document's list, the one given on the %%+ continuation line.
    EXPECT_EQ(d->pPages[0].media->name, "Heavy");
    ASSERT_TRUE(d->pPages[1].media);
    // Page 2 gives a paper size and then names a medium that is not in the list. The unknown name
    // must not displace A5, whose width of 421 is nowhere in the text.
    EXPECT_EQ(d->pPages[1].media->name, "A5");
    EXPECT_EQ(d->pPages[1].media->width, 421);
    ASSERT_TRUE(d->pViewingOrientation);
    // The four numbers of the orientation matrix are held in the fields of a box, in order: 0 1 -1
    // 0 gives fllx 0, flly 1, furx -1 and fury 0.
    EXPECT_EQ(d->pViewingOrientation->flly, 1);
    EXPECT_EQ(d->pViewingOrientation->furx, -1);
    ASSERT_TRUE(d->pPages[0].viewing);
    EXPECT_EQ(d->pPages[0].viewing->fury, 1);
    // A page without its own orientation line keeps a null pointer; the document's default is not
    // copied into it.
    EXPECT_FALSE(d->pPages[1].viewing);

    // Two process colours and two custom ones. Brand Red is named on two lines, first in the list
    // and then with its CMYK values, but must be a single entry.
    ASSERT_EQ(d->pColours.size(), 4u);
    EXPECT_EQ(d->pColours[0].name, "Cyan");
    // As the checks below show, kind is 1 for a process colour and 2 for a custom one, and model
    // is 2 for CMYK and 1 for RGB.
    EXPECT_EQ(d->pColours[0].kind, 1);
    EXPECT_EQ(d->pColours[0].model, 2);
    EXPECT_EQ(d->pColours[0].cyan, 1);
    EXPECT_EQ(d->pColours[1].black, 1);
    EXPECT_EQ(d->pColours[2].name, "Brand Red");
    EXPECT_EQ(d->pColours[2].kind, 2);
    EXPECT_EQ(d->pColours[2].model, 2);
    EXPECT_FLOAT_EQ(d->pColours[2].magenta, 0.9f);
    EXPECT_EQ(d->pColours[3].name, "Slate");
    EXPECT_EQ(d->pColours[3].model, 1);
    EXPECT_FLOAT_EQ(d->pColours[3].blue, 0.3f);

    QV_DscUnref(d);
}

// Plates are recorded while the header is read, so this test needs neither the end of the input
// nor the fixup.
TEST(QV_DscMedia, PlateInsideTheFileEndsTheComposite)
{
    const std::string file = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n%%PlateFile: Cyan EPS #200 50\n"
                             "%%PlateFile: Black EPS #900 50\n%%EndComments\n0 0 5 5 rectfill\n";
    QV_DSC* d = QV_DscNew(nullptr);
    // The length is given before the scan. Both plates lie inside these 1000 bytes, the later one
    // ending at 950.
    QV_DscSetFileLength(d, 1000);
    QV_DscScanData(d, file.data(), unsigned(file.size()));
    ASSERT_EQ(d->pPlates.size(), 2u);
    // The comment gives an offset and a length, the record a begin and an end: #200 50 becomes 200
    // to 250.
    EXPECT_EQ(d->pPlates[0].begin, 200u);
    EXPECT_EQ(d->pPlates[0].end, 250u);
    // The first plate inside the file ends the composite's PostScript.
    EXPECT_EQ(d->nFileLength, 200u);
    QV_DscUnref(d);
}

TEST(QV_DscMedia, DcsPlatesBecomePages)
{
    // A composite, then the cyan plate inside the file; the black one in a file of its own.
    std::string composite = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n%%PlateFile: Cyan EPS #PPP 40\n"
                            "%%PlateFile: (Black) EPS Local drawing.K\n%%YellowPlate: drawing.Y\n%%EndComments\n0 0 5 5 rectfill\n%%EOF\n";
    const std::string at = std::to_string(composite.size());
    // The placeholder is as wide as the number that replaces it, so the composite keeps its length
    // of 182 bytes and the offset written into it stays true.
    composite.replace(composite.find("PPP"), 3, at);
    const std::string plate = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n0 0 5 5 rectfill\n%%EOF\n";
    // The plate is cut to the 40 bytes its comment announces, which makes the whole file 222 bytes
    // long.
    const std::string file = composite + plate.substr(0, 40);
    std::string dump;
    QV_DSC* d = QV_DscNew(&dump);
    QV_DscSetFileLength(d, file.size());
    QV_DscScanData(d, file.data(), unsigned(file.size()));
    QV_DscScanData(d, nullptr, 0);
    QV_DscFixup(d);
    ASSERT_EQ(d->pPlates.size(), 3u);
    EXPECT_EQ(d->pPlates[1].colourname, "Black");
    EXPECT_EQ(d->pPlates[1].location, "Local");
    EXPECT_EQ(d->pPlates[1].filename, "drawing.K");
    // The %%YellowPlate form carries only a file name; the colour comes from the keyword and the
    // type is filled in as EPS.
    EXPECT_EQ(d->pPlates[2].colourname, "Yellow");
    EXPECT_EQ(d->pPlates[2].type, "EPS");
    EXPECT_EQ(d->pPlates[2].filename, "drawing.Y");
    // One page for the composite and one for each of the three plates, in the order of their
    // comments.
    ASSERT_EQ(d->pPages.size(), 4u);
    EXPECT_EQ(d->pPages[0].label, "Composite");
    EXPECT_EQ(d->pPages[0].begin, 0u);
    EXPECT_EQ(d->pPages[0].end, composite.size());
    EXPECT_EQ(d->pPages[1].label, "Cyan");
    EXPECT_EQ(d->pPages[1].begin, composite.size());
    EXPECT_EQ(d->pPages[1].end, file.size());
    EXPECT_EQ(d->pPages[2].label, "Black");
    // A plate in another file has no bytes here, so its page is an empty range.
    EXPECT_EQ(d->pPages[2].end, d->pPages[2].begin);
    EXPECT_EQ(d->pPages[3].label, "Yellow");
    // The cyan plate inside the file comes first: no external plate is looked for.
    EXPECT_EQ(QV_DscFindPlateFile(d, 1), nullptr);
    EXPECT_EQ(d->nEndProlog, d->nBeginProlog);
    // The lambda captures nothing, so it converts to a plain function pointer; it reaches the
    // string through the pointer given to QV_DscNew.
    QV_DscDisplay(d, [](void* p, const char* t) { *static_cast<std::string*>(p) += t; });
    EXPECT_NE(dump.find("DCS2.0"), std::string::npos) << dump;
    QV_DscUnref(d);
}

// Plate files are numbered from 1, and 0 or a number past the last gives null. The Spot plate of
// type DCS is in the list but takes no number, so 2 is a.K and 3 finds nothing.
TEST(QV_DscMedia, PlateFilesOfTheirOwn)
{
    const std::string file = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n%%CyanPlate: a.C\n"
                             "%%PlateFile: Spot DCS Local a.S\n%%BlackPlate: a.K\n%%EndComments\n";
    QV_DSC* d = Scan(file);
    ASSERT_EQ(d->pPlates.size(), 3u);
    EXPECT_STREQ(QV_DscFindPlateFile(d, 1), "a.C");
    EXPECT_STREQ(QV_DscFindPlateFile(d, 2), "a.K");
    EXPECT_EQ(QV_DscFindPlateFile(d, 3), nullptr);
    EXPECT_EQ(QV_DscFindPlateFile(d, 0), nullptr);
    QV_DscUnref(d);
}

// Shared between the callback and the test below: the test sets the answer, the callback counts
// the questions.
int s_nAnswer = 0, s_nAsked = 0;
// Only the question about a missing default medium is counted and given the chosen answer. Other
// messages get 0, so they cannot disturb the table.
int Answer(void*, QV_DSC*, unsigned nCode, const char*, unsigned)
{
    if (nCode == QV_DSC_MESSAGE_NO_MEDIA)
        ++s_nAsked;
    return nCode == QV_DSC_MESSAGE_NO_MEDIA ? s_nAnswer : 0;
}

// With several media and no default, the callback decides: 0 takes the first one, 1 leaves none.
// Without a callback nothing is chosen, while a single medium becomes the default without a
// question.
TEST(QV_DscMedia, NoDefaultMedium)
{
    const std::string two = "%!PS-Adobe-3.0\n%%DocumentMedia: A 10 20 80 white ()\n%%+ B 30 40 80 white ()\n"
                            "%%EndComments\n%%Page: 1 1\n%%EOF\n";
    const std::string one = "%!PS-Adobe-3.0\n%%DocumentMedia: Only 10 20 80 white ()\n%%EndComments\n";
    const struct {
        const std::string* file;
        bool bCallback;
        int nAnswer;
        const char* medium; // the default after the pass, or null
        int nAsked;
    } cases[] = {
        {&two, true, 0, "A", 1},
        {&two, true, 1, nullptr, 1},
        {&two, false, 0, nullptr, 0},
        {&one, true, 0, "Only", 0},
    };
    for (const auto& c : cases) {
        // Both values outlive a row, so they are set again before each scan.
        s_nAnswer = c.nAnswer, s_nAsked = 0;
        QV_DSC* d = Scan(*c.file, c.bCallback ? &Answer : nullptr);
        EXPECT_EQ(s_nAsked, c.nAsked);
        if (c.medium) {
            ASSERT_TRUE(d->pPageMedia);
            EXPECT_EQ(d->pPageMedia->name, c.medium);
        } else {
            EXPECT_FALSE(d->pPageMedia);
        }
        QV_DscUnref(d);
    }
}

} // namespace
} // namespace dsc_media_test
