// The "image" element: its attributes and the loading of its pixels from an
// embedded data URI or a file reference next to the SVG file.

#include <cstring>
#include <filesystem>
#include <fstream>
#include <strings.h>

#include "app/files/svg/CQV_SvgParser.h"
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

// Gives the decoders one common way to hand over their result: 32-bit pixels, four bytes each, row
// after row. The three outputs are written only after all checks and the conversion have passed,
// so a false answer leaves the caller's buffer and sizes as they were.
bool ImageTakePixels(std::vector<uint8_t>& pixels, uint32_t& width, uint32_t& height, const CQV_Image& decoded)
{
    if (decoded.GetWidth() == 0 || decoded.GetHeight() == 0 || !decoded.GetPixels())
        return false;
    CQV_Image image32;
    // Points at whichever image holds 32-bit pixels. The converted copy is declared outside the
    // branch below so that it still exists when the pixels are copied through this pointer.
    const CQV_Image* source = &decoded;
    if (decoded.GetBitsPerPixel() != 32) {
        if (!image32.Create32(decoded.GetWidth(), decoded.GetHeight(), decoded.GetBitsPerPixel(),
                              decoded.GetPixels()))
            return false;
        source = &image32;
    }
    // The width is widened before the multiplication so that the product is formed as size_t. A
    // picture of 100 by 50 gives 20000 bytes.
    const size_t bytes = size_t(source->GetWidth()) * source->GetHeight() * 4;
    pixels.assign(source->GetPixels(), source->GetPixels() + bytes);
    width = uint32_t(source->GetWidth());
    height = uint32_t(source->GetHeight());
    return true;
}

enum class PictureKind { None, Png, Jpeg, Gif };

// The kind a picture's first bytes tell; the decoder is chosen from them alone.
PictureKind ImageKindOf(const uint8_t* p, size_t n)
{
    // Each test looks at the length before it touches the bytes, so a short or empty buffer falls
    // through to None.
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (n >= 8 && std::memcmp(p, kPng, 8) == 0)
        return PictureKind::Png;
    if (n >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF)
        return PictureKind::Jpeg;
    // Only "GIF8" is compared, which lets both GIF87a and GIF89a through.
    if (n >= 6 && std::memcmp(p, "GIF8", 4) == 0)
        return PictureKind::Gif;
    return PictureKind::None;
}

// The hint never picks the decoder; it only decides which error is answered when the bytes match
// no known kind. JPEG bytes labelled as PNG still decode as JPEG, while unknown bytes labelled as
// PNG give QV_SVG_NOT_PNG. Hints 0 and 3 end in the general parse error.
int ImageDecode(QV_SVG_IMAGE* pImage, const std::vector<unsigned char>& bytes, int kindHint)
{
    std::vector<uint8_t>& px = pImage->pixels;
    uint32_t& w = pImage->pixelWidth;
    uint32_t& h = pImage->pixelHeight;
    switch (ImageKindOf(bytes.data(), bytes.size())) {
    case PictureKind::Png: return QV_SvgDecodePngMemory(bytes.data(), bytes.size(), px, w, h);
    case PictureKind::Jpeg: return QV_SvgDecodeJpegMemory(bytes.data(), bytes.size(), px, w, h);
    case PictureKind::Gif: return QV_SvgDecodeGifMemory(bytes.data(), bytes.size(), px, w, h);
    default: break;
    }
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
        // A "%" without two hex digits after it is kept as it stands, so "50%" stays "50%". The
        // tests run left to right, so p[2] is not read when p[1] already ends the string.
        if (*p == '%' && QV_AsciiHexDigitValue(p[1]) >= 0 && QV_AsciiHexDigitValue(p[2]) >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, the letter A. "%00" puts a zero byte into the result,
            // which ImageResolveLink looks for afterwards.
            out += char(QV_AsciiHexDigitValue(p[1]) * 16 + QV_AsciiHexDigitValue(p[2]));
            p += 2;
        } else {
            out += *p;
        }
    }
    return out;
}

