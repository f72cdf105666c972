#pragma once
// Reassembles the messages a local-network peer sends ("cmd:<name>;<length>;" and
// that many payload bytes) from the byte stream, however the network cuts it into
// chunks, and keeps what this connection has proved. One parser per connection:
// `Reset` when a peer connects. Any fault in the stream fails the parser, and the
// caller drops the peer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CQV_MivoLocalNetworkCommand;

class CQV_MivoLocalNetworkCommandParser {
public:
    // Receives each whole message, which it then owns.
    typedef void (*Callback)(CQV_MivoLocalNetworkCommand* message, void* user);

    static constexpr size_t kMaxTokenLength = 31;
    // The largest payload a peer may announce; a cut job is never larger.
    static constexpr int64_t kMaxPayload = int64_t(64) << 20;

    enum : int32_t { STATE_IDLE = 0, STATE_NAME = 1, STATE_LENGTH = 2, STATE_PAYLOAD = 3, STATE_DONE = 4 };

    CQV_MivoLocalNetworkCommandParser();
    CQV_MivoLocalNetworkCommandParser(const CQV_MivoLocalNetworkCommandParser&) = delete;
    CQV_MivoLocalNetworkCommandParser& operator=(const CQV_MivoLocalNetworkCommandParser&) = delete;

    void SetCallback(Callback callback, void* user);
    // A new connection: an empty buffer, nothing proved, and a fresh challenge.
    void Reset();
    // False once the stream has failed; the bytes after a fault are not read.
    bool Feed(const void* data, size_t length);
    // The callback refuses what it was given: the stream fails with the reason.
    void Refuse(const char* why);

    bool HasFailed() const { return !m_strError.empty(); }
    // Why the stream failed, in words for the log; empty while it is sound.
    const std::string& GetError() const { return m_strError; }
    int32_t GetState() const { return m_nState; }

    // The challenge this connection's peer must answer, and its message.
    const std::string& GetNonce() const { return m_strNonce; }
    std::string NonceMessage() const;
    bool IsAuthenticated() const { return m_bAuthenticated; }
    void SetAuthenticated(bool authenticated) { m_bAuthenticated = authenticated; }

private:
    bool Fail(const std::string& why);
    bool TakeTokenByte(char c);
    bool EndName();
    bool EndLength();
    void Complete();

    std::vector<unsigned char> m_Buffer;  // the payload of the current message
    char m_Token[kMaxTokenLength + 1] = {};
    size_t m_nTokenCount = 0;
    size_t m_nPrefixMatched = 0;  // how much of "cmd:" the idle state has seen
    int32_t m_nState = STATE_IDLE;
    int32_t m_nKind = 0;
    int64_t m_nPayloadLength = 0;
    int64_t m_nRemaining = 0;
    Callback m_Callback = nullptr;
    void* m_pUser = nullptr;
    std::string m_strError;
    std::string m_strNonce;
    bool m_bAuthenticated = false;
};

// What a connection may do with a whole message it sent.
enum QV_LOCAL_NETWORK_ADMIT : int32_t {
    QV_ADMIT_REFUSED = 0,        // the peer is dropped (the parser says why)
    QV_ADMIT_IGNORED = 1,        // nothing to do, the connection stays
    QV_ADMIT_AUTHENTICATED = 2,  // the peer proved the password
    QV_ADMIT_CUT_JOB = 3,        // a cut job that may go on to the user's confirmation
};

// The server's rule: with a password required (non-empty `password`), a cut job only
// after this connection's proof; a wrong proof, or a message a server never takes,
// refuses the peer.
QV_LOCAL_NETWORK_ADMIT QV_LocalNetworkAdmit(CQV_MivoLocalNetworkCommandParser& connection,
                                            const CQV_MivoLocalNetworkCommand& message, const std::string& password);
