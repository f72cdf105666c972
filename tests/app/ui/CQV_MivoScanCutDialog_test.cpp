// The scan-and-cut window run modally from its layout under the offscreen platform,
// with a workspace and a project: its controls, a photograph warped by ImageMagick
// straightened through the window onto the page, the page's marks, Cancel, refused
// handles, the worker's Cancel and the private picture file left behind by none.

#include "app/ui/printcut/CQV_MivoScanCutDialog.h"
#include "app/bridges/CQV_MivoWindowOutlets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoActionItem_Mivo.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/files/project/CQV_MivoUndoFormatV5.h"
#include "app/ui/cutter/CQV_MivoProgressDialog.h"
#include "app/ui/printcut/CQV_MivoScanCutWarp.h"
#include "tests/app/ui/ScanCutPhoto_p.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ui/ScriptedFileDialogs.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestTempDir.h"
#include "tests/app/ui/TestWorkspace.h"
#include "toolkit/core/QV_Resources.h"

using mivora_test::RunCommand;

namespace {

// The codes a modal run returns: the first when OK completes the job, the second for Cancel and
// for the close box.
constexpr int64_t kOk = int64_t(QV_FourCC("ok  "));
constexpr int64_t kCancel = int64_t(QV_FourCC("not!"));

// Where the mat's corners land in the photograph (TL, TR, BL, BR).
constexpr double kLand[4][2] = {{210, 140}, {1420, 95}, {160, 1010}, {1490, 1120}};

// Gives each test a workspace with one open document, and scripted answers for file dialogs and
// message boxes. RunDialog drives the window from inside its own modal loop, the small helpers
// press and read controls by object name, and FilesLeft looks for the picture file of the latest
// run.
class ScanCutDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV_TestQtApp();
        QV_LoadDefaultStringBundle();
        // Undo snapshots in the program's own format, without the autosave writer.
        Mivo_RegisterUndoFormat();
        // The autosave hook is a global that outlives the test, so its old value is kept here and
        // put back in TearDown.
        m_AutoSave = g_MivoUndoAutoSave;
        g_MivoUndoAutoSave = nullptr;
        m_pPage = mivora_test::AddCurrentDocument(m_Workspace);
        ASSERT_NE(m_pPage, nullptr);
        m_Workspace.GetCurrentUndoManager()->SetLimit(50);
        m_Workspace.m_bKeepImports = false;
        m_Board = m_Dir.File("board.png");
        m_Photo = m_Dir.File("photo.png");
    }
    void TearDown() override
    {
        g_MivoNewUndoFormat = nullptr;
        g_MivoUndoAutoSave = m_AutoSave;
    }
    // The files the last dialog run kept in the private temporary folder: its
    // straightened picture, whole or partly written. (Other dialogs of parallel test
    // runs share the folder, so only its own are counted.)
    size_t FilesLeft() const
    {
        // No dialog has run yet. An impossible count makes a test that expects 0 fail instead of
        // passing by accident.
        if (m_PicturePath.empty())
            return 99;
        const std::filesystem::path file(m_PicturePath);
        // The partly written file sits beside the finished one under a hidden name: x.jpg has
        // .x-part.jpg as its partner.
        const std::filesystem::path part =
            file.parent_path() / ("." + file.stem().string() + "-part" + file.extension().string());
        return size_t(std::filesystem::exists(file)) + size_t(std::filesystem::exists(part));
    }
    int64_t UndoSteps() { return m_Workspace.GetCurrentUndoManager()->GetActionCount(); }
    size_t Layers() const { return m_pPage->m_pRoot ? m_pPage->m_pRoot->m_Children.size() : 0; }

    // Runs the dialog modally; the action runs once the window is up.
    int64_t RunDialog(CQV_MivoScanCutDialog& dialog, std::function<void(QWidget*)> action)
    {
        // Taken before the run because FilesLeft is also asked after the dialog has been
        // destroyed.
        m_PicturePath = dialog.GetPicturePath().GetPathString();
        // DoModal blocks until the window ends, so the action has to be queued first; the timer
        // then fires inside the modal event loop.
        QTimer::singleShot(0, [&dialog, action] {
            // A few rounds of events let the window show and lay itself out before the action
            // reads or clicks anything.
            for (int i = 0; i < 5; ++i)
                QApplication::processEvents(QEventLoop::AllEvents, 20);
            QWidget* w = QApplication::activeModalWidget();
            // A failed ASSERT inside the action returns from the action only. The check after it
            // then ends the window, as otherwise DoModal would wait forever.
            action(w);
            if (!dialog.IsEnded())
                dialog.EndDialog(kCancel);
        });
        return dialog.DoModal(QV_GetAppInstance(), CQV_MivoScanCutDialog::kControllerClass, nullptr,
                              CQV_MivoScanCutDialog::kDialogId, nullptr);
    }
    // Qt runs the click's handlers before click() returns, so the results can be read on the next
    // line, and a click that opens a modal window returns only when that window is gone. A
    // disabled button ignores the click.
    static void Click(QWidget* w, const char* name)
    {
        auto* button = w->findChild<QAbstractButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
    static void Choose(QWidget* w, const char* name, int index)
    {
        auto* combo = w->findChild<QComboBox*>(name);
        ASSERT_NE(combo, nullptr) << name;
        combo->setCurrentIndex(index);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so it is
        // sent by hand.
        emit combo->activated(index);
    }
    // Tries an edit box, then a button, then a label, as the tags do not tell the kind of control.
    // The question mark for a missing control matches no text the tests expect.
    static std::string Text(QWidget* w, const char* name)
    {
        if (auto* edit = w->findChild<QLineEdit*>(name))
            return edit->text().toStdString();
        if (auto* button = w->findChild<QAbstractButton*>(name))
            return button->text().toStdString();
        if (auto* label = w->findChild<QLabel*>(name))
            return label->text().toStdString();
        return "?";
    }
    static bool Enabled(QWidget* w, const char* name)
    {
        auto* widget = w->findChild<QWidget*>(name);
        // A missing control counts as disabled, so a true result also proves that it exists.
        return widget && widget->isEnabled();
    }
    // Loads the photograph through the load button and puts the handles on the mat's corners.
    void LoadPhotoOnCorners(CQV_MivoScanCutDialog& dialog, QWidget* w)
    {
        // The answer must be queued before the click, because the load button asks for its file
        // during the click.
        m_Files.Queue({m_Photo});
        Click(w, "bLod");
        double handles[4][2];
        mivora_scancut_test::HandlesOnCorners(kLand, handles);
        // Has to follow the load, which puts the handles at their start positions. The eight
        // numbers are the x and y of top-left, top-right, bottom-left and bottom-right, in that
        // order.
        std::copy(&handles[0][0], &handles[0][0] + 8, &dialog.m_Handles.setA[0][0]);
    }
    // Saves a picture of the window into the folder named by the environment variable, or into the
    // test's own temporary folder, which keeps normal runs from leaving pictures behind.
    void Shot(QWidget* w, const char* name)
    {
        const char* folder = std::getenv("MIVORA_TEST_SHOTS");
        const QImage shot = w->grab().toImage();
        shot.save(QString::fromStdString((folder ? std::string(folder) : m_Dir.path) + "/" + name + ".png"));
    }

    mivora_test::TempDir m_Dir;
    mivora_test::TestWorkspace m_Workspace;
    mivora_test::ScriptedFileDialogs m_Files;
    mivora_test::ScriptedMessageBoxes m_Boxes;
    CQV_MivoPage* m_pPage = nullptr;
    std::string m_Board, m_Photo;
    // Empty until the first RunDialog, then the picture path of the latest dialog.
    std::string m_PicturePath;
    Mivo_UndoAutoSaveFn m_AutoSave = nullptr;
};

} // namespace

