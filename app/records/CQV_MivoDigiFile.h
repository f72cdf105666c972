#pragma once
// Design packages: one little-endian file carrying a library item (design, pattern,
// font, drawing or mat) with its catalogue data and its content in tags. A package is
// outside input: every count, size and offset is checked against the bytes that remain
// before anything is allocated, and a package that fails a check is not used at all.
// Document objects live in a folder above this one: a contents tag builds and writes
// them through the object codec that the document folder installs, and without one it
// keeps the object block as the bytes it was stored as.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"

class CQV_BitReader;
class CQV_BitStream;
class CQV_Image;
class CQV_MivoDigiFile;
class CQV_MivoDigiFile_TagContentFont;
class CQV_MivoDigiFont;
class CQV_MivoFontRef;
class CQV_MivoObject;

// Read flags.
constexpr int kMivoDigiReadObjects = 4;   // the content tags keep their content
constexpr int kMivoDigiReadMainOnly = 16; // only the catalogue and main-content tags
// Write flags.
constexpr int kMivoDigiWriteMarked = 4;   // sets bit 7 of the package flags

// Largest package or bundle read; a bigger file is refused rather than loaded.
constexpr int64_t kMivoDigiMaxFileSize = int64_t(512) << 20;

struct DIGI_FILE_CONTEXT {
    CQV_Path m_TempFolder;
    CQV_Path m_FilePath;
    uint32_t m_DesignId = 0;
    uint32_t m_ObjectStreamValue = 0;
    uint32_t m_PackageFlags = 0;
    bool m_ReadObjects = false;
    int m_Error = 0;              // 1 wrong magic, 2 damaged, 3 cannot be opened, 4 too large
    uint16_t m_HeaderReserved = 0;
    // Where the tag being read starts in the package file, and where the package
    // starts in the file (non-zero inside a bundle), so tags can fetch bytes later.
    int64_t m_PayloadOffset = 0;
    int64_t m_BaseOffset = 0;
    std::string m_ErrorText;      // what was wrong with the package, in words
};

// What packages need of document objects. Installed once by the document folder's
// object code, before any thread reads a package.
class CQV_MivoDigiObjectCodec {
public:
    virtual ~CQV_MivoDigiObjectCodec() = default;
    // A new object from a stored object block (filler included), named and carrying the
    // design id; null when the block does not hold a whole object record.
    virtual CQV_MivoObject* ReadObject(const uint8_t* pBlock, size_t nSize, uint32_t nObjectFlags,
                                       uint8_t nTypeCode, uint32_t nStreamValue, const CQV_String& name,
                                       uint32_t nDesignId) = 0;
    // The object's record without filler, and its type code.
    virtual void WriteObject(CQV_MivoObject& object, uint32_t nStreamValue, std::vector<uint8_t>& block,
                             uint8_t& nTypeCode) = 0;
    virtual CQV_String GetName(const CQV_MivoObject& object) const = 0;
    // A 100 x 100 PNG picture of the object; empty when it cannot be drawn.
    virtual std::vector<uint8_t> MakeThumbnail(CQV_MivoObject& object) = 0;
    // An object taken out of a package gets its transform applied again; the layers of
    // pieces and embellishments are hidden when asked.
    virtual void PrepareLoaded(CQV_MivoObject& object, bool bHidePieceLayers) = 0;
    // A plain object that bears only a name.
    virtual CQV_MivoObject* NewNamedObject(const CQV_String& name) = 0;
    virtual void DeleteObject(CQV_MivoObject* pObject) = 0;
};
void Mivo_SetDigiObjectCodec(CQV_MivoDigiObjectCodec* pCodec);
CQV_MivoDigiObjectCodec* Mivo_GetDigiObjectCodec();

struct CQV_MivoDigiObjectDeleter {
    void operator()(CQV_MivoObject* pObject) const;
};

// CRC-32 of the zip and PNG formats (reflected, polynomial 0xEDB88320).
uint32_t Mivo_Crc32(const void* pData, size_t nLength, uint32_t nCrc = 0);
uint32_t Mivo_Crc32String(const char* pText);

