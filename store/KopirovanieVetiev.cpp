// Copying and moving branches on the user's command.
#include "store/KopirovanieVetiev.h"
#include "store/StoreSql.h"

#include "db/Databases.h"
#include "db/DbError.h"
#include "base/Interaction.h"
#include "base/Outcome.h"
#include "db/Konverzie.h"
#include "db/OperationScope.h"
#include "store/SameDatabase.h"
#include "store/Store.h"
#include "store/TableRules.h"

#include <unordered_set>
#include <vector>

namespace {

const QString kCopyCaption = QStringLiteral("Kopírovanie");
const QString kCopyText = QStringLiteral("Prebieha kopírovanie dátových položiek");
const QString kCopyOk = QStringLiteral("Kopírovanie prebehlo v poriadku");
const QString kCopyFailed = QStringLiteral("Pri kopírovaní sa vyskytla chyba");
const QString kMoveFailed = QStringLiteral("Pri presúvaní sa vyskytla chyba");
const QString kBadNumber = QStringLiteral("Nesprávne číslo parametra: ");
constexpr int32_t kFirstParameter = 100000001;  // identifiers below are tables, languages, databases

QString num(int64_t n) { return QString::number(n); }

// The source number as typed; nothing when it is no 32-bit whole number.
std::optional<int32_t> readNumber(const QString& text) {
    bool ok = false;
    const int32_t n = text.toInt(&ok);
    return ok ? std::optional<int32_t>(n) : std::nullopt;
}

// The slots of a copy or a move, for its run: slot 13 writes (and checks) on the primary BKD,
// slot 11 lists the target's children there (withList: a copy of kind 4), slot 12 reads the
// source, on the second BKD while attachSecond() holds. Whatever ends the run, all of them are
// on the primary BKD again, so that the readers of the tree and the next copy read the open
// database; restore() does it early, before the tree is refreshed.
class CopySlots {
public:
    CopySlots(Databases& db, bool withList) : db_(db), withList_(withList) { restore(); }
    ~CopySlots() { restore(); }
    CopySlots(const CopySlots&) = delete;
    CopySlots& operator=(const CopySlots&) = delete;
    void attachSecond() { db_.ADOQuery12.setConnection(&db_.ADOConnection_1); }
    void restore() {
        db_.ADOQuery12.setConnection(&db_.ADOConnection1);
        db_.ADOQuery13.setConnection(&db_.ADOConnection1);
        if (withList_) db_.ADOQuery11.setConnection(&db_.ADOConnection1);
    }

private:
    Databases& db_;
    bool withList_;
};

QString errorText(const std::exception& e) {
    if (const auto* d = dynamic_cast<const DbError*>(&e)) return d->text();
    return QString::fromLocal8Bit(e.what());
}

}  // namespace

KopirovanieVetiev::KopirovanieVetiev(Store& store, Databases& db, Interaction& ui, BranchTreeHooks tree)
    : store_(store), db_(db), ui_(ui), tree_(std::move(tree)) {}

QString KopirovanieVetiev::copyFailed() const {
    return Outcome::failure(storesql::unchanged(kCopyFailed), db_.lastError()).text();
}

std::optional<QString> KopirovanieVetiev::ask(const QString& prompt, int kind, const QString& initial) {
    ValuePrompt p;
    p.layout = kind == 3 ? 2 : 1;
    p.selector = kind == 3 ? 100 : 0;
    p.lines = QStringList{QString(), prompt};
    p.initial = initial;
    const std::optional<QString> answer = ui_.askValue(p);
    if (!answer || answer->isEmpty()) return std::nullopt;
    const QString text = answer->trimmed();
    if (text.isEmpty()) return std::nullopt;
    return text;
}

BranchOutcome KopirovanieVetiev::Kopirovanie_Vetvy(int kind, BranchTarget target) {
    switch (kind) {
        case 1:
        case 2:
        case 4:
        case 5: return copyFromSource(kind, target.id);
        case 3:
        case 6: return duplicate(kind, target);
        default: return BranchOutcome::NotRun;
    }
}

