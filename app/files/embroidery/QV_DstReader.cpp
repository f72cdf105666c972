/*
 * Decodes a Tajima DST file into colour blocks and replays them through the callbacks, in inches.
 * One QV_DST_READER carries the state: Init comes first, then the caller sets the callbacks, then
 * Read or ReadData collects the header's colours, splits the records into blocks at colour changes
 * and ends with EmitPaths. The pattern stays in the record afterwards, so EmitPaths can replay it
 * until Free drops it.
 */
#include "app/files/embroidery/QV_DstReader.h"

#include <cctype>

#include "app/files/embroidery/CQV_FileEmbroideryReaderPes.h"
#include "app/files/embroidery/CQV_MivoDstReader.h"

namespace {

constexpr uint64_t kDstHeaderBytes = 512;
// A stitch unit is a tenth of a millimetre: 0.1 / 25.4 inches, so 254 units make one inch.
constexpr double kDstInchesPerUnit = 0.003937007874015749;

// Colours of blocks the header names no colour for: without them every block of
// a file without TC fields (most files) would come in black.
uint32_t DstDefaultColor(size_t block)
{
    // Block 0 gets palette entry 1, block 63 entry 64, and block 64 starts again at entry 1; entry
    // 0 is never asked for.
    return QV_PecPaletteColor(1 + block % 64);
}

int DstHexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // The cast keeps bytes above 0x7F from reaching tolower as negative values, which it does not
    // accept.
    c = char(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

// Clears the callbacks too, so they must be set after this call.
void QV_DstReader_Init(QV_DST_READER* pReader)
{
    pReader->callbacks = EMBROIDERY_READER_CALLBACKS();
    pReader->pPattern.reset();
    pReader->reader.Close();
    pReader->nError = 0;
    pReader->headerColors.clear();
}

// Changes label in place to upper case, so the caller passes a copy it can spare.
void QV_DstReader_OnHeaderField(QV_DST_READER* pReader, char label[2], const std::string& value)
{
    for (int i = 0; i < 2; ++i) {
        if (label[i] >= 'a' && label[i] <= 'z')
            label[i] = char(label[i] - 'a' + 'A');
    }
    // 0x5443 is "TC" as two ASCII bytes, 'T' (0x54) first.
    if (label[0] * 256 + label[1] != 0x5443)
        return;
    // Writers put the colour as RRGGBB, after an optional "#" or "0x".
    size_t p = 0;
    while (p < value.size() && (value[p] == ' ' || value[p] == '\t'))
        ++p;
    if (p < value.size() && value[p] == '#')
        ++p;
    else if (p + 1 < value.size() && value[p] == '0' && (value[p + 1] == 'x' || value[p + 1] == 'X'))
        p += 2;
    // A value without hex digits still adds an entry, black, so the TC fields after it keep their
    // block numbers.
    uint32_t rgb = 0;
    int digits = 0;
    for (; digits < 6 && p < value.size(); ++digits, ++p) {
        const int d = DstHexDigit(value[p]);
        if (d < 0)
            break;
        rgb = rgb << 4 | uint32_t(d);
    }
    // Swaps red and blue and sets full alpha: "FF8000" is read as 0xFF8000 and packed as
    // 0xFF0080FF.
    const uint32_t packed = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16) | 0xFF000000u;
    pReader->headerColors.push_back(packed);
    if (pReader->pPattern && pReader->pPattern->m_pThreads) {
        auto* entry = new QV_THREAD_COLOR;
        entry->Set(long(packed & 0xFFFFFFu), "", 0);
        pReader->pPattern->m_pThreads->AddToChart(entry);
    }
}

bool QV_DstReader_Read(QV_DST_READER* pReader, const char* pPath)
{
    pReader->nError = 0;
    if (!pReader->reader.OpenFile(pPath)) {
        // A file too short for its header also gives false but leaves nError at 0, which tells the
        // two failures apart.
        pReader->nError = 2;
        return false;
    }
    std::vector<uint8_t> data = pReader->reader.GetData();
    return QV_DstReader_ReadData(pReader, std::move(data));
}

bool QV_DstReader_ReadData(QV_DST_READER* pReader, std::vector<uint8_t> data)
{
    QV_ByteReaderLE& in = pReader->reader;
    in.SetData(std::move(data));
    // The pattern must exist before the header is parsed, because each TC field also goes into its
    // thread chart; chart and headerColors start empty so that they hold this file's colours only.
    pReader->pPattern = std::make_unique<CQV_FileEmbroideryPattern>();
    pReader->pPattern->Init();
    pReader->pPattern->m_pThreads->ClearChart();
    pReader->headerColors.clear();
    // A file shorter than its header is no DST file.
    if (in.GetSize() < kDstHeaderBytes) {
        in.Close();
        return false;
    }
    char header[kDstHeaderBytes];
    for (uint64_t i = 0; i < kDstHeaderBytes; ++i)
        header[i] = char(in.ReadByte());
    // A label is the two characters before a colon, hence the start at 2. The value runs to the
    // next carriage return, and going on from there keeps a colon inside a value from being taken
    // for another field.
    for (size_t i = 2; i < kDstHeaderBytes; ++i) {
        if (header[i] != ':')
            continue;
        size_t end = i + 1;
        while (end < kDstHeaderBytes && header[end] != '\r')
            ++end;
        // A value with no carriage return before the header ends is dropped, and the scan with it.
        if (i + 1 >= kDstHeaderBytes || end >= kDstHeaderBytes)
            break;
        char label[2] = {header[i - 2], header[i - 1]};
        QV_DstReader_OnHeaderField(pReader, label, std::string(header + i + 1, end - i - 1));
        i = end;
    }

    QV_EmbroideryBlockList& blocks = *pReader->pPattern->m_pBlocks;
    int64_t x = 0, y = 0;
    CQV_EmbroideryBlock* current = nullptr;
    // One or two bytes past the last whole record are ignored.
    while (in.GetBytesLeft() >= 3) {
        uint8_t r[3];
        for (uint8_t& b : r)
            b = in.ReadByte();
        int64_t dx, dy;
        uint32_t kind;
        QV_DstDecodeRecord(r, &dx, &dy, &kind);
        // The end record adds nothing to a block; without one, reading stops when the data runs
        // out.
        if (r[2] == 0xF3)
            break;
        uint32_t type = QV_DST_STITCH;
        // Tested before the jump bit: a record with both bits set is a colour change.
        if (r[2] & 0x40) {
            type = QV_DST_COLOR_CHANGE;
            if (current)
                current->AddMarker(QV_DST_COLOR_CHANGE);
        } else if (r[2] & 0x80) {
            type = QV_DST_JUMP;
        }
        // The first record opens a block whatever its type. A colour change closes the old block
        // with a marker and is then stored as the first entry of the new one.
        if (type == QV_DST_COLOR_CHANGE || !current) {
            const size_t index = blocks.size();
            auto block = std::make_unique<CQV_EmbroideryBlock>();
            block->color.SetPackedRgb(index < pReader->headerColors.size() ? pReader->headerColors[index]
                                                                          : DstDefaultColor(index));
            current = block.get();
            blocks.push_back(std::move(block));
        }
        current->AddStitch(x, y, dx, dy, type);
    }
    in.Close();
    QV_DstReader_EmitPaths(pReader);
    return true;
}

bool QV_DstReader_EmitPaths(QV_DST_READER* pReader)
{
    if (!pReader->pPattern || !pReader->pPattern->m_pBlocks)
        return false;
    const EMBROIDERY_READER_CALLBACKS& c = pReader->callbacks;
    void* u = c.pUserData;
    const double k = kDstInchesPerUnit;
    for (const auto& block : *pReader->pPattern->m_pBlocks) {
        // A colour change with nothing after it leaves a block of one entry, which is passed over
        // without a callback.
        if (!block || block->stitches.size() < 2)
            continue;
        if (c.pfnThreadBegin)
            c.pfnThreadBegin(u);
        if (c.pfnThreadColor)
            c.pfnThreadColor(block->color.GetPackedRgb(), u);
        const QV_STITCH& first = *block->stitches.front();
        if (c.pfnJump)
            c.pfnJump(u, double(first.x0) * k, double(first.y0) * k);
        // Every record is delivered, the first too: its end is where the block's
        // first stitch lands. The colour-change marker closing a block carries no
        // position; sent as a move it put a stray point at the origin.
        for (size_t i = 0; i < block->stitches.size(); ++i) {
            const QV_STITCH& s = *block->stitches[i];
            // Only a colour change at the end of a block is the closing marker; one at the front
            // is the record that opened the block and is delivered as a jump.
            const bool marker = s.kind == QV_DST_COLOR_CHANGE && i + 1 == block->stitches.size() && i > 0;
            if (marker)
                continue;
            QV_EmbroideryPoint f = s.kind == QV_DST_STITCH ? c.pfnStitch : c.pfnJump;
            if (f)
                f(u, double(s.x1) * k, double(s.y1) * k);
        }
        if (c.pfnThreadEnd)
            c.pfnThreadEnd(u);
    }
    return true;
}

// Leaves the callbacks, nError and headerColors as they are.
void QV_DstReader_Free(QV_DST_READER* pReader)
{
    pReader->pPattern.reset();
    pReader->reader.Close();
}
