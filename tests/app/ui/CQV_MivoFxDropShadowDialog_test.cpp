/*
 * Opens the drop shadow window through its command, works its controls from a callback while it is
 * open, and judges the outcome by the page, the undo steps and the preview list. Previews exist
 * only while the window is up, so they are counted and measured inside the callback and asserted
 * after the run. Geometry is checked by a script that compares the shadow with the selected
 * objects. The global g_bAutoPreview is shared by the tests, so those that depend on it set it
 * before opening the window.
 */
#include <gtest/gtest.h>

#include <QCheckBox>

#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"
#include "app/ui/effects/CQV_MivoFxDropShadow.h"
#include "app/ui/effects/CQV_MivoFxExtrude.h"
#include "tests/app/ui/effects/FxAddedStep_p.h"
#include "tests/app/ui/FxDialogFixture_p.h"
#include "tests/app/ui/effects/FxShapeCheck_p.h"

using mivora_test::FxDialogFixture;
using mivora_test::FxShapeCheck;

namespace {

const uint64_t kDropShadowCommand = QV_FourCC("mOds");

// The shadow's measures against the union of the objects: area of the symmetric
// difference with the objects moved by the default offset (relative), and overlap.
std::vector<double> ShadowDialogMeasure(const CQV_MivoObject* shadow, const std::vector<const CQV_MivoObject*>& objects)
{
    FxShapeCheck c;
    c.Add("shadow", {shadow});
    c.Add("objects", objects);
    // The order of the two checks fixes the result: element 0 is the symmetric difference, element
    // 1 the overlap. The 0.1 offsets are the effect's defaults, so element 0 is near zero only for
    // an uncut shadow at default settings.
    c.Check(R"({"op":"symdiff","a":"shadow","b":"objects","dx":0.1,"dy":0.1})");
    c.Check(R"({"op":"overlap","a":"shadow","b":"objects"})");
    std::vector<double> out;
    // A script that fails yields fewer lines, so callers assert a size of two before indexing.
    for (const std::string& line : c.Run())
        out.push_back(std::stod(line));
    return out;
}

} // namespace

TEST(MivoFxDropShadowDialog, PreviewLiesBeneathAndCancelLeavesThePage)
{
    FxDialogFixture f;
    CQV_MivoObject* square = f.SelectSquare(1, 1, 2, 1);
    const std::string before = f.PageText();
    const int64_t steps = f.Steps();
    // With auto-preview off, the preview measured below comes from the bUpd click.
    g_bAutoPreview = false;
    size_t beneath = 0, above = 0;
    std::vector<double> preview;
    f.Run(kDropShadowCommand, [&](QWidget* w, CQV_MivoFxDialog*) {
        FxDialogFixture::Click(w, "bUpd");
        beneath = f.mat->GetPreviewList(1).size();
        above = f.Previews();
        // Measured here because Cancel empties the list, after which there is no preview left to
        // look at.
        if (beneath == 1)
            preview = ShadowDialogMeasure(f.mat->GetPreviewList(1).front(), {square});
        // A second update before Cancel makes sure that repeated previews are cleaned up too, not
        // just the first.
        FxDialogFixture::Click(w, "bUpd");
        FxDialogFixture::Click(w, "bCancel");
    });
    EXPECT_EQ(beneath, 1u);
    EXPECT_EQ(above, 0u);
    ASSERT_EQ(preview.size(), 2u);
    EXPECT_LE(preview[0], 0.005);
    EXPECT_EQ(f.mat->GetPreviewList(1).size(), 0u);
    EXPECT_EQ(f.Steps(), steps);
    EXPECT_EQ(f.PageText(), before);
}

