#pragma once
// Messages between running instances on the local network. A cut job carries the
// recorded device bytes of a cut and names the cutter model that made them; the
// receiving side plays the blocks unchanged into its own cutter.

#include <cstdint>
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
