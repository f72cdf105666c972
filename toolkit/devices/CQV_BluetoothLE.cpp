/*
 * Keeps the process-wide list of Bluetooth LE peripherals and passes discovery, connection and
 * data to whichever backend is set. Refresh lets the backend fill the list; callers then look a
 * peripheral up and hand it to the static Connect, Write, Read and Disconnect. The manager's mutex
 * covers the list, the backend pointer and the sleeper, and is released before a backend or
 * sleeper runs. Each peripheral has its own mutex for its services.
 */
#include "toolkit/devices/CQV_BluetoothLE.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "toolkit/core/CQV_LogFile.h"
#include "toolkit/devices/CQV_BluetoothLEBluez.h"

namespace {

// Null and empty text count as equal, on both sides.
bool PeripheralTextIs(const CQV_String& a, const char* b)
{
    const char* p = a.GetString();
    return std::strcmp(p ? p : "", b ? b : "") == 0;
}

} // namespace

// The pointer leads into m_Services and holds only until another service is added, since growth
// may move the elements.
CQV_BluetoothLEPeripheral::SERVICE* CQV_BluetoothLEPeripheral::FindService(uint16_t id)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (SERVICE& s : m_Services)
        if (s.nId == id)
            return &s;
    return nullptr;
}

CQV_BluetoothLEPeripheral::SERVICE* CQV_BluetoothLEPeripheral::FindOrAddService(uint16_t id)
{
    // FindService takes the same mutex, which is not recursive, so it has to run before the lock
    // below.
    if (SERVICE* s = FindService(id))
        return s;
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Services.push_back(SERVICE{id, {}});
    return &m_Services.back();
}

bool CQV_BluetoothLEPeripheral::HasCharacteristic(uint16_t service, uint16_t characteristic)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // The first service with the id decides; later entries with that id are not looked at.
    for (const SERVICE& s : m_Services)
        if (s.nId == service)
            return std::find(s.characteristics.begin(), s.characteristics.end(), characteristic) !=
                   s.characteristics.end();
    return false;
}

QV_DEVICE_PORT* CQV_BluetoothLEPeripheral::MakePortRecord() const
{
    // Built without the lock, which covers only the service list.
    auto* port = new QV_DEVICE_PORT;
    port->nKind = QV_PORT_BLUETOOTHLE;
    port->nParam = m_nNumber;
    port->strPath = m_strIdentifier;
    port->strName = m_strName;
    return port;
}

CQV_BluetoothLEManager* CQV_BluetoothLEManager::GetInstance()
{
    // Both live until the process ends.
    static CQV_BluetoothLEBluezBackend s_Bluez;
    // The lambda runs once, on the first call, even when several threads arrive together. It sets
    // the backend without the lock because nobody else can see the manager yet.
    static CQV_BluetoothLEManager* s_pManager = [] {
        auto* manager = new CQV_BluetoothLEManager;
        manager->m_pBackend = &s_Bluez;
        return manager;
    }();
    return s_pManager;
}

bool CQV_BluetoothLEManager::Refresh()
{
    // Discover calls back into FindByNameAndIdentifier, GetAt and Append, which lock m_Mutex
    // themselves; holding it here would deadlock.
    CQV_BluetoothLEBackend* backend = Backend();
    return backend && backend->Discover(this);
}

void CQV_BluetoothLEManager::SetBackend(CQV_BluetoothLEBackend* backend)
{
    // The previous backend is not deleted, and a call already running on it goes on, so it must
    // outlive that call.
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_pBackend = backend;
}

CQV_BluetoothLEBackend* CQV_BluetoothLEManager::Backend()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_pBackend;
}

void CQV_BluetoothLEManager::SetSleeper(std::function<void(int)> sleeper)
{
    // An empty function brings the real sleep back.
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Sleeper = std::move(sleeper);
}

void CQV_BluetoothLEManager::Sleep(int ms)
{
    // Works on a copy, so a long wait does not block the list and SetSleeper may replace the
    // function meanwhile.
    std::function<void(int)> sleeper;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        sleeper = m_Sleeper;
    }
    if (sleeper)
        sleeper(ms);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool CQV_BluetoothLEManager::Append(CQV_BluetoothLEPeripheral* peripheral)
{
    if (!peripheral)
        return false;
    std::lock_guard<std::mutex> lock(m_Mutex);
    // The list deletes the peripheral later, so it must come from new and must not be in the list
    // already; duplicates are not checked for.
    m_Peripherals.emplace_back(peripheral);
    return true;
}

