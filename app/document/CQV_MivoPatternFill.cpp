/*
 * Keeps a picture fill's tiling settings in fields and its picture as files in a store folder, and
 * carries both through XML, an older XML form and a byte stream. A new picture takes one route:
 * release the old image, settle the ids, decode the bytes, write store file and thumbnail,
 * register. The order matters, as the ids go into the file names and the release is given the
 * object with its old fields. m_DataType tells how incoming data is decoded and m_StoreKind what
 * kind of file the store was given; in both, 1 is JPEG and 2 is PNG.
 */
#include "app/document/CQV_MivoPatternFill.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "app/document/CQV_MivoAssetFile_p.h"
#include "app/document/CQV_MivoObjectBinary_p.h"
#include "app/document/Mivo_PatternImageSources.h"
#include "app/records/CQV_MivoDigiFile.h"
#include "toolkit/core/CQV_BitReader.h"
#include "toolkit/core/CQV_BitStream.h"
#include "toolkit/core/QV_PathInside.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/core/CQV_XmlWriter.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImageJpg.h"
#include "toolkit/graphics/CQV_ImagePng.h"

namespace {

// Shared by all fills. The constructor copies it without raising it, so new fills have equal ids
// until TakeNewIds raises the counter and takes the result; the first such call yields 2.
uint64_t s_ImageCounter = 1;

// Old files give raw pixel sizes; anything above this is refused rather than allocated.
constexpr unsigned long kMaxOldSide = 16384;
// Needed beside the side limit: 16384 x 4096 just passes, while 16384 x 16384 has sides within
// range but four times too many pixels. At 4 bytes a pixel the cap comes to 256 MiB.
constexpr uint64_t kMaxOldPixels = 64ull * 1024 * 1024;

uint64_t RandomSecondId() { return mivo_asset::NewKey(); }

template <typename T>
bool Differs(const T& a, const T& b)
{
    return !(a == b);  // a NaN always differs
}

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Any image to 32 bits per pixel, RGBA.
bool To32(const CQV_Image& in, CQV_Image& out)
{
    const int bpp = in.GetBitsPerPixel();
    const unsigned long w = in.GetWidth(), h = in.GetHeight();
    if (!in.GetPixels() || w == 0 || h == 0)
        return false;
    // A 32-bit picture brings its own alpha along; the depths handled below have none and are made
    // opaque.
    if (bpp == 32)
        return out.Copy(in);
    // Other depths are refused before out is created, so out keeps its content in that case.
    if (bpp != 24 && bpp != 8)
        return false;
    if (!out.Create(w, h, 32))
        return false;
    out.SetDpi(in.GetDpiX(), in.GetDpiY());
    for (unsigned long y = 0; y < h; ++y) {
        // Rows are stepped by each image's own row size, because a padded row is longer than width
        // times bytes per pixel.
        const uint8_t* s = in.GetPixels() + y * static_cast<unsigned long>(in.GetRowBytes());
        uint8_t* d = out.GetPixels() + y * static_cast<unsigned long>(out.GetRowBytes());
        for (unsigned long x = 0; x < w; ++x, d += 4) {
            if (bpp == 24) {
                d[0] = s[x * 3];
                d[1] = s[x * 3 + 1];
                d[2] = s[x * 3 + 2];
            } else {
                // An 8-bit value is taken as grey: 200 becomes 200, 200, 200 with alpha 255.
                d[0] = d[1] = d[2] = s[x];
            }
            d[3] = 255;
        }
    }
    return true;
}

// Null and empty input is turned away here, so callers may pass on the result of a failed read.
bool DecodeJpeg(const uint8_t* bytes, size_t size, CQV_Image& out)
{
    CQV_ImageJpg jpg;
    return bytes && size > 0 && jpg.LoadFromMemory(bytes, size) && To32(jpg, out);
}

bool DecodePng(const uint8_t* bytes, size_t size, CQV_Image& out)
{
    CQV_ImagePng png;
    return bytes && size > 0 && png.LoadFromMemory(bytes, size, 32) && To32(png, out);
}

// Owns an array made with new[], as the PNG encoder and GetStoreData return it. It must not be
// copied, since both copies would delete the same array.
struct Buffer {
    uint8_t* data = nullptr;
    size_t size = 0;
    ~Buffer() { delete[] data; }
};

bool Attr(const CQV_XmlNodeHandle& e, const char* name, CQV_XmlAttribute& value) { return e.GetAttribute(name, value); }

// Leaves the quote open: the value has to be written next and then closed with EndAttr, or the
// element is malformed.
void WriteAttr(CQV_XmlWriter& w, const char* name) { w.WriteText(" ").WriteText(name).WriteText("=\""); }
void EndAttr(CQV_XmlWriter& w) { w.WriteText("\""); }

// The words go into files and the numbers are m_SourceType values, so the pairing has to stay.
// ReadSourceType finds a type by trying 0 to 2 through this function; a fourth word needs its loop
// bound raised as well.
const char* SourceWord(int32_t t)
{
    switch (t) {
    case 0: return "library";
    case 1: return "file";
    case 2: return "mivopat";
    default: return "";
    }
}

// The word of "src_type", when present and known, read back into the type.
void ReadSourceType(const CQV_XmlNodeHandle& e, int32_t& type)
{
    CQV_XmlAttribute v;
    if (!Attr(e, "src_type", v))
        return;
    CQV_String word;
    v.GetValue(word);
    for (int32_t t = 0; t < 3; ++t) {
        if (word.IsEqual(SourceWord(t), true)) {
            type = t;
            return;
        }
    }
}

// An unknown type is written as an empty word. That matches none of the words ReadSettings
// compares with, so the reader keeps the type it had.
const char* OffsetWord(int32_t t)
{
    switch (t) {
    case 0: return "none";
    case 1: return "row";
    case 2: return "column";
    default: return "";
    }
}

template <typename T, size_t N>
void WriteAttrList(CQV_XmlWriter& w, const std::pair<const char*, T> (&attrs)[N])
{
    for (const auto& [name, value] : attrs) {
        WriteAttr(w, name);
        w << value;
        EndAttr(w);
    }
}

// Source, tiling and mirroring attributes: the same in the current and the old element form.
void WriteTileSettings(CQV_XmlWriter& w, const CQV_MivoPatternFill& p)
{
    // ReadSettings reads these attributes back, except src_type, which both XML readers fetch
    // through ReadSourceType. A name changed here must change there too.
    WriteAttr(w, "src_type");
    w.WriteText(SourceWord(p.m_SourceType));
    EndAttr(w);
    const std::pair<const char*, double> tile[] = {
        {"origin_x", p.m_OriginX}, {"origin_y", p.m_OriginY}, {"width", p.m_TileWidth}, {"height", p.m_TileHeight}};
    WriteAttrList(w, tile);
    WriteAttr(w, "offset_type");
    w.WriteText(OffsetWord(p.m_OffsetType));
    EndAttr(w);
    const std::pair<const char*, double> offsets[] = {
        {"offset", p.m_Offset}, {"rotate", p.m_Rotation}, {"skew", p.m_Skew}};
    WriteAttrList(w, offsets);
    const std::pair<const char*, bool> mirrors[] = {
        {"transform_sync", p.m_TransformSync}, {"mirror_h", p.m_MirrorH}, {"mirror_v", p.m_MirrorV}};
    WriteAttrList(w, mirrors);
}

// A picture file, or the picture of a pattern package.
bool ReadPatternPicture(const CQV_Path& path, CQV_Image& image)
{
    // Lower-casing first makes the test hold for MIVOPAT as well. The picture returned by the
    // loader is owned and deleted here.
    if (Lower(path.GetExtension(false)) == "mivopat") {
        std::unique_ptr<CQV_Image> picture(Mivo_LoadPatternImage(path));
        return picture && image.Copy(*picture);
    }
    return Mivo_LoadImageFile(path, image);
}

} // namespace

