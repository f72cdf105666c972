#pragma once
// The system's Bluetooth service (BlueZ) as the devices folder reads it over the
// system message bus: its objects with their interfaces' properties, and plain
// method calls. Private to this folder.
#include <dbus/dbus.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct QV_BLUEZ_VALUE {
    std::string strText;  // strings and object paths
    bool bFlag = false;
    uint64_t nNumber = 0;  // unsigned integers
};
// interface -> property -> value
typedef std::map<std::string, std::map<std::string, QV_BLUEZ_VALUE>> QV_BLUEZ_INTERFACES;
struct QV_BLUEZ_OBJECT {
    std::string strPath;
    QV_BLUEZ_INTERFACES interfaces;
};

// A private connection to the system bus; null, with the reason in words, when none.
DBusConnection* QV_BluezConnect(std::string* error);
void QV_BluezDisconnect(DBusConnection* bus);
// Every object of the service; false, with the reason in words, when it does not answer.
bool QV_BluezGetObjects(DBusConnection* bus, std::vector<QV_BLUEZ_OBJECT>* objects, std::string* error);
// Calls a method without arguments; the reply (to unref) or null.
DBusMessage* QV_BluezCall(DBusConnection* bus, DBusMessage* call, std::string* error);
