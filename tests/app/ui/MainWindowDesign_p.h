#pragma once
// The running program over an imported design, driven by its main menu: the design
// written out in words (kind, box, shown, locked, name) so that a command's change
// reads in one line, and the menu items as the user sees them (words, tick, enabled).
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/bridges/CQV_MivoWorkspaceViewController.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/files/project/CQV_MivoAutoSaveStore.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/app/ui/RunningAppTest_p.h"
#include "tests/support/TestPaths.h"
#include "tests/support/ui/ScriptedFileDialogs.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "toolkit/ui/CQVNS_Menu_Impl.h"

namespace mivora_test {

// Kind and box in hundredths, then what differs from a plain shown object.
inline void DescribeObject(std::ostringstream& out, const CQV_MivoObject* object, bool names)
{
    const CQV_Rect<double>& b = object->m_Bounds;
    const auto hundredths = HundredthsWithinALong;
    out << '[' << object->m_Type << ' ' << hundredths(b.left) << ' ' << hundredths(b.top) << ' '
        << hundredths(b.right) << ' ' << hundredths(b.bottom) << (object->m_Visible ? "" : " hidden")
        << (object->IsLocked() ? " locked" : "");
    if (names && object->m_Name.GetString() && *object->m_Name.GetString())
        out << " '" << object->m_Name.GetString() << "'";
    for (const CQV_MivoObject* child : object->m_Children)
        DescribeObject(out, child, names);
    out << ']';
}

// The auto-save files in the document's undo folder.
inline int AutoSaveFileCount(const CQV_MivoData* document)
{
    int count = 0;
    std::error_code ec;
    const std::string folder = document->m_UndoManager.GetFolder().GetPathString();
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        count += name.rfind("_mivoauto", 0) == 0 || name.rfind("_sa_", 0) == 0;
    }
    return count;
}

// The design of the one page the document's auto-save copy holds, as a start after a
// crash reads it back; empty when the copy cannot be read or holds other than one page.
inline std::string RecoveredDesign(CQV_MivoData* document)
{
    CQV_MivoData recovered(nullptr);
    CQV_MivoAutoSave reader;
    if (!Mivo_AutoSaveReadIndex(reader, &recovered, document->m_UndoManager.m_AutoSave.m_IndexPath) ||
        recovered.GetPageCount() != 1)
        return std::string();
    std::ostringstream design;
    for (const CQV_MivoObject* child : recovered.GetPage(0)->m_pRoot->m_Children)
        DescribeObject(design, child, true);
    return design.str();
}

// The first picture in the tree, or none.
inline const CQV_MivoObjectImage* FindPicture(const CQV_MivoObject* object)
{
    if (auto* image = dynamic_cast<const CQV_MivoObjectImage*>(object))
        return image;
    for (const CQV_MivoObject* child : object->m_Children)
        if (const CQV_MivoObjectImage* found = FindPicture(child))
            return found;
    return nullptr;
}

// Types the text into the field of that name in `w` and leaves the field, as the user does.
inline void TypeInto(QWidget* w, const char* name, const char* text)
{
    auto* field = w ? w->findChild<QLineEdit*>(name) : nullptr;
    ASSERT_NE(field, nullptr) << name;
    field->setText(text);
    emit field->editingFinished();
}

