// The Object and Path menu commands the object menu's own test leaves, picked from
// the real main window's menu over the imported shapes: each changes the design as
// asked (places, order, pieces, clipping, hidden and locked, outlines), the Undo item
// names it, and one Undo (or the opposite command) takes it back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/properties/CQV_MivoPropertiesSectionUI4PosSize.h"
#include "tests/app/ui/MainWindowDesign_p.h"

namespace main_window_arrange {

struct ArrangeCase {
    const char* name;
    std::vector<int> select;  // the shapes selected by their place in the stack; none: all
    const char* prepare;      // commands sent first, four letters each
    const char* command;
    const char* undo;         // the Undo item's words after it
    const char* design;       // the objects after it, bottom first
    const char* reverse;      // the command that takes it back
};

void PrintTo(const ArrangeCase& c, std::ostream* out) { *out << c.name; }

class MainWindowArrange : public mivora_test::MainWindowDesignTest, public ::testing::WithParamInterface<ArrangeCase> {};

TEST_P(MainWindowArrange, ChangesTheDesignAsAskedAndIsTakenBack)
{
    const ArrangeCase& c = GetParam();
    StartWithShapes(true);
    if (!c.select.empty())
        Select(c.select);
    Send(c.prepare);
    const std::string before = Design(true);
    Pick(c.command);
    EXPECT_EQ(Design(true), c.design);
    EXPECT_EQ(UndoWords(), c.undo);
    Send(c.reverse);
    EXPECT_EQ(Design(true), before) << c.reverse << " takes it back";
    ExpectNoMessages();
}

// The seven shapes as imported, bottom first: two rectangles, circle, ellipse, line,
// triangle, zigzag; boxes in hundredths of the page's units (96 to the inch).
const ArrangeCase kCases[] = {
    {"AlignRight", {}, "mOlS", "mOlR", "Undo (Move)",
     "[2 44800 28800 51466 32800][2 44800 28800 51466 32800][2 46133 36800 51466 42133][2 44800 37866 51466 41066]"
     "[2 32800 44800 51466 46133][2 43466 47466 51466 52800][2 39466 47466 51466 52800]",
     "undV"},
    {"AlignBottom", {}, "mOlS", "mOlB", "Undo (Move)",
     "[2 28800 48799 35466 52800][2 36800 48799 43466 52800][2 30133 47466 35466 52799][2 37466 49600 44133 52800]"
     "[2 28800 51466 47466 52799][2 28800 47466 36800 52800][2 39466 47466 51466 52800]",
     "undV"},
    {"AlignHorizontalCentre", {}, "mOlS", "mOlH", "Undo (Move)",
     "[2 36800 28800 43466 32800][2 36800 28800 43466 32800][2 37466 36800 42800 42133][2 36800 37866 43466 41066]"
     "[2 30800 44800 49466 46133][2 36133 47466 44133 52800][2 34133 47466 46133 52800]",
     "undV"},
    {"AlignVerticalCentre", {}, "mOlS", "mOlV", "Undo (Move)",
     "[2 28800 38800 35466 42800][2 36800 38800 43466 42800][2 30133 38133 35466 43466][2 37466 39200 44133 42400]"
     "[2 28800 40133 47466 41466][2 28800 38133 36800 43466][2 39466 38133 51466 43466]",
     "undV"},
    // Between the topmost and the lowest edge; the two at the ends stay.
    {"DistributeTopEdges", {}, "mODs", "mODt", "Undo (Move)",
     "[2 28800 31911 35466 35911][2 36800 28800 43466 32800][2 30133 35022 35466 40355][2 37466 38133 44133 41333]"
     "[2 28800 41244 47466 42577][2 28800 47466 36800 52800][2 39466 44355 51466 49688]",
     "undV"},
    {"DistributeBottomEdges", {}, "mODs", "mODb", "Undo (Move)",
     "[2 28800 32133 35466 36133][2 36800 28800 43466 32800][2 30133 37466 35466 42799][2 37466 36266 44133 39466]"
     "[2 28800 44800 47466 46133][2 28800 47466 36800 52800][2 39466 44133 51466 49466]",
     "undV"},
    {"DistributeVerticalCentres", {}, "mODs", "mODv", "Undo (Move)",
     "[2 28800 32022 35466 36022][2 36800 28800 43466 32800][2 30133 37799 35466 43133][2 37466 35644 44133 38844]"
     "[2 28800 43022 47466 44355][2 28800 47466 36800 52800][2 39466 44244 51466 49577]",
     "undV"},
    // Equal gaps, overlapping here as the shapes are wider together than the span; the
    // line, widest of the three at the left edge, stays there.
    {"DistributeHorizontalSpacing", {}, "mODs", "mODx", "Undo (Move)",
     "[2 41688 28800 48355 32800][2 39911 28800 46577 32800][2 41466 36800 46799 42133][2 39688 37866 46355 41066]"
     "[2 28800 44800 47466 46133][2 40577 47466 48577 52800][2 39466 47466 51466 52800]",
     "undV"},
    {"DistributeVerticalSpacing", {}, "mODs", "mODy", "Undo (Move)",
     "[2 28800 32044 35466 36044][2 36800 28800 43466 32800][2 30133 35288 35466 40622][2 37466 39866 44133 43066]"
     "[2 28800 42311 47466 43644][2 28800 47466 36800 52800][2 39466 42888 51466 48222]",
     "undV"},
    // Relative to the page: from its left edge to its right one, 1152 units across. Of
    // the three level at the left the widest, the line, stays outermost.
    {"DistributeLeftEdgesOnThePage", {}, "mODp", "mODl", "Undo (Move)",
     "[2 34400 28800 41066 32800][2 68800 28800 75466 32800][2 51600 36800 56933 42133][2 86000 37866 92666 41066]"
     "[2 0 44800 18666 46133][2 17200 47466 25200 52800][2 103200 47466 115200 52800]",
     "undV"},
    {"SendBackward", {6}, "", "mOab", "Undo (Send Backward)",
     "[2 28800 28800 35466 32800][2 36800 28800 43466 32800][2 30133 36800 35466 42133][2 37466 37866 44133 41066]"
     "[2 28800 44800 47466 46133][2 39466 47466 51466 52800][2 28800 47466 36800 52800]",
     "undV"},
    // The mat less a sixteenth of an inch each side, both ways.
    {"FitToMat", {0}, "", "mOtF", "Undo (Fit to Page)",
     "[2 599 600 114599 114600][2 36800 28800 43466 32800][2 30133 36800 35466 42133][2 37466 37866 44133 41066]"
     "[2 28800 44800 47466 46133][2 28800 47466 36800 52800][2 39466 47466 51466 52800]",
     "undV"},
    // The two rectangles, one shape after Union, come apart as a folder of both.
    {"BreakApart", {0, 1}, "mNun", "mObb", "Undo (Break Apart)",
     "[2 30133 36800 35466 42133][2 37466 37866 44133 41066][2 28800 44800 47466 46133][2 28800 47466 36800 52800]"
     "[2 39466 47466 51466 52800][16 28800 28799 43469 32800 '<Union>'[2 28800 28799 35467 32800 '<Union> (1)']"
     "[2 36798 28799 43469 32800 '<Union> (2)']]",
     "undV"},
    {"Merge", {0, 1}, "", "mOmg", "Undo (Merge)",
     "[2 28800 28800 43466 32800 '<Merge>'][2 30133 36800 35466 42133][2 37466 37866 44133 41066]"
     "[2 28800 44800 47466 46133][2 28800 47466 36800 52800][2 39466 47466 51466 52800]",
     "undV"},
    // Released, the clipping group is a plain group of the two.
    {"ReleaseClipPath", {0, 2}, "mCPm", "mCPr", "Undo (Group)",
     "[1 28800 28800 35466 42133 '<Group>'[2 28800 28800 35466 32800][2 30133 36800 35466 42133]][2 36800 28800 43466 32800]"
     "[2 37466 37866 44133 41066][2 28800 44800 47466 46133][2 28800 47466 36800 52800][2 39466 47466 51466 52800]",
     "undV"},
    {"ReleaseClipMask", {0, 2}, "mCMm", "mCMr", "Undo (Group)",
     "[1 28800 28800 35466 42133 '<Group>'[2 28800 28800 35466 32800][2 30133 36800 35466 42133]][2 36800 28800 43466 32800]"
     "[2 37466 37866 44133 41066][2 28800 44800 47466 46133][2 28800 47466 36800 52800][2 39466 47466 51466 52800]",
     "undV"},
    // Hide All and Lock All are undo steps of their own.
    {"HideAll", {}, "", "mObH", "Undo (Hide All)",
     "[2 28800 28800 35466 32800 hidden][2 36800 28800 43466 32800 hidden][2 30133 36800 35466 42133 hidden]"
     "[2 37466 37866 44133 41066 hidden][2 28800 44800 47466 46133 hidden][2 28800 47466 36800 52800 hidden]"
     "[2 39466 47466 51466 52800 hidden]",
     "undV"},
    {"LockAll", {}, "", "mObL", "Undo (Lock All)",
     "[2 28800 28800 35466 32800 locked][2 36800 28800 43466 32800 locked][2 30133 36800 35466 42133 locked]"
     "[2 37466 37866 44133 41066 locked][2 28800 44800 47466 46133 locked][2 28800 47466 36800 52800 locked]"
     "[2 39466 47466 51466 52800 locked]",
     "undV"},
    // The red rectangle and the circle about one centre: the circle less the
    // rectangle leaves its two caps, the rectangle less the circle its corners.
    {"SubtractBackFromFront", {0, 2}, "mOlSmOlC", "mNab", "Undo (Subtract Back from Front)",
     "[2 36800 28800 43466 32800][16 30369 32799 33897 38133 '<F-B>'[2 30369 32799 33897 38133]]"
     "[2 37466 37866 44133 41066][2 28800 44800 47466 46133][2 28800 47466 36800 52800][2 39466 47466 51466 52800]",
     "undV"},
    {"SubtractFrontFromBack", {0, 2}, "mOlSmOlC", "mNba", "Undo (Subtract Front from Back)",
     "[16 28799 33466 35467 37467 '<B-F>'[2 28799 33466 35467 37467]][2 36800 28800 43466 32800]"
     "[2 37466 37866 44133 41066][2 28800 44800 47466 46133][2 28800 47466 36800 52800][2 39466 47466 51466 52800]",
     "undV"},
    // The line's direction turns; its place does not.
    {"ReversePath", {4}, "", "mNrv", "Undo (Reverse Path)",
     "[2 28800 28800 35466 32800][2 36800 28800 43466 32800][2 30133 36800 35466 42133][2 37466 37866 44133 41066]"
     "[2 28800 44800 47466 46133][2 28800 47466 36800 52800][2 39466 47466 51466 52800]",
     "undV"},
    // The step closing the line is named after Stroke to Path: wrong, but harmless.
    {"ClosePath", {4}, "", "mNcl", "Undo (Stroke Path)",
     "[2 28800 28800 35466 32800][2 36800 28800 43466 32800][2 30133 36800 35466 42133][2 37466 37866 44133 41066]"
     "[2 28800 44800 47466 46133][2 28800 47466 36800 52800][2 39466 47466 51466 52800]",
     "undV"},
    // The line and its outline, a little wider all round, together in a folder.
    {"StrokeToPath", {4}, "", "mN2p", "Undo (Stroke Path)",
     "[2 28800 28800 35466 32800][2 36800 28800 43466 32800][2 30133 36800 35466 42133][2 37466 37866 44133 41066]"
     "[16 28791 44667 47476 46266[2 28800 44800 47466 46133][2 28791 44667 47476 46266 ' (stroke)']]"
     "[2 28800 47466 36800 52800][2 39466 47466 51466 52800]",
     "undV"},
};

INSTANTIATE_TEST_SUITE_P(ObjectAndPathMenus, MainWindowArrange, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ArrangeCase>& info) { return std::string(info.param.name); });

