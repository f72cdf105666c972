#pragma once
// Messages between running instances on the local network. A cut job carries the
// recorded device bytes of a cut and names the cutter model that made them; the
// receiving side plays the blocks unchanged into its own cutter.

#include <cstdint>
#include <string>
#include <vector>

class CQV_MivoCutter;
class CQV_XmlNodeHandle;

class CQV_MivoLocalNetworkCommand {
public:
    CQV_MivoLocalNetworkCommand() = default;
    CQV_MivoLocalNetworkCommand(const CQV_MivoLocalNetworkCommand&) = delete;
    CQV_MivoLocalNetworkCommand& operator=(const CQV_MivoLocalNetworkCommand&) = delete;
    virtual ~CQV_MivoLocalNetworkCommand() = default;
    virtual bool Parse(const void* body, int64_t length);

    int32_t m_nKind = 0;  // 0 base, 1 cut job, 2 authentication
};

// One recorded write of the driver; a NUL follows the bytes.
struct CUT_SESSION_DATA {
    unsigned char* pBytes = nullptr;  // owned
    int64_t nLength = 0;
};

class CQV_MivoLocalNetworkCommand_CutJob : public CQV_MivoLocalNetworkCommand {
public:
    CQV_MivoLocalNetworkCommand_CutJob() { m_nKind = 1; }
    ~CQV_MivoLocalNetworkCommand_CutJob() override;
    // False when the body is not an XML document with a root element.
    bool Parse(const void* body, int64_t length) override;

    CQV_MivoCutter* m_pCutter = nullptr;  // not owned: a model of the catalogue
    std::vector<CUT_SESSION_DATA*> m_DataBlocks;

private:
    void ReadSession(const CQV_XmlNodeHandle& session);
    bool ReadCutter(const CQV_XmlNodeHandle& cutter);
    void ReadData(const CQV_XmlNodeHandle& data);
};

// Proof that the peer knows the server password: the keyed digest of the challenge
// this program sent when the peer connected (64 hexadecimal characters).
class CQV_MivoLocalNetworkCommand_Auth : public CQV_MivoLocalNetworkCommand {
public:
    CQV_MivoLocalNetworkCommand_Auth() { m_nKind = 2; }
    bool Parse(const void* body, int64_t length) override;

    std::string m_strDigest;
};

// The challenge a server sends each peer that connects: fresh random hexadecimal text,
// so that a proof seen on one connection is worth nothing on the next.
class CQV_MivoLocalNetworkCommand_Nonce : public CQV_MivoLocalNetworkCommand {
public:
    CQV_MivoLocalNetworkCommand_Nonce() { m_nKind = 3; }
    bool Parse(const void* body, int64_t length) override;

    std::string m_strNonce;
};

// The proof for a challenge with the password; false when it cannot be made.
bool QV_AuthMakeDigest(CQV_MivoLocalNetworkCommand_Auth* message, const char* password, const std::string& nonce);
// Whether the received proof is the one for this connection's challenge; the compare
// takes the same time wherever the texts differ.
bool QV_AuthVerify(const CQV_MivoLocalNetworkCommand_Auth& received, const char* password,
                   const std::string& nonce);

// The frame head of a message: "cmd:<name>;<length>;".
std::string QV_LocalNetworkHeader(const char* name, uint64_t length);
// A fresh challenge for a connection; empty when the system's generator fails.
std::string QV_LocalNetworkNewNonce();
