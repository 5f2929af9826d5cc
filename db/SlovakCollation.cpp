#include "db/SlovakCollation.h"

#include "db/Dialect.h"

#include <QCollator>
#include <QLocale>
#include <sqlite3.h>

namespace slovakcollation {

namespace {
const QCollator& collator() {
    // ICU's Slovak rules: č, ch, š, ž are letters of their own; strength "secondary" (case
    // ignored, accents kept) is what the case-insensitive setting selects.
    static const QCollator c = [] {
        QCollator k{QLocale(QLocale::Slovak, QLocale::Slovakia)};
        k.setCaseSensitivity(Qt::CaseInsensitive);
        k.setNumericMode(false);
        return k;
    }();
    return c;
}

int compareUtf8(void*, int lengthA, const void* a, int lengthB, const void* b) {
    return compare(QString::fromUtf8(static_cast<const char*>(a), lengthA),
                   QString::fromUtf8(static_cast<const char*>(b), lengthB));
}
}  // namespace

int compare(const QString& a, const QString& b) {
    const int r = collator().compare(a, b);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

bool registerOn(sqlite3* db) {
    return sqlite3_create_collation_v2(db, Dialect::kSlovakCollation, SQLITE_UTF8, nullptr, compareUtf8,
                                       nullptr) == SQLITE_OK;
}

}  // namespace slovakcollation
