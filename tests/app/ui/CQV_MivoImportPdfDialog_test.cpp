#include "app/ui/CQV_MivoImportPdfDialog.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ui/cutter/CQV_MivoProgressDialog.h"
#include "tests/app/files/pdf/PdfTestFiles_p.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/app/ui/TestWorkspace.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

// Runs the action once the chooser's own modal run has started. Under load the
// preview read at opening can outlast the worker's quiet spell and put its progress
// window up first: the action waits until that window is gone.
void PdfChooserWhenModal(std::function<void(QWidget*)> action, int triesLeft = 1000)
{
    QTimer::singleShot(triesLeft == 1000 ? 0 : 10, [action, triesLeft] {
        QWidget* w = QApplication::activeModalWidget();
        if (triesLeft > 0 && (!w || !w->findChild<QWidget*>("ePag")))
            PdfChooserWhenModal(action, triesLeft - 1);
        else
            action(w);
    });
}

std::string PdfChooserText(QWidget* w, const char* name)
{
    if (auto* edit = w->findChild<QLineEdit*>(name))
        return edit->text().toStdString();
    if (auto* label = w->findChild<QLabel*>(name))
        return label->text().toStdString();
    return "?";
}

void PdfChooserClick(QWidget* w, const char* name)
{
    w->findChild<QPushButton*>(name)->click();
}

void PdfChooserTypePage(QWidget* w, const char* text)
{
    auto* edit = w->findChild<QLineEdit*>("ePag");
    edit->setText(text);
    emit edit->editingFinished();
}

// A file of two pages written by hand: page 1 one rectangle, page 2 the given content.
std::string WriteTwoPages(const mivora_test::TempDir& dir, const std::string& secondPage)
{
    const std::vector<std::string> bodies = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 5 0 R >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 6 0 R >>",
        "<< /Length 21 >>\nstream\n10 10 50 50 re f\nendstream",
        "<< /Length " + std::to_string(secondPage.size()) + " >>\nstream\n" + secondPage + "\nendstream",
    };
    return mivora_pdf_test::WritePdf(dir, bodies, "two.pdf");
}

class PdfDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV_TestQtApp();
        QV_LoadDefaultStringBundle();
        mivora_test::AddCurrentDocument(m_Workspace);
    }
    mivora_test::TempDir m_Dir;
    mivora_test::TestWorkspace m_Workspace;
};

TEST_F(PdfDialogTest, PageButtonsAndBoxStayWithinThePages)
{
    const std::string path = mivora_pdf_test::WriteCairoPages(m_Dir, 3);
    CQV_MivoImportPdfDialog dialog(&m_Workspace, CQV_Path(path), 3);
    std::vector<std::string> seen;
    std::vector<int64_t> pages;
    PdfChooserWhenModal([&](QWidget* w) {
        ASSERT_NE(w, nullptr);
        seen.push_back(PdfChooserText(w, "sPag"));
        seen.push_back(PdfChooserText(w, "ePag"));
        auto step = [&](const char* button) {
            PdfChooserClick(w, button);
            seen.push_back(PdfChooserText(w, "ePag"));
            pages.push_back(dialog.m_nPage);
        };
        step("bNxt");
        step("bNxt");
        step("bNxt");  // stays on the last page
        step("bPrv");
        step("bBeg");
        step("bPrv");  // stays on the first page
        step("bLst");
        PdfChooserTypePage(w, "0");
        seen.push_back(PdfChooserText(w, "ePag"));
        pages.push_back(dialog.m_nPage);
        PdfChooserTypePage(w, "9");
        seen.push_back(PdfChooserText(w, "ePag"));
        pages.push_back(dialog.m_nPage);
        PdfChooserTypePage(w, "2");
        pages.push_back(dialog.m_nPage);
        PdfChooserClick(w, "bOk");
    });
    EXPECT_EQ(dialog.DoModal(QV_GetAppInstance(), CQV_MivoImportPdfDialog::kControllerClass, nullptr, 0, nullptr),
              static_cast<int64_t>(QV_FourCC("ok  ")));
    const std::vector<std::string> expectedText = {"of 3", "1", "2", "3", "3", "2", "1", "1", "3", "1", "3"};
    EXPECT_EQ(seen, expectedText);
    const std::vector<int64_t> expectedPages = {2, 3, 3, 2, 1, 1, 3, 1, 3, 2};
    EXPECT_EQ(pages, expectedPages);
    // Previews were imported once per page visited.
    EXPECT_EQ(dialog.m_Previews.size(), 3u);
    // OK imported page 2 (82 points wide) into the workspace, placed as importers are.
    ASSERT_EQ(m_Workspace.m_Imported.size(), 1u);
    EXPECT_EQ(m_Workspace.m_LastFlags, 0x50u);
    double l = 0, r = 0, t = 0, b = 0;
    m_Workspace.m_Imported[0]->GetExtents(&l, &r, &t, &b);
    EXPECT_NEAR(r - l, 82.0 * 96.0 / 72.0, 0.5);
}

