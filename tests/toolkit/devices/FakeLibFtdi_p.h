#pragma once
// A fake of the libftdi calls. Its definitions take the place of the library's in the
// one test program whose test source includes this header (once), so the shipped
// classes run unchanged while the fake records every call and plays the chip.
#include <ftdi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct FakeFtdiChip {
    int vendor = 0;
    int product = 0;
    std::string description;
};

// The bus and the chip's behaviour; reset by each test.
struct FakeFtdiBus {
    std::vector<FakeFtdiChip> chips;
    std::vector<std::string> calls;
    int openResult = 0;
    // Bytes the chip takes per write call; 0 takes nothing (a stalled cutter).
    std::atomic<int> acceptPerWrite{1 << 20};
    // Bytes the chip takes in all before it stalls (-1: no end).
    std::atomic<long> acceptInAll{-1};
    std::atomic<long> accepted{0};
    int writeError = 0;
    ftdi_context* lastContext = nullptr;
};

FakeFtdiBus g_Bus;
libusb_device* FakeDevice(size_t index) { return reinterpret_cast<libusb_device*>(index + 1); }

int FakeFtdiRecord(const std::string& call)
{
    g_Bus.calls.push_back(call);
    return 0;
}

}  // namespace

extern "C" {

ftdi_context* ftdi_new(void)
{
    auto* ctx = new ftdi_context{};
    ctx->usb_read_timeout = 5000;
    ctx->usb_write_timeout = 5000;
    g_Bus.lastContext = ctx;
    return ctx;
}

void ftdi_free(ftdi_context* ftdi)
{
    if (g_Bus.lastContext == ftdi)
        g_Bus.lastContext = nullptr;
    delete ftdi;
}

int ftdi_usb_find_all(ftdi_context*, ftdi_device_list** devlist, int vendor, int product)
{
    g_Bus.calls.push_back("find_all");
    int count = 0;
    ftdi_device_list** tail = devlist;
    *devlist = nullptr;
    for (size_t i = 0; i < g_Bus.chips.size(); ++i) {
        if (g_Bus.chips[i].vendor != vendor || g_Bus.chips[i].product != product)
            continue;
        *tail = new ftdi_device_list{nullptr, FakeDevice(i)};
        tail = &(*tail)->next;
        ++count;
    }
    return count;
}

void ftdi_list_free(ftdi_device_list** devlist)
{
    while (*devlist) {
        ftdi_device_list* next = (*devlist)->next;
        delete *devlist;
        *devlist = next;
    }
}

int ftdi_usb_get_strings(ftdi_context*, libusb_device* dev, char*, int, char* description, int desc_len, char*, int)
{
    const size_t index = reinterpret_cast<size_t>(dev) - 1;
    g_Bus.calls.push_back("get_strings " + std::to_string(index));
    snprintf(description, static_cast<size_t>(desc_len), "%s", g_Bus.chips[index].description.c_str());
    return 0;
}

int ftdi_usb_open_desc_index(ftdi_context*, int vendor, int product, const char*, const char*, unsigned int index)
{
    g_Bus.calls.push_back("open " + std::to_string(vendor) + ":" + std::to_string(product) + " #" + std::to_string(index));
    return g_Bus.openResult;
}

int ftdi_usb_close(ftdi_context*)
{
    return FakeFtdiRecord("close");
}

int ftdi_usb_reset(ftdi_context*) { return 0; }

int ftdi_write_data(ftdi_context*, const unsigned char*, int size)
{
    if (g_Bus.writeError)
        return g_Bus.writeError;
    long take = std::min(size, g_Bus.acceptPerWrite.load());
    if (g_Bus.acceptInAll >= 0)
        take = std::min(take, g_Bus.acceptInAll - g_Bus.accepted);
    g_Bus.accepted += take;
    return static_cast<int>(take);
}

int ftdi_read_data(ftdi_context*, unsigned char*, int) { return 0; }

int ftdi_set_baudrate(ftdi_context*, int baudrate)
{
    return FakeFtdiRecord("baudrate " + std::to_string(baudrate));
}

int ftdi_set_line_property(ftdi_context*, ftdi_bits_type bits, ftdi_stopbits_type sbit, ftdi_parity_type parity)
{
    return FakeFtdiRecord("line " + std::to_string(bits) + " " + std::to_string(sbit) + " " + std::to_string(parity));
}

int ftdi_setflowctrl(ftdi_context*, int flowctrl)
{
    return FakeFtdiRecord("flow " + std::to_string(flowctrl));
}

int ftdi_setflowctrl_xonxoff(ftdi_context*, unsigned char xon, unsigned char xoff)
{
    return FakeFtdiRecord("xonxoff " + std::to_string(xon) + " " + std::to_string(xoff));
}

int ftdi_read_data_set_chunksize(ftdi_context*, unsigned int chunksize)
{
    return FakeFtdiRecord("read chunk " + std::to_string(chunksize));
}

int ftdi_write_data_set_chunksize(ftdi_context*, unsigned int chunksize)
{
    return FakeFtdiRecord("write chunk " + std::to_string(chunksize));
}

int ftdi_set_event_char(ftdi_context*, unsigned char eventch, unsigned char enable)
{
    return FakeFtdiRecord("event char " + std::to_string(eventch) + " " + std::to_string(enable));
}

int ftdi_set_error_char(ftdi_context*, unsigned char errorch, unsigned char enable)
{
    return FakeFtdiRecord("error char " + std::to_string(errorch) + " " + std::to_string(enable));
}

int ftdi_set_latency_timer(ftdi_context*, unsigned char latency)
{
    return FakeFtdiRecord("latency " + std::to_string(latency));
}

int ftdi_set_bitmode(ftdi_context*, unsigned char bitmask, unsigned char mode)
{
    return FakeFtdiRecord("bitmode " + std::to_string(bitmask) + " " + std::to_string(mode));
}

}  // extern "C"

namespace {

// Two chips with the same ids, each taking every byte.
void FakeFtdiReset()
{
    g_Bus.chips = {{0x0403, 0x6001, "FT232R USB UART"}, {0x0403, 0x6001, "Second Cutter"}};
    g_Bus.calls.clear();
    g_Bus.openResult = 0;
    g_Bus.acceptPerWrite = 1 << 20;
    g_Bus.acceptInAll = -1;
    g_Bus.accepted = 0;
    g_Bus.writeError = 0;
}

}  // namespace