// The window from its layout: every control is there and answers, the size list and
// the boxes follow the document's unit, the hint page is the intro.
TEST_F(ScanCutDialogTest, OpensFromItsLayoutWithItsControlsWired)
{
    m_Workspace.GetCurrentData()->SetUnits(1); // millimetres
    ASSERT_TRUE(mivora_scancut_test::MakeWarpedBoard(m_Board, m_Photo, kLand));
    CQV_MivoScanCutDialog dialog(&m_Workspace, m_pPage->m_pRoot);
    std::vector<std::string> sizes;
    std::string widthShown, okTitle, okAfterUncheck, a4w, a4h, help, name;
    // Each flag starts at the opposite of what is expected below, so an action that stops early
    // cannot pass. The controls are read while the window is up and compared after it has closed.
    bool okBefore = true, okAfter = false, previous = true, boxesAfterA4 = true, boxesAfterOwn = false;
    double zoomFit = 0, zoomIn = 0, zoomOut = 0;
    int pressed = 0;
    std::string outlets;
    RunDialog(dialog, [&](QWidget* w) {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->objectName().toStdString(), "CQVNS_MivoScanCutWindowController");
        for (const char* tag : {"bLod", "sNam", "uSts", "uStv", "uZom", "uHlp", "mSiz", "xSiz", "eMtw", "eMth",
                                "cMrk", "bMtl", "bMtr", "bMbl", "bMbr", "sShf", "bZmi", "bZmo", "bZmf", "bPrv",
                                "bOk", "bCancel"})
            EXPECT_NE(w->findChild<QWidget*>(tag), nullptr) << tag;
        outlets = QV_BoundWindowOutlets(&dialog);
        auto* combo = w->findChild<QComboBox*>("mSiz");
        for (int i = 0; combo && i < combo->count(); ++i)
            sizes.push_back(combo->itemText(i).toStdString());
        widthShown = Text(w, "eMtw");
        okTitle = Text(w, "bOk");
        okBefore = Enabled(w, "bOk");
        previous = Enabled(w, "bPrv");
        if (auto* browser = w->findChild<QTextBrowser*>("uHlp"))
            help = browser->toPlainText().toStdString();
        // Switching custom marks off removes the second step, so the button's title changes from
        // Next to OK.
        Click(w, "cMrk");
        okAfterUncheck = Text(w, "bOk");
        // Entry 4 is A4, a fixed size that fills both boxes and locks them; entry 5 is Custom,
        // which unlocks them.
        Choose(w, "mSiz", 4);
        a4w = Text(w, "eMtw");
        a4h = Text(w, "eMth");
        boxesAfterA4 = Enabled(w, "eMtw") || Enabled(w, "eMth");
        Choose(w, "mSiz", 5);
        boxesAfterOwn = Enabled(w, "eMtw") && Enabled(w, "eMth");

        LoadPhotoOnCorners(dialog, w);
        okAfter = Enabled(w, "bOk");
        name = Text(w, "sNam");
        Click(w, "bZmf");
        zoomFit = dialog.m_Preview.GetZoom();
        Click(w, "bZmi");
        zoomIn = dialog.m_Preview.GetZoom();
        // One step in and two steps out end one step below the fitted zoom, but not under the
        // floor of 0.1: a fit of 0.15 would go to 0.25, back to 0.15 and then stop at 0.1.
        Click(w, "bZmo");
        Click(w, "bZmo");
        zoomOut = dialog.m_Preview.GetZoom();
        // A press on the top-left handle shows its corner in the magnifier.
        CQV_MivoControlScanCutPreview& preview = dialog.m_Preview;
        // Handles are kept in picture pixels while the mouse uses view coordinates, so the
        // position is the origin plus the pixel times the zoom. With origin 10 and zoom 0.5, a
        // handle at 210 is pressed at 115.
        preview.OnMouseDown(preview.GetOriginX() + dialog.m_Handles.setA[0][0] * preview.GetZoom(),
                            preview.GetOriginY() + dialog.m_Handles.setA[0][1] * preview.GetZoom());
        // Read while the button is still held, before the release ends the drag.
        pressed = preview.GetDraggedHandle();
        preview.OnMouseUp();
        QApplication::processEvents();
        Shot(w, "scancut_window");
        Click(w, "bCancel");
    });
    const std::vector<std::string> want = {"8.5\" x 11\"", "12\" x 12\"", "12\" x 24\"", "A3", "A4", "Custom"};
    EXPECT_EQ(sizes, want);
    // 12 inches times 25.4 is 304.8.
    EXPECT_EQ(widthShown, "304.800 mm") << "the document's 12-inch mat in millimetres";
    EXPECT_EQ(okTitle, "Next") << "custom marks start switched on";
    EXPECT_FALSE(okBefore) << "no photograph yet";
    EXPECT_FALSE(previous);
    EXPECT_NE(help.find("Place the mat"), std::string::npos) << help;
    EXPECT_EQ(okAfterUncheck, "OK");
    EXPECT_EQ(a4w, "210.000 mm");
    EXPECT_EQ(a4h, "297.000 mm");
    EXPECT_FALSE(boxesAfterA4);
    EXPECT_TRUE(boxesAfterOwn);
    EXPECT_TRUE(okAfter);
    EXPECT_EQ(name, "photo.png");
    EXPECT_GT(zoomFit, 0.1);
    EXPECT_NEAR(zoomIn, zoomFit + 0.1, 1e-12);
    EXPECT_NEAR(zoomOut, std::max(0.1, zoomFit - 0.1), 1e-12);
    // Dragged handles are numbered from 1, so the top-left handle, index 0 in setA, reports 1.
    EXPECT_EQ(pressed, 1);
    // Cancel and OK are bound by their command codes, although their widgets are found as bCancel
    // and bOk. The OK code ends in two spaces, which together with the separator give the three
    // spaces after it; trimming them breaks the comparison.
    EXPECT_EQ(outlets, "m_buttonZoomIn=bZmi m_buttonZoomOut=bZmo m_buttonZoomFit=bZmf m_comboActualSize=mSiz "
                       "m_editMatWidth=eMtw m_editMatHeight=eMth m_checkCustomMarks=cMrk m_buttonLoad=bLod "
                       "m_buttonCancel=not! m_buttonPrevious=bPrv m_buttonOk=ok   m_staticShiftKey=sShf "
                       "m_staticName=sNam m_controlHelp=uHlp m_controlTL=bMtl m_controlTR=bMtr m_controlBL=bMbl "
                       "m_controlBR=bMbr m_controlZoomPreview=uZom m_controlPreviewScrollView=uSts "
                       "m_controlPreview=uStv");
    EXPECT_NEAR(dialog.m_PreviewScroll.GetZoom(), dialog.m_Preview.GetZoom(), 1e-12)
        << "the scroll view keeps the zoom the preview handed it";
}

