// The pattern chooser opened from the appearance section's fill list: a pattern
// picture written by cairo into the user's "My Patterns" folder is chosen for two
// selected shapes, the chooser is cancelled, and an empty library says so.

#include <cairo.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/document/CQV_MivoAppearance.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoPatternFill.h"
#include "app/cutting/drivers/CQV_MivoAppContext.h"
#include "app/library/CQV_MivoControlMyCanvasThumbnails.h"
#include "app/library/CQV_MivoFileEntry.h"
#include "app/library/CQV_MivoFileEntryDatabaseManager.h"
#include "app/records/CQV_MivoDigiFile.h"
#include "app/ui/CQV_MivoWorkspaceDialog.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/effects/CQV_MivoMyPatternsDialog.h"
#include "app/ui/properties/CQV_MivoPropertiesSectionUI4Appearance.h"
#include "app/online/CQV_MivoImportPatternsDialog.h"
#include "tests/app/ui/PatternPackages_p.h"
#include "tests/app/ui/PropertiesSectionTest_p.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ui/ScriptedFileDialogs.h"
#include "tests/support/ui/WaitForEvents.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace {

namespace fs = std::filesystem;

// The message box hook is a plain function that can hold no state, so the count and the texts are
// globals. SetUp clears them for each test.
int g_PatternChooserNotices = 0;
std::vector<std::string> g_PatternChooserTexts;
uint64_t PatternChooserAnswer(const CQV_MessageBoxOptions&, const char*, const char* pText)
{
    // A box without text is recorded as an empty string. Answering OK at once keeps a notice from
    // blocking the test, and the tests can later ask how many were shown and what they said.
    ++g_PatternChooserNotices;
    g_PatternChooserTexts.push_back(pText ? pText : "");
    return QV_RESULT_OK;
}

// The shipped workspace, whose file choosers and account the pattern pages use.
class PatternWorkspace : public CQV_MivoWorkspaceDialog {
public:
    // A derived destructor's body runs before the base destructor, so the data list is deleted
    // while the workspace dialog is still whole.
    ~PatternWorkspace() override { Mivo_DeleteDataList(nullptr); }
};

// Opens the appearance section over a workspace with two selected squares and a pattern folder of
// its own. The chooser is modal, so the tests pass what they want done as an action, and the
// helpers queue it before they open the window.
class PatternChooserTest : public ::testing::Test, public mivora_test::PropertiesSectionDriverOf<PatternWorkspace> {
public:
    void SetUp() override
    {
        Mivo_GetCurrentAppearance().Reset();
        // The user's folder setting is shared by the whole process. Its path is saved before it is
        // replaced, and TearDown puts it back.
        savedFolder.SetPath(Mivo_GetAppSettings().m_MyPatternsPath.GetPathText());
        folder = dir.path + "/My Patterns";
        fs::create_directories(folder);
        Mivo_GetAppSettings().m_MyPatternsPath.SetPath(folder);
        g_PatternChooserNotices = 0;
        g_PatternChooserTexts.clear();
        // The answerer is installed before the section opens, so a notice shown from then on is
        // recorded and answered instead of waiting for a click.
        QV_SetMessageBoxAnswerer(&PatternChooserAnswer);
        section = dynamic_cast<CQV_MivoPropertiesSectionUI4Appearance*>(Open(QV_PROPERTIES_APPEARANCE));
        ASSERT_NE(section, nullptr);
        a = AddSquare(1, 1);
        b = AddSquare(3, 1);
        // Both squares are selected, so a test can tell a change to the whole selection from a
        // change to one shape.
        SelectObjects({a, b});
    }
    void TearDown() override
    {
        // The global hook and the folder setting outlive the fixture. Leaving either behind would
        // carry this test's state into the next one.
        QV_SetMessageBoxAnswerer(nullptr);
        Close();
        Mivo_GetAppSettings().m_MyPatternsPath.SetPath(savedFolder.GetPathText());
        Mivo_GetCurrentAppearance().Reset();
    }
    // A 30 x 20 picture of one colour, written by cairo as a PNG file.
    void WritePattern(const char* name, double r, double g, double bl)
    {
        // The format has no alpha channel, so the pattern is opaque. The colour parts are given
        // from 0 to 1: (1, 0, 0) is plain red.
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 30, 20);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, r, g, bl);
        cairo_paint(cr);
        cairo_destroy(cr);
        ASSERT_EQ(cairo_surface_write_to_png(s, (folder + "/" + name + ".png").c_str()), CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(s);
    }
    // The image page fills from a worker: the actions look once it has filed everything.
    static void WaitForImages(CQV_MivoMyPatternsDialog& dialog)
    {
        // Through the helper: inside the chooser's posted action a bare processEvents loop
        // does not see the worker's answer.
        mivora_test::WaitForEventsUntil([&] { return !dialog.GetImageView()->IsLoading(); }, 10000);
        // The wait also ends when its time is up, so the state is checked again to tell a finished
        // load from a timeout.
        EXPECT_FALSE(dialog.GetImageView()->IsLoading()) << "the image patterns were not filed within 10 seconds";
    }
    // The image grid's cells are drawn on its workers: a shot of the tab waits for them.
    static void WaitForPictures(CQV_MivoMyPatternsDialog& dialog)
    {
        CQV_MivoControlMyCanvasThumbnails* grid = dialog.GetImageView()->GetPatternThumbs().GetThumbnails();
        ASSERT_NE(grid, nullptr);
        // Events run first so that the grid can paint and ask for its cells. A count of zero read
        // before that would end the wait below at once.
        mivora_test::WaitForEvents(10);
        mivora_test::WaitForEventsUntil([&] { return grid->GetPendingPictures() == 0; }, 10000);
        EXPECT_EQ(grid->GetPendingPictures(), 0);
    }
    using ChooserAction = std::function<void(CQV_MivoMyPatternsDialog&, QWidget*)>;
    static ChooserAction AfterFill(ChooserAction action)
    {
        // The action is captured by value, because the returned function is called after AfterFill
        // has returned.
        return [action](CQV_MivoMyPatternsDialog& dialog, QWidget* w) {
            WaitForImages(dialog);
            action(dialog, w);
        };
    }
    // "Pattern" chosen in the fill list; the action runs in the chooser once it is up.
    void ChoosePattern(std::function<void(CQV_MivoMyPatternsDialog&, QWidget*)> action)
    {
        // Proves that the queued action really ran. Without it, a chooser that never opened would
        // let the checks in the action be skipped unnoticed.
        bool ran = false;
        QTimer::singleShot(0, [&] {
            ran = true;
            QWidget* w = QApplication::activeModalWidget();
            // The chooser is reached from the top window through its controller. A missing window,
            // a missing controller or another kind of dialog all end as null here.
            auto* window = dynamic_cast<CQVNS_DialogWindow*>(w);
            auto* dialog = window && window->m_pController
                               ? dynamic_cast<CQV_MivoMyPatternsDialog*>(window->m_pController->m_pCPPDlg)
                               : nullptr;
            ASSERT_NE(dialog, nullptr);
            AfterFill(action)(*dialog, w);
            // An action may already have closed the window with OK, Cancel or the frame. Cancel is
            // pressed only when it is still on top, so that the modal loop ends in either case.
            if (QApplication::activeModalWidget() == w)
                Click(w, "bCancel");
        });
        // Index 2 of the fill list is the pattern item. The choice opens the chooser and returns
        // after it closes, so the timer had to be queued first and its captured locals stay valid.
        Choose("mFil", 2);
        EXPECT_TRUE(ran);
    }
    // The first time from the fill list; later the fill is a pattern already, and its
    // swatch opens the window.
    void OpenChooserAgain(bool first, std::function<void(CQV_MivoMyPatternsDialog&, QWidget*)> action)
    {
        // Choosing "Pattern" starts from a fill that is not a pattern yet. Once a loop's first
        // round has set one, the chooser is opened from the swatch.
        if (first)
            ChoosePattern(action);
        else
            PressForModal<CQV_MivoMyPatternsDialog>("bFco", AfterFill(action));
    }
    // The image pattern of that name as a press on its cell hands it over; null when
    // the image page does not show it.
    static CQV_MivoFileEntry* Pick(CQV_MivoMyPatternsDialog& dialog, const char* name)
    {
        // Names are compared without folder and extension, so "Waves" finds "Waves.png". A null
        // result tells the caller that nothing was opened.
        CQV_MivoFileEntry* found = nullptr;
        for (CQV_MivoFileEntry* entry : dialog.GetImageView()->GetImages()->m_Files)
            if (fs::path(entry->m_Path.GetPathText()).stem() == name)
                found = entry;
        if (found)
            dialog.GetImageView()->GetPatternThumbs().OpenEntry(found);
        return found;
    }
    static void Click(QWidget* w, const char* name)
    {
        auto* button = w->findChild<QPushButton*>(name);
        // A failed assertion leaves Click alone, not the test that called it; the caller goes on
        // with the button unpressed.
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
    static int32_t FillTypeOf(CQV_MivoObject* o)
    {
        // Starts at -1, so a call that stores nothing is not mistaken for one of the fill types 0,
        // 1 or 2 used in these tests.
        int32_t v = -1;
        o->GetFillType(v);
        return v;
    }
    static std::string PatternFileOf(CQV_MivoObject* o)
    {
        // The picture is loaded as well as named. A fill whose file can no longer be read gives an
        // empty string, the same as no pattern fill at all.
        const CQV_MivoPatternFill* fill = nullptr;
        o->GetPatternFillState(&fill);
        CQV_Image image;
        if (!fill || !fill->LoadImage(image))
            return "";
        return fs::path(fill->m_Source.GetPathText()).filename().string();
    }
    std::string ShotPath(const char* name)
    {
        // MIVORA_TEST_SHOTS chooses where the pictures go; unset, they land in a folder under the
        // system's temporary directory. They are outside the test's own folder and so remain after
        // the run.
        const char* f = std::getenv("MIVORA_TEST_SHOTS");
        const fs::path d = f ? fs::path(f) : fs::temp_directory_path() / "mivora_appearance_shots";
        fs::create_directories(d);
        return (d / name).string();
    }

    mivora_test::TempDir dir;
    std::string folder;
    CQV_Path savedFolder;
    CQV_MivoPropertiesSectionUI4Appearance* section = nullptr;
    CQV_MivoObject* a = nullptr;
    CQV_MivoObject* b = nullptr;
};

