// The layers list on a large page: after each selection change the rows are
// rebuilt, the list scrolls to the selected row and the visible rows are drawn,
// beside bare cairo drawing the same rows (backgrounds, bevels, icons, swatches, the
// objects' thumbnail pictures and names) into the same surface; both must leave the
// same picture of the last selection's rows. The ratio and its growth
// over page sizes show what the row model costs beyond the drawing itself.

#include <benchmark/benchmark.h>

#include <cairo.h>

#include <memory>
#include <vector>

#include "BenchPixels.h"
#include "BenchRatio.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/properties/CQV_MivoControlLayers.h"
#include "app/ui/properties/CQV_MivoPropertiesHost.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {

constexpr int kListWidth = 400;
// The height divided by kRowHeight gives the rows of one screen, 640 / 32 = 20. The warm-up pass
// and the bare side both count on this dividing evenly.
constexpr int kListHeight = 640; // twenty rows
constexpr int kRowHeight = 32;
constexpr int kSteps = 20;       // selection changes per timed run

// Only the current document: the list asks nothing else while drawing.
class LayersBenchHost : public CQV_MivoPropertiesHost {
public:
    // The pointer is borrowed, so the document must outlive the host. The benchmark declares
    // document, host and list in that order, and they are destroyed in reverse.
    explicit LayersBenchHost(CQV_MivoData* pData) : m_pData(pData) {}
    CQV_MivoData* GetCurrentData() override { return m_pData; }
    CQV_UndoAction_Mivo* NewUndoAction(unsigned long, uint64_t) override { return nullptr; }
    void AddUndoAction(CQV_UndoAction_Mivo*, uint64_t) override {}
    void RedrawMat(uint64_t) override {}
    void RefreshLayersPanel(bool) override {}
    void FlipHorizontal() override {}
    void FlipVertical() override {}
    void UpdateAlignMenu() override {}
    void LayoutPanels(int64_t) override {}
    int64_t GetReferencePoint() override { return 0; }
    void SetReferencePoint(int64_t) override {}
    bool IsAlignToPage() override { return false; }
    void SetAlignToPage(bool) override {}
    double GetNudgeIncrement() override { return 0.1; }

private:
    CQV_MivoData* m_pData;
};

// Everything varies with i alone, so a page of a given size comes out the same in each run. For i
// = 40: x = 3 * 7 = 21, y = 40 * 5 = 200, width 20 + 7 = 27, height 15 + 5 = 20, colour 0x102030 *
// 6 = 0x60c120.
CQV_MivoObject* LayersBenchSquare(int i)
{
    auto* s = new CQV_MivoObjectShape();
    const double x = (i % 37) * 7.0, y = (i % 53) * 5.0;
    s->m_PathList.AddRect(CQV_Rect<double>(x, y, x + 20 + i % 11, y + 15 + i % 7));
    s->m_FillColor = CQV_Color(uint32_t(0x102030u * (i % 7 + 1)) & 0xffffffu);
    // Called after the rectangle is added, since the bounds are to cover the finished path.
    s->RecomputeBounds();
    s->SetName(CQV_String(("Shape " + std::to_string(i)).c_str()));
    return s;
}

// A page of n objects: every tenth layer is an expanded folder of nine of them.
void LayersBenchFill(CQV_MivoPage* page, int n)
{
    int made = 0;
    while (made < n) {
        // A folder is made at counts 0, 100, 200 and so on, and takes ten of the count: itself and
        // nine shapes. The second test keeps the total at exactly n. For n = 1250 that makes 13
        // folders, 117 shapes inside them and 1120 shapes directly on the page.
        if (made % 100 == 0 && n - made >= 10) {
            auto* folder = new CQV_MivoObjectGroupFolder();
            folder->SetName(CQV_String("Folder"));
            folder->m_Expanded = true;
            page->AddObject(folder, 0, nullptr);
            ++made;
            for (int k = 0; k < 9; ++k, ++made) {
                CQV_MivoObject* s = LayersBenchSquare(made);
                // Children do not go through page->AddObject as the other shapes do, so they are
                // told their page here.
                s->SetPageRecursive(page);
                folder->AddChild(s);
            }
            continue;
        }
        page->AddObject(LayersBenchSquare(made), 0, nullptr);
        ++made;
    }
}

