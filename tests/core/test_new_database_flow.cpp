// A new database built as the README's walk-through builds it: BKD_NOVA with its basic data
// objects, the nodes entered by hand, then every import of the table of imports in its order
// with the administrator's fills of PREVODY between them, on the demo's PREVODY before any
// import. The catalogue it ends with is BKD_DEMO's as checked in, node by node, references
// compared by the captions of the nodes they name.
#include "session/FunctionTable.h"
#include "tests/support/CatalogueDump.h"
#include "tests/support/ImportBed.h"
#include "tests/support/QStringPrinter.h"
#include "tools/demo/DemoData.h"
#include "tools/demo/NewDatabaseFlow.h"
#include "imports/HandEnteredNodes.h"
#include "imports/PrevodyCheck.h"
#include "tests/support/SqlFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

const QString kNova = demo::kNewBkdName;
const QString kPrevody = demo::kPrevodyName;

}  // namespace

TEST(NewDatabaseFlow, TheImportsInTheirOrderGiveTheNewBkdTheDemosCatalogue) {
    ImportBed bed(DemoFolder::freshPrevody());
    ASSERT_TRUE(bed.openNewWithSkeleton());
    ASSERT_TRUE(newdb::enterByHand(*bed.db, *bed.store));

    // The nodes entered by hand took the identifiers that PREVODY's system, overhead and
    // classification columns name: the same nodes as in BKD_DEMO.
    {
        const CatalogueDump nova(bed.file(kNova));
        const CatalogueDump& demo = demoCatalogue();
        const struct {
            const char *table, *column;
        } named[] = {{"SYS_KOV1", "C_SYSTEMU"}, {"SYS_KOV2", "C_SYSTEMU"}, {"SYS_KOV2", "ZARADENIE"},
                     {"SYS_KOV2", "C_POLOHA"},  {"SYS_KOV3", "C_SYSTEMU"}, {"SYS_KOV3", "C_SYS_PR"},
                     {"VYS_KLUCIEK", "C_SYSTEMU"}, {"KRIDLA2", "ID_REZIA"}, {"KRIDLA2", "TYP_GEN_NAZ"},
                     {"KRIDLA1", "C_SKUPINY"}};
        for (const auto& n : named)
            for (const QString& v : bed.column(kPrevody, QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 <> 0")
                                                             .arg(QLatin1String(n.column), QLatin1String(n.table)))) {
                SCOPED_TRACE(std::string(n.table) + "." + n.column + " = " + v.toStdString());
                ASSERT_TRUE(nova.exists(v.toInt()));
                EXPECT_EQ(nova.pathOf(v.toInt()).toStdString(), demo.pathOf(v.toInt()).toStdString());
            }
    }

    QStringList ran, missing;
    for (const newdb::Step& step : newdb::steps()) {
        SCOPED_TRACE(step.kind);
        const FunctionEntry* e = functiontable::byKind(QString::fromLatin1(step.kind));
        if (!e || (step.needs && !ran.contains(QString::fromLatin1(step.needs)))) {
            missing << QString::fromLatin1(step.kind);
            continue;
        }
        if (step.before) {
            ASSERT_TRUE(step.before(*bed.db, *bed.store));
        }
        bed.ui = ScriptedInteraction();
        bed.ui.answers = QList<bool>(8, true);
        FunctionContext context;
        context.importy = bed.importy.get();
        ASSERT_TRUE(e->operation(context)) << bed.importy->outcome().text().toStdString();
        EXPECT_TRUE(bed.ui.messages.isEmpty());
        ran << QString::fromLatin1(step.kind);
    }
    // Until every import of the table exists, the parts that depend on the missing ones are
    // left out of the comparison below.
    std::printf("imports not in the table of imports yet: %s\n",
                missing.isEmpty() ? "none" : missing.join(' ').toUtf8().constData());

    const CatalogueDump nova(bed.file(kNova));
    const CatalogueDump& demo = demoCatalogue();
    const struct {
        const char* what;
        std::vector<int> objects;
        QStringList needs;
    } parts[] = {
        {"stock", {22}, {"sklad"}},
        {"colours, grids, glass and infills", {76, 32, 30, 31}, {"farby", "mriezky", "skla-vyplne"}},
        {"hand-entered systems, overheads and tables", {26, 27, 77, 78, 28, 24, 79, 80}, {}},
        {"sashes and their hardware", {29},
         {"skupiny-kridiel", "typy-kridiel", "rastre-kridiel", "kovanie-rastrov", "kovanie-kridiel", "vysky-kluciek"}},
        {"position prices", {23}, {"rastre-pozicii"}},
        {"glazing tables", {25}, {"zasklievacie-tabulky"}},
        {"profiles and reinforcements", {33}, {"vystuze", "popis-profilov", "zoznam-profilov", "doplnky-profilov"}},
        {"piece accessories and sealants", {48, 54}, {"kusove-doplnky"}},
        {"surface finishes", {102}, {"povrchove-upravy"}},
        {"area accessories and their prices", {49, 50, 51, 52}, {"plosne-doplnky", "ceny-plosnych-doplnkov"}},
    };
    int compared = 0;
    for (const auto& part : parts) {
        SCOPED_TRACE(part.what);
        bool ready = true;
        for (const QString& kind : part.needs) ready = ready && ran.contains(kind);
        if (!ready) continue;
        for (int object : part.objects) {
            SCOPED_TRACE(object);
            const QStringList mine = nova.object(object, kDemoBrowserTypes);
            ASSERT_FALSE(mine.isEmpty());
            EXPECT_EQ(mine.join('\n').toStdString(), demo.object(object, kDemoBrowserTypes).join('\n').toStdString());
            ++compared;
        }
    }
    EXPECT_GE(compared, 15);
    if (missing.isEmpty()) {
        // Everything: the roots of the four tables.
        for (int root : {demo::node::kVseobecneData, 200000001, demo::node::kProfily, demo::node::kKovanie})
            EXPECT_EQ(nova.subtree(root, kDemoBrowserTypes).join('\n').toStdString(),
                      demo.subtree(root, kDemoBrowserTypes).join('\n').toStdString())
                << root;
        // What `datovy_modul_cli compare BKD_NOVA BKD_DEMO` prints, as the README says: only the 13
        // nodes of the demo's browser session, each on BKD_DEMO's side.
        const QStringList differences = catalogueDifferences(nova, demo);
        EXPECT_EQ(differences.size(), 13) << differences.join('\n').toStdString();
        for (const QString& line : differences) {
            const qsizetype open = line.lastIndexOf(" ["), close = line.indexOf("]: ", open);
            EXPECT_TRUE(line.startsWith("+ ") && kDemoBrowserTypes.contains(line.mid(open + 2, close - open - 2).toInt()))
                << line.toStdString();
        }
    }

    // Each write-back and fill names a node of the new database.
    for (const char* sql : {"SELECT count(*) FROM SKLAD WHERE POUZITE = 1 AND ID_ARTIKEL IS NULL",
                            "SELECT count(*) FROM KRIDLA2 WHERE ID_PARAMETER IS NULL",
                            "SELECT count(*) FROM SYS_KOV1 WHERE ID_PARAMETER IS NULL",
                            "SELECT count(*) FROM CEN_POZ_RASTER WHERE ID_RASTER = 0"})
        EXPECT_EQ(bed.value(kPrevody, sql), "0") << sql;
}