class CQV_MivoDigiFile_Tag {
public:
    CQV_MivoDigiFile_Tag() = default;
    CQV_MivoDigiFile_Tag(const CQV_MivoDigiFile_Tag&) = default;
    virtual ~CQV_MivoDigiFile_Tag() = default;
    virtual void Clear() {}
    virtual int GetKind() const { return 0; }
    virtual void Write(CQV_BitStream&, DIGI_FILE_CONTEXT&) {}
    // The reader holds exactly the tag's payload.
    virtual bool Read(CQV_BitReader&, DIGI_FILE_CONTEXT&) { return true; }

    // Pads a block to a multiple of 32 with 0xAABBCCDD words and random bytes, then
    // 48 more random bytes.
    static void PadStream(CQV_BitStream& stream);

    bool m_bRead = false;
};

class CQV_MivoDigiFile_TagHeader : public CQV_MivoDigiFile_Tag {
public:
    CQV_MivoDigiFile_TagHeader();
    int GetKind() const override { return 1; }
    void Write(CQV_BitStream& stream, DIGI_FILE_CONTEXT& context) override;
    bool Read(CQV_BitReader& reader, DIGI_FILE_CONTEXT& context) override;

    void SetTitle(const CQV_String& text) { m_Title = text; }
    void SetArtist(const CQV_String& text) { m_Artist = text; }
    void SetCategory(const CQV_String& text) { m_Category = text; }
    void SetDescription(const CQV_String& text) { m_Description = text; }
    void AddKeyword(const CQV_String* pKeyword);
    const CQV_String* GetKeyword(long nIndex) const;

    struct Date {
        int m_Year = 0, m_Month = 1, m_Day = 1, m_Hour = 0, m_Minute = 0, m_Second = 0;
        bool operator==(const Date&) const = default;
    };

    CQV_String m_Title;
    CQV_String m_Artist;
    CQV_String m_Category;
    CQV_String m_Description;
    std::vector<CQV_String> m_Keywords;
    uint16_t m_HeaderValue = 1;
    Date m_FirstDate;
    Date m_SecondDate;
    uint32_t m_ObjectStreamValue = 0;
};

// The keywords of a library item; only the first read counts.
class CQV_MivoDigiFile_TagKeywords : public CQV_MivoDigiFile_Tag {
public:
    int GetKind() const override { return 2; }
    void Write(CQV_BitStream& stream, DIGI_FILE_CONTEXT& context) override;
    bool Read(CQV_BitReader& reader, DIGI_FILE_CONTEXT& context) override;

    std::vector<CQV_String> m_Keywords;
};

class CQV_MivoDigiFile_TagInstructions : public CQV_MivoDigiFile_Tag {
public:
    int GetKind() const override { return 4; }
    bool Read(CQV_BitReader& reader, DIGI_FILE_CONTEXT& context) override;
    // Reads every listed file whole into the payload.
    virtual void WriteFiles(CQV_BitStream& stream, DIGI_FILE_CONTEXT& context);

    bool AddFile(const CQV_Path& path);
    // Writes the stored files into a fresh private folder made inside the destination
    // folder, whose path comes back in pMadeFolder. Only plain file names are taken,
    // each file is created new and never through a link; false when the package cannot
    // be opened, the block is damaged or a name is refused (what was written stays in
    // the fresh folder).
    bool ExtractFiles(const CQV_Path& packagePath, const CQV_Path& destination, CQV_Path* pMadeFolder) const;

    CQV_PathList m_Files;
    uint32_t m_Value = 0;
    uint16_t m_FileCount = 0;
    uint32_t m_BlockLength = 0;
    int64_t m_BlockPosition = 0; // of the file count, in the package file
};

// One object of a package: its catalogue part (name, thumbnail) and its object block,
// the object's binary serialisation. Read with objects, the tag holds the object built
// from the block (or, without an object codec, the block's bytes).
class CQV_MivoDigiFile_TagContents : public CQV_MivoDigiFile_Tag {
public:
    int GetKind() const override { return 5; }
    void Write(CQV_BitStream& stream, DIGI_FILE_CONTEXT& context) override;
    bool Read(CQV_BitReader& reader, DIGI_FILE_CONTEXT& context) override;

