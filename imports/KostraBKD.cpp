// The skeleton of a new BKD: always the same nodes, identifiers, values and anchors, written in
// one run into a database that holds no data yet.
#include "imports/ImportRun.h"
#include "imports/Importy.h"

#include "store/Store.h"

namespace {

// These three value tables go by fixed names, while HODN_001, HODN_010 and HODN_040 are named by
// AktTabulky. The emptiness queries in kostra spell the same names out as text, so a renamed table
// has to be changed in both places.
const QString kHodn002 = QStringLiteral("HODN_002");
const QString kHodn021 = QStringLiteral("HODN_021");
const QString kHodn031 = QStringLiteral("HODN_031");

// Writes through the run until the first failure; after it nothing more is written and every
// identifier it hands out is 0.
struct Writer {
    // Held by reference, so the run must outlive the writer. The functions below also reach
    // through it for the order counter and for card and raster, which have no wrapper here.
    ImportRun& r;
    // Stays false once a write fails, because each write assigns ok && result. A call made
    // directly on r has to follow the same pattern, or it would write after a failure or lose its
    // own.
    bool ok = true;

    int32_t label(int32_t owner, int32_t type, const QString& text, int object = 0) {
        int32_t id = 0;
        // The short circuit matters for owners too: a skipped write returns 0, and 0 is the owner
        // the root labels pass. A child of a failed parent is therefore skipped as well, not
        // written as another root.
        ok = ok && r.label(owner, type, text, object, &id);
        return id;
    }
    // The first ordered label of a group takes its order after the owner's children of the type.
    int32_t firstOrdered(int32_t owner, int32_t type, const QString& text, int object = 0, int32_t* idHodn = nullptr) {
        // The order counter belongs to the run, not to a group, so it has to be zeroed whenever
        // the owner changes. Groups filled by a loop or by a helper zero it themselves and then
        // call ordered for every item.
        r.order = 0;
        return ordered(owner, type, text, object, idHodn);
    }
    // The return value is the new node; idHodn, when given, receives the identifier of its value
    // row, which lets a second node refer to the same value.
    int32_t ordered(int32_t owner, int32_t type, const QString& text, int object = 0, int32_t* idHodn = nullptr) {
        int32_t id = 0;
        ok = ok && r.ordered(owner, type, text, object, &id, idHodn);
        return id;
    }
    // hodn is what the node refers to: a value row for the undefined hardware maker, another node
    // for types 84 and 117. Nodes that only group others leave it at 0.
    int32_t node(int32_t owner, int32_t type, int32_t hodn = 0, int object = 0) {
        int32_t id = 0;
        ok = ok && r.node(owner, type, hodn, object, &id);
        return id;
    }
    void number(int32_t owner, int32_t type, double value) { ok = ok && r.number(owner, type, value); }
    // The codes of a sash type: three whole numbers, as the sash-type import writes them, which
    // is the shape the type tables give type 33.
    void codes(int32_t owner, int32_t h1, int32_t h2) { ok = ok && r.hodn021(owner, 33, h1, h2, 0); }
};

// nedefinovanyKovanie receives node 38, typP node 71 ("P").
void writeParam01(Writer& w, int32_t& nedefinovanyKovanie, int32_t& typP) {
    // Each object number from 1 to 90 is used once across the four tables, and not in list order,
    // so a new anchored entry needs a number that none of the writeParam functions uses.
    const int32_t root = w.label(0, 4, QStringLiteral("Všeobecné dáta"));
    const int32_t farby = w.label(root, 4, QStringLiteral("Farby"), 76);
    w.firstOrdered(farby, 2, QStringLiteral("Biela"), 85);
    const int32_t poloha = w.label(root, 4, QStringLiteral("Poloha kovania na výrobku"));
    w.label(poloha, 1, QStringLiteral("Kovanie na ráme zdnu (strana pántov)"), 2);
    w.label(poloha, 1, QStringLiteral("Kovanie na krídle zdnu (strana pántov)"), 3);
    w.label(poloha, 1, QStringLiteral("Kovanie na krídle zvon (nie strana pántov)"), 4);
    const int32_t zaradenie = w.label(root, 4, QStringLiteral("Zaradenie kovania do výpisu"));
    w.label(zaradenie, 1, QStringLiteral("Uviesť kovanie v zozname doplnkov"), 5);
    w.label(zaradenie, 1, QStringLiteral("Uviesť kovanie v zozname profilov"), 6);
    w.label(zaradenie, 1, QStringLiteral("Uviesť kovanie v zozname koncoviek"), 7);
    const int32_t rez = w.label(root, 4, QStringLiteral("Typ rezu profilu"), 82);
    w.label(rez, 1, QStringLiteral("Rez hlavného profilu: +/- 45 st."), 8);
    w.label(rez, 1, QStringLiteral("Rez priečky: +/- 90 st. + 0 výšok rámu"), 9);
    w.label(rez, 1, QStringLiteral("Rez prahového profilu: vždy 90 st."), 10);
    w.label(rez, 1, QStringLiteral("Rez hlavného profilu: 1/2 Rohu"), 11);
    w.label(rez, 1, QStringLiteral("Štandardný Euročap"), 12);
    w.label(rez, 1, QStringLiteral("Ozubový spoj"), 13);
    w.label(rez, 1, QStringLiteral("Rez priečky: +/- 90 st. + 1 výšok rámu"), 83);
    w.label(rez, 1, QStringLiteral("Rez priečky: +/- 90 st. + 2 výšok rámu"), 84);
    const int32_t lista = w.label(root, 4, QStringLiteral("Typy použitia zaskliecích líšt"), 81);
    w.label(lista, 1, QStringLiteral("Zasklievacia lišta zdnu"), 14);
    w.label(lista, 1, QStringLiteral("Zasklievacia lišta zvon"), 15);
    w.label(lista, 1, QStringLiteral("Zasklievacia lišta zdnu i zvon"), 16);
    w.label(lista, 1, QStringLiteral("Zasklievacia lišta zdnu vyrezaná z hlavn. profilu"), 17);
    w.label(lista, 1, QStringLiteral("Zasklievacia lišta zvon vyrezaná z hlavn. profilu"), 18);
    w.label(lista, 1, QStringLiteral("Zasklievacia lišta zdnu i zvon vyrezané z hlavn. profilu"), 19);
    w.label(lista, 1, QStringLiteral("Zasklievacia lišta zdnu vyrezaná z hlavn. profilu - Len horná(ľavá)"), 86);
    w.label(lista, 1, QStringLiteral("Zasklievacia lišta zdnu vyrezaná z hlavn. profilu - Len dolná(pravá)"), 87);
    w.label(lista, 1, QStringLiteral("Zasklievacia lišta zdnu i zvon - Len horná(ľavá)"), 89);
    w.label(lista, 1, QStringLiteral("Zasklievacia lišta zdnu i zvon - Len dolná(pravá)"), 90);
    const int32_t vystuze = w.label(root, 4, QStringLiteral("Typy použitia výstuží v profile"));
    w.label(vystuze, 1, QStringLiteral("Ide ak vyhovuje minimálnej dĺžke"), 20);
    w.label(vystuze, 1, QStringLiteral("Ide vždy"), 21);
    const int32_t profilove = w.label(root, 4, QStringLiteral("Profilové systémy"), 26);
    int32_t nedefinovanyHodn = 0;
    w.firstOrdered(profilove, 16, QStringLiteral("Nedefinovaný výrobca"), 1, &nedefinovanyHodn);
    const int32_t kovacie = w.label(root, 4, QStringLiteral("Kovacie systémy"), 27);
    // The undefined maker of hardware systems is the same row as that of profile systems.
    nedefinovanyKovanie = w.node(kovacie, 16, nedefinovanyHodn);
    const int32_t sklad = w.label(root, 4, QStringLiteral("Sklad"), 22);
    // Card has no wrapper, so the check and the assignment to w.ok are written out. The last
    // argument, 56, is its object number.
    w.ok = w.ok && w.r.card(sklad, 0, QString(), QStringLiteral("Ľuft"), 0, QString(), 0, 0, 56);
    // The glazing-table import opens on anchor 25, so the number here and the one there must
    // agree.
    w.label(root, 4, QStringLiteral("Zasklievacia tabuľka"), 25);

    const int32_t cenove = w.label(root, 7, QStringLiteral("Cenové parametre"));
    w.number(cenove, 92, 5);
    // The loops cover closed ranges: types 93 to 101 get 100, 102 and 103 get 19, 104 to 113 get
    // 5. Types 114 to 117 get no number here; 117 is used in writeGlazing for a node.
    for (int32_t type = 93; type <= 101; ++type) w.number(cenove, type, 100);
    for (int32_t type = 102; type <= 103; ++type) w.number(cenove, type, 19);
    for (int32_t type = 104; type <= 113; ++type) w.number(cenove, type, 5);
    w.number(cenove, 118, 100);

    w.label(root, 7, QStringLiteral("Réžie na položky výrobku"), 77);
    const int32_t generator = w.label(root, 7, QStringLiteral("Typy krídel pre generátor názvu"));
    // The position in this list fixes the object number, counted from 57: "O" is 57, "P" is 60 and
    // "Pos.Ex." is 69. Inserting a code shifts the numbers after it, and a fourteenth would take
    // 70, which writeParam04 gives to its first glazing kind.
    const QString kody[] = {QStringLiteral("O"),      QStringLiteral("OS"),     QStringLiteral("S"),
                            QStringLiteral("P"),      QStringLiteral("OS-štr."), QStringLiteral("Výs."),
                            QStringLiteral("P-kr."),  QStringLiteral("In.Dv."),  QStringLiteral("Ex.Dv."),
                            QStringLiteral("Vch.Dv."), QStringLiteral("B.Dv."),  QStringLiteral("Pos.In."),
                            QStringLiteral("Pos.Ex.")};
    w.r.order = 0;
    int object = 57;
    for (const QString& kod : kody) {
        const int32_t id = w.ordered(generator, 16, kod, object++);
        // Matches the whole text, so "P-kr." is not taken. If no code equals "P", typP stays 0 and
        // writeGlazing leaves out the type 117 node without failing.
        if (kod == QStringLiteral("P")) typP = id;
    }
    w.label(root, 7, QStringLiteral("Réžie na rozmer výrobku"), 28);
    w.label(root, 7, QStringLiteral("Korekcie pozície"), 23);
    w.label(root, 7, QStringLiteral("Korekcie zákazky"), 24);
    w.label(root, 7, QStringLiteral("Kusové doplnky a sady"), 48);
    const int32_t ine = w.label(root, 7, QStringLiteral("Iné doplnky"), 53);
    w.firstOrdered(ine, 8, QStringLiteral("Zasklievacie tmely (silikóny)"), 54);
    w.ordered(ine, 8, QStringLiteral("Farby a moridlá"), 55);
    w.label(root, 7, QStringLiteral("Réžie na oblúky"), 78);
    w.label(root, 7, QStringLiteral("Zoznam tabuliek umiestnenia šlisov"), 79);
    w.label(root, 7, QStringLiteral("Zoznam tabuliek statiky krídla"), 80);
}

void writeParam02(Writer& w) {
    const int32_t root = w.label(0, 4, QStringLiteral("Sklá / Výplne / Mriežky /Sieťky / Žalúzie / Rolety"));
    w.label(root, 4, QStringLiteral("Sklá"), 30);
    w.label(root, 4, QStringLiteral("Výplne"), 31);
    w.label(root, 4, QStringLiteral("Mriežky"), 32);
    // The anchors 51, 50, 52 and 49 do not follow the order of the labels, so each number has to
    // move together with its text.
    const int32_t plosne = w.label(root, 4, QStringLiteral("Plošné doplnky"));
    w.label(plosne, 4, QStringLiteral("Sieťky otváravé (na svetlosť otvoru rámu)"), 51);
    w.label(plosne, 4, QStringLiteral("Sieťky pevné (na svetlosť otvoru rámu)"), 50);
    w.label(plosne, 4, QStringLiteral("Žalúzie (na svetlosť pevného zasklenia)"), 52);
    w.label(plosne, 4, QStringLiteral("Rolety (na rozmer rámu)"), 49);
}

void writeParam03(Writer& w) {
    const int32_t root = w.label(0, 4, QStringLiteral("Profily"), 33);
    // Name and object number are paired explicitly because the list order differs from the
    // numbers: 88 stands between 43 and 45, and 44 comes last. The profile-list import picks the
    // colours it writes by such kind numbers, 39 alone and 38, 42, 43 and 45 to 47 together.
    const struct {
        const char16_t* name;
        int object;
    } kinds[] = {
        {u"Rámový profil", 34},       {u"Krídlový profil", 35},     {u"Priečkový profil", 36},
        {u"Štulpový profil", 37},     {u"Nalepovacia lišta", 38},   {u"Zasklievacia lišta", 39},
        {u"Rozširovací profil", 40},  {u"Spojovací profil", 41},    {u"Prahový profil", 42},
        {u"Doplnkový profil", 43},    {u"Vnútorný osadzovací profil", 88}, {u"Osadzovacie profily", 45},
        {u"Vonkajšie parapetné dosky", 46}, {u"Vnútorné parapetné dosky", 47}, {u"Výstuže", 44},
    };
    w.r.order = 0;
    for (const auto& kind : kinds) w.ordered(root, 8, QString::fromUtf16(kind.name), kind.object);
}

// One glazing kind without a sash: its codes, the name-generator type, the hardware node with
// the undefined hardware system and its rasters.
void writeGlazing(Writer& w, int32_t owner, const QString& name, int object, int32_t h2, int32_t typP,
                  int systemObject, int32_t nedefinovany, bool raster) {
    // Takes the next order from the run's counter, which the caller zeroes once before the first
    // kind.
    const int32_t item = w.ordered(owner, 16, name, object);
    w.codes(item, 0, h2);
    // Zero means no name-generator type: "Bez skla a líšt" passes 0 and gets no such node, the two
    // fixed glazings pass the node of "P".
    if (typP) w.node(item, 117, typP);
    const int32_t kovanie = w.node(item, 34);
    // The chain is item, hardware node, system, raster group. The system node refers to the
    // undefined hardware maker in PARAM_01 and carries an anchor of its own, one above the item's:
    // 70 and 71, 72 and 73, 74 and 75.
    const int32_t system = w.node(kovanie, 84, nedefinovany, systemObject);
    const int32_t rastre = w.node(system, 89);
    // Only the first kind gets a raster, from 0 to 6000 both ways; for the others the raster group
    // stays empty.
    if (raster) w.ok = w.ok && w.r.raster(rastre, 49, 0, 6000, 0, 6000);
}

void writeParam04(Writer& w, int32_t nedefinovany, int32_t typP) {
    const int32_t root = w.label(0, 4, QStringLiteral("Kovanie"), 29);
    const int32_t bezKridla = w.firstOrdered(root, 22, QStringLiteral("Bez krídla"));
    // The counter was just used for a child of root; the glazing kinds have another owner and
    // start their order afresh.
    w.r.order = 0;
    writeGlazing(w, bezKridla, QStringLiteral("Bez skla a líšt"), 70, 0, 0, 71, nedefinovany, true);
    writeGlazing(w, bezKridla, QStringLiteral("Pevné zasklenie v ráme"), 72, 16, typP, 73, nedefinovany, false);
    writeGlazing(w, bezKridla, QStringLiteral("Pevné zasklenie v krídle"), 74, 16, typP, 75, nedefinovany, false);
}

}  // namespace

