/*
 * Runs imports on private copies of three demo databases and hands back the SQL they sent. The
 * constructor builds the base without a session, then restart() makes the session and the importer
 * on top of it; close() takes the importer down first. Opening a database or entering nodes by
 * hand restarts the recording, so the sent lists hold only later statements.
 */
#include "tests/support/ImportBed.h"

#include "tools/demo/NewDatabaseFlow.h"

#include "session/FunctionTable.h"
#include "tools/demo/DemoData.h"
#include "store/Store.h"
#include "store/TableRules.h"
#include "tests/support/SqliteFixture.h"

namespace {

QStringList texts(const DbConnection& c) {
    QStringList out;
    for (const SentStatement& s : c.recorded()) out << s.sql;
    return out;
}

}  // namespace

ImportBed::ImportBed(const DemoFolder& from)
    : DemoInstallation(Options()
                           .copyOf(from.path())
                           .only({demo::kNewBkdName, demo::kDemoBkdName, demo::kPrevodyName})
                           .withoutLogin()
                           .withPrevody()
                           .withoutSession()) {
    restart();
}

// Closed at this level because a virtual call from the base destructor no longer reaches this
// override.
ImportBed::~ImportBed() { close(); }

void ImportBed::restart() {
    DemoInstallation::restart();
    importy = std::make_unique<Importy>(*db, *store);
}

void ImportBed::close() {
    // db is null while there is no session.
    if (db) db->CloseBDS_BKD_IMP();
    importy.reset();
    DemoInstallation::close();
}

bool ImportBed::open(const QString& name) {
    // Every name other than BKD_NOVA gets the demo BKD's identifier.
    const bool ok = db->Open_BKD(name, name == demo::kNewBkdName ? demo::kNewBkdId : demo::kDemoBkdId, true);
    record();
    return ok;
}

bool ImportBed::openNewWithSkeleton() {
    if (!open(demo::kNewBkdName) || !importy->Kostra_BKD()) return false;
    // A new ui also drops answers still queued, so a test queues its own after this call.
    ui = ScriptedInteraction();
    record();
    return true;
}

bool ImportBed::enterByHand(newdb::HandEntered* entered) {
    const bool ok = newdb::enterByHand(*db, *store, entered);
    record();
    return ok;
}

namespace {
NodeSpec under(int32_t owner, int type) {
    NodeSpec n;
    n.table = QStringLiteral("PARAM_01");
    n.type = QString::number(type);
    n.owner = owner;
    return n;
}
}  // namespace

int32_t ImportBed::addCard(int64_t karta, const QString& name) {
    NodeIds ids;
    return store->writers.Napln_Parameter_HODN_040(under(demo::node::kSklad, 53), karta, QString(), name, 0.0, QString(),
                                                   0, 0, &ids)
               ? ids.idParam
               : 0;
}

int32_t ImportBed::addItem(int32_t group, const QString& name) {
    NodeSpec n = under(group, 16);
    // Replaces the PARAM_01 set by under(), since an item lives in the table of its group.
    n.table = Tabulka_Parametra(group);
    NodeIds ids;
    return store->writers.Napln_Parameter_HODN_010(n, name, 0, &ids) ? ids.idParam : 0;
}

bool ImportBed::run(const char* kind, const QList<bool>& answers) {
    const FunctionEntry* e = functiontable::byKind(QString::fromLatin1(kind));
    if (!e) return false;
    // Replaces the whole queue, so answers left from an earlier run are not used; once it runs
    // out, questions get No.
    ui.answers = answers;
    FunctionContext context;
    context.importy = importy.get();
    return bool(e->operation(context));
}

void ImportBed::record() {
    for (DbConnection* c : {&db->ADOConnection1, &db->ADOConnection6}) {
        c->clearRecorded();
        c->setRecording(true);
    }
}

QStringList ImportBed::bkdSent() const { return texts(db->ADOConnection1); }
QStringList ImportBed::prevodySent() const { return texts(db->ADOConnection6); }

QStringList ImportBed::prevodyBound() const {
    QStringList out;
    for (const SentStatement& s : db->ADOConnection6.recorded()) {
        QStringList values;
        for (const QVariant& v : s.params) values << v.toString();
        // A statement with the values 5 and 7 bound becomes "statement | 5, 7"; one without values
        // stays bare.
        out << (values.isEmpty() ? s.sql : s.sql + QStringLiteral(" | ") + values.join(QStringLiteral(", ")));
    }
    return out;
}

QStringList ImportBed::bkdWrites() const {
    QStringList out;
    // Only the start of the text is tested, in either case, so anything not beginning with
    // "select" counts as a write.
    for (const QString& s : bkdSent())
        if (!s.startsWith(QStringLiteral("select"), Qt::CaseInsensitive)) out << s;
    return out;
}

QStringList ImportBed::both() const {
    return fixture::dump(file(demo::kNewBkdName)) + fixture::dump(file(demo::kPrevodyName));
}
