#pragma once
// The stored-procedure object of the structure-version check.
#include <QMap>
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
    void setParam(const QString& name, const QVariant& value) { params_[name.toUpper()] = value; }
    QVariant param(const QString& name) const { return params_.value(name.toUpper()); }
    // Runs the procedure with its parameters as input/output; throws DbError.
    void execProc();

private:
    DbConnection* connection_ = nullptr;
    QString name_;
    QMap<QString, QVariant> params_;
};
