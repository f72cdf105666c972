/*
 * Reads EXIF data with libexif in two ways: Open keeps the data of a file's head in the object for
 * GetResolution, while ReadOrientation and DumpToConsole load a file, answer and release what they
 * loaded. Open asks for an entry in either of two folders; the other two ask for the EXIF version
 * tag.
 */
#include "toolkit/graphics/CQV_ExifReader.h"

#include <cstdio>
#include <new>

#include <libexif/exif-mnote-data.h>
#include <libexif/exif-utils.h>

#include "toolkit/core/CQV_Path.h"

namespace {

constexpr size_t kMaxExifBytes = 128000;

// The first bytes of the file in a new[] buffer; null when it cannot be read.
uint8_t* ReadHead(const CQV_Path& path, size_t* pLength)
{
    *pLength = 0;
    FILE* pFile = QV_FileOpen(path, "rb");
    if (!pFile)
        return nullptr;
    // The nothrow form turns a failed allocation into a null result, so the file is still closed
    // below.
    uint8_t* pBytes = new (std::nothrow) uint8_t[kMaxExifBytes];
    // An empty file gives a buffer with a length of 0, which callers test apart from null.
    if (pBytes)
        *pLength = std::fread(pBytes, 1, kMaxExifBytes, pFile);
    std::fclose(pFile);
    return pBytes;
}

bool HasExifVersion(ExifData* pData)
{
    return exif_content_get_entry(pData->ifd[EXIF_IFD_EXIF], EXIF_TAG_EXIF_VERSION) != nullptr;
}

int OrientationOf(ExifData* pData)
{
    ExifEntry* e = exif_content_get_entry(pData->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    if (!e || e->format != EXIF_FORMAT_SHORT || e->size < 2)
        return 0;
    // The bytes 00 06 read as 6 in big-endian order but as 1536 in little-endian, which the range
    // test would turn into 0; hence the file's own byte order.
    const int value = exif_get_short(e->data, exif_data_get_byte_order(pData));
    return value >= 1 && value <= 8 ? value : 0;
}

} // namespace

CQV_ExifReader::CQV_ExifReader() = default;

CQV_ExifReader::~CQV_ExifReader()
{
    Close();
}

bool CQV_ExifReader::Open(const CQV_Path& path)
{
    // Drops the previous file first, so a failed Open leaves none of its data to query.
    Close();
    size_t length = 0;
    m_pBytes = ReadHead(path, &length);
    if (!m_pBytes)
        return false;
    m_pData = length ? exif_data_new_from_data(m_pBytes, (unsigned int)length) : nullptr;
    // libexif answers every buffer with a data object; without EXIF its folders are empty.
    if (m_pData && !m_pData->ifd[EXIF_IFD_0]->count && !m_pData->ifd[EXIF_IFD_EXIF]->count) {
        // Dropped so that a null m_pData also means a file without EXIF, which GetResolution
        // tests.
        exif_data_unref(m_pData);
        m_pData = nullptr;
    }
    if (!m_pData)
        return false;
    m_nByteOrder = exif_data_get_byte_order(m_pData);
    return true;
}

bool CQV_ExifReader::GetResolution(double* pX, double* pY)
{
    if (!m_pData)
        return false;
    auto read = [this](ExifTag tag, double* pOut) {
        ExifEntry* e = exif_content_get_entry(m_pData->ifd[EXIF_IFD_0], tag);
        // A rational is two 32-bit numbers, 8 bytes in all. A missing or different entry leaves
        // *pOut unchanged.
        if (!e || e->format != EXIF_FORMAT_RATIONAL || e->size < 8)
            return false;
        const ExifRational r = exif_get_rational(e->data, m_nByteOrder);
        // A zero denominator has no value; it reads as 0, which callers treat as unknown.
        *pOut = r.denominator ? (double)(r.numerator / r.denominator) : 0.0;
        return true;
    };
    // Both are read before the results are combined, so Y is still filled when X is missing.
    const bool x = read(EXIF_TAG_X_RESOLUTION, pX);
    const bool y = read(EXIF_TAG_Y_RESOLUTION, pY);
    return x && y;
}

void CQV_ExifReader::Close()
{
    if (m_pData)
        exif_data_unref(m_pData);
    // Nulling the pointers lets Close run repeatedly, as Open and the destructor both call it.
    m_pData = nullptr;
    delete[] m_pBytes;
    m_pBytes = nullptr;
}

int CQV_ExifReader::ReadOrientation(const CQV_Path& path)
{
    ExifData* pData = exif_data_new_from_file(path.GetPathText());
    if (!pData)
        return 0;
    // A file without the version tag answers 0, just like a missing or out-of-range orientation.
    const int orientation = HasExifVersion(pData) ? OrientationOf(pData) : 0;
    exif_data_unref(pData);
    return orientation;
}

bool CQV_ExifReader::DumpToConsole(const CQV_Path& path)
{
    size_t length = 0;
    uint8_t* pBytes = ReadHead(path, &length);
    ExifData* pData = pBytes && length ? exif_data_new_from_data(pBytes, (unsigned int)length) : nullptr;
    const bool ok = pData && HasExifVersion(pData);
    if (ok) {
        if (exif_content_get_entry(pData->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION))
            std::printf("Orient: %d\n", OrientationOf(pData));
        // Null when the file has no maker note that libexif understands; the count of 0 then skips
        // the loop.
        ExifMnoteData* pNote = exif_data_get_mnote_data(pData);
        const unsigned count = pNote ? exif_mnote_data_count(pNote) : 0;
        char value[1025];
        for (unsigned i = 0; i < count; ++i) {
            std::printf("Dumping %u\n", i);
            if (const char* p = exif_mnote_data_get_name(pNote, i))
                std::printf("Name: %s\n", p);
            if (const char* p = exif_mnote_data_get_title(pNote, i))
                std::printf("Title: %s\n", p);
            if (const char* p = exif_mnote_data_get_description(pNote, i))
                std::printf("Description: %s\n", p);
            if (const char* p = exif_mnote_data_get_value(pNote, i, value, 1024))
                std::printf("Value: %s\n", p);
        }
    }
    // The data object can exist although ok is false, so it is released outside the block above.
    if (pData)
        exif_data_unref(pData);
    delete[] pBytes;
    return ok;
}