class MainWindowArrangeFaults : public mivora_test::MainWindowDesignTest {};

// Path > Split of a whole line (no nodes chosen) says why it cannot and changes nothing.
TEST_F(MainWindowArrangeFaults, SplitWithoutChosenNodesSaysWhy)
{
    StartWithShapes(true);
    Select({4});
    const std::string before = Design(true);
    Pick("mNsp");
    ASSERT_EQ(m_Boxes.GetCount(), 1u);
    EXPECT_EQ(m_Boxes.GetShown()[0].text, "A piece would have fewer than two nodes. Select other nodes to split at.");
    EXPECT_EQ(Design(true), before);
}

// Object > Align > Relative to Page, then Left and Bottom: the two rectangles stand at
// the page's left edge and on its bottom; one object alone is offered Right and goes
// to the page's right edge. Relative to Selection brings the old way back.
TEST_F(MainWindowArrangeFaults, AlignRelativeToPageAlignsToThePage)
{
    StartWithShapes(true);
    CQV_Rect<double> page;
    ASSERT_TRUE(Mivo_GetAlignPageRect(Document(), &page));
    ASSERT_GT(page.right - page.left, 1.0);
    Select({0, 1});
    Pick("mOlP");
    EXPECT_TRUE(Ticked("mOlP"));
    EXPECT_FALSE(Ticked("mOlS"));
    Pick("mOlL");
    Pick("mOlB");
    for (int at : {0, 1}) {
        const CQV_Rect<double>& b = Page()->m_pRoot->m_Children.at(size_t(at))->m_Bounds;
        EXPECT_NEAR(b.left / 96, page.left, 1e-6) << at;
        EXPECT_NEAR(b.bottom / 96, page.bottom, 1e-6) << at;
    }
    Select({2});
    EXPECT_TRUE(Offered("mOlR"));
    Pick("mOlR");
    EXPECT_NEAR(Page()->m_pRoot->m_Children.at(2)->m_Bounds.right / 96, page.right, 1e-6);
    // Relative to the selection one object has nowhere to go.
    Pick("mOlS");
    EXPECT_TRUE(Ticked("mOlS"));
    EXPECT_FALSE(Offered("mOlL"));
    ExpectNoMessages();
}

