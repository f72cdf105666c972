/*
 * Finds an FTDI chip by its USB ids, opens it through libftdi and moves bytes with time limits.
 * Open only searches and remembers the ids and an index; OpenDevice, which OpenPort calls, does
 * the opening, so Open has to succeed first. The libftdi handle is made at the first opening and
 * kept across Close until the destructor, while m_bOpen tells whether the USB device behind it is
 * open. The line settings and transfers refuse to work while that flag is false. Write and Read
 * wait in loops of their own, bounded by the values from SetTimeouts.
 */
#include "toolkit/devices/CQV_FtdiDll.h"

#include <ftdi.h>
#include <strings.h>

#include "toolkit/core/CQV_LogFile.h"

#include <chrono>
#include <thread>

namespace {

constexpr int64_t kFtdiLongestWaitMs = 10000;

// Zero, negative and too large values become the longest wait, so no caller can wait without end:
// 500 stays 500, while 0, -1 and 60000 give 10000.
int64_t FtdiWaitMs(int64_t ms) { return ms > 0 && ms < kFtdiLongestWaitMs ? ms : kFtdiLongestWaitMs; }

}  // namespace

CQV_FtdiDll::~CQV_FtdiDll()
{
    // The USB device has to be closed before the handle it was opened on is freed.
    Close();
    if (m_pHandle)
        ftdi_free(m_pHandle);
}

bool CQV_FtdiDll::Open(int64_t vendorId, int64_t productId, const char* namePattern)
{
    // A failed search must not leave the index of an earlier one, because OpenDevice takes any
    // index from 0 up as a device found.
    m_nDeviceIndex = -1;
    ftdi_context* ctx = ftdi_new();
    if (!ctx)
        return false;
    ftdi_device_list* list = nullptr;
    const int count = ftdi_usb_find_all(ctx, &list, static_cast<int>(vendorId), static_cast<int>(productId));
    if (count > 0) {
        // Only the first device with the ids is considered, as with the vendor library.
        char description[256] = {};
        const bool any = !namePattern || !*namePattern;
        // The description is read only when there is a pattern to compare, since reading it means
        // opening the device. Strings that cannot be read count as no match.
        if (any || (ftdi_usb_get_strings(ctx, list->dev, nullptr, 0, description, sizeof description, nullptr, 0) == 0
                    && strcasecmp(description, namePattern) == 0))
            m_nDeviceIndex = 0;
    }
    if (list)
        ftdi_list_free(&list);
    // Nothing from this context is kept. OpenDevice searches again by ids and index on the lasting
    // handle.
    ftdi_free(ctx);
    m_nVendorId = vendorId;
    m_nProductId = productId;
    if (m_nDeviceIndex < 0 && m_pLog)
        m_pLog->Log("FTDI device %04llX:%04llX: not found", static_cast<unsigned long long>(vendorId),
                    static_cast<unsigned long long>(productId));
    return m_nDeviceIndex >= 0;
}

bool CQV_FtdiDll::OpenDevice()
{
    if (m_nDeviceIndex < 0)
        return false;
    // The handle outlives Close, so a later opening uses it again with the settings stored in it.
    if (!m_pHandle && !(m_pHandle = ftdi_new()))
        return false;
    // Opening twice on one handle would lose the first USB connection. This also clears m_bOpen,
    // so a failed opening below leaves the object closed.
    Close();
    const int rc = ftdi_usb_open_desc_index(m_pHandle, static_cast<int>(m_nVendorId), static_cast<int>(m_nProductId),
                                            nullptr, nullptr, static_cast<unsigned>(m_nDeviceIndex));
    if (rc != 0) {
        // libftdi: -3 no device, -4/-5 open or claim refused (permissions or another driver).
        const char* reason = rc == -3 ? "not found"
            : rc == -4 ? "permission denied (install the udev rules from resources/udev)"
            : rc == -5 ? "busy" : "open failed";
        if (m_pLog)
            m_pLog->Log("FTDI device %04llX:%04llX: %s (%d)", static_cast<unsigned long long>(m_nVendorId),
                        static_cast<unsigned long long>(m_nProductId), reason, rc);
        return false;
    }
    m_bOpen = true;
    return true;
}

