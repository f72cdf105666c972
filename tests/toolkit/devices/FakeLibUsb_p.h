#pragma once
// A fake of the libusb calls. Its definitions take the place of the library's in the
// one test program whose test source includes this header (once), so the shipped
// classes run unchanged while the fake records every call and plays the devices.
#include <libusb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct libusb_context {
    int unused = 0;
};
struct libusb_device {
    size_t index = 0;
};
struct libusb_device_handle {
    size_t index = 0;
};

namespace {

struct FakeUsbEndpoint {
    uint8_t address = 0;
    uint8_t attributes = LIBUSB_TRANSFER_TYPE_BULK;
};

struct FakeUsbDevice {
    uint16_t vendor = 0, product = 0;
    std::string productName;
    // Endpoints of the first alternate setting of each interface.
    std::vector<std::vector<FakeUsbEndpoint>> interfaces{{{0x81}, {0x02}}};
    uint8_t configurationValue = 1;
    int activeConfiguration = 1;
    int openResult = 0;         // LIBUSB_ERROR_ACCESS: the node's permissions
    bool kernelDriver = false;  // a driver (usblp) bound to it
    bool detachRefused = false;
    int claimResult = 0;
    int setConfigurationResult = 0;
    // What the device answers to reads, one reply a transfer; none: the read waits.
    std::deque<std::string> replies;
    // Each reply ends its transfer by the time-out, as a short reply does on a cutter
    // that never ends a packet.
    bool repliesTimeOut = false;
    // Bytes taken per OUT transfer; 0: the device stopped reading.
    long acceptPerTransfer = 1 << 20;
    // Bytes taken in all before it stops (-1: no end).
    long acceptInAll = -1;
    bool unplugged = false;
    // A GPGL cutter: each status query (ESC 05) it takes queues the ready answer "0" ETX.
    bool answersStatus = false;
    bool escapePending = false;  // an ESC ended the last transfer
    std::string received;
    std::chrono::steady_clock::time_point lastTaken = std::chrono::steady_clock::now();
};

struct FakeUsbBus {
    std::vector<FakeUsbDevice> devices;
    std::vector<std::string> calls;
    std::mutex lock;
    int initResult = 0;
    int openHandles = 0;
    // Every device stops taking bytes once it holds this many (-1: never); a test may
    // change it while a job runs.
    std::atomic<long> stopTakingAfter{-1};
};

FakeUsbBus g_Usb;

void FakeUsbReset()
{
    std::lock_guard<std::mutex> hold(g_Usb.lock);
    g_Usb.devices.clear();
    g_Usb.calls.clear();
    g_Usb.initResult = 0;
    g_Usb.openHandles = 0;
    g_Usb.stopTakingAfter = -1;
}

void FakeUsbRecord(const std::string& call)
{
    std::lock_guard<std::mutex> hold(g_Usb.lock);
    g_Usb.calls.push_back(call);
}

size_t FakeUsbCount(const std::string& prefix)
{
    std::lock_guard<std::mutex> hold(g_Usb.lock);
    return static_cast<size_t>(std::count_if(g_Usb.calls.begin(), g_Usb.calls.end(), [&](const std::string& c) {
        return c.rfind(prefix, 0) == 0;
    }));
}

FakeUsbDevice& FakeUsbAt(size_t index) { return g_Usb.devices[index]; }

libusb_config_descriptor* FakeUsbConfig(const FakeUsbDevice& d)
{
    auto* config = new libusb_config_descriptor{};
    config->bConfigurationValue = d.configurationValue;
    config->bNumInterfaces = static_cast<uint8_t>(d.interfaces.size());
    auto* itfs = new libusb_interface[d.interfaces.size()]{};
    for (size_t i = 0; i < d.interfaces.size(); ++i) {
        auto* alt = new libusb_interface_descriptor{};
        alt->bInterfaceNumber = static_cast<uint8_t>(i);
        alt->bNumEndpoints = static_cast<uint8_t>(d.interfaces[i].size());
        auto* eps = new libusb_endpoint_descriptor[d.interfaces[i].size() + 1]{};
        for (size_t e = 0; e < d.interfaces[i].size(); ++e) {
            eps[e].bEndpointAddress = d.interfaces[i][e].address;
            eps[e].bmAttributes = d.interfaces[i][e].attributes;
            eps[e].wMaxPacketSize = 64;
        }
        alt->endpoint = eps;
        itfs[i].altsetting = alt;
        itfs[i].num_altsetting = 1;
    }
    config->interface = itfs;
    return config;
}

}  // namespace

