/*
 * Drives the picture effect windows through a real workspace and checks that a choice in a control
 * reaches the effect's settings, the preview and finally the page. A test places pictures, notes
 * the page text and the number of undo steps, and hands RunImage a step that works the controls
 * and ends the window with OK, Cancel or the close box. The step runs inside the modal loop, and
 * the test compares page, steps and pixels once the loop has returned. The auto-update setting is
 * shared by the whole process, so a test that wants instant previews turns it on after making its
 * fixture.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QSlider>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "app/ui/CQV_MivoWorkspaceUI.h"
#include "app/ui/effects/CQV_MivoImageFx.h"
#include "app/ui/effects/CQV_MivoImageFxDialog.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "tests/app/ui/ImageFxFixture_p.h"

using mivora_test::FxDialogFixture;
using mivora_test::ImageFxDiff;
using mivora_test::ImageFxFixture;

namespace {

using ImageFxStep = std::function<void(QWidget*, CQV_MivoImageFxDialog*)>;

struct ImageFxDialogFixture : ImageFxFixture {
    // Both ends reset the setting: the constructor so that a test starts with auto-update off, the
    // destructor so that a test which turned it on doesn't change the next one. Setting it before
    // the fixture is made has no effect.
    ImageFxDialogFixture() { Mivo_GetAppSettings().m_bFxAutoUpdate = false; }
    ~ImageFxDialogFixture() { Mivo_GetAppSettings().m_bFxAutoUpdate = false; }

    // Runs the command's dialog the way the workspace runs image effect dialogs; the
    // step acts on its window once shown.
    int64_t RunImage(uint64_t command, ImageFxStep step)
    {
        int kind = 0;
        CQV_Dialog* dialog = Mivo_NewEffectDialog(&workspace, command, &kind);
        // Kinds up to the base are not picture effects, and the cast below relies on this test.
        // The result -100 equals none of the codes the tests expect, which are "ok  ", "not!" and
        // 0.
        if (!dialog || kind <= QV_IMAGE_FX_KIND_BASE)
            return -100;
        auto* fx = static_cast<CQV_MivoImageFxDialog*>(dialog);
        // Has to be queued before RunImageFxDialog, which blocks until the window ends; the timer
        // fires once the event loop runs. The step is captured by copy.
        QTimer::singleShot(0, [fx, step] {
            // A QPointer turns null when its widget is deleted, so the test of w after the step
            // doesn't reach into a window that the step has ended.
            QPointer<QWidget> w = fx->GetDialogImpl() ? fx->GetDialogImpl()->GetWidget() : nullptr;
            step(w, fx);
            // An ASSERT inside a step leaves just the lambda, with the window still open. Sending
            // the cancel command here ends the modal loop, which would otherwise keep the test run
            // waiting.
            if (w && w->isVisible())
                fx->OnCommand(QV_FourCC("not!"), nullptr);
        });
        // The workspace takes the effect's number without the base that Mivo_NewEffectDialog added
        // to it.
        return workspace.RunImageFxDialog(dialog, kind - QV_IMAGE_FX_KIND_BASE);
    }

    // Acts as a user's choice. setCurrentIndex doesn't send activated, so the signal is emitted by
    // hand, and it goes out even when the index is the one already set, as Qt does when a user
    // picks the current entry again.
    static void Pick(QWidget* w, const char* name, int index)
    {
        auto* combo = w ? w->findChild<QComboBox*>(name) : nullptr;
        ASSERT_NE(combo, nullptr) << name;
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
    }
    static QStringList Entries(QWidget* w, const char* name)
    {
        QStringList out;
        if (auto* combo = w ? w->findChild<QComboBox*>(name) : nullptr)
            for (int i = 0; i < combo->count(); ++i)
                out << combo->itemText(i);
        return out;
    }
    // isHidden tells whether the widget itself was hidden, whatever the state of the windows above
    // it. A missing widget counts as not shown.
    static bool Shown(QWidget* w, const char* name)
    {
        QWidget* c = w ? w->findChild<QWidget*>(name) : nullptr;
        return c && !c->isHidden();
    }
    // The value -9999 stands for a missing slider and lies far from the values the tests compare,
    // which run from -50 to 255.
    static int SliderValue(QWidget* w, const char* name)
    {
        auto* s = w ? w->findChild<QSlider*>(name) : nullptr;
        return s ? s->value() : -9999;
    }
    // QSlider sends valueChanged when the value really changes, so setting the current value again
    // reaches no handler.
    static void SetSlider(QWidget* w, const char* name, int value)
    {
        if (auto* s = w ? w->findChild<QSlider*>(name) : nullptr)
            s->setValue(value);
    }

    std::string StoreOf(CQV_MivoObjectImage* image) const { return image->m_StorePath.GetPathString(); }

    // The page with the names of the pictures' files left out: a page read back from
    // a snapshot gives its pictures new store files holding the same bytes.
    std::string PageTextWithoutFileNames() const
    {
        std::string text = PageText();
        for (const char* attribute : {"img_src2=\"", "thumb_src=\"", "img_src_tmp=\""}) {
            // Erasing takes the text between the quotes and leaves the attribute's name, so
            // img_src2="a.png" becomes img_src2="". The search goes on from at + 1 and so can't
            // find the same attribute twice.
            for (size_t at = text.find(attribute); at != std::string::npos; at = text.find(attribute, at + 1)) {
                const size_t start = at + std::strlen(attribute);
                const size_t end = text.find('"', start);
                if (end != std::string::npos)
                    text.erase(start, end - start);
            }
        }
        return text;
    }
};

// The pixels of the preview's surface that are not white.
struct ImageFxInk {
    // The edges are inclusive and -1 means that no ink was found. The white to the right of the
    // ink is therefore width - 1 - right: with width 400 and right 389 it is 10.
    long left = -1, top = -1, right = -1, bottom = -1;
    long width = 0, height = 0;
};

ImageFxInk ImageFxInkOf(const CQV_MivoGfxContext& context)
{
    ImageFxInk ink;
    auto& c = const_cast<CQV_MivoGfxContext&>(context);
    // Flushed before the pixels are read, so that drawing still pending is in the buffer.
    c.Flush();
    bool flag = false;
    const uint8_t* pixels = c.GetPixels(&flag);
    ink.width = c.GetWidth();
    ink.height = c.GetHeight();
    // Without pixels the size is filled in and the edges stay at -1, which a caller sees as a
    // surface with no ink.
    if (!pixels)
        return ink;
    for (long y = 0; y < ink.height; ++y)
        for (long x = 0; x < ink.width; ++x) {
            // Rows lie GetStride bytes apart and a pixel takes 4 bytes: with a stride of 1600, x =
            // 3 and y = 2 give offset 3212. The fourth byte is left out of the comparison below.
            const uint8_t* p = pixels + y * c.GetStride() + 4 * x;
            if (p[0] == 255 && p[1] == 255 && p[2] == 255)
                continue;
            if (ink.left < 0 || x < ink.left)
                ink.left = x;
            if (ink.top < 0 || y < ink.top)
                ink.top = y;
            // The -1 start needs no case of its own here, since a real coordinate is larger; left
            // and top look for a minimum and do need one.
            ink.right = std::max(ink.right, x);
            ink.bottom = std::max(ink.bottom, y);
        }
    return ink;
}

// Events are processed first so that waiting layout and paint work is in the picture. An unset or
// empty MIVORA_TEST_SHOTS falls back to /tmp. The function returns void because ASSERT_NE requires
// it.
void ImageFxSaveShot(QWidget* w, const char* name)
{
    ASSERT_NE(w, nullptr);
    QApplication::processEvents();
    const QImage shot = w->grab().toImage();
    const char* folder = std::getenv("MIVORA_TEST_SHOTS");
    const std::string path = std::string(folder && *folder ? folder : "/tmp") + "/" + name + ".png";
    EXPECT_TRUE(shot.save(QString::fromStdString(path)));
}

} // namespace

// Each image command opens its own window through the workspace's command.
TEST(MivoImageFxDialog, WorkspaceCommandsOpenTheirWindows)
{
    struct Case {
        uint64_t command;
        const char* window;
    };
    const Case cases[] = {{QV_FourCC("mIbw"), "IDD_IMAGE_FX_BLACKWHITE"},
                          {QV_FourCC("mIbr"), "IDD_IMAGE_FX_BRIGHTNESS"},
                          {QV_FourCC("mIgr"), "IDD_IMAGE_FX_GRAYSCALE"},
                          {QV_FourCC("mIhf"), "IDD_IMAGE_FX_HALFTONE"}};
    ImageFxDialogFixture f;
    f.PlaceImage("rgb.png", 1, 1);
    for (const Case& c : cases) {
        std::string title;
        // ShowEffect makes the dialog itself and blocks, so the test has no pointer to it and
        // looks for the active modal window from a timer queued beforehand.
        QTimer::singleShot(0, [&] {
            QWidget* w = QApplication::activeModalWidget();
            // The timer can fire before the window is up, so up to 50 rounds of events are allowed
            // for it to appear.
            for (int i = 0; !w && i < 50; ++i) {
                QApplication::processEvents();
                w = QApplication::activeModalWidget();
            }
            ASSERT_NE(w, nullptr);
            // Despite the variable's name this is the object name, the resource identifier in the
            // table, and not the visible caption.
            title = w->objectName().toStdString();
            FxDialogFixture::Click(w, "bCancel");
        });
        f.workspace.ShowEffect(c.command);
        EXPECT_EQ(title, c.window);
    }
}

TEST(MivoImageFxDialog, BlackWhiteOpensWith128AndTheSliderWritesTheBox)
{
    ImageFxDialogFixture f;
    f.PlaceImage("rgb.png", 1, 1);
    Mivo_GetAppSettings().m_bFxAutoUpdate = true;
    f.RunImage(QV_FourCC("mIbw"), [&](QWidget* w, CQV_MivoImageFxDialog* d) {
        EXPECT_EQ(FxDialogFixture::Text(w, "eThr"), "128");
        EXPECT_EQ(ImageFxDialogFixture::SliderValue(w, "slTh"), 128);
        auto* fx = static_cast<CQV_MivoImageFxBlackWhite*>(d->GetFx());
        // Opening with auto-update on may already have stored a result. Dropping it makes the
        // count of 1 below the work of the slider.
        fx->FreeResults();
        ImageFxDialogFixture::SetSlider(w, "slTh", 200);
        EXPECT_EQ(FxDialogFixture::Text(w, "eThr"), "200");
        EXPECT_EQ(fx->m_Settings.m_nThreshold, 200);
        EXPECT_EQ(fx->GetResultCount(), 1);  // previewed at once
        // 300 is refused: the stored value stays and comes back into box and slider.
        FxDialogFixture::Type(w, "eThr", "300");
        EXPECT_EQ(fx->m_Settings.m_nThreshold, 200);
        EXPECT_EQ(FxDialogFixture::Text(w, "eThr"), "200");
        EXPECT_EQ(ImageFxDialogFixture::SliderValue(w, "slTh"), 200);
        // The opposite direction: a value typed into the box moves the slider.
        FxDialogFixture::Type(w, "eThr", "90");
        EXPECT_EQ(fx->m_Settings.m_nThreshold, 90);
        EXPECT_EQ(ImageFxDialogFixture::SliderValue(w, "slTh"), 90);
        FxDialogFixture::Click(w, "bCancel");
    });
}

// Auto-update is one setting of the picture windows, kept in the settings record (so
// it is saved with the preferences): ticked in one window, the next opens ticked and
// previews a moved slider at once. The vector effects' own switch is not touched.
TEST(MivoImageFxDialog, AutoUpdateIsTheSettingsRecordsAndTheNextWindowShowsIt)
{
    ImageFxDialogFixture f;
    f.PlaceImage("rgb.png", 1, 1);
    // Set to a known value so that the check after the first window shows whether the tick leaked
    // into the vector effects' switch.
    g_bAutoPreview = false;
    f.RunImage(QV_FourCC("mIbw"), [&](QWidget* w, CQV_MivoImageFxDialog*) {
        auto* box = w->findChild<QCheckBox*>("cUpd");
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->isChecked());
        // The window is then cancelled, and the tick is still expected to hold: it is a
        // preference, not part of the effect that Cancel discards.
        box->click();
        FxDialogFixture::Click(w, "bCancel");
    });
    EXPECT_TRUE(Mivo_GetAppSettings().m_bFxAutoUpdate);
    EXPECT_FALSE(g_bAutoPreview);
    f.RunImage(QV_FourCC("mIbr"), [&](QWidget* w, CQV_MivoImageFxDialog* d) {
        auto* box = w->findChild<QCheckBox*>("cUpd");
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isChecked());
        d->GetFx()->FreeResults();
        ImageFxDialogFixture::SetSlider(w, "slBr", 30);
        EXPECT_EQ(d->GetFx()->GetResultCount(), 1);  // previewed at once
        // Unticks the box, so that the last check shows the off state reaching the record as well.
        box->click();
        FxDialogFixture::Click(w, "bCancel");
    });
    EXPECT_FALSE(Mivo_GetAppSettings().m_bFxAutoUpdate);
}

TEST(MivoImageFxDialog, OrderedShowsMatrixAndPatternAndOtherMethodsHideThem)
{
    ImageFxDialogFixture f;
    f.PlaceImage("rgb.png", 1, 1);
    for (uint64_t command : {QV_FourCC("mIbw"), QV_FourCC("mIgr")}) {
        f.RunImage(command, [&](QWidget* w, CQV_MivoImageFxDialog* d) {
            // GetSettings returns a more general type. The cast gives null for an effect whose
            // settings have no dither part, and the ASSERT stops there before s is used.
            auto* s = dynamic_cast<CQV_MivoImageFxDitherBaseSettings*>(d->GetFx()->GetSettings());
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(ImageFxDialogFixture::Entries(w, "mDit"),
                      QStringList({"None", "Ordered", "Floyd", "Jarvis", "Stucki"}));
            EXPECT_FALSE(ImageFxDialogFixture::Shown(w, "mMat"));
            const char* names[] = {"None", "Ordered", "Floyd", "Jarvis", "Stucki"};
            // Ordered comes first, is left for the other methods and is then chosen again, so the
            // lists must hide, come back and hide once more on the way to None.
            for (int method : {1, 2, 3, 4, 1, 0}) {
                ImageFxDialogFixture::Pick(w, "mDit", method);
                EXPECT_EQ(s->m_nDitherMethod, method);
                for (const char* n : {"mMat", "mPat", "sMat", "sPat"})
                    EXPECT_EQ(ImageFxDialogFixture::Shown(w, n), method == 1) << names[method] << " " << n;
            }
            // The default side 8 shows as "8x8"; the 45-degree pattern offers no "2x2".
            ImageFxDialogFixture::Pick(w, "mDit", 1);
            EXPECT_EQ(ImageFxDialogFixture::Entries(w, "mMat"), QStringList({"2x2", "4x4", "8x8"}));
            EXPECT_EQ(w->findChild<QComboBox*>("mMat")->currentText(), "8x8");
            // Entry 0 is "2x2" at this point, so the stored side becomes 2. That sets up the next
            // choice, where this side is no longer offered.
            ImageFxDialogFixture::Pick(w, "mMat", 0);
            EXPECT_EQ(s->m_nDitherMatrix, 2);
            ImageFxDialogFixture::Pick(w, "mPat", 3);
            EXPECT_EQ(ImageFxDialogFixture::Entries(w, "mMat"), QStringList({"4x4", "8x8"}));
            // Pattern 3 has no side 2, so the stored side has to move to the smallest one left, 4.
            // Keeping 2 would leave a pair of pattern and side without a table.
            EXPECT_EQ(s->m_nDitherMatrix, 4);
            EXPECT_TRUE(Mivo_ImageFxPatternHasTable(s->m_nDitherPattern, s->m_nDitherMatrix));
            FxDialogFixture::Click(w, "bCancel");
        });
    }
}

TEST(MivoImageFxDialog, HalftoneTypeShowsOnlyItsLists)
{
    ImageFxDialogFixture f;
    f.PlaceImage("rgb.png", 1, 1);
    f.RunImage(QV_FourCC("mIhf"), [&](QWidget* w, CQV_MivoImageFxDialog* d) {
        // A reference into the live effect, so the checks below see each change the controls make.
        auto& s = static_cast<CQV_MivoImageFxHalftone*>(d->GetFx())->m_Settings;
        EXPECT_EQ(ImageFxDialogFixture::Entries(w, "mTyp"), QStringList({"Dithering", "Error Diffusion"}));
        // The order differs from the mDit list of the other windows: here index 1 is Stucki and 2
        // is Jarvis, there Jarvis is 3 and Stucki 4. An index can't be carried from one list to
        // the other.
        EXPECT_EQ(ImageFxDialogFixture::Entries(w, "mDif"), QStringList({"Floyd", "Stucki", "Jarvis"}));
        EXPECT_EQ(ImageFxDialogFixture::Entries(w, "mPat"), QStringList({"Dot", "Bayer", "Corner", "45 Degree"}));
        // Labels go with their lists, and the two groups exclude each other: what diffusion shows,
        // dithering hides.
        auto expectShown = [&](bool diffusion) {
            for (const char* n : {"mDif", "sDif"})
                EXPECT_EQ(ImageFxDialogFixture::Shown(w, n), diffusion) << n;
            for (const char* n : {"mMat", "sMat", "mPat", "sPat"})
                EXPECT_EQ(ImageFxDialogFixture::Shown(w, n), !diffusion) << n;
        };
        expectShown(false);
        ImageFxDialogFixture::Pick(w, "mTyp", 1);
        EXPECT_EQ(s.m_nType, 1);
        expectShown(true);
        ImageFxDialogFixture::Pick(w, "mDif", 1);
        EXPECT_EQ(s.m_nKernel, 1);  // "Stucki"
        ImageFxDialogFixture::Pick(w, "mTyp", 0);
        expectShown(false);
        ImageFxDialogFixture::Pick(w, "mPat", 3);
        EXPECT_EQ(s.m_nPattern, 3);
        EXPECT_EQ(s.m_nMatrixSize, 8);
        FxDialogFixture::Click(w, "bCancel");
    });
}

// Choosing the entry that is already the value stores nothing and computes no preview.
TEST(MivoImageFxDialog, ChoosingTheCurrentEntryAgainNeitherStoresNorPreviews)
{
    ImageFxDialogFixture f;
    f.PlaceImage("rgb.png", 1, 1);
    Mivo_GetAppSettings().m_bFxAutoUpdate = true;
    f.RunImage(QV_FourCC("mIhf"), [&](QWidget* w, CQV_MivoImageFxDialog* d) {
        CQV_MivoImageFx* fx = d->GetFx();
        for (const char* list : {"mTyp", "mMat", "mPat"}) {
            fx->FreeResults();
            auto* combo = w->findChild<QComboBox*>(list);
            ASSERT_NE(combo, nullptr);
            // Pick emits activated for the unchanged index, so the handler does run, and the
            // effect has to notice that the value is the same.
            ImageFxDialogFixture::Pick(w, list, combo->currentIndex());
            EXPECT_EQ(fx->GetResultCount(), 0) << list;
        }
        fx->FreeResults();
        // A real change under the same conditions gives one result, which shows that the zeros
        // above don't come from auto-update being off.
        ImageFxDialogFixture::Pick(w, "mPat", 2);
        EXPECT_EQ(fx->GetResultCount(), 1);
        FxDialogFixture::Click(w, "bCancel");
    });
    f.RunImage(QV_FourCC("mIbw"), [&](QWidget* w, CQV_MivoImageFxDialog* d) {
        CQV_MivoImageFx* fx = d->GetFx();
        fx->FreeResults();
        ImageFxDialogFixture::Pick(w, "mDit", 0);
        // 128 is the opening threshold, so together with entry 0 of mDit this repeats both current
        // values.
        ImageFxDialogFixture::SetSlider(w, "slTh", 128);
        EXPECT_EQ(fx->GetResultCount(), 0);
        FxDialogFixture::Click(w, "bCancel");
    });
}

// The preview centres the pictures with at least 10 pixels of white around them,
// and zooming out stops at 0.1.
TEST(MivoImageFxDialog, PreviewCentresThePicturesAndZoomOutStops)
{
    ImageFxDialogFixture f;
    f.PlaceImage("rgb.png", 1, 1);
    // A second picture at another place makes the ink box span both, so the margins and the
    // centring are measured for the pair.
    f.PlaceImage("photo.jpg", 2.5, 2);
    f.RunImage(QV_FourCC("mIgr"), [&](QWidget* w, CQV_MivoImageFxDialog* d) {
        // Auto-update is off in this test, so the results have to be asked for.
        FxDialogFixture::Click(w, "bUpd");
        CQV_MivoControlImageFxPreview& preview = d->GetPreview();
        ASSERT_TRUE(preview.IsReady());
        const ImageFxInk ink = ImageFxInkOf(preview.GetContext());
        ASSERT_GE(ink.left, 0);
        EXPECT_GT(ink.width, 100);
        EXPECT_GE(ink.left, 10);
        EXPECT_GE(ink.top, 10);
        EXPECT_GE(ink.width - 1 - ink.right, 10);
        EXPECT_GE(ink.height - 1 - ink.bottom, 10);
        // Opposite margins may differ by 2 pixels, which leaves room for rounding when the
        // pictures are scaled.
        EXPECT_NEAR(ink.left, ink.width - 1 - ink.right, 2);
        EXPECT_NEAR(ink.top, ink.height - 1 - ink.bottom, 2);
        const double fitted = preview.GetZoom();
        FxDialogFixture::Click(w, "bZmi");
        EXPECT_NEAR(preview.GetZoom(), fitted + 0.1, 1e-9);
        // Keeps pressing well past the limit: a zoom that went on shrinking would miss the exact
        // 0.1 below.
        for (int i = 0; i < 60; ++i)
            FxDialogFixture::Click(w, "bZmo");
        EXPECT_DOUBLE_EQ(preview.GetZoom(), 0.1);
        const ImageFxInk small = ImageFxInkOf(preview.GetContext());
        EXPECT_NEAR(small.left, small.width - 1 - small.right, 2);
        // Goes back to the zoom computed when the window opened, whatever was clicked in between.
        FxDialogFixture::Click(w, "bZmf");
        EXPECT_DOUBLE_EQ(preview.GetZoom(), fitted);
        FxDialogFixture::Click(w, "bCancel");
    });
}

// OK is one "FX" step whose Undo gives back the page and the picture; the picture
// changes even when OK comes without a preview (auto-update off).
TEST(MivoImageFxDialog, OkWithoutPreviewIsOneFxStepThatUndoGivesBack)
{
    ImageFxDialogFixture f;
    CQV_MivoObjectImage* image = f.PlaceImage("rgb.png", 1, 1);
    CQV_Image picture;
    ASSERT_TRUE(image->LoadImageFile(picture));
    // A copy outside the page's store, so that the picture from before OK is still there to
    // compare with after the effect and after Undo.
    const std::string original = f.WritePicture(picture, "original.png");
    const std::string before = f.PageTextWithoutFileNames();
    const int64_t steps = f.Steps();
    const int64_t result = f.RunImage(QV_FourCC("mIbw"), [&](QWidget* w, CQV_MivoImageFxDialog* d) {
        ImageFxDialogFixture::SetSlider(w, "slTh", 60);
        EXPECT_EQ(d->GetFx()->GetResultCount(), 0);  // auto-update is off
        FxDialogFixture::Click(w, "bOk");
    });
    EXPECT_EQ(result, int64_t(QV_FourCC("ok  ")));
    EXPECT_EQ(f.Steps(), steps + 1);
    ASSERT_NE(f.doc->m_UndoManager.GetUndoAction(), nullptr);
    EXPECT_EQ(f.doc->m_UndoManager.GetUndoAction()->m_Title.GetString(), std::string("FX"));
    // The 60 in the recipe is the threshold the slider was set to, so the two must change
    // together.
    const ImageFxDiff bw = ImageFxFixture::CompareFiles(original, f.StoreOf(image), "bw 60 0 8 1");
    EXPECT_EQ(bw.differing, 0) << bw.text;
    ASSERT_TRUE(f.doc->m_UndoManager.Undo());
    EXPECT_EQ(f.PageTextWithoutFileNames(), before);
    // Undo rebuilds the page from a snapshot, so the old image pointer can't be relied on and the
    // picture is looked up again in the new tree.
    CQV_MivoObjectImage* back = nullptr;
    // A std::function captured by reference, so that it can call itself for the children. The last
    // image met wins, which is enough on a page with one picture.
    std::function<void(CQV_MivoObject*)> find = [&](CQV_MivoObject* o) {
        if (o->m_Type == kMivoTypeImage)
            back = static_cast<CQV_MivoObjectImage*>(o);
        for (CQV_MivoObject* c : o->m_Children)
            find(c);
    };
    find(f.Page()->m_pRoot);
    ASSERT_NE(back, nullptr);
    const ImageFxDiff same = ImageFxFixture::CompareFiles(original, f.StoreOf(back), "same");
    EXPECT_EQ(same.differing, 0) << same.text;
}

TEST(MivoImageFxDialog, CancelAfterPreviewsGivesBackThePage)
{
    ImageFxDialogFixture f;
    f.PlaceImage("alpha.png", 1, 1);
    f.SelectSquare(3, 1, 1, 1);
    // Here the file names stay in the text: Cancel must leave even the store files of the picture
    // as they were, unlike Undo, which writes new ones.
    const std::string before = f.PageText();
    const int64_t steps = f.Steps();
    for (uint64_t command : {QV_FourCC("mIbw"), QV_FourCC("mIbr"), QV_FourCC("mIgr"), QV_FourCC("mIhf")}) {
        const int64_t result = f.RunImage(command, [&](QWidget* w, CQV_MivoImageFxDialog* d) {
            FxDialogFixture::Click(w, "bUpd");
            FxDialogFixture::Click(w, "bUpd");
            // Two Updates and still one result: the second replaces the first, and the selected
            // square, which is no picture, gets none.
            EXPECT_EQ(d->GetFx()->GetResultCount(), 1);
            FxDialogFixture::Click(w, "bCancel");
        });
        EXPECT_EQ(result, int64_t(QV_FourCC("not!")));
        EXPECT_EQ(f.Steps(), steps);
        EXPECT_EQ(f.PageText(), before);
        EXPECT_EQ(f.Previews(), 0u);
    }
}

// What Update shows is what OK writes: the previewed pixels, drawn by PIL, equal the
// picture the page holds after OK, for every effect; an OK that leaves the pixels as
// they were (brightness and contrast at 0) adds no step.
TEST(MivoImageFxDialog, PreviewIsWhatOkWritesAndAnUnchangedPictureAddsNoStep)
{
    struct Case {
        uint64_t command;
        const char* slider;  // moved before Update, or null for the opening values
        int value;
        bool changes;
    };
    const Case cases[] = {
        {QV_FourCC("mIbw"), "slTh", 90, true},
        {QV_FourCC("mIgr"), "slMx", 6, true},
        {QV_FourCC("mIhf"), nullptr, 0, true},
        {QV_FourCC("mIbr"), "slBr", 40, true},
        {QV_FourCC("mIbr"), nullptr, 0, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        // A new fixture for each case, so that it starts from the untouched picture and not from
        // the one the previous effect wrote.
        ImageFxDialogFixture f;
        CQV_MivoObjectImage* image = f.PlaceImage("rgb.png", 1, 1);
        const std::string before = f.PageTextWithoutFileNames();
        const int64_t steps = f.Steps();
        std::string previewed;
        const int64_t result = f.RunImage(c.command, [&](QWidget* w, CQV_MivoImageFxDialog* d) {
            if (c.slider)
                ImageFxDialogFixture::SetSlider(w, c.slider, c.value);
            FxDialogFixture::Click(w, "bUpd");
            FxDialogFixture::Click(w, "bUpd");
            ASSERT_EQ(d->GetFx()->m_Objects.size(), 1u);
            // The result belongs to the effect's own map, so it is written to a file before OK
            // ends the window. The number n keeps the cases' files apart: preview0.png,
            // preview1.png and so on.
            const QV_IMAGE_FX_RESULT* record = d->GetFx()->m_Objects.begin()->second.get();
            ASSERT_NE(record->pResultImage, nullptr);
            previewed = f.WritePicture(*record->pResultImage, ("preview" + std::to_string(n) + ".png").c_str());
            FxDialogFixture::Click(w, "bOk");
        });
        ++n;
        EXPECT_EQ(result, int64_t(QV_FourCC("ok  ")));
        // Still empty if an ASSERT ended the step early. Stopping here avoids comparing with a
        // file that doesn't exist.
        ASSERT_FALSE(previewed.empty());
        const ImageFxDiff same = ImageFxFixture::CompareFiles(previewed, f.StoreOf(image), "same");
        EXPECT_EQ(same.differing, 0) << same.text;
        EXPECT_EQ(f.Steps(), steps + (c.changes ? 1 : 0));
        if (!c.changes)
            EXPECT_EQ(f.PageTextWithoutFileNames(), before);
    }
}

// An OK that changed no picture (a selection without images) leaves no undo step.
TEST(MivoImageFxDialog, OkWithoutImagesLeavesNoStep)
{
    ImageFxDialogFixture f;
    f.SelectSquare(1, 1, 1, 1);
    const std::string before = f.PageText();
    const int64_t steps = f.Steps();
    const int64_t result =
        f.RunImage(QV_FourCC("mIgr"), [&](QWidget* w, CQV_MivoImageFxDialog*) { FxDialogFixture::Click(w, "bOk"); });
    // The code tells which button ended the window, not whether a picture changed; the step count
    // below tells that.
    EXPECT_EQ(result, int64_t(QV_FourCC("ok  ")));
    EXPECT_EQ(f.Steps(), steps);
    EXPECT_EQ(f.PageText(), before);
}

TEST(MivoImageFxDialog, GrayAndBrightnessBoxesRefuseAndFollow)
{
    ImageFxDialogFixture f;
    f.PlaceImage("rgb.png", 1, 1);
    f.RunImage(QV_FourCC("mIgr"), [&](QWidget* w, CQV_MivoImageFxDialog* d) {
        auto& s = static_cast<CQV_MivoImageFxGrayscale*>(d->GetFx())->m_Settings;
        EXPECT_EQ(ImageFxDialogFixture::Entries(w, "mTyp").size(), 8);
        EXPECT_EQ(FxDialogFixture::Text(w, "eMax"), "255");
        FxDialogFixture::Type(w, "eMax", "300");
        EXPECT_EQ(s.m_nLevels, 255);
        EXPECT_EQ(FxDialogFixture::Text(w, "eMax"), "255");
        EXPECT_EQ(ImageFxDialogFixture::SliderValue(w, "slMx"), 255);
        FxDialogFixture::Type(w, "eMax", "16");
        EXPECT_EQ(s.m_nLevels, 16);
        EXPECT_EQ(ImageFxDialogFixture::SliderValue(w, "slMx"), 16);
        // The mode is stored as the entry's index, so the order of this list is part of the stored
        // value.
        ImageFxDialogFixture::Pick(w, "mTyp", 4);
        EXPECT_EQ(s.m_nMode, 4);
        FxDialogFixture::Click(w, "bCancel");
    });
    Mivo_GetAppSettings().m_bFxAutoUpdate = true;
    f.RunImage(QV_FourCC("mIbr"), [&](QWidget* w, CQV_MivoImageFxDialog* d) {
        auto& s = static_cast<CQV_MivoImageFxBrightness*>(d->GetFx())->m_Settings;
        d->GetFx()->FreeResults();
        FxDialogFixture::Type(w, "eBri", "-50");
        EXPECT_EQ(s.m_nBrightness, -50);
        EXPECT_EQ(ImageFxDialogFixture::SliderValue(w, "slBr"), -50);
        EXPECT_EQ(d->GetFx()->GetResultCount(), 1);
        // 150 is refused, so both the setting and the box stay at the opening value of 0.
        FxDialogFixture::Type(w, "eCon", "150");
        EXPECT_EQ(s.m_nContrast, 0);
        EXPECT_EQ(FxDialogFixture::Text(w, "eCon"), "0");
        ImageFxDialogFixture::SetSlider(w, "slCn", 40);
        EXPECT_EQ(s.m_nContrast, 40);
        EXPECT_EQ(FxDialogFixture::Text(w, "eCon"), "40");
        FxDialogFixture::Click(w, "bCancel");
    });
}

// The windows with a previewed picture, for a look (MIVORA_TEST_SHOTS names the
// folder): the preview must show the result's pixels.
TEST(MivoImageFxDialog, WindowsWithTheirPreviews)
{
    struct Case {
        uint64_t command;
        const char* shot;
    };
    const Case cases[] = {{QV_FourCC("mIhf"), "image_fx_halftone"},
                          {QV_FourCC("mIgr"), "image_fx_grayscale"},
                          {QV_FourCC("mIbr"), "image_fx_brightness"},
                          {QV_FourCC("mIbw"), "image_fx_blackwhite"}};
    ImageFxDialogFixture f;
    f.PlaceImage("rgb.png", 1, 1);
    for (const Case& c : cases) {
        f.RunImage(c.command, [&](QWidget* w, CQV_MivoImageFxDialog* d) {
            // Brightness opens with values that change nothing, so it gets 60 to make its result
            // visible in the shot.
            if (c.command == QV_FourCC("mIbr"))
                FxDialogFixture::Type(w, "eBri", "60");
            FxDialogFixture::Click(w, "bUpd");
            EXPECT_EQ(d->GetFx()->GetResultCount(), 1);
            ImageFxSaveShot(w, c.shot);
            // The view paints the preview's surface: white around the picture's pixels.
            QWidget* view = w->findChild<QWidget*>("uPrv");
            ASSERT_NE(view, nullptr);
            const QImage painted = view->grab().toImage();
            long white = 0, ink = 0;
            for (int y = 0; y < painted.height(); ++y)
                for (int x = 0; x < painted.width(); ++x) {
                    const QRgb p = painted.pixel(x, y);
                    // White must match exactly, and ink must be darker than gray 200. Light shades
                    // between them count as neither: a pixel of gray 230 raises no counter.
                    if (p == qRgb(255, 255, 255))
                        ++white;
                    else if (qGray(p) < 200)
                        ++ink;
                }
            // The margin of at least 10 white rows above and below the picture makes 20 rows: for
            // a view 400 wide the count has to pass 8000.
            EXPECT_GT(white, painted.width() * 20);
            EXPECT_GT(ink, 1000);
            FxDialogFixture::Click(w, "bCancel");
        });
    }
}

// The close box after previews is a Cancel: the page as it was, no step.
TEST(MivoImageFxDialog, CloseBoxLeavesThePage)
{
    ImageFxDialogFixture f;
    f.PlaceImage("rgb.png", 1, 1);
    const std::string before = f.PageText();
    const int64_t steps = f.Steps();
    const int64_t result = f.RunImage(QV_FourCC("mIhf"), [&](QWidget* w, CQV_MivoImageFxDialog*) {
        FxDialogFixture::Click(w, "bUpd");
        ASSERT_NE(w, nullptr);
        w->close();
    });
    // The close box ends the run with 0, not with the "not!" code of the Cancel button, so callers
    // have to treat both as a cancel.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(f.Steps(), steps);
    EXPECT_EQ(f.PageText(), before);
}

// A larger window gives the preview a larger surface, the pictures fitted to it.
TEST(MivoImageFxDialog, ResizingGrowsThePreview)
{
    ImageFxDialogFixture f;
    f.PlaceImage("rgb.png", 1, 1);
    f.RunImage(QV_FourCC("mIbr"), [&](QWidget* w, CQV_MivoImageFxDialog* d) {
        QApplication::processEvents();
        QWidget* view = w->findChild<QWidget*>("uPrv");
        ASSERT_NE(view, nullptr);
        (void)view->grab();
        // Measured after the events and the grab above, which make the view paint at its present
        // size. The same two steps follow the resize, so both readings are taken in the same
        // state.
        const long width = d->GetPreview().GetContext().GetWidth();
        const double zoom = d->GetPreview().GetZoom();
        w->resize(w->width() + 300, w->height() + 200);
        QApplication::processEvents();
        (void)view->grab();
        // The window grows by 300 and the surface must gain at least 250 of it, which leaves the
        // layout up to 50 pixels for the other controls.
        EXPECT_GE(d->GetPreview().GetContext().GetWidth(), width + 250);
        EXPECT_GT(d->GetPreview().GetZoom(), zoom);
        FxDialogFixture::Click(w, "bCancel");
    });
}
