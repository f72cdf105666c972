#include "toolkit/devices/QV_Bluez_p.h"

namespace {

constexpr int kBusTimeoutMs = 3000;

void ReadVariant(DBusMessageIter* variant, QV_BLUEZ_VALUE* value)
{
    DBusMessageIter inner;
    dbus_message_iter_recurse(variant, &inner);
    const int type = dbus_message_iter_get_arg_type(&inner);
    if (type == DBUS_TYPE_STRING || type == DBUS_TYPE_OBJECT_PATH) {
        const char* text = nullptr;
        dbus_message_iter_get_basic(&inner, &text);
        value->strText = text ? text : "";
    } else if (type == DBUS_TYPE_BOOLEAN) {
        dbus_bool_t flag = FALSE;
        dbus_message_iter_get_basic(&inner, &flag);
        value->bFlag = flag;
    } else if (type == DBUS_TYPE_UINT32) {
        dbus_uint32_t number = 0;
        dbus_message_iter_get_basic(&inner, &number);
        value->nNumber = number;
    } else if (type == DBUS_TYPE_UINT16) {
        dbus_uint16_t number = 0;
        dbus_message_iter_get_basic(&inner, &number);
        value->nNumber = number;
    }
}

void ReadProperties(DBusMessageIter* dict, std::map<std::string, QV_BLUEZ_VALUE>* props)
{
    DBusMessageIter entry;
    dbus_message_iter_recurse(dict, &entry);
    while (dbus_message_iter_get_arg_type(&entry) == DBUS_TYPE_DICT_ENTRY) {
        DBusMessageIter pair;
        dbus_message_iter_recurse(&entry, &pair);
        const char* key = nullptr;
        dbus_message_iter_get_basic(&pair, &key);
        dbus_message_iter_next(&pair);
        if (key && dbus_message_iter_get_arg_type(&pair) == DBUS_TYPE_VARIANT)
            ReadVariant(&pair, &(*props)[key]);
        dbus_message_iter_next(&entry);
    }
}

} // namespace

DBusConnection* QV_BluezConnect(std::string* error)
{
    DBusError e;
    dbus_error_init(&e);
    DBusConnection* bus = dbus_bus_get_private(DBUS_BUS_SYSTEM, &e);
    if (!bus) {
        if (error)
            *error = std::string("Bluetooth: the system message bus does not answer (") +
                     (e.message ? e.message : "no reason given") + ").";
        dbus_error_free(&e);
        return nullptr;
    }
    dbus_connection_set_exit_on_disconnect(bus, FALSE);
    return bus;
}

void QV_BluezDisconnect(DBusConnection* bus)
{
    if (!bus)
        return;
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
}

DBusMessage* QV_BluezCall(DBusConnection* bus, DBusMessage* call, std::string* error)
{
    if (!bus || !call)
        return nullptr;
    DBusError e;
    dbus_error_init(&e);
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(bus, call, kBusTimeoutMs, &e);
    if (!reply && error)
        *error = e.message ? e.message : "no answer";
    dbus_error_free(&e);
    return reply;
}

bool QV_BluezGetObjects(DBusConnection* bus, std::vector<QV_BLUEZ_OBJECT>* objects, std::string* error)
{
    objects->clear();
    DBusMessage* call =
        dbus_message_new_method_call("org.bluez", "/", "org.freedesktop.DBus.ObjectManager", "GetManagedObjects");
    DBusMessage* reply = QV_BluezCall(bus, call, nullptr);
    if (call)
        dbus_message_unref(call);
    if (!reply) {
        if (error)
            *error = "Bluetooth: the Bluetooth service (bluetoothd) does not answer. Check that Bluetooth is "
                     "installed and running.";
        return false;
    }
    DBusMessageIter top;
    if (dbus_message_iter_init(reply, &top) && dbus_message_iter_get_arg_type(&top) == DBUS_TYPE_ARRAY) {
        DBusMessageIter object;
        dbus_message_iter_recurse(&top, &object);
        while (dbus_message_iter_get_arg_type(&object) == DBUS_TYPE_DICT_ENTRY) {
            DBusMessageIter pathAndInterfaces;
            dbus_message_iter_recurse(&object, &pathAndInterfaces);
            QV_BLUEZ_OBJECT item;
            const char* path = nullptr;
            dbus_message_iter_get_basic(&pathAndInterfaces, &path);
            item.strPath = path ? path : "";
            dbus_message_iter_next(&pathAndInterfaces);
            DBusMessageIter iface;
            dbus_message_iter_recurse(&pathAndInterfaces, &iface);
            while (dbus_message_iter_get_arg_type(&iface) == DBUS_TYPE_DICT_ENTRY) {
                DBusMessageIter nameAndProps;
                dbus_message_iter_recurse(&iface, &nameAndProps);
                const char* name = nullptr;
                dbus_message_iter_get_basic(&nameAndProps, &name);
                dbus_message_iter_next(&nameAndProps);
                ReadProperties(&nameAndProps, &item.interfaces[name ? name : ""]);
                dbus_message_iter_next(&iface);
            }
            objects->push_back(std::move(item));
            dbus_message_iter_next(&object);
        }
    }
    dbus_message_unref(reply);
    return true;
}
