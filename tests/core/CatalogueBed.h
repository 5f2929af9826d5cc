#pragma once
// The bed of the catalogue import tests: copies of the demo's BKD_NOVA, BKD_DEMO and PREVODY in
// a folder of their own, a session over them, and the catalogue read back as text, node by node,
// with the nodes that values refer to named rather than numbered, so that catalogues written
// with other identifiers compare equal.
#include "db/Databases.h"
#include "imports/Importy.h"
#include "store/Store.h"
#include "store/schema/DemoData.h"
#include "tests/support/DemoFolder.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SqliteFixture.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace bed {

inline const QString kNova = demo::kNewBkdName;
inline const QString kDemo = demo::kDemoBkdName;
inline const QString kPrevody = demo::kPrevodyName;

inline QString paramTable(qint64 id) { return QStringLiteral("PARAM_%1").arg(id / 100000000, 2, 10, QLatin1Char('0')); }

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

// Every row of every table of a database file, as text, in a fixed order.
inline QStringList dump(const QString& path) {
    SqliteFile f(path);
    QStringList out;
    for (const auto& t : f.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))) {
        QStringList rows;
        for (const auto& r : f.rows(QStringLiteral("SELECT * FROM ") + t[0].toString())) {
            QStringList values;
            for (const QVariant& v : r) values << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            rows << values.join(',');
        }
        rows.sort();
        out << t[0].toString() + QStringLiteral(": ") + rows.join(';');
    }
    return out;
}

// A BKD file read as a tree. A node is written "type:value" followed by its children in
// brackets, in the order they were written; a value that names a node is written as that node's
// name (its owner's and its own label, or type#rank among its siblings of that type), a stock
// card as its card number, as an article written without conversion stands.
class Tree {
public:
    explicit Tree(const QString& path) : f_(path) {}

    // Every child of owner as one line, in the order they were written.
    QStringList children(qint64 owner, const QList<int>& skipTypes = {}) {
        QStringList out;
        for (const Node& n : childrenOf(owner))
            if (!skipTypes.contains(n.type)) out << subtree(n, skipTypes);
        return out;
    }
    QString subtree(qint64 id, const QList<int>& skipTypes = {}) { return subtree(node(id), skipTypes); }
    // What a value naming this identifier reads as.
    QString name(qint64 id) {
        if (id < 100000000 || id > 2147483647) return QString::number(id);
        const Node n = node(id);
        if (n.id == 0) return QString::number(id);
        if (n.type == 53) return card(n);
        const Node owner = node(n.owner);
        return QStringLiteral("→") + (owner.id ? own(owner) + '/' : QString()) + own(n);
    }
    SqliteFile& file() { return f_; }

private:
    struct Node {
        qint64 id = 0, owner = 0;
        int type = 0;
        qint64 hodn = 0;
        QString source;  // its value table, empty for none
    };

    Node node(qint64 id) {
        if (cache_.contains(id)) return cache_.value(id);
        Node n;
        const auto rows =
            f_.rows(QStringLiteral("SELECT a.ID_PARAM, a.ID_MAJ_PARAM, a.ID_TYP_PARAM, a.ID_HODN, h.ZDROJ FROM ") +
                    paramTable(id) +
                    QStringLiteral(" a JOIN TYP_PARAM t ON t.ID_TYP_PARAM = a.ID_TYP_PARAM JOIN TYP_HODN h "
                                   "ON h.ID_TYP_HODN = t.ID_TYP_HODN WHERE a.ID_PARAM = ") +
                    QString::number(id));
        if (!rows.empty()) n = make(rows[0]);
        cache_.insert(id, n);
        return n;
    }
    static Node make(const std::vector<QVariant>& r) {
        Node n{r[0].toLongLong(), r[1].toLongLong(), r[2].toInt(), r[3].toLongLong(), r[4].toString().trimmed()};
        if (!n.source.startsWith(QStringLiteral("HODN_"))) n.source.clear();
        return n;
    }
    std::vector<Node> childrenOf(qint64 owner) {
        std::vector<Node> out;
        for (const auto& r :
             f_.rows(QStringLiteral("SELECT a.ID_PARAM, a.ID_MAJ_PARAM, a.ID_TYP_PARAM, a.ID_HODN, h.ZDROJ FROM ") +
                     paramTable(owner) +
                     QStringLiteral(" a JOIN TYP_PARAM t ON t.ID_TYP_PARAM = a.ID_TYP_PARAM JOIN TYP_HODN "
                                    "h ON h.ID_TYP_HODN = t.ID_TYP_HODN WHERE a.ID_MAJ_PARAM = ") +
                     QString::number(owner) + QStringLiteral(" ORDER BY a.ID_PARAM"))) {
            out.push_back(make(r));
            cache_.insert(out.back().id, out.back());
        }
        return out;
    }
    QStringList values(const Node& n) {
        QStringList out;
        const auto rows = f_.rows(QStringLiteral("SELECT * FROM ") + n.source + QStringLiteral(" WHERE ID_HODN = ") +
                                  QString::number(n.hodn));
        if (rows.empty()) return {QStringLiteral("?")};
        for (size_t i = 1; i < rows[0].size(); ++i) {
            const QVariant& v = rows[0][i];
            out << (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int ? name(v.toLongLong())
                                                                                      : v.toString());
        }
        return out;
    }
    QString value(const Node& n) { return n.source.isEmpty() ? name(n.hodn) : values(n).join(','); }
    QString subtree(const Node& n, const QList<int>& skipTypes) {
        QString out = QString::number(n.type) + ':' + value(n);
        QStringList inner;
        for (const Node& c : childrenOf(n.id))
            if (!skipTypes.contains(c.type)) inner << subtree(c, skipTypes);
        if (!inner.isEmpty()) out += '[' + inner.join('|') + ']';
        return out;
    }
    // A node's own part of a name: its label, or its type and rank among its siblings of that type.
    QString own(const Node& n) {
        if (n.source == QLatin1String("HODN_001") || n.source == QLatin1String("HODN_010"))
            return f_
                .scalar(QStringLiteral("SELECT ") +
                        (n.source == QLatin1String("HODN_001") ? QStringLiteral("HODN") : QStringLiteral("HODN1")) +
                        QStringLiteral(" FROM ") + n.source + QStringLiteral(" WHERE ID_HODN = ") +
                        QString::number(n.hodn))
                .toString();
        const int rank = f_.scalar(QStringLiteral("SELECT count(*) FROM ") + paramTable(n.id) +
                                   QStringLiteral(" WHERE ID_MAJ_PARAM = %1 AND ID_TYP_PARAM = %2 AND ID_PARAM <= %3")
                                       .arg(n.owner)
                                       .arg(n.type)
                                       .arg(n.id))
                             .toInt();
        return QString::number(n.type) + '#' + QString::number(rank);
    }
    QString card(const Node& n) {
        return f_.scalar(QStringLiteral("SELECT KARTA FROM HODN_040 WHERE ID_HODN = ") + QString::number(n.hodn))
            .toString();
    }

