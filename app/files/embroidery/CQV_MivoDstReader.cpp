/*
 * Wraps the QV_DstReader functions in the common reader class and decodes the moves and kinds of
 * single stitch records.
 */
#include "app/files/embroidery/CQV_MivoDstReader.h"

#include "app/files/embroidery/QV_DstReader.h"

namespace {

int Bit(uint8_t b, int n)
{
    return (b >> n) & 1;
}

} // namespace

// Each axis is a sum of the weights 1, 3, 9, 27 and 81, each added, subtracted or left out by a
// pair of bits, so a move lies between -121 and 121. A first byte of 0x05 alone gives dx 1 + 9 =
// 10.
void QV_DstDecodeRecord(const uint8_t* r, int64_t* dx, int64_t* dy, uint32_t* kind)
{
    *dx = Bit(r[0], 0) - Bit(r[0], 1) + 9 * (Bit(r[0], 2) - Bit(r[0], 3)) + 3 * (Bit(r[1], 0) - Bit(r[1], 1)) +
          27 * (Bit(r[1], 2) - Bit(r[1], 3)) + 81 * (Bit(r[2], 2) - Bit(r[2], 3));
    *dy = Bit(r[0], 7) - Bit(r[0], 6) + 9 * (Bit(r[0], 5) - Bit(r[0], 4)) + 3 * (Bit(r[1], 7) - Bit(r[1], 6)) +
          27 * (Bit(r[1], 5) - Bit(r[1], 4)) + 81 * (Bit(r[2], 5) - Bit(r[2], 4));
    // The masks nest: an end record would also pass the stop and jump tests, so the strictest
    // comes first.
    if ((r[2] & 0xF3) == 0xF3)
        *kind = QV_STITCH_END;
    else if ((r[2] & 0xC3) == 0xC3)
        *kind = QV_STITCH_STOP;
    else if ((r[2] & 0x83) == 0x83)
        *kind = QV_STITCH_JUMP;
    else
        *kind = QV_STITCH_NORMAL;
}

bool CQV_MivoDstReader::Read(const char* path)
{
    QV_DST_READER reader;
    QV_DstReader_Init(&reader);
    reader.callbacks = GetCallbacks();
    const bool bRead = QV_DstReader_Read(&reader, path);
    m_Error = reader.nError;
    // The results are moved out before the reader that holds them is freed.
    m_pPattern = std::move(reader.pPattern);
    m_HeaderColors = std::move(reader.headerColors);
    QV_DstReader_Free(&reader);
    return bRead;
}

bool CQV_MivoDstReader::ReadData(const std::vector<uint8_t>& data)
{
    QV_DST_READER reader;
    QV_DstReader_Init(&reader);
    reader.callbacks = GetCallbacks();
    const bool bRead = QV_DstReader_ReadData(&reader, data);
    m_Error = 0;
    m_pPattern = std::move(reader.pPattern);
    m_HeaderColors = std::move(reader.headerColors);
    QV_DstReader_Free(&reader);
    return bRead;
}
