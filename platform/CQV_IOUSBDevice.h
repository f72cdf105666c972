#pragma once
// The USB user-client calls the cutter transports were written against, over
// libusb: a device found by its ids is opened and configured, its first interface
// opened, and bytes move through its pipes (numbered from 1, as the interface lists
// its endpoints). "Exclusive access" is a device another driver holds.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

struct libusb_context;
struct libusb_device;
struct libusb_device_handle;

// Results of the calls below.
enum : int32_t {
    kQV_IOReturnSuccess = 0,
    kQV_IOReturnError = 1,
    kQV_IOReturnNotFound = 2,
    kQV_IOReturnNotPermitted = 3,   // the node's permissions (the udev rules are missing)
    kQV_IOReturnExclusiveAccess = 4,  // another driver holds the device
    kQV_IOReturnNoDevice = 5,       // unplugged
    kQV_IOReturnTimeout = 6,
    kQV_IOReturnAborted = 7,        // cancelled
    kQV_IOReturnNotOpen = 8,
};

// Words for a result, for log lines.
const char* QV_IOReturnText(int32_t result);

enum : uint8_t { kQV_USBOut = 0, kQV_USBIn = 1 };
enum : uint8_t { kQV_USBControl = 0, kQV_USBIsoc = 1, kQV_USBBulk = 2, kQV_USBInterrupt = 3 };

struct QV_IOUSB_CONFIGURATION {
    uint8_t configurationValue = 0;
    uint8_t interfaceCount = 0;
};

struct QV_IOUSB_PIPE {
    uint8_t direction = 0;     // kQV_USBOut or kQV_USBIn
    uint8_t number = 0;        // endpoint number, without the direction bit
    uint8_t transferType = 0;  // kQV_USBBulk and the others
    uint16_t maxPacketSize = 0;
    uint8_t interval = 0;
};

class CQV_IOUSBInterface;

class CQV_IOUSBDevice {
public:
    ~CQV_IOUSBDevice();
    CQV_IOUSBDevice(const CQV_IOUSBDevice&) = delete;
    CQV_IOUSBDevice& operator=(const CQV_IOUSBDevice&) = delete;

    // The first device with both ids, or null; *result says why not.
    static CQV_IOUSBDevice* Find(uint16_t vendorId, uint16_t productId, int32_t* result);

    // Opens the device for us. A kernel driver bound to it (the printer class) is
    // detached; when that is refused the device stays usable, unconfigured, and the
    // answer is kQV_IOReturnExclusiveAccess.
    int32_t USBDeviceOpen();
    int32_t GetConfigurationDescriptorPtr(uint8_t index, QV_IOUSB_CONFIGURATION* out);
    // Selecting the configuration already active changes nothing.
    int32_t SetConfiguration(uint8_t value);
    // The first interface of the active configuration (every field of the request
    // "don't care"), or null.
    CQV_IOUSBInterface* FirstInterface();
    int32_t USBDeviceClose();

    uint16_t GetVendorId() const { return m_nVendorId; }
    uint16_t GetProductId() const { return m_nProductId; }

private:
    friend class CQV_IOUSBInterface;
    CQV_IOUSBDevice() = default;

    libusb_context* m_pContext = nullptr;
    libusb_device* m_pDevice = nullptr;
    libusb_device_handle* m_pHandle = nullptr;
    uint16_t m_nVendorId = 0, m_nProductId = 0;
};

class CQV_IOUSBInterface {
public:
    ~CQV_IOUSBInterface();
    CQV_IOUSBInterface(const CQV_IOUSBInterface&) = delete;
    CQV_IOUSBInterface& operator=(const CQV_IOUSBInterface&) = delete;

    int32_t USBInterfaceOpen();
    int32_t GetNumEndpoints(uint8_t* count) const;
    int32_t GetPipeProperties(uint8_t pipeRef, QV_IOUSB_PIPE* out) const;
    // Moves the whole buffer unless no byte moves for limitMs (0: the transports'
    // default limit) or the cancel flag is set; *written counts what went.
    int32_t WritePipe(uint8_t pipeRef, const void* data, uint32_t size, uint32_t* written, int64_t limitMs,
                      const std::atomic<bool>* cancel);
    // *size: the room in, what came out. Answers as soon as something came, or with
    // kQV_IOReturnTimeout after limitMs of nothing.
    int32_t ReadPipe(uint8_t pipeRef, void* buffer, uint32_t* size, int64_t limitMs,
                     const std::atomic<bool>* cancel);
    int32_t USBInterfaceClose();

private:
    friend class CQV_IOUSBDevice;
    CQV_IOUSBInterface(CQV_IOUSBDevice* device, int number) : m_pDevice(device), m_nNumber(number) {}
    int32_t Transfer(uint8_t pipeRef, bool in, void* data, uint32_t size, uint32_t* moved, int64_t limitMs,
                     const std::atomic<bool>* cancel);

    struct Endpoint {
        uint8_t address, attributes, interval;
        uint16_t maxPacketSize;
    };
    CQV_IOUSBDevice* m_pDevice;  // not owned; outlives the interface
    int m_nNumber;
    std::vector<Endpoint> m_Endpoints;  // of the first alternate setting, pipe 1 first
    bool m_bClaimed = false;
};
