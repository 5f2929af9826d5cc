#pragma once
// The environment every process a test starts gets: the test's own, without the variables that
// tell GoogleTest which tests to run and where to write its report. A child that is a test
// executable itself (or starts one) would otherwise run a shard of the caller's selection or
// overwrite the caller's report.
#include <QProcessEnvironment>
#include <QStringList>

// The variables removed.
const QStringList& testRunnerVariables();
// This process's environment without them.
QProcessEnvironment childEnvironment();
