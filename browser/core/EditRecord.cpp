/*
 * Derives an edit record's ordered texts, its editability and its card link from the fields alone.
 */
#include "browser/core/EditRecord.h"

#include "base/Trim.h"

namespace {
constexpr int64_t kLastNonParameter = 100000000;
}

QStringList EditRecord::texts() const {
    if (!written) return {};
    QStringList out{head, condition, QString::number(chooser), QString::number(input)};
    if (refMark >= 1) out << QString::number(refMark) << QString::number(refId);
    return out;
}

bool EditRecord::editable() const {
    return written && !trimBlanks(head).isEmpty() && !trimBlanks(condition).isEmpty();
}

// The bound is exclusive: identifier 100000000 names no card, 100000001 does.
bool EditRecord::namesCard() const { return written && refMark == 1 && int64_t(refId) > kLastNonParameter; }