// OK with custom marks: the photograph is straightened, the marks are placed in the
// straightened picture, and the picture lands on the page as one undo step with the
// page's marks at the fixed positions picked.
TEST_F(ScanCutDialogTest, CustomMarksPlaceThePictureAsOneUndoStep)
{
    ASSERT_TRUE(mivora_scancut_test::MakeWarpedBoard(m_Board, m_Photo, kLand));
    const size_t layers = Layers();
    const int64_t undo = UndoSteps();
    CQV_MivoScanCutDialog dialog(&m_Workspace, m_pPage->m_pRoot);
    std::string psnr, size, okTitle;
    int step = -1;
    bool previous = false, boxes = true;
    double startB[4][2] = {};
    // The dialog deletes its picture when it ends, so a copy is taken during the run for
    // ImageMagick to examine afterwards.
    const std::string kept = m_Dir.File("straightened.jpg");
    const int64_t code = RunDialog(dialog, [&](QWidget* w) {
        LoadPhotoOnCorners(dialog, w);
        Choose(w, "mSiz", 1); // 12" x 12"
        // With custom marks on, the first OK straightens the photograph and moves to step 1
        // instead of ending the window.
        Click(w, "bOk");
        step = dialog.GetStep();
        okTitle = Text(w, "bOk");
        previous = Enabled(w, "bPrv");
        boxes = Enabled(w, "eMtw");
        // The start positions are saved before the test writes its own marks over them.
        std::copy(&dialog.m_Handles.setB[0][0], &dialog.m_Handles.setB[0][0] + 8, &startB[0][0]);
        std::filesystem::copy_file(dialog.GetPicturePath().GetPathString(), kept);
        // Marks are in pixels of the straightened picture at 72 to the inch, so 72 and 792 become
        // 1 and 11 inches on the page.
        const double marks[4][2] = {{72, 72}, {792, 72}, {72, 792}, {792, 792}};
        std::copy(&marks[0][0], &marks[0][0] + 8, &dialog.m_Handles.setB[0][0]);
        Click(w, "bOk");
    });
    EXPECT_EQ(code, kOk);
    EXPECT_EQ(step, 1);
    EXPECT_EQ(okTitle, "OK");
    EXPECT_TRUE(previous);
    EXPECT_FALSE(boxes);
    // The marks step starts a quarter of 864 in from each corner.
    EXPECT_EQ(startB[0][0], 216);
    EXPECT_EQ(startB[3][0], 648);
    EXPECT_EQ(startB[3][1], 648);
    // The straightened picture by ImageMagick's reading: the board again.
    EXPECT_EQ(RunCommand("identify -format '%w %h' " + kept), "864 864");
    psnr = RunCommand("compare -metric PSNR " + m_Board + " " + kept + " null:");
    // Resampling and JPEG compression both lose detail, so the picture is held to a similarity
    // limit in decibels, not to equal pixels.
    EXPECT_GT(std::atof(psnr.c_str()), 30.0) << psnr;

    ASSERT_EQ(Layers(), layers + 1);
    EXPECT_EQ(UndoSteps(), undo + 1) << "one undoable insertion";
    // The inserted picture is the last child of the page's root.
    auto* image = dynamic_cast<CQV_MivoObjectImage*>(m_pPage->m_pRoot->m_Children.back());
    ASSERT_NE(image, nullptr);
    double iw = 0, ih = 0;
    image->GetSize(&iw, &ih);
    EXPECT_NEAR(iw, 12.0, 1e-6);
    EXPECT_NEAR(ih, 12.0, 1e-6);
    EXPECT_EQ(m_pPage->m_RegMarkMode, 2);
    // The page stores its corners going round the rectangle, while setB runs top-left, top-right,
    // bottom-left, bottom-right. The last two therefore change places: setB's fourth corner, (792,
    // 792), is the third pair here.
    const double corners[8] = {1, 1, 11, 1, 11, 11, 1, 11}; // TL, TR, BR, BL
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(m_pPage->m_RegMarkCorners[i], corners[i], 1e-12) << i;
    const double rect[4] = {1, 11, 1, 11}; // left, right, top, bottom
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(m_pPage->m_RegMarkRect[i], rect[i], 1e-12) << i;
    EXPECT_EQ(FilesLeft(), 0u) << "the straightened picture's file goes with the dialog";

    m_Workspace.Undo();
    EXPECT_EQ(Layers(), layers) << "undo takes the picture away";
    m_Workspace.Redo();
    EXPECT_EQ(Layers(), layers + 1) << "redo puts it back";
}

