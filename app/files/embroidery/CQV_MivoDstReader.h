#pragma once
// Reader of Tajima DST embroidery files: a 512-byte text header (its "TC"
// entries give thread colours in hexadecimal), then 3-byte stitch records up
// to the end record, split into thread blocks at colour changes.

#include <cstdint>
#include <vector>

#include "app/files/embroidery/CQV_FileEmbroideryReader.h"

class CQV_MivoDstReader : public CQV_FileEmbroideryReader {
public:
    static constexpr uint64_t kHeaderSize = 512;

    // False, error 2, when the file cannot be opened; false when it is shorter
    // than its header.
    bool Read(const char* path) override;
    // Reads a whole file already in memory.
    bool ReadData(const std::vector<uint8_t>& data);

    const std::vector<uint32_t>& GetHeaderColors() const { return m_HeaderColors; }

private:
    std::vector<uint32_t> m_HeaderColors;
};

// Decodes one record's move, in 0.1 mm with y upward, and its kind
// (QV_STITCH_NORMAL, _JUMP, _STOP for a colour change or _END).
void QV_DstDecodeRecord(const uint8_t* record, int64_t* dx, int64_t* dy, uint32_t* kind);
