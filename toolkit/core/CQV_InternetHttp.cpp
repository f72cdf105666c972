/*
 * Runs HTTP requests and multipart form posts over one libcurl handle, on the caller's thread or
 * on a worker. The base class keeps the callbacks, the form fields and the worker, while the curl
 * class opens the handle and does the transfers. Open must come first, because a transfer without
 * a handle fails. Request and PostForm store id, flags and context, then run the transfer directly
 * or through StartWorker. Meanwhile curl calls the trampolines, which pass body, headers and
 * progress to the client; the done callback comes last. The header list turns header bytes into
 * pairs that can be searched.
 */
#include "toolkit/core/CQV_InternetHttp.h"

#include "toolkit/core/CQV_LogFile.h"
#include "toolkit/core/QV_HttpSafety_p.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <strings.h>

namespace {

// One flag for the whole process, since curl's global setup is shared by the clients.
std::once_flag g_CurlInit;

CURL* Handle(void* curl)
{
    return static_cast<CURL*>(curl);
}

// curl takes plain functions, so the client travels as the user pointer. A result that differs
// from the number of bytes offered makes curl end the transfer, which is what 0 does for a missing
// client.
size_t WriteTrampoline(char* bytes, size_t size, size_t count, void* user)
{
    auto* client = static_cast<CQV_InternetHttp_Curl*>(user);
    if (client == nullptr)
        return 0;
    return static_cast<size_t>(client->OnData(bytes, size, count));
}

size_t HeaderTrampoline(char* bytes, size_t size, size_t count, void* user)
{
    auto* client = static_cast<CQV_InternetHttp_Curl*>(user);
    if (client == nullptr)
        return 0;
    return static_cast<size_t>(client->OnHeader(bytes, size, count));
}

// Here the meaning of the result is reversed: 0 lets the transfer go on and any other value stops
// it.
int ProgressTrampoline(void* user, curl_off_t downloadTotal, curl_off_t downloadNow, curl_off_t uploadTotal,
    curl_off_t uploadNow)
{
    auto* client = static_cast<CQV_InternetHttp_Curl*>(user);
    if (client == nullptr)
        return 0;
    return client->OnProgress(static_cast<double>(downloadTotal), static_cast<double>(downloadNow),
        static_cast<double>(uploadTotal), static_cast<double>(uploadNow));
}

// Reduces a server-given name to one plain file-name component; false when
// nothing safe is left.
bool SafeFileName(std::string& name)
{
    // An absolute name (a root, a drive) or one that climbs out of a folder is refused:
    // whoever sent it meant the file to land elsewhere.
    const bool absolute = !name.empty() && (name[0] == '/' || name[0] == '\\' ||
                                            (name.size() > 1 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))));
    if (absolute)
        return false;
    // Looks at the parts between separators: "a/../b" is refused, while "a..b" is one ordinary
    // part. The last part has no separator after it, so the npos from the search is cut down to
    // the size.
    for (size_t start = 0; start <= name.size();) {
        const size_t end = std::min(name.find_first_of("/\\", start), name.size());
        if (name.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    // Keeps the last part, so "docs/report.pdf" becomes "report.pdf". A name that ends in a
    // separator becomes empty and is refused below.
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    if (name.empty() || name == "." || name == "..")
        return false;
    // Refuses control characters. The unsigned type keeps bytes of 0x80 and above, as in UTF-8
    // names, from looking negative and being refused.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

// The cast matters: isspace is undefined for negative values, which a plain char may hold.
bool IsBlank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

} // namespace

// ---------------------------------------------------------------- header list

CQV_HttpHeaderList::~CQV_HttpHeaderList()
{
    Clear();
}

// m_pCurrent points at one of the deleted entries, so it must be reset as well; the next Parse
// then starts a new entry.
void CQV_HttpHeaderList::Clear()
{
    for (auto* entry : m_Entries)
        delete entry;
    m_Entries.clear();
    m_pCurrent = nullptr;
    m_nSide = 0;
    m_nCarriageReturns = 0;
}

// The list owns the new entry. m_pCurrent is left alone, so a header line that Parse has begun
// still continues in its own entry.
void CQV_HttpHeaderList::AddEntry(const char* name, const char* value)
{
    auto* entry = new std::pair<std::string, std::string>(name != nullptr ? name : "", value != nullptr ? value : "");
    m_Entries.push_back(entry);
}

// Moves collected text to the name (side 0) or the value (side 1). It appends rather than assigns,
// because the same name or value may have begun in an earlier call to Parse.
void CQV_HttpHeaderList::AppendPending(std::string& pending)
{
    if (m_pCurrent == nullptr)
        return;
    (m_nSide == 0 ? m_pCurrent->first : m_pCurrent->second) += pending;
    pending.clear();
}

// Takes header bytes in pieces of any size, as the entry, the side and the carriage returns are
// kept between calls. "Content-Length: 42" with CR LF gives the name "Content-Length" and the
// value " 42", blank included, and then opens an empty entry for the next line. An empty line
// therefore leaves an empty entry in the list.
void CQV_HttpHeaderList::Parse(const char* bytes, long length)
{
    if (m_pCurrent == nullptr) {
        m_pCurrent = new std::pair<std::string, std::string>();
        m_Entries.push_back(m_pCurrent);
        m_nSide = 0;
    }
    if (bytes == nullptr || length <= 0)
        return;
    std::string pending;
    for (long i = 0; i < length; ++i) {
        const char c = bytes[i];
        if (c == '\r') {
            ++m_nCarriageReturns;
        } else if (c == '\n') {
            // A line feed ends the line only if a carriage return came since the last line end.
            if (m_nCarriageReturns > 0) {
                AppendPending(pending);
                m_nCarriageReturns = 0;
                m_pCurrent = new std::pair<std::string, std::string>();
                m_Entries.push_back(m_pCurrent);
                m_nSide = 0;
            }
        } else if (c == ':' && m_nSide == 0) {
            // Only the first colon divides a line: "Date: 10:30" keeps the value " 10:30".
            AppendPending(pending);
            m_nSide = 1;
        } else {
            pending += c;
        }
    }
    AppendPending(pending);
}

size_t CQV_HttpHeaderList::FinalResponseStart() const
{
    // Each response of a redirect chain (and an interim 1xx one) begins with its
    // status line; only the last response describes the body that was delivered.
    size_t start = 0;
    // The loop runs on after a match so that the last status line wins. With "HTTP/1.1 301 Moved",
    // a Location line, the empty entry and "HTTP/1.1 200 OK", the result is 3. Without a status
    // line the search covers the list from 0.
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        // "HTTP/1.1 200 OK"; a reason phrase with a colon puts its tail on the value side.
        const std::string& name = m_Entries[i]->first;
        if (strncasecmp(name.c_str(), "HTTP/", 5) == 0 && name.size() > 5 && std::isdigit(static_cast<unsigned char>(name[5])))
            start = i;
    }
    return start;
}