// Without custom marks OK finishes in the first step: the picture has the mat's size
// and the marks sit on the mat's corners.
TEST_F(ScanCutDialogTest, MatCornersBecomeTheMarksWithoutCustomMarks)
{
    ASSERT_TRUE(mivora_scancut_test::MakeWarpedBoard(m_Board, m_Photo, kLand));
    CQV_MivoScanCutDialog dialog(&m_Workspace, m_pPage->m_pRoot);
    const int64_t code = RunDialog(dialog, [&](QWidget* w) {
        LoadPhotoOnCorners(dialog, w);
        // Must come before OK: with the box still ticked, OK would only lead to the marks step and
        // the run would end as cancelled.
        Click(w, "cMrk");
        Choose(w, "mSiz", 0); // 8.5" x 11"
        Click(w, "bOk");
    });
    EXPECT_EQ(code, kOk);
    auto* image = dynamic_cast<CQV_MivoObjectImage*>(m_pPage->m_pRoot->m_Children.back());
    ASSERT_NE(image, nullptr);
    double iw = 0, ih = 0;
    image->GetSize(&iw, &ih);
    // The picture is 612 by 792 pixels, which at 72 to the inch gives the mat's 8.5 by 11 inches.
    EXPECT_NEAR(iw, 612 / 72.0, 1e-6);
    EXPECT_NEAR(ih, 792 / 72.0, 1e-6);
    EXPECT_EQ(m_pPage->m_RegMarkMode, 2);
    // No marks were picked, so the corners are the origin and the mat's size, again in the order
    // that goes round.
    const double corners[8] = {0, 0, 8.5, 0, 8.5, 11, 0, 11};
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(m_pPage->m_RegMarkCorners[i], corners[i], 1e-12) << i;
    const double rect[4] = {0, 8.5, 0, 11};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(m_pPage->m_RegMarkRect[i], rect[i], 1e-12) << i;
    EXPECT_EQ(FilesLeft(), 0u);
}

