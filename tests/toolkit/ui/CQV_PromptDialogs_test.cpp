// The replace, relocate and warning prompts from the program's own windows, under the
// offscreen platform: every button, Return and Escape answer their code; pictures of
// each window to look at. And the folders missing files are looked for in.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "tests/support/TestResourceFolder.h"
#include "tests/toolkit/ui/UiTestEnv_p.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_PromptDialogs.h"

namespace prompt_dialogs_test {

namespace fs = std::filesystem;

// Both codes are four-character tags held in 64 bits, the width the prompts answer in. The two
// spaces of 'ok  ' are part of the tag.
constexpr int64_t kOk = int64_t(QV_FourCC("ok  "));
constexpr int64_t kNot = int64_t(QV_FourCC("not!"));

// A press on the button with this tag, or a key (Return, Escape), or the close box.
struct Answer {
    const char* name;
    const char* tag;  // null: the key
    // Read only when tag is null; if this is 0 as well, the close box is the answer.
    int key;
    bool tick;
    int64_t code;
};

// The program's own resources (windows and texts) while the test runs.
class PromptDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The first call of QV_TestApp points MIVORA_RESOURCES at the test data and loads its
        // texts. It must come before the scope and the second load below, or the prompts would
        // show the test texts instead of the program's.
        QV_TestApp();
        m_pResources = std::make_unique<mivora_test::ResourceFolderScope>(std::string(MIVORA_TEST_DATA) +
                                                                          "/../../../../resources");
        ASSERT_TRUE(QV_LoadDefaultStringBundle());
        // The process id keeps two runs at the same time out of each other's folder.
        m_Folder = fs::temp_directory_path() / ("mivora-prompts-" + std::to_string(getpid()));
        fs::create_directories(m_Folder);
    }
    void TearDown() override
    {
        // The relocation folders outlive a test, so those left here would be searched by the next
        // one.
        QV_ClearRelocationFolders();
        fs::remove_all(m_Folder);
        // The scope ends before the texts are loaded again; the other way round, later tests would
        // keep the program's texts.
        m_pResources.reset();
        QV_LoadDefaultStringBundle();
    }
    // Makes a one-byte file below m_Folder, with the folders leading to it, and returns its full
    // path. The stream is a temporary, so the file is closed before the path is handed out.
    std::string MakeFile(const std::string& relative)
    {
        const fs::path path = m_Folder / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
        return path.string();
    }

    // Runs the prompt and answers it as told; m_Texts gets every text the window shows.
    int64_t Run(const Answer& a, const char* shot, const std::function<int64_t()>& prompt)
    {
        // Cleared for each run, so after a loop over several answers m_Texts holds only what the
        // last window showed.
        m_Texts.clear();
        m_bShown = false;
        // The action has to be queued before prompt() is called, because prompt() blocks in its
        // modal loop until the window is answered. The queued action runs inside that loop, while
        // everything it captures by reference is still alive.
        QV_WhenModal([&](QWidget* w) {
            if (!w) {
                ADD_FAILURE() << "no window";
                return;
            }
            m_bShown = true;
            // Labels are gathered before buttons, so the front of m_Texts is a label's text when
            // the window shows one.
            for (QLabel* l : w->findChildren<QLabel*>())
                if (l->isVisible())
                    m_Texts.push_back(l->text().toStdString());
            for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
                if (b->isVisible())
                    m_Texts.push_back(b->text().toStdString());
            // The picture is taken before the answer, while the window is still open and its box
            // unticked.
            if (shot) {
                const char* dir = std::getenv("MIVORA_TEST_SHOTS");
                const fs::path where = dir ? fs::path(dir) : fs::current_path();
                w->grab().save(QString::fromStdString((where / shot).string()));
            }
            // The tick comes first, since the button pressed next ends the prompt.
            if (a.tick)
                w->findChild<QCheckBox*>()->click();
            if (a.tag) {
                // The cast gives null both when no widget has the tag and when the tagged widget
                // is no button.
                auto* b = qobject_cast<QAbstractButton*>(QV_FindTaggedWidget(w, QV_FourCC4(a.tag)));
                ASSERT_NE(b, nullptr) << a.tag;
                b->click();
            } else if (a.key) {
                // The key goes straight to the window, not to the widget with the focus, and is
                // handled before sendEvent returns, so an event on the stack will do.
                QKeyEvent press(QEvent::KeyPress, a.key, Qt::NoModifier);
                QApplication::sendEvent(w, &press);
            } else {
                w->close();
            }
        });
        return prompt();
    }

    // Packs the first four characters, the first one highest: "ok  " becomes 0x6F6B2020. The text
    // must have at least four characters. Going through uint8_t keeps a character above 0x7F from
    // spreading its sign over the higher bits.
    static uint64_t QV_FourCC4(const char* p)
    {
        return (uint64_t(uint8_t(p[0])) << 24) | (uint64_t(uint8_t(p[1])) << 16) | (uint64_t(uint8_t(p[2])) << 8) |
               uint64_t(uint8_t(p[3]));
    }

    // Every text shown is words: none empty, no format left, no text number.
    void ExpectWords()
    {
        // With no texts at all the loop below would pass without having checked anything.
        ASSERT_FALSE(m_Texts.empty());
        for (const std::string& t : m_Texts) {
            EXPECT_FALSE(t.empty());
            EXPECT_EQ(t.find('%'), std::string::npos) << t;
            // A text of digits and spaces only, such as "1004", fails here; a single other
            // character is enough to pass.
            EXPECT_NE(t.find_first_not_of("0123456789 "), std::string::npos) << t;
        }
    }

    std::unique_ptr<mivora_test::ResourceFolderScope> m_pResources;
    fs::path m_Folder;
    std::vector<std::string> m_Texts;
    bool m_bShown = false;
};

