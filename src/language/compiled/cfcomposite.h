#pragma once
// The compiled form of one expression: the token list the lexer fills and the passes rewrite,
// the stores of its literal constants and tables, its nested sub-functions, the sampling
// domains of parametric curves and surfaces, and the 2D and 3D drawing style it carries.
//
// Every member is public: the lexer, the analysis, the evaluator and the windows read and write
// them directly. The twelve token columns always have TokenCount entries each and are plain
// vectors, because the evaluator walks them once per plotted pixel column.
#include "common/canvas/imagecanvas.h"
#include "common/maths/surfacegrid.h"
#include "language/compiled/cfcompositehost.h"
#include "language/engine/commondecl.h"
#include "language/optable/operatortable.h"
#include "language/engine/tokencolumn.h"
#include "operators/operatorhandler.h"
#include "values/complexdata.h"
#include "values/constantstore.h"
#include "values/dynvararray.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace jorvane {

class BinaryReader;
class BinaryWriter;
class CFcomposite;
class TThickCurveCache;

// What a token refers to. Small and trivially copyable: the evaluator copies whole columns.
//  - tpHandler: the built-in handler of an operator or command row (Index: TOperatorHandlerId);
//  - tpConstantSlot: a predefined constant's function in operatorTable().ConstantFunctions
//    (Index: 0-based slot);
//  - tpUserSlot: a stored definition in definitionStore().FCompositeTable (Index: 1-based slot);
//  - tpValue: a complex value cell (a ConstantStore child's value, a value bound by the
//    evaluator, a formal argument);
//  - tpTable: a table node (a TableStore child, or a node bound by the evaluator);
//  - tpNested: a nested slot of the function holding the token (Index: 1..40);
//  - tpXMarker, tpYMarker: the variables x and y of a graph function (file values 1 and 2);
//  - tpCalculatorX, tpCalculatorY: the calculator's x and y values.
struct TTokenPointer {
    enum TKind : std::uint8_t {
        tpNil,
        tpHandler,
        tpConstantSlot,
        tpUserSlot,
        tpValue,
        tpTable,
        tpNested,
        tpXMarker,
        tpYMarker,
        tpCalculatorX,
        tpCalculatorY
    };

    TKind Kind = tpNil;
    std::int32_t Index = 0;
    union {
        TComplexData *ValuePtr = nullptr;
        TDynVarArray *TablePtr;
    };

    static constexpr TTokenPointer Of(TKind kind, std::int32_t index = 0)
    {
        TTokenPointer p;
        p.Kind = kind;
        p.Index = index;
        return p;
    }
    static constexpr TTokenPointer Nil() { return TTokenPointer(); }
    static constexpr TTokenPointer Handler(TOperatorHandlerId id) { return Of(tpHandler, id); }
    static constexpr TTokenPointer NestedSlot(int slot) { return Of(tpNested, slot); }
    static TTokenPointer Value(TComplexData *value)
    {
        TTokenPointer p = Of(tpValue);
        p.ValuePtr = value;
        return p;
    }
    static TTokenPointer Table(TDynVarArray *table)
    {
        TTokenPointer p = Of(tpTable);
        p.TablePtr = table;
        return p;
    }
    // The reference a token of an operator-table row holds: the row's OpFunctions entry.
    static constexpr TTokenPointer FromOpFunction(TOpFunction f)
    {
        switch (f.Kind) {
        case TOpFunction::ofHandler: return Of(tpHandler, f.Index);
        case TOpFunction::ofConstant: return Of(tpConstantSlot, f.Index);
        case TOpFunction::ofUser: return Of(tpUserSlot, f.Index);
        case TOpFunction::ofNone: break;
        }
        return Nil();
    }

    constexpr bool IsNil() const { return Kind == tpNil; }
    constexpr bool IsMarker() const { return Kind == tpXMarker || Kind == tpYMarker; }
    constexpr TOperatorHandlerId HandlerId() const
    {
        return Kind == tpHandler ? TOperatorHandlerId(Index) : ohNone;
    }
    // The OpFunctions entry this reference is, or a nil entry when it is no row's.
    constexpr TOpFunction ToOpFunction() const
    {
        switch (Kind) {
        case tpHandler: return TOpFunction{TOpFunction::ofHandler, Index};
        case tpConstantSlot: return TOpFunction{TOpFunction::ofConstant, Index};
        case tpUserSlot: return TOpFunction{TOpFunction::ofUser, Index};
        default: return TOpFunction{};
        }
    }
    TComplexData *AsValue() const { return Kind == tpValue ? ValuePtr : nullptr; }
    TDynVarArray *AsTable() const { return Kind == tpTable ? TablePtr : nullptr; }

