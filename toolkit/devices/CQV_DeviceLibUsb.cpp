/*
 * Finds a USB device and moves bytes over its bulk endpoints with blocking libusb calls. Open
 * makes the libusb context when needed and keeps the handle of the first match; OpenPort then
 * needs that handle to claim the interfaces and choose the endpoints. Reads and writes both end in
 * Bulk, which leaves its outcome in m_nTransferStatus, where Read looks to tell a time-out from
 * other failures. Close gives everything back and clears the endpoints, so a new connection starts
 * again at Open.
 */
#include "toolkit/devices/CQV_DeviceLibUsb.h"

#include <libusb.h>

#include <cstring>
#include <memory>
#include <thread>

#include "toolkit/core/CQV_LogFile.h"
#include "toolkit/devices/QV_TransferByProgress.h"

bool CQV_DeviceLibUsb::EnsureContext()
{
    if (m_pContext)
        return true;
    if (libusb_init(&m_pContext) != 0) {
        // The pointer doubles as the "already initialised" mark, so it must be null after a
        // failure or the next call would use a dead context.
        m_pContext = nullptr;
        return false;
    }
    libusb_set_option(m_pContext, LIBUSB_OPTION_LOG_LEVEL, LIBUSB_LOG_LEVEL_NONE);
    return true;
}

bool CQV_DeviceLibUsb::Open(int64_t vendorId, int64_t productId, const char* namePattern)
{
    if (m_pLog)
        m_pLog->LogToMemory("FindDevice %04x ; %04x", static_cast<unsigned>(vendorId), static_cast<unsigned>(productId));
    if (!EnsureContext()) {
        if (m_pLog)
            m_pLog->Log("Load USB Failed: USB device %04x:%04x: not found", static_cast<unsigned>(vendorId),
                        static_cast<unsigned>(productId));
        return false;
    }
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(m_pContext, &list);
    if (count < 0) {
        libusb_exit(m_pContext);
        m_pContext = nullptr;
        if (m_pLog)
            m_pLog->Log("Device list empty: USB device %04x:%04x: not found", static_cast<unsigned>(vendorId),
                        static_cast<unsigned>(productId));
        return false;
    }
    std::unique_ptr<char[]> pattern(ToLowerCopy(namePattern ? namePattern : ""));
    bool found = false;
    int openFailure = 0;
    for (ssize_t i = 0; i < count && !found; ++i) {
        libusb_device_descriptor desc{};
        if (libusb_get_device_descriptor(list[i], &desc) != 0)
            break;
        if (desc.idVendor != vendorId || (productId > 0 && desc.idProduct != productId))
            continue;
        libusb_device_handle* handle = nullptr;
        const int rc = libusb_open(list[i], &handle);
        if (rc != 0) {
            // The search goes on, since another device with the same ids may still open. The last
            // error is kept only to explain a search that finds nothing.
            openFailure = rc;
            continue;
        }
        // The name stays empty when the device has no product string or it cannot be read; such a
        // device matches only an empty pattern.
        unsigned char product[512] = {};
        if (desc.iProduct)
            libusb_get_string_descriptor_ascii(handle, desc.iProduct, product, sizeof product - 1);
        std::unique_ptr<char[]> lower(ToLowerCopy(reinterpret_cast<char*>(product)));
        if (strstr(lower.get(), pattern.get())) {
            // A handle from an earlier Open is closed only once its replacement is in hand,
            // otherwise it would leak.
            if (m_pHandle)
                libusb_close(m_pHandle);
            m_pHandle = handle;
            m_Port.strName = reinterpret_cast<char*>(product);
            found = true;
        } else {
            libusb_close(handle);
        }
    }
    // The 1 also drops the list's reference to each device. The handle just opened holds a
    // reference of its own, so it outlives the list.
    libusb_free_device_list(list, 1);
    if (!found && m_pLog) {
        // "not found" also covers devices that opened but whose product name did not contain the
        // pattern, because openFailure is still 0 then.
        const char* reason = openFailure == LIBUSB_ERROR_ACCESS
            ? "permission denied (install the udev rules from resources/udev)"
            : openFailure == LIBUSB_ERROR_BUSY ? "busy"
            : openFailure != 0                 ? libusb_strerror(static_cast<libusb_error>(openFailure))
                                               : "not found";
        m_pLog->Log("USB device %04x:%04x: %s", static_cast<unsigned>(vendorId), static_cast<unsigned>(productId),
                    reason);
    }
    return found;
}

