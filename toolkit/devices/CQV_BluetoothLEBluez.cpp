/*
 * Drives Bluetooth LE cutters through BlueZ over D-Bus. Discover turns the listed objects into
 * peripherals with their services and remembers the object path for each address; Connect,
 * Disconnect, Write and Read start from that map, so a peripheral has to be discovered first. Each
 * operation opens its own bus connection and gives it up before returning. m_Mutex guards the path
 * map and the error text and is not held during bus calls.
 */
#include "toolkit/devices/CQV_BluetoothLEBluez.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "toolkit/devices/QV_Bluez_p.h"

namespace {

// "0000ffe0-0000-1000-8000-00805f9b34fb" -> 0xFFE0; 0 for a UUID outside the base.
uint16_t ShortUuid(const std::string& uuid)
{
    // The fixed tail is 28 characters from position 8, which makes 36 in all. The first four
    // digits must be zero because the id has only 16 bits: "0001ffe0-..." gives 0. The comparison
    // is exact, so the tail must be in lower case.
    if (uuid.size() != 36 || uuid.compare(8, 28, "-0000-1000-8000-00805f9b34fb") != 0 || uuid.compare(0, 4, "0000") != 0)
        return 0;
    return static_cast<uint16_t>(std::strtoul(uuid.substr(4, 4).c_str(), nullptr, 16));
}

constexpr char kDevice[] = "org.bluez.Device1";
constexpr char kService[] = "org.bluez.GattService1";
constexpr char kCharacteristic[] = "org.bluez.GattCharacteristic1";

// Both WriteValue and ReadValue take a dictionary of options as their last argument; it has to be
// present even when empty, or the call's signature does not match.
void AppendEmptyOptions(DBusMessageIter* args)
{
    DBusMessageIter dict;
    dbus_message_iter_open_container(args, DBUS_TYPE_ARRAY, "{sv}", &dict);
    dbus_message_iter_close_container(args, &dict);
}

} // namespace

bool CQV_BluetoothLEBluezBackend::Discover(CQV_BluetoothLEManager* manager)
{
    std::string error;
    DBusConnection* bus = QV_BluezConnect(&error);
    std::vector<QV_BLUEZ_OBJECT> objects;
    const bool listed = bus && QV_BluezGetObjects(bus, &objects, &error);
    QV_BluezDisconnect(bus);
    // Taken only after the bus has answered. The manager's and the peripheral's locks are taken
    // inside this one, so the backend must not be called with either of them held.
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!listed) {
        m_strError = error;
        return false;
    }
    std::map<std::string, CQV_BluetoothLEPeripheral*> byPath;
    std::map<std::string, std::pair<std::string, uint16_t>> services;  // path -> device path, id
    // Devices, services and characteristics are handled in three passes, because each needs the
    // map built by the one before and the listing need not put parents first.
    for (QV_BLUEZ_OBJECT& object : objects) {
        if (!object.interfaces.count(kDevice))
            continue;
        auto& props = object.interfaces[kDevice];
        // A class of device belongs to classic Bluetooth: that cutter is no LE peripheral.
        if (props["Class"].nNumber != 0)
            continue;
        const std::string& address = props["Address"].strText;
        const std::string name = props["Name"].strText.empty() ? props["Alias"].strText : props["Name"].strText;
        // A peripheral already in the list is reused, so pointers to it stay good and its known
        // services remain. Name and address must both match.
        CQV_BluetoothLEPeripheral* known = manager->FindByNameAndIdentifier(name.c_str(), address.c_str());
        if (!known) {
            known = new CQV_BluetoothLEPeripheral;
            known->m_strIdentifier.SetString(address.c_str());
            known->m_strName.SetString(name.c_str());
            // Ends as the number of peripherals listed before this one: an empty list leaves 0,
            // and with two entries i runs over 0 and 1 and leaves 2. It must therefore run before
            // Append.
            for (int64_t i = 0; manager->GetAt(i); ++i)
                known->m_nNumber = static_cast<int32_t>(i + 1);
            manager->Append(known);
        }
        // Written on each discovery, for known peripherals too, so a changed object path replaces
        // the old one.
        m_DevicePaths[address] = object.strPath;
        byPath[object.strPath] = known;
    }
    for (QV_BLUEZ_OBJECT& object : objects)
        if (object.interfaces.count(kService)) {
            auto& props = object.interfaces[kService];
            services[object.strPath] = {props["Device"].strText, ShortUuid(props["UUID"].strText)};
            // A service of a device skipped above finds null here and is passed over. A UUID
            // outside the base is entered under id 0.
            if (CQV_BluetoothLEPeripheral* p = byPath[props["Device"].strText])
                p->FindOrAddService(ShortUuid(props["UUID"].strText));
        }
    for (QV_BLUEZ_OBJECT& object : objects)
        if (object.interfaces.count(kCharacteristic)) {
            auto& props = object.interfaces[kCharacteristic];
            const auto service = services.find(props["Service"].strText);
            // Without its service in the listing, a characteristic cannot be traced to a device.
            if (service == services.end())
                continue;
            CQV_BluetoothLEPeripheral* p = byPath[service->second.first];
            CQV_BluetoothLEPeripheral::SERVICE* s = p ? p->FindOrAddService(service->second.second) : nullptr;
            const uint16_t id = ShortUuid(props["UUID"].strText);
            // Discovery runs again after each connect, so an id already noted must not be added
            // twice.
            if (s && std::find(s->characteristics.begin(), s->characteristics.end(), id) == s->characteristics.end())
                s->characteristics.push_back(id);
        }
    return true;
}

