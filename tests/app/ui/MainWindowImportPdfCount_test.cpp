// File > Import of a PDF counts its pages on the import's worker: the window offers the
// pages of a file cairo wrote (as many as pdfinfo reads) and brings in the page chosen;
// a damaged file is told in words and the page keeps what it held; while a slow file
// is counted the window's own timer goes on ticking under the progress window, and its
// Cancel ends the import there, with nothing told and nothing changed. Cancel of the
// page window's preview and of the chosen page's read ends them while the reader's load
// of the file still runs, and the program quitting while a cancelled count still reads
// waits for it.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/files/pdf/Mivo_PdfReadsUnlessCancelled.h"
#include "tests/app/files/pdf/PdfTestFiles_p.h"
#include "tests/app/ui/MainWindowDesign_p.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"

namespace main_window_import_pdf_count {

// The page count pdfinfo (poppler) reads from the file, or -1.
int PdfInfoPages(const std::string& path)
{
    const std::string command = "pdfinfo '" + path + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return -1;
    std::string text;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe.get()))
        text += buffer;
    std::smatch m;
    return std::regex_search(text, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : -1;
}

// The page window of File > Import of a PDF, once shown.
QWidget* PageWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->findChild<QWidget*>("ePag"))
            return w;
    return nullptr;
}

bool ProgressShown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName().contains("Progress"))
            return true;
    return false;
}

// The page window in its own modal run, with no page being read for its preview.
QWidget* ReadyPageWindow()
{
    QWidget* w = QApplication::activeModalWidget();
    return w && w->findChild<QWidget*>("ePag") && !ProgressShown() ? w : nullptr;
}

// A file of `pages` pages whose cross-reference names an object just under the format's
// limit of 8,388,607 objects: reading it takes a while, and its pages are whole.
std::string WriteSlowToCount(const mivora_test::TempDir& dir, int pages)
{
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>"};
    std::string kids;
    for (int i = 0; i < pages; ++i)
        kids += std::to_string(3 + 2 * i) + " 0 R ";
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    for (int i = 0; i < pages; ++i) {
        const std::string content = "0 0 1 rg 20 20 " + std::to_string(60 + 10 * i) + " 40 re f";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents " +
                          std::to_string(4 + 2 * i) + " 0 R >>");
        objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
    }
    std::string path = mivora_pdf_test::WritePdf(dir, objects, "slow.pdf");
    // An update that adds one object numbered just under the limit.
    std::string text = mivora_test::TempDir::Read(path);
    const size_t previous = text.rfind("startxref\n") + 10;
    const std::string prevXref = text.substr(previous, text.find('\n', previous) - previous);
    const size_t at = text.size();
    text += "8388606 0 obj\n<< /Stray true >>\nendobj\n";
    const size_t xref = text.size();
    char line[32];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", at);
    text += "xref\n8388606 1\n" + std::string(line) + "trailer\n<< /Size 8388607 /Root 1 0 R /Prev " + prevXref +
            " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return dir.Write("slow.pdf", text);
}

class MainWindowImportPdfCount : public mivora_test::MainWindowDesignTest {
protected:
    // Width of each leaf of the page, in points.
    std::vector<double> LeafWidths() const
    {
        std::vector<double> out;
        std::function<void(const CQV_MivoObject*)> walk = [&](const CQV_MivoObject* o) {
            if (o->m_Children.empty() && o != Page()->m_pRoot)
                out.push_back((o->m_Bounds.right - o->m_Bounds.left) * 72.0 / 96.0);
            for (const CQV_MivoObject* child : o->m_Children)
                walk(child);
        };
        walk(Page()->m_pRoot);
        return out;
    }
    // File > Import of the file; in its page window the page label is read, Next is
    // clicked `next` times and OK. The label's words.
    std::string ImportChoosingPage(const std::string& path, int next)
    {
        m_Panels.Queue({path});
        std::string label = "(no page window)";
        mivora_test::WindowSteps steps;
        steps.Add("PDF pages", ReadyPageWindow, [&, next](QWidget* w) {
            if (auto* shown = w->findChild<QLabel*>("sPag"))
                label = shown->text().toStdString();
            const char* folder = std::getenv("MIVORA_TEST_SHOTS");
            w->grab().save(QString::fromStdString(std::string(folder ? folder : ".") + "/pdf_page_window.png"));
            for (int i = 0; i < next; ++i)
                mivora_test::ClickShown(w, "bNxt");
            mivora_test::ClickShown(w, "bOk");
        });
        EXPECT_TRUE(PickAndAnswer("mImp", steps));
        return label;
    }
    mivora_test::TempDir m_Files;
};

