// Saving and loading projects of 2,500 to 10,000 real objects (rectangles and
// ellipses with their outlines, spread over the layers of four pages) through the
// version-5 format, without the page preview: the load against a bare libxml2 parse
// of the same file and the save against libxml2 writing that parsed tree, in the same
// run, with the ratios and their growth printed (goals: load within twice the parse,
// save within 1.5 times the writing). A project save never leaves a half-written file:
// it writes a temporary file, flushes it to disk and renames it over the last one, so
// libxml2's writing is timed doing the same.

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/files/project/CQV_MivoVesk.h"
#include "toolkit/core/CQV_Path.h"

#include "bench/BenchRatio.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Four pages of 25 layers, the objects spread evenly over the layers, every other one
// a rectangle or an ellipse with its outline.
std::unique_ptr<CQV_MivoData> MakeDocument(int objects)
{
    auto doc = std::make_unique<CQV_MivoData>(nullptr);
    const int pages = 4, layers = 25;
    int n = 0;
    for (int p = 0; p < pages; ++p) {
        auto* page = new CQV_MivoPage(doc.get());
        for (int l = 0; l < layers; ++l) {
            auto* layer = new CQV_MivoObjectGroup();
            layer->SetName("Layer");
            page->m_pRoot->AddChild(layer);
            for (int i = 0; i < objects / (pages * layers); ++i, ++n) {
                auto* shape = new CQV_MivoObjectShape();
                shape->SetName("Shape");
                const double x = (n % 100) * 10.0, y = (n / 100 % 100) * 10.0;
                const CQV_Rect<double> r(x, y, x + 8, y + 6);
                if (n % 2)
                    shape->m_PathList.AddEllipse(r);
                else
                    shape->m_PathList.AddRect(r);
                shape->m_PathList.UpdateBounds();
                shape->RecomputeBounds();
                layer->AddChild(shape);
            }
        }
        doc->AddPage(page);
    }
    return doc;
}

struct Fixture {
    std::string folder, path;
    Fixture()
    {
        char pattern[] = "/tmp/mivora-vesk-bench-XXXXXX";
        folder = mkdtemp(pattern);
        path = folder + "/big.vesk5";
    }
    ~Fixture() { std::filesystem::remove_all(folder); }
};

constexpr uint32_t kSaveFlags = kMivoVeskSaveNoPreview;

// libxml2's own file writer, made durable the way every replacing save is: a
// temporary file beside the target, flushed, renamed over it, the folder flushed.
bool BareDurableSave(const std::string& folder, const std::string& path, xmlDocPtr parsed)
{
    const std::string temp = path + ".partial";
    if (xmlSaveFile(temp.c_str(), parsed) < 0)
        return false;
    bool ok = true;
    for (const std::string& name : {temp, folder}) {
        const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
        ok = fd >= 0 && fsync(fd) == 0 && ok;
        if (fd >= 0)
            close(fd);
        if (name == temp)
            ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
    }
    return ok;
}

bool Save(const std::string& path, CQV_MivoData* doc)
{
    CQV_MivoVeskWriter writer;
    return writer.Save(CQV_Path(path), doc, kSaveFlags);
}

void BM_VeskSave(benchmark::State& state)
{
    Fixture f;
    auto doc = MakeDocument(static_cast<int>(state.range(0)));
    if (!Save(f.path, doc.get())) {
        state.SkipWithError("save failed");
        return;
    }
    xmlDocPtr parsed = xmlReadFile(f.path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_HUGE);
    const std::string barePath = f.folder + "/bare.xml";
    BenchRatio ratio("ours_ms", "libxml2_ms");
    for (auto _ : state) {
        bool ok = false;
        ratio.Ours([&] { ok = Save(f.path, doc.get()); });
        if (!ok) {
            state.SkipWithError("save failed");
            break;
        }
        ratio.Bare([&] { ok = BareDurableSave(f.folder, barePath, parsed); });
        if (!ok) {
            state.SkipWithError("libxml2 save failed");
            break;
        }
        state.SetIterationTime(ratio.LastOurs());
    }
    xmlFreeDoc(parsed);
    ratio.Report(state, "save", double(state.range(0)));
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(f.path));
}
MIVORA_RATIO_BENCHMARK(BM_VeskSave)->Arg(2500)->Arg(5000)->Arg(10000);

void BM_VeskLoad(benchmark::State& state)
{
    Fixture f;
    {
        auto doc = MakeDocument(static_cast<int>(state.range(0)));
        if (!Save(f.path, doc.get())) {
            state.SkipWithError("save failed");
            return;
        }
    }
    BenchRatio ratio("ours_ms", "libxml2_ms");
    for (auto _ : state) {
        auto doc = std::make_unique<CQV_MivoData>(nullptr);
        bool ok = false;
        ratio.Ours([&] {
            CQV_MivoVeskReader reader;
            ok = reader.Load(CQV_Path(f.path), doc.get(), 0);
        });
        if (!ok) {
            state.SkipWithError("load failed");
            return;
        }
        ratio.Bare([&] {
            xmlDocPtr bare = xmlReadFile(f.path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_HUGE);
            benchmark::DoNotOptimize(bare);
            xmlFreeDoc(bare);
        });
        state.SetIterationTime(ratio.LastOurs());
    }
    ratio.Report(state, "load", double(state.range(0)));
}
MIVORA_RATIO_BENCHMARK(BM_VeskLoad)->Arg(2500)->Arg(5000)->Arg(10000);

}  // namespace

