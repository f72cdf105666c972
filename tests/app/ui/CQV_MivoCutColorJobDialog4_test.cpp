// The colour-job window of the tool sequence: what it shows for each kind of job
// (colour, pen, a job whose objects keep their presets, no name, no job), the job's
// objects on the white mat of its preview, and its screenshot.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/cutting/models/CQV_MivoCutter_PlotterGeneric.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/document/CQV_MivoPen.h"
#include "app/ui/cut/CQV_MivoCutColorJobDialog.h"
#include "tests/app/ui/ModalScript_p.h"
#include "tests/app/ui/ColorJobPage_p.h"
#include "tests/support/ui/TestQtApp.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

// A row of job settings that ColorJob4Make turns into a CUT_JOB. flags and kind are copied in
// unchanged, and penSet is read only when penName is not null.
struct ColorJob4Case {
    const char* name;
    uint64_t flags;
    uint32_t kind;        // 1: a pen job
    const char* jobName;  // null: no pen
    const char* penName;
    const char* penSet;
};

// A generic HPGL cutter: holder, passes, speed and pressure controls.
struct ColorJob4Cutter {
    // A constructor can't return a result, so the outcome of SelectModel is kept in selected. Each
    // test asserts it before it uses Settings(). The object must outlive the dialog, which is
    // given the settings of this cutter.
    ColorJob4Cutter()
    {
        cutter.SetModelIndex(0);
        selected = cutter.SelectModel(CQV_String("HPGL"));
    }
    CQV_MivoCutterSettings* Settings() { return cutter.GetSettings(); }
    CQV_MivoCutter_PlotterGeneric cutter;
    bool selected = false;
};

// Builds the job that a row describes and returns it as a raw pointer, which the tests put
// straight into a CUT_JOB_LIST.
CUT_JOB* ColorJob4Make(const ColorJob4Case& c)
{
    CUT_JOB* job = CUT_JOB::Init(c.kind);
    job->m_nFlags = c.flags;
    job->m_Name.SetString(c.jobName);
    // A null penName leaves the job without a pen. An empty penSet still gives a pen, and its line
    // is then expected to be the bare name, "Black", with no slash.
    if (c.penName) {
        CQV_MivoPen pen;
        // In bytes this colour is 51, 102, 204 (0.2, 0.4 and 0.8 of 255), the 0x3366CC that the
        // pen's picture is checked for.
        pen.Set(CQV_Color(0.2, 0.4, 0.8), CQV_String(c.penName));
        pen.m_SetName.SetString(c.penSet);
        job->SetPen(&pen);
    }
    return job;
}

// isVisibleTo(w) tells whether the widget would show if w did, so the answer doesn't hang on the
// state of the window itself. A missing widget, or a null w, records a failure and counts as
// hidden, and the script goes on to its closing click.
bool ColorJob4Shown(QWidget* w, const char* name)
{
    auto* view = w ? w->findChild<QWidget*>(name) : nullptr;
    EXPECT_NE(view, nullptr) << name;
    return view && view->isVisibleTo(w);
}

// Labels are tried first, then push buttons, so one helper reads both "sJob" and "bCut". A name
// that matches neither adds a failure and gives an empty string.
std::string ColorJob4Text(QWidget* w, const char* name)
{
    if (auto* label = w ? w->findChild<QLabel*>(name) : nullptr)
        return label->text().toStdString();
    if (auto* button = w ? w->findChild<QPushButton*>(name) : nullptr)
        return button->text().toStdString();
    ADD_FAILURE() << name;
    return {};
}

// Runs the dialog modally with a single step and returns its answer code. The step has to end the
// dialog itself, which both tests do by clicking a button last.
int64_t ColorJob4Run(CQV_MivoCutColorJobDialog4& dialog, std::function<void(QWidget*)> step)
{
    return mivora_test::RunModalScript(dialog, CQV_MivoCutColorJobDialog::kController,
                                       CQV_MivoCutColorJobDialog::kDialogNumber, {std::move(step)});
}

} // namespace