extern "C" {

int libusb_init(libusb_context** ctx)
{
    FakeUsbRecord("init");
    if (g_Usb.initResult != 0)
        return g_Usb.initResult;
    *ctx = new libusb_context;
    return 0;
}

void libusb_exit(libusb_context* ctx)
{
    FakeUsbRecord("exit");
    delete ctx;
}

int libusb_set_option(libusb_context*, enum libusb_option, ...) { return 0; }

ssize_t libusb_get_device_list(libusb_context*, libusb_device*** list)
{
    FakeUsbRecord("get_device_list");
    const size_t n = g_Usb.devices.size();
    auto** out = new libusb_device*[n + 1];
    for (size_t i = 0; i < n; ++i)
        out[i] = new libusb_device{i};
    out[n] = nullptr;
    *list = out;
    return static_cast<ssize_t>(n);
}

void libusb_free_device_list(libusb_device** list, int unref)
{
    if (!list)
        return;
    for (size_t i = 0; list[i]; ++i)
        if (unref)
            delete list[i];
    delete[] list;
}

libusb_device* libusb_ref_device(libusb_device* dev) { return new libusb_device{dev->index}; }
void libusb_unref_device(libusb_device* dev) { delete dev; }

int libusb_get_device_descriptor(libusb_device* dev, libusb_device_descriptor* desc)
{
    *desc = libusb_device_descriptor{};
    const FakeUsbDevice& d = FakeUsbAt(dev->index);
    desc->idVendor = d.vendor;
    desc->idProduct = d.product;
    desc->iProduct = d.productName.empty() ? 0 : 2;
    desc->bNumConfigurations = 1;
    return 0;
}

int libusb_open(libusb_device* dev, libusb_device_handle** handle)
{
    FakeUsbRecord("open " + std::to_string(dev->index));
    const FakeUsbDevice& d = FakeUsbAt(dev->index);
    if (d.openResult != 0)
        return d.openResult;
    *handle = new libusb_device_handle{dev->index};
    ++g_Usb.openHandles;
    return 0;
}

void libusb_close(libusb_device_handle* handle)
{
    FakeUsbRecord("close " + std::to_string(handle->index));
    --g_Usb.openHandles;
    delete handle;
}

libusb_device* libusb_get_device(libusb_device_handle* handle)
{
    // The handle's own device record, kept with it.
    static thread_local libusb_device device;
    device.index = handle->index;
    return &device;
}

int libusb_get_string_descriptor_ascii(libusb_device_handle* handle, uint8_t index, unsigned char* data, int length)
{
    const FakeUsbDevice& d = FakeUsbAt(handle->index);
    if (index != 2 || length <= 0)
        return LIBUSB_ERROR_INVALID_PARAM;
    const int n = std::min<int>(length - 1, static_cast<int>(d.productName.size()));
    std::memcpy(data, d.productName.data(), static_cast<size_t>(n));
    data[n] = 0;
    return n;
}

int libusb_kernel_driver_active(libusb_device_handle* handle, int itf)
{
    const FakeUsbDevice& d = FakeUsbAt(handle->index);
    return d.kernelDriver && itf < static_cast<int>(d.interfaces.size()) ? 1 : 0;
}

int libusb_detach_kernel_driver(libusb_device_handle* handle, int itf)
{
    FakeUsbRecord("detach " + std::to_string(itf));
    FakeUsbDevice& d = FakeUsbAt(handle->index);
    if (d.detachRefused)
        return LIBUSB_ERROR_BUSY;
    d.kernelDriver = false;
    return 0;
}

int libusb_claim_interface(libusb_device_handle* handle, int itf)
{
    FakeUsbRecord("claim " + std::to_string(itf));
    const FakeUsbDevice& d = FakeUsbAt(handle->index);
    if (itf >= static_cast<int>(d.interfaces.size()))
        return LIBUSB_ERROR_NOT_FOUND;
    return d.kernelDriver ? LIBUSB_ERROR_BUSY : d.claimResult;
}

int libusb_release_interface(libusb_device_handle*, int itf)
{
    FakeUsbRecord("release " + std::to_string(itf));
    return 0;
}

int libusb_get_active_config_descriptor(libusb_device* dev, libusb_config_descriptor** config)
{
    const FakeUsbDevice& d = FakeUsbAt(dev->index);
    if (d.activeConfiguration == 0)
        return LIBUSB_ERROR_NOT_FOUND;
    *config = FakeUsbConfig(d);
    return 0;
}

int libusb_get_config_descriptor(libusb_device* dev, uint8_t index, libusb_config_descriptor** config)
{
    if (index != 0)
        return LIBUSB_ERROR_NOT_FOUND;
    *config = FakeUsbConfig(FakeUsbAt(dev->index));
    return 0;
}

void libusb_free_config_descriptor(libusb_config_descriptor* config)
{
    if (!config)
        return;
    for (int i = 0; i < config->bNumInterfaces; ++i) {
        delete[] config->interface[i].altsetting->endpoint;
        delete config->interface[i].altsetting;
    }
    delete[] config->interface;
    delete config;
}

int libusb_get_configuration(libusb_device_handle* handle, int* config)
{
    *config = FakeUsbAt(handle->index).activeConfiguration;
    return 0;
}

int libusb_set_configuration(libusb_device_handle* handle, int config)
{
    FakeUsbRecord("set_configuration " + std::to_string(config));
    FakeUsbDevice& d = FakeUsbAt(handle->index);
    if (d.setConfigurationResult != 0)
        return d.setConfigurationResult;
    d.activeConfiguration = config;
    return 0;
}

int libusb_clear_halt(libusb_device_handle*, unsigned char endpoint)
{
    FakeUsbRecord("clear_halt " + std::to_string(endpoint));
    return 0;
}

int libusb_reset_device(libusb_device_handle*) { return 0; }

int libusb_bulk_transfer(libusb_device_handle* handle, unsigned char endpoint, unsigned char* data, int length,
                         int* transferred, unsigned int timeout)
{
    *transferred = 0;
    FakeUsbDevice& d = FakeUsbAt(handle->index);
    if (d.unplugged)
        return LIBUSB_ERROR_NO_DEVICE;
    const auto wait = std::chrono::milliseconds(timeout ? timeout : 100);
    if (endpoint & 0x80) {
        std::unique_lock<std::mutex> hold(g_Usb.lock);
        if (d.replies.empty()) {
            hold.unlock();
            std::this_thread::sleep_for(wait);
            return LIBUSB_ERROR_TIMEOUT;
        }
        std::string reply = d.replies.front();
        d.replies.pop_front();
        const int n = std::min<int>(length, static_cast<int>(reply.size()));
        std::memcpy(data, reply.data(), static_cast<size_t>(n));
        *transferred = n;
        return d.repliesTimeOut ? LIBUSB_ERROR_TIMEOUT : 0;
    }
    long take = std::min<long>(length, d.acceptPerTransfer);
    if (d.acceptInAll >= 0)
        take = std::min<long>(take, d.acceptInAll - static_cast<long>(d.received.size()));
    std::unique_lock<std::mutex> taking(g_Usb.lock);
    if (const long stop = g_Usb.stopTakingAfter; stop >= 0)
        take = std::min<long>(take, stop - static_cast<long>(d.received.size()));
    taking.unlock();
    if (take > 0) {
        std::lock_guard<std::mutex> hold(g_Usb.lock);
        d.lastTaken = std::chrono::steady_clock::now();
        d.received.append(reinterpret_cast<const char*>(data), static_cast<size_t>(take));
        for (long i = 0; d.answersStatus && i < take; ++i) {
            if (d.escapePending && data[i] == 0x05)
                d.replies.push_back(std::string("0\x03"));
            d.escapePending = !d.escapePending && data[i] == 0x1B;
        }
    }
    *transferred = static_cast<int>(std::max<long>(take, 0));
    if (*transferred < length) {
        std::this_thread::sleep_for(wait);
        return LIBUSB_ERROR_TIMEOUT;
    }
    return 0;
}

const char* libusb_strerror(int code)
{
    switch (code) {
    case LIBUSB_ERROR_ACCESS: return "Access denied (insufficient permissions)";
    case LIBUSB_ERROR_NO_DEVICE: return "No such device (it may have been disconnected)";
    case LIBUSB_ERROR_BUSY: return "Resource busy";
    case LIBUSB_ERROR_TIMEOUT: return "Operation timed out";
    default: return "Other error";
    }
}

}  // extern "C"
