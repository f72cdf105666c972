#pragma once
// The Dovrel Karto 2 driver as its cutter model creates it: an HPGL-family driver.
// So far it has only the head moves the cut settings window uses; the command set,
// mat loading and paced output are built on top of it.

#include "app/cutting/CQV_MivoDeviceHpgl.h"

class CQV_MivoCutter;

class CQV_MivoDeviceDovrelKarto2 : public CQV_MivoDeviceHpgl {
public:
    explicit CQV_MivoDeviceDovrelKarto2(CQV_MivoCutter* cutter) { BindCutter(cutter); }

    // Puts the head (and so the laser pointer's reference) at (x, y), cutter units.
    void MoveHeadTo(int64_t x, int64_t y) override { MoveTo(x, y); }
    // Puts the laser pointer over (x, y): the settings' laser offset ("lx", "ly") is added.
    void MoveHeadToPointer(int64_t x, int64_t y) override;
};
