/*
 * Finds a paired Bluetooth cutter by name, connects to it and moves bytes over one descriptor,
 * which is either an RFCOMM socket or a tty. Open only looks the cutter up through BlueZ and
 * leaves its address and name in m_Port; OpenPort turns that path into a connection, so m_Port has
 * to be filled first. m_nFd and m_bTty carry the state between calls: -1 means closed, and m_bTty
 * picks the system calls that writing, reading and closing use.
 */
#include "toolkit/devices/CQV_BluetoothDevice.h"

#include <bluetooth/bluetooth.h>
#include <bluetooth/rfcomm.h>
#include <dbus/dbus.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include "toolkit/core/CQV_LogFile.h"
#include "toolkit/devices/QV_Bluez_p.h"

namespace {

// Returns a connected socket that the caller must close, or -1.
int ConnectRfcomm(const char* address, int channel)
{
    const int fd = ::socket(AF_BLUETOOTH, SOCK_STREAM | SOCK_CLOEXEC, BTPROTO_RFCOMM);
    if (fd < 0)
        return -1;
    sockaddr_rc remote{};
    remote.rc_family = AF_BLUETOOTH;
    remote.rc_channel = static_cast<uint8_t>(channel);
    if (::str2ba(address, &remote.rc_bdaddr) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
        const int error = errno;
        ::close(fd);
        // close may change errno, which OpenPort still puts into its message, so the value is
        // carried across.
        errno = error;
        return -1;
    }
    return fd;
}

// Guards g_Connect, which is shared by the whole process and may be swapped while another thread
// opens a device.
std::mutex g_ConnectMutex;
CQV_BluetoothDevice::ConnectFunction g_Connect = ConnectRfcomm;

} // namespace

bool QV_BluetoothListDevices(QV_BLUETOOTH_STATE* state)
{
    if (!state)
        return false;
    *state = QV_BLUETOOTH_STATE();
    DBusConnection* bus = QV_BluezConnect(&state->strError);
    if (!bus)
        return false;
    std::vector<QV_BLUEZ_OBJECT> objects;
    const bool listed = QV_BluezGetObjects(bus, &objects, &state->strError);
    // The connection is given up before the result is tested, so both outcomes release it.
    QV_BluezDisconnect(bus);
    if (!listed)
        return false;
    for (QV_BLUEZ_OBJECT& object : objects) {
        if (object.interfaces.count("org.bluez.Adapter1")) {
            state->bAdapter = true;
            // One powered adapter is enough: with one off and one on, bPowered ends true in either
            // order.
            state->bPowered = state->bPowered || object.interfaces["org.bluez.Adapter1"]["Powered"].bFlag;
        }
        if (object.interfaces.count("org.bluez.Device1")) {
            auto& props = object.interfaces["org.bluez.Device1"];
            QV_BLUETOOTH_DEVICE_INFO device;
            device.strAddress = props["Address"].strText;
            // A device without a name of its own is listed under its alias, so Open can still
            // match it.
            device.strName = props["Name"].strText.empty() ? props["Alias"].strText : props["Name"].strText;
            device.bPaired = props["Paired"].bFlag;
            state->devices.push_back(device);
        }
    }
    return true;
}

int CQV_BluetoothDevice::s_nGiveUpWaitMs = 100;

void CQV_BluetoothDevice::SetConnectFunction(ConnectFunction connect)
{
    // Null puts ConnectRfcomm back.
    std::lock_guard<std::mutex> lock(g_ConnectMutex);
    g_Connect = connect ? connect : ConnectRfcomm;
}

CQV_BluetoothDevice::CQV_BluetoothDevice() { m_Port.nKind = QV_PORT_BLUETOOTH; }

CQV_BluetoothDevice::~CQV_BluetoothDevice() { Close(); }

void CQV_BluetoothDevice::Fail(const std::string& why)
{
    // The text is passed as an argument, not as the format, because device names may hold percent
    // signs.
    if (m_pLog)
        m_pLog->Log("%s", why.c_str());
}