void KopirovanieVetiev::finishCopy() {
    ui_.progressHide();
    tree_.setReady(true);
    tree_.refreshFocused();
}

BranchOutcome KopirovanieVetiev::copyFromSource(int kind, int32_t f) {
    const std::optional<QString> name = ask(QStringLiteral("Zadaj zdrojovú databázu"), 3, db_.AktBKD.name);
    if (!name) return BranchOutcome::NotRun;
    const std::optional<QString> typed = ask(QStringLiteral("Zadaj zdrojový parameter"), 2, QString());
    if (!typed) return BranchOutcome::NotRun;
    const std::optional<int32_t> s = readNumber(*typed);
    if (!s || *s < kFirstParameter) {
        ui_.message(kBadNumber + *typed);
        return BranchOutcome::BadNumber;
    }

    CopySlots copySlots(db_, kind == 4);
    // The open database under another name (another spelling on SQL Server, a link to its file
    // on the embedded engine) is read where it is open: through a second connection the copy
    // could not see that its target lies in the source's own branch.
    const bool elsewhere =
        *name != db_.AktBKD.name && !namesOpenDatabase(db_.ADOConnection1, db_.AktBKD.name, *name);
    if (!elsewhere) {
        std::optional<QString> why;
        try {
            why = copyRefusal(kind, *s, f);
        } catch (const std::exception&) {
            ui_.message(storesql::unchanged(kCopyFailed));
            return BranchOutcome::Failed;
        }
        if (why) {
            ui_.message(*why);
            return BranchOutcome::Refused;
        }
    }

    tree_.setReady(false);
    ui_.progressShow(kCopyCaption, kCopyText);
    bool ok = false;
    try {
        if (elsewhere) {
            if (!db_.Open_2BKD(*name)) {  // it has said why
                copySlots.restore();
                finishCopy();
                return BranchOutcome::Failed;
            }
            copySlots.attachSecond();
        }
        OperationScope scope(db_.ADOConnection1);
        db_.clearLastError();
        ok = copyByKind(kind, *s, f) && scope.commit();
    } catch (const std::exception& e) {
        copySlots.restore();
        finishCopy();
        ui_.message(storesql::unchanged(errorText(e)));
        return BranchOutcome::Failed;
    }
    copySlots.restore();
    finishCopy();
    ui_.message(ok ? kCopyOk : copyFailed());
    return ok ? BranchOutcome::Succeeded : BranchOutcome::Failed;
}

std::optional<QString> KopirovanieVetiev::copyRefusal(int kind, int32_t s, int32_t f) {
    // A node copied alone (kind 5) takes nothing of its branch along and may land anywhere.
    if (kind != 1 && kind != 2 && kind != 4) return std::nullopt;
    int32_t into = 0;
    if (store_.branches.liesInBranch(f, s)) {
        into = f;
    } else if (kind == 4) {
        // Kind 4 fills every child of f: s among them would be filled with itself.
        const QString t = Tabulka_Parametra(s);
        if (t.isEmpty() || !db_.Query(13, QStringLiteral("select ID_MAJ_PARAM from ") + t +
                                              QStringLiteral(" WHERE (ID_PARAM = ") + num(s) + ')'))
            throw DbError(QStringLiteral("Chyba SQL pri hľadaní záznamu pre ID_PARAM = ") + num(s));
        DbQuery& q = db_.ADOQuery13;
        if (!q.isEmpty() && Hodn_Int(q.field(QStringLiteral("ID_MAJ_PARAM"))) == f) into = s;
    }
    if (into == 0) return std::nullopt;
    return QStringLiteral("Parameter ") + num(s) + QStringLiteral(" nemožno kopírovať do ") + num(into) +
           QStringLiteral(", lebo ten leží v jeho vlastnej vetve.");
}

