/*
 * Answers every language lookup from one constant table, by menu command or by stored code. The
 * pointers handed out lead into that table, so they stay valid while the program runs and must not
 * be freed. Mivo_LanguageFolderExists is the one function here that looks at the disk.
 */
#include "app/ui/Mivo_InterfaceLanguages.h"

#include <cstring>
#include <string>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQV_Control.h"

namespace {

const MIVO_INTERFACE_LANGUAGE kLanguages[] = {
    {QV_FourCC("mlDE"), "DE", "de", "&Deutsch"},    {QV_FourCC("mlEN"), "EN", "en", "&English"},
    {QV_FourCC("mlES"), "ES", "es", "E&spañol"},    {QV_FourCC("mlFR"), "FR", "fr", "&Français"},
    {QV_FourCC("mlIT"), "IT", "it", "&Italiano"},   {QV_FourCC("mlNL"), "NL", "nl", "&Nederlands"},
    {QV_FourCC("mlPT"), "PT", "pt-PT", "&Português"}, {QV_FourCC("mlZH"), "ZH", "zh-Hans", "中文(&Z)"},
};

} // namespace

const MIVO_INTERFACE_LANGUAGE* Mivo_GetInterfaceLanguages(size_t* pCount)
{
    if (pCount)
        *pCount = sizeof(kLanguages) / sizeof(kLanguages[0]);
    return kLanguages;
}

const MIVO_INTERFACE_LANGUAGE* Mivo_FindLanguageByCommand(uint64_t command)
{
    for (const MIVO_INTERFACE_LANGUAGE& language : kLanguages)
        if (language.command == command)
            return &language;
    return nullptr;
}

const MIVO_INTERFACE_LANGUAGE* Mivo_FindLanguageByCode(const char* pCode)
{
    if (!pCode)
        return nullptr;
    // The comparison is case-sensitive: "EN" is found, "en" gives null.
    for (const MIVO_INTERFACE_LANGUAGE& language : kLanguages)
        if (std::strcmp(language.pCode, pCode) == 0)
            return &language;
    return nullptr;
}

bool Mivo_LanguageFolderExists(const MIVO_INTERFACE_LANGUAGE& language)
{
    CQV_Path resources;
    if (!QV_GetBundlePath(&resources))
        return false;
    CQV_Path folder;
    // The folder cannot be derived from the code: "PT" lives in ui/pt-PT and "ZH" in ui/zh-Hans.
    folder.SetPathInFolder(resources, (std::string("ui/") + language.pFolder).c_str());
    return folder.FolderExists();
}