    // Takes the object (null is refused, and so is any object without a codec): its
    // name and a 100 x 100 PNG thumbnail.
    virtual bool SetObject(CQV_MivoObject* pObject);
    // The object of the package at that path (read with objects), owned by the caller;
    // null when the package cannot be read or holds none.
    virtual CQV_MivoObject* LoadObject(const CQV_Path& packagePath) const;
    // The same for a package of nLength bytes at nOffset inside a bundle file.
    virtual CQV_MivoObject* LoadObjectAt(const CQV_Path& path, int64_t nOffset, int64_t nLength) const;
    // An extra design by its index over all extra-contents tags; none for this class.
    virtual CQV_MivoObject* LoadExtraObject(long nIndex, const CQV_Path& path, int64_t nOffset) const;
    // The stored thumbnail as a new picture (owned by the caller), read again from the
    // package file, or from a file that holds the package at nBaseOffset (a bundle).
    // Null when the tag holds no object block, the thumbnail is neither JPEG nor PNG,
    // or it cannot be read or decoded.
    virtual CQV_Image* GetThumbnail(const CQV_Path& packagePath) const;
    virtual CQV_Image* GetThumbnailAt(const CQV_Path& path, int64_t nBaseOffset) const;
    // The held object, which the caller owns from here on.
    virtual CQV_MivoObject* TakeObject() { return m_pObject.release(); }
    CQV_MivoObject* GetObject() const { return m_pObject.get(); }

    CQV_String m_Name;
    uint8_t m_ThumbnailFormat = 2;
    uint16_t m_ThumbnailWidth = 1;
    uint16_t m_ThumbnailHeight = 1;
    std::vector<uint8_t> m_Thumbnail;
    uint32_t m_ThumbnailLength = 0;
    int64_t m_ThumbnailPosition = 0;  // in the file read
    int64_t m_BaseOffset = 0;         // where the package starts in that file
    uint32_t m_ObjectFlags = 0;
    uint32_t m_SecondValue = 0;
    uint8_t m_TypeCode = 0;
    uint32_t m_ObjectBlockSize = 0;
    // Without an object: the object's serialisation without the filler when set for
    // writing; after a read with objects and no codec, the whole stored block.
    std::vector<uint8_t> m_ObjectBlock;
    std::unique_ptr<CQV_MivoObject, CQV_MivoDigiObjectDeleter> m_pObject;

protected:
    // The package these loaders open: a design package here, a canvas package for the
    // canvas-contents class.
    CQV_MivoObject* LoadFrom(CQV_MivoDigiFile& package, const CQV_Path& packagePath, bool bHidePieces) const;
    CQV_MivoObject* LoadFromAt(CQV_MivoDigiFile& package, const CQV_Path& path, int64_t nOffset,
                               int64_t nLength) const;
};

class CQV_MivoDigiFile_TagContentsCanvas : public CQV_MivoDigiFile_TagContents {
public:
    int GetKind() const override { return 10; }
    CQV_MivoObject* LoadObject(const CQV_Path& packagePath) const override;
    CQV_MivoObject* LoadObjectAt(const CQV_Path& path, int64_t nOffset, int64_t nLength) const override;
    // Read with its content, through the canvas package's extra-object reading.
    CQV_MivoObject* LoadExtraObject(long nIndex, const CQV_Path& path, int64_t nOffset) const override;
};

class CQV_MivoDigiFile_TagContentsExtra : public CQV_MivoDigiFile_Tag {
public:
    int GetKind() const override { return 6; }
    void Write(CQV_BitStream& stream, DIGI_FILE_CONTEXT& context) override;
    bool Read(CQV_BitReader& reader, DIGI_FILE_CONTEXT& context) override;

