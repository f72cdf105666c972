// PostScript operators: one class per operator, registered in the system dictionary
// under its PostScript name. Each pops its operands, checks them, pushes its results
// and reports failures through CQV_PostscriptVM::SetError.
#pragma once

#include "app/files/postscript/CQV_PostscriptVM_Object.h"

// Declares the interpreter's operators as objects that a dictionary can hold and the interpreter
// can run. The base class supplies the executable mark, the copying rules and an Execute that does
// nothing; the macros below stamp out one subclass per operator. A class made with the plain macro
// only declares Execute, so its body has to be defined in a source file, while a NOOP class
// inherits the base body. Dictionaries create instances through maker functions and register them
// under a name, so one class can serve several names and tell them apart by m_Text.
class CQV_PostscriptVM_Object_Operator : public CQV_PostscriptVM_Object {
public:
    // Sets m_nExec so that a new operator starts out executable. It takes no name: operators that
    // read m_Text, such as AiCurveInsert, depend on the name being set after construction.
    CQV_PostscriptVM_Object_Operator() : CQV_PostscriptVM_Object(QV_PSVM_TYPE_OPERATOR) { m_nExec = 1; }
    // Makes a fresh object and carries nothing over from this one, so changed attributes return to
    // their constructed values. Each subclass needs its own override, which the macros provide;
    // with the inherited one, a copy would be a plain base object whose Execute succeeds without
    // doing the operator's work.
    CQV_PostscriptVM_Object* Copy() override { return new CQV_PostscriptVM_Object_Operator(); }
    // Goes through the virtual Copy, so a subclass that overrides just Copy is also cloned as its
    // own type.
    CQV_PostscriptVM_Object* Clone() override { return Copy(); }
    // Shared body of the NOOP classes. It reports success, so the program carries on, and operands
    // meant for the operator stay on the stack.
    bool Execute(CQV_PostscriptVM&) override { return true; }
};

// An operator class with its own Execute.
#define QV_PSVM_OPERATOR(Class)                                                 \
    class Class : public CQV_PostscriptVM_Object_Operator {                     \
    public:                                                                     \
        CQV_PostscriptVM_Object* Copy() override { return new Class(); }        \
        bool Execute(CQV_PostscriptVM& vm) override;                            \
    }

// An operator that does nothing: it neither pops nor pushes.
#define QV_PSVM_OPERATOR_NOOP(Class)                                            \
    class Class : public CQV_PostscriptVM_Object_Operator {                     \
    public:                                                                     \
        CQV_PostscriptVM_Object* Copy() override { return new Class(); }        \
    }


// The operators are declared by the name after the common prefix, the halftone
// dictionary's entries by their key.
#define QV_PSVM_OP(Name) QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_##Name)
// Turning an entry from NOOP into a working operator takes the plain macro here and an Execute
// definition in a source file; without the definition the program does not link. Name is an
// operand of ##, so it is pasted as written, and a platform macro called True or Status cannot
// change the class name.
#define QV_PSVM_OP_NOOP(Name) QV_PSVM_OPERATOR_NOOP(CQV_PostscriptVM_Object_Operator_##Name)
// The extra Halftone_ part keeps the dictionary keys apart from operator names: the key Angle
// becomes CQV_PostscriptVM_Object_Operator_Halftone_Angle.
#define QV_PSVM_HALFTONE(Key) QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Halftone_##Key)
#define QV_PSVM_HALFTONE_NOOP(Key) QV_PSVM_OPERATOR_NOOP(CQV_PostscriptVM_Object_Operator_Halftone_##Key)