bool CQV_BluetoothDevice::Open(int64_t, int64_t, const char* name)
{
    // A null name becomes the empty pattern, which every name contains, so the last paired device
    // is taken.
    const std::string pattern = name ? name : "";
    QV_BLUETOOTH_STATE state;
    if (!QV_BluetoothListDevices(&state)) {
        Fail(state.strError);
        return false;
    }
    if (!state.bAdapter) {
        Fail("Bluetooth: this computer has no Bluetooth adapter, so \"" + pattern + "\" cannot be found.");
        return false;
    }
    if (!state.bPowered) {
        Fail("Bluetooth is switched off. Switch it on in the system's settings to reach \"" + pattern + "\".");
        return false;
    }
    // Points into state.devices, which must not change until the address and name are copied to
    // m_Port.
    const QV_BLUETOOTH_DEVICE_INFO* found = nullptr;
    bool unpaired = false;
    for (const QV_BLUETOOTH_DEVICE_INFO& device : state.devices) {
        if (device.strName.find(pattern) == std::string::npos)
            continue;
        // With "Cut A" and "Cut B" paired and "Cut C" not, the pattern "Cut" gives "Cut B". The
        // unpaired match only changes the message when nothing paired was found.
        if (device.bPaired)
            found = &device;  // the last one listed wins
        else
            unpaired = true;
    }
    if (!found) {
        Fail(unpaired ? "Bluetooth: \"" + pattern +
                            "\" is known but not paired. Pair the cutter in the system's Bluetooth settings first."
                      : "Bluetooth: no paired device is named like \"" + pattern + "\".");
        return false;
    }
    m_Port.strPath.SetString(found->strAddress.c_str());
    m_Port.strName.SetString(found->strName.c_str());
    return true;
}

bool CQV_BluetoothDevice::OpenTty(const char* path)
{
    // O_NONBLOCK keeps the open from waiting for a carrier, and O_NOCTTY keeps the line from
    // becoming the controlling terminal.
    m_nFd = ::open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_nFd < 0)
        return false;
    termios t{};
    // Clearing the flags turns blocking mode back on, without which the VTIME wait set below would
    // not apply. The attributes saved here are what Close restores.
    if (::ioctl(m_nFd, TIOCEXCL) != 0 || ::fcntl(m_nFd, F_SETFL, 0) != 0 || ::tcgetattr(m_nFd, &m_SavedAttributes) != 0) {
        ::close(m_nFd);
        m_nFd = -1;
        return false;
    }
    t = m_SavedAttributes;
    ::cfmakeraw(&t);
    // VMIN 0 with VTIME 10 (tenths of a second) lets a read return after at most one second, with
    // 0 bytes on an idle line.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 10;
    ::cfsetspeed(&t, B9600);
    t.c_cc[VSTART] = 0x11;
    t.c_cc[VSTOP] = 0x13;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    t.c_lflag &= ~(ECHO | ECHOE | ICANON | ISIG);
    // The size bits are a field, so CSIZE must be cleared before CS8 is put in.
    t.c_cflag &= ~(CSIZE | CSTOPB | PARENB | CREAD | CLOCAL | CRTSCTS);
    t.c_cflag |= CS8 | CREAD | CLOCAL | CRTSCTS;
    if (::tcsetattr(m_nFd, TCSANOW, &t) != 0) {
        ::close(m_nFd);
        m_nFd = -1;
        return false;
    }
    m_bTty = true;
    return true;
}