TEST(MivoCutColorJobDialog4, WhatTheWindowShowsForEachJob)
{
    QV_TestQtApp();
    // The expected titles and button texts come from the string bundle, so it is loaded before a
    // dialog is made.
    ASSERT_TRUE(QV_LoadDefaultStringBundle());
    ColorJob4Cutter model;
    ASSERT_TRUE(model.selected);
    ASSERT_EQ(model.Settings()->GetOwner(), &model.cutter);
    const struct {
        ColorJob4Case job;
        int64_t index;  // past the end: 7
        const char* answer;
        const char* title, *number, *cut, *penLine;
        // One flag stands for several controls: colourLine for the colour label and its swatch,
        // penShown for the three pen controls and draw mode, optional for holder, passes, speed
        // and pressure.
        bool colourLine, penShown, optional;
    } cases[] = {
        {{"a colour job", QV_JOB_COLOR, 0, "Red", nullptr, nullptr}, 0, "bCut", "Red", "Job 1 of 3", "Cut", nullptr,
         true, false, true},
        {{"a pen job", 0, 1, "Blue pen", "Fineliner blue", "Stabilo"}, 1, "bSkp", "Blue pen", "Job 2 of 3", "Draw",
         "Fineliner blue / Stabilo", false, true, true},
        {{"a pen without a set name", QV_JOB_COLOR, 1, "Black", "Black", ""}, 2, "bStp", "Black", "Job 3 of 3",
         "Draw", "Black", true, true, true},
        {{"objects keep their presets", QV_JOB_COLOR | QV_JOB_ALL_PRESETS, 0, "Vinyl", nullptr, nullptr}, 0, "bCut",
         "Vinyl", "Job 1 of 3", "Cut", nullptr, true, false, false},
        {{"no name", 0, 0, "", nullptr, nullptr}, 1, "bCut", "<Default>", "Job 2 of 3", "Cut", nullptr, false, false,
         true},
        {{"an index past the end", QV_JOB_COLOR, 0, "Red", nullptr, nullptr}, 7, "bSkp", "", "Job 8 of 3", "Cut",
         nullptr, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job.name);
        CUT_JOB_LIST jobs;
        // The row's job goes to its own index and fillers named "Other" take the remaining places.
        // With index 7 no place matches, so all three are fillers and the window is expected to
        // say "Job 8 of 3" with an empty title.
        for (int i = 0; i < 3; ++i)
            jobs.Add(ColorJob4Make(i == c.index ? c.job
                                                : ColorJob4Case{"other", QV_JOB_COLOR, 0, "Other", nullptr, nullptr}));
        CQV_MivoCutColorJobDialog4 dialog(nullptr, nullptr, &jobs, c.index, model.Settings());
        std::string title, number, cut, penLine;
        bool colour = false, swatch = false, penLabel = false, penPicture = false, penName = false;
        // holderEnabled starts as true, the opposite of what is expected, so a script that never
        // reached the control fails the check.
        bool tools = false, holder = false, holderEnabled = true, passes = false, speed = false, pressure = false;
        QRgb penColour = 0;
        // Only the row with index 1 and a pen line takes a screenshot, so shot starts false there
        // and true elsewhere. The "no name" row also has index 1 but no pen line, so it takes
        // none.
        bool shot = !(c.index == 1 && c.penLine);
        const int64_t code = ColorJob4Run(dialog, [&](QWidget* w) {
            ASSERT_NE(w, nullptr);
            title = ColorJob4Text(w, "sJbt");
            number = ColorJob4Text(w, "sJob");
            cut = ColorJob4Text(w, "bCut");
            penLine = ColorJob4Text(w, "sPCn");
            colour = ColorJob4Shown(w, "sCol");
            swatch = ColorJob4Shown(w, "uCol");
            penLabel = ColorJob4Shown(w, "sPCl");
            penPicture = ColorJob4Shown(w, "uPCl");
            penName = ColorJob4Shown(w, "sPCn");
            // The second lookup runs only if the first control is shown, so a missing "mMat" is
            // reported only while "xTol" is visible.
            tools = ColorJob4Shown(w, "xTol") && ColorJob4Shown(w, "mMat");
            holder = ColorJob4Shown(w, "xHol") && ColorJob4Shown(w, "mHol");
            holderEnabled = w->findChild<QWidget*>("mHol")->isEnabled();
            passes = ColorJob4Shown(w, "mMul");
            speed = ColorJob4Shown(w, "slSp") && ColorJob4Shown(w, "sSpL") && ColorJob4Shown(w, "sSpd");
            pressure = ColorJob4Shown(w, "slPr") && ColorJob4Shown(w, "sPsL") && ColorJob4Shown(w, "sPrs");
            // Without a pixmap the image is null and penColour stays 0. The centre pixel is taken
            // to keep clear of the edges, and the mask drops its alpha.
            const QImage picture = w->findChild<QLabel*>("uPCl")->pixmap().toImage();
            if (!picture.isNull())
                penColour = picture.pixel(picture.width() / 2, picture.height() / 2) & 0xFFFFFF;
            if (c.index == 1 && c.penLine)
                shot = w->grab().save(QString::fromStdString(mivora_test::CutScreenFolder() + "/color_job_pen.png"));
            // The click comes last because it answers the dialog, so everything has been read from
            // the window by then.
            w->findChild<QPushButton*>(c.answer)->click();
        });
        EXPECT_EQ(code, int64_t(QV_NameToTag(c.answer)));
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(cut, c.cut);
        EXPECT_EQ(colour, c.colourLine);
        EXPECT_EQ(swatch, c.colourLine);
        EXPECT_EQ(penLabel, c.penShown);
        EXPECT_EQ(penPicture, c.penShown);
        EXPECT_EQ(penName, c.penShown);
        if (c.penLine) {
            EXPECT_EQ(penLine, c.penLine);
            EXPECT_EQ(penColour, 0x3366CCu);
        }
        // The dialog outlives its modal run, so its members can be read here. An index past the
        // end must leave the current job null.
        EXPECT_EQ(dialog.m_pCurrentJob, c.index < 3 ? jobs.GetAt(c.index) : nullptr);
        EXPECT_TRUE(dialog.m_bInitialized);
        // The basic controls always; the holder (shown, not changeable), passes, speed and
        // pressure only for jobs that take the tool's values.
        EXPECT_TRUE(tools);
        EXPECT_EQ(holder, c.optional);
        if (c.optional) {
            EXPECT_FALSE(holderEnabled);
        }
        EXPECT_EQ(passes, c.optional);
        EXPECT_EQ(speed, c.optional);
        EXPECT_EQ(pressure, c.optional);
        EXPECT_EQ(dialog.m_bDrawMode, c.penShown);
        EXPECT_TRUE(shot);
    }
}

