/*
 * Turns a peer's byte stream into whole messages with a small state machine and decides what a
 * server does with each. Feed moves through prefix, name, length and payload, keeping its place in
 * members so that a chunk may end anywhere. Complete then builds the message for the announced
 * kind, lets it parse the payload and hands it to the callback. A non-empty m_strError is the
 * failed state: once set, Feed reads nothing more until Reset. QV_LocalNetworkAdmit judges a
 * delivered message against the nonce and the authenticated flag, which Reset renews for each
 * connection.
 */
#include "app/cutting/drivers/CQV_MivoLocalNetworkCommandParser.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "app/cutting/drivers/CQV_MivoLocalNetworkCommand.h"

namespace {

constexpr char kPrefix[] = "cmd:";
constexpr size_t kPrefixLength = 4;
constexpr size_t kFirstBuffer = 1024;

struct NAMED_KIND {
    const char* pName;
    int32_t nKind;
};
// These numbers must agree with NewMessage, with the m_nKind each message constructor sets and
// with the cases in QV_LocalNetworkAdmit.
constexpr NAMED_KIND kNames[] = {{"cutjob", 1}, {"auth", 2}, {"nonce", 3}};

CQV_MivoLocalNetworkCommand* NewMessage(int32_t kind)
{
    switch (kind) {
    case 1:
        return new CQV_MivoLocalNetworkCommand_CutJob;
    case 2:
        return new CQV_MivoLocalNetworkCommand_Auth;
    case 3:
        return new CQV_MivoLocalNetworkCommand_Nonce;
    default:
        return nullptr;
    }
}

} // namespace

CQV_MivoLocalNetworkCommandParser::CQV_MivoLocalNetworkCommandParser() { Reset(); }

void CQV_MivoLocalNetworkCommandParser::SetCallback(Callback callback, void* user)
{
    m_Callback = callback;
    m_pUser = user;
}

void CQV_MivoLocalNetworkCommandParser::Reset()
{
    // Swapping with an empty vector gives the memory back, whereas clear would keep the capacity
    // of a large payload. The callback and its user pointer survive a Reset.
    std::vector<unsigned char>().swap(m_Buffer);
    m_Buffer.reserve(kFirstBuffer);
    m_nTokenCount = 0;
    m_nPrefixMatched = 0;
    m_nState = STATE_IDLE;
    m_nKind = 0;
    m_nPayloadLength = 0;
    m_nRemaining = 0;
    m_strError.clear();
    // The new challenge and the cleared flag belong together: a proof counts only for the nonce it
    // was made from.
    m_strNonce = QV_LocalNetworkNewNonce();
    m_bAuthenticated = false;
}

std::string CQV_MivoLocalNetworkCommandParser::NonceMessage() const
{
    return QV_LocalNetworkHeader("nonce", m_strNonce.size()) + m_strNonce;
}

void CQV_MivoLocalNetworkCommandParser::Refuse(const char* why) { Fail(why ? why : "message refused"); }

// Keeps the first reason, so a later failure does not hide the cause. It returns false so that
// callers can fail and leave in one statement.
bool CQV_MivoLocalNetworkCommandParser::Fail(const std::string& why)
{
    if (m_strError.empty())
        m_strError = why;
    std::vector<unsigned char>().swap(m_Buffer);
    return false;
}

bool CQV_MivoLocalNetworkCommandParser::TakeTokenByte(char c)
{
    // Checked before storing: 31 characters and the closing NUL fill the 32 bytes of m_Token.
    if (m_nTokenCount >= kMaxTokenLength)
        return Fail(m_nState == STATE_NAME ? "the message name is longer than 31 characters"
                                           : "the message length is longer than 31 characters");
    m_Token[m_nTokenCount++] = c;
    m_Token[m_nTokenCount] = 0;
    return true;
}

// The name must match exactly, letter case included; an empty name matches no entry and fails.
bool CQV_MivoLocalNetworkCommandParser::EndName()
{
    m_Token[m_nTokenCount] = 0;
    for (const NAMED_KIND& named : kNames) {
        if (std::strcmp(m_Token, named.pName) == 0) {
            m_nKind = named.nKind;
            // The length is collected in the same m_Token, so its digits must start at the front
            // again.
            m_nTokenCount = 0;
            m_nState = STATE_LENGTH;
            return true;
        }
    }
    return Fail(std::string("unknown message \"") + m_Token + "\"");
}

