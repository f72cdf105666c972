// File > Import of PDFs that name objects past the format's limit of 8,388,607: a
// damaged one whose repair found only such a catalog fails as any unreadable PDF, in
// words, and one whose trailer claims nine digits of objects brings its page in.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/app/ui/RunningAppTest_p.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/ui/ScriptedFileDialogs.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"

namespace main_window_import_pdf_object_limit {

// Takes saved PDFs one after another through the import of a single running program and judges
// each by the page it leaves and the message boxes it raises. A table pairs each input with its
// expected outcome, and the loop branches on that: an import has to leave one shape and no box, a
// failure a page without shapes and a box that names the file. Shapes does the counting by walking
// the object tree down from the page's root.
size_t Shapes(const CQV_MivoObject* o)
{
    // A subclass of the shape class counts as well. The object must not be null, since its
    // children are read without a test.
    size_t n = dynamic_cast<const CQV_MivoObjectShape*>(o) ? 1 : 0;
    for (const CQV_MivoObject* child : o->m_Children)
        n += Shapes(child);
    return n;
}

std::string SavedInput(const char* name)
{
    return std::string(MivoraTestPath("tests/fuzz/corpus/pdf")) + "/" + name;
}

class MainWindowImportPdfObjectLimit : public mivora_test::RunningAppTest {
protected:
    mivora_test::TempDir m_Files;
    mivora_test::ScriptedMessageBoxes m_Boxes;
    mivora_test::ScriptedFileDialogs m_Panels;
};

TEST_F(MainWindowImportPdfObjectLimit, HugeObjectNumbersFailInWordsOrKeepThePage)
{
    StartRunningApp();
    struct Case {
        const char* name;
        const char* file;
        bool imports;
    };
    const Case cases[] = {
        {"repaired, catalog numbered 999999", "regress-repair-catalog-999999", false},
        {"repaired, catalog past the limit", "regress-repair-catalog-999999999", false},
        {"repaired page with a stray object near the limit", "regress-repair-page-and-stray-object", true},
        {"intact page, /Size 999999999", "regress-size-999999999", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Under a name the user gave it, as a downloaded file has.
        const std::string path = m_Files.File(std::string(c.file) + ".pdf");
        {
            std::ifstream in(SavedInput(c.file), std::ios::binary);
            // The output stream is a temporary, closed at the end of this statement, so the whole
            // copy is on disk before the import opens it.
            std::ofstream(path, std::ios::binary) << in.rdbuf();
        }
        // The program runs on from case to case. A box left from an earlier one would end the wait
        // below at once and be read as this file's message.
        m_Boxes.ClearShown();
        if (c.imports) {
            ASSERT_TRUE(mivora_test::NewProjectWithImport(*m_pWorkspace, m_Panels, path));
            EXPECT_EQ(Shapes(m_pWorkspace->GetCurrentPage()->m_pRoot), 1u);
            EXPECT_EQ(m_Boxes.GetCount(), 0u) << (m_Boxes.GetCount() ? m_Boxes.GetShown()[0].text : "");
            continue;
        }
        QV_SendMainMenuCommand(QV_FourCC("new "));
        ASSERT_NE(m_pWorkspace->GetCurrentPage(), nullptr);
        // Queued before the menu command, so that the answer is ready when the file panel asks for
        // it.
        m_Panels.Queue({path});
        QV_SendMainMenuCommand(QV_FourCC("mImp"));
        ASSERT_TRUE(mivora_test::PumpUntil([&] { return m_Boxes.GetCount() > 0; }, 20000));
        const std::string said = m_Boxes.GetShown()[0].text;
        EXPECT_NE(said.find(std::string(c.file) + ".pdf"), std::string::npos) << said;
        EXPECT_NE(said.find("is damaged or is not the kind of file its name says"), std::string::npos) << said;
        EXPECT_EQ(Shapes(m_pWorkspace->GetCurrentPage()->m_pRoot), 0u);
    }
}

}  // namespace main_window_import_pdf_object_limit