namespace {

QStringList readmeLines() {
    QFile f(QFileInfo(demoCataloguePath()).absolutePath() + "/../../README.md");
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("README.md not found");
    return QString::fromUtf8(f.readAll()).split('\n');
}

// The SQL blocks of the README's walk-through: a block marked `sql walkthrough` (its first line
// "-- CONECT <database>, before <import>": statements to run) or a plain `sql` block whose first
// line is "-- printed by check-prevody --bkd <database> before <import>" (what the check prints
// there), each with its statements ended by ";".
struct WalkthroughBlock {
    bool printed = false;
    QString database, before;
    QStringList statements;
};

std::vector<WalkthroughBlock> readmeWalkthrough() {
    static const QRegularExpression printedBy(QStringLiteral("^-- printed by check-prevody --bkd (\\S+) before (\\S+)$"));
    std::vector<WalkthroughBlock> blocks;
    enum { Outside, Run, Printed, Other } at = Outside;
    bool first = false;
    QString text;
    for (const QString& raw : readmeLines()) {
        const QString line = raw.trimmed();
        if (at == Outside && line == "```sql walkthrough") {
            at = Run;
            blocks.emplace_back();
            text.clear();
        } else if (at == Outside && line == "```sql") {
            at = Other;
            first = true;
        } else if (at != Outside && line == "```") {
            if (at == Run || at == Printed)
                for (const QString& s : text.split(';', Qt::SkipEmptyParts))
                    if (!s.trimmed().isEmpty()) blocks.back().statements << s.trimmed() + ';';
            at = Outside;
        } else if (at == Other && first) {
            first = false;
            const QRegularExpressionMatch m = printedBy.match(line);
            if (m.hasMatch()) {
                at = Printed;
                blocks.push_back({true, m.captured(1), m.captured(2), {}});
                text.clear();
            }
        } else if (at == Run && line.startsWith("-- CONECT ")) {
            const QStringList parts = line.mid(10).split(", before ");
            blocks.back().database = parts.value(0).trimmed();
            blocks.back().before = parts.value(1).trimmed();
        } else if (at == Run || at == Printed) {
            text += line + ' ';
        }
    }
    return blocks;
}

// The rows of the README's table of step 2, each as its cells.
std::vector<QStringList> readmeStepTwo() {
    std::vector<QStringList> rows;
    bool inside = false;
    for (const QString& raw : readmeLines()) {
        const QString line = raw.trimmed();
        if (line.startsWith("| # | Parent | Type |")) {
            inside = true;
        } else if (inside && line.startsWith('|')) {
            if (line.startsWith("|---")) continue;
            QStringList cells = line.mid(1, line.size() - 2).split('|');
            for (QString& c : cells) c = c.trimmed();
            rows.push_back(cells);
        } else if (inside) {
            break;
        }
    }
    return rows;
}

// The statements check-prevody prints for BKD_NOVA and PREVODY as they stand.
QStringList printedFills(const ImportBed& bed) {
    const CatalogueDump nova(bed.file(kNova));
    const SqlFile prevody(bed.file(kPrevody));
    const auto rows = [&prevody](const QString& sql) { return prevody.rows(sql); };
    QStringList out;
    for (const QString& line : prevodycheck::report(prevodycheck::check(nova, rows), kNova).split('\n'))
        if (line.startsWith("UPDATE ")) out << line;
    return out;
}

// Where the README runs check-prevody: after step 2, and before each import whose fills the tool
// makes.
bool checkedBefore(const newdb::Step& step) { return step.before || &step == &newdb::steps().front(); }

}  // namespace

