#pragma once
// The brand connections of the GCC and Roland cutters: the connection chosen in the
// settings, the network cutter for the network kind, then the USB printer-class ids of
// the brand (for the GCC, those of the current model first). A stored USB connection
// of either brand is its serial line.
#include "app/cutting/drivers/CQV_MivoUsb_Base.h"

class CQV_MivoUsb_Gcc : public CQV_MivoUsb_Base {
public:
    bool FindAndOpen(CQV_MivoCutter* owner) override;
    bool OpenUsbFromPort(const QV_DEVICE_PORT* port) override { return OpenSerialFromPort(port); }
};

class CQV_MivoUsb_Roland : public CQV_MivoUsb_Base {
public:
    bool FindAndOpen(CQV_MivoCutter* owner) override;
    bool OpenUsbFromPort(const QV_DEVICE_PORT* port) override { return OpenSerialFromPort(port); }
};
