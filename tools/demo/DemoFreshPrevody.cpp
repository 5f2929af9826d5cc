// PREVODY as it stands before any import. Some source columns name nodes that an earlier import
// creates and writes back nowhere the later import converts through; the administrator fills
// them between the imports (see the README's walk-through of a new database). Before that they
// hold the conversion database's own numbers, which the fills translate:
// - KRIDLA2.C_SKUPINY: the PORADIE of the subgroup's KRIDLA1 row;
// - SYS_KOV1, SYS_KOV3 and VYS_KLUCIEK C_KRIDLO: the sash's KRIDLA2.C_KRIDLO;
// - SYS_KOV2.C_FARBY: the colour's SYS_FARB.C_FARBY;
// - DOP_PLOS_RASTER.ID_RASTER: the variant's DOP_PLOS_TYPY.C_PODTYP;
// - CEN_POZ_RASTER.ID_RASTER: 0, as the raster node of positions is entered by hand first.
// Columns that name basic data objects or nodes entered by hand before the imports keep them.
#include "tools/demo/DemoInternal.h"

namespace demo::detail {

namespace {

// Replaces every value of a column that the map knows.
void translate(TableData& t, const char* column, const QHash<qint64, QVariant>& map) {
    const int c = t.col(QString::fromLatin1(column));
    for (Row& r : t.rows) {
        const auto it = map.constFind(r[size_t(c)].toLongLong());
        if (it != map.constEnd() && !r[size_t(c)].isNull()) r[size_t(c)] = *it;
    }
}

// Written back identifier -> the row's own number.
QHash<qint64, QVariant> byWriteBack(const TableData& t, const char* writeBack, const char* number) {
    QHash<qint64, QVariant> map;
    for (const Row& r : t.rows) {
        const QVariant id = t.get(r, QString::fromLatin1(writeBack));
        if (!id.isNull() && id.toLongLong() != 0) map.insert(id.toLongLong(), t.get(r, QString::fromLatin1(number)));
    }
    return map;
}

}  // namespace

void undoAdministratorFills(Ctx& c) {
    DataSet& p = c.prev;
    // The subgroups: the node under KRIDLA1's owner whose label is the row's name.
    QHash<qint64, QVariant> subgroups;
    const TableData& kr1 = p.table(QStringLiteral("KRIDLA1"));
    const TableData& labels = c.b.data().table(QStringLiteral("HODN_010"));
    QHash<int, QString> labelOf;
    for (const Row& r : labels.rows) labelOf.insert(r[0].toInt(), r[1].toString());
    for (const Row& r : kr1.rows)
        for (int child : c.b.children(kr1.get(r, QStringLiteral("C_SKUPINY")).toInt())) {
            const auto n = c.b.nodeOf(child);
            if (n.type == 22 && labelOf.value(n.idHodn) == kr1.get(r, QStringLiteral("NAZOV")).toString().trimmed())
                subgroups.insert(child, kr1.get(r, QStringLiteral("PORADIE")));
        }
    translate(p.table(QStringLiteral("KRIDLA2")), "C_SKUPINY", subgroups);

    const auto sashes = byWriteBack(p.table(QStringLiteral("KRIDLA2")), "ID_PARAMETER", "C_KRIDLO");
    for (const char* table : {"SYS_KOV1", "SYS_KOV3", "VYS_KLUCIEK"})
        translate(p.table(QString::fromLatin1(table)), "C_KRIDLO", sashes);
    translate(p.table(QStringLiteral("SYS_KOV2")), "C_FARBY", byWriteBack(p.table(QStringLiteral("SYS_FARB")), "ID_PARAM", "C_FARBY"));
    translate(p.table(QStringLiteral("DOP_PLOS_RASTER")), "ID_RASTER",
              byWriteBack(p.table(QStringLiteral("DOP_PLOS_TYPY")), "ID_RASTER", "C_PODTYP"));
    translate(p.table(QStringLiteral("CEN_POZ_RASTER")), "ID_RASTER", {{c.m.poziciaRaster, 0}});
}

}  // namespace demo::detail
