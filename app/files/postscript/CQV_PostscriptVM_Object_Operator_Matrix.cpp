// Matrix and coordinate operators. A new transformation applies first, in user
// space: the new matrix is X x CTM.
#include "app/files/postscript/CQV_PostscriptVM_GStateStack.h"
#include "app/files/postscript/CQV_PostscriptVM_Object_Operator.h"
#include "app/files/postscript/QV_PostscriptVM_p.h"

#include <cmath>

// Changes the current transformation matrix and maps coordinates through it or through a matrix
// operand. Arrays of six numbers are read here and written back by QV_PsMatrixToArray. translate,
// scale and rotate build a matrix X and let ApplyTransformation change the CTM or fill the
// operand; the transform operators share the same popping and end in MapCoordinates. Operators
// with a result matrix write into the operand array and push that same object back. Reading is
// lenient: a missing or non-numeric element counts as 0, so callers test the length themselves.
void QV_PsMatrixFromArray(CQV_PostscriptVM_Object_Array* pArray, CQV_Matrix& matrix)
{
    double v[6];
    for (int i = 0; i < 6; ++i) {
        CQV_PostscriptVM_Object* p = pArray->GetAt(i);
        v[i] = p && p->IsNumber() ? p->GetReal() : 0.0;
    }
    matrix.SetAffine(v[0], v[1], v[2], v[3], v[4], v[5]);
}

void QV_PsMatrixToArray(const CQV_Matrix& matrix, CQV_PostscriptVM_Object_Array* pArray)
{
    // The first two columns, row by row, with the translation last: a move by 10 and 20 is written
    // as 1 0 0 1 10 20. Elements past the sixth stay as they are.
    const double v[6] = {matrix.m[0][0], matrix.m[0][1], matrix.m[1][0],
                         matrix.m[1][1], matrix.m[2][0], matrix.m[2][1]};
    for (int i = 0; i < 6; ++i) {
        auto* pReal = new CQV_PostscriptVM_Object_Real(v[i]);
        // SetAt takes the reference when it succeeds; when it refuses, the new number still
        // belongs to this function and has to be released.
        if (!pArray->SetAt(i, pReal))
            pReal->Release();
    }
}

