// The real main menu bar with a project open and objects selected: the Edit
// menu follows an import, and every enabled item does something a user can see
// (a change of the project, the view, a check mark, a window or a message).

#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenuBar>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/CQV_MivoAppDelegate.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/CQV_MivoWorkspaceDialog5.h"
#include "platform/QV_Application.h"
#include "platform/QV_SystemInfo.h"
#include "tests/app/ui/RunningAppTest_p.h"
#include "tests/support/ui/ScriptedFileDialogs.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Menu_Impl.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"
#include "app/bridges/CQV_MivoWorkspaceViewController.h"

using mivora_test::ScriptedFileDialogs;
using mivora_test::ScriptedMessageBoxes;

namespace {

std::string ShapesSvg()
{
    return MivoraTestPath("tests/app/files/data/svg/shapes.svg");
}

std::string CodeText(uint64_t tag)
{
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((tag >> shift) & 0xFF);
        s += (c >= 32 && c < 127) ? c : '?';
    }
    return s;
}

// Visits every item; `reachable` is false under a grey entry, which no user can open.
void Walk(QMenu* menu, const std::string& path, const std::function<void(QAction*, const std::string&, bool)>& visit,
          bool reachable = true)
{
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        const std::string name = path + " > " + action->text().remove('&').toStdString();
        if (QMenu* sub = action->menu()) {
            emit sub->aboutToShow();
            Walk(sub, name, visit, reachable && action->isEnabled());
        } else {
            visit(action, name, reachable);
        }
    }
}

class MenuWalk : public mivora_test::RunningAppTest {
protected:
    // How long an item's answer is looked for before the item counts as doing nothing.
    static constexpr qint64 kActWaitMs = 3000;

    QMenu* TopMenu(const char* title)
    {
        for (QAction* action : m_pWindow->menuBar()->actions())
            if (action->menu() && action->text().remove('&') == title)
                return action->menu();
        return nullptr;
    }
    static QAction* Item(QMenu* menu, const char* code)
    {
        for (QAction* action : menu->actions())
            if (CodeText(QV_GetActionTag(action)) == code)
                return action;
        return nullptr;
    }

    // A project holding the shapes of an imported drawing, all selected.
    void OpenProjectWithSelection(ScriptedFileDialogs& panels)
    {
        if (!m_pWorkspace->GetCurrentData())
            QV_SendMainMenuCommand(QV_FourCC("new "));
        CQV_MivoPage* page = m_pWorkspace->GetCurrentPage();
        ASSERT_NE(page, nullptr);
        while (page->m_pRoot && page->m_pRoot->m_Children.size() < 2) {
            const size_t before = page->m_pRoot->m_Children.size();
            panels.Queue({ShapesSvg()});
            QV_SendMainMenuCommand(QV_FourCC("mImp"));
            // The import reads on a worker: on a busy machine it takes longer than a
            // few event rounds, and the walk found nothing to select.
            QElapsedTimer waited;
            waited.start();
            do
                Pump(20);
            while (page->m_pRoot->m_Children.size() == before && waited.elapsed() < 60000);
            if (page->m_pRoot->m_Children.size() == before)
                break;
        }
        // What the items before hid or locked comes back, so that each finds objects.
        QV_SendMainMenuCommand(QV_FourCC("mObs"));
        QV_SendMainMenuCommand(QV_FourCC("mObk"));
        QV_SendMainMenuCommand(QV_FourCC("sall"));
        Pump(10);
    }

    static void Describe(std::ostringstream& out, const CQV_MivoObject* object)
    {
        if (!object)
            return;
        const CQV_Rect<double>& b = object->m_Bounds;
        out << '[' << object->m_Type << ' ' << int64_t(b.left * 100) << ' ' << int64_t(b.top * 100) << ' '
            << int64_t(b.right * 100) << ' ' << int64_t(b.bottom * 100) << ' ' << object->m_Visible
            << object->IsLocked() << ' ' << (object->m_Name.GetString() ? object->m_Name.GetString() : "");
        for (const CQV_MivoObject* child : object->m_Children)
            Describe(out, child);
        out << ']';
    }

