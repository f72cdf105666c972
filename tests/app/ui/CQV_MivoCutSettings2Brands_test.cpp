/*
 * Opens the cut-settings windows of several cutter families against scripted cutters and drivers,
 * and checks which General pane is built, what reaches the settings and which code ends the
 * window. A test binds a cutter to a device, hands that device to a dialog and usually goes
 * through the fixture's Run, which clicks the real widgets from inside the modal loop. Results
 * come back by three routes: the code returned by the modal run, the answers the controller
 * recorded, and the cutter's settings read afterwards. The fixture shares one job list and one
 * controller among the cases of a test, so loops that check answers clear them first.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <typeinfo>
#include <memory>
#include <string>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Hesket.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Silhouette.h"
#include "app/cutting/drivers/CQV_MivoDeviceSilhouette.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/ui/cut/CQV_MivoCutSettings2Brands.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestTempDir.h"
#include "tests/app/ui/TestWorkspace.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

// The array reference accepts exactly four characters plus the terminator, so a literal of another
// length doesn't compile. The result is widened to int64_t to match the dialog's result and the
// controller's answers.
int64_t BrandCode(const char (&text)[5])
{
    return int64_t(QV_FourCC(text));
}

// Feature words of the families' models.
constexpr uint64_t kBrandWendoWord = 0x80923;
constexpr uint64_t kBrandGraphtecWord = 0x60e117b;
constexpr uint64_t kBrandKnkForceWord = 0x700ead7f;
constexpr uint64_t kBrandSilhouetteWord = 0x161a297b;
constexpr uint64_t kBrandPlainWord = 0x160e9d7f;

// A cutter with a settings object of the chosen class held by value. The pointer handed out by
// GetSettings is therefore valid just as long as the cutter, which has to be declared before the
// device and dialog that use it.
template <class Settings>
class BrandTestCutter : public CQV_MivoCutter {
public:
    BrandTestCutter(int32_t kind, uint64_t features) : m_Settings(this, "Test")
    {
        // These fields belong to the base class, so they are assigned in the body; an initializer
        // list can't name them.
        m_Kind = kind;
        m_Features = features;
        m_Brand.SetString("Testbrand");
        AddModelObject(&m_Settings);
    }
    int GetOriginCorner() const override { return 0; }
    // The tests create their own device and attach it with BindCutter, so nothing is made here.
    CQV_MivoDevice* CreateDevice() override { return nullptr; }
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    Settings m_Settings;
};

// A Silhouette driver whose cutter answers as the case says.
class BrandSilhouetteDriver : public CQV_MivoDeviceSilhouette {
public:
    // Logs the search and gives the scripted answer. It leaves m_bOpened alone; the opened state
    // changes in OpenPort and ClosePort.
    bool Open() override
    {
        m_Calls.push_back("find");
        return m_bFinds;
    }
    // A null port record gets its own log text, so an expected "port" entry also proves that a
    // record was passed. m_bOpened follows the scripted outcome, as later steps may look at it.
    bool OpenPort(const QV_DEVICE_PORT* pPort) override
    {
        m_Calls.push_back(pPort ? "port" : "port without record");
        m_bOpened = m_bPortOpens;
        return m_bOpened;
    }
    void ClosePort() override
    {
        m_Calls.push_back("close");
        m_bOpened = false;
    }
    // The value is part of the entry, so the expected "speed 0" checks both the call and its
    // argument.
    void SetSpeed(int64_t speed) override { m_Calls.push_back("speed " + std::to_string(speed)); }
    void SetPressure(int64_t pressure) override { m_Calls.push_back("pressure " + std::to_string(pressure)); }
    std::vector<std::string> m_Calls;
    bool m_bFinds = true;
    bool m_bPortOpens = true;
};

// Keeps the codes in a list instead of the last one, so a comparison with a one-element vector
// also catches a code that was delivered twice.
class BrandTestController : public CQV_MivoCutUI {
public:
    BrandTestController() : CQV_MivoCutUI(nullptr) {}
    void OnCutSettingsResult(int64_t code) override { m_Answers.push_back(code); }
    std::vector<int64_t> m_Answers;
};

class BrandCountingWorkspace : public mivora_test::TestWorkspace {
public:
    void UpdatePropertiesPanel() override { ++m_nPanelUpdates; }
    int m_nPanelUpdates = 0;
};

class BrandWindowTest : public ::testing::Test {
protected:
    // The application object has to exist before any widget is built, and the string bundle is
    // loaded before the windows need their texts.
    void SetUp() override
    {
        QV_TestQtApp();
        ASSERT_TRUE(QV_LoadDefaultStringBundle());
        auto* shape = new CQV_MivoObjectShape();
        shape->m_PathList.AddRect(CQV_Rect<double>(96, 96, 192, 144));
        // m_Objects owns the shape, while the job list below receives the raw pointer.
        m_Objects.emplace_back(shape);
        m_Jobs.m_CutByColor.SetObjects({shape});
    }
    // Members are destroyed in reverse order of declaration, so m_Objects frees the shape before
    // m_Jobs goes. Clearing here keeps the job list from still pointing at a deleted shape by
    // then.
    void TearDown() override { m_Jobs.m_CutByColor.Clear(); }

    // Opens the window, runs the step inside its modal run, answers its code.
    int64_t Run(CQV_MivoCutSettings2Dialog& dialog, const char* pController, std::function<void(QWidget*)> step)
    {
        // Set before the modal run, so that a code which ends the window can reach m_Controller.
        dialog.m_pCutUI = &m_Controller;
        // DoModal blocks, so the step is queued beforehand; a zero timer fires once an event loop
        // is running, which here is the dialog's own. Capturing the dialog by reference holds
        // because Run doesn't return before the modal run is over.
        QTimer::singleShot(0, [&dialog, step] {
            QWidget* w = dialog.GetDialogImpl() ? dialog.GetDialogImpl()->GetWidget() : nullptr;
            step(w);
            // A step that clicked an ending button has already set its code, which must stay.
            // Otherwise the window is closed with 0. This also covers a failed ASSERT inside a
            // step: it returns from the step's lambda alone, so the modal run still ends and the
            // test doesn't hang.
            if (!dialog.IsEnded())
                QTimer::singleShot(0, [&dialog] { dialog.EndWithResult(0); });
        });
        return dialog.DoModal(QV_GetAppInstance(), pController, nullptr, CQV_MivoCutSettings2Dialog::kDialogNumber,
                              nullptr);
    }
    template <class Widget>
    static Widget* Find(QWidget* w, const char* name)
    {
        // Searches the whole widget tree by object name and type. A null window, a missing name or
        // a widget of another type all give null, so callers assert on the result before using it.
        return w ? w->findChild<Widget*>(name) : nullptr;
    }

    CUT_JOB_LIST m_Jobs;
    BrandTestController m_Controller;
    std::vector<std::unique_ptr<CQV_MivoObject>> m_Objects;
};

} // namespace

// Calls CreateGeneralPane directly, without opening a window, and checks the type of the resulting
// pane. Graphtec is expected to get the plain pane although a Graphtec pane class exists.
TEST_F(BrandWindowTest, EachWindowBuildsItsFamilysGeneralPane)
{
    BrandTestCutter<CQV_MivoCutterSettings> cutter(2, kBrandPlainWord);
    CQV_MivoDevice device;
    device.BindCutter(&cutter);
    using Make = std::function<CQV_MivoCutSettings2Dialog*()>;
    using Check = std::function<bool(CQV_MivoCutSettings2Pane_General4*)>;
    // Compares the exact type, because a dynamic_cast to the base would accept a family's derived
    // pane as well. The null test comes first, since typeid on a dereferenced null pointer throws.
    auto plain = [](CQV_MivoCutSettings2Pane_General4* p) {
        return p && typeid(*p) == typeid(CQV_MivoCutSettings2Pane_General4);
    };
    const struct {
        const char* name;
        Make make;
        Check check;
    } cases[] = {
        {"Wendo", [&] { return new CQV_MivoCutWendo2Dialog(nullptr, nullptr, &m_Jobs, &device); },
         [](auto* p) { return dynamic_cast<CQV_MivoCutSettings2Pane_General4_Wendo*>(p) != nullptr; }},
        {"KNK Force", [&] { return new CQV_MivoCutKnkForce2Dialog(nullptr, nullptr, &m_Jobs, &device); },
         [](auto* p) { return dynamic_cast<CQV_MivoCutSettings2Pane_General4_KnkForce*>(p) != nullptr; }},
        {"Silhouette", [&] { return new CQV_MivoCutSilhouette2Dialog(nullptr, nullptr, &m_Jobs, &device); },
         [](auto* p) { return dynamic_cast<CQV_MivoCutSettings2Pane_General_Silhouette4*>(p) != nullptr; }},
        {"Graphtec", [&] { return new CQV_MivoCutGraphtec2Dialog(nullptr, nullptr, &m_Jobs, &device); }, plain},
        {"Roland", [&] { return new CQV_MivoCutRoland2Dialog(nullptr, nullptr, &m_Jobs, &device); }, plain},
        {"Foison", [&] { return new CQV_MivoCutFoison2Dialog(nullptr, nullptr, &m_Jobs, &device); }, plain},
        {"Silver Bullet", [&] { return new CQV_MivoCutSilverBullet2Dialog(nullptr, nullptr, &m_Jobs, &device); },
         plain},
        {"USCutter", [&] { return new CQV_MivoCutUSCutter2Dialog(nullptr, nullptr, &m_Jobs, &device); }, plain},
        {"Master Vinyl Cutter",
         [&] { return new CQV_MivoCutMasterVinylCutter2Dialog(nullptr, nullptr, &m_Jobs, &device); }, plain},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CQV_MivoCutSettings2Dialog> dialog(c.make());
        dialog->CreateGeneralPane();
        // The checks tolerate null, so a missing pane is reported here under its family's name;
        // the assertion after it then protects the dereference.
        EXPECT_TRUE(c.check(dialog->m_pPaneGeneral)) << c.name;
        ASSERT_NE(dialog->m_pPaneGeneral, nullptr) << c.name;
        EXPECT_EQ(dialog->m_pPaneGeneral->m_pDevice, &device) << c.name << ": the pane drives the window's driver";
    }
}

// The Graphtec pane's own lists are bound but never filled, and nothing of them is
// stored: its model keeps its command language and resolution.
class GraphtecPaneDialog : public CQV_MivoCutGraphtec2Dialog {
public:
    using CQV_MivoCutGraphtec2Dialog::CQV_MivoCutGraphtec2Dialog;
    // The stock Graphtec window builds the plain pane, so this override is what brings the
    // Graphtec pane into a real window.
    void CreateGeneralPane() override { m_pPaneGeneral = new CQV_MivoCutSettings2Pane_General4_Graphtec(this); }
};

// Clearing bit 0x8 turns the word 0x60e117b into 0x60e1173, which leaves one combo box named
// 'mCmd' for the lookup to find.
TEST_F(BrandWindowTest, GraphtecPaneLeavesItsListsEmptyAndStoresNothingFromThem)
{
    // Without the cut-mode list, which shares 'mCmd' with the command-language list.
    BrandTestCutter<CQV_MivoCutterSettings> cutter(18, kBrandGraphtecWord & ~uint64_t(0x8));
    // Non-zero values, so that a store from an empty list would show up as a change after the run.
    cutter.m_Settings.m_nCommandLanguage = 2;
    cutter.m_Settings.m_nUnitsPerInch = 300;
    CQV_MivoDevice device;
    device.BindCutter(&cutter);
    GraphtecPaneDialog dialog(nullptr, nullptr, &m_Jobs, &device);
    Run(dialog, CQV_MivoCutSettings2Dialog::kController, [&](QWidget* w) {
        auto* pane = dynamic_cast<CQV_MivoCutSettings2Pane_General4_Graphtec*>(dialog.m_pPaneGeneral);
        ASSERT_NE(pane, nullptr);
        auto* command = Find<QComboBox>(w, "mCmd");
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->count(), 0);
        EXPECT_EQ(pane->m_comboCommandLanguage.GetCount(), 0);
        EXPECT_EQ(pane->m_comboStepSize.GetCount(), 0);
        auto* carrier = Find<QCheckBox>(w, "cCar");
        ASSERT_NE(carrier, nullptr);
        // isHidden reports that the box itself was hidden, independent of whether its parents are
        // on screen yet, which isVisible would mix in.
        EXPECT_TRUE(carrier->isHidden());
        // Empty lists must not make the store fail. The settings are compared after the window has
        // closed, so a write on closing would be noticed too.
        EXPECT_TRUE(pane->SaveToSettings());
    });
    EXPECT_EQ(cutter.m_Settings.m_nCommandLanguage, 2);
    EXPECT_EQ(cutter.m_Settings.m_nUnitsPerInch, 300);
}

TEST_F(BrandWindowTest, WendoPaneKeepsItsListsAndTouchesTheOvercutOnlyWithTheModelsBit)
{
    const struct {
        const char* name;
        uint64_t word;
        bool overcut;
    } cases[] = {
        {"with the overcut bit", kBrandWendoWord, true},
        {"without it", kBrandWendoWord & ~CQV_MivoCutSettings2Pane_General4_Wendo::kFeatureOvercut, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BrandTestCutter<CQV_MivoCutterSettings_Hesket> cutter(10, c.word);
        CQV_MivoCutterSettings_Hesket& s = cutter.m_Settings;
        // The stored indexes differ from 0, so a list that was filled but never set to the stored
        // value fails the index checks below.
        s.m_nFirmwareVersion = 1;
        s.m_nCutDrawMode = 2;
        s.m_nPaperMode = 1;
        s.SetOvercutMm(0, 1.25);
        // Read back instead of reusing 1.25, so the exact comparison at the end holds even if the
        // setter converts or rounds the value.
        const double storedMm = s.GetOvercutMm(0);
        CQV_MivoDevice device;
        device.BindCutter(&cutter);
        CQV_MivoCutWendo2Dialog dialog(nullptr, nullptr, &m_Jobs, &device);
        Run(dialog, CQV_MivoCutSettings2Dialog::kController, [&](QWidget* w) {
            auto* firmware = Find<QComboBox>(w, "mVer");
            auto* cutDraw = Find<QComboBox>(w, "mCdm");
            auto* paper = Find<QComboBox>(w, "mPap");
            auto* overcut = Find<QLineEdit>(w, "eOvr");
            ASSERT_TRUE(firmware && cutDraw && paper && overcut);
            EXPECT_EQ(firmware->count(), 2);
            EXPECT_EQ(firmware->itemText(1).toStdString(), "2.x");
            EXPECT_EQ(cutDraw->count(), 3);
            EXPECT_EQ(paper->count(), 2);
            EXPECT_EQ(firmware->currentIndex(), 1);
            EXPECT_EQ(cutDraw->currentIndex(), 2);
            EXPECT_EQ(paper->currentIndex(), 1);
            if (c.overcut)
                EXPECT_EQ(overcut->text().toStdString(), "1.25");
            else
                EXPECT_EQ(overcut->text().toStdString(), "") << "never read";

            // A firmware pick is kept at once; the other lists wait for the store.
            firmware->setCurrentIndex(0);
            // setCurrentIndex doesn't emit activated, which Qt reserves for a choice by the user.
            // The signal is raised by hand to play that choice.
            firmware->activated(0);
            EXPECT_EQ(s.m_nFirmwareVersion, 0);
            cutDraw->setCurrentIndex(1);
            paper->setCurrentIndex(0);
            // The list already shows index 1 while the setting still holds 2; it becomes 1 through
            // SaveToSettings.
            EXPECT_EQ(s.m_nCutDrawMode, 2);
            overcut->setText("2.5");
            ASSERT_TRUE(dialog.m_pPaneGeneral->SaveToSettings());
        });
        EXPECT_EQ(s.m_nCutDrawMode, 1);
        EXPECT_EQ(s.m_nPaperMode, 0);
        if (c.overcut)
            EXPECT_NEAR(s.GetOvercutMm(0), 2.5, 1e-9);
        else
            EXPECT_EQ(s.GetOvercutMm(0), storedMm) << "never written";
    }
}

// Contrasts two ways of leaving a change: the mat box writes its setting on the click, while the
// selection box is changed but never stored, because calibrating ends the window first.
TEST_F(BrandWindowTest, SilhouetteCalibrateEndsTheWindowWithoutStoringAndTheMatBoxStoresAtOnce)
{
    BrandTestCutter<CQV_MivoCutterSettings_Silhouette> cutter(54, kBrandSilhouetteWord);
    CQV_MivoCutterSettings_Silhouette& s = cutter.m_Settings;
    s.m_bUseCuttingMat = true;
    s.m_bCutSelection = false;
    BrandSilhouetteDriver driver;
    driver.BindCutter(&cutter);
    CQV_MivoCutSilhouette2Dialog dialog(nullptr, nullptr, &m_Jobs, &driver);
    const int64_t code = Run(dialog, CQV_MivoCutSilhouette2Dialog::kController, [&](QWidget* w) {
        auto* mat = Find<QCheckBox>(w, "cCar");
        auto* calibrate = Find<QPushButton>(w, "bCal");
        auto* selection = Find<QCheckBox>(w, "cSel");
        ASSERT_TRUE(mat && calibrate && selection);
        EXPECT_FALSE(mat->isHidden());
        EXPECT_FALSE(calibrate->isHidden());
        EXPECT_TRUE(mat->isChecked());
        // click() toggles the box from checked to unchecked and emits the signals of a user's
        // click, so the setting must drop to false before any store.
        mat->click();
        EXPECT_FALSE(s.m_bUseCuttingMat) << "stored on the click";
        // A change that only a store would keep.
        selection->setChecked(true);
        calibrate->click();
    });
    EXPECT_EQ(code, BrandCode("bCal"));
    EXPECT_EQ(m_Controller.m_Answers, std::vector<int64_t>{BrandCode("bCal")});
    EXPECT_FALSE(s.m_bCutSelection) << "calibrate stores nothing";
}

// The Silhouette pane with its two windows answered by the test.
class ScriptedSilhouettePane : public CQV_MivoCutSettings2Pane_General_Silhouette4 {
public:
    // The log pointer aims at the driver's own call list, so window steps and driver calls form
    // one ordered sequence. The driver must outlive the pane.
    ScriptedSilhouettePane(CQV_MivoCutSettings2Dialog* pDialog, BrandSilhouetteDriver* pDriver)
        : CQV_MivoCutSettings2Pane_General_Silhouette4(pDialog), m_pLog(&pDriver->m_Calls)
    {
    }

protected:
    void ShowCutterNotFound() override { m_pLog->push_back("not found"); }
    void RunTestCutWindow(CQV_MivoDeviceSilhouette*) override { m_pLog->push_back("test cut window"); }
    std::vector<std::string>* m_pLog;
};

// Calls OnTestCut on a pane without a modal run and compares the complete call order, so an extra,
// missing or swapped step fails.
TEST_F(BrandWindowTest, SilhouetteTestCutOpensThePortWhereNeededAndClosesItAfterTheWindow)
{
    // An open port skips both the search and the opening. With "port refuses", the search
    // succeeds, OpenPort returns false and the sequence stops at "not found": no speed, no
    // pressure and no close. Close is expected just where the test cut window was shown.
    const struct {
        const char* name;
        bool portOpen, finds, portOpens;
        std::vector<std::string> calls;
    } cases[] = {
        {"port already open", true, true, true, {"speed 0", "pressure 0", "test cut window", "close"}},
        {"cutter found", false, true, true, {"find", "port", "speed 0", "pressure 0", "test cut window", "close"}},
        {"no cutter", false, false, true, {"find", "not found"}},
        {"port refuses", false, true, false, {"find", "port", "not found"}},
    };
    BrandTestCutter<CQV_MivoCutterSettings_Silhouette> cutter(54, kBrandSilhouetteWord);
    for (const auto& c : cases) {
        BrandSilhouetteDriver driver;
        driver.BindCutter(&cutter);
        // Set directly on the driver, so the starting state leaves no "port" entry in the log.
        driver.m_bOpened = c.portOpen;
        driver.m_bFinds = c.finds;
        driver.m_bPortOpens = c.portOpens;
        CQV_MivoCutSilhouette2Dialog dialog(nullptr, nullptr, &m_Jobs, &driver);
        ScriptedSilhouettePane pane(&dialog, &driver);
        pane.OnTestCut();
        EXPECT_EQ(driver.m_Calls, c.calls) << c.name;
    }
}

TEST_F(BrandWindowTest, PrintAndCutOfTheFiveFamiliesReachesTheController)
{
    using Make = std::function<CQV_MivoCutSettings2Dialog*(CQV_MivoWorkspaceUI*, CQV_MivoDevice*)>;
    // The workspace and device are parameters because they are created anew for each case, whereas
    // the job list is captured from the fixture.
    const struct {
        const char* name;
        Make make;
    } cases[] = {
        {"Roland", [&](auto* ws, auto* d) { return new CQV_MivoCutRoland2Dialog(ws, nullptr, &m_Jobs, d); }},
        {"Foison", [&](auto* ws, auto* d) { return new CQV_MivoCutFoison2Dialog(ws, nullptr, &m_Jobs, d); }},
        {"Silver Bullet",
         [&](auto* ws, auto* d) { return new CQV_MivoCutSilverBullet2Dialog(ws, nullptr, &m_Jobs, d); }},
        {"USCutter", [&](auto* ws, auto* d) { return new CQV_MivoCutUSCutter2Dialog(ws, nullptr, &m_Jobs, d); }},
        {"Master Vinyl Cutter",
         [&](auto* ws, auto* d) { return new CQV_MivoCutMasterVinylCutter2Dialog(ws, nullptr, &m_Jobs, d); }},
    };
    // Adds the print-and-cut bit to the plain word, since the test needs the 'bPct' button to be
    // there for these families.
    BrandTestCutter<CQV_MivoCutterSettings> cutter(48, kBrandPlainWord | CQV_MivoCutSettings2Dialog::kFeaturePrintAndCut);
    cutter.m_Settings.m_bMirrorH = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_Controller.m_Answers.clear();
        BrandCountingWorkspace workspace;
        CQV_MivoDevice device;
        device.BindCutter(&cutter);
        std::unique_ptr<CQV_MivoCutSettings2Dialog> dialog(c.make(&workspace, &device));
        const int64_t code = Run(*dialog, CQV_MivoCutSettings2Dialog::kController, [&](QWidget* w) {
            auto* mirror = Find<QCheckBox>(w, "cMrh");
            auto* printAndCut = Find<QPushButton>(w, "bPct");
            ASSERT_TRUE(mirror && printAndCut);
            mirror->setChecked(true);
            printAndCut->click();
            // The click itself must end the window. Without this check, Run's fallback would close
            // it with 0 and the failure would show up later as a wrong code.
            EXPECT_TRUE(dialog->IsEnded());
        });
        EXPECT_EQ(code, BrandCode("bPct"));
        EXPECT_TRUE(cutter.m_Settings.m_bMirrorH) << "the General values were stored";
        // Pins the fault where these windows ended with 'bPct' unheard and the print
        // and cut never started.
        EXPECT_EQ(m_Controller.m_Answers, std::vector<int64_t>{BrandCode("bPct")});
        // The cutter is shared by all cases. Left at true, the next window could start with the
        // box checked and pass the check without having stored anything.
        cutter.m_Settings.m_bMirrorH = false;
    }
}

// Clearing bit 0x40 turns 0x700ead7f into 0x700ead3f. The button must exist and end the window
// with 'bTlr' for both words.
TEST_F(BrandWindowTest, KnkForceToolReplaceEndsTheWindowWithItsCode)
{
    // Also where the model's word leaves the tool controls out of the base's commands.
    for (const uint64_t word : {kBrandKnkForceWord, kBrandKnkForceWord & ~uint64_t(0x40)}) {
        SCOPED_TRACE(word);
        m_Controller.m_Answers.clear();
        BrandTestCutter<CQV_MivoCutterSettings> cutter(29, word);
        CQV_MivoDevice device;
        device.BindCutter(&cutter);
        CQV_MivoCutKnkForce2Dialog dialog(nullptr, nullptr, &m_Jobs, &device);
        ASSERT_TRUE(dialog.Create());
        const int64_t code = Run(dialog, CQV_MivoCutSettings2Dialog::kController, [&](QWidget* w) {
            auto* replace = Find<QPushButton>(w, "bTlr");
            ASSERT_NE(replace, nullptr);
            replace->click();
        });
        EXPECT_EQ(code, BrandCode("bTlr"));
        EXPECT_EQ(m_Controller.m_Answers, std::vector<int64_t>{BrandCode("bTlr")});
    }
}

TEST_F(BrandWindowTest, ScreenshotOfTheWendoWindow)
{
    const char* folder = std::getenv("MIVORA_SCREENSHOT_DIR");
    mivora_test::TempDir temp;
    // The folder from the environment is used as it stands and has to exist, because saving an
    // image doesn't create directories. Without the variable the picture goes to the temporary
    // directory.
    const std::string dir = folder ? std::string(folder) : temp.path;
    BrandTestCutter<CQV_MivoCutterSettings_Hesket> cutter(10, kBrandWendoWord);
    cutter.m_Settings.m_nFirmwareVersion = 1;
    CQV_MivoDevice device;
    device.BindCutter(&cutter);
    CQV_MivoCutWendo2Dialog dialog(nullptr, nullptr, &m_Jobs, &device);
    // Starts false, so a step that stops early at a null window fails the final check as well.
    bool saved = false;
    Run(dialog, CQV_MivoCutSettings2Dialog::kController, [&](QWidget* w) {
        ASSERT_NE(w, nullptr);
        w->resize(900, 640);
        // Lets the pending resize and layout events run, so the grab shows the window at its new
        // size.
        QApplication::processEvents();
        saved = w->grab().save(QString::fromStdString(dir + "/cut_settings_wendo.png"));
    });
    EXPECT_TRUE(saved);
}
