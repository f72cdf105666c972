// The "image" element of version-5 projects: the image's paths, size, crop and one of
// three storage forms (cached-file references, a path relative to the project, or the
// bytes themselves), and the raw-pixel form older writers used.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoPatternFill.h"
#include "app/files/project/CQV_MivoVeskV5.h"
#include "app/files/common/CQV_MivoVesk_p.h"
#include "app/geometry/Mivo_Matrix.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImagePng.h"
#include "toolkit/core/QV_PathInside.h"

using namespace mivo_vesk;

namespace {

// Pictures larger than this are not made from a file's numbers.
constexpr long kVeskImageMaxSide = kRawImageMaxSide;
constexpr long long kVeskImageMaxPixels = kRawImageMaxPixels;

// Owns the array that QV_EncodeImagePng returns and frees it on each way out of the scope. The
// encoder fills size through its address, so data and size belong together.
struct VeskImageBytes {
    uint8_t* data = nullptr;
    size_t size = 0;
    ~VeskImageBytes() { delete[] data; }
};

// Store files and thumbnails are deleted with their last image: only names inside the
// private store folder are taken from a file, never a path that leads elsewhere.
bool VeskImageInStore(const CQV_Path& path)
{
    CQV_Path folder;
    // With no store folder nothing counts as stored, so the readers below drop the thumbnail and
    // store names a file gives.
    if (!CQV_MivoPatternFill::GetStoreFolder(folder))
        return false;
    std::string base = folder.GetPathString();
    // The separator test below expects a base without a closing slash: "/a/store/" is cut to
    // "/a/store".
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    const std::string text = path.GetPathString();
    // The character after the prefix must be a slash. With base "/a/store", "/a/store/p.png"
    // passes, "/a/store2/p.png" fails on the "2", and "/a/store/" is too short to hold a name.
    if (text.size() <= base.size() + 1 || text.compare(0, base.size(), base) != 0 || text[base.size()] != '/')
        return false;
    // What remains has to be one plain component. A further slash would allow "x/../../y", and "."
    // or ".." name folders.
    const std::string name = text.substr(base.size() + 1);
    return name.find('/') == std::string::npos && name != "." && name != "..";
}

// A picture a project names is opened only from the store or from the project's own
// folder: a shared project must not take a picture from the receiver's disk.
bool VeskImageAllowed(const CQV_Path& path, const CQV_MivoVeskState& state)
{
    if (VeskImageInStore(path))
        return true;
    // A state without a project path has no folder to compare with, so the store is then the one
    // place a picture may come from.
    CQV_Path folder;
    return !state.m_FilePath.GetPathString().empty() && state.m_FilePath.GetParentFolder(&folder) &&
           QV_PathIsInside(path, folder);
}


// Leaves out as it was when the attribute is missing. The readers reuse one path variable for
// several attributes, so they must test the result, or a missing name would take the value of the
// attribute read before it.
bool VeskImageGetPath(const CQV_XmlElement& e, const char* pName, CQV_Path& out)
{
    CQV_String text;
    if (!GetAttrText(e, pName, text) || !text.GetString())
        return false;
    out = CQV_Path(text.GetString());
    return true;
}

// A count from a file: a whole number within the picture limits, else the fallback.
long VeskImageSide(const CQV_XmlElement& e, const char* pName, long fallback)
{
    long value = 0;
    if (!GetAttrLong(e, pName, value) || value < 1 || value > kVeskImageMaxSide)
        return fallback;
    return value;
}

// The bytes become the image's store file (and import copy) when they decode.
bool VeskImageTakeBytes(CQV_MivoObjectImage* image, const uint8_t* data, size_t size, bool jpeg)
{
    if (!data || !size)
        return false;
    // The bytes are stored first and judged afterwards by the image's own loader. A file on disk
    // is therefore no sign of success; the result of LoadImageFile is.
    const bool stored = jpeg ? image->SaveImageJpg(data, size, true) : image->SaveImagePng(data, size, true);
    CQV_Image picture;
    if (stored && image->LoadImageFile(picture)) {
        image->SaveThumbnail(picture);
        return true;
    }
    // Bytes that do not decode leave no files behind.
    if (stored) {
        image->m_StorePath.DeleteFile();
        image->m_SourcePath.DeleteFile();
    }
    // Cleared after a failed save too, so that the readers' later test for a store file finds none
    // and goes on to the next source or the placeholder.
    image->m_StorePath = CQV_Path();
    return false;
}

bool VeskBlankPixel(CQV_Image& blank)
{
    if (!blank.Create(1, 1, 32))
        return false;
    // One pixel of 32 bits is four bytes, and zero in each makes it blank.
    std::memset(blank.GetPixels(), 0, 4);
    return true;
}

// The blank pixel's PNG bytes, the same for every placeholder: encoding them (the
// compressor's tables are made and cleared each time) was most of a damaged image's
// reading. Empty when the picture could not be made.
const std::vector<uint8_t>& VeskBlankPixelPng()
{
    // Made on the first call and kept until the program ends, so the returned reference stays
    // valid. A failed attempt is kept as well: the list then stays empty and later calls don't try
    // again.
    static const std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> out;
        CQV_Image blank;
        if (!VeskBlankPixel(blank))
            return out;
        // Holds the encoder's array while it is copied into the list, then frees it.
        VeskImageBytes png;
        png.data = QV_EncodeImagePng(blank, &png.size);
        if (png.data)
            out.assign(png.data, png.data + png.size);
        return out;
    }();
    return bytes;
}

