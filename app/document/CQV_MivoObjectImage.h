#pragma once
// A placed raster image. The pixels live in a store file of the private asset folder
// with a thumbnail beside it; clones share the files, and a process-wide map counts
// their users so that the files go with the last one.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "app/document/CQV_MivoObject.h"
#include "toolkit/core/CQV_Path.h"

class CQV_Image;

// The crop applied when the image is decoded: left and top (at least 0) and the
// extent, handed to the decoder as they are.
struct QV_IMAGE_CROP {
    int64_t left = 0, top = 0, right = 0, bottom = 0;
};

struct QV_IMAGE_FILE_ENTRY {
    CQV_Path storePath;
    CQV_Path thumbnailPath;
    int64_t count = 1;
};

using QV_IMAGE_FILE_MAP = std::map<std::string, QV_IMAGE_FILE_ENTRY>;

class CQV_MivoObjectImage : public CQV_MivoObject {
public:
    CQV_Path m_SourcePath;
    CQV_Path m_ThumbnailPath;
    CQV_Path m_StorePath;
    int32_t m_StoreFormat = 2;  // 1 JPEG, 2 PNG
    CQV_MivoGfxContext* m_pCache = nullptr;  // owned; built from the thumbnail
    QV_IMAGE_CROP* m_pCrop = nullptr;        // owned
    double m_ImageTransform[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    int64_t m_ThumbnailDpi = 72;
    int64_t m_CacheWidth = 1, m_CacheHeight = 1;
    int64_t m_StoreKey = 0;
    int64_t m_StoreSerial = 0;
    double m_PixelWidth = 1.0, m_PixelHeight = 1.0;
    int64_t m_DpiX = 72, m_DpiY = 72;
    double m_ThumbnailMaxInches = 10.0;
    int64_t m_CacheDirty = 0;

    CQV_MivoObjectImage();
    ~CQV_MivoObjectImage() override;

    bool HasGeometry() override { return false; }
    bool IsPrintable() override { return true; }
    bool HasStroke() override { return false; }
    bool HasFill() override { return m_Visible; }
    bool AcceptsAreaHit(int) override { return false; }
    CQV_MivoObject* Clone(int flags, int attrFlags) override;
    CQV_MivoObject* NewInstance() const override { return new CQV_MivoObjectImage(); }
    int GetCutDrawType(int32_t& out) const override;
    void SetCutDrawType(int32_t) override { m_CutDrawType = 4; }
    void SetStyle(int32_t, bool) override {}
    bool SetShadowSize(double) override { return true; }
    void SetShadowType(int32_t, bool) override {}
    void WriteBinary(CQV_BitStream& stream, uint32_t key) override;
    void ReadBinary(CQV_BitReader& reader, uint32_t key) override;
    void ComposeTransform(const double* m, int flags) override;
    void ApplyMatrix(const double* m, int flags) override;
    int64_t CheckCuttingArea(std::vector<CQV_MivoObject*>&, double, double, double, double) override { return 0; }
    int Draw(CQV_MivoGfxContext& context, uint64_t flags, const CQV_Color* fill, const CQV_Color* stroke) override;
    void DrawFitted(CQV_MivoGfxContext& context, const CQV_Rect<long>& rect, uint64_t flags, const CQV_Color* fill,
                    const CQV_Color* stroke) override;
    void ApplyToChildrenGeometry() override {}
    void CommitTransformToChildren() override {}
    bool SetWeld(bool) override;
    void SetLineStyle(CQV_MivoStroke*, bool) override {}
    bool SetPatternFill(const CQV_MivoPatternFill*, bool) override { return true; }
    bool SetRhinestone(const CQV_MivoRhinestoneSettings*, bool) override { return true; }
    bool SetLattice(const QV_LATTICE_SETTINGS*, bool) override { return true; }
    void DrawForPrint(CQV_MivoGfxContext& context, uint64_t flags) override;
    void BakeTransform(const double* m, int flags) override;
    void TranslateAndFlipGeometry(bool flip, double dx, double dy, double height) override;

    virtual bool LoadFromFile(const CQV_Path& path, QV_IMAGE_CROP* crop);
    // LoadFromFile in two steps, so that a worker can decode while the program-wide
    // image records (store numbers, file map, store files) are written on the main
    // thread: the decode touches nothing shared.
    // False when the file cannot be read; why, when given, then says why in words
    // (empty when the reader cannot tell).
    static bool DecodePictureFile(const CQV_Path& path, CQV_Image& image, std::string* why = nullptr);
    bool LoadFromDecoded(const CQV_Path& path, CQV_Image& image);
    virtual bool SetImage(CQV_Image& image, int flags);
    virtual bool RelinkImageFile(const CQV_Path& path);
    virtual CQV_Color GetImageColor() const;
    virtual void SetImageTransform(const double* m);
    virtual void DrawImage(CQV_MivoGfxContext& context, uint64_t flags);
    virtual void DrawCached(CQV_MivoGfxContext& context, uint64_t flags);

    void SetCrop(QV_IMAGE_CROP* crop);
    void GetImageTransform(double* out) const;
    CQV_MivoGfxContext* UpdateCache();
    // encoded: the image's PNG bytes when the caller has them already; they are written
    // as they are when the image needs no shrinking.
    bool SaveThumbnail(CQV_Image& image, const uint8_t* encoded = nullptr, size_t encodedSize = 0);
    bool SaveImageJpg(const uint8_t* data, size_t length, bool alsoImportCopy);
    bool SaveImagePng(const uint8_t* data, size_t length, bool alsoImportCopy);
    void BuildFrame();
    bool LoadFile(const CQV_Path& path, CQV_Image& image, const QV_IMAGE_CROP* crop, bool storeCopy);
    bool LoadImageFile(CQV_Image& image) const;

private:
    bool SaveStore(const uint8_t* data, size_t length, bool alsoImportCopy, int32_t format);
    void NewStoreNumbers();
    bool StoreFileCopy(const CQV_Path& path, const CQV_Image& image, const QV_IMAGE_CROP* crop);
    bool TakePicture(const CQV_Path& path, CQV_Image& image, const std::function<bool()>& store);
    // Makes the drawing cache from pixels in hand, at their size.
    void DrawCacheFrom(const CQV_Image& picture);
    // Gives up the store file; when this was its last user, the import copy made for
    // it in the picture store goes too.
    void ReleaseStore();
    void TakeImageSize(const CQV_Image& image);
    void PaintImage(CQV_MivoGfxContext& context, uint64_t flags, bool silhouette);
};

// The image counter (starts at 1) and the switch that sizes thumbnails at the
// thumbnail resolution rather than the image's own.
extern std::atomic<int64_t> g_MivoImageCounter;
extern bool g_MivoThumbnailFixedDpi;

QV_IMAGE_FILE_MAP& Mivo_GetImageFileMap();
// Held while the file map or the kept import copies are read or changed: import
// workers make pictures while the GUI thread makes and drops its own.
std::recursive_mutex& Mivo_ImageStoreLock();
void Mivo_ImageMapAdd(QV_IMAGE_FILE_MAP& map, const CQV_MivoObjectImage* image);
void Mivo_ImageMapRelease(QV_IMAGE_FILE_MAP& map, const CQV_MivoObjectImage* image);
// An import copy that a project written with picture references names stays in the
// picture store when its last picture goes.
void Mivo_ImageKeepImportCopy(const CQV_Path& path);
