/*
 * Moves values between one tool's settings and the material or blade preset chosen for it, in both
 * directions. The presence flags of the preset steer each transfer: a value is applied only if the
 * preset marks it, and it is normally stored back only there. Material presets can also be filled
 * regardless of their flags. The methods copy numbers and leave the tool's preset pointers alone,
 * so choosing a preset and applying it are two separate steps.
 */
#include "app/records/CQV_MivoCutterSettingsToolData.h"

#include "app/records/CQV_MivoBladePreset.h"
#include "app/records/CQV_MivoCutMaterialPreset.h"

void CQV_MivoCutterSettingsToolData::CopyFrom(const CQV_MivoCutterSettingsToolData& other)
{
    // Copying onto itself would change nothing, so it returns early.
    if (this == &other)
        return;
    // The assignment copies every member including m_pOwner, so the owner is kept aside and put
    // back; otherwise this tool would point to the settings object the other tool belongs to. The
    // preset pointers are copied as they are, and both tools then refer to the same presets.
    CQV_MivoCutterSettings* owner = m_pOwner;
    *this = other;
    m_pOwner = owner;
}

// Values the preset does not mark keep what the tool had. A preset with flags 0x81 changes
// m_nPasses and m_nSpeed and nothing else. Null is ignored.
void CQV_MivoCutterSettingsToolData::ApplyMaterialPreset(const CQV_MivoCutMaterialPreset* p)
{
    if (!p)
        return;
    // The direct value goes before the index. With both bits set, m_dBladeOffset is overwritten
    // and m_nBladeOffsetIndex keeps its old value; overcut below works the same way.
    if (p->Has(QV_MAT_OFFSET))
        m_dBladeOffset = static_cast<double>(p->m_nBladeOffset);
    else if (p->Has(QV_MAT_OFFSET_INDEX))
        m_nBladeOffsetIndex = p->m_nBladeOffsetIndex;
    if (p->Has(QV_MAT_OVERCUT))
        m_dOvercut = static_cast<double>(p->m_nOvercut);
    else if (p->Has(QV_MAT_OVERCUT_INDEX))
        m_nOvercutIndex = p->m_nOvercutIndex;
    if (p->Has(QV_MAT_PASSES))
        m_nPasses = p->m_nPasses;
    if (p->Has(QV_MAT_SPEED))
        m_nSpeed = p->m_nSpeed;
    if (p->Has(QV_MAT_PRESSURE))
        m_nPressure = p->m_nPressure;
    if (p->Has(QV_MAT_QUALITY))
        m_nQuality = p->m_nQuality;
    // The names differ on the two sides: the preset's move speed is the tool's up speed.
    // StoreInMaterialPreset uses the same pairing in reverse.
    if (p->Has(QV_MAT_MOVE_SPEED))
        m_nUpSpeed = p->m_nMoveSpeed;
    if (p->Has(QV_MAT_LIFT_SPEED))
        m_nLiftSpeed = p->m_nLiftSpeed;
    if (p->Has(QV_MAT_PLUNGE_SPEED))
        m_nPlungeSpeed = p->m_nPlungeSpeed;
    if (p->Has(QV_MAT_START_DEPTH))
        m_nStartDepth = p->m_nStartDepth;
    if (p->Has(QV_MAT_END_DEPTH))
        m_nEndDepth = p->m_nEndDepth;
}

