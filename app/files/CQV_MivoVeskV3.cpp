#include <cmath>
#include <cstdint>
#include <string>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/files/CQV_MivoVeskV2.h"
#include "app/files/CQV_MivoVeskV5.h"
#include "app/files/CQV_MivoVesk_p.h"

namespace {

// Version 3 writes the shadow size twenty times the object's, as its other readers
// expect, and reads it back divided.
constexpr double kV3ShadowScale = 20.0;

// The tool words of version 3, by tool code.
const char* const kV3ToolNames[] = {"arrow", "arrow_node", "text",     "text_vert", "text_path",
                                    "text_circle", "zoom", "zoom_out", "hand",      "draw_bezier"};

}  // namespace

CQV_MivoVeskV3::CQV_MivoVeskV3(int nVersionId) : CQV_MivoVeskV5(nVersionId < 0 ? 1 : nVersionId)
{
    m_bStoneAutoAdjust = false;
    m_bLaterFeatures = false;
}

bool CQV_MivoVeskV3::Load(const CQV_Path& path, CQV_MivoData* document, uint32_t flags)
{
    m_nElementSet = 1;
    if (LoadFrame(path, document, flags, "mivo3_data", false))
        return true;
    if (m_State.m_nBodyVersion != 2 || !document)
        return false;
    // A version-2 body inside a version-3 file: the version-2 readers read it.
    m_nElementSet = 0;
    CQV_MivoVeskV2 old(0);
    const bool ok = old.Load(path, document, flags);
    m_nError = old.m_nError;
    m_ReadNotes = old.m_ReadNotes;
    if (ok && !(flags & kMivoVeskLoadInsert)) {
        document->SetMatTypeCode(52);
        m_ReadNotes.emplace_back("a version-2 body of a version-3 project sets the cutter brand 52");
    }
    return ok;
}

bool CQV_MivoVeskV3::Save(const CQV_Path& path, CQV_MivoData* document, uint32_t flags)
{
    // Version 3 has no image references relative to the project: the bytes go inside.
    m_nElementSet = 1;
    return SaveFrame(path, document, flags & ~kMivoVeskSaveImageReferences, 0x10);
}

bool CQV_MivoVeskV3::ReadDocument(CQV_MivoData* document, const CQV_XmlElement& element)
{
    const int32_t toolBefore = document ? document->m_ToolData.m_nTool : 0;
    if (!CQV_MivoVeskV5::ReadDocument(document, element))
        return false;
    if (m_State.m_LoadFlags & CQV_MivoVeskState::kLoadInsert)
        return true;
    // Only the words version 3 knows set the tool; "text_circle" is one of them.
    std::string word;
    bool known = false;
    if (mivo_vesk::GetAttr(element, "tool_type", word))
        for (size_t i = 0; i < std::size(kV3ToolNames); ++i)
            if (word == kV3ToolNames[i]) {
                document->SetTool(static_cast<int32_t>(i));
                known = true;
            }
    if (!known)
        document->SetTool(toolBefore);
    return true;
}

void CQV_MivoVeskV3::WriteStyleAttributes(CQV_MivoObject* object, CQV_XmlWriter& writer)
{
    const double size = object->m_ShadowSize;
    object->m_ShadowSize = size * kV3ShadowScale;
    CQV_MivoVeskV5::WriteStyleAttributes(object, writer);
    object->m_ShadowSize = size;
}

bool CQV_MivoVeskV3::ReadStyleAttributes(CQV_MivoObject* object, const CQV_XmlElement& element)
{
    const double before = object->m_ShadowSize;
    const bool ok = CQV_MivoVeskV5::ReadStyleAttributes(object, element);
    double size = 0.0;
    if (mivo_vesk::GetAttrReal(element, "shadow_size", size) && std::isfinite(size) && size >= 0.0)
        object->m_ShadowSize = size / kV3ShadowScale;
    else
        object->m_ShadowSize = before;
    return ok;
}

void CQV_MivoVeskV3::WriteTextGroup(CQV_MivoObject* object, CQV_XmlWriter& writer)
{
    auto* text = static_cast<CQV_MivoObjectGroupText*>(object);
    const int kind = text->m_TextKind;
    if (kind == 3)
        text->m_TextKind = 0;
    CQV_MivoVeskV5::WriteTextGroup(text, writer);
    text->m_TextKind = kind;
}

const char* CQV_MivoVeskV3::ToolWord(int32_t code) const
{
    return code >= 0 && code < static_cast<int32_t>(std::size(kV3ToolNames)) ? kV3ToolNames[code] : "";
}

// Version 3's own offset: zero for an unmasked list ("emx" 0), otherwise a small whole
// number from mixing constants of its own, so masked coordinates keep their precision.
double CQV_MivoVeskV3::PointMaskOffset(uint32_t listKey, uint32_t subKey, int index, int position, int axis) const
{
    if (listKey == 0)
        return 0.0;
    const uint64_t mix = uint64_t(listKey) * 13u + uint64_t(subKey) * 7u + uint64_t(uint32_t(index)) * 17u +
                         uint64_t(uint32_t(position)) * 31u + uint64_t(axis) * 53u;
    return static_cast<double>(mix % 83u) - 41.0;
}