bool CQV_BluetoothLEBluezBackend::CallDevice(CQV_BluetoothLEPeripheral* peripheral, const char* method)
{
    std::string path;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // An address that was never discovered fails here, without a bus call and without a new
        // error text.
        const auto it = m_DevicePaths.find(peripheral->m_strIdentifier.GetString() ? peripheral->m_strIdentifier.GetString() : "");
        if (it == m_DevicePaths.end())
            return false;
        // Copied so that the lock can go before the call; connecting may take seconds.
        path = it->second;
    }
    DBusConnection* bus = QV_BluezConnect(nullptr);
    DBusMessage* call = bus ? dbus_message_new_method_call("org.bluez", path.c_str(), kDevice, method) : nullptr;
    std::string error;
    DBusMessage* reply = QV_BluezCall(bus, call, &error);
    // Sending does not take over the caller's reference, so the call is released here as well as
    // the reply.
    if (call)
        dbus_message_unref(call);
    if (reply)
        dbus_message_unref(reply);
    QV_BluezDisconnect(bus);
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Only a failure changes the error text; after a success the earlier one stays.
    if (!reply)
        m_strError = std::string("Bluetooth LE: ") + method + " failed: " + error;
    // The reply is already released; its pointer is only tested, not followed.
    return reply != nullptr;
}

bool CQV_BluetoothLEBluezBackend::Connect(CQV_BluetoothLEManager* manager, CQV_BluetoothLEPeripheral* peripheral)
{
    // The services show once the device is connected; the transport waits for them.
    if (!CallDevice(peripheral, "Connect"))
        return false;
    // The result is ignored because the device is connected even when the listing fails.
    // CallDevice has released m_Mutex by now, which Discover takes again.
    Discover(manager);
    return true;
}

bool CQV_BluetoothLEBluezBackend::Disconnect(CQV_BluetoothLEManager*, CQV_BluetoothLEPeripheral* peripheral)
{
    // The peripheral and its path stay known, so it can be connected again without a new
    // discovery.
    return CallDevice(peripheral, "Disconnect");
}

