#pragma once
// The brand connections of the cutter families that have no file of their own: each
// says which transports, identities, Bluetooth names and network services its
// cutters are looked for on, and in which order. The identity tables are public so
// that the udev rules can be checked against them.
#include <cstddef>
#include <string>
#include <vector>

#include "app/cutting/drivers/CQV_MivoUsb_Base.h"

// Every USB identity the brand searches of this file and of the model tables try.
std::vector<QV_USB_ID> Mivo_BrandSearchIdentities();

// The printer-class probes whose identities follow the current model.
enum class MIVO_PRINTER_PROBE { USCUTTER, ASC365, PLOTTER_GENERIC };
// All of a probe's identities are tried on one printer-class transport (no log attached).
bool Mivo_OpenPrinterProbe(CQV_MivoUsb_Base& connection, CQV_MivoCutter* owner, MIVO_PRINTER_PROBE kind);

// The fixed printer-class lists of brands searched in files of their own.
enum class MIVO_PRINTER_LIST { GAZELLE, VINYL_EXPRESS };
bool Mivo_OpenBrandPrinterList(CQV_MivoUsb_Base& connection, CQV_MivoCutter* owner, MIVO_PRINTER_LIST list);

// A stored USB connection of these brands is their serial line.
class CQV_MivoUsb_SerialFromPort : public CQV_MivoUsb_Base {
public:
    bool OpenUsbFromPort(const QV_DEVICE_PORT* port) override { return OpenSerialFromPort(port); }
};

class CQV_MivoUsb_Foison : public CQV_MivoUsb_SerialFromPort {
public:
    bool FindAndOpen(CQV_MivoCutter* owner) override;
    // The host of the network step; empty (the default) skips the step.
    static void SetTcpHost(const std::string& host);
    static std::string GetTcpHost();
    static constexpr int64_t kTcpPort = 80;
};

class CQV_MivoUsb_Koala : public CQV_MivoUsb_Foison {};

// A stored USB connection counts as found; the driver's OpenPort then fails. By USB only
// the port chosen for the cutter is taken: the converter chip it shares with many other
// devices is no sign that the first such device is this cutter.
class CQV_MivoUsb_DovrelKarto2 : public CQV_MivoUsb_Foison {
public:
    bool FindAndOpen(CQV_MivoCutter* owner) override;
    bool OpenUsbFromPort(const QV_DEVICE_PORT*) override { return true; }
};

class CQV_MivoUsb_GccICraft : public CQV_MivoUsb_SerialFromPort {
public:
    bool FindAndOpen(CQV_MivoCutter* owner) override;
};

class CQV_MivoUsb_Graphtec : public CQV_MivoUsb_SerialFromPort {
public:
    bool FindAndOpen(CQV_MivoCutter* owner) override;
};

class CQV_MivoUsb_KnkForce : public CQV_MivoUsb_Base {
public:
    bool FindAndOpen(CQV_MivoCutter* owner) override;
};

class CQV_MivoUsb_Pazzles : public CQV_MivoUsb_SerialFromPort {
public:
    bool FindAndOpen(CQV_MivoCutter* owner) override;
};

class CQV_MivoUsb_PazzlesMighty : public CQV_MivoUsb_SerialFromPort {
public:
    bool FindAndOpen(CQV_MivoCutter* owner) override;
};

class CQV_MivoUsb_PazzlesVue : public CQV_MivoUsb_SerialFromPort {
public:
    bool FindAndOpen(CQV_MivoCutter* owner) override;
};

class CQV_MivoUsb_Silhouette : public CQV_MivoUsb_Base {
public:
    bool FindAndOpen(CQV_MivoCutter* owner) override;
    // Which CAMEO answered: 0 none yet, 1 or 2; kept until the connection goes.
    int64_t GetCameoVariant() const { return m_nCameoVariant; }

private:
    int64_t m_nCameoVariant = 0;
};

class CQV_MivoUsb_SilhouetteCameo3 : public CQV_MivoUsb_Base {
public:
    bool FindAndOpen(CQV_MivoCutter* owner) override;
};

class CQV_MivoUsb_SilhouetteCurio : public CQV_MivoUsb_Base {
public:
    bool FindAndOpen(CQV_MivoCutter* owner) override;
};

// A stored USB connection is the CP210x bridge.
class CQV_MivoUsb_Wendo : public CQV_MivoUsb_Base {
public:
    bool FindAndOpen(CQV_MivoCutter* owner) override;
    bool OpenUsbFromPort(const QV_DEVICE_PORT* port) override;
};
