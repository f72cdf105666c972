// File > Import of SVG files in the running program: Cancel in the progress window of a
// large file ends the reading within a second and leaves the page as it was, and each
// file that brings nothing in is refused with its own cause in words.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "tests/app/files/svg/SvgTestFiles_p.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/app/ui/ProgressWindow_p.h"
#include "tests/app/ui/RunningAppTest_p.h"
#include "tests/support/ui/ScriptedFileDialogs.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/PythonCaseCheck.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"

using mivora_test::PumpUntil;

namespace main_window_svg_import {

void WriteFile(const std::string& path, const std::string& text)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

class MainWindowSvgImport : public mivora_test::RunningAppTest {
protected:
    CQV_MivoPage* Page() const { return m_pWorkspace->GetCurrentPage(); }
    std::string DesignNow() const { return mivora_test::DescribeTree(Page()->m_pRoot); }

    mivora_test::TempDir m_Files;
    mivora_test::ScriptedMessageBoxes m_Boxes;
    mivora_test::ScriptedFileDialogs m_Panels;
};

// A 12 MB drawing of small shapes, as a plotting program writes them.
std::string LargeDrawing()
{
    std::string text = "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\" height=\"800\">\n";
    char line[160];
    for (int i = 0; text.size() < 12u * 1024 * 1024; ++i) {
        std::snprintf(line, sizeof line, "<path d=\"M %d %d L %d %d L %d %d Z\" fill=\"#%06x\" stroke=\"none\"/>\n",
                      i % 760, (i / 7) % 760, i % 760 + 30, (i / 7) % 760, i % 760 + 15, (i / 7) % 760 + 25,
                      unsigned(i * 2654435761u) & 0xFFFFFFu);
        text += line;
    }
    return text + "</svg>\n";
}

// Cancel in the progress window of File > Import closes it within a second: the reader
// stops, nothing comes onto the page and nothing is said.
TEST_F(MainWindowSvgImport, CancelOfALargeFileClosesTheProgressWindowWithinASecond)
{
    const std::string path = m_Files.File("large drawing.svg");
    WriteFile(path, LargeDrawing());
    StartRunningApp();
    QV_SendMainMenuCommand(QV_FourCC("new "));
    ASSERT_NE(Page(), nullptr);
    const std::string before = DesignNow();

    QElapsedTimer clock;
    qint64 cancelledAt = -1, closedAt = -1;
    QPointer<QWidget> progress;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (cancelledAt < 0) {
            QWidget* window = nullptr;
            if (QPushButton* cancel = mivora_test::ProgressWindowCancel(&window)) {
                progress = window;
                cancelledAt = clock.elapsed();
                cancel->click();
            }
        } else if (closedAt < 0 && (!progress || !progress->isVisible())) {
            closedAt = clock.elapsed();
        }
    });
    clock.start();
    poll.start();
    m_Panels.Queue({path});
    QV_SendMainMenuCommand(QV_FourCC("mImp"));
    // The command returns once the worker has ended.
    const qint64 returnedAt = clock.elapsed();
    PumpUntil([&] { return closedAt >= 0; }, 2000);
    poll.stop();
    ASSERT_GE(cancelledAt, 0) << "the progress window never showed (the reading took " << returnedAt << " ms)";
    ASSERT_GE(closedAt, 0);
    EXPECT_LT(closedAt - cancelledAt, 1000) << "the progress window stayed after Cancel";
    EXPECT_LT(returnedAt - cancelledAt, 1000) << "the reading went on after Cancel";
    EXPECT_EQ(DesignNow(), before) << "a cancelled import adds nothing";
    EXPECT_EQ(m_Boxes.GetCount(), 0u) << (m_Boxes.GetCount() ? m_Boxes.GetShown()[0].text : "");
    std::printf("[ timing   ] Cancel after %lld ms; window closed %lld ms and reading ended %lld ms after it\n",
                static_cast<long long>(cancelledAt), static_cast<long long>(closedAt - cancelledAt),
                static_cast<long long>(returnedAt - cancelledAt));
}

// Files that bring nothing in are refused with their cause: the message names it.
TEST_F(MainWindowSvgImport, EachRefusalNamesItsCause)
{
    const std::string deep = mivora_svg_test::DeeplyNestedSvg(100000);
    const struct {
        const char* file;
        std::string text;
        const char* words;
    } cases[] = {
        {"empty.svg", "", "is empty"},
        {"page.svg", "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>x</title></head><body></body></html>",
         "is a web page (HTML), not an SVG drawing"},
        {"deep.svg", deep, "nested more than 200 levels deep"},
        {"huge circle.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><circle cx=\"5\" cy=\"5\" r=\"1e300\"/></svg>",
         "far beyond any mat"},
        {"wide rect.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"1e9\" height=\"9\"/></svg>",
         "far beyond any mat"},
    };
    StartRunningApp();
    QV_SendMainMenuCommand(QV_FourCC("new "));
    ASSERT_NE(Page(), nullptr);
    const std::string before = DesignNow();
    for (const auto& c : cases) {
        const std::string path = m_Files.File(c.file);
        WriteFile(path, c.text);
        m_Boxes.ClearShown();
        m_Panels.Queue({path});
        QV_SendMainMenuCommand(QV_FourCC("mImp"));
        ASSERT_TRUE(PumpUntil([&] { return m_Boxes.GetCount() > 0; }, 20000)) << c.file;
        const std::string said = m_Boxes.GetShown()[0].text;
        EXPECT_NE(said.find(c.file), std::string::npos) << said;
        EXPECT_NE(said.find(c.words), std::string::npos) << c.file << ": " << said;
        EXPECT_EQ(said.find("could not be imported.\""), std::string::npos) << said;
        EXPECT_EQ(DesignNow(), before) << c.file;
    }
}

// Uses of a shape that the file defines only after them come in through File > Import
// where rsvg-convert draws them: the boxes keep their places and sizes to each other.
TEST_F(MainWindowSvgImport, UsesOfAShapeDefinedLaterComeInWhereRsvgDrawsThem)
{
    StartRunningApp();
    const std::string svg = MivoraTestPath("tests/app/files/data/svg/later_use.svg");
    ASSERT_TRUE(mivora_test::NewProjectWithImport(*m_pWorkspace, m_Panels, svg));
    std::string boxes = svg + "\n";
    std::function<void(CQV_MivoObject*)> collect = [&](CQV_MivoObject* object) {
        if (object->IsFolder() || !object->m_Children.empty()) {
            for (CQV_MivoObject* child : object->m_Children)
                collect(child);
            return;
        }
        // Each shape's box as the page's selection measures it.
        CQV_Rect<double> r;
        Page()->m_Selection.Clear();
        Page()->m_Selection.Add(object, false, true);
        Page()->m_Selection.GetBounds(r, 0);
        boxes += std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
                 std::to_string(r.bottom) + "\n";
    };
    const std::vector<CQV_MivoObject*> top = Page()->m_pRoot->m_Children;
    for (CQV_MivoObject* object : top)
        collect(object);
    Page()->m_Selection.Clear();
    const int status = mivora_test::RunPythonCaseCheck("tests/app/ui/check_later_use_rsvg.py",
                                                       m_Files.File("later_use.txt"), boxes);
    EXPECT_EQ(status, 0) << "see the checker's lines above";
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
}

} // namespace main_window_svg_import
