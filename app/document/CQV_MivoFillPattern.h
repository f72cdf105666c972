#pragma once
// The pattern images offered for filling: image files and pattern packages of a
// folder, each able to give its image and draw a thumbnail of itself. Lists live in a
// process-wide registry under an owner key; the application uses the null key.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/document/CQV_MivoOwnedList.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_Point.h"
#include "toolkit/core/CQV_String.h"

class CQV_Image;
class CQV_MivoGfxContext;
class CQV_MivoDigiPattern;
class CQV_MivoDigiFile_TagContentPattern;

class CQV_MivoFillPattern {
public:
    CQV_Path m_File;
    CQV_MivoGfxContext* m_pThumbnail = nullptr;  // owned
    bool m_ThumbnailValid = false;
    CQV_String m_Name;

    CQV_MivoFillPattern() = default;
    virtual ~CQV_MivoFillPattern();
    CQV_MivoFillPattern(const CQV_MivoFillPattern&) = delete;
    CQV_MivoFillPattern& operator=(const CQV_MivoFillPattern&) = delete;

    virtual bool SetFile(const CQV_Path& path);
    virtual bool LoadImage(CQV_Image& image);
    // A new image the caller owns (empty when the file cannot be read).
    virtual CQV_Image* CreateImage();
    virtual const CQV_Path& GetFilePath() const { return m_File; }
    // Centres the cached thumbnail in the rectangle less 2 pixels on every side.
    virtual void DrawThumbnail(CQV_MivoGfxContext& context, const CQV_Rect<long>& rect);
    virtual void ReleaseThumbnail();
};

// An entry from a pattern package.
class CQV_MivoFillPattern_Digi : public CQV_MivoFillPattern {
public:
    std::unique_ptr<CQV_MivoDigiFile_TagContentPattern> m_pContent;

    CQV_MivoFillPattern_Digi();
    ~CQV_MivoFillPattern_Digi() override;

    bool Init(const CQV_Path& path, const CQV_MivoDigiPattern* package);
    bool LoadImage(CQV_Image& image) override;
    CQV_Image* CreateImage() override;
};

// An entry without an image source of its own.
class CQV_MivoFillPattern2 : public CQV_MivoFillPattern {
public:
    bool LoadImage(CQV_Image&) override { return false; }
    CQV_Image* CreateImage() override { return nullptr; }
};

class CQV_MivoFillPatternList : public CQV_MivoOwnedList<CQV_MivoFillPattern> {
public:
    const void* m_OwnerKey = nullptr;

    explicit CQV_MivoFillPatternList(const void* ownerKey) : m_OwnerKey(ownerKey) {}

    // Packages first, then the JPEG files the image readers take; the list is not
    // emptied first. Always true.
    bool Load(const CQV_Path& folder);
};

CQV_MivoFillPatternList* Mivo_CreateFillPatternList(const void* ownerKey);
CQV_MivoFillPatternList* Mivo_FindFillPatternList(const void* ownerKey);
bool Mivo_DeleteFillPatternList(const void* ownerKey);
void Mivo_DeleteFillPatternLists();
