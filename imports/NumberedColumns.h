#pragma once
// Names of numbered source columns ("ARTIKEL1" to "ARTIKEL5"), made once rather than for every
// row they are read in.
#include <QString>
#include <vector>

class NumberedColumns {
public:
    NumberedColumns(const char* stem, int count) {
        for (int n = 1; n <= count; ++n) names_.push_back(QString::fromLatin1(stem) + QString::number(n));
    }
    // The column with the number n, from 1.
    const QString& operator[](int n) const { return names_[size_t(n - 1)]; }

private:
    std::vector<QString> names_;
};
