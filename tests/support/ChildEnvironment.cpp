/*
 * Copies the running process's environment and strips the listed GoogleTest variables from the
 * copy, so the caller's own environment stays as it was.
 */
#include "tests/support/ChildEnvironment.h"

const QStringList& testRunnerVariables() {
    static const QStringList names{QStringLiteral("GTEST_TOTAL_SHARDS"), QStringLiteral("GTEST_SHARD_INDEX"),
                                   QStringLiteral("GTEST_FILTER"), QStringLiteral("GTEST_OUTPUT")};
    return names;
}

QProcessEnvironment childEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& name : testRunnerVariables()) env.remove(name);
    return env;
}