TEST_F(PatternChooserTest, ThePatternChosenFillsBothSelectedShapesInOneUndoStep)
{
    WritePattern("Bricks", 1, 0, 0);
    WritePattern("Waves", 0, 0, 1);
    const int64_t before = Steps();
    ChoosePattern([this](CQV_MivoMyPatternsDialog& dialog, QWidget* w) {
        // At least two, not exactly two, since installed patterns may be listed next to the pair
        // written here.
        ASSERT_GE(dialog.GetImageView()->GetImages()->m_Files.size(), 2u);
        EXPECT_FALSE(w->findChild<QPushButton*>("bOk")->isEnabled());
        ASSERT_NE(Pick(dialog, "Waves"), nullptr);
        EXPECT_TRUE(w->findChild<QPushButton*>("bOk")->isEnabled());
        EXPECT_EQ(w->findChild<QLabel*>("sNam")->text().toStdString(), "Waves");
        w->grab().save(QString::fromStdString(ShotPath("pattern_chooser.png")));
        Click(w, "bOk");
    });
    // Reached after the modal loop has ended. OK must have closed the window and applied the fill
    // to both squares.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(FillTypeOf(a), 2);
    EXPECT_EQ(FillTypeOf(b), 2);
    EXPECT_EQ(PatternFileOf(a), "Waves.png");
    EXPECT_EQ(PatternFileOf(b), "Waves.png");
    // Two shapes changed, but the history grew by one, so a single undo takes both back.
    EXPECT_EQ(Steps(), before + 1);
    // The fill list's own open step is the one the chooser finishes.
    EXPECT_EQ(LastTitle(), "Fill");
    EXPECT_EQ(section->GetFillButton().GetKind(), 2);
    EXPECT_EQ(List("mFil")->currentIndex(), 2);
    ASSERT_NE(Mivo_GetCurrentAppearance().m_pPatternFill, nullptr);
    EXPECT_EQ(fs::path(Mivo_GetCurrentAppearance().m_pPatternFill->m_Source.GetPathText()).filename(), "Waves.png");
    // The swatch of a pattern fill opens the chooser with a step of its own.
    PressForModal<CQV_MivoMyPatternsDialog>("bFco", AfterFill([](CQV_MivoMyPatternsDialog& dialog, QWidget* w) {
        ASSERT_NE(Pick(dialog, "Bricks"), nullptr);
        Click(w, "bOk");
    }));
    EXPECT_EQ(PatternFileOf(a), "Bricks.png");
    EXPECT_EQ(PatternFileOf(b), "Bricks.png");
    // The second choice is a separate step. The undos below walk back from Bricks to Waves and
    // then to fill type 1, the state before the first choice.
    EXPECT_EQ(Steps(), before + 2);
    EXPECT_EQ(LastTitle(), "Fill Pattern");
    ASSERT_TRUE(Undo());
    EXPECT_EQ(PatternFileOf(a), "Waves.png");
    ASSERT_TRUE(Undo());
    EXPECT_EQ(FillTypeOf(a), 1);
    EXPECT_EQ(FillTypeOf(b), 1);
}

