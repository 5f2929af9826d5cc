#pragma once
// Shared by the files that build the demo; not part of the library's interface.
#include "tools/demo/BkdBuilder.h"
#include "tools/demo/DemoData.h"
#include "tools/demo/NewDatabaseFlow.h"

#include <QHash>
#include <QString>

namespace demo::detail {

using schema::BkdBuilder;
using schema::DataSet;
using schema::Row;
using schema::TableData;
using schema::Text;

struct Ctx {
    Ctx(DataSet& bkd, DataSet& prevody) : b(bkd, kMutationSuffix), prev(prevody) {}
    BkdBuilder b;  // for what the module's session leaves to the browser, once the imports ran
    DataSet& prev;
    newdb::HandEntered m;
    QHash<QString, QString> english;  // translations of the labels the sources carry

    Text tx(const QString& sk) const { return Text{sk, english.value(sk, sk)}; }
    void tr(const QString& sk, const QString& en) { english.insert(sk, en); }
};

// The English texts of the basic data objects and of the nodes entered by hand.
void addSkeletonTranslations(Ctx& c);
// PREVODY's source rows before any import; the system and overhead columns name c.m's nodes.
void writeSources(Ctx& c, int extraCards);
// Runs the module on BKD_DEMO and PREVODY in the folder: the basic data objects, the nodes
// entered by hand (into c.m), then, once writePrevody has written PREVODY, the imports in their
// order with the fills between them. Throws std::runtime_error when a step fails.
void runModule(const QString& folder, Ctx& c, const std::function<void()>& writePrevody);
// The English mutation's labels, ordered labels and cards: the rows of the base tables, translated.
void writeMutation(Ctx& c);
void writeBrowserAdditions(Ctx& c);
void writeScaleRows(DataSet& prevody, int n);
void writeBigStructures(Ctx& c, const DemoOptions& options);
void fillSourceZeros(DataSet& prev);

}  // namespace demo::detail
