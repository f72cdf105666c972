#pragma once
// Where the program keeps secrets (server passwords, login tokens, keys): the
// desktop's secret store when a secret service answers, else a file of their own
// that only the user can read. Never the preferences, never in a log.

#include <string>

struct QV_PREFS;

// Each secret is named by a domain (as the preferences are) and a name; both are
// plain texts of letters, digits, ".", "_" and "-".
bool QV_SecretSave(const char* pDomain, const char* pName, const std::string& value);
// False, with the value emptied, when there is no such secret.
bool QV_SecretLoad(const char* pDomain, const char* pName, std::string& value);
// Forgets the secret wherever it is kept; true when none is left.
bool QV_SecretRemove(const char* pDomain, const char* pName);

// An older preferences file kept the secret under `key` in clear: moves it into the
// secret store and removes the key (written out when the handle closes). True when
// a secret was moved.
bool QV_SecretMoveFromPrefs(QV_PREFS* prefs, const char* key, const char* pDomain, const char* pName);

// The file used where no secret service runs ("<config folder>/<domain>.secrets").
std::string QV_SecretFilePath(const char* pDomain);