bool CQV_BluetoothDevice::OpenPort(const QV_SERIAL_SETTINGS* settings)
{
    if (settings)
        QV_SerialSettingsCopy(&m_Serial, settings);
    // Drops an earlier connection first, so its descriptor is not lost; this happens even when the
    // new path is empty.
    Close();
    const char* path = m_Port.strPath.GetString();
    if (!path || !*path)
        return false;
    // A leading slash marks a tty; other paths are taken as a Bluetooth address.
    if (path[0] == '/')
        return OpenTty(path);
    // The pointer is copied under the lock and called outside it, since connecting can block for a
    // long time.
    ConnectFunction connect;
    {
        std::lock_guard<std::mutex> lock(g_ConnectMutex);
        connect = g_Connect;
    }
    m_nFd = connect(path, kSerialChannel);
    if (m_nFd < 0) {
        Fail(std::string("Bluetooth: the cutter at ") + path + " does not take the connection (" +
             std::strerror(errno) + "). Switch the cutter on and keep it near.");
        return false;
    }
    m_bTty = false;
    return true;
}

bool CQV_BluetoothDevice::Close()
{
    if (m_nFd > 0) {
        // Queued bytes are drained before the old attributes return, or they could go out with the
        // wrong line settings.
        if (m_bTty) {
            ::tcdrain(m_nFd);
            ::tcsetattr(m_nFd, TCSANOW, &m_SavedAttributes);
        }
        ::close(m_nFd);
    }
    m_nFd = -1;
    m_bTty = false;
    return true;
}

bool CQV_BluetoothDevice::WriteOnce(const void* data, size_t length, size_t* written)
{
    *written = 0;
    // MSG_NOSIGNAL turns a peer that hung up into an error instead of a SIGPIPE that would end the
    // process. It belongs to send, which works on sockets only, hence write for the tty.
    const ssize_t n = m_bTty ? ::write(m_nFd, data, length) : ::send(m_nFd, data, length, MSG_NOSIGNAL);
    // A short write is logged but still succeeds: 60 of 100 bytes gives true with *written 60. A
    // result of -1 logs both messages.
    if (n != static_cast<ssize_t>(length) && m_pLog) {
        m_pLog->Log("BT Write incomplete: %d -> %d", static_cast<int>(length), static_cast<int>(n));
        m_pLog->RequestTimeStamp();
    }
    if (n < 0) {
        if (m_pLog) {
            m_pLog->Log("BT Write failed: %d -> %d", static_cast<int>(length), static_cast<int>(n));
            m_pLog->RequestTimeStamp();
        }
        return false;
    }
    *written = static_cast<size_t>(n);
    return true;
}

bool CQV_BluetoothDevice::Write(const void* data, size_t length, size_t* written)
{
    if (!IsOpen())
        return false;
    size_t done = 0;
    if (written)
        *written = 0;
    if (length == 0)
        return true;
    const char* p = static_cast<const char*>(data);
    // Only calls that move nothing use up an attempt: 100 bytes taken as 60 and then 40 finish
    // with attempt still 0. Failures add up over the whole call, as progress does not reset the
    // count.
    for (int attempt = 0; attempt < kWriteAttempts && done < length;) {
        size_t n = 0;
        if (IsCancelled())
            break;
        if (!WriteOnce(p + done, length - done, &n) || n == 0) {
            ++attempt;
            continue;
        }
        done += n;
        if (written)
            *written = done;
    }
    if (done == length)
        return true;
    // Reached after the last attempt and also after a cancel; *written then holds the bytes that
    // did go out.
    std::this_thread::sleep_for(std::chrono::milliseconds(s_nGiveUpWaitMs));
    return false;
}

bool CQV_BluetoothDevice::Read(void* buffer, size_t length, size_t* read)
{
    if (read)
        *read = 0;
    if (!IsOpen())
        return false;
    // A socket has no VTIME, so poll supplies the time limit that the tty gets from its line
    // settings.
    if (!m_bTty) {
        pollfd p{m_nFd, POLLIN, 0};
        const int ready = ::poll(&p, 1, kReadWaitMs);
        if (ready == 0)
            return true;
        // A signal that interrupts the wait counts as an idle line, not as a failure.
        if (ready < 0)
            return errno == EINTR;
    }
    const ssize_t n = ::read(m_nFd, buffer, length);
    if (n < 0)
        return false;
    if (read)
        *read = static_cast<size_t>(n);
    return true;
}
