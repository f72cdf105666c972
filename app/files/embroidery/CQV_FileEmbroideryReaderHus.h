#pragma once
// Readers of HUS and VIP embroidery files: three compressed streams of one byte
// per stitch (attribute, x and y displacement); HUS names its colours from a
// built-in chart of 29, VIP stores scrambled RGB records.

#include <cstdint>
#include <vector>

#include "app/files/embroidery/CQV_FileEmbroideryReader.h"

// Reading fails with error 3 when the streams lie outside the file or the stitch
// count is more than they can hold; a count past the stitches they do hold reads
// those they hold.
class CQV_FileEmbroideryReaderHus : public CQV_FileEmbroideryReaderBytes {
public:
    CQV_FileEmbroideryReaderHus() : m_bVip(false) {}

    // Stitch counts above this are refused whatever the streams hold.
    static constexpr uint64_t kMaxStitches = 1u << 24;

protected:
    explicit CQV_FileEmbroideryReaderHus(bool vip) : m_bVip(vip) {}
    bool ReadFrom(QV_ByteReaderLE& reader) override;

private:
    void ReadColors(QV_ByteReaderLE& reader, uint64_t count);
    bool m_bVip;
};

class CQV_FileEmbroideryReaderVip : public CQV_FileEmbroideryReaderHus {
public:
    CQV_FileEmbroideryReaderVip() : CQV_FileEmbroideryReaderHus(true) {}
};
