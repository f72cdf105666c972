/*
 * Keeps one design package and, once asked for, the design object read from it. LoadPackage,
 * SetPackage and CopyFrom all pass through TakePackageInfo, which stores the package and copies
 * its header's information. Previews and pictures are read later from the file at m_Path, so both
 * the path and the package must be in place by then. DrawThumbnail draws the loaded object, while
 * DrawPreview and CreateIcon use the stored picture and need no loaded object.
 */
#include "app/library/CQV_MivoFileEntryMivo.h"

#include "app/document/CQV_MivoObject.h"
#include "app/library/QV_EntryPictures_p.h"
#include "app/library/QV_PackageEntry_p.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

CQV_MivoFileEntryMivo::CQV_MivoFileEntryMivo() { m_nKind = FILEENTRY_MIVO; }

CQV_MivoFileEntryMivo::~CQV_MivoFileEntryMivo()
{
    FreePreview();
    delete m_pPackage;
}

bool CQV_MivoFileEntryMivo::LoadPackage(const CQV_Path& path, unsigned flags, CQV_MivoLibraryContext*)
{
    CQV_MivoDigiFile* package = Mivo_ReadListedPackage<CQV_MivoDigiFile>(*this, path, flags);
    return package && TakePackageInfo(package);
}

// Ownership passes before the package is checked: after false the entry still holds a non-null
// package, and the caller must not delete it.
bool CQV_MivoFileEntryMivo::TakePackageInfo(CQV_MivoDigiFile* package)
{
    if (!package)
        return false;
    // Being handed the package it already holds must not delete it, as it is read again just
    // below.
    if (package != m_pPackage) {
        delete m_pPackage;
        m_pPackage = package;
    }
    m_bLocked = true;
    const CQV_MivoDigiFile_TagContents* contents = package->GetContents();
    const CQV_MivoDigiFile_TagHeader* header = package->GetHeader();
    // An object block of size 0 means there is no design to show, so such a package is refused
    // like one without contents or header.
    if (!contents || contents->m_ObjectBlockSize == 0 || !header)
        return false;
    Mivo_TakeHeaderInfo(*this, *header);
    return true;
}

bool CQV_MivoFileEntryMivo::SetPackage(CQV_MivoDigiFile* package, const CQV_Path& path)
{
    // On failure the extension and path keep their old values, although a non-null package has
    // already replaced the old one.
    if (!TakePackageInfo(package))
        return false;
    m_Extension.SetString("mivo");
    m_Path = path;
    return true;
}

// Releasing leaves a loaded preview in place, but nothing more can be loaded or drawn from the
// file until a new package is taken.
CQV_MivoDigiFile* CQV_MivoFileEntryMivo::GetDigiFile(bool release)
{
    CQV_MivoDigiFile* package = m_pPackage;
    if (release)
        m_pPackage = nullptr;
    return package;
}

// Sums the items over all extra contents blocks: blocks of 3 and 2 items give 5. Null blocks are
// skipped.
long CQV_MivoFileEntryMivo::GetPartCount() const
{
    long count = 0;
    if (!m_pPackage)
        return 0;
    for (long i = 0; i < m_pPackage->GetContentsExtraCount(); ++i)
        if (const CQV_MivoDigiFile_TagContentsExtra* extra = m_pPackage->GetContentsExtra(i))
            count += extra->GetItemCount();
    return count;
}

bool CQV_MivoFileEntryMivo::IsPreviewLoaded() { return m_pPreview != nullptr; }

bool CQV_MivoFileEntryMivo::LoadPreview(CQV_MivoLibraryContext*) { return LoadDesignPreview(false, 0, 0); }

bool CQV_MivoFileEntryMivo::LoadDesignPreview(bool inBundle, uint64_t offset, uint64_t length)
{
    // A loaded object is kept as it is, so after a change of package FreePreview has to come
    // first, as in CopyFrom.
    if (m_pPreview)
        return true;
    const CQV_MivoDigiFile_TagContents* contents = m_pPackage ? m_pPackage->GetContents() : nullptr;
    if (!contents)
        return false;
    m_pPreview = inBundle ? contents->LoadObjectAt(m_Path, static_cast<int64_t>(offset), static_cast<int64_t>(length))
                          : contents->LoadObject(m_Path);
    return m_pPreview != nullptr;
}

