#pragma once
// The brand connections of the Redsail and Black Cat (Katana) cutters: the connection
// chosen in the settings, then, by connection kind, the network cutter, the Bluetooth
// cutter (Black Cat only) or the FTDI serial bridge both brands ship with. A stored USB
// connection of either brand is its serial line.
#include "app/cutting/drivers/CQV_MivoUsb_Base.h"

class CQV_MivoUsb_Redsail : public CQV_MivoUsb_Base {
public:
    bool FindAndOpen(CQV_MivoCutter* owner) override;
    bool OpenUsbFromPort(const QV_DEVICE_PORT* port) override { return OpenSerialFromPort(port); }
    // These cutters are never behind a generic serial adapter.
    bool OpenSerialAdapter(CQV_MivoCutter*) override { return false; }
};

class CQV_MivoUsb_BlackCat : public CQV_MivoUsb_Base {
public:
    bool FindAndOpen(CQV_MivoCutter* owner) override;
    bool OpenUsbFromPort(const QV_DEVICE_PORT* port) override { return OpenSerialFromPort(port); }
};
