/*
 * Reads and writes binary cut files that begin with #FCM, little-endian, with coordinates in
 * hundredths of a millimetre. Reading walks the bytes once and hands pieces, lines, curves and
 * circles to the sink's callbacks without filling the piece tree; counts are checked against the
 * bytes left before they drive a loop. Writing turns the piece tree into one string, sizes and
 * offsets included, and then saves it in one step. Points are stored relative to their piece's
 * centre, so a path must join its piece, and a segment its path, before points are added.
 */
#include "app/files/machine/CQV_MivoFcmFile.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "app/files/common/QV_WholeFileOpen_p.h"
#include "toolkit/core/QV_SafeWrite.h"
#include "toolkit/ui/QV_MeasureUnit.h"

namespace {

// Larger files are not cut files a machine takes.
constexpr int64_t kMaxFileBytes = int64_t(256) << 20;
// The fewest bytes a record can take, so that a count the data cannot hold fails
// at once instead of reading zeros for billions of rounds.
constexpr int64_t kPieceMinBytes = 4 * 5 + 4 * 6 + 4 * 5 + 4;
constexpr int64_t kPathMinBytes = 4 * 6;
constexpr int64_t kSegmentMinBytes = 8;
constexpr int64_t kPointBytes = 8;
// The name's length is one byte, so the name is cut to what it can say.
constexpr size_t kMaxNameUnits = 255;

void PutU8(std::string& out, uint8_t v)
{
    out.push_back(char(v));
}

void PutU16(std::string& out, uint16_t v)
{
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}

void PutU32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(char((v >> (8 * i)) & 0xFF));
}

void PutF32(std::string& out, float f)
{
    uint32_t v = 0;
    std::memcpy(&v, &f, 4);
    PutU32(out, v);
}

void PutS32(std::string& out, int64_t v)
{
    PutU32(out, uint32_t(int32_t(v)));
}