// A picture of one blank pixel stands for an image whose data cannot be had.
void VeskImagePlaceholder(CQV_MivoObjectImage* image)
{
    CQV_Image blank;
    if (!VeskBlankPixel(blank))
        return;
    // The blank picture and its PNG bytes are both handed to SaveThumbnail, so nothing is encoded
    // a second time. If either could not be made, the image is left as it came.
    const std::vector<uint8_t>& png = VeskBlankPixelPng();
    if (!png.empty() && image->SaveImagePng(png.data(), png.size(), false))
        image->SaveThumbnail(blank, png.data(), png.size());
}

}  // namespace

// Returns the path unchanged, or an empty one after noting the name in m_RefusedPictures. The test
// applies to whole-file reading alone, and an empty path is passed through because there is no
// name to refuse.
CQV_Path Mivo_VeskAllowedPicture(const CQV_Path& path, CQV_MivoVeskState& state)
{
    if (!state.m_bWholeFile || path.GetPathString().empty() || VeskImageAllowed(path, state))
        return path;
    state.m_RefusedPictures.push_back(path.GetPathString());
    return CQV_Path();
}

// A project for the user names no file in a temporary folder: such a name means
// nothing on another machine, and tells where this user keeps them.
CQV_String Mivo_VeskSavedPath(const CQV_Path& path, const CQV_MivoVeskState& state)
{
    // With kSaveCachedImages set the temporary names are kept, since that form stores references
    // to cached files and no picture bytes.
    if (state.m_bWholeFile && !(state.m_SaveFlags & CQV_MivoVeskState::kSaveCachedImages) && QV_PathIsTemporary(path))
        return CQV_String("");
    return CQV_String(path.GetPathText());
}