bool KopirovanieVetiev::copyWithContents(const QString& zdrojTabulka, int32_t s, int32_t target, bool& created) {
    int32_t n = 0;
    created = false;
    if (!store_.branches.Kopiruj_Parameter(zdrojTabulka, s, target, n)) return false;
    if (n <= 0) return false;
    created = true;
    return bool(store_.branches.Kopiruj_Vetvu(s, n));
}

bool KopirovanieVetiev::copyByKind(int kind, int32_t s, int32_t f) {
    const QString zdrojTabulka = Tabulka_Parametra(s);
    BranchOperations& b = store_.branches;
    bool created = false;
    switch (kind) {
        case 1: return bool(b.Kopiruj_Vetvu(s, f));
        case 2: return copyWithContents(zdrojTabulka, s, f, created);
        case 5: {
            int32_t n = 0;
            return bool(b.Kopiruj_Parameter(zdrojTabulka, s, f, n));
        }
        case 4: {
            const QString t = Tabulka_Parametra(f);
            if (t.isEmpty()) return false;
            if (!db_.Query(11, QStringLiteral("select ID_PARAM from ") + t + QStringLiteral(" WHERE (ID_MAJ_PARAM = ") +
                                   num(f) + ')'))
                return false;
            // The children as they stand now: the copies land below them, never beside them.
            std::vector<int32_t> children;
            DbQuery& q = db_.ADOQuery11;
            for (q.first(); !q.eof(); q.next()) children.push_back(Hodn_Int(q.field(QStringLiteral("ID_PARAM"))));
            // Every child must get its copy: the first that fails ends the copy, which the
            // operation scope then takes back whole.
            bool anyCreated = false;
            for (int32_t c : children) {
                if (!copyWithContents(zdrojTabulka, s, c, created)) return false;
                anyCreated = anyCreated || created;
            }
            return anyCreated;
        }
        default: return false;
    }
}

BranchOutcome KopirovanieVetiev::duplicate(int kind, BranchTarget f) {
    tree_.setReady(false);
    ui_.progressShow(kCopyCaption, kCopyText);
    int32_t n = 0;
    bool ok = false;
    {
        CopySlots copySlots(db_, false);
        try {
            OperationScope scope(db_.ADOConnection1);
            db_.clearLastError();
            const QString t = Tabulka_Parametra(f.id);
            const bool called = !t.isEmpty() && store_.branches.Kopiruj_Parameter(t, f.id, f.parentId, n);
            ok = kind == 6 ? called : called && n > 0 && store_.branches.Kopiruj_Vetvu(f.id, n);
            ok = ok && scope.commit();
            if (!ok) n = 0;  // taken back with the scope
        } catch (const std::exception& e) {
            copySlots.restore();
            ui_.progressHide();
            tree_.setReady(true);
            tree_.refreshFocused();
            ui_.message(storesql::unchanged(errorText(e)));
            return BranchOutcome::Failed;
        }
    }
    ui_.progressHide();
    tree_.setReady(true);
    if (n > 0) {
        // Show the copy beside the original, focused.
        tree_.jump(f.parentId);
        tree_.refreshFocused();
        tree_.jump(n);
    }
    ui_.message(ok ? kCopyOk : copyFailed());
    return ok ? BranchOutcome::Succeeded : BranchOutcome::Failed;
}