    void SetName(const CQV_String& name) { m_Name = name; }
    // Appends an item (owned from here on); null is ignored.
    CQV_MivoDigiFile_TagContents* AddItem(std::unique_ptr<CQV_MivoDigiFile_TagContents> item);
    // A new item holding the object (see SetObject); null for a null object or one the
    // item refuses.
    CQV_MivoDigiFile_TagContents* AddObject(CQV_MivoObject* pObject);
    long GetItemCount() const { return static_cast<long>(m_Items.size()); }
    CQV_MivoDigiFile_TagContents* GetItem(long nIndex) const;
    // Reads the items up to the one at nIndex, that one with its object unless bit 0 of
    // the read flags is set, and answers its object (owned by the caller), or with bit 0
    // a plain object bearing only its name. Null when there is no such item or an item
    // fails to read (see IsWhole).
    CQV_MivoObject* ReadItem(long nIndex, CQV_BitReader& reader, DIGI_FILE_CONTEXT& context, int nReadFlags);
    // Every item the tag lists was read.
    bool IsWhole() const { return GetItemCount() == m_StoredCount; }

    uint32_t m_Marker = 0;
    CQV_String m_Name;
    std::vector<std::unique_ptr<CQV_MivoDigiFile_TagContents>> m_Items;

protected:
    virtual std::unique_ptr<CQV_MivoDigiFile_TagContents> NewItem() const;

private:
    bool ReadHead(CQV_BitReader& reader, std::vector<uint32_t>& sizes);
    bool ReadOneItem(CQV_BitReader& reader, DIGI_FILE_CONTEXT& context, uint32_t nSize);

    long m_StoredCount = 0;
};

class CQV_MivoDigiFile_TagContentsExtraCanvas : public CQV_MivoDigiFile_TagContentsExtra {
public:
    int GetKind() const override { return 11; }

protected:
    std::unique_ptr<CQV_MivoDigiFile_TagContents> NewItem() const override;
};

// Where the pattern picture sits in the package; its bytes are read only with objects.
class CQV_MivoDigiFile_TagContentPattern : public CQV_MivoDigiFile_Tag {
public:
    int GetKind() const override { return 7; }
    void Write(CQV_BitStream& stream, DIGI_FILE_CONTEXT& context) override;
    bool Read(CQV_BitReader& reader, DIGI_FILE_CONTEXT& context) override;

    // The picture to store; false (and no picture) when no image importer takes it.
    bool SetImageFile(const CQV_Path& path);

    CQV_Path m_Source;

    uint32_t m_Value = 0;
    uint8_t m_ThumbnailFormat = 0;
    uint16_t m_ThumbnailWidth = 0;
    uint16_t m_ThumbnailHeight = 0;
    uint32_t m_ThumbnailLength = 0;
    int64_t m_ThumbnailPosition = 0;  // in the file read
    int64_t m_BaseOffset = 0;         // where the package starts in that file
    uint16_t m_Width = 0;
    uint16_t m_Height = 0;
    uint8_t m_BitsPerPixel = 0;
    uint16_t m_ResolutionX = 0;
    uint16_t m_ResolutionY = 0;
    uint8_t m_DataFormat = 0;    // 2 JPEG, 3 PNG
    uint32_t m_DataSize = 0;
    int64_t m_DataPosition = 0;  // in the package file
    std::vector<uint8_t> m_Data;

    // A new image decoded from the stored picture (read again from the package file
    // when the tag was read without its bytes), or null.
    CQV_Image* LoadImage(const CQV_Path& packagePath) const;
    // The stored thumbnail as a new picture read again from the package file (owned by
    // the caller); null when there is none, it is neither JPEG nor PNG, or it cannot be
    // read or decoded.
    CQV_Image* GetThumbnail(const CQV_Path& packagePath) const;
};

// The pattern picture of a pattern package, or null.
CQV_Image* Mivo_LoadPatternImage(const CQV_Path& packagePath);

// One preview picture of a library item; a video preview plays its address on a click.
struct DIGI_PREVIEW_ITEM {
    CQV_Path m_ImagePath;
    int m_nFlags = 0;      // bit 0 locked, bit 1 the address is a video site's player
    int m_nClickType = 0;  // 0 shows the picture, 1 plays the video
    CQV_String m_ClickUrl;
    long m_nWidth = 0;
    long m_nHeight = 0;
    long m_nReserved = 0;
    std::vector<uint8_t> m_Png;  // the picture as stored (PNG bytes)
    uint32_t m_ImageSize = 0;
    int64_t m_ImageOffset = 0;   // in the package file, after a read
};

