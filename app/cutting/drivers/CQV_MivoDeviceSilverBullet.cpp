#include "app/cutting/drivers/CQV_MivoDeviceSilverBullet.h"

#include <cmath>
#include <cstdio>

#include "app/cutting/commands/CQV_MivoCutStatusTexts.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/drivers/CQV_MivoDeviceHpglFrame.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/cutting/drivers/CUT_JOB.h"
#include "toolkit/ui/QV_CutOffsets.h"

namespace {

constexpr int64_t kPlatinumPro = 1;
constexpr size_t kSilverBulletPiece = 64;
constexpr int64_t kSilverBulletTravel = 300;  // mm/s of the test moves
constexpr const char* kSilverBulletLog = "MIVO_SilverBullet.txt";

}  // namespace

CQV_MivoDeviceSilverBullet::CQV_MivoDeviceSilverBullet(CQV_MivoCutter* cutter)
{
    m_pPort = &m_Connection;
    BindCutter(cutter);
    m_bOpened = false;
}

CQV_MivoDeviceSilverBullet::~CQV_MivoDeviceSilverBullet()
{
    CQV_MivoDeviceSilverBullet::CloseJob();
    m_pPort = nullptr;  // the connection is a member and goes before the bases
}

bool CQV_MivoDeviceSilverBullet::IsPlatinumPro() const
{
    return m_pCutter && m_pCutter->GetModelIndex() == kPlatinumPro;
}

const char* CQV_MivoDeviceSilverBullet::Header() const { return IsPlatinumPro() ? "IN;PA;" : ";:H A L0 ECN U PA;"; }

bool CQV_MivoDeviceSilverBullet::SoftwareSpeed() const
{
    CQV_MivoCutterSettings* s = GetSettings();
    return s && s->m_bUseSoftwareSpeedForce;
}

void CQV_MivoDeviceSilverBullet::AppendSpeedForce(int64_t penUpSpeed, int64_t speed, int64_t force)
{
    char text[96];
    snprintf(text, sizeof text, "US%d;VS%d;!FS%d;", static_cast<int>(penUpSpeed), static_cast<int>(speed),
             static_cast<int>(force));
    m_Output += text;
}

