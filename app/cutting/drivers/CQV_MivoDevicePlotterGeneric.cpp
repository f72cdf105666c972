#include "app/cutting/drivers/CQV_MivoDevicePlotterGeneric.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/cutting/drivers/CQV_MivoAppContext.h"
#include "app/cutting/commands/CQV_MivoCutStatusTexts.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/cutting/drivers/CQV_MivoUsb_Base.h"
#include "toolkit/core/CQV_LogFile.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/ui/QV_CutOffsets.h"

namespace {

constexpr size_t kPlotterPiece = 64;
constexpr int64_t kDmplModel = 1;

// The words of one dialect.
struct PlotterWords {
    const char* header;
    const char* headerWithSpeed;
    const char* controlHeader;
    const char* pageEnd;
    const char* endHome;
    const char* end;
    const char* crossEnd;
    const char* testMove[4];
};

constexpr PlotterWords kHpglWords = {"IN;PA;",           "IN;PA;US%d;VS%d;!FS%d;",
                                     "IN;PA;PU;",        "!PG;",
                                     "U0,0;!PG; ",       "!PG; ",
                                     "PU0,0;PG;",        {"IN;PA;", "PU0,500;", "PU0,0;", "PG;"}};
constexpr PlotterWords kDmplWords = {";:H A L0 ECN U ", ";:H A L0 ECN U P1;US%d;VS%d;!FS%d;",
                                     ";:H A L0 ECN U ", " U F @ ",
                                     " U0,0 U F @ ",    " U F @ ",
                                     " U0,0 U F @ ",    {";:H A L0 ECN U ", "U0,500 ", "U0,0 ", "U F @ U "}};

const PlotterWords& PlotterWordsOf(const CQV_MivoDevicePlotterGeneric& d) { return d.IsDmpl() ? kDmplWords : kHpglWords; }

}  // namespace

CQV_MivoDevicePlotterGeneric::CQV_MivoDevicePlotterGeneric(CQV_MivoCutter* cutter)
{
    m_pPort = &m_Connection;
    BindCutter(cutter);
    m_bOpened = false;
}

CQV_MivoDevicePlotterGeneric::~CQV_MivoDevicePlotterGeneric()
{
    CQV_MivoDevicePlotterGeneric::CloseJob();
    m_pPort = nullptr;  // the connection is a member and goes before the bases
}

bool CQV_MivoDevicePlotterGeneric::IsDmpl() const { return m_pCutter && m_pCutter->GetModelIndex() == kDmplModel; }

bool CQV_MivoDevicePlotterGeneric::BeginJob()
{
    m_nCurrentX = m_nCurrentY = m_nHeadX = m_nHeadY = 0;
    m_Output = PlotterWordsOf(*this).controlHeader;
    Flush();
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

bool CQV_MivoDevicePlotterGeneric::EndJob(int64_t flags)
{
    if (!m_pPort || !m_pPort->IsOpen())
        return true;
    m_Output = (flags & 1) ? PlotterWordsOf(*this).endHome : PlotterWordsOf(*this).end;
    Flush();
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

void CQV_MivoDevicePlotterGeneric::SendTerminator()
{
    m_Output = ";";
    Flush();
}

void CQV_MivoDevicePlotterGeneric::MoveHeadToPointer(int64_t x, int64_t y)
{
    MoveTo(x + Mivo_GetPointerOffsetX(), y - Mivo_GetPointerOffsetY());
}

void CQV_MivoDevicePlotterGeneric::SetPenText(bool down, int64_t x, int64_t y)
{
    const char* format;
    if (!IsDmpl())
        format = down ? "PD%d,%d;" : "PU%d,%d;";
    else if (!down)
        format = " U%d,%d";
    else
        format = m_nPenDownCount <= 0 ? " D%d,%d" : " ,%d,%d";
    char text[64];
    snprintf(text, sizeof text, format, static_cast<int>(x), static_cast<int>(y));
    m_Output = text;
}

void CQV_MivoDevicePlotterGeneric::MoveTo(int64_t x, int64_t y) { MoveToWidening(x, y); }

// Within 2 units in both axes is skipped: the base's rule of 3.
void CQV_MivoDevicePlotterGeneric::LineTo(int64_t x, int64_t y) { LineToWidening(x, y); }

void CQV_MivoDevicePlotterGeneric::Flush() { WriteInPieces(kPlotterPiece, 10); }

void CQV_MivoDevicePlotterGeneric::AppendPageEnd() { m_Output += PlotterWordsOf(*this).pageEnd; }

bool CQV_MivoDevicePlotterGeneric::CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress)
{
    if (!StartCutJob(settings, progress, true))
        return false;
    CQV_MivoCutterSettings* s = GetSettings();
    const PlotterWords& words = PlotterWordsOf(*this);
    char text[128];
    if (s->m_bUseSoftwareSpeedForce)
        snprintf(text, sizeof text, words.headerWithSpeed, static_cast<int>(m_nSpeed), static_cast<int>(m_nSpeed),
                 static_cast<int>(m_nForce));
    else
        snprintf(text, sizeof text, "%s", words.header);
    m_Output = text;
    Flush();
    return SendAndClose(kMivoStatusSending, true);
}

bool CQV_MivoDevicePlotterGeneric::TestMove(CQV_MivoData* document)
{
    // A log of this test move alone, handed to the connection so that the transports
    // record the opening and the writes.
    CQV_LogFile log;
    const MIVO_APP_CONTEXT* context = Mivo_GetCurrentAppContext();
    if (context && *context->folders[kMivo_FolderLogs].GetPathText()) {
        CQV_Path path;
        path.SetPathInFolder(context->folders[kMivo_FolderLogs], "MIVO_CutLog.txt");
        log.SetPath(path);
    }
    CQV_MivoUsb_Base* port = m_pPort;
    if (port)
        port->SetLog(&log);
    bool ok = OpenForTest(document);
    if (ok) {
        const PlotterWords& words = PlotterWordsOf(*this);
        for (int i = 0; i < 3; ++i) {
            m_Output = words.testMove[i];
            Flush();
        }
        m_Output = words.testMove[3];
        ok = FinishTest();
    } else {
        CloseJob();  // no transport may keep this call's log
    }
    if (port)
        port->SetLog(nullptr);
    return ok;
}

bool CQV_MivoDevicePlotterGeneric::TestCross()
{
    const int64_t x = m_nCurrentX, y = m_nCurrentY;
    DrawTestCross(x, y);
    MoveTo(x, y);
    Flush();
    m_Output = PlotterWordsOf(*this).crossEnd;
    Flush();
    return m_nError == MIVO_DEVICE_ERR_NONE;
}