TEST(MivoCutColorJobDialog4, TheJobIsDrawnOnTheWhiteMatOfThePreview)
{
    QV_TestQtApp();
    ASSERT_TRUE(QV_LoadDefaultStringBundle());
    ColorJob4Cutter model;
    ASSERT_TRUE(model.selected);
    // The jobs hold raw pointers to these shapes, so the page is declared before the list and the
    // dialog and is destroyed after them.
    const mivora_test::ColorJobPage page;
    const auto& owned = page.shapes;
    ASSERT_EQ(owned.size(), 3u);
    CUT_JOB_LIST jobs;
    const char* names[] = {"Red", "Green", "Blue"};
    for (size_t i = 0; i < owned.size(); ++i) {
        jobs.Add(ColorJob4Make({"colour", QV_JOB_COLOR, 0, names[i], nullptr, nullptr}));
        jobs.GetAt(int64_t(i))->m_Objects.push_back(owned[i].get());
    }
    CQV_MivoCutColorJobDialog4 dialog(nullptr, nullptr, &jobs, 1, model.Settings());
    QImage preview;
    bool saved = false;
    ColorJob4Run(dialog, [&](QWidget* w) {
        ASSERT_NE(w, nullptr);
        // expandedTo takes the larger width and height, so the window is never smaller than its
        // size hint. The events are processed so that the new layout is in place before the grabs.
        w->resize(w->sizeHint().expandedTo(QSize(900, 560)));
        QApplication::processEvents();
        saved = w->grab().save(QString::fromStdString(mivora_test::CutScreenFolder() + "/color_job_window_tools.png"));
        preview = w->findChild<QWidget*>("uPrv")->grab().toImage();
        w->findChild<QPushButton*>("bCut")->click();
    });
    EXPECT_TRUE(saved);
    ASSERT_FALSE(preview.isNull());
    EXPECT_EQ(dialog.m_previewData.GetObjects(), std::vector<CQV_MivoObject*>{owned[1].get()});
    // The white mat where the preview lays it out.
    const CQV_MivoControlCutPreview& p = dialog.m_preview;
    const CQV_Rect<long>& mat = p.GetMatRect();
    const double s = p.GetZoom();
    // Left and top are cut down to whole pixels, right and bottom rounded up, so partly covered
    // pixels count as mat. QRect takes its last pixel inclusively, hence the -1: a right edge at
    // 300.4 rounds up to 301 and gives 300.
    const QRect matPixels(QPoint(int(20 - p.GetScrollX() + s * mat.left), int(20 - p.GetScrollY() + s * mat.top)),
                          QPoint(int(std::ceil(20 - p.GetScrollX() + s * mat.right)) - 1,
                                 int(std::ceil(20 - p.GetScrollY() + s * mat.bottom)) - 1));
    ASSERT_GT(matPixels.width(), 20);
    // The samples lie one pixel inside the corners, since the outermost pixels may be only partly
    // covered by the mat.
    EXPECT_EQ(preview.pixelColor(matPixels.topLeft() + QPoint(1, 1)), QColor(Qt::white));
    EXPECT_EQ(preview.pixelColor(matPixels.bottomRight() - QPoint(1, 1)), QColor(Qt::white));
    // Only the job's own green square is drawn, inside the mat, where its inches put it.
    QRect green, other;
    for (int y = 0; y < preview.height(); ++y)
        for (int x = 0; x < preview.width(); ++x) {
            const QColor c = preview.pixelColor(x, y);
            // The limits leave room for blended edge pixels. White passes neither test, as all its
            // channels are high, while a pure red or blue pixel lands in other. Both rectangles
            // start empty and grow to the bounds of their pixels.
            if (c.green() > 150 && c.red() < 100 && c.blue() < 100)
                green |= QRect(x, y, 1, 1);
            else if ((c.red() > 150 || c.blue() > 150) && c.green() < 100)
                other |= QRect(x, y, 1, 1);
        }
    ASSERT_FALSE(green.isEmpty());
    EXPECT_TRUE(other.isEmpty()) << other.x() << "," << other.y();
    EXPECT_TRUE(matPixels.contains(green)) << green.x() << "," << green.y() << " " << green.width();
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The square runs from 144 to 240 across and from 96 to 192 down at 96 to the inch, so its
    // corners are (1.5, 1) and (2.5, 2) inches.
    p.MatToView(144.0 / 96, 96.0 / 96, &x0, &y0);
    p.MatToView(240.0 / 96, 192.0 / 96, &x1, &y1);
    EXPECT_NEAR(green.left(), x0, 2.5);
    EXPECT_NEAR(green.top(), y0, 2.5);
    // QRect::right() is the last pixel inside, one less than the edge, and faint edge pixels miss
    // the colour limits. The tolerance covers both.
    EXPECT_NEAR(green.right(), x1, 2.5);
    EXPECT_NEAR(green.bottom(), y1, 2.5);
}
