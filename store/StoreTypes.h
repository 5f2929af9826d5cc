#pragma once
// Types shared by the operations of the parameter store.
#include <QString>
#include <QStringList>
#include <array>
#include <concepts>
#include <cstdint>

#include "db/Konverzie.h"

// The answer of every reader of the store: the values read, or why the read failed. A failed
// read keeps the values it had filled before it failed; its error text is empty where the reader
// reports nothing (no value row to read, an address that is not exactly one child).
class TPole_string {
public:
    static TPole_string success(QStringList values = {}) { return TPole_string(true, QString(), std::move(values)); }
    static TPole_string failure(QString error, QStringList valuesSoFar = {}) {
        return TPole_string(false, std::move(error), std::move(valuesSoFar));
    }

    bool ok() const { return ok_; }
    // The message of a failed read (empty when it says nothing); empty after a success.
    const QString& error() const { return error_; }
    const QStringList& values() const { return values_; }
    // Value i (from 0); empty beyond the last.
    QString value(int i) const { return values_.value(i); }
    int size() const { return int(values_.size()); }

private:
    TPole_string(bool ok, QString error, QStringList values)
        : ok_(ok), error_(std::move(error)), values_(std::move(values)) {}

    bool ok_;
    QString error_;
    QStringList values_;
};

// The five table names in force for the open BKD database and its language mutation.
struct AktTabulkyT {
    QString HODN_001 = QStringLiteral("HODN_001");    // labels
    QString HODN_010 = QStringLiteral("HODN_010");    // ordered labels
    QString HODN_040 = QStringLiteral("HODN_040");    // stock cards
    QString TYP_HODN = QStringLiteral("TYP_HODN");    // value types
    QString TYP_PARAM = QStringLiteral("TYP_PARAM");  // parameter types

    bool operator==(const AktTabulkyT&) const = default;
};

// Anchors of the basic objects 1..101 (index 0 is unused).
struct ObjektyBKDT {
    static constexpr int kPocet = 101;
    std::array<int32_t, kPocet + 1> param{};

    // The ID_PARAM of an object; 0 for a number outside 1..101 or an object not created.
    int32_t operator[](int cislo) const { return cislo >= 1 && cislo <= kPocet ? param[size_t(cislo)] : 0; }
};

// Where a writer puts a new node. An identifier of 0 is allocated by the writer.
struct NodeSpec {
    QString table;        // parameter table, e.g. "PARAM_01"
    QString type;         // parameter type as the decimal text of its number
    int32_t owner = 0;    // ID_MAJ_PARAM of the new row
    int object = 0;       // basic object anchored to the node in OBJEKTY; 0 = none
    int32_t idParam = 0;  // given ID_PARAM, 0 = allocate
    int32_t idHodn = 0;   // given ID_HODN, 0 = allocate (not used by Napln_Parameter_Hodn)
};

// The identifiers a writer used, handed back so children can be attached at once.
struct NodeIds {
    int32_t idParam = 0;
    int32_t idHodn = 0;
    int32_t order = 0;  // the order stored by Napln_Parameter_HODN_010
};

// A decimal number handed to a writer. A single-precision value arrives as its shortest digits
// (shortestDecimal), so that cutting it to the writer's decimals keeps the number it stands for:
// 30 % of 1.50 held as a float is written as 0.45, never as 0.44.
class WriterNumber {
public:
    WriterNumber(double v) : value_(v) {}
    WriterNumber(float v) : value_(shortestDecimal(v)) {}
    template <std::integral I>
    WriterNumber(I v) : value_(double(v)) {}
    double value() const { return value_; }

private:
    double value_;
};