    // What a user could notice: the project, the view (rulers, outlines, units), the
    // modes the menus choose, the windows, the message boxes and panels asked for.
    // Not the check marks: a tick that moves while nothing else does is no action.
    std::string Fingerprint(const ScriptedMessageBoxes& boxes, const ScriptedFileDialogs& panels)
    {
        std::ostringstream out;
        CQV_MivoData* document = m_pWorkspace->GetCurrentData();
        out << "docs " << (m_pWorkspace->GetDataList() ? m_pWorkspace->GetDataList()->GetDocumentCount() : 0)
            << " doc " << document;
        if (document) {
            int64_t matW = 0, matH = 0, materialW = 0, materialH = 0;
            document->GetMatSizeRaw(&matW, &matH);
            document->GetMaterialSizeRaw(&materialW, &materialH);
            out << " pages " << document->GetPageCount() << " undo " << document->m_UndoManager.GetUndoAction()
                << " redo " << document->m_UndoManager.GetRedoAction() << " units " << document->m_Units
                << " orientation " << document->m_Orientation << " mat " << matW << 'x' << matH << " material "
                << materialW << 'x' << materialH;
        }
        const CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
        out << " outlines " << settings.m_bOutlinesOnly << " grid " << settings.m_bShowGrid << " snap "
            << settings.m_bSnapGrid << settings.m_bSnapObj << settings.m_bSnapObjc << settings.m_bSnapObjl
            << settings.m_bSnapGuide << " align " << settings.m_bAlignRelative << " distribute "
            << settings.m_nDistributeReference << " print outlines " << settings.m_bPrintOutlinesOnly << " language "
            << (settings.m_strLangCode.GetString() ? settings.m_strLangCode.GetString() : "");
        if (CQV_MivoPage* page = m_pWorkspace->GetCurrentPage()) {
            out << " page " << page << " sel " << page->m_Selection.GetCount();
            Describe(out, page->m_pRoot);
        }
        if (CQV_MivoControlMatUI* mat = m_pWorkspace->GetMatControl())
            out << " zoom " << mat->GetZoom() << " rulers " << mat->AreRulersShown();
        out << " clip " << m_pWorkspace->m_ObjectClipboard.Count();
        out << " title " << m_pWindow->windowTitle().toStdString();
        out << " boxes " << boxes.GetCount() << " panels " << panels.GetAsked().size() << " windows " << m_nWindows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != m_pWindow && !qobject_cast<QMenu*>(w))
                out << " top " << w;
        const QImage shot = m_pWindow->grab().toImage();
        out << " shot "
            << QCryptographicHash::hash(QByteArray(reinterpret_cast<const char*>(shot.constBits()), shot.sizeInBytes()),
                                        QCryptographicHash::Md5)
                   .toHex()
                   .toStdString();
        return out.str();
    }

    // The enabled items that changed nothing a user could notice, each tried
    // after prepare() set the state up.
    // Only the items of `menus` (all when empty) are tried.
    std::vector<std::string> InertItems(ScriptedMessageBoxes& boxes, ScriptedFileDialogs& panels,
                                        const std::function<void()>& prepare, int* pTried,
                                        const std::set<std::string>& menus = {})
    {
        // Commands that end the program or leave the project (the walk's state would go
        // with them) and the languages the start-up of the test has chosen; calibrating
        // the laser belongs to the cut road and its cutter windows. Help, the service
        // pages and the store have no file or address here and say so.
        const std::set<std::string> skipped = {"quit", "clos", "clsa", "new ", "mlEN", "mlPT", "mlES", "mlD1", "mClz"};
        std::vector<std::string> inert;
        // Menus are rebuilt as commands run: items are found again by their tag each time,
        // in the menu they sit in, opened as a user opens it.
        auto walkMenus = [this](const std::string& only, const std::function<void(QAction*, const std::string&, bool)>& visit) {
            for (QAction* top : m_pWindow->menuBar()->actions()) {
                const std::string title = top->text().remove('&').toStdString();
                if (QMenu* menu = top->menu(); menu && (only.empty() || title == only)) {
                    emit menu->aboutToShow();
                    Walk(menu, title, visit, top->isEnabled());
                }
            }
        };
        prepare();
        struct MenuItem {
            uint64_t tag;
            std::string name;
            std::string menu;
        };
        std::vector<MenuItem> items;
        walkMenus("", [&](QAction* action, const std::string& name, bool) {
            const std::string menu = name.substr(0, name.find(" > "));
            if (menus.empty() || menus.count(menu))
                items.push_back({QV_GetActionTag(action), name, menu});
        });
        for (const MenuItem& item : items) {
            const uint64_t tag = item.tag;
            const std::string& name = item.name;
            // Entries of a list (open projects, cutters, recent files) pick the current one here.
            if (skipped.count(CodeText(tag)) || CodeText(tag).find('?') != std::string::npos)
                continue;
            // A mat move still running keeps the next one out, rightly.
            if (CodeText(tag).compare(0, 3, "mMT") == 0)
                Pump(1500);
            prepare();
            QAction* action = nullptr;
            walkMenus(item.menu, [&](QAction* a, const std::string&, bool reachable) {
                if (!action && reachable && QV_GetActionTag(a) == tag)
                    action = a;
            });
            if (!action || !action->isEnabled())
                continue;
            // Picking the choice already made changes nothing, rightly.
            if (action->isCheckable() && action->isChecked())
                continue;
            // A state in which the command has something to do.
            if (CodeText(tag) == "copy")
                m_pWorkspace->m_ObjectClipboard.Clear();
            if (CodeText(tag) == "sall")
                QV_SendMainMenuCommand(QV_FourCC("mDsl"));
            ++*pTried;
            if (getenv("MIVORA_MENU_WALK_TRACE"))
                fprintf(stderr, "menu walk: %s\n", name.c_str());
            const std::string before = Fingerprint(boxes, panels);
            action->trigger();
            // What a command hands to a worker or a timer shows when its answer comes,
            // which on a loaded machine is later than a few event rounds: it is looked
            // for until it shows, and only an item still unchanged after that is inert.
            std::string after;
            QElapsedTimer waited;
            waited.start();
            do {
                Pump(40);
                after = Fingerprint(boxes, panels);
            } while (before == after && waited.elapsed() < kActWaitMs);
            if (before == after)
                inert.push_back(name + " ('" + CodeText(tag) + "')");
        }
        return inert;
    }

    // A work's progress window, which ends with its work.
    static bool IsProgressWindow(const QWidget* w)
    {
        return w->objectName().contains("Progress") || w->objectName().contains("PleaseWait");
    }

    // Closes what a command opens (a modal window or a new top-level one) and counts it.
    // A progress window is counted but left to end with its work: closing it cancels
    // the work, and on a loaded machine the import that sets each state up showed one,
    // which closed left nothing to select.
    void WatchWindows()
    {
        m_pWatcher = std::make_unique<QTimer>();
        m_pWatcher->setInterval(30);
        QObject::connect(m_pWatcher.get(), &QTimer::timeout, [this] {
            QWidget* shown = QApplication::activeModalWidget();
            // One still up after kProgressLimitMs is closed all the same: the walk must end.
            if (shown && IsProgressWindow(shown) &&
                !(m_SeenProgress.count(shown) && m_ProgressClock.elapsed() > kProgressLimitMs)) {
                if (m_SeenProgress.empty())
                    m_ProgressClock.start();
                if (m_SeenProgress.insert(shown).second)
                    ++m_nWindows;
                return;
            }
            m_SeenProgress.clear();
            if (QWidget* modal = shown) {
                ++m_nWindows;
                modal->close();
                return;
            }
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w != m_pWindow && !qobject_cast<QMenu*>(w) && !m_Known.count(w)) {
                    ++m_nWindows;
                    w->close();
                }
        });
        m_pWatcher->start();
    }

    // The program started with the windows it opens from now on watched and closed.
    void StartWatched()
    {
        StartRunningApp();
        for (QWidget* w : QApplication::topLevelWidgets())
            m_Known.insert(w);
        WatchWindows();
    }
    // Walks every item from the state prepare() sets up; fails listing those that did nothing.
    void ExpectEveryItemActs(ScriptedMessageBoxes& boxes, ScriptedFileDialogs& panels,
                             const std::function<void()>& prepare, const char* state,
                             const std::set<std::string>& menus, int fewest)
    {
        int tried = 0;
        const std::vector<std::string> inert = InertItems(boxes, panels, prepare, &tried, menus);
        EXPECT_GE(tried, fewest) << state;
        std::string list;
        for (const std::string& s : inert)
            list += "\n  " + s;
        EXPECT_TRUE(inert.empty()) << inert.size() << " enabled items did nothing " << state << ":" << list;
    }

    std::unique_ptr<QTimer> m_pWatcher;
    std::set<QWidget*> m_Known;
    std::set<QWidget*> m_SeenProgress;  // the progress windows now up, each counted once
    QElapsedTimer m_ProgressClock;      // since the first of them showed
    static constexpr qint64 kProgressLimitMs = 60000;
    int m_nWindows = 0;
};