// The preview pictures. An item's picture is made from its source picture when it
// carries no PNG bytes of its own; reading keeps their places in the file and not
// their bytes.
class CQV_MivoDigiFile_TagPreview : public CQV_MivoDigiFile_Tag {
public:
    int GetKind() const override { return 3; }
    bool Read(CQV_BitReader& reader, DIGI_FILE_CONTEXT& context) override;
    virtual void WritePreviews(CQV_BitStream& stream);
    // The item's source picture as PNG, fitted into 480 x 480 when larger; a video's
    // darkened and marked with the play button. False when no importer reads it.
    static bool MakePreviewPng(const DIGI_PREVIEW_ITEM& item, std::vector<uint8_t>& png);

    bool AddItem(DIGI_PREVIEW_ITEM* pItem);
    void ClearItems() { m_Items.clear(); }

    std::vector<std::unique_ptr<DIGI_PREVIEW_ITEM>> m_Items;
};

// What font tags need of font references, which live in a folder above this one.
// Installed once by the font code, before any thread reads a package.
class CQV_MivoDigiFontCodec {
public:
    virtual ~CQV_MivoDigiFontCodec() = default;
    // A library font reference naming the package file, with the stored font name;
    // null when the file is gone.
    virtual CQV_MivoFontRef* NewPackageFontRef(const CQV_Path& packagePath, const CQV_String& fontName) = 0;
    virtual void DeleteFontRef(CQV_MivoFontRef* pRef) = 0;
    // The tag's font file, its font's name and its thumbnail from a font file; false
    // when the file is no font.
    virtual bool FillFromFontFile(CQV_MivoDigiFile_TagContentFont& tag, const CQV_Path& path) = 0;
};
void Mivo_SetDigiFontCodec(CQV_MivoDigiFontCodec* pCodec);
CQV_MivoDigiFontCodec* Mivo_GetDigiFontCodec();

struct CQV_MivoDigiFontRefDeleter {
    void operator()(CQV_MivoFontRef* pRef) const;
};

// A font file carried whole, with its name checked by CRC-32.
class CQV_MivoDigiFile_TagContentFont : public CQV_MivoDigiFile_Tag {
public:
    int GetKind() const override { return 9; }
    void Write(CQV_BitStream& stream, DIGI_FILE_CONTEXT& context) override;
    bool Read(CQV_BitReader& reader, DIGI_FILE_CONTEXT& context) override;

    // The font file to store, with its font's name and a picture of "abcdeABCDE" in
    // the font, all read from the file by the font code. False, and no path, when the
    // file is no font; a font without outlines is stored without a picture.
    bool SetFromFile(const CQV_Path& path);
    // The font file to store and the font's name, without a picture.
    bool SetFontFile(const CQV_Path& path, const CQV_String& fontName);
    // The font bytes read with the content, as one new[] block of m_nFontDataSize bytes
    // that the caller delete[]s; with release the tag lets go of its own. Null when none
    // were read.
    uint8_t* DetachFontData(bool release);
    // The font reference made by the read; with release the caller owns it and the tag
    // forgets it, without it stays the tag's. Null when there is none.
    CQV_MivoFontRef* DetachFontRef(bool release);
    // The stored thumbnail decoded again from the package file (owned by the caller);
    // null for a type other than JPEG or PNG, an unreadable file or a failed decoding.
    CQV_Image* LoadThumbnail(const CQV_Path& packagePath) const;
    // The thumbnail to write (a copy is kept).
    void SetThumbnail(uint8_t nType, uint16_t nWidth, uint16_t nHeight, const uint8_t* pData, uint32_t nSize);

