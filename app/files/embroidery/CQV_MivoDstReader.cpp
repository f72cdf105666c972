#include "app/files/embroidery/CQV_MivoDstReader.h"

#include <cctype>
#include <fstream>
#include <iterator>

#include "app/files/embroidery/CQV_FileEmbroideryReaderPes.h"

namespace {

// Colours of blocks the header names no colour for.
uint32_t DstDefaultColor(size_t block)
{
    return QV_PecPaletteColor(1 + block % 64);
}

int HexDigit(uint8_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = uint8_t(std::tolower(c));
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Every "TC" entry: an optional ':' and '#', then six hexadecimal digits
// RRGGBB, packed with red in the low byte.
std::vector<uint32_t> HeaderColors(const uint8_t* header, size_t size)
{
    std::vector<uint32_t> colors;
    for (size_t i = 0; i + 2 < size; ++i) {
        if (header[i] != 'T' || header[i + 1] != 'C')
            continue;
        size_t p = i + 2;
        while (p < size && (header[p] == ':' || header[p] == '#' || header[p] == ' '))
            ++p;
        uint32_t rgb = 0;
        int digits = 0;
        for (; digits < 6 && p < size; ++digits, ++p) {
            const int d = HexDigit(header[p]);
            if (d < 0)
                break;
            rgb = rgb << 4 | uint32_t(d);
        }
        if (digits == 6)
            colors.push_back(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16) | 0xFF000000u);
    }
    return colors;
}

int Bit(uint8_t b, int n)
{
    return (b >> n) & 1;
}

} // namespace

void QV_DstDecodeRecord(const uint8_t* r, int64_t* dx, int64_t* dy, uint32_t* kind)
{
    *dx = Bit(r[0], 0) - Bit(r[0], 1) + 9 * (Bit(r[0], 2) - Bit(r[0], 3)) + 3 * (Bit(r[1], 0) - Bit(r[1], 1)) +
          27 * (Bit(r[1], 2) - Bit(r[1], 3)) + 81 * (Bit(r[2], 2) - Bit(r[2], 3));
    *dy = Bit(r[0], 7) - Bit(r[0], 6) + 9 * (Bit(r[0], 5) - Bit(r[0], 4)) + 3 * (Bit(r[1], 7) - Bit(r[1], 6)) +
          27 * (Bit(r[1], 5) - Bit(r[1], 4)) + 81 * (Bit(r[2], 5) - Bit(r[2], 4));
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
    m_Error = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        m_Error = 2;
        return false;
    }
    std::vector<uint8_t> data;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        data.insert(data.end(), buffer, buffer + in.gcount());
        if (data.size() > 64ull * 1024 * 1024)
            return false;
    }
    return ReadData(data);
}

bool CQV_MivoDstReader::ReadData(const std::vector<uint8_t>& data)
{
    m_pPattern = std::make_unique<CQV_FileEmbroideryPattern>();
    m_pPattern->Init();
    m_HeaderColors.clear();
    if (data.size() < kHeaderSize)
        return false;
    m_HeaderColors = HeaderColors(data.data(), kHeaderSize);

    QV_EmbroideryBlockList& blocks = *m_pPattern->m_pBlocks;
    int64_t x = 0, y = 0;
    CQV_EmbroideryBlock* current = nullptr;
    // A file cut short keeps the records read so far.
    for (size_t p = kHeaderSize; p + 3 <= data.size(); p += 3) {
        int64_t dx, dy;
        uint32_t kind;
        QV_DstDecodeRecord(&data[p], &dx, &dy, &kind);
        if (kind == QV_STITCH_END)
            break;
        if (!current) {
            const size_t index = blocks.size();
            auto block = std::make_unique<CQV_EmbroideryBlock>();
            block->color.SetPackedRgb(index < m_HeaderColors.size() ? m_HeaderColors[index] : DstDefaultColor(index));
            current = block.get();
            blocks.push_back(std::move(block));
        }
        current->AddStitch(x, y, dx, dy, kind);
        if (kind == QV_STITCH_STOP)
            current = nullptr;
    }
    Emit(blocks, QV_STITCH_NORMAL);
    return true;
}