// An import selects what it added, yet Cut, Copy, Hide, Lock and Duplicate stayed
// disabled until the next click: the selection change refreshed only the panels.
TEST_F(MenuWalk, EditMenuFollowsAnImport)
{
    StartRunningApp();
    ScriptedMessageBoxes boxes;
    boxes.SetFallback(QV_RESULT_NO);
    ScriptedFileDialogs panels;
    QV_SendMainMenuCommand(QV_FourCC("new "));
    QMenu* edit = TopMenu("Edit");
    QMenu* object = TopMenu("Object");
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(object, nullptr);
    emit edit->aboutToShow();
    ASSERT_NE(Item(edit, "copy"), nullptr);
    EXPECT_FALSE(Item(edit, "copy")->isEnabled());

    panels.Queue({ShapesSvg()});
    QV_SendMainMenuCommand(QV_FourCC("mImp"));
    Pump(20);
    ASSERT_GT(m_pWorkspace->GetCurrentPage()->m_Selection.GetCount(), 0);
    emit edit->aboutToShow();
    for (const char* code : {"cut ", "copy", "undV"}) {
        ASSERT_NE(Item(edit, code), nullptr) << code;
        EXPECT_TRUE(Item(edit, code)->isEnabled()) << code;
    }
    EXPECT_NE(Item(edit, "undV")->text().toStdString().find("Add Objects"), std::string::npos)
        << Item(edit, "undV")->text().toStdString();
    emit object->aboutToShow();
    for (const char* code : {"mObh", "mObl"}) {
        ASSERT_NE(Item(object, code), nullptr) << code;
        EXPECT_TRUE(Item(object, code)->isEnabled()) << code;
    }

    // Copy then paste: the step reads in words and the menu follows the pasted copy.
    QV_SendMainMenuCommand(QV_FourCC("copy"));
    QV_SendMainMenuCommand(QV_FourCC("past"));
    emit edit->aboutToShow();
    EXPECT_TRUE(Item(edit, "past")->isEnabled());
    EXPECT_EQ(Item(edit, "undV")->text().remove('&').toStdString(), "Undo (Paste)");
    EXPECT_EQ(boxes.GetCount(), 0u);
}

