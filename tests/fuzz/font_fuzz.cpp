// Font files of the font-downloads folder, read through FreeType at every start:
// the folder scan, the face's metrics and character set, and a few glyph outlines
// as text objects build them.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/document/CQV_MivoFontList.h"
#include "app/document/CQV_MivoFontRef.h"
#include "app/document/CQV_MivoObjectGlyph.h"
#include "tests/fuzz/FuzzInput_p.h"
#include "toolkit/core/CQV_Path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = [] {
        const std::string made = mivora_fuzz::PrivateFolder() + "/fonts";
        std::error_code ec;
        std::filesystem::create_directories(made, ec);
        return made;
    }();
    static const std::string file = folder + "/download.ttf";
    // The same file name every time: the open faces of the last input must go.
    Mivo_GetFontFaceCache()->Clear();
    // Written in place, not renamed there: a rename made every input open the file anew.
    mivora_fuzz::WriteInputAt(file, data, size);
    CQV_MivoFontList list;
    list.LoadFontFiles(CQV_Path(folder.c_str()), nullptr, 0);
    for (CQV_MivoFontRef* font : list.m_AllFonts) {
        double ascent = 0, descent = 0, leading = 0;
        font->GetMetrics(ascent, descent, leading, nullptr);
        CQV_MivoFontCharacterSet* characters = font->GetCharacterSet();
        characters->Build(*font);
        const size_t count = std::min<size_t>(characters->m_Codes.size(), 8);
        for (size_t i = 0; i < count; ++i) {
            CQV_MivoObjectGlyph glyph;
            glyph.m_Character = characters->m_Codes[i];
            glyph.SetFont(font, nullptr);
        }
    }
    Mivo_GetFontFaceCache()->Clear();
    return 0;
}