// cairo's file of three pages, page i a rectangle 72 + 10·i points wide: the window
// offers three pages and the second one chosen is what comes in.
TEST_F(MainWindowImportPdfCount, TheWindowOffersThePagesAndImportsTheOneChosen)
{
    StartRunningApp();
    Send("new ");
    ASSERT_NE(Page(), nullptr);
    const std::string path = mivora_pdf_test::WriteCairoPages(m_Files, 3);
    ASSERT_EQ(PdfInfoPages(path), 3);
    EXPECT_EQ(ImportChoosingPage(path, 1), "of 3");
    const std::vector<double> widths = LeafWidths();
    ASSERT_EQ(widths.size(), 1u);
    EXPECT_NEAR(widths[0], 82.0, 0.5);
    ExpectNoMessages();
}

// A damaged file over a page that holds shapes: the message names the file and says
// what is wrong, and the page is byte for byte what it was.
TEST_F(MainWindowImportPdfCount, ADamagedFileIsToldAndThePageKeepsItsShapes)
{
    StartWithShapes(false);
    const std::string before = mivora_test::PageBytes(*m_pWorkspace);
    const std::string path = m_Files.File("broken.pdf");
    {
        std::ifstream in(MivoraTestPath("tests/fuzz/corpus/pdf/truncated.pdf"), std::ios::binary);
        std::ofstream(path, std::ios::binary) << in.rdbuf();
    }
    ASSERT_NE(PdfInfoPages(path), 2) << "pdfinfo reads it as a file of pages to choose from";
    m_Panels.Queue({path});
    Pick("mImp");
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return m_Boxes.GetCount() > 0; }, 20000));
    const std::string said = m_Boxes.GetShown()[0].text;
    EXPECT_NE(said.find("broken.pdf"), std::string::npos) << said;
    EXPECT_NE(said.find("is damaged or is not the kind of file its name says"), std::string::npos) << said;
    EXPECT_EQ(mivora_test::PageBytes(*m_pWorkspace), before);
}

// A file slow to read: while its pages are counted the progress window shows and a
// 10 ms timer of the window keeps ticking; then the page window offers its pages.
TEST_F(MainWindowImportPdfCount, TheWindowKeepsTickingWhileThePagesAreCounted)
{
    StartRunningApp();
    Send("new ");
    ASSERT_NE(Page(), nullptr);
    const std::string path = WriteSlowToCount(m_Files, 2);
    ASSERT_EQ(PdfInfoPages(path), 2);
    int ticksWhileCounting = 0;
    bool pageWindowSeen = false;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        pageWindowSeen = pageWindowSeen || PageWindow();
        ticksWhileCounting += !pageWindowSeen && ProgressShown();
    });
    timer.start();
    EXPECT_EQ(ImportChoosingPage(path, 1), "of 2");
    timer.stop();
    EXPECT_GT(ticksWhileCounting, 0) << "the window did not turn while the pages were counted";
    const std::vector<double> widths = LeafWidths();
    ASSERT_EQ(widths.size(), 1u);
    EXPECT_NEAR(widths[0], 70.0, 0.5);
    ExpectNoMessages();
}

// Cancel in the progress window while a slow file is counted: no page window shows,
// nothing is told and the page keeps its shapes byte for byte.
TEST_F(MainWindowImportPdfCount, CancelWhileThePagesAreCountedChangesNothing)
{
    StartWithShapes(false);
    const std::string before = mivora_test::PageBytes(*m_pWorkspace);
    const std::string path = WriteSlowToCount(m_Files, 2);
    bool cancelled = false, pageWindowSeen = false;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (QWidget* pages = PageWindow()) {
            pageWindowSeen = true;
            mivora_test::ClickShown(pages, "bCancel");
            return;
        }
        if (cancelled)
            return;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName().contains("Progress"))
                if (auto* cancel = w->findChild<QAbstractButton*>("bCancel"); cancel && cancel->isVisible()) {
                    cancelled = true;
                    cancel->click();
                    return;
                }
    });
    timer.start();
    m_Panels.Queue({path});
    Pick("mImp");
    EXPECT_TRUE(mivora_test::PumpUntil([&] { return cancelled && !ProgressShown(); }, 20000));
    timer.stop();
    EXPECT_TRUE(cancelled) << "no progress window showed while the pages were counted";
    EXPECT_FALSE(pageWindowSeen) << "the page window showed after Cancel";
    EXPECT_EQ(mivora_test::PageBytes(*m_pWorkspace), before);
    ExpectNoMessages();
}

