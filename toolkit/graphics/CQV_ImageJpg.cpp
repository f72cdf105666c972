/*
 * Decodes JPEG files or buffers into the image's pixels and compresses raw rows back to JPEG, on
 * disk or in memory. Both load calls end in Decode, which hands the work to QV_JpegDecode and
 * takes over its result only on success. Both encoders run Compress on a compressor whose
 * destination is already set; a libjpeg error jumps back to the setjmp in the calling function,
 * which cleans up and reports failure. The remaining functions split an ICC profile into APP2
 * markers, join it again, and find a JPEG stream inside other data.
 */
#include "toolkit/graphics/CQV_ImageJpg.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include <jerror.h>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/graphics/CQV_ColorProfile.h"
#include "toolkit/graphics/QV_Jpeg_p.h"
#include "toolkit/graphics/QV_SafeFile_p.h"

namespace {

constexpr int kIccMarker = JPEG_APP0 + 2;
// Twelve bytes of signature, then one byte for the sequence number and one for the marker count.
constexpr size_t kIccHeader = 14;
constexpr size_t kEncodeStep = 16384;

// A marker's 16-bit length counts its own two bytes, so 65535 - 2 - 14 header bytes leaves 65519
// for profile data.
constexpr unsigned kIccBytesPerMarker = 65519;

// Growing memory destination of the encoder.
struct GrowingDest {
    // Must stay the first member: libjpeg holds only a pointer to it, and the callbacks cast that
    // pointer back to GrowingDest.
    jpeg_destination_mgr pub;
    JOCTET* pBuffer;
    size_t nSize;
};

void DestInit(j_compress_ptr cinfo)
{
    GrowingDest* d = reinterpret_cast<GrowingDest*>(cinfo->dest);
    d->pBuffer = static_cast<JOCTET*>(std::malloc(kEncodeStep));
    if (!d->pBuffer)
        ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
    d->nSize = kEncodeStep;
    d->pub.next_output_byte = d->pBuffer;
    d->pub.free_in_buffer = kEncodeStep;
}

// libjpeg calls this when the whole buffer is full, so all nSize bytes are kept and writing
// resumes right behind them. The new position needs the old nSize, which is why nSize is raised
// last. If realloc fails, pBuffer still holds the old block for the error path to free.
boolean DestGrow(j_compress_ptr cinfo)
{
    GrowingDest* d = reinterpret_cast<GrowingDest*>(cinfo->dest);
    JOCTET* pNew = static_cast<JOCTET*>(std::realloc(d->pBuffer, d->nSize + kEncodeStep));
    if (!pNew)
        ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
    d->pBuffer = pNew;
    d->pub.next_output_byte = pNew + d->nSize;
    d->pub.free_in_buffer = kEncodeStep;
    d->nSize += kEncodeStep;
    return TRUE;
}

// Nothing to flush: the encoder works out the final length from free_in_buffer.
void DestTerm(j_compress_ptr) {}

// Writes the rows through an open compressor; the caller owns the destination.
bool Compress(j_compress_ptr cinfo, long nWidth, long nHeight, int nBitsPerPixel, const uint8_t* pPixels,
              long nQuality, long nDpiX, long nDpiY, bool bDensity, const uint8_t* pIcc = nullptr,
              unsigned nIccLength = 0)
{
    cinfo->image_width = (JDIMENSION)nWidth;
    cinfo->image_height = (JDIMENSION)nHeight;
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_RGB;
    // Needs in_color_space set beforehand, and resets quality and density, so both are set after
    // it.
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, (int)nQuality, TRUE);
    // At 72 x 72 the library's default density fields are left as they are.
    if (bDensity && (nDpiX != 72 || nDpiY != 72)) {
        cinfo->density_unit = 1;
        cinfo->X_density = (UINT16)nDpiX;
        cinfo->Y_density = (UINT16)nDpiY;
    }
    jpeg_start_compress(cinfo, TRUE);
    // Markers have to go out after jpeg_start_compress and before the first scan line.
    if (pIcc && nIccLength)
        QV_WriteIccProfile(cinfo, pIcc, nIccLength);
    const size_t srcBytes = (size_t)nBitsPerPixel / 8;
    JSAMPARRAY row = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                                 (JDIMENSION)(nWidth * 3), 1);
    // Source rows are tightly packed, with no padding: at 32 bits and a width of 10, row 2 starts
    // at byte 80. The fourth byte of each pixel is skipped.
    for (long y = 0; y < nHeight; ++y) {
        const uint8_t* s = pPixels + (size_t)y * (size_t)nWidth * srcBytes;
        for (long x = 0; x < nWidth; ++x) {
            row[0][3 * x] = s[srcBytes * x];
            row[0][3 * x + 1] = s[srcBytes * x + 1];
            row[0][3 * x + 2] = s[srcBytes * x + 2];
        }
        jpeg_write_scanlines(cinfo, row, 1);
    }
    jpeg_finish_compress(cinfo);
    return true;
}