bool Mivo_LoadImageFile(const CQV_Path& path, CQV_Image& image)
{
    if (!path.FileExists())
        return false;
    size_t size = 0;
    std::unique_ptr<char[]> bytes(QV_ReadWholeFile(path, &size));
    if (!bytes)
        return false;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.get());
    // The content decides, not the extension: PNG is tried first and then JPEG, so a JPEG named
    // .png still loads.
    return DecodePng(data, size, image) || DecodeJpeg(data, size, image);
}

CQV_MivoPatternFill::CQV_MivoPatternFill() : m_ImageId(s_ImageCounter) {}

CQV_MivoPatternFill::~CQV_MivoPatternFill() { Mivo_ReleasePatternImage(this); }

void CQV_MivoPatternFill::Assign(const CQV_MivoPatternFill& o)
{
    if (&o == this)
        return;
    // Both calls come before the first copied field, so the release still acts on this object's
    // old ids and paths. Afterwards both fills name the same store files, as only the paths are
    // copied.
    Mivo_RegisterPatternImage(&o);
    Mivo_ReleasePatternImage(this);
    m_Source = o.m_Source;
    m_ImportCopy = o.m_ImportCopy;
    m_Thumbnail = o.m_Thumbnail;
    m_StoreFile = o.m_StoreFile;
    m_OriginX = o.m_OriginX;
    m_OriginY = o.m_OriginY;
    m_TileWidth = o.m_TileWidth;
    m_TileHeight = o.m_TileHeight;
    m_Rotation = o.m_Rotation;
    m_Skew = o.m_Skew;
    m_SourceType = o.m_SourceType;
    m_OffsetType = o.m_OffsetType;
    m_Offset = o.m_Offset;
    m_TransformSync = o.m_TransformSync;
    m_MirrorH = o.m_MirrorH;
    m_MirrorV = o.m_MirrorV;
    m_StoreKind = o.m_StoreKind;
    m_DataType = o.m_DataType;
    m_ThumbWidth = o.m_ThumbWidth;
    m_ThumbHeight = o.m_ThumbHeight;
    m_ImageId2 = o.m_ImageId2;
    m_ImageId = o.m_ImageId;
    m_ImageWidth = o.m_ImageWidth;
    m_ImageHeight = o.m_ImageHeight;
    m_ImageDpiX = o.m_ImageDpiX;
    m_ImageDpiY = o.m_ImageDpiY;
    // Raised rather than copied from the other fill, so whoever remembers this fill's earlier
    // count sees a change.
    ++m_ChangeCount;
}

