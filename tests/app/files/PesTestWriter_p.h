#pragma once
// A small writer of PES and PEC files for the tests: stitch records in the
// short and long forms, colour changes and the end mark, wrapped in a bare PEC
// file or a PES file with its header sections.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

class PecTestWriter {
public:
    std::vector<uint8_t> m_Colors;
    std::vector<uint8_t> m_Stitches;

    // A normal stitch; short form when both moves fit in 7 bits.
    void Stitch(int dx, int dy)
    {
        if (dx >= -64 && dx <= 63 && dy >= -64 && dy <= 63) {
            m_Stitches.push_back(uint8_t(dx & 0x7F));
            m_Stitches.push_back(uint8_t(dy & 0x7F));
        } else {
            Long(dx, 0);
            Long(dy, 0);
        }
    }
    // Long-form moves flagged as a jump (0x20) or a trim (0x10).
    void Jump(int dx, int dy)
    {
        Long(dx, 0x20);
        Long(dy, 0x20);
    }
    void Trim(int dx, int dy)
    {
        Long(dx, 0x10);
        Long(dy, 0x10);
    }
    void ColorChange()
    {
        m_Stitches.insert(m_Stitches.end(), {0xFE, 0xB0, 0x01});
    }
    void End()
    {
        m_Stitches.insert(m_Stitches.end(), {0xFF, 0x00});
    }
    void Raw(std::initializer_list<uint8_t> bytes) { m_Stitches.insert(m_Stitches.end(), bytes); }

    // The section: "LA:", the colour count at 48, the indices, and the
    // stitches at 532.
    std::vector<uint8_t> Section(int countByte = -1) const
    {
        std::vector<uint8_t> s = {'L', 'A', ':'};
        s.resize(48, ' ');
        s.push_back(uint8_t(countByte >= 0 ? countByte : int(m_Colors.size())));
        s.insert(s.end(), m_Colors.begin(), m_Colors.end());
        s.resize(532, 0x20);
        s.insert(s.end(), m_Stitches.begin(), m_Stitches.end());
        return s;
    }

private:
    void Long(int v, uint8_t flags)
    {
        m_Stitches.push_back(uint8_t(0x80 | flags | ((v >> 8) & 0x0F)));
        m_Stitches.push_back(uint8_t(v & 0xFF));
    }
};

inline void PutU16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

inline void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

inline std::vector<uint8_t> MakePecFile(const PecTestWriter& w, int countByte = -1)
{
    std::vector<uint8_t> out = {'#', 'P', 'E', 'C', '0', '0', '0', '1'};
    std::vector<uint8_t> section = w.Section(countByte);
    out.insert(out.end(), section.begin(), section.end());
    return out;
}

inline void PutName(std::vector<uint8_t>& out, const std::string& name)
{
    PutU16(out, uint16_t(name.size()));
    out.insert(out.end(), name.begin(), name.end());
}

// A PES file whose header names both sections; with `scan` the header's
// fourth value sends the reader looking for the FF FF mark.
inline std::vector<uint8_t> MakePesFile(const PecTestWriter& w, bool scan = false)
{
    std::vector<uint8_t> out = {'#', 'P', 'E', 'S', '0', '0', '6', '0'};
    const size_t offsetAt = out.size();
    PutU32(out, 0);
    PutU16(out, 1);
    PutU16(out, 2);
    PutU16(out, 3);
    if (scan) {
        PutU32(out, 1);
        out.insert(out.end(), {0x12, 0xFF, 0x34, 0xFF, 0xFF});
    } else {
        PutU32(out, 0xFFFF);
    }
    PutName(out, "CEmbOne");
    for (int i = 0; i < 4; ++i)
        PutU16(out, uint16_t(10 + i));
    for (int i = 0; i < 4; ++i)
        PutU16(out, 0);
    const float matrix[6] = {1, 0, 0, 1, 5, 6};
    for (float f : matrix) {
        uint32_t bits;
        static_assert(sizeof bits == sizeof f);
        __builtin_memcpy(&bits, &f, 4);
        PutU32(out, bits);
    }
    for (int i = 0; i < 4; ++i)
        PutU16(out, 0);
    PutU32(out, 0);
    PutU32(out, 0);
    PutU16(out, 7);
    PutU32(out, 0xFFFF);
    PutName(out, "CSewSeg");
    out.resize(out.size() + 16, 0);
    const uint32_t pec = uint32_t(out.size());
    for (int i = 0; i < 4; ++i)
        out[offsetAt + i] = uint8_t(pec >> (8 * i));
    std::vector<uint8_t> section = w.Section();
    out.insert(out.end(), section.begin(), section.end());
    return out;
}

// A private folder for the files a test writes; removed with the object.
class TestFolder {
public:
    TestFolder()
    {
        char pattern[] = "/tmp/mivora_files_test_XXXXXX";
        const char* made = mkdtemp(pattern);
        m_Path = made ? made : "";
    }
    ~TestFolder()
    {
        for (const std::string& f : m_Files)
            std::remove(f.c_str());
        if (!m_Path.empty())
            rmdir(m_Path.c_str());
    }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::string path = m_Path + "/" + name;
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            if (!bytes.empty())
                std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        m_Files.push_back(path);
        return path;
    }
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
    std::vector<std::string> m_Files;
};
