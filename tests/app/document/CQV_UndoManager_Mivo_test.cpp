/*
 * Exercises the undo stack in three layers: the cursor and changed-state rules on plain actions,
 * the count of auto-save triggers, and the folders and files kept on disk. The stack tests log
 * each deletion, so they see which actions a manager drops and in what order. The folder tests
 * work on real directories below the application's temporary folder, named by process id, so they
 * remove what they plant or leave behind. The addition count behind auto-save is set through a
 * free function rather than a manager, so it has to be reset before each case.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "toolkit/core/QV_Resources.h"

namespace {

// An action that counts its applications and can be told to fail.
class CountingAction : public CQV_UndoAction {
public:
    // The log is borrowed and written to by the destructor, so it must outlive the action. Each
    // test therefore declares its vector before the manager: locals are destroyed in reverse
    // order, and the manager still deletes its remaining actions into a live vector.
    explicit CountingAction(std::vector<int>* log, int id) : m_pLog(log), m_Id(id) {}
    // Logs the negated id, so a log of -3, -2 reads as action 3 deleted first, then action 2.
    ~CountingAction() override { m_pLog->push_back(-m_Id); }
    bool Undo() override { return m_bWorks; }
    bool Redo() override { return m_bWorks; }
    std::vector<int>* m_pLog;
    int m_Id;
    // The result of both Undo and Redo; clearing it makes the manager see a failed step.
    bool m_bWorks = true;
};

}  // namespace

// Relies on the limit a new manager starts with: six additions leave five actions. Action 1 is
// deleted during the sixth Add, and the cursor stays at 5, the end of the stack.
TEST(UndoStack, LimitDropsTheOldestAction)
{
    std::vector<int> deleted;
    CQV_UndoManager manager;
    for (int i = 1; i <= 6; ++i)
        manager.Add(new CountingAction(&deleted, i));
    EXPECT_EQ(manager.GetActionCount(), 5);
    EXPECT_EQ(manager.m_nCursor, 5);
    EXPECT_EQ(deleted, std::vector<int>{-1});
    // Counting the successful undos shows that the dropped action can't be reached: the loop ends
    // after five steps, not six.
    int undone = 0;
    while (manager.Undo())
        ++undone;
    EXPECT_EQ(undone, 5);
    EXPECT_FALSE(manager.CanUndo());
}

TEST(UndoStack, AddingAfterUndoForgetsTheRedoBranch)
{
    std::vector<int> deleted;
    CQV_UndoManager manager;
    for (int i = 1; i <= 3; ++i)
        manager.Add(new CountingAction(&deleted, i));
    manager.Undo();
    manager.Undo();
    EXPECT_TRUE(manager.CanRedo());
    manager.Add(new CountingAction(&deleted, 4));
    // Two undos leave the cursor at 1, so actions 2 and 3 are the redo branch. Add deletes them
    // from the top down before action 4 takes their place, which leaves actions 1 and 4.
    EXPECT_EQ(deleted, (std::vector<int>{-3, -2}));
    EXPECT_FALSE(manager.CanRedo());
    EXPECT_EQ(manager.GetActionCount(), 2);
}

TEST(UndoStack, RedoNeedsAnUndoSinceTheLastAddition)
{
    std::vector<int> deleted;
    CQV_UndoManager manager;
    manager.Add(new CountingAction(&deleted, 1));
    EXPECT_FALSE(manager.Redo());
    EXPECT_TRUE(manager.Undo());
    // With the cursor back at 0, the action to redo is the one at index 0, the same one that was
    // just undone.
    EXPECT_EQ(manager.GetRedoAction(), manager.m_vActions[0].get());
    EXPECT_TRUE(manager.Redo());
    EXPECT_EQ(manager.m_nCursor, 1);
    EXPECT_EQ(manager.m_nState, CQV_UndoManager::kIdle);
}

// Fault pinned: a failed undo moved the cursor, so the stack claimed a state the
// document was not in.
TEST(UndoStack, FailedUndoKeepsTheCursor)
{
    std::vector<int> deleted;
    CQV_UndoManager manager;
    auto* action = new CountingAction(&deleted, 1);
    manager.Add(action);
    action->m_bWorks = false;
    // The action reports failure, so the cursor stays at 1 and nothing becomes available to redo.
    EXPECT_FALSE(manager.Undo());
    EXPECT_EQ(manager.m_nCursor, 1);
    EXPECT_FALSE(manager.CanRedo());
}

TEST(UndoStack, ChangedStateFollowsSavedAndRecovered)
{
    std::vector<int> deleted;
    CQV_UndoManager manager;
    EXPECT_FALSE(manager.IsChanged());
    manager.SetRecovered(true);
    // Recovery alone counts as a change, even with an empty stack; the save below clears it
    // together with the change from the added action.
    EXPECT_TRUE(manager.IsChanged());
    manager.Add(new CountingAction(&deleted, 1));
    manager.SetSaved(true);
    EXPECT_FALSE(manager.IsChanged());
    manager.Add(new CountingAction(&deleted, 2));
    EXPECT_TRUE(manager.IsChanged());
}

// Undo after a save left the document marked unsaved-free, so closing it lost the change:
// the changed state must follow the cursor relative to the saved position.
TEST(UndoStack, ChangedStateFollowsTheCursorAroundTheSavedPosition)
{
    // Each step: 'a' adds an action, 'u' undoes, 'r' redoes, 's' saves; then the expected
    // changed state after that step.
    const struct {
        const char* name;
        const char* steps;
        // One letter per step, T for changed and F for unchanged, so it must be as long as steps.
        const char* changed;
    } cases[] = {
        {"undo past the save point", "aasu", "TTFT"},
        {"undo and redo back to the save point", "aasur", "TTFTF"},
        {"undo to the opened state", "au", "TF"},
        {"redo past the save point", "aausr", "TTTFT"},
        {"an edit after undo drops the saved redo step", "aasuau", "TTFTTT"},
        {"saving in the middle of the stack", "aaausur", "TTTTFTF"},
        {"the saved step falls off the limit", "saaaaaauuuuu", "FTTTTTTTTTTT"},
    };
    // Two cases show that equal cursor numbers aren't enough. In "aasuau" the save is at 2, the
    // undo goes to 1 and the new action brings the cursor to 2 again, but the saved step is gone,
    // so it stays changed. In "saaaaaauuuuu" the save is at 0; the sixth addition drops the first
    // action, so five undos reach cursor 0 with that action's change still in the document.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> deleted;
        CQV_UndoManager manager;
        int id = 0;
        for (size_t i = 0; c.steps[i]; ++i) {
            switch (c.steps[i]) {
            case 'a': manager.Add(new CountingAction(&deleted, ++id)); break;
            // A refused step ends the test here, since every later expected letter assumes that
            // the cursor moved.
            case 'u': ASSERT_TRUE(manager.Undo()); break;
            case 'r': ASSERT_TRUE(manager.Redo()); break;
            case 's': manager.SetSaved(true); break;
            }
            EXPECT_EQ(manager.IsChanged(), c.changed[i] == 'T') << "after step " << i + 1;
        }
    }
}

TEST(UndoStack, ARecoveredDocumentStaysChangedUntilSaved)
{
    std::vector<int> deleted;
    CQV_UndoManager manager;
    manager.SetRecovered(true);
    manager.Add(new CountingAction(&deleted, 1));
    ASSERT_TRUE(manager.Undo());
    // Undoing to the opened state isn't enough after a recovery; the save that follows makes
    // cursor 0 the unchanged position.
    EXPECT_TRUE(manager.IsChanged());
    manager.SetSaved(true);
    EXPECT_FALSE(manager.IsChanged());
    ASSERT_TRUE(manager.Redo());
    EXPECT_TRUE(manager.IsChanged());
    ASSERT_TRUE(manager.Undo());
    EXPECT_FALSE(manager.IsChanged());
}

namespace {

// One run of additions; both vectors are read with the same index, so they need equal lengths.
struct AutoSaveCase {
    // Becomes part of the test's name, so only letters, digits and underscores may be used.
    const char* name;
    uint64_t limit;
    std::vector<bool> typedGlyph;  // per addition
    std::vector<int> triggersAfter;  // manager's trigger count after each addition
};

class UndoAutoSave : public ::testing::TestWithParam<AutoSaveCase> {};

}  // namespace

TEST_P(UndoAutoSave, TriggersAtTheNamedAdditions)
{
    const AutoSaveCase& c = GetParam();
    // Additions made by earlier tests would otherwise shift the positions at which this case
    // triggers.
    Mivo_SetUndoAdditionCount(0);
    CQV_UndoManager_Mivo manager(nullptr, -1);
    manager.SetLimit(c.limit);
    for (size_t i = 0; i < c.typedGlyph.size(); ++i) {
        auto* action = new CQV_UndoAction_Mivo();
        // Has to be set before Add, which decides on the trigger: the count is compared right
        // after it.
        action->m_bNoAutoSave = c.typedGlyph[i];
        manager.Add(action);
        EXPECT_EQ(manager.m_nAutoSaves, c.triggersAfter[i]) << "addition " << i + 1;
    }
}

namespace {

std::vector<bool> Plain(int n) { return std::vector<bool>(static_cast<size_t>(n), false); }

// Builds the running trigger count after each of n additions, with positions in at counted from 1.
// Triggers(4, {1, 3}) gives 1, 1, 2, 2.
std::vector<int> Triggers(int n, std::initializer_list<int> at)
{
    std::vector<int> out(static_cast<size_t>(n));
    int count = 0;
    for (int i = 1; i <= n; ++i) {
        for (int a : at)
            if (a == i)
                ++count;
        out[static_cast<size_t>(i - 1)] = count;
    }
    return out;
}

// The position counts from 1 and must lie within 1 to n, as it is used as an index without a
// check.
std::vector<bool> GlyphAt(int n, int at)
{
    std::vector<bool> out = Plain(n);
    out[static_cast<size_t>(at - 1)] = true;
    return out;
}

}  // namespace

// With plain actions the first addition triggers, then every sixteenth after it: 1, 17, 33. A
// typed glyph at 17 moves that trigger to 18, and with a limit of 1 every addition triggers.
INSTANTIATE_TEST_SUITE_P(
    Manager, UndoAutoSave,
    ::testing::Values(AutoSaveCase{"first_then_sixteenth", 500, Plain(33), Triggers(33, {1, 17, 33})},
                      AutoSaveCase{"typed_glyph_postpones", 500, GlyphAt(18, 17), Triggers(18, {1, 18})},
                      AutoSaveCase{"limit_one_always", 1, Plain(4), Triggers(4, {1, 2, 3, 4})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UndoFolders, DocumentFolderIsNamedButNotMadeForIdMinusOne)
{
    CQV_MivoData doc(nullptr);
    // Removes the folder made along with the document, so that the check below isn't met by a
    // leftover.
    doc.m_UndoManager.CleanFolder(true);
    CQV_UndoManager_Mivo named(&doc, -1);
    EXPECT_FALSE(named.m_DocFolder.GetPathString().empty());
    EXPECT_FALSE(std::filesystem::exists(named.m_DocFolder.GetPathString()));
    // The process id names the folder of an id of 0.
    EXPECT_EQ(std::filesystem::path(doc.m_UndoManager.m_ProcessFolder.GetPathString()).filename().string(),
              std::to_string(getpid()));
    CQV_MivoData other(nullptr);
    EXPECT_TRUE(std::filesystem::is_directory(other.m_UndoManager.m_DocFolder.GetPathString()));
}

TEST(UndoFolders, FoldersComeBackWhenTheTemporaryFolderWasCleanedAway)
{
    ASSERT_TRUE(QV_CreateAppTempFolder("undo-cleaned-away"));
    CQV_Path temp;
    ASSERT_TRUE(QV_GetAppTempFolderPath(&temp));
    std::filesystem::remove_all(temp.GetPathString());
    CQV_MivoData doc(nullptr);
    const std::string folder = doc.m_UndoManager.m_DocFolder.GetPathString();
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // The mask leaves out special bits such as set-group-id; the recreated folder must be open to
    // its owner alone.
    EXPECT_EQ(std::filesystem::status(temp.GetPathString()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    doc.m_UndoManager.CleanFolder(true);
    std::filesystem::remove_all(temp.GetPathString());
    QV_CreateAppTempFolder("");
}

TEST(UndoFolders, CleaningKeepsForeignFilesAndTheirFolder)
{
    CQV_MivoData doc(nullptr);
    CQV_UndoManager_Mivo& manager = doc.m_UndoManager;
    const std::string folder = manager.m_DocFolder.GetPathString();
    for (const char* name : {"_undo3", "_redo4", "_mivoauto_1", "_sa_1_2", "cp_9", "keep.txt"})
        std::ofstream(folder + "/" + name) << "x";
    // The foreign file survives and keeps the folder in place; once it's gone, a second cleaning
    // removes the folder as well.
    manager.CleanFolder(true);
    EXPECT_TRUE(std::filesystem::exists(folder + "/keep.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/_undo3"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/cp_9"));
    std::filesystem::remove(folder + "/keep.txt");
    manager.CleanFolder(true);
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(UndoFolders, LatestSnapshotsAreFound)
{
    CQV_MivoData doc(nullptr);
    CQV_UndoManager_Mivo& manager = doc.m_UndoManager;
    const std::string folder = manager.m_DocFolder.GetPathString();
    for (const char* name : {"_undo3", "_undo12", "_redo4", "_redo40", "_redo5"})
        std::ofstream(folder + "/" + name) << "x";
    EXPECT_EQ(manager.FindLatestSnapshots(), 3);
    // Numbers are compared by value: as text, "_undo3" would sort after "_undo12" and "_redo5"
    // after "_redo40".
    EXPECT_EQ(manager.m_LatestUndo.GetFilenameString(), "_undo12");
    EXPECT_EQ(manager.m_LatestRedo.GetFilenameString(), "_redo40");
    manager.CleanFolder(true);
}

// Fault pinned: two documents' actions took the same copy-file number after a Clear, so
// one document's undo data overwrote the other's.
TEST(UndoFolders, CopyFilesOfLiveActionsNeverShareAName)
{
    CQV_MivoData a(nullptr), b(nullptr);
    // Held by the test rather than the stack, so the action and its copy file outlive the Clear
    // calls below, and its name stays taken.
    std::unique_ptr<CQV_UndoAction_Mivo> first(a.m_UndoManager.NewAction(&a, CQV_String("one"), 0));
    EXPECT_TRUE(first->m_CopyFile.FileExists());
    a.m_UndoManager.Clear();
    b.m_UndoManager.Clear();
    std::unique_ptr<CQV_UndoAction_Mivo> second(a.m_UndoManager.NewAction(&a, CQV_String("two"), 0));
    EXPECT_NE(first->m_CopyFile.GetPathString(), second->m_CopyFile.GetPathString());
    const std::string path = second->m_CopyFile.GetPathString();
    EXPECT_TRUE(std::filesystem::exists(path));
    // Deleting the action deletes its copy file.
    second.reset();
    EXPECT_FALSE(std::filesystem::exists(path));
}

// Fault pinned: the exit cleaning emptied the folders of every process, a second running
// instance's live undo data among them.
TEST(UndoFolders, ExitCleaningSparesFoldersOfRunningProcesses)
{
    CQV_MivoData doc(nullptr);
    const std::filesystem::path root = doc.m_UndoManager.m_RootFolder.GetPathString();
    // Both numbers lie above the highest process id Linux gives out, so neither folder name can
    // match a running process.
    const std::filesystem::path gone = root / "2147483000";
    const std::filesystem::path running = root / "2147483001";
    std::filesystem::create_directories(gone / "7");
    std::filesystem::create_directories(running);
    std::ofstream(gone / "stray") << "x";
    // The parent process is alive during the test, so the id in this mark is what spares the
    // folder, whose own name belongs to no process.
    std::ofstream(running / "owner.pid") << getppid();
    std::ofstream(running / "live") << "x";
    Mivo_CleanUndoFolders();
    EXPECT_FALSE(std::filesystem::exists(gone / "stray"));
    // Document folders stay for recovery at the next start.
    EXPECT_TRUE(std::filesystem::exists(gone / "7"));
    EXPECT_TRUE(std::filesystem::exists(running / "live"));
    std::filesystem::remove_all(gone);
    std::filesystem::remove_all(running);
}

// The owner mark is written once per process; one removed or replaced while the process
// runs is written and locked again by the next document.
TEST(UndoFolders, OwnerMarkComesBackWhenItWasRemovedOrReplaced)
{
    CQV_MivoData doc(nullptr);
    const std::filesystem::path mark =
        std::filesystem::path(doc.m_UndoManager.m_ProcessFolder.GetPathString()) / "owner.pid";
    for (const char* how : {"removed", "replaced"}) {
        // Also done for the replaced case, so the mark written next is a new file, which a lock
        // held on the old one doesn't cover.
        std::filesystem::remove(mark);
        if (std::string(how) == "replaced")
            std::ofstream(mark) << 1;
        CQV_MivoData next(nullptr);
        long long pid = 0;
        std::ifstream(mark) >> pid;
        EXPECT_EQ(pid, static_cast<long long>(getpid())) << how;
        // A flock lock belongs to the open file description, so this separate open conflicts with
        // the program's lock even within one process. LOCK_NB makes the attempt fail at once
        // instead of waiting for a lock that isn't released.
        const int fd = ::open(mark.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0) << how;
        // Held shared by the program: no one else gets it alone.
        EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0) << how;
        ::close(fd);
    }
}
