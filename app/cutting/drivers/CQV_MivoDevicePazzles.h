#pragma once
// The Pazzles Inspiration and Vue: after a 16-byte greeting every command is a two-byte
// header and 16-bit little-endian words; pen-down points leave batched in line packets.
// The cutter answers with single bytes (6 acknowledges, 4 ends, 0x60 is noise). Every
// wait is bounded, a byte other than the awaited one fails the job, and Cancel sends
// 0x16, then 0x18 twice.
#include <cstdint>
#include <string>
#include <vector>

#include "app/cutting/drivers/CQV_MivoParkDeadline.h"
#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/drivers/CQV_MivoUsb_Brands.h"

// A reply the cutter should not have sent: the job stops, nothing more is sent.
constexpr int64_t kMivoPazzlesErrWrongReply = 27;

// The two-byte header of a packet of `words` payload words; empty past 2047 words.
std::string Mivo_PazzlesHeader(int type, int64_t words);

// What the twins share: packets, the point batch, the waits and the send loop.
class CQV_MivoDevicePazzlesPackets : public CQV_MivoDevice {
public:
    ~CQV_MivoDevicePazzlesPackets() override;

    bool Prepare() override { return true; }
    bool CloseJob() override;
    bool Open() override;
    bool QueryCapability() override { return true; }
    bool OpenForControl(CQV_MivoData*, CQV_MivoProgress*) override { return true; }
    bool CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress) override;
    bool TestMove(CQV_MivoData* document) override;
    bool SendCommands(CQV_MivoProgress* progress) override;
    CQV_MivoCommandBuilderBase* CreateCommandBuilder() override;

    // Packets, each written on its own.
    void SendMove(int64_t x, int64_t y);
    void SendSpeed(int64_t value) { SendValuePacket(4, value); }
    void SendForce(int64_t value) { SendValuePacket(5, value); }
    void SendEnd();
    void AddPoint(int64_t x, int64_t y);
    // Without force, up to 32 pending words wait for more.
    void FlushPoints(bool force);
    // Waits for the awaited byte, skipping 0x60, within the time given; false (with
    // the error set) on another byte, on silence, or when a cancel stopped the wait.
    bool WaitFor(uint8_t awaited, int64_t limitMs);
    // The cancel and pause protocol; true once the send must stop.
    bool CancelOrPauseStops();

    int64_t PendingWords() const { return static_cast<int64_t>(m_Points.size()); }
    // How long an acknowledge may take, and the margin of the wait for the cut's end
    // over the travel at the slowest speed.
    int64_t m_nReplyWaitMs = 5000;
    int64_t m_nEndMarginMs = 30000;
    double m_fSlowestUnitsPerSecond = 800.0;

protected:
    CQV_MivoDevicePazzlesPackets(CQV_MivoUsb_Base* connection, CQV_MivoCutter* cutter, bool vue);
    bool WritePacket(const std::string& bytes);
    // A control byte goes out after a cancel too.
    // A control byte written past the user's cancel, held by a stalled cutter at most
    // for the given deadline (a short one of its own without).
    void WriteControl(const char* bytes, size_t length, const CQV_MivoParkDeadline* deadline = nullptr);
    void SendValuePacket(int type, int64_t value);
    void BuildPazzlesCommands();
    void SendMatAndMarks();
    bool SendGreeting();
    // The travel of the pen so far, device units, for the bound of the end wait.
    void Travel(int64_t x, int64_t y);
    int64_t EndWaitMs() const;

    const bool m_bVue;
    std::vector<uint16_t> m_Points;
    double m_fTravel = 0.0;
    int64_t m_nLastX = 0, m_nLastY = 0;
    bool m_bStopped = false;
    // Reply bytes read past the one a wait took, for the next wait.
    std::string m_Unread;
};

class CQV_MivoDevicePazzles : public CQV_MivoDevicePazzlesPackets {
public:
    explicit CQV_MivoDevicePazzles(CQV_MivoCutter* cutter = nullptr);
    ~CQV_MivoDevicePazzles() override;
    CQV_MivoUsb_Pazzles m_Connection;
};

class CQV_MivoDevicePazzlesVue : public CQV_MivoDevicePazzlesPackets {
public:
    explicit CQV_MivoDevicePazzlesVue(CQV_MivoCutter* cutter = nullptr);
    ~CQV_MivoDevicePazzlesVue() override;
    CQV_MivoUsb_PazzlesVue m_Connection;
};
