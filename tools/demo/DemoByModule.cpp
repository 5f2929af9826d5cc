// BKD_DEMO written by the module itself: the basic data objects, the nodes entered by hand, and
// the imports from PREVODY in their order with the administrator's fills between them, as the
// README's walk-through of a new database builds a catalogue.
#include "settings/ModuleSettings.h"
#include "db/Databases.h"
#include "base/Interaction.h"
#include "imports/Importy.h"
#include "session/FunctionTable.h"
#include "store/Store.h"
#include "tools/demo/DemoInternal.h"

#include <QDir>
#include <stdexcept>

namespace demo::detail {

namespace {

// The administrator answers every question Yes (only the cards in use, every conversion made);
// a message box is a failure, as the imports show one only when something went wrong.
class Administrator : public Interaction {
public:
    QStringList messages;
    void message(const QString& text, const QString&) override { messages << text; }
    bool question(const QString&, const QString&) override { return true; }
    std::optional<QString> askValue(const ValuePrompt&) override { return std::nullopt; }
    std::optional<int32_t> choose(const ChooserRequest&) override { return std::nullopt; }
    QString openFile(const FileRequest&) override { return {}; }
    void progressShow(const QString&, const QString&) override {}
    void progressText(const QString&) override {}
    void progressHide() override {}
};

void check(bool ok, const QString& step, const Administrator& ui, const QString& refusal = QString()) {
    if (ok && ui.messages.isEmpty()) return;
    QStringList why = ui.messages;
    if (!refusal.isEmpty()) why << refusal;
    throw std::runtime_error(QStringLiteral("Ukážková databáza %1: %2 zlyhalo. %3")
                                 .arg(kDemoBkdName, step, why.join(QLatin1Char(' ')))
                                 .toStdString());
}

}  // namespace

void runModule(const QString& folder, Ctx& c, const std::function<void()>& writePrevody) {
    ModuleSettings settings;
    settings.SQLK = QStringLiteral("Engine=SQLite;Folder=%1;Database=").arg(QDir(folder).absolutePath());
    settings.SQLI = settings.SQLK + kPrevodyName;
    Administrator ui;
    Databases db(settings, ui);
    Store store(db);
    Importy importy(db, store);
    struct Close {
        Databases& db;
        ~Close() { db.CloseBDS_BKD_IMP(); }
    } close{db};

    check(db.Open_BKD(kDemoBkdName, kDemoBkdId, true), QStringLiteral("otvorenie"), ui);
    const Outcome kostra = importy.Kostra_BKD();
    check(bool(kostra), QStringLiteral("skeleton"), ui, kostra.text());
    check(newdb::enterByHand(db, store, &c.m), QStringLiteral("zadanie uzlov"), ui);
    writePrevody();
    for (const newdb::Step& step : newdb::steps()) {
        const FunctionEntry* e = functiontable::byKind(QString::fromLatin1(step.kind));
        if (!e || e->group != FunctionGroup::Importy)
            throw std::runtime_error(std::string("no import of the kind ") + step.kind);
        const QString kind = QString::fromLatin1(e->kind);
        if (step.before) check(step.before(db, store), QStringLiteral("doplnenie PREVODY pred: ") + kind, ui);
        FunctionContext context;
        context.importy = &importy;
        const Outcome outcome = e->operation(context);
        check(bool(outcome), kind, ui, outcome.text());
    }
}

void writeMutation(Ctx& c) {
    DataSet& bkd = c.b.data();
    const struct {
        const char* table;
        int text;  // the column translated
    } tables[] = {{"HODN_001", 1}, {"HODN_010", 1}, {"HODN_040", 3}};
    for (const auto& t : tables) {
        const QString base = QString::fromLatin1(t.table);
        TableData& mutation = bkd.table(base + kMutationSuffix);
        mutation.rows.clear();
        for (Row row : bkd.table(base).rows) {
            QVariant& text = row[size_t(t.text)];
            if (!text.isNull()) text = c.tx(text.toString()).en;
            mutation.rows.push_back(std::move(row));
        }
    }
}

}  // namespace demo::detail