    uint32_t m_Reserved1 = 0;
    uint8_t m_Reserved2 = 0;
    CQV_Path m_Path;
    CQV_String m_FontName;
    CQV_String m_FileName;
    uint32_t m_nFontSize = 0;
    int64_t m_nFontOffset = 0;  // in the package file
    uint32_t m_nNameCrc = 0;
    std::unique_ptr<uint8_t[]> m_pFontData;
    int64_t m_nFontDataSize = 0;  // of the bytes read with the content
    std::unique_ptr<CQV_MivoFontRef, CQV_MivoDigiFontRefDeleter> m_pFontRef;
    uint8_t m_nThumbType = 2;
    uint16_t m_nThumbWidth = 1;
    uint16_t m_nThumbHeight = 1;
    int64_t m_nThumbOffset = 0;  // in the package file, after a read
    uint32_t m_nThumbSize = 0;
    std::unique_ptr<uint8_t[]> m_pThumbData;  // to write
};

// A whole project file carried in a package, with its extension (which names its
// format version). Reading keeps where the project's bytes lie and never loads them.
class CQV_MivoDigiFile_TagContentVesk : public CQV_MivoDigiFile_Tag {
public:
    int GetKind() const override { return 8; }
    void Write(CQV_BitStream& stream, DIGI_FILE_CONTEXT& context) override;
    bool Read(CQV_BitReader& reader, DIGI_FILE_CONTEXT& context) override;
    // The project file to carry; false, and no path, when it is no project file.
    bool SetFromFile(const CQV_Path& path);

    std::vector<uint32_t> m_Ids;  // library designs the project needs
    CQV_Path m_Path;
    CQV_String m_Extension;
    int64_t m_DataOffset = 0;     // in the package file
    int64_t m_DataSize = 0;
};

class CQV_MivoDigiFile {
public:
    CQV_MivoDigiFile();
    CQV_MivoDigiFile(const CQV_MivoDigiFile&) = delete;
    CQV_MivoDigiFile& operator=(const CQV_MivoDigiFile&) = delete;
    virtual ~CQV_MivoDigiFile();

    virtual void SetKeywords(CQV_MivoDigiFile_TagKeywords* pTag);
    virtual void SetInstructions(CQV_MivoDigiFile_TagInstructions* pTag);
    virtual void SetContents(CQV_MivoDigiFile_TagContents* pTag);
    virtual void SetContentPattern(CQV_MivoDigiFile_TagContentPattern* pTag);
    virtual void SetContentsCanvas(CQV_MivoDigiFile_TagContents* pTag);
    virtual void SetPreview(CQV_MivoDigiFile_TagPreview* pTag);
    CQV_MivoDigiFile_TagPreview* GetPreview() const { return m_pPreview.get(); }
    virtual void SetContentFont(CQV_MivoDigiFile_TagContentFont* pTag);
    virtual void SetContentVesk(CQV_MivoDigiFile_TagContentVesk* pTag);
    CQV_MivoDigiFile_TagContentVesk* GetContentVesk() const { return m_pContentVesk.get(); }
    virtual CQV_MivoDigiFile_TagContentFont* GetContentFont() const { return m_pContentFont.get(); }
    virtual CQV_MivoDigiFile_TagContents* GetContents() const { return m_pContents.get(); }
    virtual CQV_MivoDigiFile_TagContentPattern* GetContentPattern() const { return m_pContentPattern.get(); }
    virtual CQV_MivoDigiFile_TagContents* GetContentsCanvas() const { return m_pContentsCanvas.get(); }
    virtual CQV_MivoDigiFile_TagInstructions* GetInstructions() const { return m_pInstructions.get(); }
    virtual bool CheckMagic(CQV_BitReader& reader) const;
    // The package's first five bytes, which tell its kind.
    virtual void WriteMagic(CQV_BitStream& stream) const;
    virtual const char* GetMagic() const { return "DMIVO"; }

    // The whole package; false (and nothing of it to be used) when it cannot be read.
    bool Load(const CQV_Path& path, int nReadFlags);
    // A package of nLength bytes at the current position of an open file.
    bool LoadFromFile(FILE* pFile, int64_t nLength, int nReadFlags);
    // The fields before the directory, from the first 256 bytes.
    bool ReadInfo(const CQV_Path& path);
    // Written through a temporary file renamed over the target; false leaves the
    // earlier file whole.
    bool Save(const CQV_Path& path, int nWriteFlags, int64_t* pSize = nullptr);
    // The package's bytes.
    void Write(CQV_BitStream& stream, int nWriteFlags);