// Writes the start tag with its attributes, then the transform and path list as children. The save
// flags choose one storage form: cache numbers, a relative path, or the bytes in base64.
void CQV_MivoVeskV5::WriteImage(CQV_MivoObject* object, CQV_XmlWriter& w)
{
    auto* image = static_cast<CQV_MivoObjectImage*>(object);
    w.WriteText("<image ");
    AttrText(w, "img_src2", Mivo_VeskSavedPath(image->m_SourcePath, m_State));
    AttrText(w, "thumb_src", Mivo_VeskSavedPath(image->m_ThumbnailPath, m_State));
    AttrText(w, "img_src_tmp", Mivo_VeskSavedPath(image->m_StorePath, m_State));
    AttrReal(w, "img_w", image->m_PixelWidth);
    AttrReal(w, "img_h", image->m_PixelHeight);
    AttrLong(w, "img_dpix", static_cast<long long>(image->m_DpiX));
    AttrLong(w, "img_dpiy", static_cast<long long>(image->m_DpiY));
    // The four sides are written together or not at all, because ReadImage takes a crop only when
    // it finds all four.
    if (const QV_IMAGE_CROP* crop = m_bLaterFeatures ? image->m_pCrop : nullptr) {
        AttrLong(w, "img_cropl", static_cast<long long>(crop->left));
        AttrLong(w, "img_cropr", static_cast<long long>(crop->right));
        AttrLong(w, "img_cropt", static_cast<long long>(crop->top));
        AttrLong(w, "img_cropb", static_cast<long long>(crop->bottom));
    }
    if (m_State.m_SaveFlags & CQV_MivoVeskState::kSaveCachedImages) {
        AttrULong(w, "img_data_id", static_cast<unsigned long>(image->m_StoreSerial));
        AttrULong(w, "img_data_id2", static_cast<unsigned long>(image->m_StoreKey));
        AttrLong(w, "img_th_w", static_cast<long long>(image->m_CacheWidth));
        AttrLong(w, "img_th_h", static_cast<long long>(image->m_CacheHeight));
    } else {
        // ReadImage turns "jpg" back into format 1, which decides the decoder it tries first.
        AttrText(w, "img_data_type", image->m_StoreFormat == 1 ? "jpg" : "png");
        if (m_State.m_SaveFlags & CQV_MivoVeskState::kSaveImageReferences) {
            // Relative to the project's own path, against which ReadImage resolves it again.
            const std::string rel = CQV_Path::GetRelativePath(m_State.m_FilePath, image->m_SourcePath);
            AttrText(w, "rel", CQV_String(rel.c_str()));
            // The project now names the file: it outlives the pictures of this session.
            Mivo_ImageKeepImportCopy(image->m_SourcePath);
        } else {
            // A missing store file gives a size of 0 and no img_data attribute. ReadImage then
            // finds no embedded data and goes on to the store file, the source file or the blank
            // pixel.
            size_t size = 0;
            std::unique_ptr<char[]> bytes(image->m_StorePath.FileExists()
                                              ? QV_ReadWholeFile(image->m_StorePath, &size)
                                              : nullptr);
            if (!bytes)
                size = 0;
            AttrULong(w, "img_data_sz", static_cast<unsigned long>(size));
            if (bytes) {
                // The attribute is opened by hand so that the base64 goes straight to the writer;
                // the quote written after it closes the value.
                AttrStart(w, "img_data");
                w.WriteBase64(bytes.get(), static_cast<long>(size));
                w.WriteText("\"");
            }
        }
    }
    // Still part of the start tag, so this has to come before the ">" and before the child
    // elements.
    WriteStyleAttributes(image, w);
    w.WriteText(" >\n");
    WriteTransform(image, w);
    WritePathList(image, w);
    w.WriteText("</image>\n");
}

