#pragma once
// A design package of the design library. The entry owns the package it read and takes
// its title, artist, category, description and keywords from the package's header.

#include "app/library/CQV_MivoFileEntry.h"

class CQV_MivoDigiFile;

class CQV_MivoFileEntryMivo : public CQV_MivoFileEntry {
public:
    CQV_MivoFileEntryMivo();
    ~CQV_MivoFileEntryMivo() override;

    // Takes over the other design entry's package (it no longer holds one).
    bool CopyFrom(const CQV_MivoFileEntry* other) override;
    bool IsPreviewLoaded() override;
    bool LoadPreview(CQV_MivoLibraryContext* context) override;
    bool FreePreview() override;
    long GetFileId() override;
    bool HasContents() override;
    bool HasHelp() override;
    bool ExtractHelp(const CQV_Path& target) override;
    CQV_MivoObject* GetPreviewImage(CQV_MivoLibraryContext* context) override;
    // The design object when it is loaded; nothing is loaded here.
    bool DrawThumbnail(CQV_MivoGfxContext* gc, const CQV_Rect<long>& box, unsigned flags) override;
    // The package's stored picture fitted to the box, at the context's origin.
    bool DrawPreview(CQV_MivoGfxContext* gc, const CQV_Rect<long>& box) override;
    CQV_Icon* CreateIcon(long size) override;

    // Reads the package at path in the listing mode; false when it is no readable design
    // package (the header's title stays when the header could be read).
    virtual bool LoadPackage(const CQV_Path& path, unsigned flags, CQV_MivoLibraryContext* context);
    // Takes the package (also on failure) and the information of its header.
    virtual bool SetPackage(CQV_MivoDigiFile* package, const CQV_Path& path);

    // With release the caller owns the package and the entry has none.
    CQV_MivoDigiFile* GetDigiFile(bool release);
    long GetPartCount() const;

    CQV_MivoDigiFile* m_pPackage = nullptr;  // owned
    CQV_MivoObject* m_pPreview = nullptr;    // owned
    bool m_bInBundle = false;

protected:
    bool TakePackageInfo(CQV_MivoDigiFile* package);
    // The design read from the package file, or from its place inside a bundle.
    bool LoadDesignPreview(bool inBundle, uint64_t offset, uint64_t length);
    // The stored picture read at offset inside the file, copied at (x, y).
    bool DrawStoredPicture(CQV_MivoGfxContext* gc, const CQV_Rect<long>& box, uint64_t offset, long x, long y);
};
