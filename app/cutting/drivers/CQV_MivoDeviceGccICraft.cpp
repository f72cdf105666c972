/*
 * Adapts the GCC driver to a cutter with its own connection, whose command sequences start with
 * kICraftSelect, except in a cut opening that follows mark commands or goes to a file. CutJob and
 * WriteBuffer are inherited and reach this code through the virtual hooks for the opening, the
 * marks, the origin and parking. The marks come from the cutter, not from the job's settings as in
 * the base class.
 */
#include "app/cutting/drivers/CQV_MivoDeviceGccICraft.h"

#include <cstdio>
#include <string>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/document/CQV_MivoCutOrientation.h"

namespace {

constexpr const char* kICraftSelect = "\x1b.R99:";
// Two strokes of 228 units that cross at 200,200, the centre of the square below. It starts with a
// pen-up, so it can be repeated as it is.
constexpr const char* kICraftCross = "PU86,200;PD314,200;PU200,86;PD200,314;";
// Starts with the pen down and so needs the head at 0,0 first. It also ends there, which lets
// passes follow one another without a pen-up.
constexpr const char* kICraftSquare = "PD0,400;PD400,400;PD400,0;PD0,0;";

}  // namespace

CQV_MivoDeviceGccICraft::CQV_MivoDeviceGccICraft(CQV_MivoCutter* cutter) : CQV_MivoDeviceGcc(cutter)
{
    // Replaces the base's connection, which its constructor had put here; all writes go through
    // m_pPort.
    m_pPort = &m_ICraftConnection;
    m_nMinimumFlush = 64;
    m_bBufferedOutput = true;
}

CQV_MivoDeviceGccICraft::~CQV_MivoDeviceGccICraft()
{
    // Has to run while m_ICraftConnection exists. The base destructor calls CloseJob again, by
    // then with no port.
    CloseJob();
    m_pPort = nullptr;  // the connection goes before the bases
}

const char* CQV_MivoDeviceGccICraft::CutLogName() const { return "MIVO_GCCiCraft.txt"; }

CQV_MivoRegMarksBase* CQV_MivoDeviceGccICraft::SavedJobMarks() { return m_pCutter ? m_pCutter->GetRegMarks() : nullptr; }

bool CQV_MivoDeviceGccICraft::BeginJob()
{
    m_bJobBegun = true;
    m_nCurrentX = m_nCurrentY = m_nHeadX = m_nHeadY = 0;
    m_Output = std::string(kICraftSelect) + "IN;PA;SP0;";
    WriteBuffer(true);
    m_Output += "VS15;";
    WriteBuffer(true);
    return true;
}

void CQV_MivoDeviceGccICraft::AppendCutOpening(bool saving)
{
    if (m_bPrintAndCut) {
        // The mark commands already began with kICraftSelect, so it is not repeated in this
        // branch.
        WriteBuffer(true);
        m_Output += "IN;PA;SP0;";
    } else if (saving) {
        m_Output += "IN;PA;SP0;";
    } else {
        m_Output += std::string(kICraftSelect) + "IN;PA;SP0;";
    }
    // A saved job leaves speed, force, quality and blade to whoever sends the file.
    if (saving)
        return;
    AppendSpeedForce();
    AppendToolCommands();
}

bool CQV_MivoDeviceGccICraft::StartRegMarkScan(CQV_MivoRegMarksBase* marks)
{
    auto* set = dynamic_cast<CQV_MivoRegMarks*>(marks);
    if (!set || !GetSettings() || !m_pCutter)
        return false;
    Mivo_ResetRegMarksTransform();
    // Replaces any waiting text. The marks are not rebuilt here, so the layout uses the set as it
    // was last built.
    m_Output = kICraftSelect;
    AppendMarkLayout(*set);
    return true;
}

void CQV_MivoDeviceGccICraft::AdjustPrintAndCutOrigin()
{
    CQV_MivoRegMarksBase* marks = m_pCutter ? m_pCutter->GetRegMarks() : nullptr;
    if (!m_bPrintAndCut || !marks)
        return;
    double left = 0, top = 0, right = 0, bottom = 0;
    marks->GetMarkArea(&left, &top, &right, &bottom);
    double dx = 0, dy = 0;
    m_pCutter->ToDeviceCoordinates(&dx, &dy, left * 96.0, top * 96.0);
    // The axes are exchanged and negated: dx = 300 and dy = 500 give an origin of -500,-300. The
    // job's extents play no part, unlike in the base class.
    m_nOriginX = static_cast<int64_t>(-dy);
    m_nOriginY = static_cast<int64_t>(-dx);
}

void CQV_MivoDeviceGccICraft::LineTo(int64_t x, int64_t y)
{
    CQV_MivoDeviceGcc::LineTo(x, y);
    // The base call worked on copies, so x and y are still without offsets and have to get them
    // here before they are stored.
    AddOffsets(&x, &y);
    m_nLastDrawnX = x;
    m_nLastDrawnY = y;
}

void CQV_MivoDeviceGccICraft::ICraftPark()
{
    CQV_MivoCutterSettings* s = GetSettings();
    const int32_t afterCut = s ? s->m_nAfterCut : 0;
    // "Nothing" and "advance" park as every HPGL cutter does; a rewind leaves the head
    // to the cutter, which returns by itself.
    if (afterCut == 1 || afterCut == 2) {
        BaseGoHome();
        return;
    }
    // Reached for 0 and for missing settings: just "PG;" is sent, with no pen-up or move before
    // it.
    AppendPageEnd();
    Flush();
}

void CQV_MivoDeviceGccICraft::GoHome()
{
    ParkAfterCancelToo(static_cast<void (CQV_MivoDeviceHpglGeneric::*)()>(&CQV_MivoDeviceGccICraft::ICraftPark));
}

bool CQV_MivoDeviceGccICraft::TestMove(CQV_MivoData* document)
{
    if (!OpenForTest(document))
        return false;
    m_Output = std::string(kICraftSelect) + "IN;VS21;PA;PU0,500;PU500,500;PG;";
    return FinishTest();
}

bool CQV_MivoDeviceGccICraft::TestCut(CQV_MivoData* document)
{
    if (!OpenForTest(document))
        return false;
    m_Output = std::string(kICraftSelect) + "IN;PA;SP0;";
    AppendToolCommands();
    LoadToolValues();
    char text[64];
    snprintf(text, sizeof text, "VS%d;FS%d;", static_cast<int>(m_nSpeed * 3), static_cast<int>(m_nForce * 5));
    m_Output += text;
    CQV_MivoCutterSettings* s = GetSettings();
    // With 2 passes the cross is cut twice and then the square twice. Without settings one pass is
    // made.
    const int64_t passes = s ? s->m_Tool0.m_nPasses : 1;
    for (int64_t i = 0; i < passes; ++i)
        m_Output += kICraftCross;
    m_Output += "PU0,0;";
    for (int64_t i = 0; i < passes; ++i)
        m_Output += kICraftSquare;
    m_Output += "PU;PG;";
    return FinishTest();
}
