#pragma once
// What the package entry kinds share: reading a package in the listing mode and taking
// the texts of its header.

#include <memory>

#include "app/library/CQV_MivoFileEntry.h"
#include "app/records/CQV_MivoDigiFile.h"

// The catalogue without the objects.
constexpr int kMivoPackageListingMode = 3;

// Bit 7 of the package flags marks a mat or pattern the user may not rename, delete or
// re-tag; the writer sets it when asked to mark the package.
constexpr uint32_t kMivoPackageLockedBit = 0x80;

inline bool Mivo_IsPackageLocked(const CQV_MivoDigiFile& package)
{
    return (package.m_PackageFlags & kMivoPackageLockedBit) != 0;
}

inline void Mivo_TakeHeaderInfo(CQV_MivoFileEntry& entry, const CQV_MivoDigiFile_TagHeader& header)
{
    entry.m_Title = header.m_Title;
    entry.m_Artist = header.m_Artist;
    entry.m_Category = header.m_Category;
    entry.m_Description = header.m_Description;
    entry.ClearKeywords();
    for (const CQV_String& keyword : header.m_Keywords)
        entry.AddKeyword(new CQV_String(keyword));
}

// Binds the entry to the path and reads the package there; null when nothing is there or
// it does not read (the entry then shows the header's title when one was read).
template <class Package>
Package* Mivo_ReadListedPackage(CQV_MivoFileEntry& entry, const CQV_Path& path, unsigned flags)
{
    entry.CQV_MivoFileEntry::SetPath(path, flags);
    if (!path.FileExists())
        return nullptr;
    auto* package = new Package();
    if (package->Load(path, kMivoPackageListingMode))
        return package;
    if (const CQV_MivoDigiFile_TagHeader* header = package->GetHeader())
        entry.m_Title = header->m_Title;
    delete package;
    return nullptr;
}

// Binds a bundle folder to the bundle file at path and reads it: one part entry per
// packed item, in bundle order, each taking its package. An item whose package does not
// set up is dropped and its header's title becomes the folder's. Flag bit 1 reads the
// parts whole, bit 0 their catalogue. False when the bundle cannot be read.
template <class Part, class Package>
bool Mivo_LoadBundleParts(CQV_MivoFileEntry& folder, CQV_MivoDigiBundle& bundle, const CQV_Path& path,
                          unsigned flags)
{
    folder.CQV_MivoFileEntry::SetPath(path, flags);
    if (!path.FileExists())
        return false;
    const int mode = (flags & 2) ? 4 : (flags & 1) ? 3 : 0;
    if (!bundle.Load(path, mode))
        return false;
    // Every part shows the bundle file's date, taken once.
    const CQV_String date = folder.m_Date;
    for (long i = 0; i < bundle.GetPartCount(); ++i) {
        const CQV_MivoDigiBundle::Part* item = bundle.GetPart(i);
        auto part = std::make_unique<Part>();
        part->m_nBundleOffset = item->m_Offset;
        part->m_nBundleLength = item->m_Size;
        std::unique_ptr<CQV_MivoDigiFile> taken(bundle.TakePackage(i));
        Package* package = dynamic_cast<Package*>(taken.get());
        if (!package)
            continue;
        taken.release();
        if (part->SetPackage(package, path)) {
            part->m_Date = date;
            part->m_nModified = folder.m_nModified;
            folder.AddChild(part.release(), 0);
            continue;
        }
        // The part holds the package until it is deleted at the end of this round.
        if (const CQV_MivoDigiFile_TagHeader* header = package->GetHeader())
            folder.m_Title = header->m_Title;
    }
    return true;
}
