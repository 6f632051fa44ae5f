/*
 * Holds the button layouts of four operator pads as constant string tables and hands out the one
 * that matches a pad kind. The order of the lines is the layout: a button belongs to the last box
 * line before it, so moving a line can put a button in another box. Nothing is parsed or checked
 * here, so a caption must not itself begin with "@" or "=", or it would be read as a page or a
 * box. The same caption may stand in several tables, as "TFourierFFT(tab)" does.
 */
#include "catalogue/padcaptions.h"

#include "catalogue/padwindows.h"

namespace jorvane {

namespace {

// The only table with "@" lines, which split it into three pages. Captions are not unique here:
// "UnZoom_Graph" and "Grille_Graph", for example, stand in both the 2D and the 3D box of the first
// page, so a caption alone does not tell which button is meant. The _Graph templates take graph
// units and the _PixGraph ones screen pixels, so a new drawing command belongs in the box of its
// units.
const char *const Commandes[] = {
    "@attributs graphiques, ...",
    "=attributs du graphique 2D",
    "Domaine_Graph(xmin; xmax; ymin; ymax)", "Echelle_Graph(xscale; yscale)",
    "GradDelta_Graph(deltax; deltay)", "Zoom_Graph(xmin; xmax; ymin; xmax)", "ZoomFacteur_Graph(x)",
    "UnZoom_Graph", "Effacer_Graph", "GraduationsX_Graph", "GraduationsY_Graph", "EtiquettesX_Graph",
    "EtiquettesY_Graph", "AxeX_Graph", "AxeY_Graph", "Repere_Graph", "Grille_Graph",
    "Set_DimGraph2D(largeur; hauteur)",
    "=attributs du graphique 3D",
    "ZoomFacteur_Graph(x)", "UnZoom_Graph", "Effacer_Graph", "GraduationsX_Graph", "GraduationsY_Graph",
    "EtiquettesX_Graph", "EtiquettesY_Graph", "AxeX_Graph", "AxeY_Graph", "Repere_Graph", "Grille_Graph",
    "GraduationsZ_Graph", "EtiquettesZ_Graph", "AxeZ_Graph", "Set_DimGraph3D(largeur; hauteur)",
    "@insérer/dessiner dans le graphique",
    "=unités graphiques",
    "Texte_Graph(x; y)", "Ligne_Graph(x1; y1; x2; y2)", "Fleche_Graph(x1; y1; x2; y2)",
    "Rectangle_Graph(x1; y1; x2; y2)", "Carre_Graph(x; y; xa)", "Ellipse_Graph(x; y; rx; ry)",
    "RemplirZone_Graph(x; y)", "TriangleRect_Graph(x1; y1; x2; y2)",
    "TriangleIso_Graph(x; y; xbase; xhauteur)", "Losange_Graph(x1; y1; x2; y2)",
    "Hexagone_Graph(x1; y1; x2; y2)", "Cercle_Graph(x; y; r)", "Octogone_Graph(x1; y1; x2; y2)",
    "Parallelo_Graph(x1; y1; x2; y2)", "Trapeze_Graph(x1; y1; x2; y2)",
    "Pentagone_Graph(x1; y1; x2; y2)", "Parallelepipede_Graph(x1; y1; x2; y2)",
    "Ellipsoide_Graph(x1; y1; x2; y2)", "Cone_Graph(x1; y1; x2; y2)", "RRectangle_Graph(x1; y1; x2; y2)",
    "=unités écran (pixels)",
    "Texte_PixGraph(i; j)", "Ligne_PixGraph(i1; j1; i2; j2)", "Fleche_PixGraph(i1; j1; i2; j2)",
    "Rectangle_PixGraph(i1; j1; i2; j2)", "Carre_PixGraph(i; j; ia)", "Ellipse_PixGraph(i; j; ri; rj)",
    "Cercle_PixGraph(i; j; ri)", "RemplirZone_PixGraph(i; j)", "TriangleRect_PixGraph(i1; j1; i2; j2)",
    "TriangleIso_PixGraph(i; j; ibase; ihauteur)", "Losange_PixGraph(i1; j1; i2; j2)",
    "Hexagone_PixGraph(i1; j1; i2; j2)", "Octogone_PixGraph(i1; j1; i2; j2)",
    "Parallelo_PixGraph(i1; j1; i2; j2)", "Trapeze_PixGraph(i1; j1; i2; j2)",
    "Pentagone_PixGraph(i1; j1; i2; j2)", "Parallelepipede_PixGraph(i1; j1; i2; j2)",
    "Ellipsoide_PixGraph(i1; j1; i2; j2)", "Cone_PixGraph(i1; j1; i2; j2)",
    "RRectangle_PixGraph(i1; j1; i2; j2)",
    "@tableaux et opérateurs",
    "=tableaux",
    "OpenFile_Tab(name)", "WriteFile_Tab(tab)",
    "=opérateurs",
    "Effacer_Op(name)", "Renommer_Op(ancien; nouveau)", "OpenFile_Op(name)", "WriteFile_Op(name)",
};

// No "@" line, so the whole table is one run of boxes. The two bracket lines are the only ones in
// these tables that carry their own hint: "[|crochet gauche" gives the caption "[" and the hint
// "crochet gauche". Text after the bar is therefore not part of what the button stands for.
const char *const Tableaux[] = {
    "=création/visualis. de tableaux",
    "[|crochet gauche", "]|crochet droite", "Table[tab]", "OpenFile_Tab(name)", "Create_Vect(N ; x)",
    "Create_Mat(N ; M ; x)", "Create_SquareMat(N ; x)", "Create_DiagMat(N ; x)", "Create_VisualTab",
    "Voir_Tab(tab)",
    "=opérateurs de vecteurs",
    "Som_Vect(V)", "Somcum_Vect(V)", "Moy_Vect(V)", "Var_Vect(V)", "Sig_Vect(V)",
    "=opérateurs de matrices",
    "#", "Trans_Mat(MA)", "Adj_Mat(MA)", "Det_Mat(MA)", "Inv_Mat(MA)", "ResLin_Mat(MA ; VB)",
    "Valpropres_Mat(MA)", "Vectpropres_Mat(MA ; VLambda)", "Valvectpropres_Mat(MA)",
    "=sauvegarde de tableaux",
    "WriteFile_Tab(tab)",
    "=polynômes",
    "PolyVal(tabCoeff ; x)", "PolyRac(tabCoeff)",
    "=Fourier",
    "FFourierFFT(f(t); tmin; tmax; LNB2Point)", "FFourierInvFFT(F(v); vmin; vmax; LNB2Point)",
    "TFourierFFT(tab)", "TFourierInvFFT(tab)",
    "=histogrammes",
    "Point_Hist(tab ; x)", "Norm_Hist(tab ; x)", "Lin_Hist(tab ; x)", "Spline_Hist(tab ; x)",
    "Point_Hist3D(tab)", "Bezier_Hist(tab ; x)", "Poly_Hist(tab; NDegre; x)", "Ratio_Hist(tab; NDegre; x)",
};

// The only table with nested boxes. "==Carlson" and "==Legendre" both sit inside "Intégrales
// elliptiques", because "==" attaches to the last "=" box; the next "=" line, for the zeta
// function, ends the nesting. Putting a "=" line between the two would move the Legendre buttons
// under that new box.
const char *const Elliptiques[] = {
    "=Fonctions hypergéométriques",
    "HyperGeom11(u ; v ; z)", "HyperGeom21(u ; v ; w ; z)",
    "=Intégrales elliptiques",
    "==Carlson",
    "Carlson1(a ; b ; c)", "Carlson2(a ; b ; c)", "Carlson3(a ; b ; c ; p)", "CarlsonD(a ; b)",
    "==Legendre",
    "ELegendre1(phi ; k)", "ELegendre2(phi ; k)", "ELegendre3(phi ; n ; k)", "ELegendreC2(k)",
    "ELegendreC1(k)",
    "=Fonction zêta d'Euler",
    "Zeta(s)",
    "=Fonctions éllipt. de Jacobi",
    "SN(u ; k)", "CN(u ; k)", "DN(u ; k)",
    "=Equations différentielles",
    "EquaDiff1(a(x); b(x); x0; y0; x)", "EquaDiff2(a(x); b(x); c(x); x0; y0; yp0; x)",
    "=Fourier",
    "FFourier(f(t); tmin; tmax; LNB2Point; v)", "FFourierInv(F(v); vmin; vmax; LNB2Point; t)",
    "FFourierFFT(f(t); tmin; tmax; LNB2Point)", "FFourierInvFFT(F(v); vmin; vmax; LNB2Point)",
    "TFourierFFT(tab)", "TFourierInvFFT(tab)",
};

// The bare "=" before "tangenteF(F(z); u; z)" closes "aléatoires", so that button stands outside
// the boxes until "=fonctions paramétriques" opens the next one. Without it, the button would join
// the random number box. Templates can nest argument lists: in the Param3D line the ";" of
// "Fx(u;v)" belongs to the inner call, so cutting at each ";" would split that argument in two.
const char *const Etendues[] = {
    "=dérivée, intégrales, ...",
    "deriv(F(z); u)", "integ(F(z); u; w)", "integminf(F(x); c; b)", "integpinf(F(x); a; c)",
    "integinfinf(F(x); a; b)", "convol(F(x); G(x); a; b; x)", "finverse(F(x); x1; x2; y)",
    "solZero(F(x); x1; x2)", "integPro(F(z); u; w)", "integExpert(F(z); u; w)",
    "=fonctions spéciales",
    "gamma(z)", "igamma(a; x)", "beta(u; w)", "ibeta(a; b; x)", "Dawson(x)", "harmspher(l; m; theta; phi)",
    "Si(x)", "Ci(x)", "Ei(x)", "PPEi(x)", "En(n; x)", "erf(x)", "CFresnel(x)", "SFresnel(x)",
    "digamma(z)", "polygamma(n; x)", "theta(x)",
    "=polynômes",
    "pLegendre(l; x)", "fLegendre(l; m; x)", "pHermite(n; z)", "pChebychev(n; z)", "pLaguerre(n; z)",
    "fLaguerre(n; m; z)", "PolyVal(tabCoeff ; x)", "PolyRac(tabCoeff)",
    "=séries",
    "somme(F(n); n1; n2)", "produit(F(n); n1; n2)",
    "=Bessel, Airy",
    "Jnu(nu; x)", "Ynu(nu; x)", "Inu(nu; x)", "Knu(nu; x)", "sJn(n; x)", "sYn(n; x)", "Ai(x)", "Bi(x)",
    "=aléatoires",
    "Random(x)", "RandomG(xm; s)",
    "=",
    "tangenteF(F(z); u; z)",
    "=fonctions paramétriques",
    "Param(Fx(t); Fy(t); tmin; tmax; N; t)",
    "Param3D(Fx(u;v); Fy(u;v); Fz(u;v); umin; umax; Nu; vmin; vmax; Nv; u; v)",
    "=statistiques",
    "binomiale(n; p; x)", "dpbc(n; k; p)", "pchi2(n; x)", "pStudent(n; x)", "pFdistrib(n1; n2; x)",
    "cPoisson(k; x)", "Gauss(xm; s; x)", "HypG(ntir; n; ntot; x)", "Cnk(n; k)",
};

} // namespace

// The span takes its length from the array, so adding or removing a line needs no count to be
// updated. It points at static storage and stays valid after the call, so the caller neither
// copies nor frees the lines.
std::span<const char *const> PadCaptionLines(int kind)
{
    switch (kind) {
    case pkCommandes:
        return Commandes;
    case pkTableaux:
        return Tableaux;
    case pkElliptiques:
        return Elliptiques;
    case pkEtendues:
        return Etendues;
    default:
        // Also reached by numbers outside the enum, so a caller can loop over the result without
        // checking the kind first.
        return {};
    }
}

} // namespace jorvane