// Stack, array and polymorphic operators.
QV_PSVM_OP(Clear);
QV_PSVM_OP(ClearToMark);
// The operator class called Copy is unrelated to the Copy() method, which duplicates the operator
// object itself.
QV_PSVM_OP(Copy);
QV_PSVM_OP(Count);
QV_PSVM_OP(CountToMark);
QV_PSVM_OP(Dup);
QV_PSVM_OP(Exch);
QV_PSVM_OP(Index);
QV_PSVM_OP(Mark);
QV_PSVM_OP(Pop);
QV_PSVM_OP(Roll);
// This is the operator; the array object it shares a word with is CQV_PostscriptVM_Object_Array.
// Dict and String below follow the same naming.
QV_PSVM_OP(Array);
QV_PSVM_OP(GetInterval);
QV_PSVM_OP(PutInterval);
QV_PSVM_OP(Aload);
QV_PSVM_OP(Astore);
QV_PSVM_OP(SetPacking);
QV_PSVM_OP(CurrentPacking);
QV_PSVM_OP(ForAll);
QV_PSVM_OP(Get);
QV_PSVM_OP(Length);
QV_PSVM_OP(Put);

// Arithmetic and mathematical operators.
QV_PSVM_OP(Abs);
QV_PSVM_OP(Add);
QV_PSVM_OP(Atan);
QV_PSVM_OP(Ceiling);
QV_PSVM_OP(Cos);
QV_PSVM_OP(Div);
QV_PSVM_OP(Exp);
QV_PSVM_OP(Floor);
QV_PSVM_OP(IDiv);
QV_PSVM_OP(Ln);
QV_PSVM_OP(Log);
QV_PSVM_OP(Mod);
QV_PSVM_OP(Mul);
QV_PSVM_OP(Neg);
QV_PSVM_OP(Rand);
QV_PSVM_OP(Round);
QV_PSVM_OP(Rrand);
QV_PSVM_OP(Sin);
QV_PSVM_OP(Sqrt);
QV_PSVM_OP(Srand);
QV_PSVM_OP(Sub);
QV_PSVM_OP(Truncate);

// Relational, boolean and bitwise operators.
QV_PSVM_OP(And);
QV_PSVM_OP(BitShift);
// Comparison for equality is Eq; the classes Equal and EqualEqual belong to the output group
// further down.
QV_PSVM_OP(Eq);
QV_PSVM_OP(False);
QV_PSVM_OP(Ge);
QV_PSVM_OP(Gt);
QV_PSVM_OP(Le);
QV_PSVM_OP(Lt);
QV_PSVM_OP(Ne);
QV_PSVM_OP(Not);
QV_PSVM_OP(Or);
QV_PSVM_OP(True);
QV_PSVM_OP(Xor);

// Dictionary operators.
QV_PSVM_OP(Begin);
QV_PSVM_OP(CurrentDict);
QV_PSVM_OP(CountDictStack);
QV_PSVM_OP(Def);
QV_PSVM_OP(Dict);
QV_PSVM_OP(DictStack);
QV_PSVM_OP(End);
QV_PSVM_OP(ErrorDict);
QV_PSVM_OP(InternalDict);
QV_PSVM_OP(GlobalDict);
QV_PSVM_OP(Known);
QV_PSVM_OP(Load);
QV_PSVM_OP(MaxLength);
QV_PSVM_OP(Store);
// Names the operator, not the dictionary, whose class is CQV_PostscriptVM_Object_DictSystem.
QV_PSVM_OP(SystemDict);
QV_PSVM_OP(UserDict);
QV_PSVM_OP(Where);
QV_PSVM_OP(StatusDict);
QV_PSVM_OP(SetUserParams);
QV_PSVM_OP(GlobalFontDirectory);
QV_PSVM_OP(SetPageDevice);
QV_PSVM_OP(CurrentPageDevice);
QV_PSVM_OP(CurrentSystemParams);
QV_PSVM_OP(Undef);

// Control operators.
QV_PSVM_OP(Exec);
QV_PSVM_OP(If);
QV_PSVM_OP(IfElse);
QV_PSVM_OP(For);
QV_PSVM_OP(Repeat);
QV_PSVM_OP(Loop);
QV_PSVM_OP(Exit);
QV_PSVM_OP(Stop);
QV_PSVM_OP(Stopped);
QV_PSVM_OP(Quit);
// This operator and the next two succeed without looking at or changing any interpreter state, so
// no execution stack is reported through them.
QV_PSVM_OP_NOOP(CountExecStack);
QV_PSVM_OP_NOOP(ExecStack);
QV_PSVM_OP_NOOP(Start);