// OK puts one "Shadow" into the page below the backmost selected object and below its
// predecessor, as one step holding one added object; Undo takes it away again.
TEST(MivoFxDropShadowDialog, OkAddsTheShadowBehindTheBackmostSelectedObject)
{
    FxDialogFixture f;
    // Placed first and left unselected, so it lies behind both selected squares and shows how far
    // down the shadow is inserted.
    CQV_MivoObject* first = f.Square(5, 1, 1, 1);
    CQV_MivoObject* back = f.SelectSquare(1, 1, 2, 1);
    CQV_MivoObject* front = f.SelectSquare(2.5, 1.5, 1, 1);
    const std::string before = f.PageText();
    const int64_t steps = f.Steps();
    // Auto-preview is on here so that OK also has to clear previews made without a click.
    g_bAutoPreview = true;
    f.Run(kDropShadowCommand, [&](QWidget* w, CQV_MivoFxDialog*) { FxDialogFixture::Click(w, "bOk"); });
    g_bAutoPreview = false;
    EXPECT_EQ(f.Steps(), steps + 1);
    // A reference to the live child list, back to front: index 0 is the backmost object.
    const std::vector<CQV_MivoObject*>& layers = f.Page()->m_pRoot->m_Children;
    ASSERT_EQ(layers.size(), 4u);
    CQV_MivoObject* shadow = layers[0];
    EXPECT_STREQ(shadow->m_Name.GetString(), "Shadow");
    EXPECT_EQ(layers[1], first);
    EXPECT_EQ(layers[2], back);
    EXPECT_EQ(layers[3], front);
    EXPECT_EQ(f.Page()->m_Selection.GetCount(), 0);
    EXPECT_EQ(f.mat->GetPreviewList(1).size(), 0u);
    const mivora_test::FxAddedStep step = mivora_test::FxNewestStep(f.doc->m_UndoManager);
    EXPECT_EQ(step.title, "FX");
    EXPECT_EQ(step.items, 1);
    EXPECT_EQ(step.addedObjects, 1);
    // Measured while the shadow is still in the page, before Undo takes it out. The squares share
    // 0.5 x 0.5, so the union has an area of 2 + 1 - 0.25 = 2.75.
    const std::vector<double> m = ShadowDialogMeasure(shadow, {back, front});
    ASSERT_EQ(m.size(), 2u);
    EXPECT_LE(m[0], 0.005) << "one shadow of the union";
    ASSERT_TRUE(f.doc->m_UndoManager.Undo());
    EXPECT_EQ(f.Page()->m_pRoot->m_Children.size(), 3u);
    EXPECT_EQ(f.PageText(), before);
    // After Redo the child is fetched from the page again instead of through the earlier pointer.
    ASSERT_TRUE(f.doc->m_UndoManager.Redo());
    ASSERT_EQ(f.Page()->m_pRoot->m_Children.size(), 4u);
    EXPECT_STREQ(f.Page()->m_pRoot->m_Children[0]->m_Name.GetString(), "Shadow");
}

// Remove foreground cuts the preview as it cuts the shadow OK adds.
TEST(MivoFxDropShadowDialog, RemoveForegroundCutsThePreviewAsOk)
{
    FxDialogFixture f;
    CQV_MivoObject* square = f.SelectSquare(1, 1, 2, 1);
    g_bAutoPreview = false;
    std::vector<double> preview;
    f.Run(kDropShadowCommand, [&](QWidget* w, CQV_MivoFxDialog*) {
        // click() toggles, so this relies on the box starting unchecked. Were it left off, the
        // shadow would still cover 1.9 x 0.9 of the square and the overlap check would fail.
        if (auto* box = w->findChild<QCheckBox*>("cRmf"))
            box->click();
        FxDialogFixture::Click(w, "bUpd");
        // With no preview, or more than one, the vector stays empty and the size assertion after
        // the run fails.
        if (f.mat->GetPreviewList(1).size() == 1)
            preview = ShadowDialogMeasure(f.mat->GetPreviewList(1).front(), {square});
        FxDialogFixture::Click(w, "bOk");
    });
    ASSERT_EQ(preview.size(), 2u);
    EXPECT_LE(preview[1], 1e-4) << "the preview is cut where the object lies";
    ASSERT_EQ(f.Page()->m_pRoot->m_Children.size(), 2u);
    const std::vector<double> m = ShadowDialogMeasure(f.Page()->m_pRoot->m_Children[0], {square});
    ASSERT_EQ(m.size(), 2u);
    EXPECT_LE(m[1], 1e-4) << "the committed shadow is cut where the object lies";
    // The cut leaves both shadows far from the plain moved square, so these differences are not
    // near zero; their being equal shows that the same shape was cut.
    EXPECT_NEAR(preview[0], m[0], 0.005) << "the preview is the committed shadow";
}

