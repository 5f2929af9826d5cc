/*
 * Keeps tables and their rows in memory and moves them to and from SQLite, or out as a T-SQL
 * script. Rows are plain value lists whose positions follow the columns of the table definition,
 * and both writers and the reader rely on that match. The creation order of the tables drives each
 * pass over the data, while the map serves lookup by name. Writing to SQLite happens in one
 * transaction, with rows going through the native interface when the driver offers its handle and
 * through QSqlQuery otherwise.
 */
#include "tools/demo/DataSet.h"

#include "db/DbError.h"

#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <sqlite3.h>
#include <stdexcept>

namespace schema {

namespace {

void exec(QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql)) throw DbError(q.lastError().text() + QStringLiteral(" [") + sql + QStringLiteral("]"));
}

// Inserts through the engine's own interface: binding through QSqlQuery costs several times
// more per value, which shows with the benchmark scales (millions of rows).
void insertRowsNative(sqlite3* handle, const QString& sql, const TableData& t) {
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(handle)) + QStringLiteral(" [") + sql + QStringLiteral("]"));
    // The one prepared statement serves all rows. sqlite3_reset keeps the old bindings, so each
    // row must be as wide as the table: a shorter one would repeat values of the row before it.
    for (const Row& row : t.rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            const QVariant& v = row[i];
            // SQLite counts parameters from 1, so row[0] goes to parameter 1.
            const int k = int(i) + 1;
            if (!v.isValid() || v.isNull()) {
                sqlite3_bind_null(stmt, k);
                continue;
            }
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Bool: sqlite3_bind_int64(stmt, k, v.toLongLong()); break;
            case QMetaType::Double:
            case QMetaType::Float: sqlite3_bind_double(stmt, k, v.toDouble()); break;
            default: {
                const QByteArray s = v.toString().toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the bytes at once; s is gone before the
                // statement is stepped.
                sqlite3_bind_text(stmt, k, s.constData(), int(s.size()), SQLITE_TRANSIENT);
            }
            }
        }
        if (sqlite3_step(stmt) != SQLITE_DONE) {
            // The message is copied before sqlite3_finalize, as later calls on the handle may
            // replace it.
            const QString error = QString::fromUtf8(sqlite3_errmsg(handle));
            sqlite3_finalize(stmt);
            throw DbError(error + QStringLiteral(" [") + sql + QStringLiteral("]"));
        }
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
}

// The type name is checked before the cast because the handle's type depends on the driver. A null
// result sends writeSqlite down its QSqlQuery path.
sqlite3* nativeHandle(QSqlDatabase& db) {
    const QVariant h = db.driver()->handle();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0) return *static_cast<sqlite3* const*>(h.constData());
    return nullptr;
}

}  // namespace

int TableData::col(const QString& column) const {
    const int i = def.columnIndex(column);
    if (i < 0) throw std::out_of_range(("no column " + def.name + "." + column).toStdString());
    return i;
}

// Names are resolved before the row is appended, so an unknown column throws and leaves the table
// as it was. The returned reference holds only until the next row is added, since the vector may
// move its rows.
Row& TableData::add(std::initializer_list<std::pair<const char*, QVariant>> values) {
    Row row(def.columns.size());
    for (const auto& [column, value] : values) row[size_t(col(QString::fromLatin1(column)))] = value;
    rows.push_back(std::move(row));
    return rows.back();
}

Row& TableData::addRow(Row row) {
    if (row.size() != def.columns.size())
        throw std::out_of_range(("wrong row width for " + def.name).toStdString());
    rows.push_back(std::move(row));
    return rows.back();
}

DataSet::DataSet(QString name_, DbKind kind_, std::vector<TableDef> tables) : name(std::move(name_)), kind(kind_) {
    for (const TableDef& t : tables) addTable(t);
}

// A name already present is ignored, and the first definition stays with its rows. Name and data
// are added together, so each entry of order() can be looked up without an exception.
void DataSet::addTable(const TableDef& def) {
    if (tables_.count(def.name)) return;
    order_.push_back(def.name);
    tables_[def.name] = TableData{def, {}};
}

bool DataSet::has(const QString& t) const { return tables_.count(t) != 0; }

TableData& DataSet::table(const QString& t) {
    auto it = tables_.find(t);
    if (it == tables_.end()) throw std::out_of_range(("no table " + t).toStdString());
    return it->second;
}

const TableData& DataSet::table(const QString& t) const {
    auto it = tables_.find(t);
    if (it == tables_.end()) throw std::out_of_range(("no table " + t).toStdString());
    return it->second;
}

size_t DataSet::rowCount() const {
    size_t n = 0;
    for (const auto& [name, t] : tables_) n += t.rows.size();
    return n;
}

