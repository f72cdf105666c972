/*
 * Parses the input as XML in memory and gives the same root element to three kinds of mark set.
 * Only the first set's values are checked; one out of range traps, which the fuzzer reports as a
 * crash.
 */
#include <cstddef>
#include <cstdint>

#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "toolkit/core/CQV_XmlReader.h"

// The mark-set element of the settings and project files; every value read must stay
// inside the set's limits.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    CQV_XmlReader reader;
    if (!reader.OpenMemory(data, static_cast<int>(size), true))
        return 0;
    CQV_XmlNodeHandle root;
    if (!reader.GetRootElement(root))
        return 0;
    CQV_MivoRegMarksSilhouette silhouette(nullptr);
    silhouette.ReadXml(root);
    CQV_MivoRegMarksRoland roland(nullptr);
    roland.ReadXml(root);
    CQV_MivoRegMarks standard(nullptr);
    standard.ReadXml(root);
    // The ranges are tested as "not inside" because not-a-number fails both comparisons: it traps
    // here, while "below 2.0 or above 100.0" would let it pass.
    if (!(silhouette.GetSize() >= 2.0 && silhouette.GetSize() <= 100.0) ||
        !(silhouette.GetThickness() >= 0.2 && silhouette.GetThickness() <= 4.0) ||
        !(silhouette.m_fMarginLeft >= 0.3 && silhouette.m_fMarginLeft <= 4.0))
        __builtin_trap();
    return 0;
}
