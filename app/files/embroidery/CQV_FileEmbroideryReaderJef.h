#pragma once
// Readers of JEF and SEW embroidery files, whose blocks are coloured from the
// same built-in chart of 78 thread colours.

#include <cstdint>
#include <vector>

#include "app/files/embroidery/CQV_FileEmbroideryReader.h"

class CQV_EmbroideryThreadList;

// Empties the chart and fills it with the 78 threads (thread number = position + 1).
void QV_FillJefThreadChart(CQV_EmbroideryThreadList& threads);

// Any byte sequence reads: only an unreadable file fails.
class CQV_FileEmbroideryReaderJef : public CQV_FileEmbroideryReaderBytes {
protected:
    bool ReadFrom(QV_ByteReaderLE& reader) override;
};

class CQV_FileEmbroideryReaderSew : public CQV_FileEmbroideryReaderBytes {
protected:
    bool ReadFrom(QV_ByteReaderLE& reader) override;
};
