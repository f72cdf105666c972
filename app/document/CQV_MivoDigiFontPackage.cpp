#include "app/document/CQV_MivoDigiFontPackage.h"

#include <cstring>
#include <memory>

namespace {

// A library font naming the package file that was read.
CQV_MivoFontRef* MakeDigiFontRef(const CQV_MivoDigiFont& package)
{
    const CQV_MivoDigiFile_TagContentFont* tag = package.GetContentFont();
    if (!tag || tag->m_nFontSize == 0)
        return nullptr;
    auto ref = std::make_unique<CQV_MivoFontRef>();
    if (!ref->SetDigiFont(package.GetContext().m_FilePath))
        return nullptr;
    ref->SetName(tag->m_FontName);
    // A library font keeps where it came from, for the font list's catalogue columns.
    if (const CQV_MivoDigiFile_TagHeader* header = package.GetHeader()) {
        ref->SetLibraryItemId(package.GetContext().m_DesignId);
        ref->SetHeaderTextA(header->m_Artist);
        ref->SetHeaderTextB(header->m_Category);
    }
    return ref.release();
}

}  // namespace

void Mivo_InstallDigiFontRefHook() { Mivo_SetDigiFontRefHook(&MakeDigiFontRef); }

bool Mivo_SetFontTagFromFile(CQV_MivoDigiFile_TagContentFont& tag, const CQV_Path& fontFile)
{
    CQV_MivoFontRef ref;
    if (!ref.SetFontFile(fontFile))
        return false;
    return tag.SetFontFile(fontFile, ref.m_Name);
}

bool Mivo_ReadDigiFontPackage(const CQV_Path& path, CQV_MivoLibraryContext*, unsigned char** bytes, size_t* size)
{
    CQV_MivoDigiFont package;
    if (!package.Load(path, kMivoDigiReadObjects | kMivoDigiReadMainOnly) || !package.GetContentFont())
        return false;
    const std::vector<uint8_t>& data = package.GetContentFont()->m_FontData;
    if (data.empty())
        return false;
    *bytes = new unsigned char[data.size()];
    std::memcpy(*bytes, data.data(), data.size());
    *size = data.size();
    return true;
}

CQV_MivoFontRef* Mivo_LoadDigiFontPackage(const CQV_Path& path, CQV_MivoLibraryContext*)
{
    CQV_MivoDigiFont package;
    if (!package.Load(path, kMivoDigiReadMainOnly))
        return nullptr;
    return package.CreateFontRef();
}