bool CQV_DeviceLibUsb::OpenPort(const QV_SERIAL_SETTINGS* settings)
{
    // Null keeps the settings stored earlier.
    if (settings)
        QV_SerialSettingsCopy(&m_Serial, settings);
    if (!m_pHandle) {
        // A failed Open can leave a context without a handle. It is dropped here, and the next
        // Open makes a new one.
        if (m_pContext) {
            libusb_exit(m_pContext);
            m_pContext = nullptr;
        }
        if (m_pLog)
            m_pLog->Log("Invalid USB Context");
        return false;
    }
    // Only a result of 1 leads to a detach. An error, as for a device without an interface 1,
    // counts as no driver in the way. When the detach fails, the handle stays open until Close.
    for (int i = 0; i < 2; ++i) {
        // The printer and serial kernel drivers take the cutter first; free it for us.
        if (libusb_kernel_driver_active(m_pHandle, i) == 1 && libusb_detach_kernel_driver(m_pHandle, i) != 0) {
            if (m_pLog)
                m_pLog->Log("USB failed to detach interface %d", i);
            return false;
        }
    }
    // A failed claim is logged but not fatal, so a device with a single interface can still be
    // used.
    for (int i = 0; i < 2; ++i) {
        if (libusb_claim_interface(m_pHandle, i) != 0 && m_pLog)
            m_pLog->LogToMemory("USB failed to claim interface %d", i);
    }
    libusb_config_descriptor* config = nullptr;
    if (libusb_get_active_config_descriptor(libusb_get_device(m_pHandle), &config) != 0 || !config || !config->interface) {
        if (config)
            libusb_free_config_descriptor(config);
        if (m_pLog)
            m_pLog->Log("USB no interface");
        return false;
    }
    for (int i = 0; i < config->bNumInterfaces; ++i) {
        const libusb_interface& itf = config->interface[i];
        if (itf.num_altsetting < 1)
            continue;
        const libusb_interface_descriptor& alt = itf.altsetting[0];
        for (int e = 0; e < alt.bNumEndpoints; ++e) {
            // Bit 7 of the address marks an endpoint towards the host. Each direction takes the
            // first endpoint it meets and gives it up only for the address named in the settings.
            // With 0x81, 0x82 and 0x83 present and 0x82 asked for, 0x81 is taken first, 0x82
            // replaces it and 0x83 is passed over; with no match 0x81 would stay.
            const uint32_t address = alt.endpoint[e].bEndpointAddress;
            if (address & 0x80) {
                if (m_nInEndpoint == 0 || static_cast<int64_t>(address) == m_Serial.nInEndpoint)
                    m_nInEndpoint = address;
            } else if (m_nOutEndpoint == 0 || static_cast<int64_t>(address) == m_Serial.nOutEndpoint) {
                m_nOutEndpoint = address;
            }
        }
    }
    libusb_free_config_descriptor(config);
    // Clearing a halt also resets the endpoint's data toggle on the host side. The results are
    // ignored, so a refusal does not fail the open.
    if (m_Serial.bClearHalt) {
        if (m_nOutEndpoint)
            libusb_clear_halt(m_pHandle, static_cast<unsigned char>(m_nOutEndpoint));
        if (m_nInEndpoint)
            libusb_clear_halt(m_pHandle, static_cast<unsigned char>(m_nInEndpoint));
    }
    return true;
}