// A header without a usable name is passed over and the search goes on. On false, fileName is
// unchanged.
bool CQV_HttpHeaderList::GetContentDispositionFileName(CQV_String& fileName) const
{
    for (size_t i = FinalResponseStart(); i < m_Entries.size(); ++i) {
        const auto* entry = m_Entries[i];
        // HTTP/2 sends header names in lower case; HTTP/1 names are case-blind too.
        if (strcasecmp(entry->first.c_str(), "Content-Disposition") != 0)
            continue;
        std::string name;
        if (!QV_ContentDispositionParameter(entry->second, "filename", name))
            continue;
        // The name comes from the server: never let it leave the caller's folder.
        if (!SafeFileName(name))
            continue;
        fileName.SetString(name.c_str());
        return true;
    }
    return false;
}

bool CQV_HttpHeaderList::GetContentLength(unsigned long& length)
{
    for (size_t i = FinalResponseStart(); i < m_Entries.size(); ++i) {
        auto* entry = m_Entries[i];
        if (strcasecmp(entry->first.c_str(), "Content-Length") != 0)
            continue;
        std::string& value = entry->second;
        // Parse keeps the blank after the colon, so the value is trimmed here, in the stored entry
        // itself: " 42" becomes "42" and gives 42.
        size_t start = 0;
        while (start < value.size() && IsBlank(value[start]))
            ++start;
        size_t end = value.size();
        while (end > start && IsBlank(value[end - 1]))
            --end;
        value = value.substr(start, end - start);
        length = std::strtoul(value.c_str(), nullptr, 10);
        return true;
    }
    return false;
}