// Takes the picture from the first source that works: the file named by "rel", the embedded bytes,
// an existing store file, the source file, and last a blank pixel. Paths, sizes and crop are read
// before that, style and transform after it.
bool CQV_MivoVeskV5::ReadImage(CQV_MivoObject* object, const CQV_XmlElement& e)
{
    auto* image = static_cast<CQV_MivoObjectImage*>(object);
    // The image leaves the file map before its paths change and is added again below, once they
    // have settled.
    Mivo_ImageMapRelease(Mivo_GetImageFileMap(), image);
    std::string scratch;
    const char* raw = nullptr;
    // An "img_src" attribute marks the older raw-pixel form, which has a reader of its own.
    if (GetAttrRaw(e, "img_src", scratch, raw))
        return ReadImageLegacy(object, e);

    CQV_Path path;
    image->m_SourcePath = Mivo_VeskAllowedPicture(VeskImageGetPath(e, "img_src2", path) ? path : CQV_Path(), m_State);
    image->m_ThumbnailPath = VeskImageGetPath(e, "thumb_src", path) && VeskImageInStore(path) ? path : CQV_Path();
    image->m_StorePath = VeskImageGetPath(e, "img_src_tmp", path) && VeskImageInStore(path) ? path : CQV_Path();
    double size = 0.0;
    // Text such as "nan", "0" or "-5" leaves the image's present size alone.
    if (GetAttrReal(e, "img_w", size) && std::isfinite(size) && size > 0.0)
        image->m_PixelWidth = size;
    if (GetAttrReal(e, "img_h", size) && std::isfinite(size) && size > 0.0)
        image->m_PixelHeight = size;
    long dpi = 0;
    if (GetAttrLong(e, "img_dpix", dpi) && dpi > 0)
        image->m_DpiX = dpi;
    if (GetAttrLong(e, "img_dpiy", dpi) && dpi > 0)
        image->m_DpiY = dpi;
    QV_IMAGE_CROP crop;
    long side[4] = {};
    // The chain stops at the first side that is missing, so three sides give no crop.
    const bool cropped = GetAttrLong(e, "img_cropl", side[0]) && GetAttrLong(e, "img_cropr", side[1]) &&
                         GetAttrLong(e, "img_cropt", side[2]) && GetAttrLong(e, "img_cropb", side[3]);
    if (cropped && m_bLaterFeatures) {
        crop.left = side[0];
        crop.right = side[1];
        crop.top = side[2];
        crop.bottom = side[3];
        // Set before the picture is loaded, because the loads below are given m_pCrop.
        image->SetCrop(&crop);
    }

    int32_t type = 2;
    std::string word;
    if (GetAttr(e, "img_data_type", word)) {
        // A word other than "jpg" doesn't settle it: with the source "a.JPG" even "png" gives type
        // 1. Without the attribute the type stays 2.
        if (word == "jpg")
            type = 1;
        else
            type = image->m_SourcePath.GetExtension(false).size() == 3 &&
                           strcasecmp(image->m_SourcePath.GetExtension(false).c_str(), "jpg") == 0
                       ? 1
                       : 2;
    }
    image->m_StoreFormat = type;
    unsigned long number = 0;
    if (GetAttrULong(e, "img_data_id", number))
        image->m_StoreSerial = static_cast<int64_t>(number);
    if (GetAttrULong(e, "img_data_id2", number))
        image->m_StoreKey = static_cast<int64_t>(number);
    if (GetAttrULong(e, "img_th_w", number))
        image->m_CacheWidth = static_cast<int64_t>(number);
    if (GetAttrULong(e, "img_th_h", number))
        image->m_CacheHeight = static_cast<int64_t>(number);

    bool fromRel = false, haveData = false;
    CQV_String rel;
    // Versions 2 and 3 name no image beside the project: such a name is not followed.
    const bool hasRel =
        m_bVersion5Attributes && GetAttrText(e, "rel", rel) && rel.GetString() && *rel.GetString();
    // Looked up before "rel" is followed, as a missing neighbour file is registered with the state
    // only when there are no embedded bytes to use instead.
    const bool hasData = GetAttrRaw(e, "img_data", scratch, raw);
    if (hasRel) {
        const CQV_Path resolved(CQV_Path::ResolveRelativePath(CQV_Path(rel.GetString()), m_State.m_FilePath).c_str());
        const bool allowed = !m_State.m_bWholeFile || VeskImageAllowed(resolved, m_State);
        if (!allowed) {
            // Recorded as the project wrote it, not as the resolved path.
            m_State.m_RefusedPictures.push_back(rel.GetString());
        } else if (resolved.FileExists() && image->LoadFromFile(resolved, image->m_pCrop)) {
            // fromRel also makes the child loop below skip the project's path list for this image.
            fromRel = haveData = true;
        } else if (!hasData) {
            m_State.RegisterImageObject(resolved.GetFilenameString(false), image);
        }
    }
    if (!haveData && hasData) {
        CQV_XmlAttribute attribute;
        long length = 0;
        std::unique_ptr<unsigned char[]> bytes(e.GetAttribute("img_data", attribute)
                                                   ? attribute.GetValueBase64(&length, false)
                                                   : nullptr);
        if (bytes && length > 0) {
            const auto n = static_cast<size_t>(length);
            // Wrongly labelled data still loads: PNG bytes marked "jpg" fail the first attempt,
            // which removes its files, and are then stored as PNG.
            haveData = (type == 1 && VeskImageTakeBytes(image, bytes.get(), n, true)) ||
                       VeskImageTakeBytes(image, bytes.get(), n, false);
        }
    }
    // Reached without usable data. An existing store file is enough; otherwise the source file is
    // tried, and a blank pixel stands in when that is refused, unnamed or unreadable.
    if (!haveData && !image->m_StorePath.FileExists()) {
        CQV_Image picture;
        if (!image->m_SourcePath.GetPathString().empty() &&
            image->LoadFile(image->m_SourcePath, picture, image->m_pCrop, true))
            image->SaveThumbnail(picture);
        else
            VeskImagePlaceholder(image);
    }
    Mivo_ImageMapAdd(Mivo_GetImageFileMap(), image);
    ReadStyleAttributes(image, e);
    ForEachChild(e, nullptr, [&](const CQV_XmlElement& child, const CQV_String& name) {
        if (NameIs(name, PathListElement()) && !fromRel)
            ReadPathList(image, child);
        else if (NameIs(name, "transform"))
            ReadTransform(image, child);
    });
    // Comes after the child loop, which filled m_Transform and the style these calls pass on. The
    // cache is marked dirty before UpdateCache runs.
    image->SetTransform(image->m_Transform, 0);
    Mivo_MatrixCopy(image->m_Transform, image->m_ImageTransform);
    image->SetStyle(image->m_Style, true);
    image->m_CacheDirty = 1;
    image->UpdateCache();
    return true;
}

