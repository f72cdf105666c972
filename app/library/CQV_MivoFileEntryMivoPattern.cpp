/*
 * Binds a pattern package to a library entry and draws its small picture. LoadPackage reads the
 * package and SetPackage takes it over, checks it and copies the header information.
 * GetPatternThumbnail then reads the picture through m_pPackage and m_Path when it is first
 * wanted.
 */
#include "app/library/CQV_MivoFileEntryMivoPattern.h"

#include "app/library/QV_EntryPictures_p.h"
#include "app/library/QV_PackageEntry_p.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/graphics/CQV_Image.h"

CQV_MivoFileEntryMivoPattern::CQV_MivoFileEntryMivoPattern() { m_nKind = FILEENTRY_MIVOPATTERN; }

CQV_MivoFileEntryMivoPattern::~CQV_MivoFileEntryMivoPattern() { FreePreview(); }

bool CQV_MivoFileEntryMivoPattern::LoadPackage(const CQV_Path& path, unsigned flags, CQV_MivoLibraryContext*)
{
    CQV_MivoDigiPattern* package = Mivo_ReadListedPackage<CQV_MivoDigiPattern>(*this, path, flags);
    return package && SetPackage(package, path);
}

bool CQV_MivoFileEntryMivoPattern::SetPackage(CQV_MivoDigiPattern* package, const CQV_Path& path)
{
    if (!package)
        return false;
    // The same package may be handed in again; deleting it here would leave the checks below
    // reading freed memory.
    if (package != m_pPackage) {
        delete m_pPackage;
        m_pPackage = package;
    }
    const CQV_MivoDigiFile_TagHeader* header = package->GetHeader();
    if (!package->GetContentPattern() || !header)
        return false;
    m_bLocked = Mivo_IsPackageLocked(*package);
    Mivo_TakeHeaderInfo(*this, *header);
    m_Extension.SetString("pattern");
    m_Path = path;
    return true;
}

CQV_Image* CQV_MivoFileEntryMivoPattern::GetPatternThumbnail(bool release)
{
    if (!m_pPatternThumbnail && m_pPackage && m_pPackage->GetContentPattern()) {
        const CQV_MivoDigiFile_TagContentPattern* pattern = m_pPackage->GetContentPattern();
        m_pPatternThumbnail = pattern->GetThumbnail(m_Path);
        // A picture of at most the thumbnail's size is stored without one: the
        // picture itself stands in, or its cell would stay blank.
        constexpr uint16_t kThumbnailSide = 80;
        // Both sides must fit: a 64 by 80 pattern is loaded whole, an 81 by 40 one gives null.
        if (!m_pPatternThumbnail && pattern->m_Width <= kThumbnailSide && pattern->m_Height <= kThumbnailSide)
            m_pPatternThumbnail = pattern->LoadImage(m_Path);
    }
    CQV_Image* picture = m_pPatternThumbnail;
    if (release)
        m_pPatternThumbnail = nullptr;
    return picture;
}

// Drops the package as well as the picture, so GetFileId returns 0 and GetPatternThumbnail null
// until a package is set again. Title and other header information stay.
bool CQV_MivoFileEntryMivoPattern::FreePreview()
{
    delete m_pPackage;
    m_pPackage = nullptr;
    delete m_pPatternThumbnail;
    m_pPatternThumbnail = nullptr;
    return true;
}

long CQV_MivoFileEntryMivoPattern::GetFileId() { return m_pPackage ? static_cast<long>(m_pPackage->m_DesignId) : 0; }

bool CQV_MivoFileEntryMivoPattern::DrawThumbnail(CQV_MivoGfxContext* gc, const CQV_Rect<long>& box, unsigned flags)
{
    if (!gc)
        return false;
    // The picture is released from the cache, so the next drawing reads it from the file again.
    Mivo_CopyPictureCentred(gc, GetPatternThumbnail(true), box, flags);
    return true;
}

CQV_Icon* CQV_MivoFileEntryMivoPattern::CreateIcon(long size)
{
    return Mivo_MakeEntryIcon(size,
                              [this](CQV_MivoGfxContext& gc, const CQV_Rect<long>& box) { DrawThumbnail(&gc, box, 0); });
}
