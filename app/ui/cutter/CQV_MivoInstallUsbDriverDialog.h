#pragma once
// The USB driver window. The USB-serial chips of the cutters need no driver here (the
// kernel has them); what a user may lack is the right to open the device. The window
// lists the models, says whether the chosen model's device can be opened and, when
// it cannot and the user agrees, installs the shipped device rule through pkexec,
// each command and argument on its own, never through a shell.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoJogDeviceWorker;

class CQV_MivoInstallUsbDriverDialog : public CQV_Dialog {
public:
    static constexpr const char* kController = "CQVNS_MivoInstallUsbDriverWindowController";
    static constexpr int64_t kDialogNumber = 2922;
    // Where the rule goes and what it is called.
    static constexpr const char* kRuleTarget = "/etc/udev/rules.d/70-mivora-cutters.rules";

    // What the chosen model's device allows.
    enum Access { kAccessUnknown = 0, kAccessNotConnected, kAccessDenied, kAccessGranted };

    // The edition of the installation: edition 4 lists only its two models.
    explicit CQV_MivoInstallUsbDriverDialog(int32_t edition = 0);
    ~CQV_MivoInstallUsbDriverDialog() override;

    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    bool OnClose() override;

    // The installer of a model code (the name of the chip's package elsewhere; here it
    // tells which chip the model's cable has), "" for code 0 or an unknown one.
    static const char* InstallerOf(int64_t code);
    // The USB vendor of the chip of a model code; 0 when the chip is not known.
    static uint32_t ChipVendorOf(int64_t code);
    // Whether a device of that vendor is connected and can be opened, read from the
    // system's device tree (`sysRoot`, "/sys" outside the checks).
    static Access DeviceAccess(uint32_t vendor, const std::string& sysRoot = "/sys",
                               const std::string& devRoot = "/dev");
    // The rule file shipped beside the program.
    static std::string ShippedRulePath();

    void OnModelChanged();
    void OnInstall();
    bool IsInstalling() const { return m_bInstalling; }

    CQV_ControlDropList m_comboModel;   // 'mMod'
    CQV_ControlStaticText m_textStatus; // 'sSta'
    std::vector<int64_t> m_Codes;
    int32_t m_nEdition;

private:
    void ShowAccess(Access access);
    void OnInstalled(int step, int status);

    std::unique_ptr<CQV_MivoJogDeviceWorker> m_pWorker;
    bool m_bInstalling = false;
};