// Rebuilds a picture from uncompressed pixels and stores it as PNG. ReadImage hands over here
// after it has released the image from the file map.
bool CQV_MivoVeskV5::ReadImageLegacy(CQV_MivoObject* object, const CQV_XmlElement& e)
{
    auto* image = static_cast<CQV_MivoObjectImage*>(object);
    CQV_Path path;
    image->m_SourcePath = Mivo_VeskAllowedPicture(VeskImageGetPath(e, "img_src", path) ? path : CQV_Path(), m_State);
    image->m_ThumbnailPath = VeskImageGetPath(e, "thumb_src", path) && VeskImageInStore(path) ? path : CQV_Path();
    image->m_StorePath = VeskImageGetPath(e, "img_src_tmp", path) && VeskImageInStore(path) ? path : CQV_Path();
    // The sizes come from the file: bounded, so that their product cannot overflow.
    long width = VeskImageSide(e, "img_w", 1);
    long height = VeskImageSide(e, "img_h", 1);
    // Both sides fall to 1 together. Pixel data meant for the larger size then no longer matches
    // the expected length, and the picture becomes one blank pixel.
    if (static_cast<long long>(width) * height > kVeskImageMaxPixels)
        width = height = 1;
    long bits = 1;
    GetAttrLong(e, "img_d", bits);
    image->m_PixelWidth = static_cast<double>(width);
    image->m_PixelHeight = static_cast<double>(height);
    image->m_DpiX = image->m_DpiY = 72;
    image->m_StoreFormat = 2;
    CQV_XmlAttribute attribute;
    if (e.GetAttribute("img_data", attribute)) {
        // The key falls in 1 to 999999, so it is not 0. The serial comes from the counter shared
        // by the program's images.
        image->m_StoreKey = static_cast<int64_t>(1 + std::rand() % 999999);
        image->m_StoreSerial = g_MivoImageCounter++;
        long length = 0;
        std::unique_ptr<unsigned char[]> bytes(attribute.GetValueBase64(&length, false));
        CQV_Image picture;
        const bool known = bits == 8 || bits == 24 || bits == 32;
        // Rows are packed without padding: 10 by 4 pixels at 24 bits must be exactly 120 bytes. An
        // unknown depth gives 0, which a positive length cannot equal.
        const auto expected = static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) *
                              static_cast<unsigned long long>(known ? bits / 8 : 0);
        // Create32 gets a pointer and no length, so the byte count has to be proved first.
        bool made = bytes && known && length > 0 && static_cast<unsigned long long>(length) == expected &&
                    picture.Create32(static_cast<unsigned long>(width), static_cast<unsigned long>(height),
                                     static_cast<int>(bits), bytes.get());
        // Unusable pixels give a blank picture of the stated size, which keeps the image's extent
        // on the page.
        if (!made && picture.Create(static_cast<unsigned long>(width), static_cast<unsigned long>(height), 32))
            std::memset(picture.GetPixels(), 0, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        VeskImageBytes png;
        png.data = picture.GetPixels() ? QV_EncodeImagePng(picture, &png.size) : nullptr;
        // A picture within the thumbnail's size is its own thumbnail: the bytes just made are it.
        if (png.data && image->SaveImagePng(png.data, png.size, true))
            image->SaveThumbnail(picture, png.data, png.size);
    }
    if (!image->m_StorePath.FileExists())
        VeskImagePlaceholder(image);
    Mivo_ImageMapAdd(Mivo_GetImageFileMap(), image);
    ReadStyleAttributes(image, e);
    ForEachChild(e, nullptr, [&](const CQV_XmlElement& child, const CQV_String& name) {
        if (NameIs(name, "outlines"))
            ReadPathList(image, child);
        else if (NameIs(name, "transform"))
            ReadTransform(image, child);
    });
    image->SetTransform(image->m_Transform, 0);
    double x = 0, y = 0;
    // The position is noted, the frame is built under an identity transform, and then the file's
    // matrix and the position are put back. The matrix is copied first because m_Transform is
    // reset before BuildFrame.
    image->GetPosition(&x, &y);
    double noted[9];
    Mivo_MatrixCopy(image->m_Transform, noted);
    Mivo_MatrixIdentity(image->m_Transform);
    image->BuildFrame();
    image->ApplyMatrix(noted, kMivoXfKeepGeometry);
    Mivo_MatrixCopy(image->m_Transform, image->m_ImageTransform);
    image->SetPosition(x, y);
    image->SetStyle(image->m_Style, true);
    image->m_CacheDirty = 1;
    image->UpdateCache();
    return true;
}

void CQV_MivoVeskV5::WriteRoot(CQV_MivoObject* root, CQV_XmlWriter& w)
{
    w.WriteText("<root >\n");
    WriteTransform(root, w);
    for (CQV_MivoObject* child : root->m_Children)
        WriteObject(child, w);
    w.WriteText("</root>\n");
}

// A missing id is passed on as 0, and the number is cut to 32 bits: -1 becomes 4294967295. Nothing
// here makes the read fail.
bool CQV_MivoVeskV5::ReadObjectId(CQV_MivoObject* object, const CQV_XmlElement& e)
{
    long id = 0;
    GetAttrLong(e, "id", id);
    object->AddId(static_cast<uint32_t>(id), true);
    return true;
}