// A third of the enabled commands did nothing and said nothing, with a project
// and a selection as without a project. With one object selected, and with a
// project but nothing selected, the items that need more (two objects to align,
// distribute, group or clip; a selection to copy) are grey and every enabled one
// does something. Each state is walked a few menus at a time, so that the walks
// run side by side.
enum class WalkState { AllSelected, NoProject, OneObject, NoneSelected };

struct WalkCase {
    const char* name;
    WalkState state;
    std::set<std::string> menus;
    // Fewer items tried than this means the walk lost its way.
    int fewest;
};

void PrintTo(const WalkCase& c, std::ostream* out) { *out << c.name; }

class MenuWalkItems : public MenuWalk, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(MenuWalkItems, EveryEnabledItemDoesSomething)
{
    const WalkCase& c = GetParam();
    StartWatched();
    ScriptedMessageBoxes boxes;
    boxes.SetFallback(QV_RESULT_NO);
    ScriptedFileDialogs panels;
    std::function<void()> prepare;
    switch (c.state) {
    case WalkState::AllSelected:
        prepare = [&] { OpenProjectWithSelection(panels); };
        break;
    case WalkState::NoProject:
        prepare = [this] {
            for (int i = 0; i < 8 && m_pWorkspace->GetCurrentData(); ++i)
                QV_SendMainMenuCommand(QV_FourCC("clos"));
        };
        prepare();
        ASSERT_EQ(m_pWorkspace->GetCurrentData(), nullptr);
        break;
    case WalkState::OneObject:
        // Aligned within the selection (an earlier walk may have chosen the page, to
        // which one object does align).
        Mivo_GetAppSettings().m_bAlignRelative = false;
        prepare = [&] {
            OpenProjectWithSelection(panels);
            CQV_MivoPage* page = m_pWorkspace->GetCurrentPage();
            ASSERT_NE(page, nullptr);
            if (page->m_Selection.GetCount() < 1) {
                ADD_FAILURE() << "nothing to select";
                return;
            }
            CQV_MivoObject* first = page->m_Selection.GetAt(0);
            QV_SendMainMenuCommand(QV_FourCC("mDsl"));
            page->m_Selection.Add(first, false, false);
            m_pWorkspace->OnSelectionEdited(&page->m_Selection, 0);
        };
        break;
    case WalkState::NoneSelected:
        prepare = [&] {
            OpenProjectWithSelection(panels);
            QV_SendMainMenuCommand(QV_FourCC("mDsl"));
        };
        break;
    }
    if (c.state == WalkState::OneObject && c.menus.count("Object")) {
        prepare();
        QMenu* object = TopMenu("Object");
        ASSERT_NE(object, nullptr);
        emit object->aboutToShow();
        int greyed = 0;
        Walk(object, "Object", [&](QAction* action, const std::string& name, bool) {
            const std::string code = CodeText(QV_GetActionTag(action));
            // Aligning within the selection, distributing, grouping and clipping.
            const bool align = code.compare(0, 3, "mOl") == 0 && code != "mOlP" && code != "mOlS";
            const bool distribute = code.compare(0, 3, "mOD") == 0 && code != "mODp" && code != "mODs" && code != "mODB";
            if (align || distribute || code == "mObg" || code == "mCPm" || code == "mCMm") {
                EXPECT_FALSE(action->isEnabled()) << name;
                greyed += !action->isEnabled();
            }
        });
        EXPECT_EQ(greyed, 7 + 8 + 3);
    }
    ExpectEveryItemActs(boxes, panels, prepare, c.name, c.menus, c.fewest);
}

