#pragma once
// Reader of XXX embroidery files: byte-pair stitches with 0x7F control pairs and
// long jumps, colours as RGB records behind the stitch data.

#include <cstdint>
#include <vector>

#include "app/files/CQV_FileEmbroideryReader.h"

class QV_ByteReaderLE;

class CQV_FileEmbroideryReaderXxx : public CQV_FileEmbroideryReader {
public:
    bool Read(const char* path) override;
    // Reads a whole file already in memory; any byte sequence is accepted.
    bool ReadData(const std::vector<uint8_t>& data);

private:
    bool ReadFrom(QV_ByteReaderLE& reader);
};
