/*
 * Puts the hand-made work of a new database into code: nodes go into the BKD through the store's
 * writers, and their identifiers are then carried into PREVODY with SQL. enterByHand comes first
 * and leaves the nodes and OBJEKTY anchors in place. After that the caller walks steps() in order,
 * calling each entry's fill, if it has one, right before running that import. A fill reads what an
 * earlier import or enterByHand left behind, so it finds nothing to translate when called too
 * soon. Failed statements come back as false.
 */
#include "tools/demo/NewDatabaseFlow.h"

#include "db/Databases.h"
#include "db/DbError.h"
#include "db/Konverzie.h"
#include "imports/HandEnteredNodes.h"
#include "store/Store.h"
#include "store/TableRules.h"
#include "tools/demo/DemoData.h"

namespace newdb {

namespace {

// The browser's writers, each node with the next free identifiers.
struct Hand {
    Store& store;
    // Stays false once one write fails. Later nodes are still attempted, and enterNodes reports
    // the failure at its end.
    bool ok = true;
    NodeSpec at(int32_t owner, int type) const {
        NodeSpec n;
        // The table follows from the owner's identifier, so the owner must already be known when a
        // child is described.
        n.table = Tabulka_Parametra(owner);
        n.type = QString::number(type);
        n.owner = owner;
        return n;
    }
    // The writer call is an argument and ids is taken by reference, so the identifiers are filled
    // in before this body reads them.
    int32_t done(bool wrote, const NodeIds& ids) {
        ok = ok && wrote;
        return ids.idParam;
    }
    int32_t ordered(int32_t owner, int type, const QString& text) {
        NodeIds ids;
        return done(store.writers.Napln_Parameter_HODN_010(at(owner, type), text, 0, &ids), ids);
    }
    int32_t label(int32_t owner, int type, const QString& text) {
        NodeIds ids;
        return done(store.writers.Napln_Parameter_HODN_001(at(owner, type), text, &ids), ids);
    }
    // Serves the nodes without a value (hodn 0), those whose value is an integer and those whose
    // value is another node's identifier.
    int32_t node(int32_t owner, int type, int32_t hodn = 0) {
        NodeIds ids;
        return done(store.writers.Napln_Parameter_Hodn(at(owner, type), hodn, &ids), ids);
    }
    int32_t number(int32_t owner, int type, double v) {
        NodeIds ids;
        return done(store.writers.Napln_Parameter_HODN_002(at(owner, type), v, &ids), ids);
    }
    int32_t price(int32_t owner, int type, double v) {
        NodeIds ids;
        return done(store.writers.Napln_Parameter_HODN_004(at(owner, type), v, &ids), ids);
    }
    int32_t three(int32_t owner, int type, double a, double b, double c) {
        NodeIds ids;
        return done(store.writers.Napln_Parameter_HODN_020(at(owner, type), a, b, c, &ids), ids);
    }
    int32_t raster(int32_t owner, int type, double a, double b, double c, double d) {
        NodeIds ids;
        return done(store.writers.Napln_Parameter_HODN_031(at(owner, type), a, b, c, d, &ids), ids);
    }
};

// A statement of the SQL browser, connected to PREVODY or to the BKD.
bool exec(Databases& db, DbQuery& on, const QString& sql) {
    // Only DbError turns into false; any other exception passes through to the caller.
    try {
        db.Exec(on, sql);
        return true;
    } catch (const DbError&) {
        return false;
    }
}
bool prevody(Databases& db, const QString& sql) { return db.Open_IMP() && exec(db, db.ADOQuery62, sql); }

// The sash types' subgroups: the query on the BKD lists them with their names; each goes into
// KRIDLA2.C_SKUPINY in place of the PORADIE of its KRIDLA1 row.
bool fillSubgroups(Databases& db, Store&) {
    if (!db.Open_IMP()) return false;
    // Names are the only link between the two databases here, so both sides are trimmed before
    // they are compared. If two subgroups share a name, the one read last wins.
    QHash<QString, int32_t> subgroups;
    if (!db.Query(13, QStringLiteral("select a.ID_PARAM, b.HODN1 from PARAM_04 a, HODN_010 b WHERE (a.ID_MAJ_PARAM = "
                                     "(select PARAM from OBJEKTY WHERE ID_PARAM = 29)) and (a.ID_TYP_PARAM = 22) and "
                                     "(a.ID_HODN = b.ID_HODN)")))
        return false;
    for (db.ADOQuery13.first(); !db.ADOQuery13.eof(); db.ADOQuery13.next())
        subgroups.insert(db.ADOQuery13.field(1).toString().trimmed(), Hodn_Int(db.ADOQuery13.field(0)));
    if (!db.Query(61, QStringLiteral("select NAZOV, PORADIE from KRIDLA1"))) return false;
    // The pairs are collected first, so no UPDATE on PREVODY runs while query 61 is still being
    // read. A KRIDLA1 name without a node gives no pair, and its KRIDLA2 rows keep their PORADIE.
    QList<std::pair<int32_t, int32_t>> fills;
    for (db.ADOQuery61.first(); !db.ADOQuery61.eof(); db.ADOQuery61.next()) {
        const QString name = db.ADOQuery61.field(0).toString().trimmed();
        if (subgroups.contains(name)) fills.append({Hodn_Int(db.ADOQuery61.field(1)), subgroups.value(name)});
    }
    // With PORADIE 3 and node 400000020, rows holding 3 now hold 400000020. Node identifiers must
    // not coincide with a PORADIE still to come, or that later pair would match the same rows
    // again.
    for (const auto& [poradie, id] : fills)
        if (!prevody(db, QStringLiteral("UPDATE KRIDLA2 SET C_SKUPINY = %1 WHERE C_SKUPINY = %2").arg(id).arg(poradie)))
            return false;
    return true;
}

// A column of PREVODY's own numbers translated into the nodes an import wrote back: in each
// table, column = the write-back of the row of the source whose key is the column's number.
struct WriteBack {
    const char *source, *alias, *key, *column;
};
// For SYS_KOV2 and C_FARBY, each value is looked up as SYS_FARB.C_FARBY and replaced by that row's
// ID_PARAM. MIN keeps the subquery to one value when a key repeats. The IN condition leaves
// numbers without a write-back as they are; without it they would become NULL.
bool translate(Databases& db, std::initializer_list<const char*> tables, const char* column, const WriteBack& w) {
    for (const char* table : tables)
        if (!prevody(db, QStringLiteral("UPDATE %1 SET %2 = (SELECT MIN(%4.%6) FROM %3 %4 WHERE %4.%5 = %1.%2) WHERE %2 "
                                        "IN (SELECT %5 FROM %3 WHERE %6 IS NOT NULL)")
                             .arg(QString::fromLatin1(table), QString::fromLatin1(column), QString::fromLatin1(w.source),
                                  QString::fromLatin1(w.alias), QString::fromLatin1(w.key), QString::fromLatin1(w.column))))
            return false;
    return true;
}

// The hardware nodes of the sash types, from the write-back of the sash-type import.
bool fillHardwareNodes(Databases& db, Store&) {
    // KRIDLA2.ID_PARAMETER must be filled by then, which is why this runs after the sash types.
    // One pass covers all three tables, so the later steps need no fill of their own for C_KRIDLO.
    return translate(db, {"SYS_KOV1", "SYS_KOV3", "VYS_KLUCIEK"}, "C_KRIDLO", {"KRIDLA2", "k", "C_KRIDLO", "ID_PARAMETER"});
}

// The colours of the hardware items of the raster cells and of the sash types, from the
// write-back of the colour import.
bool fillColours(Databases& db, Store&) {
    return translate(db, {"SYS_KOV2", "SYS_KOV3"}, "C_FARBY", {"SYS_FARB", "f", "C_FARBY", "ID_PARAM"});
}

// The rasters of the area-accessory prices, from the write-back of the area-accessory import.
bool fillAreaRasters(Databases& db, Store&) {
    return translate(db, {"DOP_PLOS_RASTER"}, "ID_RASTER", {"DOP_PLOS_TYPY", "t", "C_PODTYP", "ID_RASTER"});
}

// The raster node of the position prices, entered by hand under "Príplatok za atypický rozmer".
bool fillPositionRaster(Databases& db, Store&) {
    // Looks two levels below the node of object 23: b is its child and a, of type 89, is a child
    // of b. No such node counts as failure, since the prices would have nowhere to go.
    if (!db.Query(13, QStringLiteral("select a.ID_PARAM from PARAM_01 a, PARAM_01 b WHERE (b.ID_MAJ_PARAM = (select "
                                     "PARAM from OBJEKTY WHERE ID_PARAM = 23)) and (a.ID_MAJ_PARAM = b.ID_PARAM) and "
                                     "(a.ID_TYP_PARAM = 89)")) ||
        db.ADOQuery13.isEmpty())
        return false;
    const int32_t raster = Hodn_Int(db.ADOQuery13.field(0));
    // 0 marks a row still waiting for its raster, so rows already filled are left alone and a
    // repeat changes nothing.
    return prevody(db, QStringLiteral("UPDATE CEN_POZ_RASTER SET ID_RASTER = %1 WHERE ID_RASTER = 0").arg(raster));
}

}  // namespace

bool enterByHand(Databases& db, Store& store, HandEntered* entered) {
    using namespace demo::node;
    // The anchors are fixed constants, valid because the basic data objects get the same
    // identifiers in every new BKD. enterNodes has read OBJEKTY before these updates, so it
    // doesn't see them.
    return enterNodes(db, store, entered) &&
           exec(db, db.ADOQuery13, QStringLiteral("UPDATE OBJEKTY SET PARAM=%1 WHERE ID_PARAM=95").arg(kTypyKrideelGen)) &&
           exec(db, db.ADOQuery13, QStringLiteral("UPDATE OBJEKTY SET PARAM=%1 WHERE ID_PARAM=99").arg(kPolohaKovania)) &&
           exec(db, db.ADOQuery13, QStringLiteral("UPDATE OBJEKTY SET PARAM=%1 WHERE ID_PARAM=102").arg(kFarbyAMoridla));
}

bool enterNodes(Databases& db, Store& store, HandEntered* entered, const std::vector<int>& rows) {
    if (!db.Query(13, QStringLiteral("select ID_PARAM, PARAM from OBJEKTY"))) return false;
    // Object number to the node it stands for, read once before any node is written.
    QHash<int, int32_t> anchors;
    for (db.ADOQuery13.first(); !db.ADOQuery13.eof(); db.ADOQuery13.next())
        anchors.insert(Hodn_Int(db.ADOQuery13.field(0)), Hodn_Int(db.ADOQuery13.field(1)));
    Hand h{store};
    // Starts empty on every call, so with a chosen set of rows the parents must be among them; a
    // missing one gives owner 0.
    QHash<int, int32_t> id;  // by row of the table
    std::vector<const handentered::Node*> order;
    for (const handentered::Node& n : handentered::all()) order.push_back(&n);
    // Row numbers unknown to the table are skipped without an error.
    if (!rows.empty()) {
        order.clear();
        for (int r : rows)
            if (const handentered::Node* n = handentered::row(r)) order.push_back(n);
    }
    for (const handentered::Node* node : order) {
        const handentered::Node& n = *node;
        // A nonzero object hangs the node under that object's anchor; otherwise the parent is a
        // row entered earlier in this loop.
        const int32_t owner = n.object ? anchors.value(n.object) : id.value(n.parent);
        const std::vector<double>& v = n.numbers;
        using handentered::Value;
        switch (n.value) {
        case Value::Ordered: id[n.row] = h.ordered(owner, n.type, n.caption); break;
        case Value::Label: id[n.row] = h.label(owner, n.type, n.caption); break;
        case Value::None: id[n.row] = h.node(owner, n.type); break;
        // The number is a row of the table, not an identifier, so that row must also come earlier.
        // A row with too few numbers makes at() throw std::out_of_range.
        case Value::Ref: id[n.row] = h.node(owner, n.type, id.value(int(v.at(0)))); break;
        case Value::Integer: id[n.row] = h.node(owner, n.type, int32_t(v.at(0))); break;
        case Value::Number: id[n.row] = h.number(owner, n.type, v.at(0)); break;
        case Value::Price: id[n.row] = h.price(owner, n.type, v.at(0)); break;
        case Value::Three: id[n.row] = h.three(owner, n.type, v.at(0), v.at(1), v.at(2)); break;
        case Value::Four: id[n.row] = h.raster(owner, n.type, v.at(0), v.at(1), v.at(2), v.at(3)); break;
        }
    }
    // The arguments are row numbers of the hand-entered table and must follow any renumbering
    // there. Rows that were not entered give 0, and the struct is filled even when a write failed.
    if (entered) {
        HandEntered& m = *entered;
        m.sysP70 = id.value(1), m.sysP82 = id.value(2), m.hwStandard = id.value(3), m.hwKomfort = id.value(4);
        m.oblukKonkavny = id.value(5), m.oblukKonvexny = id.value(11);
        m.rezSklo = id.value(13), m.rezProfily = id.value(15), m.rezKovanie = id.value(17), m.rezDoplnky = id.value(18);
        m.poziciaRaster = id.value(22);
        m.slisyOkno = id.value(28), m.slisyDvere = id.value(29), m.statikaStandard = id.value(30);
    }
    return h.ok;
}

// The order carries the dependencies: skupiny-kridiel creates the subgroups that fillSubgroups
// looks up, typy-kridiel precedes fillHardwareNodes, and farby comes well before fillColours. An
// entry moved ahead of its source would run its fill against empty write-backs.
const std::vector<Step>& steps() {
    static const std::vector<Step> all = {
        {"sklad", {}},
        {"farby", {}},
        {"mriezky", {}},
        {"skla-vyplne", {}},
        {"vystuze", {}},
        {"zasklievacie-tabulky", {}},
        {"popis-profilov", {}},
        {"zoznam-profilov", {}},
        {"doplnky-profilov", {}},
        {"kusove-doplnky", {}},
        {"povrchove-upravy", {}},
        {"plosne-doplnky", {}},
        {"ceny-plosnych-doplnkov", fillAreaRasters, "plosne-doplnky"},
        {"skupiny-kridiel", {}},
        {"typy-kridiel", fillSubgroups},
        {"rastre-kridiel", fillHardwareNodes},
        {"kovanie-rastrov", fillColours},
        {"kovanie-kridiel", {}},
        {"vysky-kluciek", {}},
        {"rastre-pozicii", fillPositionRaster},
    };
    return all;
}

}  // namespace newdb
