// The Dovrel Karto's pen prompt in its window under the offscreen platform: the pen's
// swatch and names, the speed and pressure of the cutter's current material on the
// Karto's steps, a slider moved writing into that material, and the three buttons
// with the codes the prompt ends with.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QSlider>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/cutting/models/CQV_MivoCutter_Dovrel.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPen.h"
#include "app/records/CQV_MivoCutMaterialPreset.h"
#include "app/ui/cutter/CQV_MivoInsertPenDovrelKartoDialog.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQVNS_EventPump.h"

namespace {

class InsertPenKartoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV_TestQtApp();
        ASSERT_TRUE(QV_LoadDefaultStringBundle());
        m_Pen.Set(CQV_Color(uint32_t(0xC04020)), CQV_String("Ocean Blue"));
        m_Pen.m_SetName = CQV_String("Fineliners");
        m_pMaterial = m_Cutter.GetCurrentMaterialPreset();
        ASSERT_NE(m_pMaterial, nullptr);
        // The Karto's sliders are its levels: speed 94 is level 5, cut force 111 level 3.
        m_Cutter.m_Settings.m_bUseSimpleSpeedForce = true;
        m_pMaterial->m_nType = 0;
        m_pMaterial->SetSpeed(94, true);
        m_pMaterial->SetPressure(111, true);
    }

    // Runs the prompt; step runs once its window shows, then the named button is pressed.
    int64_t Run(const char* button, std::function<void(QWidget*)> step)
    {
        CQV_MivoInsertPenDovrelKartoDialog dialog(&m_Pen, &m_Data, &m_Cutter);
        m_bRan = false;
        QTimer::singleShot(0, [&] {
            QWidget* w = nullptr;
            for (int tries = 0; tries < 500; ++tries) {
                w = dialog.GetDialogImpl() ? dialog.GetDialogImpl()->GetWidget() : nullptr;
                if (w && w->isVisible())
                    break;
                CQVNS_ProcessPendingEvents(10);
            }
            if (!w || !w->isVisible()) {
                if (!dialog.IsEnded())
                    dialog.EndDialog(-2);
                return;
            }
            m_bRan = true;
            if (step)
                step(w);
            if (auto* b = w->findChild<QAbstractButton*>(button))
                b->click();
            if (!dialog.IsEnded())
                dialog.EndDialog(-3);
        });
        return dialog.DoModal(QV_GetAppInstance(), CQV_MivoInsertPenDovrelKartoDialog::kController, nullptr, 0,
                              nullptr);
    }

    static std::string Text(QWidget* w, const char* name)
    {
        auto* label = w->findChild<QLabel*>(name);
        return label ? label->text().toStdString() : "<missing>";
    }

    CQV_MivoCutter_Dovrel m_Cutter;
    CQV_MivoData m_Data{nullptr};
    CQV_MivoPen m_Pen;
    CQV_MivoCutMaterialPreset* m_pMaterial = nullptr;
    bool m_bRan = false;
};