// Type, attribute and conversion operators.
QV_PSVM_OP(Type);
QV_PSVM_OP(Cvlit);
QV_PSVM_OP(Cvx);
QV_PSVM_OP(XCheck);
QV_PSVM_OP(ExecuteOnly);
QV_PSVM_OP(NoAccess);
QV_PSVM_OP(ReadOnly);
QV_PSVM_OP(RCheck);
QV_PSVM_OP(WCheck);
QV_PSVM_OP(Cvi);
QV_PSVM_OP(Cvn);
QV_PSVM_OP(Cvr);
QV_PSVM_OP(Cvrs);
QV_PSVM_OP(Cvs);

// String operators.
QV_PSVM_OP(String);
QV_PSVM_OP(AnchorSearch);
QV_PSVM_OP(Search);
QV_PSVM_OP(Token);

// File and output operators: stubs that reach no file.
QV_PSVM_OP(File);
QV_PSVM_OP(CloseFile);
QV_PSVM_OP(Read);
QV_PSVM_OP(Write);
QV_PSVM_OP(ReadHexString);
QV_PSVM_OP(WriteHexString);
QV_PSVM_OP(ReadString);
QV_PSVM_OP(WriteString);
QV_PSVM_OP(ReadLine);
QV_PSVM_OP(BytesAvailable);
QV_PSVM_OP(FlushFile);
QV_PSVM_OP(ResetFile);
QV_PSVM_OP(Run);
QV_PSVM_OP(CurrentFile);
QV_PSVM_OP(Print);
QV_PSVM_OP(Echo);
QV_PSVM_OP(Filter);
QV_PSVM_OP(FilePosition);
QV_PSVM_OP(Status);
// From here to PStack the inherited Execute runs: nothing is printed, and the operand stack is the
// same afterwards, for Equal and EqualEqual too.
QV_PSVM_OP_NOOP(Flush);
QV_PSVM_OP_NOOP(Equal);
QV_PSVM_OP_NOOP(Stack);
QV_PSVM_OP_NOOP(EqualEqual);
QV_PSVM_OP_NOOP(PStack);

// VM, resource and miscellaneous operators.
QV_PSVM_OP(Save);
QV_PSVM_OP(Restore);
QV_PSVM_OP(VmStatus);
QV_PSVM_OP(Bind);
QV_PSVM_OP(Null);
QV_PSVM_OP(Usertime);
QV_PSVM_OP(Version);
QV_PSVM_OP(CurrentGlobal);
QV_PSVM_OP(SetGlobal);
QV_PSVM_OP(FindResource);
QV_PSVM_OP(DefineResource);
QV_PSVM_OP(UndefineResource);
QV_PSVM_OP(ResourceForAll);
QV_PSVM_OP(ResourceStatus);
QV_PSVM_OP_NOOP(AnnotatePage);

// Font operators: fonts are never loaded.
QV_PSVM_OP(DefineFont);
QV_PSVM_OP(FindFont);
QV_PSVM_OP(ScaleFont);
QV_PSVM_OP(MakeFont);
QV_PSVM_OP(SetFont);
QV_PSVM_OP(CurrentFont);
QV_PSVM_OP(Show);
QV_PSVM_OP(AShow);
QV_PSVM_OP(WidthShow);
QV_PSVM_OP(AWidthShow);
QV_PSVM_OP(KShow);
QV_PSVM_OP(StringWidth);
QV_PSVM_OP(CacheStatus);
QV_PSVM_OP(SetCacheLimit);
QV_PSVM_OP(SetCacheParams);
QV_PSVM_OP(SetCacheDevice);
QV_PSVM_OP(SetCacheDevice2);
QV_PSVM_OP(CharPath);
QV_PSVM_OP(XShow);
QV_PSVM_OP(XYShow);
QV_PSVM_OP(YShow);
QV_PSVM_OP(CShow);
QV_PSVM_OP(GlyphShow);
// Unlike the font operators above, this one and StandardEncoding have no body of their own and
// push nothing.
QV_PSVM_OP_NOOP(FontDirectory);
QV_PSVM_OP_NOOP(StandardEncoding);

