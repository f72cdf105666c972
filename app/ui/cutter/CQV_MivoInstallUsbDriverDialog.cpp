/*
 * Finds out whether the chosen cutter's USB device can be opened and, if the user agrees, installs
 * a udev rule for it. A row of the model list gives a code, the code an installer name, and that
 * name a USB vendor to look up in sysfs. Ok starts the installation on the device worker's thread,
 * and the result comes back through OnInstalled on the main thread. m_bInstalling is set for that
 * time and blocks a second start, closing and cancelling.
 */
#include "app/ui/cutter/CQV_MivoInstallUsbDriverDialog.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>

#include "app/ui/cutter/CQV_MivoJogDeviceWorker.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/core/QV_Launch.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace {

constexpr unsigned long kUsbErrorTitle = 10000;
constexpr unsigned long kUsbNoModelText = 3137;
constexpr unsigned long kUsbNotInstalledText = 3138;
constexpr unsigned long kUsbAskTitle = 24807;
constexpr unsigned long kUsbAskText = 24808;
constexpr unsigned long kUsbInstalledText = 24809;
constexpr unsigned long kUsbDoneTitle = 10026;
constexpr unsigned long kUsbAccessGranted = 24810;
constexpr unsigned long kUsbAccessDenied = 24811;
constexpr unsigned long kUsbNotConnected = 24812;
constexpr unsigned long kUsbAccessUnknown = 24813;
constexpr unsigned long kUsbAlreadyText = 24814;
constexpr unsigned long kUsbInstallingText = 24815;
constexpr int64_t kEditionShortList = 4;

// Codes start at 1, because 0 stands for the "choose a model" row of the list.
struct UsbModel {
    const char* name;
    int64_t code;
    const char* installer;
};

// The installer name is the key ChipVendorOf works with: KNK has code 5, so
// "InstallFtdiDriver.app", so vendor 0x0403. A row with a name it does not list, such as Roland's,
// gives vendor 0 and the status "unknown".
constexpr UsbModel kUsbModels[] = {
    {"BlackCat Cougary/Lynx", 1, "InstallFtdiDriver.app"},
    {"Bosskut Gazelle", 2, "GazelleDriver_Install.app"},
    {"Hesket Wendo", 3, "InstallUARTBridgeDriver.app"},
    {"HobbyCut", 4, "InstallCH341Driver.app"},
    {"KNK", 5, "InstallFtdiDriver.app"},
    {"Pazzles Inspiration", 6, "InstallFtdiDriver.app"},
    {"PowerCut", 7, "InstallCH341Driver.app"},
    {"Roland", 8, "RolandDriver_Install.app"},
    {"Silver Bullet", 9, "InstallFtdiDriver.app"},
    {"SkyCut", 10, "InstallFtdiDriver.app"},
    {"USCutter Copam", 11, "InstallFtdiDriver.app"},
    {"USCutter Laserpoint", 12, "InstallFtdiDriver.app"},
    {"USCutter MH", 13, "InstallFtdiDriver.app"},
    {"USCutter MH MK2", 14, "USCutterMHMK2Driver_Install.app"},
    {"USCutter Pcut", 15, "InstallFtdiDriver.app"},
    {"USCutter TITAN", 16, "USCutterTitanDriver_Install.app"},
};

std::string ReadLine(const std::string& path)
{
    // A file that can't be opened yields an empty line. getline drops the newline, which lets
    // callers compare the text directly.
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

bool CanOpen(const std::string& node)
{
    // Both reading and writing must be allowed, as a cutter's port is used in both directions.
    return access(node.c_str(), R_OK | W_OK) == 0;
}

// The serial nodes the kernel made for a USB device (ttyUSB*, ttyACM* below it).
void CollectTtys(const std::string& folder, int depth, std::vector<std::string>* pNames)
{
    // The search starts at depth 0 and reads folders down to depth 3, enough for a path like
    // 1-2:1.0/ttyUSB0 or 1-2:1.0/tty/ttyACM0.
    if (depth > 3)
        return;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir)
        return;
    while (dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        // A matching entry is recorded but not entered, so the same name inside its own folder is
        // not added twice. Otherwise only interface folders, whose names hold a colon, and "tty"
        // are followed; this keeps the walk out of links and of devices behind a hub.
        if (name.rfind("ttyUSB", 0) == 0 || name.rfind("ttyACM", 0) == 0)
            pNames->push_back(name);
        else if (name.find(':') != std::string::npos || name == "tty")
            CollectTtys(folder + "/" + name, depth + 1, pNames);
    }
}

} // namespace

