/*
 * Drives cutters that the system treats as printers. The first transport passes its calls to a
 * libusb device. The second does the same for a USB printer, but for a print queue it collects the
 * writes in a private spool file, which Print hands to CUPS as a raw job and Close deletes. For a
 * queue the order is therefore OpenPort, Write, Print, Close. The parallel-port transport only
 * logs that it cannot be opened.
 */
#include "app/cutting/drivers/CQV_MivoDevice_GenericPrinter.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "toolkit/core/CQV_LogFile.h"
#include "toolkit/core/QV_Resources.h"

namespace {

constexpr char kSpoolName[] = "_ctdata.txt";
constexpr int64_t kPrinterReadTimeoutMs = 500;

// The queue's state as the print service lists it.
const char* DestOption(const cups_dest_t* dest, const char* name)
{
    // Null when the queue does not list the option, so callers test the pointer before comparing;
    // an option that is absent does not block the job.
    return cupsGetOption(name, dest->num_options, dest->options);
}

} // namespace

// ---- USB printer-class cutters

CQV_MivoDevice_GenericPrinter::CQV_MivoDevice_GenericPrinter(CQV_MivoCutter* cutter)
    : CQV_MivoDevice_GenericBase(cutter)
{
    m_Port.nKind = QV_PORT_PRINTER;
}

bool CQV_MivoDevice_GenericPrinter::Open(int64_t vendorId, int64_t productId, const char*)
{
    // The log is passed on before the device is opened, so that the USB layer has it from the
    // start.
    m_Usb.SetLog(m_pLog);
    return m_Usb.Open(vendorId, productId, "");
}

bool CQV_MivoDevice_GenericPrinter::OpenPort(const QV_SERIAL_SETTINGS* settings)
{
    if (settings)
        QV_SerialSettingsCopy(&m_Serial, settings);
    m_Usb.SetTimeouts(kPrinterReadTimeoutMs, 0);
    return m_Usb.OpenPort(&m_Serial);
}

bool CQV_MivoDevice_GenericPrinter::Close()
{
    m_Usb.Close();
    return true;
}

bool CQV_MivoDevice_GenericPrinter::Write(const void* data, size_t length, size_t* written)
{
    return m_Usb.Write(data, length, written);
}

bool CQV_MivoDevice_GenericPrinter::Read(void* buffer, size_t length, size_t* read)
{
    return m_Usb.Read(buffer, length, read);
}

void CQV_MivoDevice_GenericPrinter::SetCancelFlag(const std::atomic<bool>* flag)
{
    CQV_MivoDevice_GenericBase::SetCancelFlag(flag);
    // The transfers run inside the USB member, which has its own flag; setting only the base's
    // would not reach them.
    m_Usb.SetCancelFlag(flag);
}

// ---- printer queues and USB printers taking raw bytes

CQV_MivoDevice_GenericPrinterRaw::CQV_MivoDevice_GenericPrinterRaw(CQV_MivoCutter* cutter)
    : CQV_MivoDevice_GenericBase(cutter)
{
    m_Port.nKind = QV_PORT_PRINTER;
}

// A job dropped without Close still has its spool file removed here. In a destructor the call
// reaches this class's own Close, not an override.
CQV_MivoDevice_GenericPrinterRaw::~CQV_MivoDevice_GenericPrinterRaw() { Close(); }

bool CQV_MivoDevice_GenericPrinterRaw::Fail(const std::string& why)
{
    m_strError = why;
    // The text goes through "%s" because it can hold a queue name or a system message, and a
    // percent sign in it must not be read as a format.
    if (m_pLog)
        m_pLog->Log("%s", why.c_str());
    return false;
}

std::string CQV_MivoDevice_GenericPrinterRaw::GetSpoolPath() const
{
    return m_pSpoolPath ? m_pSpoolPath->GetPathString() : std::string();
}

bool CQV_MivoDevice_GenericPrinterRaw::Open(int64_t vendorId, int64_t productId, const char*)
{
    return m_Usb.Open(vendorId, productId, "");
}

bool CQV_MivoDevice_GenericPrinterRaw::SetSerialSettings(const QV_SERIAL_SETTINGS* settings)
{
    if (settings)
        QV_SerialSettingsCopy(&m_Serial, settings);
    return true;
}

bool CQV_MivoDevice_GenericPrinterRaw::OpenPort(const QV_SERIAL_SETTINGS* settings)
{
    if (m_pLog) {
        char* valid = m_Port.strPath.DupValidUtf8();
        m_pLog->Log("Opening: %s", valid ? valid : "");
        delete[] valid;
    }
    if (settings)
        QV_SerialSettingsCopy(&m_Serial, settings);
    // The port record alone picks the route: a parameter of 999 means a queue and a spool file,
    // any other value the USB device.
    if (m_Port.nParam != kQueueParam) {
        m_Usb.SetTimeouts(kPrinterReadTimeoutMs, 0);
        return m_Usb.OpenPort(&m_Serial);
    }
    // A stream left from an earlier job is closed first, or reopening would leak it.
    if (m_pSpool)
        std::fclose(m_pSpool);
    m_pSpool = nullptr;
    m_pSpoolPath = std::make_unique<CQV_Path>();
    if (!QV_GetTempFilePath(m_pSpoolPath.get(), kSpoolName, false)) {
        m_pSpoolPath.reset();
        return Fail("The spool file of the printer job cannot be made: the private temporary folder is missing.");
    }
    // Private to the user, and never through a link someone else left there.
    const std::string path = m_pSpoolPath->GetPathString();
    ::unlink(path.c_str());
    // With O_EXCL the open fails if a file turns up again between the unlink and this call, rather
    // than writing into it. Mode 0600 lets only the user read the job.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    m_pSpool = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
    if (!m_pSpool) {
        // After a successful fdopen the stream owns the descriptor and fclose closes it; when
        // fdopen fails it is still ours to close.
        if (fd >= 0)
            ::close(fd);
        m_pSpoolPath.reset();
        return Fail(std::string("The spool file of the printer job cannot be made: ") + std::strerror(errno) + ".");
    }
    return true;
}

