#include "db/OdbcCalls.h"

#include <dlfcn.h>
#include <mutex>

namespace odbc {
namespace {

// The driver manager's soname: the one Qt's ODBC driver links, found loaded by that name.
constexpr const char* kDriverManager = "libodbc.so.2";

struct Calls {
    decltype(&::SQLAllocHandle) allocHandle = nullptr;
    decltype(&::SQLFreeHandle) freeHandle = nullptr;
    decltype(&::SQLSetStmtAttr) setStmtAttr = nullptr;
    decltype(&::SQLBindParameter) bindParameter = nullptr;
    decltype(&::SQLExecDirect) execDirect = nullptr;
    decltype(&::SQLMoreResults) moreResults = nullptr;
    decltype(&::SQLGetDiagRec) getDiagRec = nullptr;
    bool complete = false;
};

template <typename F>
void resolve(void* library, const char* name, F& slot) {
    slot = reinterpret_cast<F>(dlsym(library, name));
}

const Calls& calls() {
    static Calls c;
    static std::once_flag once;
    std::call_once(once, [] {
        // The same instance as Qt's ODBC driver's (found by its soname), kept for the rest of
        // the run. Global, as if the program linked it: the ODBC driver, loaded after it, then
        // binds the ODBC names it calls itself to the driver manager as it does in a program
        // that links it (FreeTDS's own SQLGetTypeInfo, and with it Qt's type probe at every
        // connection, otherwise a batch of its own and an ATTENTION).
        void* manager = dlopen(kDriverManager, RTLD_NOW | RTLD_GLOBAL | RTLD_NOLOAD);
        if (!manager) manager = dlopen(kDriverManager, RTLD_NOW | RTLD_GLOBAL);
        if (!manager) return;
        resolve(manager, "SQLAllocHandle", c.allocHandle);
        resolve(manager, "SQLFreeHandle", c.freeHandle);
        resolve(manager, "SQLSetStmtAttr", c.setStmtAttr);
        resolve(manager, "SQLBindParameter", c.bindParameter);
        resolve(manager, "SQLExecDirect", c.execDirect);
        resolve(manager, "SQLMoreResults", c.moreResults);
        resolve(manager, "SQLGetDiagRec", c.getDiagRec);
        c.complete = c.allocHandle && c.freeHandle && c.setStmtAttr && c.bindParameter && c.execDirect &&
                     c.moreResults && c.getDiagRec;
    });
    return c;
}

}  // namespace

bool available() { return calls().complete; }

SQLRETURN allocHandle(SQLSMALLINT type, SQLHANDLE input, SQLHANDLE* output) {
    return available() ? calls().allocHandle(type, input, output) : SQL_ERROR;
}

SQLRETURN freeHandle(SQLSMALLINT type, SQLHANDLE handle) {
    return available() ? calls().freeHandle(type, handle) : SQL_ERROR;
}

SQLRETURN setStmtAttr(SQLHSTMT statement, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER length) {
    return available() ? calls().setStmtAttr(statement, attribute, value, length) : SQL_ERROR;
}

SQLRETURN bindParameter(SQLHSTMT statement, SQLUSMALLINT number, SQLSMALLINT ioType, SQLSMALLINT valueType,
                        SQLSMALLINT parameterType, SQLULEN columnSize, SQLSMALLINT digits, SQLPOINTER value,
                        SQLLEN bufferLength, SQLLEN* indicator) {
    return available() ? calls().bindParameter(statement, number, ioType, valueType, parameterType, columnSize, digits,
                                               value, bufferLength, indicator)
                       : SQL_ERROR;
}

SQLRETURN execDirect(SQLHSTMT statement, SQLCHAR* text, SQLINTEGER length) {
    return available() ? calls().execDirect(statement, text, length) : SQL_ERROR;
}

SQLRETURN moreResults(SQLHSTMT statement) { return available() ? calls().moreResults(statement) : SQL_ERROR; }

SQLRETURN getDiagRec(SQLSMALLINT type, SQLHANDLE handle, SQLSMALLINT record, SQLCHAR* state, SQLINTEGER* native,
                     SQLCHAR* text, SQLSMALLINT textLength, SQLSMALLINT* length) {
    return available() ? calls().getDiagRec(type, handle, record, state, native, text, textLength, length) : SQL_ERROR;
}

}  // namespace odbc