TEST_F(PdfDialogTest, PreviewShowsThePageAndCanBeTurnedOff)
{
    const std::string path = mivora_pdf_test::WriteCairoPages(m_Dir, 2);
    CQV_MivoImportPdfDialog dialog(&m_Workspace, CQV_Path(path), 2);
    bool hadPicture = false;
    size_t previewsAfterOff = 0;
    PdfChooserWhenModal([&](QWidget* w) {
        ASSERT_NE(w, nullptr);
        w->resize(420, 440);
        auto* preview = w->findChild<QWidget*>("uPrv");
        // The page's red rectangle fills the middle of the preview.
        if (preview) {
            QApplication::processEvents();
            const QImage picture = preview->grab().toImage();
            const QColor middle = picture.pixelColor(picture.width() / 2, picture.height() / 2);
            hadPicture = middle.red() > 200 && middle.green() < 60 && middle.blue() < 60;
        }
        // Kept in the working folder for a look at the chooser as a user sees it.
        w->grab().save("CQVNS_MivoImportPDFWindowController.png");
        auto* check = w->findChild<QCheckBox*>("cPrv");
        check->click();
        PdfChooserClick(w, "bNxt");
        previewsAfterOff = dialog.m_Previews.size();
        PdfChooserClick(w, "bCancel");
    });
    EXPECT_EQ(dialog.DoModal(QV_GetAppInstance(), CQV_MivoImportPdfDialog::kControllerClass, nullptr, 0, nullptr),
              static_cast<int64_t>(QV_FourCC("not!")));
    EXPECT_TRUE(hadPicture);
    EXPECT_FALSE(dialog.m_bPreview);
    // With the preview off, moving to page 2 imported nothing.
    EXPECT_EQ(previewsAfterOff, 1u);
    EXPECT_TRUE(m_Workspace.m_Imported.empty());
}

TEST_F(PdfDialogTest, PageThatDoesNotImportKeepsTheDialogOpen)
{
    const std::string path = m_Dir.Write("broken.pdf", "%PDF-1.4\nnot really\n");
    CQV_MivoImportPdfDialog dialog(&m_Workspace, CQV_Path(path), 2);
    mivora_test::ScriptedMessageBoxes boxes;
    bool stillOpen = false;
    PdfChooserWhenModal([&](QWidget* w) {
        ASSERT_NE(w, nullptr);
        PdfChooserClick(w, "bOk");
        stillOpen = w->isVisible() && !dialog.IsEnded();
        PdfChooserClick(w, "bCancel");
    });
    EXPECT_EQ(dialog.DoModal(QV_GetAppInstance(), CQV_MivoImportPdfDialog::kControllerClass, nullptr, 0, nullptr),
              static_cast<int64_t>(QV_FourCC("not!")));
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(dialog.m_Previews.empty());
    EXPECT_TRUE(m_Workspace.m_Imported.empty());
    // The page route said nothing of why; it tells the reason as the other imports do.
    ASSERT_EQ(boxes.GetCount(), 1u);
    EXPECT_NE(boxes.GetShown()[0].text.find("is damaged"), std::string::npos) << boxes.GetShown()[0].text;
    EXPECT_NE(boxes.GetShown()[0].text.find("broken.pdf"), std::string::npos) << boxes.GetShown()[0].text;
}