const std::set<std::string> kFileMenus = {"Mivora", "File", "Window", "Help"};
const std::set<std::string> kObjectMenus = {"Object", "Path", "Effects"};
const std::set<std::string> kPageMenus = {"Edit", "Layer", "Page", "View", "Cutter"};

INSTANTIATE_TEST_SUITE_P(
    Walks, MenuWalkItems,
    ::testing::Values(WalkCase{"all_selected_file", WalkState::AllSelected, kFileMenus, 20},
                      WalkCase{"all_selected_object", WalkState::AllSelected, kObjectMenus, 35},
                      WalkCase{"all_selected_page", WalkState::AllSelected, kPageMenus, 38},
                      WalkCase{"no_project", WalkState::NoProject, {}, 9},
                      WalkCase{"one_object_file", WalkState::OneObject, kFileMenus, 20},
                      WalkCase{"one_object_object", WalkState::OneObject, kObjectMenus, 22},
                      WalkCase{"one_object_page", WalkState::OneObject, kPageMenus, 38},
                      WalkCase{"none_selected_file", WalkState::NoneSelected, kFileMenus, 20},
                      WalkCase{"none_selected_object", WalkState::NoneSelected, kObjectMenus, 3},
                      WalkCase{"none_selected_page", WalkState::NoneSelected, kPageMenus, 28}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Alt+F did nothing and Group, Ungroup, Duplicate and Delete had no keys.
TEST_F(MenuWalk, MenusHaveMnemonicsAndTheUsualShortcuts)
{
    StartRunningApp();
    std::function<void(QWidget*, const std::string&)> check = [&](QWidget* menu, const std::string& where) {
        std::set<QChar> letters;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator() || action->text().isEmpty())
                continue;
            const QString text = action->text();
            const qsizetype at = text.indexOf('&');
            if (at < 0 || at + 1 >= text.size()) {
                // Items a menu fills at run time carry their names as they stand.
                if (CodeText(QV_GetActionTag(action)).find('?') == std::string::npos || action->menu())
                    ADD_FAILURE() << where << " > " << text.toStdString() << " has no mnemonic";
            } else if (menu == m_pWindow->menuBar()) {
                EXPECT_TRUE(letters.insert(text[at + 1].toLower()).second)
                    << where << " > " << text.toStdString() << " repeats a mnemonic";
            }
            if (action->menu())
                check(action->menu(), where + " > " + text.toStdString());
        }
    };
    check(m_pWindow->menuBar(), "bar");
    struct Key {
        const char* menu;
        const char* code;
        QKeySequence key;
    };
    for (const Key& k : {Key{"Object", "mObg", QKeySequence("Ctrl+G")}, Key{"Object", "mObu", QKeySequence("Ctrl+Shift+G")},
                         Key{"Object", "mOdu", QKeySequence("Ctrl+D")}, Key{"Layer", "mLyd", QKeySequence(Qt::Key_Delete)}}) {
        QMenu* menu = TopMenu(k.menu);
        ASSERT_NE(menu, nullptr) << k.menu;
        QAction* item = Item(menu, k.code);
        ASSERT_NE(item, nullptr) << k.code;
        EXPECT_EQ(item->shortcut(), k.key) << k.code;
    }
}

} // namespace

