#pragma once
// The signed-in store account and the session that builds its login query. The
// login texts are secrets: they are never logged and never written in clear by
// this class.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "toolkit/core/CQV_String.h"
#include "toolkit/core/TQV_Event.h"

// The account's login: the user name and the two login texts the store gave.
struct QV_ONLINE_LOGIN {
    CQV_String userName;
    CQV_String loginKey;
    CQV_String loginToken;
};

class CQV_MivoOnlineAccount {
public:
    CQV_MivoOnlineAccount() = default;
    CQV_MivoOnlineAccount(const CQV_MivoOnlineAccount&) = delete;
    CQV_MivoOnlineAccount& operator=(const CQV_MivoOnlineAccount&) = delete;

    // Signed in once a user name and both login texts are known.
    bool IsSignedIn() const;
    void SetLogin(const CQV_String& userName, const CQV_String& key, const CQV_String& token);
    // Forgets the login texts; the user name stays for the next sign-in.
    void Logout();
    const CQV_String& GetUserName() const { return m_Login.userName; }
    QV_ONLINE_LOGIN* GetLoginRecord() { return &m_Login; }
    const QV_ONLINE_LOGIN* GetLoginRecord() const { return &m_Login; }

private:
    QV_ONLINE_LOGIN m_Login;
};

// The login record of the application's account, for code without a workspace.
void Mivo_SetLoginRecord(QV_ONLINE_LOGIN* pLogin);
QV_ONLINE_LOGIN* Mivo_GetLoginRecord();

// The online service's base address ("https://host"), set at start-up; empty
// until then, and nothing is loaded from the service while it is empty.
void Mivo_SetOnlineBaseAddress(const CQV_String& address);
const CQV_String& Mivo_GetOnlineBaseAddress();

class CQV_MivoDownloadManager;

// The record handed with every store request and back to its reply delegates.
struct REQUEST_DATA {
    uint16_t nKind = 0;
    // Bit 1 on a login: keep the token the store returns.
    uint16_t nOptions = 0;
    void* pData = nullptr;
    // Set: the request runs on a request thread; clear: on the caller's thread.
    uint8_t bAsync = 1;
    uint8_t bSecond = 1;
    // Written by the reply handler before the delegates fire.
    long nStatus = 0;
};

// The session's requests to the store. The password comes from the secret store and
// goes only into a POST body over HTTPS with the certificate checked; nothing here
// logs it or puts it into an address.
class CQV_MivoOnlineAccountSession {
public:
    explicit CQV_MivoOnlineAccountSession(CQV_MivoOnlineAccount* pAccount = nullptr);
    CQV_MivoOnlineAccountSession(const CQV_MivoOnlineAccountSession&) = delete;
    CQV_MivoOnlineAccountSession& operator=(const CQV_MivoOnlineAccountSession&) = delete;
    // Abandons the requests still running and waits for their threads.
    ~CQV_MivoOnlineAccountSession();

    // "user=..&key=..&token=.." with each value URL-encoded; empty when any field is
    // missing, so that the store opens signed out.
    static CQV_String BuildLoginQuery(const CQV_String& userName, const CQV_String& key, const CQV_String& token);
    static CQV_String BuildLoginQuery(const CQV_MivoOnlineAccount& account);

    // Signs in with the stored user name, key and password; the reply's status goes into
    // the request and the login-reply event fires with it. With the request's
    // asynchronous flag clear it runs on this thread. False when nothing was sent (no
    // base address, no user name or password, or another request of this kind runs).
    bool Login(REQUEST_DATA* pRequest);
    // Signs in with what the user typed: the user name and password go in a POST body
    // over https with the certificate checked, never into an address. The service
    // answers a good sign-in with the account's key and token on two lines, and a
    // refusal with a short number. Runs on the calling thread and touches no account:
    // true with key and token set; false otherwise, with GetLastError saying why when
    // the service was not reached securely (empty when it refused the sign-in).
    bool SignIn(const CQV_String& userName, const std::string& password, CQV_String& key, CQV_String& token,
                const std::atomic<bool>* pCancel = nullptr);
    // Posts the ids the library holds and reads the store's order into pTarget on a
    // request thread; the sync-reply event fires there with the request: 0 for an order
    // read, the store's number for a numeric answer, 100 for no answer or one that is
    // neither. False (status 100) when the request could not start. The session owns
    // pRequest from the call on and deletes it after the event fired: delegates must not
    // keep or delete it. The request shares the target, so a caller that goes away
    // before the reply leaves nothing dangling.
    bool SendSyncCheck(const std::vector<int>& ids, std::shared_ptr<CQV_MivoDownloadManager> pTarget,
                       REQUEST_DATA* pRequest);
    // Asks the service on this thread whether it still takes the account's token: the
    // user name, key and token go in a POST body over https, and an answer of 1 means
    // yes. False signed out, without a base address, when pCancel was set or when the
    // service could not be reached securely (GetLastError then says why). No flag
    // changes the question yet.
    bool VerifyAccount(int64_t flags, const std::atomic<bool>* pCancel = nullptr);
    // Why the last request failed to reach the service, in words; empty when it was
    // answered.
    std::string GetLastError() const;
    // Ends the running transfers within a second; their replies fire with status 100.
    void CancelRequests();