class MainWindowDesignTest : public RunningAppTest {
protected:
    CQV_MivoPage* Page() const { return m_pWorkspace->GetCurrentPage(); }
    CQV_MivoData* Document() const { return m_pWorkspace->GetCurrentData(); }
    // The objects on the page, bottom first.
    std::string Design(bool names = false) const
    {
        std::ostringstream out;
        if (Page())
            for (const CQV_MivoObject* child : Page()->m_pRoot->m_Children)
                DescribeObject(out, child, names);
        return out.str();
    }
    // The running program, a new project and the shapes drawing imported and selected;
    // `loose`: out of the layer the import made, all selected.
    void StartWithShapes(bool loose)
    {
        StartRunningApp();
        ASSERT_TRUE(NewProjectWithImport(*m_pWorkspace, m_Panels, MivoraTestPath("tests/app/files/data/svg/shapes.svg")));
        if (loose)
            mivora_test::UnfoldLayerFolders(*m_pWorkspace);
    }
    static void Send(const char* codes)
    {
        for (const char* at = codes; at[0] && at[1] && at[2] && at[3]; at += 4)
            QV_SendMainMenuCommand(CommandOf(at));
    }
    // Selects the page's objects at those places in the stack, bottom first.
    void Select(const std::vector<int>& places)
    {
        std::vector<CQV_MivoObject*> chosen;
        for (int at : places)
            chosen.push_back(Page()->m_pRoot->m_Children.at(size_t(at)));
        Page()->m_Selection.Clear();
        for (CQV_MivoObject* object : chosen)
            Page()->m_Selection.Add(object, false, true);
    }
    // The main-menu item of that command as the menu shows it when opened.
    QAction* Item(const char* code) { return ItemTagged(CommandOf(code)); }
    // The main-menu item whose tag is that number (a code, or a numbered item of a list).
    QAction* ItemTagged(uint64_t tag)
    {
        std::function<QAction*(QMenu*)> find = [&](QMenu* menu) -> QAction* {
            emit menu->aboutToShow();
            for (QAction* action : menu->actions()) {
                if (QMenu* sub = action->menu()) {
                    if (QAction* found = find(sub))
                        return found;
                } else if (QV_GetActionTag(action) == tag) {
                    return action;
                }
            }
            return nullptr;
        };
        for (QAction* top : m_pWindow->menuBar()->actions())
            if (QMenu* menu = top->menu())
                if (QAction* found = find(menu))
                    return found;
        return nullptr;
    }
    // The items of the menu reached by those titles from the menu bar, as shown when opened.
    std::vector<QAction*> MenuItems(const std::vector<std::string>& titles)
    {
        QMenu* menu = nullptr;
        QList<QAction*> level = m_pWindow->menuBar()->actions();
        for (const std::string& title : titles) {
            menu = nullptr;
            for (QAction* action : level)
                if (action->menu() && action->text().remove('&').toStdString() == title)
                    menu = action->menu();
            if (!menu)
                return {};
            emit menu->aboutToShow();
            level = menu->actions();
        }
        std::vector<QAction*> items;
        for (QAction* action : level)
            if (!action->isSeparator() && !action->menu())
                items.push_back(action);
        return items;
    }
    // The user can pick the item: it and every menu entry on the way to it are enabled.
    bool Offered(const char* code)
    {
        // -1 not in this menu, else whether it is reachable.
        std::function<int(QMenu*)> find = [&](QMenu* menu) -> int {
            emit menu->aboutToShow();
            for (QAction* action : menu->actions()) {
                if (QMenu* sub = action->menu()) {
                    const int found = find(sub);
                    if (found >= 0)
                        return found == 1 && action->isEnabled() ? 1 : 0;
                } else if (QV_GetActionTag(action) == CommandOf(code)) {
                    return action->isEnabled() ? 1 : 0;
                }
            }
            return -1;
        };
        for (QAction* top : m_pWindow->menuBar()->actions())
            if (QMenu* menu = top->menu())
                if (const int found = find(menu); found >= 0)
                    return found == 1 && top->isEnabled();
        return false;
    }
    bool Ticked(const char* code)
    {
        QAction* action = Item(code);
        return action && action->isCheckable() && action->isChecked();
    }
    std::string Words(const char* code)
    {
        QAction* action = Item(code);
        return action ? action->text().remove('&').toStdString() : std::string("(no item)");
    }
    // Sends the command as the user picks it: only an item the menu shows enabled.
    void Pick(const char* code)
    {
        QAction* action = Item(code);
        ASSERT_NE(action, nullptr) << code << " is in no menu";
        ASSERT_TRUE(action->isEnabled()) << code << " is disabled";
        action->trigger();
    }
    // Picks the item; the steps answer its windows. True once they all ran and no
    // modal window is left.
    bool PickAndAnswer(const char* code, WindowSteps& steps)
    {
        QAction* action = Item(code);
        EXPECT_NE(action, nullptr) << code << " is in no menu";
        EXPECT_TRUE(action && action->isEnabled()) << code << " is disabled";
        if (!action || !action->isEnabled()) {
            steps.Stop();
            return false;
        }
        action->trigger();
        const bool done = PumpUntil([&] { return steps.AllDone() && !QApplication::activeModalWidget(); }, 10000);
        steps.Stop();
        EXPECT_TRUE(done) << "waiting for: " << steps.Waiting();
        return done;
    }
    std::string UndoWords() { return Words("undV"); }
    void ExpectNoMessages()
    {
        for (const auto& shown : m_Boxes.GetShown())
            ADD_FAILURE() << "message: " << shown.title << ": " << shown.text;
    }

    ScriptedMessageBoxes m_Boxes;
    ScriptedFileDialogs m_Panels;
};

}  // namespace mivora_test
