// The source rows of PREVODY as they stand before any import. Columns that name basic data
// objects or the nodes entered by hand hold their identifiers; the columns the administrator fills
// between the imports (see the README's walk-through of a new database) hold PREVODY's own
// numbers, which the fills translate:
// - KRIDLA2.C_SKUPINY: the PORADIE of the subgroup's KRIDLA1 row;
// - SYS_KOV1, SYS_KOV3 and VYS_KLUCIEK C_KRIDLO: the sash's KRIDLA2.C_KRIDLO;
// - SYS_KOV2 and SYS_KOV3 C_FARBY: the colour's SYS_FARB.C_FARBY;
// - DOP_PLOS_RASTER.ID_RASTER: the variant's DOP_PLOS_TYPY.C_PODTYP;
// - CEN_POZ_RASTER.ID_RASTER: 0, as the raster node of positions is entered by hand first.
#include "tools/demo/DemoInternal.h"

namespace demo::detail {

namespace {

// Decodes a literal as UTF-8, which the Slovak letters need. Rows and translations both go through
// it, so the label stored in NAZOV and the key given to Ctx::tr are the same string. Ctx::tx looks
// labels up by exact text and falls back to the Slovak one, so a label spelled differently in the
// two places would stay untranslated without any error.
QString u(const char* s) { return QString::fromUtf8(s); }

// One stock card as written to SKLAD, with its Slovak and English label side by side. The article
// number is not part of it: writeSources counts it from the row's place in kCards.
struct CardRow {
    // Has to be 64 bits wide: kBig is 5000000000123, while 32 bits end at 4294967295.
    qint64 karta;
    const char* materC;  // nullptr: NULL
    const char* sk;
    const char* en;
    double price;
    const char* mj;
    int dodavatel, artSkup;
    bool pouzite;
};

// Card numbers referred to by the other source tables.
enum : qint64 {
    // These are values of SKLAD's KARTA, yet the other source tables write them into columns
    // called ARTIKEL, KONCOVKA, SKRUTKA_V or TESN_PROF. SKLAD's own ARTIKEL is a different,
    // running number: the glass IS-4164 is 500101 in SKL_VYPL.ARTIKEL, while its stock row has
    // ARTIKEL 31. The fixed 64-bit underlying type is there for kBig.
    kRamB = 100101, kRamD = 100102, kRam82 = 100103, kKriB = 100111, kKriD = 100112, kPri = 100121, kStu = 100131,
    kNal = 100141, kZl24 = 100151, kZl40 = 100152, kRoz = 100161, kSpo = 100171, kPrah = 100181, kDopl = 100191,
    kOsad = 100201, kVosad = 100202, kParV = 100211, kParN = 100221, kTesD = 200101, kTes3 = 200102, kTes4 = 200103,
    kTes5 = 200104, kKonOdk = 300101, kKonPar = 300102, kKonPrah = 300103, kSkr = 300201, kVysU = 400101,
    kVysZ = 400102, kVysL = 400103, kVysS = 400104, kSklo2 = 500101, kSklo3 = 500102, kVsg = 500103, kVypl = 500201,
    kPantR = 600101, kPantK = 600102, kNoz = 600103, kPrev = 600104, kKluc = 600105, kRoh = 600106, kUz = 600107,
    kStr = 600108, kSil = 700101, kPena = 700102, kKotva = 700103, kSkrM = 700104, kKryt = 700105, kLaz = 800101,
    kLak = 800102, kFarB = 800103, kSiet = 900101, kZal = 900102, kRol = 900103, kBig = 5000000000123LL,
};

// The order matters, because a row's place becomes its article number. Card kTes4 stands in the
// 21st and in the 57th row, so its articles are 21 and 57, and 21 is the lower one only while the
// batch in use stays ahead of the old one. New cards added at the end leave the existing numbers
// alone.
const CardRow kCards[] = {
    {kRamB, "P70-101", "Profil rámový P70 biely", "Frame profile P70 white", 4.85, "m", 1, 10, true},
    {kRamD, "P70-101D", "Profil rámový P70 zlatý dub", "Frame profile P70 golden oak", 7.40, "m", 1, 10, true},
    {kRam82, "P82-101", "Profil rámový P82 biely", "Frame profile P82 white", 6.10, "m", 1, 10, true},
    {kKriB, "P70-201", "Profil krídlový P70 biely", "Sash profile P70 white", 5.20, "m", 1, 10, true},
    {kKriD, "P70-201D", "Profil krídlový P70 zlatý dub", "Sash profile P70 golden oak", 7.90, "m", 1, 10, true},
    {kPri, "P70-301", "Profil priečkový P70 biely", "Mullion profile P70 white", 5.60, "m", 1, 10, true},
    {kStu, "P70-401", "Profil štulpový P70 biely", "False mullion profile P70 white", 4.10, "m", 1, 10, true},
    {kNal, "P70-501", "Nalepovacia lišta 20 mm biela", "Glued bead 20 mm white", 1.20, "m", 1, 11, true},
    {kZl24, "ZL-24", "Zasklievacia lišta 24 mm biela", "Glazing bead 24 mm white", 0.95, "m", 1, 11, true},
    {kZl40, "ZL-40", "Zasklievacia lišta 40 mm biela", "Glazing bead 40 mm white", 0.90, "m", 1, 11, true},
    {kRoz, "P70-601", "Rozširovací profil 30 mm biely", "Extension profile 30 mm white", 2.30, "m", 1, 12, true},
    {kSpo, "P70-701", "Spojovací profil H biely", "Coupling profile H white", 2.10, "m", 1, 12, true},
    {kPrah, "AL-801", "Prah hliníkový 20 mm", "Aluminium threshold 20 mm", 9.80, "m", 2, 12, true},
    {kDopl, "P70-901", "Podkladový profil 30 mm", "Base profile 30 mm", 1.80, "m", 1, 12, true},
    {kOsad, "P70-951", "Osadzovací profil 30 mm", "Installation profile 30 mm", 1.60, "m", 1, 12, true},
    {kVosad, "P70-952", "Vnútorný osadzovací profil 20 mm", "Inner installation profile 20 mm", 1.40, "m", 1, 12, true},
    {kParV, "AL-PV150", "Parapet hliníkový 150 mm", "Aluminium sill 150 mm", 8.50, "m", 2, 13, true},
    {kParN, "PVC-PN250", "Parapet PVC 250 mm biely", "PVC sill 250 mm white", 11.20, "m", 2, 13, true},
    {kTesD, "T-EPDM-D", "Tesnenie dorazové EPDM čierne", "Stop seal EPDM black", 0.45, "m", 3, 20, true},
    {kTes3, "T-EPDM-3", "Tesnenie zasklievacie 3 mm", "Glazing seal 3 mm", 0.38, "m", 3, 20, true},
    {kTes4, "T-EPDM-4", "Tesnenie zasklievacie 4 mm", "Glazing seal 4 mm", 0.41, "m", 3, 20, true},
    {kTes5, "T-EPDM-5", "Tesnenie zasklievacie 5 mm", "Glazing seal 5 mm", 0.44, "m", 3, 20, true},
    {kKonOdk, "KO-01", "Koncovka odkvapnice biela", "Drip rail end cap white", 0.15, "ks", 1, 30, true},
    {kKonPar, "KO-PAR", "Koncovka parapetu hliníková", "Aluminium sill end cap", 1.35, "ks", 2, 30, true},
    {kKonPrah, "KO-PRAH", "Koncovka prahu", "Threshold end cap", 0.85, "ks", 2, 30, true},
    {kSkr, "SK-4216", "Skrutka do výstuže 4,2x16", "Reinforcement screw 4.2x16", 0.02, "ks", 4, 31, true},
    {kVysU, "V-U30", "Výstuž oceľová U 30x20x1,5", "Steel reinforcement U 30x20x1.5", 2.10, "m", 4, 40, true},
    {kVysZ, "V-Z35", "Výstuž oceľová uzavretá 35x25x2", "Closed steel reinforcement 35x25x2", 3.40, "m", 4, 40, true},
    {kVysL, "V-L25", "Výstuž oceľová L 25x15x1,5", "Steel reinforcement L 25x15x1.5", 1.70, "m", 4, 40, true},
    {kVysS, "V-S40", "Výstuž štulpová 40x20x2", "False mullion reinforcement 40x20x2", 3.90, "m", 4, 40, true},
    {kSklo2, "IS-4164", "Izolačné sklo 4-16-4", "Insulating glass 4-16-4", 24.00, "m2", 5, 50, true},
    {kSklo3, "IS-3G", "Izolačné trojsklo 4-12-4-12-4", "Triple insulating glass 4-12-4-12-4", 38.00, "m2", 5, 50, true},
    {kVsg, "IS-VSG", "Bezpečnostné sklo VSG 33.1-16-4", "Safety glass VSG 33.1-16-4", 52.00, "m2", 5, 50, true},
    {kVypl, "VP-24", "Výplň PVC 24 mm", "PVC infill 24 mm", 19.50, "m2", 5, 51, true},
    {kPantR, "KV-PR", "Pánt rámový spodný", "Lower frame hinge", 2.35, "ks", 6, 60, true},
    {kPantK, "KV-PK", "Pánt krídlový spodný", "Lower sash hinge", 1.95, "ks", 6, 60, true},
    {kNoz, "KV-N600", "Nožnice krídlové 600", "Sash stay 600", 6.80, "ks", 6, 60, true},
    {kPrev, "KV-PV", "Prevodovka OS", "Tilt-turn gear", 7.90, "ks", 6, 60, true},
    {kKluc, "KV-KL", "Kľučka okenná biela", "Window handle white", 4.20, "ks", 6, 61, true},
    {kRoh, "KV-RP", "Rohový prevod", "Corner drive", 2.60, "ks", 6, 60, true},
    {kUz, "KV-UB", "Uzatvárací bod", "Locking point", 0.55, "ks", 6, 60, true},
    {kStr, "KV-SU800", "Stredový uzáver 800", "Centre lock 800", 5.10, "ks", 6, 60, true},
    {kSil, "SIL-310", "Silikón transparentný 310 ml", "Clear silicone 310 ml", 3.20, "ks", 7, 70, true},
    {kPena, "PENA-750", "Montážna pena 750 ml", "Mounting foam 750 ml", 5.90, "ks", 7, 70, true},
    {kKotva, "KOT-01", "Kotva rámová", "Frame anchor", 0.35, "ks", 7, 71, true},
    {kSkrM, "SK-7580", "Skrutka montážna 7,5x80", "Mounting screw 7.5x80", 0.12, "ks", 7, 71, true},
    {kKryt, "KR-ODV", "Krytka odvodnenia biela", "Drainage cap white", 0.08, "ks", 7, 71, true},
    {kLaz, "LZ-DUB", "Lazúra na drevo dub", "Wood stain oak", 14.50, "l", 8, 80, true},
    {kLak, "LK-01", "Lak vrchný bezfarebný", "Clear top lacquer", 12.80, "l", 8, 80, true},
    {kFarB, "FB-9016", "Krycia farba biela RAL 9016", "Opaque paint white RAL 9016", 13.90, "l", 8, 80, true},
    {kSiet, "SI-AL", "Sieťka proti hmyzu hliníková", "Aluminium insect screen", 9.50, "m2", 9, 90, true},
    {kZal, "ZA-25", "Lamela žalúzie 25 mm", "Blind slat 25 mm", 0.40, "m", 9, 90, true},
    {kRol, "RO-PVC", "Lamela rolety PVC", "PVC shutter slat", 3.10, "m", 9, 90, true},
    {kBig, nullptr, "Špeciálny diel na objednávku", "Special part to order", 0.0, "ks", 1, 99, true},
    {990001, "ST-01", "Starý profil (nepoužíva sa)", "Old profile (not used)", 3.00, "m", 1, 10, false},
    // A supplier beyond 16 bits: the stock import refuses it when every card is imported.
    {990002, "ST-02", "Staré tesnenie (nepoužíva sa)", "Old seal (not used)", 0.30, "m", 70000, 20, false},
    // A card number with a second article: the glazing tables take the card's lowest article.
    {kTes4, "T-EPDM-4S", "Tesnenie zasklievacie 4 mm (stará šarža)", "Glazing seal 4 mm (old batch)", 0.41, "m", 3, 20,
     false},
};

}  // namespace

// Needs c.m filled beforehand, as its node numbers are copied by value into the rows. The sections
// depend on one another: descriptions come before their articles and accessories, sashes before
// raster cells, and cells before hardware lists and handle heights, because the later rows use
// numbers the earlier ones were given. References from table() are also kept across calls for
// other tables; farby, for one, is read again near the end.
void writeSources(Ctx& c, int extraCards) {
    const int P70 = c.m.sysP70, P82 = c.m.sysP82, HW1 = c.m.hwStandard, HW2 = c.m.hwKomfort;

    // Stock: card numbers distinct from the article numbers, one above the 32-bit range.
    TableData& sklad = c.prev.table(QStringLiteral("SKLAD"));
    // Runs on over kCards without gaps. The generated cards below start at 100001, so the two
    // ranges stay apart as long as kCards has no more than 100000 rows.
    int artikel = 1;
    for (const CardRow& r : kCards) {
        // Some labels are registered more than once: "Parapet PVC 250 mm biely" is both a card
        // here and a profile description below. QHash::insert replaces the earlier value, so the
        // same Slovak label has to carry the same English text wherever it occurs.
        c.tr(u(r.sk), u(r.en));
        // A missing MATER_C is tested before u() is called, so that the cell gets an invalid
        // QVariant, the NULL of this data, and not a QVariant that holds a string. kBig is the
        // card that takes this path.
        sklad.add({{"KARTA", r.karta},
                   {"ARTIKEL", artikel++},
                   {"MATER_C", r.materC ? QVariant(u(r.materC)) : QVariant()},
                   {"NAZOV", u(r.sk)},
                   {"JEDN_CENA", r.price},
                   {"M_J", u(r.mj)},
                   {"DODAVATEL", r.dodavatel},
                   {"ART_SKUP", r.artSkup},
                   {"POUZITE", r.pouzite ? 1 : 0}});
    }
    // Bulk cards for volume; with extraCards at 0 or below the loop adds nothing. All values
    // derive from i, so two runs with the same count give the same rows.
    for (int i = 1; i <= extraCards; ++i) {
        // Pads to six digits, so the texts sort in numeric order up to 999999: i = 42 gives
        // "000042", hence MATER_C "SP-000042". Larger numbers are not cut, they just become
        // longer.
        const QString n = QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
        c.tr(QStringLiteral("Skladová položka ") + n, QStringLiteral("Stock item ") + n);
        // For i = 1000 the row has KARTA 10001000, ARTIKEL 101000, price 1.0 + 3 / 10.0 = 1.3
        // (1000 % 997 is 3), supplier 1 + 1 = 2 and article group 10 + 40 = 50. The remainders
        // keep prices within 1.0 to 100.6, suppliers within 1 to 9 and groups within 10 to 89.
        // Card numbers from 10000001 upwards lie above the six-digit ones of kCards and far below
        // kBig.
        sklad.add({{"KARTA", qint64(10000000) + i},
                   {"ARTIKEL", 100000 + i},
                   {"MATER_C", QStringLiteral("SP-") + n},
                   {"NAZOV", QStringLiteral("Skladová položka ") + n},
                   {"JEDN_CENA", 1.0 + (i % 997) / 10.0},
                   {"M_J", QStringLiteral("ks")},
                   {"DODAVATEL", 1 + i % 9},
                   {"ART_SKUP", 10 + i % 80},
                   {"POUZITE", 1}});
    }

    // Colours.
    const struct {
        // The number by which the C_FARBY columns of grids, infills, articles and finishes refer
        // to the colour. Renumbering a colour therefore means changing the literals in those
        // tables too.
        int c;
        const char *sk, *en;
        int r, g, b, ral;
    } colours[] = {
        {1, "Biela RAL 9016", "White RAL 9016", 255, 255, 255, 9016},
        {2, "Zlatý dub", "Golden oak", 170, 110, 40, 0},
        {3, "Orech", "Walnut", 100, 60, 30, 0},
        {4, "Antracit", "Anthracite", 55, 60, 65, 7016},
        {5, "Hnedá", "Brown", 80, 50, 30, 8017},
        {6, "Krémová", "Cream", 240, 230, 200, 9001},
        {7, "Mahagón", "Mahogany", 110, 40, 30, 0},
        {8, "Čierna", "Black", 10, 10, 10, 9005},
    };
    // White has to remain the first row added: the hardware lists below take their colour from
    // rows[0] of this table.
    TableData& farby = c.prev.table(QStringLiteral("SYS_FARB"));
    for (const auto& f : colours) {
        c.tr(u(f.sk), u(f.en));
        // A ral of 0 in the list above means that the colour has no RAL number and is written as
        // NULL: golden oak gets NULL, anthracite gets 7016.
        farby.add({{"C_FARBY", f.c}, {"NAZOV", u(f.sk)}, {"RED", f.r}, {"GREEN", f.g}, {"BLUE", f.b},
                   {"RAL", f.ral ? QVariant(f.ral) : QVariant()}});
    }

    // Grids.
    TableData& mriezky = c.prev.table(QStringLiteral("MRIEZKY"));
    // The grid labels are typed twice, here and in the rows below, so both copies have to be
    // edited together or the English text is lost.
    c.tr(u("Mriežka 18 mm biela"), u("Grid 18 mm white"));
    c.tr(u("Mriežka 26 mm zlatý dub"), u("Grid 26 mm golden oak"));
    c.tr(u("Mriežka 45 mm dvojfarebná"), u("Grid 45 mm two-colour"));
    mriezky.add({{"C_MRIEZKY", 1}, {"NAZOV", u("Mriežka 18 mm biela")}, {"SIRKA", 18.0}, {"HRUBKA", 8.0},
                 {"MIN_MEDZ", 14.0}, {"MAX_MEDZ", 16.0}, {"CENA_BM", 4.5}, {"CENA_KRS", 1.2}, {"CENA_KRA", 0.8},
                 {"C_FARBY1", 1}, {"C_FARBY2", 1}});
    mriezky.add({{"C_MRIEZKY", 2}, {"NAZOV", u("Mriežka 26 mm zlatý dub")}, {"SIRKA", 26.0}, {"HRUBKA", 10.0},
                 {"MIN_MEDZ", 16.0}, {"MAX_MEDZ", 18.0}, {"CENA_BM", 6.2}, {"CENA_KRS", 1.5}, {"CENA_KRA", 1.1},
                 {"C_FARBY1", 2}, {"C_FARBY2", 2}});
    // The one grid with two different colours, 2 (golden oak) and 1 (white). The other two repeat
    // a single colour in both columns.
    mriezky.add({{"C_MRIEZKY", 3}, {"NAZOV", u("Mriežka 45 mm dvojfarebná")}, {"SIRKA", 45.0}, {"HRUBKA", 12.0},
                 {"MIN_MEDZ", 16.0}, {"MAX_MEDZ", 20.0}, {"CENA_BM", 9.8}, {"CENA_KRS", 2.4}, {"CENA_KRA", 1.9},
                 {"C_FARBY1", 2}, {"C_FARBY2", 1}});

    // Glass and infills: owners are the groups "Sklá" and "Výplne".
    TableData& vypl = c.prev.table(QStringLiteral("SKL_VYPL"));
    // Adds one row and its translation. The nine measures and prices are neighbouring doubles,
    // followed by neighbouring ints, so two swapped arguments would still compile; compare a call
    // with this parameter list when editing it. PORADIE counts within a group and starts again at
    // 1 for the infills. Whole numbers passed for the doubles are stored as doubles, 24 as 24.0.
    auto glass = [&](int group, int poradie, const char* sk, const char* en, double hrubka, double medzera, double cena,
                     double minCena, double plocha, double minS, double maxS, double minV, double maxV, int srafa,
                     int rezia, int f1, int f2, qint64 art) {
        c.tr(u(sk), u(en));
        vypl.add({{"C_SKUPINY", group}, {"NAZOV", u(sk)}, {"HRUBKA", hrubka}, {"MEDZERA", medzera}, {"CENA", cena},
                  {"MINIM_CENA", minCena}, {"MAX_PLOCHA", plocha}, {"MIN_SIRKA", minS}, {"MAX_SIRKA", maxS},
                  {"MIN_VYSKA", minV}, {"MAX_VYSKA", maxV}, {"C_SRAFU", srafa}, {"ID_REZIA", rezia},
                  {"PORADIE", poradie}, {"C_FARBY1", f1}, {"C_FARBY2", f2}, {"ARTIKEL", art}});
    };
    const int RS = c.m.rezSklo;
    // Read against the parameters: thickness 24, gap 16, price 28.5 with a minimum of 15, area up
    // to 4.5, width 150 to 2500, height 150 to 3000, C_SRAFU 1, the overhead node RS, both colours
    // 0 and the card of IS-4164.
    glass(node::kSkla, 1, "Izolačné sklo 4-16-4 Ug 1,1", "Insulating glass 4-16-4 Ug 1.1", 24, 16, 28.5, 15, 4.5, 150,
          2500, 150, 3000, 1, RS, 0, 0, kSklo2);
    glass(node::kSkla, 2, "Izolačné trojsklo 4-12-4-12-4 Ug 0,6", "Triple glass 4-12-4-12-4 Ug 0.6", 36, 12, 42.9, 22,
          4.0, 200, 2400, 200, 2800, 1, RS, 0, 0, kSklo3);
    // A row with partial limits: the width bounds and the lower height are 0, and only MAX_VYSKA
    // is given, 2000. It also has ID_REZIA 0 where the two glasses above name the overhead node.
    glass(node::kSkla, 3, "Bezpečnostné sklo VSG 33.1-16-4", "Safety glass VSG 33.1-16-4", 27, 16, 61.0, 30, 3.5, 0, 0,
          0, 2000, 2, 0, 0, 0, kVsg);
    glass(node::kVyplne, 1, "Výplň PVC biela 24 mm", "PVC infill white 24 mm", 24, 0, 21.0, 0, 0, 0, 0, 0, 0, 3, 0, 1,
          1, kVypl);
    // Different colours in the two columns, 2 and 1, and ARTIKEL 0, which is the number of no card
    // in SKLAD. The row thus covers an infill that has no stock card.
    glass(node::kVyplne, 2, "Výplň sendvičová zlatý dub / biela", "Sandwich infill golden oak / white", 24, 0, 35.0, 18,
          2.5, 0, 0, 0, 0, 3, RS, 2, 1, 0);
    // C_FARBY1 is 0 while C_FARBY2 is 4, so the second colour is present without the first.
    // Minimum price, area, size limits, C_SRAFU and overhead are all 0 as well.
    glass(node::kVyplne, 3, "Výplň hliníková antracit", "Aluminium infill anthracite", 28, 0, 55.0, 0, 0, 0, 0, 0, 0, 0,
          0, 0, 4, 0);

    // Reinforcements.
    TableData& vystuze = c.prev.table(QStringLiteral("VYSTUZE"));
    const struct {
        // The number that VYSTUZ1 and VYSTUZ2 of the descriptions and VYSTUZ1 of the articles
        // refer to. The sash description, for example, has VYSTUZ1 3, which is the L 25x15x1,5 in
        // this list.
        int c;
        const char *sk, *en;
        double ix;
        qint64 art;
    } reinf[] = {
        {1, "Výstuž U 30x20x1,5", "Reinforcement U 30x20x1.5", 1.25, kVysU},
        {2, "Výstuž uzavretá 35x25x2", "Closed reinforcement 35x25x2", 2.8, kVysZ},
        {3, "Výstuž krídlová L 25x15x1,5", "Sash reinforcement L 25x15x1.5", 0.9, kVysL},
        {4, "Výstuž štulpová 40x20x2", "False mullion reinforcement 40x20x2", 3.1, kVysS},
    };
    for (const auto& r : reinf) {
        c.tr(u(r.sk), u(r.en));
        vystuze.add({{"C_VYSTUZ", r.c}, {"NAZOV", u(r.sk)}, {"IX", r.ix}, {"ARTIKEL", r.art}});
    }

    // Glazing tables: table 1 for double glazing, table 2 for triple glazing.
    TableData& zask = c.prev.table(QStringLiteral("ZASK_TES"));
    // C_TABULKY is what RAM_ZASK_TAB and KRI_ZASK_TAB of the glazing beads name. The two ranges of
    // table 1 meet at 24.0, so that thickness is a bound of both, and together they span 22 to 26,
    // the same limits the 24 mm bead states for itself. The seals are given as card numbers.
    zask.add({{"C_TABULKY", 1}, {"HRUB_MIN", 22.0}, {"HRUB_MAX", 24.0}, {"TESN_PROF", kTes4}, {"TESN_LISTY", kTes4}});
    zask.add({{"C_TABULKY", 1}, {"HRUB_MIN", 24.0}, {"HRUB_MAX", 26.0}, {"TESN_PROF", kTes4}, {"TESN_LISTY", kTes3}});
    zask.add({{"C_TABULKY", 2}, {"HRUB_MIN", 36.0}, {"HRUB_MAX", 38.0}, {"TESN_PROF", kTes5}, {"TESN_LISTY", kTes4}});
    // A range with no seal on the profile side. The zero is written as qint64 so that the cell has
    // the same type as the card numbers in the other rows.
    zask.add({{"C_TABULKY", 2}, {"HRUB_MIN", 38.0}, {"HRUB_MAX", 40.0}, {"TESN_PROF", qint64(0)}, {"TESN_LISTY", kTes3}});

    // Profile descriptions, one or two under every profile kind.
    TableData& pro2 = c.prev.table(QStringLiteral("SYS_PRO2"));
    // Children are named by their offset from the parent's constant. The offsets follow the
    // numbering of the basic data objects, so a change of order there makes the same expression
    // name another object.
    const int cutMain = node::kTypRezu + 1, cutMullion = node::kTypRezu + 2, cutThreshold = node::kTypRezu + 3;
    const int beadIn = node::kTypyZaskliec + 1, useMin = node::kTypyVystuzi + 1, useAlways = node::kTypyVystuzi + 2;
    int popis = 0;
    // Adds a description and returns its C_POPISU, by which articles and accessories refer to it.
    // The numbers follow the order of the calls, the first frame getting 1 and the second 2; a
    // call put in between shifts the later ones without harm, since the code below uses the
    // returned constants. The four columns set after add() belong to this lambda: a value given
    // for one of them in the list would be overwritten. Columns a call does not mention are not
    // written here.
    auto desc = [&](int kind, int system, const char* sk, const char* en,
                    std::initializer_list<std::pair<const char*, QVariant>> values) {
        c.tr(u(sk), u(en));
        // The reference is used up before the next add() on this table. Keeping it longer would
        // tie the code to how the rows are stored.
        Row& r = pro2.add(values);
        pro2.set(r, QStringLiteral("C_POPISU"), ++popis);
        pro2.set(r, QStringLiteral("C_SKUPINY"), kind);
        pro2.set(r, QStringLiteral("C_SYSTEMU"), system);
        pro2.set(r, QStringLiteral("NAZOV"), u(sk));
        return popis;
    };
    // Both glazing table columns are written as an explicit 0 here, while the P82 frame below
    // leaves them out, so a reader of SYS_PRO2 meets both forms. VYSTUZ1 1 is a number from
    // VYSTUZE, whereas SKRUTKA_V, DORAZ_TESN and KONCOVKA4 are card numbers.
    const int dRam70 = desc(node::kRamovy, P70, "Rám P70 68 mm", "Frame P70 68 mm",
                            {{"DL_TYCE", 6500}, {"TYP_ZASK", beadIn}, {"TYP_REZU", cutMain}, {"DORAZ_TESN", kTesD},
                             {"VYSKA1", 68.0}, {"VYSKA2", 48.0}, {"VYSKA3", 20.0}, {"VYSKA4", 0.0}, {"MIN_POLOMER", 400},
                             {"ID_REZIA_KONSTR", c.m.rezProfily}, {"ID_REZIA_DOPL", c.m.rezDoplnky},
                             // A count without its article, and the end cap in the fourth place.
                             {"POC_KONC1", 2}, {"KONCOVKA4", kKonOdk}, {"POC_KONC4", 2},
                             {"VYSTUZ1", 1}, {"SKR_VYST1", 20}, {"SKRUTKA_V", kSkr}, {"MIN_DL_V_V", 300},
                             {"MIN_DL_V_Z", 250}, {"RAM_ZASK_TAB", 0}, {"KRI_ZASK_TAB", 0}});
    // The one description with a second reinforcement: numbers 2 and 1 of VYSTUZE, with their own
    // SKR_VYST values 25 and 30. The order of the two places does not follow the order of the
    // numbers.
    const int dRam82 = desc(node::kRamovy, P82, "Rám P82 82 mm", "Frame P82 82 mm",
                            {{"DL_TYCE", 6500}, {"TYP_ZASK", beadIn}, {"TYP_REZU", cutMain}, {"DORAZ_TESN", kTesD},
                             {"VYSKA1", 82.0}, {"VYSKA2", 58.0}, {"VYSKA3", 24.0}, {"VYSKA4", 0.0},
                             {"ID_REZIA_KONSTR", c.m.rezProfily}, {"VYSTUZ1", 2}, {"SKR_VYST1", 25},
                             {"VYSTUZ2", 1}, {"SKR_VYST2", 30}, {"SKRUTKA_V", kSkr}, {"MIN_DL_V_V", 350}});
    const int dKri = desc(node::kKridlovy, P70, "Krídlo P70 78 mm", "Sash P70 78 mm",
                          {{"DL_TYCE", 6500}, {"TYP_REZU", cutMain}, {"DORAZ_TESN", kTesD}, {"VYSKA1", 78.0},
                           {"VYSKA2", 56.0}, {"VYSKA3", 22.0}, {"VYSKA4", 8.0}, {"VYSTUZ1", 3}, {"SKR_VYST1", 15},
                           {"SKRUTKA_V", kSkr}, {"MIN_DL_V_Z", 200}, {"ID_REZIA_KONSTR", c.m.rezProfily}});
    // SKR_VLAST is -5, the one negative number among the descriptions, so whatever handles this
    // column has to keep the sign. The cut type differs from that of the frames and the sash.
    const int dPri = desc(node::kPrieckovy, P70, "Priečka P70 84 mm", "Mullion P70 84 mm",
                          {{"DL_TYCE", 6500}, {"TYP_REZU", cutMullion}, {"VYSKA1", 84.0}, {"VYSKA2", 42.0},
                           {"VYSKA3", 20.0}, {"VYSKA4", 0.0}, {"SKR_VLAST", -5}, {"SKR_SUSED", 3}, {"VYSTUZ1", 2},
                           {"SKR_VYST1", 10}});
    // Has no TYP_REZU at all, as opposed to the mullion above; the 40 mm glazing bead and several
    // of the simple profiles below leave it out too.
    const int dStu = desc(node::kStulpovy, P70, "Štulp P70 64 mm", "False mullion P70 64 mm",
                          {{"DL_TYCE", 6000}, {"VYSKA1", 64.0}, {"VYSKA2", 30.0}, {"VYSTUZ1", 4}, {"SKR_VYST1", 10}});
    const int dNal = desc(node::kNalepovacia, P70, "Nalepovacia lišta 20 mm", "Glued bead 20 mm",
                          {{"DL_TYCE", 6000}, {"TYP_REZU", cutMain}, {"VYSKA1", 20.0}, {"VYSKA2", 5.0}});
    // Refers to glazing table 1 for both frame and sash, with limits 22 to 26 that cover the two
    // ranges of that table. The 40 mm bead below names table 2 with 36 to 40 for the frame alone
    // and leaves the KRI_ columns out.
    const int dZl24 = desc(node::kZasklievacia, P70, "Zasklievacia lišta 24 mm", "Glazing bead 24 mm",
                           {{"DL_TYCE", 6000}, {"TYP_REZU", cutMain}, {"RAM_ZASK_TAB", 1}, {"MIN_ZASK_RAM", 22.0},
                            {"MAX_ZASK_RAM", 26.0}, {"KRI_ZASK_TAB", 1}, {"MIN_ZASK_KRI", 22.0},
                            {"MAX_ZASK_KRI", 26.0}, {"VYSKA3", 24.0}, {"VYSKA4", 18.0}});
    const int dZl40 = desc(node::kZasklievacia, P82, "Zasklievacia lišta 40 mm", "Glazing bead 40 mm",
                           {{"DL_TYCE", 6000}, {"RAM_ZASK_TAB", 2}, {"MIN_ZASK_RAM", 36.0}, {"MAX_ZASK_RAM", 40.0},
                            {"VYSKA3", 40.0}, {"VYSKA4", 14.0}});
    const int dRoz = desc(node::kRozsirovaci, P70, "Rozširovací profil 30 mm", "Extension profile 30 mm",
                          {{"DL_TYCE", 6000}, {"VYSKA2", 30.0}, {"VYSKA3", 0.0}, {"VYSKA4", 0.0}, {"MIN_POLOMER", 600}});
    const int dSpo = desc(node::kSpojovaci, P70, "Spojovací profil H", "Coupling profile H",
                          {{"DL_TYCE", 6000}, {"TYP_REZU", cutThreshold}, {"VYSKA2", 10.0}, {"VYSKA3", 5.0}});
    // The reverse of the first frame's case: place 5 has an end cap but the count 0, while place 6
    // has the same card with the count 2. Places 1 to 4 are not written.
    const int dPrah = desc(node::kPrahovy, P70, "Prah hliníkový 20 mm", "Aluminium threshold 20 mm",
                           {{"DL_TYCE", 6000}, {"TYP_REZU", cutThreshold}, {"VYSKA1", 20.0}, {"VYSKA2", 20.0},
                            {"KONCOVKA5", kKonPrah}, {"POC_KONC5", 0}, {"KONCOVKA6", kKonPrah}, {"POC_KONC6", 2}});
    // The smallest form of a description: a bar length and the four columns that desc sets itself.
    // The inner installation profile below is the same.
    const int dDopl = desc(node::kDoplnkovy, P70, "Podkladový profil 30 mm", "Base profile 30 mm", {{"DL_TYCE", 6000}});
    const int dVosad = desc(node::kVnutornyOsadzovaci, P70, "Vnútorný osadzovací profil 20 mm",
                            "Inner installation profile 20 mm", {{"DL_TYCE", 6000}});
    const int dOsad = desc(node::kOsadzovacie, P70, "Osadzovací profil 30 mm", "Installation profile 30 mm",
                           {{"DL_TYCE", 6000}, {"ID_REZIA_DOPL", c.m.rezDoplnky}});
    // The sills put their end cap in place 3 and, for the PVC one, in place 2. With the frame's
    // place 4 and the threshold's 5 and 6, articles occur in places 2 to 6, so a reader that stops
    // at the first empty place would miss them.
    const int dParV = desc(node::kVonkajsieParapety, P70, "Parapet hliníkový 150 mm", "Aluminium sill 150 mm",
                           {{"DL_TYCE", 6000}, {"KONCOVKA3", kKonPar}, {"POC_KONC3", 2}});
    const int dParN = desc(node::kVnutorneParapety, P70, "Parapet PVC 250 mm biely", "PVC sill 250 mm white",
                           {{"DL_TYCE", 6000}, {"KONCOVKA2", kKonPar}, {"POC_KONC2", 2}});

    // Profile articles of every description, one per colour combination.
    TableData& pro3 = c.prev.table(QStringLiteral("SYS_PRO3"));
    // Adds an article under description d. The ints after the card are the four colours, the
    // category, the reinforcement with its use, and two systems; being of one type, they can be
    // swapped without a compile error. The second reinforcement place is fixed at 0, so the pair
    // passed in always lands in the first.
    auto article = [&](int d, const char* sk, const char* en, qint64 art, int f1, int f2, int f3, int f4, int kat,
                       int vystuz, int pouz, int syst1, int syst2) {
        c.tr(u(sk), u(en));
        pro3.add({{"C_POPISU", d}, {"NAZOV", u(sk)}, {"VYSTUZ1", vystuz}, {"VYST_POUZ1", pouz}, {"VYSTUZ2", 0},
                  {"VYST_POUZ2", 0}, {"KATEGORIA", kat}, {"ARTIKEL", art}, {"C_FARBY1", f1}, {"C_FARBY2", f2},
                  {"C_FARBY3", f3}, {"C_FARBY4", f4}, {"SYST1", syst1}, {"SYST2", syst2}});
    };
    article(dRam70, "Rám P70 biely", "Frame P70 white", kRamB, 1, 1, 1, 1, 1, 1, useAlways, P70, 0);
    // This article and the next use the same card, kRamD, with the colours mirrored: 2, 1, 1, 2
    // here and 1, 2, 2, 1 there. One card may therefore stand behind several articles, and a card
    // number alone does not identify a row of SYS_PRO3. The two also differ in the use of the
    // reinforcement, useAlways against useMin.
    article(dRam70, "Rám P70 zlatý dub / biela", "Frame P70 golden oak / white", kRamD, 2, 1, 1, 2, 1, 1, useAlways, P70, 0);
    article(dRam70, "Rám P70 biela / zlatý dub", "Frame P70 white / golden oak", kRamD, 1, 2, 2, 1, 1, 1, useMin, P70, 0);
    // The one article that names two systems, its own P82 and P70 as the second.
    article(dRam82, "Rám P82 biely", "Frame P82 white", kRam82, 1, 1, 1, 1, 1, 2, useAlways, P82, P70);
    article(dKri, "Krídlo P70 biele", "Sash P70 white", kKriB, 1, 1, 1, 1, 1, 3, useAlways, P70, 0);
    article(dKri, "Krídlo P70 zlatý dub", "Sash P70 golden oak", kKriD, 2, 2, 2, 2, 1, 3, useAlways, P70, 0);
    // Reinforcement 0 although the mullion's description names number 2. The false mullion below
    // does the same with number 4, so article and description can differ in this column.
    article(dPri, "Priečka P70 biela", "Mullion P70 white", kPri, 1, 1, 1, 1, 2, 0, 0, P70, 0);
    article(dStu, "Štulp P70 biely", "False mullion P70 white", kStu, 1, 1, 1, 1, 2, 0, 0, P70, 0);
    // Both systems are 0 here, while the description dNal itself belongs to P70.
    article(dNal, "Nalepovacia lišta biela", "Glued bead white", kNal, 1, 1, 1, 1, 3, 0, 0, 0, 0);
    article(dZl24, "Zasklievacia lišta 24 mm biela", "Glazing bead 24 mm white", kZl24, 1, 1, 1, 1, 3, 0, 0, P70, 0);
    article(dZl40, "Zasklievacia lišta 40 mm biela", "Glazing bead 40 mm white", kZl40, 1, 1, 1, 1, 3, 0, 0, P82, 0);
    article(dRoz, "Rozširovací profil biely", "Extension profile white", kRoz, 1, 1, 1, 1, 2, 0, 0, 0, 0);
    article(dSpo, "Spojovací profil biely", "Coupling profile white", kSpo, 1, 1, 1, 1, 2, 0, 0, 0, 0);
    article(dPrah, "Prah hliníkový strieborný", "Aluminium threshold silver", kPrah, 4, 4, 4, 4, 4, 0, 0, 0, 0);
    article(dDopl, "Podkladový profil biely", "Base profile white", kDopl, 1, 1, 1, 1, 4, 0, 0, 0, 0);
    article(dVosad, "Vnútorný osadzovací profil biely", "Inner installation profile white", kVosad, 1, 1, 1, 1, 4, 0, 0,
            0, 0);
    article(dOsad, "Osadzovací profil biely", "Installation profile white", kOsad, 1, 1, 1, 1, 4, 0, 0, 0, 0);
    article(dParV, "Parapet hliníkový antracit", "Aluminium sill anthracite", kParV, 4, 4, 4, 4, 5, 0, 0, 0, 0);
    article(dParN, "Parapet PVC biely", "PVC sill white", kParN, 1, 1, 1, 1, 5, 0, 0, 0, 0);
    // A colour left empty: the article counts it as 0 (a sill shows its first and fourth colour).
    pro3.set(pro3.rows.back(), QStringLiteral("C_FARBY2"), QVariant());

    // Accessories of profile descriptions.
    TableData& dopl = c.prev.table(QStringLiteral("PROFILY_DOPLNKY"));
    c.tr(u("Krytka odvodnenia"), u("Drainage cap"));
    c.tr(u("Montážna sada rámu"), u("Frame mounting set"));
    c.tr(u("Koncovky parapetu"), u("Sill end caps"));
    // A first place in use and a second one empty in both quantity and article. PORADIE counts
    // within one description: 1 and 2 for the frame, then 1 again for the sill.
    dopl.add({{"C_POPISU", dRam70}, {"NAZOV", u("Krytka odvodnenia")}, {"PORADIE", 1}, {"MNOZSTVO1", 2},
              {"ARTIKEL1", kKryt}, {"MNOZSTVO2", 0}, {"ARTIKEL2", qint64(0)}});
    // The second place names card kSkrM with the quantity 0, so an article can be present without
    // a quantity.
    dopl.add({{"C_POPISU", dRam70}, {"NAZOV", u("Montážna sada rámu")}, {"PORADIE", 2}, {"MNOZSTVO1", 6},
              {"ARTIKEL1", kKotva}, {"MNOZSTVO2", 0}, {"ARTIKEL2", kSkrM}});
    // Here the first place is empty and the second is filled. The second place must therefore be
    // read even when the first holds nothing.
    dopl.add({{"C_POPISU", dParV}, {"NAZOV", u("Koncovky parapetu")}, {"PORADIE", 1}, {"MNOZSTVO1", 0},
              {"ARTIKEL1", qint64(0)}, {"MNOZSTVO2", 2}, {"ARTIKEL2", kKonPar}});

    // Piece accessories of the accessory menu.
    TableData& menu = c.prev.table(QStringLiteral("DOP_MENU"));
    c.tr(u("Montážna sada s kotvami"), u("Mounting set with anchors"));
    c.tr(u("Montážna pena a silikón"), u("Mounting foam and silicone"));
    c.tr(u("Silikón transparentný"), u("Clear silicone"));
    // Three places, the last with card kPena but the count 0. The other menu rows leave the
    // columns of the places they do not use out altogether.
    menu.add({{"SKUPINA", node::kKusoveDoplnky}, {"NAZOV", u("Montážna sada s kotvami")}, {"PORADIE", 1},
              {"KATEGORIA", 6}, {"POCET1", 8}, {"ARTIKEL1", kKotva}, {"POCET2", 8}, {"ARTIKEL2", kSkrM},
              {"POCET3", 0}, {"ARTIKEL3", kPena}});
    menu.add({{"SKUPINA", node::kKusoveDoplnky}, {"NAZOV", u("Montážna pena a silikón")}, {"PORADIE", 2},
              {"KATEGORIA", 0}, {"POCET1", 1}, {"ARTIKEL1", kPena}, {"POCET2", 1}, {"ARTIKEL2", kSil}});
    // Belongs to another group, kTmely, and so starts again at PORADIE 1. Card kSil also appears
    // in the foam and silicone set above, which means a card can serve several menu entries.
    menu.add({{"SKUPINA", node::kTmely}, {"NAZOV", u("Silikón transparentný")}, {"PORADIE", 1}, {"KATEGORIA", 7},
              {"POCET1", 1}, {"ARTIKEL1", kSil}});

    // Surface finishes under object 102.
    TableData& povrch = c.prev.table(QStringLiteral("POVRCH_UPR"));
    c.tr(u("Lazúra dub s lakom"), u("Oak stain with lacquer"));
    c.tr(u("Krycia farba biela"), u("Opaque white paint"));
    c.tr(u("Bez povrchovej úpravy"), u("No surface finish"));
    // The quantities are fractions of the cards' unit, litres: 0.12 of the stain and 0.08 of the
    // lacquer. Only the first and fourth colour are written, both 2 for the oak stain.
    povrch.add({{"NAZOV", u("Lazúra dub s lakom")}, {"PORADIE", 1}, {"ARTIKEL1", kLaz}, {"MNOZSTVO1", 0.12},
                {"ARTIKEL2", kLak}, {"MNOZSTVO2", 0.08}, {"C_FARBY1", 2}, {"C_FARBY4", 2}});
    povrch.add({{"NAZOV", u("Krycia farba biela")}, {"PORADIE", 2}, {"ARTIKEL1", kFarB}, {"MNOZSTVO1", 0.15},
                {"ARTIKEL2", kLak}, {"MNOZSTVO2", 0.05}, {"C_FARBY1", 1}, {"C_FARBY4", 1}});
    // A finish without any article: the article and quantity columns are left out, not set to 0,
    // while the two colours are an explicit 0.
    povrch.add({{"NAZOV", u("Bez povrchovej úpravy")}, {"PORADIE", 3}, {"C_FARBY1", 0}, {"C_FARBY4", 0}});

    // Area accessories: types with colour variants, each variant with a raster.
    TableData& plos = c.prev.table(QStringLiteral("DOP_PLOS_TYPY"));
    int podtyp = 0;
    // Adds one colour variant and numbers it in the order of the calls, 1 to 6. Variants of one
    // type repeat C_TYP, PORADIE1 and the name, and PORADIE2 counts them. FARBA holds the colour
    // as text, not a number from SYS_FARB, which is why it is registered for translation as well.
    auto area = [&](int group, int type, int p1, int p2, const char* sk, const char* en, int rozm, const char* farba,
                    const char* farbaEn, int kat) {
        c.tr(u(sk), u(en));
        c.tr(u(farba), u(farbaEn));
        plos.add({{"C_PODTYP", ++podtyp}, {"SKUPINA", group}, {"C_TYP", type}, {"PORADIE1", p1}, {"PORADIE2", p2},
                  {"NAZOV", u(sk)}, {"TYP3ROZM", rozm}, {"FARBA", u(farba)}, {"KATEGORIA", kat}});
    };
    // A type without its number: each such row is a type of its own.
    area(node::kSietkyOtvarave, 0, 1, 1, "Sieťka otváravá dverová", "Opening door screen", 0, "biela", "white", 8);
    area(node::kSietkyPevne, 2, 1, 1, "Sieťka pevná v ráme", "Fixed screen in the frame", 0, "biela", "white", 8);
    // The second variant of type 2: the same name and PORADIE1 as the row before, with PORADIE2
    // raised to 2 and another colour. Registering the repeated name again changes nothing, as its
    // English text is the same.
    area(node::kSietkyPevne, 2, 1, 2, "Sieťka pevná v ráme", "Fixed screen in the frame", 0, "hnedá", "brown", 8);
    area(node::kZaluzie, 3, 1, 1, "Žalúzia medzisklenná 25 mm", "Blind 25 mm", 0, "strieborná", "silver", 9);
    area(node::kRolety, 4, 1, 1, "Roleta predokenná PVC", "External PVC shutter", 1, "biela", "white", 10);
    area(node::kRolety, 4, 1, 2, "Roleta predokenná PVC", "External PVC shutter", 1, "antracit", "anthracite", 10);

    // Prices of the area accessories, in the rasters their import creates (the variant's number
    // until the fill).
    TableData& plosRaster = c.prev.table(QStringLiteral("DOP_PLOS_RASTER"));
    // Reads plos while adding to plosRaster, two different tables; adding to plos inside this loop
    // would change the list being walked.
    for (const Row& r : plos.rows) {
        const int raster = plos.get(r, QStringLiteral("C_PODTYP")).toInt();
        // Whole multiples of 5 scaled in tenths stay exact: a price column holds no binary noise
        // (45 * 1.4 would be 62.99999999999999, which a price writer cuts to 62.99).
        const double base = 20.0 + 5.0 * plos.get(r, QStringLiteral("C_PODTYP")).toInt();
        // Variant 5 has base 20 + 25 = 45, so this cell costs 45 with the minimum 45 * 6 / 10 =
        // 27, and the next one costs 45 * 14 / 10 = 63. The factor is applied before the division:
        // written as (14 / 10) it would be an integer division, giving 1 and losing the surcharge.
        plosRaster.add({{"ID_RASTER", raster}, {"MIN_SIRKA", 0.0}, {"MAX_SIRKA", 1000.0}, {"MIN_VYSKA", 0.0},
                        {"MAX_VYSKA", 1500.0}, {"JEDNCENA", base}, {"MINCENA", base * 6 / 10}});
        plosRaster.add({{"ID_RASTER", raster}, {"MIN_SIRKA", 1000.0}, {"MAX_SIRKA", 2000.0}, {"MIN_VYSKA", 0.0},
                        {"MAX_VYSKA", 1500.0}, {"JEDNCENA", base * 14 / 10}, {"MINCENA", 0.0}});
        // The upper cell spans the full width, so the three cells of a variant cover 0 to 2000 by
        // 0 to 2500 with no gap and meet only at their edges. Its price of 0 gives each variant a
        // cell without a price.
        plosRaster.add({{"ID_RASTER", raster}, {"MIN_SIRKA", 0.0}, {"MAX_SIRKA", 2000.0}, {"MIN_VYSKA", 1500.0},
                        {"MAX_VYSKA", 2500.0}, {"JEDNCENA", 0.0}, {"MINCENA", 0.0}});
    }

    // Sash subgroups under "Kovanie" (after the skeleton's "Bez krídla").
    TableData& kr1 = c.prev.table(QStringLiteral("KRIDLA1"));
    const char* groups[][2] = {{"Jednokrídlové okná", "Single-sash windows"},
                               {"Dvojkrídlové okná", "Double-sash windows"},
                               {"Balkónové dvere", "Balcony doors"}};
    int poradie = 0;
    for (const auto& g : groups) {
        c.tr(u(g[0]), u(g[1]));
        // Here C_SKUPINY is the identifier of a basic data object. In KRIDLA2 the column of the
        // same name holds the PORADIE counted on this line.
        kr1.add({{"C_SKUPINY", node::kKovanie}, {"NAZOV", u(g[0])}, {"PORADIE", ++poradie}});
    }
    // Repeats by hand the numbers the loop above gave out: index 0 is the single-sash group with
    // PORADIE 1. A group added or moved in that list has to be matched here, or sashes end up
    // under the wrong subgroup.
    const int subgroups[] = {1, 2, 3};  // their PORADIE

    // Sash types in the subgroups.
    TableData& kr2 = c.prev.table(QStringLiteral("KRIDLA2"));
    int kridlo = 0;
    // Adds a sash type under the next C_KRIDLO, while p orders it within its subgroup. The number
    // is not returned: the code below names the sashes as 1 to 5 by their place among these calls,
    // so a new sash belongs after the last one.
    auto sash = [&](int group, int p, const char* sk, const char* en, int kluc, int otvar, int stat, int rezia, int gen) {
        c.tr(u(sk), u(en));
        kr2.add({{"C_KRIDLO", ++kridlo}, {"C_SKUPINY", group}, {"PORADIE", p}, {"NAZOV", u(sk)}, {"C_KLUCKY", kluc},
                 {"C_OTVAR", otvar}, {"C_KRID_STAT", stat}, {"ID_REZIA", rezia}, {"TYP_GEN_NAZ", gen}});
    };
    sash(subgroups[0], 1, "Otváravé ľavé", "Side-hung left", 1, 1, 0, c.m.rezKovanie, node::kGenO);
    sash(subgroups[0], 2, "Otváravo-sklopné pravé", "Tilt-turn right", 1, 3, 0, c.m.rezKovanie, node::kGenOS);
    sash(subgroups[0], 3, "Sklopné", "Bottom-hung", 2, 2, 0, 0, node::kGenS);
    sash(subgroups[1], 1, "Otváravo-sklopné so štulpom", "Tilt-turn with false mullion", 1, 3, 1, c.m.rezKovanie,
         node::kGenOSstr);
    sash(subgroups[2], 1, "Balkónové dvere otváravo-sklopné", "Balcony door tilt-turn", 3, 3, 2, 0, node::kGenBDv);
    // Gives back its argument, the parameter hiding the counter of the same name. Going through it
    // marks the places where a sash number stands in for a node.
    auto hardwareNode = [](int kridlo) { return kridlo; };  // the sash's own number until the fill

    // Sash rasters: size ranges per sash type and hardware system; one row adds a cell to the
    // skeleton's raster of "Bez skla a líšt".
    TableData& kov1 = c.prev.table(QStringLiteral("SYS_KOV1"));
    int zozn = 0;
    // Adds a cell and returns its C_ZOZN, the key for hardware lists and handle heights. The
    // bounds come as lower width, upper width, lower height, upper height. C_SYSTEMU is a hardware
    // system in this table.
    auto raster = [&](int hw, int system, double ds, double hs, double dv, double hv, double kluc) {
        kov1.add({{"C_ZOZN", ++zozn}, {"C_KRIDLO", hw}, {"C_SYSTEMU", system}, {"DOL_SIR", ds}, {"HOR_SIR", hs},
                  {"DOL_VYS", dv}, {"HOR_VYS", hv}, {"VYS_KLUC", kluc}});
        return zozn;
    };
    // The arguments are positions among the sash calls above: 2 is the tilt-turn sash, 4 the one
    // with the false mullion, 5 the balcony door.
    const int hwO = hardwareNode(1), hwOS = hardwareNode(2), hwS = hardwareNode(3), hwStr = hardwareNode(4),
              hwBdv = hardwareNode(5);
    // Unlike the cells after it, this one holds identifiers of basic data objects in both C_KRIDLO
    // and C_SYSTEMU, not a sash number from KRIDLA2 or a node from c.m.
    const int zBez = raster(node::kBezSklaKovanie, node::kNedefinovanyKovanie, 6000, 9000, 0, 6000, 0);
    const int zO1 = raster(hwO, HW1, 300, 800, 400, 1200, 0);
    // Continues the previous cell from width 800 but reaches up to height 1600 instead of 1200, so
    // the cells of one sash need not form a rectangle. It also brings a handle height of its own,
    // 600, where the first cell has 0.
    const int zO2 = raster(hwO, HW1, 800, 1300, 400, 1600, 600);
    const int zOS1 = raster(hwOS, HW1, 400, 800, 500, 1200, 0);
    const int zOS2 = raster(hwOS, HW1, 800, 1400, 500, 1800, 700);
    // The same sash under the second hardware system, as one cell of 400 to 1400 by 500 to 1800,
    // the area in which HW1 has two. Cells are thus told apart by sash and system together. No
    // hardware list below refers to this cell.
    const int zOSk = raster(hwOS, HW2, 400, 1400, 500, 1800, 0);
    const int zS = raster(hwS, HW1, 400, 1600, 300, 900, 0);
    const int zStr = raster(hwStr, HW1, 800, 1600, 800, 2000, 0);
    const int zBdv = raster(hwBdv, HW2, 700, 1000, 1900, 2400, 1050);
    (void)zBez;
    (void)zOSk;

    // Hardware lists of the raster cells.
    TableData& kov2 = c.prev.table(QStringLiteral("SYS_KOV2"));
    const int posFrame = node::kPolohaKovania + 1, posSash = node::kPolohaKovania + 2;
    const int listAcc = node::kZaradenieKovania + 1, listProf = node::kZaradenieKovania + 2;
    // Relies on white being the first colour row, and yields its number, 1.
    const int white = farby.get(farby.rows[0], QStringLiteral("C_FARBY")).toInt();  // its number until the fill
    // Adds one item to the list of cell z. Here C_SYSTEMU is the profile system, P70 or P82, or 0
    // when the row names none; in SYS_KOV1 the column of the same name is the hardware system.
    auto hw = [&](int z, qint64 art, int qty, int zar, int farba, int poloha, int system) {
        kov2.add({{"C_ZOZN", z}, {"ARTIKEL", art}, {"MNOZSTVO", qty}, {"ZARADENIE", zar}, {"C_FARBY", farba},
                  {"C_POLOHA", poloha}, {"C_SYSTEMU", system}});
    };
    // This row and the next differ in nothing but the profile system. The same article is listed
    // once for each system, not once with both.
    hw(zO1, kPantR, 1, listAcc, white, posFrame, P70);
    hw(zO1, kPantR, 1, listAcc, white, posFrame, P82);
    hw(zO1, kPantK, 1, listAcc, white, posSash, 0);
    hw(zO1, kKluc, 1, listProf, white, posSash, 0);
    hw(zO2, kPantR, 1, listAcc, white, posFrame, 0);
    // An item with nothing but its article and quantity: placement, colour, position and system
    // are all 0.
    hw(zO2, kStr, 1, 0, 0, 0, 0);
    hw(zOS1, kPrev, 1, listAcc, 0, posSash, 0);
    hw(zOS1, kNoz, 1, listAcc, 0, posSash, P70);
    hw(zOS2, kRoh, 2, listAcc, 0, 0, 0);
    hw(zOS2, kUz, 4, 0, 0, 0, P70);
    hw(zS, kUz, 2, 0, 0, 0, 0);
    hw(zS, kUz, 2, 0, 0, 0, P70);  // the same article again with a system: an item of its own
    hw(zStr, kRoh, 1, 0, 0, 0, P82);
    hw(zStr, kStr, 1, listAcc, white, posSash, 0);
    hw(zStr, kStr, 1, 0, 0, 0, P70);  // never joins the system group of the article before
    hw(zBdv, kKluc, 1, listProf, white, posSash, 0);

    // Hardware lists of sash types per hardware system.
    TableData& kov3 = c.prev.table(QStringLiteral("SYS_KOV3"));
    // The hardware system goes to C_SYSTEMU and the profile system to C_SYS_PR, so the latter
    // matches C_SYSTEMU of SYS_KOV2. Both are plain ints next to each other, and a swap would
    // compile.
    auto sashHw = [&](int hwNode, int system, int sysPr, qint64 art, int qty, int zar, int farba, int poloha) {
        kov3.add({{"C_KRIDLO", hwNode}, {"C_SYSTEMU", system}, {"C_SYS_PR", sysPr}, {"ARTIKEL", art}, {"MNOZSTVO", qty},
                  {"ZARADENIE", zar}, {"C_FARBY", farba}, {"C_POLOHA", poloha}});
    };
    sashHw(hwOS, HW1, P70, kKluc, 1, listProf, white, posSash);
    sashHw(hwOS, HW1, P82, kKluc, 1, listProf, white, posSash);
    // The first list under HW2, with profile system, colour and position at 0. The sash thus has
    // separate lists for its two hardware systems.
    sashHw(hwOS, HW2, 0, kPantK, 2, listAcc, 0, 0);
    sashHw(hwBdv, HW2, 0, kKluc, 1, listProf, white, posSash);

    // Handle heights: per cell, and per sash type and system.
    TableData& vys = c.prev.table(QStringLiteral("VYS_KLUCIEK"));
    // A row names either a cell or a pair of sash and system, and the other key is 0. This one
    // gives 550 to cell zOS1, whose VYS_KLUC in SYS_KOV1 is 0.
    vys.add({{"C_ZOZN", zOS1}, {"C_KRIDLO", 0}, {"C_SYSTEMU", 0}, {"VYS_KLUC", 550.0}});
    // A pair of sash and system twice, the higher first: the lower is kept.
    vys.add({{"C_ZOZN", 0}, {"C_KRIDLO", hwO}, {"C_SYSTEMU", HW1}, {"VYS_KLUC", 1000.0}});
    vys.add({{"C_ZOZN", 0}, {"C_KRIDLO", hwO}, {"C_SYSTEMU", HW1}, {"VYS_KLUC", 900.0}});
    // A pair that occurs once, next to the doubled one above. The single cell of this sash, zStr,
    // has the handle height 0 in SYS_KOV1.
    vys.add({{"C_ZOZN", 0}, {"C_KRIDLO", hwStr}, {"C_SYSTEMU", HW1}, {"VYS_KLUC", 1050.0}});

    // Price rasters of positions.
    TableData& poz = c.prev.table(QStringLiteral("CEN_POZ_RASTER"));
    poz.add({{"ID_RASTER", 0}, {"MIN_SIRKA", 0.0}, {"MAX_SIRKA", 500.0}, {"MIN_VYSKA", 0.0},
             {"MAX_VYSKA", 500.0}, {"JEDNCENA", 25.0}, {"MINCENA", 15.0}});
    // Starts at width 2500 while the first row ends at 500, so widths between them fall into no
    // cell, in contrast to the gapless rasters of the area accessories. MINCENA is 0 here and 15
    // in the first row.
    poz.add({{"ID_RASTER", 0}, {"MIN_SIRKA", 2500.0}, {"MAX_SIRKA", 6000.0}, {"MIN_VYSKA", 0.0},
             {"MAX_VYSKA", 6000.0}, {"JEDNCENA", 40.0}, {"MINCENA", 0.0}});
}

}  // namespace demo::detail
