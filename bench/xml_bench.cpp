// Writing and reading a large XML document the way project files are: thousands of
// elements with numbers, colours, escaped text and a Base64 blob each, through the
// project's writer and reader and through bare libxml2 on the same content, in the same
// run. Each prints the ratio of the two.

#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/core/CQV_XmlWriter.h"
#include "toolkit/core/CQV_Color.h"

#include "bench/BenchRatio.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlwriter.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Reaches both benchmarks through Arg() and comes back as state.range(0), so our side and the bare
// side handle the same number of objects.
constexpr int kObjects = 20000;
// Quotes, angle brackets, an ampersand, a two-byte UTF-8 letter and a newline put the escaping to
// work. Unescaped it is 33 bytes long.
const char* const kName = "Object <\"caf\xC3\xA9\"> & co\nsecond line";

std::vector<unsigned char> Blob()
{
    std::vector<unsigned char> blob(512);
    // The cast keeps the product modulo 256, so i = 20 gives 260 and stores 4. As 13 is odd, the
    // 512 steps run through each byte value exactly twice.
    for (size_t i = 0; i < blob.size(); ++i)
        blob[i] = static_cast<unsigned char>(i * 13);
    return blob;
}

// Expects an opened writer and leaves closing it to the caller. It writes no element around
// mivora, though both readers look for mivora below the root.
void WriteDocument(CQV_XmlWriter& w, int nObjects)
{
    const std::vector<unsigned char> blob = Blob();
    CQV_Color fill(0.25, 0.5, 0.75);
    CQV_String name(kName);

    w.WriteText("<mivora version_major=\"5\" version_minor=\"0\" product=\"Mivora\">\n");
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
        // The tag is ended by hand as an empty element. The newline after it becomes a text node
        // between objects.
        w.WriteText("\" />\n");
    }
    w.WriteText("</mivora>\n");
}