namespace {

constexpr double kDegreesToRadians = 0.017453292519943295;

bool IsMatrixArray(CQV_PostscriptVM_Object* p)
{
    // The length is left out on purpose of this test, so that a short array gives a rangecheck and
    // not a typecheck.
    return p->m_nType == QV_PSVM_TYPE_ARRAY;
}

// Pops a matrix operand: missing 3, not an array 2, fewer than six elements 6.
bool PopMatrixOperand(CQV_PostscriptVM& vm, QV_PSVM_Ref& out)
{
    if (!QV_PSVM_PopChecked(vm, out, &IsMatrixArray))
        return false;
    if (out->GetLength() < 6) {
        // The short array is let go, so the caller is left with an empty reference on this
        // failure.
        out.Reset();
        return QV_PSVM_Fail(vm, QV_PSVM_ERROR_RANGECHECK);
    }
    return true;
}

CQV_PostscriptVM_Object_Array* AsArray(const QV_PSVM_Ref& ref)
{
    // An unchecked cast that borrows the pointer: use it on references already tested to be
    // arrays, and while they still hold the object.
    return static_cast<CQV_PostscriptVM_Object_Array*>(ref.Get());
}

// Pops nCount numbers (no type check), optionally after a matrix operand on top.
// Returns false with the error set; matrix is null when the numbers came alone.
bool PopNumbersWithMatrix(CQV_PostscriptVM& vm, double* out, int nCount, QV_PSVM_Ref& matrix)
{
    QV_PSVM_Ref top;
    if (!QV_PSVM_PopChecked(vm, top))
        return false;
    // Counts the slots still to fill, from the back. For "10 20 translate" the first pop gives 20
    // for out[1] and the loop puts 10 in out[0]; with a matrix on top both are left to the loop.
    int nLeft = nCount;
    if (top->m_nType == QV_PSVM_TYPE_ARRAY) {
        if (top->GetLength() < 6)
            return QV_PSVM_Fail(vm, QV_PSVM_ERROR_RANGECHECK);
        matrix = std::move(top);
    } else {
        out[--nLeft] = top->GetReal();
    }
    while (nLeft > 0) {
        QV_PSVM_Ref number(vm.m_OperandStack.Pop());
        if (!number) {
            // Clears the matrix taken earlier, so that a failed call hands none back.
            matrix.Reset();
            return QV_PSVM_Fail(vm, QV_PSVM_ERROR_STACKUNDERFLOW);
        }
        out[--nLeft] = number->GetReal();
    }
    return true;
}

// "translate", "scale" and "rotate": X x CTM, or X into the matrix operand.
bool ApplyTransformation(CQV_PostscriptVM& vm, const CQV_Matrix& x, QV_PSVM_Ref& matrix)
{
    // With a matrix operand the CTM is left alone and the result is X itself, not a product.
    if (matrix) {
        QV_PsMatrixToArray(x, AsArray(matrix));
        vm.m_OperandStack.Push(matrix.Take());
        return true;
    }
    CQV_Matrix& ctm = QV_PSVM_GS(vm).m_CTM;
    // Multiply changes its left side, and X must be on the left, so the work is done in a copy.
    // With a CTM that doubles, "10 0 translate" sends the user point 1 0 to 11 0 and then to 22 0.
    CQV_Matrix product = x;
    product.Multiply(ctm);
    ctm = product;
    return true;
}

// "translate", "scale" and "rotate": nCount numbers and an optional matrix.
template <int nCount, class Make>
bool TransformOperator(CQV_PostscriptVM& vm, Make make)
{
    double v[nCount];
    QV_PSVM_Ref matrix;
    if (!PopNumbersWithMatrix(vm, v, nCount, matrix))
        return false;
    CQV_Matrix x;
    make(x, v);
    return ApplyTransformation(vm, x, matrix);
}

// A point is moved by the translation, a distance is not: under a move by 10 and 20, the pair 1 1
// becomes 11 21 as a point and stays 1 1 as a distance.
enum class MapKind { Point, Distance };

bool MapCoordinates(CQV_PostscriptVM& vm, MapKind kind, bool bInverse)
{
    double v[2];
    QV_PSVM_Ref matrixOperand;
    if (!PopNumbersWithMatrix(vm, v, 2, matrixOperand))
        return false;
    // A copy, because inverting below must not alter the graphics state.
    CQV_Matrix matrix = QV_PSVM_GS(vm).m_CTM;
    if (matrixOperand)
        QV_PsMatrixFromArray(AsArray(matrixOperand), matrix);
    if (bInverse)
        matrix.Invert(); // a singular matrix is used as it is
    if (kind == MapKind::Point)
        matrix.TransformPoint(v[0], v[1]);
    else
        matrix.TransformDistance(v[0], v[1]);
    QV_PSVM_PushReal(vm, v[0]);
    QV_PSVM_PushReal(vm, v[1]);
    return true;
}

bool ReplaceWithIdentity(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref matrix;
    if (!PopMatrixOperand(vm, matrix))
        return false;
    QV_PsMatrixToArray(CQV_Matrix(), AsArray(matrix));
    vm.m_OperandStack.Push(matrix.Take());
    return true;
}

} // namespace

bool CQV_PostscriptVM_Object_Operator_Matrix::Execute(CQV_PostscriptVM& vm)
{
    auto* pArray = new CQV_PostscriptVM_Object_Array(6);
    QV_PsMatrixToArray(CQV_Matrix(), pArray);
    vm.m_OperandStack.Push(pArray);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_InitMatrix::Execute(CQV_PostscriptVM& vm)
{
    // The starting matrix here is the identity. defaultmatrix answers with the same one, so the
    // two have to be changed together.
    QV_PSVM_GS(vm).m_CTM.Identity();
    return true;
}

bool CQV_PostscriptVM_Object_Operator_IdentMatrix::Execute(CQV_PostscriptVM& vm)
{
    return ReplaceWithIdentity(vm);
}

bool CQV_PostscriptVM_Object_Operator_DefaultMatrix::Execute(CQV_PostscriptVM& vm)
{
    return ReplaceWithIdentity(vm);
}

bool CQV_PostscriptVM_Object_Operator_CurrentMatrix::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref matrix;
    if (!PopMatrixOperand(vm, matrix))
        return false;
    QV_PsMatrixToArray(QV_PSVM_GS(vm).m_CTM, AsArray(matrix));
    vm.m_OperandStack.Push(matrix.Take());
    return true;
}