// The picture a link names, resolved inside the SVG's own folder; empty when the
// link leaves the folder, is absolute or names no picture file.
std::filesystem::path ImageResolveLink(const char* href, const std::string& baseFolder)
{
    // Without a folder there is nothing a relative link could be resolved against, so no linked
    // file is read at all.
    if (baseFolder.empty())
        return {};
    std::string link;
    if (strncasecmp(href, "file:", 5) == 0) {
        // "file:name" and "file://name" are relative; "file:///..." and a host are absolute.
        link = href + 5;
        if (link.rfind("//", 0) == 0)
            link.erase(0, 2);
    } else {
        // Any other scheme ("http:", "ftp:", ...) is not read.
        for (const char* p = href; *p && *p != '/'; ++p)
            if (*p == ':')
                return {};
        link = href;
    }
    // Decoding has to come before the path checks: "%2e%2e" or "%2F" would otherwise pass them and
    // turn into ".." or "/" later.
    link = ImagePercentDecode(link.c_str());
    if (link.empty() || link.front() == '/' || link.find('\\') != std::string::npos ||
        link.find('\0') != std::string::npos)
        return {};
    const std::filesystem::path rel(link);
    // Whole path components are compared, so "a..b.png" is accepted while "a/../b.png" is refused,
    // even though it would end inside the folder.
    for (const auto& part : rel)
        if (part == "..")
            return {};
    static const char* const kPictures[] = {".png", ".jpg", ".jpeg", ".gif"};
    // Only the last extension counts, in any case: "a.PNG" passes, "a.png.txt" does not.
    const std::string ext = rel.extension().string();
    bool picture = false;
    for (const char* e : kPictures)
        picture = picture || strcasecmp(ext.c_str(), e) == 0;
    if (!picture)
        return {};
    // Symbolic links may point out of the folder: compare the real places.
    std::error_code ec;
    // Both paths must be canonical for the prefix comparison below to mean anything. This call
    // fails for a path that does not exist, so a missing picture also ends as an empty path, and
    // QV_SvgImageLoad answers QV_SVG_INVALID_VALUE for it.
    const std::filesystem::path base = std::filesystem::canonical(baseFolder, ec);
    if (ec)
        return {};
    const std::filesystem::path target = std::filesystem::canonical(base / rel, ec);
    if (ec)
        return {};
    // A shared prefix is not enough: with the base "/art", "/art2/a.png" begins the same but has
    // "2" where the separator must be. The length test comes first so that this index lies within
    // the string. The root folder already ends in its separator and is exempt.
    const std::string b = base.string(), t = target.string();
    if (t.size() <= b.size() || t.compare(0, b.size(), b) != 0 || (b != "/" && t[b.size()] != '/'))
        return {};
    return target;
}

} // namespace

int QV_SvgDecodePngMemory(const uint8_t* pBytes, size_t nLength, std::vector<uint8_t>& pixels, uint32_t& width,
                          uint32_t& height)
{
    CQV_ImagePng png;
    if (!png.LoadFromMemory(pBytes, nLength, 32) || !ImageTakePixels(pixels, width, height, png))
        return QV_SVG_NOT_PNG;
    return QV_SVG_OK;
}

int QV_SvgDecodeJpegMemory(const uint8_t* pBytes, size_t nLength, std::vector<uint8_t>& pixels, uint32_t& width,
                           uint32_t& height)
{
    // Checking the signature first separates the two failures: bytes that are no JPEG answer
    // QV_SVG_NOT_JPEG, a JPEG that cannot be decoded answers QV_SVG_PARSE_ERROR.
    if (ImageKindOf(pBytes, nLength) != PictureKind::Jpeg)
        return QV_SVG_NOT_JPEG;
    CQV_ImageJpg jpg;
    if (!jpg.LoadFromMemory(pBytes, nLength) || !ImageTakePixels(pixels, width, height, jpg))
        return QV_SVG_PARSE_ERROR;
    return QV_SVG_OK;
}

int QV_SvgDecodeJpegFile(const char* pPath, std::vector<uint8_t>& pixels, uint32_t& width, uint32_t& height)
{
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(pPath, ec);
    if (ec)
        return QV_SVG_FILE_NOT_FOUND;
    // The limit is applied before the buffer is allocated, since the whole file is held in memory.
    if (size > kSvgMaxImageFile)
        return QV_SVG_PARSE_ERROR;
    std::ifstream in(pPath, std::ios::binary);
    if (!in)
        return QV_SVG_FILE_NOT_FOUND;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size));
    // A short read puts the stream in its failed state, so a file that shrank after it was
    // measured ends here.
    if (!in)
        return QV_SVG_READ_ERROR;
    return QV_SvgDecodeJpegMemory(bytes.data(), bytes.size(), pixels, width, height);
}