TEST_F(PatternChooserTest, CancelRestoresTheListAndTheSwatchMixedItemIncluded)
{
    WritePattern("Bricks", 1, 0, 0);
    // Fill type 0 on b against 1 on a makes the selection mixed. The squares are selected again so
    // that the section shows it.
    b->SetFillType(0);
    SelectObjects({a, b});
    const int64_t before = Steps();
    ChoosePattern([](CQV_MivoMyPatternsDialog& dialog, QWidget* w) {
        ASSERT_NE(Pick(dialog, "Bricks"), nullptr);
        Click(w, "bCancel");
    });
    QComboBox* fills = List("mFil");
    // The mixed selection adds a fifth item of dashes at index 4 and makes it current. Cancel must
    // bring back that item and not just one of the four real choices.
    EXPECT_EQ(fills->count(), 5);
    EXPECT_EQ(fills->currentIndex(), 4);
    EXPECT_STREQ(fills->itemText(4).toUtf8().constData(), "---------");
    EXPECT_FALSE(Visible("bFco"));
    EXPECT_EQ(FillTypeOf(a), 1);
    EXPECT_EQ(FillTypeOf(b), 0);
    EXPECT_EQ(Steps(), before);
    // With a alone the selection is no longer mixed: the dashes go, four items remain, and
    // cancelling must return to index 1, a's own fill.
    SelectObjects({a});
    ChoosePattern([](CQV_MivoMyPatternsDialog&, QWidget* w) { Click(w, "bCancel"); });
    EXPECT_EQ(fills->count(), 4);
    EXPECT_EQ(fills->currentIndex(), 1);
    EXPECT_TRUE(Visible("bFco"));
    EXPECT_EQ(section->GetFillButton().GetKind(), 1);
    EXPECT_EQ(FillTypeOf(a), 1);
    EXPECT_EQ(Steps(), before);
}

TEST_F(PatternChooserTest, WithoutPatternsNothingIsChosenAndOkIsDisabled)
{
    ChoosePattern([this](CQV_MivoMyPatternsDialog& dialog, QWidget* w) {
        // Skipping returns from this lambda only. ChoosePattern then still closes the chooser, and
        // the checks after it run as well.
        if (!dialog.GetImageView()->GetImages()->m_Files.empty())
            GTEST_SKIP() << "the installed pattern folder holds pictures";
        EXPECT_EQ(w->findChild<QLabel*>("sNam")->text().toStdString(), "");
        EXPECT_FALSE(w->findChild<QPushButton*>("bOk")->isEnabled());
        w->grab().save(QString::fromStdString(ShotPath("pattern_chooser_empty.png")));
        // Qt ignores click() on a disabled button, so the chooser must still be the active window
        // afterwards. ChoosePattern cancels it later.
        Click(w, "bOk");
        EXPECT_EQ(QApplication::activeModalWidget(), w);
    });
    EXPECT_EQ(FillTypeOf(a), 1);
    EXPECT_EQ(g_PatternChooserNotices, 0);
}

// Closing the window by its frame left the open fill step and the list half changed.
TEST_F(PatternChooserTest, ClosingTheWindowEndsAsCancelDoes)
{
    WritePattern("Bricks", 1, 0, 0);
    const int64_t before = Steps();
    ChoosePattern([](CQV_MivoMyPatternsDialog& dialog, QWidget* w) {
        ASSERT_NE(Pick(dialog, "Bricks"), nullptr);
        // A pattern is picked first, so the test shows that closing by the frame drops a pending
        // choice. ChoosePattern sees that the window is gone and presses nothing.
        w->close();
    });
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(List("mFil")->currentIndex(), 1);
    EXPECT_EQ(section->GetFillButton().GetKind(), 1);
    EXPECT_EQ(FillTypeOf(a), 1);
    EXPECT_EQ(FillTypeOf(b), 1);
    EXPECT_EQ(Steps(), before);
}

} // namespace

namespace {

// The two squares as the mat draws them, into a white 500 x 200 picture.
std::vector<uint32_t> RenderSquares(std::initializer_list<CQV_MivoObject*> objects)
{
    // Each call draws into a context of its own on white. Two results can therefore be compared
    // pixel by pixel to see whether the shapes changed.
    CQV_MivoGfxContext gc;
    EXPECT_TRUE(gc.Create(500, 200, QV_GFX_KIND_VIEW_RGB));
    gc.Clear(0xffffffff);
    for (CQV_MivoObject* o : objects)
        o->Draw(gc, 0x1 | 0x2 | 0x4, nullptr, nullptr);
    cairo_surface_t* s = cairo_get_target(gc.GetCGContext());
    // Cairo may still hold drawing back; the surface must be flushed before its memory is read
    // directly.
    cairo_surface_flush(s);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 200; ++y) {
        // Rows are found through the stride, which may be larger than 500 pixels of four bytes.
        // Copying 500 pixels per row leaves any padding out of the comparison.
        const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                            y * cairo_image_surface_get_stride(s));
        pixels.insert(pixels.end(), row, row + 500);
    }
    return pixels;
}

std::string EditText(QWidget* w, const char* name)
{
    auto* edit = w->findChild<QLineEdit*>(name);
    EXPECT_NE(edit, nullptr) << name;
    // A missing box is reported above and read as empty text, so the caller's comparison can go on
    // without following a null pointer.
    return edit ? edit->text().toStdString() : "";
}

void TypeInto(QWidget* w, const char* name, const char* text)
{
    auto* edit = w->findChild<QLineEdit*>(name);
    ASSERT_NE(edit, nullptr) << name;
    // setText raises textChanged but not textEdited, which Qt keeps for real typing. A box that
    // reacts to textEdited alone would not notice this helper.
    edit->setText(text);
}

} // namespace

TEST_F(PatternChooserTest, WithoutAPatternFillTheSettingsShowTheDefaultsAndNothingIsChosen)
{
    WritePattern("Bricks", 1, 0, 0);
    ChoosePattern([](CQV_MivoMyPatternsDialog& dialog, QWidget* w) {
        // The squares have a fill without a pattern, so there is nothing to preselect and the
        // boxes show their defaults: tile size 1.00, all else 0.00.
        EXPECT_EQ(dialog.GetChosenEntry(), nullptr);
        EXPECT_EQ(EditText(w, "eSzw"), "1.00");
        EXPECT_EQ(EditText(w, "eSzh"), "1.00");
        for (const char* name : {"eOrx", "eOry", "eRot", "eSkw", "eOff"})
            EXPECT_EQ(EditText(w, name), "0.00") << name;
        auto* mode = w->findChild<QComboBox*>("mOff");
        ASSERT_NE(mode, nullptr);
        // Mode 0 is no offset, which is why the offset box next to it is disabled.
        EXPECT_EQ(mode->currentIndex(), 0);
        EXPECT_EQ(mode->itemText(1).toStdString(), "Row Offset");
        EXPECT_FALSE(w->findChild<QLineEdit*>("eOff")->isEnabled());
        // Neither Preview nor OK works while no pattern is chosen.
        EXPECT_FALSE(dialog.SaveData());
        EXPECT_FALSE(w->findChild<QPushButton*>("bPrv")->isEnabled());
    });
}

