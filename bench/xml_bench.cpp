// Writing and reading back a large XML document the way project files are: thousands of
// elements with numbers, colours, escaped text and a Base64 blob each.

#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/core/CQV_XmlWriter.h"
#include "toolkit/graphics/CQV_Color.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void WriteDocument(CQV_XmlWriter& w, int nObjects)
{
    std::vector<unsigned char> blob(512);
    for (size_t i = 0; i < blob.size(); ++i)
        blob[i] = static_cast<unsigned char>(i * 13);
    CQV_Color fill(0.25, 0.5, 0.75);
    CQV_String name("Object <\"caf\xC3\xA9\"> & co\nsecond line");

    w.WriteText("<mivora version_major=\"5\" version_minor=\"0\" product=\"Mivora\" />\n");
    for (long i = 0; i < nObjects; ++i) {
        w.WriteTagOpen("object", false);
        w.WriteText("id=\"") << i;
        w.WriteText("\" x=\"") << i * 0.125;
        w.WriteText("\" y=\"") << i * -3.5;
        w.WriteText("\" visible=\"") << (i % 2 == 0);
        w.WriteText("\" fill=\"");
        w.WriteColor(fill);
        w.WriteText("\" name=\"");
        w.WriteEscapedText(name);
        w.WriteText("\" data=\"");
        w.WriteBase64(blob.data(), static_cast<long>(blob.size()));
        w.WriteText("\" />\n");
    }
}

long ReadDocument(CQV_XmlReader& r)
{
    CQV_XmlAttribute root;
    CQV_XmlElementList list;
    if (!r.GetRootElement(root) || !root.GetChildElements(list))
        return 0;
    long sum = 0;
    // GetElement steps from the first child on every call; the first 2000 show its cost.
    for (int64_t i = 0; i < list.GetCount() && i < 2000; ++i) {
        CQV_XmlAttribute item;
        list.GetElement(i, item);
        CQV_XmlElement e;
        item.CopyTo(e);
        CQV_XmlAttribute id, x, fill, data;
        if (e.GetAttribute("id", id))
            sum += id.GetValueLong(0);
        if (e.GetAttribute("x", x))
            sum += static_cast<long>(x.GetValueDouble(0));
        CQV_Color c;
        if (e.GetAttribute("fill", fill))
            fill.GetValueColor(c);
        long len = 0;
        if (e.GetAttribute("data", data))
            delete[] data.GetValueBase64(&len, false);
        sum += len;
    }
    return sum;
}

void BM_XmlWriteMemory(benchmark::State& state)
{
    for (auto _ : state) {
        CQV_XmlWriterMemory w;
        w.Open(CQV_FileWriterSettings());
        WriteDocument(w, static_cast<int>(state.range(0)));
        w.Close();
        benchmark::DoNotOptimize(w.GetLength());
        state.SetBytesProcessed(state.bytes_processed() + w.GetLength());
    }
}
BENCHMARK(BM_XmlWriteMemory)->Arg(20000);

void BM_XmlWriteFileReadBack(benchmark::State& state)
{
    std::string file = (std::filesystem::temp_directory_path() / ("mivora-xml-bench-" + std::to_string(getpid()) + ".xml")).string();
    for (auto _ : state) {
        {
            CQV_XmlWriter w;
            w.Open(CQV_Path(file.c_str()), CQV_FileWriterSettings(), true);
            WriteDocument(w, static_cast<int>(state.range(0)));
            w.Close();
        }
        CQV_XmlReader r;
        r.OpenFile(CQV_Path(file.c_str()));
        benchmark::DoNotOptimize(ReadDocument(r));
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
}
BENCHMARK(BM_XmlWriteFileReadBack)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_XmlParseMemory(benchmark::State& state)
{
    CQV_XmlWriterMemory w;
    w.Open(CQV_FileWriterSettings());
    WriteDocument(w, static_cast<int>(state.range(0)));
    w.Close();
    for (auto _ : state) {
        CQV_XmlReader r;
        r.OpenMemory(w.m_pBuffer, static_cast<int>(w.GetLength()), true);
        benchmark::DoNotOptimize(ReadDocument(r));
    }
    state.SetBytesProcessed(state.iterations() * w.GetLength());
}
BENCHMARK(BM_XmlParseMemory)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
