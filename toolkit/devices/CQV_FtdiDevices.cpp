/*
 * Reaches an FTDI bridge through its serial line. Only CQV_FtdiDeviceIOMac really opens one:
 * OpenDevice tries the line settings, opens the port record's path, saves the line's state and
 * switches it to raw mode, and Close puts that state back. The other two classes keep settings and
 * give fixed answers. Transfers on a descriptor are single system calls, so they can succeed with
 * fewer bytes than asked for.
 */
#include "toolkit/devices/CQV_FtdiDevices.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

// Built on first use, so it is ready even for a call made during static initialisation.
std::string& SysfsRoot()
{
    static std::string root = "/sys";
    return root;
}

// One write() on the descriptor; the count is 0 on error.
bool WriteOnce(int fd, const void* data, size_t length, size_t* written)
{
    const ssize_t n = ::write(fd, data, length);
    if (written)
        *written = n > 0 ? static_cast<size_t>(n) : 0;
    // A short write is a success too; the caller has to compare the count with the length.
    return n >= 0;
}

bool ReadOnce(int fd, void* buffer, size_t length, size_t* read)
{
    const ssize_t n = ::read(fd, buffer, length);
    if (read)
        *read = n > 0 ? static_cast<size_t>(n) : 0;
    // End of file counts as success with 0 bytes.
    return n >= 0;
}

}  // namespace

bool QV_IsKernelModuleLoaded(const char* module)
{
    if (!module || !*module)
        return false;
    struct stat st;
    // The kernel shows a module as a folder, so "ftdi_sio" is looked up as /sys/module/ftdi_sio.
    return stat((SysfsRoot() + "/module/" + module).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void QV_SetSysfsRootForTests(const char* root) { SysfsRoot() = root ? root : "/sys"; }

bool IsFtdiVendorDriverLoaded() { return QV_IsKernelModuleLoaded("ftdi_sio"); }

bool QV_FtdiPlaceholderStatus(uint32_t* receive, uint32_t* transmit, uint32_t* event)
{
    if (receive)
        *receive = 1;
    if (transmit)
        *transmit = 0;
    if (event)
        *event = 0;
    return true;
}

bool CQV_FtdiDeviceIO::OpenPort(const QV_SERIAL_SETTINGS* settings)
{
    QV_SerialSettingsCopy(&m_Serial, settings);
    return true;
}

bool CQV_FtdiDeviceIO::Write(const void* data, size_t length, size_t* written)
{
    return WriteOnce(m_nFd, data, length, written);
}

bool CQV_FtdiDeviceIO::Read(void* buffer, size_t length, size_t* read) { return ReadOnce(m_nFd, buffer, length, read); }

bool CQV_FtdiDeviceIO::WriteBytewise(const void* data, size_t count, size_t* written)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < count; ++i) {
        const ssize_t n = ::write(m_nFd, bytes + i, 1);
        if (n < 0)
            return false;
        if (written)
            *written += static_cast<size_t>(n);
    }
    return true;
}

bool CQV_FtdiDeviceLibUsb::OpenPort(const QV_SERIAL_SETTINGS* settings)
{
    QV_SerialSettingsCopy(&m_Serial, settings);
    // The settings are kept, but false tells the caller that no port was opened.
    return false;
}

void QV_FtdiSerialSettings_Init(QV_FTDI_SERIAL_SETTINGS* settings)
{
    if (settings)
        *settings = QV_FTDI_SERIAL_SETTINGS{};
}

QV_FTDI_SERIAL_SETTINGS* QV_FtdiSerialSettings_Copy(QV_FTDI_SERIAL_SETTINGS* target,
                                                    const QV_FTDI_SERIAL_SETTINGS* source)
{
    if (target && source)
        *target = *source;
    return target;
}

namespace {
// The termios constant of a line speed in baud; B0 for one the line does not know.
speed_t LineSpeed(int64_t baud)
{
    // The B constants are codes, not always the baud number itself, hence the table. A speed not
    // listed, such as 10000, gives B0, which on a real line means hang up, so callers must refuse
    // it.
    static const struct {
        int64_t baud;
        speed_t value;
    } kSpeeds[] = {{1200, B1200},   {2400, B2400},     {4800, B4800},     {9600, B9600},
                   {19200, B19200}, {38400, B38400},   {57600, B57600},   {115200, B115200},
                   {230400, B230400}, {460800, B460800}, {921600, B921600}};
    for (const auto& s : kSpeeds)
        if (s.baud == baud)
            return s.value;
    return B0;
}

tcflag_t DataBits(uint8_t bits)
{
    switch (bits) {
    case 5:
        return CS5;
    case 6:
        return CS6;
    case 7:
        return CS7;
    // Reached only for 8, as the caller has already refused anything outside 5 to 8.
    default:
        return CS8;
    }
}
} // namespace

