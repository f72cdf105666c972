#pragma once
// What kind of picture a file holds, read from its first bytes, so that a decoder
// only ever sees its own kind; and the hooks that send the decoder libraries'
// messages to the program's log instead of the terminal.

#include <cstddef>
#include <cstdint>
#include <string>

#include <png.h>

class CQV_Path;

enum class QV_PictureKind { kUnknown, kPng, kJpeg, kGif, kTiff, kBmp };

QV_PictureKind QV_PictureKindOfBytes(const uint8_t* pBytes, size_t nLength);
// kUnknown also when the file cannot be read.
QV_PictureKind QV_PictureKindOfFile(const CQV_Path& path);

// libtiff reports through process-wide handlers; these log instead of printing.
// Called before every libtiff use; sets them once.
void QV_RouteTiffMessagesToLog();
// The last error libtiff told on this thread (empty when none), cleared as it is taken.
std::string QV_TakeLastTiffError();

// libpng's error and warning functions: they log; the error one jumps back to the
// reader's setjmp. A reader whose error pointer is a std::string gets the error's text there.
[[noreturn]] void QV_PngLogError(png_structp png, png_const_charp pMessage);
void QV_PngLogWarning(png_structp png, png_const_charp pMessage);