TEST_F(PromptDialogs, ReplaceAnswersEachButtonWithAndWithoutTheTick)
{
    // The file has to exist: for a missing one the prompt answers -1 and opens no window.
    const std::string file = MakeFile("Flower pot.svg");
    // The tick adds one to the answers replace (1000 to 1001) and keep (1002 to 1003). Stop stays
    // 1004 with or without it, and the close box gives 0.
    const Answer answers[] = {
        {"replace", "ok  ", 0, false, 1000},
        {"replace the rest too", "ok  ", 0, true, 1001},
        {"keep", "bDnt", 0, false, 1002},
        {"keep the rest too", "bDnt", 0, true, 1003},
        {"stop", "bStp", 0, false, 1004},
        {"stop, tick ignored", "bStp", 0, true, 1004},
        {"Return replaces", nullptr, Qt::Key_Return, false, 1000},
        {"Escape stops", nullptr, Qt::Key_Escape, false, 1004},
        {"the close box", nullptr, 0, false, 0},
    };
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.name);
        // Only the first row has both code 1000 and a tag, so the picture is saved once; the
        // Return row has the code but no tag.
        EXPECT_EQ(Run(a, a.code == 1000 && a.tag ? "replace-file.png" : nullptr,
                      [&] { return QV_AskReplaceFile(CQV_Path(file), nullptr, 7); }),
                  a.code);
    }
    ExpectWords();
    bool named = false;
    // The whole text must match, curly quotes included. The literal is split after \x9C because
    // the F of "Flower" is a hex digit and would be read as part of the escape.
    for (const std::string& t : m_Texts)
        named = named || t == "\xE2\x80\x9C" "Flower pot.svg\xE2\x80\x9D already exists. Do you want to replace it?";
    EXPECT_TRUE(named) << "the question names the file";
}

TEST_F(PromptDialogs, ReplaceOnAMissingFileAnswersWithoutAWindow)
{
    m_bShown = false;
    // Should a window open after all, it is closed at once, so the test fails below rather than
    // waiting for an answer.
    QV_WhenModal([&](QWidget* w) {
        if (w) {
            m_bShown = true;
            w->close();
        }
    });
    EXPECT_EQ(QV_AskReplaceFile(CQV_Path((m_Folder / "not here.svg").string()), nullptr, 0), -1);
    // Lets the queued action run now, so m_bShown is settled and the action is not left over for a
    // later test.
    QApplication::processEvents();
    EXPECT_FALSE(m_bShown);
}

TEST_F(PromptDialogs, RelocateAnswersEachButton)
{
    // The folder "gone" is never made, so the path names a file that cannot be there.
    const CQV_Path missing((m_Folder / "gone" / "Leaf.png").string());
    const Answer answers[] = {
        {"find", "ok  ", 0, false, kOk},
        {"cancel", "bCan", 0, false, kNot},
        {"skip", "bDnt", 0, false, 1001},
        {"another file", "bRep", 0, false, 1002},
        {"Return finds", nullptr, Qt::Key_Return, false, kOk},
        {"Escape cancels", nullptr, Qt::Key_Escape, false, kNot},
        {"the close box", nullptr, 0, false, 0},
    };
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.name);
        // Each answer gets a new dialog, so no state of an earlier run can reach the next one.
        CQV_FileRelocatePromptDialog dialog(&missing);
        EXPECT_EQ(Run(a, a.code == kOk && a.tag ? "relocate-file.png" : nullptr,
                      [&] { return dialog.RunPrompt(nullptr); }),
                  a.code);
    }
    ExpectWords();
    // No split is needed in this literal, as the L after \x9C is not a hex digit.
    EXPECT_EQ(m_Texts.front(), "The file \xE2\x80\x9CLeaf.png\xE2\x80\x9D could not be found.");
}

