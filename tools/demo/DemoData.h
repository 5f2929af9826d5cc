#pragma once
// The demo installation: a system database listing two construction-data databases (a filled
// catalogue with an English mutation and a new empty one), the conversion database PREVODY
// with source rows consistent with the catalogue, the small databases that are only backed up,
// and both INI files. The filled catalogue is written by the module itself: its basic data
// objects, the nodes an administrator enters by hand, and its imports from PREVODY in their
// order with the fills between them (NewDatabaseFlow). The databases are then held in memory
// and written to the embedded engine or as a SQL Server script.
#include "tools/demo/DataSet.h"

#include <QString>

namespace demo {

struct DemoOptions {
    int scale = 0;           // N more stock cards in the catalogue, N more rows in every source table
    bool bigLevel = false;   // PARAM_05: one parameter with 65,535 children
    bool bigBranch = false;  // PARAM_05: one branch of 10,000 nodes
    // PREVODY as it stands before any import: every write-back column empty and the columns
    // filled between the imports with PREVODY's own numbers, so the imports can be run on
    // BKD_NOVA in their order (the usual PREVODY holds BKD_DEMO's identifiers there).
    bool freshPrevody = false;
};

// Names and numbers of the demo installation.
inline const QString kBdsName = QStringLiteral("BDS");
inline const QString kDemoBkdName = QStringLiteral("BKD_DEMO");
inline const QString kNewBkdName = QStringLiteral("BKD_NOVA");
inline const QString kPrevodyName = QStringLiteral("PREVODY");
inline const QString kBodName = QStringLiteral("BOD");
inline const QString kBduName = QStringLiteral("BDU");
inline const QString kBdzName = QStringLiteral("BDZ");
constexpr int kDemoBkdId = 1;
constexpr int kNewBkdId = 2;
constexpr int kMutationId = 1;
inline const QString kMutationSuffix = QStringLiteral("_EN");
inline const QString kCentralIniName = QStringLiteral("centralny.INI");
inline const QString kModuleIniName = QStringLiteral("datovy_modul.INI");

// Where the big test structures live (only with the options set).
constexpr int kBigTable = 5;
constexpr int kBigLevelChildren = 65535;
constexpr int kBigBranchNodes = 10000;

struct DemoDatabases {
    schema::DataSet bds, demoBkd, newBkd, prevody, bod, bdu, bdz;
    std::vector<const schema::DataSet*> all() const { return {&bds, &demoBkd, &newBkd, &prevody, &bod, &bdu, &bdz}; }
};

// Throws std::runtime_error (or DbError) when the module refuses a step.
DemoDatabases buildDemo(const DemoOptions& options = {});
// A new BKD: the type tables and the OBJEKTY rows 1..102, nothing else.
schema::DataSet buildEmptyBkd(const QString& name);

// Writes every database as <name>.sqlite into folder, the central INI into folder and the
// module INI at moduleIni (empty: folder/datovy_modul.INI). Refuses a folder that exists and is
// not empty, and an existing module INI, unless force is set; with force only the files it
// writes are replaced. Both INI files are readable by their owner only (0600): they hold the
// logins. Returns false with a Slovak message in error.
bool writeDemoFolder(const QString& folder, const QString& moduleIni, const DemoOptions& options, bool force,
                     QString* error);

// The INI texts for a folder (absolute paths).
QString centralIniText(const QString& folder);
QString moduleIniText(const QString& folder);

// The whole demo as one SQL Server script: every database created, structured and filled.
QString demoTsql(const DemoOptions& options = {});

// The SQL Server schema scripts kept in sql/sqlserver: file name and text (schema_bds.sql,
// schema_bkd.sql, schema_mutation_en.sql, schema_prevody.sql, schema_small.sql).
std::vector<std::pair<QString, QString>> schemaScripts();

}  // namespace demo

// Identifiers of the skeleton (the basic data objects), the same in every BKD created from it.
namespace demo::node {
constexpr int kVseobecneData = 100000001;
constexpr int kFarby = 100000002;          // object 76
constexpr int kBiela = 100000003;          // object 85
constexpr int kPolohaKovania = 100000004;  // object 99 in the demo; children: objects 2, 3, 4
constexpr int kZaradenieKovania = 100000008;  // children: objects 5, 6, 7
constexpr int kTypRezu = 100000012;        // object 82
constexpr int kTypyZaskliec = 100000021;   // object 81
constexpr int kTypyVystuzi = 100000032;    // children: objects 20, 21
constexpr int kProfiloveSystemy = 100000035;  // object 26
constexpr int kNedefinovanyVyrobca = 100000036;  // object 1
constexpr int kKovacieSystemy = 100000037;  // object 27
constexpr int kNedefinovanyKovanie = 100000038;  // shares the ordered label row of 100000036
constexpr int kSklad = 100000039;          // object 22
constexpr int kLuft = 100000040;           // object 56
constexpr int kZasklievaciaTabulka = 100000041;  // object 25
constexpr int kCenoveParametre = 100000042;
constexpr int kRezieNaPolozky = 100000066;  // object 77
constexpr int kTypyKrideelGen = 100000067;  // object 95 in the demo; children 100000068..80 (objects 57..69)
constexpr int kGenO = 100000068, kGenOS = 100000069, kGenS = 100000070, kGenP = 100000071;
constexpr int kGenOSstr = 100000072, kGenBDv = 100000078;
constexpr int kRezieNaRozmer = 100000081;   // object 28
constexpr int kKorekciePozicie = 100000082;  // object 23
constexpr int kKorekcieZakazky = 100000083;  // object 24
constexpr int kKusoveDoplnky = 100000084;   // object 48
constexpr int kIneDoplnky = 100000085;      // object 53
constexpr int kTmely = 100000086;           // object 54
constexpr int kFarbyAMoridla = 100000087;   // objects 55 and, in the demo, 102 (surface finishes)
constexpr int kRezieNaObluky = 100000088;   // object 78
constexpr int kTabulkySlisov = 100000089;   // object 79
constexpr int kTabulkyStatiky = 100000090;  // object 80
constexpr int kSkla = 200000002, kVyplne = 200000003, kMriezky = 200000004, kPlosneDoplnky = 200000005;
constexpr int kSietkyOtvarave = 200000006, kSietkyPevne = 200000007, kZaluzie = 200000008, kRolety = 200000009;
constexpr int kProfily = 300000001;         // object 33; profile kinds 300000002..300000016
constexpr int kRamovy = 300000002, kKridlovy = 300000003, kPrieckovy = 300000004, kStulpovy = 300000005;
constexpr int kNalepovacia = 300000006, kZasklievacia = 300000007, kRozsirovaci = 300000008;
constexpr int kSpojovaci = 300000009, kPrahovy = 300000010, kDoplnkovy = 300000011;
constexpr int kVnutornyOsadzovaci = 300000012, kOsadzovacie = 300000013, kVonkajsieParapety = 300000014;
constexpr int kVnutorneParapety = 300000015, kVystuze = 300000016;
constexpr int kKovanie = 400000001;         // object 29
constexpr int kBezKridla = 400000002;
constexpr int kBezSklaAList = 400000003;    // object 70
constexpr int kBezSklaKovanie = 400000005;  // its hardware node (type 34)
constexpr int kBezSklaSystem = 400000006;   // object 71
constexpr int kBezSklaRastre = 400000007;
constexpr int kBezSklaRaster = 400000008;
constexpr int kPevneVRame = 400000009;      // object 72
constexpr int kPevneVKridle = 400000015;    // object 74
}  // namespace demo::node
