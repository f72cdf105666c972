#pragma once
// Union (weld), intersection, exclude and the subtractions over the added objects,
// computed by the clipper front end; with flag 1 the result takes the sources' place.

#include <cstdint>

#include "app/operations/CQV_MivoObjectUtilsBase.h"

class CQV_MivoObjectShape;

class CQV_MivoObjectUtilsBoolOp : public CQV_MivoObjectUtilsBase {
public:
    // Flags: 1 replace the sources, 2 refit results, 8 subtract from outlines as open
    // lines, 0x10 group instead of layer folder, 0x20 name the union like the first
    // added object. The tolerance arguments are kept for callers; refits use 0.1.
    enum : unsigned {
        kReplace = 1,
        kRefit = 2,
        kLines = 8,
        kGroupContainer = 0x10,
        kKeepName = 0x20,
    };

    CQV_MivoObject* m_pReference = nullptr;  // its owner receives the result; not owned

    CQV_MivoObject* GetFirstObject() override { return m_pReference; }

    CQV_MivoObjectShape* Union(unsigned flags, double tolerance);
    CQV_MivoObject* Intersection(unsigned flags, double tolerance);
    CQV_MivoObjectShape* Exclude(unsigned flags, double tolerance);
    CQV_MivoObject* SubtractBackFromFront(unsigned flags, double tolerance);
    CQV_MivoObject* SubtractFrontFromBack(unsigned flags, double tolerance);
    CQV_MivoObject* SubtractFromEach(unsigned flags);
    CQV_MivoObject* IntersectEach(unsigned flags);
    // The erase tool's entry: every object behind the front object loses the front
    // object's area (flag 8 cuts their outlines as lines); subtracts from each target.
    CQV_MivoObject* EraseWithFront(unsigned flags) { return SubtractFromEach(flags); }
    static CQV_MivoObjectShape* UnionMembers(CQV_MivoObject* object);

private:
    // Front and back of the two leaves by order number; ties give the first leaf as front.
    void FrontAndBack(CQV_MivoObject*& front, CQV_MivoObject*& back) const;
    // An operand with several sub-paths or children as one temporary shape; temporary is
    // set when the caller must delete it. mergeOnly skips the union attempt.
    static CQV_MivoObject* PrepareOperand(CQV_MivoObject* operand, bool mergeOnly, bool& temporary);
    CQV_MivoObject* EachTarget(unsigned flags, int operation, bool frontEndRefit);
    // One of the two leaves clips the other's path objects into a new container named
    // name; frontCuts picks the front leaf as the cutter. Exactly two leaves needed.
    CQV_MivoObject* ClipOneByOther(unsigned flags, bool frontCuts, int operation, bool group, const char* name);
};