// The code points of UTF-8 text; false for text that is not valid UTF-8, and
// with bReplace the invalid sequences become U+FFFD instead.
bool DecodeUtf8(const std::string& text, std::vector<char32_t>& out, bool bReplace)
{
    out.clear();
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = (unsigned char)text[i];
        int n = 0;
        char32_t cp = 0, min = 0;
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        if ((c & 0xE0) == 0xC0)
            n = 1, cp = c & 0x1F, min = 0x80;
        else if ((c & 0xF0) == 0xE0)
            n = 2, cp = c & 0x0F, min = 0x800;
        else if ((c & 0xF8) == 0xF0)
            n = 3, cp = c & 0x07, min = 0x10000;
        bool ok = n > 0;
        for (int k = 1; ok && k <= n; ++k) {
            if (i + size_t(k) >= text.size() || ((unsigned char)text[i + size_t(k)] & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | ((unsigned char)text[i + size_t(k)] & 0x3F);
        }
        // The minimum refuses forms longer than the value needs: C0 80 decodes to 0, which is
        // below 0x80. Surrogates and values above 0x10FFFF are not characters either.
        ok = ok && cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        if (!ok) {
            if (!bReplace)
                return false;
            out.push_back(0xFFFD);
            // Just one byte is passed, so the rest of a broken sequence is examined anew: E2 82 at
            // the end of the text gives two replacement characters.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(n) + 1;
    }
    return true;
}

void EncodeUtf8(char32_t cp, std::string& out)
{
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

} // namespace

// Halves round away from zero, so mirrored points stay mirrored: 0.125 mm gives 13 and -0.125 mm
// gives -13. Infinity and NaN become 0.
int64_t QV_FcmHundredths(double mm)
{
    const double v = mm * 100.0;
    if (!std::isfinite(v))
        return 0;
    const double r = v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
    // Values a 32-bit field can hold.
    if (r > 2147483647.0)
        return 2147483647;
    if (r < -2147483648.0)
        return -2147483647 - 1;
    return int64_t(r);
}

void QV_FCM_SEGMENT::AddPointInches(double x, double y)
{
    AddPoint(x * qv_measure_unit::kMmPerInch, y * qv_measure_unit::kMmPerInch);
}

// The centre is taken as it is at this call, and later changes to the piece do not move stored
// points. Without a path or piece it counts as 0. With a centre at 50 mm, an x of 62.5 mm is
// stored as 1250.
void QV_FCM_SEGMENT::AddPoint(double x, double y)
{
    const FCM_PIECE* piece = m_pPath ? m_pPath->m_pPiece : nullptr;
    const double cx = piece ? piece->CentreX() : 0.0, cy = piece ? piece->CentreY() : 0.0;
    auto p = std::make_unique<QV_FCM_POINT>();
    p->x = QV_FcmHundredths(x - cx);
    p->y = QV_FcmHundredths(y - cy);
    m_Points.push_back(std::move(p));
}

// Kind 1 holds curves of three points each, and its count is in curves: 7 points give a count of 2
// and six points written. Leaving out the remainder keeps the count and the data in step for the
// reader.
void QV_FCM_SEGMENT::Write(std::string& out) const
{
    PutU32(out, uint32_t(m_Kind));
    PutU32(out, uint32_t(m_Kind == 1 ? m_Points.size() / 3 : m_Points.size()));
    const size_t n = m_Kind == 1 ? m_Points.size() / 3 * 3 : m_Points.size();
    for (size_t i = 0; i < n; ++i) {
        PutS32(out, m_Points[i]->x);
        PutS32(out, m_Points[i]->y);
    }
}

// The path takes ownership, so the caller must neither delete the segment nor add it twice. The
// back pointer set here is what lets AddPoint find the centre.
void QV_FCM_PATH::AddSegment(QV_FCM_SEGMENT* pSegment)
{
    if (!pSegment)
        return;
    pSegment->m_pPath = this;
    m_Segments.emplace_back(pSegment);
}

QV_FCM_SEGMENT* QV_FCM_PATH::GetLastSegment() const
{
    return m_Segments.empty() ? nullptr : m_Segments.back().get();
}

// For a circle path this point is the circle's centre, since Write puts it where the reader
// expects that. The path must already be in its piece.
void QV_FCM_PATH::MoveToInches(double x, double y)
{
    const double cx = m_pPiece ? m_pPiece->CentreX() : 0.0, cy = m_pPiece ? m_pPiece->CentreY() : 0.0;
    m_StartX = QV_FcmHundredths(x * qv_measure_unit::kMmPerInch - cx);
    m_StartY = QV_FcmHundredths(y * qv_measure_unit::kMmPerInch - cy);
}

void QV_FCM_PATH::SetCircle(double radiusMm)
{
    // Adding 0.5 before the cut to an integer rounds to the nearest: 2.5 mm gives 250.5 and is
    // stored as 250. NaN, infinite and negative radii become 0.
    const double r = radiusMm * 100.0 + 0.5;
    m_Radius = std::isfinite(r) && r > 0 ? int64_t(std::fmin(r, 2147483647.0)) : 0;
    m_Flags |= 0x10;
}

void QV_FCM_PATH::Write(std::string& out) const
{
    PutU32(out, 4);
    PutU32(out, uint32_t(m_Flags));
    // The circle form: no segments, one centre, the radius, then the centre itself. Segments the
    // path may hold are not written.
    if (m_Flags & 0x10) {
        PutU32(out, 0);
        PutU32(out, 1);
        PutU32(out, uint32_t(m_Radius));
        PutS32(out, m_StartX);
        PutS32(out, m_StartY);
        return;
    }
    PutU32(out, uint32_t(m_Segments.size()));
    PutU32(out, 0);
    out.append(3, '\0');
    PutU8(out, (m_Flags & 1) ? 0 : 63);
    PutS32(out, m_StartX);
    PutS32(out, m_StartY);
    for (const auto& s : m_Segments)
        s->Write(out);
}

void FCM_PIECE::AddPath(QV_FCM_PATH* pPath)
{
    if (!pPath)
        return;
    pPath->m_pPiece = this;
    m_Paths.emplace_back(pPath);
}

bool FCM_DOCUMENT::AddPiece(FCM_PIECE* pPiece)
{
    if (!pPiece)
        return false;
    m_Pieces.emplace_back(pPiece);
    return true;
}

bool CQV_MivoFcmFile::ReadFile(const CQV_Path& path)
{
    m_Error = kNoError;
    const QV_WholeFileOpen opened = QV_OpenWholeFile(m_Reader, path, kMaxFileBytes);
    if (opened != QV_WholeFileOpen::kOpened) {
        m_Error = kCannotOpen;
        return false;
    }
    const bool ok = QV_FcmContent_Read(&m_Data, this);
    m_Reader.Close();
    return ok;
}

bool CQV_MivoFcmFile::ReadMemory(const uint8_t* pData, size_t nSize)
{
    m_Error = kNoError;
    if (!m_Reader.OpenMemory(const_cast<uint8_t*>(pData), int64_t(nSize), kQV_BitReaderCopyMemory)) {
        m_Error = kCannotOpen;
        return false;
    }
    const bool ok = QV_FcmContent_Read(&m_Data, this);
    m_Reader.Close();
    return ok;
}

bool CQV_MivoFcmFile::ReadFcm()
{
    CQV_BitReaderLittleEndian& r = m_Reader;
    // Set ahead, so that a plain return of false below reports damage; cancelling replaces it and
    // reaching the end clears it.
    m_Error = kDamaged;
    static const char kMagic[4] = {'#', 'F', 'C', 'M'};
    for (char c : kMagic)
        if (!Have(1) || char(r.ReadUInt8()) != c)
            return false;
    r.Skip(4 + 4 + 4 + 8);
    const int64_t nameUnits = r.ReadUInt8();
    if (!Have(2 * nameUnits))
        return false;
    r.Skip(2 * nameUnits);
    uint16_t value = 0;
    bool marker = false;
    // The marker is looked for in up to 20 words, as it need not come first. The bytes this class
    // writes, 01 20 00 01 20 00 03 03, read as 0x2001, 0x0100, 0x0020 and 0x0303, so it is found
    // at the fourth word.
    for (int i = 0; i < 20 && Have(2); ++i) {
        value = r.ReadUInt16();
        if (value == 0x0303 || value == 0x0403) {
            marker = true;
            break;
        }
    }
    if (!marker && value == 0)
        return false;
    // The header's words are all there, or the file was cut short.
    if (!Have(4))
        return false;
    const int64_t thumbnail = r.ReadUInt32();
    // Behind the thumbnail the writer puts its 8-byte trailer and five words, the 28 bytes skipped
    // below, then the piece count and one more word: 36 bytes in all.
    if (!Have(thumbnail) || !Have(thumbnail + 4 + 6 * 4 + 4 + 4))
        return false;
    r.Skip(thumbnail);
    r.Skip(4 + 6 * 4);
    const int64_t pieces = r.ReadUInt32();
    r.Skip(4);
    if (!Have(4 * pieces + 4))
        return false;
    r.Skip(4 * pieces);
    const int64_t numbers = r.ReadUInt32();
    if (!Have(2 * numbers) || !Have(pieces * kPieceMinBytes + 2 * numbers))
        return false;
    r.Skip(2 * numbers);
    for (int64_t i = 0; i < pieces; ++i) {
        if (Cancelled()) {
            m_Error = kCancelled;
            return false;
        }
        if (!ReadPiece())
            return false;
    }
    m_Error = kNoError;
    return true;
}

bool CQV_MivoFcmFile::ReadPiece()
{
    CQV_BitReaderLittleEndian& r = m_Reader;
    if (!Have(kPieceMinBytes))
        return false;
    // Five words and four floats are passed over to reach the piece's centre, which is added to
    // each point below, so the sink gets positions that no longer depend on the piece.
    r.Skip(5 * 4 + 4 * 4);
    const double ox = r.ReadFloat(), oy = r.ReadFloat();
    r.Skip(5 * 4);
    const int64_t paths = r.ReadUInt32();
    if (!Have(paths * kPathMinBytes))
        return false;
    // When the read fails or is cancelled after this call, EndPiece does not follow, and the sink
    // keeps what it was given so far.
    if (m_Sink.BeginPiece)
        m_Sink.BeginPiece(m_Sink.pUser);
    // Coordinates are signed but read as unsigned words: 0xFFFFFF9C becomes -100.
    auto sx = [](int64_t v) { return double(int32_t(uint32_t(v))); };
    for (int64_t p = 0; p < paths; ++p) {
        if (Cancelled()) {
            m_Error = kCancelled;
            return false;
        }
        if (!Have(kPathMinBytes))
            return false;
        r.Skip(8);
        const int64_t flags = r.ReadUInt32();
        // Declarators run from left to right, so the reads follow the file. The flags decide the
        // meaning: for a circle b counts the centres and c is the radius, for an outline a counts
        // the segments.
        const int64_t a = r.ReadUInt32(), b = r.ReadUInt32(), c = r.ReadUInt32();
        if (flags & 0x10) {
            if (!Have(b * kPointBytes))
                return false;
            for (int64_t k = 0; k < b; ++k) {
                const double x = sx(r.ReadUInt32()), y = sx(r.ReadUInt32());
                if (m_Sink.Circle)
                    m_Sink.Circle(m_Sink.pUser, double(c), x + ox, y + oy);
            }
            continue;
        }
        if (!Have(kPointBytes + a * kSegmentMinBytes))
            return false;
        const double x0 = sx(r.ReadUInt32()), y0 = sx(r.ReadUInt32());
        if (m_Sink.MoveTo)
            m_Sink.MoveTo(m_Sink.pUser, x0 + ox, y0 + oy);
        for (int64_t s = 0; s < a; ++s) {
            // Checked again for each segment, because the points of earlier ones have used up
            // bytes since the test above.
            if (!Have(kSegmentMinBytes))
                return false;
            const int64_t kind = r.ReadUInt32(), count = r.ReadUInt32();
            if (kind != 0 && kind != 1)
                return false;
            const int64_t perItem = kind == 1 ? 3 : 1;
            if (!Have(count * perItem * kPointBytes))
                return false;
            for (int64_t k = 0; k < count; ++k) {
                double v[6] = {};
                for (int64_t q = 0; q < perItem; ++q) {
                    v[2 * q] = sx(r.ReadUInt32()) + ox;
                    v[2 * q + 1] = sx(r.ReadUInt32()) + oy;
                }
                if (kind == 1 && m_Sink.CurveTo)
                    m_Sink.CurveTo(m_Sink.pUser, v[0], v[1], v[2], v[3], v[4], v[5]);
                else if (kind == 0 && m_Sink.LineTo)
                    m_Sink.LineTo(m_Sink.pUser, v[0], v[1]);
            }
        }
        if (m_Sink.EndPath)
            m_Sink.EndPath(m_Sink.pUser, !(flags & 1));
    }
    if (m_Sink.EndPiece)
        m_Sink.EndPiece(m_Sink.pUser);
    return true;
}

// The whole file is built in memory first, so a failure there returns before the target is
// touched.
bool CQV_MivoFcmFile::WriteFile(const CQV_Path& path)
{
    std::string data;
    if (!QV_FcmContent_Write(&m_Data, this, data))
        return false;
    std::error_code ec;
    return qv_safe::WriteFileAtomically(path.GetPathString(), data.data(), data.size(), ec);
}

// A thumbnail is required: with neither its bytes nor a readable path to it, the save fails. The
// output is appended to at the end, so a failure leaves it as it was.
bool CQV_MivoFcmFile::WriteHeaderSection(std::string& out)
{
    std::string thumbnail = m_Thumbnail;
    if (thumbnail.empty()) {
        size_t size = 0;
        char* bytes = m_ThumbnailPath.GetPathString().empty() ? nullptr : QV_ReadWholeFile(m_ThumbnailPath, &size);
        if (!bytes)
            return false;
        thumbnail.assign(bytes, size);
        delete[] bytes;
    }
    if (thumbnail.size() < 6 || thumbnail.size() > 0xFFFFFFFFu)
        return false;
    // The thumbnail's own size goes over its bytes 2 to 5, low byte first, hence the minimum of
    // six bytes: a size of 1000 gives E8 03 00 00.
    for (int i = 0; i < 4; ++i)
        thumbnail[size_t(2 + i)] = char((thumbnail.size() >> (8 * i)) & 0xFF);

    const std::string name = m_Data.m_Name.GetString() ? m_Data.m_Name.GetString() : "";
    std::vector<char32_t> points;
    DecodeUtf8(name, points, true);
    std::string shown;
    for (char32_t cp : points)
        EncodeUtf8(cp, shown);
    std::string first;
    for (size_t i = 0; i < 8; ++i)
        first.push_back(i < shown.size() ? shown[i] : '\0');
    std::u16string units;
    if (DecodeUtf8(name, points, false)) {
        for (char32_t cp : points) {
            const size_t need = cp >= 0x10000 ? 2 : 1;
            // Cut between characters, never inside a surrogate pair.
            if (units.size() + need > kMaxNameUnits)
                break;
            if (cp >= 0x10000) {
                // A code point above 0xFFFF takes two units: 0x1F600 becomes 0xD83D and 0xDE00.
                units.push_back(char16_t(0xD800 + ((cp - 0x10000) >> 10)));
                units.push_back(char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF)));
            } else {
                units.push_back(char16_t(cp));
            }
        }
    }
    PutU8(first, uint8_t(units.size()));
    for (char16_t u : units)
        PutU16(first, uint16_t(u));
    static const unsigned char kFixed[8] = {0x01, 0x20, 0x00, 0x01, 0x20, 0x00, 0x03, 0x03};
    first.append(reinterpret_cast<const char*>(kFixed), 8);
    PutU32(first, uint32_t(thumbnail.size()));
    std::string web = "1WEB";
    PutU32(web, 200);

    // The section's size covers the name part, the thumbnail and the trailer, but not its own four
    // bytes.
    PutU32(out, uint32_t(first.size() + thumbnail.size() + web.size()));
    out += first;
    out += thumbnail;
    out += web;
    return true;
}

