// The status bar: the zoom box's rows and typed zooms as a table, and the real
// main window's bar showing the pointer position, the status message and the zoom.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "app/bridges/CQV_MivoMatViewBridge.h"
#include "app/bridges/CQV_MivoWorkspaceViewController.h"
#include "app/document/CQV_MivoData.h"
#include "app/ui/shell/CQV_MivoStatusBarUI.h"
#include "tests/app/ui/ShownAppTest_p.h"

TEST(MivoStatusBarZoom, RowsGiveTheirFactors)
{
    struct Case {
        const char* name;
        int64_t row;
        double fit;
        double zoom;
    };
    // Only row 0 uses the fit factor, held between 0.1 and 10. Rows outside 0 to 9 give 1.0
    // whatever the fit is, here 3.
    const Case cases[] = {
        {"fit within limits", 0, 0.8, 0.8}, {"fit below 10 %", 0, 0.05, 0.1}, {"fit above 1000 %", 0, 12, 10},
        {"500 %", 1, 1, 5.0},               {"150 %", 5, 1, 1.5},             {"100 %", 6, 1, 1.0},
        {"25 %", 9, 1, 0.25},               {"no row", -1, 3, 1.0},           {"past the rows", 10, 3, 1.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(CQV_MivoStatusBarUI::ZoomForRow(c.row, c.fit), c.zoom) << c.name;
}

TEST(MivoStatusBarZoom, TypedTextsGiveTheirFactors)
{
    struct Case {
        const char* text;
        bool applies;
        double zoom;
    };
    // The text is a percentage with or without its sign: 250 gives 2.5. Small values are raised to
    // 0.1, so 5 does not give 0.05, and large ones stop at 100, even a number too long for 64
    // bits. Zero, negative, empty and non-numeric texts are refused.
    const Case cases[] = {
        {"5", true, 0.1},      {"250", true, 2.5},   {"150%", true, 1.5}, {"20000", true, 100.0},
        {"0", false, 0},       {"-20", false, 0},    {"abc", false, 0},   {"", false, 0},
        {"99999999999999999999", true, 100.0},
    };
    for (const Case& c : cases) {
        double zoom = -1;
        EXPECT_EQ(CQV_MivoStatusBarUI::ZoomForTypedText(c.text, &zoom), c.applies) << c.text;
        // The factor is compared only for accepted texts; for a refused one just the return value
        // counts.
        if (c.applies) {
            EXPECT_DOUBLE_EQ(zoom, c.zoom) << c.text;
        }
    }
}

namespace {

// Runs the real main window. StartWithBar must come first in each test, since it fills the two
// pointers the helpers and checks use.
class StatusBarWindowTest : public mivora_test::ShownAppTest {
protected:
    void StartWithBar()
    {
        StartShownApp();
        m_pBar = m_pWorkspace->GetStatusBar();
        ASSERT_NE(m_pBar, nullptr);
        m_pZoom = m_pWindow->findChild<QComboBox*>("m_comboZoom");
        ASSERT_NE(m_pZoom, nullptr);
    }
    std::string Label(const char* pName)
    {
        auto* label = m_pWindow->findChild<QLabel*>(pName);
        // A missing label comes back as a text of its own, so the comparison fails with a readable
        // message instead of a null pointer being used.
        return label ? label->text().toStdString() : "<no label>";
    }
    void Type(const char* pText)
    {
        m_pZoom->lineEdit()->setText(QString::fromUtf8(pText));
        // setText does not emit editingFinished, so the signal that Enter or leaving the field
        // would give is sent by hand.
        emit m_pZoom->lineEdit()->editingFinished();
        Pump(30);
    }

    // Both belong to the running window; the fixture only borrows them.
    CQV_MivoStatusBarUI* m_pBar = nullptr;
    QComboBox* m_pZoom = nullptr;
};

} // namespace

TEST_F(StatusBarWindowTest, TheZoomBoxListsItsRowsAndStartsAtOneHundred)
{
    StartWithBar();
    // No document is open yet, so the 100% is the box's own starting text and not a document's
    // zoom.
    ASSERT_EQ(m_pWorkspace->GetCurrentData(), nullptr);
    EXPECT_EQ(m_pZoom->currentText().toStdString(), "100%");
    ASSERT_EQ(m_pZoom->count(), 10);
    // Checked against the string resource and against the plain word, so a wrong resource text is
    // caught too.
    EXPECT_EQ(m_pZoom->itemText(0).toStdString(), CQV_String(1303ul).GetString());
    EXPECT_EQ(m_pZoom->itemText(0).toStdString(), "Fit");
    EXPECT_EQ(m_pZoom->itemText(1).toStdString(), "500%");
    EXPECT_EQ(m_pZoom->itemText(9).toStdString(), "25%");
    // 1.234 is 123.4 percent; the box shows it without the fraction.
    m_pBar->SetZoomText(1.234);
    EXPECT_EQ(m_pZoom->currentText().toStdString(), "123%");
}

TEST_F(StatusBarWindowTest, TypedAndChosenZoomsReachTheDocument)
{
    StartWithBar();
    // The zoom needs a document to act on, so one is made through the menu command, as a user
    // would.
    QV_SendMainMenuCommand(QV_FourCC("new "));
    Pump(200);
    CQV_MivoData* document = m_pWorkspace->GetCurrentData();
    ASSERT_NE(document, nullptr);

    Type("150");
    EXPECT_DOUBLE_EQ(document->m_Zoom, 1.5);
    EXPECT_EQ(m_pZoom->currentText().toStdString(), "150%");
    Type("250%");
    EXPECT_DOUBLE_EQ(document->m_Zoom, 2.5);
    // 20000 asks for 100, which the document refuses: the zoom stays.
    Type("20000");
    EXPECT_DOUBLE_EQ(document->m_Zoom, 2.5);
    // The box held the typed 20000; after the refusal it has to go back to the zoom the document
    // kept.
    EXPECT_EQ(m_pZoom->currentText().toStdString(), "250%");
    // Nothing happens for a zero.
    Type("0");
    EXPECT_DOUBLE_EQ(document->m_Zoom, 2.5);

    // A chosen row: 75 %, then the fit row.
    m_pZoom->setCurrentIndex(7);
    // setCurrentIndex alone does not emit activated, which Qt keeps for a choice made by the user,
    // so the test emits it.
    emit m_pZoom->activated(7);
    Pump(30);
    EXPECT_DOUBLE_EQ(document->m_Zoom, 0.75);
    m_pZoom->setCurrentIndex(0);
    emit m_pZoom->activated(0);
    Pump(30);
    // The fit depends on the scroll bars the zoom before left, so it is read close.
    const double fit = std::clamp(m_pWorkspace->GetMatControl()->GetFitZoom(), 0.1, 10.0);
    // The allowance is five percent of the fit itself, so it grows and shrinks with the window's
    // size.
    EXPECT_NEAR(document->m_Zoom, fit, fit * 0.05);
    // The conversion to int cuts the fraction off, so 0.876 would be expected as 87% and not 88%.
    EXPECT_EQ(m_pZoom->currentText().toStdString(), std::to_string(int(document->m_Zoom * 100)) + "%");
}

TEST_F(StatusBarWindowTest, ThePointerPositionAndTheSavedMessageShow)
{
    StartWithBar();
    QV_SendMainMenuCommand(QV_FourCC("new "));
    Pump(200);
    ASSERT_NE(m_pWorkspace->GetCurrentData(), nullptr);
    // The pointer crossing the mat shows where it is, with the format's leading blank.
    ASSERT_NE(m_pWorkspace->GetMat()->GetViewBridge(), nullptr);
    auto* mat = static_cast<QWidget*>(m_pWorkspace->GetMat()->GetViewBridge()->GetNativeView());
    ASSERT_NE(mat, nullptr);
    m_pWorkspace->SetStatusText("");
    // No button is held, so the mat sees a plain crossing and not a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(200, 150), mat->mapToGlobal(QPointF(200, 150)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(mat, &move);
    Pump(30);
    const std::string position = Label("m_staticStatus1");
    // The length is asserted first because the next line reads the first character.
    ASSERT_GT(position.size(), 3u);
    EXPECT_EQ(position[0], ' ');
    EXPECT_NE(position.find(", "), std::string::npos) << position;

    m_pWorkspace->SetStatusFormat("%d objects", 4);
    EXPECT_EQ(Label("m_staticStatus2"), "4 objects");
    // The saved text must survive the "Cutting" message written over it, so that restoring brings
    // back "4 objects".
    m_pWorkspace->SaveStatusMessage();
    m_pWorkspace->SetStatusFormat("Cutting");
    EXPECT_EQ(Label("m_staticStatus2"), "Cutting");
    m_pWorkspace->RestoreStatusMessage();
    EXPECT_EQ(Label("m_staticStatus2"), "4 objects");

    QWidget* bar = m_pWindow->findChild<QWidget*>("m_ViewStatusBar");
    ASSERT_NE(bar, nullptr);
    // The picture goes beside the test program, whatever the working directory is. Reading
    // /proc/self/exe ties this step to Linux.
    const std::filesystem::path shot =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "statusbar_offscreen.png";
    EXPECT_TRUE(bar->grab().save(QString::fromStdString(shot.string())));
}