// Halftone dictionary entries: fixed values, no halftoning is done.
QV_PSVM_HALFTONE(HalftoneType);
QV_PSVM_HALFTONE(Frequency);
QV_PSVM_HALFTONE(Angle);
// The one halftone entry without an Execute: running it gives no value, whereas the three above
// have bodies of their own.
QV_PSVM_HALFTONE_NOOP(SpotFunction);

// Graphics state and its stack.
QV_PSVM_OP(GState);
QV_PSVM_OP(CurrentGState);
QV_PSVM_OP(SetGState);
QV_PSVM_OP(GSave);
QV_PSVM_OP(GRestore);
QV_PSVM_OP(GRestoreAll);
QV_PSVM_OP(InitGraphics);

// Colour and graphics-state parameters.
QV_PSVM_OP(SetGray);
QV_PSVM_OP(CurrentGray);
QV_PSVM_OP(SetRgbColor);
QV_PSVM_OP(CurrentRgbColor);
QV_PSVM_OP(SetHsbColor);
QV_PSVM_OP(CurrentHsbColor);
QV_PSVM_OP(SetCmykColor);
QV_PSVM_OP(CurrentCmykColor);
QV_PSVM_OP(SetColorSpace);
QV_PSVM_OP(CurrentColorSpace);
QV_PSVM_OP(SetColor);
QV_PSVM_OP(MakePattern);
QV_PSVM_OP(SetPattern);
QV_PSVM_OP(CurrentColor);
// Serves "w" in systemai_dict as well, so a change to its operands or checks reaches Illustrator
// files too. The same holds for SetLineCap ("J"), SetLineJoin ("j"), SetMiterLimit ("M"), SetDash
// ("d") and SetFlat ("i").
QV_PSVM_OP(SetLineWidth);
QV_PSVM_OP(CurrentLineWidth);
QV_PSVM_OP(SetLineCap);
QV_PSVM_OP(CurrentLineCap);
QV_PSVM_OP(SetLineJoin);
QV_PSVM_OP(CurrentLineJoin);
QV_PSVM_OP(SetMiterLimit);
QV_PSVM_OP(CurrentMiterLimit);
QV_PSVM_OP(SetDash);
QV_PSVM_OP(CurrentDash);
QV_PSVM_OP(SetFlat);
QV_PSVM_OP(CurrentFlat);
QV_PSVM_OP(SetStrokeAdjust);
QV_PSVM_OP(CurrentStrokeAdjust);

// Path construction.
QV_PSVM_OP(NewPath);
// Also registered as "m" in systemai_dict; there is no separate Ai class for starting a subpath.
QV_PSVM_OP(MoveTo);
QV_PSVM_OP(LineTo);
QV_PSVM_OP(CurveTo);
QV_PSVM_OP(RMoveTo);
QV_PSVM_OP(RLineTo);
QV_PSVM_OP(RCurveTo);
QV_PSVM_OP(ClosePath);
QV_PSVM_OP(CurrentPoint);
QV_PSVM_OP(Arc);
QV_PSVM_OP(Arcn);
QV_PSVM_OP(Arct);
QV_PSVM_OP(ArcTo);
// From here to PathForAll the current path is left exactly as it was built: curves stay curves,
// direction is kept, and PathForAll calls no procedure.
QV_PSVM_OP_NOOP(FlattenPath);
QV_PSVM_OP_NOOP(ReversePath);
QV_PSVM_OP_NOOP(StrokePath);
QV_PSVM_OP_NOOP(PathForAll);
QV_PSVM_OP(ClipPath);
QV_PSVM_OP(PathBbox);
QV_PSVM_OP(RectFill);
QV_PSVM_OP(RectStroke);
QV_PSVM_OP(RectClip);

// Painting and clipping.
QV_PSVM_OP(Stroke);
QV_PSVM_OP(Fill);
QV_PSVM_OP(EoFill);
QV_PSVM_OP(UFill);
QV_PSVM_OP(UeoFill);
QV_PSVM_OP(ShFill);
QV_PSVM_OP(InFill);
QV_PSVM_OP(IneoFill);
QV_PSVM_OP(Image);
QV_PSVM_OP(ImageMask);
QV_PSVM_OP(ColorImage);
// Paths already handed on by earlier painting operators are not taken back.
QV_PSVM_OP_NOOP(ErasePage);
QV_PSVM_OP(Clip);
QV_PSVM_OP(EoClip);
QV_PSVM_OP(InitClip);