    friend constexpr bool operator==(const TTokenPointer &a, const TTokenPointer &b)
    {
        if (a.Kind != b.Kind || a.Index != b.Index) return false;
        if (a.Kind == tpValue) return a.ValuePtr == b.ValuePtr;
        if (a.Kind == tpTable) return a.TablePtr == b.TablePtr;
        return true;
    }
};
static_assert(std::is_trivially_copyable_v<TTokenPointer>);
static_assert(sizeof(TTokenPointer) <= 16);

inline constexpr TTokenPointer XMarker = TTokenPointer::Of(TTokenPointer::tpXMarker);
inline constexpr TTokenPointer YMarker = TTokenPointer::Of(TTokenPointer::tpYMarker);
inline constexpr TTokenPointer CalculatorXCell = TTokenPointer::Of(TTokenPointer::tpCalculatorX);
inline constexpr TTokenPointer CalculatorYCell = TTokenPointer::Of(TTokenPointer::tpCalculatorY);

using TTokenPointerArray = std::vector<TTokenPointer>;

inline constexpr int MaxNestedFunctions = 40;
inline constexpr std::int32_t DefaultMaxConstants = 1000000;
// Largest sample count along u or v of a parametric surface.
inline constexpr std::int32_t MaxParamSteps = 10000;

// "Nombre maximum (40) de sous-fonctions ..." with its second line.
QString NestedLimitMessage();

// Work the compiled function hands to the compilation passes and the evaluator, which are set
// up by their own module.
struct TCFcompositeHooks {
    // Cleans Argument (a copy of one argument of param or param3d) of its brackets, rebinds it
    // and evaluates it; a table result is freed. Without it the domains are left as they are.
    TComplexData (*EvaluateDomainArgument)(CFcomposite &argument) = nullptr;
};
TCFcompositeHooks &cfcompositeHooks();

// The twelve columns of one token, for the passes that rewrite the list in one go.
struct TTokenRecord {
    TTokenPointer Pointer;
    TObjetType Kind = ot_None;
    std::int32_t Level = 0;
    std::int32_t MaxArgs = 0;
    QString Text;
    std::int32_t MinArgs = 0;
    std::int32_t ExprArgs = 0;
    std::int32_t TabArgs = 0;
    bool Flag = false;
    std::int32_t Reserved = 0;
    TObjetRes Result = or_None;
    std::int32_t FormalIndex = 0;
};

// A token put before the token at Position of the list as it stands (TokenCount: at the end).
struct TTokenInsertion {
    int Position = 0;
    TTokenRecord Token;
};