    // Listeners add and remove their own delegates here: the events fire on request
    // threads, so a removal waits until a firing in progress has ended.
    void AddLoginReplyHandler(TQV_Delegate1<REQUEST_DATA*>* pDelegate) { AddHandlerTo(m_LoginReplyEvent, pDelegate); }
    bool RemoveLoginReplyHandler(TQV_Delegate1<REQUEST_DATA*>* pDelegate)
    {
        return RemoveHandlerFrom(m_LoginReplyEvent, pDelegate);
    }
    void AddSyncReplyHandler(TQV_Delegate1<REQUEST_DATA*>* pDelegate) { AddHandlerTo(m_SyncReplyEvent, pDelegate); }
    bool RemoveSyncReplyHandler(TQV_Delegate1<REQUEST_DATA*>* pDelegate)
    {
        return RemoveHandlerFrom(m_SyncReplyEvent, pDelegate);
    }

    // Where the password is kept in the secret store.
    void SetPasswordSecret(const char* pDomain, const char* pName);
    // Whole-request limit in seconds.
    void SetTimeoutSeconds(long seconds) { m_nTimeoutSeconds = seconds; }
    // Test setting: also allow plain http to 127.0.0.1. Off in the application.
    void SetAllowPlainLoopback(bool allow) { m_bAllowPlainLoopback = allow; }
    // Test setting: the certificate authorities trusted instead of the system's.
    void SetCertificateAuthorityFile(const std::string& path) { m_strCaFile = path; }

    // The largest reply read; a longer one ends the request as failed.
    static constexpr size_t kMaxReplyBytes = 4u << 20;
    static constexpr long kDefaultTimeoutSeconds = 30;

private:
    void AddHandlerTo(TQV_Event<REQUEST_DATA*>& event, TQV_Delegate1<REQUEST_DATA*>* pDelegate);
    bool RemoveHandlerFrom(TQV_Event<REQUEST_DATA*>& event, TQV_Delegate1<REQUEST_DATA*>* pDelegate);
    void FireEvent(TQV_Event<REQUEST_DATA*>& event, REQUEST_DATA* pRequest);
    bool StartRequestThread(std::function<void()> work);
    bool PostForm(const char* pPath, const std::string& body, std::string& reply,
                  const std::atomic<bool>* pCancel = nullptr);

    CQV_MivoOnlineAccount* m_pAccount;
    std::string m_strSecretDomain;
    std::string m_strSecretName;
    long m_nTimeoutSeconds = kDefaultTimeoutSeconds;
    bool m_bAllowPlainLoopback = false;
    std::string m_strCaFile;
    mutable std::mutex m_ErrorMutex;
    std::string m_strLastError;
    std::atomic<bool> m_bCancel{false};
    std::mutex m_EventMutex;
    std::mutex m_ThreadMutex;
    std::vector<std::thread> m_Threads;
    TQV_Event<REQUEST_DATA*> m_LoginReplyEvent;
    TQV_Event<REQUEST_DATA*> m_SyncReplyEvent;
};

// The licence key of the signed-in account; the least the workspace needs: valid
// while the account is signed in.
class CQV_MivoDigiKey {
public:
    static bool IsValid(const CQV_MivoOnlineAccount& account) { return account.IsSignedIn(); }
};