// Matrix and coordinates.
QV_PSVM_OP(Matrix);
QV_PSVM_OP(InitMatrix);
QV_PSVM_OP(IdentMatrix);
QV_PSVM_OP(DefaultMatrix);
QV_PSVM_OP(CurrentMatrix);
QV_PSVM_OP(SetMatrix);
QV_PSVM_OP(Translate);
QV_PSVM_OP(Scale);
QV_PSVM_OP(Rotate);
QV_PSVM_OP(Concat);
QV_PSVM_OP(ConcatMatrix);
QV_PSVM_OP(Transform);
QV_PSVM_OP(DTransform);
QV_PSVM_OP(ITransform);
QV_PSVM_OP(IdTransform);
QV_PSVM_OP(InvertMatrix);

// Device, page and device-dependent graphics-state operators: nothing is rendered.
QV_PSVM_OP_NOOP(ShowPage);
QV_PSVM_OP_NOOP(CopyPage);
QV_PSVM_OP_NOOP(NullDevice);
QV_PSVM_OP(BandDevice);
QV_PSVM_OP(FrameDevice);
QV_PSVM_OP(RenderBands);
// Setting a screen stores nothing, so the body of CurrentScreen cannot depend on a value given
// here.
QV_PSVM_OP_NOOP(SetScreen);
QV_PSVM_OP(CurrentScreen);
QV_PSVM_OP_NOOP(SetColorScreen);
QV_PSVM_OP_NOOP(CurrentColorScreen);
QV_PSVM_OP(SetHalftone);
QV_PSVM_OP(CurrentHalftone);
QV_PSVM_OP(SetTransfer);
QV_PSVM_OP(CurrentTransfer);
QV_PSVM_OP(SetColorTransfer);
QV_PSVM_OP(CurrentColorTransfer);
QV_PSVM_OP(CurrentBlackGeneration);
QV_PSVM_OP(CurrentUnderColorRemoval);
QV_PSVM_OP(SetOverprint);

// The abbreviated Illustrator operators ("systemai_dict").
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_AiLineTo);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_AiCurveTo);
// Covers four names, "v", "V", "y" and "Y", with two different curve forms between them.
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_AiCurveInsert);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_AiClosePath);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_AiCompoundPathGroup);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_AiCompoundPathUngroup);
// The eight paint classes from here on differ only in the flags they give to one shared helper.
// Those with ClosePath in the name close the path first; all of them end by starting a new path.
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_AiPaintNoFillNoStroke);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_AiPaintClosePathNoFillNoStroke);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_AiPaintFill);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_AiPaintClosePathFill);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_AiPaintStroke);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_AiPaintClosePathStroke);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_AiPaintFillStroke);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_AiPaintClosePathFillStroke);
// One class sets either the fill or the stroke gray, depending on its registered name; the CMYK
// and RGB classes work the same way.
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_AiSetGray);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_AiSetCmykColor);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_AiSetRgbColor);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_AiSetFillRule);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_AiWindingOrder);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_AiLocked);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_AiShowCenter);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_AiResolution);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_AiFillOverprint);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_AiStrokeOverprint);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_AiLayerBegin);
// "LB" closes a layer and has no operands to remove, so the inherited Execute is enough;
// AiLayerBegin does need a body, to take nine operands off the stack.
QV_PSVM_OPERATOR_NOOP(CQV_PostscriptVM_Object_Operator_AiLayerEnd);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_AiLayerName);
QV_PSVM_OPERATOR_NOOP(CQV_PostscriptVM_Object_Operator_AiNonPrintingObjects);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_AiImage);

// Embedded PDF pages: their objects and the content operators that the
// Illustrator set does not already give.
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_PdfDiscard);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_PdfConcat);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_PdfRect);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_PdfSetColor);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_PdfXObject);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_PdfInlineData);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_PdfObject);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_PdfEndObject);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_PdfReference);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_PdfStream);
