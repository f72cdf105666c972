// The Graphtec and Pazzles automatic reading windows on an HPGL cutter on a fake line
// (their own cutters' drivers speak other languages here): the Graphtec scans on a
// worker behind its progress window and ends with OK once the scan has answered; the
// Pazzles window is one page whose Next hands on with 'bNxt' and never calls the driver.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/cutting/drivers/CQV_MivoDeviceGcc.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/cutting/models/CQV_MivoCutter_Gcc.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/document/CQV_MivoData.h"
#include "app/ui/cut/CQV_MivoCutUI.h"
#include "app/ui/cutter/CQV_MivoJogDeviceWorker.h"
#include "app/ui/printcut/CQV_MivoHpglAutoPrint2Cut.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/app/ui/TestWorkspace.h"
#include "tests/support/FakeKartoCutter.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/ui/TestQtApp.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace auto_print2cut_brands {

// Counts the windows of one name that show, and keeps a picture of the first.
class ShownWindows : public QObject {
public:
    explicit ShownWindows(const char* name) : m_Name(name) { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* w = qobject_cast<QWidget*>(o);
        if (e->type() == QEvent::Show && w && w->isWindow() && w->objectName() == m_Name) {
            if (m_nCount++ == 0)
                QTimer::singleShot(0, w, [w] {
                    w->grab().save(QString::fromStdString(::testing::TempDir() + "graphtec_scan_progress.png"));
                });
        }
        return false;
    }
    int m_nCount = 0;

private:
    QString m_Name;
};

class AutoPrint2CutBrandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV_TestQtApp();
        ASSERT_TRUE(QV_LoadDefaultStringBundle());
        ASSERT_TRUE(m_Line.IsReady());
        CQV_MivoDevice::s_nSleepScale = 0;
        m_pList = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
        if (!m_pList)
            m_pList = Mivo_CreateCutterList(QV_CUTTER_LIST_USER);
        m_pList->Add(&m_Model);
        m_pList->SetCurrent(&m_Model);
        CQV_MivoCutterSettings& s = *m_Model.GetSettings();
        s.m_ConnectionMask |= QV_CONN_SERIAL;
        s.m_nConnectionKind = QV_PORT_SERIAL;
        s.GetPortOfKind(QV_PORT_SERIAL)->strPath = m_Line.Path().c_str();
        s.m_Serial.nFlowControl = 0;
        m_Data.m_MatWidth = m_Data.m_MatHeight = 12000;
        m_pDevice.reset(dynamic_cast<CQV_MivoDeviceHpgl*>(m_Model.CreateDevice()));
        ASSERT_NE(m_pDevice, nullptr);
        m_Jobs.m_CutByColor.m_ColorGroups.m_Groups.push_back(new CQV_MivoCutByColor::CUT_COLOR);
    }
    void TearDown() override
    {
        if (m_pDevice)
            m_pDevice->CloseJob();
        m_pDevice.reset();
        m_pList->Remove(&m_Model, false);
        CQV_MivoDevice::s_nSleepScale = 1;
    }

    // Runs the steps on the window, each once no driver call is waiting and the window
    // is the one in front.
    int64_t Run(CQV_MivoHpglAutoPrint2CutDialog& dialog, const char* controller,
                std::vector<std::function<void(QWidget*)>> steps)
    {
        auto list = std::make_shared<std::vector<std::function<void(QWidget*)>>>(std::move(steps));
        auto at = std::make_shared<size_t>(0);
        auto next = std::make_shared<std::function<void()>>();
        *next = [list, at, next, &dialog] {
            if (*at >= list->size())
                return;
            QWidget* w = dialog.GetDialogImpl() ? dialog.GetDialogImpl()->GetWidget() : nullptr;
            if (dialog.IsWaiting() || dialog.Worker()->IsBusy() || !w || QApplication::activeModalWidget() != w) {
                QTimer::singleShot(10, *next);
                return;
            }
            const size_t i = (*at)++;
            (*list)[i](w);
            QTimer::singleShot(10, *next);
        };
        QTimer::singleShot(0, *next);
        const int64_t code = dialog.DoModal(QV_GetAppInstance(), controller, nullptr, 2152, nullptr);
        *at = list->size();
        *next = nullptr;
        return code;
    }
    static std::string Next(QWidget* w)
    {
        auto* b = w ? w->findChild<QPushButton*>("bNxt") : nullptr;
        return b ? b->text().toStdString() : "";
    }

    FakeKartoCutter m_Line;
    CQV_MivoCutter_Gcc m_Model;
    CQV_MivoCutterList* m_pList = nullptr;
    std::unique_ptr<CQV_MivoDeviceHpgl> m_pDevice;
    mivora_test::TestWorkspace m_Workspace;
    CQV_MivoData m_Data{nullptr};
    CUT_JOB_LIST m_Jobs;
    PRINT2CUT_PASS_STATE m_Reading;
};

