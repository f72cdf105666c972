// The workspace's side of the local-network link: peers connect to the service this
// program announces, prove the password for the challenge each connection gets, and
// send cut jobs that reach the cutter only through the cut controller's gate.

#include <memory>
#include <string>

#include <spdlog/spdlog.h>

#include "app/cutting/drivers/CQV_MivoLocalNetworkCommand.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/cut/CQV_MivoCutUI.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"
#include "toolkit/devices/CQV_LocalNetworkServerBonjour.h"
#include "toolkit/devices/QV_LocalNetworkBrowsers.h"
#include "toolkit/ui/CQVNS_MainThread.h"

namespace {

CQV_LocalNetworkServer* LinkBrowser() { return Mivo_GetLocalNetworkBrowsers()->pBrowser1; }

void DropPeer(const std::string& why)
{
    spdlog::warn("local-network peer dropped: {}", why);
    if (CQV_LocalNetworkServer* browser = LinkBrowser())
        browser->Disconnect(browser->GetConnectedService());
}

// Each connection starts unproved, with a challenge of its own.
void OnPeerConnected(void* user)
{
    auto* workspace = static_cast<CQV_MivoWorkspaceUI*>(user);
    workspace->m_NetParser.Reset();
    const std::string challenge = workspace->m_NetParser.NonceMessage();
    if (CQV_LocalNetworkServer* browser = LinkBrowser())
        browser->Send(challenge.data(), challenge.size());
}

void OnPeerBytes(const void* data, size_t length, void* user)
{
    auto* workspace = static_cast<CQV_MivoWorkspaceUI*>(user);
    if (!workspace->m_NetParser.Feed(data, length))
        DropPeer(workspace->m_NetParser.GetError());
}

void OnPeerMessage(CQV_MivoLocalNetworkCommand* message, void* user)
{
    static_cast<CQV_MivoWorkspaceUI*>(user)->OnLocalNetworkCommand(message);
}

bool IsLoopback(const std::string& host) { return host.rfind("127.", 0) == 0; }

} // namespace

bool CQV_MivoWorkspaceUI::StartLocalNetwork(bool announce)
{
    m_NetParser.SetCallback(OnPeerMessage, this);
    LOCAL_NETWORK_BROWSERS* browsers = Mivo_GetLocalNetworkBrowsers();
    Mivo_StartBrowser1(browsers);
    CQV_LocalNetworkServer* browser = browsers->pBrowser1;
    if (!browser)
        return true;
    browser->m_pUser = this;
    browser->m_OnConnected = OnPeerConnected;
    browser->m_OnDataReceived = OnPeerBytes;
    if (announce && browser->Publish(Mivo_LocalNetworkInstanceName().c_str(), 2) == 0) {
        auto* bonjour = dynamic_cast<CQV_LocalNetworkServerBonjour*>(browser);
        spdlog::warn("the local-network service is not announced: {}",
                     bonjour ? bonjour->GetLastError() : std::string("no browser"));
    }
    return true;
}

void CQV_MivoWorkspaceUI::StopLocalNetwork()
{
    CQV_LocalNetworkServer* browser = LinkBrowser();
    if (!browser || browser->m_pUser != this)
        return;
    browser->Stop();
    browser->m_OnConnected = nullptr;
    browser->m_OnDataReceived = nullptr;
    browser->m_pUser = nullptr;
}

void CQV_MivoWorkspaceUI::OnLocalNetworkCommand(CQV_MivoLocalNetworkCommand* message)
{
    std::unique_ptr<CQV_MivoLocalNetworkCommand> owned(message);
    if (!owned)
        return;
    const CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    const char* typed = settings.m_strServerPassword.GetString();
    const std::string password = settings.m_bServerPass && typed ? typed : "";
    if (settings.m_bServerPass && password.empty()) {
        // A password is asked for but none is set: nobody can prove it.
        m_NetParser.Refuse("a password is required, but none is set in the network settings");
        return;
    }
    const QV_LOCAL_NETWORK_ADMIT verdict = QV_LocalNetworkAdmit(m_NetParser, *owned, password);
    if (verdict != QV_ADMIT_CUT_JOB)
        return;
    // A job for no cutter of the catalogue has nowhere to go.
    if (!static_cast<CQV_MivoLocalNetworkCommand_CutJob*>(owned.get())->m_pCutter)
        return;
    auto* bonjour = dynamic_cast<CQV_LocalNetworkServerBonjour*>(LinkBrowser());
    CUT_MESSAGE_ORIGIN origin;
    origin.bThisMachine = bonjour && IsLoopback(bonjour->GetPeerHost());
    origin.bPaired = !password.empty() && m_NetParser.IsAuthenticated();
    auto* job = static_cast<CQV_MivoLocalNetworkCommand_CutJob*>(owned.release());
    // The question and the cut belong to the main thread; the bytes came on the link's.
    QV_RunOnMainThread(
        [this, job, origin] {
            if (!m_pCutUI || !m_pCutUI->CutPreparedJob(job->m_pCutter, job, CQV_MivoCutUI::kModePreparedJob, origin))
                delete job;
        },
        false);
}