TEST(MivoFxDropShadowDialog, BoxesShowTheDocumentUnitsAndStoreInches)
{
    FxDialogFixture f;
    f.SelectSquare(1, 1, 2, 1);
    // Set before the window opens, since the box is read as first filled.
    f.doc->m_Units = 1;
    g_bAutoPreview = false;
    std::string x;
    double stored = 0;
    f.Run(kDropShadowCommand, [&](QWidget* w, CQV_MivoFxDialog* d) {
        x = FxDialogFixture::Text(w, "eOfx");
        FxDialogFixture::Type(w, "eOfy", "5.08");
        // Read before Cancel, while the dialog and its effect still exist. The cast relies on the
        // command having opened this dialog type.
        stored = static_cast<CQV_MivoFxDialog_DropShadow*>(d)->Shadow()->m_Settings.m_YOffset;
        FxDialogFixture::Click(w, "bCancel");
    });
    // The default offset of 0.1 inch times 25.4 gives 2.540 mm; the typed 5.08 mm divided by 25.4
    // gives 0.2 inch.
    EXPECT_EQ(x, "2.540 mm");
    EXPECT_NEAR(stored, 0.2, 1e-9);
}

// A colour chosen with auto-preview on previews at once, in that colour.
TEST(MivoFxDropShadowDialog, AColourPreviewsAtOnce)
{
    FxDialogFixture f;
    f.SelectSquare(1, 1, 2, 1);
    g_bAutoPreview = true;
    CQV_Color shown;
    f.Run(kDropShadowCommand, [&](QWidget*, CQV_MivoFxDialog* d) {
        auto* dialog = static_cast<CQV_MivoFxDialog_DropShadow*>(d);
        // Drops what opening the window may have previewed, so the one counted below comes from
        // the colour command.
        f.ClearPreviews();
        dialog->m_buttonColor.SetColor(CQV_Color(0.0, 0.0, 1.0), false);
        dialog->OnCommand(QV_FourCC("bCol"), nullptr);
        // The fill is read from the preview's first child, not from the preview object itself.
        if (f.mat->GetPreviewList(1).size() == 1)
            f.mat->GetPreviewList(1).front()->m_Children.front()->GetFillColor(shown);
        dialog->OnCommand(QV_FourCC("not!"), nullptr);
    });
    g_bAutoPreview = false;
    EXPECT_NEAR(shown.fBlue, 1.0, 1e-9);
    // The default shadow colour has a red of 0.5, so a preview still in that colour fails here.
    EXPECT_NEAR(shown.fRed, 0.0, 1e-9);
}

// The workspace's commands open both windows: 'mOds' through the effect command,
// 'mO3d' through the extrude window's factory.
TEST(MivoFxDropShadowDialog, TheWorkspaceCommandsOpenBothWindows)
{
    FxDialogFixture f;
    f.SelectSquare(1, 1, 2, 1);
    g_bAutoPreview = false;
    bool shown = false;
    // Queued before ShowEffect because that call does not return until the window closes; the
    // timer fires from the window's own event loop.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) {
                // The or keeps an earlier match when further visible windows are visited.
                shown = shown || w->objectName() == "CQVNS_MivoFxDropShadowWindowController";
                // Any window left open would keep the run waiting.
                FxDialogFixture::Click(w, "bCancel");
            }
    });
    f.workspace.ShowEffect(kDropShadowCommand);
    EXPECT_TRUE(shown);
    CQV_Dialog* extrude = Mivo_NewFactoryEffectDialog(&f.workspace, QV_FourCC("mO3d"));
    // The cast also yields null for a null result, so this covers both no dialog and one of the
    // wrong type. The caller owns the dialog and deletes it without showing it.
    EXPECT_NE(dynamic_cast<CQV_MivoFxExtrudeDialog*>(extrude), nullptr);
    delete extrude;
}