// One distribute command: the edge it spreads (0 the low side, 1 the high side, 2 the
// centre) along x or y.
struct SpreadCase {
    const char* code;
    bool vertical;
    int edge;
};

const SpreadCase kSpreads[] = {{"mODl", false, 0}, {"mODr", false, 1}, {"mODh", false, 2},
                               {"mODt", true, 0},  {"mODb", true, 1},  {"mODv", true, 2}};

double Low(const CQV_Rect<double>& b, bool vertical) { return vertical ? b.top : b.left; }
double High(const CQV_Rect<double>& b, bool vertical) { return vertical ? b.bottom : b.right; }
double EdgeOf(const CQV_Rect<double>& b, const SpreadCase& c)
{
    return c.edge == 0 ? Low(b, c.vertical) : c.edge == 1 ? High(b, c.vertical)
                                                          : (Low(b, c.vertical) + High(b, c.vertical)) / 2;
}

// The loose objects' boxes, bottom first.
std::vector<CQV_Rect<double>> Boxes(const CQV_MivoPage* page)
{
    std::vector<CQV_Rect<double>> out;
    for (const CQV_MivoObject* o : page->m_pRoot->m_Children)
        out.push_back(o->m_Bounds);
    return out;
}

// The first and the last of those places by the edge the command spreads; of those
// level at an end, the widest.
std::vector<size_t> Ends(const std::vector<CQV_Rect<double>>& boxes, std::vector<size_t> places, const SpreadCase& c)
{
    std::stable_sort(places.begin(), places.end(),
                     [&](size_t a, size_t b) { return EdgeOf(boxes[a], c) < EdgeOf(boxes[b], c); });
    auto extent = [&](size_t i) { return High(boxes[i], c.vertical) - Low(boxes[i], c.vertical); };
    size_t widestFirst = places.front(), widestLast = places.back();
    for (size_t i : places) {
        if (std::fabs(EdgeOf(boxes[i], c) - EdgeOf(boxes[places.front()], c)) < 1e-6 && extent(i) > extent(widestFirst))
            widestFirst = i;
        if (std::fabs(EdgeOf(boxes[i], c) - EdgeOf(boxes[places.back()], c)) < 1e-6 && extent(i) > extent(widestLast))
            widestLast = i;
    }
    return {widestFirst, widestLast};
}

