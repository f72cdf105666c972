// The cut-session message received from a networked instance.

#include "app/cutting/drivers/CQV_MivoLocalNetworkCommand.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/core/QV_Hmac.h"

namespace {

bool SessionNameIs(const CQV_XmlNodeHandle& element, const char* name)
{
    // An element whose name cannot be read counts as not matching, so callers skip it like an
    // unknown one.
    CQV_String text;
    return element.GetName(text) && std::strcmp(text.GetString(), name) == 0;
}

// A SHA-256 digest has 32 bytes, and each is written as two hexadecimal digits.
constexpr size_t kDigestLength = 64;
// A challenge of 16 random bytes; what a peer sends back is checked against it only.
constexpr size_t kNonceBytes = 16;
constexpr size_t kMaxNonceLength = 128;

// An empty range passes, so callers check the length first. The cast matters because isxdigit is
// undefined for a negative char.
bool IsHexText(const char* p, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(p[i])))
            return false;
    return true;
}

} // namespace

// The base kind has no body format and refuses whatever it is given; derived messages override
// this.
bool CQV_MivoLocalNetworkCommand::Parse(const void*, int64_t) { return false; }

CQV_MivoLocalNetworkCommand_CutJob::~CQV_MivoLocalNetworkCommand_CutJob()
{
    // Each block owns both its struct and its byte array, so both are released here.
    for (CUT_SESSION_DATA* block : m_DataBlocks) {
        delete[] block->pBytes;
        delete block;
    }
}

bool CQV_MivoLocalNetworkCommand_CutJob::Parse(const void* body, int64_t length)
{
    m_pCutter = nullptr;
    // The reader takes an int length, so a longer body is refused before the cast could cut it
    // short.
    if (!body || length <= 0 || length > INT_MAX)
        return false;
    CQV_XmlReader reader;
    if (!reader.OpenMemory(body, static_cast<int>(length)))
        return false;
    CQV_XmlNodeHandle root;
    if (!reader.GetRootElement(root))
        return false;
    CQV_XmlElementList children;
    if (!root.GetChildElements(children))
        return false;
    for (int64_t i = 0; i < children.GetCount(); ++i) {
        CQV_XmlNodeHandle child;
        if (children.GetElement(i, child) && SessionNameIs(child, "mivo_cut_session"))
            ReadSession(child);
    }
    // True says only that the XML was readable. Without a session or a known cutter, m_pCutter is
    // still null, and m_DataBlocks may be empty, so the receiver has to look at both.
    return true;
}

// Children are taken in document order, which is the order the blocks are played in. An unknown
// cutter ends the reading, so data elements after it are not collected.
void CQV_MivoLocalNetworkCommand_CutJob::ReadSession(const CQV_XmlNodeHandle& session)
{
    CQV_XmlElementList children;
    if (!session.GetChildElements(children))
        return;
    for (int64_t i = 0; i < children.GetCount(); ++i) {
        CQV_XmlNodeHandle child;
        if (!children.GetElement(i, child))
            continue;
        if (SessionNameIs(child, "cutter")) {
            if (!ReadCutter(child))
                return;
        } else if (SessionNameIs(child, "data")) {
            ReadData(child);
        }
    }
}

// False only when a company is named but not found in the catalogue. An element without that
// attribute is passed over and leaves m_pCutter as it was.
bool CQV_MivoLocalNetworkCommand_CutJob::ReadCutter(const CQV_XmlNodeHandle& cutter)
{
    CQV_XmlAttribute company;
    if (!cutter.GetAttribute("company", company))
        return true;
    CQV_String key;
    company.GetValue(key);
    CQV_MivoCutterList* catalogue = Mivo_FindCutterList(100);
    m_pCutter = catalogue ? catalogue->FindByKey(key) : nullptr;
    if (!m_pCutter)
        return false;
    CQV_XmlAttribute model;
    if (cutter.GetAttribute("model", model)) {
        CQV_String name;
        model.GetValue(name);
        // The cutter is the catalogue's own object, not a copy, so the model index is saved before
        // the selection changes it.
        m_pCutter->SaveModelIndex();
        m_pCutter->SelectModel(name);
    }
    // The "settings" child carries the sender's multi-cut count and speed/pressure
    // hand-over; the recorded bytes already hold their effect.
    return true;
}

void CQV_MivoLocalNetworkCommand_CutJob::ReadData(const CQV_XmlNodeHandle& data)
{
    CQV_XmlAttribute c;
    if (!data.GetAttribute("c", c))
        return;
    long size = 0;
    unsigned char* bytes = c.GetValueBase64(&size, true);
    if (!bytes)
        return;
    // The block takes over the decoded buffer, which the destructor frees with delete[].
    auto* block = new CUT_SESSION_DATA;
    block->pBytes = bytes;
    block->nLength = size;
    m_DataBlocks.push_back(block);
}

bool CQV_MivoLocalNetworkCommand_Auth::Parse(const void* body, int64_t length)
{
    // Cleared first, so a refused body leaves no digest from an earlier call.
    m_strDigest.clear();
    const char* text = static_cast<const char*>(body);
    if (!text || length != static_cast<int64_t>(kDigestLength) || !IsHexText(text, kDigestLength))
        return false;
    m_strDigest.assign(text, kDigestLength);
    return true;
}

bool CQV_MivoLocalNetworkCommand_Nonce::Parse(const void* body, int64_t length)
{
    m_strNonce.clear();
    const char* text = static_cast<const char*>(body);
    // The accepted range is 32 to 128 characters; 32 is what QV_LocalNetworkNewNonce produces from
    // its 16 bytes.
    if (!text || length < static_cast<int64_t>(2 * kNonceBytes) || length > static_cast<int64_t>(kMaxNonceLength) ||
        !IsHexText(text, static_cast<size_t>(length)))
        return false;
    m_strNonce.assign(text, static_cast<size_t>(length));
    return true;
}

bool QV_AuthMakeDigest(CQV_MivoLocalNetworkCommand_Auth* message, const char* password, const std::string& nonce)
{
    if (!message || !password || nonce.empty())
        return false;
    // The password is the key and the nonce's characters are the message. They are not decoded to
    // bytes, so both sides must use the very same text, letter case included.
    message->m_strDigest = QV_HmacSha256Hex(password, nonce.data(), nonce.size());
    return message->m_strDigest.size() == kDigestLength;
}

bool QV_AuthVerify(const CQV_MivoLocalNetworkCommand_Auth& received, const char* password, const std::string& nonce)
{
    if (!password || nonce.empty())
        return false;
    const std::string expected = QV_HmacSha256Hex(password, nonce.data(), nonce.size());
    // Without a full digest there is nothing to compare; going on could set an empty expected text
    // against an empty received one.
    if (expected.size() != kDigestLength)
        return false;
    // Hexadecimal digits in either case name the same digest.
    std::string digest = received.m_strDigest;
    // Only the received text is folded, so the comparison relies on QV_HmacSha256Hex giving
    // upper-case digits.
    for (char& c : digest)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return QV_EqualInConstantTime(digest, expected);
}

std::string QV_LocalNetworkHeader(const char* name, uint64_t length)
{
    char head[96];
    // The name is cut at 31 characters, the parser's own limit. With a 20-digit length the longest
    // head is 4 + 31 + 1 + 20 + 1 = 57 characters, so it fits. "auth" and 64 give "cmd:auth;64;".
    std::snprintf(head, sizeof head, "cmd:%.31s;%llu;", name ? name : "", static_cast<unsigned long long>(length));
    return head;
}

std::string QV_LocalNetworkNewNonce() { return QV_RandomHex(kNonceBytes); }
