#include "toolkit/ui/QV_FileType.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

namespace {

struct QV_FileTypeDescriptionRow {
    const char* pKey;
    const char* pDescription;
};

const QV_FileTypeDescriptionRow kFileTypeDescriptions[] = {
    {"*.*", "All Files (*.*)"},
    {"*.ai", "Adobe Illustrator (*.ai)"},
    {"*.aiff", "AIFF Sound (*.aiff)"},
    {"*.script", "Script (*.script)"},
    {"*.art", "Artwork (*.art)"},
    {"*.avi", "AVI Movie (*.avi)"},
    {"*.bin", "Binary (*.bin)"},
    {"*.bmp", "Bitmap (*.bmp)"},
    {"*.css", "Style Sheet (*.css)"},
    {"*.doc", "Word Document (*.doc)"},
    {"*.dvc", "DVC (*.dvc)"},
    {"*.dst", "Tajima (*.dst)"},
    {"*.dxf", "DXF (*.dxf)"},
    {"*.dwg", "DWG (*.dwg)"},
    {"*.eps", "Encapsulated PostScript (*.eps)"},
    {"*.ruvo4", "Ruvo 4 (*.ruvo4)"},
    {"*.ruvo5", "Ruvo 5 (*.ruvo5)"},
    {"*.tarn4", "Tarn 4 (*.tarn4)"},
    {"*.tarn5", "Tarn 5 (*.tarn5)"},
    {"*.exp", "Melco (*.exp)"},
    {"*.fcm", "FCM (*.fcm)"},
    {"*.fla", "Flash Source (*.fla)"},
    {"*.flc", "FLC Animation (*.flc)"},
    {"*.flv", "Flash Video (*.flv)"},
    {"*.gif", "GIF (*.gif)"},
    {"*.gsd", "GSD (*.gsd)"},
    {"*.html", "HTML (*.html)"},
    {"*.hus", "Viking (*.hus)"},
    {"*.ico", "Icon (*.ico)"},
    {"*.icns", "Icon Set (*.icns)"},
    {"*.ini", "Settings (*.ini)"},
    {"*.jef", "Janome (*.jef)"},
    {"*.jpg", "JPEG (*.jpg)"},
    {"*.midi", "MIDI (*.midi)"},
    {"*.mov", "Movie (*.mov)"},
    {"*.mp3", "MP3 (*.mp3)"},
    {"*.mpg", "MPEG (*.mpg)"},
    {"*.mp4", "MPEG-4 (*.mp4)"},
    {"*.vlm", "VLM (*.vlm)"},
    {"*.otf", "Open Type Font (*.otf)"},
    {"*.opf", "OPF (*.opf)"},
    {"*.pdf", "PDF (*.pdf)"},
    {"*.pec", "Brother (*.pec)"},
    {"*.pes", "Brother (*.pes)"},
    {"*.pct", "PICT (*.pct)"},
    {"*.plt", "HPGL Plotter (*.plt)"},
    {"*.png", "PNG (*.png)"},
    {"*.psd", "Photoshop (*.psd)"},
    {"*.strings", "Strings (*.strings)"},
    {"*.mivo", "MIVO (*.mivo)"},
    {"*.mivoproj", "MIVO Publish Project (*.mivoproj)"},
    {"*.vesk", "Mivora (*.vesk)"},
    {"*.vesklib", "Mivora Library Publisher (*.vesklib)"},
    {"*.vesklib2", "Mivora Library Publisher 2 (*.vesklib2)"},
    {"*.vesk2", "Mivora 2 (*.vesk2)"},
    {"*.vesk3", "Mivora 3 (*.vesk3)"},
    {"*.vesk4", "Mivora 4 (*.vesk4)"},
    {"*.vesk5", "Mivora 5 (*.vesk5)"},
    {"*.sew", "Janome (*.sew)"},
    {"*.svg", "SVG (*.svg)"},
    {"*.svgz", "SVG Compressed (*.svgz)"},
    {"*.swf", "Flash (*.swf)"},
    {"*.exe", "Windows Program (*.exe)"},
    {"*.tiff", "TIFF (*.tiff)"},
    {"*.tga", "Targa (*.tga)"},
    {"*.txt", "Text (*.txt)"},
    {"*.ttf", "True Type Font (*.ttf)"},
    {"*.vip", "Viking (*.vip)"},
    {"*.lumo4", "Lumo 4 (*.lumo4)"},
    {"*.lumo5", "Lumo 5 (*.lumo5)"},
    {"*.wav", "WAVE Sound (*.wav)"},
    {"*.wmv", "Windows Media Video (*.wmv)"},
    {"*.wpc", "WPC (*.wpc)"},
    {"*.xml", "XML (*.xml)"},
    {"*.xxx", "Singer (*.xxx)"},
};

struct QV_FileTypeExpansionRow {
    const char* pKey;
    const char* pAlternatives;
    const char* pWithWildcards;
};

const QV_FileTypeExpansionRow kFileTypeExpansions[] = {
    {"*.aiff", "aiff;aif", "*.aiff;*.aif"},
    {"*.html", "htm;html", "*.htm;*.html"},
    {"*.jpg", "jpg;jpeg", "*.jpg;*.jpeg"},
    {"*.mpg", "mpg;mpeg;mp3", "*.mpg;*.mpeg;*.mp3"},
    {"*.pct", "pct;pict", "*.pct;*.pict"},
    {"*.tiff", "tif;tiff", "*.tif;*.tiff"},
    {"*.tga", "tga;targa", "*.tga;*.targa"},
};

void QV_CopyFileTypeText(char* pOut, const char* pText)
{
    std::snprintf(pOut, kQV_FileTypeTextSize, "%s", pText);
}

} // namespace

bool QV_GetFileTypeDescription(const char* pPattern, char* pOut)
{
    if (!pPattern || !pOut)
        return false;
    for (const auto& row : kFileTypeDescriptions)
        if (std::strcmp(row.pKey, pPattern) == 0) {
            QV_CopyFileTypeText(pOut, row.pDescription);
            return true;
        }
    return false;
}

bool QV_ExpandFileType(const char* pPattern, char* pOut, bool bWithWildcards)
{
    if (!pOut)
        return true;
    if (pPattern)
        for (const auto& row : kFileTypeExpansions)
            if (strcasecmp(row.pKey, pPattern) == 0) {
                QV_CopyFileTypeText(pOut, bWithWildcards ? row.pWithWildcards : row.pAlternatives);
                return true;
            }
    return QV_StripFileTypePattern(pPattern, pOut, bWithWildcards);
}

bool QV_StripFileTypePattern(const char* pPattern, char* pOut, bool bWithWildcards)
{
    if (!pOut)
        return true;
    const char* p = pPattern ? pPattern : "";
    if (*p == '*')
        ++p;
    if (*p == '.')
        ++p;
    if (bWithWildcards)
        std::snprintf(pOut, kQV_FileTypeTextSize, "*.%s", p);
    else
        QV_CopyFileTypeText(pOut, p);
    return true;
}
