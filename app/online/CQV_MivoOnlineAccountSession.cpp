/*
 * Posts url-encoded forms to the store and turns its short text replies into results. Login,
 * SignIn, VerifyAccount and SendSyncCheck each build a body and pass it to PostForm, which does
 * the transfer and records the last error. SignIn and VerifyAccount block and return their answer;
 * SendSyncCheck, and Login when asked to, run on threads kept in m_Threads and report by firing an
 * event with the REQUEST_DATA. All transfers watch the same m_bCancel flag, and the destructor
 * sets it before joining the threads.
 */
#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>
#include <system_error>
#include <cstdlib>
#include <memory>

#include "toolkit/core/CQV_HttpRequest.h"
#include "toolkit/core/QV_Secrets.h"
#include "app/online/CQV_MivoDownloadManager.h"
#include "app/online/CQV_MivoOnlineAccount.h"

namespace {

// What the two curl callbacks share. It lives on PostForm's stack for one transfer; pCallerCancel
// may be null, pCancel is the session's own flag.
struct MivoStoreReply {
    std::string* pText;
    const std::atomic<bool>* pCancel;
    const std::atomic<bool>* pCallerCancel;
};

size_t CollectStoreReply(char* pData, size_t size, size_t count, void* pUser)
{
    auto* reply = static_cast<MivoStoreReply*>(pUser);
    const size_t n = size * count;
    // Written as a subtraction so the sum cannot overflow. It does not wrap either: PostForm
    // starts with an empty reply and this check keeps its size within the limit.
    if (n > CQV_MivoOnlineAccountSession::kMaxReplyBytes - reply->pText->size())
        return 0;  // curl ends the transfer with a write error
    reply->pText->append(pData, n);
    return n;
}

// curl calls this at least once a second, so a Cancel ends the transfer within that.
int StoreTransferProgress(void* pUser, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* reply = static_cast<MivoStoreReply*>(pUser);
    return reply->pCancel->load() || (reply->pCallerCancel && reply->pCallerCancel->load()) ? 1 : 0;
}

bool StartsWith(const CQV_String& text, const char* pPrefix)
{
    const char* p = text.GetString();
    return p && std::strncmp(p, pPrefix, std::strlen(pPrefix)) == 0;
}

std::string EncodeFormValue(const char* pText)
{
    // The encoder's buffer is an array the caller must free, hence the char[] owner; a null result
    // becomes an empty value.
    std::unique_ptr<char[]> encoded(QV_UrlEncode(pText ? pText : ""));
    return encoded ? std::string(encoded.get()) : std::string();
}

// The reply read as a decimal number, as the store's short answers are; false when it
// does not start with one.
bool ReadReplyNumber(const std::string& reply, long& value)
{
    // from_chars leaves the value alone on failure, so it is zeroed first. Text after the digits
    // is ignored ("1\n" reads as 1), but a leading space or a number too big for long gives false.
    value = 0;
    return std::from_chars(reply.data(), reply.data() + reply.size(), value).ec == std::errc();
}

long ReplyNumber(const std::string& reply)
{
    long value = 0;
    ReadReplyNumber(reply, value);
    return value;
}

// Five bytes or more count as a login token, so success; shorter replies are error numbers. "14"
// gives 7 and "222" gives 1, while an unlisted "3" gives 103. An empty reply, which is also what a
// failed PostForm leaves, gives 100.
long LoginStatus(const std::string& reply)
{
    if (reply.empty())
        return 100;
    if (reply.size() >= 5)
        return 0;
    switch (const long n = ReplyNumber(reply)) {
    case 9:
        return 5;
    case 14:
        return 7;
    case 222:
        return 1;
    case 333:
        return 2;
    default:
        return n + 100;
    }
}

} // namespace

CQV_MivoOnlineAccountSession::CQV_MivoOnlineAccountSession(CQV_MivoOnlineAccount* pAccount) : m_pAccount(pAccount)
{
}

CQV_MivoOnlineAccountSession::~CQV_MivoOnlineAccountSession()
{
    // The workers use this object's members, so they must end before it does. Cancelling first
    // keeps the joins short.
    CancelRequests();
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(m_ThreadMutex);
        // The threads are moved out so that the joins run without the lock, and a worker that
        // needs m_ThreadMutex cannot block them.
        threads.swap(m_Threads);
    }
    for (std::thread& t : threads)
        t.join();
}

void CQV_MivoOnlineAccountSession::SetPasswordSecret(const char* pDomain, const char* pName)
{
    m_strSecretDomain = pDomain ? pDomain : "";
    m_strSecretName = pName ? pName : "";
}

void CQV_MivoOnlineAccountSession::CancelRequests()
{
    // Only raises the flag and does not wait. It stays set until Login or SendSyncCheck clears it.
    m_bCancel = true;
}

void CQV_MivoOnlineAccountSession::AddHandlerTo(TQV_Event<REQUEST_DATA*>& event, TQV_Delegate1<REQUEST_DATA*>* pDelegate)
{
    std::lock_guard<std::mutex> lock(m_EventMutex);
    event.AddHandler(pDelegate);
}