bool CQV_FtdiDll::Close()
{
    // The flag guards against closing twice and against a handle that was not made yet. The handle
    // itself stays allocated for the next opening.
    if (m_bOpen)
        ftdi_usb_close(m_pHandle);
    m_bOpen = false;
    return true;
}

bool CQV_FtdiDll::Reset()
{
    if (m_bOpen)
        ftdi_usb_reset(m_pHandle);
    return true;
}

bool CQV_FtdiDll::Write(const void* data, size_t length, size_t* written)
{
    // Cleared before the first refusal, so a caller that reads the count after a false result
    // finds 0.
    if (written)
        *written = 0;
    if (!m_bOpen)
        return false;
    const auto* bytes = static_cast<const unsigned char*>(data);
    size_t done = 0;
    // libftdi writes in chunks, each bounded by the chip's write time-out; the write
    // fails only when nothing has moved for the whole time-out.
    auto lastMoved = std::chrono::steady_clock::now();
    // The default write time-out of 0 becomes 10 s here.
    const auto limit = std::chrono::milliseconds(FtdiWaitMs(m_nWriteTimeoutMs));
    const char* reason = nullptr;
    while (done < length) {
        if (IsCancelled()) {
            reason = "cancelled";
            break;
        }
        // The limit runs from the last progress, not from the start. With a 10 s limit, a long
        // write that moves some bytes every second may take minutes and still succeed.
        if (std::chrono::steady_clock::now() - lastMoved >= limit) {
            reason = "timed out";
            break;
        }
        const int n = ftdi_write_data(m_pHandle, bytes + done, static_cast<int>(length - done));
        if (n < 0) {
            // The negative libftdi code is kept for the caller, and the bytes counted up to here
            // are still reported through written.
            m_nTransferStatus = n;
            reason = "unplugged";
            break;
        }
        if (n > 0) {
            done += static_cast<size_t>(n);
            lastMoved = std::chrono::steady_clock::now();
        } else {
            // Nothing was accepted this time, so a short pause keeps the loop from using a whole
            // processor core.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // Only a finished write clears the status. A cancelled or timed-out one leaves the earlier
    // value in place.
    if (!reason)
        m_nTransferStatus = 0;
    if (reason && m_pLog)
        m_pLog->Log("FTDI write to %04llX:%04llX stopped after %zu of %zu bytes: %s",
                    static_cast<unsigned long long>(m_nVendorId), static_cast<unsigned long long>(m_nProductId), done,
                    length, reason);
    if (written)
        *written = done;
    return done == length;
}

bool CQV_FtdiDll::Read(void* buffer, size_t length, size_t* read)
{
    if (read)
        *read = 0;
    if (!m_bOpen)
        return false;
    auto* bytes = static_cast<unsigned char*>(buffer);
    size_t done = 0;
    // libftdi answers at once with what has come; wait for the rest by the clock.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(FtdiWaitMs(m_nReadTimeoutMs));
    // Unlike in Write, the deadline is fixed at the start and arriving bytes do not extend it.
    // Cancellation and deadline are checked after a read attempt, so bytes already waiting are
    // fetched even with a very short time-out.
    while (done < length) {
        const int n = ftdi_read_data(m_pHandle, bytes + done, static_cast<int>(length - done));
        if (n < 0) {
            m_nTransferStatus = n;
            if (read)
                *read = done;
            return false;
        }
        done += static_cast<size_t>(n);
        if (done < length) {
            if (std::chrono::steady_clock::now() >= deadline)
                break;
            if (IsCancelled()) {
                if (read)
                    *read = done;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // A time-out ends here too and counts as success. With length 10 and 4 bytes arrived by the
    // deadline, the result is true and *read is 4, so callers must compare the count.
    m_nTransferStatus = 0;
    if (read)
        *read = done;
    return true;
}

bool CQV_FtdiDll::SetBaudRate(int64_t rate) { return m_bOpen && ftdi_set_baudrate(m_pHandle, static_cast<int>(rate)) == 0; }

bool CQV_FtdiDll::SetFlowControl(uint16_t mode, uint8_t xon, uint8_t xoff)
{
    if (!m_bOpen)
        return false;
    // Software flow control has its own libftdi call because the chip must be told the two
    // characters.
    if (mode == QV_FTDI_FLOW_XON_XOFF)
        return ftdi_setflowctrl_xonxoff(m_pHandle, xon, xoff) == 0;
    // The mode is compared as a whole value, not as a set of bits: 0x100 gives RTS/CTS, while
    // 0x300 matches nothing and turns flow control off.
    const int flow = mode == QV_FTDI_FLOW_RTS_CTS ? SIO_RTS_CTS_HS : mode == QV_FTDI_FLOW_DTR_DSR ? SIO_DTR_DSR_HS : SIO_DISABLE_FLOW_CTRL;
    return ftdi_setflowctrl(m_pHandle, flow) == 0;
}

bool CQV_FtdiDll::SetDataCharacteristics(uint8_t dataBits, uint8_t stopBits, uint8_t parity)
{
    if (!m_bOpen)
        return false;
    // The arguments are codes, with a default for anything unlisted. Stop bits 0 means one, 1
    // means one and a half and 2 means two, so 8N1 is passed as (8, 0, 0).
    const auto bits = dataBits == 7 ? BITS_7 : BITS_8;
    const auto stop = stopBits == 2 ? STOP_BIT_2 : stopBits == 1 ? STOP_BIT_15 : STOP_BIT_1;
    const auto par = parity == 1 ? ODD : parity == 2 ? EVEN : parity == 3 ? MARK : parity == 4 ? SPACE : NONE;
    return ftdi_set_line_property(m_pHandle, bits, stop, par) == 0;
}

bool CQV_FtdiDll::SetTimeouts(int64_t readMs, int64_t writeMs)
{
    m_nReadTimeoutMs = readMs;
    m_nWriteTimeoutMs = writeMs;
    // The members limit the loops in Read and Write, and the handle's fields limit the single USB
    // transfers inside them. Both go through FtdiWaitMs, since libusb would take 0 as no limit at
    // all.
    if (m_pHandle) {
        m_pHandle->usb_write_timeout = static_cast<int>(FtdiWaitMs(writeMs));
        m_pHandle->usb_read_timeout = static_cast<int>(FtdiWaitMs(readMs));
    }
    return true;
}

bool CQV_FtdiDll::GetStatus(uint32_t* receive, uint32_t* transmit, uint32_t* event)
{
    if (!m_bOpen)
        return false;
    if (receive)
        *receive = m_pHandle->readbuffer_remaining;
    if (transmit)
        *transmit = 0;
    if (event)
        *event = 0;
    return true;
}

// Works because GetStatus accepts null for the counts that are not wanted.
bool CQV_FtdiDll::GetQueueStatus(uint32_t* count) { return GetStatus(count, nullptr, nullptr); }

bool CQV_FtdiDll::SetUsbParameters(uint32_t inTransferSize, uint32_t outTransferSize)
{
    // Changing the read chunk size makes libftdi drop the received bytes it holds, so this belongs
    // before the traffic. If the second call fails, the new read size stays in force.
    return m_bOpen && ftdi_read_data_set_chunksize(m_pHandle, inTransferSize) == 0
        && ftdi_write_data_set_chunksize(m_pHandle, outTransferSize) == 0;
}

bool CQV_FtdiDll::SetChars(uint8_t eventChar, uint8_t eventEnable, uint8_t errorChar, uint8_t errorEnable)
{
    return m_bOpen && ftdi_set_event_char(m_pHandle, eventChar, eventEnable) == 0
        && ftdi_set_error_char(m_pHandle, errorChar, errorEnable) == 0;
}

// The chip holds a partly filled packet back for this long. libftdi refuses 0, so the range is 1
// to 255.
bool CQV_FtdiDll::SetLatencyTimer(uint8_t ms) { return m_bOpen && ftdi_set_latency_timer(m_pHandle, ms) == 0; }

bool CQV_FtdiDll::SetBitMode(uint8_t mask, uint8_t mode) { return m_bOpen && ftdi_set_bitmode(m_pHandle, mask, mode) == 0; }

bool CQV_FtdiDll::WriteBytewise(const void* data, size_t count, size_t* written)
{
    // Every byte is preceded by the pause, the first one included: with 1000 microseconds, 100
    // bytes take at least 0.1 s. The count is added to *written, so the caller sets it to 0
    // beforehand.
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < count; ++i) {
        std::this_thread::sleep_for(std::chrono::microseconds(m_nBytePauseUs));
        size_t one = 0;
        if (Write(bytes + i, 1, &one) && written)
            *written += one;
    }
    return true;
}
