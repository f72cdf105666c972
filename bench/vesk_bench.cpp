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
#include "app/files/project/CQV_MivoVeskV5.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_XmlWriter.h"

#include "bench/BenchRatio.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlwriter.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// A named rectangle (n even) or ellipse (n odd) in the box, with its bounds.
CQV_MivoObjectShape* NewShape(int n, const CQV_Rect<double>& r)
{
    auto* shape = new CQV_MivoObjectShape();
    shape->SetName("Shape");
    if (n % 2)
        shape->m_PathList.AddEllipse(r);
    else
        shape->m_PathList.AddRect(r);
    shape->m_PathList.UpdateBounds();
    shape->RecomputeBounds();
    return shape;
}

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
                const double x = (n % 100) * 10.0, y = (n / 100 % 100) * 10.0;
                layer->AddChild(NewShape(n, CQV_Rect<double>(x, y, x + 8, y + 6)));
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

// One page of n objects, as after an import of n separate objects and of one group of
// n: half loose, half in one group, rectangles and ellipses in turn.
std::unique_ptr<CQV_MivoData> MakeLargePage(int objects)
{
    auto doc = std::make_unique<CQV_MivoData>(nullptr);
    auto* page = new CQV_MivoPage(doc.get());
    auto* group = new CQV_MivoObjectGroup();
    group->SetName("Imported");
    page->m_pRoot->AddChild(group);
    for (int n = 0; n < objects; ++n) {
        const double x = (n % 300) * 0.37, y = (n / 300 % 300) * 0.29;
        CQV_MivoObjectShape* shape = NewShape(n, CQV_Rect<double>(x, y, x + 0.3, y + 0.2));
        (n % 2 ? static_cast<CQV_MivoObject*>(page->m_pRoot) : group)->AddChild(shape);
    }
    doc->AddPage(page);
    return doc;
}

// What a document holds, counted the same way on both sides: elements, attributes and
// the bytes of the attribute values.
struct XmlCounts {
    double elements = 0, attributes = 0, valueBytes = 0;
};

void Count(xmlNodePtr node, XmlCounts& c)
{
    for (; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        ++c.elements;
        for (xmlAttrPtr a = node->properties; a; a = a->next) {
            ++c.attributes;
            xmlChar* v = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a));
            c.valueBytes += v ? static_cast<double>(xmlStrlen(v)) : 0;
            xmlFree(v);
        }
        Count(node->children, c);
    }
}

XmlCounts CountText(const char* data, size_t length)
{
    XmlCounts c;
    xmlDocPtr doc = xmlReadMemory(data, static_cast<int>(length), nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_HUGE);
    if (doc)
        Count(xmlDocGetRootElement(doc), c);
    xmlFreeDoc(doc);
    return c;
}

// libxml2 writing the same elements and attribute values into memory.
void BareWriteNode(xmlTextWriterPtr w, xmlNodePtr node)
{
    for (; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        xmlTextWriterStartElement(w, node->name);
        for (xmlAttrPtr a = node->properties; a; a = a->next) {
            const xmlChar* value = a->children && a->children->content ? a->children->content
                                                                       : reinterpret_cast<const xmlChar*>("");
            xmlTextWriterWriteAttribute(w, a->name, value);
        }
        BareWriteNode(w, node->children);
        xmlTextWriterEndElement(w);
    }
}

std::string BareWrite(xmlDocPtr parsed)
{
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlTextWriterPtr w = xmlNewTextWriterMemory(buffer, 0);
    xmlTextWriterStartDocument(w, nullptr, "UTF-8", nullptr);
    BareWriteNode(w, xmlDocGetRootElement(parsed));
    xmlTextWriterEndDocument(w);
    xmlFreeTextWriter(w);
    std::string text(reinterpret_cast<const char*>(xmlBufferContent(buffer)), static_cast<size_t>(xmlBufferLength(buffer)));
    xmlBufferFree(buffer);
    return text;
}

// Writing one page of 10,000 to 100,000 objects into memory, as every save, auto-save
// and undo step does, against libxml2's writer putting out the same elements and
// values; both outputs are checked to hold the same elements and values.
void BM_VeskWritePage(benchmark::State& state)
{
    auto doc = MakeLargePage(static_cast<int>(state.range(0)));
    CQV_MivoPage* page = doc->m_Pages.front();
    CQV_MivoVeskV5 vesk;
    std::string ours;
    auto writeOurs = [&] {
        CQV_FileWriterSettings settings;
        CQV_XmlWriterMemory writer;
        writer.Open(settings);
        vesk.WritePage(page, writer);
        writer.Close();
        ours.assign(reinterpret_cast<const char*>(writer.m_pBuffer), static_cast<size_t>(writer.GetLength()));
    };
    writeOurs();
    xmlDocPtr parsed = xmlReadMemory(ours.data(), static_cast<int>(ours.size()), nullptr, nullptr,
                                     XML_PARSE_NONET | XML_PARSE_HUGE);
    if (!parsed) {
        state.SkipWithError("the written page does not parse");
        return;
    }
    std::string bare = BareWrite(parsed);
    const XmlCounts a = CountText(ours.data(), ours.size()), b = CountText(bare.data(), bare.size());
    if (!BenchRatio::SameResult(state, "elements", a.elements, b.elements) ||
        !BenchRatio::SameResult(state, "attributes", a.attributes, b.attributes) ||
        !BenchRatio::SameResult(state, "value bytes", a.valueBytes, b.valueBytes)) {
        xmlFreeDoc(parsed);
        return;
    }
    BenchRatio ratio("ours_ms", "libxml2_ms");
    for (auto _ : state) {
        ratio.Ours(writeOurs);
        ratio.Bare([&] { bare = BareWrite(parsed); });
        benchmark::DoNotOptimize(bare.data());
        state.SetIterationTime(ratio.LastOurs());
    }
    xmlFreeDoc(parsed);
    ratio.Report(state, "write page", double(state.range(0)));
    state.counters["bytes"] = static_cast<double>(ours.size());
    // The written bytes' FNV-1a hash, to compare one build's output with another's.
    uint32_t hash = 2166136261u;
    for (unsigned char c : ours)
        hash = (hash ^ c) * 16777619u;
    char label[32];
    std::snprintf(label, sizeof label, "fnv32=%08x", hash);
    state.SetLabel(label);
}
MIVORA_RATIO_BENCHMARK(BM_VeskWritePage)->Arg(10000)->Arg(50000)->Arg(100000);

}  // namespace

