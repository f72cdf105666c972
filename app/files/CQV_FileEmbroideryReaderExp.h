#pragma once
// Reader of EXP embroidery files: bare signed byte pairs in 0.1 mm, 0x80
// escapes for colour changes and jumps; no header and no colours.

#include <cstdint>
#include <vector>

#include "app/files/CQV_FileEmbroideryReader.h"

class CQV_FileEmbroideryReaderExp : public CQV_FileEmbroideryReader {
public:
    bool Read(const char* path) override;
    // Reads a whole file already in memory; any byte sequence is accepted.
    bool ReadData(const std::vector<uint8_t>& data);
};
