/*
 * Decodes JPEG streams from a file or from memory into packed 24- or 32-bit pixels through
 * libjpeg. QV_JpegDecode and QV_JpegProbe install the error manager, set the jump target and only
 * then create the decompressor and attach a source. A fatal error runs through QV_JpegErrorExit
 * back to that jump target, where the decoder is destroyed. Missing data is only a warning to
 * libjpeg, so EmitMessage records it in bTruncated and QV_JpegDecode turns it into a failure.
 * Grey, RGB and CMYK rows all end up as RGB.
 */
#include "toolkit/graphics/QV_Jpeg_p.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include <jerror.h>
#include <spdlog/spdlog.h>

#include "toolkit/graphics/CQV_ColorProfile.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImageJpg.h"
#include "toolkit/graphics/QV_ImageLimits_p.h"

namespace {

// Stands in for libjpeg's emit_message, which gets warnings with a negative level and trace
// messages with a level from 0 up. It is the one place that sees the end-of-data warning raised by
// MemFill, and it returns, so decoding goes on until the caller looks at bTruncated.
void EmitMessage(j_common_ptr cinfo, int nLevel)
{
    QV_JpegErrorMgr* mgr = reinterpret_cast<QV_JpegErrorMgr*>(cinfo->err);
    if (nLevel < 0 && mgr->pub.msg_code == JWRN_JPEG_EOF)
        mgr->bTruncated = true;
    // libjpeg's own reporting: a warning is printed once, trace messages by level.
    if (nLevel < 0) {
        if (mgr->pub.num_warnings == 0 || mgr->pub.trace_level >= 3)
            mgr->pub.output_message(cinfo);
        mgr->pub.num_warnings++;
    } else if (mgr->pub.trace_level >= nLevel) {
        mgr->pub.output_message(cinfo);
    }
}

// libjpeg's messages go to the log, never to the terminal.
void LogMessage(j_common_ptr cinfo)
{
    char text[JMSG_LENGTH_MAX];
    cinfo->err->format_message(cinfo, text);
    spdlog::warn("JPEG: {}", text);
}

// Static because next_input_byte is left pointing at it after MemFill has returned.
const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

// libjpeg calls both hooks without testing for null, so they must exist; the two Src functions
// have already set all the state.
void MemInit(j_decompress_ptr) {}
void MemTerm(j_decompress_ptr) {}

// The warning reaches EmitMessage, which sets bTruncated. TRUE tells libjpeg that bytes are
// available; FALSE would mean that the input is suspended and more may come later.
boolean MemFill(j_decompress_ptr cinfo)
{
    // Out of data: end the stream here rather than hand the same bytes again.
    WARNMS(cinfo, JWRN_JPEG_EOF);
    cinfo->src->next_input_byte = kEndOfImage;
    cinfo->src->bytes_in_buffer = 2;
    return TRUE;
}

void MemSkip(j_decompress_ptr cinfo, long nCount)
{
    if (nCount <= 0)
        return;
    jpeg_source_mgr* src = cinfo->src;
    // A skip to the end of the data or past it just empties the buffer, so the pointer never
    // leaves the data and the next read goes to MemFill.
    if ((size_t)nCount >= src->bytes_in_buffer) {
        src->next_input_byte += src->bytes_in_buffer;
        src->bytes_in_buffer = 0;
        return;
    }
    src->next_input_byte += nCount;
    src->bytes_in_buffer -= (size_t)nCount;
}

// Refills the buffer from the file; a short read is fine, as only the bytes read are announced. An
// end of file before the first byte is a fatal error and ERREXIT does not return, while a later
// one ends the stream as it does for memory.
boolean FileFill(j_decompress_ptr cinfo)
{
    auto* pSource = reinterpret_cast<QV_JpegFileSource*>(cinfo->src);
    const size_t n = std::fread(pSource->buffer, 1, sizeof pSource->buffer, pSource->pFile);
    if (n == 0) {
        if (!pSource->bStarted)
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        return MemFill(cinfo);
    }
    pSource->bStarted = true;
    pSource->pub.next_input_byte = pSource->buffer;
    pSource->pub.bytes_in_buffer = n;
    return TRUE;
}

void FileSkip(j_decompress_ptr cinfo, long nCount)
{
    if (nCount <= 0)
        return;
    auto* pSource = reinterpret_cast<QV_JpegFileSource*>(cinfo->src);
    jpeg_source_mgr* src = cinfo->src;
    if (static_cast<size_t>(nCount) <= src->bytes_in_buffer) {
        src->next_input_byte += nCount;
        src->bytes_in_buffer -= static_cast<size_t>(nCount);
        return;
    }
    // The file position already lies behind the buffered bytes, so only the rest is skipped in the
    // file: with 100 bytes buffered and a skip of 5000, the seek moves 4900 ahead. The buffer is
    // marked empty first, which also lets the read loop below use it as scratch space.
    const long nAfterBuffer = nCount - static_cast<long>(src->bytes_in_buffer);
    src->next_input_byte += src->bytes_in_buffer;
    src->bytes_in_buffer = 0;
    // Past the end the next fill finds nothing and ends the stream. A stream that cannot
    // seek is read through.
    if (std::fseek(pSource->pFile, nAfterBuffer, SEEK_CUR) == 0)
        return;
    for (long nLeft = nAfterBuffer; nLeft > 0;) {
        const size_t n = std::fread(pSource->buffer, 1, std::min<size_t>(sizeof pSource->buffer, nLeft),
                                    pSource->pFile);
        if (n == 0)
            break;
        nLeft -= static_cast<long>(n);
    }
}

// libjpeg's error code in the words the user gets.
const char* JpegFailureText(long code, bool truncated)
{
    switch (code) {
    case JERR_INPUT_EOF:
    case JWRN_JPEG_EOF:
        return "The picture's data is cut short.";
    case JERR_ARITH_NOTIMPL:
    case JERR_NOT_COMPILED:
    case JERR_NOTIMPL:
    case JERR_SOF_UNSUPPORTED:
    case JERR_BAD_PRECISION:
    case JERR_CCIR601_NOTIMPL:
        return "The picture is a kind of JPEG this program does not read.";
    case JERR_OUT_OF_MEMORY:
        return "There is not enough memory for the picture.";
    case JERR_IMAGE_TOO_BIG:
    case JERR_WIDTH_OVERFLOW:
        return "The picture is larger than this program opens.";
    case JERR_NO_SOI:
    case JERR_SOI_DUPLICATE:
    case JERR_SOF_DUPLICATE:
    case JERR_SOF_NO_SOS:
    case JERR_EMPTY_IMAGE:
    case JERR_BAD_LENGTH:
        return "The picture's header is damaged.";
    default:
        return truncated ? "The picture's data is cut short." : "The picture's data is damaged.";
    }
}

// What decoding allocates after the header: the output pixels and, for a file of
// several scans, libjpeg's buffer of every block's coefficients, which it zeroes as
// it starts (a few hundred bytes can declare a gigabyte of it).
uint64_t JpegDecodeBytes(j_decompress_ptr cinfo, uint64_t outputBytes)
{
    uint64_t bytes = outputBytes;
    if (!jpeg_has_multiple_scans(cinfo) && !cinfo->buffered_image)
        return bytes;
    for (int i = 0; i < cinfo->num_components; ++i) {
        const jpeg_component_info& c = cinfo->comp_info[i];
        // Block counts are rounded up to a multiple of the sampling factor: 13 columns with a
        // factor of 2 count as 14. The maximum with 1 keeps the division valid, and the 64-bit
        // types keep the product from wrapping.
        const uint64_t h = std::max(c.h_samp_factor, 1), v = std::max(c.v_samp_factor, 1);
        const uint64_t columns = (uint64_t(c.width_in_blocks) + h - 1) / h * h;
        const uint64_t rows = (uint64_t(c.height_in_blocks) + v - 1) / v * v;
        bytes += columns * rows * sizeof(JBLOCK);
    }
    return bytes;
}

} // namespace

