#include "store/ValueEdit.h"

#include "db/Databases.h"
#include "db/DbError.h"
#include "db/OperationScope.h"
#include "base/Interaction.h"

#include <QRegularExpression>

namespace valueedit {

bool Zadanie_Hodnoty(Interaction& ui, const QString& prompt, QString& value, int kind) {
    ValuePrompt p;
    p.lines = QStringList{QString(), prompt};
    p.initial = value;
    p.layout = 1;
    switch (kind) {
    case 2:
    case 5: p.selector = 0; break;
    case 3: p.layout = 2; p.selector = 100; break;
    case 4:
    case 6: p.selector = 1; break;
    default: return false;
    }
    if (kind == 5) p.lines << QStringLiteral("Áno=1, Nie=0");
    const std::optional<QString> answer = ui.askValue(p);
    if (!answer || answer->isEmpty()) return false;
    value = answer->trimmed();
    return true;
}

namespace {
// The whole part, the separator "." and at most 4 characters of what follows the first sep.
QString cutDecimals(const QString& text, QChar sep) {
    // The cut drops characters without rounding: "12,34567" gives at = 2 and the result "12.3456".
    // Both callers have checked that sep occurs, so at is never -1 here.
    const int at = text.indexOf(sep);
    return text.left(at) + QLatin1Char('.') + text.mid(at + 1, 4);
}
}  // namespace

QString normalizuj(const QString& value, int kind) {
    switch (kind) {
    case 3: return value;
    case 4:
    case 6: {
        const QString t = value.trimmed();
        if (t.contains(QLatin1Char(','))) return cutDecimals(t, QLatin1Char(','));
        if (t.contains(QLatin1Char('.'))) return cutDecimals(t, QLatin1Char('.'));
        return t;
    }
    case 5: return value == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
    default: return value.trimmed();
    }
}

std::optional<QVariant> parameter(const QString& normalised, int kind) {
    if (kind == 3) return QVariant(normalised);
    bool ok = false;
    // Whole numbers are tried first for the decimal kinds too: "12" is bound as an integer, while
    // "12." fails here, passes the pattern below and is bound as 12.0.
    const qlonglong whole = normalised.toLongLong(&ok);
    if (ok) return QVariant(whole);
    if (kind != 4 && kind != 6) return std::nullopt;
    // Only plain decimals ("-1.25", "3."): no exponent, no blanks, nothing a locale would add.
    static const QRegularExpression plain(QStringLiteral("^-?([0-9]+\\.[0-9]*|\\.[0-9]+)$"));
    if (!plain.match(normalised).hasMatch()) return std::nullopt;
    const double d = normalised.toDouble(&ok);
    if (!ok) return std::nullopt;
    return QVariant(d);
}

void Zapis(Databases& db, const QString& head, const QString& condition, const QVariant& parameter) {
    DbConnection* c = db.ADOQuery13.connection();
    if (!c) throw DbError(QStringLiteral("Databáza nie je pripojená."));
    // An edit is an operation like any other: on SQL Server its scope takes the module's write
    // lock, so it never runs between another writer's allocation and insert.
    OperationScope scope(*c);
    db.Exec(db.ADOQuery13, head + QStringLiteral("?") + condition, {parameter});
    if (!scope.commit())
        throw DbError(c->scopeFailure().isEmpty() ? QStringLiteral("Zmenu sa nepodarilo uložiť.") : c->scopeFailure());
}

}  // namespace valueedit
