/*
 * Drives the shadow layer window through its real widgets and checks what it builds from the
 * selected objects. A test sets up a page with the fixture, then hands Run a step that types and
 * clicks by widget object name while the window is modal. Shapes are read from the window's result
 * inside the step, and the page, undo list and mat previews are compared after Run returns.
 * Geometry is in units of 96 to the inch; where the outline itself matters, it is written to a
 * text file and a Python script compares it with shapely's buffer.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QWidget>

#include <cairo.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPathList.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/files/project/CQV_MivoUndoFormatV5.h"
#include "app/ui/effects/CQV_MivoEffectDialogs.h"
#include "tests/app/ui/MatTestFixture_p.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/ui/TestQtApp.h"
#include "toolkit/core/CQV_XmlWriter.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

using ShadowLayerStep = std::function<void(QWidget*, CQV_MivoShadowLayerDialog*)>;

// Holds a page and mat for one test and puts two process-wide settings, the auto-save hook and the
// default shadow size, into a known state. The destructor gives both back, so the next test starts
// from what this one found.
struct ShadowLayerFixture : mivora_test::MatFixture {
    ShadowLayerFixture(long width = 800, long height = 600) : MatFixture(width, height)
    {
        QV_TestQtApp();
        QV_LoadDefaultStringBundle();
        m_AutoSave = g_MivoUndoAutoSave;
        g_MivoUndoAutoSave = nullptr;
        doc->m_UndoManager.SetLimit(50);
        m_DefaultSize = Mivo_GetAppSettings().m_fDefaultShadowSize;
        // Many expected values rest on this 0.1 inch: 9.6 units in the shapely comparisons, 2.540
        // in the millimetre box and 10 on the slider.
        Mivo_GetAppSettings().m_fDefaultShadowSize = 0.1;
    }
    ~ShadowLayerFixture()
    {
        // This body runs before the base class is torn down, so the mat still exists while its
        // previews are cleared.
        mat->ClearPreviewObjects(true);
        g_MivoUndoAutoSave = m_AutoSave;
        Mivo_GetAppSettings().m_fDefaultShadowSize = m_DefaultSize;
    }

    // Adds to the selection, so two calls leave both objects selected. Handing the object back
    // allows a call such as SetFillColor to be chained on.
    CQV_MivoObject* Select(CQV_MivoObject* o)
    {
        page->m_Selection.Add(o, false, false);
        return o;
    }

    // Writes the page as XML in the undo format. Two equal strings stand for an unchanged page,
    // which covers object order and attributes without comparing objects one by one.
    std::string PageText() const
    {
        std::unique_ptr<CQV_MivoUndoFormat> format(Mivo_NewUndoFormatV5(doc));
        CQV_XmlWriterMemory writer;
        CQV_FileWriterSettings settings;
        settings.bWriteDeclaration = false;
        writer.Open(settings);
        format->WritePage(page, writer);
        writer.Close();
        // The length is passed explicitly, so the copy does not rely on a terminating zero, and it
        // is taken before the writer and its buffer go out of scope.
        return std::string(reinterpret_cast<const char*>(writer.m_pBuffer), size_t(writer.GetLength()));
    }

    // Sums the three preview lists, because an inset shadow is previewed in list 0 and an outset
    // one in list 1. A sum of 0 shows that neither was left behind.
    size_t Previews() const
    {
        return mat->GetPreviewList(0).size() + mat->GetPreviewList(1).size() + mat->GetPreviewList(2).size();
    }

    // Runs the window modally from its layout; the step acts once it is shown.
    int64_t Run(const ShadowLayerStep& step)
    {
        auto* dialog = new CQV_MivoShadowLayerDialog(&workspace, page);
        // Queued before DoModal blocks; the timer fires from the modal event loop, when the window
        // exists. The step is captured by value, the dialog by pointer, which stays valid because
        // it is deleted only after DoModal returns.
        QTimer::singleShot(0, [dialog, step] {
            // A step may close the window. QPointer turns null if the widget is destroyed, so the
            // visibility check after the step never touches a dead widget. It is also null here
            // when there is no dialog implementation.
            QPointer<QWidget> w = dialog->GetDialogImpl() ? dialog->GetDialogImpl()->GetWidget() : nullptr;
            step(w, dialog);
            // A step that left the window open ends it, so the test cannot hang.
            if (w && w->isVisible())
                dialog->OnCommand(QV_FourCC("not!"), nullptr);
        });
        // Blocks until the window ends, so steps may capture a test's locals by reference. The
        // result is a four-character command code, such as "ok  " after OK.
        const int64_t result =
            dialog->DoModal(QV_GetAppInstance(), "CQVNS_MivoShadowLayerWindowController", nullptr, 2154, nullptr);
        // From here on the dialog pointer is dead. Tests that keep a result pointer past Run use
        // it further only if OK has put the object on the page.
        QV_DeleteDialog(dialog);
        return result;
    }

    static void Type(QWidget* w, const char* name, const char* text)
    {
        if (auto* e = w ? w->findChild<QLineEdit*>(name) : nullptr) {
            e->setText(QString::fromUtf8(text));
            // QLineEdit::setText does not emit editingFinished, so it is sent by hand to act like
            // a user leaving the box. Tests that want a change still pending call setText alone.
            Q_EMIT e->editingFinished();
        }
    }
    static void Click(QWidget* w, const char* name)
    {
        // Looks for QAbstractButton so that push buttons and check boxes are both found.
        // QAbstractButton::click does nothing on a disabled button.
        if (auto* b = w ? w->findChild<QAbstractButton*>(name) : nullptr)
            b->click();
    }
    static std::string Text(QWidget* w, const char* name)
    {
        auto* e = w ? w->findChild<QLineEdit*>(name) : nullptr;
        // The marker tells a missing box apart from one that is empty.
        return e ? e->text().toStdString() : std::string("<none>");
    }

    Mivo_UndoAutoSaveFn m_AutoSave = nullptr;
    double m_DefaultSize = 0.05;
};

// A 2 x 1 inch rectangle with a 1 x 0.5 inch hole in its middle.
CQV_MivoObject* ShadowLayerFrame(CQV_MivoPage* page)
{
    // In page units the outer rectangle runs from 192,192 to 384,288 and the hole from 240,216 to
    // 336,264.
    auto* s = new CQV_MivoObjectShape();
    s->m_PathList.AddRect(CQV_Rect<double>(2 * 96, 2 * 96, 4 * 96, 3 * 96));
    s->m_PathList.AddRect(CQV_Rect<double>(2.5 * 96, 2.25 * 96, 3.5 * 96, 2.75 * 96));
    s->m_PathList.UpdateBounds();
    s->RecomputeBounds();
    page->AddObject(s, 1, nullptr);
    return s;
}

// The object's outline as "ring" lines for the shapely check.
void ShadowLayerWriteRings(std::ostream& out, const char* name, const CQV_MivoObject* o)
{
    out << "shape " << name << "\n";
    for (const CQV_MivoSubPath* sp : o->m_PathList.SubPaths()) {
        // Flattening gives a new copy with curves turned into points, which the unique_ptr frees.
        // The object itself is not altered, and a sub-path that yields no copy gets no ring line.
        std::unique_ptr<CQV_MivoSubPath> flat(sp->FlattenNodesCopy(true, 0.5, 1.0));
        if (!flat)
            continue;
        out << "ring";
        for (const CQV_MivoPoint* p : flat->m_Points)
            out << ' ' << p->x << ' ' << p->y;
        out << "\n";
    }
}

std::string ShadowLayerShapely(const std::string& input)
{
    const std::string script = std::string(MIVORA_SOURCE_DIR) + "/tests/app/ui/check_shadow_layer.py";
    int status = 0;
    // Error output is merged into the result, so a Python traceback appears in the test's failure
    // message. The quotes allow spaces in the paths.
    const std::string output = mivora_test::RunCommand("/usr/bin/python3 '" + script + "' '" + input + "' 2>&1", &status);
    // The first line carries the verdict: "ok" for exit status 0, else the status number. Callers
    // compare the first three characters, and the script's own output follows for the message.
    return (status == 0 ? "ok\n" : "status " + std::to_string(status) + "\n") + output;
}

std::string ShadowLayerTempFile(const char* stem)
{
    // The process id keeps test processes running side by side apart, and the stem separates the
    // files within one process.
    return std::string(::testing::TempDir()) + "/" + stem + "_" + std::to_string(::getpid()) + ".txt";
}

int ShadowLayerByte(double v)
{
    // Rounds instead of truncating, so that a channel stored as 96/255 comes back as 96 even if
    // the product falls slightly below it.
    return int(std::lround(v * 255));
}

} // namespace

// One outset layer of 0.1 inch covers shapely's buffer of the same outline, with
// round and with miter corners, within 1 % of its area.
TEST(MivoShadowLayerDialog, OneLayerMatchesShapelysBuffer)
{
    for (const char* join : {"round", "miter"}) {
        // A fresh fixture per corner type, so the second pass starts without the first one's
        // objects, selection or previews.
        ShadowLayerFixture f;
        CQV_MivoObject* square = f.Select(f.Square(2, 2, 2, 1));
        const std::string file = ShadowLayerTempFile(join);
        f.Run([&](QWidget* w, CQV_MivoShadowLayerDialog* d) {
            // An ASSERT inside a step returns from the step only. Run then closes the window and
            // the test goes on to the lines after it.
            ASSERT_NE(w, nullptr);
            auto* combo = w->findChild<QComboBox*>("mTyp");
            ASSERT_NE(combo, nullptr);
            ASSERT_EQ(combo->count(), 3);
            if (std::string(join) == "round") {
                combo->setCurrentIndex(1);
                // Setting the index from code does not emit activated in Qt, so the signal is sent
                // by hand. The miter pass leaves the box alone and thereby checks that type 0 is
                // the initial one.
                Q_EMIT combo->activated(1);
            }
            EXPECT_EQ(d->m_ShadowType, std::string(join) == "round" ? 1 : 0);
            EXPECT_EQ(ShadowLayerFixture::Text(w, "eSiz").substr(0, 5), "0.100");
            ASSERT_NE(d->GetResult(), nullptr);
            EXPECT_EQ(f.mat->GetPreviewList(1).size(), 1u);
            // The stream is local to the step, so the file is flushed and closed before the script
            // reads it.
            std::ofstream out(file);
            ShadowLayerWriteRings(out, "source", square);
            ShadowLayerWriteRings(out, "layer", d->GetResult());
            // The distance is in page units: 0.1 inch times 96 is 9.6.
            out << "compare layer source 9.6 " << join << "\n";
        });
        EXPECT_EQ(ShadowLayerShapely(file).substr(0, 3), "ok\n") << ShadowLayerShapely(file);
        // Must come after the check above, whose message runs the script on the file a second time
        // when the check fails.
        std::remove(file.c_str());
    }
}

// Three layers with gap factor 2: each grown from the one before by d, 2d and 4d,
// the outermost first in the group, coloured a third of the way further each.
TEST(MivoShadowLayerDialog, ThreeLayersGrowFromEachOtherWithGradedColours)
{
    ShadowLayerFixture f;
    CQV_MivoObject* square = f.Select(f.Square(2, 2, 2, 1));
    square->SetFillColor(CQV_Color(200 / 255.0, 100 / 255.0, 40 / 255.0));
    const std::string file = ShadowLayerTempFile("three");
    f.Run([&](QWidget* w, CQV_MivoShadowLayerDialog* d) {
        // The count goes in before the gap, because the gap box is disabled while there is only
        // one layer.
        ShadowLayerFixture::Type(w, "eCnt", "3");
        ShadowLayerFixture::Type(w, "eGap", "2");
        EXPECT_TRUE(w->findChild<QLineEdit*>("eGap")->isEnabled());
        auto* group = dynamic_cast<CQV_MivoObjectGroup*>(d->GetResult());
        ASSERT_NE(group, nullptr);
        ASSERT_EQ(group->m_Children.size(), 3u);
        // Outermost first: the largest bounds come first.
        CQV_MivoObject* outer = group->m_Children[0];
        CQV_MivoObject* middle = group->m_Children[1];
        CQV_MivoObject* inner = group->m_Children[2];
        EXPECT_GT(outer->m_Bounds.Width(), middle->m_Bounds.Width());
        EXPECT_GT(middle->m_Bounds.Width(), inner->m_Bounds.Width());
        std::ofstream out(file);
        ShadowLayerWriteRings(out, "source", square);
        ShadowLayerWriteRings(out, "first", inner);
        ShadowLayerWriteRings(out, "second", middle);
        ShadowLayerWriteRings(out, "third", outer);
        // Each distance is the step from the layer before, not from the source: 9.6, then 9.6 x 2
        // = 19.2, then 9.6 x 4 = 38.4.
        out << "compare first source 9.6 miter\n";
        out << "compare second first 19.2 miter\n";
        out << "compare third second 38.4 miter\n";
        out.close();
        // Start 150,75,30 and end 20,10,4 from the fill.
        const int start[3] = {150, 75, 30}, end[3] = {20, 10, 4};
        CQV_MivoObject* layers[3] = {inner, middle, outer};
        for (int i = 0; i < 3; ++i) {
            CQV_Color c;
            layers[i]->GetFillColor(c);
            const double channels[3] = {c.fRed, c.fGreen, c.fBlue};
            // The divisor is the layer count, not the count less one, so the outermost layer stops
            // short of the end colour. Red goes 150, 106.67, 63.33 and does not reach 20.
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(channels[k] * 255, start[k] + (end[k] - start[k]) * i / 3.0, 1e-6)
                    << "layer " << i << " channel " << k;
        }
    });
    EXPECT_EQ(ShadowLayerShapely(file).substr(0, 3), "ok\n") << ShadowLayerShapely(file);
    std::remove(file.c_str());
}

// A count beyond the stepper's 10 is kept at 10 layers.
TEST(MivoShadowLayerDialog, LayerCountIsCappedAtTen)
{
    ShadowLayerFixture f;
    f.Select(f.Square(2, 2, 1, 1));
    f.Run([&](QWidget* w, CQV_MivoShadowLayerDialog* d) {
        // Set before the count, so that the ten layers start from a step of 0.01 inch and not from
        // the default 0.1.
        ShadowLayerFixture::Type(w, "eSiz", "0.01");
        ShadowLayerFixture::Type(w, "eCnt", "5000");
        EXPECT_EQ(d->m_LayerCount, 10);
        EXPECT_EQ(ShadowLayerFixture::Text(w, "eCnt"), "10");
        ASSERT_NE(d->GetResult(), nullptr);
        EXPECT_EQ(d->GetResult()->m_Children.size(), 10u);
    });
}

// A size above the box's 10 inches is refused in words: the box shows the size in force,
// the preview stays, and OK with it left in the box keeps the window and the page.
TEST(MivoShadowLayerDialog, SizeBeyondTheBoxIsRefusedInWords)
{
    ShadowLayerFixture f;
    f.Select(f.Square(2, 2, 1, 1));
    const std::string before = f.PageText();
    // Has to exist before Run and outlive it, since the messages shown during the step are counted
    // afterwards.
    mivora_test::ScriptedMessageBoxes boxes;
    std::string shown;
    double size = 0;
    bool openAfterOk = false;
    f.Run([&](QWidget* w, CQV_MivoShadowLayerDialog* d) {
        ShadowLayerFixture::Type(w, "eSiz", "0.2");
        // The first refusal comes when the edit is finished: the box returns to 0.2, the last
        // accepted value.
        ShadowLayerFixture::Type(w, "eSiz", "5000");
        shown = ShadowLayerFixture::Text(w, "eSiz");
        size = d->m_Size;
        // Without editingFinished the 5000 stays pending, so OK has to check the text itself. This
        // gives the second message.
        if (auto* e = w->findChild<QLineEdit*>("eSiz"))
            e->setText("5000");
        ShadowLayerFixture::Click(w, "bOk");
        openAfterOk = w->isVisible();
        // OK left the window open, so the step ends it itself; the page text is then compared
        // after a cancel.
        ShadowLayerFixture::Click(w, "bCancel");
    });
    EXPECT_NEAR(size, 0.2, 1e-9);
    EXPECT_EQ(shown.substr(0, 5), "0.200") << shown;
    EXPECT_TRUE(openAfterOk);
    EXPECT_EQ(f.PageText(), before);
    ASSERT_EQ(boxes.GetShown().size(), 2u);
    for (const auto& box : boxes.GetShown())
        EXPECT_EQ(box.text, "The size must be from 0 to 10 in.");
}

// A black selection starts from mid grey: 96,96,96 and 12,12,12.
TEST(MivoShadowLayerDialog, BlackSelectionGivesGreyColours)
{
    ShadowLayerFixture f;
    // A share of black would be black for both colours, so this case needs its own starting grey.
    f.Select(f.Square(2, 2, 1, 1))->SetFillColor(CQV_Color(0.0, 0.0, 0.0));
    f.Run([&](QWidget*, CQV_MivoShadowLayerDialog* d) {
        EXPECT_EQ(ShadowLayerByte(d->m_StartColor.fRed), 96);
        EXPECT_EQ(ShadowLayerByte(d->m_StartColor.fGreen), 96);
        EXPECT_EQ(ShadowLayerByte(d->m_StartColor.fBlue), 96);
        EXPECT_EQ(ShadowLayerByte(d->m_EndColor.fRed), 12);
        EXPECT_EQ(ShadowLayerByte(d->m_EndColor.fBlue), 12);
        CQV_Color shown;
        // The colour button has to show the computed start colour, not just the member hold it.
        d->m_buttonColor.GetColor(&shown);
        EXPECT_EQ(ShadowLayerByte(shown.fGreen), 96);
    });
}

// Inset switches the size to 0.05 inch (0.1 when off again) and puts the shadow on
// top of the page, inside the object, previewed in front.
TEST(MivoShadowLayerDialog, InsetShrinksAndGoesOnTop)
{
    ShadowLayerFixture f;
    f.Select(f.Square(2, 2, 2, 1));
    // Unselected and added later, so it lies above the selected square. The shadow must end up
    // above this one too, not merely above its source.
    f.Square(5, 5, 1, 1);
    CQV_MivoObject* inserted = nullptr;
    const int64_t result = f.Run([&](QWidget* w, CQV_MivoShadowLayerDialog* d) {
        ShadowLayerFixture::Click(w, "cIns");
        EXPECT_DOUBLE_EQ(d->m_Size, 0.05);
        EXPECT_EQ(ShadowLayerFixture::Text(w, "eSiz").substr(0, 5), "0.050");
        // Three clicks in all: on gives 0.05, off gives 0.1, and on again leaves inset active for
        // the preview check and OK.
        ShadowLayerFixture::Click(w, "cIns");
        EXPECT_DOUBLE_EQ(d->m_Size, 0.1);
        ShadowLayerFixture::Click(w, "cIns");
        EXPECT_EQ(f.mat->GetPreviewList(0).size(), 1u);
        EXPECT_EQ(f.mat->GetPreviewList(1).size(), 0u);
        // Taken before OK. The pointer stays usable after the window is deleted because the object
        // now belongs to the page.
        inserted = d->GetResult();
        ShadowLayerFixture::Click(w, "bOk");
    });
    EXPECT_EQ(result, int64_t(QV_FourCC("ok  ")));
    ASSERT_NE(inserted, nullptr);
    ASSERT_FALSE(f.page->m_pRoot->m_Children.empty());
    EXPECT_EQ(f.page->m_pRoot->m_Children.back(), inserted);
    // The square spans 2 to 4 inches across and 2 to 3 down, so shrinking by 0.05 puts the left
    // edge at 196.8 and the bottom at 283.2 units.
    EXPECT_NEAR(inserted->m_Bounds.left, 2.05 * 96, 0.5);
    EXPECT_NEAR(inserted->m_Bounds.bottom, 2.95 * 96, 0.5);
    EXPECT_EQ(f.Previews(), 0u);
}

// Blackout grows only the outer contour: no hole is left, and the area is shapely's
// buffer of the filled outline.
TEST(MivoShadowLayerDialog, BlackoutLeavesTheHolesOut)
{
    ShadowLayerFixture f;
    CQV_MivoObject* frame = f.Select(ShadowLayerFrame(f.page));
    const std::string file = ShadowLayerTempFile("blackout");
    f.Run([&](QWidget* w, CQV_MivoShadowLayerDialog* d) {
        ASSERT_NE(d->GetResult(), nullptr);
        // The hole survives at first: 1 x 0.5 inch, narrowed by 0.1 on each side, still leaves 0.8
        // x 0.3.
        EXPECT_EQ(d->GetResult()->m_PathList.GetSubPathCount(), 2);
        ShadowLayerFixture::Click(w, "cBlk");
        // The result is fetched again after the click, because a changed setting can replace the
        // object.
        ASSERT_NE(d->GetResult(), nullptr);
        EXPECT_EQ(d->GetResult()->m_PathList.GetSubPathCount(), 1);
        std::ofstream out(file);
        ShadowLayerWriteRings(out, "frame", frame);
        ShadowLayerWriteRings(out, "solid", d->GetResult());
        // The frame is written with both its rings, so the last word asks for the comparison with
        // the filled outline.
        out << "compare solid frame 9.6 miter solid\n";
    });
    EXPECT_EQ(ShadowLayerShapely(file).substr(0, 3), "ok\n") << ShadowLayerShapely(file);
    std::remove(file.c_str());
}

// OK puts one "Shadow Layer" directly behind the lowest selected object, as one undo
// step whose Undo gives the page back; with print-and-cut the types are set and the
// step takes them back too.
TEST(MivoShadowLayerDialog, OkInsertsBehindTheLowestSelectedObjectInOneStep)
{
    ShadowLayerFixture f;
    // Selected and unselected objects alternate from the bottom up. This tells "behind the lowest
    // selected" apart from the bottom of the page and from behind the topmost selected object.
    CQV_MivoObject* below = f.Square(0.5, 0.5, 0.5, 0.5);
    CQV_MivoObject* low = f.Select(f.Square(2, 2, 1, 1));
    CQV_MivoObject* between = f.Square(6, 6, 1, 1);
    CQV_MivoObject* high = f.Select(f.Square(3.5, 2, 1, 1));
    // Text and step count are taken after the setup, so that only the window's own work shows up
    // as a difference.
    const std::string before = f.PageText();
    const int64_t steps = f.doc->m_UndoManager.GetActionCount();
    CQV_MivoObject* previewed = nullptr;
    const int64_t result = f.Run([&](QWidget* w, CQV_MivoShadowLayerDialog* d) {
        previewed = d->GetResult();
        // Clicked after the preview was fetched. The pointer check further down therefore also
        // shows that this option does not rebuild the shapes.
        ShadowLayerFixture::Click(w, "cPnc");
        ShadowLayerFixture::Click(w, "bOk");
    });
    EXPECT_EQ(result, int64_t(QV_FourCC("ok  ")));
    EXPECT_EQ(f.doc->m_UndoManager.GetActionCount(), steps + 1);
    ASSERT_NE(f.doc->m_UndoManager.GetUndoAction(), nullptr);
    EXPECT_EQ(f.doc->m_UndoManager.GetUndoAction()->m_Title.GetString(), std::string("Shadow Layer"));
    const std::vector<CQV_MivoObject*>& layers = f.page->m_pRoot->m_Children;
    ASSERT_EQ(layers.size(), 5u);
    EXPECT_EQ(layers[0], below);
    EXPECT_EQ(layers[2], low);
    EXPECT_EQ(layers[3], between);
    EXPECT_EQ(layers[4], high);
    CQV_MivoObject* shadow = layers[1];
    // Nothing changed since the preview: the previewed shapes went in.
    EXPECT_EQ(shadow, previewed);
    EXPECT_EQ(shadow->m_Name.GetString(), std::string("Shadow Layer"));
    int32_t type = 0;
    shadow->GetCutDrawType(type);
    EXPECT_EQ(type, 3);
    low->GetCutDrawType(type);
    EXPECT_EQ(type, 4);
    high->GetCutDrawType(type);
    EXPECT_EQ(type, 4);
    between->GetCutDrawType(type);
    EXPECT_EQ(type, 0);
    CQV_Color stroke;
    shadow->GetStrokeColor(stroke);
    EXPECT_EQ(ShadowLayerByte(stroke.fRed), 136);
    EXPECT_EQ(f.Previews(), 0u);

    ASSERT_TRUE(f.doc->m_UndoManager.Undo());
    // Comparing the whole page text covers the inserted object and the types set on the selected
    // ones in one go.
    EXPECT_EQ(f.PageText(), before);
}

// A change typed just before OK builds the shadow anew instead of keeping the preview.
TEST(MivoShadowLayerDialog, OkAfterAChangeBuildsAnew)
{
    ShadowLayerFixture f;
    f.Select(f.Square(2, 2, 1, 1));
    CQV_MivoObject* previewed = nullptr;
    f.Run([&](QWidget* w, CQV_MivoShadowLayerDialog* d) {
        previewed = d->GetResult();
        // No editingFinished is sent, so the preview still has the old size when OK is clicked.
        w->findChild<QLineEdit*>("eSiz")->setText("0.2");
        ShadowLayerFixture::Click(w, "bOk");
    });
    ASSERT_EQ(f.page->m_pRoot->m_Children.size(), 2u);
    CQV_MivoObject* shadow = f.page->m_pRoot->m_Children[0];
    // The old preview pointer is only compared, not followed, as the object may be gone by now.
    EXPECT_NE(shadow, previewed);
    // The left edge moves out from 2 to 1.8 inches; a leftover 0.1 preview would sit at 1.9, which
    // is 9.6 units off and well beyond the tolerance.
    EXPECT_NEAR(shadow->m_Bounds.left, 1.8 * 96, 0.5);
}

// Cancel and the close box after previews leave the page as it was, no step and
// nothing on the mat.
TEST(MivoShadowLayerDialog, CancelAndCloseBoxLeaveThePage)
{
    for (const char* way : {"cancel", "close"}) {
        ShadowLayerFixture f;
        f.Select(f.Square(2, 2, 1, 1));
        const std::string before = f.PageText();
        const int64_t steps = f.doc->m_UndoManager.GetActionCount();
        f.Run([&](QWidget* w, CQV_MivoShadowLayerDialog*) {
            ShadowLayerFixture::Type(w, "eCnt", "3");
            ShadowLayerFixture::Click(w, "cOut");
            // Three layers count as one preview because they sit in one group, and the earlier
            // previews must have been replaced, not added to.
            EXPECT_EQ(f.Previews(), 1u);
            if (std::string(way) == "cancel")
                ShadowLayerFixture::Click(w, "bCancel");
            else
                w->close();
        });
        EXPECT_EQ(f.PageText(), before) << way;
        EXPECT_EQ(f.doc->m_UndoManager.GetActionCount(), steps) << way;
        EXPECT_EQ(f.Previews(), 0u) << way;
    }
}

// The window beside the mat with three layers previewed, written for a look.
TEST(MivoShadowLayerDialog, ScreenshotWithThreeLayers)
{
    ShadowLayerFixture f(900, 700);
    f.mat->SetZoom(0.6);
    f.mat->ShowRulers(false, false);
    f.Select(f.Square(2, 2, 2, 1.5))->SetFillColor(CQV_Color(0.2, 0.4, 0.9));
    QImage matImage, window;
    f.Run([&](QWidget* w, CQV_MivoShadowLayerDialog*) {
        ShadowLayerFixture::Type(w, "eSiz", "0.15");
        ShadowLayerFixture::Type(w, "eCnt", "3");
        // Redraws the view so that its surface holds the new layers before the pixels are read.
        f.mat->UpdateView(QV_MAT_UPDATE_MAT | QV_MAT_UPDATE_NO_FRAME);
        cairo_surface_t* s = f.mat->GetViewSurface();
        ASSERT_NE(s, nullptr);
        // Cairo requires a flush before its pixel memory is read directly.
        cairo_surface_flush(s);
        // This QImage constructor only wraps cairo's memory; the copy gives an image of its own
        // that remains valid once the mat redraws or goes away.
        matImage = QImage(cairo_image_surface_get_data(s), cairo_image_surface_get_width(s),
                          cairo_image_surface_get_height(s), cairo_image_surface_get_stride(s), QImage::Format_RGB32)
                       .copy();
        window = w->grab().toImage();
    });
    ASSERT_FALSE(matImage.isNull());
    ASSERT_FALSE(window.isNull());
    QImage shot(matImage.width() + window.width() + 20, std::max(matImage.height(), window.height()),
                QImage::Format_RGB32);
    // A new QImage has undefined pixels, and the gap and the area below the shorter picture are
    // not painted over.
    shot.fill(Qt::white);
    QPainter painter(&shot);
    painter.drawImage(0, 0, matImage);
    painter.drawImage(matImage.width() + 20, 0, window);
    // Ends painting before the image is saved.
    painter.end();
    const char* folder = std::getenv("MIVORA_TEST_SHOTS");
    const std::string path = std::string(folder ? folder : ".") + "/shadow_layer_dialog.png";
    EXPECT_TRUE(shot.save(QString::fromStdString(path)));
}

// A millimetre document shows the size in millimetres; the slider counts 1/96 inch.
TEST(MivoShadowLayerDialog, MillimetresAndTheSlider)
{
    ShadowLayerFixture f;
    // Set before the window opens, so its first text is already in millimetres: 0.1 inch is 2.54
    // mm.
    f.doc->m_Units = 1;
    f.Select(f.Square(2, 2, 1, 1));
    f.Run([&](QWidget* w, CQV_MivoShadowLayerDialog* d) {
        const std::string shown = ShadowLayerFixture::Text(w, "eSiz");
        EXPECT_EQ(shown.rfind("2.540", 0), 0u) << shown;
        EXPECT_NE(shown.find("mm"), std::string::npos) << shown;
        auto* slider = w->findChild<QSlider*>("slSz");
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->value(), 10);  // 9.6 rounded
        ShadowLayerFixture::Type(w, "eSiz", "5.08");
        // 5.08 mm is exactly 0.2 inch. The slider shows 19 for 19.2, and that rounding must not
        // flow back into the size, which would become about 0.198.
        EXPECT_NEAR(d->m_Size, 0.2, 1e-12);
        EXPECT_EQ(slider->value(), 19);
        // Now the slider drives the size: 48/96 is 0.5 inch, shown as 12.700 mm, and the shadow's
        // left edge moves to 1.5 inches.
        slider->setValue(48);
        EXPECT_NEAR(d->m_Size, 0.5, 1e-12);
        EXPECT_EQ(ShadowLayerFixture::Text(w, "eSiz").rfind("12.700", 0), 0u);
        ASSERT_NE(d->GetResult(), nullptr);
        EXPECT_NEAR(d->GetResult()->m_Bounds.left, 1.5 * 96, 0.5);
    });
}

// The miter box shows for pointed corners only; gap and end colour wait for a second layer.
TEST(MivoShadowLayerDialog, ControlsFollowTheTypeAndTheCount)
{
    ShadowLayerFixture f;
    f.Select(f.Square(2, 2, 1, 1));
    f.Run([&](QWidget* w, CQV_MivoShadowLayerDialog*) {
        auto* miter = w->findChild<QLineEdit*>("eMit");
        auto* gap = w->findChild<QLineEdit*>("eGap");
        auto* end = w->findChild<QAbstractButton*>("bCo2");
        auto* combo = w->findChild<QComboBox*>("mTyp");
        ASSERT_TRUE(miter && gap && end && combo);
        // isHidden reports the widget's own hidden state, whatever its parents are doing.
        EXPECT_FALSE(miter->isHidden());
        EXPECT_FALSE(gap->isEnabled());
        EXPECT_FALSE(end->isEnabled());
        combo->setCurrentIndex(2);
        Q_EMIT combo->activated(2);
        EXPECT_TRUE(miter->isHidden());
        ShadowLayerFixture::Type(w, "eCnt", "2");
        EXPECT_TRUE(gap->isEnabled());
        EXPECT_TRUE(end->isEnabled());
        ShadowLayerFixture::Type(w, "eGap", "7");
        // A gap that is too large is pulled to 3.0, unlike a size out of range, which falls back
        // to the previous value.
        EXPECT_EQ(ShadowLayerFixture::Text(w, "eGap"), "3.0");
    });
}