// The chosen page was imported without a report: its texts were left out in silence.
TEST_F(PdfDialogTest, ChosenPageTellsOnceWhatItLeftOut)
{
    const std::string path = WriteTwoPages(m_Dir, "BT /F1 12 Tf 10 10 Td (one) Tj ET BT (two) Tj ET 20 20 80 40 re f");
    CQV_MivoImportPdfDialog dialog(&m_Workspace, CQV_Path(path), 2);
    mivora_test::ScriptedMessageBoxes boxes;
    PdfChooserWhenModal([&](QWidget* w) {
        ASSERT_NE(w, nullptr);
        PdfChooserClick(w, "bLst");
        PdfChooserClick(w, "bOk");
    });
    EXPECT_EQ(dialog.DoModal(QV_GetAppInstance(), CQV_MivoImportPdfDialog::kControllerClass, nullptr, 0, nullptr),
              static_cast<int64_t>(QV_FourCC("ok  ")));
    ASSERT_EQ(m_Workspace.m_Imported.size(), 1u);
    double l = 0, r = 0, t = 0, b = 0;
    m_Workspace.m_Imported[0]->GetExtents(&l, &r, &t, &b);
    EXPECT_NEAR(r - l, 80.0 * 96.0 / 72.0, 0.5);
    ASSERT_EQ(boxes.GetCount(), 1u);
    EXPECT_EQ(boxes.GetShown()[0].title, "Import");
    EXPECT_NE(boxes.GetShown()[0].text.find("2 text runs were not imported."), std::string::npos)
        << boxes.GetShown()[0].text;
}

// A file whose page 2 takes a while to read.
std::string WriteSlowSecondPage(const mivora_test::TempDir& dir)
{
    std::string large;
    large.reserve(8u << 20);
    for (int i = 0; i < 2000000; ++i)
        large += "1 w\n";
    return WriteTwoPages(dir, large);
}

// The preview of a page was read on the window's own thread too: showing a large
// page held the program until it was read, with no way to stop it.
TEST_F(PdfDialogTest, CancelStopsTheReadingOfAPreview)
{
    const std::string path = WriteSlowSecondPage(m_Dir);
    CQV_MivoImportPdfDialog dialog(&m_Workspace, CQV_Path(path), 2);
    bool sawProgress = false;
    size_t previews = 0;
    PdfChooserWhenModal([&](QWidget* w) {
        ASSERT_NE(w, nullptr);
        QTimer::singleShot(0, [&] {
            sawProgress = m_Workspace.m_pWorkerProgress != nullptr;
            if (sawProgress)
                m_Workspace.m_pWorkerProgress->OnCommand(QV_FourCC("not!"), nullptr);
        });
        PdfChooserClick(w, "bLst");
        previews = dialog.m_Previews.size();
        PdfChooserClick(w, "bCancel");
    });
    EXPECT_EQ(dialog.DoModal(QV_GetAppInstance(), CQV_MivoImportPdfDialog::kControllerClass, nullptr, 0, nullptr),
              static_cast<int64_t>(QV_FourCC("not!")));
    EXPECT_TRUE(sawProgress);
    // Page 1's preview only; page 2's was stopped.
    EXPECT_EQ(previews, 1u);
    EXPECT_EQ(dialog.m_nPage, 2);
}

// The chosen page was read on the window's own thread, with no progress window and
// no Cancel: a large page held the program until it was read.
TEST_F(PdfDialogTest, CancelStopsTheChosenPageWithinASecond)
{
    const std::string path = WriteSlowSecondPage(m_Dir);
    CQV_MivoImportPdfDialog dialog(&m_Workspace, CQV_Path(path), 2);
    mivora_test::ScriptedMessageBoxes boxes;
    dialog.m_bPreview = false;
    bool sawProgress = false, stillOpen = false;
    std::chrono::steady_clock::time_point cancelledAt, closedAt;
    PdfChooserWhenModal([&](QWidget* w) {
        ASSERT_NE(w, nullptr);
        PdfChooserClick(w, "bLst");
        // Runs once the progress window is up, inside its own run.
        QTimer::singleShot(0, [&] {
            sawProgress = m_Workspace.m_pWorkerProgress != nullptr;
            cancelledAt = std::chrono::steady_clock::now();
            if (sawProgress)
                m_Workspace.m_pWorkerProgress->OnCommand(QV_FourCC("not!"), nullptr);
        });
        PdfChooserClick(w, "bOk");
        closedAt = std::chrono::steady_clock::now();
        stillOpen = w->isVisible() && !dialog.IsEnded();
        PdfChooserClick(w, "bCancel");
    });
    EXPECT_EQ(dialog.DoModal(QV_GetAppInstance(), CQV_MivoImportPdfDialog::kControllerClass, nullptr, 0, nullptr),
              static_cast<int64_t>(QV_FourCC("not!")));
    EXPECT_TRUE(sawProgress);
    EXPECT_TRUE(m_Workspace.m_bWorkerCancelled);
    EXPECT_LT(closedAt - cancelledAt, std::chrono::seconds(1));
    // Nothing came in, the chooser stays for another choice, and a cancel is no failure.
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(m_Workspace.m_Imported.empty());
    EXPECT_EQ(boxes.GetCount(), 0u);
}

} // namespace