TEST_F(PatternChooserTest, OffsetModeNoneNeverReadsTheOffsetBoxAndMillimetresStoreAsTyped)
{
    WritePattern("Bricks", 1, 0, 0);
    // Unit 1 makes the chooser's labels read "mm". The size typed below must be stored as that
    // very number, without conversion.
    workspace.GetCurrentData()->SetUnits(1);
    struct Case {
        int mode;
        double offset;
    };
    bool first = true;
    // Both rounds type 7 as the offset. Mode 0 must store 0.0 because the box does not count
    // there; mode 1 stores 7.0.
    for (const Case c : {Case{0, 0.0}, Case{1, 7.0}}) {
        auto run = [c](CQV_MivoMyPatternsDialog& dialog, QWidget* w) {
            EXPECT_EQ(w->findChild<QLabel*>("sSzw")->text().toStdString(), "mm");
            EXPECT_EQ(w->findChild<QLabel*>("sOry")->text().toStdString(), "mm");
            ASSERT_NE(Pick(dialog, "Bricks"), nullptr);
            w->findChild<QComboBox*>("mOff")->setCurrentIndex(c.mode);
            // The handler is called directly, so the test does not depend on which combo box
            // signal the dialog listens to. It comes before the typing, because the mode decides
            // whether the offset box is used.
            dialog.OnOffsetModeChanged();
            TypeInto(w, "eOff", "7");
            TypeInto(w, "eSzw", "2.5");
            TypeInto(w, "eRot", "45");
            // SaveData moves the boxes into the dialog's fill, so the values can be checked before
            // OK hands them to the squares.
            ASSERT_TRUE(dialog.SaveData());
            EXPECT_EQ(dialog.GetFill().m_OffsetType, c.mode);
            EXPECT_EQ(dialog.GetFill().m_Offset, c.offset);
            EXPECT_EQ(dialog.GetFill().m_TileWidth, 2.5);
            EXPECT_EQ(dialog.GetFill().m_Rotation, 45.0);
            Click(w, "bOk");
        };
        OpenChooserAgain(first, run);
        first = false;
        // Read from the square after the window has closed, to show that the fill checked inside
        // the dialog is the one applied.
        const CQV_MivoPatternFill* fill = nullptr;
        a->GetPatternFillState(&fill);
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ(fill->m_TileWidth, 2.5);
        EXPECT_EQ(fill->m_OffsetType, c.mode);
    }
    workspace.GetCurrentData()->SetUnits(0);
}

TEST_F(PatternChooserTest, CancelAfterPreviewRestoresTheMatsPicturePixelForPixel)
{
    WritePattern("Bricks", 1, 0, 0);
    // Taken before the chooser opens, as the reference for both comparisons: Preview has to differ
    // from it and Cancel has to match it exactly.
    const std::vector<uint32_t> before = RenderSquares({a, b});
    const int64_t steps = Steps();
    ChoosePattern([this, &before](CQV_MivoMyPatternsDialog& dialog, QWidget* w) {
        ASSERT_NE(Pick(dialog, "Bricks"), nullptr);
        Click(w, "bPrv");
        // Preview changes the shapes on the mat but leaves the window open, unlike OK.
        EXPECT_EQ(QApplication::activeModalWidget(), w);
        EXPECT_EQ(FillTypeOf(a), 2);
        EXPECT_NE(RenderSquares({a, b}), before);
        Click(w, "bCancel");
    });
    EXPECT_EQ(FillTypeOf(a), 1);
    EXPECT_EQ(RenderSquares({a, b}), before);
    // The preview did change the squares for a while, yet after Cancel the history must hold no
    // trace of it.
    EXPECT_EQ(Steps(), steps);
}

TEST_F(PatternChooserTest, TheBandGrowsWithTheWindowAndNeverShrinksBelow224)
{
    ChoosePattern([](CQV_MivoMyPatternsDialog& dialog, QWidget* w) {
        ASSERT_NE(dialog.GetCurrentView(), nullptr);
        EXPECT_EQ(dialog.GetCurrentView(), dialog.GetLibraryView());
        // The opening size is the base for every resize below; at that size the band is 224 high.
        const int width = w->width(), height = w->height();
        struct Case {
            int grow;
            int64_t bandHeight;
        };
        // 100 more pixels of window give 224 + 100 = 324. 40 fewer leave the band at 224 instead
        // of 184, and going back to the opening height gives 224 again.
        for (const Case c : {Case{100, 324}, Case{-40, 224}, Case{0, 224}}) {
            w->resize(width, height + c.grow);
            // The resize reaches the dialog through events, so they are run before the band is
            // measured.
            QApplication::processEvents();
            QV_RECT band;
            dialog.GetCurrentView()->GetWindowRect(&band);
            EXPECT_EQ(band.top, CQV_MivoMyPatternsDialog::kBandTop) << c.grow;
            EXPECT_EQ(band.Height(), c.bandHeight) << c.grow;
        }
        // The image page takes the band's size when it is shown.
        w->resize(width, height + 100);
        QApplication::processEvents();
        ASSERT_TRUE(dialog.SelectView(1));
        QV_RECT band;
        dialog.GetCurrentView()->GetWindowRect(&band);
        EXPECT_EQ(band.Height(), 324);
        // Pages are numbered 0 and 1. An index outside that answers false and leaves the page
        // shown as it was.
        EXPECT_FALSE(dialog.SelectView(2));
        EXPECT_FALSE(dialog.SelectView(-1));
        EXPECT_EQ(dialog.GetCurrentView(), dialog.GetImageView());
    });
}

TEST_F(PatternChooserTest, AFillsPictureIsChosenAgainOnTheImageTabOrAddedThere)
{
    WritePattern("Bricks", 1, 0, 0);
    WritePattern("Waves", 0, 0, 1);
    ChoosePattern([](CQV_MivoMyPatternsDialog& dialog, QWidget* w) {
        ASSERT_NE(Pick(dialog, "Waves"), nullptr);
        Click(w, "bOk");
    });
    ASSERT_EQ(PatternFileOf(a), "Waves.png");
    PressForModal<CQV_MivoMyPatternsDialog>("bFco", AfterFill([this](CQV_MivoMyPatternsDialog& dialog, QWidget* w) {
        // The chooser opens on the page that holds the fill's picture, with that picture already
        // chosen, although nothing has been pressed yet.
        EXPECT_EQ(dialog.GetCurrentView(), dialog.GetImageView());
        ASSERT_NE(dialog.GetChosenEntry(), nullptr);
        EXPECT_EQ(fs::path(dialog.GetChosenEntry()->m_Path.GetPathText()).filename(), "Waves.png");
        EXPECT_EQ(w->findChild<QLabel*>("sNam")->text().toStdString(),
                  std::string(dialog.GetChosenEntry()->m_Title.GetString()));
        WaitForPictures(dialog);
        w->grab().save(QString::fromStdString(ShotPath("pattern_chooser_images.png")));
        Click(w, "bCancel");
    }));
    // A picture in neither page: the fill's own file, outside both folders.
    const std::string elsewhere = dir.path + "/elsewhere";
    fs::create_directories(elsewhere);
    // The move does two things: it puts the picture outside the folders the chooser reads, and it
    // leaves Waves as the one picture in the user's folder.
    fs::rename(folder + "/Bricks.png", elsewhere + "/Dots.png");
    CQV_MivoPatternFill fill;
    ASSERT_TRUE(fill.SetImageFile(CQV_Path((elsewhere + "/Dots.png").c_str())));
    fill.SetSourceType(1);
    for (CQV_MivoObject* o : {a, b}) {
        o->SetFillType(2);
        o->SetPatternFill(&fill, true);
    }
    // The fills were set straight on the shapes, so the squares are selected again to let the
    // section take up the new state.
    SelectObjects({a, b});
    PressForModal<CQV_MivoMyPatternsDialog>("bFco", AfterFill([&](CQV_MivoMyPatternsDialog& dialog, QWidget* w) {
        EXPECT_EQ(dialog.GetCurrentView(), dialog.GetImageView());
        ASSERT_NE(dialog.GetChosenEntry(), nullptr);
        EXPECT_EQ(dialog.GetChosenEntry()->m_nKind, FILEENTRY_PATTERN);
        EXPECT_EQ(fs::path(dialog.GetChosenEntry()->m_Path.GetPathText()).filename(), "Dots.png");
        // Waves from the folder plus Dots, which the chooser added itself because the fill uses
        // it.
        EXPECT_EQ(dialog.GetImageView()->GetImages()->m_Files.size(), 2u);
        // A picture dropped on the window is no pattern package: nothing happens.
        EXPECT_FALSE(dialog.OnFileDropped((folder + "/Waves.png").c_str()));
        Click(w, "bCancel");
    }));
    EXPECT_EQ(g_PatternChooserNotices, 0);
}

