#pragma once
// A side bar section of a workspace without a window, its layout loaded under the
// offscreen platform: the widgets by tag, typing into boxes and choosing items as a
// user does, and the undo list of the current document.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

#include <cctype>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/files/project/CQV_MivoUndoFormatV5.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/app/ui/TestWorkspace.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace mivora_test {

template <typename Workspace = TestWorkspace>
struct PropertiesSectionDriverOf {
    Workspace workspace;
    CQV_MivoPage* page = nullptr;
    QWidget* root = nullptr;
    Mivo_UndoAutoSaveFn savedAutoSave = nullptr;

    // A document with one page becomes current and the side bar is attached; the
    // section's view, or null.
    CQV_MivoPropertiesSectionUI4* Open(int64_t which)
    {
        QV_TestQtApp();
        QV_LoadDefaultStringBundle();
        Mivo_RegisterUndoFormat();
        savedAutoSave = g_MivoUndoAutoSave;
        g_MivoUndoAutoSave = nullptr;
        page = AddCurrentDocument(workspace);
        if (!page || !workspace.m_Properties.AttachToSideBar())
            return nullptr;
        workspace.GetCurrentUndoManager()->SetLimit(50);
        workspace.m_SideBar.OnCreate(0, 0, 0);
        CQV_MivoPropertiesSectionUI4* section = workspace.m_Properties.GetSection(which);
        root = section ? static_cast<QWidget*>(QV_GetDialogView(section)) : nullptr;
        return root ? section : nullptr;
    }
    void Close()
    {
        g_MivoNewUndoFormat = nullptr;
        g_MivoUndoAutoSave = savedAutoSave;
    }

    QWidget* Widget(const char* tag) { return QV_FindTaggedWidget(root, QV_NameToTag(QString::fromLatin1(tag))); }
    QLineEdit* Box(const char* tag) { return qobject_cast<QLineEdit*>(Widget(tag)); }
    QComboBox* List(const char* tag) { return qobject_cast<QComboBox*>(Widget(tag)); }
    QAbstractButton* Button(const char* tag) { return qobject_cast<QAbstractButton*>(Widget(tag)); }
    bool Visible(const char* tag) { return Widget(tag) && Widget(tag)->isVisibleTo(root); }
    std::string Shown(const char* tag) { return Box(tag) ? Box(tag)->text().toStdString() : "<no box>"; }
    // Typed and left with Return, as a user ends an edit.
    void Type(const char* tag, const char* text)
    {
        QLineEdit* box = Box(tag);
        ASSERT_NE(box, nullptr) << tag;
        box->setText(QString::fromUtf8(text));
        emit box->editingFinished();
    }
    // Chosen from the list as a user picks an item.
    void Choose(const char* tag, int index)
    {
        QComboBox* list = List(tag);
        ASSERT_NE(list, nullptr) << tag;
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    int64_t Steps() { return workspace.GetCurrentUndoManager()->GetActionCount(); }
    std::string LastTitle()
    {
        CQV_UndoAction* action = workspace.GetCurrentUndoManager()->GetUndoAction();
        return action && action->m_Title.GetString() ? action->m_Title.GetString() : "";
    }
    bool Undo() { return workspace.GetCurrentUndoManager()->Undo(); }
    // Presses the tagged view of the section; the action runs in the modal window of
    // the dialog kind once it is up, and a window the action left open is cancelled.
    template <typename Dialog>
    void PressForModal(const char* tag, std::function<void(Dialog&, QWidget*)> action)
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            ran = true;
            QWidget* w = QApplication::activeModalWidget();
            auto* window = dynamic_cast<CQVNS_DialogWindow*>(w);
            auto* dialog = window && window->m_pController ? dynamic_cast<Dialog*>(window->m_pController->m_pCPPDlg)
                                                           : nullptr;
            ASSERT_NE(dialog, nullptr);
            action(*dialog, w);
            if (QApplication::activeModalWidget() == w)
                dialog->EndDialog(int64_t(QV_FourCC("not!")));
        });
        QWidget* view = Widget(tag);
        ASSERT_NE(view, nullptr) << tag;
        const QPointF at(10, 10);
        QMouseEvent down(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view, &down);
        EXPECT_TRUE(ran);
    }
    // A one-inch square with its top left at (x, y) inches on the page.
    CQV_MivoObject* AddSquare(double x, double y)
    {
        auto* shape = new CQV_MivoObjectShape();
        shape->m_PathList.AddRect(CQV_Rect<double>(x * 96, y * 96, (x + 1) * 96, (y + 1) * 96));
        shape->RecomputeBounds();
        page->AddObject(shape, 0, nullptr);
        return shape;
    }
    // The objects become the page's selection, as the workspace hears of it.
    void SelectObjects(std::initializer_list<CQV_MivoObject*> objects)
    {
        page->m_Selection.Clear();
        for (CQV_MivoObject* o : objects)
            page->m_Selection.Add(o, false, false);
        workspace.OnSelectionChanged(&page->m_Selection, false);
    }
    // A picture of the section beside the test program, for people to look at.
    bool SaveShot(int width, int height, const char* name)
    {
        root->resize(width, height);
        const std::filesystem::path shot = std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
        return root->grab().save(QString::fromStdString(shot.string()));
    }
};

using PropertiesSectionDriver = PropertiesSectionDriverOf<>;

// Test names from a case's words.
inline std::string CaseName(const char* words)
{
    std::string name;
    for (const char* p = words; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

} // namespace mivora_test
