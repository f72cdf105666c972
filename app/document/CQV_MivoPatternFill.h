#pragma once
#include <string>
#include <vector>
// The record of one pattern fill: where its image came from, the copy kept in the
// image store, a thumbnail, the tile size and placement, and the ids naming the store
// files. Pattern companions hold one; project readers and writers store it.

#include <cstdint>

#include "toolkit/core/CQV_Path.h"

class CQV_Image;
class CQV_BitReader;
class CQV_BitStream;
class CQV_XmlNodeHandle;
class CQV_XmlWriter;

// Writer option of WriteXml: refer to the image files instead of embedding the data.
// kMivoPatternWriteForUser: a user's file, which names no temporary folder.
enum : int { kMivoPatternWriteReferences = 1, kMivoPatternWriteForUser = 2 };

class CQV_MivoPatternFill {
public:
    CQV_Path m_Source;
    CQV_Path m_ImportCopy;
    CQV_Path m_Thumbnail;
    CQV_Path m_StoreFile;
    double m_OriginX = 0.0, m_OriginY = 0.0;   // inches
    double m_TileWidth = 1.0, m_TileHeight = 1.0;  // inches
    double m_Rotation = 0.0;  // degrees
    double m_Skew = 0.0;      // degrees
    int32_t m_SourceType = 0;  // 0 library, 1 file, 2 pattern package
    int32_t m_OffsetType = 0;  // 0 none, 1 row, 2 column
    double m_Offset = 0.0;     // inches
    bool m_TransformSync = false;
    bool m_MirrorH = false;
    bool m_MirrorV = false;
    int32_t m_StoreKind = 2;  // 1 JPEG, 2 PNG
    int32_t m_DataType = 0;   // 0 none, 1 JPEG, 2 PNG
    static constexpr int64_t kThumbnailDpi = 72;
    int64_t m_ThumbWidth = 1, m_ThumbHeight = 1;
    uint64_t m_ImageId2 = 0;
    uint64_t m_ImageId = 0;
    double m_ImageWidth = 1.0, m_ImageHeight = 1.0;  // pixels
    int64_t m_ImageDpiX = 72, m_ImageDpiY = 72;
    static constexpr double kThumbnailLimit = 10.0;  // inches
    double m_Opacity = 1.0;
    uint64_t m_ChangeCount = 0;

    CQV_MivoPatternFill();
    ~CQV_MivoPatternFill();
    CQV_MivoPatternFill(const CQV_MivoPatternFill&) = delete;
    CQV_MivoPatternFill& operator=(const CQV_MivoPatternFill&) = delete;

    void Assign(const CQV_MivoPatternFill& other);
    bool operator==(const CQV_MivoPatternFill& other) const;
    bool operator!=(const CQV_MivoPatternFill& other) const { return !(*this == other); }

    void SetOriginX(double v);
    void SetOriginY(double v);
    void SetWidth(double v);
    void SetHeight(double v);
    void SetRotation(double v);
    void SetSkew(double v);
    void SetSourceType(int32_t v);
    void SetOffsetType(int32_t v);
    void SetOffset(double v);
    bool SetTransformSync(bool v);
    void SetMirrorH(bool v);
    bool SetMirrorV(bool v);

    double GetImageWidthInches() const { return m_ImageWidth / static_cast<double>(m_ImageDpiX); }
    double GetImageHeightInches() const { return m_ImageHeight / static_cast<double>(m_ImageDpiY); }

    bool SetImageFile(const CQV_Path& path);
    bool LoadFromFile(const CQV_Path& path, CQV_Image& image, bool store);
    bool LoadThumbnail(CQV_Image& image);
    bool LoadStoreImage(CQV_Image& image) const;
    // The pattern's picture: the stored copy, else the imported file; false when neither reads.
    bool LoadImage(CQV_Image& image) const;
    uint8_t* GetStoreData(size_t* size) const;
    bool SaveImageJpg(const uint8_t* bytes, size_t size, bool import);
    bool SaveImagePng(const uint8_t* bytes, size_t size, bool import);
    bool SaveThumbnail(CQV_Image& image);

    // With pRefused (a user's file), picture paths the element names are kept only inside
    // the program's store or the allowed folder (the project's); the others are cleared
    // and listed there.
    bool ReadXml(const CQV_XmlNodeHandle& element, const CQV_Path* pAllowedFolder = nullptr,
                 std::vector<std::string>* pRefused = nullptr);
    void WriteXml(CQV_XmlWriter& writer, int options) const;
    bool ReadXmlOld(const CQV_XmlNodeHandle& element);
    void KeepAllowedPaths(const CQV_Path* pAllowedFolder, std::vector<std::string>* pRefused);
    void WriteXmlOld(CQV_XmlWriter& writer, int options) const;
    bool ReadStream(CQV_BitReader& reader);
    void WriteStream(CQV_BitStream& stream) const;

    // The folder of every store file and thumbnail: "Assets" in the per-user temporary folder.
    static bool GetStoreFolder(CQV_Path& out);

private:
    void TakeNewIds();
    // Writes bytes as a new file named from the ids; never replaces an existing file.
    bool WriteStoreFile(const char* format, const uint8_t* bytes, size_t size, CQV_Path& out);
    void ReadSettings(const CQV_XmlNodeHandle& element);
};

// Reads an image file that one of the image readers accepts into a 32-bit image.
bool Mivo_LoadImageFile(const CQV_Path& path, CQV_Image& image);
