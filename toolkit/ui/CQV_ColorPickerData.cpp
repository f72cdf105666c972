/*
 * Keeps the colour picker's custom colours in one shared array and reads and writes them as XML.
 * Loading first turns the whole array white, then fills it from the file by position; saving
 * writes each entry in the colour model of its mode. The mode itself is not taken from the file:
 * an entry keeps the one it had.
 */
#include "toolkit/ui/CQV_ColorPickerData.h"

#include <cstring>

#include "toolkit/core/CQV_String.h"
#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/core/CQV_XmlWriter.h"
#include "toolkit/ui/QV_ColorXml_p.h"

namespace {

CQV_Color g_CustomColors[kQV_CustomColorCount];

double QV_CustomColorNumber(const CQV_XmlNodeHandle& element, const char* pName)
{
    CQV_XmlAttribute value;
    // A missing attribute counts as 0, so an rgb element with only r="1" reads as pure red.
    if (!element.GetAttribute(pName, value))
        return 0.0;
    return value.GetValueDouble(0.0);
}

} // namespace

CQV_Color* QV_GetCustomColors()
{
    // This is the live array of kQV_CustomColorCount entries, not a copy: changes made through the
    // pointer are what the next save writes.
    return g_CustomColors;
}

void QV_ReadCustomColors(const CQV_XmlNodeHandle& element)
{
    CQV_XmlElementList children;
    if (!element.GetChildElements(children))
        return;
    for (int64_t i = 0; i < children.GetCount() && i < kQV_CustomColorCount; ++i) {
        CQV_XmlNodeHandle child;
        CQV_String name;
        // A skipped child still uses up its position. If the second of three children is unusable,
        // entry 1 keeps its value and the third child goes to entry 2.
        if (!children.GetElement(i, child) || !child.GetName(name) || !name.IsEqual("c"))
            continue;
        const char* pModel = child.PeekAttribute("m");
        if (!pModel)
            continue;
        CQV_Color& entry = g_CustomColors[i];
        // Reading fills the values; the entry keeps its colour mode.
        const int mode = entry.nColorMode;
        if (std::strcmp(pModel, "rgb") == 0)
            entry.SetRGB(QV_CustomColorNumber(child, "r"), QV_CustomColorNumber(child, "g"),
                         QV_CustomColorNumber(child, "b"));
        else if (std::strcmp(pModel, "cmyk") == 0)
            entry.SetCMYK(QV_CustomColorNumber(child, "c"), QV_CustomColorNumber(child, kQV_ColorMagentaAttribute),
                          QV_CustomColorNumber(child, "y"), QV_CustomColorNumber(child, "k"));
        else if (std::strcmp(pModel, "hsv") == 0)
            entry.SetHSB(QV_CustomColorNumber(child, "h"), QV_CustomColorNumber(child, "s"),
                         QV_CustomColorNumber(child, "v"));
        entry.nColorMode = mode;
    }
}

double QV_GetPickerCMYK(const CQV_Color& color, double* pCyan, double* pMagenta, double* pYellow, double* pBlack)
{
    double r = 0, g = 0, b = 0;
    QV_CmykToRgb(color.fCyan, color.fMagenta, color.fYellow, color.fBlack, &r, &g, &b);
    // Different CMYK mixes can give the same RGB, so the stored mix is preferred while it still
    // yields exactly the stored RGB. Any difference, however small, means the values are worked
    // out by GetCMYK instead. The stored path writes through all four pointers, so none may be
    // null.
    if (r != color.fRed || g != color.fGreen || b != color.fBlue)
        return color.GetCMYK(pCyan, pMagenta, pYellow, pBlack);
    *pCyan = color.fCyan;
    *pMagenta = color.fMagenta;
    *pYellow = color.fYellow;
    *pBlack = color.fBlack;
    return color.fBlack;
}

bool QV_LoadColorPickerData(const CQV_Path& path)
{
    for (CQV_Color& c : g_CustomColors) {
        const int mode = c.nColorMode;
        // Done before the file is opened: with no readable file, or one with fewer entries, the
        // remaining colours are white and not left from an earlier load.
        c.SetRGB(1.0, 1.0, 1.0);
        c.nColorMode = mode;
    }
    CQV_XmlReader reader;
    CQV_XmlNodeHandle root;
    if (!QV_OpenColorXml(path, reader, root))
        return false;
    CQV_XmlElementList children;
    root.GetChildElements(children);
    for (int64_t i = 0; i < children.GetCount() && i < kQV_CustomColorCount; ++i) {
        CQV_XmlNodeHandle child;
        CQV_String name;
        // If there are several such elements, a later one overwrites the entries it shares with an
        // earlier one.
        if (children.GetElement(i, child) && child.GetName(name) && name.IsEqual("custom"))
            QV_ReadCustomColors(child);
    }
    return true;
}

bool QV_SaveColorPickerData(const CQV_Path& path)
{
    CQV_XmlWriter writer;
    CQV_FileWriterSettings settings;
    if (!writer.Open(path, settings, true))
        return true;
    writer.WriteText("<custom>");
    for (const CQV_Color& c : g_CustomColors) {
        // Each entry gets an element, since reading goes by position. One in a mode not listed
        // below has an empty model, which the reader skips, so its slot stays white and the
        // following entries keep their places.
        writer.WriteText("<c m=\"");
        double a = 0, b = 0, d = 0, k = 0;
        switch (c.nColorMode) {
        case QV_COLOR_MODE_CMYK:
            // Writes the user's own mix where it is still valid, so that saving and loading does
            // not change it to another mix of the same colour.
            QV_GetPickerCMYK(c, &a, &b, &d, &k);
            writer.WriteText("cmyk\" c=\"") << a;
            writer.WriteText("\" m=\"") << b;
            writer.WriteText("\" y=\"") << d;
            writer.WriteText("\" k=\"") << k;
            break;
        case QV_COLOR_MODE_RGB:
            c.GetRGB(&a, &b, &d);
            writer.WriteText("rgb\" r=\"") << a;
            writer.WriteText("\" g=\"") << b;
            writer.WriteText("\" b=\"") << d;
            break;
        case QV_COLOR_MODE_HSB:
            c.GetHSB(&a, &b, &d);
            // The HSB mode goes by the name hsv in the file, with the brightness as v, matching
            // what the reader expects.
            writer.WriteText("hsv\" h=\"") << a;
            writer.WriteText("\" s=\"") << b;
            writer.WriteText("\" v=\"") << d;
            break;
        default:
            break;
        }
        writer.WriteText("\"/>");
    }
    writer.WriteText("</custom>");
    writer.Close();
    return true;
}
