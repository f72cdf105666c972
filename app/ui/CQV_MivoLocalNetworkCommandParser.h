#pragma once
// Receive buffer of the local-network link. The least the workspace needs: bytes
// received are kept until a whole record can be taken; the link itself is not
// started yet.

#include <cstddef>
#include <string>

class CQV_MivoLocalNetworkCommandParser {
public:
    // Records larger than this are dropped with the buffer, so a peer cannot make
    // the workspace hold unbounded data.
    static constexpr size_t kMaxBuffer = 1 << 20;

    void Append(const char* pData, size_t length)
    {
        if (!pData || m_Buffer.size() + length > kMaxBuffer) {
            m_Buffer.clear();
            return;
        }
        m_Buffer.append(pData, length);
    }
    void Reset() { m_Buffer.clear(); }
    size_t GetSize() const { return m_Buffer.size(); }

    std::string m_Buffer;
};
