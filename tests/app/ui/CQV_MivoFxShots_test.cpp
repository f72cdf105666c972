#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cairo.h>

#include <cstdlib>
#include <string>

#include "app/ui/effects/CQV_MivoFxDialog.h"
#include "tests/app/ui/FxDialogFixture_p.h"
#include "tests/app/ui/FxExtrudeRun_p.h"

using mivora_test::FxDialogFixture;

namespace {

struct FxShotCase {
    const char* name;
    uint64_t command;
    const char* file;
    // A box typed into before the preview, for effects whose defaults move nothing.
    const char* box = nullptr;
    const char* text = nullptr;
};

const FxShotCase kFxShots[] = {
    {"Arch", QV_FourCC("mOAr"), "fx_arch_dialog.png"},
    {"BarrelDistortion", QV_FourCC("mOBr"), "fx_barrel_dialog.png"},
    {"Wave", QV_FourCC("mOWv"), "fx_wave_dialog.png"},
    {"BridgeWarp", QV_FourCC("mObW"), "fx_bridge_warp_dialog.png"},
    {"Bulge", QV_FourCC("mOBl"), "fx_bulge_dialog.png", "eTof", "0.5"},
    {"Wrapper", QV_FourCC("mOWr"), "fx_wrapper_dialog.png"},
    {"ThreeDRotate", QV_FourCC("mO3r"), "fx_3drotate_dialog.png", "eOfy", "50"},
    {"CastShadow", QV_FourCC("mOcs"), "fx_cast_shadow_dialog.png"},
    {"DropShadow", QV_FourCC("mOds"), "fx_drop_shadow_dialog.png", "eOfx", "0.3"},
};

// The mat's view as an image (a copy).
QImage FxShotMat(FxDialogFixture& f)
{
    return f.MatImage();
}

// The mat and the window side by side, in the test's folder (or MIVORA_TEST_SHOTS).
void FxShotSave(const QImage& mat, const QImage& window, const char* file)
{
    QImage shot(mat.width() + window.width() + 20, std::max(mat.height(), window.height()), QImage::Format_RGB32);
    shot.fill(Qt::white);
    QPainter painter(&shot);
    painter.drawImage(0, 0, mat);
    painter.drawImage(mat.width() + 20, 0, window);
    painter.end();
    const char* folder = std::getenv("MIVORA_TEST_SHOTS");
    const std::string path = std::string(folder ? folder : ".") + "/" + file;
    EXPECT_TRUE(shot.save(QString::fromStdString(path)));
}

// The mat's pixels that differ between two pictures of it.
long FxShotChanged(const QImage& before, const QImage& after)
{
    long changed = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                ++changed;
    return changed;
}

class MivoFxShots : public ::testing::TestWithParam<FxShotCase> {};

} // namespace

// The dialog beside the mat with its preview, written to the test's folder (or
// MIVORA_TEST_SHOTS) for a look; the preview must change the mat's picture.
TEST_P(MivoFxShots, DialogWithItsPreviewOnTheMat)
{
    const FxShotCase& c = GetParam();
    FxDialogFixture f(900, 700);
    f.mat->SetZoom(0.6);
    f.mat->ShowRulers(false, false);
    f.SelectSquare(2, 2, 2, 1.5);
    f.SelectSquare(4.5, 2.5, 1.5, 1);
    g_bAutoPreview = false;
    QImage before, after, window;
    f.Run(c.command, [&](QWidget* w, CQV_MivoFxDialog*) {
        before = FxShotMat(f);
        if (c.box)
            FxDialogFixture::Type(w, c.box, c.text);
        FxDialogFixture::Click(w, "bUpd");
        after = FxShotMat(f);
        window = w->grab().toImage();
        FxDialogFixture::Click(w, "bCancel");
    });
    ASSERT_FALSE(before.isNull());
    ASSERT_FALSE(window.isNull());
    EXPECT_GT(FxShotChanged(before, after), 200);
    FxShotSave(after, window, c.file);
}

INSTANTIATE_TEST_SUITE_P(MivoFx, MivoFxShots, ::testing::ValuesIn(kFxShots),
                         [](const ::testing::TestParamInfo<FxShotCase>& info) { return info.param.name; });

// The extrude window over the mat with the body previewed beneath two squares.
TEST(MivoFxShotsExtrude, DialogWithItsPreviewOnTheMat)
{
    FxDialogFixture f(900, 700);
    f.mat->SetZoom(0.6);
    f.mat->ShowRulers(false, false);
    f.SelectSquare(2, 2, 2, 1.5);
    f.SelectSquare(4.5, 2.5, 1.5, 1);
    QImage before = FxShotMat(f), after, window;
    mivora_test::RunExtrudeDialog(f, [&](QWidget* w, CQV_MivoFxExtrudeDialog*) {
        after = FxShotMat(f);
        if (w)
            window = w->grab().toImage();
        FxDialogFixture::Click(w, "bCancel");
    });
    ASSERT_FALSE(window.isNull());
    EXPECT_GT(FxShotChanged(before, after), 200);
    FxShotSave(after, window, "fx_extrude_dialog.png");
}