bool CQV_MivoFileEntryMivo::FreePreview()
{
    if (m_pPreview)
        CQV_MivoDigiObjectDeleter()(m_pPreview);
    m_pPreview = nullptr;
    return true;
}

CQV_MivoObject* CQV_MivoFileEntryMivo::GetPreviewImage(CQV_MivoLibraryContext* context)
{
    // A null context asks only for what is already loaded. The entry keeps ownership, so the
    // pointer is good until FreePreview.
    if (context)
        LoadPreview(context);
    return m_pPreview;
}

long CQV_MivoFileEntryMivo::GetFileId() { return m_pPackage ? static_cast<long>(m_pPackage->m_DesignId) : 0; }

bool CQV_MivoFileEntryMivo::HasContents() { return m_pPackage && m_pPackage->GetContentsExtraCount() > 0; }

bool CQV_MivoFileEntryMivo::HasHelp() { return m_pPackage && m_pPackage->GetInstructions(); }

bool CQV_MivoFileEntryMivo::ExtractHelp(const CQV_Path& target)
{
    const CQV_MivoDigiFile_TagInstructions* instructions = m_pPackage ? m_pPackage->GetInstructions() : nullptr;
    return instructions && instructions->ExtractFiles(m_Path, target, nullptr);
}

// The base fields are copied first and stay copied even when false follows. Copying from itself,
// or from an entry that holds no design package, gives false and leaves this entry's package
// alone.
bool CQV_MivoFileEntryMivo::CopyFrom(const CQV_MivoFileEntry* other)
{
    if (!CQV_MivoFileEntry::CopyFrom(other))
        return false;
    // The package moves: the other entry is usually a stand-in about to be deleted.
    auto* design = dynamic_cast<CQV_MivoFileEntryMivo*>(const_cast<CQV_MivoFileEntry*>(other));
    CQV_MivoDigiFile* package = design && design != this ? design->GetDigiFile(true) : nullptr;
    if (!package || !TakePackageInfo(package))
        return false;
    // The loaded object came from the old package, so it is read anew, but only if there was one.
    // LoadPreview is virtual, so a bundle part reads from its own place.
    if (m_pPreview) {
        FreePreview();
        LoadPreview(nullptr);
    }
    return true;
}

// Also true when no object is loaded and nothing was drawn; false only without a context.
bool CQV_MivoFileEntryMivo::DrawThumbnail(CQV_MivoGfxContext* gc, const CQV_Rect<long>& box, unsigned)
{
    if (!gc)
        return false;
    const CQV_Color black(0, 0, 0);
    gc->SaveState();
    if (m_pPreview)
        m_pPreview->DrawFitted(*gc, box, 0x1007, &black, &black);
    gc->RestoreState();
    return true;
}

bool CQV_MivoFileEntryMivo::DrawPreview(CQV_MivoGfxContext* gc, const CQV_Rect<long>& box)
{
    return DrawStoredPicture(gc, box, 0, 0, 0);
}

bool CQV_MivoFileEntryMivo::DrawStoredPicture(CQV_MivoGfxContext* gc, const CQV_Rect<long>& box, uint64_t offset,
                                              long x, long y)
{
    const CQV_MivoDigiFile_TagContents* contents = m_pPackage ? m_pPackage->GetContents() : nullptr;
    if (!gc || !contents)
        return false;
    return Mivo_CopyPictureScaled(gc, contents->GetThumbnailAt(m_Path, static_cast<int64_t>(offset)), box, x, y);
}

CQV_Icon* CQV_MivoFileEntryMivo::CreateIcon(long size)
{
    // DrawPreview is virtual, so a bundle part's icon shows the picture of that part.
    return Mivo_MakeEntryIcon(size, [this](CQV_MivoGfxContext& gc, const CQV_Rect<long>& box) { DrawPreview(&gc, box); });
}