std::optional<QString> KopirovanieVetiev::moveRefusal(int kind, int32_t s, int32_t f) {
    // Children stay in their parent's table: a node moved under an owner of another table (or
    // under an item that is no parameter) would no longer be found below it.
    const QString t = Tabulka_Parametra(s);
    if (t.isEmpty() || Tabulka_Parametra(f) != t)
        return QStringLiteral("Parameter ") + num(s) + QStringLiteral(" nemožno presunúť pod položku ") + num(f) +
               QStringLiteral(", lebo neleží v tabuľke parametrov ") + (t.isEmpty() ? QStringLiteral("?") : t) +
               QStringLiteral(".");
    // A node moved under itself or under one of its descendants would become its own ancestor.
    // Moving only the children of s under s itself changes nothing.
    if (kind == 2 && f == s)
        return QStringLiteral("Parameter ") + num(s) + QStringLiteral(" nemožno presunúť pod seba samého.");
    std::unordered_set<int32_t> seen;
    for (int32_t cur = f; cur >= kFirstParameter && seen.insert(cur).second;) {
        if (!db_.Query(13, QStringLiteral("select ID_MAJ_PARAM from ") + t + QStringLiteral(" WHERE (ID_PARAM = ") +
                               num(cur) + ')'))
            throw DbError(QStringLiteral("Chyba SQL pri hľadaní záznamu pre ID_PARAM = ") + num(cur));
        DbQuery& q = db_.ADOQuery13;
        if (q.isEmpty()) break;
        const int32_t owner = Hodn_Int(q.field(QStringLiteral("ID_MAJ_PARAM")));
        if (owner == s)
            return (kind == 1 ? QStringLiteral("Obsah parametra ") : QStringLiteral("Parameter ")) + num(s) +
                   QStringLiteral(" nemožno presunúť pod parameter ") + num(f) +
                   QStringLiteral(", lebo ten leží v jeho vlastnej vetve.");
        cur = owner;
    }
    return std::nullopt;
}

BranchOutcome KopirovanieVetiev::Presun_Vetvy(int kind, int32_t f) {
    if (kind != 1 && kind != 2) return BranchOutcome::NotRun;
    const std::optional<QString> typed = ask(QStringLiteral("Zadaj zdrojový parameter"), 2, QString());
    if (!typed) return BranchOutcome::NotRun;
    const std::optional<int32_t> s = readNumber(*typed);
    if (!s) {
        ui_.message(kMoveFailed);
        return BranchOutcome::Failed;
    }
    if (*s < kFirstParameter) {
        ui_.message(kBadNumber + *typed);
        return BranchOutcome::BadNumber;
    }
    CopySlots copySlots(db_, false);
    try {
        if (const std::optional<QString> why = moveRefusal(kind, *s, f)) {
            ui_.message(*why);
            return BranchOutcome::Refused;
        }
    } catch (const std::exception&) {
        ui_.message(kMoveFailed);
        return BranchOutcome::Failed;
    }

    bool shown = false;
    bool finished = false;
    int32_t q = 0;
    auto finish = [&] {
        finished = true;
        ui_.progressHide();
        tree_.setReady(true);
        tree_.jump(q);
        tree_.refreshFocused();
        tree_.jump(f);
        tree_.refreshFocused();
    };
    try {
        // With the flag cleared the jump opens only nodes already loaded.
        tree_.setReady(false);
        tree_.jump(*s);
        q = tree_.focusedParentId();
        ui_.progressShow(QStringLiteral("Presúvanie"), QStringLiteral("Prebieha presúvanie dátových položiek"));
        shown = true;
        const QString t = Tabulka_Parametra(*s);
        const QString where = kind == 1 ? QStringLiteral(" where ID_MAJ_PARAM=") : QStringLiteral(" where ID_PARAM=");
        db_.Exec(db_.ADOQuery13, QStringLiteral("update ") + t + QStringLiteral(" set ID_MAJ_PARAM=") + num(f) + where +
                                     num(*s));
        ui_.message(QStringLiteral("Presunutie prebehlo v poriadku"));
        finish();
        return BranchOutcome::Succeeded;
    } catch (const std::exception&) {
        if (shown && !finished) {
            try {
                finish();
            } catch (const std::exception&) {
                tree_.setReady(true);
            }
        } else {
            tree_.setReady(true);
        }
        ui_.message(kMoveFailed);
        return BranchOutcome::Failed;
    }
}