// Compares placement, tiling and source type only. Picture, paths, ids and change counter take no
// part, so two fills with different pictures can be equal.
bool CQV_MivoPatternFill::operator==(const CQV_MivoPatternFill& o) const
{
    return m_OriginX == o.m_OriginX && m_OriginY == o.m_OriginY && m_TileWidth == o.m_TileWidth &&
           m_TileHeight == o.m_TileHeight && m_Rotation == o.m_Rotation && m_Skew == o.m_Skew &&
           m_OffsetType == o.m_OffsetType && m_SourceType == o.m_SourceType && m_Offset == o.m_Offset &&
           m_TransformSync == o.m_TransformSync && m_MirrorH == o.m_MirrorH && m_MirrorV == o.m_MirrorV;
}

// Defines one setter. Field and change counter move together, and only when the value differs:
// setting an origin of 5 over 5 leaves the counter alone, while storing NaN raises it on every
// call. The value is not range-checked.
#define MIVO_PATTERN_SETTER(Name, Field, Type)                                                                 \
    void CQV_MivoPatternFill::Name(Type v)                                                                     \
    {                                                                                                          \
        if (Differs(Field, v)) {                                                                               \
            Field = v;                                                                                         \
            ++m_ChangeCount;                                                                                   \
        }                                                                                                      \
    }

MIVO_PATTERN_SETTER(SetOriginX, m_OriginX, double)
MIVO_PATTERN_SETTER(SetOriginY, m_OriginY, double)
MIVO_PATTERN_SETTER(SetWidth, m_TileWidth, double)
MIVO_PATTERN_SETTER(SetHeight, m_TileHeight, double)
MIVO_PATTERN_SETTER(SetRotation, m_Rotation, double)
MIVO_PATTERN_SETTER(SetSkew, m_Skew, double)
MIVO_PATTERN_SETTER(SetSourceType, m_SourceType, int32_t)
MIVO_PATTERN_SETTER(SetOffsetType, m_OffsetType, int32_t)
MIVO_PATTERN_SETTER(SetOffset, m_Offset, double)
MIVO_PATTERN_SETTER(SetMirrorH, m_MirrorH, bool)

bool CQV_MivoPatternFill::SetTransformSync(bool v)
{
    // The result is the setting before the call, not whether it changed; SetMirrorV works the same
    // way.
    const bool previous = m_TransformSync;
    if (v != m_TransformSync) {
        m_TransformSync = v;
        ++m_ChangeCount;
    }
    return previous;
}

bool CQV_MivoPatternFill::SetMirrorV(bool v)
{
    const bool previous = m_MirrorV;
    if (v != m_MirrorV) {
        m_MirrorV = v;
        ++m_ChangeCount;
    }
    return previous;
}

// ---------------------------------------------------------------- image store

bool CQV_MivoPatternFill::GetStoreFolder(CQV_Path& out)
{
    CQV_Path temp;
    if (!QV_GetAppTempFolderPath(&temp))
        return false;
    // The program's temporary folder is made at start-up, but a cache cleaner may
    // have removed it since.
    if (!temp.FolderExists() && mkdir(temp.GetPathText(), 0700) != 0 && errno != EEXIST)
        return false;
    // mkdir makes one level only, so the parent must exist by now. Mode 0700 gives access to the
    // owner alone, and EEXIST is accepted because another process may have made the folder since
    // the check.
    out.SetPathInFolder(temp, "Assets");
    if (!out.FolderExists() && mkdir(out.GetPathText(), 0700) != 0 && errno != EEXIST)
        return false;
    // mkdir also reports EEXIST when a plain file has this name, so success depends on a fresh
    // check that a folder is there.
    return out.FolderExists();
}

// Must run before a new picture is written, because both ids are passed on for the store file
// names. The counter starts again with each run of the program, so the random second id is what
// tells pictures of different runs apart.
void CQV_MivoPatternFill::TakeNewIds()
{
    m_ImageId2 = RandomSecondId();
    m_ImageId = ++s_ImageCounter;
}

bool CQV_MivoPatternFill::WriteStoreFile(const char* format, const uint8_t* bytes, size_t size, CQV_Path& out)
{
    return mivo_asset::WriteNew(format, static_cast<int64_t>(m_ImageId), m_ImageId2, bytes, size, out);
}

bool CQV_MivoPatternFill::SaveImageJpg(const uint8_t* bytes, size_t size, bool import)
{
    if (!bytes)
        return false;
    bool ok = WriteStoreFile("pat_%d_%d.jpg", bytes, size, m_StoreFile);
    // The write stands before the test of ok, so the import copy is attempted even when the first
    // write failed; the result is true only if both succeeded.
    if (import)
        ok = WriteStoreFile("pat_import_%d_%d.jpg", bytes, size, m_ImportCopy) && ok;
    // GetStoreData hands out bytes for this kind only, and WriteStream passes the kind on so that
    // the reader picks the JPEG decoder.
    m_StoreKind = 1;
    return ok;
}

bool CQV_MivoPatternFill::SaveImagePng(const uint8_t* bytes, size_t size, bool import)
{
    if (!bytes)
        return false;
    bool ok = WriteStoreFile("pat_%d_%d.png", bytes, size, m_StoreFile);
    if (import)
        ok = WriteStoreFile("pat_import_%d_%d.png", bytes, size, m_ImportCopy) && ok;
    m_StoreKind = 2;
    return ok;
}