// jpeg_std_error fills the whole table, so the replacements have to come after it. The callbacks
// cast cinfo->err back to QV_JpegErrorMgr, which works only while pub is its first member. The
// caller must call setjmp on pMgr->jump before a libjpeg call that can fail.
jpeg_error_mgr* QV_JpegStdError(QV_JpegErrorMgr* pMgr, long* pErrorCode)
{
    jpeg_std_error(&pMgr->pub);
    pMgr->pub.error_exit = QV_JpegErrorExit;
    pMgr->pub.emit_message = EmitMessage;
    pMgr->pub.output_message = LogMessage;
    pMgr->pErrorCode = pErrorCode;
    pMgr->bTruncated = false;
    return &pMgr->pub;
}

// Stores the code before jumping, as the code behind setjmp picks the user's text from it. The
// jump runs no destructors, so functions between setjmp and a libjpeg call must not hold objects
// that need one.
void QV_JpegErrorExit(j_common_ptr cinfo)
{
    QV_JpegErrorMgr* mgr = reinterpret_cast<QV_JpegErrorMgr*>(cinfo->err);
    if (mgr->pErrorCode)
        *mgr->pErrorCode = mgr->pub.msg_code;
    mgr->pub.output_message(cinfo);
    longjmp(mgr->jump, 1);
}

