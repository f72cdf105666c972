#include "toolkit/core/QV_Secrets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <libsecret/secret.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "toolkit/core/QV_Base64.h"
#include "toolkit/core/QV_FileSystem_p.h"
#include "toolkit/core/QV_Prefs.h"
#include "toolkit/core/QV_SafeWrite.h"
#include "toolkit/core/CQV_String.h"

namespace {

const SecretSchema* SecretSchemaOf()
{
    static const SecretSchema s_Schema = {
        "app.mivora.Secret",
        SECRET_SCHEMA_NONE,
        {{"domain", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"name", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &s_Schema;
}

bool IsPlainSecretName(const char* p)
{
    if (!p || !*p)
        return false;
    for (; *p; ++p) {
        const char c = *p;
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
              c == '-'))
            return false;
    }
    return true;
}

// One process at a time changes the file; also keeps two threads apart.
std::mutex g_SecretFileMutex;

// name -> value, from lines "name base64-of-value".
using SecretMap = std::map<std::string, std::string>;

SecretMap ReadSecretFile(const std::string& path)
{
    SecretMap map;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        const size_t space = line.find(' ');
        if (space == std::string::npos || space == 0)
            continue;
        std::vector<unsigned char> bytes;
        const std::string text = line.substr(space + 1);
        if (!text.empty() && !QV_Base64Decode(bytes, text.c_str(), long(text.size())))
            continue;
        map[line.substr(0, space)] = std::string(bytes.begin(), bytes.end());
    }
    return map;
}

// Written whole through a 0600 temporary file in a 0700 folder, then renamed: the
// file never exists with a wider mode, nor half written.
bool WriteSecretFile(const std::string& path, const SecretMap& map)
{
    if (map.empty())
        return ::unlink(path.c_str()) == 0 || errno == ENOENT;
    std::string data;
    for (const auto& [name, value] : map) {
        std::vector<unsigned char> encoded;
        QV_Base64Encode(encoded, value.data(), long(value.size()));
        std::string text(encoded.begin(), encoded.end());
        std::string flat;
        for (char c : text)
            if (c != '\n' && c != '\r')
                flat += c;
        data += name + " " + flat + "\n";
    }
    std::error_code ec;
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || !qv_fs::MakeFolders(path.substr(0, slash), 0700, ec))
        return false;
    // Private, and durable with its folder: a secret that a crash loses is a lost sign-in.
    return qv_safe::WriteFileAtomically(path, data.data(), data.size(), ec, 0600);
}

// GLib's shared session bus connection raises SIGTERM in its own process when the bus
// goes away; the program, with its open documents, outlives its session's bus.
void OutliveTheBus(GDBusConnection* bus)
{
    if (bus)
        g_dbus_connection_set_exit_on_close(bus, FALSE);
}

// The secret service keeps its own connection (made in a context of its own, where the
// close would be seen only by a later call): that one must not end the program either.
void OutliveTheBusOfTheService()
{
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    if (error)
        g_error_free(error);
    if (!service)
        return;
    OutliveTheBus(g_dbus_proxy_get_connection(G_DBUS_PROXY(service)));
    g_object_unref(service);
}

// Whether the session's message bus, and so the secret service, can be reached.
// Without one every secret call connects again (four each time the settings load);
// a bus found unreachable is not tried again while its address stays the same.
bool SessionBusReachable()
{
    static std::mutex s_Mutex;
    static bool s_bUnreachable = false;
    static std::string s_UnreachableAddress;
    const char* env = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string address = env ? env : "";
    {
        std::lock_guard<std::mutex> lock(s_Mutex);
        if (s_bUnreachable && address == s_UnreachableAddress)
            return false;
    }
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus) {
        OutliveTheBus(bus);
        g_object_unref(bus);
        OutliveTheBusOfTheService();
        return true;
    }
    if (error)
        g_error_free(error);
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_bUnreachable = true;
    s_UnreachableAddress = address;
    return false;
}

