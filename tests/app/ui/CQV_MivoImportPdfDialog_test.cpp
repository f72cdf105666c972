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

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "tests/app/files/PdfTestFiles_p.h"
#include "tests/support/TestQtApp.h"
#include "tests/support/TestWorkspace.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

// Runs the action once the dialog's modal run has started.
void PdfChooserWhenModal(std::function<void(QWidget*)> action)
{
    QTimer::singleShot(0, [action] { action(QApplication::activeModalWidget()); });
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

class PdfDialogTest : public ::testing::Test {
protected:
    void SetUp() override { QV_TestQtApp(); }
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
        auto* preview = w->findChild<QLabel*>("uPrv");
        // The page's red rectangle fills the middle of the preview.
        if (preview && !preview->pixmap().isNull()) {
            const QImage picture = preview->pixmap().toImage();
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
}

} // namespace
