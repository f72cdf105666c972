#pragma once
// The brand connection of the first Karto: the connection chosen in the settings, else
// the cutter's USB serial line found by its ids. Reply waits of its line are short (500
// ms per read), and the driver may throw away what is pending on the line.
#include "app/cutting/CQV_MivoUsb_Base.h"

class CQV_MivoUsb_DovrelKarto : public CQV_MivoUsb_Base {
public:
    bool FindAndOpen(CQV_MivoCutter* owner) override;
    bool OpenUsbFromPort(const QV_DEVICE_PORT* port) override;
    bool OpenPort(const QV_SERIAL_SETTINGS* settings) override;
    // Discards the serial line's pending input and output; false without a serial line.
    bool Flush();
};
