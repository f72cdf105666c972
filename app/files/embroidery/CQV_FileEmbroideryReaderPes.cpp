/*
 * Turns a PES or bare PEC file into coloured stitch blocks. Read checks the magic, lets
 * ReadPesHeader walk the PES header where there is one, seeks to the PEC section, decodes it and
 * emits the finished blocks. The sections are read one after another through a single reader, so
 * each has to leave the position where the next begins. The PEC section alone stands apart from
 * that chain, because it is reached by an offset.
 */
#include "app/files/embroidery/CQV_FileEmbroideryReaderPes.h"

namespace {

constexpr uint8_t kPecPalette[65][3] = {
    {0, 0, 0},       {14, 31, 124},   {10, 85, 163},   {48, 135, 119},  {75, 107, 175},
    {237, 23, 31},   {209, 92, 0},    {145, 54, 151},  {228, 154, 203}, {145, 95, 172},
    {157, 214, 125}, {232, 169, 0},   {254, 186, 53},  {255, 255, 0},   {112, 188, 31},
    {186, 152, 0},   {168, 168, 168}, {123, 111, 0},   {255, 255, 179}, {79, 85, 86},
    {0, 0, 0},       {11, 61, 145},   {119, 1, 118},   {41, 49, 51},    {42, 19, 1},
    {246, 74, 138},  {178, 118, 36},  {252, 187, 196}, {254, 55, 15},   {240, 240, 240},
    {106, 28, 138},  {168, 221, 196}, {37, 132, 187},  {254, 179, 67},  {255, 240, 141},
    {208, 166, 96},  {209, 84, 0},    {102, 186, 73},  {19, 74, 70},    {135, 135, 135},
    {216, 202, 198}, {67, 86, 7},     {254, 227, 197}, {249, 147, 188}, {0, 56, 34},
    {178, 175, 212}, {104, 106, 176}, {239, 227, 185}, {247, 56, 102},  {181, 76, 100},
    {19, 43, 26},    {199, 1, 85},    {254, 158, 50},  {168, 222, 235}, {0, 103, 26},
    {78, 41, 144},   {47, 126, 32},   {253, 217, 222}, {255, 217, 17},  {9, 91, 166},
    {240, 249, 112}, {227, 243, 91},  {255, 200, 100}, {255, 200, 150}, {255, 200, 200},
};

// Both offsets count from the 'L' of the section's "LA:" mark, not from the start of the file.
constexpr uint64_t kPecColorCountOffset = 48;
constexpr uint64_t kPecStitchOffset = 532;
constexpr int kMaxHeaderScanSteps = 500;

// Joins the low four bits of hi with lo into a 12-bit two's complement number; the upper four bits
// of hi are flags and are masked off. For example 0x8F, 0xFE gives 0xFFE, which is -2.
int64_t Signed12(uint8_t hi, uint8_t lo)
{
    int64_t v = (int64_t(hi & 0x0F) << 8) | lo;
    return (v & 0x800) ? v - 0x1000 : v;
}

// Takes a byte below 0x80 as 7-bit two's complement: 63 stays 63, 64 becomes -64 and 127 becomes
// -1.
int64_t Signed7(uint8_t b)
{
    return b < 64 ? b : int64_t(b) - 128;
}

} // namespace

// The index comes from a file byte and can be as high as 255, so one past the table falls back to
// entry 0, black. Entry 1 (14, 31, 124) packs to 0xFF7C1F0E.
uint32_t QV_PecPaletteColor(size_t index)
{
    if (index >= 65)
        index = 0;
    const uint8_t* c = kPecPalette[index];
    return uint32_t(c[0]) | uint32_t(c[1]) << 8 | uint32_t(c[2]) << 16 | 0xFF000000u;
}

bool CQV_FileBrotherPes_Block::ReadSection(QV_ByteReaderLE&)
{
    return true;
}

bool CQV_FileBrotherPes_CSewSeg::ReadSection(QV_ByteReaderLE&)
{
    return true;
}

