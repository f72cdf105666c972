#pragma once
// Readers of JEF and SEW embroidery files, whose blocks are coloured from the
// same built-in chart of 78 thread colours.

#include <cstdint>
#include <vector>

#include "app/files/CQV_FileEmbroideryReader.h"

class CQV_EmbroideryThreadList;
class QV_ByteReaderLE;

// Empties the chart and fills it with the 78 threads (thread number = position + 1).
void QV_FillJefThreadChart(CQV_EmbroideryThreadList& threads);

class CQV_FileEmbroideryReaderJef : public CQV_FileEmbroideryReader {
public:
    bool Read(const char* path) override;
    // Reads a whole file already in memory; any byte sequence is accepted.
    bool ReadData(const std::vector<uint8_t>& data);

private:
    bool ReadFrom(QV_ByteReaderLE& reader);
};

class CQV_FileEmbroideryReaderSew : public CQV_FileEmbroideryReader {
public:
    bool Read(const char* path) override;
    bool ReadData(const std::vector<uint8_t>& data);

private:
    bool ReadFrom(QV_ByteReaderLE& reader);
};