CQV_BluetoothLEPeripheral* CQV_BluetoothLEManager::FindByName(const char* name)
{
    // The first match in list order wins. The manager keeps ownership: the pointer survives growth
    // of the list but not Remove or DeleteAll.
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (auto& p : m_Peripherals)
        if (PeripheralTextIs(p->m_strName, name))
            return p.get();
    return nullptr;
}

CQV_BluetoothLEPeripheral* CQV_BluetoothLEManager::FindByNameAndIdentifier(const char* name, const char* identifier)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (auto& p : m_Peripherals)
        if (PeripheralTextIs(p->m_strName, name) && PeripheralTextIs(p->m_strIdentifier, identifier))
            return p.get();
    return nullptr;
}

bool CQV_BluetoothLEManager::RemoveByNameAndIdentifier(const char* name, const char* identifier)
{
    // A failed search hands null to Remove, which answers false. The two calls lock one after the
    // other, never nested.
    return Remove(FindByNameAndIdentifier(name, identifier));
}

bool CQV_BluetoothLEManager::Remove(CQV_BluetoothLEPeripheral* peripheral)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // The pointer is only compared, not followed, so one that is not in the list gives false.
    auto it = std::find_if(m_Peripherals.begin(), m_Peripherals.end(),
                           [peripheral](const auto& p) { return p.get() == peripheral; });
    if (!peripheral || it == m_Peripherals.end())
        return false;
    // Erasing deletes the peripheral, so pointers to it held elsewhere end here.
    m_Peripherals.erase(it);
    return true;
}

CQV_BluetoothLEPeripheral* CQV_BluetoothLEManager::GetAt(int64_t index)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Null past the end lets a caller walk the list without a count: with two peripherals, indexes
    // 0 and 1 answer and 2 stops the walk.
    if (index < 0 || index >= static_cast<int64_t>(m_Peripherals.size()))
        return nullptr;
    return m_Peripherals[static_cast<size_t>(index)].get();
}

void CQV_BluetoothLEManager::DeleteAll()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Peripherals.clear();
}

bool CQV_BluetoothLEManager::Connect(CQV_BluetoothLEManager* manager, CQV_BluetoothLEPeripheral* peripheral)
{
    // A null manager is treated like a missing backend, but then there is no log to write to. A
    // null peripheral fails without a message.
    CQV_BluetoothLEBackend* backend = manager ? manager->Backend() : nullptr;
    if (!backend) {
        if (manager && manager->m_pLog)
            manager->m_pLog->Log("Bluetooth LE: this system has no Bluetooth LE connection yet; connect the cutter "
                                 "by USB or classic Bluetooth.");
        return false;
    }
    return peripheral && backend->Connect(manager, peripheral);
}

bool CQV_BluetoothLEManager::Disconnect(CQV_BluetoothLEManager* manager, CQV_BluetoothLEPeripheral* peripheral)
{
    CQV_BluetoothLEBackend* backend = manager ? manager->Backend() : nullptr;
    return backend && peripheral && backend->Disconnect(manager, peripheral);
}

bool CQV_BluetoothLEManager::Write(CQV_BluetoothLEManager* manager, CQV_BluetoothLEPeripheral* peripheral,
                                   const void* data, size_t length, size_t* written)
{
    // Cleared before the checks, so a call that reaches no backend still reports 0 bytes.
    if (written)
        *written = 0;
    CQV_BluetoothLEBackend* backend = manager ? manager->Backend() : nullptr;
    return backend && peripheral && backend->Write(manager, peripheral, data, length, written);
}

bool CQV_BluetoothLEManager::Read(CQV_BluetoothLEManager* manager, CQV_BluetoothLEPeripheral* peripheral,
                                  void* buffer, size_t length, size_t* read)
{
    if (read)
        *read = 0;
    CQV_BluetoothLEBackend* backend = manager ? manager->Backend() : nullptr;
    return backend && peripheral && backend->Read(manager, peripheral, buffer, length, read);
}
