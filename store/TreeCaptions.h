#pragma once
// The tree texts of several children of one owner, read together: two statements for a screenful
// (the parameter rows joined with their types and value types, then the value rows of each table
// once; the first three read one by one when the joined statement fails) instead of four lookups
// per node. Each text is the one Nazov_Parametra (mode 3, with the
// owner) gives for that node alone; a node it cannot name gets the empty text. Reads on slot 13
// in the database and language in force.
#include <QString>
#include <cstdint>
#include <vector>

class Databases;
class ParameterStore;

std::vector<QString> treeCaptions(Databases& db, const ParameterStore& store, int32_t owner,
                                  const std::vector<int32_t>& ids);
