/*
 * Drives the general cut controls through their widgets and checks what reaches the settings
 * record, the job list and the device driver. Make builds a cutter with chosen feature bits, binds
 * it to the device and opens a new pane on it; a test then fills the record, loads it into the
 * widgets, changes them and stores them back. Some choices reach the record at once through a
 * command, others wait for SaveToSettings. The connection test runs the driver's test move on
 * another thread and reports through the event loop, so those tests pump events before they look
 * at the recorded message boxes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QSlider>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/document/CQV_MivoData.h"
#include "app/ui/cut/CQV_MivoControlCutPreviewData.h"
#include "app/ui/cut/CQV_MivoCutSettingsGeneralControls4.h"
#include "app/ui/cut/CQV_MivoCutUI.h"
#include "app/cutting/drivers/CQV_MivoUsb_Base.h"
#include "tests/support/FakeKartoCutter.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/ui/TestQtApp.h"
#include "toolkit/devices/QV_EnumeratePorts.h"
#include "toolkit/devices/CQV_LocalNetworkServerBonjour.h"
#include "toolkit/devices/QV_LocalNetworkBrowsers.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "tests/support/ui/WaitForEvents.h"

namespace {

// A cutter with two models. GetSettings answers the second record when the model index is 1 and
// the first one otherwise, so a model change also changes the record that the pane works on.
class GeneralTestCutter : public CQV_MivoCutter {
public:
    GeneralTestCutter(int32_t kind, uint32_t features) : m_First(this, "First"), m_Second(this, "Second")
    {
        m_Kind = kind;
        m_Features = features;
        m_Brand.SetString("Testbrand");
        AddModelObject(&m_First);
        AddModelObject(&m_Second);
    }
    int GetOriginCorner() const override { return 0; }
    CQV_MivoDevice* CreateDevice() override
    {
        // The count shows whether a send or a calibration got as far as asking for a driver; the
        // null answer keeps it from going further with one.
        ++m_nDevicesAsked;
        return nullptr;
    }
    int m_nDevicesAsked = 0;
    CQV_MivoCutterSettings* GetSettings() override { return m_ModelIndex == 1 ? &m_Second : &m_First; }
    // The ranges differ on purpose: a speed of 20 fits the first model's 1 to 30 but has to be cut
    // down for the second one's 1 to 5.
    void GetSpeedRange(int64_t* min, int64_t* max) override
    {
        *min = 1;
        *max = m_ModelIndex == 1 ? 5 : 30;
    }
    CQV_MivoCutterSettings m_First, m_Second;
};

// A driver whose test move answers at once, or waits until it is given up.
class GeneralTestDevice : public CQV_MivoDevice {
public:
    bool TestMove(CQV_MivoData*) override
    {
        ++m_nTestMoves;
        if (m_bAnswers)
            return true;
        // Nothing but a cancel ends this loop, so whoever joins the thread running it has to
        // cancel the device first. The 5 ms sleep bounds how late the cancel is noticed.
        while (!IsCancelled())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        SetError(MIVO_DEVICE_ERR_NO_REPLY);
        return false;
    }
    // A plain bool, so it is set before a test move starts and left alone while one runs.
    bool m_bAnswers = true;
    // Atomic because the test move counts on its own thread while the test reads the number on the
    // main one.
    std::atomic<int> m_nTestMoves{0};
};

class GeneralTestSerialPorts : public QV_SerialPortSource {
public:
    // Hands out the list as it stands, doubles included, so that dropping them is left to the
    // pane. The count tells a real scan from a list that was reused.
    bool ListSerialPorts(std::vector<QV_SERIAL_PORT_INFO>& out) override
    {
        ++m_nScans;
        out = m_Ports;
        return true;
    }
    std::vector<QV_SERIAL_PORT_INFO> m_Ports;
    int m_nScans = 0;
};


// The pane the controls live in: the General pane's layout and its hooks.
class GeneralTestPane : public CQV_Dialog, public CQV_MivoCutSettingsGeneralControls4 {
public:
    // CQV_Dialog is the first base and so is already constructed when the controls base is given
    // this object as its dialog.
    GeneralTestPane(CQV_MivoData* pDocument, CQV_MivoDevice* pDevice)
        : CQV_MivoCutSettingsGeneralControls4(this, pDocument, pDevice)
    {
        SetDialogImpl(new CQVNS_Dialog_Impl(this));
    }
    bool Open()
    {
        return CreateChild(QV_GetAppInstance(), "CQVNS_MivoCutSettingsPane_GeneralViewController", 0, nullptr,
                           nullptr, 2915, false);
    }
    bool OnInitDialog() override { return AttachGeneralControls(); }
    // Names the controls base explicitly, since both bases take commands, and turns its bool into
    // the dialog's 1 for handled and 0 for not handled.
    int OnCommand(uint64_t command, int64_t*) override
    {
        return CQV_MivoCutSettingsGeneralControls4::OnCommand(command) ? 1 : 0;
    }
    CQV_MivoControlCutPreviewData* GetPreviewData() override { return &m_Preview; }
    CUT_JOB_LIST* GetJobList() override { return &m_Jobs; }
    void SetModelIndex(int64_t index) override { m_pCutter->SetModelIndex(index); }
    // An index past the end of the list selects row 0: with two rows, index 2 shows the first
    // model. The cutter's own index is left unchanged. The ranges are refreshed afterwards,
    // because they depend on the model.
    void SelectCurrentModel() override
    {
        const int64_t a = m_pCutter->GetModelIndex();
        m_comboModel.SetCurSel(a < m_comboModel.GetCount() ? a : 0);
        UpdateSpeedPressureRanges();
    }
    // Refusing leaves the base class out altogether, so neither the record nor the job list hears
    // of the mode from here.
    bool ApplyCutMode(int32_t mode) override
    {
        return m_bRefuseCutMode ? false : CQV_MivoCutSettingsGeneralControls4::ApplyCutMode(mode);
    }
    // Finds a widget by its tag in the opened pane. The answer is null both when no widget has the
    // tag and when the widget is of another type than T.
    template <class T> T* View(const char* tag)
    {
        return QV_FindTaggedWidget(GetDialogImpl()->GetWidget(), QV_NameToTag(tag)) ?
                   qobject_cast<T*>(QV_FindTaggedWidget(GetDialogImpl()->GetWidget(), QV_NameToTag(tag))) :
                   nullptr;
    }
    // Acts as a user's choice. Qt does not emit its activated signal when setCurrentIndex is
    // called from code, so the list's command is delivered by hand after the row has changed.
    void Choose(const char* tag, int row)
    {
        View<QComboBox>(tag)->setCurrentIndex(row);
        OnCommand(QV_NameToTag(tag), nullptr);
    }

    CQV_MivoControlCutPreviewData m_Preview;
    CUT_JOB_LIST m_Jobs;
    bool m_bRefuseCutMode = false;
};

// Handles events until the condition holds or the time is up, and tells which it was. With a
// condition that is never true it simply pumps for the given time, which is how the tests show
// that nothing more arrives.
bool GeneralPumpUntil(const std::function<bool()>& done, int ms)
{
    return mivora_test::WaitForEventsUntil(done, ms);
}

// The feature bits most tests start from; a case clears one with & ~ or adds one with |. The
// tables below show some effects: without 0x1000 the cFSp box is hidden, without 0x10000 the
// after-cut row is hidden, and without 0x8000 the cut mode list has two rows instead of three.
constexpr uint32_t kAllGeneral = 0x1 | 0x2 | 0x8 | 0x40 | 0x1000 | 0x8000 | 0x10000 | 0x20000 | 0x40000 | 0x80000 |
                                 0x10000000;

struct MivoCutSettingsGeneralControls4 : ::testing::Test {
    void SetUp() override { QV_TestQtApp(); }
    void Make(int32_t kind = 2, uint32_t features = kAllGeneral)
    {
        // The old pane goes first, while the cutter it was working with still exists. The new
        // cutter is bound before the new pane is built on the device.
        m_pPane.reset();
        m_pCutter = std::make_unique<GeneralTestCutter>(kind, features);
        m_Device.BindCutter(m_pCutter.get());
        m_pPane = std::make_unique<GeneralTestPane>(&m_Document, &m_Device);
        m_pPane->m_pSerialPortSource = &m_Serial;
        ASSERT_TRUE(m_pPane->Open());
    }
    // Looked up anew at each call, so after a change of model it names the other record; a
    // reference kept from before would still point to the old one.
    CQV_MivoCutterSettings& S() { return *m_pCutter->GetSettings(); }

    CQV_MivoData m_Document{nullptr};
    GeneralTestDevice m_Device;
    GeneralTestSerialPorts m_Serial;
    std::unique_ptr<GeneralTestCutter> m_pCutter;
    // Declared after the document, the device, the ports and the cutter it uses, so it is
    // destroyed before them.
    std::unique_ptr<GeneralTestPane> m_pPane;
    mivora_test::ScriptedMessageBoxes m_Boxes;
};

} // namespace

TEST_F(MivoCutSettingsGeneralControls4, LoadsAndStoresTheGeneralSettings)
{
    Make();
    S().m_nCutMode = CQV_MivoCutterSettings::CUTMODE_CENTER;
    S().m_nAfterCut = 1;
    S().m_dAfterCutAdvance = 2.0;
    S().m_bCutSelection = true;
    S().m_bMirrorV = true;
    S().m_bUseSoftwareSpeedForce = false;
    m_Document.SetUnits(1);
    ASSERT_TRUE(m_pPane->LoadFromSettings());
    EXPECT_EQ(m_pPane->View<QComboBox>("mCmd")->currentIndex(), 2);
    EXPECT_EQ(S().m_nCutMode, CQV_MivoCutterSettings::CUTMODE_CENTER);  // stored again by the listed mode
    // The record keeps inches and the field shows millimetres here: 2.0 * 25.4 = 50.80. On the way
    // back the 25.4 typed below is stored as 1.0.
    EXPECT_EQ(m_pPane->View<QLineEdit>("eAft")->text().toStdString(), "50.80");
    EXPECT_FALSE(m_pPane->View<QLineEdit>("eAft")->isHidden());
    EXPECT_EQ(m_pPane->View<QGroupBox>("xCut")->title().toStdString(), "Testbrand");
    EXPECT_FALSE(m_pPane->View<QSlider>("slSp")->isEnabled());

    // A chosen cut mode is written at once, to the record and to the job list's flag, without
    // waiting for SaveToSettings.
    m_pPane->Choose("mCmd", 1);
    EXPECT_EQ(S().m_nCutMode, CQV_MivoCutterSettings::CUTMODE_ORIGIN);
    EXPECT_EQ(m_pPane->m_Jobs.m_CutByColor.m_nCutModeFlag, 1);
    m_pPane->Choose("mAft", 0);
    EXPECT_TRUE(m_pPane->View<QLineEdit>("eAft")->isHidden());
    // These edits go to the widgets without Choose, and SaveToSettings has to collect them. The
    // vertical mirror is not touched, so it must come back as it was loaded.
    m_pPane->View<QComboBox>("mAft")->setCurrentIndex(1);
    m_pPane->View<QLineEdit>("eAft")->setText("25.4");
    m_pPane->View<QCheckBox>("cSel")->setChecked(false);
    m_pPane->View<QCheckBox>("cMrh")->setChecked(true);
    ASSERT_TRUE(m_pPane->SaveToSettings());
    EXPECT_EQ(S().m_nAfterCut, 1);
    EXPECT_DOUBLE_EQ(S().m_dAfterCutAdvance, 1.0);
    EXPECT_FALSE(S().m_bCutSelection);
    EXPECT_TRUE(S().m_bMirrorH);
    EXPECT_TRUE(S().m_bMirrorV);

    // Text that is no number leaves the stored advance as it was.
    m_pPane->View<QLineEdit>("eAft")->setText("");
    ASSERT_TRUE(m_pPane->SaveToSettings());
    EXPECT_DOUBLE_EQ(S().m_dAfterCutAdvance, 1.0);
}

TEST_F(MivoCutSettingsGeneralControls4, FeatureBitsDecideRowsAndDefaults)
{
    // An empty second name means just that the second row must not read Scrap. The last two fields
    // are what the record holds after the load and after the save, having started from false and
    // 1.
    struct Case {
        int32_t kind;
        uint32_t features;
        int rows;
        std::string second;
        bool softSpeedAfterLoad;
        int afterCutAfterSave;
    };
    // Without the software speed check a window that shows the speed and pressure
    // sliders sends them; one without sliders leaves the record's switch as it is.
    constexpr uint32_t kSliders = QV_MATCTL_SPEED | QV_MATCTL_PRESSURE;
    // Kinds 58 and 59 name their second row Scrap, the others do not. The two rows for kind 60
    // differ only in the slider bits: with them the load turns the software speed switch on,
    // without them it stays off. The last row lacks 0x10000, so the after-cut value of 1 is stored
    // back as 0.
    const Case cases[] = {
        {58, kAllGeneral, 3, "Scrap", false, 1},
        {59, kAllGeneral & ~0x8000u, 2, "Scrap", false, 1},
        {60, (kAllGeneral & ~0x1000u) | kSliders, 3, "", true, 1},
        {60, kAllGeneral & ~0x1000u, 3, "", false, 1},
        {2, kAllGeneral & ~0x10000u, 3, "", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // A new cutter for each case, so no record carries values over from the case before.
        Make(c.kind, c.features);
        S().m_bUseSoftwareSpeedForce = false;
        S().m_nAfterCut = 1;
        ASSERT_TRUE(m_pPane->LoadFromSettings());
        auto* modes = m_pPane->View<QComboBox>("mCmd");
        EXPECT_EQ(modes->count(), c.rows);
        if (!c.second.empty())
            EXPECT_EQ(modes->itemText(1).toStdString(), c.second);
        else
            EXPECT_NE(modes->itemText(1).toStdString(), "Scrap");
        EXPECT_EQ(S().m_bUseSoftwareSpeedForce, c.softSpeedAfterLoad);
        ASSERT_TRUE(m_pPane->SaveToSettings());
        EXPECT_EQ(S().m_nAfterCut, c.afterCutAfterSave);
    }
}

TEST_F(MivoCutSettingsGeneralControls4, RowsOfAbsentFeaturesAreHidden)
{
    // One case covers a group of widgets that must all be shown, or all be hidden, under the given
    // bits.
    struct Case {
        uint32_t features;
        uint64_t features2;
        std::vector<const char*> tags;
        bool shown;
    };
    // The same row can come as a field or as a list: 0x400 with 0x800 brings eBof and eOvr, while
    // the three bits from 0x400000 up bring mBof and mOvr, and the labels appear with either. The
    // 0x0d case is 0x01 + 0x04 + 0x08, every neighbour of 0x02 below 0x10, and shows that none of
    // them brings up the rows belonging to 0x02.
    const Case cases[] = {
        {kAllGeneral & ~0x10000u, 0, {"sAfL", "mAft", "eAft"}, false},
        {kAllGeneral & ~0x1000u, 0, {"cFSp"}, false},
        {kAllGeneral,
         0,
         {"sPag", "ePag", "sUpL", "slUp", "sUpd", "aUpd", "sQul", "mQul", "sBof", "eBof", "mBof", "sOvr", "eOvr",
          "mOvr", "sPd1", "sPd2", "mPd1", "mPd2", "lPls", "mPls", "lLfs", "mLfs", "lSpd", "mSpd", "lSpu", "mSpu"},
         false},
        {kAllGeneral | 0x400u | 0x800u, 0, {"sBof", "eBof", "sOvr", "eOvr"}, true},
        {kAllGeneral | 0x400u | 0x800u, 0, {"mBof", "mOvr", "sQul", "mQul"}, false},
        {kAllGeneral | 0x400000u | 0x800000u | 0x1000000u, 0, {"sQul", "mQul", "sBof", "mBof", "sOvr", "mOvr"}, true},
        {kAllGeneral | 0x400000u | 0x800000u | 0x1000000u, 0, {"eBof", "eOvr"}, false},
        {kAllGeneral, 0x01, {"sPd1", "mPd1"}, true},
        {kAllGeneral, 0x02, {"lPls", "mPls", "lLfs", "mLfs"}, true},
        {kAllGeneral, 0x08, {"lSpd", "mSpd"}, true},
        {kAllGeneral, 0x04, {"lSpu", "mSpu"}, true},
        {kAllGeneral, 0x0d, {"lPls", "mPls", "lLfs", "mLfs"}, false},
        {kAllGeneral, 0x10, {"sPag", "ePag"}, true},
        {kAllGeneral, 0x20, {"sUpL", "slUp", "sUpd", "aUpd"}, true},
        {kAllGeneral | 0x2000000u, 0, {"sAfL", "mAft", "cFSp", "sSpL", "slSp"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.features << " " << c.features2);
        m_pPane.reset();
        m_pCutter = std::make_unique<GeneralTestCutter>(2, c.features);
        // Make takes no second feature word, so the steps are written out here: the word has to be
        // in the cutter before the pane is opened and loaded.
        m_pCutter->m_Features2 = c.features2;
        m_Device.BindCutter(m_pCutter.get());
        m_pPane = std::make_unique<GeneralTestPane>(&m_Document, &m_Device);
        ASSERT_TRUE(m_pPane->Open());
        ASSERT_TRUE(m_pPane->LoadFromSettings());
        for (const char* tag : c.tags) {
            SCOPED_TRACE(tag);
            auto* view = m_pPane->View<QWidget>(tag);
            ASSERT_NE(view, nullptr);
            // Qt's isHidden tells whether the widget itself was hidden, whereas isVisible would
            // also be false for a shown row whose window is not on the screen.
            EXPECT_EQ(!view->isHidden(), c.shown);
        }
    }
}

TEST_F(MivoCutSettingsGeneralControls4, RefusedCutModeStaysAtZeroAndRangesFollowTheModel)
{
    Make();
    S().m_nCutMode = CQV_MivoCutterSettings::CUTMODE_ORIGIN;
    m_pPane->m_bRefuseCutMode = true;
    ASSERT_TRUE(m_pPane->LoadFromSettings());
    // Loading applies the stored mode through ApplyCutMode. When that is refused, the record does
    // not keep the origin mode it held but ends at the zero mode, and the job list's flag agrees
    // with it.
    EXPECT_EQ(S().m_nCutMode, CQV_MivoCutterSettings::CUTMODE_WYSIWYG);
    EXPECT_EQ(m_pPane->m_Jobs.m_CutByColor.m_nCutModeFlag, 0);

    auto* speed = m_pPane->View<QSlider>("slSp");
    // 20 lies within the first model's range of 1 to 30. The second model ends at 5, so the slider
    // is pulled down to 5 and its label follows.
    speed->setValue(20);
    m_pPane->Choose("mMod", 1);
    EXPECT_EQ(m_pCutter->GetModelIndex(), 1);
    EXPECT_EQ(speed->maximum(), 5);
    EXPECT_EQ(speed->value(), 5);
    EXPECT_EQ(m_pPane->View<QLabel>("sSpd")->text().toStdString(), "5");
}

TEST_F(MivoCutSettingsGeneralControls4, PagesAreKeptOnlyForWholeNumbers)
{
    Make(2, kAllGeneral);
    m_pCutter->m_Features2 = 0x10;
    // The pane from Make was opened before the page bit was set, so a second one is built to pick
    // it up.
    m_pPane = std::make_unique<GeneralTestPane>(&m_Document, &m_Device);
    ASSERT_TRUE(m_pPane->Open());
    S().m_nPages = 3;
    ASSERT_TRUE(m_pPane->LoadFromSettings());
    auto* pages = m_pPane->View<QLineEdit>("ePag");
    EXPECT_EQ(pages->text().toStdString(), "3");
    pages->setText("7");
    // Setting the text from code is followed by the edit notice, given by hand, and the 7 is in
    // the record before any save.
    m_pPane->OnEditChanged(m_pPane->m_editPages.GetNativeView());
    EXPECT_EQ(S().m_nPages, 7);
    // Empty text is no number: the save still succeeds and keeps the 7 instead of storing 0.
    pages->setText("");
    ASSERT_TRUE(m_pPane->SaveToSettings());
    EXPECT_EQ(S().m_nPages, 7);
}

TEST_F(MivoCutSettingsGeneralControls4, ConnectionListFollowsTheSupportedKinds)
{
    Make();
    S().m_ConnectionMask = QV_CONN_USB | QV_CONN_TCP | QV_CONN_BLUETOOTH | QV_CONN_LOCALNET;
    m_pPane->FillConnectionList();
    auto* kinds = m_pPane->View<QComboBox>("mCnT");
    ASSERT_EQ(kinds->count(), 4);
    // The rows come out in the order of their names, not in the order the bits were given in the
    // mask.
    EXPECT_EQ(kinds->itemText(0).toStdString(), "Bluetooth");
    EXPECT_EQ(kinds->itemText(1).toStdString(), "Local Network");
    EXPECT_EQ(kinds->itemText(2).toStdString(), "TCP/IP");
    EXPECT_EQ(kinds->itemText(3).toStdString(), "USB");
    EXPECT_EQ(m_pPane->FindConnectionIndex(QV_PORT_USB), 3);
    // Row 0 is also the answer for a kind that is not listed, so a 0 does not prove that the kind
    // was found; here row 0 is Bluetooth.
    EXPECT_EQ(m_pPane->FindConnectionIndex(QV_PORT_PRINTER), 0);

    // TCP has no ports to list, so the port list gives way to a field for the address, and the
    // label changes with it.
    m_pPane->Choose("mCnT", 2);
    EXPECT_EQ(S().m_nConnectionKind, QV_PORT_TCP);
    EXPECT_TRUE(m_pPane->View<QComboBox>("mPrt")->isHidden());
    EXPECT_FALSE(m_pPane->View<QLineEdit>("ePrt")->isHidden());
    EXPECT_EQ(m_pPane->View<QLabel>("sPrt")->text().toStdString(), "IP:");
    EXPECT_FALSE(m_pPane->SavePortSelection());  // empty address: nothing stored
    m_pPane->View<QLineEdit>("ePrt")->setText("192.168.1.20");
    m_pPane->OnEditChanged(m_pPane->m_editPort.GetNativeView());
    EXPECT_STREQ(S().GetPortOfKind(QV_PORT_TCP)->strPath.GetString(), "192.168.1.20");

    S().m_ConnectionMask = 0;
    m_pPane->FillConnectionList();
    EXPECT_EQ(kinds->count(), 0);
    // Even with an empty list the answer is 0, so it may not be taken for an existing row without
    // looking at the count.
    EXPECT_EQ(m_pPane->FindConnectionIndex(QV_PORT_TCP), 0);
}

// Opens only the connection chosen in the settings, as the drivers do first.
class GeneralTestConnection : public CQV_MivoUsb_Base {
public:
    bool FindAndOpen(CQV_MivoCutter* owner) override { return OpenByConnection(owner); }
};

TEST_F(MivoCutSettingsGeneralControls4, StoredSerialPathSurvivesTheWindowAndIsOpened)
{
    // The cutter on a pseudo-terminal: no scan lists it, the user typed its path.
    struct Case {
        // The first mask leaves serial out and the second offers it. The stored serial kind and
        // its path have to survive in both cases.
        int64_t offered;
    } cases[] = {{QV_CONN_USB | QV_CONN_PRINTER}, {QV_CONN_USB | QV_CONN_SERIAL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offered);
        FakeKartoCutter line;
        ASSERT_TRUE(line.IsReady());
        Make();
        S().m_ConnectionMask = c.offered;
        S().m_nConnectionKind = QV_PORT_SERIAL;
        S().GetPortOfKind(QV_PORT_SERIAL)->strPath = line.Path().c_str();
        S().m_Serial.nFlowControl = 0;
        m_Serial.m_Ports = {{"/dev/ttyUSB0", "", "", "Cutter"}};
        m_pPane->FillConnectionList();
        ASSERT_TRUE(m_pPane->LoadFromSettings());

        // The stored port is listed and selected, beside what the scan found.
        auto* ports = m_pPane->View<QComboBox>("mPrt");
        // Three rows: the one that asks for a port, the scanned /dev/ttyUSB0 and the stored path,
        // which the scan did not report.
        ASSERT_EQ(ports->count(), 3);
        EXPECT_EQ(ports->currentText().toStdString(), line.Path());

        // Saved without touching a widget, so opening and storing the window must not swap the
        // typed path for a scanned one.
        ASSERT_TRUE(m_pPane->SaveToSettings());
        EXPECT_EQ(S().m_nConnectionKind, QV_PORT_SERIAL);
        EXPECT_EQ(std::string(S().GetConnectionPort()->strPath.GetString()), line.Path());

        GeneralTestConnection connection;
        ASSERT_TRUE(connection.FindAndOpen(m_pCutter.get()));
        ASSERT_TRUE(connection.OpenPort(&S().m_Serial));
        size_t written = 0;
        // The four bytes are sent without a terminator and read back at the other end of the line,
        // which proves that the port opened is the stored one.
        ASSERT_TRUE(connection.Write("!MS;", 4, &written));
        EXPECT_EQ(written, 4u);
        EXPECT_EQ(line.ReceivedWhenQuiet(), "!MS;");
        connection.Close();
    }
}

TEST_F(MivoCutSettingsGeneralControls4, PortListsComeFromTheTransports)
{
    Make();
    S().m_ConnectionMask = QV_CONN_USB | QV_CONN_LOCALNET;
    S().m_nConnectionKind = QV_PORT_USB;
    m_Serial.m_Ports = {{"/dev/ttyUSB0", "", "", "Cutter"}, {"/dev/ttyACM0", "", "", ""},
                        {"/dev/ttyUSB0", "", "", "Cutter"}};
    // The process's cutter browser, with what it found on the network.
    LOCAL_NETWORK_BROWSERS* browsers = Mivo_GetLocalNetworkBrowsers();
    // The browsers belong to the whole process. The slot has to be empty here, since the test puts
    // its own browser in it and sets it back to null at the end.
    ASSERT_EQ(browsers->pBrowser2, nullptr);
    auto* browser = new CQV_LocalNetworkServerBonjour;
    browsers->pBrowser2 = browser;
    browser->AddService("Cutter A", "10.0.0.1", 1);
    browser->AddService("Cutter B", "10.0.0.2", 2);
    m_pPane->FillConnectionList();

    ASSERT_TRUE(m_pPane->LoadFromSettings());
    auto* ports = m_pPane->View<QComboBox>("mPrt");
    ASSERT_EQ(ports->count(), 3);  // the first row asks for a port; the double is listed once
    EXPECT_EQ(ports->itemText(1).toStdString(), "/dev/ttyUSB0 (Cutter)");
    EXPECT_EQ(ports->itemText(2).toStdString(), "/dev/ttyACM0");
    m_pPane->Choose("mPrt", 2);
    EXPECT_STREQ(S().GetConnectionPort()->strPath.GetString(), "/dev/ttyACM0");
    // The first row stands for no port, so choosing it clears the stored path instead of keeping
    // the previous one.
    m_pPane->Choose("mPrt", 0);
    EXPECT_STREQ(S().GetConnectionPort()->strPath.GetString(), "");

    // A kind change scans only an empty list; the rescan button always scans.
    const int scans = m_Serial.m_nScans;
    // Row 1 is USB and row 0 is Local Network. The serial list is already filled, so going to USB
    // and back leaves the scan count as it was.
    m_pPane->Choose("mCnT", 1);
    m_pPane->Choose("mCnT", 0);
    EXPECT_EQ(m_Serial.m_nScans, scans);
    EXPECT_EQ(S().m_nConnectionKind, QV_PORT_LOCALNET);
    ASSERT_EQ(ports->count(), 3);
    EXPECT_EQ(ports->itemText(2).toStdString(), "Cutter B");
    m_pPane->Choose("mCnT", 1);
    m_pPane->OnCommand(QV_FourCC("bRfh"), nullptr);
    EXPECT_EQ(m_Serial.m_nScans, scans + 1);

    // The pane is destroyed while the browser it listed from still exists, and the shared slot is
    // cleared before the browser is deleted, so no one is left with a dangling pointer.
    m_pPane.reset();
    browsers->pBrowser2 = nullptr;
    delete browser;
}

// Clicks the named button of the first visible window that has it, as soon as one shows:
// on a busy machine the question window can show after the first turn of the event loop.
void ClickGeneralPaneQuestion(const char* name)
{
    // The timer is a child of the application, not of this function, because it goes on polling
    // after the return. For the same reason the name is copied into the handler.
    auto* poll = new QTimer(QApplication::instance());
    auto started = std::chrono::steady_clock::now();
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, started, name = std::string(name)] {
        QPushButton* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* button = w->findChild<QPushButton*>(name.c_str()); button && w->isVisible()) {
                found = button;
                break;
            }
        // Polls every 10 ms for up to 10 seconds. After that it falls through with nothing found,
        // and the timer stops without a click.
        if (!found && std::chrono::steady_clock::now() - started < std::chrono::seconds(10))
            return;
        // Stopped before the click: the click may run a nested event loop.
        poll->stop();
        // Deleted later and not at once, since this code is running inside the timer's own signal.
        poll->deleteLater();
        if (found)
            found->click();
    });
    poll->start();
}

TEST_F(MivoCutSettingsGeneralControls4, ConnectionTestAgainstADeviceThatAnswers)
{
    Make();
    m_Boxes.SetFallback(QV_RESULT_OK);
    // The question window first; OK lets the test run.
    ClickGeneralPaneQuestion("bOk");
    // The click is armed before this command, because the command may stay in the question
    // window's event loop until a button is pressed.
    m_pPane->OnCommand(QV_FourCC("bTst"), nullptr);
    // The report comes from the test's thread by way of the event loop, so events have to be
    // pumped before the box can show up.
    ASSERT_TRUE(GeneralPumpUntil([&] { return m_Boxes.GetCount() == 1; }, 3000));
    EXPECT_EQ(m_Device.m_nTestMoves.load(), 1);
    EXPECT_NE(m_Boxes.GetShown()[0].text.find("answered"), std::string::npos);
    EXPECT_FALSE(m_pPane->IsConnectionTestRunning());
    EXPECT_FALSE(Mivo_IsConnectionTestRunning());
    EXPECT_TRUE(m_pPane->View<QPushButton>("bTst")->isEnabled());
}

TEST_F(MivoCutSettingsGeneralControls4, CancelledQuestionRunsNoTest)
{
    Make();
    ClickGeneralPaneQuestion("bCancel");
    m_pPane->OnCommand(QV_FourCC("bTst"), nullptr);
    EXPECT_EQ(m_Device.m_nTestMoves.load(), 0);
    EXPECT_FALSE(m_pPane->IsConnectionTestRunning());
}

TEST_F(MivoCutSettingsGeneralControls4, SilentDeviceTimesOutAndASecondTestIsRefused)
{
    Make();
    m_Device.m_bAnswers = false;
    const int64_t saved = CQV_MivoCutSettingsGeneralControls4::s_nConnectionTestTimeoutMs;
    // The time limit is a static shared by every pane, so it is shortened for this test and
    // restored at the end. The 3000 ms wait below leaves ample room for the 300 ms to run out.
    CQV_MivoCutSettingsGeneralControls4::s_nConnectionTestTimeoutMs = 300;
    ASSERT_TRUE(m_pPane->RunConnectionTest());
    EXPECT_TRUE(Mivo_IsConnectionTestRunning());
    EXPECT_FALSE(m_pPane->View<QPushButton>("bTst")->isEnabled());
    // This refusal is silent: the single box counted below comes from the command after it.
    EXPECT_FALSE(m_pPane->RunConnectionTest());
    m_pPane->OnCommand(QV_FourCC("bTst"), nullptr);  // refused with a word, no question window
    ASSERT_EQ(m_Boxes.GetCount(), 1u);
    EXPECT_NE(m_Boxes.GetShown()[0].text.find("already running"), std::string::npos);

    ASSERT_TRUE(GeneralPumpUntil([&] { return m_Boxes.GetCount() == 2; }, 3000));
    EXPECT_NE(m_Boxes.GetShown()[1].text.find("did not answer"), std::string::npos);
    EXPECT_FALSE(Mivo_IsConnectionTestRunning());
    // Still one move after three attempts, so neither refused attempt reached the driver.
    EXPECT_EQ(m_Device.m_nTestMoves.load(), 1);
    // Nothing more comes once the test has been given up.
    GeneralPumpUntil([] { return false; }, 100);
    EXPECT_EQ(m_Boxes.GetCount(), 2u);
    CQV_MivoCutSettingsGeneralControls4::s_nConnectionTestTimeoutMs = saved;
}

TEST_F(MivoCutSettingsGeneralControls4, DeletingTheControlsJoinsARunningTest)
{
    Make();
    m_Device.m_bAnswers = false;
    ASSERT_TRUE(m_pPane->RunConnectionTest());
    // The driver waits until it is cancelled, so this returns only if the controls give the test
    // up and then join its thread. A join without the cancel would hang here until the time limit
    // at best.
    m_pPane.reset();
    EXPECT_FALSE(Mivo_IsConnectionTestRunning());
    EXPECT_EQ(m_Device.m_nTestMoves.load(), 1);
    // A report queued before the join must not reach the gone controls.
    GeneralPumpUntil([] { return false; }, 100);
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
}

TEST_F(MivoCutSettingsGeneralControls4, NoSendStartsWhileAConnectionTestRuns)
{
    Make();
    m_Device.m_bAnswers = false;
    ASSERT_TRUE(m_pPane->RunConnectionTest());
    // Any controller: the test belongs to the cut window of another send.
    CQV_MivoCutUI controller(nullptr);
    GeneralTestCutter other(2, kAllGeneral);
    EXPECT_TRUE(controller.IsBusy());
    EXPECT_FALSE(controller.Cut(&other, 0));
    controller.Calibrate(&other);
    controller.CalibrateMatOrigin(&other);
    // None of the three calls asked the cutter for a driver, so they were turned away before any
    // device was involved.
    EXPECT_EQ(other.m_nDevicesAsked, 0);
    m_pPane->WaitForConnectionTest();
    EXPECT_FALSE(controller.IsBusy());
    // The counterpart to the refusals: with the test over, the same call does ask for a driver, so
    // the zero above was due to the running test and not to a calibration that never asks.
    controller.Calibrate(&other);
    EXPECT_EQ(other.m_nDevicesAsked, 1);
}