// Next leaves the introduction, Scan opens the progress window whose worker hands the
// marks to the cutter; the window ends with the scan and the reading with OK and one
// cut job of the included objects.
TEST_F(AutoPrint2CutBrandsTest, TheGraphtecScanRunsBehindItsProgressWindowAndEndsWithOk)
{
    mivora_test::ScriptedMessageBoxes boxes;
    CQV_MivoGraphtecAutoPrint2CutDialog dialog(&m_Workspace, &m_Data, &m_Jobs, m_pDevice.get(), &m_Reading);
    m_Model.GetRegMarks()->m_nReadMode = 0;
    m_Model.GetRegMarks()->m_bJogToFirst = true;
    std::string introNext, scanNext;
    ShownWindows shown("CQVNS_MivoProgressWindowController");
    const int64_t code = Run(dialog, CQV_MivoHpglAutoPrint2CutDialog::kController,
                             {[&](QWidget* w) {
                                  introNext = Next(w);
                                  w->grab().save(QString::fromStdString(::testing::TempDir() + "graphtec_intro.png"));
                                  w->findChild<QPushButton*>("bNxt")->click();
                              },
                              [&](QWidget* w) {
                                  scanNext = Next(w);
                                  w->findChild<QPushButton*>("bNxt")->click();
                              }});
    EXPECT_EQ(code, int64_t(QV_FourCC("ok  ")));
    EXPECT_EQ(introNext, "Next");
    EXPECT_EQ(scanNext, "Scan");
    EXPECT_EQ(boxes.GetCount(), 0u) << (boxes.GetCount() ? boxes.GetShown()[0].text : "");
    EXPECT_EQ(m_Jobs.m_Jobs.size(), 1u) << "the job list is rebuilt on the main thread after the scan";
    // The GCC driver standing in keeps the mark layout for the cut that follows.
    EXPECT_NE(m_pDevice->m_Output.find("\x1b.D1;"), std::string::npos) << "the scan handed the marks to the driver";
    EXPECT_EQ(shown.m_nCount, 1) << "the scan ran behind its progress window";
}

// One page: Previous is off, Next is titled Scan and hands on with 'bNxt'; nothing is
// sent to the cutter, and Cancel would clear the marks' show flag.
TEST_F(AutoPrint2CutBrandsTest, ThePazzlesPageHandsOnWithNextAndLeavesTheDriverAlone)
{
    CQV_MivoPazzlesAutoPrint2CutDialog dialog(&m_Workspace, &m_Data, &m_Jobs, m_pDevice.get(), &m_Reading);
    std::string next, mark1;
    bool previousOn = true;
    const int64_t code =
        Run(dialog, CQV_MivoPazzlesAutoPrint2CutDialog::kController, {[&](QWidget* w) {
                next = Next(w);
                previousOn = w->findChild<QPushButton*>("bPrv")->isEnabled();
                if (auto* label = w->findChild<QLabel*>("sRg1"))
                    mark1 = label->text().toStdString();
                w->grab().save(QString::fromStdString(::testing::TempDir() + "pazzles_print2cut.png"));
                w->findChild<QPushButton*>("bNxt")->click();
            }});
    EXPECT_EQ(code, int64_t(QV_FourCC("bNxt")));
    EXPECT_EQ(next, "Scan");
    EXPECT_FALSE(previousOn);
    EXPECT_EQ(mark1, "Top left: not read");
    EXPECT_TRUE(m_Line.ReceivedWhenQuiet().empty()) << m_Line.Received();
    EXPECT_EQ(m_Jobs.m_Jobs.size(), 1u);
}

}  // namespace auto_print2cut_brands
