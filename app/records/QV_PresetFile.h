#pragma once
// The frame shared by the blade and material preset files: the writer's wrapper, one
// root element with the manager's name, and one "preset" line per user preset.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <strings.h>
#include <vector>

#include "toolkit/core/CQV_String.h"

class CQV_Path;
class CQV_XmlNodeHandle;
class CQV_XmlWriter;

namespace qv_preset_file {

// A model or brand name made into one file-name component: "/" and control bytes
// become "_", and names that are empty, "." or ".." become "_".
std::string SafeFileComponent(const char* name);
// Control characters cannot stand in a presets file, so a name holding one would
// come back changed after the next start.
bool NameHasControls(const char* name);

// Writes through a temporary file that replaces the old one only when complete.
bool Write(const CQV_Path& path, const char* rootName, const CQV_String& name,
           const std::function<void(CQV_XmlWriter&)>& writePresets);

// False when the file is missing or does not parse (nothing is handed on then), or
// when it holds no element of the root name. Each such element's "name" goes to
// onName, each of its "preset" children to onPreset.
bool Read(const CQV_Path& path, const char* rootName, const std::function<void(const char*)>& onName,
          const std::function<void(const CQV_XmlNodeHandle&)>& onPreset);

// A whole-number attribute (decimal, "0x" hexadecimal or leading-0 octal). Returns
// false when it is present but not a number that fits 64 bits; absent: true, unset.
bool ReadNumber(const CQV_XmlNodeHandle& element, const char* name, int64_t& value, bool& present);

// Deletes every preset of the list and empties it.
template <typename Preset>
void DeleteAll(std::vector<Preset*>& list)
{
    for (Preset* p : list)
        delete p;
    list.clear();
}

// User presets run in descending order of name without regard to case; a name equal
// to listed ones goes after them.
template <typename Preset>
void InsertDescending(std::vector<Preset*>& list, Preset* preset)
{
    auto at = std::find_if(list.begin(), list.end(), [preset](const Preset* p) {
        return strcasecmp(p->m_Name.GetString(), preset->m_Name.GetString()) < 0;
    });
    list.insert(at, preset);
}

} // namespace qv_preset_file
