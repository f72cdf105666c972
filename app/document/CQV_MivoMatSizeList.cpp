/*
 * Keeps the list of custom mat sizes: finds entries, converts their sizes to a chosen unit, and
 * saves and loads them as preferences. The static functions pass an owner key to one registry,
 * which hands out the list for it. Saving and loading share one layout, a count followed by
 * numbered keys for each entry, so a key name or unit word changed on one side must change on the
 * other. Sizes stay in 1/1000 inch in memory and in the store; only GetEntrySize converts them.
 */
#include "app/document/CQV_MivoMatSizeList.h"

#include <algorithm>
#include <cstdio>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoDocUnit.h"
#include "app/document/CQV_MivoOwnerRegistry_p.h"
#include "toolkit/core/QV_Prefs.h"

namespace {

CQV_MivoOwnerRegistry<CQV_MivoMatSizeList>& MatSizeRegistry()
{
    // Built on the first call, so code that runs during static initialisation can already use it.
    static CQV_MivoOwnerRegistry<CQV_MivoMatSizeList> registry;
    return registry;
}

// Indexed by nUnit and written to the store as words: a changed spelling would no longer match the
// sizes already saved.
const char* const kUnitWords[] = {"in", "cm", "mm"};

// Builds a numbered key, as "custom_mat_w_3" for index 3. Used as a temporary, its text lives only
// until the end of the call it is passed to.
struct Key {
    char text[64];
    Key(const char* format, size_t index) { std::snprintf(text, sizeof text, format, static_cast<int>(index)); }
};

}  // namespace

CQV_MivoMatSizeList* CQV_MivoMatSizeList::Create(const void* key) { return MatSizeRegistry().Create(key); }
CQV_MivoMatSizeList* CQV_MivoMatSizeList::Find(const void* key) { return MatSizeRegistry().Find(key); }
bool CQV_MivoMatSizeList::Destroy(const void* key) { return MatSizeRegistry().Delete(key); }
void CQV_MivoMatSizeList::DestroyAll() { MatSizeRegistry().DeleteAll(); }

CQV_MivoMatSize* CQV_MivoMatSizeList::FindByName(const CQV_String& name) const
{
    // An empty name finds nothing, even if an entry has an empty name itself.
    if (name.GetLength() == 0)
        return nullptr;
    for (CQV_MivoMatSize* e : m_Entries)
        if (e->strName.IsEqual(name, false))
            return e;
    return nullptr;
}

CQV_MivoMatSize* CQV_MivoMatSizeList::FindSize(const CQV_String& name, int64_t width, int64_t height,
                                               int64_t* outIndex) const
{
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        CQV_MivoMatSize* e = m_Entries[i];
        // Width and height must match to the 1/1000 inch. Without a match outIndex keeps the
        // caller's value.
        if (e->nWidth == width && e->nHeight == height && e->strName.IsEqual(name, false)) {
            if (outIndex)
                *outIndex = static_cast<int64_t>(i);
            return e;
        }
    }
    return nullptr;
}

void CQV_MivoMatSizeList::GetEntrySize(const CQV_MivoMatSize* entry, int32_t unit, double* width, double* height)
{
    // A null entry or unknown unit leaves both outputs as they were, so the caller should set them
    // beforehand.
    if (!entry || !mivo_doc_unit::IsUnit(unit))
        return;
    // For a width of 12000, the 12 inches become 30.48 in centimetres.
    const double factor = mivo_doc_unit::PerInch(CQV_MivoMatSizeUnit(unit));
    if (width)
        *width = Mivo_MilsToInches(entry->nWidth) * factor;
    if (height)
        *height = Mivo_MilsToInches(entry->nHeight) * factor;
}

void CQV_MivoMatSizeList::SaveToPrefs(QV_PREFS* prefs) const
{
    // Loading reads only the indexes below this count, so higher numbered keys in the store are
    // ignored.
    QV_PrefsSetLong(prefs, "custom_mat_sz", static_cast<long>(m_Entries.size()));
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        const CQV_MivoMatSize* e = m_Entries[i];
        QV_PrefsSetString(prefs, Key("custom_mat_name_%d", i).text, e->strName.GetString());
        // Guards the index into kUnitWords; an entry with another unit value gets no unit key.
        if (e->nUnit >= 0 && e->nUnit <= 2)
            QV_PrefsSetString(prefs, Key("custom_mat_u_%d", i).text, kUnitWords[e->nUnit]);
        QV_PrefsSetLong(prefs, Key("custom_mat_w_%d", i).text, static_cast<long>(e->nWidth));
        QV_PrefsSetLong(prefs, Key("custom_mat_h_%d", i).text, static_cast<long>(e->nHeight));
    }
}

void CQV_MivoMatSizeList::LoadFromPrefs(QV_PREFS* prefs)
{
    long count = 0;
    if (!QV_PrefsGetLong(prefs, "custom_mat_sz", count))
        count = 0;
    for (long i = 0; i < count; ++i) {
        const auto index = static_cast<size_t>(i);
        CQV_String name;
        // The name decides whether an entry exists. A gap skips only its own index, and later
        // entries are still read.
        if (!QV_PrefsGetString(prefs, Key("custom_mat_name_%d", index).text, name))
            continue;
        // Starts from the struct's defaults, so a missing size key leaves 12000 and a missing or
        // unknown unit word leaves inches.
        auto* e = new CQV_MivoMatSize();
        e->strName = name;
        CQV_String unit;
        if (QV_PrefsGetString(prefs, Key("custom_mat_u_%d", index).text, unit))
            for (int u = 0; u < 3; ++u)
                if (unit.IsEqual(kUnitWords[u], true))
                    e->nUnit = u;
        long value = 0;
        if (QV_PrefsGetLong(prefs, Key("custom_mat_w_%d", index).text, value))
            e->nWidth = value;
        if (QV_PrefsGetLong(prefs, Key("custom_mat_h_%d", index).text, value))
            e->nHeight = value;
        Add(e);
    }
}
