// The layer properties window from its layout under the offscreen platform,
// answered by clicks, against the real page, selection and undo list.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/files/project/CQV_MivoUndoFormatV5.h"
#include "app/ui/effects/CQV_MivoLayerPropertiesDialog.h"
#include "tests/app/ui/LayersTestShape_p.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/app/ui/TestWorkspace.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

// Runs the step on the window once its modal run has started.
class LayerPropsWorkspace : public mivora_test::TestWorkspace {
public:
    // The modal run blocks until the window closes, so the step is queued first with a zero timer
    // and fires from the window's own event loop. Queued after the call, it would come too late to
    // press any button.
    int64_t RunPathOrLayerWindow(CQV_Dialog& dialog, const char* pController, int64_t dialogNumber) override
    {
        ++m_nRuns;
        CQV_Dialog* d = &dialog;
        // The step is copied into the lambda, so it does not depend on m_Step, which a test may
        // set again for its next window.
        auto step = m_Step;
        QTimer::singleShot(0, [d, step] {
            // Without a dialog implementation the step receives null, which is why the steps or
            // the click helper check the widget.
            QWidget* w = d->GetDialogImpl() ? d->GetDialogImpl()->GetWidget() : nullptr;
            step(w);
        });
        return RunPathOrLayerWindowModal(dialog, pController, dialogNumber);
    }
    std::function<void(QWidget*)> m_Step;
    int m_nRuns = 0;
};

// A failed ASSERT leaves only this helper, not the step that called it. The button's name is added
// to the message because several buttons go through here.
void LayerPropsClick(QWidget* w, const char* name)
{
    ASSERT_NE(w, nullptr);
    auto* button = w->findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

class LayerPropertiesTest : public ::testing::Test {
public:
    void SetUp() override
    {
        QV_TestQtApp();
        Mivo_RegisterUndoFormat();
        // The auto-save hook is a global: it is kept here, switched off while the test runs and
        // put back in TearDown.
        m_AutoSave = g_MivoUndoAutoSave;
        g_MivoUndoAutoSave = nullptr;
        page = mivora_test::AddCurrentDocument(workspace);
        ASSERT_NE(page, nullptr);
        workspace.GetCurrentUndoManager()->SetLimit(50);
        a = Shape("a");
        folder = new CQV_MivoObjectGroupFolder();
        folder->SetName(CQV_String("folder"));
        page->AddObject(folder, 0, nullptr);
        child = Shape("child", false);
    }
    void TearDown() override
    {
        g_MivoNewUndoFormat = nullptr;
        g_MivoUndoAutoSave = m_AutoSave;
    }
    // The flag picks the parent and not whether the shape is added: true puts it at the top level,
    // false inside the folder. The folder must therefore exist before the child is made.
    CQV_MivoObject* Shape(const char* name, bool add = true)
    {
        return add ? LayersTestShape(page, name, nullptr) : LayersTestShape(page, name, folder);
    }
    int64_t Steps() { return workspace.GetCurrentUndoManager()->GetActionCount(); }

    LayerPropsWorkspace workspace;
    CQV_MivoPage* page = nullptr;
    CQV_MivoObject* a = nullptr;
    CQV_MivoObject* folder = nullptr;
    CQV_MivoObject* child = nullptr;
    Mivo_UndoAutoSaveFn m_AutoSave = nullptr;
};

TEST_F(LayerPropertiesTest, TwoSelectedShowMixedAndChangeNoName)
{
    page->m_Selection.Add(a, false, false);
    page->m_Selection.Add(folder, false, false);
    std::string shown;
    bool nameEnabled = true;
    // The step may write to locals by reference because the dialog call below returns only after
    // the window has closed.
    workspace.m_Step = [&](QWidget* w) {
        ASSERT_NE(w, nullptr);
        auto* name = w->findChild<QLineEdit*>("eLpn");
        ASSERT_NE(name, nullptr);
        shown = name->text().toStdString();
        nameEnabled = name->isEnabled();
        w->findChild<QCheckBox*>("cLpl")->setChecked(true);
        LayerPropsClick(w, "bOk");
    };
    const int64_t steps = Steps();
    // With a null object the window works on the selection, here a shape and a folder with
    // different names.
    workspace.ShowLayerPropertiesDialog(nullptr);
    EXPECT_EQ(shown, "<Mixed>");
    EXPECT_FALSE(nameEnabled);
    EXPECT_TRUE(a->IsLocked());
    EXPECT_TRUE(folder->IsLocked());
    // Locking reaches the descendants.
    EXPECT_TRUE(child->IsLocked());
    EXPECT_EQ(std::string(a->m_Name.GetString()), "a");
    EXPECT_EQ(std::string(folder->m_Name.GetString()), "folder");
    // Three objects change their lock, the two selected and the folder's child, yet the list grows
    // by a single step.
    EXPECT_EQ(Steps(), steps + 1);
    ASSERT_TRUE(workspace.GetCurrentUndoManager()->Undo());
    EXPECT_FALSE(a->IsLocked());
}

TEST_F(LayerPropertiesTest, OneSelectedEditsItsNameAndHidingReachesTheChildren)
{
    page->m_Selection.Add(folder, false, false);
    std::string shown;
    workspace.m_Step = [&](QWidget* w) {
        ASSERT_NE(w, nullptr);
        auto* name = w->findChild<QLineEdit*>("eLpn");
        shown = name->text().toStdString();
        name->setText("leaves");
        // The name and the visibility are changed in the same window, so one OK carries both.
        w->findChild<QCheckBox*>("cLps")->setChecked(false);
        LayerPropsClick(w, "bOk");
    };
    const int64_t steps = Steps();
    workspace.ShowLayerPropertiesDialog(nullptr);
    EXPECT_EQ(shown, "folder");
    EXPECT_EQ(std::string(folder->m_Name.GetString()), "leaves");
    EXPECT_FALSE(folder->IsVisible());
    EXPECT_FALSE(child->IsVisible());
    EXPECT_EQ(Steps(), steps + 1);
    // One undo has to give back the name and the visibility together.
    ASSERT_TRUE(workspace.GetCurrentUndoManager()->Undo());
    EXPECT_EQ(std::string(folder->m_Name.GetString()), "folder");
    EXPECT_TRUE(folder->IsVisible());
}

TEST_F(LayerPropertiesTest, OkWithoutAChangeAndCancelAddNoStep)
{
    const int64_t steps = Steps();
    workspace.m_Step = [&](QWidget* w) { LayerPropsClick(w, "bOk"); };
    // The object is handed over directly this time; the test itself selects nothing.
    workspace.ShowLayerPropertiesDialog(a);
    workspace.m_Step = [&](QWidget* w) {
        // A changed name followed by Cancel shows that the edit stays in the window and never
        // reaches the object.
        w->findChild<QLineEdit*>("eLpn")->setText("other");
        LayerPropsClick(w, "bCancel");
    };
    workspace.ShowLayerPropertiesDialog(a);
    // Two counted runs prove that both windows really opened; an unchanged step count alone would
    // also fit a window that never ran.
    EXPECT_EQ(workspace.m_nRuns, 2);
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(std::string(a->m_Name.GetString()), "a");
}

} // namespace
