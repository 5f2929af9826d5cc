#pragma once
// The stored-procedure object of the structure-version check.
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class DbConnection;

class DbStoredProc {
public:
    void setConnection(DbConnection* connection) { connection_ = connection; }
    DbConnection* connection() const { return connection_; }
    void close() {}
    void setProcedureName(const QString& name) { name_ = name; }
    const QString& procedureName() const { return name_; }
    // Forgets the parameters of the previous procedure; they are declared again by setParam.
    void refreshParameters() { params_.clear(); }
    void prepare() {}
    // Declares a parameter (or sets its value again). The parameters go to the procedure by
    // position, in the order they were declared: the procedure's own order.
    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const;
    // Runs the procedure with its parameters as input/output; throws DbError.
    void execProc();

private:
    DbConnection* connection_ = nullptr;
    QString name_;
    QList<QPair<QString, QVariant>> params_;  // names upper-cased, in declaration order
};