TEST_F(PromptDialogs, WarningAnswersAndKeepsItsFlag)
{
    struct Case {
        Answer answer;
        bool showAgainAfter;
    };
    const Case cases[] = {
        {{"continue", "ok  ", 0, false, kOk}, true},
        {{"continue, not again", "ok  ", 0, true, kOk}, false},
        {{"cancel", "not!", 0, false, kNot}, true},
        {{"cancel keeps the flag although ticked", "not!", 0, true, kNot}, true},
        {{"Return continues", nullptr, Qt::Key_Return, false, kOk}, true},
        {{"Escape cancels", nullptr, Qt::Key_Escape, false, kNot}, true},
        {{"the close box", nullptr, 0, false, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.name);
        // Starts as true on each turn; only 'ok  ' together with the tick may turn it off.
        bool showAgain = true;
        // Two rows have the tick and save under the same name, so the picture left at the end is
        // that of the cancel row.
        EXPECT_EQ(Run(c.answer, c.answer.tick ? "warning.png" : nullptr,
                      [&] { return QV_AskWarning(nullptr, nullptr, 0, &showAgain); }),
                  c.answer.code);
        EXPECT_EQ(showAgain, c.showAgainAfter);
    }
    ExpectWords();

    // Cleared: no window, 'ok  ' at once; QV_ShowWarning shows nothing either.
    bool cleared = false;
    m_bShown = false;
    QV_WhenModal([&](QWidget* w) {
        if (w) {
            m_bShown = true;
            w->close();
        }
    });
    EXPECT_EQ(QV_AskWarning(nullptr, nullptr, 0, &cleared), kOk);
    EXPECT_TRUE(QV_ShowWarning(nullptr, nullptr, &cleared));
    QApplication::processEvents();
    EXPECT_FALSE(m_bShown);

    bool showAgain = true;
    // The answer is not looked at here; the cast only fits the bool to Run. What counts is that
    // the tick reaches the flag through QV_ShowWarning too.
    Run({"shown and ticked", "ok  ", 0, true, kOk}, nullptr, [&] {
        return int64_t(QV_ShowWarning(CQV_WarningDialog::kControllerClass, nullptr, &showAgain));
    });
    EXPECT_FALSE(showAgain);
}

TEST_F(PromptDialogs, MovedFilesAreFoundInTheFirstFolderAddedThatHoldsThem)
{
    const std::string first = MakeFile("first/Rose.svg"), second = MakeFile("second/Rose.svg");
    MakeFile("third/Tulip.svg");
    // Nothing of this path but its file name can match a file in the folders added below.
    const CQV_Path missing("/nowhere/at/all/Rose.svg");
    CQV_Path found;
    EXPECT_FALSE(QV_FindRelocatedFile(missing, &found)) << "no folders yet";
    // The paths added are those of files. The third folder holds only Tulip.svg, so looking for
    // Rose.svg still fails.
    QV_AddRelocationFolder(CQV_Path((m_Folder / "third" / "Tulip.svg").string()));
    EXPECT_FALSE(QV_FindRelocatedFile(missing, &found));
    // Second is added before first, so the result shows that the order of adding decides and not
    // the order of the names.
    QV_AddRelocationFolder(CQV_Path(second));
    QV_AddRelocationFolder(CQV_Path(first));
    ASSERT_TRUE(QV_FindRelocatedFile(missing, &found));
    EXPECT_EQ(found.GetPathString(), second) << "the folder added first";
    QV_ClearRelocationFolders();
    EXPECT_FALSE(QV_FindRelocatedFile(missing, &found));

    CQV_Path copy;
    EXPECT_TRUE(QV_CopyPath(&copy, CQV_Path(first)));
    EXPECT_EQ(copy.GetPathString(), first);
}

TEST(QV_NamedEntries, ASecondEntryOfAKeyIsNotTaken)
{
    QV_NAMED_ENTRY_LIST list;
    auto* a = new QV_NAMED_ENTRY{CQV_String("Hearts"), 7};
    // Same key as the first entry but another name: the key alone decides that it is refused.
    auto* twin = new QV_NAMED_ENTRY{CQV_String("Other hearts"), 7};
    auto* b = new QV_NAMED_ENTRY{CQV_String("Stars"), 9};
    EXPECT_TRUE(QV_AddNamedEntry(&list, a));
    EXPECT_FALSE(QV_AddNamedEntry(&list, twin));
    EXPECT_TRUE(QV_AddNamedEntry(&list, b));
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(QV_FindNamedEntry(&list, 7), a);
    EXPECT_EQ(QV_FindNamedEntry(&list, 9), b);
    EXPECT_EQ(QV_FindNamedEntry(&list, 8), nullptr);
    delete twin;  // not taken: still the caller's
    QV_ClearNamedEntries(&list);
    EXPECT_TRUE(list.empty());
    EXPECT_NE(QV_GetNamedEntries(), nullptr);
    EXPECT_EQ(QV_GetNamedEntries(), QV_GetNamedEntries());
}

// The application instance is made once: every later dialog finds and reuses it.
TEST(QV_AppInstance, MadeOnceAndReused)
{
    QV_TestApp();
    CQV_AppInstance* first = QV_GetAppInstance();
    ASSERT_NE(first, nullptr);
    // Both dialogs are only constructed, never run, and are alive together when the instance is
    // compared.
    CQV_FileReplaceDialog one(CQV_Path("/tmp/a.svg")), two(CQV_Path("/tmp/b.svg"));
    EXPECT_EQ(QV_GetAppInstance(), first);
}

} // namespace prompt_dialogs_test