// The README's step-2 table is the table the tool enters and the check of PREVODY finds:
// parents, types, captions and values, row by row.
TEST(NewDatabaseFlow, TheReadmesStepTwoTableIsTheTableOfHandEnteredNodes) {
    ImportBed bed(DemoFolder::freshPrevody());
    ASSERT_TRUE(bed.openNewWithSkeleton());
    const CatalogueDump skeleton(bed.file(kNova));
    const std::vector<QStringList> rows = readmeStepTwo();
    ASSERT_EQ(rows.size(), handentered::all().size());
    const auto number = [](double v) { return QString::number(v).replace('.', ','); };
    for (size_t i = 0; i < rows.size(); ++i) {
        const handentered::Node& n = handentered::all()[i];
        const QStringList& cells = rows[i];
        SCOPED_TRACE(cells.join(" | ").toStdString());
        ASSERT_EQ(cells.size(), 4);
        EXPECT_EQ(cells[0], QString::number(n.row));
        QString parent;
        if (n.object) {
            parent = skeleton.pathOf(skeleton.anchor(n.object));
            EXPECT_TRUE(parent.startsWith("Všeobecné dáta / ")) << parent.toStdString();
            parent = parent.mid(17);
        } else {
            QStringList path;
            for (const handentered::Node* p = handentered::row(n.parent); p; p = handentered::row(p->parent)) {
                path.prepend(p->caption.isEmpty() ? QString("raster (%1)").arg(p->type) : p->caption);
                if (p->object) break;
            }
            parent = "… / " + path.join(" / ");
        }
        EXPECT_EQ(cells[1], parent);
        EXPECT_EQ(cells[2], QString::number(n.type));
        QStringList values;
        for (double v : n.numbers) values << number(v);
        switch (n.value) {
        case handentered::Value::Ordered:
        case handentered::Value::Label: EXPECT_EQ(cells[3], n.caption); break;
        case handentered::Value::None: EXPECT_TRUE(cells[3].startsWith('(') && cells[3].contains("no value")); break;
        case handentered::Value::Ref: EXPECT_TRUE(cells[3].endsWith(QString("(#%1)").arg(values.value(0)))); break;
        default: EXPECT_EQ(cells[3], values.join("; "));
        }
    }
}

