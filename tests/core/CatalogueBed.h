#pragma once
// The bed of the profile and accessory import tests: the shared import bed (BKD_NOVA, BKD_DEMO
// and PREVODY before any import) as a test fixture, small source rows, and the nodes under an
// owner read back one line each ("type: value[child|child]"), references named by the captions of
// the nodes they name, so that expectations read as the catalogue does.
#include "tests/support/CatalogueDump.h"
#include "tests/support/ImportBed.h"
#include "tools/demo/DemoData.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace bed {

inline const QString kNova = demo::kNewBkdName;
inline const QString kDemo = demo::kDemoBkdName;
inline const QString kPrevody = demo::kPrevodyName;

// The opening query's first part, the same in every import.
inline const QString kTypes = QStringLiteral(
    "select MAX(ID_TYP_HODN) as MAX, 1 AS ID from TYP_HODN union select MAX(ID_TYP_PARAM) as MAX, 2 AS "
    "ID from TYP_PARAM");
inline const QString kKarty = QStringLiteral("Mám konvertovať artiklové čísla pomocou tabuľky SKLAD ?");
// A skeleton node that reads as a short name ("→Všeobecné dáta / Farby / Biela").
inline const QString kBielaId = QString::number(demo::node::kBiela);
// A stock card "Artikel n" as the dump names it (CatalogueBed::cardsFor enters it).
inline QString cardOf(int n) { return QStringLiteral("→Všeobecné dáta / Sklad / Artikel %1").arg(n); }

// A row of a source table with the columns not named NULL, which the imports read as 0 or empty.
inline QString row(const QString& table, const QString& columns, const QString& values) {
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns + QStringLiteral(") VALUES (") +
           values + QStringLiteral(")");
}
// A SYS_PRO2 row.
inline QString description(int popis, int skupina, const QString& nazov, const QString& columns = {},
                           const QString& values = {}) {
    return row(QStringLiteral("SYS_PRO2"),
               QStringLiteral("C_POPISU, C_SKUPINY, NAZOV") + (columns.isEmpty() ? QString() : ", " + columns),
               QStringLiteral("%1, %2, '%3'").arg(popis).arg(skupina).arg(nazov) +
                   (values.isEmpty() ? QString() : ", " + values));
}

// The children of a node, each with its subtree on one line: the dump's lines nested in brackets.
inline QStringList oneLineEach(const QStringList& subtree) {
    struct Line {
        int depth;
        QString text;
    };
    std::vector<Line> lines;
    for (const QString& l : subtree) {
        int depth = 0;
        while (depth < l.size() && l[depth] == ' ') ++depth;
        lines.push_back({depth / 2, l.mid(depth)});
    }
    // Everything below lines[at], up to the next line of its depth or less.
    std::function<QString(size_t&)> nested = [&](size_t& at) {
        const Line& head = lines[at++];
        QStringList inner;
        while (at < lines.size() && lines[at].depth > head.depth) inner << nested(at);
        return head.text + (inner.isEmpty() ? QString() : '[' + inner.join('|') + ']');
    };
    QStringList out;
    for (size_t at = 1; at < lines.size();) out << nested(at);  // lines[0] is the node itself
    return out;
}

// The shared bed as the fixture of a test, with PREVODY as it stands before any import.
struct CatalogueBed : ::testing::Test {
    ImportBed bed{DemoFolder::freshPrevody()};
    ScriptedInteraction& ui = bed.ui;
    Databases*& db = bed.db;
    Store*& store = bed.store;
    std::unique_ptr<Importy>& importy = bed.importy;

