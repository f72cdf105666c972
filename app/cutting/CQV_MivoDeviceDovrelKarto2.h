#pragma once
// The Dovrel Karto 2 driver as its cutter model creates it; the command set, mat loading
// and laser pointer are built on top of it.

#include "app/cutting/CQV_MivoDevice.h"

class CQV_MivoCutter;

class CQV_MivoDeviceDovrelKarto2 : public CQV_MivoDevice {
public:
    explicit CQV_MivoDeviceDovrelKarto2(CQV_MivoCutter* cutter) : m_pCutter(cutter) {}
    CQV_MivoCutter* GetCutter() const { return m_pCutter; }

private:
    CQV_MivoCutter* m_pCutter;
};
