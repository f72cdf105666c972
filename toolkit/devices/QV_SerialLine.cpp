#include "toolkit/devices/QV_SerialLine.h"

#include <asm/ioctls.h>
#include <cerrno>
#include <chrono>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "toolkit/core/CQV_LogFile.h"

namespace {

// The kernel's termios2 record; its header cannot be included beside <termios.h>.
struct SerialTermios2 {
    tcflag_t c_iflag;
    tcflag_t c_oflag;
    tcflag_t c_cflag;
    tcflag_t c_lflag;
    cc_t c_line;
    cc_t c_cc[19];
    speed_t c_ispeed;
    speed_t c_ospeed;
};
constexpr unsigned kSerialBother = 0010000;
// Unbounded waits in the settings still end: a line quiet this long is dead.
constexpr int64_t kSerialLongestWaitMs = 10000;

speed_t SerialSpeedConstant(int64_t rate)
{
    switch (rate) {
    case 50: return B50;
    case 75: return B75;
    case 110: return B110;
    case 134: return B134;
    case 150: return B150;
    case 200: return B200;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 1800: return B1800;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    case 460800: return B460800;
    case 500000: return B500000;
    case 576000: return B576000;
    case 921600: return B921600;
    case 1000000: return B1000000;
    default: return 0;
    }
}

void SerialLogErrno(CQV_LogFile* log, const char* format)
{
    const int err = errno;
    if (log)
        log->Log(format, err, strerror(err));
}

}  // namespace

std::atomic<int64_t> QV_SerialLine::s_nWriteWaitCapMs{0};

namespace {

int64_t SerialWaitMs(int64_t configured)
{
    return configured > 0 && configured < kSerialLongestWaitMs ? configured : kSerialLongestWaitMs;
}

// Waits are cut into slices this long so a cancel is seen quickly.
constexpr int64_t kSerialSliceMs = 100;

int64_t SerialMsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

// The reason in words for an open that failed with err.
const char* SerialOpenReason(int err)
{
    switch (err) {
    case ENOENT:
    case ENODEV:
    case ENXIO: return "not found";
    case EACCES:
    case EPERM: return "permission denied (install the udev rules from resources/udev)";
    case EBUSY: return "busy";
    default: return strerror(err);
    }
}

}  // namespace

int QV_SerialModemLines(int64_t flowControl)
{
    const bool rts = (flowControl & QV_FLOW_RTSCTS_RAISED) != 0;
    const bool dtr = (flowControl & QV_FLOW_DTRDSR_RAISED) != 0;
    if (rts && dtr)
        return TIOCM_DTR | TIOCM_RTS | TIOCM_CTS | TIOCM_DSR;
    if (rts)
        return TIOCM_RTS | TIOCM_CTS;
    if (dtr)
        return TIOCM_DTR | TIOCM_DSR;
    return 0;
}

bool QV_SerialBuildAttributes(const QV_SERIAL_SETTINGS& settings, termios* t)
{
    cfmakeraw(t);
    t->c_cc[VMIN] = static_cast<cc_t>(settings.nReadMinBytes & 0xFF);
    t->c_cc[VTIME] = static_cast<cc_t>(settings.nReadWaitTenths & 0xFF);
    const speed_t speed = SerialSpeedConstant(settings.nBaudRate);
    if (speed != 0)
        cfsetspeed(t, speed);
    if (settings.nParity == 0) {
        t->c_cflag &= ~PARENB;
    } else if (settings.nParity == 1) {
        t->c_cflag |= PARENB | PARODD;
    } else if (settings.nParity == 2) {
        t->c_cflag |= PARENB;
        t->c_cflag &= ~PARODD;
    }
    if (settings.nStopBits == 0)
        t->c_cflag &= ~CSTOPB;
    else if (settings.nStopBits == 2)
        t->c_cflag |= CSTOPB;
    t->c_cflag &= ~CSIZE;
    t->c_cflag |= settings.nDataBits == 8 ? CS8 : settings.nDataBits == 7 ? CS7 : CS5;
    if (settings.nFlowControl & (QV_FLOW_RTSCTS_RAISED | QV_FLOW_RTSCTS))
        t->c_cflag |= CRTSCTS;
    else
        t->c_cflag &= ~CRTSCTS;
    t->c_cflag |= CREAD | CLOCAL;
    t->c_lflag &= ~(ECHO | ECHOE | ICANON | ISIG);
    t->c_oflag &= ~OPOST;
    if (settings.nFlowControl & QV_FLOW_XONXOFF) {
        t->c_cc[VSTART] = 0x11;
        t->c_cc[VSTOP] = 0x13;
        t->c_iflag |= IXON | IXOFF | IXANY;
    } else {
        t->c_iflag &= ~(IXON | IXOFF | IXANY);
    }
    return speed != 0;
}