bool CQV_FileBrotherPes_StitchGroup::ReadSection(QV_ByteReaderLE& reader)
{
    for (uint16_t& v : m_Head)
        v = reader.ReadUInt16();
    for (double& v : m_Matrix)
        v = reader.ReadFloat32();
    for (uint16_t& v : m_Values)
        v = reader.ReadUInt16();
    // These two values are not kept, but must be read so that the fields after them line up.
    reader.ReadUInt32();
    reader.ReadUInt32();
    m_Last = reader.ReadUInt16();
    return reader.ReadUInt32() == 0xFFFF;
}

bool CQV_FileBrotherPes_CEmbOne::ReadSection(QV_ByteReaderLE& reader)
{
    for (uint16_t& v : m_Values)
        v = reader.ReadUInt16();
    // The group's answer is not passed on: a different closing value does not reject the header,
    // since no stitch depends on it.
    m_Group.ReadSection(reader);
    return true;
}

bool CQV_FileBrotherPes_PecCodeBlock::ReadSection(QV_ByteReaderLE& reader)
{
    const uint64_t p = reader.GetPosition();
    if (reader.GetBytesLeft() < 3 || reader.ReadByte() != 'L' || reader.ReadByte() != 'A' ||
        reader.ReadByte() != ':')
        return false;

    // Once the mark has matched, a section too short for its colour list or stitches is still
    // accepted, with whatever was read up to there.
    if (!reader.Seek(p + kPecColorCountOffset))
        return true;
    // The byte holds the number of colours minus one; 0xFF means none.
    const uint8_t n = reader.ReadByte();
    const unsigned count = n == 0xFF ? 0u : n + 1u;
    for (unsigned i = 0; i < count && reader.GetBytesLeft() > 0; ++i)
        m_ColorIndices.push_back(reader.ReadByte());

    if (!reader.Seek(p + kPecStitchOffset))
        return true;

    // The position is declared outside the loop and no colour change resets it, so all blocks
    // share one coordinate system.
    int64_t x = 0, y = 0;
    size_t blockCounter = 0;
    CQV_EmbroideryBlock* current = nullptr;
    // Every byte is checked before it is used: a file cut short keeps the
    // blocks read so far and drops the half record.
    while (reader.GetBytesLeft() >= 2) {
        uint8_t b1 = reader.ReadByte();
        uint8_t b2 = reader.ReadByte();
        // The two control pairs must be tested before the move is decoded: both first bytes have
        // bit 7 set and would otherwise pass for a long x move.
        if (b1 == 0xFF && b2 == 0x00) {
            if (current)
                current->AddMarker(QV_STITCH_PEC_END);
            break;
        }
        if (b1 == 0xFE && b2 == 0xB0) {
            reader.ReadByte();
            if (current)
                current->AddMarker(QV_STITCH_PEC_COLOR);
            // The next block is made when a stitch arrives, not here. Two colour changes in a row
            // therefore create no empty block and use up no entry of the colour list.
            current = nullptr;
            continue;
        }
        uint32_t kind = QV_STITCH_PEC_NORMAL;
        int64_t dx, dy;
        // Bit 7 of the first byte marks a two-byte x move; the y move then starts at the following
        // byte, which is loaded into b2. The bytes 0x90 0x05 0x03 give dx 5, kind trim (bit 0x10)
        // and dy 3.
        if (b1 & 0x80) {
            dx = Signed12(b1, b2);
            kind = (b1 & 0x10) ? QV_STITCH_PEC_TRIM : (b1 & 0x20) ? QV_STITCH_PEC_JUMP : QV_STITCH_PEC_NORMAL;
            if (reader.GetBytesLeft() < 1)
                break;
            b2 = reader.ReadByte();
        } else {
            dx = Signed7(b1);
        }
        if (b2 & 0x80) {
            if (reader.GetBytesLeft() < 1)
                break;
            uint8_t b3 = reader.ReadByte();
            dy = Signed12(b2, b3);
            // Flags on the y move override the kind taken from the x move; without any, that kind
            // stays.
            if (b2 & 0x10)
                kind = QV_STITCH_PEC_TRIM;
            else if (b2 & 0x20)
                kind = QV_STITCH_PEC_JUMP;
        } else {
            dy = Signed7(b2);
        }
        if (!current) {
            size_t index = blockCounter < m_ColorIndices.size() ? m_ColorIndices[blockCounter] : 0;
            auto block = std::make_unique<CQV_EmbroideryBlock>();
            block->color.SetPackedRgb(QV_PecPaletteColor(index));
            // The block lives on the heap, so this pointer stays good when its owner is moved into
            // the list.
            current = block.get();
            m_Blocks.push_back(std::move(block));
            ++blockCounter;
        }
        current->AddStitch(x, y, dx, dy, kind);
    }
    return true;
}