void writeSqlite(const DataSet& data, QSqlDatabase& db) {
    exec(db, QStringLiteral("PRAGMA journal_mode=WAL"));
    exec(db, QStringLiteral("PRAGMA synchronous=NORMAL"));
    if (!db.transaction()) throw DbError(db.lastError().text());
    try {
        for (const QString& name : data.order()) {
            const TableData& t = data.table(name);
            for (const QString& s : sqliteStatements(t.def)) exec(db, s);
        }
        for (const QString& s : sqliteExtras(data.kind)) exec(db, s);
        for (const QString& name : data.order()) {
            const TableData& t = data.table(name);
            if (t.rows.empty()) continue;
            QStringList marks;
            for (size_t i = 0; i < t.def.columns.size(); ++i) marks << QStringLiteral("?");
            // For a table T with columns A, B and C this gives INSERT INTO T (A,B,C) VALUES
            // (?,?,?), the marks in the order of the row's values.
            const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(name, t.def.columnNames().join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
            if (sqlite3* handle = nativeHandle(db)) {
                insertRowsNative(handle, sql, t);
                continue;
            }
            QSqlQuery q(db);
            if (!q.prepare(sql)) throw DbError(q.lastError().text() + QStringLiteral(" [") + sql + QStringLiteral("]"));
            for (const Row& row : t.rows) {
                for (size_t i = 0; i < row.size(); ++i) q.bindValue(int(i), row[i]);
                if (!q.exec()) throw DbError(q.lastError().text() + QStringLiteral(" [") + sql + QStringLiteral("]"));
            }
        }
        // The version is part of the transaction too, so a failed write rolls it back together
        // with the tables and rows.
        exec(db, QStringLiteral("PRAGMA user_version = %1").arg(structureVersion(data.kind)));
        if (!db.commit()) throw DbError(db.lastError().text());
    } catch (...) {
        db.rollback();
        throw;
    }
}

void writeSqliteFile(const DataSet& data, const QString& path) {
    // The -wal and -shm files belong to the old database's content and must not remain beside a
    // new file of the same name.
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        if (QFile::exists(path + suffix) && !QFile::remove(path + suffix))
            throw DbError(QStringLiteral("Súbor sa nedá prepísať: ") + path + suffix);
    // A connection name of its own for each call, because addDatabase replaces an existing
    // connection of the same name.
    const QString connection = QStringLiteral("dm_schema_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (!db.open()) {
            const QString error = db.lastError().text();
            // Qt wants no QSqlDatabase object left on a connection when it is removed, so db is
            // emptied first. On the normal path the end of the inner block does the same.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connection);
            throw DbError(QStringLiteral("Databáza sa nedá vytvoriť: ") + path + QStringLiteral(" (") + error +
                          QStringLiteral(")"));
        }
        try {
            writeSqlite(data, db);
        } catch (...) {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connection);
            throw;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

// Tables are replaced one after another, so a failure leaves those already read with their new
// rows. Integers come back as qint64 whatever integer type was written, and values other than
// numbers and NULL come back as text.
void readSqliteFile(DataSet& data, const QString& path) {
    sqlite3* handle = nullptr;
    const QByteArray name = path.toUtf8();
    if (sqlite3_open_v2(name.constData(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite normally supplies a handle even when opening fails; it carries the message and
        // still has to be closed.
        const QString error = QString::fromUtf8(sqlite3_errmsg(handle));
        sqlite3_close(handle);
        throw DbError(QStringLiteral("Databáza sa nedá otvoriť: ") + path + QStringLiteral(" (") + error + QStringLiteral(")"));
    }
    auto fail = [&](const QString& sql) {
        const QString error = QString::fromUtf8(sqlite3_errmsg(handle)) + QStringLiteral(" [") + sql + QStringLiteral("]");
        sqlite3_close(handle);
        throw DbError(error);
    };
    for (const QString& table : data.order()) {
        TableData& t = data.table(table);
        // Without ORDER BY the engine may return rows in any order; rowid makes it fixed, and
        // requires tables that have one.
        const QString sql = QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(t.def.columnNames().join(QLatin1Char(',')), table);
        const QByteArray text = sql.toUtf8();
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK) fail(sql);
        t.rows.clear();
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            Row row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                switch (sqlite3_column_type(stmt, i)) {
                case SQLITE_INTEGER: row.emplace_back(qint64(sqlite3_column_int64(stmt, i))); break;
                case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(stmt, i)); break;
                case SQLITE_NULL: row.emplace_back(); break;
                default:
                    row.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                                       sqlite3_column_bytes(stmt, i)));
                }
            }
            t.rows.push_back(std::move(row));
        }
        // Finalized before the result is checked, because fail() closes the handle and
        // sqlite3_close refuses while a statement is open.
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) fail(sql);
    }
    sqlite3_close(handle);
}

// Text doubles its apostrophes, so O'Neil becomes N'O''Neil'. Floating values keep 15 significant
// digits: 0.1 + 0.2 is written as 0.3. Types without a case of their own are written as quoted
// text.
QString tsqlLiteral(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return v.toString();
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float: return QString::number(v.toDouble(), 'g', 15);
    default: {
        QString s = v.toString();
        s.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QStringLiteral("N'") + s + QLatin1Char('\'');
    }
    }
}

void writeTsql(const DataSet& data, QTextStream& out) {
    const QString db = data.name;
    // GO ends a batch. The database has to exist before the batch with USE runs, so the two are
    // kept apart.
    out << "-- " << db << "\n"
        << "IF DB_ID(N'" << db << "') IS NULL CREATE DATABASE [" << db << "] COLLATE Slovak_CI_AS;\nGO\n"
        << "USE [" << db << "];\nGO\n\n";
    std::vector<TableDef> defs;
    for (const QString& name : data.order()) defs.push_back(data.table(name).def);
    out << tsqlSchema(data.kind, defs) << "\n";
    constexpr int kBatch = 500;  // rows per batch, so that huge scales stay loadable
    for (const QString& name : data.order()) {
        const TableData& t = data.table(name);
        if (t.rows.empty()) continue;
        const QString head = QStringLiteral("INSERT INTO %1 (%2) VALUES (")
                                 .arg(name, t.def.columnNames().join(QLatin1Char(',')));
        int inBatch = 0;
        out << "SET NOCOUNT ON;\n";
        for (const Row& row : t.rows) {
            QStringList values;
            for (const QVariant& v : row) values << tsqlLiteral(v);
            out << head << values.join(QLatin1Char(',')) << ");\n";
            // 1200 rows make batches of 500, 500 and 200, the last closed by the GO after the
            // loop.
            if (++inBatch == kBatch) {
                out << "GO\nSET NOCOUNT ON;\n";
                inBatch = 0;
            }
        }
        out << "GO\n";
    }
    out << "\n";
}

}  // namespace schema
