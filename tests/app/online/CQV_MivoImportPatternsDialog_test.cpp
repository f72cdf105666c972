// The import-patterns window driven as a user would: pictures added at once, the
// title and category checks at OK, the packages written into "My Patterns" and read
// back, the replace window for files that exist, and Stop during a long import.

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/core/QV_ProcessTemp.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImagePng.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_FileDialog.h"
#include "app/online/CQV_MivoImportPatternsDialog.h"
#include "app/online/CQV_MivoOnlineAccount.h"
#include "app/online/CQV_MivoOnlineAccountErrorHandler.h"
#include "app/online/CQV_MivoDownloadManager.h"
#include "app/records/CQV_MivoDigiFile.h"
#include "tests/app/online/PatternPictures_p.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestTempDir.h"

namespace {

// The workspace as the dialog sees it; the categories are a short list of the real
// list's shape (the placeholder first).
struct ImportTestHost : CQV_MivoOnlineHost {
    CQV_MivoOnlineAccount* GetOnlineAccount() override { return &account; }
    CQV_MivoOnlineAccountSession* GetOnlineSession() override { return nullptr; }
    CQV_MivoDownloadManager* GetDownloadManager() override { return nullptr; }
    void GetLibraryFileIds(std::vector<int>&, unsigned long) override {}
    void ShowDownloadManager(int) override {}
    void OnModalDialogEnd(int64_t) override {}
    // The host takes over the delegate. No login runs here, so it is deleted without being called.
    void RunLoginDialog(TQV_Delegate1<long>* pResult) override { delete pResult; }
    bool GetMyPatternsFolder(CQV_Path* pFolder) override
    {
        // Returns before touching pFolder, which is how a test plays settings without a patterns
        // folder.
        if (!hasFolder)
            return false;
        pFolder->SetPath(folder);
        return true;
    }
    void FillDesignCategories(std::vector<CQV_String*>& list) override
    {
        // The position in this list is the index that ChooseCategory takes: 0 is the placeholder,
        // 1 is Flowers and 2 is Geometric. The strings are allocated here and handed over through
        // the caller's list.
        for (const char* text : {"<Select a Category>", "Flowers", "Geometric"})
            list.push_back(new CQV_String(text));
    }