// May shrink the caller's own image, so its full size has to be noted and its bytes stored before
// this call.
bool CQV_MivoPatternFill::SaveThumbnail(CQV_Image& image)
{
    // A resolution of 0 counts as 72, which also keeps the division below valid: 1440 pixels are
    // then 20 inches. Since the limit is compared in inches, a picture with many pixels at a high
    // resolution may stay unscaled.
    const double dpiX = image.GetDpiX() ? static_cast<double>(image.GetDpiX()) : 72.0;
    const double dpiY = image.GetDpiY() ? static_cast<double>(image.GetDpiY()) : 72.0;
    if (image.GetWidth() / dpiX > kThumbnailLimit || image.GetHeight() / dpiY > kThumbnailLimit)
        image.Resize(720, 720, true);
    // Read after the resize, so the recorded size is that of the thumbnail and not of the picture.
    m_ThumbWidth = static_cast<int64_t>(image.GetWidth());
    m_ThumbHeight = static_cast<int64_t>(image.GetHeight());
    Buffer png;
    png.data = QV_EncodeImagePng(image, &png.size);
    return png.data && WriteStoreFile("pat_%d_%d_th.png", png.data, png.size, m_Thumbnail);
}

bool CQV_MivoPatternFill::LoadStoreImage(CQV_Image& image) const { return mivo_asset::LoadStore(m_StoreFile, image); }

// Tries the store file, then the import copy, then the source, and takes the first that decodes. A
// file that exists but cannot be read does not end the search.
bool CQV_MivoPatternFill::LoadImage(CQV_Image& image) const
{
    if (LoadStoreImage(image))
        return true;
    // Without the store the source is read again, a pattern package as such.
    for (const CQV_Path* path : {&m_ImportCopy, &m_Source})
        if (!path->GetPathString().empty() && path->FileExists() && ReadPatternPicture(*path, image))
            return true;
    return false;
}

// Returns the stored JPEG bytes unchanged, for the caller to free with delete[]. Any other kind
// gives null, and WriteXml then encodes a PNG itself.
uint8_t* CQV_MivoPatternFill::GetStoreData(size_t* size) const
{
    if (m_StoreKind != 1 || !size)
        return nullptr;
    return reinterpret_cast<uint8_t*>(QV_ReadWholeFile(m_StoreFile, size));
}

// With store set, the picture also goes into the store and m_DataType follows the extension.
// Without it no member changes, so LoadThumbnail and ReadXml can use this as a plain reader.
bool CQV_MivoPatternFill::LoadFromFile(const CQV_Path& path, CQV_Image& image, bool store)
{
    if (!path.FileExists())
        return false;
    const std::string ext = Lower(path.GetExtension(false));
    if (ext == "jpg" || ext == "jpeg") {
        if (store)
            m_DataType = 1;
        if (!Mivo_LoadImageFile(path, image))
            return false;
        if (store) {
            size_t size = 0;
            // The file is read a second time to store its own bytes; encoding the decoded picture
            // as JPEG again would lose quality.
            std::unique_ptr<char[]> bytes(QV_ReadWholeFile(path, &size));
            if (!bytes)
                return false;
            return SaveImageJpg(reinterpret_cast<const uint8_t*>(bytes.get()), size, false);
        }
        return true;
    }
    if (store)
        m_DataType = 2;
    // A pattern package's picture is kept as a PNG.
    if (!ReadPatternPicture(path, image))
        return false;
    if (store) {
        // The PNG is encoded from the decoded pixels, so even a PNG source is not stored byte for
        // byte.
        Buffer png;
        png.data = QV_EncodeImagePng(image, &png.size);
        if (!png.data)
            return false;
        return SaveImagePng(png.data, png.size, false);
    }
    return true;
}

bool CQV_MivoPatternFill::LoadThumbnail(CQV_Image& image) { return LoadFromFile(m_Thumbnail, image, false); }

bool CQV_MivoPatternFill::SetImageFile(const CQV_Path& path)
{
    // The comparison is by path only: naming the present source again succeeds at once, without
    // reading the file. A fill with no source skips the comparison and goes on to load.
    if (!m_Source.GetPathString().empty() && m_Source.ComparePaths(path))
        return true;
    ++m_ChangeCount;
    Mivo_ReleasePatternImage(this);
    TakeNewIds();
    CQV_Image image;
    if (LoadFromFile(path, image, true)) {
        m_Source = path;
        m_ImportCopy = path;
        // Taken before SaveThumbnail, which may shrink this image: a 5000 x 3000 picture must be
        // recorded at that size.
        m_ImageWidth = static_cast<double>(image.GetWidth());
        m_ImageHeight = static_cast<double>(image.GetHeight());
        m_ImageDpiX = static_cast<int64_t>(image.GetDpiX());
        m_ImageDpiY = static_cast<int64_t>(image.GetDpiY());
        // The result is not tested, so a fill whose picture was stored counts as set even without
        // a thumbnail.
        SaveThumbnail(image);
        Mivo_RegisterPatternImage(this);
        return true;
    }
    // After a failed load no path is left, so the fill names no picture. The new ids and the
    // raised change counter stay.
    m_Source = m_ImportCopy = m_Thumbnail = m_StoreFile = CQV_Path("");
    return false;
}