// Cancel, the close box and going back change nothing on the page and leave no file.
TEST_F(ScanCutDialogTest, CancelAndCloseChangeNothingAndLeaveNoFile)
{
    ASSERT_TRUE(mivora_scancut_test::MakeWarpedBoard(m_Board, m_Photo, kLand));
    const size_t layers = Layers();
    const int64_t undo = UndoSteps();
    for (const char* how : {"bCancel", "close", "back"}) {
        SCOPED_TRACE(how);
        // Each way out gets a new dialog. It lives on the heap so that the file count can be taken
        // twice, once after the window has ended and once after the dialog is destroyed.
        auto dialog = std::make_unique<CQV_MivoScanCutDialog>(&m_Workspace, m_pPage->m_pRoot);
        EXPECT_TRUE(dialog->GetPicturePath().FileExists()) << "the dialog's own file, made when it was";
        int stepBack = -1;
        double handle = 0;
        const int64_t code = RunDialog(*dialog, [&](QWidget* w) {
            LoadPhotoOnCorners(*dialog, w);
            // Going to the marks step first means a straightened picture has been written, so the
            // later file count tests a real clean-up.
            Click(w, "bOk"); // to the marks step
            if (std::string(how) == "back") {
                Click(w, "bPrv");
                stepBack = dialog->GetStep();
                handle = dialog->m_Handles.setA[0][0];
                Click(w, "bCancel");
            } else if (std::string(how) == "close") {
                // The close box has to give the same code as the Cancel button.
                w->close();
            } else {
                Click(w, how);
            }
        });
        EXPECT_EQ(code, kCancel);
        // Only the pass that goes back sets stepBack; in the others it is still -1 and these
        // checks are skipped.
        if (stepBack >= 0) {
            EXPECT_EQ(stepBack, 0);
            // By the rule of a quarter of the shorter side, 300 belongs to a side of 1200 pixels.
            EXPECT_EQ(handle, 300) << "going back puts the handles at their start again";
        }
        EXPECT_EQ(FilesLeft(), 0u);
        dialog.reset();
        EXPECT_EQ(FilesLeft(), 0u);
    }
    EXPECT_EQ(Layers(), layers);
    EXPECT_EQ(UndoSteps(), undo);
    // Mode 0 is the page before any marks are set; a completed run leaves mode 2.
    EXPECT_EQ(m_pPage->m_RegMarkMode, 0);
}