void CQV_MivoFcmFile::WritePiece(const FCM_PIECE& piece, std::string& out)
{
    PutU32(out, 0);
    PutU32(out, 0);
    auto size = [](double mm) {
        const double v = std::trunc(mm * 100.0);
        return uint32_t(std::isfinite(v) && v > 0 ? std::fmin(v, 4294967295.0) : 0.0);
    };
    PutU32(out, size(piece.m_Right - piece.m_Left));
    PutU32(out, size(piece.m_Bottom - piece.m_Top));
    PutU32(out, 1);
    PutF32(out, 1.0f);
    PutF32(out, 0.0f);
    PutF32(out, 0.0f);
    PutF32(out, 1.0f);
    PutF32(out, float(piece.CentreX() * 100.0));
    PutF32(out, float(piece.CentreY() * 100.0));
    for (uint32_t v : {0u, 0u, 4u, 4u})
        PutU32(out, v);
    PutU8(out, 1);
    // The label is a letter and two digits, which always fill the three bytes copied: 1 gives A01,
    // 99 gives A99, 100 gives B00. At 2600 the letters start again with A00.
    const int64_t n = m_Data.m_LabelCounter++;
    char label[8];
    std::snprintf(label, sizeof label, (n % 100) <= 9 ? "%c0%d" : "%c%d", char(65 + (n / 100) % 26),
                  int(n % 100));
    out.append(label, 3);
    PutU32(out, uint32_t(piece.m_Paths.size()));
    for (const auto& path : piece.m_Paths) {
        std::string record;
        path->Write(record);
        PutU32(out, uint32_t(record.size()));
        out += record;
    }
}

