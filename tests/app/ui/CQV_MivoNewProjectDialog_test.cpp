/*
 * Drives the new project dialog through its real modal run and checks the text it shows, the
 * result code it returns and the document it leaves in the workspace. A test queues its steps
 * before calling Run; they fire from zero-delay timers once the modal loop turns, and the last one
 * clicks OK or Cancel to end the run. Steps write what they see into locals of the test, which are
 * compared after Run returns. The remembered mat size lives in shared application settings, so the
 * fixture saves those fields before a test and writes them back afterwards.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/CQV_MivoNewProjectDialog.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/TestConfigHome.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/app/ui/TestWorkspace.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

using Step = std::function<void(QWidget*)>;

// State shared by the queued timer calls. The dialog is a plain pointer and is not owned, while
// next is the index of the first step not yet run.
struct NewProjectSteps {
    CQV_Dialog* dialog = nullptr;
    std::vector<Step> steps;
    size_t next = 0;
};

void NewProjectRunNext(std::shared_ptr<NewProjectSteps> s)
{
    // This check must come before any use of s->dialog. One more call is queued after the last
    // step, and it may fire when the dialog has already been destroyed; it returns here without
    // touching the pointer.
    if (s->next >= s->steps.size())
        return;
    const size_t i = s->next++;
    // The window is looked up at the time of the step, because it may not exist when the steps are
    // queued. Steps get null if there is no implementation object yet.
    s->steps[i](s->dialog->GetDialogImpl() ? s->dialog->GetDialogImpl()->GetWidget() : nullptr);
    // The next step is queued only after this one returns, so a step that opens a nested message
    // box finishes before the following step starts.
    QTimer::singleShot(0, [s] { NewProjectRunNext(s); });
}

// Runs the steps on the dialog's window, one per turn of its modal run.
void NewProjectWhenShown(CQV_Dialog& dialog, std::vector<Step> steps)
{
    // The timer lambdas hold this by shared pointer, so the steps outlive this function, which
    // returns before the first of them runs.
    auto s = std::make_shared<NewProjectSteps>();
    s->dialog = &dialog;
    s->steps = std::move(steps);
    QTimer::singleShot(0, [s] { NewProjectRunNext(s); });
}

// A missing window or field yields a marker such as "<missing eWid>", so the later string
// comparison fails and names the field instead of crashing.
std::string Text(QWidget* w, const char* name)
{
    auto* edit = w ? w->findChild<QLineEdit*>(name) : nullptr;
    return edit ? edit->text().toStdString() : "<missing " + std::string(name) + ">";
}

// Qt emits activated only for a user's choice, not for setCurrentIndex, so it is emitted by hand
// to imitate one. A failed ASSERT leaves this helper only; the calling step carries on.
void Pick(QWidget* w, const char* name, int index)
{
    auto* combo = w->findChild<QComboBox*>(name);
    ASSERT_NE(combo, nullptr) << name;
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// setText does not emit editingFinished, so the signal is sent by hand, as if the user had left
// the field.
void Type(QWidget* w, const char* name, const char* text)
{
    auto* edit = w->findChild<QLineEdit*>(name);
    ASSERT_NE(edit, nullptr) << name;
    edit->setText(text);
    emit edit->editingFinished();
}

void Click(QWidget* w, const char* name)
{
    auto* button = w->findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

// Fixture that turns automatic OK off for the length of a test and keeps the remembered mat
// settings from leaking into the next one.
class NewProjectDialogTest : public mivora_test::ConfigHomeTest {
protected:
    void SetUp() override
    {
        ConfigHomeTest::SetUp();
        QV_TestQtApp();
        ASSERT_TRUE(QV_LoadDefaultStringBundle());
        mivora_test::NewProjectAutoOk() = false;
        const CQV_MivoAppSettings& s = Mivo_GetAppSettings();
        // The settings object is shared and changed in place, so the values are copied. The order
        // must match the members of m_Saved.
        m_Saved = {s.m_nLastMatXu, s.m_nLastMatYu, s.m_nLastMatUnits, s.m_bLastMatOrientation};
    }
    void TearDown() override
    {
        mivora_test::NewProjectAutoOk() = true;
        CQV_MivoAppSettings& s = Mivo_GetAppSettings();
        s.m_nLastMatXu = m_Saved.xu;
        s.m_nLastMatYu = m_Saved.yu;
        s.m_nLastMatUnits = m_Saved.units;
        s.m_bLastMatOrientation = m_Saved.orientation;
        ConfigHomeTest::TearDown();
    }
    // Sets the remembered mat. Sizes are in hundredths of an inch, so 2400 is 24 in; units 0
    // displays inches and 1 millimetres.
    void Remember(long xu, long yu, long units)
    {
        CQV_MivoAppSettings& s = Mivo_GetAppSettings();
        s.m_nLastMatXu = xu;
        s.m_nLastMatYu = yu;
        s.m_nLastMatUnits = units;
        s.m_bLastMatOrientation = true;
    }
    struct {
        long xu, yu, units;
        bool orientation;
    } m_Saved{};
};

TEST_F(NewProjectDialogTest, NoDocumentShowsTheRememberedMatInItsUnitsAndCancelLeavesNothing)
{
    mivora_test::TestWorkspace workspace;
    Remember(2400, 1200, 1);
    std::string width, height, units, name;
    CQV_Path undoFolder;
    {
        CQV_MivoNewProjectDialog dialog(&workspace);
        // The dialog already has a document before Run. Its undo folder path is kept in a local
        // declared outside the block, to be checked once the dialog is gone.
        undoFolder = dialog.GetDocument()->m_UndoManager.GetFolder();
        NewProjectWhenShown(dialog, {[&](QWidget* w) {
            ASSERT_NE(w, nullptr);
            width = Text(w, "eWid");
            height = Text(w, "eHei");
            name = Text(w, "eNam");
            units = w->findChild<QComboBox*>("mUni")->currentText().toStdString();
            Click(w, "bCancel");
        }});
        EXPECT_EQ(dialog.Run(), int64_t(QV_FourCC("not!")));
    }
    // 2400 hundredths is 24 in, and 24 x 25.4 = 609.60 mm; 1200 gives 304.80 mm.
    EXPECT_EQ(width, "609.60 mm");
    EXPECT_EQ(height, "304.80 mm");
    EXPECT_EQ(units, "Mm");
    EXPECT_EQ(name, "Untitled-1");
    EXPECT_EQ(workspace.GetDataList()->GetDocumentCount(), 0);
    EXPECT_EQ(workspace.GetCurrentData(), nullptr);
    // Passes either when no folder was ever set or when the folder has been removed with the
    // dialog.
    EXPECT_TRUE(undoFolder.GetPathString().empty() || !undoFolder.FolderExists());
}

TEST_F(NewProjectDialogTest, A4GivesAMatWidthFirstAndTheUntitledTab)
{
    mivora_test::TestWorkspace workspace;
    Remember(1200, 1200, 0);
    std::string width, height;
    CQV_MivoNewProjectDialog dialog(&workspace);
    NewProjectWhenShown(dialog, {[&](QWidget* w) {
                                     ASSERT_NE(w, nullptr);
                                     auto* sizes = w->findChild<QComboBox*>("mSiz");
                                     // A remembered 12 x 12 in mat matches the first preset.
                                     EXPECT_EQ(sizes->currentIndex(), 0);
                                     EXPECT_EQ(sizes->itemText(5).toStdString(), "A4 (21 x 29.7 cm)");
                                     EXPECT_EQ(sizes->itemText(sizes->count() - 1).toStdString(), "Custom...");
                                     auto* orientation = w->findChild<QComboBox*>("mOri");
                                     EXPECT_EQ(orientation->itemText(0).toStdString(), "Horizontal");
                                     EXPECT_EQ(orientation->itemText(1).toStdString(), "Vertical");
                                     Pick(w, "mSiz", 5);
                                     width = Text(w, "eWid");
                                     height = Text(w, "eHei");
                                 },
                                 [&](QWidget* w) { Click(w, "bOk"); }});
    EXPECT_EQ(dialog.Run(), int64_t(QV_FourCC("ok  ")));
    EXPECT_EQ(width, "8.27 in");
    EXPECT_EQ(height, "11.69 in");
    CQV_MivoData* document = workspace.GetCurrentData();
    ASSERT_NE(document, nullptr);
    // After OK the document belongs to the workspace, and the dialog no longer refers to it.
    EXPECT_EQ(dialog.GetDocument(), nullptr);
    int64_t w = 0, h = 0;
    document->GetMatSizeRaw(&w, &h);
    // Raw sizes are in thousandths of an inch. 21 cm is 8.2677 in, yet the mat gets 8270, the
    // width rounded to hundredths; likewise 29.7 cm gives 11690.
    EXPECT_EQ(w, 8270);
    EXPECT_EQ(h, 11690);
    EXPECT_STREQ(document->GetTitle().GetString(), "Untitled-1");
    EXPECT_EQ(workspace.GetDataList()->GetDocumentCount(), 1);
}

TEST_F(NewProjectDialogTest, ATypedWidthSelectsCustomAndOkUsesTheTypedValues)
{
    mivora_test::TestWorkspace workspace;
    Remember(1200, 1200, 0);
    // The two start values differ, so the comparison below fails if the step never runs.
    int sizeAfterTyping = -1, last = -2;
    std::string typed;
    CQV_MivoNewProjectDialog dialog(&workspace);
    NewProjectWhenShown(dialog, {[&](QWidget* w) {
                                     ASSERT_NE(w, nullptr);
                                     // A number without a unit is taken in the displayed units,
                                     // here inches.
                                     Type(w, "eWid", "20");
                                     auto* sizes = w->findChild<QComboBox*>("mSiz");
                                     sizeAfterTyping = sizes->currentIndex();
                                     last = sizes->count() - 1;
                                     typed = Text(w, "eWid");
                                     // A unit in the text overrides the displayed one: 30.48 /
                                     // 2.54 = 12 in, or 12000 raw.
                                     Type(w, "eHei", "30.48 cm");
                                 },
                                 [&](QWidget* w) { Click(w, "bOk"); }});
    EXPECT_EQ(dialog.Run(), int64_t(QV_FourCC("ok  ")));
    EXPECT_EQ(sizeAfterTyping, last);
    EXPECT_EQ(typed, "20.000 in");
    ASSERT_NE(workspace.GetCurrentData(), nullptr);
    int64_t w = 0, h = 0;
    workspace.GetCurrentData()->GetMatSizeRaw(&w, &h);
    EXPECT_EQ(w, 20000);
    EXPECT_EQ(h, 12000);
}

TEST_F(NewProjectDialogTest, TheDefaultNameIsTheLowestFreeUntitledNumber)
{
    mivora_test::TestWorkspace workspace;
    // Leaves a gap at 2. Counting the documents would suggest 3, and going past the highest number
    // would suggest 4.
    for (const char* title : {"Untitled-1", "Untitled-3"}) {
        auto* document = new CQV_MivoData(nullptr);
        ASSERT_TRUE(workspace.GetDataList()->AddDocument(document, false));
        document->SetTitle(CQV_String(title));
    }
    std::string name;
    CQV_MivoNewProjectDialog dialog(&workspace);
    NewProjectWhenShown(dialog, {[&](QWidget* w) {
        ASSERT_NE(w, nullptr);
        name = Text(w, "eNam");
        Click(w, "bCancel");
    }});
    dialog.Run();
    EXPECT_EQ(name, "Untitled-2");
    // Only the two documents added above remain; the cancelled dialog's own one was not listed.
    EXPECT_EQ(workspace.GetDataList()->GetDocumentCount(), 2);
}

// An empty name or a size past the limits used to be taken without a word (or the
// size silently not applied); each now says why and the window stays open.
TEST_F(NewProjectDialogTest, EmptyNameAndOutOfLimitsSizeSayWhyAndKeepTheDialogOpen)
{
    mivora_test::TestWorkspace workspace;
    // Must exist before Run, since the refused OK clicks raise message boxes during it.
    mivora_test::ScriptedMessageBoxes boxes;
    Remember(1200, 1200, 0);
    CQV_MivoNewProjectDialog dialog(&workspace);
    NewProjectWhenShown(dialog, {[&](QWidget* w) {
                                     ASSERT_NE(w, nullptr);
                                     w->findChild<QLineEdit*>("eNam")->setText("");
                                     Click(w, "bOk");
                                 },
                                 [&](QWidget* w) {
                                     EXPECT_TRUE(w->isVisible());
                                     w->findChild<QLineEdit*>("eNam")->setText("Sign");
                                     // 90 in is above the 72 in limit, while the name is now
                                     // valid, so this OK can be refused only for the size.
                                     Type(w, "eWid", "90");
                                     Click(w, "bOk");
                                 },
                                 [&](QWidget* w) {
                                     EXPECT_TRUE(w->isVisible());
                                     Type(w, "eWid", "15");
                                     Click(w, "bOk");
                                 }});
    EXPECT_EQ(dialog.Run(), int64_t(QV_FourCC("ok  ")));
    // Stops the test on a wrong count, because the entries are indexed next. Exactly two also
    // means that typing 90 raised no box of its own before OK.
    ASSERT_EQ(boxes.GetCount(), 2u);
    EXPECT_EQ(boxes.GetShown()[0].text, "Type a name for the new project.");
    EXPECT_NE(boxes.GetShown()[1].text.find("between 1.00 and 72.00 in"), std::string::npos)
        << boxes.GetShown()[1].text;
    ASSERT_NE(workspace.GetCurrentData(), nullptr);
    EXPECT_STREQ(workspace.GetCurrentData()->GetTitle().GetString(), "Sign");
    int64_t w = 0, h = 0;
    workspace.GetCurrentData()->GetMatSizeRaw(&w, &h);
    EXPECT_EQ(w, 15000);
    // The height was never edited, so it stays at the remembered 12 in through both refusals.
    EXPECT_EQ(h, 12000);
}

// The remembered mat was read height-first, so a 24 x 12 project came back 12 x 24.
TEST_F(NewProjectDialogTest, AMatStoredAtExitComesBackWidthFirst)
{
    mivora_test::TestWorkspace workspace;
    Remember(1200, 1200, 0);
    {
        CQV_MivoNewProjectDialog first(&workspace);
        NewProjectWhenShown(first, {[&](QWidget* w) {
                                        ASSERT_NE(w, nullptr);
                                        // The sides differ so that a swap would show; the
                                        // remembered square mat could not reveal one.
                                        Type(w, "eWid", "24");
                                        Type(w, "eHei", "12");
                                    },
                                    [&](QWidget* w) { Click(w, "bOk"); }});
        ASSERT_EQ(first.Run(), int64_t(QV_FourCC("ok  ")));
    }
    // Closing the project remembers its mat as the exit sequence does.
    ASSERT_TRUE(workspace.CloseCurrentProject());
    ASSERT_EQ(workspace.GetCurrentData(), nullptr);
    std::string width, height;
    int size = -1, last = -2;
    CQV_MivoNewProjectDialog dialog(&workspace);
    NewProjectWhenShown(dialog, {[&](QWidget* w) {
        ASSERT_NE(w, nullptr);
        width = Text(w, "eWid");
        height = Text(w, "eHei");
        auto* sizes = w->findChild<QComboBox*>("mSiz");
        size = sizes->currentIndex();
        last = sizes->count() - 1;
        Click(w, "bOk");
    }});
    // OK is pressed with nothing edited, so the new mat comes purely from the remembered values:
    // 2400 hundredths becomes 24000 raw.
    EXPECT_EQ(dialog.Run(), int64_t(QV_FourCC("ok  ")));
    EXPECT_EQ(width, "24.00 in");
    EXPECT_EQ(height, "12.00 in");
    // 24 x 12 in matches no preset, so the last entry, Custom, is selected.
    EXPECT_EQ(size, last);
    int64_t w = 0, h = 0;
    ASSERT_NE(workspace.GetCurrentData(), nullptr);
    workspace.GetCurrentData()->GetMatSizeRaw(&w, &h);
    EXPECT_EQ(w, 24000);
    EXPECT_EQ(h, 12000);
}

} // namespace