    void SetKind(uint8_t n) { m_Kind = n; }
    void SetPrice(int n) { m_Price = n < 0 ? 0 : (n > 0xFFFF ? 0xFFFF : static_cast<uint16_t>(n)); }
    void SetFlags(uint32_t n) { m_Flags = n; }
    void SetCollection(uint8_t n) { m_Collection = n; }
    void SetSku(const CQV_String& sku) { m_Sku = sku; }
    void SetHeader(CQV_MivoDigiFile_TagHeader* pTag) { m_pHeader.reset(pTag); }
    CQV_MivoDigiFile_TagHeader* GetHeader() const { return m_pHeader.get(); }
    CQV_MivoDigiFile_TagKeywords* GetKeywords() const { return m_pKeywords.get(); }
    void AddContentsExtra(CQV_MivoDigiFile_TagContentsExtra* pTag);
    CQV_MivoDigiFile_TagContentsExtra* GetContentsExtra(long nIndex) const;
    long GetContentsExtraCount() const { return static_cast<long>(m_Extra.size()); }
    // The item at that index counted over all extra-contents tags, or null.
    const CQV_MivoDigiFile_TagContents* GetExtraItem(long nIndex) const;
    // A new object for the item at that index counted over all extra-contents tags of
    // the package at that path (at nOffset inside a bundle), read with its content
    // unless bit 0 of the read flags is set; owned by the caller, null when there is none.
    CQV_MivoObject* GetExtraObject(long nIndex, const CQV_Path& path, int64_t nOffset, int nReadFlags);

    const DIGI_FILE_CONTEXT& GetContext() const { return m_Context; }
    const std::string& GetErrorText() const { return m_Context.m_ErrorText; }

    struct Entry {
        int m_Kind = 0;
        uint32_t m_Offset = 0;
        uint32_t m_Size = 0;
        CQV_MivoDigiFile_Tag* m_pTag = nullptr;  // after a read; owned by its slot
    };

    uint16_t m_VersionMajor = 1;
    uint16_t m_VersionMinor = 0;
    uint32_t m_DesignId = 0;
    uint32_t m_SecondId = 0;
    uint32_t m_SourceId = 0;
    uint16_t m_Price = 0;
    uint32_t m_Flags = 0;
    uint8_t m_Collection = 0;
    uint8_t m_Kind = 0;
    CQV_String m_Sku;
    uint32_t m_PackageFlags = 0;
    uint32_t m_Reserved = 0;
    std::vector<Entry> m_Directory;
    int64_t m_DirectoryPosition = 0;
    uint16_t m_DirectorySize = 0;

protected:
    bool ReadBytes(const std::vector<uint8_t>& bytes, int nReadFlags);
    // The fields before the directory and the directory, with a new tag per entry in its
    // slot; the reader stands over the whole package.
    bool ReadHeaderAndDirectory(CQV_BitReader& reader, int nReadFlags);
    bool ReadTags(const std::vector<uint8_t>& bytes, int nReadFlags);
    int64_t PayloadStart() const { return m_DirectoryPosition + 2 + m_DirectorySize; }
    void ClearAll();
    bool Fail(int nError, const std::string& text);

    DIGI_FILE_CONTEXT m_Context;
    std::unique_ptr<CQV_MivoDigiFile_TagHeader> m_pHeader;
    std::unique_ptr<CQV_MivoDigiFile_TagKeywords> m_pKeywords;
    std::unique_ptr<CQV_MivoDigiFile_TagPreview> m_pPreview;
    std::unique_ptr<CQV_MivoDigiFile_TagInstructions> m_pInstructions;
    std::unique_ptr<CQV_MivoDigiFile_TagContents> m_pContents;
    std::unique_ptr<CQV_MivoDigiFile_TagContentPattern> m_pContentPattern;
    std::unique_ptr<CQV_MivoDigiFile_TagContents> m_pContentsCanvas;
    std::unique_ptr<CQV_MivoDigiFile_TagContentFont> m_pContentFont;
    std::unique_ptr<CQV_MivoDigiFile_TagContentVesk> m_pContentVesk;
    std::vector<std::unique_ptr<CQV_MivoDigiFile_TagContentsExtra>> m_Extra;
};

