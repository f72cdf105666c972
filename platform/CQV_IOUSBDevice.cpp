/*
 * Reaches a USB device through libusb and turns libusb's error codes into this program's own
 * results. Control runs from Find to USBDeviceOpen, SetConfiguration and FirstInterface, then to
 * USBInterfaceOpen and the pipe calls. An interface uses its device's handle through a plain
 * pointer, so it must be deleted before the device. Reads and writes share one transfer routine,
 * which moves data in steps and can end on a time limit or a cancel flag.
 */
#include "platform/CQV_IOUSBDevice.h"

#include <libusb.h>

#include "toolkit/devices/QV_TransferByProgress.h"

namespace {

// Codes without a case of their own, such as a stalled endpoint, become the general error.
int32_t FromLibUsb(int rc)
{
    switch (rc) {
    case LIBUSB_SUCCESS: return kQV_IOReturnSuccess;
    case LIBUSB_ERROR_ACCESS: return kQV_IOReturnNotPermitted;
    case LIBUSB_ERROR_BUSY: return kQV_IOReturnExclusiveAccess;
    case LIBUSB_ERROR_NO_DEVICE: return kQV_IOReturnNoDevice;
    case LIBUSB_ERROR_NOT_FOUND: return kQV_IOReturnNotFound;
    case LIBUSB_ERROR_TIMEOUT: return kQV_IOReturnTimeout;
    case LIBUSB_ERROR_INTERRUPTED: return kQV_IOReturnAborted;
    default: return kQV_IOReturnError;
    }
}

}  // namespace

// The texts are string literals, so the caller does not free them.
const char* QV_IOReturnText(int32_t result)
{
    switch (result) {
    case kQV_IOReturnSuccess: return "done";
    case kQV_IOReturnNotFound: return "not found";
    case kQV_IOReturnNotPermitted: return "permission denied (install the udev rules from resources/udev)";
    case kQV_IOReturnExclusiveAccess: return "busy (another driver holds it)";
    case kQV_IOReturnNoDevice: return "unplugged";
    case kQV_IOReturnTimeout: return "timed out";
    case kQV_IOReturnAborted: return "cancelled";
    case kQV_IOReturnNotOpen: return "not open";
    default: return "failed";
    }
}

// ---------------------------------------------------------------- device

CQV_IOUSBDevice* CQV_IOUSBDevice::Find(uint16_t vendorId, uint16_t productId, int32_t* result)
{
    int32_t dummy = 0;
    // Lets the rest of the function store a result without testing for a null pointer each time.
    int32_t& answer = result ? *result : dummy;
    libusb_context* context = nullptr;
    if (libusb_init(&context) != 0) {
        answer = kQV_IOReturnError;
        return nullptr;
    }
    libusb_set_option(context, LIBUSB_OPTION_LOG_LEVEL, LIBUSB_LOG_LEVEL_NONE);
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(context, &list);
    libusb_device* found = nullptr;
    // A failed listing gives a negative count, so the loop does not run, the list is not freed and
    // the answer is "not found".
    for (ssize_t i = 0; i < count && !found; ++i) {
        libusb_device_descriptor desc{};
        if (libusb_get_device_descriptor(list[i], &desc) == 0 && desc.idVendor == vendorId &&
            desc.idProduct == productId)
            found = libusb_ref_device(list[i]);
    }
    if (count >= 0)
        libusb_free_device_list(list, 1);
    if (!found) {
        libusb_exit(context);
        answer = kQV_IOReturnNotFound;
        return nullptr;
    }
    // The new object takes over the context and the device reference, and its destructor gives
    // them back. The caller owns the object.
    auto* device = new CQV_IOUSBDevice;
    device->m_pContext = context;
    device->m_pDevice = found;
    device->m_nVendorId = vendorId;
    device->m_nProductId = productId;
    answer = kQV_IOReturnSuccess;
    return device;
}

// The order matters: the handle is closed before the device reference is dropped, and the context
// they belong to goes last.
CQV_IOUSBDevice::~CQV_IOUSBDevice()
{
    USBDeviceClose();
    if (m_pDevice)
        libusb_unref_device(m_pDevice);
    if (m_pContext)
        libusb_exit(m_pContext);
}