// Handles that outline no mat, and a mat size of 0, are refused in words; the window stays.
TEST_F(ScanCutDialogTest, RefusedHandlesAndSizesKeepTheWindow)
{
    ASSERT_TRUE(mivora_scancut_test::MakeWarpedBoard(m_Board, m_Photo, kLand));
    CQV_MivoScanCutDialog dialog(&m_Workspace, m_pPage->m_pRoot);
    mivora_test::ScriptedMessageBoxes& boxes = m_Boxes;
    struct Case {
        const char* what;
        double handles[4][2];
        const char* width;
        const char* says;
    };
    // In the first case top-left, top-right and bottom-right all lie on the diagonal. In the
    // second the two bottom corners are swapped, so the outline crosses. The third has a proper
    // square, which leaves the width as the only reason to refuse.
    const Case cases[] = {
        {"three in line", {{100, 100}, {500, 500}, {100, 900}, {900, 900}}, "12", "three lie in one line"},
        {"crossed", {{100, 100}, {900, 100}, {900, 900}, {100, 900}}, "12", "crosses itself"},
        {"zero width", {{100, 100}, {900, 100}, {100, 900}, {900, 900}}, "0", "more than 0"},
    };
    std::vector<bool> open;
    std::vector<int> steps;
    RunDialog(dialog, [&](QWidget* w) {
        m_Files.Queue({m_Photo});
        Click(w, "bLod");
        // The photograph is loaded once and the same window takes all the cases, which also shows
        // that a refusal leaves it usable for another try.
        for (const Case& c : cases) {
            std::copy(&c.handles[0][0], &c.handles[0][0] + 8, &dialog.m_Handles.setA[0][0]);
            auto* width = w->findChild<QLineEdit*>("eMtw");
            width->setText(c.width);
            // Setting the text in code does not emit this signal, so it is sent by hand as if the
            // user had left the box.
            emit width->editingFinished();
            Click(w, "bOk");
            open.push_back(!dialog.IsEnded());
            steps.push_back(dialog.GetStep());
        }
        Click(w, "bCancel");
    });
    // One message per case, in the order of the cases, so the index below pairs each text with its
    // case. Stopping here on another count keeps that index in range.
    ASSERT_EQ(boxes.GetCount(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(open[i]) << cases[i].what;
        EXPECT_EQ(steps[i], 0) << cases[i].what;
        EXPECT_NE(boxes.GetShown()[i].text.find(cases[i].says), std::string::npos) << boxes.GetShown()[i].text;
    }
    EXPECT_EQ(m_pPage->m_RegMarkMode, 0);
    EXPECT_EQ(FilesLeft(), 0u);
}

// A large photograph: it starts with its handles a quarter of the shorter side in, and
// Cancel in the progress window stops the straightening within a second, leaving the
// window open in its first step and no file.
TEST_F(ScanCutDialogTest, CancelStopsALongStraighteningWithinASecond)
{
    const std::string big = m_Dir.File("big.png");
    int status = -1;
    // Twelve million pixels of plain grey: the content does not matter, only the amount of work.
    RunCommand("convert -size 4000x3000 xc:'#808080' -depth 8 -type TrueColor PNG24:" + big, &status);
    ASSERT_EQ(status, 0);
    CQV_MivoScanCutDialog dialog(&m_Workspace, m_pPage->m_pRoot);
    double start[4][2] = {};
    bool cancelled = false, open = false, shown = false;
    int step = -1;
    std::chrono::steady_clock::duration closedAfter{};
    RunDialog(dialog, [&](QWidget* w) {
        m_Files.Queue({big});
        Click(w, "bLod");
        std::copy(&dialog.m_Handles.setA[0][0], &dialog.m_Handles.setA[0][0] + 8, &start[0][0]);
        auto* width = w->findChild<QLineEdit*>("eMtw");
        auto* height = w->findChild<QLineEdit*>("eMth");
        // At 72 pixels to the inch, 60 inches would be 4320 pixels a side, enough work for the
        // poll to find the job still running.
        width->setText("60");
        height->setText("60");
        auto cancelledAt = std::make_shared<std::chrono::steady_clock::time_point>();
        QTimer poll;
        poll.setInterval(20);
        // The OK click below does not return until the job has ended, so Cancel has to come from a
        // timer that fires while the click is still waiting.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (m_Workspace.m_pWorkerProgress) {
                shown = true;
                *cancelledAt = std::chrono::steady_clock::now();
                // The same command code as a press on Cancel in the progress window.
                m_Workspace.m_pWorkerProgress->OnCommand(QV_FourCC("not!"), nullptr);
                poll.stop();
            }
        });
        poll.start();
        Click(w, "bOk");
        // The click has just returned, so this is the time from the cancel request to the end of
        // the job.
        closedAfter = std::chrono::steady_clock::now() - *cancelledAt;
        cancelled = dialog.WasLastJobCancelled();
        open = !dialog.IsEnded();
        step = dialog.GetStep();
        Click(w, "bCancel");
    });
    // The shorter side is 3000, so the inset is 750 on both axes: the right handles are at 4000 -
    // 750 = 3250 and the lower ones at 3000 - 750 = 2250.
    const double want[4][2] = {{750, 750}, {3250, 750}, {750, 2250}, {3250, 2250}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(start[i][0], want[i][0]) << i;
        EXPECT_EQ(start[i][1], want[i][1]) << i;
    }
    ASSERT_TRUE(shown) << "the straightening ran behind the progress window";
    EXPECT_TRUE(cancelled);
    EXPECT_LT(closedAfter, std::chrono::seconds(1));
    EXPECT_TRUE(open);
    EXPECT_EQ(step, 0);
    EXPECT_EQ(Layers(), 0u);
    EXPECT_EQ(FilesLeft(), 0u);
}

