#include "toolkit/core/CQVNS_Url.h"

#include <cctype>

#include "toolkit/core/QV_Launch.h"

void CQVNS_Url::SetUrl(const char* pUtf8)
{
    m_sUrl = pUtf8 ? pUtf8 : "";
}

bool CQVNS_Url::Launch() const
{
    // Only real addresses (a scheme before ':') go to the opener, never bare paths.
    size_t colon = m_sUrl.find(':');
    if (colon == std::string::npos || colon == 0 || !isalpha(static_cast<unsigned char>(m_sUrl[0])))
        return false;
    for (size_t i = 1; i < colon; ++i) {
        char c = m_sUrl[i];
        if (!isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return QV_OpenWithDesktop(m_sUrl.c_str());
}