bool CQV_DeviceLibUsb::Close()
{
    // The order matters: interfaces are released through the handle, and the handle must be closed
    // before its context ends. The null checks make a repeated Close harmless, which the
    // destructor relies on.
    if (m_pHandle) {
        libusb_release_interface(m_pHandle, 0);
        libusb_release_interface(m_pHandle, 1);
        libusb_close(m_pHandle);
        m_pHandle = nullptr;
    }
    if (m_pContext) {
        libusb_exit(m_pContext);
        m_pContext = nullptr;
    }
    // Zero means "none chosen yet" to OpenPort; an old address left here would keep the next
    // device's first endpoint from being taken.
    m_nInEndpoint = m_nOutEndpoint = 0;
    return true;
}

// libusb also reports an error when the device comes back as a new one after the reset; the handle
// is then of no more use and the device has to be closed and opened again.
bool CQV_DeviceLibUsb::Reset() { return m_pHandle && libusb_reset_device(m_pHandle) == 0; }

bool CQV_DeviceLibUsb::Write(const void* data, size_t length, size_t* written) { return BulkOut(data, length, written); }

// One bulk transfer run in short waits; the status kept is that of the last wait.
bool CQV_DeviceLibUsb::Bulk(bool in, void* data, size_t length, size_t* moved)
{
    if (moved)
        *moved = 0;
    if (!m_pHandle)
        return false;
    auto* bytes = static_cast<unsigned char*>(data);
    const unsigned char endpoint = static_cast<unsigned char>(in ? m_nInEndpoint : m_nOutEndpoint);
    int status = 0;
    // The lambda moves one slice starting at offset and reports how it went; the captured status
    // keeps libusb's own code for the decisions below.
    const QV_TRANSFER_RESULT r = QV_TransferByProgress(
        length, in ? m_nReadTimeoutMs : m_nWriteTimeoutMs, m_pCancel, in,
        [&](size_t offset, size_t count, unsigned sliceMs, size_t* done) {
            int n = 0;
            // A slice that times out may still have moved bytes, so the count is handed on
            // whatever the status.
            status = libusb_bulk_transfer(m_pHandle, endpoint, bytes + offset, static_cast<int>(count), &n, sliceMs);
            *done = n > 0 ? static_cast<size_t>(n) : 0;
            if (status == 0 || status == LIBUSB_ERROR_TIMEOUT)
                return status == 0 ? QV_TransferStepResult::Moved : QV_TransferStepResult::TimedOut;
            return QV_TransferStepResult::Failed;
        });
    if (r.bTimedOut)
        m_nTransferStatus = LIBUSB_ERROR_TIMEOUT;
    else if (r.pReason && status == 0)
        m_nTransferStatus = LIBUSB_ERROR_INTERRUPTED;  // cancelled
    else
        m_nTransferStatus = r.pReason ? status : 0;
    if (moved)
        *moved = r.nDone;
    // A read that times out with no bytes is not logged, so polling for a reply does not fill the
    // log. Time-outs of writes, and of reads that got part of the data, are.
    const bool quietRead = in && r.bTimedOut && r.nDone == 0;
    if (r.pReason && m_pLog && !quietRead) {
        libusb_device_descriptor desc{};
        libusb_get_device_descriptor(libusb_get_device(m_pHandle), &desc);
        // libusb's text is used only for a real transfer error. A status of 0, a time-out or a
        // vanished device takes the wording of the transfer loop instead.
        const char* reason = status != 0 && status != LIBUSB_ERROR_TIMEOUT && status != LIBUSB_ERROR_NO_DEVICE
            ? libusb_strerror(static_cast<libusb_error>(status))
            : r.pReason;
        m_pLog->Log("USB %s %04x:%04x stopped after %zu of %zu bytes: %s", in ? "read from" : "write to",
                    desc.idVendor, desc.idProduct, r.nDone, length, reason);
    }
    return m_nTransferStatus == 0;
}

bool CQV_DeviceLibUsb::BulkIn(void* buffer, size_t length, size_t* read) { return Bulk(true, buffer, length, read); }