// The style groups are bases so that a window's defaults and a function share one layout;
// their members read as the function's own (f.Color, f.WireFrameWidth, f.PhiAngle ...).
class CFcomposite : public TFunctionStyle2D,
                    public TSurfaceStyle3D,
                    public TSurfacePlacement,
                    public TSurfaceTexture {
public:
    explicit CFcomposite(IFunctionOwner *owner = nullptr);
    CFcomposite(const CFcomposite &) = delete;
    CFcomposite &operator=(const CFcomposite &) = delete;
    ~CFcomposite();

    // ---- Nested functions: slots 1..NestedCount are in use and owned; slot 0 is never used.
    std::array<CFcompositePtr, MaxNestedFunctions + 1> Nested;

    // ---- Evaluator working data.
    std::unique_ptr<TDynVarArray> InheritedArgs;
    std::unique_ptr<TDynVarArray> CallArgs;
    std::unique_ptr<TDynVarArray> NestedTableResult;
    TComplexData XValue; // the cell the first variable (x or u) is bound to
    TComplexData YValue; // the second (y or v)

    // ---- Identity.
    IFunctionOwner *Owner = nullptr; // not owned
    QString Name;
    TFCompositeNature Nature = fnContinuous;
    std::int32_t HistPointCount = 0;
    bool DefaultShapes = true;

    // ---- 2D curve style: the TFunctionStyle2D base, and the error-bar flags.
    bool ShowErrors = true;
    bool ShowErrorStat = true;
    bool ShowErrorSystUp = true;
    bool ShowErrorSystDown = true;

    // ---- 3D surface style: the TSurfaceStyle3D base. 3D domain, placement and texture:
    TComplexData XMin, XMax;
    std::int32_t NXStep = 0;
    TComplexData YMin, YMax;
    std::int32_t NYStep = 0;
    // ZMin .. PsiAngle: the TSurfacePlacement base.
    QImage TextureBitMap; // private copy; a null image when there is none
    // Image and texture scales, locks, mapping, gradient, texture index and name, alignment:
    // the TSurfaceTexture base.
    bool TextureBitMapShine = false;
    bool TextureAdapteSize = false;
    std::uint8_t BkgBrushStyle = 0; // TMyBrushStyle
    std::int32_t BkgBrushStyleColor = 0;
    std::int32_t BkgBrushStyleWidth = 0;
    std::int32_t BkgBrushColor = 0;
    std::uint8_t TextureModeFComposite3D = tmfNone;
    bool TextureChanged = true;

    // ---- Derived factors (RecomputeFactors).
    float XFactor = 1.0f, YFactor = 1.0f, ZFactor = 1.0f;
    float InvBitMapXScale = 1.0f, InvBitMapYScale = 1.0f;
    float InvTextureXScale = 1.0f, InvTextureYScale = 1.0f;
    double PointSymbolExtent = 0.0;
    std::int32_t DotErrorCap = 3;
    // The coverages of the last thick curves drawn (made on first use).
    std::unique_ptr<TThickCurveCache> CurveStrokes;

    // ---- Parametric domains.
    bool NeedsRecompute = true;
    TComplexData TMin{0.0}, TMax{10.0};
    std::int32_t NTStep = 200;
    TComplexData UMin{0.0}, UMax{10.0};
    std::int32_t NUStep = 20;
    TComplexData VMin{0.0}, VMax{10.0};
    std::int32_t NVStep = 20;
    bool DependencyChanged = false;
    bool Loading = false;

    // ---- Surface pass state and caches.
    double StartTime = 0.0;
    bool WaitShown = false;
    std::int32_t NodeCount = 0;
    float InvNodeCount = 1.0f;
    std::int32_t NodeIndex = 0;
    std::int32_t ColumnCounter = 0;
    std::int32_t WaitLevel = 0;
    bool RealAxisX = true, RealAxisY = true;
    TFuncData3DArrayArray HeightCache;
    TParamFuncData3DArrayArray ParamCache;
    TDataFuncData3DArrayArray DataCache;
    // The values of the last computing pass in double, node for node beside HeightCache and
    // ParamCache, which keep singles for drawing: the value tables print these. A document
    // holds only the singles: after it is read these are empty (SurfaceValuesKnown false).
    TFuncValues3DArrayArray HeightValues;
    TParamValues3DArrayArray ParamValues;
    float RunMax = 0.0f, RunMin = 0.0f;
    bool TableValued = false;
    std::int32_t WaitGauge = 0;   // the per mille the wait window's gauge shows
    bool SurfaceStopped = false;  // the user stopped the running pass
    TVector4f InvisibleNodeColour{}; // the scene background with alpha 0, for missing nodes
    // The colours a node is painted with, made from the colours, transparency and bounds they
    // depend on, and made again only when one of those changed (not at every node).
    struct TSurfacePaintKey {
        std::int32_t Colors[5]{}; // Color1 .. Color4, the brush's style colour
        float Alpha = 1, XMin = 0, XMax = 0, YMin = 0, YMax = 0;
        bool operator==(const TSurfacePaintKey &) const = default;
    };
    struct TSurfacePaint {
        TSurfacePaintKey Key;
        bool Made = false;
        TVector4f Brush{}, C1{}, C2{}, C4{};
        // The XY gradient: red, green and blue of C1 .. C4 in 256ths, at most 1.
        float Parts[4][3]{};
    };
    mutable TSurfacePaint SurfacePaint;
    // A cached pass sets the owner's sampling flags at its first node only (no node of it
    // evaluates anything that could change them).
    bool CachedFlagsSet = false;
    std::int64_t SurfaceEvaluations = 0; // made by the computing passes (tests, benchmarks)

    // ---- Token list and stores.
    std::int32_t TokenCount = 0;
    std::int32_t ConstantCount = 0;
    std::int32_t MaxConstants = DefaultMaxConstants;
    std::int32_t TableCount = 0;
    std::int32_t NestedCount = 0;
    // One cell per literal constant, one child per table; both keep their addresses, tokens
    // point at them.
    TConstantStore ConstantStore;
    TDynVarArray TableStore;
    std::int32_t UsedByCount = 0;
    TStringArray UsedBy;
    std::int32_t UsesCount = 0;
    TStringArray Uses;

    // The twelve token columns; the eight a compiled program depends on count their writes.
    TTokenColumn<TTokenPointer> TokenPointers;
    TTokenColumn<TObjetType> TokenKinds;
    TTokenColumn<std::int32_t> TokenLevels;
    TTokenColumn<std::int32_t> TokenMaxArgs;
    TStringArray TokenTexts;
    TTokenColumn<std::int32_t> TokenMinArgs;
    TTokenColumn<std::int32_t> TokenExprArgs;
    TTokenColumn<std::int32_t> TokenTabArgs;
    TBoolArray TokenFlags;
    TintegerArray TokenReserved;
    TTokenColumn<TObjetRes> TokenResults;
    TintegerArray TokenFormalIndices;

    QString EntryText;
    TStringArray SavedRefNames;

    // ---- Construction and copying.
    // Deep copy of the definition and every 2D and 3D attribute; a null source does nothing.
    void Assign(const CFcomposite *source);
    // Deep copy of tokens, stores, nested functions, dependance lists, identity, parametric
    // domains and 3D domain; the drawing attributes stay. A null source does nothing.
    void CopyTokens(const CFcomposite *source);
    // Notification hook after a read or a copy: it has no effect (nothing listens to it).
    void Changed() {}

    // ---- References.
    // The function in nested slot Slot (1..NestedCount), else nullptr.
    CFcomposite *NestedFunction(int slot) const;
    // The definition a token reference designates: a stored definition's slot, a predefined
    // constant's slot or (for this function) a nested slot; nullptr for anything else.
    CFcomposite *ReferredFunction(TTokenPointer p) const;
    // The definition token I refers to when its kind is ot_ConstanteComposite,
    // ot_OpUnaireComposite or ot_CFcomposite, else nullptr.
    CFcomposite *TokenDefinition(int i) const;
    // True when some token refers to the handler Id.
    bool RefersToHandler(TOperatorHandlerId id) const;

    // ---- Queries.
    // Finds the nature and stores it in Nature; a point_hist function also gets the point pen.
    TFCompositeNature GetNature();
    // The same answer without touching anything.
    TFCompositeNature ComputeNature(int depth = 0) const;
    bool UsesConstants() const;
    void GetUsedConstants(TTokenPointerArray &list) const;
    bool UsesVariableOperators() const;
    void GetVariableOperators(TTokenPointerArray &list) const;
    // XFactor from the X domain (sign kept), 1 when the domain is empty.
    void RecomputeXFactor();
    void RecomputeYFactor();
    void RecomputeFactors();
    // 1 / NodeCount with a count below 1 taken as 1.
    void SetNodeCount(std::int32_t count);

    // ---- Token list.
    void AppendEmptyToken();
    void InsertTokenBasic(int pos, TTokenPointer ref, TObjetType kind, int level, int maxArgs,
                          const QString &text, int minArgs, int exprArgs, int tabArgs);
    void InsertToken(int pos, TTokenPointer ref, TObjetType kind, int level, int maxArgs,
                     const QString &text, int minArgs, int exprArgs, int tabArgs, bool flag,
                     int reserved, TObjetRes result);
    void InsertTokenFull(int pos, TTokenPointer ref, TObjetType kind, int level, int maxArgs,
                         const QString &text, int minArgs, int exprArgs, int tabArgs, bool flag,
                         int reserved, TObjetRes result, int formalIndex);
    // Both do nothing on an empty list.
    void RemoveLastToken();
    void DeleteToken(int pos);
    // Removes every token whose entry is true, in one pass (the others keep their order).
    void DeleteTokens(const std::vector<bool> &marked);
    // Removes tokens first .. first + count - 1 (clipped to the list).
    void DeleteTokenRange(int first, int count);
    // Rewrites the list in one pass: every insertion (in ascending positions; those at one
    // position keep their order) goes before the token at its position, and the tokens whose
    // entry of Removed is true leave. Positions outside the list append.
    void SpliceTokens(const std::vector<TTokenInsertion> &insertions,
                      const std::vector<bool> &removed = {});
    void InsertTokenRecord(int pos, const TTokenRecord &token);
    // Room for Count tokens in every column, for a list about to be filled.
    void ReserveTokens(int count);
    void CopyTokenRange(const CFcomposite *source, int first, int last);
    // As CopyTokenRange, the tokens of several ranges (first, last) of Source one after the
    // other: in order, none empty, none overlapping.
    void CopyTokenRanges(const CFcomposite *source, const std::vector<std::pair<int, int>> &ranges);
    // Empties the token list, both stores and the nested functions.
    void ClearTokens();
    // Adds a constant / table to the store and returns the reference a token keeps to it.
    TTokenPointer AddConstant(TComplexData value);
    TTokenPointer AddTable(const TDynVarArray &table);
    // Takes the next nested slot with a new empty function and returns the slot number (1..40).
    // With all 40 slots in use nothing is created: the message is shown, 0 is returned and the
    // caller abandons its work (it finds the text in NestedLimitMessage()).
    int CreateNestedFunction();

    QString GetExpressionText() const;
    TDynObjetArgArray GetArgumentKinds(int pos) const;
    void GetFormalVariables(TintegerArray &indices, TStringArray &names) const;
    void GetFormalVariableIndices(TintegerArray &indices) const;
    bool IsSameFunction(const CFcomposite *other) const;
    void GetArgumentConstants(std::vector<TComplexData> &values, TintegerArray &indices) const;
    void ReadParamDomain();
    void ReadParam3DDomain();
    // The token ranges [first, last] of the arguments of the call at Pos, split as the
    // domain readers split them (at most MaxArgs of them).
    std::vector<std::pair<int, int>> CallArgumentRanges(int pos, int maxArgs) const;

    // ---- File form (documents and operator files). Any failure throws BinaryFieldError
    // (common/files/binaryfields.h); the reader or writer of the enclosing file reports it.
    // Writes the compiled definition at the current position.
    void SaveToFile(BinaryWriter &f);
    // Replaces the definition by the one read at the current position; Version is the header
    // text of the enclosing file. A read that fails leaves the definition as it was.
    void LoadFromFile(BinaryReader &f, const QString &version);
    // Set by LoadFromFile when the U and V domains read are not those the definition's text
    // gives: only a param3d surface whose domain the user changed in its window is kept so,
    // which its record read by ReadAttributes confirms; a reader of definitions without that
    // record refuses it.
    bool DomainChangedByUser = false;
    // Binds the tokens again to the rows named when the file was read (operators defined later
    // in the same file exist only now), through the nested functions, and forgets the names.
    void ResolveReferences();
    // The reference a token named Name gets; nil when no row carries that name.
    static TTokenPointer LookupReference(const QString &name);
    // The 2D style, EntryText, the 3D style and the surface image. FileName is the name of the
    // open file, shown when the image cannot be written.
    void WriteAttributes(BinaryWriter &f, const QString &fileName);
    // Reads them in the layout of Version. A read that fails changes nothing.
    void ReadAttributes(BinaryReader &f, const QString &fileName, const QString &version);

    // ---- Dependance lists.
    void AddUses(const TStringArray &names);
    static void AddUsedBy(CFcomposite *definition, const TStringArray &names);
    void CollectUses();
    void RegisterDependances();
    bool HasDependance(const QString &name) const;
    void RemoveDependance(const QString &name);
    int DependanceCount() const { return int(UsedBy.size()); }
    int UsesNameCount() const { return int(Uses.size()); }
    bool DependsOn(const QString &name) const;
    void RenameInDefinition(const QString &oldName, const QString &newName);

    // ---- Attribute setters (each: mark modified on change, store, publish the defaults).
    void SetColor(std::int32_t v);
    void SetWidth(std::int32_t v);
    void SetPenMode(std::uint8_t v);
    void SetLineStyle(std::uint8_t v);
    void SetDashCap(std::uint8_t v);
    void SetPointColor(std::int32_t v);
    void SetPointShape(std::uint8_t v);
    void SetPointSize(std::int32_t v);
    void SetErrorStatColor(std::int32_t v);
    void SetErrorStatStyle(std::uint8_t v);
    void SetErrorSystUpColor(std::int32_t v);
    void SetErrorSystUpStyle(std::uint8_t v);
    void SetErrorSystDownColor(std::int32_t v);
    void SetErrorSystDownStyle(std::uint8_t v);
    void SetWireFrameColor(std::int32_t v);
    void SetWireFrameWidth(float v);
    void SetPointsColor3D(std::int32_t v);
    void SetPointsSize3D(float v);
    void SetErrorsColor3D(std::int32_t v);
    void SetErrorsWidth3D(float v);
    void SetColor1(std::int32_t v);
    void SetColor2(std::int32_t v);
    void SetColor3(std::int32_t v);
    void SetColor4(std::int32_t v);
    void SetShowMode(std::uint8_t v);
    void SetWireFrameFinesseX(std::int32_t v);
    void SetWireFrameFinesseY(std::int32_t v);
    void SetPointsFinesseX(std::int32_t v);
    void SetPointsFinesseY(std::int32_t v);
    void SetTextureTransparence(float v);
    void SetTextureBTransparent(bool v);
    void SetXMin(TComplexData v);
    void SetXMax(TComplexData v);
    void SetNXStep(std::int32_t v);
    void SetYMin(TComplexData v);
    void SetYMax(TComplexData v);
    void SetNYStep(std::int32_t v);
    void SetXScale(float v);
    void SetYScale(float v);
    void SetZScale(float v);
    void SetXOrigine(float v);
    void SetYOrigine(float v);
    void SetZOrigine(float v);
    void SetPhiAngle(float v);
    void SetTetaAngle(float v);
    void SetPsiAngle(float v);
    // A null image or one of zero size frees the private copy.
    void SetTextureBitMap(const QImage &image);
    void SetBitMapXScale(float v);
    void SetBitMapYScale(float v);
    void SetBitMapSizeLocked(bool v);
    void SetTextureXScale(float v);
    void SetTextureYScale(float v);
    void SetTextureSizeLocked(bool v);
    void SetTextureBitMapShine(bool v);
    void SetTextureAdapteSize(bool v);
    void SetTextureModeFComposite3D(std::uint8_t v);
    void SetTextureMappingModeFComposite3D(std::uint8_t v);
    void SetGradientStyle(std::uint8_t v);
    void SetBkgBrush(std::uint8_t style, std::int32_t styleColor, std::int32_t styleWidth,
                     std::int32_t color);
    void SetTextureIndice(std::int32_t v);
    void SetTextureName(const QString &v);
    void SetBitMapAlignment(std::uint8_t v);

    // Error bars and the number of data columns (HistPointCount): statistical bars need 2 or 4
    // columns, systematic ones 3 or 4.
    static bool StatErrorsAllowed(std::int32_t columns) { return columns == 2 || columns == 4; }
    static bool SystErrorsAllowed(std::int32_t columns) { return columns == 3 || columns == 4; }
    bool UpdateShowErrors();
    bool GetShowErrorStat();
    bool GetShowErrorSystUp();
    bool GetShowErrorSystDown();
    void SetShowErrors(bool v);
    void SetShowErrorStat(bool v);
    void SetShowErrorSystUp(bool v);
    void SetShowErrorSystDown(bool v);

    // ---- Drawing the curve and the data points on a canvas (Scale grows every width and size
    // for printing and export). Each leaves the canvas pen and brush as it found them.
    // The polyline through the points (pixel coordinates): one-pixel lines when Fast, the
    // smooth layer with the dash style and cap otherwise. Fewer than two points draw nothing.
    void DrawCurve(TImageCanvas &bitmap, const TDynArrayTDPoint &points, double scale, bool fast);
    void DrawSegment(TImageCanvas &bitmap, int X1, int X2, int Y1, int Y2, double scale, bool fast);
    // The error bars when shown, then the symbol of PointShape at (X, Y).
    void DrawPointSymbol(TImageCanvas &bitmap, int X, int Y, int statLength, int upLength,
                         int downLength, double scale, TColor fillColour);
    void DrawErrorBars(TImageCanvas &bitmap, int X, int Y, double scale, int statLength,
                       int upLength, int downLength);
    // The symbol's extent for the hit tests: 0 unless points are shown.
    double GetPointSymbolExtent() const;

    void SetToRecompute(bool v);

    // ---- Surface sampling passes. A 3D window's height field frames its nodes with a start
    // and an end operation and asks one node operation per node, rows in order, columns
    // increasing. A computing pass evaluates the function and fills the node cache; a cached
    // pass replays the cache without evaluating. A node returned with alpha 0 is missing.
    void SurfaceStart();
    void SurfaceStartCached();
    void SurfaceEnd();
    void SurfaceEndCached();
    // True when the values in double of every node of the explicit or parametric cache are
    // known (a data surface's are its table's).
    bool SurfaceValuesKnown() const;
    // The wait window a pass opened, closed (a pass an exception cut short leaves it open).
    void SurfaceCloseWaitWindows();
    // z = f(x, y) at scene coordinates (X, Y), those of the node (Row, Column): Z in scene
    // units.
    void ComputeSurfaceHeight(int Row, int Column, double X, double Y, float &Z, TVector4f &Colour,
                              TTexPoint &TexPoint);
    void CachedSurfaceHeight(int Row, int Column, double X, double Y, float &Z, TVector4f &Colour,
                             TTexPoint &TexPoint);
    // (x, y, z) = f(u, v): the function returns a table of three values.
    void ComputeParamSurfacePoint(const TComplexData &U, const TComplexData &V, int Row, int Column,
                                  float &X, float &Y, float &Z, TVector4f &Colour,
                                  TTexPoint &TexPoint);
    void CachedParamSurfacePoint(const TComplexData &U, const TComplexData &V, int Row, int Column,
                                 float &X, float &Y, float &Z, TVector4f &Colour,
                                 TTexPoint &TexPoint);
    // A point of a data table: X .. E2 in table values, out in scene units; Flag true marks a
    // point not to draw.
    void ComputeDataSurfacePoint(int Row, int Column, float &X, float &Y, float &Z, float &E1,
                                 float &E2, bool Flag, TVector4f &Colour, TTexPoint &TexPoint);
    void CachedDataSurfacePoint(int Row, int Column, float &X, float &Y, float &Z, float &E1,
                                float &E2, bool Flag, TVector4f &Colour, TTexPoint &TexPoint);
    // The colour of a filled node at (x, y, z) by the colouring mode; in gradient mode
    // tgsfNone the colour given stays.
    void SurfaceColour(float x, float y, float z, TVector4f &Colour) const;
    TTexPoint TextureCoordinates(float x, float y) const;
    // Publishes the style as the owner window's defaults (not while Loading, not without owner).
    void StoreAttributesAsDefaults();

    TFunctionOwnerKind OwnerKind() const { return Owner ? Owner->OwnerKind() : fokNone; }

private:
    ISurfaceOwner *surfaceOwner() const { return Owner ? Owner->SurfaceOwner() : nullptr; }
    bool SurfaceProgressStep(TVector4f &Colour);
    bool SurfaceEvaluate(const TComplexData &x, const TComplexData &y,
                         std::unique_ptr<TDynVarArray> &table, TComplexData &result);
    void SurfaceNodeStarts();
    void SurfaceOwnerFlags(bool starting, bool sampling) const;
    void CachedNodeFlags();
    void PaintNode(float x, float y, float z, TVector4f &Colour, TTexPoint &TexPoint) const;
    void TakeWindowDefaults();
    void CopyStyleFrom(const CFcomposite &source, bool withTextureMode);
    void FreeNested();
    template <typename T> void SetMember(T &member, T value);
};

// Points of the smooth layer in single precision.
struct TGPPointF {
    float X = 0;
    float Y = 0;
};
using TDynArrayGPPointF = std::vector<TGPPointF>;

// Symbol sizes by PointSize (1..13): 1.0, 1.5, ... 7.0. A size outside is held at the nearer end.
double PointSymbolSize(std::int32_t pointSize);
// The unit triangles of the symbols, pointing up and down.
extern const TPoint UpTriangle[3];
extern const TPoint DownTriangle[3];

// Angle normalisations of the surface orientation, in single precision: phi and psi into
// [0, 2pi], teta by the polar rule (whole half-turns off, negatives one turn up).
float NormalizePhiAngle(float v);
float NormalizeTetaAngle(float v);

// (High - Low) / Count for a sampling axis; a count below 1 counts as 1, so an empty axis
// never divides by zero.
double SampleStep(double low, double high, std::int32_t count);

} // namespace jorvane
