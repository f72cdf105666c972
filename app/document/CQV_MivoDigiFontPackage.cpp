#include "app/document/CQV_MivoDigiFontPackage.h"

#include <cstring>
#include <memory>

#include "app/document/CQV_MivoDigiObjects.h"
#include "app/document/CQV_MivoObjectGlyph.h"
#include "app/document/CQV_MivoObjectText.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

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

// A picture of "abcdeABCDE" in the font, one inch high, black on white, as PNG bytes;
// empty when the font draws none of them.
std::vector<uint8_t> FontThumbnail(CQV_MivoFontRef& font, int64_t* pWidth, int64_t* pHeight)
{
    std::vector<uint8_t> png;
    if (!font.LoadGlyphShapes(nullptr, false))
        return png;
    CQV_MivoObjectGroupText text;
    for (const char* c = "abcdeABCDE"; *c; ++c) {
        QV_TEXT_LAYOUT layout;
        layout.character = static_cast<uint16_t>(*c);
        layout.font = &font;
        auto glyph = std::make_unique<CQV_MivoObjectGlyph>();
        // A character the font cannot draw is left out.
        if (glyph->BuildOutline(layout) && text.AddGlyph(glyph.get(), nullptr))
            glyph.release();
    }
    if (text.GetGlyphCount() == 0)
        return png;
    text.UpdateBounds();
    text.SetKeepAspectRatio(true);
    text.SetHeight(1.0);
    text.SetFillColor(CQV_Color(0.0, 0.0, 0.0));
    const double w = text.GetWidth() * 96.0, h = text.GetHeight() * 96.0;
    // A font whose outlines are empty or absurd gives no picture rather than a huge one.
    if (!(w >= 1.0 && h >= 1.0 && w <= 4096.0 && h <= 4096.0))
        return png;
    const auto width = static_cast<int64_t>(w), height = static_cast<int64_t>(h);
    CQV_MivoGfxContext context;
    if (!context.Create(width, height, QV_GFX_KIND_ARGB32))
        return png;
    context.Clear(0xFFFFFFFFu);
    // Filled in black, children included.
    const CQV_Color black(0.0, 0.0, 0.0);
    text.DrawFitted(context, CQV_Rect<long>(0, 0, long(width), long(height)), 7, &black, &black);
    png = Mivo_EncodeContextPng(context);
    *pWidth = width;
    *pHeight = height;
    return png;
}

class DigiFontCodec : public CQV_MivoDigiFontCodec {
public:
    CQV_MivoFontRef* NewPackageFontRef(const CQV_Path& packagePath, const CQV_String& fontName) override
    {
        auto ref = std::make_unique<CQV_MivoFontRef>();
        if (!ref->SetDigiFont(packagePath))
            return nullptr;
        ref->SetName(fontName);
        return ref.release();
    }
    void DeleteFontRef(CQV_MivoFontRef* pRef) override { delete pRef; }
    bool FillFromFontFile(CQV_MivoDigiFile_TagContentFont& tag, const CQV_Path& path) override
    {
        return Mivo_SetFontTagFromFile(tag, path);
    }
};

}  // namespace

void Mivo_InstallDigiFontRefHook()
{
    static DigiFontCodec codec;
    Mivo_SetDigiFontRefHook(&MakeDigiFontRef);
    Mivo_SetDigiFontCodec(&codec);
}

bool Mivo_SetFontTagFromFile(CQV_MivoDigiFile_TagContentFont& tag, const CQV_Path& fontFile)
{
    CQV_MivoFontRef ref;
    if (!ref.SetFontFile(fontFile) || !tag.SetFontFile(fontFile, ref.m_Name)) {
        tag.m_Path = CQV_Path();
        return false;
    }
    // Without a picture the tag keeps its 1 x 1 placeholder of no bytes.
    tag.SetThumbnail(2, 1, 1, nullptr, 0);
    int64_t width = 0, height = 0;
    const std::vector<uint8_t> png = FontThumbnail(ref, &width, &height);
    if (!png.empty())
        tag.SetThumbnail(3, static_cast<uint16_t>(width), static_cast<uint16_t>(height), png.data(),
                         static_cast<uint32_t>(png.size()));
    return true;
}

bool Mivo_ReadDigiFontPackage(const CQV_Path& path, CQV_MivoLibraryContext*, unsigned char** bytes, size_t* size)
{
    CQV_MivoDigiFont package;
    if (!package.Load(path, kMivoDigiReadObjects | kMivoDigiReadMainOnly) || !package.GetContentFont())
        return false;
    CQV_MivoDigiFile_TagContentFont* font = package.GetContentFont();
    const int64_t count = font->m_nFontDataSize;
    uint8_t* data = font->DetachFontData(true);
    if (!data)
        return false;
    *bytes = data;
    *size = static_cast<size_t>(count);
    return true;
}

CQV_MivoFontRef* Mivo_LoadDigiFontPackage(const CQV_Path& path, CQV_MivoLibraryContext*)
{
    CQV_MivoDigiFont package;
    if (!package.Load(path, kMivoDigiReadMainOnly))
        return nullptr;
    return package.CreateFontRef();
}