// The README's walk-through as written: its `sql walkthrough` statements, in its order; the
// nodes of step 2 entered through the store's add operations; check-prevody run where the README
// runs it, printing exactly what the README shows there, and what it prints run on PREVODY. What
// remains against BKD_DEMO is what the README says: the 13 nodes of the demo's browser session,
// and nothing on BKD_NOVA's side.
TEST(NewDatabaseFlow, TheReadmesWalkthroughBuildsTheDemosCatalogue) {
    const std::vector<WalkthroughBlock> blocks = readmeWalkthrough();
    QStringList kinds;
    for (const newdb::Step& step : newdb::steps()) kinds << QString::fromLatin1(step.kind);
    qsizetype last = -1;
    int run = 0, printed = 0;
    for (const WalkthroughBlock& b : blocks) {
        SCOPED_TRACE(b.before.toStdString());
        (b.printed ? printed : run)++;
        ASSERT_TRUE(b.printed ? b.database == kNova : (b.database == kNova || b.database == kPrevody))
            << b.database.toStdString();
        ASSERT_FALSE(b.statements.isEmpty());
        const qsizetype at = kinds.indexOf(b.before);
        ASSERT_GE(at, 0) << "an import of the tool's steps";
        EXPECT_GE(at, last) << "the README's order is the tool's";
        if (b.printed) {
            EXPECT_TRUE(checkedBefore(newdb::steps()[size_t(at)])) << "a place where the README runs the check";
        }
        last = at;
        for (const QString& s : b.statements) EXPECT_FALSE(s.contains('<')) << "no placeholder: " << s.toStdString();
    }
    ASSERT_GT(run, 0) << "no sql walkthrough block in the README";
    ASSERT_GT(printed, 0) << "no block of what check-prevody prints in the README";

    ImportBed bed(DemoFolder::freshPrevody());
    ASSERT_TRUE(bed.openNewWithSkeleton());
    ASSERT_TRUE(newdb::enterNodes(*bed.db, *bed.store));
    for (const newdb::Step& step : newdb::steps()) {
        SCOPED_TRACE(step.kind);
        QStringList shown;
        for (const WalkthroughBlock& b : blocks) {
            if (b.before != QLatin1String(step.kind)) continue;
            if (b.printed) {
                shown << b.statements;
                continue;
            }
            for (const QString& s : b.statements) {
                SCOPED_TRACE(s.toStdString());
                if (b.database == kPrevody) {
                    ASSERT_TRUE(bed.db->Open_IMP());
                }
                EXPECT_NO_THROW(bed.db->Exec(b.database == kPrevody ? bed.db->ADOQuery62 : bed.db->ADOQuery13, s));
            }
        }
        if (checkedBefore(step)) {
            const QStringList fills = printedFills(bed);
            EXPECT_EQ(fills.join('\n').toStdString(), shown.join('\n').toStdString()) << "the README shows what it prints";
            ASSERT_TRUE(bed.db->Open_IMP());
            for (const QString& s : fills) EXPECT_NO_THROW(bed.db->Exec(bed.db->ADOQuery62, s)) << s.toStdString();
        }
        ASSERT_TRUE(bed.run(step.kind, QList<bool>(8, true))) << bed.importy->outcome().text().toStdString();
    }
    EXPECT_TRUE(printedFills(bed).isEmpty()) << printedFills(bed).join('\n').toStdString();
    const QStringList differences = catalogueDifferences(CatalogueDump(bed.file(kNova)), demoCatalogue());
    EXPECT_EQ(differences.size(), 13) << differences.join('\n').toStdString();
    for (const QString& line : differences) EXPECT_TRUE(line.startsWith("+ ")) << line.toStdString();
}
