// The built-in rows of the operator table: ten "|"-separated column texts (241 operators and
// commands, then the 23 physical constants), the handler of each operator row and the values
// of the constants. Rows are addressed by their index; see operatortable.h.
#include "language/optable/operatortabledata.h"

namespace jorvane {

// Each text is one column, and a row is the entry at the same position in all ten, so a row must
// be added or removed at one place in every text and in the array behind it. Entry 10 reads div,
// code 11, priority 5, kind 1, two to two arguments, no expression or table arguments, result c.
// The literals join with nothing between them, even inside a name ("cot" and "an" give cotan), so
// a comma between pieces would shift the columns. MaxArgs entries carry a space or a sign, which
// their reader must accept: "!" has minimum 1 and maximum -1.
const TOperatorColumnTexts BuiltInColumnTexts = {
    // Names
    "|=|(|)|;|+|-|*|/|:|^|div|mod|inv|sqrt|exp|ln|log|!|abs|arg|re|im|cos|sin|tan|sec|cosec|cot"
    "an|acos|asin|atan|asec|acosec|acotan|cosh|sinh|tanh|sech|cosech|cotanh|acosh|asinh|atanh|a"
    "sech|acosech|acotanh|atan2|deg2rad|rad2deg|nan|erf|gamma|si|ci|ei|ppei|en|deriv|integ|fleg"
    "endre|phermite|pchebychev|plaguerre|flaguerre|beta|ibeta|igamma|pchi2|pstudent|pfdistrib|d"
    "pbc|cnk|binomiale|cpoisson|dawson|harmspher|cfresnel|sfresnel|carlson1|carlson2|carlson3|c"
    "arlsond|elegendre1|elegendre2|elegendre3|sn|cn|dn|jnu|ynu|inu|knu|ai|bi|sjn|syn|digamma|po"
    "lygamma|convol|integminf|integpinf|integinfinf|integpro|integexpert|finverse|conj|int|nint"
    "|plegendre|gauss|hypg|somme|produit|theta|random|randomg|tangentef|solzero|hypergeom21|hyp"
    "ergeom11|zeta|elegendrec1|elegendrec2|polyval|polyrac|param|param3d|equadiff1|equadiff2|ff"
    "ourier|ffourierinv|ffourierfft|fourierinvfft|tfourierfft|tfourierinvfft|table|[|]|openfile"
    "_tab|point_hist|norm_hist|lin_hist|spline_hist|poly_hist|ratio_hist|bezier_hist|point_hist"
    "3d|#|det_mat|inv_mat|trans_mat|adj_mat|reslin_mat|valpropres_mat|vectpropres_mat|valvectpr"
    "opres_mat|create_vect|create_mat|create_squaremat|create_diagmat|create_visualtab|voir_tab"
    "|som_vect|somcum_vect|moy_vect|var_vect|sig_vect|writefile_tab|polyval|polyrac|ffourierfft"
    "|ffourierinvfft|tfourierfft|tfourierinvfft|ligne_graph|ligne_pixgraph|fleche_graph|fleche_"
    "pixgraph|rectangle_graph|rectangle_pixgraph|carre_graph|carre_pixgraph|rrectangle_graph|rr"
    "ectangle_pixgraph|parallelo_graph|parallelo_pixgraph|trapeze_graph|trapeze_pixgraph|pentag"
    "one_graph|pentagone_pixgraph|ellipse_graph|ellipse_pixgraph|cercle_graph|cercle_pixgraph|l"
    "osange_graph|losange_pixgraph|hexagone_graph|hexagone_pixgraph|octogone_graph|octogone_pix"
    "graph|trianglerect_graph|trianglerect_pixgraph|triangleiso_graph|triangleiso_pixgraph|para"
    "llelepipede_graph|parallelepipede_pixgraph|ellipsoide_graph|ellipsoide_pixgraph|cone_graph"
    "|cone_pixgraph|set_dimgraph2d|set_dimgraph3d|domaine_graph|echelle_graph|graddelta_graph|r"
    "emplirzone_graph|remplirzone_pixgraph|texte_graph|texte_pixgraph|zoomfacteur_graph|zoom_gr"
    "aph|unzoom_graph|effacer_graph|repere_graph|grille_graph|graduationsx_graph|graduationsy_g"
    "raph|graduationsz_graph|etiquettesx_graph|etiquettesy_graph|etiquettesz_graph|axex_graph|a"
    "xey_graph|axez_graph|openfile_tab|writefile_tab|effacer_op|renommer_op|openfile_op|writefi"
    "le_op|decrire_op|pi|cexp|ceuler|na|k|r|qe|epsilon0|mu0|f|g|c|me|h|hbar|a0|mub|relec|uma|si"
    "gma|roo|kj|alpha|",
    // Codes
    "|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20|24|25|26|27|28|29|30|31|32|33|34|35|36"
    "|37|38|39|40|41|42|43|44|45|46|47|48|49|50|51|52|53|1023|1012|1018|1019|1020|1021|1022|100"
    "1|1002|1051|1052|1053|1054|1055|1014|1015|1013|1042|1043|1044|1041|1039|1040|1045|1016|101"
    "7|1024|1025|2001|2002|2003|2004|2005|2007|2009|2010|2011|2012|1029|1030|1031|1032|1035|103"
    "6|1033|1034|1026|1027|1008|1003|1004|1005|1006|1007|1009|21|22|23|1048|1046|1047|1037|1038"
    "|1028|1048|1049|1011|1010|2014|2013|2015|2006|2008|1056|1057|1058|1059|2016|2017|2018|2019"
    "|2020|2021|2022|2023|3003|3001|3002|3004|3025|3026|3027|3028|3029|3030|3031|3032|3016|3019"
    "|3020|3017|3018|3021|3022|3023|3024|3005|3006|3007|3008|3009|3010|3011|3012|3013|3014|3015"
    "|3033|3034|3035|3036|3037|3038|3039|4023|4024|4025|4026|4027|4028|4029|4030|4031|4032|4033"
    "|4034|4035|4036|4039|4040|4045|4046|4047|4048|4037|4038|4041|4042|4043|4044|4049|4050|4051"
    "|4052|4053|4054|4055|4056|4057|4058|4001|4002|4003|4004|4009|4058|4059|4021|4022|4006|4005"
    "|4007|4008|4019|4020|4010|4011|4012|4013|4014|4015|4016|4017|4018|4061|4062|4063|4064|4065"
    "|4066|4067|5001|5002|5003|5004|5005|5006|5007|5008|5009|5010|5011|5012|5013|5014|5015|5016"
    "|5017|5018|5019|5020|5021|5022|5023|",
    // Priorities
    "|999|6|-6|4|1|1|2|2|2|3|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|"
    "5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|"
    "5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|"
    "5|5|5|6|-6|5|5|5|5|5|5|5|5|5|2|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5"
    "|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5"
    "|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|",
    // Kinds
    "|2|1|1|1|2|2|2|2|2|2|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1"
    "|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1"
    "|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1"
    "|1|1|1|9|1|1|1|1|1|1|1|1|2|1|1|1|1|1|1|1|1|1|1|1|1|9|9|1|1|1|1|1|9|1|1|1|1|1|1|9|9|9|9|9|9"
    "|9|9|9|9|9|9|9|9|9|9|9|9|9|9|9|9|9|9|9|9|9|9|9|9|9|9|9|9|9|9|9|9|9|9|9|9|9|9|9|9|9|9|9|9|9"
    "|9|9|9|9|9|9|9|9|9|9|9|9|9|9|9|9|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|",
    // MinArgs
    "|0|0|0|1|0|0|0|0|0|0|2|2|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1"
    "|1|2|1|1|3|1|1|1|1|1|1|2|1|2|3|2|2|2|3|2|3|2|2|2|3|3|2|3|2|1|4|1|1|3|3|4|2|2|2|3|2|2|2|2|2"
    "|2|2|1|1|2|2|1|2|3|2|2|2|2|2|3|1|1|1|2|3|4|2|2|1|1|2|2|2|4|3|1|1|1|1|0|4|8|3|4|4|4|3|3|0|0"
    "|999999|0|0|0|3|1|1|1|2|2|1|0|0|0|0|0|0|0|0|0|0|2|3|2|2|0|0|0|0|0|0|0|0|1|0|3|3|0|0|4|4|4|"
    "4|4|4|3|3|4|4|4|4|4|4|4|4|4|4|3|3|4|4|4|4|4|4|4|4|4|4|4|4|4|4|4|4|2|2|4|2|2|2|2|2|2|1|4|0|"
    "0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|1|0|0|1|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|",
    // MaxArgs
    "| 0|+1|+1|+1| 0| 0| 0| 0| 0| 0|+2|+2|+1|+1|+1|+1|+1|-1|+1|+1|+1|+1|+1|+1|+1|+1|+1|+1|+1|+1"
    "|+1|+1|+1|+1|+1|+1|+1|+1|+1|+1|+1|+1|+1|+1|+1|+1|+2|+1|+1|+3|+1|+1|+1|+1|+1|+1|+2|+2|+3|+3"
    "|+2|+2|+2|+3|+2|+3|+2|+2|+2|+3|+3|+2|+3|+2|+1|+4|+1|+1|+3|+3|+4|+2|+2|+2|+3|+2|+2|+2|+2|+2"
    "|+2|+2|+1|+1|+2|+2|+1|+2|+5|+3|+3|+3|+3|+3|+4|+1|+1|+1|+2|+3|+4|+3|+3|+1|+1|+2|+3|+3|+4|+3"
    "|+1|+1|+1|+2|+1|+6|+11|+5|+7|+5|+5|+4|+4|+1|+1|+999999|+1|+1|+1|+2|+2|+2|+2|+3|+3|+2|+1| 0"
    "|+1|+1|+1|+1|+2|+1|+2|+1|+2|+3|+2|+2| 0|+1|+1|+1|+1|+1|+1|+1|+2|+1|+4|+4|+1|+1|+4|+4|+4|+4"
    "|+4|+4|+3|+3|+4|+4|+4|+4|+4|+4|+4|+4|+4|+4|+3|+3|+4|+4|+4|+4|+4|+4|+4|+4|+4|+4|+4|+4|+4|+4"
    "|+4|+4|+2|+2|+4|+2|+2|+2|+2|+2|+2|+1|+4| 0| 0| 0| 0| 0| 0| 0| 0| 0| 0| 0| 0| 0|+1|+1|+1|+2"
    "|+1|+1|+2| 0| 0| 0| 0| 0| 0| 0| 0| 0| 0| 0| 0| 0| 0| 0| 0| 0| 0| 0| 0| 0| 0| 0|",
    // ExprArgs
    "|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0"
    "|0|0|0|0|0|0|0|0|0|0|0|0|1|1|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0"
    "|0|0|0|0|0|0|0|0|2|1|1|1|1|1|1|0|0|0|0|0|0|1|1|0|0|0|1|1|0|0|0|0|0|0|0|2|3|2|3|1|1|1|1|0|0"
    "|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|1|1|0|0|0|0|0|0|0|0"
    "|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0"
    "|0|0|0|0|0|0|0|0|0|0|0|1|1|0|0|1|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|",
    // TabArgs
    "|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0"
    "|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0"
    "|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|1|1|0|0|0|0|0|0|0|0|1|1"
    "|0|0|0|0|1|1|1|1|1|1|1|1|2|1|1|1|1|2|1|2|1|0|0|0|0|0|1|1|1|1|1|1|1|1|1|0|0|1|1|0|0|0|0|0|0"
    "|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0"
    "|0|0|0|0|0|0|0|0|0|0|1|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|",
    // Reserved
    "|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0"
    "|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0"
    "|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0"
    "|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0"
    "|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0"
    "|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|",
    // Results
    "|0|0|0|0|0|0|0|0|0|0|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c"
    "|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c"
    "|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|t|t|t|c|c|c|c|t|t|t|t"
    "|t|0|0|t|c|c|c|c|c|c|c|t|t|c|t|t|t|t|t|t|t|t|t|t|t|t|t|c|t|c|c|c|t|c|t|t|t|t|t|g|g|g|g|g|g"
    "|g|g|g|g|g|g|g|g|g|g|g|g|g|g|g|g|g|g|g|g|g|g|g|g|g|g|g|g|g|g|g|g|g|g|g|g|g|g|g|g|g|g|g|g|g"
    "|g|g|g|g|g|g|g|g|g|t|t|o|o|o|o|o|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|c|",
};

// The position in this array is the row index, so the order must match the operator part of the
// column texts; the trailing numbers and names are only a reading aid and need renumbering after
// an insertion. A handler may serve several rows: "/" and ":" share ohDivide under codes 8 and 9,
// polyval stands at rows 123 and 168 with codes 1056 and 3034, and rows 132 and 171 share
// ohFourierinvfft under different names. A handler therefore does not identify a row. A short list
// would still compile, leaving the last rows with zero-valued entries. Constants have no entry
// here.
const TOperatorHandlerId BuiltInHandlers[BuiltInOperatorRows] = {
    ohEqual, // 0 =
    ohEqual, // 1 (
    ohCloseParen, // 2 )
    ohSemicolon, // 3 ;
    ohPlus, // 4 +
    ohMinus, // 5 -
    ohTimes, // 6 *
    ohDivide, // 7 /
    ohDivide, // 8 :
    ohPower, // 9 ^
    ohDiv, // 10 div
    ohMod, // 11 mod
    ohInv, // 12 inv
    ohSqrt, // 13 sqrt
    ohExp, // 14 exp
    ohLn, // 15 ln
    ohLog, // 16 log
    ohFactorial, // 17 !
    ohAbs, // 18 abs
    ohArg, // 19 arg
    ohRe, // 20 re
    ohIm, // 21 im
    ohCos, // 22 cos
    ohSin, // 23 sin
    ohTan, // 24 tan
    ohSec, // 25 sec
    ohCosec, // 26 cosec
    ohCotan, // 27 cotan
    ohAcos, // 28 acos
    ohAsin, // 29 asin
    ohAtan, // 30 atan
    ohAsec, // 31 asec
    ohAcosec, // 32 acosec
    ohAcotan, // 33 acotan
    ohCosh, // 34 cosh
    ohSinh, // 35 sinh
    ohTanh, // 36 tanh
    ohSech, // 37 sech
    ohCosech, // 38 cosech
    ohCotanh, // 39 cotanh
    ohAcosh, // 40 acosh
    ohAsinh, // 41 asinh
    ohAtanh, // 42 atanh
    ohAsech, // 43 asech
    ohAcosech, // 44 acosech
    ohAcotanh, // 45 acotanh
    ohAtan2, // 46 atan2
    ohDeg2rad, // 47 deg2rad
    ohRad2deg, // 48 rad2deg
    ohNan, // 49 nan
    ohErf, // 50 erf
    ohGamma, // 51 gamma
    ohSi, // 52 si
    ohCi, // 53 ci
    ohEi, // 54 ei
    ohPpei, // 55 ppei
    ohEn, // 56 en
    ohDeriv, // 57 deriv
    ohInteg, // 58 integ
    ohFlegendre, // 59 flegendre
    ohPhermite, // 60 phermite
    ohPchebychev, // 61 pchebychev
    ohPlaguerre, // 62 plaguerre
    ohFlaguerre, // 63 flaguerre
    ohBeta, // 64 beta
    ohIbeta, // 65 ibeta
    ohIgamma, // 66 igamma
    ohPchi2, // 67 pchi2
    ohPstudent, // 68 pstudent
    ohPfdistrib, // 69 pfdistrib
    ohDpbc, // 70 dpbc
    ohCnk, // 71 cnk
    ohBinomiale, // 72 binomiale
    ohCpoisson, // 73 cpoisson
    ohDawson, // 74 dawson
    ohHarmspher, // 75 harmspher
    ohCfresnel, // 76 cfresnel
    ohSfresnel, // 77 sfresnel
    ohCarlson1, // 78 carlson1
    ohCarlson2, // 79 carlson2
    ohCarlson3, // 80 carlson3
    ohCarlsond, // 81 carlsond
    ohElegendre1, // 82 elegendre1
    ohElegendre2, // 83 elegendre2
    ohElegendre3, // 84 elegendre3
    ohSn, // 85 sn
    ohCn, // 86 cn
    ohDn, // 87 dn
    ohJnu, // 88 jnu
    ohYnu, // 89 ynu
    ohInu, // 90 inu
    ohKnu, // 91 knu
    ohAi, // 92 ai
    ohBi, // 93 bi
    ohSjn, // 94 sjn
    ohSyn, // 95 syn
    ohDigamma, // 96 digamma
    ohPolygamma, // 97 polygamma
    ohConvol, // 98 convol
    ohIntegminf, // 99 integminf
    ohIntegpinf, // 100 integpinf
    ohInteginfinf, // 101 integinfinf
    ohIntegpro, // 102 integpro
    ohIntegexpert, // 103 integexpert
    ohFinverse, // 104 finverse
    ohConj, // 105 conj
    ohInt, // 106 int
    ohNint, // 107 nint
    ohPlegendre, // 108 plegendre
    ohGauss, // 109 gauss
    ohHypg, // 110 hypg
    ohSomme, // 111 somme
    ohProduit, // 112 produit
    ohTheta, // 113 theta
    ohRandom, // 114 random
    ohRandomg, // 115 randomg
    ohTangentef, // 116 tangentef
    ohSolzero, // 117 solzero
    ohHypergeom21, // 118 hypergeom21
    ohHypergeom11, // 119 hypergeom11
    ohZeta, // 120 zeta
    ohElegendrec1, // 121 elegendrec1
    ohElegendrec2, // 122 elegendrec2
    ohPolyval, // 123 polyval
    ohPolyrac, // 124 polyrac
    ohParam, // 125 param
    ohParam3d, // 126 param3d
    ohEquadiff1, // 127 equadiff1
    ohEquadiff2, // 128 equadiff2
    ohFfourier, // 129 ffourier
    ohFfourierinv, // 130 ffourierinv
    ohFfourierfft, // 131 ffourierfft
    ohFourierinvfft, // 132 fourierinvfft
    ohTfourierfft, // 133 tfourierfft
    ohTfourierinvfft, // 134 tfourierinvfft
    ohTable, // 135 table
    ohOpenBracket, // 136 [
    ohCloseBracket, // 137 ]
    ohOpenfileTab, // 138 openfile_tab
    ohPointHist, // 139 point_hist
    ohNormHist, // 140 norm_hist
    ohLinHist, // 141 lin_hist
    ohSplineHist, // 142 spline_hist
    ohPolyHist, // 143 poly_hist
    ohRatioHist, // 144 ratio_hist
    ohBezierHist, // 145 bezier_hist
    ohPointHist3d, // 146 point_hist3d
    ohTableProduct, // 147 #
    ohDetMat, // 148 det_mat
    ohInvMat, // 149 inv_mat
    ohTransMat, // 150 trans_mat
    ohAdjMat, // 151 adj_mat
    ohReslinMat, // 152 reslin_mat
    ohValpropresMat, // 153 valpropres_mat
    ohVectpropresMat, // 154 vectpropres_mat
    ohValvectpropresMat, // 155 valvectpropres_mat
    ohCreateVect, // 156 create_vect
    ohCreateMat, // 157 create_mat
    ohCreateSquaremat, // 158 create_squaremat
    ohCreateDiagmat, // 159 create_diagmat
    ohCreateVisualtab, // 160 create_visualtab
    ohVoirTab, // 161 voir_tab
    ohSomVect, // 162 som_vect
    ohSomcumVect, // 163 somcum_vect
    ohMoyVect, // 164 moy_vect
    ohVarVect, // 165 var_vect
    ohSigVect, // 166 sig_vect
    ohWritefileTab, // 167 writefile_tab
    ohPolyval, // 168 polyval
    ohPolyrac, // 169 polyrac
    ohFfourierfft, // 170 ffourierfft
    ohFourierinvfft, // 171 ffourierinvfft
    ohTfourierfft, // 172 tfourierfft
    ohTfourierinvfft, // 173 tfourierinvfft
    ohLigneGraph, // 174 ligne_graph
    ohLignePixgraph, // 175 ligne_pixgraph
    ohFlecheGraph, // 176 fleche_graph
    ohFlechePixgraph, // 177 fleche_pixgraph
    ohRectangleGraph, // 178 rectangle_graph
    ohRectanglePixgraph, // 179 rectangle_pixgraph
    ohCarreGraph, // 180 carre_graph
    ohCarrePixgraph, // 181 carre_pixgraph
    ohRrectangleGraph, // 182 rrectangle_graph
    ohRrectanglePixgraph, // 183 rrectangle_pixgraph
    ohParalleloGraph, // 184 parallelo_graph
    ohParalleloPixgraph, // 185 parallelo_pixgraph
    ohTrapezeGraph, // 186 trapeze_graph
    ohTrapezePixgraph, // 187 trapeze_pixgraph
    ohPentagoneGraph, // 188 pentagone_graph
    ohPentagonePixgraph, // 189 pentagone_pixgraph
    ohEllipseGraph, // 190 ellipse_graph
    ohEllipsePixgraph, // 191 ellipse_pixgraph
    ohCercleGraph, // 192 cercle_graph
    ohCerclePixgraph, // 193 cercle_pixgraph
    ohLosangeGraph, // 194 losange_graph
    ohLosangePixgraph, // 195 losange_pixgraph
    ohHexagoneGraph, // 196 hexagone_graph
    ohHexagonePixgraph, // 197 hexagone_pixgraph
    ohOctogoneGraph, // 198 octogone_graph
    ohOctogonePixgraph, // 199 octogone_pixgraph
    ohTrianglerectGraph, // 200 trianglerect_graph
    ohTrianglerectPixgraph, // 201 trianglerect_pixgraph
    ohTriangleisoGraph, // 202 triangleiso_graph
    ohTriangleisoPixgraph, // 203 triangleiso_pixgraph
    ohParallelepipedeGraph, // 204 parallelepipede_graph
    ohParallelepipedePixgraph, // 205 parallelepipede_pixgraph
    ohEllipsoideGraph, // 206 ellipsoide_graph
    ohEllipsoidePixgraph, // 207 ellipsoide_pixgraph
    ohConeGraph, // 208 cone_graph
    ohConePixgraph, // 209 cone_pixgraph
    ohSetDimgraph2d, // 210 set_dimgraph2d
    ohSetDimgraph3d, // 211 set_dimgraph3d
    ohDomaineGraph, // 212 domaine_graph
    ohEchelleGraph, // 213 echelle_graph
    ohGraddeltaGraph, // 214 graddelta_graph
    ohRemplirzoneGraph, // 215 remplirzone_graph
    ohRemplirzonePixgraph, // 216 remplirzone_pixgraph
    ohTexteGraph, // 217 texte_graph
    ohTextePixgraph, // 218 texte_pixgraph
    ohZoomfacteurGraph, // 219 zoomfacteur_graph
    ohZoomGraph, // 220 zoom_graph
    ohUnzoomGraph, // 221 unzoom_graph
    ohEffacerGraph, // 222 effacer_graph
    ohRepereGraph, // 223 repere_graph
    ohGrilleGraph, // 224 grille_graph
    ohGraduationsxGraph, // 225 graduationsx_graph
    ohGraduationsyGraph, // 226 graduationsy_graph
    ohGraduationszGraph, // 227 graduationsz_graph
    ohEtiquettesxGraph, // 228 etiquettesx_graph
    ohEtiquettesyGraph, // 229 etiquettesy_graph
    ohEtiquetteszGraph, // 230 etiquettesz_graph
    ohAxexGraph, // 231 axex_graph
    ohAxeyGraph, // 232 axey_graph
    ohAxezGraph, // 233 axez_graph
    ohOpenfileTab, // 234 openfile_tab
    ohWritefileTab, // 235 writefile_tab
    ohEffacerOp, // 236 effacer_op
    ohRenommerOp, // 237 renommer_op
    ohOpenfileOp, // 238 openfile_op
    ohWritefileOp, // 239 writefile_op
    ohDecrireOp, // 240 decrire_op
};

// Entry i belongs to row 241 + i and to the 0-based constant slot i: pi is slot 0, row 241, code
// 5001, and alpha is slot 22, row 263, code 5023. The order must follow the last 23 names, since a
// swap would silently give a constant another's value. A further constant also needs an entry in
// all ten column texts and larger 23-element arrays and count in TOperatorTable. The magnitudes
// are in SI units. Related values are separate literals, so hbar, which is h / (2 * pi), and kj,
// which is 2 * qe / h, do not follow a change to h.
const double BuiltInConstantValues[BuiltInConstantRows] = {
    3.141592653589793, // pi
    2.718281828459045, // cexp
    0.5772156649015329, // ceuler
    6.02214199e23, // na
    1.3806503e-23, // k
    8.314472, // r
    1.602176462e-19, // qe
    8.8541878176204e-12, // epsilon0
    1.25663706143592e-06, // mu0
    96485.3415, // f
    6.672591e-11, // g
    299792458, // c
    9.10938188e-31, // me
    6.62606876e-34, // h
    1.054571596e-34, // hbar
    5.291772083e-11, // a0
    9.27400899e-24, // mub
    2.817940285e-15, // relec
    1.66053873e-27, // uma
    5.6704e-08, // sigma
    10973731.568549, // roo
    483597898000000, // kj
    0.007297352533, // alpha
};

} // namespace jorvane