class CQV_MivoDigiPattern : public CQV_MivoDigiFile {
public:
    const char* GetMagic() const override { return "PMIVO"; }
    bool CheckMagic(CQV_BitReader& reader) const override;
    void WriteMagic(CQV_BitStream& stream) const override;
};

class CQV_MivoDigiCanvas : public CQV_MivoDigiFile {
public:
    const char* GetMagic() const override { return "MMIVO"; }
    void SetContents(CQV_MivoDigiFile_TagContents* pTag) override;
    CQV_MivoDigiFile_TagContents* GetContents() const override { return m_pContentsCanvas.get(); }
};

class CQV_MivoDigiFont : public CQV_MivoDigiFile {
public:
    const char* GetMagic() const override { return "FMIVO"; }
    // The font reference of a read font package: a library font naming the package file
    // its font tag was read from, with the stored font name; owned by the caller. Null
    // when the package holds no font, or before the font code has installed its maker.
    CQV_MivoFontRef* CreateFontRef() const;
};

// Font references belong to the document folder, which installs their maker here.
using QV_MivoDigiFontRefHook = CQV_MivoFontRef* (*)(const CQV_MivoDigiFont& package);
void Mivo_SetDigiFontRefHook(QV_MivoDigiFontRefHook hook);
QV_MivoDigiFontRefHook Mivo_GetDigiFontRefHook();

// Several packages in one file: a header, a directory of absolute offsets and sizes,
// then the part packages back to back.
class CQV_MivoDigiBundle {
public:
    explicit CQV_MivoDigiBundle(uint8_t nKind = 0) : m_Kind(nKind) {}
    CQV_MivoDigiBundle(const CQV_MivoDigiBundle&) = delete;
    CQV_MivoDigiBundle& operator=(const CQV_MivoDigiBundle&) = delete;
    virtual ~CQV_MivoDigiBundle() = default;
    // A new, empty package of the kind this bundle holds.
    virtual CQV_MivoDigiFile* CreatePackage() const { return new CQV_MivoDigiFile(); }

    // A part read from an existing package file; false when there is no such file.
    bool AddPath(const CQV_Path& path);
    // A part written from memory (owned from here on); null is ignored.
    void AddPackage(CQV_MivoDigiFile* pPackage);
    // Every part must read; false (and no parts kept) otherwise.
    bool Load(const CQV_Path& path, int nReadFlags);
    // Written through a temporary file renamed over the target. Part files added by
    // path are copied and left where they are.
    bool Save(const CQV_Path& path, int nWriteFlags);

    struct Part {
        uint8_t m_Kind = 0;
        uint32_t m_Offset = 0;
        uint32_t m_Size = 0;
        std::unique_ptr<CQV_MivoDigiFile> m_pPackage;
        CQV_Path m_Path;
    };
    long GetPartCount() const { return static_cast<long>(m_Parts.size()); }
    const Part* GetPart(long nIndex) const;
    // Hands the part's package to the caller (the part keeps its place and offsets);
    // null when there is none.
    CQV_MivoDigiFile* TakePackage(long nIndex);
    const std::string& GetErrorText() const { return m_ErrorText; }

    uint16_t m_VersionMajor = 1;
    uint16_t m_VersionMinor = 0;
    uint8_t m_Kind = 0;
    uint32_t m_BundleFlags = 0;
    int64_t m_DirectoryPosition = 0;
    uint16_t m_DirectorySize = 0;

private:
    bool Fail(const std::string& text);
    bool SaveFail(const std::string& text);

    std::vector<Part> m_Parts;
    std::string m_ErrorText;
};

class CQV_MivoDigiBundleCanvas : public CQV_MivoDigiBundle {
public:
    using CQV_MivoDigiBundle::CQV_MivoDigiBundle;
    CQV_MivoDigiFile* CreatePackage() const override;
};