bool CQV_MivoFcmFile::WriteFcm(std::string& out)
{
    m_Data.m_Name = m_FileName;
    m_Data.m_Written = 1;
    // Restarting the counter gives the pieces the same labels at each save.
    m_Data.m_LabelCounter = 1;
    out = "#FCM0100";
    PutU32(out, 400000001u);
    if (!WriteHeaderSection(out))
        return false;
    const uint32_t height = m_Data.m_MatKind == 1 ? 60360u : 29880u;
    for (uint32_t v : {16u, 0u, 29667u, height, 700u})
        PutU32(out, v);
    const uint32_t n = uint32_t(m_Data.m_Pieces.size());
    PutU32(out, n);
    PutU32(out, 0);
    std::vector<std::string> records(n);
    uint32_t total = 0;
    for (uint32_t i = 0; i < n; ++i) {
        // The table holds running totals, the end of each record counted from the first one:
        // records of 100 and 80 bytes give 100 and 180. The records are therefore built before the
        // table is written.
        WritePiece(*m_Data.m_Pieces[i], records[i]);
        total += uint32_t(records[i].size());
        PutU32(out, total);
    }
    PutU32(out, n);
    for (uint32_t i = 0; i < n; ++i)
        PutU16(out, uint16_t(i));
    for (const std::string& record : records)
        out += record;
    return true;
}

