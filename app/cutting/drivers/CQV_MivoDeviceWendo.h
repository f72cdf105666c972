#pragma once
// The Hesket Wendo driver: every command is a short binary frame (preamble, start byte,
// payload, checksum, end byte), composed as hexadecimal text and sent as bytes; the
// cutter answers each frame with two 8-byte replies, the second carrying its status.
// Over a local network the text itself goes out and nothing is read back.
#include <cstdint>
#include <string>
#include <vector>

#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/drivers/CQV_MivoUsb_Brands.h"

class CQV_MivoWendoCommandBuilder;

enum : int64_t {
    kMivoWendoCancelled = 6,
    kMivoWendoTrayRefused = 14,  // 14 to 17 by the refusing status 10 to 40
    kMivoWendoDriverNotReady = 26,
};

class CQV_MivoDeviceWendo : public CQV_MivoDevice {
public:
    explicit CQV_MivoDeviceWendo(CQV_MivoCutter* cutter = nullptr);
    ~CQV_MivoDeviceWendo() override;

    bool CloseJob() override;
    bool Open() override;
    bool QueryCapability() override { return true; }
    bool OpenForControl(CQV_MivoData* document, CQV_MivoProgress* progress) override;
    bool CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress) override;
    bool TestMove(CQV_MivoData* document) override;
    void BeforeOpenPort() override;
    bool SendCommands(CQV_MivoProgress* progress) override;
    CQV_MivoCommandBuilderBase* CreateCommandBuilder() override;

    bool SendFrame(const std::string& text);
    bool ReadAck();
    bool ReadAck2();
    bool QueryStatus();
    static std::vector<uint8_t> HexToBytes(const std::string& text);
    void SetTimeouts();
    bool BuildCommands(CQV_MivoProgress* progress);
    // Mode 0 draw, 1 cut.
    static std::string FormatPointFrame(int mode, bool move, double x, double y, double offsetX, double offsetY);
    static std::string FormatArcFrame(bool clockwise, int mode, bool move, double endX, double endY, double centreX,
                                      double centreY, double offsetX, double offsetY);
    static std::string FrameChecksum(const std::string& payload);
    // A step count as " LL .. .. MM": four bytes, least significant first.
    static std::string ToLittleEndianHex(int64_t steps);
    // 1/96 inch to steps of 1/31.64 mm, truncated toward zero.
    static int64_t ToSteps(double v);

    // The last status the cutter gave (byte 5 of the second reply, high nibble).
    int m_nLastStatus = 0;
    // The last frame had no full reply at all (as opposed to a refusal).
    bool m_bNoReply = false;
    CQV_MivoUsb_Wendo m_Connection;

private:
    CQV_MivoWendoCommandBuilder* WendoBuilder();
    bool ReadReply(const char* name, uint8_t* reply);
    // Pause and cancel between frames; false when the job was cancelled.
    bool HonourPauseAndCancel();
    int CutDrawMode() const;
    int64_t SerialSpeedOfFirmware() const;

    bool m_bLocalNetworkLink = false;
};
