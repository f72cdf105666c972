// Whole-file little-endian reader for the binary import formats: every read is
// bounded by the bytes present, so a short or hostile file cannot be overrun.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class QV_ByteReaderLE {
public:
    // Files above this size are refused; no design file of these formats comes close.
    static constexpr uint64_t kMaxFileSize = 256ull * 1024 * 1024;

    bool OpenFile(const char* path);
    void Close() { m_Data.clear(); m_Data.shrink_to_fit(); m_Pos = 0; }
    // Reads bytes already in memory instead of a file.
    void SetData(std::vector<uint8_t> data) { m_Data = std::move(data); m_Pos = 0; }
    const std::vector<uint8_t>& GetData() const { return m_Data; }

    uint64_t GetSize() const { return m_Data.size(); }
    uint64_t GetPosition() const { return m_Pos; }
    uint64_t GetBytesLeft() const { return m_Data.size() - m_Pos; }

    // False, position unchanged, when the offset lies beyond the data.
    bool Seek(uint64_t offset)
    {
        if (offset > m_Data.size())
            return false;
        m_Pos = offset;
        return true;
    }
    bool Skip(uint64_t count)
    {
        return count <= GetBytesLeft() && Seek(m_Pos + count);
    }

    // At the end of the data each read answers 0 and the position stays.
    uint8_t ReadByte()
    {
        if (GetBytesLeft() < 1)
            return 0;
        return m_Data[m_Pos++];
    }
    uint16_t ReadUInt16()
    {
        if (GetBytesLeft() < 2)
            return 0;
        uint16_t v = uint16_t(m_Data[m_Pos] | (m_Data[m_Pos + 1] << 8));
        m_Pos += 2;
        return v;
    }
    uint32_t ReadUInt32()
    {
        if (GetBytesLeft() < 4)
            return 0;
        uint32_t v = uint32_t(m_Data[m_Pos]) | (uint32_t(m_Data[m_Pos + 1]) << 8) |
                     (uint32_t(m_Data[m_Pos + 2]) << 16) | (uint32_t(m_Data[m_Pos + 3]) << 24);
        m_Pos += 4;
        return v;
    }
    double ReadFloat32()
    {
        uint32_t bits = ReadUInt32();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    // A 16-bit length, then that many bytes. False (nothing consumed after the
    // length) when the bytes are not all present.
    bool ReadString16(std::string& out)
    {
        out.clear();
        if (GetBytesLeft() < 2)
            return false;
        uint16_t len = ReadUInt16();
        if (len > GetBytesLeft())
            return false;
        out.assign(reinterpret_cast<const char*>(m_Data.data() + m_Pos), len);
        m_Pos += len;
        return true;
    }

private:
    std::vector<uint8_t> m_Data;
    uint64_t m_Pos = 0;
};
