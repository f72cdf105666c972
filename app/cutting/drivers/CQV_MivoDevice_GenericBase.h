#pragma once
// The transports of the cutter layer remember the cutter model they serve.

#include "toolkit/devices/CQV_Device.h"

class CQV_MivoCutter;

class CQV_MivoDevice_GenericBase : public CQV_Device {
public:
    explicit CQV_MivoDevice_GenericBase(CQV_MivoCutter* cutter) : m_pCutter(cutter) {}
    CQV_MivoCutter* GetCutter() const { return m_pCutter; }

protected:
    CQV_MivoCutter* m_pCutter;
};