    SqliteFile f_;
    QHash<qint64, Node> cache_;
};

// The installation of one test: its own copies of the databases and a session over them.
struct CatalogueBed : ::testing::Test {
    QTemporaryDir dir;
    ModuleSettings settings;
    ScriptedInteraction ui;
    std::unique_ptr<Databases> db;
    std::unique_ptr<Store> store;
    std::unique_ptr<Importy> importy;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        for (const QString& name : {kNova, kDemo}) copy(name);
        copy(kPrevody, DemoFolder::freshPrevody());
        settings.SQLK = fixture::embeddedPrefix(dir.path());
        settings.SQLI = fixture::embeddedPrefix(dir.path()) + kPrevody;
        restart();
    }
    void TearDown() override { db->CloseBDS_BKD_IMP(); }
    // A session of its own: PREVODY, once opened, stays open for the whole session.
    void restart() {
        if (db) db->CloseBDS_BKD_IMP();
        importy.reset();
        store.reset();
        db.reset();
        db = std::make_unique<Databases>(settings, ui);
        store = std::make_unique<Store>(*db);
        importy = std::make_unique<Importy>(*db, *store);
    }

    QString file(const QString& name) const { return QDir(dir.path()).filePath(name + ".sqlite"); }
    void copy(const QString& name, const DemoFolder& from = DemoFolder::shared()) {
        QFile::remove(file(name));
        ASSERT_TRUE(QFile::copy(from.database(name), file(name)));
        QFile::setPermissions(file(name), QFile::ReadOwner | QFile::WriteOwner);
    }
    void open(const QString& name) {
        ASSERT_TRUE(db->Open_BKD(name, name == kNova ? demo::kNewBkdId : demo::kDemoBkdId, true));
        record();
    }
    // A new BKD with its basic data objects, as the imports expect it.
    void openNewWithSkeleton() {
        open(kNova);
        ASSERT_TRUE(importy->Kostra_BKD());
        record();
        ui = ScriptedInteraction();
    }
    void record() {
        db->ADOConnection1.clearRecorded();
        db->ADOConnection1.setRecording(true);
        db->ADOConnection6.clearRecorded();
        db->ADOConnection6.setRecording(true);
    }
    static QStringList texts(const DbConnection& c) {
        QStringList out;
        for (const SentStatement& s : c.recorded()) out << s.sql;
        return out;
    }
    QStringList bkdWrites() const {
        QStringList out;
        for (const QString& s : texts(db->ADOConnection1))
            if (!s.startsWith(QStringLiteral("select"), Qt::CaseInsensitive)) out << s;
        return out;
    }
    // The statements sent to PREVODY, without the identifier checks that precede the source query.
    QStringList prevodyStatements() const {
        QStringList out = texts(db->ADOConnection6);
        out.removeIf([](const QString& t) { return t.contains(QStringLiteral(" AS V, ")); });
        return out;
    }
    QStringList questions() const {
        QStringList out;
        for (const QString& l : ui.log)
            if (l.startsWith(QStringLiteral("question: "))) out << l.mid(10);
        return out;
    }
    void change(const QString& name, const QStringList& statements) {
        if (statements.isEmpty()) return;
        {
            QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("change"));
            c.setDatabaseName(file(name));
            ASSERT_TRUE(c.open());
            for (const QString& s : statements) {
                QSqlQuery q(c);
                ASSERT_TRUE(q.exec(s)) << s.toStdString();
            }
            c.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("change"));
    }
    QStringList column(const QString& name, const QString& sql) const { return fixture::column(file(name), sql); }
    qint64 scalar(const QString& name, const QString& sql) const { return column(name, sql).value(0).toLongLong(); }
    // The anchor of an object in a BKD.
    qint64 anchor(const QString& name, int object) const {
        return scalar(name, QStringLiteral("SELECT PARAM FROM OBJEKTY WHERE ID_PARAM = %1").arg(object));
    }
    // The children of a node of a BKD, one line each (see Tree).
    QStringList children(const QString& name, qint64 owner, const QList<int>& skipTypes = {}) const {
        return Tree(file(name)).children(owner, skipTypes);
    }
};

}  // namespace bed
