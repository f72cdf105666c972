// The layouts the nest finds, pinned for a table of pages: a change that makes the
// placer cheaper must place every part where it did before, at the same turn, and leave
// the same parts where they were for the same reasons.

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "OpsTestUtil.h"
#include "app/document/CQV_MivoPathList.h"
#include "app/operations/CQV_MivoObjectUtilsNest.h"

namespace nest_layouts {

// The root holds the layer and the layer holds the parts, so the raw pointer layer is valid only
// as long as root lives. Parts are passed to Add as raw pointers and become part of that tree.
struct Page {
    std::unique_ptr<CQV_MivoObject> root{opstest::Root()};
    CQV_MivoObject* layer = nullptr;
    Page()
    {
        layer = opstest::Container(kMivoTypeFolder, "Layer");
        root->AddChild(layer);
    }
    void Add(CQV_MivoObject* o) { layer->AddChild(o); }
};

// The top right quarter of the w by h box is left out, as y points down, so the shape fills three
// quarters of its bounds and leaves a notch that other parts can use.
CQV_MivoObjectShape* LShape(double x, double y, double w, double h)
{
    return opstest::PolygonShape(
        {{x, y}, {x + w / 2, y}, {x + w / 2, y + h / 2}, {x + w, y + h / 2}, {x + w, y + h}, {x, y + h}}, "L");
}

// Rectangles of seven widths, L shapes, 2-inch circles, rings and groups, in turn.
void AddMixed(Page& page, int n, double x0 = 3000, double y0 = 3000)
{
    const double u = 96;
    for (int i = 0; i < n; ++i) {
        // Ten parts to a row, 300 units apart both ways: part 23 lands in column 3 of row 2, at x0
        // + 900, y0 + 600.
        const double x = x0 + 300 * (i % 10), y = y0 + 300 * (i / 10);
        switch (i % 5) {
        // Here i is a multiple of 5, so i % 7 runs through 0, 5, 3, 1, 6, 4, 2 and gives seven
        // widths from 1.0 to 1.6 inches before it repeats at i = 35.
        case 0: page.Add(opstest::Rect(x, y, x + u * (1 + 0.1 * (i % 7)), y + u * 0.6)); break;
        case 1: page.Add(LShape(x, y, 1.5 * u, 1.2 * u)); break;
        case 2: page.Add(opstest::Circle(x + u, y + u, u)); break;
        case 3: {
            auto* ring = opstest::Circle(x + 60, y + 60, 60);
            // A circle of radius 30 inside the one of radius 60 makes the hole. It is added
            // straight to the path list, so the bounds are recomputed by hand afterwards.
            ring->m_PathList.AddCircle(CQV_Rect<double>(x + 30, y + 30, x + 90, y + 90));
            ring->RecomputeBounds();
            page.Add(ring);
            break;
        }
        default: {
            // The square and the circle beside it are 10 units apart, but the nest moves them as
            // one item. That is why 20 mixed parts give a placed count of 20.
            CQV_MivoObject* g = opstest::Container(kMivoTypeGroup, "G");
            g->AddChild(opstest::Rect(x, y, x + 40, y + 40));
            g->AddChild(opstest::Circle(x + 70, y + 20, 20));
            page.Add(g);
        }
        }
    }
}

struct Layout {
    std::string text;  // one line per item: its place and turn, or why it stayed
    int placed = 0;
};

// Turns one run into text that can be hashed. The seed is set before Prepare and Run, and both get
// the same settings; a different seed may lead to a different layout, so it belongs to the pinned
// result.
Layout NestOf(Page& page, const QV_NEST_SETTINGS& settings, uint64_t seed)
{
    CQV_MivoObjectUtilsNest nest;
    nest.SetSeed(seed);
    nest.AddObject(page.layer, 0);
    nest.Prepare(settings);
    nest.Run(settings);
    Layout layout;
    // Lines follow the order of m_vItems and carry its index. A change that only reorders the
    // items therefore changes the hash too, even if every part lands in the same place.
    for (size_t i = 0; i < nest.m_vItems.size(); ++i) {
        CQV_MivoObject* item = nest.m_vItems[i];
        char line[160];
        const char* why = nullptr;
        for (const QV_NEST_UNPLACED& u : nest.m_vUnplacedReasons)
            if (u.pObject == item)
                why = Mivo_NestUnplacedReasonText(u.reason);
        const QV_NEST_OBJECT_PLACEMENT* r = nest.FindPlacement(item);
        // An item counts as left behind if it has a reason or if it has no placement record. Only
        // an item with a record and no reason is added to placed.
        if (why || !r) {
            std::snprintf(line, sizeof line, "%zu stays: %s\n", i, why ? why : "no record");
        } else {
            // Seventeen significant digits reproduce a double exactly, so even a change in the
            // last bit of a position shows up in the hash.
            std::snprintf(line, sizeof line, "%zu at %.17g %.17g turned %" PRId64 "\n", i, r->fX, r->fY, r->nRotation);
            ++layout.placed;
        }
        layout.text += line;
    }
    return layout;
}

// The count and the hash belong to one seed and one page. Changing a part, its order, the sheet or
// the seed in make means that the hash has to be taken again.
struct Case {
    const char* name;
    std::function<void(Page&, QV_NEST_SETTINGS&)> make;
    uint64_t seed;
    int placed;     // parts placed on the sheet
    uint64_t hash;  // of the whole layout's text
};

void Sheet(QV_NEST_SETTINGS& s, double w, double h, int rotations)
{
    s.SetBinWidth(w);
    s.SetBinHeight(h);
    s.SetRotations(rotations);
}

TEST(NestLayouts, SameAsBeforeOnATableOfPages)
{
    const double u = 96;
    const Case cases[] = {
        {"mixed 20 on a 24-inch mat", [](Page& p, QV_NEST_SETTINGS& s) { AddMixed(p, 20); Sheet(s, 24, 24, 4); }, 3,
         20, 0x714338cc206f218cull},
        {"mixed 100 on a 24-inch mat", [](Page& p, QV_NEST_SETTINGS& s) { AddMixed(p, 100); Sheet(s, 24, 24, 4); }, 3,
         100, 0xbf038643afded7caull},
        {"mixed 200 on a 24-inch mat", [](Page& p, QV_NEST_SETTINGS& s) { AddMixed(p, 200); Sheet(s, 24, 24, 4); }, 7,
         200, 0x376c23800ab2b44cull},
        {"mixed 60 on a small sheet, most left for want of room",
         [](Page& p, QV_NEST_SETTINGS& s) { AddMixed(p, 60); Sheet(s, 6, 5, 7); }, 5, 11, 0xe35540ead04dbad8ull},
        {"parts larger than the mat beside ones that fit",
         [u](Page& p, QV_NEST_SETTINGS& s) {
             // None of the three named parts fits a 12-inch mat at a quarter turn: 30 inches both
             // ways, 14 inches long, and a circle 14 inches across. Only the 15 mixed parts are
             // placed.
             p.Add(opstest::Rect(0, 0, 30 * u, 30 * u, "larger both ways"));
             p.Add(opstest::Rect(0, 0, 14 * u, 20, "too long"));
             AddMixed(p, 15);
             p.Add(opstest::Circle(7 * u, 7 * u, 7 * u, "wider than the mat"));
             Sheet(s, 12, 12, 4);
         },
         2, 15, 0x177094ecaa2787bull},
        {"parts lying across the mat's border and one of the mat's size",
         [u](Page& p, QV_NEST_SETTINGS& s) {
             p.Add(opstest::Rect(-u, -u, u, u, "across the top left corner"));
             p.Add(opstest::Rect(11 * u, 5 * u, 13 * u, 6 * u, "across the right edge"));
             p.Add(opstest::Rect(0, 0, 12 * u, 12 * u, "the mat's size"));
             p.Add(opstest::Rect(0, 0, 11.8 * u, 0.5 * u, "the mat's width less the gap"));
             p.Add(opstest::Circle(0, 6 * u, u, "on the left edge"));
             // Starting at x = -300 and y = 11 inches, the row begins left of the mat and runs on
             // past its right side, so parts lie outside, inside and across the border. With the
             // five above that makes 15 parts, of which 14 are placed.
             AddMixed(p, 10, -300, 11 * u);
             Sheet(s, 12, 12, 4);
         },
         4, 14, 0xfc9aa6d50256fc25ull},
        {"an L-shaped sheet object",
         [u](Page& p, QV_NEST_SETTINGS& s) {
             AddMixed(p, 12);
             // The settings keep only a raw pointer to the sheet, and the nest runs after this
             // lambda has returned. A local unique_ptr would leave that pointer dangling; the
             // static one lives on.
             static std::unique_ptr<CQV_MivoObjectShape> sheet;
             sheet.reset(LShape(2 * u, u, 10 * u, 8 * u));
             s.SetRotations(4);
             s.pSheetObject = sheet.get();
         },
         9, 12, 0x34fd5b6dd0bd3af8ull},
        {"1,000 parts of three kinds",
         [u](Page& p, QV_NEST_SETTINGS& s) {
             for (int i = 0; i < 1000; ++i) {
                 // Forty columns and 25 rows, 60 units apart. The largest part is 48 units wide,
                 // so the parts don't overlap before the nest runs.
                 const double x = 2000 + 60 * (i % 40), y = 2000 + 60 * (i / 40);
                 if (i % 3 == 0)
                     p.Add(opstest::Rect(x, y, x + 0.5 * u, y + 0.3 * u));
                 else if (i % 3 == 1)
                     p.Add(opstest::Rect(x, y, x + 0.4 * u, y + 0.4 * u));
                 else
                     p.Add(LShape(x, y, 0.5 * u, 0.5 * u));
             }
             Sheet(s, 24, 24, 2);
         },
         11, 1000, 0x4f83037be584a1d9ull},
    };
    for (const Case& c : cases) {
        Page page;
        QV_NEST_SETTINGS settings;
        c.make(page, settings);
        const Layout layout = NestOf(page, settings, c.seed);
        // The count is checked apart from the hash, because it says at once whether parts were
        // lost or only moved.
        EXPECT_EQ(layout.placed, c.placed) << c.name;
        const uint64_t hash = opstest::Fnv1a64(layout.text);
        // A hash can't show what changed, so a failure prints the new hash and the first 2,000
        // characters of the layout to compare.
        EXPECT_EQ(hash, c.hash) << c.name << ": hash 0x" << std::hex << hash << std::dec << "\n"
                                << layout.text.substr(0, 2000);
        settings.pSheetObject = nullptr;
    }
}

// Twenty outlines at two turns each, six copies of every outline: forty kinds of part,
// so that many parts are the first of their kind and see every part placed before them.
void AddManyKinds(Page& page)
{
    const double u = 96;
    for (int copy = 0; copy < 6; ++copy)
        for (int k = 0; k < 20; ++k) {
            // Each copy of the twenty outlines fills two rows of ten, 260 units apart. The next
            // copy starts 600 units lower, which clears both rows.
            const double x = 2000 + 260 * (k % 10), y = 2000 + 260 * (k / 10) + 600 * copy;
            const double w = u * (0.5 + 0.04 * k), h = u * (0.3 + 0.03 * (k % 6));
            switch (k % 4) {
            case 0: page.Add(opstest::Rect(x, y, x + w, y + h)); break;
            case 1: page.Add(LShape(x, y, w, w * 0.8)); break;
            case 2: page.Add(opstest::Circle(x + h, y + h, h)); break;
            default:
                page.Add(opstest::PolygonShape({{x, y}, {x + w, y + 0.2 * h}, {x + 0.4 * w, y + 1.5 * h}}, "Triangle"));
            }
        }
}

TEST(NestLayouts, SameAsBeforeOnAPageOfFortyKinds)
{
    Page page;
    AddManyKinds(page);
    QV_NEST_SETTINGS settings;
    Sheet(settings, 24, 24, 2);
    const Layout layout = NestOf(page, settings, 5);
    // Six copies of twenty outlines make 120 parts, so the whole page must fit on the sheet.
    EXPECT_EQ(layout.placed, 120);
    const uint64_t hash = opstest::Fnv1a64(layout.text);
    EXPECT_EQ(hash, 0xe24db5bbc05683ull) << "hash 0x" << std::hex << hash << std::dec << "\n" << layout.text.substr(0, 2000);
}

}  // namespace nest_layouts