    QString file(const QString& name) const { return bed.file(name); }
    void restart() { bed.restart(); }
    // A new BKD with its basic data objects, as the imports expect it.
    void openNewWithSkeleton() {
        ASSERT_TRUE(bed.openNewWithSkeleton());
        bed.record();
    }
    // The profile descriptions imported first, so that what is imported next has its lists: the
    // PREVODY tables named emptied, the rows given written, the import answered.
    void importDescriptions(const QStringList& emptied, const QStringList& rows, const QList<bool>& answers) {
        QStringList statements;
        for (const QString& t : emptied) statements << QStringLiteral("DELETE FROM ") + t;
        change(kPrevody, statements + rows);
        openNewWithSkeleton();
        ui.answers = answers;
        ASSERT_TRUE(importy->Import_Popisu_Profilov());
        record();
        ui = ScriptedInteraction();
    }
    // A stock card entered in BKD_NOVA (the next free identifier of PARAM_01), for an article
    // that must name one: its identifier.
    QString addCard(int64_t karta, const QString& name) {
        const int32_t id = bed.addCard(karta, name);
        EXPECT_NE(id, 0);
        return QString::number(id);
    }
    // An item entered under a group of BKD_NOVA (a system, an overhead, a reinforcement): its
    // identifier.
    QString addItem(int32_t group, const QString& name) {
        const int32_t id = bed.addItem(group, name);
        EXPECT_NE(id, 0);
        return QString::number(id);
    }
    // Stock cards "Artikel n" for the fixtures' small article numbers, put in their place in the
    // columns of a PREVODY table.
    void cardsFor(const QString& table, const QStringList& columns, const QList<int>& numbers) {
        QStringList sql;
        for (int n : numbers) {
            const QString id = addCard(n, QStringLiteral("Artikel %1").arg(n));
            for (const QString& c : columns)
                sql << QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 = %4").arg(table, c, id).arg(n);
        }
        change(kPrevody, sql);
        record();
    }
    void record() { bed.record(); }
    QStringList bkdSent() const { return bed.bkdSent(); }
    QStringList bkdWrites() const { return bed.bkdWrites(); }
    // The statements sent to PREVODY, without the identifier checks that precede the source query.
    QStringList prevodyStatements() const {
        QStringList out = bed.prevodySent();
        out.removeIf([](const QString& t) { return t.contains(QStringLiteral(" AS V, ")); });
        return out;
    }
    QStringList questions() const {
        QStringList out;
        for (const QString& l : ui.log)
            if (l.startsWith(QStringLiteral("question: "))) out << l.mid(10);
        return out;
    }
    void change(const QString& name, const QStringList& statements) { bed.change(name, statements); }
    QStringList column(const QString& name, const QString& sql) const { return bed.column(name, sql); }
    qint64 scalar(const QString& name, const QString& sql) const { return bed.value(name, sql).toLongLong(); }
    // The children of a node of BKD_NOVA, one line each.
    QStringList children(qint64 owner) const { return oneLineEach(CatalogueDump(file(kNova)).subtree(int32_t(owner))); }
    // The nodes that the identifiers of a PREVODY column name in BKD_NOVA, by their captions.
    QStringList named(const QString& sql) const {
        const CatalogueDump nova(file(kNova));
        QStringList out;
        for (const QString& id : column(kPrevody, sql)) out << nova.pathOf(id.toInt());
        return out;
    }

    // An import refused before it writes anything, case by case: the table emptied and the case's
    // rows written, the questions answered, the refusal naming the row.
    struct Refusal {
        const char* what;
        QList<bool> answers;
        QStringList rows;
        QString refusal;  // "riadok n: COLUMN = value"
    };
    void expectRefused(const QString& table, Outcome (Importy::*import)(), const std::vector<Refusal>& cases) {
        for (const Refusal& c : cases) {
            SCOPED_TRACE(c.what);
            change(kPrevody, QStringList{QStringLiteral("DELETE FROM ") + table} + c.rows);
            record();
            ui = ScriptedInteraction();
            ui.answers = c.answers;
            EXPECT_FALSE(((*importy).*import)());
            EXPECT_EQ(importy->outcome().message.toStdString(),
                      ("Tabuľka " + table + ", " + c.refusal +
                       " nemá v databáze BKD_NOVA zodpovedajúci parameter. Nič nebolo importované.")
                          .toStdString());
            EXPECT_TRUE(bkdWrites().isEmpty());
        }
    }
};

}  // namespace bed
