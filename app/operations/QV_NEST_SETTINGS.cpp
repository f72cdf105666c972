/*
 * Setters that check a value's range and raise bChanged when the stored value really differs.
 * Nothing here lowers bChanged again, so it gathers changes over many calls until its user clears
 * it.
 */
#include "app/operations/QV_NEST_SETTINGS.h"

namespace {

template <typename T>
void StoreNumber(T& field, T value, uint8_t& changed)
{
    if (field != value)
        changed = 1;
    field = value;
}

// Keeps the low byte: 1 stores 1, -1 stores 255 and 256 stores 0. The comparison uses that byte,
// not the value passed in.
void StoreFlag(uint8_t& field, int value, uint8_t& changed)
{
    const uint8_t low = static_cast<uint8_t>(value & 0xff);
    if (field != low) {
        field = low;
        changed = 1;
    }
}

}  // namespace

bool QV_NEST_SETTINGS::SetFitThreshold(int64_t value)
{
    if (value < 0 || value > kQV_NestMaxFitThreshold)
        return false;
    StoreNumber(nFitThreshold, value, bChanged);
    // Population size and mutation rate follow the threshold, so values of their own have to be
    // set after this call. They do not raise bChanged here; the threshold's comparison alone
    // decides.
    nPopulationSize = value;
    nMutationRate = value;
    return true;
}

bool QV_NEST_SETTINGS::SetSpacing(double value)
{
    // Negated so that NaN is refused. Zero is a valid spacing.
    if (!(value >= 0 && value <= kQV_NestMaxLength))
        return false;
    StoreNumber(fSpacing, value, bChanged);
    return true;
}

bool QV_NEST_SETTINGS::SetRotations(int64_t value)
{
    if (value < 0 || value > kQV_NestMaxRotations)
        return false;
    StoreNumber(nRotations, value, bChanged);
    return true;
}

bool QV_NEST_SETTINGS::SetPopulationSize(int64_t value)
{
    if (value < 0 || value > kQV_NestMaxFitThreshold)
        return false;
    StoreNumber(nPopulationSize, value, bChanged);
    return true;
}

bool QV_NEST_SETTINGS::SetMutationRate(int64_t value)
{
    if (value < 0 || value > kQV_NestMaxFitThreshold)
        return false;
    StoreNumber(nMutationRate, value, bChanged);
    return true;
}

bool QV_NEST_SETTINGS::SetBinWidth(double value)
{
    // Unlike the spacing, a sheet side of zero is refused.
    if (!(value > 0 && value <= kQV_NestMaxLength))
        return false;
    StoreNumber(fBinWidth, value, bChanged);
    return true;
}

bool QV_NEST_SETTINGS::SetBinHeight(double value)
{
    if (!(value > 0 && value <= kQV_NestMaxLength))
        return false;
    StoreNumber(fBinHeight, value, bChanged);
    return true;
}

void QV_NEST_SETTINGS::SetUngroup(int value) { StoreFlag(bUngroup, value, bChanged); }
void QV_NEST_SETTINGS::SetHoles(int value) { StoreFlag(bHoles, value, bChanged); }
void QV_NEST_SETTINGS::SetConcave(int value) { StoreFlag(bConcave, value, bChanged); }
void QV_NEST_SETTINGS::SetNewPage(int value) { StoreFlag(bNewPage, value, bChanged); }
void QV_NEST_SETTINGS::SetSelectionOnly(int value) { StoreFlag(bSelectionOnly, value, bChanged); }
