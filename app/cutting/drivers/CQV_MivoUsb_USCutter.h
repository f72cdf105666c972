#pragma once
// The brand connections of the HPGL brand frame's cutters: the connection chosen in the
// settings, then each brand's own search. The GerCutter and Rabbit share the USCutter
// search, whose USB identities follow the current model. A stored USB connection of
// each but the Vinyl Express is its serial line.
#include "app/cutting/drivers/CQV_MivoUsb_Brands.h"

class CQV_MivoUsb_USCutter : public CQV_MivoUsb_SerialFromPort {
public:
    bool FindAndOpen(CQV_MivoCutter* owner) override;
    bool OpenSerialAdapter(CQV_MivoCutter*) override { return false; }
};

class CQV_MivoUsb_Asc365 : public CQV_MivoUsb_SerialFromPort {
public:
    bool FindAndOpen(CQV_MivoCutter* owner) override;
    bool OpenSerialAdapter(CQV_MivoCutter*) override { return false; }
};

// Vinyl Express cutters keep the base's answer for a stored USB connection.
class CQV_MivoUsb_VinylExpress : public CQV_MivoUsb_Base {
public:
    bool FindAndOpen(CQV_MivoCutter* owner) override;
};

class CQV_MivoUsb_Seiki : public CQV_MivoUsb_SerialFromPort {
public:
    bool FindAndOpen(CQV_MivoCutter* owner) override;
};

class CQV_MivoUsb_Ramtin : public CQV_MivoUsb_SerialFromPort {
public:
    bool FindAndOpen(CQV_MivoCutter* owner) override;
};

class CQV_MivoUsb_MasterVinylCutter : public CQV_MivoUsb_SerialFromPort {
public:
    bool FindAndOpen(CQV_MivoCutter* owner) override;
};

class CQV_MivoUsb_Rheinstern : public CQV_MivoUsb_SerialFromPort {
public:
    bool FindAndOpen(CQV_MivoCutter* owner) override;
};