bool Importy::kostra() {
    // Nothing is read from a source table, so the run starts with begin() and not with the
    // openImp() and open() of the imports.
    ImportRun run(db_, store_, QStringLiteral("Prebieha vytvorenie základných dátových objektov"), &outcome_);
    const AktTabulkyT& t = store_.params.AktTabulky;
    if (!run.begin()) return false;

    // Both opening queries run before anything is written, so that a database that is not empty
    // in any of the tables is refused untouched.
    std::vector<int32_t> a, b;
    // The ID column ties each maximum to its place in the result: ID 1 becomes a[0], ID 8 becomes
    // a[7]. It also keeps the rows apart, since UNION merges equal rows and several empty tables
    // give the same maximum.
    const QString first =
        QStringLiteral("select MAX(ID_HODN) as MAX, 1 AS ID from ") + t.HODN_001 +
        QStringLiteral(" union select MAX(ID_PARAM) AS MAX, 2 AS ID from PARAM_01") +
        QStringLiteral(" union select MAX(ID_PARAM) as MAX, 3 AS ID from OBJEKTY") +
        QStringLiteral(" union select MAX(ID_TYP_HODN) as MAX, 4 AS ID from ") + t.TYP_HODN +
        QStringLiteral(" union select MAX(ID_TYP_PARAM) as MAX, 5 AS ID from ") + t.TYP_PARAM +
        QStringLiteral(" union select MAX(ID_HODN) as MAX, 6 AS ID from ") + t.HODN_040 +
        QStringLiteral(" union select MAX(ID_HODN) as MAX, 7 AS ID from HODN_002") +
        QStringLiteral(" union select MAX(ID_HODN) as MAX, 8 AS ID from ") + t.HODN_010 + QStringLiteral(" ORDER BY ID");
    if (!run.maxima(first, 8, a)) return false;
    // The tests go two ways. The value tables must be empty and PARAM_01 may hold nothing above
    // its starting number, but OBJEKTY, TYP_HODN and TYP_PARAM must already be filled up to a
    // minimum.
    if (a[0] != 0 || a[1] > ImportRun::kTableStep || a[2] < 82 || a[3] < ImportRun::kMinValueType ||
        a[4] < ImportRun::kMinParamType || a[5] != 0 || a[6] != 0 || a[7] != 0)
        return false;
    const QString second = QStringLiteral(
        "select MAX(ID_PARAM) AS MAX, 1 AS ID from PARAM_02"
        " union select MAX(ID_HODN) as MAX, 2 AS ID from HODN_031"
        " union select MAX(ID_PARAM) as MAX, 3 AS ID from PARAM_04"
        " union select MAX(ID_HODN) as MAX, 4 AS ID from HODN_021"
        " union select MAX(ID_PARAM) as MAX, 5 AS ID from PARAM_03 ORDER BY ID");
    if (!run.maxima(second, 5, b)) return false;
    // The results do not follow the table numbers: b[2] is PARAM_04 and b[4] is PARAM_03. Each
    // limit is the number from which useTable later starts that table.
    if (b[0] > 2 * ImportRun::kTableStep || b[1] != 0 || b[2] > 4 * ImportRun::kTableStep || b[3] != 0 ||
        b[4] > 3 * ImportRun::kTableStep)
        return false;

    // The same six value tables were just found empty, so their numbering can start from 0 without
    // meeting an existing row.
    for (const QString& table : {t.HODN_001, t.HODN_010, t.HODN_040, kHodn002, kHodn021, kHodn031})
        run.setCounter(table, 0);
    Writer w{run};
    int32_t nedefinovany = 0, typP = 0;
    // PARAM_01 has to be written before PARAM_04, which refers to the two nodes handed out here.
    // useTable comes before each writer because the writers do not name the table they fill.
    run.useTable(QStringLiteral("PARAM_01"), ImportRun::kTableStep);
    writeParam01(w, nedefinovany, typP);
    if (!w.ok) return false;
    run.useTable(QStringLiteral("PARAM_02"), 2 * ImportRun::kTableStep);
    writeParam02(w);
    if (!w.ok) return false;
    run.useTable(QStringLiteral("PARAM_03"), 3 * ImportRun::kTableStep);
    writeParam03(w);
    if (!w.ok) return false;
    run.useTable(QStringLiteral("PARAM_04"), 4 * ImportRun::kTableStep);
    writeParam04(w, nedefinovany, typP);
    // A failed write in the last table skips finish(), as the early returns do for the other
    // three.
    return w.ok && run.finish();
}