namespace {

// Import's dialog was titled "Open", started in the working folder every time and
// offered formats no reader takes.
TEST_F(MenuWalk, ImportDialogIsTitledImportRemembersItsFolderAndOffersWhatReads)
{
    StartRunningApp();
    ScriptedMessageBoxes boxes;
    ScriptedFileDialogs panels;
    QV_SendMainMenuCommand(QV_FourCC("new "));
    const std::string svg = ShapesSvg();
    panels.Queue({svg, ""});
    QV_SendMainMenuCommand(QV_FourCC("mImp"));
    Pump(20);
    QV_SendMainMenuCommand(QV_FourCC("mImp"));
    ASSERT_EQ(panels.GetAsked().size(), 2u);
    const ScriptedFileDialogs::Asked& first = panels.GetAsked()[0];
    EXPECT_EQ(first.title, "Import");
    CQV_Path documents;
    ASSERT_TRUE(QV_GetDocumentsFolderPath(&documents));
    EXPECT_EQ(first.folder, documents.GetPathString());
    EXPECT_EQ(panels.GetAsked()[1].folder, svg.substr(0, svg.find_last_of('/')));
    for (const char* unread : {"mds", "vesk", "vesk2", "vesk3", "vesk4"})
        EXPECT_EQ(std::count(first.extensions.begin(), first.extensions.end(), std::string(unread)), 0) << unread;
    for (const char* read : {"svg", "pdf", "dxf", "vesk5", "png", "gsd", "wpc", "fcm"})
        EXPECT_EQ(std::count(first.extensions.begin(), first.extensions.end(), std::string(read)), 1) << read;
    EXPECT_EQ(boxes.GetCount(), 0u);
}

// The import chooser as the user sees it: Qt's own dialog under the test setting.
TEST_F(MenuWalk, ImportDialogAsShown)
{
    StartRunningApp();
    ScriptedMessageBoxes boxes;
    QV_SendMainMenuCommand(QV_FourCC("new "));
    std::string title;
    QStringList filters;
    bool saved = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        title = dialog->windowTitle().toStdString();
        filters = dialog->nameFilters();
        dialog->resize(720, 460);
        saved = dialog->grab().save(QDir::currentPath() + "/ImportFileDialog.png");
        dialog->reject();
    });
    QV_SendMainMenuCommand(QV_FourCC("mImp"));
    EXPECT_EQ(title, "Import");
    ASSERT_FALSE(filters.isEmpty());
    EXPECT_TRUE(filters[0].startsWith("All Importable Files")) << filters[0].toStdString();
    EXPECT_TRUE(filters[0].contains("*.svg") && filters[0].contains("*.gsd")) << filters[0].toStdString();
    EXPECT_TRUE(filters[0].contains("*.fcm") && filters[0].contains("*.vlm")) << filters[0].toStdString();
    EXPECT_TRUE(saved);
    EXPECT_EQ(m_pWorkspace->GetCurrentPage()->m_Selection.GetCount(), 0) << "Cancel imports nothing";
}

// The export panel as the user sees it: Qt's own dialog, one filter per format; a name
// typed with ".pdf" writes that PDF at once, with no options window.
TEST_F(MenuWalk, ExportDialogAsShownWritesTheTypedFormat)
{
    mivora_test::TempDir files;
    StartRunningApp();
    ScriptedMessageBoxes boxes;
    QV_SendMainMenuCommand(QV_FourCC("new "));
    std::string title, name;
    QStringList filters;
    bool saved = false;
    const std::string pdf = files.File("card.pdf");
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        title = dialog->windowTitle().toStdString();
        filters = dialog->nameFilters();
        if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name = edit->text().toStdString();
        dialog->resize(720, 460);
        saved = dialog->grab().save(QDir::currentPath() + "/ExportFileDialog.png");
        dialog->selectFile(QString::fromStdString(pdf));
        static_cast<QDialog*>(dialog)->accept();
    });
    QV_SendMainMenuCommand(QV_FourCC("mExp"));
    Pump(50);
    EXPECT_EQ(title, "Export");
    EXPECT_EQ(name, "Untitled.svg");
    ASSERT_EQ(filters.size(), 9);
    EXPECT_TRUE(filters[0].contains("*.svg")) << filters[0].toStdString();
    EXPECT_TRUE(filters[8].contains("*.eps")) << filters[8].toStdString();
    EXPECT_TRUE(filters[2].contains("*.jpg") && filters[2].contains("*.jpeg")) << filters[2].toStdString();
    EXPECT_TRUE(filters[5].contains("*.pdf")) << filters[5].toStdString();
    EXPECT_TRUE(filters[6].contains("*.plt")) << filters[6].toStdString();
    EXPECT_TRUE(saved);
    EXPECT_EQ(std::system(("qpdf --check '" + pdf + "' >/dev/null 2>&1").c_str()), 0);
    EXPECT_EQ(mivora_test::FolderNames(files.path), std::vector<std::string>{"card.pdf"});
    EXPECT_EQ(boxes.GetCount(), 0u);
}