// A repeated call keeps the open handle but goes through the kernel drivers again.
int32_t CQV_IOUSBDevice::USBDeviceOpen()
{
    if (!m_pHandle) {
        const int rc = libusb_open(m_pDevice, &m_pHandle);
        if (rc != 0) {
            m_pHandle = nullptr;
            return FromLibUsb(rc);
        }
    }
    libusb_config_descriptor* config = nullptr;
    // A device without a readable active configuration has no interfaces to free here, so opening
    // it counts as a success.
    if (libusb_get_active_config_descriptor(m_pDevice, &config) != 0 || !config)
        return kQV_IOReturnSuccess;
    int32_t answer = kQV_IOReturnSuccess;
    // A refused detach does not stop the loop, so the remaining interfaces are still tried. The
    // handle stays open even when the answer is exclusive access.
    for (int i = 0; i < config->bNumInterfaces; ++i) {
        // The printer class takes the cutter first; free it for us.
        if (libusb_kernel_driver_active(m_pHandle, i) == 1 && libusb_detach_kernel_driver(m_pHandle, i) != 0)
            answer = kQV_IOReturnExclusiveAccess;
    }
    libusb_free_config_descriptor(config);
    return answer;
}

// The index is the position of the configuration, counted from 0, not the value that
// SetConfiguration takes; that value comes back in the output. The device need not be open. Both
// fields are copied because the descriptor is freed before returning.
int32_t CQV_IOUSBDevice::GetConfigurationDescriptorPtr(uint8_t index, QV_IOUSB_CONFIGURATION* out)
{
    libusb_config_descriptor* config = nullptr;
    const int rc = libusb_get_config_descriptor(m_pDevice, index, &config);
    if (rc != 0 || !config)
        return rc != 0 ? FromLibUsb(rc) : kQV_IOReturnError;
    if (out) {
        out->configurationValue = config->bConfigurationValue;
        out->interfaceCount = config->bNumInterfaces;
    }
    libusb_free_config_descriptor(config);
    return kQV_IOReturnSuccess;
}

int32_t CQV_IOUSBDevice::SetConfiguration(uint8_t value)
{
    if (!m_pHandle)
        return kQV_IOReturnNotOpen;
    // If the active configuration cannot be read, the request is sent anyway. libusb refuses the
    // change while an interface is claimed, so this belongs before USBInterfaceOpen.
    int current = -1;
    // Selecting the active configuration again would reset the device.
    if (libusb_get_configuration(m_pHandle, &current) == 0 && current == value)
        return kQV_IOReturnSuccess;
    return FromLibUsb(libusb_set_configuration(m_pHandle, value));
}

// Each call makes a new object that the caller owns. The endpoints are copied out of the
// descriptor, which is freed here, and their order sets the pipe numbers: entry 0 becomes pipe 1.
CQV_IOUSBInterface* CQV_IOUSBDevice::FirstInterface()
{
    libusb_config_descriptor* config = nullptr;
    if (libusb_get_active_config_descriptor(m_pDevice, &config) != 0 || !config)
        return nullptr;
    CQV_IOUSBInterface* first = nullptr;
    if (config->bNumInterfaces > 0 && config->interface && config->interface[0].num_altsetting > 0) {
        const libusb_interface_descriptor& alt = config->interface[0].altsetting[0];
        first = new CQV_IOUSBInterface(this, alt.bInterfaceNumber);
        for (int e = 0; e < alt.bNumEndpoints; ++e) {
            const libusb_endpoint_descriptor& d = alt.endpoint[e];
            first->m_Endpoints.push_back({d.bEndpointAddress, d.bmAttributes, d.bInterval, d.wMaxPacketSize});
        }
    }
    libusb_free_config_descriptor(config);
    return first;
}

int32_t CQV_IOUSBDevice::USBDeviceClose()
{
    if (!m_pHandle)
        return kQV_IOReturnNotOpen;
    libusb_close(m_pHandle);
    m_pHandle = nullptr;
    return kQV_IOReturnSuccess;
}

// ---------------------------------------------------------------- interface

CQV_IOUSBInterface::~CQV_IOUSBInterface() { USBInterfaceClose(); }

int32_t CQV_IOUSBInterface::USBInterfaceOpen()
{
    if (!m_pDevice->m_pHandle)
        return kQV_IOReturnNotOpen;
    // Opening twice is harmless: the existing claim is kept and success returned.
    if (m_bClaimed)
        return kQV_IOReturnSuccess;
    const int rc = libusb_claim_interface(m_pDevice->m_pHandle, m_nNumber);
    m_bClaimed = rc == 0;
    return FromLibUsb(rc);
}

