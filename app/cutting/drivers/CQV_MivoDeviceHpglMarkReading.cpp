/*
 * Turns the cutter's answer to a mark scan into four read positions on the registration marks.
 * MarkSheetExtents gives the sheet's size in device units, and ReadMarkTokens takes such extents
 * as the far edges from which it subtracts the cutter's coordinates. The tokens are gathered from
 * the port in whatever pieces they arrive, and no position is stored until the fifth one has
 * confirmed the scan. Time and pauses come from the caller's clock.
 */
#include <cmath>
#include <string>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/drivers/CQV_MivoDeviceHpglGeneric.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/cutting/drivers/CQV_MivoUsb_Base.h"
#include "app/document/CQV_MivoData.h"
#include "toolkit/core/CQV_LogFile.h"

namespace {

// "The registration marks could not be read. ..."
constexpr unsigned long kMarkScanFailedText = 3095;

}  // namespace

// The material's height becomes the x extent and its width the y extent. Without a document a 12
// by 12 sheet is assumed, so both start as 12 * 96 = 1152; without a cutter that unconverted value
// is the result.
void CQV_MivoDeviceHpglGeneric::MarkSheetExtents(double* ex, double* ey)
{
    double w = 12.0, h = 12.0;
    if (m_pDocument)
        m_pDocument->GetMaterialSize(&w, &h);
    *ex = h * 96.0;
    *ey = w * 96.0;
    if (m_pCutter)
        m_pCutter->ToDeviceCoordinates(ex, ey, h * 96.0, w * 96.0);
}

bool CQV_MivoDeviceHpglGeneric::ReadMarkTokens(CQV_MivoRegMarksBase* marks, double ex, double ey, int64_t limitMs,
                                               const QV_MARK_SCAN_CLOCK& clock)
{
    auto* p = marks ? dynamic_cast<CQV_MivoRegMarkPositions*>(marks) : nullptr;
    const auto fail = [this](const char* why, int64_t error) {
        if (m_pLog && why)
            m_pLog->Log("Mark scan: %s", why);
        // Just a cancel and a silent cutter set m_nError here. The other failures leave it as it
        // was, so callers must go by the return value.
        if (error != MIVO_DEVICE_ERR_NONE)
            m_nError = error;
        if (m_pProgress)
            m_pProgress->SetStatusId(kMarkScanFailedText);
        return false;
    };
    if (!p || !m_pPort)
        return fail("no marks or no connection", MIVO_DEVICE_ERR_NONE);
    // Five "!" tokens, each ended by ";": four mark positions and "!OK".
    std::vector<std::string> tokens;
    // The unfinished token outlives a read: "!12" in one read and "0,45;" in the next join to
    // "!120,45". Characters outside a token are dropped.
    std::string token;
    bool inToken = false;
    const int64_t start = clock.nowMs();
    while (tokens.size() < 5) {
        if (IsCancelled())
            return fail("cancelled", kMivoDeviceErrCancelled);
        char buffer[64];
        size_t got = 0;
        // The line itself gives up on Cancel.
        if (!m_pPort->Read(buffer, sizeof buffer, &got))
            return IsCancelled() ? fail("cancelled", kMivoDeviceErrCancelled)
                                 : fail("the connection failed", MIVO_DEVICE_ERR_NONE);
        for (size_t i = 0; i < got && tokens.size() < 5; ++i) {
            const char c = buffer[i];
            if (c == '@')
                return fail("the cutter found no mark", MIVO_DEVICE_ERR_NONE);
            // A new "!" starts over, so a token that lost its ";" is discarded rather than joined
            // to the next.
            if (c == '!') {
                token = "!";
                inToken = true;
            } else if (inToken && c == ';') {
                tokens.push_back(token);
                // Stops a token at 63 characters, the "!" included; what follows up to the ";" is
                // dropped.
                inToken = false;
            } else if (inToken && token.size() < 63) {
                token += c;
            }
        }
        // The limit counts from the start of the scan, not from the last byte received.
        if (got == 0) {
            if (clock.nowMs() - start > limitMs) {
                if (m_pLog)
                    m_pLog->Log("Mark scan: no answer in %d ms", static_cast<int>(limitMs));
                return fail(nullptr, MIVO_DEVICE_ERR_NO_REPLY);
            }
            clock.pauseMs(clock.emptyReadPauseMs);
        }
    }
    if (tokens[4] != "!OK")
        return fail("the cutter did not confirm the marks", MIVO_DEVICE_ERR_NONE);
    // Used below both as a flag and as the row of kTarget: when it is false, the first token gives
    // position 2 and the third gives position 4.
    const bool vertical = m_pDocument && m_pDocument->m_Orientation == 1;
    // Token i gives the read position kTarget[vertical][i] (1 to 4).
    static const int kTarget[2][4] = {{2, 1, 4, 3}, {3, 2, 1, 4}};
    for (int i = 0; i < 4; ++i) {
        int64_t x = 0, y = 0;
        if (!ParseReply((tokens[static_cast<size_t>(i)] + ";").c_str(), &x, &y))
            return fail("a mark position did not parse", MIVO_DEVICE_ERR_NONE);
        // With ey = 1000, an answer of 200,50 on a sheet that is not vertical gives 800,50. A
        // vertical one swaps the axes and measures both from the far edges.
        const double rx = vertical ? std::trunc(ex - static_cast<double>(y)) : std::trunc(ey - static_cast<double>(x));
        const double ry = vertical ? std::trunc(ey - static_cast<double>(x)) : static_cast<double>(y);
        switch (kTarget[vertical][i]) {
        case 1: p->SetReadPosition1(rx, ry); break;
        case 2: p->SetReadPosition2(rx, ry); break;
        case 3: p->SetReadPosition3(rx, ry); break;
        default: p->SetReadPosition4(rx, ry); break;
        }
    }
    return true;
}