// Finds one parameter by name, ignoring case. In attachment; filename="a;b.txt" the first item has
// no equals sign and is skipped, and the second yields a;b.txt, as the quotes protect the
// semicolon. On false, result is unchanged.
bool QV_ContentDispositionParameter(const std::string& value, const char* pName, std::string& result)
{
    // Items separated by ";": the disposition type, then name=value pairs.
    const size_t nameLength = std::strlen(pName);
    size_t p = 0;
    while (p < value.size()) {
        while (p < value.size() && (IsBlank(value[p]) || value[p] == ';'))
            ++p;
        const size_t key = p;
        while (p < value.size() && value[p] != '=' && value[p] != ';' && !IsBlank(value[p]))
            ++p;
        // The lengths must agree as well, so "filename*" with 9 characters does not match
        // "filename" with 8.
        const bool match = p - key == nameLength && strncasecmp(value.c_str() + key, pName, nameLength) == 0;
        while (p < value.size() && IsBlank(value[p]))
            ++p;
        // An item without an equals sign, such as the disposition type, is skipped up to the next
        // semicolon.
        if (p >= value.size() || value[p] != '=') {
            while (p < value.size() && value[p] != ';')
                ++p;
            continue;
        }
        ++p;
        while (p < value.size() && IsBlank(value[p]))
            ++p;
        std::string text;
        if (p < value.size() && value[p] == '"') {
            // A quoted string ends at the first quote that no backslash escapes. Only a
            // quote or a backslash is escaped: servers send Windows paths unescaped.
            for (++p; p < value.size() && value[p] != '"'; ++p) {
                if (value[p] == '\\' && p + 1 < value.size() && (value[p + 1] == '"' || value[p + 1] == '\\'))
                    ++p;
                text += value[p];
            }
        } else {
            // An unquoted value ends at a blank or a semicolon, so filename=my file.txt gives
            // "my".
            while (p < value.size() && value[p] != ';' && !IsBlank(value[p]))
                text += value[p++];
        }
        // Passes over the closing quote and whatever else stands before the next item.
        while (p < value.size() && value[p] != ';')
            ++p;
        // Checked only after the value has been read, since a value that does not match must be
        // read too: a semicolon inside its quotes would otherwise start a false item.
        if (match) {
            result = text;
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- base client

CQV_InternetHttp::CQV_InternetHttp() = default;

// For the curl client the worker has already ended in the derived destructor, so the join here
// finds nothing to do.
CQV_InternetHttp::~CQV_InternetHttp()
{
    JoinWorker();
    ClearFormFields();
}

// Destroying a std::thread that is still joinable ends the program, so the handle must be joined
// or detached first. A thread cannot join itself, which is why its own id is tested.
void CQV_InternetHttp::JoinWorker()
{
    if (!m_Thread.joinable())
        return;
    if (m_Thread.get_id() == std::this_thread::get_id()) {
        // Deleted from its own done callback: the worker touches nothing after it.
        m_Thread.detach();
        return;
    }
    m_Thread.join();
}

// Waits for an earlier worker first, as there is only one thread handle. The call can therefore
// block for as long as that transfer lasts.
bool CQV_InternetHttp::StartWorker(bool (CQV_InternetHttp::*body)())
{
    JoinWorker();
    m_pThreadArg = this;
    // The worker waits until its handle is stored: it may delete the client
    // (and with it the handle) from its done callback.
    std::lock_guard<std::mutex> gate(m_StartGate);
    // std::thread throws when the system cannot start a thread. The body has not run in that case,
    // so false comes back without a done callback.
    try {
        m_Thread = std::thread([this, body]() {
            { std::lock_guard<std::mutex> wait(m_StartGate); }
            (this->*body)();
        });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

// The request methods of the base class do nothing and report failure; the curl client below has
// the working ones.
bool CQV_InternetHttp::SetUrl(const char*, const char*)
{
    return false;
}

bool CQV_InternetHttp::SetPostFields(const char*, unsigned)
{
    return false;
}

bool CQV_InternetHttp::Request(long, unsigned long, void*)
{
    return false;
}

bool CQV_InternetHttp::PerformRequest()
{
    return false;
}

bool CQV_InternetHttp::PostForm(long, unsigned long, void*)
{
    return false;
}

bool CQV_InternetHttp::PerformPostForm()
{
    return false;
}

bool CQV_InternetHttp::PerformPostFormQuiet()
{
    return false;
}

bool CQV_InternetHttp::Abort()
{
    return false;
}

// Passes the id and context of the request along with the context given at registration. It runs
// on the thread that did the transfer, which may be the worker.
void CQV_InternetHttp::OnRequestDone()
{
    if (m_pfnRequestDone != nullptr)
        m_pfnRequestDone(m_nRequestId, m_pRequestContext, m_pRequestDoneContext);
}

void CQV_InternetHttp::OnPostFormDone()
{
    if (m_pfnPostFormDone != nullptr)
        m_pfnPostFormDone(m_nRequestId, m_pRequestContext, m_pPostFormDoneContext);
}

// The callback members are read during a transfer without a lock, so set them before a request
// starts on a worker.
void CQV_InternetHttp::SetDataCallback(DataCallback callback, void* context)
{
    m_pfnData = callback;
    m_pDataContext = context;
}

void CQV_InternetHttp::SetProgressCallback(ProgressCallback callback, void* context)
{
    m_pfnProgress = callback;
    m_pProgressContext = context;
}

void CQV_InternetHttp::SetRequestDoneCallback(DoneCallback callback, void* context)
{
    m_pfnRequestDone = callback;
    m_pRequestDoneContext = context;
}

void CQV_InternetHttp::SetPostFormDoneCallback(DoneCallback callback, void* context)
{
    m_pfnPostFormDone = callback;
    m_pPostFormDoneContext = context;
}

// Takes ownership: ClearFormFields deletes the field, so it must come from new and be added only
// once. Null is ignored.
void CQV_InternetHttp::AddFormField(CQV_HttpFormField* field)
{
    if (field != nullptr)
        m_FormFields.push_back(field);
}

void CQV_InternetHttp::ClearFormFields()
{
    for (auto* field : m_FormFields)
        delete field;
    m_FormFields.clear();
}

// Kind 1 marks a field whose value is the path of a file to send. The first one is returned, or
// null if there is none, and it still belongs to the client.
CQV_HttpFormField* CQV_InternetHttp::FindFileFormField() const
{
    for (auto* field : m_FormFields) {
        if (field->m_nKind == 1)
            return field;
    }
    return nullptr;
}

// ---------------------------------------------------------------- libcurl client

CQV_InternetHttp_Curl::~CQV_InternetHttp_Curl()
{
    // The worker uses the handle: it must end before the handle goes.
    JoinWorker();
    Close();
}

// Replaces any handle that is already open, and with it the options set there. Post fields given
// before this call do not reach the new handle, so SetPostFields has to follow it.
bool CQV_InternetHttp_Curl::Open()
{
    Close();
    std::call_once(g_CurlInit, []() { curl_global_init(CURL_GLOBAL_ALL); });
    CURL* curl = curl_easy_init();
    if (curl == nullptr)
        return false;
    m_pCurl = curl;
    m_ErrorText[0] = '\0';
    curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");
    // curl keeps this pointer and writes its error text there, so the buffer must live as long as
    // the handle and hold at least CURL_ERROR_SIZE bytes.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, m_ErrorText);
    // Keeps headers out of the body data; they come through HeaderTrampoline when a request asks
    // for them.
    curl_easy_setopt(curl, CURLOPT_HEADER, 0L);
    // Only web addresses, also when a server redirects, and no endless chains.
    QV_SetSafeTransferOptions(curl, m_Url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteTrampoline);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    // Certificates are checked (peer and host): credentials travel over these.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Transfers may run on worker threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    return true;
}

// May be called repeatedly, as the handle is set to null once it is released.
bool CQV_InternetHttp_Curl::Close()
{
    if (m_pCurl != nullptr) {
        curl_easy_cleanup(Handle(m_pCurl));
        m_pCurl = nullptr;
    }
    return true;
}

// Joins the two parts as they are, with no separator: "host/dir" and "file" give "host/dirfile".
// Null counts as empty.
bool CQV_InternetHttp_Curl::SetUrl(const char* base, const char* path)
{
    m_Url = base != nullptr ? base : "";
    if (path != nullptr)
        m_Url += path;
    if (m_pCurl != nullptr) {
        curl_easy_setopt(Handle(m_pCurl), CURLOPT_URL, m_Url.c_str());
        // The transfer options take the address as input, so they are set again whenever it
        // changes.
        QV_SetSafeTransferOptions(Handle(m_pCurl), m_Url.c_str());
    }
    return true;
}

// Bit 1 of flags escapes plus signs and spaces only: "a b+c" becomes "a%20b%2Bc". Characters such
// as "&" and "=" pass through, so a prepared list of fields keeps its structure. Null text gives
// an empty body.
bool CQV_InternetHttp_Curl::SetPostFields(const char* text, unsigned flags)
{
    m_PostBody.clear();
    if (text != nullptr) {
        if (flags & 1u) {
            for (const char* p = text; *p != '\0'; ++p) {
                if (*p == '+')
                    m_PostBody += "%2B";
                else if (*p == ' ')
                    m_PostBody += "%20";
                else
                    m_PostBody += *p;
            }
        } else {
            m_PostBody = text;
        }
    }
    if (m_pCurl != nullptr) {
        // curl keeps a pointer to the body and does not copy it. Size and pointer are therefore
        // renewed after each change, and m_PostBody must not change during a transfer.
        curl_easy_setopt(Handle(m_pCurl), CURLOPT_POSTFIELDSIZE, static_cast<long>(m_PostBody.size()));
        curl_easy_setopt(Handle(m_pCurl), CURLOPT_POSTFIELDS, m_PostBody.c_str());
    }
    return true;
}

// With the worker flag, the result only tells whether the thread started; the outcome comes
// through the done callback. Without it, the call blocks and returns the outcome itself.
bool CQV_InternetHttp_Curl::Request(long id, unsigned long flags, void* context)
{
    m_nRequestId = id;
    m_nRequestFlags = flags;
    m_pRequestContext = context;
    if (flags & QV_HTTP_WORKER_THREAD)
        return StartWorker(&CQV_InternetHttp::PerformRequest);
    return PerformRequest();
}

void CQV_InternetHttp_Curl::LogFailure(long code)
{
    if (m_pLog == nullptr)
        return;
    m_pLog->Log("CURL Err: %ld", code);
    // Passed as an argument and not as the format, so a percent sign in the error text does no
    // harm.
    m_pLog->Log("%s", m_ErrorText);
}

bool CQV_InternetHttp_Curl::PerformRequest()
{
    // Forgets an Abort meant for an earlier request, which would otherwise stop this one at its
    // first progress call.
    m_bAbort = false;
    m_nResponseCode = 0;
    CURL* curl = Handle(m_pCurl);
    if (curl == nullptr) {
        // The done callback runs on this path too, so a caller waiting for it is not left hanging.
        m_nLastResult = CURLE_FAILED_INIT;
        OnRequestDone();
        return false;
    }
    const bool collectHeaders = (m_nRequestFlags & QV_HTTP_COLLECT_HEADERS) != 0;
    const bool reportProgress = (m_nRequestFlags & QV_HTTP_REPORT_PROGRESS) != 0;
    if (collectHeaders) {
        // Keeps headers of an earlier request out of this result.
        m_ResponseHeaders.Clear();
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &HeaderTrampoline);
    }
    if (reportProgress) {
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &ProgressTrampoline);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    }
    if (m_nTimeout > 0)
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, m_nTimeout);
    m_ErrorText[0] = '\0';
    long code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    m_nResponseCode = status;
    // curl counts a completed transfer as a success whatever its status. A 404 becomes
    // CURLE_HTTP_RETURNED_ERROR with the text "HTTP status 404", while a 304 still passes. The
    // body has already gone to the data callback by now.
    if (code == CURLE_OK && status >= 400) {
        // An error page is not a result.
        code = CURLE_HTTP_RETURNED_ERROR;
        std::snprintf(m_ErrorText, sizeof m_ErrorText, "HTTP status %ld", status);
    }
    // Options stay on the handle between transfers. Without this reset, a later request without
    // the flag would still collect headers; the same holds for progress below.
    if (collectHeaders) {
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, nullptr);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, nullptr);
    }
    if (reportProgress) {
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 1L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, nullptr);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, nullptr);
    }
    if (code != CURLE_OK)
        LogFailure(code);
    // Stored before the callback, so that the callback can already read the result.
    m_nLastResult = code;
    // Last: the owner may delete the client from its done callback.
    OnRequestDone();
    // Uses the local variable, as the members may no longer exist.
    return code == CURLE_OK;
}

