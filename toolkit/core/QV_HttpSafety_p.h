#pragma once
// Transfer rules both HTTP clients share: which schemes a redirect may reach and
// how many redirects a request may take.

#include <curl/curl.h>

// At most this many redirects; a longer chain ends the request as failed.
inline constexpr long kQV_HttpMaxRedirects = 10;

// The schemes a redirect from this address may go to: a secure address may move
// only to another secure one, so a redirect cannot downgrade it to plain HTTP.
const char* QV_RedirectProtocols(const char* pUrl);

// Sets the protocol lists and the redirect limit for a transfer to pUrl.
void QV_SetSafeTransferOptions(CURL* curl, const char* pUrl);