// The object path of the peripheral's characteristic 0xFFE1 under service 0xFFE0.
std::string CQV_BluetoothLEBluezBackend::SerialCharacteristic(CQV_BluetoothLEPeripheral* peripheral)
{
    // Looked up afresh for every transfer, so a path that changed after a reconnect is picked up.
    // The empty string stands for an unknown peripheral, an unreachable bus and a missing
    // characteristic alike.
    std::string device;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        const char* id = peripheral->m_strIdentifier.GetString();
        const auto it = m_DevicePaths.find(id ? id : "");
        if (it == m_DevicePaths.end())
            return {};
        device = it->second;
    }
    DBusConnection* bus = QV_BluezConnect(nullptr);
    std::vector<QV_BLUEZ_OBJECT> objects;
    const bool listed = bus && QV_BluezGetObjects(bus, &objects, nullptr);
    QV_BluezDisconnect(bus);
    if (!listed)
        return {};
    std::map<std::string, bool> serialServices;
    for (QV_BLUEZ_OBJECT& object : objects)
        if (object.interfaces.count(kService)) {
            auto& props = object.interfaces[kService];
            // The device must match too, or bytes could go to another cutter that offers the same
            // service.
            serialServices[object.strPath] = props["Device"].strText == device && ShortUuid(props["UUID"].strText) == 0xFFE0;
        }
    for (QV_BLUEZ_OBJECT& object : objects)
        if (object.interfaces.count(kCharacteristic)) {
            auto& props = object.interfaces[kCharacteristic];
            // A service that was not listed is entered as false by the lookup and so is skipped.
            if (serialServices[props["Service"].strText] && ShortUuid(props["UUID"].strText) == 0xFFE1)
                return object.strPath;
        }
    return {};
}

bool CQV_BluetoothLEBluezBackend::Write(CQV_BluetoothLEManager*, CQV_BluetoothLEPeripheral* peripheral,
                                        const void* data, size_t length, size_t* written)
{
    *written = 0;
    const std::string path = SerialCharacteristic(peripheral);
    if (path.empty())
        return false;
    DBusConnection* bus = QV_BluezConnect(nullptr);
    DBusMessage* call = bus ? dbus_message_new_method_call("org.bluez", path.c_str(), kCharacteristic, "WriteValue")
                            : nullptr;
    if (call) {
        DBusMessageIter args, bytes;
        dbus_message_iter_init_append(call, &args);
        // The bytes come first and the options second; the array has to be closed before the next
        // argument is appended.
        dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "y", &bytes);
        const auto* p = static_cast<const unsigned char*>(data);
        // libdbus wants the address of the pointer to the data here, not the pointer itself.
        dbus_message_iter_append_fixed_array(&bytes, DBUS_TYPE_BYTE, &p, static_cast<int>(length));
        dbus_message_iter_close_container(&args, &bytes);
        AppendEmptyOptions(&args);
    }
    DBusMessage* reply = QV_BluezCall(bus, call, nullptr);
    if (call)
        dbus_message_unref(call);
    // The value goes out in one message, so the result is all or nothing: *written is length after
    // a reply and 0 otherwise.
    if (reply) {
        dbus_message_unref(reply);
        *written = length;
    }
    QV_BluezDisconnect(bus);
    return reply != nullptr;
}

bool CQV_BluetoothLEBluezBackend::Read(CQV_BluetoothLEManager*, CQV_BluetoothLEPeripheral* peripheral, void* buffer,
                                       size_t length, size_t* read)
{
    *read = 0;
    const std::string path = SerialCharacteristic(peripheral);
    if (path.empty())
        return false;
    DBusConnection* bus = QV_BluezConnect(nullptr);
    DBusMessage* call = bus ? dbus_message_new_method_call("org.bluez", path.c_str(), kCharacteristic, "ReadValue")
                            : nullptr;
    if (call) {
        DBusMessageIter args;
        dbus_message_iter_init_append(call, &args);
        AppendEmptyOptions(&args);
    }
    DBusMessage* reply = QV_BluezCall(bus, call, nullptr);
    if (call)
        dbus_message_unref(call);
    bool ok = false;
    DBusMessageIter it;
    // The type is checked before stepping into the array, so a reply of another shape fails
    // instead of being misread.
    if (reply && dbus_message_iter_init(reply, &it) && dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_ARRAY) {
        DBusMessageIter bytes;
        dbus_message_iter_recurse(&it, &bytes);
        // Will point into the reply's own memory, so the copy must be done before the reply is
        // released.
        const unsigned char* p = nullptr;
        int n = 0;
        dbus_message_iter_get_fixed_array(&bytes, &p, &n);
        // With room for 4 bytes and a value of 20, 4 are copied and the other 16 go with the
        // reply. An empty value copies nothing and still returns true with *read 0.
        const size_t take = std::min(length, static_cast<size_t>(n > 0 ? n : 0));
        if (take)
            std::memcpy(buffer, p, take);
        *read = take;
        ok = true;
    }
    if (reply)
        dbus_message_unref(reply);
    QV_BluezDisconnect(bus);
    return ok;
}