int32_t CQV_IOUSBInterface::GetNumEndpoints(uint8_t* count) const
{
    if (count)
        *count = static_cast<uint8_t>(m_Endpoints.size());
    return kQV_IOReturnSuccess;
}

int32_t CQV_IOUSBInterface::GetPipeProperties(uint8_t pipeRef, QV_IOUSB_PIPE* out) const
{
    // Pipe numbers run from 1 to the endpoint count, and 0 is refused. With a null output the call
    // just tells whether the pipe exists.
    if (pipeRef < 1 || pipeRef > m_Endpoints.size())
        return kQV_IOReturnNotFound;
    const Endpoint& e = m_Endpoints[pipeRef - 1];
    if (out) {
        // Bit 7 of the address is the direction and the low four bits are the number: address 0x82
        // gives an inward pipe with number 2. The low two bits of the attributes give the transfer
        // type, so 0x02 is bulk.
        out->direction = (e.address & 0x80) ? kQV_USBIn : kQV_USBOut;
        out->number = e.address & 0x0F;
        out->transferType = e.attributes & 0x03;
        out->maxPacketSize = e.maxPacketSize;
        out->interval = e.interval;
    }
    return kQV_IOReturnSuccess;
}

int32_t CQV_IOUSBInterface::Transfer(uint8_t pipeRef, bool in, void* data, uint32_t size, uint32_t* moved,
                                     int64_t limitMs, const std::atomic<bool>* cancel)
{
    // Zeroed before the checks, so a refused call reports no bytes moved.
    if (moved)
        *moved = 0;
    if (!m_pDevice->m_pHandle)
        return kQV_IOReturnNotOpen;
    if (pipeRef < 1 || pipeRef > m_Endpoints.size())
        return kQV_IOReturnNotFound;
    const unsigned char endpoint = m_Endpoints[pipeRef - 1].address;
    auto* bytes = static_cast<unsigned char*>(data);
    // Kept outside the step function so that the last libusb code is still known when the transfer
    // ends.
    int status = 0;
    const QV_TRANSFER_RESULT r = QV_TransferByProgress(
        size, limitMs, cancel, in, [&](size_t offset, size_t count, unsigned sliceMs, size_t* done) {
            int n = 0;
            // A step that times out may still have moved some bytes, so the count is passed on
            // whatever the status is.
            status = libusb_bulk_transfer(m_pDevice->m_pHandle, endpoint, bytes + offset, static_cast<int>(count), &n,
                                          sliceMs);
            *done = n > 0 ? static_cast<size_t>(n) : 0;
            if (status == 0)
                return QV_TransferStepResult::Moved;
            return status == LIBUSB_ERROR_TIMEOUT ? QV_TransferStepResult::TimedOut : QV_TransferStepResult::Failed;
        });
    if (moved)
        *moved = static_cast<uint32_t>(r.nDone);
    if (!r.pReason)
        return kQV_IOReturnSuccess;
    if (r.bTimedOut)
        return kQV_IOReturnTimeout;
    // The transfer stopped early, but not on its time limit. If the last step ended well or merely
    // timed out, libusb reported no failure and the stop counts as a cancel; otherwise its error
    // is translated.
    return status == 0 || status == LIBUSB_ERROR_TIMEOUT ? kQV_IOReturnAborted : FromLibUsb(status);
}

int32_t CQV_IOUSBInterface::WritePipe(uint8_t pipeRef, const void* data, uint32_t size, uint32_t* written,
                                      int64_t limitMs, const std::atomic<bool>* cancel)
{
    return Transfer(pipeRef, false, const_cast<void*>(data), size, written, limitMs, cancel);
}

int32_t CQV_IOUSBInterface::ReadPipe(uint8_t pipeRef, void* buffer, uint32_t* size, int64_t limitMs,
                                     const std::atomic<bool>* cancel)
{
    // The room is read first because Transfer gets the same pointer as its byte counter and sets
    // it to 0 at the start. A null size means no room.
    const uint32_t room = size ? *size : 0;
    return Transfer(pipeRef, true, buffer, room, size, limitMs, cancel);
}

int32_t CQV_IOUSBInterface::USBInterfaceClose()
{
    if (!m_bClaimed)
        return kQV_IOReturnNotOpen;
    m_bClaimed = false;
    // Closing the device already ended the claim along with the handle, so there is nothing to
    // release if the device was closed first.
    if (m_pDevice->m_pHandle)
        libusb_release_interface(m_pDevice->m_pHandle, m_nNumber);
    return kQV_IOReturnSuccess;
}
