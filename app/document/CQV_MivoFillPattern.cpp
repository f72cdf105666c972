#include "app/document/CQV_MivoFillPattern.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "app/document/CQV_MivoImageImport_p.h"
#include "app/document/CQV_MivoOwnerRegistry_p.h"
#include "app/records/CQV_MivoDigiFile.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_MediaImporter.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/core/QV_RegularFile.h"

namespace {

CQV_MivoOwnerRegistry<CQV_MivoFillPatternList>& FillPatternRegistry()
{
    static CQV_MivoOwnerRegistry<CQV_MivoFillPatternList> registry;
    return registry;
}

std::string LowerExtension(const CQV_Path& path)
{
    std::string ext = path.GetExtension(false);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

}  // namespace

// ---------------------------------------------------------------- entries

CQV_MivoFillPattern::~CQV_MivoFillPattern() { delete m_pThumbnail; }

bool CQV_MivoFillPattern::SetFile(const CQV_Path& path)
{
    m_File = path;
    return true;
}

bool CQV_MivoFillPattern::LoadImage(CQV_Image& image) { return mivo_import::LoadImage32(m_File, image); }

CQV_Image* CQV_MivoFillPattern::CreateImage()
{
    auto* image = new CQV_Image();
    if (!LoadImage(*image))
        image->Reset();
    return image;
}

void CQV_MivoFillPattern::DrawThumbnail(CQV_MivoGfxContext& context, const CQV_Rect<long>& rect)
{
    const long boxW = rect.right - rect.left - 4, boxH = rect.bottom - rect.top - 4;
    if (!m_ThumbnailValid && boxW > 0 && boxH > 0) {
        CQV_Image image;
        if (LoadImage(image) && image.GetWidth() > 0 && image.GetHeight() > 0) {
            const auto iw = static_cast<long>(image.GetWidth()), ih = static_cast<long>(image.GetHeight());
            long w = boxW, h = ih * boxW / iw;
            if (h > boxH) {
                w = iw * boxH / ih;
                h = boxH;
            }
            w = std::max(w, 1L);
            h = std::max(h, 1L);
            CQV_Image fitted;
            const bool same = iw == w && ih == h;
            const CQV_Image* use = &image;
            if (!same && image.ResizeInto(&fitted, static_cast<unsigned long>(w), static_cast<unsigned long>(h),
                                          false))
                use = &fitted;
            delete m_pThumbnail;
            m_pThumbnail = new CQV_MivoGfxContext();
            if (m_pThumbnail->Create(w, h, QV_GFX_KIND_ARGB32)) {
                m_pThumbnail->Clear(0xFFFFFF);
                m_pThumbnail->DrawImage(use, 0, 0, false);
                m_ThumbnailValid = true;
            }
        }
    }
    if (!m_ThumbnailValid || !m_pThumbnail)
        return;
    const long w = m_pThumbnail->GetWidth(), h = m_pThumbnail->GetHeight();
    context.SaveState();
    m_pThumbnail->DrawContext(context, static_cast<double>(rect.left + 2 + (boxW - w) / 2),
                              static_cast<double>(rect.top + 2 + (boxH - h) / 2));
    context.RestoreState();
}

void CQV_MivoFillPattern::ReleaseThumbnail()
{
    delete m_pThumbnail;
    m_pThumbnail = nullptr;
    m_ThumbnailValid = false;
}

CQV_MivoFillPattern_Digi::CQV_MivoFillPattern_Digi() = default;
CQV_MivoFillPattern_Digi::~CQV_MivoFillPattern_Digi() = default;

bool CQV_MivoFillPattern_Digi::Init(const CQV_Path& path, const CQV_MivoDigiPattern* package)
{
    if (!package || !package->GetContentPattern() || !package->GetHeader())
        return false;
    m_Name = package->GetHeader()->m_Title;
    m_File = path;
    m_pContent = std::make_unique<CQV_MivoDigiFile_TagContentPattern>(*package->GetContentPattern());
    return true;
}

CQV_Image* CQV_MivoFillPattern_Digi::CreateImage()
{
    if (!m_pContent || (m_pContent->m_DataFormat != 2 && m_pContent->m_DataFormat != 3))
        return nullptr;
    return m_pContent->LoadImage(m_File);
}

bool CQV_MivoFillPattern_Digi::LoadImage(CQV_Image& image)
{
    std::unique_ptr<CQV_Image> made(CreateImage());
    return made && image.Copy(*made);
}

// ---------------------------------------------------------------- the list

bool CQV_MivoFillPatternList::Load(const CQV_Path& folder)
{
    CQV_PathList children;
    if (!folder.GetChildPaths(&children))
        return true;
    std::vector<CQV_Path> pictures;
    for (long i = 0; i < children.GetCount(); ++i) {
        const CQV_Path& child = *children.GetAt(i);
        // A pipe or device named like a pattern would hold its reader.
        if (!QV_IsRegularFile(child))
            continue;
        const std::string ext = LowerExtension(child);
        if (ext == "jpg") {
            pictures.push_back(child);
        } else if (ext == "mivopat") {
            CQV_MivoDigiPattern package;
            if (!package.Load(child, 0))
                continue;
            auto* entry = new CQV_MivoFillPattern_Digi();
            if (entry->Init(child, &package))
                Add(entry);
            else
                delete entry;
        }
    }
    for (const CQV_Path& file : pictures) {
        if (!mivo_import::FindImporter(file))
            continue;
        auto* entry = new CQV_MivoFillPattern();
        entry->SetFile(file);
        Add(entry);
    }
    return true;
}

CQV_MivoFillPatternList* Mivo_CreateFillPatternList(const void* ownerKey) { return FillPatternRegistry().Create(ownerKey); }
CQV_MivoFillPatternList* Mivo_FindFillPatternList(const void* ownerKey) { return FillPatternRegistry().Find(ownerKey); }
bool Mivo_DeleteFillPatternList(const void* ownerKey) { return FillPatternRegistry().Delete(ownerKey); }
void Mivo_DeleteFillPatternLists() { FillPatternRegistry().DeleteAll(); }