bool QV_FtdiSerialSettings_Apply(const QV_FTDI_SERIAL_SETTINGS& settings, termios* line)
{
    const speed_t speed = LineSpeed(settings.nSpeed);
    if (!line || speed == B0 || settings.nDataBits < 5 || settings.nDataBits > 8)
        return false;
    termios& t = *line;
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
    // A parity other than 0, 1 or 2 leaves the line's own. PARODD has no effect once PARENB is
    // off.
    if (settings.nParity == 0) {
        t.c_cflag &= ~PARENB;
    } else if (settings.nParity == 1) {
        t.c_cflag |= PARENB | PARODD;
    } else if (settings.nParity == 2) {
        t.c_cflag |= PARENB;
        t.c_cflag &= ~PARODD;
    }
    if (settings.nStopBits == 0)
        t.c_cflag &= ~CSTOPB;
    else if (settings.nStopBits == 2)
        t.c_cflag |= CSTOPB;
    // The size is a field of several bits and must be emptied first: adding CS7 to a line at CS8
    // would leave it at CS8.
    t.c_cflag &= ~CSIZE;
    t.c_cflag |= DataBits(settings.nDataBits);
    return true;
}

bool CQV_FtdiDeviceIOMac::OpenDevice()
{
    m_nFd = -1;
    // A trial on a scratch record, so bad settings fail before the tty is touched.
    termios check{};
    if (!QV_FtdiSerialSettings_Apply(m_Line, &check))
        return false;
    const char* path = m_Port.strPath.GetString();
    if (!path || !*path)
        return false;
    // O_NONBLOCK keeps the open from waiting for a carrier signal, and O_NOCTTY keeps the tty from
    // becoming the program's controlling terminal.
    const int fd = ::open(path, O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // TIOCEXCL turns away further opens, and clearing the flags makes reads and writes block
    // again. The state is saved before any change so that Close can restore it.
    if (ioctl(fd, TIOCEXCL) != 0 || fcntl(fd, F_SETFL, 0) != 0 || tcgetattr(fd, &m_Saved) != 0) {
        ::close(fd);
        return false;
    }
    termios t = m_Saved;
    // Must come before the line settings are applied: it sets 8 data bits and no parity, and would
    // undo a choice such as 7 bits with even parity.
    cfmakeraw(&t);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 1;
    QV_FtdiSerialSettings_Apply(m_Line, &t);
    // CLOCAL ignores the modem control lines and CREAD turns the receiver on.
    t.c_cflag |= CLOCAL | CREAD;
    t.c_lflag &= ~(ICANON | ISIG | ECHO | ECHOE);
    t.c_oflag &= ~OPOST;
    if (tcsetattr(fd, TCSANOW, &t) != 0) {
        ::close(fd);
        return false;
    }
    m_nFd = fd;
    return true;
}

bool CQV_FtdiDeviceIOMac::Close()
{
    if (m_nFd > 0) {
        // tcdrain could wait for ever on a stopped line: wait a bounded time instead.
        int pending = 0;
        // At most 50 waits of 20 ms, about one second in all; it ends early when the queue is
        // empty or cannot be queried.
        for (int i = 0; i < 50 && ioctl(m_nFd, TIOCOUTQ, &pending) == 0 && pending > 0; ++i)
            usleep(20000);
        // TCSANOW does not wait for output, so this must follow the wait, or the last bytes could
        // leave at the restored speed.
        tcsetattr(m_nFd, TCSANOW, &m_Saved);
        ::close(m_nFd);
        m_nFd = -1;
    }
    return true;
}

bool CQV_FtdiDeviceIOMac::Write(const void* data, size_t length, size_t* written)
{
    return WriteOnce(m_nFd, data, length, written);
}

// Waits until at least one byte is there, since OpenDevice sets VMIN to 1. Before a successful
// open the descriptor is -1 and the read fails.
bool CQV_FtdiDeviceIOMac::Read(void* buffer, size_t length, size_t* read) { return ReadOnce(m_nFd, buffer, length, read); }