// ---------------------------------------------------------------- XML form

void CQV_MivoPatternFill::WriteXml(CQV_XmlWriter& w, int options) const
{
    // With references the element names the store files and holds no bytes. Without them it
    // carries the picture as Base64 and can be read where those files do not exist.
    const bool references = (options & kMivoPatternWriteReferences) != 0;
    w.WriteText("<pattern_fill");
    WriteAttr(w, "img_src2");
    // A project for the user names no temporary file; the bytes travel in it.
    const bool forUser = (options & kMivoPatternWriteForUser) != 0;
    // The path is blank only when three things hold together: no references, written for the user,
    // and a source in the temporary folder.
    w << (references || !forUser || !QV_PathIsTemporary(m_Source) ? m_Source : CQV_Path(""));
    EndAttr(w);
    if (references) {
        WriteAttr(w, "img_srci");
        w << m_ImportCopy;
        EndAttr(w);
        WriteAttr(w, "thumb_src");
        w << m_Thumbnail;
        EndAttr(w);
        WriteAttr(w, "img_src_tmp");
        w << m_StoreFile;
        EndAttr(w);
    }
    WriteTileSettings(w, *this);
    WriteAttr(w, "img_w");
    w << m_ImageWidth;
    EndAttr(w);
    WriteAttr(w, "img_h");
    w << m_ImageHeight;
    EndAttr(w);
    WriteAttr(w, "img_dpix");
    w << static_cast<long>(m_ImageDpiX);
    EndAttr(w);
    WriteAttr(w, "img_dpiy");
    w << static_cast<long>(m_ImageDpiY);
    EndAttr(w);
    WriteAttr(w, "img_data_id");
    w << static_cast<unsigned long>(m_ImageId);
    EndAttr(w);
    WriteAttr(w, "img_data_id2");
    w << static_cast<unsigned long>(m_ImageId2);
    EndAttr(w);
    WriteAttr(w, "img_th_w");
    w << static_cast<long>(m_ThumbWidth);
    EndAttr(w);
    WriteAttr(w, "img_th_h");
    w << static_cast<long>(m_ThumbHeight);
    EndAttr(w);
    if (!references) {
        Buffer data;
        bool jpg = false;
        if (m_StoreKind == 1) {
            data.data = GetStoreData(&data.size);
            jpg = data.data != nullptr;
        }
        // If the stored JPEG cannot be read, jpg is still false and the word is png. It thus
        // agrees with the bytes written below, which are then encoded as PNG.
        WriteAttr(w, "img_data_type");
        w.WriteText(jpg ? "jpg" : "png");
        EndAttr(w);
        if (!jpg) {
            CQV_Image image;
            if (LoadStoreImage(image))
                data.data = QV_EncodeImagePng(image, &data.size);
        }
        // With no bytes to write, both attributes are left out, and ReadXml turns to the store
        // file or the import copy instead.
        if (data.data) {
            WriteAttr(w, "img_data_sz");
            w << static_cast<unsigned long>(data.size);
            EndAttr(w);
            WriteAttr(w, "img_data");
            w.WriteBase64(data.data, static_cast<long>(data.size));
            EndAttr(w);
        }
    }
    w.WriteText(" />\n");
}

void CQV_MivoPatternFill::ReadSettings(const CQV_XmlNodeHandle& e)
{
    CQV_XmlAttribute a;
    // An absent attribute leaves its field alone, and the present value is handed over as the
    // fallback for one that is there. An element with only rotate therefore changes just the
    // rotation among these fields.
    const std::pair<const char*, double*> doubles[] = {{"origin_x", &m_OriginX}, {"origin_y", &m_OriginY},
                                                       {"width", &m_TileWidth},  {"height", &m_TileHeight},
                                                       {"rotate", &m_Rotation},  {"skew", &m_Skew},
                                                       {"offset", &m_Offset}};
    for (const auto& [name, field] : doubles) {
        CQV_XmlAttribute v;
        if (Attr(e, name, v))
            *field = v.GetValueDouble(*field);
    }
    CQV_XmlAttribute offsetType;
    if (Attr(e, "offset_type", offsetType)) {
        CQV_String word;
        offsetType.GetValue(word);
        // The numbers must agree with OffsetWord, which writes the words. A word that matches none
        // of them keeps the present type.
        if (word.IsEqual("none", false))
            m_OffsetType = 0;
        else if (word.IsEqual("row", false))
            m_OffsetType = 1;
        else if (word.IsEqual("column", false))
            m_OffsetType = 2;
    }
    const std::pair<const char*, bool*> bools[] = {
        {"transform_sync", &m_TransformSync}, {"mirror_h", &m_MirrorH}, {"mirror_v", &m_MirrorV}};
    for (const auto& [name, field] : bools) {
        CQV_XmlAttribute v;
        if (Attr(e, name, v))
            *field = v.GetValueBool();
    }
}

