/*
 * Defines the caption and name tables of the shared vocabulary, together with the one process-wide
 * record of shared settings and its start-up. The tables are constant UTF-8 text found by
 * position, while the record is created on first use and completed by InitSharedDeclarations,
 * before which its picture mask is empty.
 */
#include "language/engine/commondecl.h"

#include "language/optable/helptables.h"

namespace jorvane {

const std::array<const char *, 11> PointSymbolNames = {
    "Points", "Carrés pleins", "Carrés vides", "Cercles pleins", "Cercles vides",
    "Triangles pleins", "Triangles vides", "Triangles pleins", "Triangles vides", "Croix",
    "Croix diagonales"};

// Several captions occur more than once ("Diagonales", "Triangles vides"), so a style can be
// turned into its caption but not found back from it.
const std::array<const char *, MyBrushStyleCount> BrushStyleNames = {
    "Pas de remplissage", "100%", "Lignes horizontales", "Lignes verticales", "Grille",
    "Diagonales", "Diagonales", "Grille diagonale", "Carrés vides", "Carrés pleins",
    "Cercles vides", "Cercles pleins", "Triangles vides", "Triangles pleins", "Triangles vides",
    "Triangles pleins", "4%", "6,25%", "12,25%", "25%", "37,5%", "50%", "75%", "87,75%", "93,75%",
    "96%", "Lignes horizontales hachurées", "Lignes verticales hachurées", "Grille hachurée",
    "Diagonales hachurées", "Diagonales hachurées", "Grille diagonale hachurée",
    "Briques horizontales", "Briques verticales", "Ondulations horizontales",
    "Ondulations verticales", "Petits confettis", "Grands confettis", "Tressé", "Petit échiquier",
    "Echiquier moyen", "Grand échiquier", "Petites boules", "Grandes boules", "Carrelage",
    "Pointillés horizontaux", "Pointillés verticaux"};

// The position is the value of TMyCopyMode: cmmSrcInvert is 10 and gives "inverse, transparent".
// The array has a fixed size, so a caption left out would still compile, shifting those after it
// and leaving a null pointer at the end.
const std::array<const char *, MyCopyModeCount> CopyModeNames = {
    "opaque", "transparent", "inverse", "cmMergeCopy", "cmMergePaint", "cmNotSrcErase",
    "cmPatCopy", "cmPatInvert", "cmPatPaint", "cmSrcErase", "inverse, transparent", "cmSrcPaint",
    "nuances de gris", "nuances de gris, transparent", "nuances de gris, inverse",
    "nuances de gris, inverse, transparent"};

// Follows the order of TBitMapObjectType, from botNone at 0 to botGraphBackground at 47; a shape
// inserted in the enumeration needs its caption at the same place.
const std::array<const char *, BitMapObjectTypeCount> ShapeNames = {
    "Rien", "Sélection", "Groupe", "Presse-papiers", "Image", "Arc de cercle/ellipse",
    "Polygone ouvert", "Polygone ouvert arrondi", "Polygone", "Polygone arrondi", "Ellipse",
    "Cercle", "Anneau", "Camembert", "Triangle rectangle", "Triangle équilatéral",
    "Triangle équilatéral", "Triangle isocèle", "Triangle isocèle", "Rectangle", "Carré",
    "Rectangle aux coins arrondis", "Cadre", "Cadre arrondi", "Plaque", "Parallélogramme",
    "Trapèze", "Losange", "Pentagone", "Hexagone", "Hexagone", "Octogone", "Décagone",
    "Etoile à quatre branches", "Etoile à cinq branches", "Etoile à six branches",
    "Etoile à huit branches", "Coeur", "Croissant de lune", "Croix", "Parallélépipède", "Cube",
    "Ellipsoïde de révolution", "Sphère", "Cône", "Cylindre", "Disque", "arrière-plan"};

// The leading space belongs to the text, so a suffix can be appended directly to a name.
const std::array<const char *, 2> NumberModeSuffixes = {" [complexe]", " [réel]"};

const std::array<const char *, ObjetTypeCount> ObjetTypeNames = {
    "ot_None", "ot_Variable", "ot_FormalVariable", "ot_Constante", "ot_ConstanteRef",
    "ot_ConstanteComposite", "ot_Tableau", "ot_OpUnaire", "ot_Command", "ot_OpUnaireComposite",
    "ot_CFcomposite", "ot_OpBinaire", "ot_Text", "ot_SupData"};

const std::array<const char *, 3> SortMenuCaptions = {
    "trier les fonctions mémorisées par ordre alphabétique",
    "trier les constantes mémorisées par ordre alphabétique",
    "trier les tableaux mémorisés par ordre alphabétique"};

const std::array<const char *, 4> Hist3DExampleFiles = {
    "exemples/point_hist3dex1.jtb", "exemples/point_hist3dex2.jtb",
    "exemples/point_hist3dex3.jtb", "exemples/point_hist3dex4.jtb"};

const std::array<const char *, 6> IndexLetters = {"i", "j", "k", "l", "m", "n"};

const std::array<const char *, 7> PictureFileExtensions = {
    "*.bmp", "*.ico", "*.jpeg", "*.jpg", "*.gif", "*.emf", "*.wmf"};

// A local static is built at the first call, so the record is ready even for code that runs during
// static initialisation. Callers share the one object through the reference.
SharedDeclarations &sharedDeclarations()
{
    static SharedDeclarations state;
    return state;
}

void InitSharedDeclarations()
{
    SharedDeclarations &shared = sharedDeclarations();
    // The first call reads 0 and goes on, leaving 1; later calls only raise the count. A reset()
    // of the record puts it back to 0, so the next call runs the start-up again and rebuilds the
    // mask that the reset emptied.
    if (shared.StartupCount++ > 0)
        return;
    QStringList masks;
    for (const char *mask : PictureFileExtensions)
        masks << QString::fromUtf8(mask);
    // Joining puts separators between the masks only: seven masks give six semicolons and none at
    // the end.
    shared.PictureFileMask = masks.join(QLatin1Char(';'));
    CopyHelpTablesToLists();
}

} // namespace jorvane
