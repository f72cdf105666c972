#include "app/ui/host/Mivo_LanguageCode.h"

#include "app/ui/host/CQV_MivoAppSettings.h"

// Hands out the settings' own string, with an empty one turned into null.
const char* Mivo_GetLanguageCode()
{
    const CQV_String& code = Mivo_GetAppSettings().m_strLangCode;
    return code.GetLength() > 0 ? code.GetString() : nullptr;
}