CQV_MivoInstallUsbDriverDialog::CQV_MivoInstallUsbDriverDialog(int32_t edition) : m_nEdition(edition) {}

CQV_MivoInstallUsbDriverDialog::~CQV_MivoInstallUsbDriverDialog()
{
    // Joins the worker's threads while the dialog's members still exist, waiting for a command
    // that is running. An answer still queued is then dropped, so it can't use the destroyed
    // dialog.
    m_pWorker.reset();
}

const char* CQV_MivoInstallUsbDriverDialog::InstallerOf(int64_t code)
{
    for (const UsbModel& m : kUsbModels)
        if (m.code == code)
            return m.installer;
    return "";
}

uint32_t CQV_MivoInstallUsbDriverDialog::ChipVendorOf(int64_t code)
{
    // Held as a std::string so that the comparisons below test the text and not the pointers.
    const std::string installer = InstallerOf(code);
    if (installer == "InstallFtdiDriver.app")
        return 0x0403;
    if (installer == "InstallCH341Driver.app")
        return 0x1a86;
    if (installer == "InstallUARTBridgeDriver.app")
        return 0x10c4;
    return 0;
}

CQV_MivoInstallUsbDriverDialog::Access CQV_MivoInstallUsbDriverDialog::DeviceAccess(uint32_t vendor,
                                                                                  const std::string& sysRoot,
                                                                                  const std::string& devRoot)
{
    // Vendor 0 means the chip is not known, so there is nothing to look for and no claim about a
    // connection is made.
    if (!vendor)
        return kAccessUnknown;
    const std::string devices = sysRoot + "/bus/usb/devices";
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(devices.c_str()), closedir);
    if (!dir)
        return kAccessUnknown;
    char wanted[8];
    // sysfs writes the vendor as four lower-case hex digits, so 0x0403 has to become "0403" with
    // its leading zero to match.
    std::snprintf(wanted, sizeof wanted, "%04x", vendor);
    bool found = false;
    while (dirent* entry = readdir(dir.get())) {
        const std::string folder = devices + "/" + entry->d_name;
        // Interface folders have no idVendor file; their line reads as empty and they are skipped
        // like devices of other vendors.
        if (entry->d_name[0] == '.' || ReadLine(folder + "/idVendor") != wanted)
            continue;
        found = true;
        std::vector<std::string> ttys;
        CollectTtys(folder, 0, &ttys);
        // One serial node that opens is enough; a device that fails doesn't end the search, since
        // another of the same vendor may pass.
        for (const std::string& tty : ttys)
            if (CanOpen(devRoot + "/" + tty))
                return kAccessGranted;
        char node[64];
        // The raw USB node has three-digit numbers: bus 1, device 7 gives /bus/usb/001/007 below
        // devRoot.
        std::snprintf(node, sizeof node, "/bus/usb/%03d/%03d", std::atoi(ReadLine(folder + "/busnum").c_str()),
                      std::atoi(ReadLine(folder + "/devnum").c_str()));
        // The raw node counts only when the kernel made no serial node. If there is one that can't
        // be opened, the device stays denied even if its raw node would open.
        if (ttys.empty() && CanOpen(devRoot + node))
            return kAccessGranted;
    }
    return found ? kAccessDenied : kAccessNotConnected;
}

std::string CQV_MivoInstallUsbDriverDialog::ShippedRulePath()
{
    CQV_Path resources;
    if (!QV_GetBundleResourcePath(&resources))
        return "";
    return resources.GetPathString() + "/udev/70-mivora-cutters.rules";
}

bool CQV_MivoInstallUsbDriverDialog::OnInitDialog()
{
    AttachControl(QV_FourCC("mMod"), &m_comboModel);
    AttachControl(QV_FourCC("sSta"), &m_textStatus);
    m_comboModel.ResetContent();
    // m_Codes runs parallel to the list: row i has code m_Codes[i], so a string and its code must
    // be added together. In edition 4 the rows hold 0, 4 and 7, so a row number can't serve as the
    // code.
    m_Codes.clear();
    m_comboModel.AddString("<Choose Model>");
    m_Codes.push_back(0);
    for (const UsbModel& m : kUsbModels) {
        if (m_nEdition == kEditionShortList && m.code != 4 && m.code != 7)
            continue;
        m_comboModel.AddString(m.name);
        m_Codes.push_back(m.code);
    }
    m_comboModel.SetCurSel(0);
    m_textStatus.SetText("", false);
    m_pWorker = std::make_unique<CQV_MivoJogDeviceWorker>(this);
    return true;
}