bool CQV_MivoOnlineAccountSession::RemoveHandlerFrom(TQV_Event<REQUEST_DATA*>& event,
                                                     TQV_Delegate1<REQUEST_DATA*>* pDelegate)
{
    std::lock_guard<std::mutex> lock(m_EventMutex);
    // FireEvent holds the same mutex, so this waits for an event being fired on another thread to
    // finish.
    return event.RemoveHandler(pDelegate);
}

bool CQV_MivoOnlineAccountSession::StartRequestThread(std::function<void()> work)
{
    std::lock_guard<std::mutex> lock(m_ThreadMutex);
    try {
        // A finished thread stays in the list until the destructor joins it. When the system can
        // start no thread, the work never runs and no event comes.
        m_Threads.emplace_back(std::move(work));
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void CQV_MivoOnlineAccountSession::FireEvent(TQV_Event<REQUEST_DATA*>& event, REQUEST_DATA* pRequest)
{
    // The lock is held while the event fires and is not recursive: a handler called from here must
    // not add or remove handlers on this session.
    std::lock_guard<std::mutex> lock(m_EventMutex);
    event.Fire(pRequest);
}

std::string CQV_MivoOnlineAccountSession::GetLastError() const
{
    // Returns a copy made under the lock, since workers may replace the text at any moment.
    std::lock_guard<std::mutex> lock(m_ErrorMutex);
    return m_strLastError;
}

// Sends one form and waits for the answer. True means a 2xx status with the body in reply; on
// false the reply is empty and GetLastError tells why. It can run on several threads at once, as
// each call has its own curl handle.
bool CQV_MivoOnlineAccountSession::PostForm(const char* pPath, const std::string& body, std::string& reply,
                                            const std::atomic<bool>* pCancel)
{
    reply.clear();
    auto fail = [this](std::string why) {
        std::lock_guard<std::mutex> lock(m_ErrorMutex);
        m_strLastError = std::move(why);
        return false;
    };
    const CQV_String& base = Mivo_GetOnlineBaseAddress();
    // Only a secure address carries the password; plain http only to this machine, and
    // only where a test asks for it.
    const bool secure = StartsWith(base, "https://");
    // The prefix ends in a colon, so a loopback address without a port is refused.
    const bool loopback = m_bAllowPlainLoopback && StartsWith(base, "http://127.0.0.1:");
    if (!secure && !loopback)
        return fail(base.GetLength() ? "the service address is not a secure (https) address"
                                     : "no service address is set");
    const std::string url = std::string(base.GetString()) + pPath;
    CURL* curl = curl_easy_init();
    if (!curl)
        return fail("no connection could be set up");
    char curlError[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, curlError);
    if (!m_strCaFile.empty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, m_strCaFile.c_str());
    MivoStoreReply sink{&reply, &m_bCancel, pCancel};
    // An empty "Expect:" removes the header curl may add to larger posts, which would make it wait
    // for a go-ahead before sending the body.
    curl_slist* headers = curl_slist_append(nullptr, "Expect:");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Requests run on worker threads, where curl must not use signals for its timeouts.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, secure ? "https" : "http");
    // A redirect is not followed, so the form is not sent on to another address; the 3xx status
    // then fails the check below.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, std::min(m_nTimeoutSeconds, CQV_HttpRequest::kConnectSeconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, m_nTimeoutSeconds);
    // Refuses a reply whose announced length is too big; CollectStoreReply counts the bytes that
    // really arrive.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(kMaxReplyBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CollectStoreReply);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    // Without this curl never calls the progress function, and a cancel would go unnoticed.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &StoreTransferProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &sink);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    // curl keeps only the pointer, so body must stay unchanged until the transfer ends. The
    // explicit size above spares curl from looking for a terminator.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    const CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    if (rc != CURLE_OK || status < 200 || status >= 300) {
        // Part of a reply or an error page may have arrived; callers must not parse it.
        reply.clear();
        if (rc != CURLE_OK)
            return fail(curlError[0] ? curlError : curl_easy_strerror(rc));
        return fail("the service answered with HTTP status " + std::to_string(status));
    }
    std::lock_guard<std::mutex> lock(m_ErrorMutex);
    m_strLastError.clear();
    return true;
}

// Blocks the calling thread. False covers a signed-out account, a failed request and any answer
// but 1: "1" passes, "12" does not.
bool CQV_MivoOnlineAccountSession::VerifyAccount(int64_t, const std::atomic<bool>* pCancel)
{
    if (!m_pAccount || !m_pAccount->IsSignedIn())
        return false;
    // A copy, so the strings sent do not depend on the account's record after this point.
    const QV_ONLINE_LOGIN login = *m_pAccount->GetLoginRecord();
    const std::string body = "user=" + EncodeFormValue(login.userName.GetString()) +
                             "&key=" + EncodeFormValue(login.loginKey.GetString()) +
                             "&token=" + EncodeFormValue(login.loginToken.GetString());
    std::string reply;
    if (!PostForm("/account/verify.php", body, reply, pCancel))
        return false;
    long answer = 0;
    return ReadReplyNumber(reply, answer) && answer == 1;
}

