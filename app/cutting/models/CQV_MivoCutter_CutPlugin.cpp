#include "app/cutting/models/CQV_MivoCutter_CutPlugin.h"

#include <algorithm>
#include <filesystem>
#include <strings.h>
#include <system_error>
#include <vector>

#include "app/cutting/models/CQV_MivoCutPluginLibrary.h"
#include "app/cutting/settings/CQV_MivoCutterFamily.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/models/CQV_MivoDeviceCutPlugin.h"
#include "app/records/QV_PresetFile.h"
#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/ui/CQV_ControlDropList.h"

CQV_MivoCutter_CutPlugin::CQV_MivoCutter_CutPlugin() : m_Settings(this, "Plugin"), m_Materials("Plugin")
{
    m_Kind = 71;
    m_Brand.SetString("Plugin");
    m_Key.SetString("plugin");
    AddSettingsDirect(&m_Settings);
    m_Features |= 0xe017b;
}

CQV_MivoDevice* CQV_MivoCutter_CutPlugin::CreateDevice() { return new CQV_MivoDeviceCutPlugin(this); }

void CQV_MivoCutter_CutPlugin::FillModelList(CQV_ControlDropList& list)
{
    list.ResetContent();
    list.AddString(m_ModelText.GetString());
}

void CQV_MivoCutter_CutPlugin::GetForceRange(int64_t* min, int64_t* max) { Mivo_SetRange(min, max, 1, 33); }

void CQV_MivoCutter_CutPlugin::ToDeviceOrientation(double* x, double* y) { OrientByVariant(QV_ORIENT_B, x, y); }

bool CQV_MivoCutter_CutPlugin::LoadDescription(const CQV_Path& path)
{
    CQV_XmlReader reader;
    CQV_XmlAttribute root;
    CQV_String name;
    if (!reader.OpenFile(path) || !reader.GetRootElement(root) || !root.GetName(name) ||
        !name.IsEqual("mivo_cut_plugin"))
        return false;
    CQV_XmlAttribute attr;
    // The name becomes the brand, the key and the preferences file name: one safe
    // file-name component, whatever the description holds.
    if (root.GetAttribute("name", attr)) {
        const std::string brand = qv_preset_file::SafeFileComponent(attr.GetValueStdString().c_str());
        m_Brand.SetString(brand.c_str());
        m_Key = m_Brand;
    }
    if (root.GetAttribute("model", attr))
        m_ModelText.SetString(attr.GetValueStdString().c_str());
    if (root.GetAttribute("origin", attr)) {
        const std::string origin = attr.GetValueStdString();
        const char* codes[] = {"TL", "TR", "BL", "BR"};
        for (int i = 0; i < 4; ++i)
            if (origin == codes[i])
                m_OriginCorner = i;
    }
    if (root.GetAttribute("dll", attr)) {
        const std::string dll = attr.GetValueStdString();
        if (!Mivo_IsPlainCutPluginFileName(dll)) {
            Mivo_CutPluginLog(nullptr, true,
                              "cutter plug-in description " + path.GetPathString() + " refused: its library name \"" +
                                  dll + "\" is not one plain file name");
            return false;
        }
        CQV_Path folder;
        path.GetParentFolder(&folder);
        m_LibraryPath.SetPathInFolder(folder, dll.c_str());
    }
    // The record's name and preset file names (made safe by the record), and the
    // material presets' name, follow the model text.
    m_Settings.SetModelKey(m_ModelText);
    m_Materials.SetName(m_ModelText.GetString());
    ReadConnections(root);
    return true;
}

void CQV_MivoCutter_CutPlugin::ReadConnections(const CQV_XmlNodeHandle& element)
{
    CQV_XmlElementList children;
    if (!element.GetChildElements(children))
        return;
    const struct {
        const char* type;
        int64_t bit;
    } kinds[] = {{"usb", QV_CONN_USB}, {"serial", QV_CONN_SERIAL}, {"parallel", QV_CONN_PARALLEL},
                 {"printer", QV_CONN_PRINTER}};
    CQV_String name;
    for (int64_t i = 0; i < children.GetCount(); ++i) {
        CQV_XmlElement child;
        CQV_XmlAttribute type;
        if (!children.GetElement(i, child) || !child.GetName(name) || !name.IsEqual("connection") ||
            !child.GetAttribute("type", type))
            continue;
        const std::string text = type.GetValueStdString();
        for (const auto& kind : kinds)
            if (text == kind.type)
                m_Settings.m_ConnectionMask |= kind.bit;
    }
}

bool Mivo_AddCutPluginCutters(CQV_MivoCutterList* list, const CQV_Path& folder)
{
    const std::string dir = folder.GetPathString();
    std::error_code ec;
    if (!list || dir.empty() || !std::filesystem::is_directory(dir, ec))
        return true;
    const std::string why = Mivo_CutPluginUntrustedReason(dir);
    if (!why.empty()) {
        Mivo_CutPluginLog(nullptr, true, "cutter plug-in folder " + dir + " refused: " + why);
        return true;
    }
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string ext = entry.path().extension().string();
        if (ext.size() == 4 && ::strcasecmp(ext.c_str(), ".xml") == 0 && entry.is_regular_file(ec))
            files.push_back(entry.path().string());
    }
    // A stable order whatever the file system lists.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        const std::string fileWhy = Mivo_CutPluginUntrustedReason(file);
        if (!fileWhy.empty()) {
            Mivo_CutPluginLog(nullptr, true, "cutter plug-in description " + file + " refused: " + fileWhy);
            continue;
        }
        auto* cutter = new CQV_MivoCutter_CutPlugin();
        if (cutter->LoadDescription(CQV_Path(file.c_str())))
            list->InsertSorted(cutter);
        else
            delete cutter;
    }
    return true;
}