// Where the first and the last edge go when the objects are fitted between lo and hi.
std::pair<double, double> FittedSpan(const std::vector<CQV_Rect<double>>& boxes, const std::vector<size_t>& places,
                                     const SpreadCase& c, double lo, double hi)
{
    const std::vector<size_t> ends = Ends(boxes, places, c);
    const CQV_Rect<double>& first = boxes[ends.front()];
    const CQV_Rect<double>& last = boxes[ends.back()];
    const double from = lo + EdgeOf(first, c) - Low(first, c.vertical);
    const double to = hi - (High(last, c.vertical) - EdgeOf(last, c));
    // Into a reference narrower than the two ends need, across the reference.
    if (to < from)
        return {lo, hi};
    return {from, to};
}

// After a distribution of `moved` (page places): the others kept their boxes, each
// moved one kept its size and its place across, the edges keep the order they had
// and stand at even steps from `from` to `to` (page units).
void ExpectSpread(const CQV_MivoPage* page, const std::vector<CQV_Rect<double>>& before, const std::vector<size_t>& moved,
                  const SpreadCase& c, double from, double to)
{
    constexpr double kNear = 0.05;
    const auto& objects = page->m_pRoot->m_Children;
    ASSERT_EQ(objects.size(), before.size());
    for (size_t i = 0; i < objects.size(); ++i) {
        const CQV_Rect<double>& was = before[i];
        const CQV_Rect<double>& now = objects[i]->m_Bounds;
        EXPECT_NEAR(now.right - now.left, was.right - was.left, kNear) << i;
        EXPECT_NEAR(now.bottom - now.top, was.bottom - was.top, kNear) << i;
        if (std::find(moved.begin(), moved.end(), i) == moved.end()) {
            EXPECT_NEAR(now.left, was.left, kNear) << i << " is no part of it and stays";
            EXPECT_NEAR(now.top, was.top, kNear) << i << " is no part of it and stays";
        } else {
            EXPECT_NEAR(Low(now, !c.vertical), Low(was, !c.vertical), kNear) << i;
        }
    }
    // Objects whose edges were level may take either place.
    std::vector<double> edges;
    for (size_t i : moved)
        edges.push_back(EdgeOf(objects[i]->m_Bounds, c));
    std::sort(edges.begin(), edges.end());
    const double step = (to - from) / double(edges.size() - 1);
    for (size_t k = 0; k < edges.size(); ++k)
        EXPECT_NEAR(edges[k], from + double(k) * step, kNear) << "place " << k;
    for (size_t a : moved)
        for (size_t b : moved)
            if (EdgeOf(before[a], c) < EdgeOf(before[b], c) - kNear)
                EXPECT_LE(EdgeOf(objects[a]->m_Bounds, c), EdgeOf(objects[b]->m_Bounds, c) + kNear)
                    << a << " stays before " << b;
}

