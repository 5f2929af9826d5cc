// The skeleton of the basic data objects, the nodes users add by hand, and the big structures
// for benchmarks.
#include "tools/demo/DemoInternal.h"

namespace demo::detail {

namespace {
Text T(const char* sk, const char* en) { return Text{QString::fromUtf8(sk), QString::fromUtf8(en)}; }
}  // namespace

void writeSkeleton(BkdBuilder& b) {
    // PARAM_01, 90 nodes in the fixed order; identifiers 100000001..100000090.
    const int root = b.root(1, 4, T("Všeobecné dáta", "General data"));
    const int farby = b.label(root, 4, T("Farby", "Colours"), 76);
    b.ordered(farby, 2, T("Biela", "White"), 85);
    const int poloha = b.label(root, 4, T("Poloha kovania na výrobku", "Position of fittings on the product"));
    b.label(poloha, 1, T("Kovanie na ráme zdnu (strana pántov)", "Fittings on the frame inside (hinge side)"), 2);
    b.label(poloha, 1, T("Kovanie na krídle zdnu (strana pántov)", "Fittings on the sash inside (hinge side)"), 3);
    b.label(poloha, 1, T("Kovanie na krídle zvon (nie strana pántov)", "Fittings on the sash outside (not hinge side)"), 4);
    const int zaradenie = b.label(root, 4, T("Zaradenie kovania do výpisu", "Hardware in the listings"));
    b.label(zaradenie, 1, T("Uviesť kovanie v zozname doplnkov", "List the hardware with the accessories"), 5);
    b.label(zaradenie, 1, T("Uviesť kovanie v zozname profilov", "List the hardware with the profiles"), 6);
    b.label(zaradenie, 1, T("Uviesť kovanie v zozname koncoviek", "List the hardware with the end caps"), 7);
    const int rez = b.label(root, 4, T("Typ rezu profilu", "Profile cut type"), 82);
    b.label(rez, 1, T("Rez hlavného profilu: +/- 45 st.", "Main profile cut: +/- 45 deg."), 8);
    b.label(rez, 1, T("Rez priečky: +/- 90 st. + 0 výšok rámu", "Mullion cut: +/- 90 deg. + 0 frame heights"), 9);
    b.label(rez, 1, T("Rez prahového profilu: vždy 90 st.", "Threshold profile cut: always 90 deg."), 10);
    b.label(rez, 1, T("Rez hlavného profilu: 1/2 Rohu", "Main profile cut: 1/2 corner"), 11);
    b.label(rez, 1, T("Štandardný Euročap", "Standard Euro tenon"), 12);
    b.label(rez, 1, T("Ozubový spoj", "Toothed joint"), 13);
    b.label(rez, 1, T("Rez priečky: +/- 90 st. + 1 výšok rámu", "Mullion cut: +/- 90 deg. + 1 frame height"), 83);
    b.label(rez, 1, T("Rez priečky: +/- 90 st. + 2 výšok rámu", "Mullion cut: +/- 90 deg. + 2 frame heights"), 84);
    const int lista = b.label(root, 4, T("Typy použitia zaskliecích líšt", "Glazing bead usage types"), 81);
    b.label(lista, 1, T("Zasklievacia lišta zdnu", "Glazing bead inside"), 14);
    b.label(lista, 1, T("Zasklievacia lišta zvon", "Glazing bead outside"), 15);
    b.label(lista, 1, T("Zasklievacia lišta zdnu i zvon", "Glazing bead inside and outside"), 16);
    b.label(lista, 1, T("Zasklievacia lišta zdnu vyrezaná z hlavn. profilu", "Glazing bead inside cut from the main profile"), 17);
    b.label(lista, 1, T("Zasklievacia lišta zvon vyrezaná z hlavn. profilu", "Glazing bead outside cut from the main profile"), 18);
    b.label(lista, 1,
            T("Zasklievacia lišta zdnu i zvon vyrezané z hlavn. profilu",
              "Glazing beads inside and outside cut from the main profile"),
            19);
    b.label(lista, 1,
            T("Zasklievacia lišta zdnu vyrezaná z hlavn. profilu - Len horná(ľavá)",
              "Glazing bead inside cut from the main profile - top (left) only"),
            86);
    b.label(lista, 1,
            T("Zasklievacia lišta zdnu vyrezaná z hlavn. profilu - Len dolná(pravá)",
              "Glazing bead inside cut from the main profile - bottom (right) only"),
            87);
    b.label(lista, 1,
            T("Zasklievacia lišta zdnu i zvon - Len horná(ľavá)", "Glazing bead inside and outside - top (left) only"), 89);
    b.label(lista, 1,
            T("Zasklievacia lišta zdnu i zvon - Len dolná(pravá)", "Glazing bead inside and outside - bottom (right) only"),
            90);
    const int vystuze = b.label(root, 4, T("Typy použitia výstuží v profile", "Reinforcement usage types in the profile"));
    b.label(vystuze, 1, T("Ide ak vyhovuje minimálnej dĺžke", "Used if the minimum length is met"), 20);
    b.label(vystuze, 1, T("Ide vždy", "Always used"), 21);
    const int profSys = b.label(root, 4, T("Profilové systémy", "Profile systems"), 26);
    const int nedef = b.ordered(profSys, 16, T("Nedefinovaný výrobca", "Undefined manufacturer"), 1);
    const int kovSys = b.label(root, 4, T("Kovacie systémy", "Hardware systems"), 27);
    b.sharing(kovSys, 16, nedef);
    const int sklad = b.label(root, 4, T("Sklad", "Stock"), 22);
    b.card(sklad, schema::Card{0, QStringLiteral(""), T("Ľuft", "Clearance"), 0, QStringLiteral(""), 0, 0}, 56);
    b.label(root, 4, T("Zasklievacia tabuľka", "Glazing table"), 25);
    const int cenove = b.label(root, 7, T("Cenové parametre", "Price parameters"));
    b.value(cenove, 92, QStringLiteral("HODN_002"), {5.0});
    for (int type = 93; type <= 101; ++type) b.value(cenove, type, QStringLiteral("HODN_002"), {100.0});
    for (int type = 102; type <= 103; ++type) b.value(cenove, type, QStringLiteral("HODN_002"), {19.0});
    for (int type = 104; type <= 113; ++type) b.value(cenove, type, QStringLiteral("HODN_002"), {5.0});
    b.value(cenove, 118, QStringLiteral("HODN_002"), {100.0});
    b.label(root, 7, T("Réžie na položky výrobku", "Overheads on product items"), 77);
    const int gen = b.label(root, 7, T("Typy krídel pre generátor názvu", "Sash types for the name generator"));
    const Text codes[] = {T("O", "T"),          T("OS", "TT"),         T("S", "H"),          T("P", "F"),
                          T("OS-štr.", "TT-mull."), T("Výs.", "Hung"),   T("P-kr.", "F-sash"), T("In.Dv.", "Int.Dr."),
                          T("Ex.Dv.", "Ext.Dr."), T("Vch.Dv.", "Entr.Dr."), T("B.Dv.", "Bal.Dr."), T("Pos.In.", "Sl.Int."),
                          T("Pos.Ex.", "Sl.Ext.")};
    int object = 57;
    for (const Text& code : codes) b.ordered(gen, 16, code, object++);
    b.label(root, 7, T("Réžie na rozmer výrobku", "Overheads on product size"), 28);
    b.label(root, 7, T("Korekcie pozície", "Position corrections"), 23);
    b.label(root, 7, T("Korekcie zákazky", "Order corrections"), 24);
    b.label(root, 7, T("Kusové doplnky a sady", "Piece accessories and sets"), 48);
    const int ine = b.label(root, 7, T("Iné doplnky", "Other accessories"), 53);
    b.ordered(ine, 8, T("Zasklievacie tmely (silikóny)", "Glazing sealants (silicones)"), 54);
    b.ordered(ine, 8, T("Farby a moridlá", "Paints and stains"), 55);
    b.label(root, 7, T("Réžie na oblúky", "Overheads on arches"), 78);
    b.label(root, 7, T("Zoznam tabuliek umiestnenia šlisov", "List of slot placement tables"), 79);
    b.label(root, 7, T("Zoznam tabuliek statiky krídla", "List of sash statics tables"), 80);

    // PARAM_02, 9 nodes.
    const int p2 = b.root(2, 4, T("Sklá / Výplne / Mriežky /Sieťky / Žalúzie / Rolety",
                                   "Glass / Infills / Grids /Screens / Blinds / Shutters"));
    b.label(p2, 4, T("Sklá", "Glass"), 30);
    b.label(p2, 4, T("Výplne", "Infills"), 31);
    b.label(p2, 4, T("Mriežky", "Grids"), 32);
    const int plosne = b.label(p2, 4, T("Plošné doplnky", "Area accessories"));
    b.label(plosne, 4, T("Sieťky otváravé (na svetlosť otvoru rámu)", "Opening insect screens (to the frame clear opening)"), 51);
    b.label(plosne, 4, T("Sieťky pevné (na svetlosť otvoru rámu)", "Fixed insect screens (to the frame clear opening)"), 50);
    b.label(plosne, 4, T("Žalúzie (na svetlosť pevného zasklenia)", "Blinds (to the fixed glazing clear size)"), 52);
    b.label(plosne, 4, T("Rolety (na rozmer rámu)", "Shutters (to the frame size)"), 49);

    // PARAM_03, 16 nodes.
    const int p3 = b.root(3, 4, T("Profily", "Profiles"), 33);
    const struct {
        Text name;
        int object;
    } kinds[] = {
        {T("Rámový profil", "Frame profile"), 34},
        {T("Krídlový profil", "Sash profile"), 35},
        {T("Priečkový profil", "Mullion profile"), 36},
        {T("Štulpový profil", "False mullion profile"), 37},
        {T("Nalepovacia lišta", "Glued bead"), 38},
        {T("Zasklievacia lišta", "Glazing bead"), 39},
        {T("Rozširovací profil", "Extension profile"), 40},
        {T("Spojovací profil", "Coupling profile"), 41},
        {T("Prahový profil", "Threshold profile"), 42},
        {T("Doplnkový profil", "Additional profile"), 43},
        {T("Vnútorný osadzovací profil", "Inner installation profile"), 88},
        {T("Osadzovacie profily", "Installation profiles"), 45},
        {T("Vonkajšie parapetné dosky", "Outer window sills"), 46},
        {T("Vnútorné parapetné dosky", "Inner window sills"), 47},
        {T("Výstuže", "Reinforcements"), 44},
    };
    for (const auto& k : kinds) b.ordered(p3, 8, k.name, k.object);

    // PARAM_04, 20 nodes. The sash codes (type 33) are three whole numbers, as the sash-type
    // import writes them, so that the type tables read every type-33 node alike.
    const int kovanie = b.root(4, 4, T("Kovanie", "Hardware"), 29);
    const int bezKridla = b.ordered(kovanie, 22, T("Bez krídla", "No sash"));
    const QString h21 = QStringLiteral("HODN_021");
    const int bezSkla = b.ordered(bezKridla, 16, T("Bez skla a líšt", "No glass and beads"), 70);
    b.value(bezSkla, 33, h21, {0, 0, 0});
    const int hw1 = b.node(bezSkla, 34);
    const int sys1 = b.node(hw1, 84, node::kNedefinovanyKovanie, 71);
    const int rastre1 = b.node(sys1, 89);
    b.value(rastre1, 49, QStringLiteral("HODN_031"), {0.0, 6000.0, 0.0, 6000.0});
    const int vRame = b.ordered(bezKridla, 16, T("Pevné zasklenie v ráme", "Fixed glazing in the frame"), 72);
    b.value(vRame, 33, h21, {0, 16, 0});
    b.node(vRame, 117, node::kGenP);
    const int hw2 = b.node(vRame, 34);
    const int sys2 = b.node(hw2, 84, node::kNedefinovanyKovanie, 73);
    b.node(sys2, 89);
    const int vKridle = b.ordered(bezKridla, 16, T("Pevné zasklenie v krídle", "Fixed glazing in the sash"), 74);
    b.value(vKridle, 33, h21, {0, 16, 0});
    b.node(vKridle, 117, node::kGenP);
    const int hw3 = b.node(vKridle, 34);
    const int sys3 = b.node(hw3, 84, node::kNedefinovanyKovanie, 75);
    b.node(sys3, 89);
}

void writeManualSetup(Ctx& c) {
    BkdBuilder& b = c.b;
    // Anchors the choosers and the surface-finish import use, as a real database has them.
    b.anchor(95, node::kTypyKrideelGen);
    b.anchor(99, node::kPolohaKovania);
    b.anchor(102, node::kFarbyAMoridla);

    c.m.sysP70 = b.ordered(node::kProfiloveSystemy, 16, T("Systém P70 (5 komôr)", "System P70 (5 chambers)"));
    c.m.sysP82 = b.ordered(node::kProfiloveSystemy, 16, T("Systém P82 (7 komôr)", "System P82 (7 chambers)"));
    c.m.hwStandard = b.ordered(node::kKovacieSystemy, 16, T("Kovanie OS Štandard", "Tilt-turn hardware Standard"));
    c.m.hwKomfort = b.ordered(node::kKovacieSystemy, 16, T("Kovanie OS Komfort", "Tilt-turn hardware Comfort"));

    const QString h2 = QStringLiteral("HODN_002");
    c.m.oblukKonkavny = b.ordered(node::kRezieNaObluky, 16, T("Konkávny oblúk", "Concave arch"));
    b.value(c.m.oblukKonkavny, 30, h2, {15.0});
    b.value(c.m.oblukKonkavny, 127, h2, {1.5});
    const int rastre = b.node(c.m.oblukKonkavny, 89);
    b.value(rastre, 128, QStringLiteral("HODN_020"), {500.0, 1500.0, 25.0});
    b.value(rastre, 128, QStringLiteral("HODN_020"), {1500.0, 3000.0, 40.0});
    c.m.oblukKonvexny = b.ordered(node::kRezieNaObluky, 16, T("Konvexný oblúk", "Convex arch"));
    b.value(c.m.oblukKonvexny, 30, h2, {10.0});

    c.m.rezSklo = b.ordered(node::kRezieNaPolozky, 16, T("Réžia na sklo", "Glass overhead"));
    b.value(c.m.rezSklo, 115, QStringLiteral("HODN_031"), {5.0, 10.0, 0.0, 0.0});
    c.m.rezProfily = b.ordered(node::kRezieNaPolozky, 16, T("Réžia na profily", "Profile overhead"));
    b.node(c.m.rezProfily, 126, c.m.oblukKonkavny);
    c.m.rezKovanie = b.ordered(node::kRezieNaPolozky, 16, T("Réžia na kovanie", "Hardware overhead"));
    c.m.rezDoplnky = b.ordered(node::kRezieNaPolozky, 16, T("Réžia na doplnky", "Accessory overhead"));

    const int m2 = b.ordered(node::kRezieNaRozmer, 16, T("Réžia na m2 plochy", "Overhead per m2"));
    b.value(m2, 37, QStringLiteral("HODN_004"), {3.5});

    const int atyp = b.ordered(node::kKorekciePozicie, 16, T("Príplatok za atypický rozmer", "Surcharge for odd sizes"));
    c.m.poziciaRaster = b.node(atyp, 89);
    const int zlava = b.ordered(node::kKorekcieZakazky, 16, T("Zľava za množstvo", "Quantity discount"));
    b.value(zlava, 127, h2, {0.95});
    const int doprava = b.ordered(node::kKorekcieZakazky, 19, T("Doprava", "Transport"));
    b.node(doprava, 156, 50);
    b.node(doprava, 157, 3);

    c.m.slisyOkno = b.label(node::kTabulkySlisov, 21, T("Šlisy - štandardné okno", "Slots - standard window"));
    c.m.slisyDvere = b.label(node::kTabulkySlisov, 21, T("Šlisy - balkónové dvere", "Slots - balcony door"));
    c.m.statikaStandard = b.label(node::kTabulkyStatiky, 21, T("Statika krídla - štandard", "Sash statics - standard"));
}

void writeBigStructures(Ctx& c, const DemoOptions& options) {
    if (!options.bigLevel && !options.bigBranch) return;
    BkdBuilder& b = c.b;
    const int root = b.root(kBigTable, 4, T("Testovacie dáta", "Test data"));
    if (options.bigLevel) {
        const int level = b.label(root, 7, T("Veľká úroveň", "Big level"));
        for (int i = 1; i <= kBigLevelChildren; ++i) {
            const QString n = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
            const int item = b.ordered(level, 16, Text{QStringLiteral("Položka ") + n, QStringLiteral("Item ") + n}, 0, i);
            b.value(item, 35, QStringLiteral("HODN_002"), {double(i % 90) + 4.0});
            b.value(item, 37, QStringLiteral("HODN_004"), {double(i % 500) + 0.5});
            b.node(item, 154, 9000 + i % 20);
        }
    }
    if (options.bigBranch) {
        const int branch = b.label(root, 7, T("Veľká vetva", "Big branch"));
        // Levels of ten children each; the last level fills the branch up to its node count.
        std::vector<int> level{branch};
        int count = 1;
        for (int depth = 1; count < kBigBranchNodes; ++depth) {
            std::vector<int> next;
            for (int parent : level) {
                for (int k = 1; k <= 10 && count < kBigBranchNodes; ++k, ++count) {
                    const bool leaf = depth == 4;
                    const int n = count;
                    if (!leaf) {
                        next.push_back(b.ordered(parent, 16,
                                                 Text{QStringLiteral("Uzol %1").arg(n), QStringLiteral("Node %1").arg(n)}, 0, k));
                    } else if (k % 3 == 0) {
                        b.value(parent, 35, QStringLiteral("HODN_002"), {double(k)});
                    } else if (k % 3 == 1) {
                        b.value(parent, 49, QStringLiteral("HODN_031"), {0.0, 1000.0 * k, 0.0, 2000.0});
                    } else {
                        b.node(parent, 154, 9000 + k);
                    }
                }
            }
            level = std::move(next);
            if (level.empty()) break;
        }
    }
}

}  // namespace demo::detail
