// The property side bar in the real main window under the offscreen platform:
// the strip, the parent view and the split bar in place of their placeholders,
// the position-and-size section following the mat's selection tool, a section
// floated into its own window and docked back, and pictures of both.

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QWidget>
#include <QApplication>
#include <QTimer>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectGlyph.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/properties/CQV_MivoPropertiesUI4.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/document/CQV_MivoStroke.h"
#include "app/ui/CQV_MivoAppDelegate.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/effects/CQV_MivoMyPatternsDialog.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "app/ui/CQV_MivoWorkspaceDialog5.h"
#include "app/ui/properties/CQV_MivoPropertiesSectionUI4PosSize.h"
#include "platform/QV_Application.h"
#include "tests/app/ui/AppStartupTest_p.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/ui/WaitForEvents.h"
#include "app/bridges/CQV_MivoWorkspaceViewController.h"

namespace {

// Runs the real application for each test. Start brings up the window with a new document and
// fills the pointers below; the helpers then work in inches on the mat and by tag in whichever
// section root points to.
class SideBarMainWindow : public mivora_test::AppStartupTest {
protected:
    // The order matters: the workspace exists only once the application is running, and the page
    // only after the command for a new document. The window gets its size and is shown before
    // that, so mat positions are worked out for the final geometry.
    void Start()
    {
        app = std::make_unique<QV_Application>(&delegate);
        app->DidFinishLaunching();
        ASSERT_TRUE(WaitUntilRunning(*app));
        workspace = dynamic_cast<CQV_MivoWorkspaceDialog5*>(delegate.GetWorkspace());
        ASSERT_NE(workspace, nullptr);
        window = static_cast<QMainWindow*>(app->GetMainWindow());
        window->resize(1200, 800);
        window->show();
        QV_SendMainMenuCommand(QV_FourCC("new "));
        QCoreApplication::processEvents();
        page = workspace->GetCurrentPage();
        ASSERT_NE(page, nullptr);
        section = workspace->GetPropertiesUI()->GetPosSize();
        // The view that Widget and Shown search. Tests of another section point it at that
        // section's view.
        root = static_cast<QWidget*>(QV_GetDialogView(section));
        ASSERT_NE(root, nullptr);
        mat = static_cast<QWidget*>(workspace->GetMat()->GetViewBridge()->GetNativeView());
        ASSERT_NE(mat, nullptr);
    }
    void TearDown() override
    {
        // The application is destroyed before the base class cleans up, and the workspace pointer
        // is cleared first because it would not outlive it.
        workspace = nullptr;
        app.reset();
        mivora_test::AppStartupTest::TearDown();
    }
    // Takes inches and stores 96 units to the inch, so AddRect(2, 2, 3, 3) makes a square from 192
    // to 288. The mat is redrawn and events are run before returning, so the shape is ready for
    // mouse input.
    CQV_MivoObject* AddRect(double l, double t, double r, double b)
    {
        auto* shape = new CQV_MivoObjectShape();
        shape->m_PathList.AddRect(CQV_Rect<double>(l * 96, t * 96, r * 96, b * 96));
        shape->RecomputeBounds();
        page->AddObject(shape, 0, nullptr);
        workspace->UpdateMatView(0);
        QCoreApplication::processEvents();
        return shape;
    }
    // Turns a document position in inches into a pixel of the mat widget. Fractions are cut off,
    // so the result can be almost a pixel out; tests aim at the middle of shapes.
    QPoint OnMat(double x, double y)
    {
        double vx = 0, vy = 0;
        workspace->GetMat()->DocumentToView(&vx, &vy, x, y);
        return QPoint(int(vx), int(vy));
    }
    // Sends the event straight to the given widget, whatever lies above it on screen, and then
    // runs pending events so that the effects are there on return. With clicks at 2 the given type
    // is replaced by a double click.
    void Mouse(QWidget* view, QEvent::Type type, QPoint at, int clicks = 1)
    {
        const QPointF local(at);
        QMouseEvent event(clicks == 2 ? QEvent::MouseButtonDblClick : type, local, view->mapToGlobal(local),
                          Qt::LeftButton, type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(view, &event);
        QCoreApplication::processEvents();
    }
    QWidget* Widget(const char* tag) { return QV_FindTaggedWidget(root, QV_NameToTag(QString::fromLatin1(tag))); }
    // A missing box gives a text of its own, so a failure is not mistaken for an empty box.
    std::string Shown(const char* tag)
    {
        auto* box = qobject_cast<QLineEdit*>(Widget(tag));
        return box ? box->text().toStdString() : "<no box>";
    }
    // Runs pending events first so the picture shows the latest state, and returns the path for
    // the test to print.
    std::string Shot(QWidget* w, const char* name)
    {
        QCoreApplication::processEvents();
        // Left for people to look at: MIVORA_TEST_SHOTS, else the temporary folder.
        const char* folder = std::getenv("MIVORA_TEST_SHOTS");
        const std::filesystem::path dir =
            folder ? std::filesystem::path(folder) : std::filesystem::temp_directory_path() / "mivora_sidebar_shots";
        std::filesystem::create_directories(dir);
        const std::string path = (dir / name).string();
        w->grab().save(QString::fromStdString(path));
        return path;
    }
    QWidget* Strip() { return static_cast<QWidget*>(workspace->m_SideBar.GetNativeHandle()); }

    // Declared before the application, which holds a pointer to it: members are destroyed in
    // reverse order, so the delegate lives longer.
    CQV_MivoAppDelegate delegate;
    std::unique_ptr<QV_Application> app;
    CQV_MivoWorkspaceDialog5* workspace = nullptr;
    QMainWindow* window = nullptr;
    CQV_MivoPage* page = nullptr;
    CQV_MivoPropertiesSectionUI4PosSize* section = nullptr;
    QWidget* root = nullptr;
    QWidget* mat = nullptr;
};

TEST_F(SideBarMainWindow, SelectionToolDragAndTypedWidthMeetInTheDockedSection)
{
    Start();
    ASSERT_NE(Strip(), nullptr);
    EXPECT_EQ(Strip()->objectName(), QStringLiteral("uPrb"));
    CQV_MivoObject* shape = AddRect(2, 2, 3, 3);

    // A click with the selection tool selects it; the bar turns to position and size.
    const QPoint centre = OnMat(2.5, 2.5);
    Mouse(mat, QEvent::MouseButtonPress, centre);
    Mouse(mat, QEvent::MouseButtonRelease, centre);
    ASSERT_TRUE(page->m_Selection.Contains(shape));
    CQV_MivoPropSideBarUI_EntryGroup* group = workspace->m_SideBar.GetEntry(kMivoPropEntryPosSize)->m_pGroup;
    EXPECT_EQ(group->m_pCurrent, workspace->m_SideBar.GetEntry(kMivoPropEntryPosSize));
    EXPECT_TRUE(root->isVisible());
    EXPECT_EQ(Shown("ePsx"), "2.000 in");
    EXPECT_EQ(Shown("ePsw"), "1.000 in");

    // Dragging it: X and Y follow while it moves.
    const QPoint to = OnMat(3.5, 3.0);
    Mouse(mat, QEvent::MouseButtonPress, centre);
    // Two moves, to the halfway point and then to the end, so the shape is dragged in steps as
    // with a real mouse.
    Mouse(mat, QEvent::MouseMove, (centre + to) / 2);
    Mouse(mat, QEvent::MouseMove, to);
    // Mid-drag, before the release, the boxes show where the object is now.
    CQV_Rect<double> b;
    // The expected text comes from the selection's real bounds in inches. The drag is 1 inch right
    // and half an inch down, which would take the left edge from 2 to about 3, but only a value
    // above 2.5 is demanded.
    page->m_Selection.GetBounds(b, 0);
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.3f in", b.left);
    EXPECT_GT(b.left, 2.5);
    EXPECT_EQ(Shown("ePsx"), expected);
    std::snprintf(expected, sizeof expected, "%.3f in", b.top);
    EXPECT_EQ(Shown("ePsy"), expected);
    Mouse(mat, QEvent::MouseButtonRelease, to);
    page->m_Selection.GetBounds(b, 0);
    std::snprintf(expected, sizeof expected, "%.3f in", b.left);
    EXPECT_EQ(Shown("ePsx"), expected);

    // A typed width resizes it on the mat.
    auto* width = qobject_cast<QLineEdit*>(Widget("ePsw"));
    ASSERT_NE(width, nullptr);
    // setText does not send editingFinished, so the signal is sent by hand, as leaving the box
    // would.
    width->setText("2");
    emit width->editingFinished();
    page->m_Selection.GetBounds(b, 0);
    EXPECT_NEAR(b.right - b.left, 2.0, 1e-6);
    const std::string shot = Shot(window, "sidebar_main_window.png");
    std::printf("main window picture: %s\n", shot.c_str());

    // Nothing selected: boxes and buttons disabled with their text, the point control active.
    const std::string kept = Shown("ePsw");
    // Well clear of the shape, which now lies around 3 to 5 inches across, so the click lands on
    // the empty mat and clears the selection.
    const QPoint empty = OnMat(8, 8);
    Mouse(mat, QEvent::MouseButtonPress, empty);
    Mouse(mat, QEvent::MouseButtonRelease, empty);
    ASSERT_EQ(page->m_Selection.GetCount(), 0);
    EXPECT_FALSE(Widget("ePsw")->isEnabled());
    EXPECT_FALSE(Widget("bNdl")->isEnabled());
    EXPECT_EQ(Shown("ePsw"), kept);
    EXPECT_TRUE(Widget("uPsa")->isEnabled());
}

TEST_F(SideBarMainWindow, AFloatedSectionHidesOnCloseAndComesBackFromItsIcon)
{
    Start();
    CQV_MivoPropSideBarUI& bar = workspace->m_SideBar;
    CQV_MivoPropSideBarUI_Entry* posSize = bar.GetEntry(kMivoPropEntryPosSize);
    // The section has to be the current one of its group, since the header icon pressed next
    // undocks the current section.
    posSize->m_pGroup->Select(posSize, kMivoPropSelectClick);
    // The undock icon at the right of the group's header.
    auto* parent = static_cast<QWidget*>(workspace->m_PropertiesParent.GetNativeHandle());
    ASSERT_NE(parent, nullptr);
    Mouse(parent, QEvent::MouseButtonPress, QPoint(parent->width() - 16, posSize->m_pGroup->m_Top + 11));
    ASSERT_TRUE(posSize->IsFloating());
    CQV_MivoPropertiesSectionWindow4* window4 = section->GetWindow();
    ASSERT_TRUE(window4->IsWindowVisible());
    EXPECT_TRUE(root->isVisible());
    // With its current section gone to a window, the group falls back to Document.
    EXPECT_EQ(posSize->m_pGroup->m_pCurrent, bar.GetEntry(kMivoPropEntryDocument));
    auto* floating = static_cast<QWidget*>(QV_GetDialogView(window4))->window();
    floating->resize(260, 340);
    const std::string shot = Shot(floating, "sidebar_floating_window.png");
    std::printf("floating window picture: %s\n", shot.c_str());
    Shot(window, "sidebar_main_window_floating.png");

    // Closing only hides it; the icon shows unselected.
    floating->close();
    QCoreApplication::processEvents();
    // Closed and docked are different states: the window is hidden and the icon unselected, but
    // the section still counts as floating, so its icon can bring the window back.
    EXPECT_FALSE(window4->IsWindowVisible());
    EXPECT_FALSE(posSize->IsSelected());
    EXPECT_TRUE(posSize->IsFloating());
    // Its icon shows the same window again, its layout read once.
    bar.OnMouseDown(4, posSize->m_pGroup->m_Top + 22 + 42 + 10, 0);
    EXPECT_TRUE(window4->IsWindowVisible());
    EXPECT_EQ(window4->GetLoadCount(), 1);
    // The same widget as before the close, so the window was hidden and shown again, not rebuilt.
    EXPECT_EQ(static_cast<QWidget*>(QV_GetDialogView(window4))->window(), floating);

    // Docked back from the window's header.
    auto* windowParent = static_cast<QWidget*>(window4->GetParentView()->GetNativeHandle());
    ASSERT_NE(windowParent, nullptr);
    // The same spot as in the docked header, 16 in from the right and 11 down, but with no group
    // top to add because the window's header starts at 0.
    Mouse(windowParent, QEvent::MouseButtonPress, QPoint(windowParent->width() - 16, 11));
    EXPECT_FALSE(posSize->IsFloating());
    EXPECT_FALSE(window4->IsWindowVisible());
    EXPECT_EQ(posSize->m_pGroup->m_pCurrent, posSize);
}

TEST_F(SideBarMainWindow, PreviewDisablesTheSectionsButHintsAndTheStrip)
{
    Start();
    CQV_MivoPropertiesUI4* properties = workspace->GetPropertiesUI();
    workspace->SetPropertiesPreview(true);
    for (int64_t s = 0; s < QV_PROPERTIES_SECTION_COUNT; ++s) {
        auto* view = static_cast<QWidget*>(QV_GetDialogView(properties->GetSection(s)));
        ASSERT_NE(view, nullptr) << s;
        // Exactly one section, the hints, may stay enabled; the loop checks both directions at
        // once.
        EXPECT_EQ(view->isEnabled(), s == QV_PROPERTIES_HINTS) << s;
    }
    EXPECT_FALSE(Strip()->isEnabled());
    CQV_MivoPropSideBarUI& bar = workspace->m_SideBar;
    CQV_MivoPropSideBarUI_EntryGroup* group = bar.GetEntry(kMivoPropEntryStyle)->m_pGroup;
    // Kept so the press on the Style icon during preview can be shown to change nothing.
    CQV_MivoPropSideBarUI_Entry* before = group->m_pCurrent;
    Mouse(Strip(), QEvent::MouseButtonPress, QPoint(10, group->m_Top + 22 + 3 * 42 + 10));
    EXPECT_EQ(group->m_pCurrent, before);
    workspace->SetPropertiesPreview(false);
    for (int64_t s = 0; s < QV_PROPERTIES_SECTION_COUNT; ++s)
        EXPECT_TRUE(static_cast<QWidget*>(QV_GetDialogView(properties->GetSection(s)))->isEnabled()) << s;
    // The same press at the same point now works, which proves that the earlier one did hit the
    // icon and was ignored because of the preview.
    Mouse(Strip(), QEvent::MouseButtonPress, QPoint(10, group->m_Top + 22 + 3 * 42 + 10));
    EXPECT_EQ(group->m_pCurrent, bar.GetEntry(kMivoPropEntryStyle));
}

TEST_F(SideBarMainWindow, SplitBarDragMovesTheBoundaryAndADoubleClickDoesNot)
{
    Start();
    auto* split = static_cast<QWidget*>(workspace->m_SplitBar.GetNativeHandle());
    auto* parent = static_cast<QWidget*>(workspace->m_PropertiesParent.GetNativeHandle());
    ASSERT_NE(split, nullptr);
    ASSERT_NE(parent, nullptr);
    const int width0 = parent->width();
    // The 2 turns this press into a double click. The move after it would widen the view if a drag
    // had begun.
    Mouse(split, QEvent::MouseButtonPress, QPoint(2, 100), 2);
    Mouse(split, QEvent::MouseMove, QPoint(-60, 100));
    // A new width takes effect only when the layout runs, so events are processed before it is
    // read.
    QCoreApplication::processEvents();
    EXPECT_EQ(parent->width(), width0);
    // Ends the first gesture, so the real drag below starts from a released button.
    Mouse(split, QEvent::MouseButtonRelease, QPoint(-60, 100));
    Mouse(split, QEvent::MouseButtonPress, QPoint(2, 100));
    Mouse(split, QEvent::MouseMove, QPoint(-58, 100));
    Mouse(split, QEvent::MouseButtonRelease, QPoint(-58, 100));
    QCoreApplication::processEvents();
    // The bar was pulled from 2 to -58, that is 60 pixels to the left, and the view on its right
    // gains exactly those.
    EXPECT_EQ(parent->width(), width0 + 60);
}

} // namespace

namespace {

// A text typed on the mat and then clicked with the selection tool reaches the text
// section and the layers list; a size typed in the section changes it on the mat.
TEST_F(SideBarMainWindow, ASelectedTextShowsInTheTextSectionAndATypedSizeIsUndone)
{
    Start();
    // With the text tool the click sets the place for typing, and the keys are then given to the
    // mat directly, without depending on keyboard focus.
    workspace->SetTool(CQV_MivoToolData::Text);
    const QPoint at = OnMat(3, 3);
    Mouse(mat, QEvent::MouseButtonPress, at);
    Mouse(mat, QEvent::MouseButtonRelease, at);
    for (char c : std::string("Hi"))
        workspace->GetMat()->DispatchKeyDown(static_cast<unsigned char>(c), 0);
    workspace->SetTool(CQV_MivoToolData::Arrow);
    CQV_MivoObjectGroupText* text = nullptr;
    // The text made by typing is not returned anywhere, so it is looked up by type among the
    // page's top objects.
    for (CQV_MivoObject* o : page->m_pRoot->m_Children)
        if (o->m_Type == kMivoTypeText)
            text = static_cast<CQV_MivoObjectGroupText*>(o);
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->GetGlyphCount(), 2);
    // Typing may leave the text selected. Clearing the selection and telling the workspace makes
    // sure that the click below is what selects it.
    page->m_Selection.Clear();
    workspace->OnSelectionChanged(&page->m_Selection, false);
    CQV_Rect<double> b;
    // Object bounds are in 96 units to the inch, while OnMat expects inches, hence the division.
    b = CQV_Rect<double>(text->m_Bounds.left / 96, text->m_Bounds.top / 96, text->m_Bounds.right / 96,
                         text->m_Bounds.bottom / 96);
    const QPoint on = OnMat((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    Mouse(mat, QEvent::MouseButtonPress, on);
    Mouse(mat, QEvent::MouseButtonRelease, on);
    ASSERT_TRUE(page->m_Selection.Contains(text));

    auto* textSection = workspace->GetPropertiesUI()->GetSection(QV_PROPERTIES_TEXT);
    auto* textRoot = static_cast<QWidget*>(QV_GetDialogView(textSection));
    ASSERT_NE(textRoot, nullptr);
    auto* fonts = qobject_cast<QComboBox*>(QV_FindTaggedWidget(textRoot, QV_NameToTag(QStringLiteral("mTfn"))));
    auto* size = qobject_cast<QLineEdit*>(QV_FindTaggedWidget(textRoot, QV_NameToTag(QStringLiteral("eTsz"))));
    ASSERT_NE(fonts, nullptr);
    ASSERT_NE(size, nullptr);
    // Both letters were typed with the same settings, so the first glyph can stand for the whole
    // text.
    const CQV_MivoObjectGlyph* glyph = text->GetGlyph(0);
    EXPECT_EQ(fonts->currentText().toStdString(), std::string(glyph->Font().m_Name.GetString()));
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.2f in", glyph->m_FontSize);
    EXPECT_EQ(size->text().toStdString(), expected);

    // The layers list draws the text's row in the selection colour.
    auto* layersRoot = static_cast<QWidget*>(QV_GetDialogView(workspace->GetPropertiesUI()->GetLayers()));
    QWidget* list = layersRoot ? QV_FindTaggedWidget(layersRoot, QV_NameToTag(QStringLiteral("uLyv"))) : nullptr;
    ASSERT_NE(list, nullptr);
    // A very narrow list would put the sampled pixel outside the row's plain background, so it is
    // widened first.
    if (list->width() < 100)
        list->resize(200, 200);
    const QImage rows = list->grab().toImage();
    // Sampled near the right edge of the first row, away from its text. The mask drops the alpha
    // byte, leaving only red, green and blue.
    EXPECT_EQ(rows.pixelColor(rows.width() - 4, 16).rgb() & 0xffffff, 0xb5d5ffu);

    // A new size changes the text on the mat; Undo gives the old one back.
    const double old = glyph->m_FontSize;
    const double oldHeight = b.bottom - b.top;
    std::snprintf(expected, sizeof expected, "%.2f", old * 2);
    size->setText(QString::fromLatin1(expected));
    emit size->editingFinished();
    const CQV_Rect<double> after(text->m_Bounds.left / 96, text->m_Bounds.top / 96, text->m_Bounds.right / 96,
                                 text->m_Bounds.bottom / 96);
    // The size was typed with two decimals, so it can be off by up to 0.005: twice 0.333 is
    // entered as 0.67 instead of 0.666.
    EXPECT_NEAR(text->GetGlyph(0)->m_FontSize, old * 2, 0.01);
    // Only one and a half times is demanded, as the height of the bounds need not grow in exact
    // step with the font size.
    EXPECT_GT(after.bottom - after.top, oldHeight * 1.5);
    workspace->Undo();
    EXPECT_DOUBLE_EQ(text->GetGlyph(0)->m_FontSize, old);
    Shot(window, "sidebar_text_section_main_window.png");
}

// A shape selected on the mat changes its fill colour, outline width and line style
// in the docked appearance section: the mat changes each time, each is one step,
// and undoing all three gives the first picture back.
TEST_F(SideBarMainWindow, FillColourWidthAndLineStyleFromTheDockedAppearanceSectionRedrawTheMat)
{
    Start();
    CQV_MivoObject* shape = AddRect(2, 2, 4, 3);
    const QPoint centre = OnMat(3, 2.5);
    Mouse(mat, QEvent::MouseButtonPress, centre);
    Mouse(mat, QEvent::MouseButtonRelease, centre);
    ASSERT_TRUE(page->m_Selection.Contains(shape));
    workspace->m_SideBar.SelectSectionByCode(kMivoPropEntryAppearance);
    QCoreApplication::processEvents();
    // From here on Widget searches the appearance section instead of position and size.
    root = static_cast<QWidget*>(QV_GetDialogView(workspace->GetPropertiesUI()->GetSection(QV_PROPERTIES_APPEARANCE)));
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(root->isVisible());
    // The mat without the selection frame, as it shows the shape itself.
    auto picture = [&] {
        // Takes the selection off for the grab and puts it back afterwards, because the section's
        // next change needs a selected shape. The selection is altered directly, without telling
        // the workspace.
        page->m_Selection.Clear();
        workspace->UpdateMatView(0);
        QCoreApplication::processEvents();
        const QImage shown = mat->grab().toImage();
        page->m_Selection.Add(shape, false, false);
        return shown;
    };
    CQV_UndoManager_Mivo* undo = workspace->GetCurrentUndoManager();
    const int64_t steps = undo->GetActionCount();
    // The reference for the first colour change and, at the end, for the picture after all undo
    // steps.
    const QImage first = picture();

    // The fill swatch opens the colour picker; red typed as hex and confirmed.
    QWidget* swatch = Widget("bFco");
    ASSERT_NE(swatch, nullptr);
    // Set before the press, because the picker is modal: the press returns only after this has run
    // inside the picker's event loop and confirmed it.
    QTimer::singleShot(0, [] {
        QWidget* picker = QApplication::activeModalWidget();
        ASSERT_NE(picker, nullptr);
        auto* hex = picker->findChild<QLineEdit*>("eHex");
        ASSERT_NE(hex, nullptr);
        hex->setText("FF0000");
        emit hex->editingFinished();
        picker->findChild<QAbstractButton*>("bOk")->click();
    });
    Mouse(swatch, QEvent::MouseButtonPress, QPoint(10, 10));
    Mouse(swatch, QEvent::MouseButtonRelease, QPoint(10, 10));
    CQV_Color fill;
    shape->GetFillColor(fill);
    // The packed value keeps red in its lowest byte, so FF0000 typed as hex reads back as
    // 0x0000FF.
    EXPECT_EQ(fill.GetPackedRgb() & 0xFFFFFFu, 0x0000FFu);
    EXPECT_EQ(undo->GetActionCount(), steps + 1);
    const QImage red = picture();
    EXPECT_NE(red, first);
    // Inside the shape the mat now shows red.
    const QColor inside = red.pixelColor(centre);
    // Limits instead of an exact red leave room for how the mat draws the fill.
    EXPECT_GT(inside.red(), 200);
    EXPECT_LT(inside.green(), 90);
    EXPECT_NE(first.pixelColor(centre), inside);

    auto* width = qobject_cast<QLineEdit*>(Widget("eStw"));
    ASSERT_NE(width, nullptr);
    width->setText("8");
    emit width->editingFinished();
    double w = 0;
    shape->GetStrokeWidth(w);
    EXPECT_DOUBLE_EQ(w, 8);
    EXPECT_EQ(undo->GetActionCount(), steps + 2);
    const QImage wide = picture();
    EXPECT_NE(wide, red);

    auto* styles = qobject_cast<QComboBox*>(Widget("mLns"));
    ASSERT_NE(styles, nullptr);
    ASSERT_GE(styles->count(), 6);
    styles->setCurrentIndex(1);
    // Setting the index in code does not send activated, which Qt keeps for a user's choice, so it
    // is sent by hand.
    emit styles->activated(1);
    ASSERT_NE(shape->GetLineStyle(), nullptr);
    EXPECT_EQ(shape->GetLineStyle()->m_Count, 2);
    EXPECT_EQ(undo->GetActionCount(), steps + 3);
    const QImage dashed = picture();
    EXPECT_NE(dashed, wide);
    // The last picture was grabbed without the selection frame; redrawing now brings the frame
    // back for the saved shot.
    workspace->UpdateMatView(0);
    Shot(window, "appearance_main_window.png");

    // One undo for each of the three steps counted above. The result must match the first picture
    // pixel for pixel.
    for (int i = 0; i < 3; ++i)
        workspace->Undo();
    EXPECT_EQ(picture(), first);
}

// A pattern chosen in the docked section for two shapes shows on the mat.
TEST_F(SideBarMainWindow, APatternChosenForTwoShapesShowsOnTheMat)
{
    Start();
    // The process id in the name keeps test runs at the same time out of each other's folder.
    const std::filesystem::path patterns =
        std::filesystem::temp_directory_path() / ("mivora_mat_patterns_" + std::to_string(::getpid()));
    std::filesystem::create_directories(patterns);
    // A plain blue tile: wherever the pattern repeats, every pixel is the same, so the samples
    // below do not depend on its alignment.
    cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 16, 16);
    cairo_t* cr = cairo_create(tile);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    ASSERT_EQ(cairo_surface_write_to_png(tile, (patterns / "Blue.png").c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(tile);
    CQV_Path saved;
    saved.SetPath(Mivo_GetAppSettings().m_MyPatternsPath.GetPathText());
    // Set before the chooser opens, so that it lists this folder with its single picture. The old
    // path is put back at the end.
    Mivo_GetAppSettings().m_MyPatternsPath.SetPath(patterns.string());

    CQV_MivoObject* left = AddRect(2, 2, 4, 3);
    CQV_MivoObject* right = AddRect(5, 2, 7, 3);
    const QPoint inLeft = OnMat(3, 2.5), inRight = OnMat(6, 2.5);
    Mouse(mat, QEvent::MouseButtonPress, inLeft);
    Mouse(mat, QEvent::MouseButtonRelease, inLeft);
    // The second shape is added without a click and without notice to the workspace, so the
    // section is refreshed by hand below before it is used.
    page->m_Selection.Add(right, false, false);
    workspace->m_SideBar.SelectSectionByCode(kMivoPropEntryAppearance);
    QCoreApplication::processEvents();
    auto* section = workspace->GetPropertiesUI()->GetSection(QV_PROPERTIES_APPEARANCE);
    section->UpdateControls();
    root = static_cast<QWidget*>(QV_GetDialogView(section));
    ASSERT_NE(root, nullptr);
    auto* fills = qobject_cast<QComboBox*>(Widget("mFil"));
    ASSERT_NE(fills, nullptr);
    CQV_UndoManager_Mivo* undo = workspace->GetCurrentUndoManager();
    const int64_t steps = undo->GetActionCount();
    bool chose = false;
    // The chooser is modal too, so everything done in it is queued before the list item is
    // activated.
    QTimer::singleShot(0, [&] {
        QWidget* chooser = QApplication::activeModalWidget();
        ASSERT_NE(chooser, nullptr);
        // The picture is among the image patterns: a press on its cell chooses it.
        auto* window = dynamic_cast<CQVNS_DialogWindow*>(chooser);
        // Goes from the Qt window through its controller to the dialog object. Each step is
        // checked, so an unexpected window fails the test instead of being misread.
        auto* dialog = window && window->m_pController
                           ? dynamic_cast<CQV_MivoMyPatternsDialog*>(window->m_pController->m_pCPPDlg)
                           : nullptr;
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->SelectView(1));
        // The image patterns are filed from a worker.
        mivora_test::WaitForEventsUntil([&] { return !dialog->GetImageView()->IsLoading(); }, 10000);
        // The wait also ends when its time is up, so the finished loading is checked on its own.
        ASSERT_FALSE(dialog->GetImageView()->IsLoading());
        QCoreApplication::processEvents();
        auto* grid = static_cast<QWidget*>(
            dialog->GetImageView()->GetPatternThumbs().GetThumbnails()->GetNativeView());
        ASSERT_NE(grid, nullptr);
        Mouse(grid, QEvent::MouseButtonPress, QPoint(20, 20));
        Mouse(grid, QEvent::MouseButtonRelease, QPoint(20, 20));
        chooser->findChild<QAbstractButton*>("bOk")->click();
        // Set last, so it stays false if one of the checks above leaves the function early.
        chose = true;
    });
    fills->setCurrentIndex(2);
    emit fills->activated(2);
    EXPECT_TRUE(chose);
    // Both shapes changed, yet only one undo step was added.
    EXPECT_EQ(undo->GetActionCount(), steps + 1);
    for (CQV_MivoObject* o : {left, right}) {
        int32_t type = -1;
        o->GetFillType(type);
        EXPECT_EQ(type, 2);
    }
    page->m_Selection.Clear();
    workspace->UpdateMatView(0);
    QCoreApplication::processEvents();
    const QImage shown = mat->grab().toImage();
    for (const QPoint& at : {inLeft, inRight}) {
        const QColor c = shown.pixelColor(at);
        // The samples are the same two centres as before, one in each shape; a pattern applied to
        // the clicked shape alone would fail at the second.
        EXPECT_GT(c.blue(), 200) << at.x();
        EXPECT_LT(c.red(), 90) << at.x();
    }
    Shot(window, "pattern_main_window.png");
    Mivo_GetAppSettings().m_MyPatternsPath.SetPath(saved.GetPathText());
    // With an error code given, a failed removal does not throw and so cannot fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(patterns, ignored);
}

} // namespace