bool QV_SerialSetOddSpeed(int fd, int64_t baudRate)
{
    if (baudRate <= 0 || baudRate > 0x7FFFFFFF)
        return false;
    SerialTermios2 t2{};
    if (ioctl(fd, _IOR('T', 0x2A, SerialTermios2), &t2) != 0)
        return false;
    t2.c_cflag &= ~static_cast<tcflag_t>(CBAUD);
    t2.c_cflag |= kSerialBother;
    t2.c_ispeed = t2.c_ospeed = static_cast<speed_t>(baudRate);
    return ioctl(fd, _IOW('T', 0x2B, SerialTermios2), &t2) == 0;
}

bool QV_SerialLine::Open(const char* path, const QV_SERIAL_SETTINGS& settings, CQV_LogFile* log)
{
    Close();
    m_pLog = log;
    m_nReadTimeoutMs = settings.nReadTimeout;
    m_nWriteTimeoutMs = settings.nWriteTimeout;
    m_strPath = path ? path : "";
    if (!path || !*path) {
        if (log)
            log->Log("Empty path");
        return false;
    }
    // The line stays non-blocking: reads and writes wait in poll() with a time-out.
    const int fd = ::open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (log)
            log->Log("Open failed: %s: %s (%d)", path, SerialOpenReason(err), err);
        return false;
    }
    const auto fail = [&](const char* format) {
        SerialLogErrno(log, format);
        ::close(fd);
        return false;
    };
    if (ioctl(fd, TIOCEXCL) != 0) {
        const int err = errno;
        if (log)
            log->Log("Open failed: %s: %s (%d)", path, err == EBUSY ? "busy" : strerror(err), err);
        ::close(fd);
        return false;
    }
    if (tcgetattr(fd, &m_Saved) != 0)
        return fail("Get Attributes failed: %d, %s");
    termios t = m_Saved;
    const bool plainSpeed = QV_SerialBuildAttributes(settings, &t);
    if (settings.nFlowControl & (QV_FLOW_DTRDSR_RAISED | QV_FLOW_DTRDSR)) {
        if (log)
            log->Log("DTR/DSR flow control is not available here; the line runs without it");
    }
    if (tcsetattr(fd, TCSANOW, &t) != 0)
        return fail("Set Attributes failed: %d, %s");
    if (!plainSpeed && !QV_SerialSetOddSpeed(fd, settings.nBaudRate))
        return fail("Set Speed failed: %d, %s");
    int lines = QV_SerialModemLines(settings.nFlowControl);
    (void)ioctl(fd, TIOCMSET, &lines);
    m_nFd = fd;
    return true;
}

