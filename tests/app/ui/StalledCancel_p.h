#pragma once
// Cancel on a cutter that stopped reading: the send goes through the cut window, the
// fake cutter stops taking bytes after a while, and once the line has been still for a
// moment Cancel is clicked in the progress window. Kept: whether it was, and the
// seconds from the click to the worker's end (the park after the cancel included).
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <string>
#include <vector>

#include "app/cutting/drivers/CQV_MivoParkDeadline.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"
#include "tests/app/ui/CutThroughWindow_p.h"
#include "tests/app/ui/ProgressWindow_p.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"

namespace mivora_test {

struct StalledCancel {
    bool clicked = false;
    bool ended = false;
    double seconds = 1e9;  // click to the worker's end
};

// Any fake line that can stop reading and tells when it last read.
template <class Line>
StalledCancel CutAndCancelOnceStalled(CQV_MivoWorkspaceUI& workspace, Line& line, long stopReadingAfter)
{
    StalledCancel out;
    line.m_nStopReadingAfter = stopReadingAfter;
    std::chrono::steady_clock::time_point clickedAt;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (out.clicked) {
            CQV_MivoProgress* progress = workspace.GetCutProgress();
            if (!out.ended && (!progress || progress->m_bDone)) {
                out.ended = true;
                out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - clickedAt).count();
            }
            return;
        }
        const auto quiet = std::chrono::steady_clock::now() - line.LastReadAt();
        if (static_cast<long>(line.Received().size()) < stopReadingAfter || quiet < std::chrono::milliseconds(300))
            return;
        QPushButton* cancel = ProgressWindowCancel();
        if (!cancel)
            return;
        out.clicked = true;
        clickedAt = std::chrono::steady_clock::now();
        cancel->click();
    });
    poll.start();
    CutThroughTheWindow(workspace, [](QWidget* w) {
        if (auto* cut = w->findChild<QPushButton*>("bCut"))
            cut->click();
    });
    poll.stop();
    if (out.clicked && !out.ended) {
        out.ended = true;
        out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - clickedAt).count();
    }
    line.m_nStopReadingAfter = -1;
    return out;
}

// The cancel took effect within a second and a bounded park, and one box said the cut
// was cancelled.
inline void ExpectToldCancelledInTime(const StalledCancel& r, const std::vector<std::string>& boxTexts)
{
    ASSERT_TRUE(r.clicked) << "the line stalled and Cancel was enabled";
    EXPECT_LT(r.seconds, 1.0 + CQV_MivoParkDeadline::kParkAfterCancelMs / 1000.0 + 0.5);
    CQV_String words;
    words.LoadString(3000);
    EXPECT_EQ(boxTexts, std::vector<std::string>{words.GetString()});
}

// The same, with the boxes as shown.
inline void ExpectToldCancelledInTime(const StalledCancel& r, const ScriptedMessageBoxes& boxes)
{
    std::vector<std::string> texts;
    for (const auto& shown : boxes.GetShown())
        texts.push_back(shown.text);
    ExpectToldCancelledInTime(r, texts);
}

}  // namespace mivora_test