bool CQV_MivoDeviceSilverBullet::BeginJob()
{
    m_nCurrentX = m_nCurrentY = m_nHeadX = m_nHeadY = 0;
    const int64_t v = m_pCutter ? m_pCutter->MmPerSecToSpeed(kSilverBulletTravel) : kSilverBulletTravel;
    char text[32];
    snprintf(text, sizeof text, "US%d;", static_cast<int>(v));
    m_Output = std::string(Header()) + text;
    m_nPenUpSpeed = m_nSpeed = v;
    Flush();
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

bool CQV_MivoDeviceSilverBullet::EndJob(int64_t flags)
{
    if (m_pPort && m_pPort->IsOpen())
        m_Output = (flags & 1) ? (IsPlatinumPro() ? "SP1;U0,0;!PG;" : "U0,0;!PG; ") : "!PG; ";
    else
        m_Output.clear();
    Flush();
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

void CQV_MivoDeviceSilverBullet::SendTerminator()
{
    m_Output = ";";
    Flush();
}

void CQV_MivoDeviceSilverBullet::MoveHeadToPointer(int64_t x, int64_t y)
{
    if (IsPlatinumPro())
        MoveTo(x - Mivo_GetPointerOffsetX(), y - Mivo_GetPointerOffsetY());
    else
        MoveTo(x + Mivo_GetPointerOffsetX(), y - Mivo_GetPointerOffsetY());
}

void CQV_MivoDeviceSilverBullet::SendSpeedForce(int64_t penUpSpeed, int64_t speed, int64_t force)
{
    if (!SoftwareSpeed())
        return;
    AppendSpeedForce(penUpSpeed, speed, force);
    Flush();
}

void CQV_MivoDeviceSilverBullet::SendToolIndex(int64_t index)
{
    if (!IsPlatinumPro())
        return;
    CQV_MivoCutterSettings* s = GetSettings();
    CQV_MivoCutterSettingsToolData* tool = s && index >= 0 && index < s->m_nToolCount ? s->GetToolData(index) : nullptr;
    if (!tool)
        return;
    char text[64];
    if (m_nPenDownCount > 0) {
        snprintf(text, sizeof text, "U%d,%d;", static_cast<int>(m_nLastDrawnX), static_cast<int>(m_nLastDrawnY));
        m_Output += text;
    }
    m_nCurrentPen = index + 1;
    snprintf(text, sizeof text, "SP%d;", static_cast<int>(m_nCurrentPen));
    m_Output += text;
    // The head's values stand for the paths it cuts, so that the send loop's speed and
    // force before a path do not put the other head's back.
    m_nPenUpSpeed = tool->m_nUpSpeed;
    m_nSpeed = tool->m_nSpeed;
    m_nForce = tool->m_nPressure;
    if (s->m_bUseSoftwareSpeedForce)
        AppendSpeedForce(tool->m_nUpSpeed, tool->m_nSpeed, tool->m_nPressure);
    Flush();
}

void CQV_MivoDeviceSilverBullet::SetPenText(bool down, int64_t x, int64_t y)
{
    char text[64];
    snprintf(text, sizeof text, down ? "D%d,%d;" : "U%d,%d;", static_cast<int>(x), static_cast<int>(y));
    m_Output = text;
}

void CQV_MivoDeviceSilverBullet::Flush() { WriteInPieces(kSilverBulletPiece, 10); }

void CQV_MivoDeviceSilverBullet::Park()
{
    if (IsPlatinumPro() && m_nCurrentPen != 1)
        SendToolIndex(0);
    BaseGoHome();
}

void CQV_MivoDeviceSilverBullet::GoHome()
{
    ParkAfterCancelToo(static_cast<void (CQV_MivoDeviceHpglGeneric::*)()>(&CQV_MivoDeviceSilverBullet::Park));
}

bool CQV_MivoDeviceSilverBullet::CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress)
{
    if (m_pLog)
        SetLogFileName(kSilverBulletLog);
    if (!StartCutJob(settings, progress, true))
        return false;
    CQV_MivoCutterSettings* s = GetSettings();
    m_Output = Header();
    // A job cut by material presets sends each preset's values before its paths.
    if (s->m_bUseSoftwareSpeedForce && !IsPlatinumPro() && !(m_pJob && m_pJob->IsMaterialJob()))
        AppendSpeedForce(m_nPenUpSpeed, m_nSpeed, m_nForce);
    Flush();
    return SendAndClose(kMivoStatusSending, true);
}

bool CQV_MivoDeviceSilverBullet::TestMove(CQV_MivoData* document)
{
    if (m_pLog)
        SetLogFileName(kSilverBulletLog);
    bool ok = OpenForTest(document);
    if (ok) {
        for (const char* text : {Header(), "PU0,500;", "PU0,0;"}) {
            m_Output = text;
            Flush();
        }
        m_Output = " !PG;";
        ok = FinishTest();
    }
    if (m_pPort)
        m_pPort->SetLog(nullptr);
    return ok;
}

int64_t CQV_MivoDeviceSilverBullet::TestCrossWaitMs(int64_t x, int64_t y)
{
    CQV_MivoCutterSettings* s = GetSettings();
    const double perInch = s && s->m_nUnitsPerInchX > 0 ? static_cast<double>(s->m_nUnitsPerInchX) : GetUnitsPerInch();
    return Mivo_HeadReturnWaitMs(perInch, m_pCutter ? m_pCutter->SpeedToMmPerSec(m_nSpeed) : 0, x, y, 4000);
}

bool CQV_MivoDeviceSilverBullet::TestCross()
{
    const int64_t v = m_pCutter ? m_pCutter->MmPerSecToSpeed(kSilverBulletTravel) : kSilverBulletTravel;
    m_nPenUpSpeed = m_nSpeed = v;
    const int64_t x = m_nCurrentX, y = m_nCurrentY;
    DrawTestCross(x, y);
    MoveTo(x, y);
    Flush();
    m_Output = "U0,0;!PG;";
    Flush();
    SleepUnlessCancelled(TestCrossWaitMs(x, y));
    m_Output = Header();
    Flush();
    return m_nError == MIVO_DEVICE_ERR_NONE;
}
