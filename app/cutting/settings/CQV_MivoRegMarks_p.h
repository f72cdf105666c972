#pragma once
// Shared by the mark sets' sources.

// Stores the value when it lies in lo..hi (bounds included); false, field kept, otherwise.
inline bool Mivo_RegMarkStoreInRange(double& field, double value, double lo, double hi)
{
    if (!(value >= lo && value <= hi))
        return false;
    field = value;
    return true;
}