int QV_SvgDecodeGifMemory(const uint8_t* pBytes, size_t nLength, std::vector<uint8_t>& pixels, uint32_t& width,
                          uint32_t& height)
{
    CQV_GifDecoder gif;
    CQV_Image image;
    if (!gif.DecodeMemory(pBytes, long(nLength), &image, 32) || !ImageTakePixels(pixels, width, height, image))
        return QV_SVG_PARSE_ERROR;
    return QV_SVG_OK;
}

int QV_SvgImageApplyAttributes(QV_SVG_IMAGE* pImage, const char** a)
{
    pImage->x.orientation = 0, pImage->width.orientation = 0;
    pImage->y.orientation = 1, pImage->height.orientation = 1;
    QV_SvgGetAttribute(a, "x", &pImage->x, "0");
    QV_SvgGetAttribute(a, "y", &pImage->y, "0");
    QV_SvgGetAttribute(a, "width", &pImage->width, "0");
    QV_SvgGetAttribute(a, "height", &pImage->height, "0");
    // Zero sizes are accepted, only negative ones are refused. This return comes before the aspect
    // and the link are touched.
    if (pImage->width.value < 0 || pImage->height.value < 0)
        return QV_SVG_PARSE_ERROR;
    const char* aspect = nullptr;
    if (QV_SvgGetAttributeRaw(a, "preserveAspectRatio", &aspect, nullptr) == QV_SVG_OK && aspect) {
        if (std::strncmp(aspect, "none", 4) == 0)
            pImage->aspect.flags = 1;
        else
            QV_SvgParsePreserveAspectRatio(aspect, &pImage->aspect);
    }
    const char* href = "";
    QV_SvgGetHref(a, &href, "");
    // The link is copied into the element, so loading can happen after the attribute array is
    // gone. A missing link is no error at this point.
    pImage->href = href ? href : "";
    return QV_SVG_OK;
}

int QV_SvgImageLoad(QV_SVG_IMAGE* pImage, const std::string& baseFolder)
{
    // Filled pixels are the mark of a finished load, so repeated calls cost nothing. The decoders
    // fill them only on success, so a failed load is tried again on the next call.
    if (!pImage->pixels.empty())
        return QV_SVG_OK;
    const char* href = pImage->href.c_str();
    if (strncasecmp(href, "data:image/", 11) == 0) {
        // What follows must be one of four exact forms, compared without regard to case; the
        // number added to the pointer is the length of the matched text, 12 for "jpeg;base64,".
        // Further parameters before "base64" are refused.
        const char* rest = href + 11;
        int hint = 0;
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
    const std::filesystem::path fsPath = ImageResolveLink(href, baseFolder);
    if (fsPath.empty())
        return QV_SVG_INVALID_VALUE;
    std::error_code ec;
    // A folder can be named "a.png" and pass the checks on the link, so the kind of the entry is
    // tested as well.
    if (!std::filesystem::is_regular_file(fsPath, ec))
        return QV_SVG_FILE_NOT_FOUND;
    const uintmax_t size = std::filesystem::file_size(fsPath, ec);
    if (ec || size > kSvgMaxImageFile)
        return QV_SVG_PARSE_ERROR;
    std::ifstream in(fsPath, std::ios::binary);
    if (!in)
        return QV_SVG_FILE_NOT_FOUND;
    // Only a picture is read whole: its kind shows in its first bytes.
    std::vector<unsigned char> bytes(8);
    in.read(reinterpret_cast<char*>(bytes.data()), 8);
    // The count of bytes really read limits the test, because a very short file leaves the rest of
    // the buffer zero.
    if (ImageKindOf(bytes.data(), size_t(in.gcount())) == PictureKind::None)
        return QV_SVG_PARSE_ERROR;
    // Growing the vector keeps the eight bytes already read, and the second read continues behind
    // them: for a file of 1000 bytes, 8 and then 992.
    bytes.resize(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()) + 8, std::streamsize(size) - 8);
    if (!in)
        return QV_SVG_READ_ERROR;
    return ImageDecode(pImage, bytes, 0);
}

} // namespace qvsvgparser