// The progress window's Cancel, while one shows.
QAbstractButton* ProgressCancel()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName().contains("Progress"))
            if (auto* cancel = w->findChild<QAbstractButton*>("bCancel"); cancel && cancel->isVisible())
                return cancel;
    return nullptr;
}

// Over a slow file: the page window's preview of its first page is cancelled in its
// progress window, then OK's read of the chosen page. Each time the page window is back
// while the reader's load of the file still runs on its own thread, the window's timer
// ticks meanwhile, and nothing is imported or told.
TEST_F(MainWindowImportPdfCount, CancelOfThePreviewAndOfTheChosenPageEndsBeforeTheReaderHasLoaded)
{
    StartWithShapes(false);
    const std::string before = mivora_test::PageBytes(*m_pWorkspace);
    const std::string path = WriteSlowToCount(m_Files, 2);
    // Progress windows seen: the count, the first page's preview, OK's read.
    int progressWindows = 0, ticksUnderProgress = 0, cancelled = 0;
    QPointer<QWidget> lastProgress;
    bool previewChecked = false, okClicked = false, closed = false;
    size_t leftAfterPreview = 0, leftAfterRead = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QAbstractButton* cancel = ProgressCancel();
        // Each run on the worker has a window of its own.
        if (cancel && cancel->window() != lastProgress.data()) {
            ++progressWindows;
            lastProgress = cancel->window();
        }
        ticksUnderProgress += cancel != nullptr;
        if (cancel) {
            if (progressWindows >= 2 && cancelled < progressWindows) {
                cancelled = progressWindows;
                cancel->click();
            }
            return;
        }
        QWidget* pages = ReadyPageWindow();
        if (!pages || cancelled < 2)
            return;
        if (cancelled == 2 && !okClicked) {
            if (!previewChecked) {
                previewChecked = true;
                leftAfterPreview = Mivo_LeftPdfReadsRunning();
            }
            // OK once the preview's read has ended: one load of the file at a time.
            if (Mivo_LeftPdfReadsRunning() > 0)
                return;
            okClicked = true;
            QTimer::singleShot(0, pages, [pages] { mivora_test::ClickShown(pages, "bOk"); });
        } else if (cancelled == 3 && !closed) {
            closed = true;
            leftAfterRead = Mivo_LeftPdfReadsRunning();
            mivora_test::ClickShown(pages, "bCancel");
        }
    });
    timer.start();
    m_Panels.Queue({path});
    Pick("mImp");
    EXPECT_TRUE(mivora_test::PumpUntil([&] { return closed && !QApplication::activeModalWidget(); }, 60000));
    timer.stop();
    EXPECT_EQ(progressWindows, 3);
    EXPECT_EQ(cancelled, 3);
    EXPECT_GT(ticksUnderProgress, 0) << "the window did not turn under the progress windows";
    EXPECT_GT(leftAfterPreview, 0u) << "Cancel of the preview waited for the reader's load";
    EXPECT_GT(leftAfterRead, 0u) << "Cancel of the chosen page's read waited for the reader's load";
    EXPECT_EQ(mivora_test::PageBytes(*m_pWorkspace), before);
    ExpectNoMessages();
}

// The program quits while the count a Cancel left is still reading the file: the quit
// waits for that read, and nothing of it is left running (or leaks) after.
TEST_F(MainWindowImportPdfCount, QuittingWhileACancelledCountStillReadsWaitsForIt)
{
    StartWithShapes(false);
    const std::string path = WriteSlowToCount(m_Files, 2);
    bool cancelled = false;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (QAbstractButton* cancel = ProgressCancel(); cancel && !cancelled) {
            cancelled = true;
            cancel->click();
        }
    });
    timer.start();
    m_Panels.Queue({path});
    Pick("mImp");
    EXPECT_TRUE(mivora_test::PumpUntil([&] { return cancelled && !ProgressShown(); }, 20000));
    timer.stop();
    const size_t leftAtQuit = Mivo_LeftPdfReadsRunning();
    m_pApp.reset();
    m_pDelegate.reset();
    EXPECT_GT(leftAtQuit, 0u) << "the count was not left running by its Cancel";
    EXPECT_EQ(Mivo_LeftPdfReadsRunning(), 0u) << "the quit did not wait for the cancelled count";
}

}  // namespace main_window_import_pdf_count