// The reverse of ApplyMaterialPreset. It writes values only and never changes m_nFlags, so with
// all set, an unmarked field gets a value while Has() still reports it as absent.
void CQV_MivoCutterSettingsToolData::StoreInMaterialPreset(CQV_MivoCutMaterialPreset* p, bool all) const
{
    if (!p)
        return;
    auto want = [p, all](int64_t bit) { return all || p->Has(bit); };
    // With all set, this branch is taken for every preset and the index is not stored. The cast
    // drops the fraction: 2.9 is stored as 2.
    if (want(QV_MAT_OFFSET))
        p->m_nBladeOffset = static_cast<int64_t>(m_dBladeOffset);
    else if (p->Has(QV_MAT_OFFSET_INDEX))
        p->m_nBladeOffsetIndex = m_nBladeOffsetIndex;
    if (want(QV_MAT_OVERCUT))
        p->m_nOvercut = static_cast<int64_t>(m_dOvercut);
    else if (p->Has(QV_MAT_OVERCUT_INDEX))
        p->m_nOvercutIndex = m_nOvercutIndex;
    if (want(QV_MAT_PASSES))
        p->m_nPasses = m_nPasses;
    if (want(QV_MAT_SPEED))
        p->m_nSpeed = m_nSpeed;
    if (want(QV_MAT_PRESSURE))
        p->m_nPressure = m_nPressure;
    if (want(QV_MAT_QUALITY))
        p->m_nQuality = m_nQuality;
    if (want(QV_MAT_MOVE_SPEED))
        p->m_nMoveSpeed = m_nUpSpeed;
    if (want(QV_MAT_LIFT_SPEED))
        p->m_nLiftSpeed = m_nLiftSpeed;
    if (want(QV_MAT_PLUNGE_SPEED))
        p->m_nPlungeSpeed = m_nPlungeSpeed;
    if (want(QV_MAT_START_DEPTH))
        p->m_nStartDepth = m_nStartDepth;
    if (want(QV_MAT_END_DEPTH))
        p->m_nEndDepth = m_nEndDepth;
}

void CQV_MivoCutterSettingsToolData::ApplyBladePreset(const CQV_MivoBladePreset* p)
{
    if (!p)
        return;
    // A preset type other than cut or draw leaves the holder unchanged.
    if (p->m_nType == QV_PRESET_CUT || p->m_nType == QV_PRESET_DRAW)
        m_nHolder = p->m_nType == QV_PRESET_CUT ? QV_HOLDER_BLADE : QV_HOLDER_PEN;
    if (p->m_nFlags & QV_BLADE_OFFSET)
        m_dBladeOffset = static_cast<double>(p->m_nBladeOffset);
    else if (p->m_nFlags & QV_BLADE_OFFSET_INDEX)
        m_nBladeOffsetIndex = p->m_nBladeOffsetIndex;
    if (p->m_nFlags & QV_BLADE_OVERCUT)
        m_dOvercut = static_cast<double>(p->m_nOvercut);
    else if (p->m_nFlags & QV_BLADE_OVERCUT_INDEX)
        m_nOvercutIndex = p->m_nOvercutIndex;
    // Assigned in every case, unlike the values above: a preset without the automatic flag
    // switches the option off.
    m_bBladeOption = (p->m_nFlags & QV_BLADE_AUTOMATIC) != 0;
}

void CQV_MivoCutterSettingsToolData::StoreInBladePreset(CQV_MivoBladePreset* p) const
{
    if (!p)
        return;
    // QV_HOLDER_ASK matches neither side, so the preset keeps its type.
    if (m_nHolder == QV_HOLDER_BLADE || m_nHolder == QV_HOLDER_PEN)
        p->m_nType = m_nHolder == QV_HOLDER_BLADE ? QV_PRESET_CUT : QV_PRESET_DRAW;
    // Only what the preset already marks is refreshed, the direct value before the index as in
    // ApplyBladePreset.
    if (p->m_nFlags & QV_BLADE_OFFSET)
        p->m_nBladeOffset = static_cast<int64_t>(m_dBladeOffset);
    else if (p->m_nFlags & QV_BLADE_OFFSET_INDEX)
        p->m_nBladeOffsetIndex = m_nBladeOffsetIndex;
    if (p->m_nFlags & QV_BLADE_OVERCUT)
        p->m_nOvercut = static_cast<int64_t>(m_dOvercut);
    else if (p->m_nFlags & QV_BLADE_OVERCUT_INDEX)
        p->m_nOvercutIndex = m_nOvercutIndex;
}