// What a row shows, read from its object once: the bare side draws from this alone.
struct LayersBenchBareRow {
    // Borrowed from the object's thumbnail context and not destroyed here, so the objects must
    // outlive the rows. Null makes the row draw an outlined white box instead.
    cairo_surface_t* thumbnail;
    std::string name;
    int depth;
    bool visible, locked, folder, expander;
    QV_LAYER_ICON expanderIcon, icon;
    double swatch[3];
    // Not used for drawing: it is what gets selected, and where the walk up the parents starts.
    CQV_MivoObject* object;
};

// The icons' pictures, each drawn once as the list keeps them.
struct LayersBenchIcons {
    // The icon's value is the index, so the slots reach up to kLayerIconLock; an icon with a
    // higher value would need a longer vector.
    std::vector<cairo_surface_t*> pictures = std::vector<cairo_surface_t*>(size_t(kLayerIconLock) + 1, nullptr);
    ~LayersBenchIcons()
    {
        for (cairo_surface_t* p : pictures)
            if (p)
                cairo_surface_destroy(p);
    }
    cairo_surface_t* Get(QV_LAYER_ICON icon)
    {
        // A reference to the slot, so the new picture is kept for later calls. The holder owns it,
        // and callers must not destroy it.
        cairo_surface_t*& picture = pictures[size_t(icon)];
        if (!picture) {
            picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
            cairo_t* p = cairo_create(picture);
            QV_DrawLayerIcon(p, icon, 0, 0);
            cairo_destroy(p);
            cairo_surface_flush(picture);
        }
        return picture;
    }
};
// Shared by the runs of all page sizes. An icon is drawn when first asked for, which can fall
// inside a timed bare pass, but only once.
LayersBenchIcons g_LayersBenchIcons;

void LayersBenchPaintIcon(cairo_t* cr, QV_LAYER_ICON icon, double x, double y)
{
    // Save and restore bring back the caller's colour, which the icon's surface replaces as the
    // source.
    cairo_save(cr);
    cairo_set_source_surface(cr, g_LayersBenchIcons.Get(icon), x, y);
    cairo_rectangle(cr, x, y, 16, 16);
    cairo_fill(cr);
    cairo_restore(cr);
}

void LayersBenchRgb(cairo_t* cr, uint32_t rgb)
{
    // Splits 0xRRGGBB into cairo's 0 to 1 range: 0xb5d5ff becomes 181/255, 213/255 and 255/255,
    // about 0.71, 0.84 and 1.
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0);
}

