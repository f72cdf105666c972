#pragma once
// What the package entry kinds share: reading a package in the listing mode and taking
// the texts of its header.

#include "app/library/CQV_MivoFileEntry.h"
#include "app/records/CQV_MivoDigiFile.h"

// The catalogue without the objects.
constexpr int kMivoPackageListingMode = 3;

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
