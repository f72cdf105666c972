#include "toolkit/core/CQVNS_Url.h"

#include "toolkit/core/QV_Launch.h"

void CQVNS_Url::SetUrl(const char* pUtf8)
{
    m_sUrl = pUtf8 ? pUtf8 : "";
}

bool CQVNS_Url::Launch() const
{
    // Only web and mail addresses go to the opener: any other scheme (javascript:,
    // file:, a handler of some program) could run or open what the text chooses.
    // Local files the program picked itself are opened with QV_OpenWithDesktop.
    return QV_LaunchUrl(m_sUrl.c_str());
}