// The desktop's store: 1 done, 0 the service answered "none", -1 no service.
int ServiceSave(const char* domain, const char* name, const std::string& value)
{
    if (!SessionBusReachable())
        return -1;
    GError* error = nullptr;
    const std::string label = std::string("Mivora ") + name;
    const gboolean ok = secret_password_store_sync(SecretSchemaOf(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(),
                                                   nullptr, &error, "domain", domain, "name", name, nullptr);
    if (error)
        g_error_free(error);
    return ok ? 1 : -1;
}

int ServiceLoad(const char* domain, const char* name, std::string& value)
{
    if (!SessionBusReachable())
        return -1;
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(SecretSchemaOf(), nullptr, &error, "domain", domain, "name", name, nullptr);
    if (error) {
        g_error_free(error);
        return -1;
    }
    if (!found)
        return 0;
    value = found;
    secret_password_free(found);
    return 1;
}

int ServiceRemove(const char* domain, const char* name)
{
    if (!SessionBusReachable())
        return -1;
    GError* error = nullptr;
    secret_password_clear_sync(SecretSchemaOf(), nullptr, &error, "domain", domain, "name", name, nullptr);
    if (error) {
        g_error_free(error);
        return -1;
    }
    return 1;
}

bool RemoveFromSecretFile(const std::string& path, const char* name)
{
    std::lock_guard<std::mutex> lock(g_SecretFileMutex);
    SecretMap map = ReadSecretFile(path);
    if (map.erase(name) == 0)
        return true;
    return WriteSecretFile(path, map);
}

} // namespace

std::string QV_SecretFilePath(const char* pDomain)
{
    if (!IsPlainSecretName(pDomain))
        return std::string();
    const std::string config = qv_fs::XdgDir("XDG_CONFIG_HOME", ".config");
    if (config.empty() || config[0] != '/')
        return std::string();
    return config + "/" + pDomain + ".secrets";
}

bool QV_SecretSave(const char* pDomain, const char* pName, const std::string& value)
{
    const std::string path = QV_SecretFilePath(pDomain);
    if (path.empty() || !IsPlainSecretName(pName) || value.find('\0') != std::string::npos)
        return false;
    if (ServiceSave(pDomain, pName, value) == 1)
        // No second copy left behind from a time without a secret service.
        return RemoveFromSecretFile(path, pName);
    std::lock_guard<std::mutex> lock(g_SecretFileMutex);
    SecretMap map = ReadSecretFile(path);
    map[pName] = value;
    return WriteSecretFile(path, map);
}

bool QV_SecretLoad(const char* pDomain, const char* pName, std::string& value)
{
    value.clear();
    const std::string path = QV_SecretFilePath(pDomain);
    if (path.empty() || !IsPlainSecretName(pName))
        return false;
    if (ServiceLoad(pDomain, pName, value) == 1)
        return true;
    std::lock_guard<std::mutex> lock(g_SecretFileMutex);
    const SecretMap map = ReadSecretFile(path);
    const auto it = map.find(pName);
    if (it == map.end())
        return false;
    value = it->second;
    return true;
}

bool QV_SecretRemove(const char* pDomain, const char* pName)
{
    const std::string path = QV_SecretFilePath(pDomain);
    if (path.empty() || !IsPlainSecretName(pName))
        return false;
    ServiceRemove(pDomain, pName);
    return RemoveFromSecretFile(path, pName);
}

bool QV_SecretMoveFromPrefs(QV_PREFS* prefs, const char* key, const char* pDomain, const char* pName)
{
    if (!prefs || !key || !QV_PrefsHasKey(prefs, key))
        return false;
    unsigned long length = 0;
    std::unique_ptr<unsigned char[]> bytes(QV_PrefsGetData(prefs, key, length));
    std::string value;
    CQV_String text;
    if (bytes)
        value.assign(reinterpret_cast<const char*>(bytes.get()), length);
    else if (QV_PrefsGetString(prefs, key, text) && text.GetString())
        value.assign(text.GetString(), text.GetLength());  // kept as a plain text preference
    // The key goes only once the secret is safe elsewhere; an empty one just goes.
    if (!value.empty() && !QV_SecretSave(pDomain, pName, value))
        return false;
    QV_PrefsRemoveKey(prefs, key);
    return !value.empty();
}
