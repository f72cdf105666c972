#pragma once
// The Tajima DST reader as a plain record: the 512-byte header's fields, then
// 3-byte stitch records up to the end marker, decoded into colour blocks and
// handed out block by block through the importer's callbacks.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/files/common/QV_ByteReader_p.h"
#include "app/files/embroidery/CQV_FileEmbroideryPattern.h"
#include "app/files/embroidery/CQV_FileEmbroideryReader.h"

// Record types of a DST pattern.
enum : uint32_t { QV_DST_JUMP = 1, QV_DST_COLOR_CHANGE = 2, QV_DST_STITCH = 4 };

struct QV_DST_READER {
    EMBROIDERY_READER_CALLBACKS callbacks;
    std::unique_ptr<CQV_FileEmbroideryPattern> pPattern;
    QV_ByteReaderLE reader;
    int64_t nError = 0;  // 2: the file cannot be opened
    // Header colours in the order of the TC fields, red in the low byte.
    std::vector<uint32_t> headerColors;
};

void QV_DstReader_Init(QV_DST_READER* pReader);
// False only when the file cannot be opened (error 2) or is shorter than its header.
bool QV_DstReader_Read(QV_DST_READER* pReader, const char* pPath);
// Decodes a whole file already in memory, as Read does after opening it.
bool QV_DstReader_ReadData(QV_DST_READER* pReader, std::vector<uint8_t> data);
// One "LA:value" field of the header; only TC (any case) is used: a thread colour.
void QV_DstReader_OnHeaderField(QV_DST_READER* pReader, char label[2], const std::string& value);
// Hands the blocks to the callbacks; false without a pattern.
bool QV_DstReader_EmitPaths(QV_DST_READER* pReader);
void QV_DstReader_Free(QV_DST_READER* pReader);
