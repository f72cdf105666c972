/*
 * Checks the pictures of cutting machines that the preview draws around the mat, from reading one
 * SVG piece to placing, turning and drawing a whole frame. Most tests write plain rectangles of
 * known size into a temporary folder, make it the resource folder and call Load, so every offset
 * can be worked out by hand in inches. The folder scope must be in place before Load, and a roll
 * cutter's frame is given its cutter first, because the origin corner decides the layout. Two
 * tests read the shipped pieces instead and compare them with a second, separate reading.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/files/svg/CQV_MivoObjectImporterSvg.h"
#include "app/ui/cut/CQV_MivoControlCutPreview_Cutter.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestResourceFolder.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {

using FrameResourceScope = mivora_test::ResourceFolderScope;

// A piece that is one filled rectangle of w by h inches (72 user units each).
std::string FramePieceSvg(double w, double h, const char* fill = "#808080")
{
    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << 72 * w << "\" height=\"" << 72 * h << "\">"
      << "<rect x=\"0\" y=\"0\" width=\"" << 72 * w << "\" height=\"" << 72 * h << "\" fill=\"" << fill
      << "\"/></svg>";
    return s.str();
}

// The ending is added to a machine's prefix to make the file name. Width and height are in inches.
struct PieceSize {
    const char* ending;
    double w, h;
};

// Writes prefix + ending for each piece into the folder.
void WritePieces(const mivora_test::TempDir& dir, const std::string& prefix, const std::vector<PieceSize>& pieces)
{
    for (const PieceSize& p : pieces)
        dir.Write(prefix + p.ending, FramePieceSvg(p.w, p.h));
}

// The top and the bottom are equally wide and stand between the two sides, so the whole frame is 2
// + 17 + 2 = 21 wide and 16 high.
const std::vector<PieceSize> kKarto2Pieces = {
    {"_left.svg", 2, 16}, {"_right.svg", 2, 16}, {"_top.svg", 17, 2.5}, {"_bottom.svg", 17, 16}};
const std::vector<PieceSize> kRollPieces = {{"_left.svg", 3, 9},   {"_right.svg", 3, 9},  {"_top.svg", 13, 2.4},
                                            {"_bottom.svg", 13, 9}, {"_buttons.svg", 2.5, 1.2}};

// Supplies just the origin corner, on which the place of the roll cutter's carriage depends. It
// has no device and no settings to give.
class FrameTestCutter : public CQV_MivoCutter {
public:
    explicit FrameTestCutter(int corner) : m_nCorner(corner) {}
    int GetOriginCorner() const override { return m_nCorner; }
    CQV_MivoDevice* CreateDevice() override { return nullptr; }
    CQV_MivoCutterSettings* GetSettings() override { return nullptr; }
    int m_nCorner;
};

// The bottom is left out because it shares its columns with the top. All three pieces must be
// loaded.
double SumOfLaidOutWidths(const QV_FRAME_PIECES& p)
{
    return p.left->GetWidth() + p.top->GetWidth() + p.right->GetWidth();
}

} // namespace

// A picture read a second time is a copy of the first reading: it draws the same
// pixels as a reading of its own file does.
TEST(MivoCutPreviewFrame, APieceReadAgainDrawsAsItsFileDoes)
{
    const std::string resources = std::string(MIVORA_SOURCE_DIR) + "/resources/";
    FrameResourceScope scope(resources);
    const auto drawn = [](CQV_MivoObject& piece) {
        CQV_MivoGfxContext g;
        EXPECT_TRUE(g.Create(240, 240, 1));
        g.Clear(0xFFFFFFFF);
        // The longer side is made to fill the 240 pixels. Sizes are in inches and drawing is in
        // 1/96 inch: for a piece 9 inches long the scale is 240 / 864.
        const double side = std::max(piece.GetWidth(), piece.GetHeight());
        g.Scale(240.0 / (side * 96), 240.0 / (side * 96));
        // Moves the piece's top left corner to the origin, so pieces placed differently can still
        // give equal pictures.
        g.Translate(-piece.GetX() * 96, -piece.GetY() * 96);
        piece.Draw(g, CQV_MivoControlCutPreview_Cutter::kBackgroundFlags, nullptr, nullptr);
        g.Flush();
        bool flag = false;
        const uint8_t* pixels = g.GetPixels(&flag);
        // Copied into a string because the context, and the pixels with it, end with this call.
        // Equal contexts have equal strides, so whole buffers can be compared.
        return std::string(reinterpret_cast<const char*>(pixels), size_t(g.GetStride()) * 240);
    };
    for (const char* name : {"uscutter_left.svg", "uscutter_top.svg", "uscutter_buttons.svg", "karto2_bottom.svg"}) {
        SCOPED_TRACE(name);
        std::string bytes;
        {
            std::FILE* f = std::fopen((resources + name).c_str(), "rb");
            ASSERT_NE(f, nullptr);
            char buffer[4096];
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
                bytes.append(buffer, n);
            std::fclose(f);
        }
        // The reference comes from the file's bytes through an importer of its own, so nothing
        // remembered from an earlier reading can take part in it.
        CQV_MivoObjectImporterSvg own;
        std::unique_ptr<CQV_MivoObject> file(
            own.ImportMemory(bytes.data(), bytes.size(), CQV_MivoObjectImporterSvg::kSvg72Dpi));
        ASSERT_TRUE(file);
        CQV_MivoObjectImporterSvg importer;
        // The order matters: the first call reads the piece, and the second, with the same
        // importer and name, gives the copy under test.
        QV_FramePiece first = Mivo_ImportFramePiece(importer, name);
        QV_FramePiece again = Mivo_ImportFramePiece(importer, name);
        ASSERT_TRUE(first);
        ASSERT_TRUE(again);
        EXPECT_DOUBLE_EQ(again->GetWidth(), file->GetWidth());
        EXPECT_DOUBLE_EQ(again->GetHeight(), file->GetHeight());
        const std::string expected = drawn(*file);
        EXPECT_EQ(drawn(*first), expected);
        EXPECT_TRUE(drawn(*again) == expected) << "the copy draws other pixels";
        // The ground was cleared to white, so a buffer of nothing but ff bytes would mean that two
        // empty pictures had been compared.
        EXPECT_NE(expected.find_first_not_of('\xff'), std::string::npos) << "the piece draws nothing";
    }
}

// The shipped pieces are as large as an independent reader finds their drawings.
TEST(MivoCutPreviewFrame, ShippedPiecesHaveTheirDrawnSize)
{
    const std::vector<std::string> names = {
        "karto2_left.svg",   "karto2_right.svg",  "karto2_top.svg",    "karto2_bottom.svg",  "uscutter_left.svg",
        "uscutter_right.svg", "uscutter_top.svg", "uscutter_bottom.svg", "uscutter_buttons.svg"};
    const std::string resources = std::string(MIVORA_SOURCE_DIR) + "/resources/";
    std::string command = "/usr/bin/python3 " + std::string(MIVORA_SOURCE_DIR) + "/tests/app/ui/frame_piece_sizes.py";
    for (const std::string& n : names)
        command += " '" + resources + n + "'";
    std::map<std::string, std::pair<double, double> > reference;
    // popen starts a shell and can succeed even if Python or the script is absent. Such a failure
    // shows up only as missing lines, which the count below catches.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, pipe)) {
            std::istringstream in(line);
            std::string name;
            double w = 0, h = 0;
            // A line that is not a name and two numbers is skipped.
            if (in >> name >> w >> h)
                reference[name] = {w, h};
        }
        pclose(pipe);
    }
    ASSERT_EQ(reference.size(), names.size()) << "python3-svgelements did not read every piece";
    FrameResourceScope scope(resources);
    CQV_MivoObjectImporterSvg importer;
    for (const std::string& n : names) {
        SCOPED_TRACE(n);
        QV_FramePiece piece = Mivo_ImportFramePiece(importer, n.c_str());
        ASSERT_TRUE(piece);
        // The script reports SVG user units, 72 to the inch, while a piece gives its size in
        // inches. A name the script did not report would read as 0 here and fail.
        EXPECT_NEAR(piece->GetWidth(), reference[n].first / 72, 0.01);
        EXPECT_NEAR(piece->GetHeight(), reference[n].second / 72, 0.01);
    }
}

TEST(MivoCutPreviewFrame, RollCutterBodyFollowsTheMaterialWidth)
{
    // Bodies grow in steps of 12 inches and are one inch wider than the step: 13, 25, 37. A
    // material of 12.5 still gets the body for 12, while 13 already needs the next one.
    const struct {
        double material, body;
    } cases[] = {{12, 13}, {12.5, 13}, {13, 25}, {24, 25}, {25, 37}, {0.5, 13}};
    mivora_test::TempDir dir;
    WritePieces(dir, "uscutter", kRollPieces);
    FrameResourceScope scope(dir.path);
    CQV_MivoData document(nullptr);
    FrameTestCutter cutter(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.material);
        EXPECT_DOUBLE_EQ(CQV_MivoControlCutPreview_Hpgl::BodyWidth(c.material), c.body);
        CQV_MivoControlCutPreview_USCutter frame;
        frame.SetCutter(&cutter);
        ASSERT_TRUE(frame.Load(&document, c.material, 12));
        const QV_FRAME_PIECES& p = frame.Pieces();
        EXPECT_NEAR(p.top->GetWidth(), c.body, 1e-6);
        EXPECT_NEAR(p.bottom->GetWidth(), c.body, 1e-6);
        EXPECT_NEAR(p.top->GetHeight(), 2.4, 1e-6);  // stretched along one axis only
        // The bar hangs 0.6 below the sides' top; the buttons sit 1.5 inside its end,
        // centred on it; the right side follows the bar.
        EXPECT_NEAR(p.top->GetY() - p.left->GetY(), 0.6, 1e-6);
        EXPECT_NEAR(p.top->GetX(), p.left->GetX() + 3, 1e-6);
        // For a body of 13, measured from the left side: the bar runs from 3 to 16, the right side
        // starts at 16 and the total is 19. The buttons end at 14.5 and, being 2.5 wide, start at
        // 12.
        EXPECT_NEAR(p.right->GetX(), p.top->GetX() + c.body, 1e-6);
        EXPECT_NEAR(p.extra1->GetX() + p.extra1->GetWidth(), p.right->GetX() - 1.5, 1e-6);
        // 0.6 is half the height of the buttons and 1.2 half that of the bar, so this compares
        // their middles.
        EXPECT_NEAR(p.extra1->GetY() + 0.6, p.top->GetY() + 1.2, 1e-6);
        EXPECT_NEAR(frame.GetTotalWidth(), 3 + c.body + 3, 1e-6);
        // The reported total is also compared with the pieces as placed, so the two cannot drift
        // apart.
        EXPECT_NEAR(frame.GetTotalWidth(), SumOfLaidOutWidths(p), 1e-9);
        EXPECT_NEAR(frame.GetTotalHeight(), 9, 1e-6);
    }
}

TEST(MivoCutPreviewFrame, RollCutterOffsetsByOriginCornerAndOrientation)
{
    mivora_test::TempDir dir;
    WritePieces(dir, "uscutter", kRollPieces);
    FrameResourceScope scope(dir.path);
    const struct {
        const char* name;
        int orientation, corner;
        // Left and top are the space the frame takes beside and above the mat; the selection
        // values are the smallest x and y of all placed pieces. For corner 3 upright the side's 3
        // inches and another 0.5 make 3.5, and the carriage starts at 20 - 2.4 = 17.6.
        double left, top, selectionX, selectionY;
    } cases[] = {
        // The mat below the carriage; with another corner the carriage at the far end.
        {"vertical, corner 0", 1, 0, 3, 2.4, 0, 0},
        {"vertical, corner 3", 1, 3, 3.5, 0, 0, 20 - 2.4},
        // Turned a quarter: the former top band on the left, the right side and the bar
        // (now as wide as they were high) above the mat.
        {"horizontal, corner 0", 0, 0, 2.4, 9 + 2.4, 0, 0},
        {"horizontal, corner 3", 0, 3, 0, 3 + 0.5, 12 - 2.4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_MivoData document(nullptr);
        // Set before Load, which reads it while it places the pieces.
        document.m_Orientation = c.orientation;
        FrameTestCutter cutter(c.corner);
        CQV_MivoControlCutPreview_USCutter frame;
        frame.SetCutter(&cutter);
        // a = 12 of material, b = 20 of length (the second argument first when horizontal).
        ASSERT_TRUE(frame.Load(&document, c.orientation == 1 ? 12 : 20, c.orientation == 1 ? 20 : 12));
        EXPECT_NEAR(frame.m_fLeftWidth, c.left, 1e-6);
        EXPECT_NEAR(frame.m_fTopHeight, c.top, 1e-6);
        const QV_FRAME_PIECES& p = frame.Pieces();
        // Starts far beyond any piece, so the first one replaces it. All five pieces take part,
        // since which of them lies outermost changes with the turn and the corner.
        double x = 1e9, y = 1e9;
        for (const QV_FramePiece* piece : {&p.left, &p.right, &p.top, &p.bottom, &p.extra1}) {
            x = std::min(x, (*piece)->GetX());
            y = std::min(y, (*piece)->GetY());
        }
        EXPECT_NEAR(x, c.selectionX, 1e-6);
        EXPECT_NEAR(y, c.selectionY, 1e-6);
        EXPECT_NEAR(frame.GetTotalWidth(), SumOfLaidOutWidths(p), 1e-9);
    }
}

// Placing again for the document's mat puts the carriage at the far end whatever the corner.
TEST(MivoCutPreviewFrame, RollCutterRelayoutPutsTheCarriageAtTheFarEnd)
{
    mivora_test::TempDir dir;
    WritePieces(dir, "uscutter", kRollPieces);
    FrameResourceScope scope(dir.path);
    CQV_MivoData document(nullptr);
    document.SetMatSize(12, 20);
    FrameTestCutter cutter(0);
    CQV_MivoControlCutPreview_USCutter frame;
    frame.SetCutter(&cutter);
    ASSERT_TRUE(frame.Load(&document, 20, 12));
    // After Load the corner still counts: with corner 0 the carriage is at the near end and takes
    // its 2.4 inches above the mat.
    EXPECT_NEAR(frame.m_fTopHeight, 2.4, 1e-6);
    // With zeros passed, the size comes from the document's mat set above.
    ASSERT_TRUE(frame.Relayout(&document, 0, 0));
    EXPECT_NEAR(frame.m_fLeftWidth, 3.5, 1e-6);
    EXPECT_NEAR(frame.m_fTopHeight, 0, 1e-6);
    // Height 20 first, as the preview passes it: 20 of material, 12 of length.
    EXPECT_NEAR(frame.Pieces().left->GetY(), 12 - 2.4, 1e-6);
    // A material of 20 lies between 13 and 24 and therefore gets the 25 inch body.
    EXPECT_NEAR(frame.Pieces().top->GetWidth(), 25, 1e-6);
}

TEST(MivoCutPreviewFrame, Karto2PlacesTheMatInsideTheCarriage)
{
    mivora_test::TempDir dir;
    WritePieces(dir, "karto2", kKarto2Pieces);
    FrameResourceScope scope(dir.path);
    {
        SCOPED_TRACE("vertical");
        CQV_MivoData document(nullptr);
        // The mat size is set on the document as well as passed to Load.
        document.SetMatSize(12, 12);
        CQV_MivoControlCutPreview_Karto2 frame;
        ASSERT_TRUE(frame.Load(&document, 12, 12));
        const QV_FRAME_PIECES& p = frame.Pieces();
        // The mat starts 2.5 inches right of the left side.
        EXPECT_NEAR(frame.m_fLeftWidth, p.left->GetWidth() + 2.5, 1e-6);
        EXPECT_NEAR(frame.m_fLeftWidth, 4.5, 1e-6);
        EXPECT_NEAR(frame.m_fTopHeight, 2.5, 1e-6);
        EXPECT_NEAR(frame.m_fRightWidth, 2, 1e-6);
        EXPECT_NEAR(p.left->GetX(), 0, 1e-6);
        // The pieces follow each other without a gap: the left side covers 0 to 2, the top 2 to
        // 19, and the right side starts at 19.
        EXPECT_NEAR(p.top->GetX(), 2, 1e-6);
        EXPECT_NEAR(p.bottom->GetX(), 2, 1e-6);
        EXPECT_NEAR(p.right->GetX(), 19, 1e-6);
        EXPECT_NEAR(frame.GetTotalWidth(), 21, 1e-6);
        EXPECT_NEAR(frame.GetTotalHeight(), 16, 1e-6);
    }
    {
        SCOPED_TRACE("horizontal");
        CQV_MivoData document(nullptr);
        document.SetMatSize(12, 12);
        document.m_Orientation = 0;
        CQV_MivoControlCutPreview_Karto2 frame;
        ASSERT_TRUE(frame.Load(&document, 12, 12));
        EXPECT_NEAR(frame.m_fLeftWidth, 2.5, 1e-6);             // the former top height
        // Comes to 4.5.
        EXPECT_NEAR(frame.m_fTopHeight, 17 + 2 - 2.5 - 12, 1e-6);  // top + right - inset - mat height
        // After the quarter turn a piece is as wide as it was high.
        EXPECT_NEAR(frame.GetTotalWidth(), 16 + 2.5 + 16, 1e-6);
        EXPECT_NEAR(frame.GetTotalWidth(), SumOfLaidOutWidths(frame.Pieces()), 1e-9);
    }
}

// The roll cutter's carriage and buttons are drawn at a fill opacity of their own,
// the sides at the dimmed opacity; afterwards the factor is what it was.
TEST(MivoCutPreviewFrame, ForegroundLeavesTheOpacityFactor)
{
    mivora_test::TempDir dir;
    // White pieces on a black ground make the red value of a pixel equal to the opacity times 255.
    for (const PieceSize& p : kRollPieces)
        dir.Write(std::string("uscutter") + p.ending, FramePieceSvg(p.w, p.h, "#ffffff"));
    FrameResourceScope scope(dir.path);
    CQV_MivoData document(nullptr);
    FrameTestCutter cutter(0);
    CQV_MivoControlCutPreview_USCutter frame;
    frame.SetCutter(&cutter);
    ASSERT_TRUE(frame.Load(&document, 12, 12));
    // The factor is global to the program, so it is put back at the end for the tests that run
    // later.
    const double saved = g_MivoDimOpacity;
    g_MivoDimOpacity = 0.75;
    CQV_MivoGfxContext g;
    ASSERT_TRUE(g.Create(200, 120, 1));
    g.Clear(0xFF000000);
    g.Scale(10.0 / 96, 10.0 / 96);  // ten pixels an inch (document units are 1/96 inch)
    frame.DrawForeground(g);
    EXPECT_DOUBLE_EQ(g_MivoDimOpacity, 0.75);
    // Drawing has to be finished before the pixels are read.
    g.Flush();
    bool flag = false;
    const uint8_t* pixels = g.GetPixels(&flag);
    ASSERT_NE(pixels, nullptr);
    // The stride counts bytes, so the row is found first and then read as 32 bit pixels, with red
    // in bits 16 to 23.
    const auto red = [&](int x, int y) {
        return int((reinterpret_cast<const uint32_t*>(pixels + y * g.GetStride())[x] >> 16) & 0xFF);
    };
    // A side at (1, 5) inches, the bar at (8, 1.8) clear of the buttons.
    EXPECT_NEAR(red(10, 50), 0.75 * 255, 3);
    // The bar keeps 0.4, about 102, although the factor was set to 0.75, which gives the side
    // about 191. The point is halfway down the bar, which hangs from 0.6 to 3 inches.
    EXPECT_NEAR(red(80, 18), 0.4 * 255, 3);
    g_MivoDimOpacity = saved;
}

// A frame whose pieces are not all there, or not all readable, has nothing to show.
TEST(MivoCutPreviewFrame, MissingOrDamagedPiecesFailTheLoad)
{
    const struct {
        const char* name;
        const char* ending;  // the piece left out or cut off
        bool cutOff;
    } cases[] = {
        {"no top", "_top.svg", false},
        {"no bottom", "_bottom.svg", false},
        {"left cut off", "_left.svg", true},
        {"right empty", "_right.svg", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mivora_test::TempDir dir;
        for (const PieceSize& p : kKarto2Pieces) {
            // The piece named by the case is left out unless cutOff is set. Then the case's name
            // decides: one that starts with r gets an empty file, any other the first 90
            // characters, which end inside the rect tag. A new case has to be named accordingly.
            if (std::string(p.ending) != c.ending)
                dir.Write(std::string("karto2") + p.ending, FramePieceSvg(p.w, p.h));
            else if (c.cutOff)
                dir.Write(std::string("karto2") + p.ending,
                          std::string(c.name)[0] == 'r' ? std::string() : FramePieceSvg(p.w, p.h).substr(0, 90));
        }
        FrameResourceScope scope(dir.path);
        CQV_MivoData document(nullptr);
        CQV_MivoControlCutPreview_Karto2 frame;
        EXPECT_FALSE(frame.Load(&document, 12, 12));
        EXPECT_FALSE(frame.Pieces().Has());
        // Loading is all or nothing: in the first two cases the left piece is readable, yet it is
        // not kept.
        EXPECT_FALSE(frame.Pieces().left);
    }
}

// The members no cutter kind creates: each loads its own pieces in both orientations,
// reports the sum of its laid-out widths, and fails without a piece.
TEST(MivoCutPreviewFrame, OtherMembersLoadTheirPieces)
{
    using Make = std::function<std::unique_ptr<CQV_MivoControlCutPreview_Cutter>()>;
    const struct {
        const char* prefix;
        // Pieces needed besides the left, right, top and bottom that every frame has.
        std::vector<const char*> extras;
        // A function and not a finished frame, since each orientation and the failing load at the
        // end start with a new one.
        Make make;
        double barWidth;  // 0: the top piece keeps its width
    } cases[] = {
        {"zing", {}, [] { return std::make_unique<CQV_MivoControlCutPreview_KnkZing>(); }, 0},
        {"knkforce", {}, [] { return std::make_unique<CQV_MivoControlCutPreview_KnkForce>(); }, 0},
        {"koala", {}, [] { return std::make_unique<CQV_MivoControlCutPreview_Koala>(); }, 0},
        {"pazzles", {"_blade.svg", "_buttons.svg"}, [] { return std::make_unique<CQV_MivoControlCutPreview_Pazzles>(); }, 0},
        {"portrait", {}, [] { return std::make_unique<CQV_MivoControlCutPreview_Portrait>(); }, 10},
        {"sd", {}, [] { return std::make_unique<CQV_MivoControlCutPreview_SD>(); }, 10},
        {"cameo", {}, [] { return std::make_unique<CQV_MivoControlCutPreview_Cameo>(); }, 14},
        {"icraft", {}, [] { return std::make_unique<CQV_MivoControlCutPreview_ICraft>(); }, 14},
        {"gccengraver", {"_buttons.svg"}, [] { return std::make_unique<CQV_MivoControlCutPreview_GccEngraver>(); }, 0},
        {"wendo", {"_blade.svg"}, [] { return std::make_unique<CQV_MivoControlCutPreview_Wendo>(); }, 12},
        {"sbullet", {"_buttons.svg"}, [] { return std::make_unique<CQV_MivoControlCutPreview_SilverBullet>(); }, 13},
        {"gcc", {"_buttons.svg"}, [] { return std::make_unique<CQV_MivoControlCutPreview_Gcc>(); }, 13},
        {"gazelle", {"_buttons.svg"}, [] { return std::make_unique<CQV_MivoControlCutPreview_Gazelle>(); }, 14},
    };
    FrameTestCutter cutter(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        mivora_test::TempDir dir;
        WritePieces(dir, c.prefix, {{"_left.svg", 2, 9}, {"_right.svg", 2, 9}, {"_top.svg", 11, 2}, {"_bottom.svg", 11, 9}});
        for (const char* extra : c.extras)
            dir.Write(std::string(c.prefix) + extra, FramePieceSvg(1, 0.5));
        FrameResourceScope scope(dir.path);
        for (int orientation : {1, 0}) {
            CQV_MivoData document(nullptr);
            document.m_Orientation = orientation;
            std::unique_ptr<CQV_MivoControlCutPreview_Cutter> frame = c.make();
            // Only the frames derived from the roll cutter's class take a cutter; the others are
            // loaded without one.
            if (auto* roll = dynamic_cast<CQV_MivoControlCutPreview_Hpgl*>(frame.get()))
                roll->SetCutter(&cutter);
            ASSERT_TRUE(frame->Load(&document, 12, 12)) << orientation;
            // For cameo this gives 2 + 14 + 2 = 18 upright. Turned, the total is 20 for every
            // frame, because stretching the bar changes its length but not its height of 2.
            const double bar = c.barWidth > 0 ? c.barWidth : 11;
            // Vertical: the pieces side by side; horizontal: turned, each as wide as it was high.
            EXPECT_NEAR(frame->GetTotalWidth(), orientation == 1 ? 2 + bar + 2 : 9 + 2 + 9, 1e-6) << orientation;
            EXPECT_GE(frame->m_fLeftWidth, 0);
            EXPECT_GE(frame->m_fTopHeight, 0);
            EXPECT_EQ(frame->m_bHalfTurn, std::string(c.prefix) == "wendo");
            // No pixel is checked here; the calls show that every frame can be drawn in both
            // orientations.
            CQV_MivoGfxContext g;
            ASSERT_TRUE(g.Create(50, 50, 1));
            frame->DrawBackground(g);
            frame->DrawForeground(g);
        }
        if (std::string(c.prefix) == "gccengraver") {
            // Stretched around a 10 by 8 inch work area: the bar 1 wider, the sides 2 longer.
            CQV_MivoData document(nullptr);
            CQV_MivoControlCutPreview_GccEngraver engraver;
            ASSERT_TRUE(engraver.Load(&document, 12, 12));
            // Can only follow Load, as it stretches pieces already there: the sides go from 9 to 8
            // + 2 = 10 inches high, and the right side is placed after the bar again.
            engraver.FitWorkArea(10, 8);
            EXPECT_NEAR(engraver.Pieces().top->GetWidth(), 11, 1e-6);
            EXPECT_NEAR(engraver.Pieces().left->GetHeight(), 10, 1e-6);
            EXPECT_NEAR(engraver.Pieces().right->GetX(), engraver.Pieces().top->GetX() + 11, 1e-6);
        }
        // The same folder loaded twice just before. With the top removed a new frame has to fail,
        // so the pieces read for the earlier frames do not stand in for the file.
        std::remove(dir.File(std::string(c.prefix) + "_top.svg").c_str());
        CQV_MivoData document(nullptr);
        EXPECT_FALSE(c.make()->Load(&document, 12, 12));
    }
}