bool CQV_InternetHttp_Curl::PostForm(long id, unsigned long flags, void* context)
{
    m_nRequestId = id;
    m_nRequestFlags = flags;
    m_pRequestContext = context;
    if (flags & QV_HTTP_WORKER_THREAD)
        return StartWorker(&CQV_InternetHttp::PerformPostForm);
    return PerformPostForm();
}

bool CQV_InternetHttp_Curl::PerformPostForm()
{
    return RunPostForm(true);
}

// Does the same transfer as PerformPostForm without the done callback, so the caller goes by the
// return value.
bool CQV_InternetHttp_Curl::PerformPostFormQuiet()
{
    return RunPostForm(false);
}

// Builds a multipart body from the form fields, sends it and takes the temporary options off the
// handle again. An error while building skips the transfer but still passes through the cleanup,
// the log and the optional callback.
bool CQV_InternetHttp_Curl::RunPostForm(bool notify)
{
    m_nResponseCode = 0;
    CURL* curl = Handle(m_pCurl);
    if (curl == nullptr) {
        m_nLastResult = CURLE_FAILED_INIT;
        if (notify)
            OnPostFormDone();
        return false;
    }
    long code = CURLE_OK;
    curl_mime* mime = curl_mime_init(curl);
    for (const CQV_HttpFormField* field : m_FormFields) {
        curl_mimepart* part = curl_mime_addpart(mime);
        if (part == nullptr) {
            code = CURLE_OUT_OF_MEMORY;
            break;
        }
        curl_mime_name(part, field->m_Name.GetString() != nullptr ? field->m_Name.GetString() : "");
        const char* value = field->m_Value.GetString() != nullptr ? field->m_Value.GetString() : "";
        // For kind 1 the value is a file path; for other kinds it is the content itself.
        if (field->m_nKind == 1) {
            // Sends the file's name and content, typed by its extension.
            code = curl_mime_filedata(part, value);
            if (code != CURLE_OK) {
                // No transfer has run yet, so curl has not written a text; this one goes to the
                // log below.
                std::snprintf(m_ErrorText, sizeof m_ErrorText, "cannot read %s", value);
                break;
            }
        } else {
            curl_mime_data(part, value, CURL_ZERO_TERMINATED);
        }
    }
    // The empty "Expect:" removes that header, so that curl sends the form without waiting for an
    // interim answer.
    curl_slist* headers = curl_slist_append(nullptr, "Expect:");
    if (code == CURLE_OK) {
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &ProgressTrampoline);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);
        m_ErrorText[0] = '\0';
        code = curl_easy_perform(curl);
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        m_nResponseCode = status;
        if (code == CURLE_OK && status >= 400) {
            code = CURLE_HTTP_RETURNED_ERROR;
            std::snprintf(m_ErrorText, sizeof m_ErrorText, "HTTP status %ld", status);
        }
        // The handle still points at the form and the header list, so both must be detached before
        // they are freed, or the next transfer would use released memory.
        curl_easy_setopt(curl, CURLOPT_MIMEPOST, nullptr);
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 1L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, nullptr);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, nullptr);
    }
    curl_mime_free(mime);
    curl_slist_free_all(headers);
    if (code != CURLE_OK)
        LogFailure(code);
    m_nLastResult = code;
    if (notify)
        OnPostFormDone();
    return code == CURLE_OK;
}

