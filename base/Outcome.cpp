/*
 * Builds operation results and joins message and reason into one text, with a line break only when
 * both are present.
 */
#include "base/Outcome.h"

Outcome Outcome::success(const QString& message) {
    Outcome o;
    o.ok = true;
    o.message = message;
    return o;
}

Outcome Outcome::failure(const QString& message, const QString& reason) {
    Outcome o;
    o.message = message;
    o.reason = reason;
    return o;
}

QString Outcome::text() const {
    if (reason.isEmpty())
        return message;
    if (message.isEmpty())
        return reason;
    return message + QLatin1Char('\n') + reason;
}

Outcome& Outcome::because(const QString& why) {
    // The first reason stays: because("a") and then because("b") leaves "a".
    if (reason.isEmpty())
        reason = why;
    return *this;
}
