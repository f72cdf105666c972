#pragma once
// Counts what a page uses for the project information pane: colours, fonts and
// rhinestones. The counts go into maps the caller owns.

#include <cstdint>
#include <map>

#include "app/operations/CQV_MivoObjectUtilsBase.h"
#include "toolkit/devices/QV_FontCountMap.h"
#include "toolkit/graphics/QV_ColorCountMap.h"

// Packed fill colour -> stone size -> stone count.
typedef std::map<uint64_t, std::map<double, int64_t>> QV_RHINESTONE_COUNT_MAP;

class CQV_MivoObjectUtilsColorCounter : public CQV_MivoObjectUtilsBase {
public:
    // 0 when the page or the map is null, else 1.
    int CountColors(CQV_MivoPage* page, QV_COLOR_COUNT_MAP* map);
    void CountColorsIn(CQV_MivoObject* object, QV_COLOR_COUNT_MAP* map);
};

class CQV_MivoObjectUtilsFontCounter : public CQV_MivoObjectUtilsBase {
public:
    bool CountFonts(CQV_MivoPage* page, QV_FONT_COUNT_MAP* map);
    void CountFontsIn(CQV_MivoObject* object, QV_FONT_COUNT_MAP* map);
};

class CQV_MivoObjectUtilsRhinestoneCounter : public CQV_MivoObjectUtilsBase {
public:
    bool CountStones(CQV_MivoPage* page, QV_RHINESTONE_COUNT_MAP* map);
    int64_t GetStoneTotal();

private:
    void CountStonesIn(CQV_MivoObject* object, QV_RHINESTONE_COUNT_MAP* map);
    static int64_t StoneTotalOf(CQV_MivoObject* object);
};