// The same document through libxml2's own writer into a memory buffer.
size_t BareWrite(int nObjects)
{
    const std::vector<unsigned char> blob = Blob();
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlTextWriterPtr w = xmlNewTextWriterMemory(buffer, 0);
    auto name = [](const char* s) { return reinterpret_cast<const xmlChar*>(s); };
    xmlTextWriterStartDocument(w, nullptr, "UTF-8", nullptr);
    // The extra outer element puts mivora one level below the root, the depth at which the readers
    // look for it.
    xmlTextWriterStartElement(w, name("xml"));
    xmlTextWriterStartElement(w, name("mivora"));
    xmlTextWriterWriteAttribute(w, name("version_major"), name("5"));
    xmlTextWriterWriteAttribute(w, name("version_minor"), name("0"));
    xmlTextWriterWriteAttribute(w, name("product"), name("Mivora"));
    for (long i = 0; i < nObjects; ++i) {
        xmlTextWriterStartElement(w, name("object"));
        xmlTextWriterWriteFormatAttribute(w, name("id"), "%ld", i);
        xmlTextWriterWriteFormatAttribute(w, name("x"), "%g", i * 0.125);
        xmlTextWriterWriteFormatAttribute(w, name("y"), "%g", i * -3.5);
        xmlTextWriterWriteAttribute(w, name("visible"), name(i % 2 == 0 ? "true" : "false"));
        xmlTextWriterWriteFormatAttribute(w, name("fill"), "rgb;%.4f;%.4f;%.4f", 0.25, 0.5, 0.75);
        xmlTextWriterWriteAttribute(w, name("name"), name(kName));
        // The Base64 call writes into whatever is open in the writer, so the attribute has to be
        // started and ended around it.
        xmlTextWriterStartAttribute(w, name("data"));
        xmlTextWriterWriteBase64(w, reinterpret_cast<const char*>(blob.data()), 0, static_cast<int>(blob.size()));
        xmlTextWriterEndAttribute(w);
        xmlTextWriterEndElement(w);
    }
    // Also closes the mivora and xml elements, which are still open at this point.
    xmlTextWriterEndDocument(w);
    // The writer does not own the buffer, so each is freed separately, and the length is taken
    // before the buffer goes.
    xmlFreeTextWriter(w);
    const size_t length = static_cast<size_t>(xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    return length;
}

// Every element of the list, the way object readers take their attributes.
long ReadDocument(CQV_XmlReader& r)
{
    CQV_XmlAttribute root;
    CQV_XmlElementList list;
    // The root must have exactly one child, whose own children are the objects; otherwise the
    // result is 0.
    if (!r.GetRootElement(root) || !root.GetChildElements(list) || list.GetCount() != 1)
        return 0;
    CQV_XmlAttribute top;
    CQV_XmlElementList objects;
    if (!list.GetElement(0, top) || !top.GetChildElements(objects))
        return 0;
    // Must add up the same values as BareRead, because BM_XmlReadAllElements compares the two
    // sums.
    long sum = 0;
    for (int64_t i = 0; i < objects.GetCount(); ++i) {
        CQV_XmlAttribute item;
        objects.GetElement(i, item);
        CQV_XmlElement e;
        item.CopyTo(e);
        CQV_XmlAttribute id, x, fill, name;
        if (e.GetAttribute("id", id))
            sum += id.GetValueLong(0);
        if (e.GetAttribute("x", x))
            sum += static_cast<long>(x.GetValueDouble(0));
        // The colour is converted for its cost only and does not enter the sum.
        CQV_Color c;
        if (e.GetAttribute("fill", fill))
            fill.GetValueColor(c);
        CQV_String text;
        if (e.GetAttribute("name", name) && name.GetValue(text))
            sum += static_cast<long>(text.GetLength());
    }
    return sum;
}

// The same walk over the parsed tree with libxml2 alone.
long BareRead(xmlDocPtr doc)
{
    // A null document gives a null root and therefore 0, so a failed libxml2 parse shows up as a
    // disagreement between the sums.
    xmlNodePtr root = xmlDocGetRootElement(doc);
    xmlNodePtr top = root ? xmlFirstElementChild(root) : nullptr;
    if (!top)
        return 0;
    // An object with id 100 and x 12.5 adds 100 + 12 + 33 = 145: the id, x cut to a whole number,
    // and the name's bytes.
    long sum = 0;
    auto prop = [](xmlNodePtr n, const char* name) {
        // xmlGetProp returns a fresh copy, or null when the attribute is absent, so each value
        // found is released with xmlFree.
        return xmlGetProp(n, reinterpret_cast<const xmlChar*>(name));
    };
    // The element variants skip the newline text nodes between objects.
    for (xmlNodePtr n = xmlFirstElementChild(top); n; n = xmlNextElementSibling(n)) {
        if (xmlChar* v = prop(n, "id")) {
            sum += std::strtol(reinterpret_cast<const char*>(v), nullptr, 0);
            xmlFree(v);
        }
        if (xmlChar* v = prop(n, "x")) {
            sum += static_cast<long>(std::strtod(reinterpret_cast<const char*>(v), nullptr));
            xmlFree(v);
        }
        if (xmlChar* v = prop(n, "fill")) {
            double r = 0, g = 0, b = 0;
            std::sscanf(reinterpret_cast<const char*>(v), "rgb;%lf;%lf;%lf", &r, &g, &b);
            xmlFree(v);
        }
        if (xmlChar* v = prop(n, "name")) {
            sum += static_cast<long>(std::string(reinterpret_cast<const char*>(v)).size());
            xmlFree(v);
        }
    }
    return sum;
}

void BM_XmlWriteMemory(benchmark::State& state)
{
    BenchRatio ratio;
    for (auto _ : state) {
        ratio.Ours([&] {
            // The writer lives inside the lambda, so creating and destroying it belongs to the
            // measured work, as the buffer's life does in BareWrite.
            CQV_XmlWriterMemory w;
            w.Open(CQV_FileWriterSettings());
            WriteDocument(w, static_cast<int>(state.range(0)));
            w.Close();
            benchmark::DoNotOptimize(w.GetLength());
        });
        ratio.Bare([&] { benchmark::DoNotOptimize(BareWrite(static_cast<int>(state.range(0)))); });
        // The benchmark library is handed our time alone; the bare run of the same iteration
        // serves the ratio.
        state.SetIterationTime(ratio.LastOurs());
    }
    ratio.Report(state);
}
MIVORA_RATIO_BENCHMARK(BM_XmlWriteMemory)->Arg(kObjects);

void BM_XmlReadAllElements(benchmark::State& state)
{
    // The document is written and opened once, before the loop, so the iterations measure walking
    // the elements and converting attributes. Both readers get the same bytes, which makes their
    // sums comparable.
    CQV_XmlWriterMemory w;
    w.Open(CQV_FileWriterSettings());
    WriteDocument(w, static_cast<int>(state.range(0)));
    w.Close();
    CQV_XmlReader r;
    if (!r.OpenMemory(w.m_pBuffer, static_cast<int>(w.GetLength()), true)) {
        state.SkipWithError("parse failed");
        return;
    }
    // XML_PARSE_HUGE lifts the parser's built-in size limits: 512 bytes make 684 Base64
    // characters, over 13 million for 20000 objects. XML_PARSE_NONET forbids network access.
    xmlDocPtr doc = xmlReadMemory(reinterpret_cast<const char*>(w.m_pBuffer), static_cast<int>(w.GetLength()),
                                  nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_HUGE);
    BenchRatio ratio;
    long ours = 0, bare = 0;
    for (auto _ : state) {
        ratio.Ours([&] { ours = ReadDocument(r); });
        ratio.Bare([&] { bare = BareRead(doc); });
        state.SetIterationTime(ratio.LastOurs());
    }
    // Compares the sums of the last iteration. SkipWithError does not leave the function, so the
    // document is still freed below.
    if (ours != bare)
        state.SkipWithError("the two readers disagree");
    xmlFreeDoc(doc);
    ratio.Report(state);
}
MIVORA_RATIO_BENCHMARK(BM_XmlReadAllElements)->Arg(kObjects);

} // namespace