// The last import folder was the workspace's alone: a new run started in the documents again.
TEST_F(MenuWalk, ImportOpensInTheLastImportFolderAfterARestart)
{
    StartRunningApp();
    const std::string svg = ShapesSvg();
    const std::string folder = svg.substr(0, svg.find_last_of('/'));
    {
        ScriptedMessageBoxes boxes;
        ScriptedFileDialogs panels;
        QV_SendMainMenuCommand(QV_FourCC("new "));
        panels.Queue({svg});
        QV_SendMainMenuCommand(QV_FourCC("mImp"));
        Pump(20);
        ASSERT_EQ(panels.GetAsked().size(), 1u);
        // Quitting saves the settings; the next process starts from its defaults.
        ASSERT_TRUE(m_pWorkspace->RunExitSequence());
    }
    m_pApp.reset();
    m_pDelegate.reset();
    Mivo_GetAppSettings().SetDefaults();
    ASSERT_TRUE(Mivo_GetAppSettings().m_LastImportFolder.GetPathString().empty());

    StartRunningApp();
    ScriptedMessageBoxes boxes;
    ScriptedFileDialogs panels;
    QV_SendMainMenuCommand(QV_FourCC("new "));
    panels.Queue({""});
    QV_SendMainMenuCommand(QV_FourCC("mImp"));
    ASSERT_EQ(panels.GetAsked().size(), 1u);
    EXPECT_EQ(panels.GetAsked()[0].folder, folder);
    EXPECT_EQ(panels.GetAsked()[0].title, "Import");
}

} // namespace

// The View menu of the running program: its zoom keys act about the view centre, the
// snap items tick and offer centres and lines as snapping to objects goes, and a
// picture of the menu is left for people to look at.
TEST_F(MenuWalk, ViewMenuZoomKeysSnapTicksAndPicture)
{
    StartRunningApp();
    ScriptedMessageBoxes boxes;
    boxes.SetFallback(QV_RESULT_NO);
    QV_SendMainMenuCommand(QV_FourCC("new "));
    Pump(50);
    QMenu* view = TopMenu("View");
    ASSERT_NE(view, nullptr);
    emit view->aboutToShow();
    const struct {
        const char* code;
        const char* key;
    } keys[] = {{"mZmi", "Ctrl++"}, {"mZmo", "Ctrl+-"}, {"mZma", "Ctrl+0"}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.code);
        ASSERT_NE(Item(view, k.code), nullptr);
        EXPECT_EQ(Item(view, k.code)->shortcut(), QKeySequence(k.key));
    }
    CQV_MivoData* document = m_pWorkspace->GetCurrentData();
    ASSERT_NE(document, nullptr);
    Item(view, "mZma")->trigger();
    Pump(20);
    EXPECT_NEAR(document->m_Zoom, 1.0, 1e-9);
    Item(view, "mZmi")->trigger();
    Pump(20);
    EXPECT_NEAR(document->m_Zoom, 1.1, 1e-9);
    EXPECT_NEAR(m_pWorkspace->GetMatControl()->GetZoom(), 1.1, 1e-9);

    QMenu* snap = nullptr;
    for (QAction* a : view->actions())
        if (a->menu() && Item(a->menu(), "mVSb"))
            snap = a->menu();
    ASSERT_NE(snap, nullptr);
    CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    const bool objects = settings.m_bSnapObj;
    for (int round = 0; round < 2; ++round) {
        Item(snap, "mVSb")->trigger();
        Pump(10);
        EXPECT_EQ(settings.m_bSnapObj, round == 0 ? !objects : objects);
        EXPECT_EQ(Item(snap, "mVSb")->isChecked(), settings.m_bSnapObj);
        EXPECT_EQ(Item(snap, "mVSc")->isEnabled(), settings.m_bSnapObj);
        EXPECT_EQ(Item(snap, "mVSl")->isEnabled(), settings.m_bSnapObj);
    }

    view->popup(m_pWindow->mapToGlobal(QPoint(40, 40)));
    Pump(100);
    const QImage shot = view->grab().toImage();
    view->hide();
    const char* env = std::getenv("MIVORA_SCREENSHOT_DIR");
    const std::string dir = env && *env ? std::string(env) : QDir::tempPath().toStdString();
    const std::string path = dir + "/view_menu.png";
    ASSERT_TRUE(shot.save(QString::fromStdString(path)));
    EXPECT_GT(shot.width(), 100);
    EXPECT_GT(shot.height(), 200);
    EXPECT_EQ(boxes.GetCount(), 0u);
}

