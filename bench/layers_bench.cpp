// The layers list on a large page: after each selection change the rows are
// rebuilt, the list scrolls to the selected row and the visible rows are drawn,
// beside bare cairo drawing the same rows (backgrounds, swatches, the objects'
// thumbnail pictures and names) into the same surface; both must leave the same
// picture of the last selection's rows. The ratio and its growth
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
constexpr int kListHeight = 640; // twenty rows
constexpr int kRowHeight = 32;
constexpr int kSteps = 20;       // selection changes per timed run

// Only the current document: the list asks nothing else while drawing.
class LayersBenchHost : public CQV_MivoPropertiesHost {
public:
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

CQV_MivoObject* LayersBenchSquare(int i)
{
    auto* s = new CQV_MivoObjectShape();
    const double x = (i % 37) * 7.0, y = (i % 53) * 5.0;
    s->m_PathList.AddRect(CQV_Rect<double>(x, y, x + 20 + i % 11, y + 15 + i % 7));
    s->m_FillColor = CQV_Color(uint32_t(0x102030u * (i % 7 + 1)) & 0xffffffu);
    s->RecomputeBounds();
    s->SetName(CQV_String(("Shape " + std::to_string(i)).c_str()));
    return s;
}

// A page of n objects: every tenth layer is an expanded folder of nine of them.
void LayersBenchFill(CQV_MivoPage* page, int n)
{
    int made = 0;
    while (made < n) {
        if (made % 100 == 0 && n - made >= 10) {
            auto* folder = new CQV_MivoObjectGroupFolder();
            folder->SetName(CQV_String("Folder"));
            folder->m_Expanded = true;
            page->AddObject(folder, 0, nullptr);
            ++made;
            for (int k = 0; k < 9; ++k, ++made) {
                CQV_MivoObject* s = LayersBenchSquare(made);
                s->SetPageRecursive(page);
                folder->AddChild(s);
            }
            continue;
        }
        page->AddObject(LayersBenchSquare(made), 0, nullptr);
        ++made;
    }
}

// The bare drawing of one row: what the list draws, straight from prepared data.
void LayersBenchBareRow(cairo_t* cr, cairo_surface_t* thumbnail, const char* name, int depth, bool selected,
                        double top)
{
    if (selected)
        cairo_set_source_rgb(cr, 1.0, 0xd5 / 255.0, 0xb5 / 255.0);
    else
        cairo_set_source_rgb(cr, 0xc8 / 255.0, 0xc8 / 255.0, 0xc8 / 255.0);
    cairo_rectangle(cr, 0, top, kListWidth, kRowHeight);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_rectangle(cr, 56, top, 1, kRowHeight);
    cairo_fill(cr);
    cairo_rectangle(cr, 40.5, top + 4.5, 8, kRowHeight - 9);
    cairo_stroke(cr);
    const double left = 56 + 16.0 * depth;
    if (thumbnail) {
        cairo_set_source_surface(cr, thumbnail, left + 4, top + 3);
        cairo_paint(cr);
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 10 * 96.0 / 72.0);
    cairo_move_to(cr, left + 70, top + kRowHeight - 12);
    cairo_show_text(cr, name);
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
    for (int64_t row = 0; row < count; row += kListHeight / kRowHeight) {
        list.SetFirstVisibleRow(row);
        list.DrawRows(cr, kListWidth, kListHeight);
    }
    // The bare side's data: each row's thumbnail picture, name and depth.
    struct BareRow {
        cairo_surface_t* thumbnail;
        std::string name;
        int depth;
        CQV_MivoObject* object;
    };
    std::vector<BareRow> bare;
    for (int64_t row = 0; row < count; ++row) {
        CQV_MivoObject* o = list.GetRowObject(row);
        CQV_MivoGfxContext* t = o->GetThumbnail(26, 26);
        bare.push_back(BareRow{t ? t->GetSurface() : nullptr, o->m_Name.GetString(), int(o->GetDepth()), o});
    }
    const int fit = kListHeight / kRowHeight;
    BenchRatio ratio;
    int64_t start = 0;
    for (auto _ : state) {
        // Rows spread over the whole list, the same on both sides.
        std::vector<int64_t> picks;
        for (int k = 0; k < kSteps; ++k)
            picks.push_back((start + int64_t(k) * 7919) % count);
        start += 104729;
        ratio.Ours([&] {
            for (int64_t row : picks) {
                page->m_Selection.Clear();
                page->m_Selection.Add(bare[size_t(row)].object, false, true);
                list.InvalidateRows();
                list.SetFirstVisibleRow(std::min<int64_t>(row, std::max<int64_t>(0, count - fit)));
                list.DrawRows(cr, kListWidth, kListHeight);
            }
            cairo_surface_flush(surface);
        });
        const std::vector<uint32_t> listed = bench_pixels::Snapshot(surface);
        ratio.Bare([&] {
            for (int64_t row : picks) {
                const int64_t first = std::min<int64_t>(row, std::max<int64_t>(0, count - fit));
                cairo_set_source_rgb(cr, 0x32 / 255.0, 0x32 / 255.0, 0x32 / 255.0);
                cairo_paint(cr);
                for (int64_t r = first, i = 0; r < count && i < fit; ++r, ++i) {
                    const BareRow& b = bare[size_t(r)];
                    LayersBenchBareRow(cr, b.thumbnail, b.name.c_str(), b.depth, r == row, double(i * kRowHeight));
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

MIVORA_RATIO_BENCHMARK(BM_LayersSelectScrollRedraw)->Arg(1250)->Arg(5000)->Arg(20000);
