/*
 * Builds the GPGL text of the test cut, the mark search and the Portrait header in the shared
 * buffer. A search fills the buffer, flushes it and then waits in ReadSearchReply. The variant
 * reported by the connection picks both the search commands and the rule for reading the answer,
 * so the two must stay in step.
 */
#include "app/cutting/drivers/CQV_MivoDeviceSilhouetteCameo.h"

#include "app/cutting/settings/CQV_MivoCutterSettings_Silhouette.h"

int64_t CQV_MivoDeviceSilhouetteCameo::GetCameoVariant() const { return m_Connection.GetCameoVariant(); }

bool CQV_MivoDeviceSilhouetteCameo::SendTestCut()
{
    if (!BeginTestCut())
        return false;
    Command("%s", HolderText());
    Command("!%d,0", static_cast<int>(m_nSpeed));
    Command("FX%d,0", static_cast<int>(m_nForce));
    Command("FJ");
    Command("TB50,0");
    Command("L0");
    // Pairs are y first: the line runs from 0,0 to y 100 x 100, on to y 200 x 0, and its last pair
    // returns to the start and closes the shape.
    Command("M%d,%d", 0, 0);
    // A triangle of 100 by 200 units.
    Command("D%d,%d,%d,%d,%d,%d", 100, 100, 200, 0, 0, 0);
    Command("H");
    Command("FJ");
    return EndTestCut(true);
}

// Appends without clearing or flushing, so the caller does both. With origin B 500, origin A 300
// and offsets 100 and 150, the move is M600,450.
void CQV_MivoDeviceSilhouetteCameo::AppendSearchBlock(bool withSpeed, bool withMove, int64_t dB, int64_t dA)
{
    Command("FN0");
    if (withSpeed)
        Command("!10,0");
    Command("TB99");
    Command("TB51,400");
    Command("TB52,2");
    Command("TB53,10");
    Command("TB54,0,0");
    Command("TB55,1");
    if (withMove)
        Command("M%d,%d", static_cast<int>(m_nMarkOriginB + dB), static_cast<int>(m_nMarkOriginA + dA));
    Command("TB23,%d,%d", static_cast<int>(m_nMarkExtentB), static_cast<int>(m_nMarkExtentA));
}

bool CQV_MivoDeviceSilhouetteCameo::SearchRegMarks(int mode)
{
    if (GetCameoVariant() == 2) {
        IsReady();
        m_Buffer.clear();
        // Bit 2 of the mode leaves out these two commands. Bits 0 and 1 are not read in this
        // branch, so it searches once and never retries.
        if (!(mode & 4)) {
            Command("FN0");
            Command("TB50,0");
        }
        Command("TB99");
        Command("TB52,2");
        Command("TB51,400");
        Command("TB53,20");
        Command("TB55,1");
        Command("TB123,%d,%d,%d,%d", static_cast<int>(m_nMarkExtentB), static_cast<int>(m_nMarkExtentA),
                static_cast<int>(m_nMarkOriginB - 100), static_cast<int>(m_nMarkOriginA - 100));
        Command("TB99");
        SleepMs(100);
        if (!FlushBuffer())
            return false;
        return ReadSearchReply();
    }
    m_Buffer.clear();
    const bool byHand = (mode & 1) != 0;
    // With the sensor placed by hand, the first search goes out with no status poll, move or
    // pause, so it starts where the sensor stands.
    if (!byHand)
        IsReady();
    AppendSearchBlock(true, !byHand, 100, 100);
    if (!byHand)
        SleepMs(100);
    if (!FlushBuffer())
        return false;
    bool found = ReadSearchReply();
    // Pairs of B and A offsets from the mark origin. The first search already used 100,100, which
    // is why that pair is missing.
    static const int64_t kRetries[6][2] = {{100, 150}, {100, 200}, {150, 150}, {150, 200}, {100, 50}, {100, 0}};
    // Retries need bit 1, and they move the sensor even when it was placed by hand at first.
    for (int i = 0; !found && (mode & 2) && i < 6; ++i) {
        if (IsCancelled())
            return false;
        if (i < 3)
            IsReady();
        m_Buffer.clear();
        AppendSearchBlock(false, true, kRetries[i][0], kRetries[i][1]);
        SleepMs(100);
        if (!FlushBuffer())
            return false;
        found = ReadSearchReply();
    }
    return found;
}

bool CQV_MivoDeviceSilhouetteCameo::ReadSearchReply()
{
    if (GetCameoVariant() != 2)
        return CQV_MivoDeviceSilhouette::ReadSearchReply();
    // The counts live outside the scanner, so a reply split over several reads still adds up.
    int64_t ones = 0, zeros = 0;
    return PollSearchReply([&](const char* reply, size_t n, bool& seen) {
        for (size_t i = 0; i < n; ++i) {
            const char c = reply[i];
            if (c == '1') {
                ++ones;
            } else if (c == '0') {
                ++zeros;
            } else if (c == ' ') {
                seen = true;
                // Digits before a space are dropped, so the last group decides: a space, "0" and
                // ETX means found, while a space, "1" and ETX means not found. Without a space,
                // "1111000" and ETX means not found, and a shorter answer such as "0" and ETX is
                // passed over.
                ones = zeros = 0;
            } else if (c == kGpglEtx && seen) {
                return zeros > 0 ? 1 : 0;
            } else if (c == kGpglEtx && ones >= 4 && zeros >= 3) {
                return 0;
            }
        }
        return -1;
    });
}

void CQV_MivoDeviceSilhouettePortrait::BuildHeader()
{
    auto* s = dynamic_cast<CQV_MivoCutterSettings_Silhouette*>(GetSettings());
    m_nNoMarkOffsetX = 0;
    // The offset applies only with Silhouette settings that use the mat; a failed cast gives 0.
    m_nNoMarkOffsetY = s && s->m_bUseCuttingMat ? 40 : 0;
    m_Buffer.clear();
    Command("FN0");
    Command("%s", HolderText());
    Command("TB50,0");
    if (m_bMarksInUse)
        AppendMarkArea();
    else
        AppendTrimmedArea("\\30,0");
    Command("FX%d,0", static_cast<int>(m_nForce));
    Command("!%d,0", static_cast<int>(m_nSpeed));
    Command("L0");
}
