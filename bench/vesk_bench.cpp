// Saving and loading a 50,000-object project through the version-5 format; the load
// against a bare libxml2 parse of the same file, in the same run, with the ratio
// printed (the goal is a load within twice the bare parse).

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/files/CQV_MivoVesk.h"
#include "toolkit/core/CQV_Path.h"

#include "bench/BenchRatio.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int kObjects = 50000;

// Four pages of 25 layers, the objects spread evenly over the layers.
std::unique_ptr<CQV_MivoData> MakeDocument(int objects)
{
    auto doc = std::make_unique<CQV_MivoData>(nullptr);
    const int pages = 4, layers = 25;
    for (int p = 0; p < pages; ++p) {
        auto* page = new CQV_MivoPage(doc.get());
        for (int l = 0; l < layers; ++l) {
            auto* layer = new CQV_MivoObjectGroup();
            layer->SetName("Layer");
            page->m_pRoot->AddChild(layer);
            for (int i = 0; i < objects / (pages * layers); ++i) {
                auto* shape = new CQV_MivoObjectShape();
                shape->SetName("Shape");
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

void BM_VeskSave(benchmark::State& state)
{
    Fixture f;
    auto doc = MakeDocument(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CQV_MivoVeskWriter writer;
        if (!writer.Save(CQV_Path(f.path), doc.get(), kMivoVeskSavePagePreview)) {
            state.SkipWithError("save failed");
            return;
        }
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(f.path));
}
BENCHMARK(BM_VeskSave)->Arg(kObjects)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_VeskLoad(benchmark::State& state)
{
    Fixture f;
    {
        auto doc = MakeDocument(static_cast<int>(state.range(0)));
        CQV_MivoVeskWriter writer;
        if (!writer.Save(CQV_Path(f.path), doc.get(), kMivoVeskSavePagePreview)) {
            state.SkipWithError("save failed");
            return;
        }
    }
    BenchRatio ratio;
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
    ratio.Report(state);
}
MIVORA_RATIO_BENCHMARK(BM_VeskLoad)->Arg(kObjects);

}  // namespace

