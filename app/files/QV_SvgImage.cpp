// The "image" element: its attributes and the loading of its pixels from an
// embedded data URI or a file reference next to the SVG file.

#include <cstring>
#include <filesystem>
#include <fstream>
#include <strings.h>

#include "app/files/CQV_SvgParser.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/core/QV_Base64.h"
#include "toolkit/graphics/CQV_GifDecoder.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImageJpg.h"
#include "toolkit/graphics/CQV_ImagePng.h"

namespace qvsvgparser {

namespace {

// Linked pictures larger than this are not read.
constexpr uintmax_t kSvgMaxImageFile = 256u << 20;

// Nothing in pImage changes until the picture is known to be usable, so after a failure its pixels
// are still empty and QV_SvgImageLoad can try again.
bool ImageTakePixels(QV_SVG_IMAGE* pImage, const CQV_Image& decoded)
{
    if (decoded.GetWidth() == 0 || decoded.GetHeight() == 0 || !decoded.GetPixels())
        return false;
    // Declared out here because source may point to it until the copy below is done.
    CQV_Image image32;
    const CQV_Image* source = &decoded;
    if (decoded.GetBitsPerPixel() != 32) {
        if (!image32.Create32(decoded.GetWidth(), decoded.GetHeight(), decoded.GetBitsPerPixel(),
                              decoded.GetPixels()))
            return false;
        source = &image32;
    }
    // Widened before multiplying: 40000 by 40000 pixels take 6,400,000,000 bytes, more than 32
    // bits hold.
    const size_t bytes = size_t(source->GetWidth()) * source->GetHeight() * 4;
    pImage->pixels.assign(source->GetPixels(), source->GetPixels() + bytes);
    pImage->pixelWidth = uint32_t(source->GetWidth());
    pImage->pixelHeight = uint32_t(source->GetHeight());
    return true;
}

int ImageDecode(QV_SVG_IMAGE* pImage, const std::vector<unsigned char>& bytes, int kindHint)
{
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The leading bytes choose the decoder, not the declared type, so a JPEG labelled as PNG still
    // loads. Each length test comes first to keep the comparison inside the buffer.
    const bool isPng = bytes.size() >= 8 && std::memcmp(bytes.data(), kPng, 8) == 0;
    const bool isJpeg = bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
    const bool isGif = bytes.size() >= 6 && std::memcmp(bytes.data(), "GIF8", 4) == 0;
    if (isPng) {
        CQV_ImagePng png;
        if (!png.LoadFromMemory(bytes.data(), bytes.size(), 32) || !ImageTakePixels(pImage, png))
            return QV_SVG_NOT_PNG;
        return QV_SVG_OK;
    }
    if (isJpeg) {
        CQV_ImageJpg jpg;
        if (!jpg.LoadFromMemory(bytes.data(), bytes.size()) || !ImageTakePixels(pImage, jpg))
            return QV_SVG_PARSE_ERROR;
        return QV_SVG_OK;
    }
    if (isGif) {
        CQV_GifDecoder gif;
        CQV_Image image;
        if (!gif.DecodeMemory(bytes.data(), long(bytes.size()), &image, 32) || !ImageTakePixels(pImage, image))
            return QV_SVG_PARSE_ERROR;
        return QV_SVG_OK;
    }
    // The hint only picks the error for data of no known kind: 1 was declared PNG, 2 JPEG. GIF and
    // linked files get the general error.
    if (kindHint == 1)
        return QV_SVG_NOT_PNG;
    if (kindHint == 2)
        return QV_SVG_NOT_JPEG;
    return QV_SVG_PARSE_ERROR;
}

std::string ImagePercentDecode(const char* p)
{
    std::string out;
    for (; *p; ++p) {
        // "%20" becomes 2 * 16 + 0 = 32, a space. An incomplete escape such as "%4" at the end is
        // kept as text; the tests run left to right, so p[2] is read only after p[1] proved to be
        // a digit.
        if (*p == '%' && QV_AsciiHexDigitValue(p[1]) >= 0 && QV_AsciiHexDigitValue(p[2]) >= 0) {
            out += char(QV_AsciiHexDigitValue(p[1]) * 16 + QV_AsciiHexDigitValue(p[2]));
            p += 2;
        } else {
            out += *p;
        }
    }
    return out;
}

} // namespace

int QV_SvgImageApplyAttributes(QV_SVG_IMAGE* pImage, const char** a)
{
    pImage->x.orientation = 0, pImage->width.orientation = 0;
    pImage->y.orientation = 1, pImage->height.orientation = 1;
    QV_SvgGetAttribute(a, "x", &pImage->x, "0");
    QV_SvgGetAttribute(a, "y", &pImage->y, "0");
    QV_SvgGetAttribute(a, "width", &pImage->width, "0");
    QV_SvgGetAttribute(a, "height", &pImage->height, "0");
    // Zero sizes pass; a negative one stops here, before the reference is read.
    if (pImage->width.value < 0 || pImage->height.value < 0)
        return QV_SVG_PARSE_ERROR;
    const char* href = "";
    QV_SvgGetAttributeRaw(a, "xlink:href", &href, "");
    pImage->href = href ? href : "";
    return QV_SVG_OK;
}

int QV_SvgImageLoad(QV_SVG_IMAGE* pImage, const std::string& baseFolder)
{
    if (!pImage->pixels.empty())
        return QV_SVG_OK;
    const char* href = pImage->href.c_str();
    if (strncasecmp(href, "data:image/", 11) == 0) {
        const char* rest = href + 11;
        int hint = 0;
        // Each match moves rest past the prefix to the encoded data. Any other type or encoding is
        // refused.
        if (strncasecmp(rest, "jpeg;base64,", 12) == 0)
            hint = 2, rest += 12;
        else if (strncasecmp(rest, "jpg;base64,", 11) == 0)
            hint = 2, rest += 11;
        else if (strncasecmp(rest, "png;base64,", 11) == 0)
            hint = 1, rest += 11;
        else if (strncasecmp(rest, "gif;base64,", 11) == 0)
            hint = 3, rest += 11;
        else
            return QV_SVG_PARSE_ERROR;
        std::vector<unsigned char> bytes;
        if (!QV_Base64DecodeString(bytes, rest) || bytes.empty())
            return QV_SVG_PARSE_ERROR;
        return ImageDecode(pImage, bytes, hint);
    }
    if (strncasecmp(href, "file://", 7) == 0) {
        // Resolved against the SVG's own folder; only pictures are read.
        if (baseFolder.empty())
            return QV_SVG_FILE_NOT_FOUND;
        std::string path = ImagePercentDecode(href + 7);
        if (path.rfind("localhost/", 0) == 0)
            path.erase(0, 9);
        std::filesystem::path fsPath(path);
        if (fsPath.is_relative())
            fsPath = std::filesystem::path(baseFolder) / fsPath;
        std::error_code ec;
        // Turns away folders, and pipes whose reading could block. Passing ec makes errors come
        // back as values rather than exceptions.
        if (!std::filesystem::is_regular_file(fsPath, ec))
            return QV_SVG_FILE_NOT_FOUND;
        const uintmax_t size = std::filesystem::file_size(fsPath, ec);
        // Checked before the buffer is allocated; a file of exactly 268,435,456 bytes still
        // passes.
        if (ec || size > kSvgMaxImageFile)
            return QV_SVG_PARSE_ERROR;
        std::ifstream in(fsPath, std::ios::binary);
        if (!in)
            return QV_SVG_FILE_NOT_FOUND;
        std::vector<unsigned char> bytes(static_cast<size_t>(size));
        in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size));
        // A file that shrank since it was measured gives a short read, which sets the fail state.
        if (!in)
            return QV_SVG_READ_ERROR;
        return ImageDecode(pImage, bytes, 0);
    }
    return QV_SVG_PARSE_ERROR;
}

} // namespace qvsvgparser
