#pragma once
// The handle through which settings are read and written: one typed key/value
// file per domain under the user's configuration folder, merged and replaced
// atomically when a handle that wrote something is closed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CQV_String;
struct QV_PrefsStore;

// The only scope: current user, any host.
inline constexpr long QV_PREFS_SCOPE_USER = 1;

struct QV_PREFS
{
    QV_PREFS();
    ~QV_PREFS();
    QV_PREFS(const QV_PREFS&) = delete;
    QV_PREFS& operator=(const QV_PREFS&) = delete;

    int64_t nLastError = 0;
    // The open domain and this handle's changes; null while closed.
    std::unique_ptr<QV_PrefsStore> pStore;
    bool bDirty = false;
};

void QV_PrefsInit(QV_PREFS* prefs);
// A null id opens the program's own domain. The id names a file, so it must be a
// single plain file-name component.
bool QV_PrefsOpen(QV_PREFS* prefs, const char* applicationId, long scope);
bool QV_PrefsClose(QV_PREFS* prefs);

bool QV_PrefsHasKey(QV_PREFS* prefs, const char* key);
// The keys present that begin with prefix, in byte order, as the handle sees them
// (its own changes over the file's).
std::vector<std::string> QV_PrefsKeysWithPrefix(QV_PREFS* prefs, const char* prefix);
bool QV_PrefsRemoveKey(QV_PREFS* prefs, const char* key);

bool QV_PrefsGetLong(QV_PREFS* prefs, const char* key, long& value);
bool QV_PrefsSetLong(QV_PREFS* prefs, const char* key, long value);
bool QV_PrefsGetLong32(QV_PREFS* prefs, const char* key, long& value);
bool QV_PrefsGetInt(QV_PREFS* prefs, const char* key, int& value);
bool QV_PrefsGetInt32(QV_PREFS* prefs, const char* key, int& value);
bool QV_PrefsSetInt(QV_PREFS* prefs, const char* key, int value);
bool QV_PrefsGetFloat(QV_PREFS* prefs, const char* key, float& value);
bool QV_PrefsSetFloat(QV_PREFS* prefs, const char* key, float value);
bool QV_PrefsGetDouble(QV_PREFS* prefs, const char* key, double& value);
bool QV_PrefsSetDouble(QV_PREFS* prefs, const char* key, double value);
bool QV_PrefsGetBool(QV_PREFS* prefs, const char* key, bool& value);
bool QV_PrefsSetBool(QV_PREFS* prefs, const char* key, bool value);
bool QV_PrefsGetString(QV_PREFS* prefs, const char* key, CQV_String& value);
bool QV_PrefsGetStringBuffer(QV_PREFS* prefs, const char* key, char* buffer, unsigned long size);
bool QV_PrefsSetString(QV_PREFS* prefs, const char* key, const char* text);
// A new[] copy of the stored bytes (the caller delete[]s it); null when the key holds none.
unsigned char* QV_PrefsGetData(QV_PREFS* prefs, const char* key, unsigned long& length);
unsigned long QV_PrefsGetDataBuffer(QV_PREFS* prefs, const char* key, void* buffer, unsigned long size);
bool QV_PrefsSetData(QV_PREFS* prefs, const char* key, const void* bytes, unsigned long length);

// The file that holds a domain ("<config folder>/<domain>.conf"); empty for an unusable id.
std::string QV_PrefsDomainFile(const char* applicationId);
