#pragma once
// How many glyphs of a page use each font, keyed by the font's name, for the project
// information pane; the changed flag tells the pane to rebuild its list.

#include <cstdint>
#include <map>
#include <string>

struct QV_FONT_COUNT_MAP {
    std::map<std::string, int64_t> counts;
    bool bChanged = false;

    // The font's new count; -1 for a null name. A new name starts at 1 and marks the
    // map changed.
    int64_t Add(const char* fontName)
    {
        if (!fontName)
            return -1;
        auto it = counts.find(fontName);
        if (it == counts.end()) {
            counts.emplace(fontName, 1);
            bChanged = true;
            return 1;
        }
        return ++it->second;
    }
};