// File > Import of a picture and of a Velmora project in the running window: each
// comes in as one undo step; the mat with both is photographed.
TEST_F(MenuWalk, ImportOfAPictureAndAProjectAreOneStepEach)
{
    mivora_test::TempDir files;
    int status = 0;
    const std::string made =
        mivora_test::RunCommand("/usr/bin/python3 '" + std::string(MIVORA_SOURCE_DIR) + "/tests/app/ui/pngcut/make_pictures.py' '" +
                                    files.path + "' && /usr/bin/python3 '" + std::string(MIVORA_SOURCE_DIR) +
                                    "/tests/app/ui/vlm/make_projects.py' '" + files.path + "'",
                                &status);
    ASSERT_EQ(status, 0) << made;
    StartRunningApp();
    ScriptedMessageBoxes boxes;
    ScriptedFileDialogs panels;
    QV_SendMainMenuCommand(QV_FourCC("new "));
    CQV_MivoPage* page = m_pWorkspace->GetCurrentPage();
    ASSERT_NE(page, nullptr);
    const int64_t steps = m_pWorkspace->GetCurrentUndoManager()->GetActionCount();
    const size_t layers = page->m_pRoot->m_Children.size();
    panels.Queue({files.File("shapes.png")});
    QV_SendMainMenuCommand(QV_FourCC("mImp"));
    Pump(50);
    EXPECT_EQ(page->m_pRoot->m_Children.size(), layers + 1);
    EXPECT_EQ(m_pWorkspace->GetCurrentUndoManager()->GetActionCount(), steps + 1);
    panels.Queue({files.File("caps.vlm")});
    QV_SendMainMenuCommand(QV_FourCC("mImp"));
    Pump(50);
    EXPECT_EQ(page->m_pRoot->m_Children.size(), layers + 2);
    EXPECT_EQ(m_pWorkspace->GetCurrentUndoManager()->GetActionCount(), steps + 2);
    EXPECT_EQ(boxes.GetCount(), 0u);
    Pump(100);
    const QImage shot = m_pWindow->grab().toImage();
    const char* env = std::getenv("MIVORA_SCREENSHOT_DIR");
    const std::string dir = env && *env ? std::string(env) : QDir::tempPath().toStdString();
    ASSERT_TRUE(shot.save(QString::fromStdString(dir + "/import_png_and_project.png")));
}

// The system services in the running program: the application menu is the main
// window's menu bar with the program's menus, and the system object is made at
// start-up.
namespace {

class MainWindowSystemServices : public mivora_test::RunningAppTest {};

TEST_F(MainWindowSystemServices, TheApplicationMenuIsTheMainWindowsMenuBar)
{
    StartRunningApp();
    auto* bar = static_cast<QMenuBar*>(QV_GetApplicationMenu());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar, m_pWindow->menuBar());
    QStringList titles;
    for (QAction* a : bar->actions())
        if (a->menu())
            titles << a->text().remove(QLatin1Char('&'));
    EXPECT_GE(titles.size(), 5) << titles.join(QLatin1String(", ")).toStdString();
    EXPECT_TRUE(titles.contains(QStringLiteral("File"))) << titles.join(QLatin1String(", ")).toStdString();

    // Made at start-up with two empty texts: there is a system object, and no id.
    CQV_String id("stale");
    EXPECT_NE(QV_GetSystem().Get(), nullptr);
    EXPECT_TRUE(QV_GetDeviceID(&id));
    EXPECT_EQ(id.GetLength(), 0u);
}

} // namespace