void CQV_MivoInstallUsbDriverDialog::ShowAccess(Access access)
{
    const unsigned long text = access == kAccessGranted      ? kUsbAccessGranted
                               : access == kAccessDenied      ? kUsbAccessDenied
                               : access == kAccessNotConnected ? kUsbNotConnected
                                                               : kUsbAccessUnknown;
    m_textStatus.SetTextId(text);
}

void CQV_MivoInstallUsbDriverDialog::OnModelChanged()
{
    const int64_t i = m_comboModel.GetCurSel();
    // Below 1 covers both the "choose a model" row and no selection; the status is then cleared.
    if (i < 1 || size_t(i) >= m_Codes.size()) {
        m_textStatus.SetText("", false);
        return;
    }
    ShowAccess(DeviceAccess(ChipVendorOf(m_Codes[size_t(i)])));
}

void CQV_MivoInstallUsbDriverDialog::OnInstall()
{
    if (m_bInstalling)
        return;
    const int64_t i = m_comboModel.GetCurSel();
    if (i < 1 || size_t(i) >= m_Codes.size()) {
        Mivo_MessageBoxId(this, kUsbErrorTitle, kUsbNoModelText);
        return;
    }
    // Checked again at this moment, as the device may have been plugged in since the model was
    // chosen.
    if (DeviceAccess(ChipVendorOf(m_Codes[size_t(i)])) == kAccessGranted) {
        Mivo_MessageBoxId(this, kUsbDoneTitle, kUsbAlreadyText);
        EndDialog(int64_t(QV_FourCC("ok  ")));
        return;
    }
    CQV_MessageBoxOptions ask(this, QV_MB_OK_CANCEL | QV_MB_INFORMATIONAL, nullptr, nullptr);
    Mivo_ShowMessageBoxId(&ask, kUsbAskTitle, kUsbAskText, kRuleTarget);
    if (ask.m_Result != QV_RESULT_OK)
        return;
    // Set before posting and cleared in OnInstalled; until then the window refuses to close.
    m_bInstalling = true;
    const std::string rule = ShippedRulePath();
    // Shared between the work and the answer, because both run after this method has returned. The
    // work sets failed to 1 when the copy fails and to 2 when the reload fails.
    auto failed = std::make_shared<int>(0);
    auto status = std::make_shared<int>(0);
    // The work runs off the main thread, so it uses only its captured copies and not the dialog;
    // the answer runs on the main thread and may use it. No cutter takes part, hence the null
    // device.
    m_pWorker->Post(nullptr, kUsbInstallingText, [rule, failed, status](CQV_MivoProgress*) {
        // One program and its arguments per run; the rule's path is one argument
        // whatever characters it holds.
        const char* const install[] = {"pkexec", "install", "-m", "0644", rule.c_str(), kRuleTarget, nullptr};
        *status = QV_RunAndWait(install);
        if (*status != 0) {
            *failed = 1;
            return false;
        }
        // Runs second because udev has to read the rule that was just copied; if this step fails,
        // the copied file stays in place.
        const char* const reload[] = {"pkexec", "udevadm", "control", "--reload", nullptr};
        *status = QV_RunAndWait(reload);
        if (*status != 0) {
            *failed = 2;
            return false;
        }
        return true;
    }, [this, failed, status](bool, bool) { OnInstalled(*failed, *status); });
}

void CQV_MivoInstallUsbDriverDialog::OnInstalled(int step, int status)
{
    (void)status;
    // Cleared before the message and EndDialog, so the window can close again.
    m_bInstalling = false;
    if (step == 0) {
        Mivo_MessageBoxId(this, kUsbDoneTitle, kUsbInstalledText);
        EndDialog(int64_t(QV_FourCC("ok  ")));
        return;
    }
    // pkexec missing, refused or failed: how to do it by hand, in words.
    Mivo_MessageBoxId(this, kUsbErrorTitle, kUsbNotInstalledText, ShippedRulePath().c_str(), kRuleTarget);
}

bool CQV_MivoInstallUsbDriverDialog::OnClose()
{
    return !m_bInstalling && CQV_Dialog::OnClose();
}

int CQV_MivoInstallUsbDriverDialog::OnCommand(uint64_t command, int64_t*)
{
    switch (command) {
    case QV_FourCC("mMod"): OnModelChanged(); return 1;
    case QV_FourCC("ok  "): OnInstall(); return 1;
    case QV_FourCC("not!"):
        // During an installation the command is taken but does nothing.
        if (!m_bInstalling)
            EndDialog(int64_t(command));
        return 1;
    default: return 0;
    }
}
