/*
 * Recognises a picture by its signature and passes libtiff's and libpng's messages to the log.
 * Errors are also kept as text for the reader: libtiff's in a per-thread string that
 * QV_TakeLastTiffError empties, libpng's in the string behind the reader's error pointer.
 * QV_RouteTiffMessagesToLog has to run before libtiff is used, or nothing is kept.
 */
#include "toolkit/graphics/QV_PictureKind_p.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include <spdlog/spdlog.h>
#include <tiffio.h>

#include "toolkit/core/CQV_Path.h"

// Each test checks the length first, so a short buffer is never read past its end.
QV_PictureKind QV_PictureKindOfBytes(const uint8_t* p, size_t n)
{
    if (!p)
        return QV_PictureKind::kUnknown;
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (n >= 8 && std::memcmp(p, kPng, 8) == 0)
        return QV_PictureKind::kPng;
    if (n >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF)
        return QV_PictureKind::kJpeg;
    if (n >= 6 && (std::memcmp(p, "GIF87a", 6) == 0 || std::memcmp(p, "GIF89a", 6) == 0))
        return QV_PictureKind::kGif;
    // Classic and big TIFF, in both byte orders.
    if (n >= 4 && ((p[0] == 'I' && p[1] == 'I' && (p[2] == 42 || p[2] == 43) && p[3] == 0) ||
                   (p[0] == 'M' && p[1] == 'M' && p[2] == 0 && (p[3] == 42 || p[3] == 43))))
        return QV_PictureKind::kTiff;
    if (n >= 2 && p[0] == 'B' && p[1] == 'M')
        return QV_PictureKind::kBmp;
    return QV_PictureKind::kUnknown;
}

QV_PictureKind QV_PictureKindOfFile(const CQV_Path& path)
{
    FILE* f = QV_FileOpen(path, "rb");
    if (!f)
        return QV_PictureKind::kUnknown;
    // Eight bytes cover the longest signature, PNG's. A shorter file is judged by the bytes it
    // has.
    uint8_t head[8] = {};
    const size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return QV_PictureKindOfBytes(head, n);
}

namespace {

// The last error libtiff told on this thread, for the reader's reason.
thread_local std::string t_LastTiffError;

// Text beyond 511 characters is cut off. A newer error replaces the older one; warnings leave it
// alone.
void LogTiff(bool error, const char* module, const char* format, va_list args)
{
    char text[512];
    std::vsnprintf(text, sizeof text, format ? format : "", args);
    if (error)
        t_LastTiffError = text;
    if (error)
        spdlog::warn("TIFF {}: {}", module ? module : "", text);
    else
        spdlog::debug("TIFF {}: {}", module ? module : "", text);
}

void TiffError(const char* module, const char* format, va_list args)
{
    LogTiff(true, module, format, args);
}

void TiffWarning(const char* module, const char* format, va_list args)
{
    LogTiff(false, module, format, args);
}

} // namespace

std::string QV_TakeLastTiffError()
{
    // Must run on the thread that used libtiff, as other threads have their own string.
    std::string text;
    text.swap(t_LastTiffError);
    return text;
}

void QV_RouteTiffMessagesToLog()
{
    static std::once_flag s_Once;
    // The handlers are process-wide, so threads arriving together wait here until one has set
    // them.
    std::call_once(s_Once, [] {
        TIFFSetErrorHandler(&TiffError);
        TIFFSetWarningHandler(&TiffWarning);
    });
}

// The error pointer must be null or point to a std::string, since the cast cannot check it.
void QV_PngLogError(png_structp png, png_const_charp pMessage)
{
    spdlog::warn("PNG: {}", pMessage ? pMessage : "");
    // A reader that gave a text for it keeps libpng's words.
    if (auto* text = static_cast<std::string*>(png_get_error_ptr(png)))
        *text = pMessage ? pMessage : "";
    // Returning would make libpng print the error itself before jumping back.
    png_longjmp(png, 1);
}

// Returns, so libpng carries on after a warning.
void QV_PngLogWarning(png_structp, png_const_charp pMessage)
{
    spdlog::debug("PNG: {}", pMessage ? pMessage : "");
}