bool CQV_MivoLocalNetworkCommandParser::EndLength()
{
    if (m_nTokenCount == 0)
        return Fail("the message has no length");
    int64_t value = 0;
    for (size_t i = 0; i < m_nTokenCount; ++i) {
        const char c = m_Token[i];
        if (c < '0' || c > '9')
            return Fail("the message length is not a number");
        value = value * 10 + (c - '0');
        // Testing after every digit also rules out overflow, since value is at most 67108864
        // before the next multiplication. A length of 67108864 passes and 67108865 fails.
        if (value > kMaxPayload)
            return Fail("the message is larger than 64 MiB");
    }
    m_nPayloadLength = value;
    m_nRemaining = value;
    m_nTokenCount = 0;
    m_Buffer.clear();
    m_nState = STATE_PAYLOAD;
    // Feed enters the payload state only when another byte is there, so an empty payload must be
    // finished here. The known kinds all refuse an empty body, so "cmd:auth;0;" fails the stream.
    if (value == 0)
        Complete();
    return !HasFailed();
}

void CQV_MivoLocalNetworkCommandParser::Complete()
{
    m_nState = STATE_DONE;
    m_nPrefixMatched = 0;
    std::unique_ptr<CQV_MivoLocalNetworkCommand> message(NewMessage(m_nKind));
    const bool parsed =
        message && message->Parse(m_Buffer.empty() ? nullptr : m_Buffer.data(), static_cast<int64_t>(m_Buffer.size()));
    // The message has been parsed by now, so the payload's memory is released before the callback
    // runs.
    std::vector<unsigned char>().swap(m_Buffer);
    if (!parsed) {
        Fail("a message could not be read");
        return;
    }
    // The callback becomes the owner through release; with no callback set, the unique_ptr deletes
    // the message. The callback may call Refuse, which is why callers test HasFailed after
    // Complete.
    if (m_Callback)
        m_Callback(message.release(), m_pUser);
}

bool CQV_MivoLocalNetworkCommandParser::Feed(const void* data, size_t length)
{
    if (HasFailed())
        return false;
    if (!data && length > 0)
        return Fail("no bytes to read");
    const char* p = static_cast<const char*>(data);
    const char* end = p + length;
    while (p < end) {
        switch (m_nState) {
        case STATE_IDLE:
        case STATE_DONE:
            // Between messages only the start of the next one may come.
            if (*p != kPrefix[m_nPrefixMatched])
                return Fail("bytes outside a message");
            ++p;
            if (++m_nPrefixMatched == kPrefixLength) {
                m_nPrefixMatched = 0;
                m_nTokenCount = 0;
                m_nState = STATE_NAME;
            }
            break;
        case STATE_NAME:
        case STATE_LENGTH: {
            const char c = *p++;
            if (c == ';') {
                if (!(m_nState == STATE_NAME ? EndName() : EndLength()))
                    return false;
            } else if (!TakeTokenByte(c)) {
                return false;
            }
            break;
        }
        case STATE_PAYLOAD: {
            // Whatever the payload holds, "cmd:" included, stays payload.
            const size_t take = static_cast<size_t>(std::min<int64_t>(m_nRemaining, end - p));
            // Memory grows with the bytes that arrive, not with the announced length, so a head
            // alone reserves nothing for its payload.
            if (m_Buffer.capacity() - m_Buffer.size() < take)
                m_Buffer.reserve(m_Buffer.size() + take + kFirstBuffer);
            m_Buffer.insert(m_Buffer.end(), p, p + take);
            p += take;
            m_nRemaining -= static_cast<int64_t>(take);
            if (m_nRemaining == 0)
                Complete();
            if (HasFailed())
                return false;
            break;
        }
        default:
            return Fail("the reader lost its place");
        }
    }
    return !HasFailed();
}

QV_LOCAL_NETWORK_ADMIT QV_LocalNetworkAdmit(CQV_MivoLocalNetworkCommandParser& connection,
                                            const CQV_MivoLocalNetworkCommand& message, const std::string& password)
{
    switch (message.m_nKind) {
    case 2: {
        // With no password there is nothing to prove, and cut jobs are admitted without a proof.
        if (password.empty())
            return QV_ADMIT_IGNORED;
        const auto& auth = static_cast<const CQV_MivoLocalNetworkCommand_Auth&>(message);
        if (!QV_AuthVerify(auth, password.c_str(), connection.GetNonce())) {
            // A wrong proof also takes back an earlier successful one on this connection.
            connection.SetAuthenticated(false);
            connection.Refuse("the peer's password proof is wrong");
            return QV_ADMIT_REFUSED;
        }
        connection.SetAuthenticated(true);
        return QV_ADMIT_AUTHENTICATED;
    }
    case 1:
        if (!password.empty() && !connection.IsAuthenticated()) {
            connection.Refuse("a cut job came before the password was proved");
            return QV_ADMIT_REFUSED;
        }
        return QV_ADMIT_CUT_JOB;
    default:
        // A nonce ends up here, since only the server's side sends it.
        connection.Refuse("a server takes no such message");
        return QV_ADMIT_REFUSED;
    }
}