TEST_F(InsertPenKartoTest, ShowsThePenAndTheMaterialOnTheKartoSteps)
{
    const char* out = std::getenv("MIVORA_SCREENSHOT_DIR");
    mivora_test::TempDir temp;
    const std::string shot = std::string(out ? out : temp.path) + "/insert_pen_karto.png";
    bool saved = false;
    const int64_t code = Run("bOk", [&](QWidget* w) {
        EXPECT_EQ(w->windowTitle().toStdString(), "Insert Pen");
        EXPECT_EQ(Text(w, "sCol"), "Ocean Blue");
        EXPECT_EQ(Text(w, "sSet"), "Fineliners");
        auto* speed = w->findChild<QSlider*>("slSp");
        auto* pressure = w->findChild<QSlider*>("slPr");
        ASSERT_NE(speed, nullptr);
        ASSERT_NE(pressure, nullptr);
        EXPECT_EQ(speed->minimum(), 1);
        EXPECT_EQ(speed->maximum(), 9);
        EXPECT_EQ(pressure->minimum(), 1);
        EXPECT_EQ(pressure->maximum(), 6);
        EXPECT_EQ(speed->value(), 5);
        EXPECT_EQ(pressure->value(), 3);
        EXPECT_EQ(Text(w, "sSpd"), "5");
        EXPECT_EQ(Text(w, "sPrs"), "3");
        // No add-preset window to open: the button says so by being disabled.
        auto* add = w->findChild<QAbstractButton*>("bAdd");
        ASSERT_NE(add, nullptr);
        EXPECT_FALSE(add->isEnabled());
        auto* materials = w->findChild<QComboBox*>("mMat");
        ASSERT_NE(materials, nullptr);
        EXPECT_EQ(materials->count(), 0);
        EXPECT_FALSE(materials->isEnabled());
        auto* remove = w->findChild<QAbstractButton*>("bRem");
        ASSERT_NE(remove, nullptr);
        EXPECT_FALSE(remove->isVisible());
        // The swatch is the pen's colour.
        auto* swatch = w->findChild<QWidget*>("uCol");
        ASSERT_NE(swatch, nullptr);
        const QImage picture = swatch->grab().toImage();
        const QColor middle = picture.pixelColor(picture.width() / 2, picture.height() / 2);
        const CQV_Color& pen = m_Pen.m_Color;
        EXPECT_NEAR(middle.redF(), pen.fRed, 0.01);
        EXPECT_NEAR(middle.greenF(), pen.fGreen, 0.01);
        EXPECT_NEAR(middle.blueF(), pen.fBlue, 0.01);

        speed->setValue(8);
        pressure->setValue(6);
        QApplication::processEvents();
        EXPECT_EQ(Text(w, "sSpd"), "8");
        EXPECT_EQ(Text(w, "sPrs"), "6");
        saved = w->grab().save(QString::fromStdString(shot));
    });
    EXPECT_TRUE(m_bRan);
    EXPECT_TRUE(saved) << shot;
    EXPECT_EQ(code, int64_t(QV_FourCC("ok  ")));
    // Level 8 and level 6 as the cutter's values.
    EXPECT_EQ(m_pMaterial->m_nSpeed, 204);
    EXPECT_EQ(m_pMaterial->m_nPressure, 160);
}

TEST_F(InsertPenKartoTest, EachButtonEndsWithItsCode)
{
    const struct {
        const char* button;
        uint64_t code;
    } cases[] = {{"bOk", QV_FourCC("ok  ")}, {"bCancel", QV_FourCC("not!")}, {"bSkp", QV_FourCC("bSkp")}};
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.button, nullptr), int64_t(c.code)) << c.button;
        EXPECT_TRUE(m_bRan) << c.button;
    }
    // The prompt changes no material by itself.
    EXPECT_EQ(m_pMaterial->m_nSpeed, 94);
    EXPECT_EQ(m_pMaterial->m_nPressure, 111);
}

// A stored value between two levels is shown at its level and kept as it was.
TEST_F(InsertPenKartoTest, OpeningKeepsAValueBetweenLevels)
{
    m_pMaterial->SetSpeed(100, true);
    m_pMaterial->SetPressure(100, true);
    int speed = 0, pressure = 0;
    EXPECT_EQ(Run("bOk",
                  [&](QWidget* w) {
                      speed = w->findChild<QSlider*>("slSp")->value();
                      pressure = w->findChild<QSlider*>("slPr")->value();
                  }),
              int64_t(QV_FourCC("ok  ")));
    EXPECT_EQ(speed, 6);
    EXPECT_EQ(pressure, 3);
    EXPECT_EQ(m_pMaterial->m_nSpeed, 100);
    EXPECT_EQ(m_pMaterial->m_nPressure, 100);
}

TEST_F(InsertPenKartoTest, WithoutAPenTheNamesAreEmpty)
{
    CQV_MivoInsertPenDovrelKartoDialog dialog(nullptr, &m_Data, &m_Cutter);
    EXPECT_EQ(dialog.GetPenName().GetLength(), 0u);
    EXPECT_EQ(dialog.GetSetName().GetLength(), 0u);
    // Without its window the prompt still ends with the code it is given.
    int64_t result = 0;
    EXPECT_EQ(dialog.OnCommand(QV_FourCC("bSkp"), &result), 1);
    EXPECT_EQ(dialog.OnCommand(QV_FourCC("xxxx"), &result), 0);
}

} // namespace