// The workspace's pattern library over folders of the test: the installed patterns
// under "app/Patterns", the user's "My Patterns", downloads and favourites; the
// application's folders come back when it goes.
class PatternLibraryFolders {
public:
    // Redirects the application's shared folder table into the test's directory and loads the
    // pattern library from there. IsLoaded tells whether both the databases and the library came
    // up, since a constructor returns no result.
    PatternLibraryFolders(mivora_test::TempDir& dir, const std::string& mine, CQV_MivoWorkspaceUI& workspace)
        : m_Workspace(workspace)
    {
        CQV_Path* folders = Mivo_GetMainAppContext()->folders;
        // The old paths are stored in the order of kFolders. The destructor pairs them up again by
        // index, so both loops have to use the same array.
        for (int which : kFolders)
            m_Old.push_back(folders[which]);
        // The folders are made before the library is loaded from them. The user's own folder is
        // missing from this list because the fixture has already created it.
        for (const char* name : {"app/Patterns", "Pattern Downloads", "Favorites"})
            fs::create_directories(dir.path + "/" + name);
        folders[kMivo_FolderApplication] = CQV_Path((dir.path + "/app").c_str());
        folders[kMivo_FolderMyPatterns] = CQV_Path(mine.c_str());
        folders[kMivo_FolderPatternDownloads] = CQV_Path((dir.path + "/Pattern Downloads").c_str());
        folders[kMivo_FolderFavorites] = CQV_Path((dir.path + "/Favorites").c_str());
        // The databases of this test's folders, made anew for each test.
        m_bLoaded = Mivo_CreateFileDatabases(&s_Owner) != nullptr;
        workspace.m_PatternManager.m_pDatabasesOwner = &s_Owner;
        // The && keeps Load from running when the databases could not be made.
        m_bLoaded = m_bLoaded && workspace.m_PatternManager.Load();
    }
    ~PatternLibraryFolders()
    {
        // The library is cleared before the databases it was loaded from are deleted. The
        // application's folder table is restored last, once nothing here uses the test's paths any
        // more.
        m_Workspace.m_PatternManager.Clear();
        Mivo_DeleteFileDatabases(&s_Owner);
        CQV_Path* folders = Mivo_GetMainAppContext()->folders;
        for (size_t i = 0; i < std::size(kFolders); ++i)
            folders[kFolders[i]] = m_Old[i];
    }
    bool IsLoaded() const { return m_bLoaded; }

private:
    static constexpr int kFolders[4] = {kMivo_FolderApplication, kMivo_FolderMyPatterns,
                                        kMivo_FolderPatternDownloads, kMivo_FolderFavorites};
    // Only the address matters: it is the key under which this test's databases are created,
    // handed to the manager and deleted.
    static inline char s_Owner = 0;
    CQV_MivoWorkspaceUI& m_Workspace;
    std::vector<CQV_Path> m_Old;
    bool m_bLoaded = false;
};

TEST_F(PatternChooserTest, ADroppedPatternPackageJoinsTheDownloads)
{
    // Lives until the end of the test body, so the folders are put back before TearDown runs.
    PatternLibraryFolders library(dir, folder, workspace);
    ASSERT_TRUE(library.IsLoaded());
    const std::string dropped = dir.path + "/X.MIVOPAT";
    {
        // A package around a picture cairo wrote, kept out of the pattern folders.
        WritePattern("Inner", 0, 1, 0);
        const std::string picture = dir.path + "/Inner.png";
        // WritePattern writes into the user's pattern folder. Moving the picture out keeps it from
        // being listed there as a pattern itself.
        fs::rename(folder + "/Inner.png", picture);
        CQV_MivoDigiPattern package;
        auto* header = new CQV_MivoDigiFile_TagHeader();
        header->SetTitle(CQV_String("Inner"));
        package.SetHeader(header);
        auto* tag = new CQV_MivoDigiFile_TagContentPattern();
        ASSERT_TRUE(tag->SetImageFile(CQV_Path(picture.c_str())));
        package.SetContentPattern(tag);
        ASSERT_TRUE(package.Save(CQV_Path(dropped.c_str()), 0)) << package.GetErrorText();
    }
    ChoosePattern([&](CQV_MivoMyPatternsDialog& dialog, QWidget* w) {
        CQV_MivoFileEntry* downloads = workspace.m_PatternManager.m_pDownloadsFolder;
        ASSERT_NE(downloads, nullptr);
        EXPECT_TRUE(w->acceptDrops());
        dialog.OnDropFile(CQV_Path(dropped.c_str()));
        // The same file shows up in two places: as the sole entry of the downloads and again among
        // the recent downloads. It keeps its name, capital extension included.
        ASSERT_EQ(downloads->m_Files.size(), 1u);
        EXPECT_EQ(fs::path(downloads->m_Files[0]->m_Path.GetPathText()).filename(), "X.MIVOPAT");
        EXPECT_EQ(workspace.m_PatternManager.m_pRecentDownloadsFolder->m_Files.size(), 1u);
        w->grab().save(QString::fromStdString(ShotPath("pattern_chooser_library.png")));
        Click(w, "bCancel");
    });
}


