#pragma once
// What a file chooser hands on to the open, import and export paths: the format
// the user picked and the chooser's answer.

#include <cstdint>

#include "toolkit/ui/CQV_FileDialog.h"

struct CQV_MivoFileOpenRequest {
    int64_t nFormat = 0;
    int64_t nReserved = 0;
    CQV_FileDialogResult result;
};

// Format codes of an export request.
enum : int64_t {
    kMivoExportSvg = 0,
    kMivoExportBmp = 1,
    kMivoExportJpeg = 2,
    kMivoExportPng = 3,
    kMivoExportTiff = 4,
    kMivoExportFcm = 5,
    kMivoExportPdf = 6,
    kMivoExportPlt = 7,
    kMivoExportPicture = 8,  // a picture of the kind the path's extension names
    kMivoExportEps = 9,
};
