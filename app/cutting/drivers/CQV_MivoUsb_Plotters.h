#pragma once
// The brand connections of the Silver Bullet, Gazelle and generic plotter cutters: the
// connection chosen in the settings first, then each brand's own search. A stored USB
// connection of the Silver Bullet or the generic plotter is its serial line.
#include "app/cutting/drivers/CQV_MivoUsb_Brands.h"

class CQV_MivoUsb_SilverBullet : public CQV_MivoUsb_SerialFromPort {
public:
    // Network for the network kind, the cutter named "CUTTER" for Bluetooth; for USB the
    // Platinum Pro's own ids, then the FTDI bridge every model ships with. "No devices
    // found" is logged when nothing answers.
    bool FindAndOpen(CQV_MivoCutter* owner) override;
};

class CQV_MivoUsb_Gazelle : public CQV_MivoUsb_Base {
public:
    // Network for the network kind, then the cutter's printer-class id.
    bool FindAndOpen(CQV_MivoCutter* owner) override;
};

class CQV_MivoUsb_PlotterGeneric : public CQV_MivoUsb_SerialFromPort {
public:
    // Every USB identity a plotter is known by, whatever the kind; then the network.
    bool FindAndOpen(CQV_MivoCutter* owner) override;
    // Generic plotters are never searched for behind a serial adapter.
    bool OpenSerialAdapter(CQV_MivoCutter*) override { return false; }
};
