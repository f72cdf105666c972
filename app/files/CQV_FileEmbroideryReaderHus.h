#pragma once
// Readers of HUS and VIP embroidery files: three compressed streams of one byte
// per stitch (attribute, x and y displacement); HUS names its colours from a
// built-in chart of 29, VIP stores scrambled RGB records.

#include <cstdint>
#include <vector>

#include "app/files/CQV_FileEmbroideryReader.h"

class QV_ByteReaderLE;

class CQV_FileEmbroideryReaderHus : public CQV_FileEmbroideryReader {
public:
    // Error 3: the streams lie outside the file, or the stitch count is more than
    // they can hold.
    bool Read(const char* path) override;
    bool ReadData(const std::vector<uint8_t>& data);

    // Stitch counts above this are refused whatever the streams hold.
    static constexpr uint64_t kMaxStitches = 1u << 24;

protected:
    explicit CQV_FileEmbroideryReaderHus(bool vip) : m_bVip(vip) {}

public:
    CQV_FileEmbroideryReaderHus() : m_bVip(false) {}

private:
    bool ReadFrom(QV_ByteReaderLE& reader);
    void ReadColors(QV_ByteReaderLE& reader, uint64_t count);
    bool m_bVip;
};

class CQV_FileEmbroideryReaderVip : public CQV_FileEmbroideryReaderHus {
public:
    CQV_FileEmbroideryReaderVip() : CQV_FileEmbroideryReaderHus(true) {}
};