TEST_F(PatternChooserTest, AddingPicturesInTheTreeWritesOnePackageEachAndCopiesThem)
{
    PatternLibraryFolders library(dir, folder, workspace);
    ASSERT_TRUE(library.IsLoaded());
    const std::string pictures = dir.path + "/pictures";
    fs::create_directories(pictures);
    struct Picture {
        const char* file;
        const char* drawing;
    };
    // The three differ in format, size and grey, so a package built from the wrong picture would
    // give another pixel value in the comparison below.
    const Picture made[3] = {{"Stone.png", "-size 40x30 xc:'gray(40)'"},
                             {"Sand.gif", "-size 24x36 xc:'gray(128)'"},
                             {"Snow.bmp", "-size 50x20 xc:'gray(220)'"}};
    std::vector<std::string> chosen;
    for (const Picture& p : made) {
        pattern_packages::DrawWithImageMagick(p.drawing, pictures + "/" + p.file);
        chosen.push_back(pictures + "/" + p.file);
    }
    mivora_test::ScriptedFileDialogs panels;
    // The answer is queued before the chooser opens, because the add command asks for files and
    // would otherwise have no reply waiting. One question yields all three paths.
    panels.QueueSeveral(chosen);
    ChoosePattern([&](CQV_MivoMyPatternsDialog& dialog, QWidget* w) {
        CQV_MivoFileEntry* mine = workspace.m_PatternManager.m_pMyFolder;
        ASSERT_NE(mine, nullptr);
        CQV_MivoMyPatternsTreeView_MyPatterns& tree = dialog.GetLibraryView()->GetPatternTree();
        // Adding works on the folder selected in the tree, so the user's folder is selected before
        // the button is checked and its command is sent.
        dialog.GetLibraryView()->SelectFolder(mine);
        ASSERT_TRUE(tree.IsButtonEnabled(2));
        int64_t result = 0;
        EXPECT_EQ(tree.OnCommand(QV_FourCC("bAdd"), &result), 1);
        // The folder was read again and shows the three packages.
        EXPECT_EQ(tree.GetTreeControl()->GetSelectedFolder(), workspace.m_PatternManager.m_pMyFolder);
        // The folder is fetched from the manager again, not through the pointer taken before the
        // command, since reading the folder anew may have replaced its entry.
        EXPECT_EQ(workspace.m_PatternManager.m_pMyFolder->m_Files.size(), 3u);
        // Its row counts them.
        auto* rows = dialog.GetLibraryView()->GetPatternTree().GetDialogImpl()->GetWidget()->findChild<QTreeView*>();
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(rows->model()->index(2, 0).data().toString().toStdString(),
                  std::string(workspace.m_PatternManager.m_pMyFolder->m_Name.GetString()) + " (3)");
        // The pictures load off the GUI thread; the shot waits for them a little.
        for (int i = 0; i < 20; ++i) {
            QApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        w->grab().save(QString::fromStdString(ShotPath("pattern_chooser_added.png")));
        // The copied pictures are image patterns on the other tab (those the image
        // patterns read: PNG and BMP, not GIF).
        std::vector<std::string> images;
        // Names are collected first and searched afterwards, so pictures from an installed pattern
        // folder do not disturb the check.
        for (CQV_MivoFileEntry* entry : dialog.GetImageView()->GetImages()->m_Files)
            images.push_back(fs::path(entry->m_Path.GetPathText()).filename().string());
        for (const char* shown : {"Stone.png", "Snow.bmp"})
            EXPECT_NE(std::find(images.begin(), images.end(), shown), images.end()) << shown;
        ASSERT_TRUE(dialog.SelectView(1));
        WaitForPictures(dialog);
        w->grab().save(QString::fromStdString(ShotPath("pattern_chooser_added_images.png")));
        Click(w, "bCancel");
    });
    EXPECT_EQ(g_PatternChooserNotices, 0) << (g_PatternChooserTexts.empty() ? "" : g_PatternChooserTexts[0]);
    ASSERT_EQ(panels.GetAsked().size(), 1u);
    for (const Picture& p : made) {
        // The name without its extension serves twice: "Stone.png" must give the file
        // "Stone.mivopat" and the title "Stone".
        const std::string stem = fs::path(p.file).stem().string();
        const std::string package = folder + "/" + stem + ".mivopat";
        ASSERT_TRUE(fs::exists(package)) << package;
        std::string title, category;
        // The pixel at (5, 5) lies inside all three pictures. It is read once from the package and
        // once from the source picture by ImageMagick, so the two answers come from separate
        // readers.
        EXPECT_EQ(pattern_packages::PackageReads(package, 5, 5, &title, &category), pattern_packages::ImageMagickReads(pictures + "/" + p.file, 5, 5))
            << p.file;
        EXPECT_EQ(title, stem);
        EXPECT_EQ(category, "Miscellaneous");
        // The picture itself is copied beside its package, byte for byte.
        EXPECT_EQ(pattern_packages::FileBytes(folder + "/" + p.file), pattern_packages::FileBytes(pictures + "/" + p.file)) << p.file;
    }
}

TEST_F(PatternChooserTest, PicturesThatCannotBecomePatternsAreToldAndLeftOut)
{
    PatternLibraryFolders library(dir, folder, workspace);
    ASSERT_TRUE(library.IsLoaded());
    const std::string pictures = dir.path + "/pictures";
    fs::create_directories(pictures);
    // One byte on each side of the limit on titles. The differing letters keep the two from
    // clashing as duplicates.
    const std::string thirty(30, 'a'), thirtyOne(31, 'b');
    struct Case {
        std::string file;
        bool added;
        unsigned long reason;  // the text told for it
    };
    // The order matters: "Waves.png" comes first and is taken, so that "WAVES.gif" is the one
    // refused as a duplicate. A reason of 0 marks a picture that is added and must not be
    // mentioned.
    const std::vector<Case> cases = {
        {"Broken.png", false, 3973},           // no picture inside
        {"Waves.png", true, 0},                //
        {"WAVES.gif", false, 3976},            // the same title, letter case aside
        {thirty + ".png", true, 0},            // 30 bytes: the longest title taken
        {thirtyOne + ".png", false, 3974},     // 31 bytes
        {"Kept.png", false, 3977},             // "Kept.mivopat" is there already
    };
    std::vector<std::string> chosen;
    for (const Case& c : cases) {
        const std::string path = pictures + "/" + c.file;
        if (c.file == "Broken.png")
            std::ofstream(path) << "no picture here";
        else
            pattern_packages::DrawWithImageMagick("-size 20x20 xc:'gray(90)'", path);
        chosen.push_back(path);
    }
    // Written before the command runs, with text that is no package at all, so any overwriting
    // would show in the last check.
    std::ofstream(folder + "/Kept.mivopat") << "the user's own package";
    mivora_test::ScriptedFileDialogs panels;
    panels.QueueSeveral(chosen);
    ChoosePattern([&](CQV_MivoMyPatternsDialog& dialog, QWidget* w) {
        dialog.GetLibraryView()->SelectFolder(workspace.m_PatternManager.m_pMyFolder);
        int64_t result = 0;
        dialog.GetLibraryView()->GetPatternTree().OnCommand(QV_FourCC("bAdd"), &result);
        Click(w, "bCancel");
    });
    // The four refusals arrive together in one message that names each file, not as four boxes.
    ASSERT_EQ(g_PatternChooserTexts.size(), 1u);
    const std::string& told = g_PatternChooserTexts[0];
    EXPECT_NE(told.find(CQV_String(3972UL).GetString()), std::string::npos) << told;
    for (const Case& c : cases) {
        const std::string stem = fs::path(c.file).stem().string();
        // "Kept.mivopat" exists whatever happens, so its presence must not count as added. The
        // check also relies on file names being case sensitive: "WAVES.mivopat" has to be missing
        // although "Waves.mivopat" is there.
        EXPECT_EQ(fs::exists(folder + "/" + stem + ".mivopat") && c.file != "Kept.png", c.added) << c.file;
        EXPECT_EQ(fs::exists(folder + "/" + c.file), c.added) << c.file;
        // For a refused file the line is its name, a colon and the reason's text. For an added one
        // it ends after the colon, and even that much must not occur in the message.
        const std::string line = c.file + ": " + (c.reason ? CQV_String(c.reason).GetString() : "");
        EXPECT_EQ(told.find(line) != std::string::npos, !c.added) << c.file << "\n" << told;
    }
    // The package that was there is the user's as it was.
    EXPECT_EQ(pattern_packages::FileBytes(folder + "/Kept.mivopat"), "the user's own package");
}

TEST_F(PatternChooserTest, TheBarMenuLogsInOrOutAndRunsTheImportWindow)
{
    PatternLibraryFolders library(dir, folder, workspace);
    ASSERT_TRUE(library.IsLoaded());
    // A package of the installed patterns, chosen before the logout reloads the pages.
    const std::string installed = dir.path + "/app/Patterns/Dots.mivopat";
    {
        pattern_packages::DrawWithImageMagick("-size 16x16 pattern:checkerboard", dir.path + "/dots.png");
        CQV_MivoDigiPattern package;
        auto* header = new CQV_MivoDigiFile_TagHeader();
        header->SetTitle(CQV_String("Dots"));
        package.SetHeader(header);
        auto* tag = new CQV_MivoDigiFile_TagContentPattern();
        ASSERT_TRUE(tag->SetImageFile(CQV_Path((dir.path + "/dots.png").c_str())));
        package.SetContentPattern(tag);
        ASSERT_TRUE(package.Save(CQV_Path(installed.c_str()), 0));
    }
    // The library was loaded before the package was saved, so it is emptied and read again to take
    // in the new file.
    workspace.m_PatternManager.Clear();
    ASSERT_TRUE(workspace.m_PatternManager.Load());
    ChoosePattern([&](CQV_MivoMyPatternsDialog& dialog, QWidget* w) {
        CQV_MivoMyPatternsView_MyLibrary* page = dialog.GetLibraryView();
        CQV_MivoFileEntry* programs = workspace.m_PatternManager.m_pProgramLibraryFolder;
        ASSERT_NE(programs, nullptr);
        ASSERT_EQ(programs->m_Files.size(), 1u);
        // Opening the entry stands for a press on its cell and makes it the dialog's chosen
        // pattern.
        page->GetPatternThumbs().OpenEntry(programs->m_Files[0]);
        ASSERT_EQ(dialog.GetChosenEntry(), programs->m_Files[0]);
        // The info text names the pattern chosen.
        auto* info = qobject_cast<QLabel*>(static_cast<QWidget*>(page->GetPatternThumbs().GetInfo().GetNativeView()));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->text().toStdString(), "Dots");
        // Logged out: "Login", and choosing it with no store address set says in words
        // that signing in cannot be done.
        page->ShowBarMenu(nullptr);
        EXPECT_EQ(page->GetLoginItemText(), "Login");
        QApplication::processEvents();
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction* login = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == "Login")
                login = action;
        ASSERT_NE(login, nullptr);
        // Triggered while the menu still exists. The action belongs to the popup, so closing first
        // could leave the pointer dangling.
        login->trigger();
        menu->close();
        ASSERT_EQ(g_PatternChooserTexts.size(), 1u);
        EXPECT_EQ(g_PatternChooserTexts[0], CQV_String(26705UL).GetString());
        // Logged in: the name, cut to 63 bytes between characters.
        std::string name = "Zoë";
        // "Zoë" takes four bytes and each "é" adds two, so the name ends at exactly 80 bytes, well
        // over the limit.
        while (name.size() < 80)
            name += "é";
        workspace.m_Account.SetLogin(CQV_String(name.c_str()), CQV_String("key"), CQV_String("token"));
        page->ShowBarMenu(nullptr);
        QApplication::processEvents();
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        const std::string item = page->GetLoginItemText();
        // "Logout (" is 8 bytes and "Zoë" 4, which leaves 51 of 63. That holds 25 whole "é", so
        // the longest text that fits is 62 bytes; filling the last byte would split a character.
        EXPECT_LE(item.size(), 63u);
        EXPECT_EQ(item.rfind("Logout (Zo", 0), 0u) << item;
        // Broken UTF-8 turns into replacement characters in a QString, so a text cut inside a
        // character would not come back equal.
        EXPECT_TRUE(QString::fromUtf8(item.c_str()).toUtf8().toStdString() == item) << "cut inside a character";
        EXPECT_EQ(QString::fromUtf8(item.c_str()).back(), QChar(0xe9)) << item;
        // Logging out reloads the pages; the chosen package is found again, not lost.
        EXPECT_EQ(page->OnBarMenuCommand(QV_FourCC("mLgI")), 1);
        EXPECT_FALSE(workspace.m_Account.IsSignedIn());
        ASSERT_NE(dialog.GetChosenEntry(), nullptr);
        EXPECT_EQ(dialog.GetChosenEntry()->m_Path.GetPathString(), installed);
        // The folder entry is taken from the manager again, because the reload may have replaced
        // the one held in programs. The choice must point at the new entry, not the old.
        EXPECT_EQ(dialog.GetChosenEntry(), workspace.m_PatternManager.m_pProgramLibraryFolder->m_Files[0]);
        EXPECT_TRUE(dialog.SaveData());
        // The import item runs the pattern import window over this one.
        bool imported = false;
        // The import command blocks while its window is open, so the timer that recognises and
        // ends that window is queued before it.
        QTimer::singleShot(0, [&] {
            auto* window = dynamic_cast<CQVNS_DialogWindow*>(QApplication::activeModalWidget());
            auto* importer = window && window->m_pController
                                 ? dynamic_cast<CQV_MivoImportPatternsDialog*>(window->m_pController->m_pCPPDlg)
                                 : nullptr;
            imported = importer != nullptr;
            if (importer)
                importer->EndDialog(int64_t(QV_FourCC("not!")));
        });
        EXPECT_EQ(page->OnBarMenuCommand(QV_FourCC("mLIm")), 1);
        EXPECT_TRUE(imported);
        // With the import window gone, the chooser has to be the active window again, still open.
        EXPECT_EQ(QApplication::activeModalWidget(), w);
        Click(w, "bCancel");
    });
    // An assertion that fails inside the action leaves the action early, perhaps while still
    // signed in. This ends the session in that case too.
    workspace.m_Account.Logout();
}

