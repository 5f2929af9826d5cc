#pragma once
// Copies of the demo databases with a session of the module on them, for the import tests: the
// databases to change and read straight through SQLite, the statements the session sent, and
// the imports run by their kind as the command line names them.
#include "imports/Importy.h"
#include "tests/support/DemoFolder.h"
#include "tests/support/DemoInstallation.h"

#include <QStringList>
#include <memory>

namespace newdb {
struct HandEntered;
}

class ImportBed : public DemoInstallation {
public:
    // BKD_NOVA, BKD_DEMO and PREVODY copied from the folder.
    explicit ImportBed(const DemoFolder& from = DemoFolder::shared());
    ~ImportBed() override;

    std::unique_ptr<Importy> importy;

    // A new session: PREVODY, once opened, stays open for the whole of one.
    void restart() override;
    void close() override;

    bool open(const QString& name);
    // BKD_NOVA with its basic data objects, the answers and the log cleared.
    bool openNewWithSkeleton();
    // The nodes of step 2 of a new BKD, entered by hand right after its basic data objects: the
    // profile and hardware systems, overheads and the rest that PREVODY's columns name. The log
    // is cleared.
    bool enterByHand(newdb::HandEntered* entered = nullptr);
    // A stock card under "Sklad", entered by hand
    // with the next free identifiers of PARAM_01: the nodes that articles and systems name. 0
    // when the write fails.
    int32_t addCard(int64_t karta, const QString& name);
    // An item (type 16, an ordered label) under a group, in the group's table: a system under
    // "Profilové systémy" or "Kovacie systémy", an overhead, a reinforcement.
    int32_t addItem(int32_t group, const QString& name);
    // Runs the import of a kind of the table of imports with the answers given; false also when
    // the kind has no row.
    bool run(const char* kind, const QList<bool>& answers = {});

    // Statements straight into a database file; throws std::runtime_error when one fails.
    void change(const QString& name, const QStringList& statements) const { sql(name).run(statements); }
    QStringList column(const QString& name, const QString& sql) const { return this->sql(name).column(sql); }
    QString value(const QString& name, const QString& sql) const { return this->sql(name).value(sql); }

    // Records what the session sends from now on.
    void record();
    QStringList bkdSent() const;
    QStringList prevodySent() const;
    // The same with the bound values: "statement | value, value".
    QStringList prevodyBound() const;
    QStringList bkdWrites() const;  // the BKD statements that are no SELECT
    // Every row of every table of BKD_NOVA and PREVODY, to tell that nothing changed.
    QStringList both() const;
};