void QV_FcmFile_InitBase(QV_FCM_FILE* pFile)
{
    pFile->m_ThumbnailPath = CQV_Path();
    pFile->m_FileName = CQV_String();
}

void QV_FcmFile_Init(QV_FCM_FILE* pFile)
{
    QV_FcmFile_InitBase(pFile);
    pFile->m_Thumbnail.clear();
    pFile->m_Sink = QV_FCM_SINK();
    pFile->m_Data.DeletePieces();
    pFile->m_Reader.Close();
    pFile->m_Error = CQV_MivoFcmFile::kNoError;
}

// The sink and the thumbnail bytes are kept here; QV_FcmFile_Init clears those as well.
void QV_FcmFile_Free(QV_FCM_FILE* pFile)
{
    pFile->m_Reader.Close();
    pFile->m_Data.DeletePieces();
    QV_FcmFile_InitBase(pFile);
}

bool QV_FcmFile_Load(QV_FCM_FILE* pFile, const CQV_Path& path)
{
    return pFile->ReadFile(path);
}

bool QV_FcmFile_Save(QV_FCM_FILE* pFile, const CQV_Path& path)
{
    return pFile->WriteFile(path);
}

bool QV_FcmContent_AddPiece(QV_FCM_CONTENT* pContent, FCM_PIECE* pPiece)
{
    return pContent->AddPiece(pPiece);
}

// The file's reader must already be open: ReadFile and ReadMemory open it, call this, and close it
// again whatever the result.
bool QV_FcmContent_Read(QV_FCM_CONTENT*, QV_FCM_FILE* pFile)
{
    return pFile->ReadFcm();
}

bool QV_FcmContent_Write(QV_FCM_CONTENT*, QV_FCM_FILE* pFile, std::string& out)
{
    return pFile->WriteFcm(out);
}