void CQV_MivoPatternFill::KeepAllowedPaths(const CQV_Path* pAllowedFolder, std::vector<std::string>* pRefused)
{
    // Without a list the element is the program's own (undo, copies): its names stand.
    if (!pRefused)
        return;
    // A path stands if it lies in the store or in the allowed folder; otherwise it is emptied.
    // When the store folder cannot be made, or no allowed folder is given, that half of the test
    // lets nothing through.
    CQV_Path store;
    const bool haveStore = GetStoreFolder(store);
    for (CQV_Path* path : {&m_Source, &m_ImportCopy, &m_Thumbnail, &m_StoreFile}) {
        const std::string text = path->GetPathString();
        if (text.empty() || (haveStore && QV_PathIsInside(*path, store)) ||
            (pAllowedFolder && QV_PathIsInside(*path, *pAllowedFolder)))
            continue;
        if (path == &m_Source || text != m_Source.GetPathString())
            pRefused->push_back(text);
        *path = CQV_Path("");
    }
}

bool CQV_MivoPatternFill::ReadXml(const CQV_XmlNodeHandle& e, const CQV_Path* pAllowedFolder,
                                  std::vector<std::string>* pRefused)
{
    Mivo_ReleasePatternImage(this);
    CQV_XmlAttribute old;
    // img_src marks the older form. The current one writes img_src2 instead, so the attribute name
    // alone tells them apart.
    if (Attr(e, "img_src", old)) {
        // The old form takes its picture from its data only: its paths are never opened.
        const bool read = ReadXmlOld(e);
        KeepAllowedPaths(pAllowedFolder, pRefused);
        return read;
    }
    {
        CQV_XmlAttribute v;
        // The import copy starts out equal to the source. An img_srci attribute, written only with
        // references, replaces it below, so this step has to come first.
        if (Attr(e, "img_src2", v) && v.GetValuePath(m_Source))
            m_ImportCopy = m_Source;
    }
    const std::pair<const char*, CQV_Path*> paths[] = {
        {"img_srci", &m_ImportCopy}, {"thumb_src", &m_Thumbnail}, {"img_src_tmp", &m_StoreFile}};
    for (const auto& [name, field] : paths) {
        CQV_XmlAttribute v;
        if (Attr(e, name, v))
            v.GetValuePath(*field);
    }
    // Has to stay ahead of the steps below that open files, because they use m_StoreFile and
    // m_ImportCopy as they stand.
    KeepAllowedPaths(pAllowedFolder, pRefused);
    ReadSourceType(e, m_SourceType);
    {
        CQV_XmlAttribute w, h, dx, dy;
        if (Attr(e, "img_w", w))
            m_ImageWidth = static_cast<double>(w.GetValueLong(static_cast<long>(m_ImageWidth)));
        if (Attr(e, "img_h", h))
            m_ImageHeight = static_cast<double>(h.GetValueLong(static_cast<long>(m_ImageHeight)));
        if (Attr(e, "img_dpix", dx))
            m_ImageDpiX = dx.GetValueLong(static_cast<long>(m_ImageDpiX));
        if (Attr(e, "img_dpiy", dy))
            m_ImageDpiY = dy.GetValueLong(static_cast<long>(m_ImageDpiY));
        // A resolution of 0 or less would divide by zero in the inch sizes.
        if (m_ImageDpiX <= 0)
            m_ImageDpiX = 72;
        if (m_ImageDpiY <= 0)
            m_ImageDpiY = 72;
    }
    // PNG is assumed unless the element says jpg. The reset is needed because an earlier picture
    // may have left 1 in the field.
    m_DataType = 2;
    {
        CQV_XmlAttribute v;
        if (Attr(e, "img_data_type", v)) {
            CQV_String word;
            v.GetValue(word);
            if (word.IsEqual("jpg", true))
                m_DataType = 1;
            else if (word.IsEqual("png", true))
                m_DataType = 2;
        }
    }
    {
        CQV_XmlAttribute id, id2, tw, th;
        // Here the ids come from the element, where the other readers make new ones. They must be
        // in place before the Save calls below, which use them for the file names.
        if (Attr(e, "img_data_id", id))
            m_ImageId = id.GetValueULong(static_cast<unsigned long>(m_ImageId));
        if (Attr(e, "img_data_id2", id2))
            m_ImageId2 = id2.GetValueULong(static_cast<unsigned long>(m_ImageId2));
        if (Attr(e, "img_th_w", tw))
            m_ThumbWidth = static_cast<int64_t>(tw.GetValueULong(static_cast<unsigned long>(m_ThumbWidth)));
        if (Attr(e, "img_th_h", th))
            m_ThumbHeight = static_cast<int64_t>(th.GetValueULong(static_cast<unsigned long>(m_ThumbHeight)));
    }

    bool taken = false;
    CQV_XmlAttribute dataAttr;
    // Embedded bytes take precedence over the named files. They are stored only once they decode,
    // and bytes marked jpg that fail as JPEG still get a try as PNG.
    if (Attr(e, "img_data", dataAttr)) {
        long length = 0;
        std::unique_ptr<unsigned char[]> bytes(dataAttr.GetValueBase64(&length, false));
        if (bytes && length > 0) {
            CQV_Image image;
            const size_t size = static_cast<size_t>(length);
            if (m_DataType == 1 && DecodeJpeg(bytes.get(), size, image)) {
                // Passing true also writes an import copy, which gives LoadImage a second file to
                // fall back on when the store file is gone.
                SaveImageJpg(bytes.get(), size, true);
                SaveThumbnail(image);
                taken = true;
            } else if (DecodePng(bytes.get(), size, image)) {
                SaveImagePng(bytes.get(), size, true);
                SaveThumbnail(image);
                taken = true;
            }
        }
    }
    // With no usable data and no store file, the picture is rebuilt from the import copy. A store
    // file that exists is left as it is.
    if (!taken && !m_StoreFile.FileExists()) {
        bool done = false;
        CQV_Image image;
        if (m_DataType == 1) {
            size_t size = 0;
            // A JPEG keeps its own bytes on this route. If it fails, the step below accepts
            // whatever LoadFromFile can decode and stores that as a PNG.
            std::unique_ptr<char[]> bytes(QV_ReadWholeFile(m_ImportCopy, &size));
            const auto* data = reinterpret_cast<const uint8_t*>(bytes.get());
            if (bytes && DecodeJpeg(data, size, image)) {
                SaveImageJpg(data, size, false);
                SaveThumbnail(image);
                done = true;
            }
        }
        if (!done && LoadFromFile(m_ImportCopy, image, false)) {
            Buffer png;
            png.data = QV_EncodeImagePng(image, &png.size);
            if (png.data) {
                SaveImagePng(png.data, png.size, false);
                SaveThumbnail(image);
            }
        }
    }
    Mivo_RegisterPatternImage(this);
    ReadSettings(e);
    // True even when no picture was found: the settings have been read, and the fill stays usable
    // as a description of the tiling.
    return true;
}

