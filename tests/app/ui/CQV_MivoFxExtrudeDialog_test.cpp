/*
 * Runs the extrude window with scripted clicks and typing, then checks the preview list, the
 * page's layers and the undo steps. Values are gathered in the callback while the window is open
 * and asserted once it has closed. Auto preview starts on, so tests that need to tell one
 * preview's cause from another switch it off and clear the list first. A parameterised test at the
 * end covers values the effect refuses.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/ui/effects/CQV_MivoFxExtrude.h"
#include "tests/app/ui/effects/FxAddedStep_p.h"
#include "tests/app/ui/FxDialogFixture_p.h"
#include "tests/app/ui/FxExtrudeRun_p.h"
#include "tests/app/ui/effects/FxShapeCheck_p.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

using mivora_test::FxDialogFixture;
using mivora_test::FxShapeCheck;
using mivora_test::RunExtrudeDialog;

namespace {

// Has the script measure how much of the object the body covers. It returns -1, which no real
// overlap can be, when the script does not give exactly one line.
double ExtrudeOverlap(const CQV_MivoObject* body, const CQV_MivoObject* object)
{
    FxShapeCheck c;
    c.Add("body", {body});
    c.Add("objects", {object});
    c.Check(R"({"op":"overlap","a":"body","b":"objects"})");
    const std::vector<std::string> m = c.Run();
    return m.size() == 1 ? std::stod(m[0]) : -1;
}

} // namespace

// Previews come at once (auto preview starts on) and lie beneath the page's objects;
// Cancel after several leaves the page as it was and no step.
TEST(MivoFxExtrudeDialog, CancelAfterPreviewsLeavesNothing)
{
    FxDialogFixture f;
    f.SelectSquare(2, 2, 1, 1);
    const std::string before = f.PageText();
    const int64_t steps = f.Steps();
    size_t first = 0, later = 0;
    // Empties the list before the window opens, so the first count holds just what opening it
    // previewed.
    f.mat->ClearPreviewObjects(true);
    RunExtrudeDialog(f, [&](QWidget* w, CQV_MivoFxExtrudeDialog*) {
        first = f.mat->GetPreviewList(1).size();
        FxDialogFixture::Type(w, "eDep", "1");
        FxDialogFixture::Click(w, "bPrv");
        // Still one after an edit and a button click: a new preview replaces the last one instead
        // of piling up.
        later = f.mat->GetPreviewList(1).size();
        FxDialogFixture::Click(w, "bCancel");
    });
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(later, 1u);
    EXPECT_EQ(f.mat->GetPreviewList(1).size(), 0u);
    EXPECT_EQ(f.Steps(), steps);
    EXPECT_EQ(f.PageText(), before);
}

// OK puts one "3D Extrude" behind the backmost selected object as one step holding
// one added object; remove foreground cuts the preview as it cuts the body OK adds.
TEST(MivoFxExtrudeDialog, OkInsertsTheBodyBehindTheSelection)
{
    FxDialogFixture f;
    CQV_MivoObject* square = f.SelectSquare(2, 2, 1, 1);
    const std::string before = f.PageText();
    const int64_t steps = f.Steps();
    // Stays at -1 unless exactly one preview was there to measure, which the check for at least
    // zero then reports.
    double previewOverlap = -1;
    RunExtrudeDialog(f, [&](QWidget* w, CQV_MivoFxExtrudeDialog*) {
        // click() toggles, so the box must start unchecked for this to turn the cut on.
        if (auto* box = w->findChild<QCheckBox*>("cRmf"))
            box->click();
        FxDialogFixture::Click(w, "bPrv");
        // Measured before OK, which empties the preview list.
        if (f.mat->GetPreviewList(1).size() == 1)
            previewOverlap = ExtrudeOverlap(f.mat->GetPreviewList(1).front(), square);
        FxDialogFixture::Click(w, "bOk");
    });
    EXPECT_GE(previewOverlap, 0);
    // The square is 1 x 1, so 0.05 allows a twentieth of it to stay covered.
    EXPECT_LE(previewOverlap, 0.05) << "the preview has the front cut out";
    EXPECT_EQ(f.Steps(), steps + 1);
    const std::vector<CQV_MivoObject*>& layers = f.Page()->m_pRoot->m_Children;
    // The square was the only object, so two layers mean that one body was added; index 0 is the
    // back.
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_STREQ(layers[0]->m_Name.GetString(), "3D Extrude");
    EXPECT_EQ(layers[1], square);
    EXPECT_LE(ExtrudeOverlap(layers[0], square), 0.05) << "the committed body has the front cut out";
    EXPECT_EQ(f.mat->GetPreviewList(1).size(), 0u);
    const mivora_test::FxAddedStep step = mivora_test::FxNewestStep(f.doc->m_UndoManager);
    // The step carries the effect's own title here, while the drop shadow's step is titled "FX".
    EXPECT_EQ(step.title, "3D Extrude");
    EXPECT_EQ(step.items, 1);
    EXPECT_EQ(step.addedObjects, 1);
    ASSERT_TRUE(f.doc->m_UndoManager.Undo());
    EXPECT_EQ(f.PageText(), before);
    ASSERT_TRUE(f.doc->m_UndoManager.Redo());
    // The list is read from the page again, as Undo and Redo have changed it since the body was
    // added.
    ASSERT_EQ(f.Page()->m_pRoot->m_Children.size(), 2u);
    EXPECT_STREQ(f.Page()->m_pRoot->m_Children[0]->m_Name.GetString(), "3D Extrude");
}

// With auto preview off only the preview button previews.
TEST(MivoFxExtrudeDialog, WithoutAutoPreviewOnlyTheButtonPreviews)
{
    FxDialogFixture f;
    f.SelectSquare(2, 2, 1, 1);
    // Starts at 9 so that a callback that never ran cannot pass the check for zero.
    size_t afterEdit = 9, afterButton = 0;
    RunExtrudeDialog(f, [&](QWidget* w, CQV_MivoFxExtrudeDialog*) {
        if (auto* box = w->findChild<QCheckBox*>("cPrv"))
            box->click();
        // Must follow the click that turns auto preview off: the preview made on opening is still
        // listed and would be counted after the edit.
        f.mat->ClearPreviewObjects(true);
        FxDialogFixture::Type(w, "eAnx", "0.5");
        afterEdit = f.mat->GetPreviewList(1).size();
        FxDialogFixture::Click(w, "bPrv");
        afterButton = f.mat->GetPreviewList(1).size();
        FxDialogFixture::Click(w, "bCancel");
    });
    EXPECT_EQ(afterEdit, 0u);
    EXPECT_EQ(afterButton, 1u);
}

namespace {

// One set of refused input: the boxes to fill, as pairs of control id and text typed in that
// order, and the words expected in the message. Boxes not listed keep the values the window opened
// with.
struct ExtrudeRefusedCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> typed;
    const char* message;  // words of the message shown, or null for none
};

// Each name becomes part of a test name, so it must be unique and hold only letters and digits.
const ExtrudeRefusedCase kExtrudeRefusedCases[] = {
    {"AnEmptyBox", {{"eAnz", ""}}, nullptr},
    // Too large to trace: refused before its picture is allocated.
    {"AnOversizedSweep", {{"eAnx", "90"}, {"eAny", "90"}, {"eDep", "90"}}, "larger than the program can trace"},
};

class MivoFxExtrudeRefused : public ::testing::TestWithParam<ExtrudeRefusedCase> {};

} // namespace

// Refused values: no preview, the reason in words when there is one, and OK keeps the
// window open to change them.
TEST_P(MivoFxExtrudeRefused, NoPreviewAndOkKeepsTheWindowOpen)
{
    const ExtrudeRefusedCase& c = GetParam();
    FxDialogFixture f;
    f.SelectSquare(2, 2, 1, 1);
    // Created before the window opens so that a message raised during the run is recorded for the
    // checks below.
    mivora_test::ScriptedMessageBoxes boxes;
    bool open = false;
    size_t previews = 9;
    RunExtrudeDialog(f, [&](QWidget* w, CQV_MivoFxExtrudeDialog*) {
        if (auto* box = w->findChild<QCheckBox*>("cPrv"))
            box->click();
        f.mat->ClearPreviewObjects(true);
        // Forgets messages from opening the window, so those read later come from the typed
        // values.
        boxes.ClearShown();
        // With auto preview off, typing several values does not try a preview of each half-entered
        // set; the button tries them together.
        for (const auto& typed : c.typed)
            FxDialogFixture::Type(w, typed.first, typed.second);
        FxDialogFixture::Click(w, "bPrv");
        previews = f.mat->GetPreviewList(1).size();
        FxDialogFixture::Click(w, "bOk");
        // Read between OK and Cancel, the one moment that shows whether OK left the window open.
        open = w->isVisible();
        // Since a refused OK does not close the window, Cancel is what lets the run end.
        FxDialogFixture::Click(w, "bCancel");
    });
    EXPECT_EQ(previews, 0u);
    EXPECT_TRUE(open);
    // The selected square alone: the refused OK added no body.
    EXPECT_EQ(f.Page()->m_pRoot->m_Children.size(), 1u);
    // A null message means that the case makes no demand on messages, not that none may appear.
    if (c.message) {
        // Asserted, not just expected, because back() on an empty list is undefined.
        ASSERT_GE(boxes.GetCount(), 1u);
        EXPECT_NE(boxes.GetShown().back().text.find(c.message), std::string::npos) << boxes.GetShown().back().text;
    }
}

// The generator names tests by case instead of by index, as in
// Cases/MivoFxExtrudeRefused.NoPreviewAndOkKeepsTheWindowOpen/AnEmptyBox.
INSTANTIATE_TEST_SUITE_P(Cases, MivoFxExtrudeRefused, ::testing::ValuesIn(kExtrudeRefusedCases),
                         [](const ::testing::TestParamInfo<ExtrudeRefusedCase>& i) { return std::string(i.param.name); });
