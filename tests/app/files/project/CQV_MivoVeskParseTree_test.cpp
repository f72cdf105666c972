// A project read with its parsed file kept for the caller to free: the document read is
// the one a plain read gives, byte for byte when saved again, and the kept tree is handed
// over once; a file that is no project fails as it fails without keeping.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/files/project/CQV_MivoVesk.h"
#include "app/files/project/CQV_MivoVeskV5.h"
#include "tests/support/TestTempDir.h"

namespace vesk_parse_tree {

// The bytes a bare save of the document writes.
std::string SavedBytes(CQV_MivoData& document, mivora_test::TempDir& dir, const char* name)
{
    const std::string path = dir.File(name);
    CQV_MivoVeskV5 format;
    EXPECT_TRUE(format.Save(CQV_Path(path), &document, kMivoVeskSaveBare | kMivoVeskSaveNoPreview));
    return mivora_test::TempDir::Read(path);
}

struct ReadCase {
    const char* name;
    bool keep;
};

// A group of small rectangles and ellipses on a new page of the document.
void AddGroupOfShapes(CQV_MivoData& document)
{
    document.AddPage(new CQV_MivoPage(&document));
    auto* group = new CQV_MivoObjectGroup();
    for (int i = 0; i < 40; ++i) {
        auto* shape = new CQV_MivoObjectShape;
        const double x = 9.0 * (i % 8), y = 9.0 * (i / 8);
        if (i % 2)
            shape->m_PathList.AddEllipse(CQV_Rect<double>(x, y, x + 7, y + 5));
        else
            shape->m_PathList.AddRect(CQV_Rect<double>(x, y, x + 7, y + 7));
        shape->m_PathList.UpdateBounds();
        shape->RecomputeBounds();
        group->AddChild(shape);
    }
    group->UpdateBounds();
    ASSERT_NE(document.GetPage(0)->AddObject(group, 1, nullptr), 0);
}

TEST(VeskParseTree, AKeptTreeReadsTheSameDocumentAndIsHandedOverOnce)
{
    mivora_test::TempDir dir;
    CQV_MivoData made(nullptr);
    AddGroupOfShapes(made);
    ASSERT_FALSE(HasFatalFailure());
    const std::string project = dir.File("made.vesk5");
    CQV_MivoVeskWriter writer;
    ASSERT_TRUE(writer.Save(CQV_Path(project), &made, 0));

    std::string plainBytes;
    for (const ReadCase& c : {ReadCase{"plain", false}, ReadCase{"kept", true}}) {
        SCOPED_TRACE(c.name);
        CQV_MivoData read(nullptr);
        CQV_MivoVeskReader reader;
        reader.m_bKeepParseTree = c.keep;
        ASSERT_TRUE(reader.Load(CQV_Path(project), &read, 0));
        std::unique_ptr<CQV_XmlReader> tree = reader.TakeParseTree();
        EXPECT_EQ(tree != nullptr, c.keep);
        EXPECT_EQ(reader.TakeParseTree(), nullptr);
        tree.reset();
        const std::string bytes = SavedBytes(read, dir, "again.vesk5");
        if (!c.keep)
            plainBytes = bytes;
        else
            EXPECT_EQ(bytes, plainBytes);
        ASSERT_EQ(read.GetPageCount(), 1);
        EXPECT_EQ(read.GetPage(0)->m_pRoot->m_Children.size(), 1u);
    }

    const std::string text = dir.Write("notes.vesk5", "not a project at all\n");
    int plainError = -1;
    for (bool keep : {false, true}) {
        CQV_MivoData read(nullptr);
        CQV_MivoVeskReader reader;
        reader.m_bKeepParseTree = keep;
        EXPECT_FALSE(reader.Load(CQV_Path(text), &read, 0)) << keep;
        ASSERT_NE(reader.m_pVesk, nullptr);
        if (!keep)
            plainError = reader.m_pVesk->m_nError;
        EXPECT_NE(reader.m_pVesk->m_nError, kMivoVeskErrorNone) << keep;
        EXPECT_EQ(reader.m_pVesk->m_nError, plainError) << keep;
    }
}

}  // namespace vesk_parse_tree