bool QV_SerialLine::Close()
{
    if (m_nFd < 0)
        return true;
    // tcdrain can block for ever on a stopped line; wait a bounded time for the output.
    int pending = 0;
    for (int i = 0; i < 50; ++i) {
        if (ioctl(m_nFd, TIOCOUTQ, &pending) != 0)
            pending = 0;
        if (pending == 0)
            break;
        usleep(20000);
    }
    // Output is thrown away only when the line is stuck: a pseudo-terminal or a bridge
    // reports an empty queue while its reader still has the job's last bytes to read.
    tcflush(m_nFd, pending > 0 ? TCIOFLUSH : TCIFLUSH);
    tcsetattr(m_nFd, TCSANOW, &m_Saved);
    ::close(m_nFd);
    m_nFd = -1;
    return true;
}

bool QV_SerialLine::Write(const void* data, size_t length, size_t* written)
{
    if (written)
        *written = 0;
    if (m_nFd < 0)
        return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    const int64_t cap = s_nWriteWaitCapMs.load();
    const int64_t limitMs = cap > 0 ? std::min(SerialWaitMs(m_nWriteTimeoutMs), cap) : SerialWaitMs(m_nWriteTimeoutMs);
    size_t done = 0;
    // The time-out counts from the last byte that moved, so a slow reader that keeps
    // draining never fails, and a stopped one fails after the time-out, not later.
    auto lastMoved = std::chrono::steady_clock::now();
    const char* reason = nullptr;
    while (done < length) {
        if (m_pCancel && m_pCancel->load()) {
            reason = "cancelled";
            break;
        }
        const int64_t quietMs = SerialMsSince(lastMoved);
        if (quietMs >= limitMs) {
            reason = "timed out";
            break;
        }
        pollfd p{m_nFd, POLLOUT, 0};
        const int ready = poll(&p, 1, static_cast<int>(std::min(kSerialSliceMs, limitMs - quietMs)));
        if (ready < 0 && errno != EINTR) {
            reason = "unplugged";
            break;
        }
        if (ready <= 0)
            continue;
        if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) {
            reason = "unplugged";
            break;
        }
        const ssize_t n = ::write(m_nFd, bytes + done, length - done);
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR)
                continue;
            reason = errno == EIO || errno == ENODEV || errno == ENXIO ? "unplugged" : strerror(errno);
            break;
        }
        if (n > 0) {
            done += static_cast<size_t>(n);
            lastMoved = std::chrono::steady_clock::now();
        }
    }
    if (reason && m_pLog)
        m_pLog->Log("Serial write to %s stopped after %zu of %zu bytes: %s", m_strPath.c_str(), done, length, reason);
    if (written)
        *written = done;
    return done == length;
}

bool QV_SerialLine::Read(void* buffer, size_t length, size_t* read)
{
    if (read)
        *read = 0;
    if (m_nFd < 0)
        return false;
    if (length == 0)
        return true;
    const int64_t limitMs = SerialWaitMs(m_nReadTimeoutMs);
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        if (m_pCancel && m_pCancel->load()) {
            if (m_pLog)
                m_pLog->Log("Serial read from %s: cancelled", m_strPath.c_str());
            return false;
        }
        const int64_t waitedMs = SerialMsSince(start);
        if (waitedMs >= limitMs)
            return true;  // nothing came in time
        pollfd p{m_nFd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(std::min(kSerialSliceMs, limitMs - waitedMs)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
            continue;
        if (ready < 0 || (p.revents & (POLLERR | POLLNVAL)) || ((p.revents & POLLHUP) && !(p.revents & POLLIN))) {
            if (m_pLog)
                m_pLog->Log("Serial read from %s: unplugged", m_strPath.c_str());
            return false;
        }
        const ssize_t n = ::read(m_nFd, buffer, length);
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR)
                continue;
            if (m_pLog)
                m_pLog->Log("Serial read from %s failed: %s", m_strPath.c_str(), strerror(errno));
            return false;
        }
        if (n == 0) {
            if (m_pLog)
                m_pLog->Log("Serial read from %s: unplugged", m_strPath.c_str());
            return false;  // end of file: the device went away
        }
        if (read)
            *read = static_cast<size_t>(n);
        return true;
    }
}