bool CQV_DeviceLibUsb::BulkOut(const void* data, size_t length, size_t* written)
{
    // libusb takes a non-const buffer for both directions; an outgoing transfer only reads from
    // it, so the cast does not expose the caller's data to change.
    return Bulk(false, const_cast<void*>(data), length, written);
}

bool CQV_DeviceLibUsb::Read(void* buffer, size_t length, size_t* read)
{
    if (read)
        *read = 0;
    if (!m_pHandle || length == 0)
        return false;
    // The test of the first byte further down depends on this: without it an old byte in the
    // buffer could pass for a reply.
    memset(buffer, 0, length);
    size_t done = 0;
    if (BulkIn(buffer, length, &done)) {
        if (read)
            *read = done;
        return true;
    }
    if (read)
        *read = done;
    // After a time-out with a non-zero first byte the count becomes the full length, not the bytes
    // received. If 3 bytes of text arrive for a 64 byte buffer, read is 64 and the text ends at
    // the zero in buffer[3]. If the first byte is 0, the true count of 3 is kept and the last line
    // returns true.
    if (m_nTransferStatus == LIBUSB_ERROR_TIMEOUT && static_cast<uint8_t*>(buffer)[0] != 0) {
        if (read)
            *read = length;
        return true;
    }
    return done > 0;
}

bool CQV_DeviceLibUsb::WriteBytewise(const void* data, size_t length, size_t* written)
{
    if (written)
        *written = 0;
    if (!m_pHandle)
        return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t total = 0;
    bool ok = length == 0;
    for (size_t i = 0; i < length; ++i) {
        // The pause comes before every byte, the first included.
        if (m_nBytePauseUs > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(m_nBytePauseUs));
        size_t one = 0;
        // Goes through the virtual Write, so a derived class's own Write also carries these single
        // bytes.
        ok = Write(bytes + i, 1, &one);
        total += one;
    }
    if (written)
        *written = total;
    return ok;
}

bool CQV_DeviceLibUsb::SetTimeouts(int64_t readMs, int64_t writeMs)
{
    // Bulk reads both values at the start of a transfer, so a change takes effect from the next
    // one.
    m_nReadTimeoutMs = readMs;
    m_nWriteTimeoutMs = writeMs;
    return true;
}

void CQV_DeviceLibUsb::ListDevices(FILE* file)
{
    if (!file)
        return;
    if (!EnsureContext()) {
        fprintf(file, "No conetxt\n");
        return;
    }
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(m_pContext, &list);
    if (count < 0) {
        fprintf(file, "No devices\n");
        libusb_exit(m_pContext);
        m_pContext = nullptr;
        return;
    }
    for (ssize_t i = 0; i < count; ++i) {
        libusb_device_descriptor desc{};
        if (libusb_get_device_descriptor(list[i], &desc) != 0)
            continue;
        // Cleared for each device: one that cannot be opened, often for lack of permission, is
        // still listed by its ids, with empty texts.
        unsigned char maker[512] = {}, product[512] = {}, serial[512] = {};
        libusb_device_handle* handle = nullptr;
        if (libusb_open(list[i], &handle) == 0) {
            if (desc.iManufacturer)
                libusb_get_string_descriptor_ascii(handle, desc.iManufacturer, maker, sizeof maker - 1);
            if (desc.iProduct)
                libusb_get_string_descriptor_ascii(handle, desc.iProduct, product, sizeof product - 1);
            if (desc.iSerialNumber)
                libusb_get_string_descriptor_ascii(handle, desc.iSerialNumber, serial, sizeof serial - 1);
            libusb_close(handle);
        }
        fprintf(file, "%x, %x\n", desc.idVendor, desc.idProduct);
        fprintf(file, "Manufacturer: %s\n", reinterpret_cast<char*>(maker));
        fprintf(file, "Product: %s\n", reinterpret_cast<char*>(product));
        fprintf(file, "Serial Number: %s\n", reinterpret_cast<char*>(serial));
    }
    // The context is kept, so an Open that follows can use it.
    libusb_free_device_list(list, 1);
}