bool CQV_MivoPatternFill::ReadXmlOld(const CQV_XmlNodeHandle& e)
{
    {
        CQV_XmlAttribute v;
        if (Attr(e, "img_src", v) && v.GetValuePath(m_Source))
            m_ImportCopy = m_Source;
    }
    const std::pair<const char*, CQV_Path*> paths[] = {{"thumb_src", &m_Thumbnail}, {"img_src_tmp", &m_StoreFile}};
    for (const auto& [name, field] : paths) {
        CQV_XmlAttribute v;
        if (Attr(e, name, v))
            v.GetValuePath(*field);
    }
    ReadSourceType(e, m_SourceType);
    CQV_XmlAttribute wa, ha, da;
    // Sizes and depth that are absent count as 1. A depth of 1 fails the test below, so data
    // without img_d gives no picture.
    const unsigned long w = Attr(e, "img_w", wa) ? wa.GetValueULong(1) : 1;
    const unsigned long h = Attr(e, "img_h", ha) ? ha.GetValueULong(1) : 1;
    const unsigned long d = Attr(e, "img_d", da) ? da.GetValueULong(1) : 1;
    m_ImageWidth = static_cast<double>(w);
    m_ImageHeight = static_cast<double>(h);
    // The old form has no attributes for the resolution, so 72 is assumed.
    m_ImageDpiX = m_ImageDpiY = 72;
    m_DataType = 2;
    CQV_XmlAttribute dataAttr;
    if (Attr(e, "img_data", dataAttr)) {
        ++m_ChangeCount;
        // The old form carries no ids either, so new ones are made before SaveImagePng names its
        // files.
        TakeNewIds();
        // Sizes come from the file: refuse what no pattern tile can be.
        const bool sane = w > 0 && h > 0 && w <= kMaxOldSide && h <= kMaxOldSide &&
                          static_cast<uint64_t>(w) * h <= kMaxOldPixels && (d == 8 || d == 24 || d == 32);
        if (sane) {
            long length = 0;
            std::unique_ptr<unsigned char[]> bytes(dataAttr.GetValueBase64(&length, false));
            CQV_Image raw;
            // The pixel data has no row padding: 100 x 50 at 24 bits needs 15000 bytes. The cast
            // on the first factor makes the whole product 64 bits wide.
            const uint64_t expected = static_cast<uint64_t>(w) * h * (d / 8);
            bool built = false;
            // Only an exact match is handed on. Create is given no length, so a shorter buffer
            // would be read past its end.
            if (bytes && length > 0 && static_cast<uint64_t>(length) == expected) {
                built = raw.Create(w, h, static_cast<int>(d), bytes.get(), true);
            }
            if (!built)
                built = raw.Create(w, h, 32);  // a blank tile when the pixels do not fit
            CQV_Image image;
            if (built && To32(raw, image)) {
                Buffer png;
                png.data = QV_EncodeImagePng(image, &png.size);
                if (png.data) {
                    SaveImagePng(png.data, png.size, true);
                    SaveThumbnail(image);
                }
            }
        }
    }
    Mivo_RegisterPatternImage(this);
    ReadSettings(e);
    return true;
}

