#include "app/cutting/drivers/CQV_MivoDeviceRoland.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/cutting/commands/CQV_MivoCutStatusTexts.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/commands/CQV_MivoCutterUnits.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "toolkit/core/CQV_LogFile.h"

namespace {

constexpr int64_t kRolandStika = 4;
constexpr size_t kRolandPiece = 64;

}  // namespace

CQV_MivoDeviceRoland::CQV_MivoDeviceRoland(CQV_MivoCutter* cutter)
{
    m_pPort = &m_Connection;
    BindCutter(cutter);
    m_bOpened = false;
}

CQV_MivoDeviceRoland::~CQV_MivoDeviceRoland()
{
    CQV_MivoDeviceRoland::CloseJob();
    m_pPort = nullptr;  // the connection is a member and goes before the bases
}

void CQV_MivoDeviceRoland::UpdateSwap() { m_bSwapAxes = m_pCutter && m_pCutter->GetModelIndex() == kRolandStika; }

bool CQV_MivoDeviceRoland::BeginJob()
{
    UpdateSwap();
    m_nCurrentX = m_nCurrentY = m_nHeadX = m_nHeadY = 0;
    m_Output = "IN;PA;";
    Flush();
    return true;
}

bool CQV_MivoDeviceRoland::EndJob(int64_t)
{
    if (m_pPort)
        m_pPort->IsOpen();
    return true;
}

void CQV_MivoDeviceRoland::SetPenText(bool down, int64_t x, int64_t y)
{
    char text[64];
    const int first = static_cast<int>(m_bSwapAxes ? y : x), second = static_cast<int>(m_bSwapAxes ? x : y);
    snprintf(text, sizeof text, down ? "PD%d,%d;" : "PU%d,%d;", first, second);
    m_Output = text;
}

void CQV_MivoDeviceRoland::Flush() { WriteInPieces(kRolandPiece, 20); }

std::string CQV_MivoDeviceRoland::JobHeader()
{
    std::string header = "\x1b" "E" "\x1b" "%-12345X@PJL";
    CQV_MivoRegMarksBase* marks = m_pCutter ? m_pCutter->GetRegMarks() : nullptr;
    CQV_MivoCutterSettings* s = GetSettings();
    if (marks && s && marks->GetShow()) {
        const double m = marks->GetSize() / kMivoMmPerInch * 0.5;
        const double uix = static_cast<double>(s->m_nUnitsPerInchX), uiy = static_cast<double>(s->m_nUnitsPerInchY);
        double left = 0, top = 0, right = 0, bottom = 0;
        marks->GetMarkArea(&left, &top, &right, &bottom);
        const int a = static_cast<int>(uix * m), b = static_cast<int>(uiy * m);
        const int w = static_cast<int>(uix * (right - left - 2 * m));
        const int h = static_cast<int>(uiy * (bottom - top - 2 * m));
        const bool vertical = m_nOrientation == 1;
        char text[128];
        snprintf(text, sizeof text, " DO CROPMARK %d,%d,%d,%d,%d\n@PJL", a, b, vertical ? w : h, vertical ? h : w, 3);
        header += text;
    }
    header += " ENTER LANGUAGE = CAMMGL3\n";
    header += '\x03';
    header += ';';
    return header;
}

bool CQV_MivoDeviceRoland::CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress)
{
    if (m_pLog)
        SetLogFileName("MIVO_Roland.txt");
    if (!BindCutJob(settings, progress))
        return false;
    CQV_MivoCutterSettings* s = GetSettings();
    if (!s)
        return false;
    LoadToolValues();
    if (!m_pCutter->GetRegMarks()) {
        m_nError = MIVO_DEVICE_ERR_NO_JOB;
        return false;
    }
    if (m_pProgress)
        m_pProgress->SetStatusId(kMivoStatusConnecting);
    if (!m_bOpened && !Open()) {
        m_nError = MIVO_DEVICE_ERR_OPEN;
        return false;
    }
    if (!BuildAndConnect(false))
        return false;
    m_Output = JobHeader();
    Flush();
    SleepMs(100);
    UpdateSwap();
    char text[64];
    if (!s->m_bUseSoftwareSpeedForce)
        snprintf(text, sizeof text, "IN;PA;");
    else if (m_bSwapAxes)
        snprintf(text, sizeof text, "IN;VS%d.%d;PA;", static_cast<int>(m_nSpeed / 10), static_cast<int>(m_nSpeed % 10));
    else
        snprintf(text, sizeof text, "IN;US%d;VS%d;PA;", static_cast<int>(m_nSpeed), static_cast<int>(m_nSpeed));
    m_Output = text;
    Flush();
    return SendAndClose(kMivoStatusSending, true);
}

void CQV_MivoDeviceRoland::AdjustPrintAndCutOrigin()
{
    CQV_MivoRegMarksBase* marks = m_pCutter ? m_pCutter->GetRegMarks() : nullptr;
    CQV_MivoCutterSettings* s = GetSettings();
    if (!marks || !s)
        return;
    double left = 0, top = 0, right = 0, bottom = 0;
    marks->GetMarkArea(&left, &top, &right, &bottom);
    double x = static_cast<double>(s->m_nUnitsPerInchX) * (m_nOrientation == 1 ? left : right);
    double y = static_cast<double>(s->m_nUnitsPerInchY) * bottom;
    m_pCutter->ToDeviceOrientation(&x, &y);
    m_nOriginX = static_cast<int64_t>(-x);
    m_nOriginY = static_cast<int64_t>(-y);
}

bool CQV_MivoDeviceRoland::TestMove(CQV_MivoData* document)
{
    if (!OpenForTest(document))
        return false;
    m_Output = "IN;PA;";
    Flush();
    UpdateSwap();
    m_Output = m_bSwapAxes ? "PU0,2000;" : "PU2000,0;";
    Flush();
    m_Output = "PU0,0;";
    Flush();
    m_Output = "!PG0;";
    return FinishTest();
}