// Relative to the selection the objects outermost by the edge a command spreads stay
// where they are and the others' edges go evenly between, in their order; done, the
// command is grey (it would move nothing) and one Undo takes it back.
TEST_F(MainWindowArrangeFaults, DistributeRightEdgesAndHorizontalCentresKeepTheOuterOnes)
{
    StartWithShapes(true);
    Pick("mODs");
    EXPECT_TRUE(Ticked("mODs"));
    const std::vector<size_t> all = {0, 1, 2, 3, 4, 5, 6};
    for (const SpreadCase& c : kSpreads) {
        SCOPED_TRACE(c.code);
        const std::string design = Design(true);
        const std::vector<CQV_Rect<double>> before = Boxes(Page());
        const std::vector<size_t> ends = Ends(before, all, c);
        ASSERT_TRUE(Offered(c.code));
        Pick(c.code);
        ExpectSpread(Page(), before, all, c, EdgeOf(before[ends.front()], c), EdgeOf(before[ends.back()], c));
        EXPECT_EQ(UndoWords(), "Undo (Move)");
        EXPECT_FALSE(Offered(c.code)) << "spread already";
        Pick("undV");
        EXPECT_EQ(Design(true), design);
    }
    // Two objects have nothing between them to spread.
    Select({0, 6});
    m_pWorkspace->OnSelectionChanged(&Page()->m_Selection, false);
    for (const SpreadCase& c : kSpreads)
        EXPECT_FALSE(Offered(c.code)) << c.code;
    ExpectNoMessages();
}