TEST_F(PatternChooserTest, TheViewSwitchShowsTheListOrTheGrid)
{
    WritePattern("Bricks", 1, 0, 0);
    WritePattern("Waves", 0, 0, 1);
    ChoosePattern([this](CQV_MivoMyPatternsDialog& dialog, QWidget* w) {
        ASSERT_TRUE(dialog.SelectView(1));
        CQV_MivoMyPatternsThumbView& pane = dialog.GetImageView()->GetPatternThumbs();
        // The lookups start at the image page's own pane, so a child of the same name on the
        // library page cannot be found by mistake.
        QWidget* widget = pane.GetDialogImpl()->GetWidget();
        auto visible = [widget](const char* name) {
            QWidget* child = widget->findChild<QWidget*>(name);
            return child && child->isVisible();
        };
        // The grid at start, its segment chosen.
        EXPECT_EQ(pane.GetViewMode(), 0);
        // Segments and modes are numbered the opposite way round: segment 1 goes with mode 0, the
        // grid, and segment 0 with mode 1, the list.
        EXPECT_EQ(pane.GetViewSwitch().GetSelectedSegment(), 1);
        EXPECT_TRUE(visible("uThs"));
        EXPECT_FALSE(visible("lvTh"));
        struct Case {
            const char* press;  // a segment's button, or none: the switch with segment
            int64_t segment;
            int mode;
        };
        // The sequence switches to the list and back twice, first by pressing the segment buttons
        // and then by setting the switch and sending its command. Each case thus starts from the
        // other view.
        for (const Case c : {Case{"rVwL", -1, 1}, Case{"rVwI", -1, 0}, Case{nullptr, 0, 1}, Case{nullptr, 1, 0}}) {
            if (c.press) {
                Click(widget, c.press);
            } else {
                // Here the segment is set by code and the command is sent by hand, so the pane's
                // handler is tested apart from the buttons.
                pane.GetViewSwitch().SetSelectedSegment(c.segment);
                int64_t result = 0;
                EXPECT_EQ(pane.OnCommand(QV_FourCC("rViw"), &result), 1);
            }
            QApplication::processEvents();
            EXPECT_EQ(pane.GetViewMode(), c.mode) << (c.press ? c.press : "rViw");
            EXPECT_EQ(pane.GetViewSwitch().GetSelectedSegment(), c.mode == 1 ? 0 : 1);
            EXPECT_EQ(visible("lvTh"), c.mode == 1);
            EXPECT_EQ(visible("uThs"), c.mode == 0);
            if (c.mode == 1) {
                // The list shows the folder's pictures, one row each.
                EXPECT_EQ(pane.GetList().GetRowCount(), int64_t(dialog.GetImageView()->GetImages()->m_Files.size()));
                w->grab().save(QString::fromStdString(ShotPath("pattern_chooser_list.png")));
            }
        }
        Click(w, "bCancel");
    });
}

