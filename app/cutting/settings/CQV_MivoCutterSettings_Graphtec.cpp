#include "app/cutting/settings/CQV_MivoCutterSettings_Graphtec.h"

#include "toolkit/ui/CQV_ControlDropList.h"

// The language and step-size lists of the cutter settings window.
namespace {
struct GraphtecListItem {
    const char* text;
    int64_t value;
};
constexpr GraphtecListItem kGraphtecLanguages[] = {{"GPGL", 3}, {"HPGL", 1}};
constexpr GraphtecListItem kGraphtecStepSizes[] = {
    {"254 (0.10 mm)", 254}, {"508 (0.05 mm)", 508}, {"1016 (0.025 mm)", 1016}, {"2032 (0.010 mm)", 2032}};

template <size_t N>
void GraphtecFill(CQV_ControlDropList& list, const GraphtecListItem (&items)[N])
{
    list.ResetContent();
    for (const GraphtecListItem& item : items)
        list.AddString(item.text);
}

template <size_t N>
void GraphtecSelect(CQV_ControlDropList& list, const GraphtecListItem (&items)[N], int64_t value)
{
    for (size_t i = 0; i < N; ++i)
        if (items[i].value == value)
            list.SetCurSel(int64_t(i));
}

// The value of the chosen item; the fallback when nothing is chosen.
template <size_t N>
int64_t GraphtecRead(CQV_ControlDropList& list, const GraphtecListItem (&items)[N], int64_t fallback)
{
    const int64_t item = list.GetCurSel();
    return item >= 0 && item < int64_t(N) ? items[item].value : fallback;
}
} // namespace

void CQV_MivoCutterSettings_Graphtec::FillCommandLanguageList(CQV_ControlDropList& list)
{
    GraphtecFill(list, kGraphtecLanguages);
}

void CQV_MivoCutterSettings_Graphtec::ShowCommandLanguage(CQV_ControlDropList& list)
{
    GraphtecSelect(list, kGraphtecLanguages, m_nCommandLanguage);
}

void CQV_MivoCutterSettings_Graphtec::ReadCommandLanguage(CQV_ControlDropList& list)
{
    m_nCommandLanguage = int32_t(GraphtecRead(list, kGraphtecLanguages, m_nCommandLanguage));
}

void CQV_MivoCutterSettings_Graphtec::FillStepSizeList(CQV_ControlDropList& list)
{
    GraphtecFill(list, kGraphtecStepSizes);
}

void CQV_MivoCutterSettings_Graphtec::ShowStepSize(CQV_ControlDropList& list)
{
    GraphtecSelect(list, kGraphtecStepSizes, m_nUnitsPerInch);
}

void CQV_MivoCutterSettings_Graphtec::ReadStepSize(CQV_ControlDropList& list)
{
    const int64_t steps = GraphtecRead(list, kGraphtecStepSizes, m_nUnitsPerInch);
    if (steps != m_nUnitsPerInch)
        SetResolution(steps);
}