void CQV_MivoPatternFill::WriteXmlOld(CQV_XmlWriter& w, int options) const
{
    const bool references = (options & kMivoPatternWriteReferences) != 0;
    w.WriteText("<pattern_fill");
    WriteAttr(w, "img_src");
    w << m_ImportCopy;
    EndAttr(w);
    WriteAttr(w, "thumb_src");
    w << m_Thumbnail;
    EndAttr(w);
    WriteAttr(w, "img_src_tmp");
    w << m_StoreFile;
    EndAttr(w);
    WriteTileSettings(w, *this);
    CQV_Image image;
    // This form holds raw pixels, so the store file has to be decoded first. If that fails, sizes
    // and data are left out, and ReadXmlOld falls back to 1 for each size.
    if (LoadStoreImage(image)) {
        // The same count per row that ReadXmlOld expects: 300 pixels at 32 bits make 1200 bytes.
        const unsigned long rowBytes = static_cast<unsigned long>(image.GetBitsPerPixel() / 8) * image.GetWidth();
        WriteAttr(w, "img_w");
        w << image.GetWidth();
        EndAttr(w);
        WriteAttr(w, "img_h");
        w << image.GetHeight();
        EndAttr(w);
        WriteAttr(w, "img_d");
        w << static_cast<unsigned long>(image.GetBitsPerPixel());
        EndAttr(w);
        WriteAttr(w, "img_rb");
        w << rowBytes;
        EndAttr(w);
        if (!references) {
            WriteAttr(w, "img_data");
            w.WriteBase64(image.GetPixels(), static_cast<long>(rowBytes * image.GetHeight()));
            EndAttr(w);
        }
    }
    w.WriteText(" />\n");
}

// ---------------------------------------------------------------- byte-stream form

void CQV_MivoPatternFill::WriteStream(CQV_BitStream& s) const
{
    using mivo_binary::PutF32;
    using mivo_binary::PutLE;
    // ReadStream takes the fields in exactly this order and width, 45 bytes ahead of the picture,
    // so a change here needs the same change there. Doubles are narrowed to 32-bit floats and lose
    // digits: 0.1 comes back as about 0.100000001.
    PutLE(s, 0, 4);
    PutF32(s, m_OriginX);
    PutF32(s, m_OriginY);
    PutF32(s, m_TileWidth);
    PutF32(s, m_TileHeight);
    PutLE(s, static_cast<uint8_t>(m_OffsetType), 1);
    PutF32(s, m_Offset);
    PutF32(s, m_Rotation);
    PutF32(s, m_Skew);
    PutLE(s, m_TransformSync ? 1 : 0, 1);
    // The vertical flag goes before the horizontal one, here and in ReadStream; swapping them on
    // one side alone would exchange the two mirrors.
    PutLE(s, m_MirrorV ? 1 : 0, 1);
    PutLE(s, m_MirrorH ? 1 : 0, 1);
    CQV_Image image;
    // Decoded only to learn width and height, which are written as 0 if that fails. The picture
    // itself goes out below as the file's own bytes.
    const bool readable = LoadStoreImage(image);
    PutLE(s, readable ? static_cast<uint16_t>(image.GetWidth()) : 0, 2);
    PutLE(s, readable ? static_cast<uint16_t>(image.GetHeight()) : 0, 2);
    PutLE(s, static_cast<uint8_t>(m_StoreKind), 1);
    size_t size = 0;
    std::unique_ptr<char[]> bytes(QV_ReadWholeFile(m_StoreFile, &size));
    // The count written next must equal the number of bytes that follow, so an unreadable file
    // counts as 0.
    if (!bytes)
        size = 0;
    PutLE(s, static_cast<uint32_t>(size), 4);
    if (size)
        s.WriteBytes(bytes.get(), static_cast<long>(size));
}

bool CQV_MivoPatternFill::ReadStream(CQV_BitReader& r)
{
    ++m_ChangeCount;
    Mivo_ReleasePatternImage(this);
    TakeNewIds();
    // These four bytes, and the two 16-bit sizes further down, are read only to move the reader
    // on; their values are not used.
    r.ReadUInt32();
    m_OriginX = r.ReadFloat();
    m_OriginY = r.ReadFloat();
    m_TileWidth = r.ReadFloat();
    m_TileHeight = r.ReadFloat();
    m_OffsetType = r.ReadUInt8();
    m_Offset = r.ReadFloat();
    m_Rotation = r.ReadFloat();
    m_Skew = r.ReadFloat();
    m_TransformSync = r.ReadUInt8() != 0;
    m_MirrorV = r.ReadUInt8() != 0;
    m_MirrorH = r.ReadUInt8() != 0;
    r.ReadUInt16();
    r.ReadUInt16();
    // Receives what WriteStream wrote from m_StoreKind: 0 skips the picture below, 1 means JPEG,
    // and any other value is tried as PNG.
    m_DataType = r.ReadUInt8();
    // A count beyond the data left is a broken record: take only what is there.
    const int64_t count = std::min<int64_t>(static_cast<uint32_t>(r.ReadUInt32()), r.GetBytesLeft());
    int64_t read = 0;
    std::unique_ptr<uint8_t[]> bytes(count > 0 ? r.ReadBytes(count, &read, false) : nullptr);
    if (bytes && read > 0 && m_DataType != 0) {
        const size_t size = static_cast<size_t>(read);
        CQV_Image image;
        // Bytes that are no image are not stored: nothing would ever read the file.
        if (m_DataType == 1) {
            if (DecodeJpeg(bytes.get(), size, image) && SaveImageJpg(bytes.get(), size, false))
                SaveThumbnail(image);
        } else {
            if (DecodePng(bytes.get(), size, image) && SaveImagePng(bytes.get(), size, false))
                SaveThumbnail(image);
        }
    }
    Mivo_RegisterPatternImage(this);
    // Also true when the picture was absent or did not decode, as the settings above have been
    // taken by then.
    return true;
}