TEST_F(PatternChooserTest, TileAndTransformFillDecideTheFillGivenToTheSelection)
{
    // Tiles are built at the export resolution, which is the screen's 96 unless a
    // print or export (of an earlier test, too) left another.
    const double savedX = g_MivoExportResolutionX, savedY = g_MivoExportResolutionY;
    Mivo_SetExportResolution(96, 96);
    // Left half dark, right half light: a tile's halves show where the tiles lie.
    pattern_packages::DrawWithImageMagick("-size 20x20 xc:'gray(30)' -size 20x20 xc:'gray(230)' +append", folder + "/Halves.png");
    // Either tiling or transform fill is on, and each case lists what the square should then hold
    // and show.
    struct Case {
        bool tile;
        bool transform;
        double width;      // of the fill each square gets
        bool darkAtThird;  // the mat's pixel a third of the way across the square
    };
    // 0.5-inch tiles: a third of an inch in lies in the first tile's light half; one
    // picture over the whole square: in its dark half.
    const std::vector<Case> cases = {{true, false, 0.5, false}, {false, true, 1.0, true}};
    bool first = true;
    for (const Case& c : cases) {
        auto run = [&](CQV_MivoMyPatternsDialog& dialog, QWidget* w) {
            ASSERT_NE(Pick(dialog, "Halves"), nullptr);
            // Both cases type 0.5. With tiling off, the second must still end with a tile 1.0
            // wide, the side of the square, so the typed size does not count there.
            TypeInto(w, "eSzw", "0.5");
            TypeInto(w, "eSzh", "0.5");
            w->findChild<QCheckBox*>("cTil")->setChecked(c.tile);
            w->findChild<QCheckBox*>("cTrn")->setChecked(c.transform);
            Click(w, "bOk");
        };
        OpenChooserAgain(first, run);
        first = false;
        for (CQV_MivoObject* o : {a, b}) {
            const CQV_MivoPatternFill* fill = nullptr;
            o->GetPatternFillState(&fill);
            ASSERT_NE(fill, nullptr);
            // Checked on both squares, as the fill goes to the whole selection.
            EXPECT_DOUBLE_EQ(fill->m_TileWidth, c.width) << c.tile;
            EXPECT_DOUBLE_EQ(fill->m_TileHeight, c.width) << c.tile;
            EXPECT_EQ(fill->m_TransformSync, c.transform);
        }
        const std::vector<uint32_t> mat = RenderSquares({a, b});
        // Square a spans pixels 96 to 192 of the 500-pixel-wide picture.
        const uint32_t pixel = mat[size_t(96 + 48) * 500 + 96 + 32];
        // The sample is at column 128, row 144. With 0.5-inch tiles of 48 pixels, 32 pixels in is
        // past the middle at 24, so it is light. One picture across 96 pixels has its middle at
        // 48, so 32 is dark. Green sits in bits 8 to 15 and is compared with 128, well between the
        // greys 30 and 230.
        const int green = int((pixel >> 8) & 0xff);
        EXPECT_EQ(green < 128, c.darkAtThird) << "tile " << c.tile << " green " << green;
        // Opened again, transform fill reads back from the fill; tiling starts on, with
        // the tile the fill has (one picture over the square is a square-sized tile).
        PressForModal<CQV_MivoMyPatternsDialog>("bFco", AfterFill([&](CQV_MivoMyPatternsDialog&, QWidget* w) {
            EXPECT_TRUE(w->findChild<QCheckBox*>("cTil")->isChecked());
            EXPECT_EQ(w->findChild<QCheckBox*>("cTrn")->isChecked(), c.transform);
            // The box shows the stored tile, not the text typed last time: "0.50" after tiling,
            // "1.00" after one picture over the square.
            EXPECT_EQ(EditText(w, "eSzw"), c.tile ? "0.50" : "1.00");
            // Unticking tiling leaves origin, size and offset out.
            w->findChild<QCheckBox*>("cTil")->click();
            EXPECT_FALSE(w->findChild<QLineEdit*>("eSzw")->isEnabled());
            EXPECT_FALSE(w->findChild<QComboBox*>("mOff")->isEnabled());
            // Cancel drops the unticking, so the next round starts from the fill that OK applied.
            Click(w, "bCancel");
        }));
    }
    Mivo_SetExportResolution(savedX, savedY);
}