    CQV_MivoOnlineAccount account;
    std::string folder;
    bool hasFolder = true;
};

// The add-files panel answers with several files at once.
std::vector<std::string> g_ImportChosen;
std::vector<std::string> g_ImportFilterNames;
int64_t g_ImportPanelFlags = 0;

// Stands in for the system's file panel. It is installed as a plain function pointer and cannot
// capture a fixture, so its answer and what it saw of the settings travel through the globals
// above.
void ImportChooseFiles(int, const CQV_FileDialogSettings& settings, CQV_FileDialogResult* pResult)
{
    g_ImportPanelFlags = settings.m_Flags;
    g_ImportFilterNames.clear();
    for (int64_t i = 0; i < settings.m_Filters.GetFilterCount(); ++i)
        g_ImportFilterNames.push_back(settings.m_Filters.GetFilter(i)->m_Name);
    // An empty choice acts like a cancelled panel: pResult is left as it came, with m_bValid not
    // set here.
    if (g_ImportChosen.empty())
        return;
    pResult->m_Path.SetPath(g_ImportChosen.front());
    // The first file goes into m_Path and the rest into m_MorePaths, while m_PathCount covers
    // both. Three chosen files give one path, two more paths and a count of 3.
    for (size_t i = 1; i < g_ImportChosen.size(); ++i)
        pResult->m_MorePaths.emplace_back(g_ImportChosen[i].c_str());
    pResult->m_PathCount = int64_t(g_ImportChosen.size());
    pResult->m_bValid = true;
}

std::string ImportFileBytes(const std::string& path)
{
    // A file that cannot be opened reads as an empty string, so a comparison with expected content
    // fails instead of throwing.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Saves a picture of the window for people to look at. The result of save is ignored, so an image
// that cannot be written does not fail a test. The folder comes from the environment variable, or
// else lies under the system's temporary folder.
void ImportShot(QWidget* w, const char* name)
{
    const char* folder = std::getenv("MIVORA_TEST_SHOTS");
    const std::filesystem::path shots =
        folder ? std::filesystem::path(folder) : std::filesystem::temp_directory_path() / "mivora_import_shots";
    std::filesystem::create_directories(shots);
    w->grab().save(QString::fromStdString((shots / name).string()));
}

class ImportPatternsDialogTest : public ::testing::Test {
protected:
    using Step = std::function<void(QWidget*)>;

    void SetUp() override
    {
        // The application comes before any widget, and the string bundle before the texts that the
        // tests look up by id.
        QV_TestQtApp();
        QV_LoadDefaultStringBundle();
        host.folder = dir.File("My Patterns");
        // The folder must exist even for tests that expect no package, because PackageCount
        // iterates over it and would throw otherwise.
        std::filesystem::create_directories(host.folder);
        QV_SetFileDialogChooser(&ImportChooseFiles);
        g_ImportChosen.clear();
        ASSERT_TRUE(mivora_test::MakePatternPictures(dir));
    }
    // The chooser is process-wide, so it is taken out again to keep it from answering for tests of
    // other fixtures.
    void TearDown() override { QV_SetFileDialogChooser(nullptr); }

    // Runs the dialog; each step runs once the window is up and the one before has
    // returned. The replace and progress windows that open inside a step are handed
    // to onReplace and onProgress.
    int64_t Run(std::deque<Step> steps)
    {
        // The dialog is a member, not a local, so a test can still read its data and paths after
        // Run has returned. A further Run replaces it.
        dialog = std::make_unique<CQV_MivoImportPatternsDialog>(&host);
        QTimer timer;  // owned here: it cannot outlive the dialog it drives
        // A timer does not fire again while its own handler runs, so the windows that
        // open inside a step get a timer of their own.
        QTimer nested;
        // True just while a step is on the stack. The nested timer uses it to ignore modal windows
        // that no step has opened.
        bool busy = false;
        QObject::connect(&nested, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!busy || !modal)
                return;
            if (modal->findChild<QWidget*>("bRep") && onReplace) {
                // The handler is taken out and the member cleared before the call, so it runs once
                // per assignment. The explicit null is needed because a moved-from std::function
                // is not guaranteed to be empty.
                auto f = std::move(onReplace);
                onReplace = nullptr;
                f(modal);
            } else if (modal->findChild<QWidget*>("bStp") && onProgress) {
                // Once the worker has written its first package.
                auto* bar = modal->findChild<QProgressBar*>();
                // A bar still at its minimum means no progress yet, so the handler stays in place
                // and the next tick, 40 ms later, looks again.
                if (bar && bar->value() <= bar->minimum())
                    return;
                auto f = std::move(onProgress);
                onProgress = nullptr;
                f(modal);
            }
        });
        QObject::connect(&timer, &QTimer::timeout, [&] {
            // The dialog has no widget until DoModal has created it, so early ticks find null and
            // return. The visibility check also keeps further steps from running once a step has
            // closed the window.
            QPointer<QWidget> w = dialog->GetDialogImpl() ? dialog->GetDialogImpl()->GetWidget() : nullptr;
            if (!w || !w->isVisible())
                return;
            // When the steps run out, the window is cancelled on the test's behalf. A result of
            // "not!" therefore means that no step closed the dialog, and "ok  " means that the
            // import was accepted.
            if (steps.empty()) {
                timer.stop();
                dialog->OnCommand(QV_FourCC("not!"), nullptr);
                return;
            }
            // Moved into a local, so the callable stays alive after its place in the queue is
            // gone.
            Step step = std::move(steps.front());
            steps.pop_front();
            busy = true;
            step(w);
            busy = false;
        });
        nested.start(40);
        timer.start(40);
        // Blocks in the dialog's own event loop, which is what lets both timers fire, and returns
        // the code the dialog was closed with.
        return dialog->DoModal(QV_GetAppInstance(), CQV_MivoImportPatternsDialog::kControllerClass, nullptr,
                               CQV_MivoImportPatternsDialog::kDialogId, nullptr);
    }
    void AddFiles(std::vector<std::string> names)
    {
        // The choice must be in place before the command is sent, because the command is what
        // opens the panel. Names are resolved against the test's own folder.
        g_ImportChosen.clear();
        for (const std::string& name : names)
            g_ImportChosen.push_back(dir.File(name));
        dialog->OnCommand(QV_FourCC("bAdf"), nullptr);
    }
    static QTreeView* List(QWidget* w) { return w->findChild<QTreeView*>("lvFl"); }
    // Reads an edit box or, if none has that name, a label. The "?" for an unknown name keeps a
    // mistyped one from passing as an empty box, which some tests expect.
    static std::string Text(QWidget* w, const char* name)
    {
        if (auto* edit = w->findChild<QLineEdit*>(name))
            return edit->text().toStdString();
        if (auto* label = w->findChild<QLabel*>(name))
            return label->text().toStdString();
        return "?";
    }
    // Selects the rows as a click and shift-clicks would.
    static void SelectRows(QWidget* w, std::vector<int> rows)
    {
        QTreeView* list = List(w);
        QItemSelection selection;
        for (int r : rows)
            selection.select(list->model()->index(r, 0), list->model()->index(r, 0));
        // One index per row is enough, since the Rows flag widens it to the whole row. All rows go
        // in through a single call that also clears the old selection, so the dialog does not see
        // the rows arriving one at a time.
        list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    static void ChooseCategory(QWidget* w, int index)
    {
        auto* combo = w->findChild<QComboBox*>("mCat");
        combo->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the
        // user, so the signal is sent by hand.
        emit combo->activated(index);
    }
    // Reads one column from top to bottom in the model's order. The tests use column 0 for titles,
    // 1 for types and 2 for categories.
    std::vector<std::string> Rows(QWidget* w, int column) const
    {
        QAbstractItemModel* m = List(w)->model();
        std::vector<std::string> out;
        for (int r = 0; r < m->rowCount(); ++r)
            out.push_back(m->data(m->index(r, column)).toString().toStdString());
        return out;
    }
    std::vector<int> SelectedRows(QWidget* w) const
    {
        std::vector<int> out;
        for (const QModelIndex& index : List(w)->selectionModel()->selectedRows())
            out.push_back(index.row());
        return out;
    }
    // Every file under the test folder that is not one of the sources.
    std::vector<std::string> FilesOutsidePatterns() const
    {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_directory() || name == "Checks.png" || name == "Fade.png" || name == "Ink.jpg")
                continue;
            // The parent is compared exactly, so a package that escapes the patterns folder is
            // reported. With the title "../x", for example, a file would land one level up,
            // directly in the test folder.
            if (entry.path().parent_path() != std::filesystem::path(host.folder))
                out.push_back(entry.path().string());
        }
        return out;
    }
    // Counts the direct entries of the folder, whatever their extension. The empty braces become
    // the default-constructed end iterator.
    long PackageCount() const { return long(std::distance(std::filesystem::directory_iterator(host.folder), {})); }

    mivora_test::TempDir dir;
    // The dialog keeps a pointer to the host, so the host is declared before it and destroyed
    // after it.
    ImportTestHost host;
    std::unique_ptr<CQV_MivoImportPatternsDialog> dialog;
    // Set from inside a step, before the command that opens the window in question. The nested
    // timer calls the handler with that window and clears it.
    std::function<void(QWidget*)> onReplace;
    std::function<void(QWidget*)> onProgress;
};

