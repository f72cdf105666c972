// The page writer's output kept byte for byte: every project file of the test corpus
// and a varied page built here are written as projects and as undo records, and the
// bytes must equal those of the kept fixture, so a faster writer cannot change a file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectGlyph.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectCanvas.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoPage.h"
#include "app/files/project/CQV_MivoVeskV5.h"
#include "tests/app/document/CQV_MivoTextTestHelpers.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/core/CQV_Color.h"
#include "toolkit/core/CQV_XmlWriter.h"

namespace vesk_written_bytes {

const char kFixture[] = "tests/app/files/data/vesk-written/pages.xmlbytes";

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every project file the tests keep, in a fixed order.
std::vector<std::string> CorpusFiles()
{
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    const fs::path root(MIVORA_SOURCE_DIR);
    for (const char* folder : {"tests/fuzz/corpus/vesk", "tests/fuzz/corpus/vesk2", "tests/fuzz/corpus/vesk3",
                               "tests/fuzz/corpus/vesk4", "tests/app/files/data/vesk1"}) {
        for (const auto& entry : fs::directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (entry.is_regular_file() && ext.rfind(".vesk", 0) == 0)
                files.push_back(fs::relative(entry.path(), root).string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

CQV_MivoObjectShape* AddShape(CQV_MivoObject* parent, const char* name, double left, double top, bool curve)
{
    auto* s = new CQV_MivoObjectShape();
    s->m_PathList.MoveTo(0, left, top);
    s->m_PathList.LineTo(left + 1.25, top);
    if (curve)
        s->m_PathList.CurveTo(left + 1.5, top + 0.1, left + 1.7, top + 0.9, left + 1.25, top + 1.0 / 3.0);
    s->m_PathList.LineTo(left, top + 0.001953125);
    s->m_PathList.EndPath(1);
    s->m_PathList.MoveTo(0, -left * 1e-7, 123456.789);
    s->m_PathList.LineTo(1e-12, -0.5);
    s->RefreshTransform(0);
    s->SetName(name);
    parent->AddChild(s);
    return s;
}

// A page of shapes in every style, shadow and stroke, nested groups, odd names and
// colours (texts come from the kept projects).
// With bInvalidByte the layer's name holds a byte that is no UTF-8, which the writer
// writes as its Latin-1 reference (and the reader takes as that character).
void BuildVariedPage(CQV_MivoData& doc, bool bInvalidByte)
{
    auto* page = new CQV_MivoPage(&doc);
    page->SetName(CQV_String("Varied <\"page\"> & 'more'"));
    page->SetColor(CQV_Color(0.25, 0.5, 0.75));
    page->m_RegMarkMode = 2;
    doc.AddPage(page);
    auto* layer = new CQV_MivoObjectGroup();
    layer->SetName(bInvalidByte ? "Layer\tone\nline\x01two \xC3\xA9 \xFF" : "Layer\tone\nline\x01two \xC3\xA9");
    page->m_pRoot->AddChild(layer);
    auto* inner = new CQV_MivoObjectGroup();
    inner->SetName("inner");
    layer->AddChild(inner);
    for (int i = 0; i < 24; ++i) {
        CQV_MivoObject* parent = i % 3 == 0 ? static_cast<CQV_MivoObject*>(page->m_pRoot) : i % 3 == 1 ? layer : inner;
        CQV_MivoObjectShape* s = AddShape(parent, "shape", 0.5 * i, 0.25 * i + 1.0 / 7.0, i % 2 == 0);
        s->m_Style = i % 5;
        s->m_ShadowType = i % 3;
        s->m_ShadowSize = 0.05 + i / 17.0;
        s->m_FillType = i % 4;
        s->m_StrokeType = i % 3;
        s->m_CutDrawType = i % 7;
        s->m_RotateType = i % 3;
        s->m_StrokeCap = i % 3;
        s->m_StrokeJoin = (i + 1) % 3;
        s->m_StrokeWidth = 0.01 * i;
        s->m_StrokeMiter = 4.0 + i;
        s->m_FillAlpha = 1.0 - i / 31.0;
        s->m_StrokeAlpha = i / 29.0;
        s->m_Clip = i % 3;
        s->m_Tool = i;
        s->m_Visible = i % 4 != 1;
        s->m_Locked = i % 5 == 2;
        s->m_Weld = i % 2 == 1;
        s->m_KeepAspectRatio = i % 3 == 2;
        s->m_FillColor = CQV_Color(i / 23.0, 1.0 - i / 23.0, 0.5);
        if (i % 4 == 3) {
            s->m_StrokeColor.nColorMode = QV_COLOR_MODE_CMYK;
            s->m_StrokeColor.fCyan = 0.1 * (i % 10);
            s->m_StrokeColor.fBlack = 0.3;
        } else {
            s->m_StrokeColor = CQV_Color(0.0, 0.0, 1.0);
        }
        s->m_LayerColor = CQV_Color(1.0, 0.5 + i / 1000.0, 0.0);
        s->m_Library = i % 2 ? CQV_String("lib & co") : CQV_String("");
        for (int k = 0; k < i % 3; ++k)
            s->m_Ids.push_back(1000 + i * 10 + k);
        s->m_Transform[2] = i * 0.125;
        s->m_Transform[5] = -i * 3.3;
    }
    page->m_Selection.Add(layer, false, false);
    page->m_PageId = 1;
}

// Ids of objects made or read without one come from a counter shared by the whole run:
// numbered afresh in the order of the pages, the document writes the same bytes
// whichever tests ran before.
void Renumber(CQV_MivoData& doc)
{
    uint64_t next = 1000;
    std::function<void(CQV_MivoObject*)> walk = [&](CQV_MivoObject* o) {
        o->m_UniqueId = next++;
        if (o->m_Type == kMivoTypeGlyph)
            if (CQV_MivoObject* box = static_cast<CQV_MivoObjectGlyph*>(o)->HiliteBox())
                box->m_UniqueId = next++;
        for (CQV_MivoObject* child : o->m_Children)
            walk(child);
    };
    for (CQV_MivoPage* page : doc.m_Pages) {
        if (page->m_pCanvas)
            walk(page->m_pCanvas);
        for (CQV_MivoObject* child : page->m_pRoot->m_Children)
            walk(child);
    }
}

// The pages of a document as a project writes them and as an undo record does.
void AppendPages(CQV_MivoData& doc, std::string& out)
{
    Renumber(doc);
    CQV_MivoVeskV5 project;
    CQV_MivoVeskV5 undo;
    undo.m_bKeepEmptyTexts = true;
    undo.m_bDashPhase = true;
    for (CQV_MivoVeskV5* vesk : {&project, &undo}) {
        CQV_FileWriterSettings settings;
        CQV_XmlWriterMemory writer;
        writer.Open(settings);
        vesk->WriteDocument(&doc, writer);
        for (CQV_MivoPage* page : doc.m_Pages)
            vesk->WritePage(page, writer);
        writer.Close();
        out.append(reinterpret_cast<const char*>(writer.m_pBuffer), static_cast<size_t>(writer.GetLength()));
    }
}

// The picture store's names and keys differ per run and per home folder: they are
// kept out of the comparison as "~".
std::string WithoutStoreNames(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    size_t from = 0;
    for (;;) {
        size_t best = std::string::npos, nameLength = 0;
        for (const char* name : {" img_data_id2=\"", " img_src2=\"", " img_src_tmp=\"", " thumb_src=\""}) {
            const size_t at = text.find(name, from);
            if (at < best) {
                best = at;
                nameLength = std::strlen(name);
            }
        }
        if (best == std::string::npos)
            break;
        const size_t value = best + nameLength;
        const size_t end = text.find('"', value);
        if (end == std::string::npos)
            break;
        out.append(text, from, value - from);
        out += '~';
        from = end;
    }
    out.append(text, from, std::string::npos);
    return out;
}

std::string WriteEverything()
{
    std::string out;
    for (const std::string& file : CorpusFiles()) {
        out += "== " + file + "\n";
        CQV_MivoData doc(nullptr);
        CQV_MivoVeskReader reader;
        if (!reader.Load(CQV_Path(std::string(MIVORA_SOURCE_DIR) + "/" + file), &doc, 0)) {
            out += "(not read)\n";
            continue;
        }
        AppendPages(doc, out);
    }
    out += "== varied page\n";
    ScopedTextDocument scope;
    BuildVariedPage(*scope.document, true);
    AppendPages(*scope.document, out);
    return WithoutStoreNames(out);
}

}  // namespace vesk_written_bytes

TEST(CQV_MivoVeskWrittenBytes, EveryKeptProjectAndAVariedPageWriteTheKeptBytes)
{
    using namespace vesk_written_bytes;
    const std::string written = WriteEverything();
    // MIVORA_WRITE_FIXTURE=<file> keeps this writer's output as the new fixture.
    if (const char* keep = std::getenv("MIVORA_WRITE_FIXTURE")) {
        std::ofstream(keep, std::ios::binary) << written;
        GTEST_SKIP() << "fixture written to " << keep;
    }
    const std::string kept = ReadAll(std::string(MIVORA_SOURCE_DIR) + "/" + kFixture);
    ASSERT_FALSE(kept.empty()) << kFixture << " is missing";
    ASSERT_EQ(written.size(), kept.size());
    const auto mismatch = std::mismatch(written.begin(), written.end(), kept.begin());
    ASSERT_TRUE(mismatch.first == written.end())
        << "first difference at byte " << (mismatch.first - written.begin()) << ": "
        << written.substr(static_cast<size_t>(std::max<ptrdiff_t>(0, mismatch.first - written.begin() - 80)), 160);
}

TEST(CQV_MivoVeskWrittenBytes, TheVariedPageReadsBackEqual)
{
    using namespace vesk_written_bytes;
    mivora_test::TempDir dir;
    ScopedTextDocument scope;
    BuildVariedPage(*scope.document, false);
    std::string first;
    AppendPages(*scope.document, first);
    CQV_MivoVeskV5 vesk;
    const std::string path = dir.File("varied.vesk5");
    ASSERT_TRUE(vesk.Save(CQV_Path(path), scope.document, kMivoVeskSaveNoPreview));
    CQV_MivoData back(nullptr);
    CQV_MivoVeskReader reader;
    ASSERT_TRUE(reader.Load(CQV_Path(path), &back, 0));
    ASSERT_EQ(back.m_Pages.size(), scope.document->m_Pages.size());
    std::string second;
    AppendPages(back, second);
    // A sub-path's inside-or-outside state is worked out again from the outline when read.
    auto withoutStates = [](std::string text) {
        for (size_t at = text.find(" t=\""); at != std::string::npos; at = text.find(" t=\"", at + 1))
            if (at + 5 < text.size())
                text[at + 4] = '?';
        return text;
    };
    EXPECT_EQ(withoutStates(second), withoutStates(first));
}