bool CQV_PostscriptVM_Object_Operator_SetMatrix::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref operand;
    if (!QV_PSVM_PopChecked(vm, operand))
        return false;
    // An array on top must be long enough, or it is a rangecheck. Anything else starts a search
    // down the stack: in "[2 0 0 2 0 0] 5 setmatrix" the 5 is dropped and the array used. Short
    // arrays met during the search are dropped as well.
    if (operand->m_nType == QV_PSVM_TYPE_ARRAY) {
        if (operand->GetLength() < 6)
            return QV_PSVM_Fail(vm, QV_PSVM_ERROR_RANGECHECK);
    } else {
        // Skips what lies above the first usable matrix.
        for (;;) {
            operand.Reset(vm.m_OperandStack.Pop());
            if (!operand)
                return QV_PSVM_Fail(vm, QV_PSVM_ERROR_TYPECHECK);
            if (operand->m_nType == QV_PSVM_TYPE_ARRAY && operand->GetLength() >= 6)
                break;
        }
    }
    QV_PsMatrixFromArray(AsArray(operand), QV_PSVM_GS(vm).m_CTM);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Translate::Execute(CQV_PostscriptVM& vm)
{
    return TransformOperator<2>(vm, [](CQV_Matrix& x, const double* v) { x.SetAffine(1, 0, 0, 1, v[0], v[1]); });
}

bool CQV_PostscriptVM_Object_Operator_Scale::Execute(CQV_PostscriptVM& vm)
{
    return TransformOperator<2>(vm, [](CQV_Matrix& x, const double* v) { x.SetAffine(v[0], 0, 0, v[1], 0, 0); });
}

bool CQV_PostscriptVM_Object_Operator_Rotate::Execute(CQV_PostscriptVM& vm)
{
    return TransformOperator<1>(vm, [](CQV_Matrix& x, const double* v) {
        const double a = v[0] * kDegreesToRadians;
        // Positive angles turn from x towards y: 90 degrees gives about 0 1 -1 0 0 0, which sends
        // 1 0 to 0 1.
        x.SetAffine(std::cos(a), std::sin(a), -std::sin(a), std::cos(a), 0, 0);
    });
}

bool CQV_PostscriptVM_Object_Operator_Concat::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref operand;
    if (!PopMatrixOperand(vm, operand))
        return false;
    CQV_Matrix x;
    QV_PsMatrixFromArray(AsArray(operand), x);
    // An empty reference makes ApplyTransformation work on the CTM.
    QV_PSVM_Ref none;
    return ApplyTransformation(vm, x, none);
}

bool CQV_PostscriptVM_Object_Operator_ConcatMatrix::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref m3, m2, m1;
    // Popped in reverse of the written order "m1 m2 m3 concatmatrix"; the first failure ends the
    // chain.
    if (!PopMatrixOperand(vm, m3) || !PopMatrixOperand(vm, m2) || !PopMatrixOperand(vm, m1))
        return false;
    CQV_Matrix a, b;
    // Both factors are read into local matrices before m3 is written, so m3 may be the same array
    // as m1 or m2. The result is m1 x m2.
    QV_PsMatrixFromArray(AsArray(m1), a);
    QV_PsMatrixFromArray(AsArray(m2), b);
    a.Multiply(b);
    QV_PsMatrixToArray(a, AsArray(m3));
    vm.m_OperandStack.Push(m3.Take());
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Transform::Execute(CQV_PostscriptVM& vm)
{
    return MapCoordinates(vm, MapKind::Point, false);
}

bool CQV_PostscriptVM_Object_Operator_DTransform::Execute(CQV_PostscriptVM& vm)
{
    return MapCoordinates(vm, MapKind::Distance, false);
}

bool CQV_PostscriptVM_Object_Operator_ITransform::Execute(CQV_PostscriptVM& vm)
{
    return MapCoordinates(vm, MapKind::Point, true);
}

bool CQV_PostscriptVM_Object_Operator_IdTransform::Execute(CQV_PostscriptVM& vm)
{
    return MapCoordinates(vm, MapKind::Distance, true);
}

bool CQV_PostscriptVM_Object_Operator_InvertMatrix::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref m2, m1;
    if (!PopMatrixOperand(vm, m2) || !PopMatrixOperand(vm, m1))
        return false;
    CQV_Matrix a;
    // Read into a local matrix first, so both operands may be one and the same array.
    QV_PsMatrixFromArray(AsArray(m1), a);
    a.Invert();
    QV_PsMatrixToArray(a, AsArray(m2));
    vm.m_OperandStack.Push(m2.Take());
    return true;
}
