#include "db/OdbcCalls.h"

#include <dlfcn.h>
#include <mutex>

namespace odbc {
namespace {

using SetStmtAttr = SQLRETURN (*)(SQLHSTMT, SQLINTEGER, SQLPOINTER, SQLINTEGER);
using GetDiagRec = SQLRETURN (*)(SQLSMALLINT, SQLHANDLE, SQLSMALLINT, SQLCHAR*, SQLINTEGER*, SQLCHAR*, SQLSMALLINT,
                                 SQLSMALLINT*);

struct Calls {
    SetStmtAttr setStmtAttr = nullptr;
    GetDiagRec getDiagRec = nullptr;
};

const Calls& calls() {
    static Calls c;
    static std::once_flag once;
    std::call_once(once, [] {
        // Loaded already by Qt's ODBC driver whenever there is a statement to ask about.
        void* manager = dlopen("libodbc.so.2", RTLD_LAZY | RTLD_NOLOAD);
        if (!manager) manager = dlopen("libodbc.so.2", RTLD_LAZY);
        if (!manager) return;
        c.setStmtAttr = reinterpret_cast<SetStmtAttr>(dlsym(manager, "SQLSetStmtAttr"));
        c.getDiagRec = reinterpret_cast<GetDiagRec>(dlsym(manager, "SQLGetDiagRec"));
    });
    return c;
}

}  // namespace

bool setStatementAttribute(SQLHSTMT statement, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER length) {
    if (!calls().setStmtAttr) return false;
    calls().setStmtAttr(statement, attribute, value, length);
    return true;
}

SQLRETURN diagnosticRecord(SQLSMALLINT handleType, SQLHANDLE handle, SQLSMALLINT record, SQLCHAR* state,
                           SQLINTEGER* native, SQLCHAR* text, SQLSMALLINT textLength, SQLSMALLINT* length) {
    if (!calls().getDiagRec) return SQL_ERROR;
    return calls().getDiagRec(handleType, handle, record, state, native, text, textLength, length);
}

}  // namespace odbc
