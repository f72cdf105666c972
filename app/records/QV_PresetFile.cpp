/*
 * Writes and reads XML preset files whose contents come from and go to the caller through
 * callbacks. Write frames whatever writePresets emits in one root element, and Read looks for that
 * element by the same root name and hands on what it holds. No state is kept between calls.
 */
#include "app/records/QV_PresetFile.h"

#include <cerrno>
#include <cstdlib>

#include <spdlog/spdlog.h>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/core/CQV_XmlWriter.h"

namespace qv_preset_file {

std::string SafeFileComponent(const char* name)
{
    // A null name counts as empty and so ends as "_". The cast below keeps UTF-8 bytes: as signed
    // chars they would be negative and pass for control bytes.
    std::string out(name ? name : "");
    for (char& c : out)
        if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '_';
    if (out.empty() || out == "." || out == "..")
        out = "_";
    return out;
}

bool NameHasControls(const char* name)
{
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name ? name : ""); *p; ++p)
        if (*p < 0x20 || *p == 0x7F)
            return true;
    return false;
}

bool Write(const CQV_Path& path, const char* rootName, const CQV_String& name,
           const std::function<void(CQV_XmlWriter&)>& writePresets)
{
    CQV_FileWriterSettings settings;
    CQV_XmlWriter writer;
    if (!writer.Open(path, settings, true))
        return false;
    // rootName goes out as it stands, so it must be a plain element name; only the preset owner's
    // name is escaped.
    writer.WriteText("<").WriteText(rootName).WriteText(" name=\"");
    writer.WriteEscapedText(name);
    writer.WriteText("\" >\n");
    writePresets(writer);
    writer.WriteText("</").WriteText(rootName).WriteText(">");
    return writer.Close();
}

bool Read(const CQV_Path& path, const char* rootName, const std::function<void(const char*)>& onName,
          const std::function<void(const CQV_XmlNodeHandle&)>& onPreset)
{
    // A missing file is no cause for a warning, unlike one that is there but does not parse.
    if (!path.FileExists())
        return false;
    CQV_XmlReader reader;
    CQV_XmlAttribute root;
    CQV_XmlElementList children;
    if (!reader.OpenFile(path) || !reader.GetRootElement(root) || !root.GetChildElements(children)) {
        spdlog::warn("preset file {} is not readable; its presets are left out", path.GetPathString());
        return false;
    }
    bool found = false;
    CQV_String elementName;
    for (int64_t i = 0; i < children.GetCount(); ++i) {
        CQV_XmlElement element;
        if (!children.GetElement(i, element) || !element.GetName(elementName) || !elementName.IsEqual(rootName, true))
            continue;
        found = true;
        CQV_XmlAttribute attr;
        if (element.GetAttribute("name", attr))
            onName(attr.GetValueStdString().c_str());
        CQV_XmlElementList presets;
        if (!element.GetChildElements(presets))
            continue;
        for (int64_t j = 0; j < presets.GetCount(); ++j) {
            CQV_XmlElement preset;
            if (presets.GetElement(j, preset) && preset.GetName(elementName) && elementName.IsEqual("preset", true))
                onPreset(preset);
        }
    }
    if (!found)
        spdlog::warn("preset file {} holds no {} element; its presets are left out", path.GetPathString(), rootName);
    // True even when the element has no presets or no name; onName is simply not called then.
    return found;
}

bool ReadNumber(const CQV_XmlNodeHandle& element, const char* name, int64_t& value, bool& present)
{
    CQV_XmlAttribute attr;
    present = element.GetAttribute(name, attr);
    if (!present)
        return true;
    const std::string text = attr.GetValueStdString();
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an old ERANGE would refuse a good
    // number.
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 0);
    // Base 0 reads "0x1F" as 31 and "010" as 8. "12mm" stops at "m" and is refused. Empty text
    // needs its own test, since end then already points at the terminator. On refusal value keeps
    // what it held.
    if (text.empty() || errno == ERANGE || !end || *end != '\0')
        return false;
    value = v;
    return true;
}

} // namespace qv_preset_file