// Nothing is copied: both pSource and the bytes at pData must stay alive until the decompressor is
// destroyed.
void QV_JpegMemorySrc(j_decompress_ptr cinfo, QV_JpegMemorySource* pSource, const uint8_t* pData, size_t nLength)
{
    pSource->pData = pData;
    pSource->nLength = nLength;
    pSource->pub.init_source = MemInit;
    pSource->pub.fill_input_buffer = MemFill;
    pSource->pub.skip_input_data = MemSkip;
    pSource->pub.resync_to_restart = jpeg_resync_to_restart;
    pSource->pub.term_source = MemTerm;
    pSource->pub.next_input_byte = pData;
    pSource->pub.bytes_in_buffer = nLength;
    cinfo->src = &pSource->pub;
}

// Starts with an empty buffer, so libjpeg's first read calls FileFill. Reading begins at the
// file's current position, and the file is left open for the caller.
void QV_JpegFileSrc(j_decompress_ptr cinfo, QV_JpegFileSource* pSource, FILE* pFile)
{
    pSource->pFile = pFile;
    pSource->bStarted = false;
    pSource->pub.init_source = MemInit;
    pSource->pub.fill_input_buffer = FileFill;
    pSource->pub.skip_input_data = FileSkip;
    pSource->pub.resync_to_restart = jpeg_resync_to_restart;
    pSource->pub.term_source = MemTerm;
    pSource->pub.next_input_byte = nullptr;
    pSource->pub.bytes_in_buffer = 0;
    cinfo->src = &pSource->pub;
}

