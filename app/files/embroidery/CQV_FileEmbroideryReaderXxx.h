#pragma once
// Reader of XXX embroidery files: byte-pair stitches with 0x7F control pairs and
// long jumps, colours as RGB records behind the stitch data.

#include <cstdint>
#include <vector>

#include "app/files/embroidery/CQV_FileEmbroideryReader.h"

// Any byte sequence reads: only an unreadable file fails.
class CQV_FileEmbroideryReaderXxx : public CQV_FileEmbroideryReaderBytes {
protected:
    bool ReadFrom(QV_ByteReaderLE& reader) override;
};
