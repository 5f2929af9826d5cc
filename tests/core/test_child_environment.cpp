// The processes the tests start do not see the variables by which the test runner picks this
// process's tests (sharding, filter) or names its report; everything else passes on.
#include "tests/support/ChildEnvironment.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

TEST(ChildEnvironment, DropsTheRunnersVariablesAndKeepsTheRest) {
    const char* const runner[] = {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_FILTER", "GTEST_OUTPUT"};
    std::vector<std::pair<const char*, std::optional<QByteArray>>> saved;
    for (const char* name : runner)
        saved.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    qputenv("GTEST_TOTAL_SHARDS", "8");
    qputenv("GTEST_SHARD_INDEX", "5");
    qputenv("GTEST_FILTER", "Nothing.*");
    qputenv("GTEST_OUTPUT", "xml:report.xml");
    qputenv("DM_CHILD_ENVIRONMENT_PROBE", "kept");

    const QProcessEnvironment env = childEnvironment();
    for (const char* name : runner) EXPECT_FALSE(env.contains(QString::fromLatin1(name))) << name;
    EXPECT_EQ(env.value(QStringLiteral("DM_CHILD_ENVIRONMENT_PROBE")).toStdString(), "kept");
    EXPECT_EQ(env.value(QStringLiteral("PATH")), qEnvironmentVariable("PATH"));

    qunsetenv("DM_CHILD_ENVIRONMENT_PROBE");
    for (const auto& [name, value] : saved) {
        if (value) qputenv(name, *value);
        else qunsetenv(name);
    }
}
