// Placed raster images: store files, thumbnails, the drawing cache and the frame.

#include "app/document/CQV_MivoObjectImage.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "app/document/CQV_MivoAssetFile_p.h"
#include "app/document/CQV_MivoCairo_p.h"
#include "app/document/CQV_MivoDrawFlags_p.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoPrintTurn_p.h"
#include "app/document/CQV_MivoImageImport_p.h"
#include "app/document/CQV_MivoPatternFill.h"
#include "app/geometry/Mivo_Matrix.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImagePng.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

// Serial part of the store file names. The post-increment in NewStoreNumbers gives each caller a
// different value even across threads; the constructor just reads the current one.
std::atomic<int64_t> g_MivoImageCounter{1};
// True sizes a shrunken thumbnail by m_ThumbnailDpi, false by the picture's own horizontal
// resolution. It has no effect on pictures small enough to be kept at full size.
bool g_MivoThumbnailFixedDpi = true;

namespace {

using namespace mivo_draw_flags;

// Owns the array handed over by QV_EncodeImagePng and frees it on every way out of a function.
// Keep it local and pass it by reference, since a copy would delete the same array twice.
struct Buffer {
    uint8_t* data = nullptr;
    size_t size = 0;
    ~Buffer() { delete[] data; }
};

std::string Lower(std::string s)
{
    // The cast to unsigned char matters for bytes above 127: std::tolower has undefined behaviour
    // for negative values other than EOF.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool Decode(const CQV_Path& path, CQV_Image& image, const QV_IMAGE_CROP* crop)
{
    if (!crop)
        return mivo_import::LoadImage32(path, image);
    // With a crop just this part is decoded, so the image's width and height, and later the
    // object's pixel size, are those of the part.
    const CQV_Rect<long> part(static_cast<long>(crop->left), static_cast<long>(crop->top),
                              static_cast<long>(crop->right), static_cast<long>(crop->bottom));
    return mivo_import::LoadImage32(path, image, &part);
}

bool Encode(const CQV_Image& image, Buffer& out)
{
    out.data = QV_EncodeImagePng(image, &out.size);
    return out.data != nullptr;
}

}  // namespace

// ---------------------------------------------------------------- the file map

QV_IMAGE_FILE_MAP& Mivo_GetImageFileMap()
{
    // One map serves the whole process, so documents that share a store file count in the same
    // entry. It is built on first use; touch it under Mivo_ImageStoreLock.
    static QV_IMAGE_FILE_MAP map;
    return map;
}

std::recursive_mutex& Mivo_ImageStoreLock()
{
    // Recursive because ReleaseStore holds it while Mivo_ImageMapRelease takes it again on the
    // same thread. A plain mutex would deadlock there.
    static std::recursive_mutex lock;
    return lock;
}

void Mivo_ImageMapAdd(QV_IMAGE_FILE_MAP& map, const CQV_MivoObjectImage* image)
{
    // An object without a store file on disk is not counted, so the paths must be set and the file
    // written before this call.
    if (!image || !image->m_StorePath.FileExists())
        return;
    const std::lock_guard<std::recursive_mutex> guard(Mivo_ImageStoreLock());
    auto it = map.find(image->m_StorePath.GetPathString());
    if (it != map.end()) {
        ++it->second.count;
        return;
    }
    // The entry keeps its own copies of both paths, taken from the first object that registers.
    // The thumbnail therefore has to be written before the first add, or its path would be missing
    // when the files are deleted.
    map.emplace(image->m_StorePath.GetPathString(),
                QV_IMAGE_FILE_ENTRY{image->m_StorePath, image->m_ThumbnailPath, 1});
}

void Mivo_ImageMapRelease(QV_IMAGE_FILE_MAP& map, const CQV_MivoObjectImage* image)
{
    if (!image)
        return;
    const std::lock_guard<std::recursive_mutex> guard(Mivo_ImageStoreLock());
    auto it = map.find(image->m_StorePath.GetPathString());
    // Releasing an object that was never added changes nothing, which lets the load functions
    // release without asking first.
    if (it == map.end())
        return;
    // With a picture and one clone the count is 2: the first release leaves 1 and keeps the files,
    // the second reaches 0 and deletes both.
    if (--it->second.count > 0)
        return;
    it->second.storePath.DeleteFile();
    it->second.thumbnailPath.DeleteFile();
    // Erased last, because the two deletions above still read their paths from the entry.
    map.erase(it);
}

namespace {

std::set<std::string>& KeptImportCopies()
{
    // Read and written under the store lock. Nothing takes a path out again, so a kept copy stays
    // kept until the program ends.
    static std::set<std::string> kept;
    return kept;
}

// An import copy this program wrote into the picture store, which nothing outside it
// can refer to.
bool IsStoreImportCopy(const CQV_Path& path)
{
    // rfind with position 0 can match only at the very start, which makes it a prefix test.
    if (path.GetPathString().empty() || path.GetFilenameString().rfind("img_import_", 0) != 0)
        return false;
    CQV_Path folder, parent;
    // The parent must equal the store folder itself. A file with the same prefix elsewhere, even
    // in a subfolder, is refused and so is not deleted by ReleaseStore.
    return CQV_MivoPatternFill::GetStoreFolder(folder) && path.GetParentFolder(&parent) &&
           parent.GetPathString() == folder.GetPathString();
}

}  // namespace

// Exempts an import copy from the deletion in ReleaseStore. Paths that are not import copies in
// the store are ignored, since they would not be deleted anyway.
void Mivo_ImageKeepImportCopy(const CQV_Path& path)
{
    if (IsStoreImportCopy(path)) {
        const std::lock_guard<std::recursive_mutex> guard(Mivo_ImageStoreLock());
        KeptImportCopies().insert(path.GetPathString());
    }
}

// ---------------------------------------------------------------- object

CQV_MivoObjectImage::CQV_MivoObjectImage()
    : m_StoreKey(static_cast<int64_t>(mivo_asset::NewKey())), m_StoreSerial(g_MivoImageCounter)
{
    m_Type = kMivoTypeImage;
    // GetCutDrawType reports the same 4 without looking at this field.
    m_CutDrawType = 4;
}

CQV_MivoObjectImage::~CQV_MivoObjectImage()
{
    // Gives up this object's share of the files; they leave the disk when the last registered
    // object using them is released.
    ReleaseStore();
    delete m_pCrop;
    delete m_pCache;
}

void CQV_MivoObjectImage::ReleaseStore()
{
    // The count, the release and the count again decide together.
    const std::lock_guard<std::recursive_mutex> guard(Mivo_ImageStoreLock());
    QV_IMAGE_FILE_MAP& map = Mivo_GetImageFileMap();
    // Taken before the release to tell "this was the last user" from "this was never registered".
    // Both leave the path absent afterwards, but only the first may delete the import copy.
    const bool listed = map.count(m_StorePath.GetPathString()) != 0;
    Mivo_ImageMapRelease(map, this);
    // Clones and other documents' copies share the store file, so the map's count
    // says whether any picture still refers to the import copy made beside it.
    if (!listed || map.count(m_StorePath.GetPathString()) != 0 || !IsStoreImportCopy(m_SourcePath) ||
        KeptImportCopies().count(m_SourcePath.GetPathString()))
        return;
    m_SourcePath.DeleteFile();
}

// Gives the next picture file names of its own, so the files that clones of the old picture still
// use are not touched.
void CQV_MivoObjectImage::NewStoreNumbers()
{
    m_StoreKey = static_cast<int64_t>(mivo_asset::NewKey());
    m_StoreSerial = g_MivoImageCounter++;
}

void CQV_MivoObjectImage::TakeImageSize(const CQV_Image& image)
{
    m_PixelWidth = static_cast<double>(image.GetWidth());
    m_PixelHeight = static_cast<double>(image.GetHeight());
    // A resolution of 0 becomes 72, which also keeps the 96 / dpi in TakePicture from dividing by
    // zero. Fractions of a dpi are dropped.
    m_DpiX = image.GetDpiX() ? static_cast<int64_t>(image.GetDpiX()) : 72;
    m_DpiY = image.GetDpiY() ? static_cast<int64_t>(image.GetDpiY()) : 72;
}

int CQV_MivoObjectImage::GetCutDrawType(int32_t& out) const
{
    out = 4;
    return 0;
}

// The argument is ignored: a picture cannot be welded, and false is the answer even to a request
// to turn welding off.
bool CQV_MivoObjectImage::SetWeld(bool)
{
    m_Weld = false;
    return false;
}

CQV_Color CQV_MivoObjectImage::GetImageColor() const { return CQV_Color(0.0, 0.0, 0.0); }

// Copies the values, so the caller keeps its own struct, and null removes the crop.
void CQV_MivoObjectImage::SetCrop(QV_IMAGE_CROP* crop)
{
    if (!crop) {
        delete m_pCrop;
        m_pCrop = nullptr;
        return;
    }
    // The clamp also writes to the caller's struct: a left of -5 comes back as 0. Right and bottom
    // are left as given.
    crop->left = std::max<int64_t>(crop->left, 0);
    crop->top = std::max<int64_t>(crop->top, 0);
    if (!m_pCrop)
        m_pCrop = new QV_IMAGE_CROP();
    if (m_pCrop != crop)
        *m_pCrop = *crop;
}

void CQV_MivoObjectImage::GetImageTransform(double* out) const { Mivo_MatrixCopy(m_ImageTransform, out); }

void CQV_MivoObjectImage::SetImageTransform(const double* m)
{
    // Both matrices are set together: the frame path follows m_Transform while the pixels are
    // painted through m_ImageTransform, and a change to one alone would part the picture from its
    // frame.
    Mivo_MatrixCopy(m, m_Transform);
    Mivo_MatrixCopy(m, m_ImageTransform);
}

// ---------------------------------------------------------------- store files

bool CQV_MivoObjectImage::SaveStore(const uint8_t* data, size_t length, bool alsoImportCopy, int32_t format)
{
    if (!data)
        return false;
    // Format 1 means JPEG, and any other value gets a PNG name. The bytes are written as they
    // come, so the caller must pass data that is already in that format.
    const bool jpeg = format == 1;
    // The key passes through a local and is stored back below, so if WriteNew changes it, later
    // files of this picture use the changed value.
    auto key = static_cast<uint64_t>(m_StoreKey);
    bool ok = mivo_asset::WriteNew(jpeg ? "img_%d_%d.jpg" : "img_%d_%d.png", m_StoreSerial, key, data, length,
                                   m_StorePath);
    // The write stands before "&& ok" so that it runs even when the first one failed; the result
    // is true only if both succeeded.
    if (alsoImportCopy)
        ok = mivo_asset::WriteNew(jpeg ? "img_import_%d_%d.jpg" : "img_import_%d_%d.png", m_StoreSerial, key, data,
                                  length, m_SourcePath) &&
             ok;
    m_StoreKey = static_cast<int64_t>(key);
    m_StoreFormat = format;
    return ok;
}

bool CQV_MivoObjectImage::SaveImageJpg(const uint8_t* data, size_t length, bool alsoImportCopy)
{
    return SaveStore(data, length, alsoImportCopy, 1);
}

bool CQV_MivoObjectImage::SaveImagePng(const uint8_t* data, size_t length, bool alsoImportCopy)
{
    return SaveStore(data, length, alsoImportCopy, 2);
}

// May resize the image it is given. Callers take the full pixel size first, or pass a copy if they
// still need the original.
bool CQV_MivoObjectImage::SaveThumbnail(CQV_Image& image, const uint8_t* encoded, size_t encodedSize)
{
    const double dpiX = image.GetDpiX() ? static_cast<double>(image.GetDpiX()) : 72.0;
    const double dpiY = image.GetDpiY() ? static_cast<double>(image.GetDpiY()) : 72.0;
    const double d = g_MivoThumbnailFixedDpi ? static_cast<double>(m_ThumbnailDpi) : dpiX;
    // The limit is in inches, not pixels. If it were 4, a picture 3000 pixels wide at 300 dpi
    // would measure 10 inches and be shrunk; at a thumbnail resolution of 72 the box would be 288
    // pixels.
    const bool shrink =
        image.GetWidth() / dpiX > m_ThumbnailMaxInches || image.GetHeight() / dpiY > m_ThumbnailMaxInches;
    if (shrink) {
        const auto box = static_cast<unsigned long>(m_ThumbnailMaxInches * d);
        image.Resize(box, box, true);
    }
    // PaintImage derives its scale from this width, so it has to be recorded after the resize.
    m_CacheWidth = static_cast<int64_t>(image.GetWidth());
    m_CacheHeight = static_cast<int64_t>(image.GetHeight());
    auto key = static_cast<uint64_t>(m_StoreKey);
    // Ready-made bytes are usable just when nothing was resized, since they hold the picture at
    // its old size.
    if (encoded && encodedSize && !shrink)
        return mivo_asset::WriteNew("img_%d_%d_th.png", m_StoreSerial, key, encoded, encodedSize, m_ThumbnailPath);
    Buffer png;
    if (!Encode(image, png))
        return false;
    return mivo_asset::WriteNew("img_%d_%d_th.png", m_StoreSerial, key, png.data, png.size, m_ThumbnailPath);
}

bool CQV_MivoObjectImage::LoadFile(const CQV_Path& path, CQV_Image& image, const QV_IMAGE_CROP* crop,
                                   bool storeCopy)
{
    if (!path.FileExists())
        return false;
    // RelinkImageFile passes the object's own crop, which needs no copying onto itself.
    if (crop && crop != m_pCrop) {
        if (!m_pCrop)
            m_pCrop = new QV_IMAGE_CROP();
        *m_pCrop = *crop;
    }
    if (!Decode(path, image, crop))
        return false;
    // Without storeCopy this is a decoding test that leaves the store files alone, which
    // RelinkImageFile relies on.
    return !storeCopy || StoreFileCopy(path, image, crop);
}

bool CQV_MivoObjectImage::StoreFileCopy(const CQV_Path& path, const CQV_Image& image, const QV_IMAGE_CROP* crop)
{
    const std::string ext = Lower(path.GetExtension(false));
    // An uncropped JPEG is stored byte for byte, which avoids the loss of encoding it again. A
    // cropped one exists only as decoded pixels, so it goes the PNG way below.
    if ((ext == "jpg" || ext == "jpeg") && !crop) {
        size_t size = 0;
        std::unique_ptr<char[]> bytes(QV_ReadWholeFile(path, &size));
        return bytes && SaveImageJpg(reinterpret_cast<const uint8_t*>(bytes.get()), size, false);
    }
    Buffer png;
    return Encode(image, png) && SaveImagePng(png.data, png.size, false);
}

bool CQV_MivoObjectImage::LoadImageFile(CQV_Image& image) const { return mivo_asset::LoadStore(m_StorePath, image); }

void CQV_MivoObjectImage::BuildFrame()
{
    // Cleared first so that loading another picture replaces the frame and does not add a second
    // rectangle. The rectangle is in picture pixels; the transform brings it to its placed size.
    ClearGeometry();
    m_PathList.AddRect(CQV_Rect<double>(0, 0, m_PixelWidth, m_PixelHeight));
    RefreshTransform(0);
}

// Uses no state of the object, so a picture can be decoded separately and handed to
// LoadFromDecoded afterwards.
bool CQV_MivoObjectImage::DecodePictureFile(const CQV_Path& path, CQV_Image& image, std::string* why)
{
    return path.FileExists() && mivo_import::LoadImage32(path, image, nullptr, why);
}

bool CQV_MivoObjectImage::LoadFromFile(const CQV_Path& path, QV_IMAGE_CROP* crop)
{
    CQV_Image image;
    return TakePicture(path, image, [&] { return LoadFile(path, image, crop, true); });
}

bool CQV_MivoObjectImage::LoadFromDecoded(const CQV_Path& path, CQV_Image& image)
{
    // The path must still name a readable file when it is a JPEG, because StoreFileCopy reads the
    // original bytes again. On success the caller's image may come back reduced to thumbnail size.
    return TakePicture(path, image, [&] { return image.GetPixels() && StoreFileCopy(path, image, nullptr); });
}

bool CQV_MivoObjectImage::TakePicture(const CQV_Path& path, CQV_Image& image, const std::function<bool()>& store)
{
    m_CacheDirty = 1;
    // Released before the numbers and paths change, because the map entry is found through the old
    // store path.
    Mivo_ImageMapRelease(Mivo_GetImageFileMap(), this);
    NewStoreNumbers();
    if (!store()) {
        // The old share is already given up. With empty paths the destructor cannot release the
        // same entry a second time, which would take the files from a clone.
        m_SourcePath = CQV_Path();
        m_StorePath = CQV_Path();
        m_ThumbnailPath = CQV_Path();
        return false;
    }
    const CQV_String name(path.GetFilenameString(false).c_str());
    SetName(name);
    SetLibrary(name);
    // Must come before SaveThumbnail, which may shrink this very image.
    TakeImageSize(image);
    m_SourcePath = path;
    SaveThumbnail(image);
    BuildFrame();
    // Turns pixels into units of 1/96 inch: 3000 pixels at 300 dpi are scaled by 0.32 to 960
    // units, which is 10 inches.
    Scale(kMivoXfStore, 96.0 / static_cast<double>(m_DpiX), 96.0 / static_cast<double>(m_DpiY));
    RefreshTransform(0);
    // Comes last, once both files exist and their paths are set, as Mivo_ImageMapAdd needs them.
    Mivo_ImageMapAdd(Mivo_GetImageFileMap(), this);
    return true;
}

// Exchanges the picture but keeps its name and placement: unlike TakePicture it applies no dpi
// scale, so the new frame goes through the transform already there.
bool CQV_MivoObjectImage::RelinkImageFile(const CQV_Path& path)
{
    // Decode first: a file that cannot be read must not cost the image its only store file.
    CQV_Image image;
    QV_IMAGE_CROP* crop = m_pCrop;
    if (!LoadFile(path, image, crop, false))
        return false;
    m_CacheDirty = 1;
    Mivo_ImageMapRelease(Mivo_GetImageFileMap(), this);
    const std::string ext = Lower(path.GetExtension(false));
    bool stored = false;
    if ((ext == "jpg" || ext == "jpeg") && !crop) {
        size_t size = 0;
        std::unique_ptr<char[]> bytes(QV_ReadWholeFile(path, &size));
        stored = bytes && SaveImageJpg(reinterpret_cast<const uint8_t*>(bytes.get()), size, false);
    } else {
        Buffer png;
        stored = Encode(image, png) && SaveImagePng(png.data, png.size, false);
    }
    if (!stored)
        return false;
    TakeImageSize(image);
    m_SourcePath = path;
    SaveThumbnail(image);
    BuildFrame();
    // The frame may have a new size, so the refresh starts at the top object and not just at this
    // picture.
    if (CQV_MivoObject* top = GetTopObject())
        top->RefreshTransform(0);
    Mivo_ImageMapAdd(Mivo_GetImageFileMap(), this);
    return true;
}

bool CQV_MivoObjectImage::SetImage(CQV_Image& image, int flags)
{
    if (!image.GetPixels())
        return false;
    m_CacheDirty = 1;
    // With a new import copy on the way, one that only the old picture used can go.
    if (flags & 1)
        ReleaseStore();
    else
        Mivo_ImageMapRelease(Mivo_GetImageFileMap(), this);
    if (flags & 1) {
        Buffer png;
        if (!Encode(image, png))
            return false;
        auto key = static_cast<uint64_t>(m_StoreKey);
        mivo_asset::WriteNew("img_import_%d_%d.png", m_StoreSerial, key, png.data, png.size, m_SourcePath);
        m_StoreKey = static_cast<int64_t>(key);
        SaveImagePng(png.data, png.size, false);
    }
    TakeImageSize(image);
    // Flag 2 makes the image itself the cache. Cache width and pixel width are then equal, and
    // PaintImage scales by 1.
    if (flags & 2) {
        m_CacheWidth = static_cast<int64_t>(image.GetWidth());
        m_CacheHeight = static_cast<int64_t>(image.GetHeight());
        DrawCacheFrom(image);
    } else {
        // SaveThumbnail may shrink what it gets, so it works on a copy and the caller's image
        // keeps its size.
        CQV_Image copy;
        // The thumbnail just written is still in hand: the cache is drawn from it
        // rather than read back from its file and decoded again.
        if (copy.Copy(image) && SaveThumbnail(copy))
            DrawCacheFrom(copy);
    }
    BuildFrame();
    RefreshTransform(0);
    // Returns at once if a valid cache was just drawn; otherwise it tries the thumbnail file.
    UpdateCache();
    Mivo_ImageMapAdd(Mivo_GetImageFileMap(), this);
    return true;
}

void CQV_MivoObjectImage::DrawCacheFrom(const CQV_Image& picture)
{
    delete m_pCache;
    m_pCache = new CQV_MivoGfxContext();
    if (m_pCache->Create(static_cast<long>(picture.GetWidth()), static_cast<long>(picture.GetHeight()),
                         QV_GFX_KIND_ARGB32))
        m_pCache->DrawImage(&picture, 0, 0, false);
    m_CacheDirty = 0;
}

// The object keeps ownership of the result, which can be null. The pointer holds until the next
// DrawCacheFrom, which deletes the old context.
CQV_MivoGfxContext* CQV_MivoObjectImage::UpdateCache()
{
    if (m_CacheDirty <= 0 && m_pCache && m_pCache->IsValid())
        return m_pCache;
    CQV_Image thumb;
    if (Mivo_LoadImageFile(m_ThumbnailPath, thumb))
        DrawCacheFrom(thumb);
    m_CacheDirty = 0;
    return m_pCache;
}

// ---------------------------------------------------------------- copying and transforms

CQV_MivoObject* CQV_MivoObjectImage::Clone(int flags, int attrFlags)
{
    auto* n = new CQV_MivoObjectImage();
    // Flag 2 carries the unique id over, for a copy that stands in for the original; without it
    // the clone keeps the id it was constructed with.
    if (flags & 2)
        n->m_UniqueId = m_UniqueId;
    n->m_Ids = m_Ids;
    // Flag 1 copies the frame and both matrices. Without it the clone still gets the attributes
    // and the picture, but no frame path.
    if (flags & 1) {
        n->m_PathList.AppendPaths(&m_PathList, 0);
        Mivo_MatrixCopy(m_Transform, n->m_Transform);
        Mivo_MatrixCopy(m_ImageTransform, n->m_ImageTransform);
        n->m_Bounds = m_Bounds;
        n->m_NodeBounds = m_NodeBounds;
    }
    CopyAttributesTo(n, attrFlags);
    n->m_StoreFormat = m_StoreFormat;
    n->m_CacheWidth = m_CacheWidth;
    n->m_CacheHeight = m_CacheHeight;
    // Serial, key and paths are shared, not renewed: the clone shows the same files on disk.
    n->m_StoreKey = m_StoreKey;
    n->m_StoreSerial = m_StoreSerial;
    n->m_PixelWidth = m_PixelWidth;
    n->m_PixelHeight = m_PixelHeight;
    n->m_DpiX = m_DpiX;
    n->m_DpiY = m_DpiY;
    // SetCrop allocates a separate copy, so the two destructors do not free the same crop.
    n->SetCrop(m_pCrop);
    n->m_Name = m_Name;
    n->m_Library = m_Library;
    n->m_SourcePath = m_SourcePath;
    n->m_ThumbnailPath = m_ThumbnailPath;
    n->m_StorePath = m_StorePath;
    n->RefreshTransform(0);
    n->UpdateCache();
    n->m_CacheDirty = 1;
    // Counts the clone as another user, so deleting the original does not take the files away from
    // it.
    Mivo_ImageMapAdd(Mivo_GetImageFileMap(), n);
    return n;
}

void CQV_MivoObjectImage::ComposeTransform(const double* m, int)
{
    // The product goes to a temporary because m_Transform is an input and must not be overwritten
    // while it is being read.
    double c[9];
    Mivo_MatrixMultiply(m_Transform, m, c);
    Mivo_MatrixCopy(c, m_Transform);
    Mivo_MatrixCopy(c, m_ImageTransform);
}

void CQV_MivoObjectImage::ApplyMatrix(const double* m, int flags)
{
    double c[9];
    // Taken before the base call, so whatever that does to m_Transform cannot enter the image
    // matrix twice.
    Mivo_MatrixMultiply(m_Transform, m, c);
    CQV_MivoObject::ApplyMatrix(m, flags);
    Mivo_MatrixCopy(c, m_ImageTransform);
}

// Pixels cannot be moved point by point as path nodes can, so the matrix goes into the transforms
// and the geometry is kept.
void CQV_MivoObjectImage::BakeTransform(const double* m, int) { ApplyMatrix(m, kMivoXfKeepGeometry); }

void CQV_MivoObjectImage::TranslateAndFlipGeometry(bool flip, double dx, double dy, double height)
{
    double x = 0, y = 0, w = 0, h = 0;
    GetPosition(&x, &y);
    GetSize(&w, &h);
    const double left = x - dx / 96.0;
    // Position and size are in inches, the arguments in 1/96 inch. Flipped, with height 960, dy 0,
    // y 1 and h 2, the top is 10 + 1 - 2 = 9; unflipped, y 3 and dy 96 give 2.
    const double top = flip ? (height - dy) / 96.0 + y - h : y - dy / 96.0;
    SetPosition(left, top);
}

// ---------------------------------------------------------------- drawing

void CQV_MivoObjectImage::PaintImage(CQV_MivoGfxContext& context, uint64_t flags, bool silhouette)
{
    cairo_t* cr = context.GetCairo();
    if (!cr)
        return;
    const double alpha = m_FillAlpha;
    context.SaveState();
    CQV_MivoGfxContext full;
    CQV_MivoGfxContext* source = nullptr;
    // At full resolution the store file is decoded on each call. If that fails, source stays null
    // and nothing is painted; there is no fall-back to the cache.
    if (flags & kFullResolution) {
        CQV_Image image;
        if (LoadImageFile(image) && image.GetBitsPerPixel() == 32 &&
            full.Create(static_cast<long>(image.GetWidth()), static_cast<long>(image.GetHeight()),
                        QV_GFX_KIND_ARGB32)) {
            if (silhouette)
                for (unsigned long y = 0; y < image.GetHeight(); ++y)
                    for (unsigned long x = 0; x < image.GetWidth(); ++x) {
                        // Whitens the three colour bytes and leaves the fourth, so the
                        // transparency still gives the shape. It changes the decoded copy, not the
                        // stored file.
                        uint8_t* p = image.GetPixelPtr(static_cast<long>(x), static_cast<long>(y));
                        p[0] = p[1] = p[2] = 255;
                    }
            full.DrawImage(&image, 0, 0, false);
            full.Flush();
            source = &full;
            Mivo_CairoTransform(cr, m_ImageTransform);
        }
    } else if (CQV_MivoGfxContext* cache = UpdateCache(); cache && cache->IsValid()) {
        source = cache;
        // Enlarges thumbnail pixels to picture pixels: 3000 over a cache 300 wide gives 10. The
        // lower bound of 1 avoids a division by zero.
        const double s = m_PixelWidth / static_cast<double>(std::max<int64_t>(m_CacheWidth, 1));
        Mivo_CairoTransform(cr, m_ImageTransform);
        cairo_scale(cr, s, s);
    }
    if (source && source->GetSurface()) {
        // Scaled up, the edge pixels reach the picture's edges instead of fading into
        // the transparent around them (a grey seam at every edge and tile).
        source->Flush();
        cairo_set_source_surface(cr, source->GetSurface(), 0, 0);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        // The padded pattern has no end, so without this clip the edge pixels would smear across
        // the whole page.
        cairo_rectangle(cr, 0, 0, double(source->GetWidth()), double(source->GetHeight()));
        cairo_clip(cr);
        if (alpha != 1.0)
            cairo_paint_with_alpha(cr, alpha);
        else
            cairo_paint(cr);
    }
    context.RestoreState();
}

int CQV_MivoObjectImage::Draw(CQV_MivoGfxContext& context, uint64_t flags, const CQV_Color* fill,
                              const CQV_Color* stroke)
{
    if ((flags & kSelectedOnly) && !IsSelected())
        return 0;
    if ((flags & kUnselectedOnly) && IsSelected())
        return 0;
    if (!(flags & kIncludeHidden) && !m_Visible)
        return 0;
    // In these modes the base class draws the frame path and the pixels are not painted.
    if (flags & (kOutline | kShowUnstroked))
        return CQV_MivoObject::Draw(context, flags & ~uint64_t{2}, fill, stroke);
    cairo_t* cr = context.GetCairo();
    if ((flags & kFillOverride) && fill && cr) {
        // A colour asked for (a shadow) paints the picture's shape in that colour.
        cairo_push_group(cr);
        PaintImage(context, flags, false);
        // The group's alpha becomes the mask, so the colour shows where the picture is opaque. Its
        // fill alpha is already in there, which is why the source colour uses 1.0. The popped
        // pattern belongs to this function and is destroyed below.
        cairo_pattern_t* shape = cairo_pop_group(cr);
        cairo_save(cr);
        cairo_set_source_rgba(cr, fill->fRed, fill->fGreen, fill->fBlue, 1.0);
        cairo_mask(cr, shape);
        cairo_restore(cr);
        cairo_pattern_destroy(shape);
        return 0;
    }
    PaintImage(context, flags, false);
    return 0;
}

// Applies the same filters as Draw but asks for the silhouette, which takes effect only with
// kFullResolution; from the cache the picture keeps its colours.
void CQV_MivoObjectImage::DrawImage(CQV_MivoGfxContext& context, uint64_t flags)
{
    if ((flags & kSelectedOnly) && !IsSelected())
        return;
    if ((flags & kUnselectedOnly) && IsSelected())
        return;
    if (!(flags & kIncludeHidden) && !m_Visible)
        return;
    PaintImage(context, flags, true);
}

void CQV_MivoObjectImage::DrawCached(CQV_MivoGfxContext& context, uint64_t flags)
{
    if (flags & kOutline)
        return;
    // Takes the cache as it stands and never loads the thumbnail, so nothing appears until another
    // call has built it.
    CQV_MivoGfxContext* cache = m_pCache;
    if (!cache || !cache->IsValid() || !context.GetCairo())
        return;
    context.SaveState();
    Mivo_CairoTransform(context.GetCairo(), m_ImageTransform);
    cache->DrawContext(context, 0, 0);
    context.RestoreState();
}

void CQV_MivoObjectImage::DrawFitted(CQV_MivoGfxContext& context, const CQV_Rect<long>& rect, uint64_t,
                                     const CQV_Color* fill, const CQV_Color* stroke)
{
    double w = 0, h = 0, x = 0, y = 0;
    GetSize(&w, &h);
    // Both sizes serve as divisors below, so an empty picture counts as one inch.
    if (w == 0)
        w = 1;
    if (h == 0)
        h = 1;
    GetPosition(&x, &y);
    const double rw = static_cast<double>(rect.right - rect.left) / 96.0;
    const double rh = static_cast<double>(rect.bottom - rect.top) / 96.0;
    // Fits the width first. A 4 by 2 inch picture in a 96 by 96 rectangle gives fw 1 and fh 0.5; a
    // picture too tall for the rectangle is fitted by height instead.
    double fw = rw, fh = h / w * rw;
    if (fh > rh) {
        fw = w / h * rh;
        fh = rh;
    }
    context.SaveState();
    // Centres the result: half the spare inches times 96 is a factor of 48, so the example above
    // moves down by 24 units.
    context.Translate(static_cast<double>(rect.left) + (rw - fw) * 48.0,
                      static_cast<double>(rect.top) + (rh - fh) * 48.0);
    context.Scale(fw / w, fh / h);
    // Acts first on the drawing, as the last transform set: it brings the picture's corner to the
    // origin, and then the scale and the shift into the rectangle follow.
    context.Translate(-x * 96.0, -y * 96.0);
    Draw(context, 2, fill, stroke);
    context.RestoreState();
}

void CQV_MivoObjectImage::DrawForPrint(CQV_MivoGfxContext& context, uint64_t)
{
    // Has to be a named local set up before the matrix is read: a temporary would be gone again
    // before the painting starts.
    CQV_MivoPrintTurn turn(this);
    Mivo_PaintForPrint(context, m_ImageTransform, UpdateCache());
}
