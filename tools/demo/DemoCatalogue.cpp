// The English texts of what the module writes in Slovak (the basic data objects, the nodes
// entered by hand), and the big structures for benchmarks.
#include "tools/demo/DemoInternal.h"

namespace demo::detail {

namespace {
// Pairs a Slovak text with its English one, in that order. Both literals go through fromUtf8
// because the Slovak ones hold letters outside ASCII.
Text T(const char* sk, const char* en) { return Text{QString::fromUtf8(sk), QString::fromUtf8(en)}; }
}  // namespace

// Hands every pair to c.tr, Slovak text first. buildDemo calls it after seeding and before
// runModule, and the same c later reaches writeMutation, so the pairs are registered by the time
// the mutation is written.
void addSkeletonTranslations(Ctx& c) {
    static const char* const texts[][2] = {
        {"Všeobecné dáta", "General data"},
        {"Farby", "Colours"},
        {"Biela", "White"},
        {"Poloha kovania na výrobku", "Position of fittings on the product"},
        {"Kovanie na ráme zdnu (strana pántov)", "Fittings on the frame inside (hinge side)"},
        {"Kovanie na krídle zdnu (strana pántov)", "Fittings on the sash inside (hinge side)"},
        {"Kovanie na krídle zvon (nie strana pántov)", "Fittings on the sash outside (not hinge side)"},
        {"Zaradenie kovania do výpisu", "Hardware in the listings"},
        {"Uviesť kovanie v zozname doplnkov", "List the hardware with the accessories"},
        {"Uviesť kovanie v zozname profilov", "List the hardware with the profiles"},
        {"Uviesť kovanie v zozname koncoviek", "List the hardware with the end caps"},
        {"Typ rezu profilu", "Profile cut type"},
        {"Rez hlavného profilu: +/- 45 st.", "Main profile cut: +/- 45 deg."},
        {"Rez priečky: +/- 90 st. + 0 výšok rámu", "Mullion cut: +/- 90 deg. + 0 frame heights"},
        {"Rez prahového profilu: vždy 90 st.", "Threshold profile cut: always 90 deg."},
        {"Rez hlavného profilu: 1/2 Rohu", "Main profile cut: 1/2 corner"},
        {"Štandardný Euročap", "Standard Euro tenon"},
        {"Ozubový spoj", "Toothed joint"},
        {"Rez priečky: +/- 90 st. + 1 výšok rámu", "Mullion cut: +/- 90 deg. + 1 frame height"},
        {"Rez priečky: +/- 90 st. + 2 výšok rámu", "Mullion cut: +/- 90 deg. + 2 frame heights"},
        {"Typy použitia zaskliecích líšt", "Glazing bead usage types"},
        {"Zasklievacia lišta zdnu", "Glazing bead inside"},
        {"Zasklievacia lišta zvon", "Glazing bead outside"},
        {"Zasklievacia lišta zdnu i zvon", "Glazing bead inside and outside"},
        {"Zasklievacia lišta zdnu vyrezaná z hlavn. profilu", "Glazing bead inside cut from the main profile"},
        {"Zasklievacia lišta zvon vyrezaná z hlavn. profilu", "Glazing bead outside cut from the main profile"},
        {"Zasklievacia lišta zdnu i zvon vyrezané z hlavn. profilu", "Glazing beads inside and outside cut from the main profile"},
        {"Zasklievacia lišta zdnu vyrezaná z hlavn. profilu - Len horná(ľavá)", "Glazing bead inside cut from the main profile - top (left) only"},
        {"Zasklievacia lišta zdnu vyrezaná z hlavn. profilu - Len dolná(pravá)", "Glazing bead inside cut from the main profile - bottom (right) only"},
        {"Zasklievacia lišta zdnu i zvon - Len horná(ľavá)", "Glazing bead inside and outside - top (left) only"},
        {"Zasklievacia lišta zdnu i zvon - Len dolná(pravá)", "Glazing bead inside and outside - bottom (right) only"},
        {"Typy použitia výstuží v profile", "Reinforcement usage types in the profile"},
        {"Ide ak vyhovuje minimálnej dĺžke", "Used if the minimum length is met"},
        {"Ide vždy", "Always used"},
        {"Profilové systémy", "Profile systems"},
        {"Nedefinovaný výrobca", "Undefined manufacturer"},
        {"Kovacie systémy", "Hardware systems"},
        {"Sklad", "Stock"},
        {"Ľuft", "Clearance"},
        {"Zasklievacia tabuľka", "Glazing table"},
        {"Cenové parametre", "Price parameters"},
        {"Réžie na položky výrobku", "Overheads on product items"},
        {"Typy krídel pre generátor názvu", "Sash types for the name generator"},
        {"O", "T"},
        {"OS", "TT"},
        {"S", "H"},
        {"P", "F"},
        {"OS-štr.", "TT-mull."},
        {"Výs.", "Hung"},
        {"P-kr.", "F-sash"},
        {"In.Dv.", "Int.Dr."},
        {"Ex.Dv.", "Ext.Dr."},
        {"Vch.Dv.", "Entr.Dr."},
        {"B.Dv.", "Bal.Dr."},
        {"Pos.In.", "Sl.Int."},
        {"Pos.Ex.", "Sl.Ext."},
        {"Réžie na rozmer výrobku", "Overheads on product size"},
        {"Korekcie pozície", "Position corrections"},
        {"Korekcie zákazky", "Order corrections"},
        {"Kusové doplnky a sady", "Piece accessories and sets"},
        {"Iné doplnky", "Other accessories"},
        {"Zasklievacie tmely (silikóny)", "Glazing sealants (silicones)"},
        {"Farby a moridlá", "Paints and stains"},
        {"Réžie na oblúky", "Overheads on arches"},
        {"Zoznam tabuliek umiestnenia šlisov", "List of slot placement tables"},
        {"Zoznam tabuliek statiky krídla", "List of sash statics tables"},
        {"Sklá / Výplne / Mriežky /Sieťky / Žalúzie / Rolety", "Glass / Infills / Grids /Screens / Blinds / Shutters"},
        {"Sklá", "Glass"},
        {"Výplne", "Infills"},
        {"Mriežky", "Grids"},
        {"Plošné doplnky", "Area accessories"},
        {"Sieťky otváravé (na svetlosť otvoru rámu)", "Opening insect screens (to the frame clear opening)"},
        {"Sieťky pevné (na svetlosť otvoru rámu)", "Fixed insect screens (to the frame clear opening)"},
        {"Žalúzie (na svetlosť pevného zasklenia)", "Blinds (to the fixed glazing clear size)"},
        {"Rolety (na rozmer rámu)", "Shutters (to the frame size)"},
        {"Profily", "Profiles"},
        {"Rámový profil", "Frame profile"},
        {"Krídlový profil", "Sash profile"},
        {"Priečkový profil", "Mullion profile"},
        {"Štulpový profil", "False mullion profile"},
        {"Nalepovacia lišta", "Glued bead"},
        {"Zasklievacia lišta", "Glazing bead"},
        {"Rozširovací profil", "Extension profile"},
        {"Spojovací profil", "Coupling profile"},
        {"Prahový profil", "Threshold profile"},
        {"Doplnkový profil", "Additional profile"},
        {"Vnútorný osadzovací profil", "Inner installation profile"},
        {"Osadzovacie profily", "Installation profiles"},
        {"Vonkajšie parapetné dosky", "Outer window sills"},
        {"Vnútorné parapetné dosky", "Inner window sills"},
        {"Výstuže", "Reinforcements"},
        {"Kovanie", "Hardware"},
        {"Bez krídla", "No sash"},
        {"Bez skla a líšt", "No glass and beads"},
        {"Pevné zasklenie v ráme", "Fixed glazing in the frame"},
        {"Pevné zasklenie v krídle", "Fixed glazing in the sash"},
        {"Systém P70 (5 komôr)", "System P70 (5 chambers)"},
        {"Systém P82 (7 komôr)", "System P82 (7 chambers)"},
        {"Kovanie OS Štandard", "Tilt-turn hardware Standard"},
        {"Kovanie OS Komfort", "Tilt-turn hardware Comfort"},
        {"Konkávny oblúk", "Concave arch"},
        {"Konvexný oblúk", "Convex arch"},
        {"Réžia na sklo", "Glass overhead"},
        {"Réžia na profily", "Profile overhead"},
        {"Réžia na kovanie", "Hardware overhead"},
        {"Réžia na doplnky", "Accessory overhead"},
        {"Réžia na m2 plochy", "Overhead per m2"},
        {"Príplatok za atypický rozmer", "Surcharge for odd sizes"},
        {"Zľava za množstvo", "Quantity discount"},
        {"Doprava", "Transport"},
        {"Šlisy - štandardné okno", "Slots - standard window"},
        {"Šlisy - balkónové dvere", "Slots - balcony door"},
        {"Statika krídla - štandard", "Sash statics - standard"},
    };
    for (const auto& t : texts) c.tr(QString::fromUtf8(t[0]), QString::fromUtf8(t[1]));
}

// Adds the test structures to table kBigTable, each behind its own option. buildDemo calls it
// after the module's results were read back and adopted, so neither structure passes through the
// imports.
void writeBigStructures(Ctx& c, const DemoOptions& options) {
    // Leaves before the root is created, so a demo built without either option has no test root.
    // With one option or both there is one root, shared by the two labels.
    if (!options.bigLevel && !options.bigBranch) return;
    BkdBuilder& b = c.b;
    const int root = b.root(kBigTable, 4, T("Testovacie dáta", "Test data"));
    if (options.bigLevel) {
        const int level = b.label(root, 7, T("Veľká úroveň", "Big level"));
        // Counts from 1, so that i serves both as the number in the name and as the order
        // argument. Every item also gets three children of its own, so the option adds 65,535 x 4
        // = 262,140 nodes below the label.
        for (int i = 1; i <= kBigLevelChildren; ++i) {
            // Pads with zeros to five digits, so item 7 becomes 00007 and the names sort as text
            // in the order of their numbers. Five digits are enough for 65,535; from 100,000 on
            // that order would be lost.
            const QString n = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
            const int item = b.ordered(level, 16, Text{QStringLiteral("Položka ") + n, QStringLiteral("Item ") + n}, 0, i);
            // Cycles through 90 values from 4.0 to 93.0: item 1 gets 5.0, item 89 gets 93.0 and
            // item 90 starts again at 4.0.
            b.value(item, 35, QStringLiteral("HODN_002"), {double(i % 90) + 4.0});
            // Runs from 0.5 to 499.5 with a period of 500. Together with the cycle of 90 above, a
            // pair of values repeats only after 4,500 items.
            b.value(item, 37, QStringLiteral("HODN_004"), {double(i % 500) + 0.5});
            // Spreads the items over twenty identifiers, 9000 to 9019, so each of them is named by
            // more than 3,000 items.
            b.node(item, 154, 9000 + i % 20);
        }
    }
    if (options.bigBranch) {
        const int branch = b.label(root, 7, T("Veľká vetva", "Big branch"));
        // Levels of ten children each; the last level fills the branch up to its node count.
        std::vector<int> level{branch};
        // The branch node itself counts as the first of kBigBranchNodes, so 9,999 nodes are added
        // below it.
        int count = 1;
        // Depths 1 to 3 add 10, 100 and 1,000 nodes, which brings count to 1,111. Depth 4 has room
        // for 10,000 leaves but only 8,889 are left: the first 888 parents get ten, the next one
        // gets nine and the last 111 stay without children.
        for (int depth = 1; count < kBigBranchNodes; ++depth) {
            std::vector<int> next;
            for (int parent : level) {
                // The limit is tested for each child, so a level can stop in the middle of a
                // parent, and the remaining parents then get nothing. k restarts at 1 under each
                // parent, while count runs on through the whole branch.
                for (int k = 1; k <= 10 && count < kBigBranchNodes; ++k, ++count) {
                    const bool leaf = depth == 4;
                    // Taken before the loop advances count: the named nodes get 1 to 1110, level
                    // by level, and the leaves use up numbers without showing them.
                    const int n = count;
                    if (!leaf) {
                        next.push_back(b.ordered(parent, 16,
                                                 Text{QStringLiteral("Uzol %1").arg(n), QStringLiteral("Node %1").arg(n)}, 0, k));
                    } else if (k % 3 == 0) {
                        // The leaf kinds are mixed under each parent: a full one gets three of
                        // this kind (k = 3, 6, 9), four of the next (1, 4, 7, 10) and three
                        // references (2, 5, 8).
                        b.value(parent, 35, QStringLiteral("HODN_002"), {double(k)});
                    } else if (k % 3 == 1) {
                        // For k = 4 the row is 0, 4000, 0, 2000; only the second number varies,
                        // from 1000 to 10000.
                        b.value(parent, 49, QStringLiteral("HODN_031"), {0.0, 1000.0 * k, 0.0, 2000.0});
                    } else {
                        b.node(parent, 154, 9000 + k);
                    }
                }
            }
            level = std::move(next);
            // Depth 4 puts nothing into next, so four levels hold at most 11,111 nodes. With a
            // larger kBigBranchNodes the loop would never end without this line, as count stops
            // growing once there are no parents left.
            if (level.empty()) break;
        }
    }
}

}  // namespace demo::detail
