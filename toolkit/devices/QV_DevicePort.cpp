#include "toolkit/devices/QV_DevicePort.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/core/CQV_XmlWriter.h"
#include "toolkit/core/QV_Prefs.h"

namespace {

const char* const kXmlWords[] = {"usb",     "serial",   "bluetooth", "parallel", "printer",
                                 "localnet", "airprint", "tcp",       "bluetoothle"};

std::string PortKey(const char* pattern, const char* modelKey, int32_t kind)
{
    char key[128];
    std::snprintf(key, sizeof key, pattern, modelKey ? modelKey : "", QV_DevicePortPrefsWord(kind));
    return key;
}

} // namespace

QV_DEVICE_PORT_LIST::~QV_DEVICE_PORT_LIST() { QV_DevicePortListFree(this); }

void QV_DevicePortInit(QV_DEVICE_PORT* port)
{
    if (!port)
        return;
    port->nParam = 0;
    port->strPath.Empty();
    port->strName.Empty();
}

void QV_DevicePortReset(QV_DEVICE_PORT* port, int32_t kind)
{
    if (!port)
        return;
    if (kind != QV_PORT_KEEP_KIND)
        port->nKind = kind;
    QV_DevicePortInit(port);
}

bool QV_DevicePortHasPath(const QV_DEVICE_PORT* port) { return port && port->strPath.GetString()[0] != '\0'; }

void QV_DevicePortCopy(QV_DEVICE_PORT* target, const QV_DEVICE_PORT* source)
{
    if (!target || !source || target == source)
        return;
    target->nKind = source->nKind;
    target->nParam = source->nParam;
    target->strPath = source->strPath;
    target->strName = source->strName;
}

void QV_DevicePortFormatLabel(const QV_DEVICE_PORT* port, char* buffer, size_t size)
{
    if (!buffer || size == 0)
        return;
    buffer[0] = '\0';
    if (!port)
        return;
    const char* path = port->strPath.GetString();
    const char* name = port->strName.GetString();
    if (name[0] == '\0')
        std::snprintf(buffer, size, "%s", path);
    else if (port->nKind == QV_PORT_PRINTER || port->nKind == QV_PORT_BLUETOOTHLE)
        std::snprintf(buffer, size, "%s", name);
    else
        std::snprintf(buffer, size, "%s (%s)", path, name);
}

const char* QV_DevicePortXmlWord(int32_t kind)
{
    return kind >= 0 && kind <= 8 ? kXmlWords[kind] : "usb";
}

// TCP and AirPrint records have key words of their own, so that they no longer share
// (and overwrite) the USB record's stored values.
const char* QV_DevicePortPrefsWord(int32_t kind) { return QV_DevicePortXmlWord(kind); }

void QV_DevicePortSavePrefs(const QV_DEVICE_PORT* port, QV_PREFS* prefs, const char* modelKey)
{
    if (!port || !prefs)
        return;
    QV_PrefsSetLong(prefs, PortKey("%s_last_com_port_%s", modelKey, port->nKind).c_str(), static_cast<long>(port->nParam));
    QV_PrefsSetString(prefs, PortKey("%s_last_bsd_path_%s", modelKey, port->nKind).c_str(), port->strPath.GetString());
    QV_PrefsSetString(prefs, PortKey("%s_last_name_%s", modelKey, port->nKind).c_str(), port->strName.GetString());
}

void QV_DevicePortLoadPrefs(QV_DEVICE_PORT* port, QV_PREFS* prefs, const char* modelKey)
{
    if (!port || !prefs)
        return;
    long param = 0;
    if (QV_PrefsGetLong(prefs, PortKey("%s_last_com_port_%s", modelKey, port->nKind).c_str(), param))
        port->nParam = param;
    char text[128];
    if (QV_PrefsGetStringBuffer(prefs, PortKey("%s_last_bsd_path_%s", modelKey, port->nKind).c_str(), text, sizeof text))
        port->strPath.SetString(text);
    if (QV_PrefsGetStringBuffer(prefs, PortKey("%s_last_name_%s", modelKey, port->nKind).c_str(), text, sizeof text))
        port->strName.SetString(text);
}

void QV_DevicePortWriteXml(const QV_DEVICE_PORT* port, CQV_XmlWriter& writer)
{
    if (!port)
        return;
    char param[32];
    std::snprintf(param, sizeof param, "%lld", static_cast<long long>(port->nParam));
    writer.WriteText("<devport t=\"").WriteText(QV_DevicePortXmlWord(port->nKind)).WriteText("\" p=\"").WriteText(param);
    writer.WriteText("\" path=\"");
    writer.WriteEscapedText(port->strPath);
    writer.WriteText("\" n=\"");
    writer.WriteEscapedText(port->strName);
    writer.WriteText("\" />\n");
}

void QV_DevicePortReadXml(QV_DEVICE_PORT* port, const CQV_XmlNodeHandle& element)
{
    if (!port)
        return;
    CQV_XmlAttribute attr;
    if (element.GetAttribute("t", attr)) {
        const std::string word = attr.GetValueStdString();
        for (int32_t k = 0; k <= 8; ++k)
            if (word == kXmlWords[k])
                port->nKind = k;
    }
    if (element.GetAttribute("p", attr))
        port->nParam = attr.GetValueLong(port->nParam);
    if (element.GetAttribute("path", attr))
        attr.GetValue(port->strPath);
    if (element.GetAttribute("n", attr))
        attr.GetValue(port->strName);
}

bool QV_DevicePortListAdd(QV_DEVICE_PORT_LIST* list, QV_DEVICE_PORT* port)
{
    if (!list || !port)
        return false;
    if (QV_DevicePortListFind(list, port, nullptr))
        return true;
    list->m_Items.push_back(port);
    return true;
}

QV_DEVICE_PORT* QV_DevicePortListFind(const QV_DEVICE_PORT_LIST* list, const QV_DEVICE_PORT* port, long* position)
{
    if (!list || !port)
        return nullptr;
    for (size_t i = 0; i < list->m_Items.size(); ++i) {
        QV_DEVICE_PORT* p = list->m_Items[i];
        if (p->strPath.GetByteCount() == port->strPath.GetByteCount() && p->strPath.IsEqual(port->strPath, true)) {
            if (position)
                *position = static_cast<long>(i) + 1;
            return p;
        }
    }
    return nullptr;
}

QV_DEVICE_PORT* QV_DevicePortListGetAt(const QV_DEVICE_PORT_LIST* list, long index)
{
    if (!list || index < 0 || static_cast<size_t>(index) >= list->m_Items.size())
        return nullptr;
    return list->m_Items[static_cast<size_t>(index)];
}

void QV_DevicePortListFree(QV_DEVICE_PORT_LIST* list)
{
    if (!list)
        return;
    for (QV_DEVICE_PORT* p : list->m_Items)
        delete p;
    list->m_Items.clear();
}

void QV_DevicePortListDelete(QV_DEVICE_PORT_LIST* list)
{
    QV_DevicePortListFree(list);
    if (list)
        std::vector<QV_DEVICE_PORT*>().swap(list->m_Items);
}

void QV_SerialSettingsInit(QV_SERIAL_SETTINGS* settings)
{
    if (settings)
        *settings = QV_SERIAL_SETTINGS();
}

void QV_SerialSettingsCopy(QV_SERIAL_SETTINGS* target, const QV_SERIAL_SETTINGS* source)
{
    if (target && source && target != source)
        *target = *source;
}