void LayersBenchPixels(cairo_t* cr, double x, double y, double w, double h)
{
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

// The bare drawing of one row: what the list draws, straight from prepared data.
void LayersBenchBareDraw(cairo_t* cr, const LayersBenchBareRow& row, bool selected, double top)
{
    // The row's middle is 16 below its top, so a 16 pixel icon placed at mid - 8 is centred.
    const double h = kRowHeight, mid = top + h / 2;
    // From here the order matters, as later fills cover earlier ones: background, white top and
    // left edges, dark right and bottom edges, the grey line under the row, and last the black
    // divider at x = 56, which also covers the grey line's pixel there.
    LayersBenchRgb(cr, selected ? 0xb5d5ff : 0xc8c8c8);
    LayersBenchPixels(cr, 0, top, kListWidth, h);
    cairo_set_source_rgb(cr, 1, 1, 1);
    LayersBenchPixels(cr, 0, top, 56, 1);
    LayersBenchPixels(cr, 0, top, 1, h);
    LayersBenchRgb(cr, 0x505050);
    LayersBenchPixels(cr, 55, top, 1, h - 1);
    LayersBenchPixels(cr, 0, top + h - 2, 56, 1);
    LayersBenchRgb(cr, 0x808080);
    LayersBenchPixels(cr, 0, top + h - 1, kListWidth, 1);
    cairo_set_source_rgb(cr, 0, 0, 0);
    LayersBenchPixels(cr, 56, top, 1, h);
    if (row.visible) {
        LayersBenchPaintIcon(cr, kLayerIconEye, 4, mid - 8);
    } else {
        cairo_save(cr);
        cairo_set_line_width(cr, 1);
        // Angles grow towards positive y, which is down, so going backwards from 2.6 to 0.54
        // passes through the bottom and gives a lid that bulges downwards. It is stroked in the
        // black set for the divider.
        cairo_arc_negative(cr, 4 + 8, mid - 8 + 4, 6, 2.6, 0.54);
        cairo_stroke(cr);
        for (const double lash : {-4.0, 0.0, 4.0}) {
            cairo_move_to(cr, 4 + 8 + lash, mid - 8 + 9.5);
            // The factor 1.3 spreads the outer lashes: the left one runs from x = 8 to 6.8, while
            // the middle one stays upright.
            cairo_line_to(cr, 4 + 8 + lash * 1.3, mid - 8 + 12.5);
        }
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    if (row.locked) {
        LayersBenchPaintIcon(cr, kLayerIconLock, 20, mid - 8);
    } else {
        const double x = 20, y = mid - 8;
        cairo_save(cr);
        cairo_set_source_rgb(cr, 0.45, 0.45, 0.45);
        cairo_set_line_width(cr, 1);
        // The end angle is below the start, so cairo adds a full turn and draws the upper half
        // circle. The line that follows extends only its right end, which leaves the shackle open
        // on the left.
        cairo_arc(cr, x + 10, y + 5, 3, 3.14159265358979, 0);
        cairo_line_to(cr, x + 13, y + 7.5);
        cairo_stroke(cr);
        cairo_rectangle(cr, x + 3.5, y + 8.5, 8, 5);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1);
    if (!row.folder) {
        cairo_set_source_rgb(cr, row.swatch[0], row.swatch[1], row.swatch[2]);
        // Half-pixel coordinates let the one-pixel outline fill whole pixels instead of blurring
        // over two. The fill keeps the path so that the stroke can use it again.
        cairo_rectangle(cr, 40.5, top + 4.5, 8, h - 9);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_stroke(cr);
    }
    // Each level of depth indents by 16. At depth 1, left is 72, with the thumbnail at 76, the
    // expander at 106, the icon at 122 and the name at 142.
    const double left = 56 + 16.0 * row.depth;
    if (row.thumbnail) {
        cairo_save(cr);
        cairo_set_source_surface(cr, row.thumbnail, left + 4, top + 3);
        cairo_paint(cr);
        cairo_restore(cr);
    } else {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, left + 4.5, top + 3.5, 26, 26);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_stroke(cr);
    }
    if (row.expander)
        LayersBenchPaintIcon(cr, row.expanderIcon, left + 34, mid - 8);
    LayersBenchPaintIcon(cr, row.icon, left + 50, mid - 8);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    // Ten points at 96 dots per inch, about 13.3 pixels.
    cairo_set_font_size(cr, 10 * 96.0 / 72.0);
    cairo_move_to(cr, left + 70, top + kRowHeight - 12);
    cairo_show_text(cr, row.name.c_str());
}

void BM_LayersSelectScrollRedraw(benchmark::State& state)
{
    const int n = int(state.range(0));
    CQV_MivoData document(nullptr);
    if (!document.GetCurrentPage())
        document.AddPage(new CQV_MivoPage(&document));
    CQV_MivoPage* page = document.GetCurrentPage();
    LayersBenchFill(page, n);
    LayersBenchHost host(&document);
    CQV_MivoControlLayers list(&host);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kListWidth, kListHeight);
    cairo_t* cr = cairo_create(surface);

    // Once through: every object draws its thumbnail, which it keeps from then on.
    const int64_t count = list.GetRowCount();
    // Steps by a whole screen of 20 rows, so each row is shown once without drawing the list for
    // every row. This keeps the making of thumbnails out of the timed part.
    for (int64_t row = 0; row < count; row += kListHeight / kRowHeight) {
        list.SetFirstVisibleRow(row);
        list.DrawRows(cr, kListWidth, kListHeight);
    }
    // The bare side's data: what each row shows.
    std::vector<LayersBenchBareRow> bare;
    for (int64_t row = 0; row < count; ++row) {
        CQV_MivoObject* o = list.GetRowObject(row);
        CQV_MivoGfxContext* t = o->GetThumbnail(26, 26);
        if (t)
            t->Flush();
        // The values follow the order of the struct's fields, so a field added there needs its
        // value at the same place here. The expander's false and arrow are placeholders until the
        // call below sets them.
        LayersBenchBareRow b{t ? t->GetSurface() : nullptr,
                             o->m_Name.GetString(),
                             int(o->GetDepth()),
                             o->IsVisible(),
                             o->IsLocked(),
                             o->IsFolder(),
                             false,
                             kLayerIconArrow,
                             QV_LayerRowIcon(o),
                             {o->m_LayerColor.fRed, o->m_LayerColor.fGreen, o->m_LayerColor.fBlue},
                             o};
        b.expander = QV_LayerRowExpander(o, &b.expanderIcon);
        bare.push_back(b);
    }
    const int fit = kListHeight / kRowHeight;
    BenchRatio ratio;
    int64_t start = 0;
    for (auto _ : state) {
        // Rows spread over the whole list, the same on both sides.
        std::vector<int64_t> picks;
        // With 1250 rows the step of 7919 moves on by 419, giving rows 0, 419, 838, 7, 426 and so
        // on; the next round starts at row 979. The remainder needs a count above zero.
        for (int k = 0; k < kSteps; ++k)
            picks.push_back((start + int64_t(k) * 7919) % count);
        start += 104729;
        ratio.Ours([&] {
            for (int64_t row : picks) {
                page->m_Selection.Clear();
                page->m_Selection.Add(bare[size_t(row)].object, false, true);
                list.InvalidateRows();
                // Stops the scroll where the last screen is still full: with 1250 rows, picking
                // row 1245 shows rows from 1230. The inner max gives 0 for a list shorter than a
                // screen.
                list.SetFirstVisibleRow(std::min<int64_t>(row, std::max<int64_t>(0, count - fit)));
                list.DrawRows(cr, kListWidth, kListHeight);
            }
            cairo_surface_flush(surface);
        });
        // Must be taken before the bare side runs, which paints over the same surface. It lies
        // outside both timed parts.
        const std::vector<uint32_t> listed = bench_pixels::Snapshot(surface);
        ratio.Bare([&] {
            for (int64_t row : picks) {
                const int64_t first = std::min<int64_t>(row, std::max<int64_t>(0, count - fit));
                // Clears the whole surface first, so a list too short to fill it would show this
                // grey below its rows and nothing of the earlier picture.
                cairo_set_source_rgb(cr, 0x32 / 255.0, 0x32 / 255.0, 0x32 / 255.0);
                cairo_paint(cr);
                for (int64_t r = first, i = 0; r < count && i < fit; ++r, ++i) {
                    // A selected folder's rows below it show selected too.
                    bool selected = false;
                    // Goes from the row's object up through its parents until it meets the picked
                    // one or runs out. A shape in a picked folder matches after one step up.
                    for (const CQV_MivoObject* o = bare[size_t(r)].object; o && !selected; o = o->m_pParent)
                        selected = o == bare[size_t(row)].object;
                    LayersBenchBareDraw(cr, bare[size_t(r)], selected, double(i * kRowHeight));
                }
            }
            cairo_surface_flush(surface);
        });
        // The last selection's rows, drawn by both: the same picture.
        if (!bench_pixels::SamePicture(state, listed, bench_pixels::Snapshot(surface), 2, 0.001))
            break;
        state.SetIterationTime(ratio.LastOurs());
    }
    ratio.Report(state, "layers", double(n));
    page->m_Selection.Clear();
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

} // namespace

// Each size is four times the one before, while a round still draws 20 screens of 20 rows on the
// bare side. That work hardly changes with the page, so a ratio that grows points to the list's
// own cost per object.
MIVORA_RATIO_BENCHMARK(BM_LayersSelectScrollRedraw)->Arg(1250)->Arg(5000)->Arg(20000);
