/*
 * Keeps one handler pointer and one name per operator identity, and carries out a call by looking
 * the pointer up. RegisterOperatorHandler fills the pointers; InvokeOperatorHandler runs what it
 * finds or leaves an error text in evalState(). An operator must therefore be registered before it
 * is first called, while its name is constant and does not depend on that. Identities out of range
 * have an empty name and cannot be registered.
 */
#include "operators/operatorhandler.h"

#include "values/evalstate.h"

#include <array>

namespace jorvane {

// Zero before any code runs (constant initialisation), so registering from any start-up code
// is safe.
constinit std::array<TOperatorProc, ohCount> OperatorHandlerRegistry{};
// Grows by one at each accepted registration and each clearing, so a changed value means the table
// may differ from what was read before.
constinit std::uint64_t OperatorHandlerGeneration = 0;

namespace {

// The position is the identity, so the order must be that of the enumeration: an entry added or
// moved on one side only shifts the names in the messages. Too few entries still compile, the rest
// being null pointers. A forgotten comma also shifts them, since adjacent literals join: "sin"
// "tan" would become "sintan".
const char *const HandlerNames[ohCount] = {
    "",
    "=",
    ")",
    ";",
    "+",
    "-",
    "*",
    "/",
    "^",
    "div",
    "mod",
    "inv",
    "sqrt",
    "exp",
    "ln",
    "log",
    "!",
    "abs",
    "arg",
    "re",
    "im",
    "cos",
    "sin",
    "tan",
    "sec",
    "cosec",
    "cotan",
    "acos",
    "asin",
    "atan",
    "asec",
    "acosec",
    "acotan",
    "cosh",
    "sinh",
    "tanh",
    "sech",
    "cosech",
    "cotanh",
    "acosh",
    "asinh",
    "atanh",
    "asech",
    "acosech",
    "acotanh",
    "atan2",
    "deg2rad",
    "rad2deg",
    "nan",
    "erf",
    "gamma",
    "si",
    "ci",
    "ei",
    "ppei",
    "en",
    "deriv",
    "integ",
    "flegendre",
    "phermite",
    "pchebychev",
    "plaguerre",
    "flaguerre",
    "beta",
    "ibeta",
    "igamma",
    "pchi2",
    "pstudent",
    "pfdistrib",
    "dpbc",
    "cnk",
    "binomiale",
    "cpoisson",
    "dawson",
    "harmspher",
    "cfresnel",
    "sfresnel",
    "carlson1",
    "carlson2",
    "carlson3",
    "carlsond",
    "elegendre1",
    "elegendre2",
    "elegendre3",
    "sn",
    "cn",
    "dn",
    "jnu",
    "ynu",
    "inu",
    "knu",
    "ai",
    "bi",
    "sjn",
    "syn",
    "digamma",
    "polygamma",
    "convol",
    "integminf",
    "integpinf",
    "integinfinf",
    "integpro",
    "integexpert",
    "finverse",
    "conj",
    "int",
    "nint",
    "plegendre",
    "gauss",
    "hypg",
    "somme",
    "produit",
    "theta",
    "random",
    "randomg",
    "tangentef",
    "solzero",
    "hypergeom21",
    "hypergeom11",
    "zeta",
    "elegendrec1",
    "elegendrec2",
    "polyval",
    "polyrac",
    "param",
    "param3d",
    "equadiff1",
    "equadiff2",
    "ffourier",
    "ffourierinv",
    "ffourierfft",
    "fourierinvfft",
    "tfourierfft",
    "tfourierinvfft",
    "table",
    "[",
    "]",
    "openfile_tab",
    "point_hist",
    "norm_hist",
    "lin_hist",
    "spline_hist",
    "poly_hist",
    "ratio_hist",
    "bezier_hist",
    "point_hist3d",
    "#",
    "det_mat",
    "inv_mat",
    "trans_mat",
    "adj_mat",
    "reslin_mat",
    "valpropres_mat",
    "vectpropres_mat",
    "valvectpropres_mat",
    "create_vect",
    "create_mat",
    "create_squaremat",
    "create_diagmat",
    "create_visualtab",
    "voir_tab",
    "som_vect",
    "somcum_vect",
    "moy_vect",
    "var_vect",
    "sig_vect",
    "writefile_tab",
    "ligne_graph",
    "ligne_pixgraph",
    "fleche_graph",
    "fleche_pixgraph",
    "rectangle_graph",
    "rectangle_pixgraph",
    "carre_graph",
    "carre_pixgraph",
    "rrectangle_graph",
    "rrectangle_pixgraph",
    "parallelo_graph",
    "parallelo_pixgraph",
    "trapeze_graph",
    "trapeze_pixgraph",
    "pentagone_graph",
    "pentagone_pixgraph",
    "ellipse_graph",
    "ellipse_pixgraph",
    "cercle_graph",
    "cercle_pixgraph",
    "losange_graph",
    "losange_pixgraph",
    "hexagone_graph",
    "hexagone_pixgraph",
    "octogone_graph",
    "octogone_pixgraph",
    "trianglerect_graph",
    "trianglerect_pixgraph",
    "triangleiso_graph",
    "triangleiso_pixgraph",
    "parallelepipede_graph",
    "parallelepipede_pixgraph",
    "ellipsoide_graph",
    "ellipsoide_pixgraph",
    "cone_graph",
    "cone_pixgraph",
    "set_dimgraph2d",
    "set_dimgraph3d",
    "domaine_graph",
    "echelle_graph",
    "graddelta_graph",
    "remplirzone_graph",
    "remplirzone_pixgraph",
    "texte_graph",
    "texte_pixgraph",
    "zoomfacteur_graph",
    "zoom_graph",
    "unzoom_graph",
    "effacer_graph",
    "repere_graph",
    "grille_graph",
    "graduationsx_graph",
    "graduationsy_graph",
    "graduationsz_graph",
    "etiquettesx_graph",
    "etiquettesy_graph",
    "etiquettesz_graph",
    "axex_graph",
    "axey_graph",
    "axez_graph",
    "effacer_op",
    "renommer_op",
    "openfile_op",
    "writefile_op",
    "decrire_op",
};

std::array<TOperatorProc, ohCount> &registry()
{
    return OperatorHandlerRegistry;
}

// Both ends are excluded, ohCount being one past the last index. Test this before indexing:
// neither array checks its bounds.
bool valid(TOperatorHandlerId id) { return id > ohNone && id < ohCount; }

} // namespace

const char *OperatorHandlerName(TOperatorHandlerId id)
{
    // An identity out of range yields "" rather than null, so the message form still works and
    // merely starts with ": |".
    return valid(id) ? HandlerNames[id] : "";
}

// A second registration of the same identity replaces the first; an identity out of range is
// dropped silently and leaves the generation alone.
void RegisterOperatorHandler(TOperatorHandlerId id, TOperatorProc proc)
{
    if (valid(id)) {
        registry()[id] = proc;
        ++OperatorHandlerGeneration;
    }
}

void ClearOperatorHandlers()
{
    // The names stay, so an error text can still name an operator whose handler is gone.
    registry().fill(nullptr);
    ++OperatorHandlerGeneration;
}

// The handler is picked by id but takes the name for its messages from call.Id, so the two should
// agree, as they do in CallValueHandler.
void InvokeOperatorHandler(TOperatorHandlerId id, TOperatorCall &call)
{
    if (TOperatorProc proc = RegisteredOperatorHandler(id)) {
        proc(call);
        return;
    }
    // The frame is left as it came: in a fresh one Result is still ComplexZero and ResultTable
    // null. For det_mat the text reads "det_mat: |opérateur non disponible".
    evalState().ErrorText = QString::fromUtf8(OperatorHandlerName(id)) + QStringLiteral(": |")
                            + QStringLiteral("opérateur non disponible");
}

} // namespace jorvane