// False means the request was not started and no event fires. True means the login reply event
// fires with the status in pRequest, before the return when bAsync is off. The request is not
// owned here and must live until the event is over.
bool CQV_MivoOnlineAccountSession::Login(REQUEST_DATA* pRequest)
{
    if (!pRequest || !m_pAccount || m_strSecretName.empty())
        return false;
    std::string password;
    const CQV_String user = m_pAccount->GetLoginRecord()->userName;
    const CQV_String key = m_pAccount->GetLoginRecord()->loginKey;
    if (user.GetLength() == 0 || !QV_SecretLoad(m_strSecretDomain.c_str(), m_strSecretName.c_str(), password) ||
        password.empty())
        return false;
    // A flag left from an earlier CancelRequests would end this transfer at once.
    m_bCancel = false;
    std::string body = "user=" + EncodeFormValue(user.GetString()) + "&key=" + EncodeFormValue(key.GetString()) +
                       "&password=" + EncodeFormValue(password.c_str());
    std::function<void()> run = [this, pRequest, body = std::move(body), user, key] {
        std::string reply;
        // The result can be ignored: a failure leaves the reply empty, which LoginStatus turns
        // into 100.
        PostForm("/account/login.php", body, reply);
        pRequest->nStatus = LoginStatus(reply);
        // Option bit 1 asks for the login to be stored. That happens before the event fires, so
        // handlers already find the new token in the account.
        if (pRequest->nStatus == 0 && (pRequest->nOptions & 1) && m_pAccount) {
            CQV_String token;
            token.SetString(reply.data(), reply.size());
            m_pAccount->SetLogin(user, key, token);
        }
        FireEvent(m_LoginReplyEvent, pRequest);
    };
    if (!pRequest->bAsync) {
        run();
        return true;
    }
    return StartRequestThread(std::move(run));
}

// Blocks until the store answers with two lines, the key and then the token. "abc\r\ndef\n" gives
// "abc" and "def". An error number has no second line and so fails, as does a third line; key and
// token are then left empty.
bool CQV_MivoOnlineAccountSession::SignIn(const CQV_String& userName, const std::string& password, CQV_String& key,
                                          CQV_String& token, const std::atomic<bool>* pCancel)
{
    key.Empty();
    token.Empty();
    if (userName.GetLength() == 0 || password.empty())
        return false;
    std::string body = "user=" + EncodeFormValue(userName.GetString()) + "&password=" + EncodeFormValue(password.c_str());
    std::string reply;
    const bool answered = PostForm("/account/login.php", body, reply, pCancel);
    // The body held the password: it does not stay in freed memory.
    std::fill(body.begin(), body.end(), '\0');
    if (!answered)
        return false;
    const size_t end = reply.find('\n');
    if (end == std::string::npos || end == 0)
        return false;
    std::string second = reply.substr(end + 1);
    while (!second.empty() && (second.back() == '\n' || second.back() == '\r'))
        second.pop_back();
    std::string first = reply.substr(0, end);
    if (!first.empty() && first.back() == '\r')
        first.pop_back();
    if (first.empty() || second.empty() || second.find('\n') != std::string::npos)
        return false;
    key.SetString(first.data(), first.size());
    token.SetString(second.data(), second.size());
    return true;
}

// Takes over pRequest at once, so it is freed on every path, also when false is returned. Ids 7
// and 12 are sent as "v1=2&v2=7%3B12".
bool CQV_MivoOnlineAccountSession::SendSyncCheck(const std::vector<int>& ids,
                                                 std::shared_ptr<CQV_MivoDownloadManager> pTarget,
                                                 REQUEST_DATA* pRequest)
{
    std::unique_ptr<REQUEST_DATA> request(pRequest);
    if (!request)
        return false;
    request->nStatus = 100;
    if (!pTarget || Mivo_GetOnlineBaseAddress().GetLength() == 0)
        return false;
    std::string body = "v1=" + std::to_string(ids.size()) + "&v2=";
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i)
            body += "%3B";  // ";" as the form encodes it
        body += std::to_string(ids[i]);
    }
    m_bCancel = false;
    // A std::function must be copyable, which a captured unique_ptr would prevent. The request is
    // freed with the work, so handlers may use it only during the event.
    std::shared_ptr<REQUEST_DATA> req(request.release());
    auto run = [this, pTarget = std::move(pTarget), body = std::move(body), req] {
        std::string reply;
        long status = 100;
        if (PostForm("/account/share/share_sync_check.php", body, reply)) {
            long number = 0;
            // A longer reply is first tried as an order for the download manager. If that fails,
            // or the reply has at most three bytes, its leading number becomes the status; with no
            // number, or no answer, 100 stays.
            if (reply.size() > 3 && pTarget->ParseOrder(reply.data(), reply.size()))
                status = 0;
            else if (ReadReplyNumber(reply, number))
                status = number;
        }
        req->nStatus = status;
        FireEvent(m_SyncReplyEvent, req.get());
    };
    return StartRequestThread(std::move(run));
}