bool CQV_MivoDevice_GenericPrinterRaw::Write(const void* data, size_t length, size_t* written)
{
    // An open spool stream marks a queue job; without one the bytes go straight to the USB device.
    if (!m_pSpool)
        return m_Usb.Write(data, length, written);
    // Null data counts as nothing written, so it succeeds only for a length of 0.
    const size_t count = data ? std::fwrite(data, 1, length, m_pSpool) : 0;
    if (written)
        *written = count;
    return count == length;
}

bool CQV_MivoDevice_GenericPrinterRaw::Read(void* buffer, size_t length, size_t* read)
{
    if (m_pSpool)
        return true;
    return m_Usb.Read(buffer, length, read);
}

void CQV_MivoDevice_GenericPrinterRaw::SetCancelFlag(const std::atomic<bool>* flag)
{
    CQV_MivoDevice_GenericBase::SetCancelFlag(flag);
    m_Usb.SetCancelFlag(flag);
}

bool CQV_MivoDevice_GenericPrinterRaw::Close()
{
    // The path is tested rather than the stream, because Print closes the stream and leaves the
    // file. It must still be deleted afterwards.
    if (!m_pSpoolPath)
    {
        m_Usb.Close();
        return true;
    }
    if (m_pSpool)
        std::fclose(m_pSpool);
    m_pSpool = nullptr;
    m_pSpoolPath->DeleteFile();
    m_pSpoolPath.reset();
    return true;
}

bool CQV_MivoDevice_GenericPrinterRaw::Print()
{
    if (m_pSpool) {
        // fclose writes out what is still buffered, so a full disk may show up only here and not
        // in Write. The stream is gone even when this fails, hence the pointer is cleared first.
        const bool flushed = std::fclose(m_pSpool) == 0;
        m_pSpool = nullptr;
        if (!flushed)
            return Fail("The printer job could not be written to its spool file.");
    }
    if (!m_pSpoolPath || !m_pSpoolPath->FileExists())
        return Fail("There is no printer job to print.");
    // The queue name is data for the print service: no command line is built from it.
    const std::string queue = m_Port.strPath.GetString() ? m_Port.strPath.GetString() : "";
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    // The result points into the dests array, and is null when no queue has this name.
    const cups_dest_t* dest = cupsGetDest(queue.c_str(), nullptr, count, dests);
    std::string problem;
    if (!dest) {
        problem = "The printer \"" + queue +
                  "\" is not known to the print service. Choose the cutter's printer again in the cutter settings.";
    } else if (const char* state = DestOption(dest, "printer-state"); state && std::strcmp(state, "5") == 0) {
        problem = "The printer \"" + queue + "\" is stopped. Resume it in the system's printer settings and cut again.";
    } else if (const char* accepting = DestOption(dest, "printer-is-accepting-jobs");
               accepting && std::strcmp(accepting, "false") == 0) {
        problem = "The printer \"" + queue + "\" does not accept jobs. Allow jobs in the system's printer settings.";
    }
    // The message holds its own copies of the text, so the list can be freed here for success and
    // failure alike; dest and its options must not be used below.
    cupsFreeDests(count, dests);
    if (!problem.empty())
        return Fail(problem);
    cups_option_t* options = nullptr;
    // The raw option makes CUPS pass the bytes on without filtering them, which cutter commands
    // need to arrive unchanged. The 0 starts a new option list, and the return value is its new
    // length.
    const int optionCount = cupsAddOption("raw", "true", 0, &options);
    const std::string spool = m_pSpoolPath->GetPathString();
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.c_str(), spool.c_str(), "Mivora cut",
                                   optionCount, options);
    cupsFreeOptions(optionCount, options);
    // CUPS answers with a job number above 0, or 0 on an error. Success means the queue took the
    // job, not that the cutter has finished it.
    if (job <= 0)
        return Fail("The printer \"" + queue + "\" did not take the job: " + cupsLastErrorString() + ".");
    return true;
}

// ---- the parallel port

bool CQV_MivoDevice_GenericLptIO::OpenPort(const QV_SERIAL_SETTINGS* settings)
{
    if (settings)
        QV_SerialSettingsCopy(&m_Serial, settings);
    if (m_pLog)
        m_pLog->Log("Cutter not found: this system cannot send to a parallel port. Connect the cutter by USB, "
                    "serial or network and choose that connection in the cutter settings.");
    // OpenPort is where a caller learns that the port is unusable: Open, Write, Read and Close on
    // this class all answer true.
    return false;
}

bool CQV_MivoDevice_GenericLptIO::Write(const void*, size_t, size_t* written)
{
    if (written)
        *written = 0;
    return true;
}

bool CQV_MivoDevice_GenericLptIO::Read(void*, size_t, size_t* read)
{
    if (read)
        *read = 0;
    return true;
}