TEST_F(ImportPatternsDialogTest, PicturesAddedAtOnceBecomeItemsTitledByTheirFiles)
{
    std::vector<std::string> titles, types;
    std::vector<int> selected;
    std::string source, title;
    // These start as the opposite of what is expected at the end, so a step that never ran shows
    // up as a failure.
    bool titleEnabled = true, removeEnabled = false, removeAllEnabled = false, emptyFieldsEnabled = true;
    bool testFolderMade = false, previewAfterOne = false, previewAfterTwo = true;
    std::string oneSource;
    const int64_t result = Run({
        [&](QWidget* w) {
            ImportShot(w, "import_patterns_empty.png");
            emptyFieldsEnabled = w->findChild<QLineEdit*>("eTit")->isEnabled();
            removeAllEnabled = w->findChild<QPushButton*>("bRma")->isEnabled();
            testFolderMade = std::filesystem::is_directory(dialog->GetTestFolderPath().GetPathString());
            // The files are chosen out of alphabetical order on purpose for the check below, which
            // expects Checks, Fade, Ink.
            AddFiles({"Ink.jpg", "Checks.png", "Fade.png"});
        },
        [&](QWidget* w) {
            titles = Rows(w, 0);
            types = Rows(w, 1);
            selected = SelectedRows(w);
            source = Text(w, "sSrc");
            titleEnabled = w->findChild<QLineEdit*>("eTit")->isEnabled();
            removeEnabled = w->findChild<QPushButton*>("bRem")->isEnabled();
            removeAllEnabled = w->findChild<QPushButton*>("bRma")->isEnabled();
            ImportShot(w, "import_patterns_items.png");
            SelectRows(w, {0});
        },
        [&](QWidget* w) {
            oneSource = Text(w, "sSrc");
            title = Text(w, "eTit");
            // The preview is a real file on disk. It is there while one item is selected and must
            // be gone after two are, which the last step checks.
            previewAfterOne = std::filesystem::exists(dialog->GetPreviewPath().GetPathString());
            ImportShot(w, "import_patterns_one.png");
            SelectRows(w, {0, 1});
        },
        [&](QWidget*) { previewAfterTwo = std::filesystem::exists(dialog->GetPreviewPath().GetPathString()); },
    });
    EXPECT_EQ(result, int64_t(QV_FourCC("not!")));
    EXPECT_FALSE(emptyFieldsEnabled);
    EXPECT_EQ(g_ImportPanelFlags, 0x180);
    EXPECT_EQ(g_ImportFilterNames.front(), "All Images");
    EXPECT_EQ(g_ImportFilterNames.size(), 6u);
    EXPECT_EQ(titles, (std::vector<std::string>{"Checks", "Fade", "Ink"}));
    EXPECT_EQ(types, (std::vector<std::string>{"Pattern", "Pattern", "Pattern"}));
    EXPECT_EQ(selected, (std::vector<int>{2}));
    EXPECT_EQ(source, "<Multiple Items>");
    EXPECT_FALSE(titleEnabled);
    EXPECT_TRUE(removeEnabled);
    EXPECT_TRUE(removeAllEnabled);
    EXPECT_EQ(oneSource, "Checks.png");
    EXPECT_EQ(title, "Checks");
    EXPECT_TRUE(testFolderMade);
    // Both temporary names live in the process's own temporary folder.
    CQV_Path own;
    ASSERT_TRUE(QV_GetProcessTempFolderPath(&own));
    // rfind with position 0 looks just at the start of the string, so a result of 0 means that the
    // path begins with the process's folder.
    EXPECT_EQ(dialog->GetTestFolderPath().GetPathString().rfind(own.GetPathString(), 0), 0u);
    EXPECT_EQ(dialog->GetPreviewPath().GetPathString().rfind(own.GetPathString(), 0), 0u);
    // The mask keeps the permission bits and drops the rest. The folder must then give its owner
    // full access, with no bit set for group or others.
    EXPECT_EQ(std::filesystem::status(own.GetPathString()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    EXPECT_TRUE(previewAfterOne);
    EXPECT_FALSE(previewAfterTwo);
}

// With several items selected, a box whose values differ shows nothing, and moving on
// gives no item the other's text.
TEST_F(ImportPatternsDialogTest, DifferingKeywordsEmptyTheirBox)
{
    std::string shownKeyword, shownDescription, sameKeyword;
    Run({
        [&](QWidget*) { AddFiles({"Checks.png", "Fade.png"}); },
        [&](QWidget* w) { SelectRows(w, {0}); },
        [&](QWidget* w) {
            w->findChild<QLineEdit*>("eKy2")->setText("red");
            w->findChild<QLineEdit*>("eKy1")->setText("both");
            // Moving to another row is what has to store the typed text: setText emits no
            // editingFinished, and the step sends none.
            SelectRows(w, {1});
        },
        [&](QWidget* w) {
            w->findChild<QLineEdit*>("eKy2")->setText("blue");
            w->findChild<QLineEdit*>("eKy1")->setText("both");
            // The items now share "both" in the first box and differ in the second, red against
            // blue, so the first is shown and the second is blank.
            SelectRows(w, {0, 1});
        },
        [&](QWidget* w) {
            shownKeyword = Text(w, "eKy2");
            sameKeyword = Text(w, "eKy1");
            shownDescription = Text(w, "eDes");
            // Leaving the double selection is the risky moment, since a blank box written back
            // would wipe both items' keywords. The checks on the data after Run cover this.
            SelectRows(w, {0});
        },
    });
    EXPECT_EQ(shownKeyword, "");
    EXPECT_EQ(sameKeyword, "both");
    EXPECT_EQ(shownDescription, "");
    // Box eKy2 is the second keyword, hence index 1.
    EXPECT_STREQ(dialog->GetData().GetItem(0)->m_Keywords[1].GetString(), "red");
    EXPECT_STREQ(dialog->GetData().GetItem(1)->m_Keywords[1].GetString(), "blue");
}

TEST_F(ImportPatternsDialogTest, TitleAndCategoryChecksAtOK)
{
    struct Case {
        const char* name;
        std::string first;
        std::string second;
        int category;             // index in the drop list
        const char* shown;        // the text id's words that must show, or null when accepted
    };
    // The two strings sit on either side of the limit: 31 bytes must be refused and 30 accepted.
    const std::string tooLong(31, 'a');
    const std::string longest(30, 'b');
    // The refused rows show that titles are compared without regard to case, that a category is
    // required, and that a title with path parts or a control character is turned down, since the
    // title becomes the file name.
    const Case cases[] = {
        {"same but case", "Roses", "rOSES", 1, "3103"},
        {"31 bytes", tooLong, "Other", 1, "3103"},
        {"30 bytes pass", longest, "Other", 1, nullptr},
        {"no category", "Roses", "Tulips", 0, "3101"},
        {"leaves the folder", "../x", "Tulips", 1, "3104"},
        {"a separator", "a/b", "Tulips", 1, "3104"},
        {"a tab", "a\tb", "Tulips", 1, "3104"},
    };
    for (const Case& c : cases) {
        // Starts each case with an empty folder. The accepted case writes packages, and these
        // would spoil the count of 0 expected by the cases after it.
        std::filesystem::remove_all(host.folder);
        std::filesystem::create_directories(host.folder);
        mivora_test::ScriptedMessageBoxes boxes;
        bool stayedOpen = false;
        const int64_t result = Run({
            [&](QWidget*) { AddFiles({"Checks.png", "Fade.png"}); },
            [&](QWidget* w) { SelectRows(w, {0}); },
            [&](QWidget* w) {
                // Titles are typed with a single row selected, because the title box is disabled
                // for several. The category is set later for both rows at once.
                w->findChild<QLineEdit*>("eTit")->setText(QString::fromStdString(c.first));
                SelectRows(w, {1});
            },
            [&](QWidget* w) {
                w->findChild<QLineEdit*>("eTit")->setText(QString::fromStdString(c.second));
                SelectRows(w, {0, 1});
            },
            [&](QWidget* w) {
                ChooseCategory(w, c.category);
                dialog->OnCommand(QV_FourCC("ok  "), nullptr);
                // Read within the same step, before the runner gets the chance to cancel the
                // window itself.
                stayedOpen = w->isVisible();
            },
        });
        if (c.shown) {
            EXPECT_TRUE(stayedOpen) << c.name;
            EXPECT_EQ(result, int64_t(QV_FourCC("not!"))) << c.name;
            // ASSERT, because the lines below index the first box.
            ASSERT_EQ(boxes.GetCount(), 1u) << c.name;
            // The id is turned into a number and looked up in the string bundle, so the check
            // follows the bundle's wording instead of repeating it here.
            EXPECT_EQ(boxes.GetShown()[0].text, CQV_String(std::stoul(c.shown)).GetString()) << c.name;
            EXPECT_EQ(boxes.GetShown()[0].title, CQV_String(10001UL).GetString()) << c.name;
            EXPECT_EQ(PackageCount(), 0) << c.name;
        } else {
            EXPECT_EQ(result, int64_t(QV_FourCC("ok  "))) << c.name;
            EXPECT_EQ(boxes.GetCount(), 0u) << c.name;
            EXPECT_TRUE(std::filesystem::exists(host.folder + "/" + longest + ".mivopat")) << c.name;
            EXPECT_TRUE(std::filesystem::exists(host.folder + "/Other.mivopat")) << c.name;
        }
        EXPECT_EQ(FilesOutsidePatterns(), std::vector<std::string>{}) << c.name;
    }
}

TEST_F(ImportPatternsDialogTest, RemovingAsksFirstAndOnlyOKRemoves)
{
    mivora_test::ScriptedMessageBoxes boxes;
    // The answers are used up in order: refuse and accept for Remove, then refuse and accept for
    // Remove All. The list goes from three rows to three, one, one and none.
    boxes.Queue({QV_FourCC("not!"), QV_RESULT_OK, QV_FourCC("not!"), QV_RESULT_OK});
    std::vector<std::string> afterNo, afterYes, afterAllNo;
    std::vector<int> selectedAfterYes;
    size_t rowsAtEnd = 99;
    bool removeAtEnd = true;
    Run({
        [&](QWidget*) { AddFiles({"Checks.png", "Fade.png", "Ink.jpg"}); },
        [&](QWidget* w) { SelectRows(w, {0, 1}); },
        [&](QWidget* w) {
            dialog->OnCommand(QV_FourCC("bRem"), nullptr);
            afterNo = Rows(w, 0);
            // Nothing is selected again in between, so this works just if the refused removal left
            // the two rows selected.
            dialog->OnCommand(QV_FourCC("bRem"), nullptr);
            afterYes = Rows(w, 0);
            selectedAfterYes = SelectedRows(w);
            dialog->OnCommand(QV_FourCC("bRma"), nullptr);
            afterAllNo = Rows(w, 0);
            dialog->OnCommand(QV_FourCC("bRma"), nullptr);
            rowsAtEnd = Rows(w, 0).size();
            removeAtEnd = w->findChild<QPushButton*>("bRem")->isEnabled();
        },
    });
    EXPECT_EQ(afterNo, (std::vector<std::string>{"Checks", "Fade", "Ink"}));
    EXPECT_EQ(afterYes, (std::vector<std::string>{"Ink"}));
    // The row that remains, Ink, moves up to row 0 and is selected without the test doing so.
    EXPECT_EQ(selectedAfterYes, (std::vector<int>{0}));
    EXPECT_EQ(afterAllNo, (std::vector<std::string>{"Ink"}));
    EXPECT_EQ(rowsAtEnd, 0u);
    EXPECT_FALSE(removeAtEnd);
    ASSERT_EQ(boxes.GetCount(), 4u);
    EXPECT_EQ(boxes.GetShown()[0].title, "Remove");
    EXPECT_EQ(boxes.GetShown()[0].text, "Are you sure you want to Remove 2 Files");
    EXPECT_EQ(boxes.GetShown()[0].flags, 528u);
    // Box 2 is the first Remove All question; boxes 1 and 3 are the repeats that were accepted.
    EXPECT_EQ(boxes.GetShown()[2].title, "Remove All");
    EXPECT_EQ(boxes.GetShown()[2].text, "Are you sure you want to Remove All Files");
}

// Settings that name no "My Patterns" folder: OK says the packages cannot be written
// and nothing lands anywhere else.
TEST_F(ImportPatternsDialogTest, NoPatternsFolderWritesNothing)
{
    host.hasFolder = false;
    mivora_test::ScriptedMessageBoxes boxes;
    bool stayedOpen = false;
    Run({
        [&](QWidget*) { AddFiles({"Checks.png"}); },
        [&](QWidget* w) {
            // A category is chosen so that the category check passes and the folder is the one
            // thing left to complain about. There is no SelectRows step, so the choice applies to
            // the selection that adding the file left behind.
            ChooseCategory(w, 1);
            dialog->OnCommand(QV_FourCC("ok  "), nullptr);
            stayedOpen = w->isVisible();
        },
    });
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(boxes.GetCount(), 1u);
    EXPECT_EQ(boxes.GetShown()[0].text, CQV_String(3105UL).GetString());
    EXPECT_EQ(PackageCount(), 0);
    EXPECT_EQ(FilesOutsidePatterns(), std::vector<std::string>{});
}

TEST_F(ImportPatternsDialogTest, NothingToImportSaysSo)
{
    mivora_test::ScriptedMessageBoxes boxes;
    Run({[&](QWidget*) { dialog->OnCommand(QV_FourCC("ok  "), nullptr); }});
    ASSERT_EQ(boxes.GetCount(), 1u);
    EXPECT_EQ(boxes.GetShown()[0].text, CQV_String(3115UL).GetString());
    // This box takes its title from id 10000, where a failed title or category check uses 10001.
    EXPECT_EQ(boxes.GetShown()[0].title, CQV_String(10000UL).GetString());
}

// The stored picture, decoded by the package reader, against the source as PIL reads
// it (a CMYK JPEG through its own profile): the largest channel difference.
int ImportPictureDifference(const std::string& package, const std::string& source, const std::string& scratch)
{
    std::unique_ptr<CQV_Image> image(Mivo_LoadPatternImage(CQV_Path(package.c_str())));
    // The failure codes lie far above 255, the largest difference a channel can have, so they
    // exceed any tolerance and still tell the stage: 1000 for no picture in the package, 1001 for
    // no PNG, 1002 for a failed script, and 999 from the script for unequal sizes.
    if (!image)
        return 1000;
    size_t size = 0;
    std::unique_ptr<uint8_t[]> png(QV_EncodeImagePng(*image, &size));
    if (!png)
        return 1001;
    // The stream is a temporary, so it is closed and flushed at the end of this statement, before
    // the script opens the file.
    std::ofstream(scratch, std::ios::binary).write(reinterpret_cast<const char*>(png.get()), std::streamsize(size));
    // The difference image yields a low and a high value per channel, and the script prints the
    // greatest high. One pixel that is off by 4 in green alone therefore gives 4.
    const std::string script =
        "import io, sys\n"
        "from PIL import Image, ImageChops, ImageCms\n"
        "a = Image.open(sys.argv[1])\n"
        "if a.mode == 'CMYK' and a.info.get('icc_profile'):\n"
        "    a = ImageCms.profileToProfile(a, ImageCms.ImageCmsProfile(io.BytesIO(a.info['icc_profile'])),"
        " ImageCms.createProfile('sRGB'), outputMode='RGB')\n"
        "a = a.convert('RGB')\n"
        "b = Image.open(sys.argv[2]).convert('RGB')\n"
        "if a.size != b.size:\n"
        "    print(999); sys.exit()\n"
        "print(max(hi for lo, hi in ImageChops.difference(a, b).getextrema()))\n";
    // The script goes into a file of its own, which spares its quotes from being escaped for the
    // shell.
    std::ofstream(scratch + ".py") << script;
    int status = -1;
    const std::string out =
        mivora_test::RunCommand("/usr/bin/python3 '" + scratch + ".py' '" + source + "' '" + scratch + "'", &status);
    return status == 0 ? std::atoi(out.c_str()) : 1002;
}

TEST_F(ImportPatternsDialogTest, OKWritesOnePackageEachThatTheReaderReadsBack)
{
    mivora_test::ScriptedMessageBoxes boxes;
    const int64_t result = Run({
        [&](QWidget*) { AddFiles({"Checks.png", "Fade.png", "Ink.jpg"}); },
        [&](QWidget* w) { SelectRows(w, {0, 1, 2}); },
        [&](QWidget* w) {
            ChooseCategory(w, 2);
            // Boxes 2 and 4 are filled and 1 and 3 left empty. The package must hold just two
            // keywords, in box order, so empty boxes leave no gaps.
            w->findChild<QLineEdit*>("eKy2")->setText("squares");
            w->findChild<QLineEdit*>("eKy4")->setText("black");
            w->findChild<QLineEdit*>("eDes")->setText("Made from a picture");
            SelectRows(w, {2});
        },
        [&](QWidget* w) {
            w->findChild<QLineEdit*>("eTit")->setText("Inked");
            // setText does not emit editingFinished as leaving the box would, so it is sent by
            // hand. The item stays selected, and the next step expects the new title in the list.
            emit w->findChild<QLineEdit*>("eTit")->editingFinished();
        },
        [&](QWidget* w) {
            EXPECT_EQ(Rows(w, 0), (std::vector<std::string>{"Checks", "Fade", "Inked"}));
            EXPECT_EQ(Rows(w, 2), (std::vector<std::string>{"Geometric", "Geometric", "Geometric"}));
            dialog->OnCommand(QV_FourCC("ok  "), nullptr);
        },
    });
    EXPECT_EQ(result, int64_t(QV_FourCC("ok  ")));
    EXPECT_EQ(boxes.GetCount(), 0u);
    EXPECT_EQ(PackageCount(), 3);
    // PNG is lossless, so those two pictures must match exactly. The JPEG passes through two
    // separate decoders and colour conversions, so it may differ by up to 4 of 255 levels.
    const struct {
        const char* title;
        const char* source;
        int tolerance;
    } expected[] = {{"Checks", "Checks.png", 0}, {"Fade", "Fade.png", 0}, {"Inked", "Ink.jpg", 4}};
    for (const auto& e : expected) {
        const std::string path = host.folder + "/" + e.title + ".mivopat";
        CQV_MivoDigiPattern package;
        ASSERT_TRUE(package.Load(CQV_Path(path.c_str()), 0)) << e.title;
        ASSERT_NE(package.GetHeader(), nullptr);
        EXPECT_STREQ(package.GetHeader()->m_Title.GetString(), e.title);
        EXPECT_STREQ(package.GetHeader()->m_Category.GetString(), "Geometric");
        // No step enters an artist, so this is the value the import fills in by itself.
        EXPECT_STREQ(package.GetHeader()->m_Artist.GetString(), "Me");
        ASSERT_EQ(package.GetHeader()->m_Keywords.size(), 2u) << e.title;
        EXPECT_STREQ(package.GetHeader()->m_Keywords[0].GetString(), "squares");
        EXPECT_STREQ(package.GetHeader()->m_Keywords[1].GetString(), "black");
        EXPECT_STREQ(package.GetHeader()->m_Description.GetString(), "Made from a picture");
        EXPECT_LE(ImportPictureDifference(path, dir.File(e.source), dir.File("decoded.png")), e.tolerance) << e.title;
    }
}

TEST_F(ImportPatternsDialogTest, ExistingPackagesAskAndAnUncheckedOneKeepsItsFile)
{
    const std::string checks = host.folder + "/Checks.mivopat";
    const std::string fade = host.folder + "/Fade.mivopat";
    // Plain text instead of packages: if Checks loads afterwards it was really replaced, and if
    // Fade still has these bytes it was not touched.
    std::ofstream(checks, std::ios::binary) << "an older Checks";
    std::ofstream(fade, std::ios::binary) << "an older Fade";
    std::vector<std::string> listed;
    const int64_t result = Run({
        [&](QWidget*) { AddFiles({"Checks.png", "Fade.png", "Ink.jpg"}); },
        [&](QWidget* w) { SelectRows(w, {0, 1, 2}); },
        [&](QWidget* w) {
            ChooseCategory(w, 1);
            // Must be set before OK is sent, because the replace window runs its own event loop
            // inside that call. The step goes on after the window has closed.
            onReplace = [&](QWidget* replace) {
                ImportShot(replace, "import_patterns_replace.png");
                QAbstractItemModel* m = replace->findChild<QTreeView*>("lvIt")->model();
                for (int r = 0; r < m->rowCount(); ++r)
                    listed.push_back(m->data(m->index(r, 0)).toString().toStdString());
                // Row 1 is Fade. Clearing its check mark through the model is what a click on the
                // box would do.
                m->setData(m->index(1, 0), Qt::Unchecked, Qt::CheckStateRole);
                replace->findChild<QPushButton*>("bRep")->click();
            };
            dialog->OnCommand(QV_FourCC("ok  "), nullptr);
        },
    });
    EXPECT_EQ(result, int64_t(QV_FourCC("ok  ")));
    // Ink has no package in the folder yet, so it is imported without being listed.
    EXPECT_EQ(listed, (std::vector<std::string>{"Checks", "Fade"}));
    EXPECT_EQ(ImportFileBytes(fade), "an older Fade");
    CQV_MivoDigiPattern replaced;
    EXPECT_TRUE(replaced.Load(CQV_Path(checks.c_str()), 0));
    EXPECT_TRUE(std::filesystem::exists(host.folder + "/Ink.mivopat"));
}

TEST_F(ImportPatternsDialogTest, CancellingTheReplaceWindowWritesNothing)
{
    const std::string checks = host.folder + "/Checks.mivopat";
    std::ofstream(checks, std::ios::binary) << "an older Checks";
    bool stayedOpen = false;
    Run({
        [&](QWidget*) { AddFiles({"Checks.png", "Fade.png"}); },
        [&](QWidget* w) { SelectRows(w, {0, 1}); },
        [&](QWidget* w) {
            ChooseCategory(w, 1);
            // Checks is the one title with an existing file, but cancelling must hold back Fade as
            // well. The count of 1 at the end is the old Checks file.
            onReplace = [&](QWidget* replace) { replace->findChild<QPushButton*>("bCancel")->click(); };
            dialog->OnCommand(QV_FourCC("ok  "), nullptr);
            stayedOpen = w->isVisible();
        },
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(ImportFileBytes(checks), "an older Checks");
    EXPECT_EQ(PackageCount(), 1);
}

TEST_F(ImportPatternsDialogTest, StopDuringALongImportEndsItCleanly)
{
    // Enough items that the import is still running when the nested timer sees the progress bar
    // move and presses Stop.
    constexpr int kCount = 150;
    std::vector<std::string> names;
    for (int i = 0; i < kCount; ++i) {
        // Counting from 1000 keeps the numbers at four digits, "Tile 1000" to "Tile 1149", so the
        // names are unique and sort in numeric order.
        names.push_back("Tile " + std::to_string(1000 + i) + ".png");
        std::filesystem::copy_file(dir.File("Checks.png"), dir.File(names.back()));
    }
    bool stopped = false;
    const int64_t result = Run({
        [&](QWidget*) { AddFiles(names); },
        [&](QWidget* w) {
            SelectRows(w, {0});
            w->findChild<QTreeView*>("lvFl")->selectAll();
        },
        [&](QWidget* w) {
            ChooseCategory(w, 1);
            onProgress = [&](QWidget* progress) {
                ImportShot(progress, "import_patterns_progress.png");
                progress->findChild<QPushButton*>("bStp")->click();
                // Proves that the progress window was met. Without it, an import that never showed
                // the window would go unnoticed here.
                stopped = true;
            };
            dialog->OnCommand(QV_FourCC("ok  "), nullptr);
        },
    });
    EXPECT_TRUE(stopped);
    // Stopping still closes the dialog with the OK code, not the cancel code, because the packages
    // written so far are kept.
    EXPECT_EQ(result, int64_t(QV_FourCC("ok  ")));
    const long written = PackageCount();
    EXPECT_LT(written, kCount);
    // Whatever the stopped import left behind must load as a whole package, so Stop may not leave
    // a partly written file in the folder.
    for (const auto& entry : std::filesystem::directory_iterator(host.folder)) {
        CQV_MivoDigiPattern package;
        EXPECT_TRUE(package.Load(CQV_Path(entry.path().string().c_str()), 0)) << entry.path();
    }
}

}  // namespace
