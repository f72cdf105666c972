#include "app/files/embroidery/CQV_FileEmbroideryReaderHus.h"

#include <algorithm>

#include "app/files/embroidery/CQV_HusDecompressor.h"
#include "app/files/common/QV_ByteReader_p.h"
#include "app/files/embroidery/QV_EmbroideryBuild_p.h"

namespace {

struct HusThread {
    const char* name;
    uint8_t r, g, b;
};

const HusThread kHusThreads[29] = {
    {"Black", 0, 0, 0},          {"Blue", 0, 0, 255},          {"Light Green", 0, 255, 0},
    {"Red", 255, 0, 0},          {"Purple", 255, 0, 255},      {"Yellow", 255, 255, 0},
    {"Gray", 127, 127, 127},     {"Light Blue", 51, 154, 255}, {"Green", 51, 204, 102},
    {"Orange", 255, 127, 0},     {"Pink", 255, 160, 180},      {"Brown", 153, 75, 0},
    {"White", 255, 255, 255},    {"Dark Blue", 0, 0, 127},     {"Dark Green", 0, 127, 0},
    {"Dark Red", 127, 0, 0},     {"Light Red", 255, 127, 127}, {"Dark Purple", 127, 0, 127},
    {"Light Purple", 255, 127, 255}, {"Dark Yellow", 200, 200, 0}, {"Light Yellow", 255, 255, 153},
    {"Dark Gray", 60, 60, 60},   {"Light Gray", 192, 192, 192}, {"Dark Orange", 232, 63, 0},
    {"Light Orange", 255, 165, 65}, {"Dark Pink", 255, 102, 122}, {"Light Pink", 255, 204, 204},
    {"Dark Brown", 115, 40, 0},  {"Light Brown", 175, 90, 10},
};

// The key of the VIP colour records. Its bytes are fixed by the format and are
// not known here: until they are, the records are unscrambled with a zero key.
const uint8_t* const kVipKey = nullptr;
constexpr size_t kVipKeyLength = 0;

QV_EMBROIDERY_THREAD* HusNewThread(uint32_t r, uint32_t g, uint32_t b, const char* name)
{
    auto* entry = new QV_EMBROIDERY_THREAD;
    entry->Set(long(0xFF000000u | r | g << 8 | b << 16), name, 0);
    return entry;
}

} // namespace

void CQV_FileEmbroideryReaderHus::ReadColors(QV_ByteReaderLE& reader, uint64_t count)
{
    CQV_EmbroideryThreadList& threads = *m_pPattern->m_pThreads;
    threads.ClearChart();
    if (!m_bVip) {
        for (const HusThread& t : kHusThreads)
            threads.AddToChart(HusNewThread(t.r, t.g, t.b, t.name));
        reader.Seek(42);
        count = std::min<uint64_t>(count, reader.GetBytesLeft() / 2);
        for (uint64_t i = 0; i < count; ++i) {
            const long n = reader.ReadUInt16();
            threads.m_Sequence.push_back(n < 29 ? threads.GetChartEntry(n) : nullptr);
        }
        return;
    }
    reader.Seek(46);
    count = std::min<uint64_t>(count, reader.GetBytesLeft() / 4);
    uint8_t previous = 0;
    for (uint64_t i = 0; i < count; ++i) {
        uint8_t plain[4];
        for (int k = 0; k < 4; ++k) {
            const size_t at = size_t(i * 4 + uint64_t(k));
            const uint8_t raw = reader.ReadByte();
            const uint8_t key = at < kVipKeyLength ? kVipKey[at] : 0;
            plain[k] = uint8_t(raw ^ previous ^ key);
            previous = raw;
        }
        threads.AddToChart(HusNewThread(plain[0], plain[1], plain[2], ""));
    }
}

bool CQV_FileEmbroideryReaderHus::ReadFrom(QV_ByteReaderLE& reader)
{
    reader.Seek(4);
    const uint64_t count = reader.ReadUInt32();
    const uint64_t colours = reader.ReadUInt32();
    reader.Seek(20);
    const uint64_t a = reader.ReadUInt32(), x = reader.ReadUInt32(), y = reader.ReadUInt32();
    const uint64_t size = reader.GetSize();
    if (size < 42 || a > x || x > y || y > size) {
        m_Error = 3;
        return false;
    }
    // Every code yields at most 256 bytes and takes at least one bit of its stream
    // (the few codes of zero bits come once per block): a count the shortest
    // stream cannot hold is a broken file, not a reason to allocate gigabytes.
    const uint64_t shortest = std::min({x - a, y - x, size - y});
    if (count > kMaxStitches || count > (shortest + 16) * 8 * 256) {
        m_Error = 3;
        return false;
    }
    ReadColors(reader, colours);
    const std::vector<uint8_t>& data = reader.GetData();
    std::vector<uint8_t> attributes(count), dxs(count), dys(count);
    CQV_HusDecompressor decoder;
    // A stream that ends before the header's count (a file cut short, or a count
    // past what was written) gives the stitches it holds, not zeros for the rest;
    // a broken code table inside the stream leaves the rest of it zero, read as
    // stitches.
    uint64_t held = count;
    auto decode = [&](uint64_t from, uint64_t to, std::vector<uint8_t>& out) {
        decoder.Decompress(data.data() + from, size_t(to - from), out.data(), out.size(), 10);
        if (!decoder.HasError() || decoder.ReadPastInput())
            held = std::min<uint64_t>(held, decoder.GetDecodedLength());
    };
    decode(a, x, attributes);
    decode(x, y, dxs);
    decode(y, size, dys);
    m_MissingStitches = int64_t(count - held);

    CQV_EmbroideryThreadList& threads = *m_pPattern->m_pThreads;
    QV_EmbroideryBuild build(*m_pPattern);
    for (uint64_t i = 0; i < held; ++i) {
        uint32_t kind = QV_STITCH_NORMAL;
        switch (attributes[i]) {
        case 0x84:
            kind = QV_STITCH_STOP;
            build.Mark(QV_STITCH_STOP);
            build.current = nullptr;
            break;
        case 0x90: kind = QV_STITCH_END; break;
        case 0x81: kind = QV_STITCH_JUMP; break;
        default: break;
        }
        if (!build.current) {
            const size_t n = build.counter;
            const QV_EMBROIDERY_THREAD* entry = nullptr;
            if (m_bVip)
                entry = threads.GetChartEntry(long(n));
            else if (n < threads.m_Sequence.size())
                entry = threads.m_Sequence[n];
            CQV_Color colour;
            const bool known = QV_EmbroideryEntryColor(entry, colour);
            build.StartBlock(known ? &colour : nullptr);
        }
        build.Add(int8_t(dxs[i]), int8_t(dys[i]), kind);
    }
    Emit(build.blocks, QV_STITCH_NORMAL);
    return true;
}
