// The Effects menu's picture items in the running program over a picture imported
// by File > Import Image: each opens its window; OK changes the picture's pixels in
// one undo step (brightness opens at no change), Cancel leaves them, after previews
// too; with a value set and the preview updated, the picture OK leaves equals numpy's
// and PIL's computation from the imported file.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QSlider>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/document/CQV_MivoObjectImage.h"
#include "app/ui/effects/CQV_MivoFxDialogs.h"
#include "toolkit/graphics/CQV_Image.h"
#include "tests/app/ui/EffectWindowsDesignTest_p.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestPaths.h"

using mivora_test::WindowSteps;

namespace main_window_image_effects {

class MainWindowImageEffects : public mivora_test::EffectWindowsDesignTest {
protected:
    void StartWithPicture()
    {
        StartRunningApp();
        Send("new ");
        ASSERT_NE(Page(), nullptr);
        m_Panels.Queue({MivoraTestPath("tests/app/ui/data/mat_page.png")});
        Pick("mImg");
        ASSERT_TRUE(mivora_test::PumpUntil([&] { return Picture() != nullptr; }, 10000));
        ASSERT_GT(Page()->m_Selection.GetCount(), 0);
        m_pWorkspace->OnSelectionChanged(&Page()->m_Selection, false);
    }
    const CQV_MivoObjectImage* Picture() const { return Page() ? mivora_test::FindPicture(Page()->m_pRoot) : nullptr; }
    // The picture's pixels in one number, to see that they changed.
    uint64_t Pixels() const
    {
        CQV_Image image;
        if (!Picture() || !Picture()->LoadImageFile(image) || !image.GetPixels())
            return 0;
        uint64_t hash = 1469598103934665603ull;
        const size_t bytes = size_t(image.GetRowBytes()) * image.GetHeight();
        for (size_t i = 0; i < bytes; ++i)
            hash = (hash ^ image.GetPixels()[i]) * 1099511628211ull;
        return hash;
    }
    // Picks the item and presses that button in the window it opens; its title.
    std::string Answer(const char* code, const char* button)
    {
        std::string title;
        WindowSteps steps;
        steps.Add(code, [] { return mivora_test::VisibleDialog(); }, [&](QWidget* w) {
            title = w->windowTitle().toStdString();
            mivora_test::ClickShown(w, button);
        });
        EXPECT_TRUE(PickAndAnswer(code, steps)) << code;
        return title;
    }
};

struct PictureEffect {
    const char* code;
    const char* words;
    const char* title;
    bool changesAtStart;  // OK with the values the window opens with changes the pixels
};

TEST_F(MainWindowImageEffects, EachOpensItsWindowAndOkChangesThePictureInOneStep)
{
    StartWithPicture();
    const uint64_t original = Pixels();
    ASSERT_NE(original, 0u);
    const PictureEffect effects[] = {
        {"mIbw", "Black and White", "Black and White", true},
        {"mIgr", "Greyscale", "Gray Levels", true},
        {"mIhf", "Halftone", "Halftone", true},
        // Brightness and contrast open at no change: OK leaves the pixels and adds no step.
        {"mIbr", "Brightness", "Brightness and Contrast", false},
    };
    for (const PictureEffect& e : effects) {
        SCOPED_TRACE(e.code);
        EXPECT_EQ(Words(e.code), e.words);
        EXPECT_EQ(Answer(e.code, "bCancel"), e.title);
        EXPECT_EQ(Pixels(), original);
        const std::string undoBefore = UndoWords();
        EXPECT_EQ(Answer(e.code, "bOk"), e.title);
        if (!e.changesAtStart) {
            EXPECT_EQ(Pixels(), original);
            EXPECT_EQ(UndoWords(), undoBefore);
            continue;
        }
        EXPECT_NE(Pixels(), original);
        ASSERT_NE(UndoWords(), undoBefore);
        Send("undV");
        EXPECT_EQ(Pixels(), original);
        EXPECT_EQ(UndoWords(), undoBefore);
    }
    ExpectNoMessages();
}

struct SetPictureEffect {
    const char* code;
    const char* slider;  // moved before Update, or null for the opening values
    int value;
    const char* reference;  // image_fx_reference.py's effect and settings
};

TEST_F(MainWindowImageEffects, AValueSetAndPreviewedIsWhatOkLeavesOnThePage)
{
    StartWithPicture();
    const std::string source = MivoraTestPath("tests/app/ui/data/mat_page.png");
    const std::string script = std::string(MIVORA_TEST_DATA) + "/imagefx/image_fx_reference.py";
    const SetPictureEffect effects[] = {
        {"mIbw", "slTh", 90, "bw 90 0 8 1"},
        {"mIgr", "slMx", 6, "gray 0 6 0 8 1"},
        {"mIbr", "slBr", 40, "bright 40 0"},
        {"mIhf", nullptr, 0, "halftone 0 0 8 1"},
    };
    const char* folder = std::getenv("MIVORA_TEST_SHOTS");
    const uint64_t original = Pixels();
    for (const SetPictureEffect& e : effects) {
        SCOPED_TRACE(e.code);
        const std::string undoBefore = UndoWords();
        // Several previews, then Cancel: the picture and the undo list as they were.
        WindowSteps cancel;
        cancel.Add(e.code, [] { return mivora_test::VisibleDialog(); }, [&](QWidget* w) {
            if (e.slider)
                if (auto* slider = w->findChild<QSlider*>(e.slider))
                    slider->setValue(e.value);
            mivora_test::ClickShown(w, "bUpd");
            mivora_test::ClickShown(w, "bUpd");
            mivora_test::ClickShown(w, "bCancel");
        });
        ASSERT_TRUE(PickAndAnswer(e.code, cancel));
        EXPECT_EQ(Pixels(), original);
        EXPECT_EQ(UndoWords(), undoBefore);
        WindowSteps steps;
        steps.Add(e.code, [] { return mivora_test::VisibleDialog(); }, [&](QWidget* w) {
            if (e.slider) {
                auto* slider = w->findChild<QSlider*>(e.slider);
                ASSERT_NE(slider, nullptr) << e.slider;
                slider->setValue(e.value);
            }
            mivora_test::ClickShown(w, "bUpd");
            w->grab().save(QString::fromStdString(std::string(folder ? folder : ".") + "/picture_effect_" +
                                                  std::string(e.code + 1) + ".png"));
            mivora_test::ClickShown(w, "bOk");
        });
        ASSERT_TRUE(PickAndAnswer(e.code, steps));
        ASSERT_NE(Picture(), nullptr);
        EXPECT_NE(UndoWords(), undoBefore) << "one step";
        const std::string result = Picture()->m_StorePath.GetPathString();
        const std::string text = mivora_test::RunCommand("/usr/bin/python3 '" + script + "' '" + source + "' '" +
                                                         result + "' " + e.reference);
        long differing = -1, total = 0;
        std::sscanf(text.c_str(), "differing=%ld total=%ld", &differing, &total);
        EXPECT_GT(total, 0) << text;
        EXPECT_EQ(differing, 0) << text;
        Send("undV");
        EXPECT_EQ(UndoWords(), undoBefore);
    }
    ExpectNoMessages();
}

}  // namespace main_window_image_effects