// Checks the header and the memory needed first, then allocates, decodes and converts row by row.
// The result fields are filled in only on success. pPixels must be null on entry, because an error
// before the allocation deletes whatever it holds.
bool QV_JpegDecode(QV_JpegDecodeJob* pJob)
{
    jpeg_decompress_struct cinfo;
    QV_JpegErrorMgr jerr;
    QV_JpegMemorySource source;
    QV_JpegFileSource fileSource;
    // With the structure zeroed, jpeg_destroy_decompress finds no memory manager and does nothing
    // harmful if creating the decompressor is what fails.
    std::memset(&cinfo, 0, sizeof cinfo);
    pJob->nErrorCode = 0;
    cinfo.err = QV_JpegStdError(&jerr, &pJob->nErrorCode);
    pJob->pFailure = nullptr;
    // Fatal errors from all the libjpeg calls below arrive here, possibly with the pixels half
    // filled.
    if (setjmp(jerr.jump)) {
        pJob->pFailure = JpegFailureText(pJob->nErrorCode, jerr.bTruncated);
        jpeg_destroy_decompress(&cinfo);
        delete[] pJob->pPixels;
        pJob->pPixels = nullptr;
        return false;
    }
    jpeg_create_decompress(&cinfo);
    // libjpeg keeps application markers only if told to before it meets them, so this has to
    // precede jpeg_read_header.
    QV_SetupReadIccProfile(&cinfo);
    if (pJob->pFile)
        QV_JpegFileSrc(&cinfo, &fileSource, pJob->pFile);
    else
        QV_JpegMemorySrc(&cinfo, &source, pJob->pData, pJob->nLength);

    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK || pJob->nErrorCode != 0) {
        pJob->pFailure = pJob->nErrorCode ? JpegFailureText(pJob->nErrorCode, jerr.bTruncated)
                                          : "The picture's header is damaged.";
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    pJob->nDensityUnit = cinfo.density_unit;
    pJob->nDensityX = cinfo.X_density;
    pJob->nDensityY = cinfo.Y_density;

    // The header call has already picked the output space: YCbCr files come out as RGB and YCCK
    // files as CMYK, so these three cover them.
    const J_COLOR_SPACE space = cinfo.out_color_space;
    if (space != JCS_GRAYSCALE && space != JCS_RGB && space != JCS_CMYK) {
        pJob->pFailure = "The picture's colour space is not one this program reads.";
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // The decoder sets up its whole-image buffers when it starts, so an oversized
    // picture is refused by its header, before anything is allocated.
    if (static_cast<uint64_t>(cinfo.image_width) * cinfo.image_height > kQV_DecodeMaxPixels) {
        pJob->pFailure = "The picture is larger than this program opens.";
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    {
        const uint64_t pixels = uint64_t(cinfo.image_width) * cinfo.image_height;
        // Derived from the colour space because output_components is not set until decoding
        // starts. A 16384 x 16384 RGB picture in one scan needs 805306368 bytes and passes; in
        // several scans without subsampling its coefficients alone take 1.5 times the limit, and
        // it is refused.
        const int comps = space == JCS_CMYK ? 4 : space == JCS_RGB ? 3 : 1;
        const uint64_t outBytes = pJob->bAlwaysRgb || comps != 4 ? 3 : 4;
        const uint64_t output = pixels * (pJob->bRoomFor32 ? 4 : outBytes);
        if (JpegDecodeBytes(&cinfo, output) > kQV_DecodeMaxBytes) {
            pJob->pFailure = "The picture is too large to open: it needs more than 1 GB of memory. Save it at a smaller size and import it again.";
            jpeg_destroy_decompress(&cinfo);
            return false;
        }
    }
    jpeg_start_decompress(&cinfo);
    const uint64_t width = cinfo.output_width, height = cinfo.output_height;
    const int comps = cinfo.output_components;
    // Only CMYK files can give 32 bits, and even then the pixels are RGB with a fourth byte of
    // 255.
    const int bpp = pJob->bAlwaysRgb || comps != 4 ? 24 : 32;
    const uint64_t length = width * height <= kQV_DecodeMaxPixels ? QV_ImageByteLength(width, height, bpp) : 0;
    // The loops below step through a row by its colour space, so a different component count would
    // make them read or write past a row's end.
    if (length == 0 || (space == JCS_CMYK && comps != 4) || (space == JCS_RGB && comps != 3) ||
        (space == JCS_GRAYSCALE && comps != 1)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const uint64_t capacity = pJob->bRoomFor32 ? std::max<uint64_t>(length, width * height * 4) : length;
    pJob->pPixels = new (std::nothrow) uint8_t[capacity];
    if (!pJob->pPixels) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Comes from the decoder's image pool, so jpeg_destroy_decompress frees it on each way out,
    // including an error's jump.
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                (JDIMENSION)(width * comps), 1);
    uint8_t* icc = nullptr;
    unsigned int iccLength = 0;
    if (QV_ReadIccProfile(&cinfo, &icc, &iccLength)) {
        if (pJob->pProfile)
            pJob->pProfile->OpenProfile(icc, iccLength);
        std::free(icc);
    }
    // Created once for all rows, and only after an embedded profile has been opened.
    if (space == JCS_CMYK && pJob->pProfile)
        pJob->pProfile->CreateTransform(COLORPROFILE_CMYK, COLORPROFILE_RGB);

    const int outBytes = bpp / 8;
    // Files with an Adobe marker store CMYK inverted, 0 being full ink; such a 0 becomes 255
    // before the transform.
    const bool invert = cinfo.saw_Adobe_marker;
    // RGB into 24 bits is the decoder's own row layout: its rows go straight into place.
    const bool direct = space == JCS_RGB && outBytes == 3;
    // A stream cut short is refused below whatever follows, so decoding stops where
    // the data ends: a few bytes declaring a huge picture would otherwise take
    // seconds of grey filler.
    while (direct && !jerr.bTruncated && cinfo.output_scanline < cinfo.output_height) {
        // Offers up to 16 rows per call, and libjpeg may fill fewer. Each pass therefore starts
        // again from output_scanline; a height of 20 is offered as 16 rows and then 4 if the first
        // call fills them all.
        JSAMPROW rows[16];
        const uint64_t y = cinfo.output_scanline;
        const uint64_t count = std::min<uint64_t>(16, height - y);
        for (uint64_t i = 0; i < count; ++i)
            rows[i] = pJob->pPixels + (y + i) * width * 3;
        if (jpeg_read_scanlines(&cinfo, rows, (JDIMENSION)count) == 0)
            break;
    }
    // A CMYK row is converted whole: the colour transform's fixed cost per call was
    // most of a large picture's time. Its buffers come from the decoder's pool, which
    // an error's jump out of here frees too.
    uint8_t* cmykRow = nullptr;
    uint8_t* rgbRow = nullptr;
    if (!direct && space == JCS_CMYK) {
        auto alloc = [&](size_t bytes) {
            return static_cast<uint8_t*>(
                (*cinfo.mem->alloc_large)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, bytes));
        };
        cmykRow = alloc(width * 4);
        rgbRow = alloc(width * 3);
        // Without a profile object no transform runs, and the rows come out black instead of
        // holding leftover memory.
        std::memset(rgbRow, 0, width * 3);
    }
    while (!direct && !jerr.bTruncated && cinfo.output_scanline < cinfo.output_height) {
        // Taken before the read, which moves output_scanline on to the next row.
        const uint64_t y = cinfo.output_scanline;
        if (jpeg_read_scanlines(&cinfo, row, 1) != 1)
            break;
        const uint8_t* s = row[0];
        uint8_t* d = pJob->pPixels + y * width * outBytes;
        if (space == JCS_CMYK) {
            const uint8_t* cmyk = s;
            if (invert) {
                for (uint64_t i = 0; i < width * 4; ++i)
                    cmykRow[i] = (uint8_t)(255 - s[i]);
                cmyk = cmykRow;
            }
            if (pJob->pProfile)
                pJob->pProfile->TransformCmykRow(cmyk, rgbRow, width);
            s = rgbRow;
        }
        for (uint64_t x = 0; x < width; ++x, d += outBytes) {
            if (space == JCS_GRAYSCALE) {
                d[0] = d[1] = d[2] = s[x];
            } else {
                d[0] = s[3 * x];
                d[1] = s[3 * x + 1];
                d[2] = s[3 * x + 2];
            }
            if (outBytes == 4)
                d[3] = 255;
        }
    }
    // Finishing before all rows are read is a fatal error in libjpeg, so it is done only for a
    // complete picture. It also reads on to the end marker and can still run out of data there,
    // which is why bTruncated is tested again below.
    const bool complete = cinfo.output_scanline == cinfo.output_height && !jerr.bTruncated;
    if (complete)
        jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    // A stream cut short decodes with grey filler; that is a broken file, not a picture.
    if (!complete || jerr.bTruncated) {
        pJob->pFailure = "The picture's data is cut short.";
        delete[] pJob->pPixels;
        pJob->pPixels = nullptr;
        return false;
    }
    pJob->nWidth = width;
    pJob->nHeight = height;
    pJob->nBitsPerPixel = bpp;
    pJob->nByteLength = length;
    pJob->nCapacity = capacity;
    return true;
}

// Reads the header only, so damage or missing data in the scans goes unnoticed. The file position
// is left wherever the buffered reads ended; a caller that goes on to decode has to rewind.
// pErrorCode must not be null.
bool QV_JpegProbe(FILE* pFile, long* pErrorCode)
{
    jpeg_decompress_struct cinfo;
    QV_JpegErrorMgr jerr;
    QV_JpegFileSource fileSource;
    std::memset(&cinfo, 0, sizeof cinfo);
    *pErrorCode = 0;
    cinfo.err = QV_JpegStdError(&jerr, pErrorCode);
    if (setjmp(jerr.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    QV_JpegFileSrc(&cinfo, &fileSource, pFile);
    // With TRUE, a stream that holds only tables and no image is an error, not a success.
    const bool ok = jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK && *pErrorCode == 0;
    jpeg_destroy_decompress(&cinfo);
    return ok;
}
