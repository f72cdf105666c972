// The auto-saved copy of a document (an index and one file per page) and the recovery
// of copies that ended runs left behind.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/cutting/drivers/CQV_MivoAppContext.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoStroke.h"
#include "app/document/CQV_UndoActionItem_Mivo.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/files/project/CQV_MivoAutoSaveStore.h"
#include "app/files/project/CQV_MivoUndoFormatV5.h"
#include "app/files/project/CQV_MivoVeskV5.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestConfigHome.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImagePng.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as empty, so comparing two texts proves something only where
// the files are known to exist.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What xmllint finds at the path in the file, one value a line.
std::string XPath(const std::string& file, const std::string& path)
{
    // The path goes to the shell in single quotes, so string values inside an XPath expression
    // have to use double quotes. Trailing line ends are cut to let the result compare with a bare
    // value.
    std::string out = mivora_test::RunCommand("xmllint --xpath '" + path + "' '" + file + "'");
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

// The path runs from (left, 1) through (left + 1, 1) to (left + 1, 2) and is then ended. The
// transform is refreshed once the points are in. The object is a plain new; callers pass it on to
// AddChild or AddObject.
CQV_MivoObjectShape* Square(double left, const char* name)
{
    auto* s = new CQV_MivoObjectShape;
    s->m_PathList.MoveTo(0, left, 1.0);
    s->m_PathList.LineTo(left + 1.0, 1.0);
    s->m_PathList.LineTo(left + 1.0, 2.0);
    s->m_PathList.EndPath(1);
    s->RefreshTransform(0);
    s->SetName(name);
    return s;
}

// A document of pages named "one", "two"... each holding a square named after it.
void AddPages(CQV_MivoData& document, const std::vector<std::string>& names)
{
    // The page is set recursively after the child is added, so that the child is reached too.
    // Names added by a later call go behind the existing pages, and their positions start at 0
    // again.
    for (size_t i = 0; i < names.size(); ++i) {
        auto* page = new CQV_MivoPage(&document);
        page->SetName(CQV_String(names[i].c_str()));
        page->m_pRoot->AddChild(Square(double(i), names[i].c_str()));
        page->m_pRoot->SetPageRecursive(page);
        document.AddPage(page);
    }
    // The first page becomes current on every call, also when pages are appended; a test that
    // wants another one must set it afterwards.
    document.SetCurrentPage(0);
}

// The user's first change: the first page renamed "one, edited", as one undo step.
void RenameFirstPageAsStep(CQV_MivoData& document)
{
    // The change has to lie between Begin and End, which take the state before and after it.
    // Adding the finished action to the manager is what sets off the auto-save in the tests that
    // have the hook in place. A failed ASSERT leaves only this helper, not the test that called
    // it.
    CQV_UndoManager_Mivo& manager = document.m_UndoManager;
    CQV_UndoAction_Mivo* action = manager.NewAction(&document, CQV_String("edit"), 0);
    ASSERT_TRUE(action->Begin(CQV_UndoAction_Mivo::kModeSnapshot));
    document.GetPage(0)->SetName(CQV_String("one, edited"));
    ASSERT_TRUE(action->End(CQV_UndoAction_Mivo::kModeSnapshot));
    manager.Add(action);
}

// A name that was never set may give a null pointer, from which a std::string must not be built.
std::string PageName(const CQV_MivoPage* page) { return page->m_Name.GetString() ? page->m_Name.GetString() : ""; }

// No process has this id: the kernel hands out smaller ones.
constexpr const char* kEndedPid = "4194304";

// The fixture redirects process-wide state: the recovery folder of the main context and the two
// undo hooks. Each test gets its own folders, and TearDown puts the state back so that no later
// test in the same process inherits it.
class AutoSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Mivo_RegisterUndoFormat();
        // Auto-save folders lie below this root as process id, then a serial for the document.
        // Tests build the folders of other runs by hand in the same layout.
        ASSERT_TRUE(QV_GetTempFilePath(&m_Root, "ru", true));
        fs::create_directories(m_Root.GetPathString());
        CQV_Path* folders = Mivo_GetMainAppContext()->folders;
        // The old path is kept before it is overwritten, as TearDown restores it from here.
        m_OldRecovery = folders[kMivo_FolderRecovery];
        folders[kMivo_FolderRecovery] = CQV_Path(m_Out.File("Recovery"));
    }
    void TearDown() override
    {
        Mivo_GetMainAppContext()->folders[kMivo_FolderRecovery] = m_OldRecovery;
        g_MivoNewUndoFormat = nullptr;
        g_MivoUndoAutoSave = nullptr;
    }
    std::string Root() const { return m_Root.GetPathString(); }
    std::string Recovery() const { return m_Out.File("Recovery"); }
    // The error_code forms make a recovery folder that does not exist give an empty list instead
    // of an exception, which is what a test without any recovered project relies on.
    std::vector<std::string> RecoveredNames() const
    {
        std::vector<std::string> names;
        std::error_code ec;
        for (fs::directory_iterator it(Recovery(), ec), end; !ec && it != end; it.increment(ec))
            names.push_back(it->path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The document's auto-save folder copied as the folder of an ended run.
    std::string CopyAsEnded(const CQV_MivoData& document, const std::string& pid, const std::string& serial)
    {
        // Only the folder takes the new process id. The files inside keep names that end in this
        // test's own id, so callers take the index name from m_IndexPath and do not build it from
        // pid. The document's own folder stays as it is.
        const std::string target = Root() + "/" + pid + "/" + serial;
        fs::create_directories(target);
        fs::copy(document.m_UndoManager.GetFolder().GetPathString(), target, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        return target;
    }

    // Declared first, so it is set up before the other members and destroyed after them.
    mivora_test::ScopedUserFolders m_Folders;
    mivora_test::TempDir m_Out;
    CQV_Path m_Root;
    CQV_Path m_OldRecovery;
};

// Checks the three places that must agree: the page count in the index, its entries in page order,
// and the page files those entries name.
TEST_F(AutoSaveTest, ThreePagesGiveAnIndexOfThreeAndThreePageFiles)
{
    CQV_MivoData document(nullptr);
    AddPages(document, {"one", "two", "three"});
    // The second page is made current so that the mark in the index can be told from a default on
    // the first.
    document.SetCurrentPage(1);
    CQV_MivoAutoSave& autoSave = document.m_UndoManager.m_AutoSave;
    ASSERT_TRUE(Mivo_WriteAutoSaveIndex(&autoSave, &document, 1));

    const std::string index = autoSave.m_IndexPath.GetPathString();
    EXPECT_EQ(fs::path(index).filename().string(), "_mivoauto_" + std::to_string(getpid()));
    EXPECT_EQ(fs::path(index).parent_path().string(), document.m_UndoManager.GetFolder().GetPathString());
    const std::string text = ReadText(index);
    // The opening is an ordinary element named xml, not an XML declaration, and it is closed at
    // the end. That is why every XPath here starts with /xml.
    EXPECT_EQ(text.rfind("<xml version=\"1.0\" encoding=\"UTF-8\">", 0), 0u) << text;
    EXPECT_NE(text.find("</xml>"), std::string::npos);
    EXPECT_EQ(XPath(index, "string(/xml/mivo_auto/@p)"), "3");
    EXPECT_EQ(XPath(index, "count(/xml/mivo_auto/page)"), "3");
    // The second condition beyond the count: one page and no more carries the mark.
    EXPECT_EQ(XPath(index, "count(/xml/mivo_auto/page[@current=\"true\"])"), "1");
    const std::string pid = std::to_string(getpid());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const CQV_MivoPage* page = document.GetPage(i);
        const std::string name = "_sa_" + std::to_string(page->m_PageId) + "_" + pid;
        // XPath counts from 1 and the pages from 0, hence i + 1. The file name is built from the
        // page's id, not its position; the position is kept inside the file, in the attribute p.
        EXPECT_EQ(XPath(index, "string(/xml/mivo_auto/page[" + std::to_string(i + 1) + "]/@f)"), name);
        const std::string file = fs::path(index).parent_path().string() + "/" + name;
        ASSERT_TRUE(fs::exists(file));
        EXPECT_EQ(XPath(file, "string(/xml/mivo_auto_page/@p)"), std::to_string(i));
        EXPECT_EQ(XPath(file, "string(/xml/mivo_auto_page/page/@id)"), std::to_string(page->m_PageId));
        EXPECT_EQ(XPath(file, "string(/xml/mivo_auto_page/page/@name)"), PageName(page));
    }
    EXPECT_EQ(XPath(index, "string(/xml/mivo_auto/page[@current=\"true\"]/@f)"),
              "_sa_" + std::to_string(document.GetPage(1)->m_PageId) + "_" + pid);
}

TEST_F(AutoSaveTest, SwitchingTheCurrentPageWritesNoNewIndex)
{
    CQV_MivoData document(nullptr);
    AddPages(document, {"one", "two", "three"});
    CQV_MivoAutoSave& autoSave = document.m_UndoManager.m_AutoSave;
    ASSERT_TRUE(Mivo_WriteAutoSaveIndex(&autoSave, &document, 1));
    const std::string index = autoSave.m_IndexPath.GetPathString();
    struct stat before {};
    // The inode is noted because equal text alone would not tell a file left alone from one
    // written again with the same content.
    ASSERT_EQ(::stat(index.c_str(), &before), 0);
    const std::string written = ReadText(index);

    // Two changes at once: another page is current and its content differs. Only the second may
    // show in the files.
    document.SetCurrentPage(2);
    document.GetPage(2)->SetName(CQV_String("three, edited"));
    ASSERT_TRUE(Mivo_WriteAutoSaveIndex(&autoSave, &document, 2));
    struct stat after {};
    ASSERT_EQ(::stat(index.c_str(), &after), 0);
    // Same file, same bytes: "current" still marks the page it marked.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(ReadText(index), written);
    // The mark in the index may therefore be out of date: it names the page that was current when
    // the index was last written.
    EXPECT_EQ(XPath(index, "string(/xml/mivo_auto/page[1]/@current)"), "true");
    // The edited page's file did change, although the index did not.
    EXPECT_EQ(XPath(autoSave.m_PageFiles.GetAt(2)->GetPathString(), "string(/xml/mivo_auto_page/page/@name)"),
              "three, edited");
    EXPECT_EQ(XPath(autoSave.m_PageFiles.GetAt(0)->GetPathString(), "string(/xml/mivo_auto_page/page/@name)"), "one");

    // A page more: the index is written again.
    AddPages(document, {"four"});
    // The page count went from 3 to 4, which the index has to show.
    ASSERT_TRUE(Mivo_WriteAutoSaveIndex(&autoSave, &document, 2));
    EXPECT_EQ(XPath(index, "string(/xml/mivo_auto/@p)"), "4");
}

// No call here writes the copy directly: adding the undo step does it through the manager.
TEST_F(AutoSaveTest, TheUndoManagersFirstActionWritesTheCurrentPage)
{
    CQV_MivoData document(nullptr);
    AddPages(document, {"one", "two"});
    CQV_UndoManager_Mivo& manager = document.m_UndoManager;
    RenameFirstPageAsStep(document);
    const CQV_MivoAutoSave& autoSave = manager.m_AutoSave;
    // The list has a path for each page, whether or not its file has been written, so the count
    // alone says nothing about the files.
    ASSERT_EQ(autoSave.m_PageFiles.GetCount(), 2);
    EXPECT_TRUE(autoSave.m_PageFiles.GetAt(0)->FileExists());
    EXPECT_FALSE(autoSave.m_PageFiles.GetAt(1)->FileExists()) << "only the current page";
    // Clearing the stack takes the files, and the next auto-save writes the index again.
    manager.Clear();
    // autoSave is a reference to the manager's own record, so these checks see what Clear did to
    // it.
    EXPECT_FALSE(autoSave.m_IndexPath.FileExists());
    EXPECT_EQ(autoSave.m_nPageCount, 0);
    ASSERT_TRUE(manager.AutoSave(1));
    EXPECT_TRUE(autoSave.m_IndexPath.FileExists());
    EXPECT_TRUE(autoSave.m_PageFiles.GetAt(1)->FileExists());
}

// An opened project writes no copy; its first change writes every page, so a crash
// after an edit of one page still gives back all of them.
TEST_F(AutoSaveTest, TheFirstChangeOfAnOpenedProjectWritesEveryPageAndRecoversThem)
{
    // The hook is set by hand here, so the test does not depend on what the registration in SetUp
    // leaves in it.
    g_MivoUndoAutoSave = Mivo_WriteAutoSaveIndex;
    CQV_MivoData document(nullptr);
    AddPages(document, {"one", "two", "three"});
    CQV_UndoManager_Mivo& manager = document.m_UndoManager;
    // Puts the document in the state of a project just opened: no copy on disk and all pages
    // marked as due.
    manager.CleanFolder(false);
    manager.m_AutoSave.m_bAllPagesDue = true;
    RenameFirstPageAsStep(document);
    const CQV_MivoAutoSave& autoSave = manager.m_AutoSave;
    // The same rename in the test above writes one page file; with the mark set it writes all
    // three, the two untouched pages included.
    ASSERT_EQ(autoSave.m_PageFiles.GetCount(), 3);
    for (long i = 0; i < 3; ++i)
        EXPECT_TRUE(autoSave.m_PageFiles.GetAt(i)->FileExists()) << i;
    // The mark is used up by the first write, so later steps are not held to writing every page.
    EXPECT_FALSE(autoSave.m_bAllPagesDue);

    // The run ends without saving: the next start gives the three pages back.
    const std::string folder = CopyAsEnded(document, kEndedPid, "1");
    // Nobody holds a lock on this owner file, and no process has the id, so the folder counts as
    // one of an ended run.
    std::ofstream(Root() + "/" + kEndedPid + "/owner.pid") << kEndedPid;
    CQV_MivoAutoSave recovery;
    ASSERT_TRUE(Mivo_AutoSaveRecover(recovery, CQV_Path(folder + "/" + autoSave.m_IndexPath.GetFilenameString())));
    CQV_MivoData reopened(nullptr);
    CQV_MivoVeskV5 reader;
    // The recovered file is opened with the ordinary project reader, so it has to be a full
    // project and not merely a joined copy.
    ASSERT_TRUE(reader.Load(recovery.m_RecoveredPath, &reopened, 0));
    ASSERT_EQ(reopened.GetPageCount(), 3);
    EXPECT_EQ(PageName(reopened.GetPage(0)), "one, edited");
    EXPECT_EQ(PageName(reopened.GetPage(1)), "two");
    EXPECT_EQ(PageName(reopened.GetPage(2)), "three");
    EXPECT_EQ(reopened.GetPage(2)->m_pRoot->m_Children.size(), 1u);
}

// The copy keeps the bytes of unchanged objects and serializes only what the steps
// changed: after each step, and after undoing it, every page file is byte for byte the
// file a full serialization of the page writes.
TEST_F(AutoSaveTest, KeptBytesOfUnchangedObjectsGiveTheFullPageFile)
{
    // Without the hook, adding a step writes nothing by itself. Each write in this test is then
    // the explicit one in expectFullFiles, made after the step is complete.
    g_MivoUndoAutoSave = nullptr;
    CQV_MivoData document(nullptr);
    for (const char* seed : {"seed-rich-page1.xml", "seed-effects-page1.xml", "seed-objects-page1.xml",
                             "seed-arch-page1.xml", "seed-images-page1.xml"})
        ASSERT_TRUE(Mivo_AutoSaveReadPageFile(CQV_Path(MivoraTestPath((std::string("tests/fuzz/corpus/autosave/") + seed).c_str())),
                                              &document))
            << seed;
    AddPages(document, {"squares"});
    document.SetCurrentPage(0);
    CQV_MivoAutoSave& autoSave = document.m_UndoManager.m_AutoSave;
    // Keeping is switched on before the first write, so that even the files of the unedited pages
    // come from this path.
    Mivo_AutoSaveKeepObjects(&autoSave, &document);
    // Writes the copy with kept bytes, then each page in full to a separate folder, and compares
    // the two. The count is asserted first, so no page is left out. An ASSERT that fails in here
    // leaves the lambda only, and the loop that called it goes on.
    const auto expectFullFiles = [&](const char* when) {
        SCOPED_TRACE(when);
        ASSERT_TRUE(Mivo_WriteAutoSaveIndex(&autoSave, &document, 1));
        ASSERT_EQ(autoSave.m_PageFiles.GetCount(), document.GetPageCount());
        for (long i = 0; i < autoSave.m_PageFiles.GetCount(); ++i) {
            const std::string full = m_Out.File("full" + std::to_string(i));
            ASSERT_TRUE(Mivo_AutoSaveWritePageFile(document.GetPage(i), &document, CQV_Path(full)));
            EXPECT_EQ(ReadText(autoSave.m_PageFiles.GetAt(i)->GetPathString()), ReadText(full)) << "page " << i;
        }
    };
    expectFullFiles("as read");
    // Every object under a layer of every page, and the layers.
    std::vector<CQV_MivoObject*> objects;
    for (CQV_MivoPage* page : document.m_Pages)
        for (CQV_MivoObject* layer : page->m_pRoot->m_Children) {
            // The list is made before any edit and holds layers and their direct children, nothing
            // deeper. Squares added by later steps are not in it, so undoing such a step leaves no
            // dangling pointer here.
            objects.push_back(layer);
            objects.insert(objects.end(), layer->m_Children.begin(), layer->m_Children.end());
        }
    // At least 13 objects, so each of the three kinds of edit below comes up four times or more,
    // and seeds that read back nearly empty fail here.
    ASSERT_GT(objects.size(), 12u);
    CQV_UndoManager_Mivo& manager = document.m_UndoManager;
    // The edit goes by k % 3 and the undo by k % 2, so within six steps each kind is both kept and
    // undone: the move is kept at 0 and undone at 3, the stroke undone at 1 and kept at 4, the
    // added square kept at 2 and undone at 5.
    for (size_t k = 0; k < objects.size(); ++k) {
        CQV_MivoObject* o = objects[k];
        // An object without a page of its own falls back to the current page, as the step needs
        // one to work on.
        CQV_MivoPage* page = o->m_pPage ? o->m_pPage : document.GetCurrentPage();
        document.SetCurrentPageObject(page);
        CQV_UndoAction_Mivo* action = manager.NewAction(&document, CQV_String("edit"), 0);
        ASSERT_TRUE(action->Begin(CQV_UndoAction_Mivo::kModeItems));
        switch (k % 3) {
        case 0:
            // The old transform is saved first, then the object moves, and the undo item is made
            // last, when both states are there.
            o->SaveTransform();
            o->Translate(kMivoXfStore, 0.25, 0.5);
            action->AddItem(new CQV_UndoActionItem_Mivo_EditObjectTransform(o));
            break;
        case 1:
            // Here the order is the other way round: the item is made while the old stroke width
            // is still in place.
            action->AddItem(new CQV_UndoActionItem_Mivo_EditObjectAppearanceSimple(o, 2));
            // The width depends on k, so no step repeats the width of an earlier one.
            o->SetStrokeWidth(1.5 + double(k));
            break;
        // page->AddObject gets the action and records the new object in it, so no item is added by
        // hand.
        default:
            page->AddObject(Square(double(k), "added"), 0, action);
            break;
        }
        ASSERT_TRUE(action->Commit());
        ASSERT_TRUE(action->End(CQV_UndoAction_Mivo::kModeItems));
        manager.Add(action);
        expectFullFiles(("step " + std::to_string(k)).c_str());
        if (k % 2) {
            ASSERT_TRUE(manager.Undo());
            expectFullFiles(("undo " + std::to_string(k)).c_str());
        }
    }
    // The steps refer to objects of the pages, so they are dropped before the pages are deleted.
    manager.Clear();
    document.DeletePages();
    // Line styles read are registered process-wide.
    Mivo_DeleteStrokeLists();
}

TEST_F(AutoSaveTest, ReadBackKeepsIndexOrderAndPageIds)
{
    CQV_MivoData document(nullptr);
    AddPages(document, {"one", "two", "three"});
    // Ids out of the order of the pages: the index decides the order.
    document.GetPage(0)->m_PageId = 7;
    document.GetPage(1)->m_PageId = 3;
    document.GetPage(2)->m_PageId = 5;
    ASSERT_TRUE(Mivo_WriteAutoSaveIndex(&document.m_UndoManager.m_AutoSave, &document, 1));

    CQV_MivoData reloaded(nullptr);
    CQV_MivoAutoSave reader;
    // The second document starts empty; pages, names, ids and content all have to come from the
    // files.
    ASSERT_TRUE(Mivo_AutoSaveReadIndex(reader, &reloaded, document.m_UndoManager.m_AutoSave.m_IndexPath));
    ASSERT_EQ(reloaded.GetPageCount(), 3);
    // Sorted by id the pages would come back as two, three, one, so a reader that went by the file
    // names could not pass.
    const struct {
        const char* name;
        int64_t id;
    } expected[] = {{"one", 7}, {"two", 3}, {"three", 5}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(PageName(reloaded.GetPage(i)), expected[i].name);
        EXPECT_EQ(reloaded.GetPage(i)->m_PageId, expected[i].id);
        ASSERT_EQ(reloaded.GetPage(i)->m_pRoot->m_Children.size(), 1u);
        EXPECT_STREQ(reloaded.GetPage(i)->m_pRoot->m_Children[0]->m_Name.GetString(), expected[i].name);
    }
    // A page made after the read gets an id none of the read pages has.
    EXPECT_GT(reloaded.m_NextPageId, 7);
}

// A copy written by hand in the program's form (tests/app/files/data/autosave/README).
TEST_F(AutoSaveTest, AHandWrittenCopyReadsBackInIndexOrder)
{
    // Two levels deep, so that an entry starting with "../" lands in the run folder, still inside
    // the test's own directory.
    const std::string folder = m_Out.File("run/doc");
    fs::create_directories(folder);
    fs::copy(std::string(MivoraTestPath("tests/app/files/data")) + "/autosave", folder, fs::copy_options::recursive);
    // A readable page where the entry "../_sa_9_4711" points: it must not be read.
    fs::copy_file(folder + "/_sa_5_4711", m_Out.File("run/_sa_9_4711"));
    // The index and one page file are read before and after: reading a copy must not change it,
    // since it may be the only one left.
    const std::string before = ReadText(folder + "/_mivoauto_4711") + ReadText(folder + "/_sa_12_4711");

    CQV_MivoData document(nullptr);
    CQV_MivoAutoSave reader;
    ASSERT_TRUE(Mivo_AutoSaveReadIndex(reader, &document, CQV_Path(folder + "/_mivoauto_4711")));
    // The entry pointing to the parent folder is dropped without failing the rest. Page 12 stands
    // before page 5, as in the index.
    ASSERT_EQ(document.GetPageCount(), 2);
    EXPECT_EQ(document.GetPage(0)->m_PageId, 12);
    EXPECT_EQ(PageName(document.GetPage(0)), "Cover");
    EXPECT_EQ(document.GetPage(1)->m_PageId, 5);
    // The ampersand has to come back as the plain character, not in the escaped form XML needs.
    EXPECT_EQ(PageName(document.GetPage(1)), "Back & inside");
    const CQV_MivoObject* layer = document.GetPage(0)->m_pRoot->m_Children.at(0);
    EXPECT_STREQ(layer->m_Name.GetString(), "Layer A");
    ASSERT_EQ(layer->m_Children.size(), 2u);
    EXPECT_STREQ(layer->m_Children[1]->m_Name.GetString(), "heart");
    // Selection and visibility are part of the copy too, not only names and shapes.
    EXPECT_EQ(document.GetPage(0)->m_Selection.m_Objects.size(), 1u);
    EXPECT_FALSE(document.GetPage(1)->m_pRoot->m_Children.at(0)->m_Visible);
    EXPECT_EQ(ReadText(folder + "/_mivoauto_4711") + ReadText(folder + "/_sa_12_4711"), before) << "read only";
}

TEST_F(AutoSaveTest, PageEntriesThatAreNotPlainNamesOrDoNotParseAddNoPage)
{
    CQV_MivoData document(nullptr);
    AddPages(document, {"one"});
    ASSERT_TRUE(Mivo_WriteAutoSaveIndex(&document.m_UndoManager.m_AutoSave, &document, 1));
    // The name of a page file that is known to read well. It serves as the second entry of each
    // index below.
    const std::string good = fs::path(document.m_UndoManager.m_AutoSave.m_PageFiles.GetAt(0)->GetPathString())
                                 .filename()
                                 .string();
    const std::string folder = m_Out.File("copy/doc");
    fs::create_directories(folder);
    fs::copy_file(document.m_UndoManager.m_AutoSave.m_PageFiles.GetAt(0)->GetPathString(), folder + "/" + good);
    // A readable page file outside the copy's folder, which no entry may reach.
    fs::copy_file(folder + "/" + good, m_Out.File("copy/x"));
    // The same readable page is also put in a sub-folder. With the copy outside, this means that
    // entries leading there fail for their path and not for want of a file.
    fs::create_directories(folder + "/sub");
    fs::copy_file(folder + "/" + good, folder + "/sub/y");
    std::ofstream(folder + "/broken") << "<xml version=\"1.0\"><mivo_auto_page p=\"0\"><page id=\"4\"";
    std::ofstream(folder + "/other") << "<xml version=\"1.0\">\n<mivora />\n</xml>\n";
    struct Case {
        const char* name;
        std::string f;
    };
    // The first five entries are not plain file names. The next two name files in the folder that
    // hold broken XML or no page, and the last names none at all.
    const Case cases[] = {
        {"parent folder", "../x"},
        {"sub-folder", "sub/y"},
        {"absolute", m_Out.File("copy/x")},
        {"dots inside", "..x"},
        {"empty", ""},
        {"does not parse", "broken"},
        {"no page element", "other"},
        {"missing", "_sa_99_1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bad entry comes first and the good one second, so a reader that gave up at the first
        // failure would return no page. The attribute p says 2 although one page is readable: the
        // count given there must not be trusted for the number of pages read. The index is
        // overwritten for each case.
        std::ofstream(folder + "/_mivoauto_1") << "<xml version=\"1.0\" encoding=\"UTF-8\">\n<mivo_auto p=\"2\">\n"
                                               << "<page f=\"" << c.f << "\" />\n<page f=\"" << good
                                               << "\" />\n</mivo_auto>\n</xml>\n";
        CQV_MivoData reloaded(nullptr);
        CQV_MivoAutoSave reader;
        // A bad entry costs its own page only; the read as a whole still succeeds.
        ASSERT_TRUE(Mivo_AutoSaveReadIndex(reader, &reloaded, CQV_Path(folder + "/_mivoauto_1")));
        ASSERT_EQ(reloaded.GetPageCount(), 1) << "only the plain, readable entry";
        EXPECT_EQ(PageName(reloaded.GetPage(0)), "one");
    }
    // An index that does not parse reads nothing.
    std::ofstream(folder + "/_mivoauto_1") << "<xml><mivo_auto p=\"1\"><page f=\"" << good << "\"";
    // An index cut off inside a tag is another matter: the read reports failure, although the page
    // it names is fine.
    CQV_MivoData none(nullptr);
    CQV_MivoAutoSave reader;
    EXPECT_FALSE(Mivo_AutoSaveReadIndex(reader, &none, CQV_Path(folder + "/_mivoauto_1")));
}

TEST_F(AutoSaveTest, SearchLeavesFoldersThatAreNotOfEndedRunsAlone)
{
    CQV_MivoData document(nullptr);
    AddPages(document, {"one"});
    ASSERT_TRUE(Mivo_WriteAutoSaveIndex(&document.m_UndoManager.m_AutoSave, &document, 1));
    // A running instance: a child of this test, running this same program.
    mivora_test::ForkedChild running;
    ASSERT_TRUE(running.Start([](const std::function<void()>& ready) { ready(); }));
    const std::string runningPid = std::to_string(running.m_Pid);
    // Folder names that are no valid process id, and one that belongs to a live process. "12x"
    // starts with digits and "-5" is a number, so reading just the leading number would not be
    // enough to turn them down.
    const std::string untouched[] = {"0", "00", "abc", "12x", "-5", runningPid};
    for (const std::string& name : untouched)
        CopyAsEnded(document, name, "1");
    const std::string ended = CopyAsEnded(document, kEndedPid, "1");
    // A run whose owner mark is still locked runs on, whatever its folder's name says
    // (another build or copy of the program).
    const std::string locked = CopyAsEnded(document, "4194306", "1");
    // No process has this id, so without the lock the folder would pass for one of an ended run.
    std::ofstream(Root() + "/4194306/owner.pid") << "4194306";
    const int mark = ::open((Root() + "/4194306/owner.pid").c_str(), O_RDONLY);
    ASSERT_GE(mark, 0);
    // An flock lock belongs to the open file and not to the process, so it can hold against a
    // search made by this same process.
    ASSERT_EQ(::flock(mark, LOCK_SH), 0);
    // An ended run's document folder without an auto-save holds nothing to give back.
    fs::create_directories(Root() + "/" + kEndedPid + "/2");
    // An undo file alone gives nothing to recover from; this folder is to be removed while its
    // neighbour "1" under the same process id stays.
    std::ofstream(Root() + "/" + kEndedPid + "/2/_undo4") << "x";
    // An ended run without any auto-save goes whole.
    fs::create_directories(Root() + "/4194305/3");
    std::ofstream(Root() + "/4194305/owner.pid") << "4194305";

    CQV_MivoAutoSave search;
    CQV_PathList found;
    ASSERT_TRUE(Mivo_AutoSaveFindRecoverable(search, found));
    // Of all the folders prepared, just one belongs to an ended run and has an index.
    ASSERT_EQ(found.GetCount(), 1);
    EXPECT_EQ(search.m_nFound, 1);
    EXPECT_EQ(fs::path(found.GetAt(0)->GetPathString()).parent_path(), fs::path(ended));
    for (const std::string& name : untouched) {
        SCOPED_TRACE(name);
        // Left alone means that the index is still there, not merely the folder.
        EXPECT_TRUE(fs::exists(Root() + "/" + name + "/1/" + document.m_UndoManager.m_AutoSave.m_IndexPath.GetFilenameString()));
    }
    EXPECT_TRUE(fs::exists(document.m_UndoManager.m_AutoSave.m_IndexPath.GetPathString())) << "this process's own";
    // The search also tidies up: folders of ended runs without an index are gone after it, whether
    // one document's or the whole run's.
    EXPECT_FALSE(fs::exists(Root() + "/" + kEndedPid + "/2"));
    EXPECT_FALSE(fs::exists(Root() + "/4194305"));
    EXPECT_TRUE(fs::exists(locked));

    // Once the child has ended and the mark is let go, theirs are ended runs' folders.
    running.Kill();
    ::close(mark);
    CQV_PathList again;
    ASSERT_TRUE(Mivo_AutoSaveFindRecoverable(search, again));
    // The folder found before, which the first search left in place, the child's, and the one
    // whose mark was locked.
    EXPECT_EQ(again.GetCount(), 3);
}

TEST_F(AutoSaveTest, RecoveryRemovesOnlyTheRecoveredDocumentsFolder)
{
    CQV_MivoData first(nullptr), second(nullptr);
    AddPages(first, {"one", "two"});
    AddPages(second, {"three"});
    ASSERT_TRUE(Mivo_WriteAutoSaveIndex(&first.m_UndoManager.m_AutoSave, &first, 1));
    ASSERT_TRUE(Mivo_WriteAutoSaveIndex(&second.m_UndoManager.m_AutoSave, &second, 1));
    // Both copies go under one process id with different serials, as two documents open in the
    // same run.
    const std::string a = CopyAsEnded(first, kEndedPid, "1");
    const std::string b = CopyAsEnded(second, kEndedPid, "2");
    std::ofstream(Root() + "/" + kEndedPid + "/owner.pid") << kEndedPid;
    // One name serves for both, since the index name depends on the process id and not on the
    // document.
    const std::string indexName = first.m_UndoManager.m_AutoSave.m_IndexPath.GetFilenameString();
    // Both modified on 7 March 2019 at 14:05:09, local time.
    std::tm when{};
    when.tm_year = 119;
    when.tm_mon = 2;
    when.tm_mday = 7;
    when.tm_hour = 14;
    when.tm_min = 5;
    when.tm_sec = 9;
    // Lets mktime work out daylight saving time for itself; a fixed value could shift the hour and
    // with it the expected file name.
    when.tm_isdst = -1;
    const std::time_t stamp = std::mktime(&when);
    // Both get the same time, because the project's name is made from it and the second recovery
    // has to meet a name already taken.
    for (const std::string& folder : {a, b}) {
        const timespec times[2] = {{stamp, 0}, {stamp, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (folder + "/" + indexName).c_str(), times, 0), 0);
    }

    CQV_MivoAutoSave recovery;
    ASSERT_TRUE(Mivo_AutoSaveRecover(recovery, CQV_Path(a + "/" + indexName)));
    // The name is the index file's modification time in local time, not the time of the recovery.
    EXPECT_EQ(recovery.m_RecoveredPath.GetPathString(), Recovery() + "/2019_03_07_14_05_09.vesk5");
    EXPECT_FALSE(fs::exists(a));
    EXPECT_TRUE(fs::exists(b + "/" + indexName)) << "the other document of the same run stays";
    ASSERT_TRUE(Mivo_AutoSaveRecover(recovery, CQV_Path(b + "/" + indexName)));
    // The second project must not overwrite the first, so "_2" is added to the name.
    EXPECT_EQ(recovery.m_RecoveredPath.GetPathString(), Recovery() + "/2019_03_07_14_05_09_2.vesk5");
    // With the last document recovered the process folder goes as well, and the owner file in it
    // does not keep it.
    EXPECT_FALSE(fs::exists(Root() + "/" + kEndedPid)) << "the process folder once empty";

    const struct {
        const char* file;
        std::vector<std::string> pages;
    } expected[] = {{"2019_03_07_14_05_09.vesk5", {"one", "two"}}, {"2019_03_07_14_05_09_2.vesk5", {"three"}}};
    // Both projects are read after both recoveries, which shows that the second left the first
    // whole.
    for (const auto& e : expected) {
        SCOPED_TRACE(e.file);
        CQV_MivoData reopened(nullptr);
        CQV_MivoVeskV5 reader;
        ASSERT_TRUE(reader.Load(CQV_Path(Recovery() + "/" + e.file), &reopened, 0));
        ASSERT_EQ(reopened.GetPageCount(), int64_t(e.pages.size()));
        for (size_t i = 0; i < e.pages.size(); ++i)
            EXPECT_EQ(PageName(reopened.GetPage(int64_t(i))), e.pages[i]);
    }
}

// Page files name pictures by their cached copies; the recovered project carries the
// pictures themselves, so it opens once the cache is gone.
TEST_F(AutoSaveTest, ARecoveredProjectCarriesItsPictures)
{
    const std::string png = m_Out.File("picture.png");
    CQV_Image picture;
    picture.Create(3, 2, 32);
    // 3 by 2 pixels of 4 bytes make 24 values. The fourth byte of each pixel is 255 and the others
    // are i * 10, at most 220 for i = 22, so nothing wraps.
    for (int i = 0; i < 3 * 2 * 4; ++i)
        picture.GetPixels()[i] = i % 4 == 3 ? 255 : static_cast<uint8_t>(i * 10);
    ASSERT_TRUE(QV_SaveImagePng(picture, CQV_Path(png)));
    CQV_MivoData document(nullptr);
    AddPages(document, {"one"});
    auto* image = new CQV_MivoObjectImage();
    ASSERT_TRUE(image->LoadFromFile(CQV_Path(png), nullptr));
    document.GetPage(0)->m_pRoot->AddChild(image);
    // Called again because the picture joined the page after AddPages had set the page on its
    // children.
    document.GetPage(0)->m_pRoot->SetPageRecursive(document.GetPage(0));
    ASSERT_TRUE(Mivo_WriteAutoSaveIndex(&document.m_UndoManager.m_AutoSave, &document, 1));
    const std::string pageFile = document.m_UndoManager.m_AutoSave.m_PageFiles.GetAt(0)->GetPathString();
    // The page file refers to the picture by id and has no picture data of its own, which keeps a
    // frequent write small.
    EXPECT_EQ(XPath(pageFile, "count(//image[@img_data_id])"), "1");
    EXPECT_EQ(XPath(pageFile, "count(//image[@img_data])"), "0");

    const std::string folder = CopyAsEnded(document, kEndedPid, "1");
    CQV_MivoAutoSave recovery;
    ASSERT_TRUE(Mivo_AutoSaveRecover(recovery, CQV_Path(folder + "/" + document.m_UndoManager.m_AutoSave.m_IndexPath.GetFilenameString())));
    const std::string project = recovery.m_RecoveredPath.GetPathString();
    // The same picture now carries its data inside the project, in the attribute the page file
    // lacked.
    EXPECT_EQ(XPath(project, "count(//image[@img_data])"), "1");
    CQV_MivoData reopened(nullptr);
    CQV_MivoVeskV5 reader;
    ASSERT_TRUE(reader.Load(CQV_Path(project), &reopened, 0));
    // The square from AddPages and behind it the picture, hence index 1 below.
    ASSERT_EQ(reopened.GetPage(0)->m_pRoot->m_Children.size(), 2u);
    const auto* back = dynamic_cast<const CQV_MivoObjectImage*>(reopened.GetPage(0)->m_pRoot->m_Children[1]);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_PixelWidth, 3.0);
    EXPECT_EQ(back->m_PixelHeight, 2.0);
    // After loading, the picture's file is in the store again, so further auto-saves can refer to
    // it.
    EXPECT_TRUE(back->m_StorePath.FileExists());
}

TEST_F(AutoSaveTest, AnIndexThatCannotBeReadStaysForTheNextStart)
{
    const std::string folder = Root() + "/" + kEndedPid + "/1";
    fs::create_directories(folder);
    // The name is right for an index but the content is not, so the search finds it and only the
    // recovery can turn it down.
    std::ofstream(folder + "/_mivoauto_1") << "not a project";
    CQV_MivoAutoSave recovery;
    CQV_PathList found;
    ASSERT_TRUE(Mivo_AutoSaveFindRecoverable(recovery, found));
    // Nothing was recovered, and the folder has to stay: removing it here would lose a copy that
    // could not be read this time.
    EXPECT_EQ(Mivo_AutoSaveRecoverAll(recovery, found), 0);
    EXPECT_TRUE(fs::exists(folder + "/_mivoauto_1"));
    EXPECT_TRUE(RecoveredNames().empty());
}

// A run killed while it writes its auto-save, again and again: what it leaves is always
// a whole copy, the previous one or the new one, never a page cut short.
TEST_F(AutoSaveTest, AKillDuringAnAutoSaveLeavesThePreviousCopyReadable)
{
    // Different delays let the kill fall at different moments of the write loop, from right at its
    // start to well into it.
    for (int delay : {0, 3, 11, 29}) {
        SCOPED_TRACE(delay);
        mivora_test::ForkedChild child;
        ASSERT_TRUE(child.Start([](const std::function<void()>& ready) {
            CQV_MivoData document(nullptr);
            AddPages(document, {"one", "two", "three"});
            CQV_MivoAutoSave& autoSave = document.m_UndoManager.m_AutoSave;
            // _exit ends the child at once, without running the exit handlers it shares with the
            // test program.
            if (!Mivo_WriteAutoSaveIndex(&autoSave, &document, 1))
                _exit(1);
            // Signalled only after a complete first copy is on disk, so there is a previous copy
            // to fall back on however early the kill comes.
            ready();
            // Runs until the parent kills it. Every round adds a shape to each page and writes all
            // of it again, so the files keep growing and so does the time spent inside writes.
            for (int round = 0;; ++round) {
                // Big pages, so the kill often lands inside a write.
                for (int64_t i = 0; i < document.GetPageCount(); ++i)
                    document.GetPage(i)->m_pRoot->AddChild(Square(double(round % 50), "more"));
                Mivo_WriteAutoSaveIndex(&autoSave, &document, 1);
            }
        }));
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        const std::string process = Root() + "/" + std::to_string(child.m_Pid);
        child.Kill();

        CQV_MivoAutoSave recovery;
        CQV_PathList found;
        ASSERT_TRUE(Mivo_AutoSaveFindRecoverable(recovery, found));
        // Just this round's folder: the recovery at the end of each round removes it, so nothing
        // from an earlier delay is left to be found.
        ASSERT_EQ(found.GetCount(), 1);
        const std::string folder = fs::path(found.GetAt(0)->GetPathString()).parent_path().string();
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            // A ".partial" file is one still being written and may be cut short. Files under a
            // final name have to be whole, with exactly one page that parses.
            if (name.rfind("_sa_", 0) == 0 && name.find(".partial") == std::string::npos) {
                EXPECT_EQ(XPath(entry.path().string(), "count(/xml/mivo_auto_page/page)"), "1") << name;
            }
        }
        CQV_MivoData reloaded(nullptr);
        ASSERT_TRUE(Mivo_AutoSaveReadIndex(recovery, &reloaded, *found.GetAt(0)));
        // The rounds change the shapes but not the pages, so count and names are the same
        // whichever copy survived.
        ASSERT_EQ(reloaded.GetPageCount(), 3);
        EXPECT_EQ(PageName(reloaded.GetPage(0)), "one");
        EXPECT_EQ(PageName(reloaded.GetPage(2)), "three");
        ASSERT_TRUE(Mivo_AutoSaveRecover(recovery, *found.GetAt(0)));
        EXPECT_FALSE(fs::exists(process));
    }
    // One project for each of the four delays. Copies saved within the same second must still have
    // got names of their own, or fewer would be left.
    EXPECT_EQ(RecoveredNames().size(), 4u);
}

} // namespace
