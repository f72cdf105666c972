// The Cutter, Window, Effects and View menus of the running program, walked item by
// item as the user picks them: without a project, with a project and no selection, and
// with a selection. Every enabled item must do something the user can see: open a
// window (closed again by the walk), show a message, ask for a file, or change the page,
// the view, a tick, an item's words, a window's place or which windows show. An enabled
// item that does none of these is reported; the effects' empty items are never offered.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/effects/CQV_MivoFxDialogs.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "tests/app/ui/MainWindowDesign_p.h"

namespace main_window_menu_walk {

const char* const kWalkedMenus[] = {"Cutter", "Window", "Effects", "View"};

class MainWindowMenuWalk : public mivora_test::MainWindowDesignTest {
protected:
    // The effect windows as the program installs them at start.
    void SetUp() override
    {
        mivora_test::MainWindowDesignTest::SetUp();
        m_bHadEffects = Mivo_HasEffectDialogFactory();
        Mivo_InstallEffectDialogs();
    }
    void TearDown() override
    {
        mivora_test::MainWindowDesignTest::TearDown();
        if (!m_bHadEffects)
            Mivo_SetEffectDialogFactory(nullptr);
    }
    bool m_bHadEffects = false;
    struct Leaf {
        std::string menu, words;
        QAction* action;
    };
    void Collect(QMenu* menu, const std::string& title, std::vector<Leaf>* out)
    {
        emit menu->aboutToShow();
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            if (QMenu* sub = action->menu()) {
                if (action->isEnabled())
                    Collect(sub, title, out);
            } else {
                out->push_back({title, action->text().remove('&').toStdString(), action});
            }
        }
    }
    std::vector<Leaf> Leaves()
    {
        std::vector<Leaf> leaves;
        for (QAction* top : m_pWindow->menuBar()->actions())
            for (const char* title : kWalkedMenus)
                if (top->menu() && top->text().remove('&').toStdString() == title)
                    Collect(top->menu(), title, &leaves);
        return leaves;
    }
    // What the user sees of the program, as one text.
    std::string Seen()
    {
        std::ostringstream out;
        out << "design " << Design(true) << '\n';
        if (CQV_MivoData* d = Document()) {
            int64_t w = 0, h = 0, mw = 0, mh = 0;
            d->GetMatSizeRaw(&w, &h);
            d->GetMaterialSizeRaw(&mw, &mh);
            out << "doc " << d << ' ' << d->m_Zoom << ' ' << d->m_Orientation << ' ' << d->m_Units << ' ' << w << 'x'
                << h << ' ' << mw << 'x' << mh << " page " << Page() << " undo "
                << d->m_UndoManager.GetActionCount() << '\n';
        }
        for (const Leaf& leaf : Leaves())
            out << leaf.words << (leaf.action->isChecked() ? " [x]" : "") << (leaf.action->isEnabled() ? "" : " (off)")
                << '\n';
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                out << "shown " << w->objectName().toStdString() << ' ' << w->geometry().x() << ','
                    << w->geometry().y() << ' ' << w->width() << 'x' << w->height() << '\n';
        out << "messages " << m_Boxes.GetCount() << " panels " << m_Panels.GetAsked().size() << '\n';
        return out.str();
    }
    // Items that may find the state they make already made by the walk.
    static bool AlreadySo(const std::string& words)
    {
        // Zoom In then Zoom Out come back to the fitting zoom just before.
        // The 12 x 24 in material is cut to the 12 x 12 in mat: the size it has.
        return words == "Zoom to Fit" || words == "12 x 24 in";
    }
    // Picks every enabled item; answers the items that did nothing seen.
    std::vector<std::string> Walk(const char* stage, std::vector<std::string>* pGreyed)
    {
        std::vector<std::string> idle;
        const std::vector<Leaf> leaves = Leaves();
        for (const Leaf& leaf : leaves) {
            std::vector<Leaf> now = Leaves();
            QAction* action = nullptr;
            for (const Leaf& l : now)
                if (l.menu == leaf.menu && l.words == leaf.words)
                    action = l.action;
            const std::string name = leaf.menu + " > " + leaf.words + " (" + stage + ")";
            if (!action || !action->isEnabled()) {
                pGreyed->push_back(name);
                continue;
            }
            // Choosing the option already chosen changes nothing, as it should.
            const bool wasTicked = action->isCheckable() && action->isChecked();
            const std::string before = Seen();
            std::set<std::string> opened;
            QTimer closer;
            closer.setInterval(30);
            QObject::connect(&closer, &QTimer::timeout, [&] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->isVisible() && w != m_pWindow &&
                        (w->windowType() == Qt::Dialog || w == QApplication::activeModalWidget()) &&
                        w->isModal()) {
                        opened.insert(w->objectName().toStdString());
                        w->close();
                    }
            });
            closer.start();
            action->trigger();
            mivora_test::PumpUntil([] { return !QApplication::activeModalWidget(); }, 5000);
            Pump(30);
            closer.stop();
            if (opened.empty() && Seen() == before && !wasTicked && !AlreadySo(leaf.words))
                idle.push_back(name);
        }
        return idle;
    }
};

TEST_F(MainWindowMenuWalk, EveryEnabledItemDoesSomethingSeen)
{
    StartRunningApp();
    m_pWindow->show();
    m_Boxes.SetFallback(QV_RESULT_NOT);
    std::vector<std::string> idle, greyed;
    auto add = [&](const std::vector<std::string>& more) { idle.insert(idle.end(), more.begin(), more.end()); };
    add(Walk("no project", &greyed));
    Send("new ");
    ASSERT_NE(Page(), nullptr);
    add(Walk("empty page", &greyed));
    ASSERT_TRUE(NewProjectWithImport(*m_pWorkspace, m_Panels,
                                                  MivoraTestPath("tests/app/files/data/svg/shapes.svg")));
    ASSERT_GT(Page()->m_Selection.GetCount(), 0);
    add(Walk("selection", &greyed));
    std::ostringstream report;
    for (const std::string& name : idle)
        report << "  does nothing seen: " << name << '\n';
    EXPECT_TRUE(idle.empty()) << report.str();
    std::ostringstream off;
    for (const std::string& name : greyed)
        off << "  " << name << '\n';
    std::printf("greyed items:\n%s", off.str().c_str());
    // The effects' two empty items are never offered.
    EXPECT_FALSE(Offered("mIsp"));
    EXPECT_FALSE(Offered("mOBw"));
    // With a selection of shapes only what the page lacks stays greyed (guides, a
    // picture, a second object to knock out or set on a path) and the Driver Window,
    // which the README lists as not built.
    std::set<std::string> greyedWithSelection;
    const std::string suffix = " (selection)";
    for (const std::string& name : greyed)
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            greyedWithSelection.insert(name.substr(0, name.size() - suffix.size()));
    const std::set<std::string> expected = {
        "View > Show Guides",  "View > Hide Guides",      "View > Lock Guides",        "View > Unlock Guides",
        "View > Clear Guides", "Cutter > Driver Window",  "Effects > Knockout...",     "Effects > Object on Path...",
        "Effects > Black and White", "Effects > Greyscale", "Effects > Halftone",     "Effects > Brightness",
    };
    EXPECT_EQ(greyedWithSelection, expected);
}

}  // namespace main_window_menu_walk