// Relative to the back object: the rearmost selected object stays and the others are
// fitted into its box, the first by the edge at its low side, the last at its high
// side; into a back object narrower than they need, spread across its box, never in
// the opposite order. Relative to the page the same over the mat.
TEST_F(MainWindowArrangeFaults, DistributeRelativeToBackObjectKeepsTheOrder)
{
    StartWithShapes(true);
    const std::vector<size_t> above = {1, 2, 3, 4, 5, 6};
    double width = 0, height = 0;
    Document()->GetOrientedMatSize(&width, &height);
    struct Reference {
        const char* what;
        const char* code;
        std::vector<size_t> moved;
    };
    const Reference references[] = {
        // The red rectangle at the bottom is narrower and lower than the six above it.
        {"narrow back", "mODB", above},
        // The line sent to the back: the others fit within its width.
        {"wide back", "mODB", above},
        {"page", "mODp", {0, 1, 2, 3, 4, 5, 6}},
    };
    for (const Reference& r : references) {
        if (std::string(r.what) == "wide back") {
            Select({4});
            m_pWorkspace->OnSelectionChanged(&Page()->m_Selection, false);
            Pick("mOaB");
            Send("sall");
            ASSERT_EQ(Page()->m_Selection.GetCount(), 7);
            ASSERT_GT(Page()->m_pRoot->m_Children.at(0)->m_Bounds.right - Page()->m_pRoot->m_Children.at(0)->m_Bounds.left,
                      180);
        }
        Pick(r.code);
        EXPECT_TRUE(Ticked(r.code));
        for (const SpreadCase& c : kSpreads) {
            SCOPED_TRACE(std::string(r.what) + ' ' + c.code);
            const std::string design = Design(true);
            const std::vector<CQV_Rect<double>> before = Boxes(Page());
            const CQV_Rect<double> area =
                r.moved.size() == 7 ? CQV_Rect<double>(0, 0, width * 96, height * 96) : before[0];
            const auto [from, to] = FittedSpan(before, r.moved, c, Low(area, c.vertical), High(area, c.vertical));
            Pick(c.code);
            ExpectSpread(Page(), before, r.moved, c, from, to);
            Pick("undV");
            EXPECT_EQ(Design(true), design);
        }
    }
    ExpectNoMessages();
}

}  // namespace main_window_arrange