bool CQV_FileEmbroideryReaderPes::ReadPesHeader()
{
    // Read before the scan, so that Read can still seek to the PEC section when the mark is not
    // found.
    m_PecOffset = m_Reader.ReadUInt32();
    m_Reader.ReadUInt16();
    m_Reader.ReadUInt16();
    m_Reader.ReadUInt16();
    if (m_Reader.ReadUInt32() != 0xFFFF) {
        int steps = 0;
        for (;; ++steps) {
            if (steps >= kMaxHeaderScanSteps)
                return false;
            // A step takes one byte, or two when the first is 0xFF. The step limit also ends the
            // scan in a file that has run out of bytes.
            if (m_Reader.ReadByte() == 0xFF && m_Reader.ReadByte() == 0xFF)
                break;
        }
    }
    std::string name;
    if (m_Reader.ReadString16(name) && name == "CEmbOne") {
        m_pCEmbOne = std::make_unique<CQV_FileBrotherPes_CEmbOne>();
        m_pCEmbOne->ReadSection(m_Reader);
    }
    // The second name is read whether or not the first one matched. Neither section is required,
    // and a header without them still counts as read.
    if (m_Reader.ReadString16(name) && name == "CSewSeg") {
        m_pCSewSeg = std::make_unique<CQV_FileBrotherPes_CSewSeg>();
        m_pCSewSeg->ReadSection(m_Reader);
    }
    return true;
}

bool CQV_FileEmbroideryReaderPes::Read(const char* path)
{
    m_Error = 0;
    m_pCEmbOne.reset();
    m_pCSewSeg.reset();
    m_pPec.reset();
    m_Version.clear();
    // The importer reports error 2 as a file that cannot be opened; the failures further down
    // leave the error at 0 and are reported as damage.
    if (!m_Reader.OpenFile(path)) {
        m_Error = 2;
        return false;
    }
    m_pPattern = std::make_unique<CQV_FileEmbroideryPattern>();
    m_pPattern->Init();

    bool ok = m_Reader.GetSize() >= 8;
    uint8_t magic[4] = {};
    for (uint8_t& b : magic)
        b = m_Reader.ReadByte();
    // Clearing bit 0x10 turns 'S' (0x53) into 'C' (0x43), so one comparison accepts both "#PES"
    // and "#PEC".
    ok = ok && magic[0] == '#' && magic[1] == 'P' && magic[2] == 'E' && (magic[3] & ~0x10) == 'C';
    bool headerRead = true;
    if (ok) {
        for (int i = 0; i < 4; ++i)
            m_Version.push_back(char(m_Reader.ReadByte()));
        if (magic[3] == 'S')
            headerRead = ReadPesHeader();
        else
            m_PecOffset = m_Reader.GetPosition();
    }
    // A PEC offset outside the file means the file was cut short or is not a
    // design at all: refuse it instead of reading stitches from elsewhere.
    ok = ok && m_Reader.Seek(m_PecOffset);
    if (ok) {
        m_pPec = std::make_unique<CQV_FileBrotherPes_PecCodeBlock>();
        // The stitches come from the PEC section alone: a header whose mark lies past
        // the scan still gives its design when the PEC section is where the file
        // says (refusing it lost the whole design); without either it is no design.
        if (!m_pPec->ReadSection(m_Reader) && !headerRead)
            ok = false;
    }
    m_Reader.Close();
    if (!ok)
        return false;
    Emit(m_pPec->m_Blocks, QV_STITCH_PEC_NORMAL);
    return true;
}
