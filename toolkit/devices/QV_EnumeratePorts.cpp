#include "toolkit/devices/QV_EnumeratePorts.h"

#include <cups/cups.h>
#include <libudev.h>

namespace {

std::string SysAttr(udev_device* dev, const char* name)
{
    const char* v = dev ? udev_device_get_sysattr_value(dev, name) : nullptr;
    return v ? v : "";
}

// Every serial device the system has: adapters and cable-connected cutters (with their
// USB identity), on-board and card ports, and Bluetooth serial links.
class UdevSerialPortSource : public QV_SerialPortSource {
public:
    bool ListSerialPorts(std::vector<QV_SERIAL_PORT_INFO>& out) override
    {
        udev* u = udev_new();
        if (!u)
            return false;
        udev_enumerate* en = udev_enumerate_new(u);
        if (!en) {
            udev_unref(u);
            return false;
        }
        udev_enumerate_add_match_subsystem(en, "tty");
        udev_enumerate_scan_devices(en);
        udev_list_entry* entry = nullptr;
        udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(en))
        {
            udev_device* dev = udev_device_new_from_syspath(u, udev_list_entry_get_name(entry));
            if (!dev)
                continue;
            QV_TTY_DEVICE_FACTS facts;
            const char* node = udev_device_get_devnode(dev);
            const char* name = udev_device_get_sysname(dev);
            facts.strNode = node ? node : "";
            facts.strSysName = name ? name : "";
            facts.bHasParent = udev_device_get_parent(dev) != nullptr;
            facts.strSerialType = SysAttr(dev, "type");
            if (QV_IsSerialPortDevice(facts)) {
                QV_SERIAL_PORT_INFO info;
                info.strPath = facts.strNode;
                if (udev_device* usb = udev_device_get_parent_with_subsystem_devtype(dev, "usb", "usb_device")) {
                    info.strVendor = SysAttr(usb, "idVendor");
                    info.strProduct = SysAttr(usb, "idProduct");
                    info.strName = SysAttr(usb, "product");
                }
                out.push_back(std::move(info));
            }
            udev_device_unref(dev);  // also releases the parents it handed out
        }
        udev_enumerate_unref(en);
        udev_unref(u);
        return true;
    }
};

class CupsPrinterSource : public QV_PrinterSource {
public:
    bool ListPrinters(std::vector<std::string>& out) override
    {
        cups_dest_t* dests = nullptr;
        const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
        if (n < 0 || (n > 0 && !dests))
            return false;
        for (int i = 0; i < n; ++i)
            if (dests[i].name && !dests[i].instance)
                out.emplace_back(dests[i].name);
        cupsFreeDests(n, dests);
        return true;
    }
};

} // namespace

bool QV_IsSerialPortDevice(const QV_TTY_DEVICE_FACTS& facts)
{
    if (facts.strNode.empty())
        return false;
    if (!facts.bHasParent)
        return facts.strSysName.rfind("rfcomm", 0) == 0;
    return facts.strSerialType != "0";
}

QV_SerialPortSource* QV_GetSystemSerialPortSource()
{
    static UdevSerialPortSource s_Source;
    return &s_Source;
}

QV_PrinterSource* QV_GetSystemPrinterSource()
{
    static CupsPrinterSource s_Source;
    return &s_Source;
}

bool QV_EnumeratePorts(QV_DEVICE_PORT_LIST* list, int32_t kind)
{
    if (kind == QV_PORT_PRINTER)
        QV_EnumeratePrinters(list);
    else
        QV_EnumerateSerialPorts(list);
    return true;
}

void QV_EnumerateSerialPorts(QV_DEVICE_PORT_LIST* list, QV_SerialPortSource* source)
{
    if (!list)
        return;
    std::vector<QV_SERIAL_PORT_INFO> ports;
    if (!(source ? source : QV_GetSystemSerialPortSource())->ListSerialPorts(ports))
        return;
    int64_t number = 0;
    for (const QV_SERIAL_PORT_INFO& info : ports) {
        if (info.strPath.empty())
            continue;
        auto* port = new QV_DEVICE_PORT;
        port->nKind = QV_PORT_SERIAL;
        port->nParam = ++number;
        port->strPath.SetString(info.strPath.c_str());
        port->strName.SetString(info.strName.c_str());
        const bool kept = QV_DevicePortListAdd(list, port) && !list->m_Items.empty() && list->m_Items.back() == port;
        if (!kept)
            delete port;
    }
}

void QV_EnumeratePrinters(QV_DEVICE_PORT_LIST* list, QV_PrinterSource* source)
{
    if (!list)
        return;
    std::vector<std::string> names;
    if (!(source ? source : QV_GetSystemPrinterSource())->ListPrinters(names))
        return;
    for (const std::string& name : names) {
        if (name.empty())
            continue;
        auto* port = new QV_DEVICE_PORT;
        port->nKind = QV_PORT_PRINTER;
        port->nParam = 999;
        port->strPath.SetString(name.c_str());
        port->strName.SetString(name.c_str());
        const bool kept = QV_DevicePortListAdd(list, port) && !list->m_Items.empty() && list->m_Items.back() == port;
        if (!kept)
            delete port;
    }
}
