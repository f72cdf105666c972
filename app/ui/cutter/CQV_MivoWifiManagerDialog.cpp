/*
 * Controls the service in pBrowser1 and carries two switches and a password between the window and
 * the application settings. ShowState tells three states apart: announced, listening on a port
 * without being announced, and stopped. It reads them from the browser each time, so it must run
 * after anything that changes the service. A successful restart and OK both save and close, while
 * Stop acts at once and saves nothing.
 */
#include "app/ui/cutter/CQV_MivoWifiManagerDialog.h"

#include <cstring>
#include <string>

#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "toolkit/devices/CQV_LocalNetworkServer.h"
#include "toolkit/devices/CQV_LocalNetworkServerBonjour.h"
#include "toolkit/devices/QV_LocalNetworkBrowsers.h"

namespace {

constexpr unsigned long kRestartTitle = 1120;    // not announced
constexpr unsigned long kAnnounceAgainTitle = 1121;
constexpr unsigned long kStateStopped = 23500;
constexpr unsigned long kStateListening = 23501;  // port, why
constexpr unsigned long kStateAnnounced = 23502;  // port
// Counted in bytes: of a 600-byte entry the first 511 are kept.
constexpr size_t kPasswordLimit = 511;

CQV_LocalNetworkServer* FirstBrowser() { return Mivo_GetLocalNetworkBrowsers()->pBrowser1; }

// Gives 0 both for no browser and for one that is not the Bonjour kind, as the cast yields null in
// either case. Callers can thus read 0 as "no known port".
int ListeningPort(CQV_LocalNetworkServer* browser)
{
    auto* bonjour = dynamic_cast<CQV_LocalNetworkServerBonjour*>(browser);
    return bonjour ? bonjour->GetPublishedPort() : 0;
}

} // namespace

bool CQV_MivoWifiManagerDialog::AttachControls()
{
    AttachControl(QV_FourCC("bDis"), &m_buttonRestart);
    AttachControl(QV_FourCC("bStp"), &m_buttonStop);
    AttachControl(QV_FourCC("cAut"), &m_checkAutoStart);
    AttachControl(QV_FourCC("cPas"), &m_checkRequirePassword);
    AttachControl(QV_FourCC("ePas"), &m_editPassword);
    AttachControl(QV_FourCC("tSta"), &m_textState);
    return true;
}

bool CQV_MivoWifiManagerDialog::OnInitDialog()
{
    // Must come first: LoadValues writes into the attached controls.
    AttachControls();
    LoadValues();
    return true;
}

void CQV_MivoWifiManagerDialog::LoadValues()
{
    const CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    m_checkAutoStart.SetCheck(settings.m_bAutostartServer);
    m_checkRequirePassword.SetCheck(settings.m_bServerPass);
    // The password itself is never shown again.
    m_editPassword.Enable(settings.m_bServerPass);
    ShowState();
}

bool CQV_MivoWifiManagerDialog::SaveValues()
{
    CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    // With the box unticked the password field is not read at all, and the stored password stays
    // for the next time the box is ticked.
    settings.m_bServerPass = m_checkRequirePassword.GetCheck();
    if (settings.m_bServerPass) {
        CQV_String typed;
        m_editPassword.GetTextString(&typed);
        const char* text = typed.GetString();
        // The field starts empty: left empty, the kept password stays.
        if (text && *text)
            settings.m_strServerPassword.SetString(std::string(text, strnlen(text, kPasswordLimit)).c_str());
    }
    settings.m_bAutostartServer = m_checkAutoStart.GetCheck();
    return Mivo_SaveSettings(&settings);
}

void CQV_MivoWifiManagerDialog::ShowState()
{
    CQV_LocalNetworkServer* browser = FirstBrowser();
    const bool announced = browser && browser->IsPublished();
    // The title tells what a press would do now: announce again, or start.
    m_buttonRestart.SetTextId(announced ? kAnnounceAgainTitle : kRestartTitle);
    const int port = ListeningPort(browser);
    CQV_String words;
    if (announced) {
        CQV_String format;
        format.LoadString(kStateAnnounced);
        words.Format(format.GetString(), port);
    } else if (port > 0) {
        // A port above 0 already proves the browser is the Bonjour kind, so the empty string below
        // is only a fallback.
        auto* bonjour = dynamic_cast<CQV_LocalNetworkServerBonjour*>(browser);
        const std::string why = bonjour ? bonjour->GetLastError() : std::string();
        CQV_String format;
        format.LoadString(kStateListening);
        words.Format(format.GetString(), port, why.c_str());
    } else {
        words.LoadString(kStateStopped);
    }
    m_textState.SetTextString(words, false);
}

void CQV_MivoWifiManagerDialog::OnRestart()
{
    CQV_LocalNetworkServer* browser = FirstBrowser();
    // The service is created on the first press if the workspace has none. The pointer is then
    // fetched again, and may still be null.
    if (!browser && m_pWorkspace) {
        m_pWorkspace->StartLocalNetwork(false);
        browser = FirstBrowser();
    }
    if (!browser)
        return;
    browser->Publish(Mivo_LocalNetworkInstanceName().c_str(), 2);
    // Success is judged by the browser's state after the call. Only then are the settings saved
    // and the window closed.
    if (browser->IsPublished()) {
        SaveValues();
        EndDialog(int64_t(QV_FourCC("ok  ")));
        return;
    }
    // Listening but not announced: the window stays and says so.
    ShowState();
}

void CQV_MivoWifiManagerDialog::OnStop()
{
    // Without a browser there is nothing to stop, but the window is still brought up to date.
    if (CQV_LocalNetworkServer* browser = FirstBrowser())
        browser->Stop();
    m_buttonRestart.SetTextId(kRestartTitle);
    ShowState();
}

int CQV_MivoWifiManagerDialog::OnCommand(uint64_t command, int64_t*)
{
    switch (command) {
    case QV_FourCC("bDis"): OnRestart(); return 1;
    case QV_FourCC("bStp"): OnStop(); return 1;
    // The field follows the tick at once; the settings change only in SaveValues.
    case QV_FourCC("cPas"): m_editPassword.Enable(m_checkRequirePassword.GetCheck()); return 1;
    case QV_FourCC("ok  "):
        SaveValues();
        EndDialog(int64_t(QV_FourCC("ok  ")));
        return 1;
    default: return 0;
    }
}