// The workspace's command: nothing without a project; with one it runs the window and
// deletes it afterwards.
TEST_F(ScanCutDialogTest, WorkspaceCommandRunsTheWindow)
{
    std::string shownName;
    QTimer poll;
    poll.setInterval(20);
    // The command creates its dialog itself and blocks, so the test has no pointer to it and finds
    // the window by name among the visible top-level widgets.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->objectName() == "CQVNS_MivoScanCutWindowController") {
                poll.stop();
                shownName = w->objectName().toStdString();
                Click(w, "bCancel");
                // The click may have destroyed widgets that are still in the list being walked, so
                // the walk ends here.
                return;
            }
        }
    });
    poll.start();
    EXPECT_EQ(m_Workspace.ShowScanAndCut(), m_Workspace.GetCurrentData());
    EXPECT_EQ(shownName, "CQVNS_MivoScanCutWindowController");

    CQV_MivoDataList* list = m_Workspace.GetDataList();
    ASSERT_TRUE(list->CloseDocument(m_Workspace.GetCurrentData()->m_SerialNumber));
    // Cleared so that the name found in the first run cannot pass for a second window.
    shownName.clear();
    // The handler stopped the poll after the first run. It is started again so that a window
    // opened by mistake would be closed and reported, not left to block the test.
    poll.start();
    EXPECT_EQ(m_Workspace.ShowScanAndCut(), nullptr);
    EXPECT_EQ(shownName, "") << "no project, no window";
    poll.stop();
}
