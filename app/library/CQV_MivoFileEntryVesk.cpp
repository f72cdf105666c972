/*
 * Shows a project file in the library with its title, its help and its stored preview picture.
 * SetPath either reads the notes or builds the preview, depending on bit 1 of the flags; after
 * reading notes the preview is left to the first DrawThumbnail. BuildPreview fills m_Preview,
 * which later drawings reuse until FreePreview releases it.
 */
#include "app/library/CQV_MivoFileEntryVesk.h"

#include <algorithm>
#include <cstring>

#include "app/files/project/CQV_MivoVesk.h"
#include "app/records/CQV_MivoProjectInfo.h"
#include "toolkit/core/CQV_XmlReaderSAX.h"
#include "toolkit/graphics/CQV_ImagePng.h"

CQV_MivoFileEntryVesk::CQV_MivoFileEntryVesk() { m_nKind = FILEENTRY_VESK; }

bool CQV_MivoFileEntryVesk::SetPath(const CQV_Path& path, unsigned flags)
{
    m_bHasHelp = false;
    CQV_MivoFileEntry::SetPath(path, flags);
    if (!path.FileExists())
        return false;
    CQV_XmlReaderSAX reader;
    if (!reader.Open(path))
        return false;
    // Without bit 1 the title and help are not read, so HasHelp stays false and ExtractHelp
    // refuses.
    if (!(flags & 1))
        return BuildPreview(nullptr);
    QV_SAX_ELEMENT* notes = reader.FindElement("project_notes");
    if (!notes)
        return false;
    const char* title = QV_SaxGetAttribute(notes, "title");
    if (title && *title)
        m_Title.SetString(title);
    // A missing attribute and the value "none" both mean no help; another value, such as "yes",
    // means there is some.
    if (const char* help = QV_SaxGetAttribute(notes, "help"))
        m_bHasHelp = std::strcmp(help, "none") != 0;
    return true;
}

bool CQV_MivoFileEntryVesk::BuildPreview(const CQV_Rect<long>* box)
{
    CQV_MivoVesk project(-1);
    CQV_ImagePng picture;
    m_Preview.Release();
    // A project without a usable picture gets an empty 32 by 32 surface. It is valid, so
    // DrawThumbnail does not read the file again each time.
    if (!project.ReadPreview(m_Path, picture) || picture.GetWidth() == 0 || picture.GetHeight() == 0)
        return m_Preview.Create(32, 32, QV_GFX_KIND_ARGB32);
    // The picture is only ever made smaller here: one of 200 by 40 is resized for a 100 by 50 box,
    // one of 80 by 40 is kept.
    if (box) {
        const long width = box->right - box->left, height = box->bottom - box->top;
        if (width > 0 && height > 0 &&
            (static_cast<unsigned long>(width) < picture.GetWidth() ||
             static_cast<unsigned long>(height) < picture.GetHeight()))
            picture.Resize(static_cast<unsigned long>(width), static_cast<unsigned long>(height), true);
    }
    if (!m_Preview.Create(static_cast<long>(picture.GetWidth()), static_cast<long>(picture.GetHeight()),
                          QV_GFX_KIND_ARGB32))
        return false;
    m_Preview.DrawImage(&picture, 0, 0, false);
    return true;
}

bool CQV_MivoFileEntryVesk::CopyFrom(const CQV_MivoFileEntry* other)
{
    if (!CQV_MivoFileEntry::CopyFrom(other))
        return false;
    // The preview is built anew from m_Path; its failure does not fail the copy.
    BuildPreview(nullptr);
    return true;
}

bool CQV_MivoFileEntryVesk::FreePreview()
{
    m_Preview.Release();
    return true;
}

bool CQV_MivoFileEntryVesk::HasHelp() { return m_bHasHelp; }

bool CQV_MivoFileEntryVesk::ExtractHelp(const CQV_Path& target)
{
    if (!m_bHasHelp)
        return false;
    CQV_MivoVesk project(-1);
    CQV_MivoProjectInfo info;
    info.SetTitle(m_Title);
    return project.ReadProjectHelp(m_Path, target, info);
}

bool CQV_MivoFileEntryVesk::DrawThumbnail(CQV_MivoGfxContext* gc, const CQV_Rect<long>& box, unsigned)
{
    if (!gc)
        return false;
    if (!m_Preview.IsValid())
        BuildPreview(&box);
    const long width = m_Preview.GetWidth(), height = m_Preview.GetHeight();
    if (!m_Preview.IsValid() || width <= 0 || height <= 0)
        return true;
    // The smaller ratio fits both sides: 200 by 200 in a 100 by 50 box gives min(0.5, 0.25) =
    // 0.25, drawn 50 by 50. A small preview is enlarged the same way.
    const double scale = std::min(static_cast<double>(box.Width()) / static_cast<double>(width),
                                  static_cast<double>(box.Height()) / static_cast<double>(height));
    gc->SaveState();
    gc->Translate(static_cast<double>(box.left), static_cast<double>(box.top));
    gc->Scale(scale, scale);
    m_Preview.DrawContext(*gc, 0.0, 0.0);
    gc->RestoreState();
    return true;
}

bool CQV_MivoFileEntryVesk::DrawPreview(CQV_MivoGfxContext* gc, const CQV_Rect<long>& box)
{
    return DrawThumbnail(gc, box, 0);
}
