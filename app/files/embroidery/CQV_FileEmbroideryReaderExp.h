#pragma once
// Reader of EXP embroidery files: bare signed byte pairs in 0.1 mm, 0x80
// escapes for colour changes and jumps; no header and no colours.

#include <cstdint>
#include <vector>

#include "app/files/embroidery/CQV_FileEmbroideryReader.h"

// Any byte sequence reads: only an unreadable file fails.
class CQV_FileEmbroideryReaderExp : public CQV_FileEmbroideryReaderBytes {
protected:
    bool ReadFrom(QV_ByteReaderLE& reader) override;
};
