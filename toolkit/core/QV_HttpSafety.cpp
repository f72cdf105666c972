/*
 * Chooses the redirect schemes from the scheme of the starting address and sets them on a curl
 * handle along with the redirect limit.
 */
#include "toolkit/core/QV_HttpSafety_p.h"

#include <strings.h>

const char* QV_RedirectProtocols(const char* pUrl)
{
    // Scheme names are case-blind ("HTTPS://" is a secure address too).
    if (pUrl && strncasecmp(pUrl, "https:", 6) == 0)
        return "https";
    // A null address ends up here too.
    return "http,https";
}

void QV_SetSafeTransferOptions(CURL* curl, const char* pUrl)
{
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, QV_RedirectProtocols(pUrl));
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kQV_HttpMaxRedirects);
}