bool ValidWriterInput(long nWidth, long nHeight, int nBitsPerPixel, const uint8_t* pPixels)
{
    // libjpeg itself refuses sizes beyond its limit (and the writers recover from that).
    return pPixels && nWidth > 0 && nHeight > 0 && nWidth <= 0x7FFFFFFF && nHeight <= 0x7FFFFFFF &&
           (nBitsPerPixel == 24 || nBitsPerPixel == 32);
}

bool WriteJpegStream(FILE* pFile, const QV_JPEG_SAVE_OPTIONS& options, long nWidth, long nHeight,
                     int nBitsPerPixel, const uint8_t* pPixels)
{
    jpeg_compress_struct cinfo;
    QV_JpegErrorMgr jerr;
    long code = 0;
    // Zeroed before the setjmp so that jpeg_destroy_compress can cope even when
    // jpeg_create_compress itself fails.
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = QV_JpegStdError(&jerr, &code);
    if (setjmp(jerr.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, pFile);
    Compress(&cinfo, nWidth, nHeight, nBitsPerPixel, pPixels, options.nQuality, options.nDpiX, options.nDpiY, true,
             options.pIccProfile, options.nIccLength);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

CQV_ImageJpg::CQV_ImageJpg() = default;
CQV_ImageJpg::~CQV_ImageJpg() = default;

void CQV_ImageJpg::SetQuality(long nQuality)
{
    // Clamps to 0..100, so -5 becomes 0 and 130 becomes 100. The writers here take their quality
    // as an argument, not from this member.
    m_nQuality = nQuality < 0 ? 0 : nQuality > 100 ? 100 : nQuality;
}

bool CQV_ImageJpg::LoadFile(const CQV_Path& path)
{
    // Cleared first, so a file that cannot be opened returns false with an error code of 0.
    m_nLastError = 0;
    FILE* pFile = QV_FileOpen(path, "rb");
    if (!pFile)
        return false;
    const bool ok = Decode(pFile, nullptr, 0);
    std::fclose(pFile);
    return ok;
}

bool CQV_ImageJpg::LoadFromMemory(const uint8_t* pData, size_t nLength)
{
    m_nLastError = 0;
    if (!pData || nLength == 0)
        return false;
    return Decode(nullptr, pData, nLength);
}

// Exactly one source is passed: an open file, which the caller closes, or a buffer.
bool CQV_ImageJpg::Decode(FILE* pFile, const uint8_t* pData, size_t nLength)
{
    CQV_ColorProfile profile;
    QV_JpegDecodeJob job;
    job.pFile = pFile;
    job.pData = pData;
    job.nLength = nLength;
    job.pProfile = &profile;
    const bool ok = QV_JpegDecode(&job);
    m_nLastError = job.nErrorCode;
    if (!ok)
        return false;
    // Reached only after a successful decode; a failed load changes m_nLastError and leaves the
    // previous image in place.
    Reset();
    m_nWidth = job.nWidth;
    m_nHeight = job.nHeight;
    m_nBitsPerPixel = (uint16_t)job.nBitsPerPixel;
    ReplacePixels(job.pPixels, job.nByteLength);
    return true;
}

bool QV_SaveImageJpg(const QV_JPEG_SAVE_OPTIONS& options, const CQV_Image& image, const CQV_Path& path)
{
    return QV_WriteJpegFile(options, (long)image.GetWidth(), (long)image.GetHeight(), image.GetBitsPerPixel(),
                            image.GetPixels(), path);
}

bool QV_WriteJpegFile(const QV_JPEG_SAVE_OPTIONS& options, long nWidth, long nHeight, int nBitsPerPixel,
                      const uint8_t* pPixels, const CQV_Path& path)
{
    if (!ValidWriterInput(nWidth, nHeight, nBitsPerPixel, pPixels))
        return false;
    QV_SafeFile file;
    if (!file.Open(path.GetPathText()))
        return false;
    if (!WriteJpegStream(file.File(), options, nWidth, nHeight, nBitsPerPixel, pPixels))
        return false;
    // Reached only once jpeg_finish_compress has written the end of the stream.
    return file.Commit();
}

uint8_t* QV_EncodeImageJpg(const CQV_Image& image, long nQuality, size_t* pLength)
{
    if (pLength)
        *pLength = 0;
    const long width = (long)image.GetWidth(), height = (long)image.GetHeight();
    if (image.GetBitsPerPixel() != 24 || !ValidWriterInput(width, height, 24, image.GetPixels()))
        return nullptr;
    jpeg_compress_struct cinfo;
    QV_JpegErrorMgr jerr;
    GrowingDest dest;
    long code = 0;
    std::memset(&cinfo, 0, sizeof cinfo);
    // Keeps pBuffer null until DestInit runs, so the error branch may free it at any point.
    std::memset(&dest, 0, sizeof dest);
    cinfo.err = QV_JpegStdError(&jerr, &code);
    if (setjmp(jerr.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(dest.pBuffer);
        return nullptr;
    }
    jpeg_create_compress(&cinfo);
    dest.pub.init_destination = DestInit;
    dest.pub.empty_output_buffer = DestGrow;
    dest.pub.term_destination = DestTerm;
    cinfo.dest = &dest.pub;
    Compress(&cinfo, width, height, 24, image.GetPixels(), nQuality, 72, 72, false);
    // For 20000 bytes of output the buffer has grown once to 32768 with 12768 free, which gives
    // 20000.
    const size_t length = dest.nSize - dest.pub.free_in_buffer;
    jpeg_destroy_compress(&cinfo);
    // Copied because the caller gets a new[] buffer, while the growing one comes from malloc and
    // must go to free.
    uint8_t* pOut = new (std::nothrow) uint8_t[length];
    if (pOut) {
        std::memcpy(pOut, dest.pBuffer, length);
        if (pLength)
            *pLength = length;
    }
    std::free(dest.pBuffer);
    return pOut;
}

bool QV_IsIccMarker(jpeg_saved_marker_ptr m)
{
    // The length test comes before the compare and also lets callers read bytes 12 and 13 and
    // subtract the header size without underflow.
    return m && m->marker == kIccMarker && m->data_length >= kIccHeader &&
           std::memcmp(m->data, "ICC_PROFILE\0", 12) == 0;
}

bool QV_WriteIccProfile(j_compress_ptr cinfo, const JOCTET* pProfile, unsigned int nLength)
{
    // Rounds up: 150000 bytes need 3 markers, the last holding 18962. The limit is checked before
    // anything is written, so a refusal leaves the stream untouched.
    const unsigned count = nLength / kIccBytesPerMarker + (nLength % kIccBytesPerMarker ? 1 : 0);
    // The sequence number and the count are single bytes.
    if (count > kQV_MaxIccMarkers)
        return false;
    unsigned remaining = nLength;
    for (unsigned seq = 1; remaining > 0; ++seq) {
        const unsigned n = remaining < kIccBytesPerMarker ? remaining : kIccBytesPerMarker;
        // The announced length must match the bytes that follow exactly: 12 of signature, 2 of
        // numbering and n of profile.
        jpeg_write_m_header(cinfo, kIccMarker, n + (unsigned)kIccHeader);
        for (const char c : {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', '\0'})
            jpeg_write_m_byte(cinfo, c);
        jpeg_write_m_byte(cinfo, (int)seq);
        jpeg_write_m_byte(cinfo, (int)count);
        for (unsigned i = 0; i < n; ++i)
            jpeg_write_m_byte(cinfo, pProfile[i]);
        pProfile += n;
        remaining -= n;
    }
    return true;
}

void QV_SetupReadIccProfile(j_decompress_ptr cinfo)
{
    // 0xFFFF is more than any marker can carry, so segments are kept whole.
    jpeg_save_markers(cinfo, kIccMarker, 0xFFFF);
}

bool QV_ReadIccProfile(j_decompress_ptr cinfo, uint8_t** ppProfile, unsigned int* pLength)
{
    *ppProfile = nullptr;
    *pLength = 0;
    if (!cinfo->marker_list)
        return false;
    int count = 0;
    bool seen[256] = {};
    size_t segmentLength[256] = {};
    // First pass: checks the numbering and notes the lengths without copying. APP2 markers of
    // other kinds are skipped.
    for (jpeg_saved_marker_ptr m = cinfo->marker_list; m; m = m->next) {
        if (!QV_IsIccMarker(m))
            continue;
        const int seq = m->data[12], markers = m->data[13];
        if (count == 0)
            count = markers;
        else if (markers != count)
            return false;
        // Numbers start at 1 and come from single bytes, so they stay inside the 256-entry tables.
        // A count of 0 fails here too.
        if (seq < 1 || seq > markers || seen[seq])
            return false;
        seen[seq] = true;
        segmentLength[seq] = m->data_length - kIccHeader;
    }
    if (count == 0)
        return false;
    // Offsets follow the sequence numbers, not the file order: if segment 2 (100 bytes) comes
    // before segment 1 (65519 bytes), they still land at 65519 and 0, 65619 in total.
    size_t offset[256] = {};
    size_t total = 0;
    for (int seq = 1; seq <= count; ++seq) {
        if (!seen[seq])
            return false;
        offset[seq] = total;
        total += segmentLength[seq];
    }
    if (total == 0)
        return false;
    uint8_t* pProfile = static_cast<uint8_t*>(std::malloc(total));
    if (!pProfile)
        return false;
    for (jpeg_saved_marker_ptr m = cinfo->marker_list; m; m = m->next) {
        if (QV_IsIccMarker(m))
            std::memcpy(pProfile + offset[m->data[12]], m->data + kIccHeader, m->data_length - kIccHeader);
    }
    *ppProfile = pProfile;
    *pLength = (unsigned int)total;
    return true;
}

const uint8_t* QV_FindJpegStream(const uint8_t* pBytes, size_t nLength, size_t* pStreamLength)
{
    if (pStreamLength)
        *pStreamLength = 0;
    if (!pBytes)
        return nullptr;
    const uint8_t* pStart = nullptr;
    // Written as i + 1 < nLength so that a buffer of 0 or 1 bytes is never read.
    for (size_t i = 0; i + 1 < nLength; ++i) {
        if (pBytes[i] != 0xFF)
            continue;
        if (pBytes[i + 1] == 0xD8) {
            // A later FF D8 moves the start, so the result runs from the last one before the first
            // FF D9 that follows a start.
            pStart = pBytes + i;
        } else if (pBytes[i + 1] == 0xD9 && pStart) {
            // Includes both bytes of the end marker: FF D8 00 FF D9 ends at i = 3 and gives 5. The
            // returned pointer lies inside the caller's buffer.
            if (pStreamLength)
                *pStreamLength = (size_t)(pBytes + i + 2 - pStart);
            return pStart;
        }
    }
    return nullptr;
}