// Only sets a flag, which OnProgress turns into a stop at curl's next progress call. A Request
// must therefore carry QV_HTTP_REPORT_PROGRESS to be stopped this way; a form post always has
// progress switched on. True means that a handle is open, not that a transfer was running.
bool CQV_InternetHttp_Curl::Abort()
{
    if (m_pCurl == nullptr)
        return false;
    m_bAbort = true;
    return true;
}

int CQV_InternetHttp_Curl::OnData(const char* bytes, size_t size, size_t count)
{
    const long length = static_cast<long>(size * count);
    if (m_pfnData != nullptr)
        m_pfnData(bytes, length, m_pDataContext);
    // Reports the full length whatever the callback did, so the data callback cannot end the
    // transfer.
    return static_cast<int>(length);
}

int CQV_InternetHttp_Curl::OnHeader(const char* bytes, size_t size, size_t count)
{
    const long length = static_cast<long>(size * count);
    m_ResponseHeaders.Parse(bytes, length);
    return static_cast<int>(length);
}

int CQV_InternetHttp_Curl::OnProgress(double downloadTotal, double downloadNow, double uploadTotal, double uploadNow)
{
    // The nonzero result makes curl end the transfer with an error, which then reaches the log and
    // the done callback like other failures.
    if (m_bAbort)
        return -1;
    if (m_pfnProgress != nullptr)
        m_pfnProgress(m_pProgressContext, downloadTotal, downloadNow, uploadTotal, uploadNow);
    return 0;
}
